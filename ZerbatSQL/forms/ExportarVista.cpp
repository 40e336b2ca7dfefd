/*
 * Renders one query view as sectioned text and stores it as a .txt file, named by the view's id,
 * in the Vistas folder under the program folder. ExportarVista checks the id, makes the folder,
 * then encodes and writes what TextoVistaExportada builds. Each failing path sets Error and
 * returns an empty string; success returns the path and leaves Error as it was.
 */
#include "ZerbatSQL/forms/ExportarVista.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "platform/text/Windows1252.h"
#include "platform/vb/Format.h"

namespace {

// A view id names its file in the folder and nothing else: no way out of
// the folder, nothing a file name cannot hold.
bool NombreDeArchivoValido(const QString& id) {
  // The two dots are looked for anywhere, so an id such as "a..b" is refused as well.
  if (id.trimmed().isEmpty() || id.contains(QLatin1String(".."))) return false;
  for (const QChar c : id)
    if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) return false;
  return true;
}

}  // namespace

QString TextoVistaExportada(const VistaExportada& v) {
  // A section is three list entries, which the final join separates with CR LF; line breaks inside
  // texto pass through as they are.
  auto seccion = [](const QString& nombre, const QString& texto) {
    return QStringList{QLatin1Char('[') + nombre + QLatin1Char(']'), texto, QStringLiteral("[FINSECCION]")};
  };
  QStringList lineas;
  lineas << seccion(QStringLiteral("IDVISTA"), v.IdVista) << QString() << seccion(QStringLiteral("PARAMETROS"), v.Parametros)
         << QString() << seccion(QStringLiteral("BEFOREOPEN"), v.BeforeOpen) << QString()
         << seccion(QStringLiteral("STRSQL"), v.StrSQL) << QString() << QString() << QStringLiteral("[COMENTARIOS]")
         << QStringLiteral("Exportado de: ") + v.Empresa << QStringLiteral("DireccionIP: ") + v.Servidor
         << QStringLiteral("Base de Datos: ") + v.BaseDatos
         << QStringLiteral("Fecha: ") + zbt::vb::formatDate(v.Momento, QStringLiteral("Short Date")) +
                QStringLiteral(" Hora: ") + zbt::vb::formatDate(v.Momento, QStringLiteral("Short Time"))
         << QStringLiteral("[FINSECCION]");
  return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString ExportarVista(const QString& CarpetaPrograma, const VistaExportada& v, QString& Error) {
  if (!NombreDeArchivoValido(v.IdVista)) {
    Error = QString::fromUtf8("El identificador de la vista [") + v.IdVista +
            QString::fromUtf8("] no puede ser el nombre de un archivo");
    return {};
  }
  const QDir carpeta(QDir(CarpetaPrograma).filePath(QStringLiteral("Vistas")));
  if (!QDir().mkpath(carpeta.path())) {
    Error = QStringLiteral("No se pudo crear la carpeta ") + carpeta.path();
    return {};
  }
  const QString ruta = carpeta.filePath(v.IdVista + QStringLiteral(".txt"));
  QFile f(ruta);
  // Without QIODevice::Text the CR LF pairs reach the disk unchanged on every platform.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(zbt::text::toWindows1252(TextoVistaExportada(v))) < 0) {
    Error = QStringLiteral("No se pudo escribir el archivo ") + ruta;
    return {};
  }
  return ruta;
}
