/*
 * Reads the container's row by its key and lets only a "CONSOLIDADO" one through. Each refusal
 * shows its own message here and returns nothing, so a caller needs no message of its own.
 */
#include "ZerbatSQL/containers/ContenedorConsolidado.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

std::optional<ContenedorConsolidado> LeerConsolidado(zbt::ado::ZbtADO& ed, const QVariant& llave, const QString& avisoSinDatos) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT Salida, Tipo, Facturado FROM contenedores WHERE Salida = ") +
                            zbt::ado::ValorSQL(llave.toString()));
  if (!rs) {
    zbt::ui::message(avisoSinDatos.isEmpty() ? QString::number(ed.LastErrorNumber()) + QStringLiteral(": ") + ed.LastErrorDesc()
                                             : avisoSinDatos);
    return std::nullopt;
  }
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("Hay una inconsistencia. Consulte a Soporte Tecnico"));
    return std::nullopt;
  }
  rs->moveFirst();
  const QVariant tipo = rs->value(QStringLiteral("Tipo"));
  // A Null type becomes a word that matches neither kind, so it ends in the wrong-value message.
  // Upper-casing lets "Consolidado" pass as well.
  const QString t = tipo.isNull() ? QStringLiteral("INDEFINIDO") : tipo.toString().toUpper();
  if (t != QLatin1String("CONSOLIDADO")) {
    zbt::ui::message(t == QLatin1String("COMPLETO") ? QStringLiteral("Los Contenedores Completos se Facturan por Contabilidad")
                                                    : QStringLiteral("Este contenedor tiene un valor errado en el campo TIPO"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("ZerbatSQL - Facturacion"));
    return std::nullopt;
  }
  // Salida comes from the row and not from llave, so callers go on with the key as the table
  // stores it.
  return ContenedorConsolidado{rs->value(QStringLiteral("Salida")).toString(),
                               zbt::vb::isFlagSet(rs->value(QStringLiteral("Facturado")))};
}
