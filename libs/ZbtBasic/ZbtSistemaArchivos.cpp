/*
 * Translates stored paths and does the file work of the program on them. rutaLocal only rewrites
 * the separators, while rutaExistente also looks on disk for the real letter case; reading and
 * searching go through the second, and new targets are mostly named through the first. BytesToFile
 * ties the members together: it finds or creates the folder, clears older files and then writes.
 * Failures come back as return values, with a number and a text for callers that pass pointers.
 */
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/text/TextFile.h"

namespace zbt::basic {

namespace {
// The error numbers the original's file system gave for these failures.
constexpr long kPathNotFound = 76;
constexpr long kPermissionDenied = 70;
constexpr long kFileIo = 75;

void setError(long* num, QString* des, long n, const QString& d) {
  if (num) *num = n;
  if (des) *des = d;
}
}  // namespace

// "\LOGs\\x.txt" becomes "/LOGs/x.txt".
QString rutaLocal(const QString& ruta) {
  QString r = ruta;
  r.replace(QLatin1Char('\\'), QLatin1Char('/'));
  static const QRegularExpression doubled(QStringLiteral("/{2,}"));
  r.replace(doubled, QStringLiteral("/"));
  return r;
}

// Rebuilds the path one part at a time from what is on disk: for "/Fotos/ABC.JPG" it finds "fotos"
// in "/", then "abc.jpg" in "/fotos". A relative path starts from the current folder.
QString rutaExistente(const QString& ruta) {
  const QString local = rutaLocal(ruta);
  if (local.isEmpty() || QFileInfo::exists(local)) return local;
  const QStringList parts = local.split(QLatin1Char('/'));
  QString found = local.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
  for (const QString& part : parts) {
    if (part.isEmpty()) continue;
    const QString base = found.isEmpty() ? QStringLiteral(".") : found;
    QString match;
    // An exact name wins over one that differs in case. Among several that differ only in case,
    // the last one listed is taken.
    if (QFileInfo::exists(QDir(base).filePath(part))) {
      match = part;
    } else {
      const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      for (const QString& e : entries)
        if (e.compare(part, Qt::CaseInsensitive) == 0) match = e;
    }
    // One missing part gives back the whole path as asked for, without the letter case of the
    // parents already found.
    if (match.isEmpty()) return local;
    found = found.isEmpty() ? match : QDir(found).filePath(match);
  }
  return found;
}

QString ZbtSistemaArchivos::RutaApp() const {
  QString r = rutaApp_;
  if (r.isEmpty()) r = qEnvironmentVariable("ZBT_RUTA_APP");
  if (r.isEmpty())
    r = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zerbat/ZerbatSQL");
  // The trimming below stops at one character, so a root folder stays "/".
  r = rutaLocal(r);
  while (r.size() > 1 && r.endsWith(QLatin1Char('/'))) r.chop(1);
  return r;
}

void ZbtSistemaArchivos::setRutaApp(const QString& ruta) { rutaApp_ = ruta; }

bool ZbtSistemaArchivos::ExisteArchivo(const QString& NombreArchivo, qint64* Size, int* Atributos,
                                       const QString& Tipo) const {
  const QFileInfo fi(rutaExistente(NombreArchivo));
  const bool folder = Tipo.compare(QLatin1String("FOLDER"), Qt::CaseInsensitive) == 0;
  const bool found = folder ? fi.isDir() : fi.isFile();
  // Size and Atributos are written only on success; otherwise the caller's variables keep what
  // they held.
  if (found && Size) *Size = fi.size();
  if (found && Atributos) *Atributos = fi.isDir() ? 16 : 32;
  return found;
}

bool ZbtSistemaArchivos::ExisteRuta(const QString& Ruta, int) const { return QFileInfo(rutaExistente(Ruta)).isDir(); }

bool ZbtSistemaArchivos::CrearRuta(const QString& Ruta, long* ErrorNum, QString* ErrorDes) const {
  // mkpath also succeeds when the folder is already there, so callers need not look first.
  if (QDir().mkpath(rutaLocal(Ruta))) return true;
  setError(ErrorNum, ErrorDes, kPathNotFound, QStringLiteral("No se pudo crear la ruta ") + Ruta);
  return false;
}

bool ZbtSistemaArchivos::CrearFolder(const QString& Ruta) const {
  const QString r = rutaLocal(Ruta);
  // Another workstation's program may make the same folder of a shared
  // program folder between the look and the mkdir: made is made.
  return QFileInfo(r).isDir() || QDir().mkdir(r) || QFileInfo(r).isDir();
}

bool ZbtSistemaArchivos::CopiarArchivo(const QString& Origen, const QString& Destino, bool Sobrescribir) const {
  const QString to = rutaLocal(Destino);
  if (QFileInfo::exists(to)) {
    if (!Sobrescribir) return false;
    // QFile::copy never overwrites, so an existing target has to go first.
    QFile::remove(to);
  }
  return QFile::copy(rutaExistente(Origen), to);
}

// "/a/b.tar.gz" gives "/a", "b.tar" and "gz". For "/x" the minimum length of 1 keeps the root "/"
// as the folder, and a bare name gives an empty folder.
QString ZbtSistemaArchivos::UbicacionArchivo(const QString& Ruta, QString* NombreArchivo, QString* Extension) const {
  const QString r = rutaLocal(Ruta);
  const qsizetype slash = r.lastIndexOf(QLatin1Char('/'));
  const QString file = r.mid(slash + 1);
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  if (NombreArchivo) *NombreArchivo = dot < 0 ? file : file.left(dot);
  if (Extension) *Extension = dot < 0 ? QString() : file.mid(dot + 1);
  return slash < 0 ? QString() : r.left(std::max<qsizetype>(slash, 1));
}

bool ZbtSistemaArchivos::BorrarArchivoGrupo(const QString& Patron, long* ErrorNum, QString* ErrorDes) const {
  QString name;
  QString ext;
  const QString folder = UbicacionArchivo(Patron, &name, &ext);
  // The split drops the dot, so it is put back when there is an extension or when the pattern
  // itself ended in a dot.
  const QString pattern = ext.isEmpty() && !Patron.endsWith(QLatin1Char('.')) ? name : name + QLatin1Char('.') + ext;
  QDir dir(folder.isEmpty() ? QStringLiteral(".") : rutaExistente(folder));
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
  bool ok = true;
  for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (!re.match(f).hasMatch()) continue;
    // One failure does not stop the rest; the error reported is that of the last file that could
    // not be deleted.
    if (!dir.remove(f)) {
      ok = false;
      setError(ErrorNum, ErrorDes, kPermissionDenied, QStringLiteral("No se pudo borrar ") + dir.filePath(f));
    }
  }
  return ok;
}

QString ZbtSistemaArchivos::LeerTextoCompleto(const QString& strFileName) const {
  return text::readTextFile(rutaExistente(strFileName));
}

QString ZbtSistemaArchivos::BytesToFile(const QByteArray& bDatos, const QString& StrFile, const QString& strExt,
                                        const QString& Folder, bool DropFiles, long* ErrorNum,
                                        QString* ErrorDes) const {
  // Reuses a folder that exists in another letter case instead of making a second one beside it.
  QString folder = rutaExistente(Folder.isEmpty() ? RutaApp() + QStringLiteral("/TEMP") : Folder);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  if (!CrearRuta(folder, ErrorNum, ErrorDes)) return {};
  // The result is ignored: an old file that cannot be deleted does not prevent the new one from
  // being written.
  if (DropFiles) BorrarArchivoGrupo(folder + StrFile + QStringLiteral(".*"));
  // strExt brings its own dot: "rep" and ".txt" give "rep.txt".
  const QString path = folder + StrFile + strExt;
  // QSaveFile puts the file in place only on commit, so a failed write leaves no half-written file
  // under this name.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bDatos) != bDatos.size() || !f.commit()) {
    setError(ErrorNum, ErrorDes, kFileIo, QStringLiteral("No se pudo escribir ") + path);
    return {};
  }
  return path;
}

ZbtSistemaArchivos& sistemaArchivos() {
  static ZbtSistemaArchivos shared;
  return shared;
}

}  // namespace zbt::basic
