/*
 * Tests for files and folders, deletes by pattern, creates folder paths and writes entries of an
 * installation package to disk. RecursosAArchivos draws on most of the rest: RutaExiste and
 * CrearCarpetasRuta settle the folder, then the entries are checked, written under temporary names
 * and renamed in a last pass. Failures travel back as a number and a text in the caller's
 * variables, while CopiarArchivoConfirmando reports its own in message boxes. Folder paths are
 * joined to file names by plain concatenation, so ConSeparador's final "/" must be in place first.
 */
#include "Updater/ArchivosCarpetas.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>
#include <sys/stat.h>

#include "Updater/PaqueteInstalacion.h"
#include "platform/ui/DialogService.h"

namespace ui = zbt::ui;

namespace {

// Used both ways: ExisteArchivoCarpeta reports it for a folder, and RutaExiste takes its folder
// branch on this value alone.
constexpr int kAtributoCarpeta = 16;

// Number and text come from the same errno value, so they agree; ENOENT gives 2 on Linux with the
// system's own wording.
void fijarError(long& num, QString& des, int codigo) {
  num = codigo;
  des = QString::fromLocal8Bit(std::strerror(codigo));
}

}  // namespace

// An empty text stays empty, because adding "/" would turn "no folder" into the root. "/opt/app"
// becomes "/opt/app/", and a text already ended in "/" comes back unchanged.
QString ConSeparador(const QString& carpeta) {
  if (carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/'))) return carpeta;
  return carpeta + QLatin1Char('/');
}

// The output values are written only when the thing is found, so on False the caller's old values
// remain. A folder sets atributos but leaves tamano alone. QFileInfo follows symbolic links, so a
// link to a file counts as a file.
bool ExisteArchivoCarpeta(const QString& ruta, float& tamano, long& atributos, const QString& tipo) {
  const QFileInfo info(ruta);
  if (tipo.compare(QLatin1String("FILE"), Qt::CaseInsensitive) == 0) {
    if (ruta.isEmpty() || !info.isFile()) return false;
    tamano = static_cast<float>(info.size());
    // 1 marks a file this process may not write, 0 one it may.
    atributos = info.isWritable() ? 0 : 1;
    return true;
  }
  if (tipo.compare(QLatin1String("FOLDER"), Qt::CaseInsensitive) == 0) {
    if (ruta.isEmpty() || !info.isDir()) return false;
    atributos = kAtributoCarpeta;
    return true;
  }
  ui::message(QStringLiteral("Tipo de Archivo desconocido << ") + tipo + QStringLiteral(" >>"));
  return true;
}

bool ExisteArchivoCarpeta(const QString& ruta, const QString& tipo) {
  float tamano = 0;
  long atributos = 0;
  return ExisteArchivoCarpeta(ruta, tamano, atributos, tipo);
}

// resultado is assigned in two places only: when the user declines, and at the very end after the
// rename worked.
void CopiarArchivoConfirmando(const QString& origen, const QString& destino, ResultadoCopia& resultado) {
  if (!ExisteArchivoCarpeta(origen, QStringLiteral("FILE"))) {
    ui::message(QStringLiteral("El archivo: ") + origen + QStringLiteral(" no existe"));
    return;
  }
  // The outcome waits in a local until the copy is complete, since it must not reach the caller if
  // a later step fails.
  ResultadoCopia codigo = ResultadoCopia::Copiado;
  if (ExisteArchivoCarpeta(destino, QStringLiteral("FILE"))) {
    const ui::Answer r = ui::message(QStringLiteral("El archivo ") + destino + QStringLiteral(" ya existe") +
                                         QLatin1Char('\r') + QStringLiteral("¿Desea sobreescribirlo?"),
                                     ui::Buttons::YesNo, ui::Icon::None,
                                     QStringLiteral("¿Reemplazar archivo existente?"));
    if (r != ui::Answer::Yes) {
      resultado = ResultadoCopia::NoCopiado;
      return;
    }
    codigo = ResultadoCopia::Reemplazado;
  }
  QFile entrada(origen);
  // QSaveFile discards its temporary file when destroyed without commit, so each early exit below
  // leaves destino untouched.
  QSaveFile salida(destino);
  // Doubles as the state of the copy: empty means go on, and the first text set stops the loop and
  // prevents the commit.
  QString falla;
  if (!entrada.open(QIODevice::ReadOnly)) {
    falla = entrada.errorString();
  } else if (!salida.open(QIODevice::WriteOnly)) {
    falla = salida.errorString();
  } else {
    // Carries the source's mode over, so a program that could be executed still can be after the
    // copy.
    salida.setPermissions(entrada.permissions());
    // Blocks of 1 << 20 = 1,048,576 bytes keep memory use level whatever the file's size; a file
    // of 2.5 MiB takes three passes.
    while (falla.isEmpty() && !entrada.atEnd()) {
      const QByteArray bloque = entrada.read(1 << 20);
      if (bloque.isEmpty() && entrada.error() != QFile::NoError) falla = entrada.errorString();
      else if (salida.write(bloque) != bloque.size()) falla = salida.errorString();
    }
    if (falla.isEmpty() && !salida.commit()) falla = salida.errorString();
  }
  if (!falla.isEmpty()) {
    ui::message(QStringLiteral("Ocurrio el error %1: %2").arg(static_cast<int>(salida.error())).arg(falla),
                ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Error en disco"));
    return;
  }
  resultado = codigo;
}

// Stops at the first file that cannot be removed; those deleted before it stay deleted. A blank
// pattern answers False without touching the error values.
bool BorrarArchivos(const QString& patron, long& errorNum, QString& errorDes) {
  if (patron.trimmed().isEmpty()) return false;
  const QFileInfo info(patron);
  // The pattern is split into folder and name filter: "/opt/app/TEMP/x.*" lists "x.*" inside
  // "/opt/app/TEMP", which takes x.so and x.so.1 but not a bare x. Folders are left out; hidden
  // names are included.
  const QStringList nombres = info.dir().entryList({info.fileName()}, QDir::Files | QDir::Hidden | QDir::System);
  if (nombres.isEmpty()) {
    fijarError(errorNum, errorDes, ENOENT);
    return false;
  }
  for (const QString& n : nombres) {
    if (!QFile::remove(info.dir().filePath(n))) {
      fijarError(errorNum, errorDes, EACCES);
      return false;
    }
  }
  return true;
}

// In the folder case ruta is changed even when the answer is False. With other attributes the text
// is left as it is, and a file or a folder will do.
bool RutaExiste(QString& ruta, int atributos) {
  if (atributos == kAtributoCarpeta) {
    ruta = ConSeparador(ruta);
    return !ruta.isEmpty() && QFileInfo(ruta).isDir();
  }
  return !ruta.trimmed().isEmpty() && QFileInfo::exists(ruta);
}

// "/opt/app/TEMP" is tried as "/opt/", "/opt/app/" and "/opt/app/TEMP/". A path without a leading
// "/" grows from the current folder. Folders made before a failure are not removed.
bool CrearCarpetasRuta(const QString& ruta, long& errorNum, QString& errorDes) {
  if (ruta.isEmpty()) return false;
  QString acumulada = ruta.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
  for (const QString& parte : ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    acumulada += parte + QLatin1Char('/');
    QString carpeta = acumulada;
    if (RutaExiste(carpeta, kAtributoCarpeta)) continue;
    // EEXIST is let through because another process may create the folder between the test and
    // this call; the isDir test below then tells a folder from a file. The mode 0777 is narrowed
    // by the process's umask.
    if (::mkdir(QFile::encodeName(acumulada).constData(), 0777) != 0 && errno != EEXIST) {
      fijarError(errorNum, errorDes, errno);
      return false;
    }
    if (!QFileInfo(acumulada).isDir()) {  // a file stands where the folder must go
      fijarError(errorNum, errorDes, ENOTDIR);
      return false;
    }
  }
  return true;
}

// For "/a/b.txt" the last "/" is at index 2, so the first 3 characters, "/a/", are returned.
QString ExtraerDirectorio(const QString& archivo) {
  const qsizetype i = archivo.lastIndexOf(QLatin1Char('/'));
  return i < 0 ? QString() : archivo.left(i + 1);
}

QStringList RecursosAArchivos(const PaqueteInstalacion& paquete, const QList<RecursoArchivo>& recursos,
                              long& errorNum, QString& errorDes, QString& carpeta,
                              const QString& carpetaActualizador) {
  // The default is written back into the caller's variable, which tells it where the files went:
  // "/opt/app" gives "/opt/app/TEMP/".
  if (carpeta.isEmpty()) carpeta = ConSeparador(carpetaActualizador) + QStringLiteral("TEMP/");
  // Besides testing, this call ends carpeta in "/", which the paths built below rely on. The
  // answer is kept because creating the folder would change it.
  const bool existia = RutaExiste(carpeta, kAtributoCarpeta);
  // A folder that cannot be made fails the write: writing elsewhere would
  // leave the files where nobody looks for them.
  if (!existia && !CrearCarpetasRuta(carpeta, errorNum, errorDes)) return {};
  // The whole list is checked before any file is opened, so one missing entry stops the set early.
  // fijarError supplies the number; its general text is then replaced by one naming the entry.
  for (const RecursoArchivo& r : recursos) {
    if (paquete.Existe(r.tipo, r.nombre)) continue;
    fijarError(errorNum, errorDes, ENOENT);
    errorDes = QStringLiteral("No existe el recurso %1/%2").arg(r.tipo, r.nombre);
    return {};
  }
  if (!existia) {
    for (const RecursoArchivo& r : recursos) {
      // Throwaway error values: a pattern that matches nothing is no failure here and must not
      // reach the caller.
      long n = 0;
      QString d;
      BorrarArchivos(carpeta + r.base + QStringLiteral(".*"), n, d);
    }
  }
  // Every file is written whole under a temporary name first; only then are
  // they renamed over the old ones, so a failed write changes nothing.
  std::vector<std::unique_ptr<QSaveFile>> salidas;
  QStringList rutas;
  for (const RecursoArchivo& r : recursos) {
    // No dot is added between base and extension, so extension must bring its own.
    rutas << carpeta + r.base + r.extension;
    auto salida = std::make_unique<QSaveFile>(rutas.last());
    QFile::Permissions permisos;
    QString falla;
    if (!salida->open(QIODevice::WriteOnly)) falla = salida->errorString();
    else if (paquete.Copiar(r.tipo, r.nombre, *salida, permisos, falla)) salida->setPermissions(permisos);
    // Pushes buffered bytes out now, so that a full disk shows up before the first rename rather
    // than halfway through them.
    if (falla.isEmpty() && !salida->flush()) falla = salida->errorString();
    if (!falla.isEmpty()) {
      errorNum = static_cast<long>(salida->error());
      errorDes = falla;
      return {};
    }
    // Keeps the file open and uncommitted until the whole list is written. An early return
    // destroys the vector, and with it the temporary files. The pointers are needed because a
    // QSaveFile can be neither copied nor moved.
    salidas.push_back(std::move(salida));
  }
  for (auto& salida : salidas) {
    if (salida->commit()) continue;
    errorNum = static_cast<long>(salida->error());
    errorDes = salida->errorString();
    return {};
  }
  return rutas;
}

QString RecursoAArchivo(const PaqueteInstalacion& paquete, const QString& nombre, const QString& tipo,
                        long& errorNum, QString& errorDes, const QString& base, const QString& extension,
                        QString& carpeta, const QString& carpetaActualizador) {
  // The entry takes tipo before nombre, the reverse of this function's parameters; both are
  // QString, so the compiler would not notice a swap.
  const QStringList rutas =
      RecursosAArchivos(paquete, {{tipo, nombre, base, extension}}, errorNum, errorDes, carpeta, carpetaActualizador);
  return rutas.isEmpty() ? QString() : rutas.first();
}
