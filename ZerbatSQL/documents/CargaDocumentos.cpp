/*
 * Settles three choices of the documents window from plain values and the master section's fields,
 * without touching the database or the screen.
 */
#include "ZerbatSQL/documents/CargaDocumentos.h"

#include <QStringList>

#include "libs/ZbtApp/cSeccion.h"

QString TipoDocumentoAlCargar(const zbt::app::cSeccion& maestra, const QString& CampoWhere, const QString& ValorWhere,
                              const QString& TipD) {
  if (CampoWhere.toUpper() == QLatin1String("TIPODOCUMENTO")) return ValorWhere;
  if (!TipD.trimmed().isEmpty()) return TipD;
  QString tipo;
  // Both names are tried without stopping at the first, so an existing "TipoDoc" replaces what
  // "TipoDocumento" gave, even with an empty default.
  for (const char* nombre : {"TipoDocumento", "TipoDoc"}) {
    zbt::app::cCampoPtr campo;
    if (maestra.Campos().ExisteCmp(QLatin1String(nombre), campo) && campo) tipo = campo->ValorPred;
  }
  return tipo;
}

bool OfreceGenerarOS(const QString& GrupoUsuario, const QString& Formulario) {
  static const QStringList cotizaciones{QStringLiteral("P0305"), QStringLiteral("COTIZACIONES"), QStringLiteral("COTEOFISICO")};
  return GrupoUsuario.toUpper().contains(QLatin1String("CAJEROS")) && cotizaciones.contains(Formulario.toUpper());
}

bool PuedeReliquidar(int NivelUsuario) { return NivelUsuario > 2; }
