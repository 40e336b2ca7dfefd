/*
 * Turns the version text carried by the program into the global version fields. LeerBloqueVersion
 * fetches the resource, cuts out its VERSIONES section and copies the keys into Programa(), with
 * defaults for the table names and the build date. The globals are written only once the section
 * proves to have entries, so a failed read leaves them as they were.
 */
#include "BloqueVersion.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"
#include "platform/vb/VbError.h"

using zbt::basic::ZbtCadenas;
using zbt::basic::ZbtDividirSeccion;

namespace {

const QString kFechaPorDefecto = QStringLiteral("05/11/2010");

bool errorDeVersion() {
  zbt::ui::message(
      QStringLiteral("Hay un error en las variables relacionadas con la Version. Consulte a Soporte Tecnico"),
      zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QStringLiteral("Error inesperado"));
  return false;
}

// A text that CDate refuses gives the default date, so a malformed build date doesn't stop the
// start-up.
QDate fecha(const QString& texto) {
  try {
    return zbt::vb::CDate(texto).date();
  } catch (const zbt::vb::VbError&) {
    return zbt::vb::CDate(kFechaPorDefecto).date();
  }
}

}  // namespace

bool LeerBloqueVersion() { return LeerBloqueVersion(LeerRecursoTexto(QStringLiteral("VERSION"), QStringLiteral("CONFIGAPP"))); }

bool LeerBloqueVersion(const QString& Texto) {
  if (Texto.isEmpty()) return errorDeVersion();
  ZbtDividirSeccion seccion;
  seccion.ConfigSeccion(ZbtCadenas::MidSeccion(Texto, QStringLiteral("VERSIONES")));
  if (seccion.Count() == 0) return errorDeVersion();
  auto valor = [&](const char* clave, const QString& defecto = QString()) {
    return seccion.ValorClave(QString::fromLatin1(clave), defecto);
  };
  auto& g = Programa();
  g.VersionEjecutable = valor("Ejecutable");
  g.VersionBaseDatos = valor("BaseDatos");
  g.VersionFormularios = valor("Formularios");
  g.VersionReportes = valor("Reportes");
  g.DireccionSoporte = valor("RutaSoporte");
  g.NombreTablaForms = valor("TablaForms", QStringLiteral("forms35"));
  g.NombreTablaReportes = valor("TablaReportes", QStringLiteral("rpts35"));
  g.NombreTablaVistas = valor("TablaVistas", QStringLiteral("vistas35"));
  g.NombreTablaScript = valor("TablaScript", QStringLiteral("script35"));
  g.FechaEjecutable = fecha(valor("FechaEXE", kFechaPorDefecto));
  // split gives at least one element even for an empty text, so at(0) is valid. The comment is the
  // third field: with two fields it stays empty, with three or more it is the one at index 2.
  const QStringList campos = g.VersionEjecutable.split(zbt::basic::kSeparadorCampos);
  g.VersionPrograma = campos.at(0).trimmed();
  g.ComentarioVersion = campos.size() >= 3 ? campos.at(2).trimmed() : QString();
  return true;
}

QString SeccionBloqueVersion(const QString& Seccion) {
  return ZbtCadenas::MidSeccion(LeerRecursoTexto(QStringLiteral("VERSION"), QStringLiteral("ConfigApp")), Seccion);
}
