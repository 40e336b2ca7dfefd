/*
 * Finds the text of a form definition and returns the path of a file holding it, trying each
 * source in turn. A file in Forms is returned where it lies, while text from resources or the
 * table is first copied to tmp. An empty result leaves the caller to the database tables.
 */
#include "libs/ZbtApp/BuscarDefinicion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/text/Resources.h"
#include "platform/text/TextFile.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"

namespace zbt::app {

namespace {

// The source is announced only in debug mode.
void contarOrigen(const QString& texto) {
  if (ui::debugMode()) ui::message(texto, ui::Buttons::Ok, ui::Icon::Information);
}

// Definitions taken from resources or the table are handed over as files in tmp.
QString escribirTemporal(const QString& rutaApp, const QString& nombre, const QByteArray& bytes) {
  const QString carpeta = QDir(rutaApp).filePath(QStringLiteral("tmp"));
  if (!QDir().mkpath(carpeta)) return {};
  const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".txt"));
  // An earlier copy of the same name is overwritten, and the file is closed on return, before the
  // caller can open it.
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return {};
  return ruta;
}

}  // namespace

// A code too short gives a shorter or empty module.
QString moduloDefinicion(const QString& codigo) { return codigo.mid(1, 2); }

QString nombreDefinicion(const QString& codigo, bool distinguirTE, int tipoEmpresa) {
  return distinguirTE ? codigo + QLatin1Char('-') + QString::number(tipoEmpresa) : codigo;
}

QString BuscarDefinicion(const QString& codigo, bool distinguirTE, const LugaresDefinicion& lugares) {
  const QString nombre = nombreDefinicion(codigo, distinguirTE, lugares.tipoEmpresa);
  const QString modulo = moduloDefinicion(codigo);
  // The user name is compared in any letter case, and a missing file falls through to the
  // resources.
  if (lugares.usuario.toUpper() == QLatin1String("ROOT")) {
    const QString archivo =
        QDir(lugares.rutaApp).filePath(QStringLiteral("Forms/") + modulo + QLatin1Char('/') + nombre + QStringLiteral(".txt"));
    if (QFileInfo(archivo).isFile()) {
      contarOrigen(QStringLiteral("Esta tomando la configuracion de la Carpeta Forms"));
      return archivo;
    }
  }
  QByteArray bytes;
  // A resource that is found ends the search: if its copy cannot be written, the empty path is
  // returned without asking the table.
  if (text::readResourceBytes(QStringLiteral("FORMS") + modulo, nombre, bytes)) {
    const QString ruta = escribirTemporal(lugares.rutaApp, nombre, bytes);
    if (!ruta.isEmpty()) contarOrigen(QStringLiteral("Esta tomando la configuracion del Archivo de Recursos"));
    return ruta;
  }
  // textoTabla may be unset, and calling an empty std::function would throw.
  const QString texto = lugares.textoTabla ? lugares.textoTabla(nombre) : QString();
  const QString ruta = texto.isEmpty()
                           ? QString()
                           : escribirTemporal(lugares.rutaApp, nombre, text::encodeText(texto, text::Encoding::Windows1252));
  contarOrigen(ruta.isEmpty() ? QStringLiteral("Buscara la configuracion en la Base de Datos como BD")
                              : QStringLiteral("Esta tomando la configuracion de la Base de Datos como form"));
  return ruta;
}

}  // namespace zbt::app
