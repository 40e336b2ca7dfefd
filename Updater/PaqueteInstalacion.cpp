/*
 * Reads and writes a ZIP archive through libzip, with entries addressed by a type and a name
 * joined by "/". An object opens its archive once and holds the handle for life; lookups go
 * through indice, Copiar streams an entry into a device, and Leer is Copiar into memory. If
 * opening fails the handle stays null, the lookups answer as for an empty package, and error_
 * keeps the reason. Escribir is static and works on a handle of its own, building the archive
 * under a temporary name before it takes the final one.
 */
#include "Updater/PaqueteInstalacion.h"

#include <zip.h>

#include <QDir>
#include <QBuffer>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Shared by the lookups and by Escribir, so both sides build entry names the same way.
QString clave(const QString& tipo, const QString& nombre) { return tipo + QLatin1Char('/') + nombre; }

QString errorDe(zip_t* z) { return QString::fromLocal8Bit(zip_strerror(z)); }

// Only the Owner, Group and Other flags count; Qt's separate User flags are ignored. Read and
// write for the owner plus read for the others gives 0644.
mode_t modoDe(QFile::Permissions p) {
  mode_t m = 0;
  const std::pair<QFile::Permission, mode_t> tabla[] = {
      {QFile::ReadOwner, S_IRUSR}, {QFile::WriteOwner, S_IWUSR}, {QFile::ExeOwner, S_IXUSR},
      {QFile::ReadGroup, S_IRGRP}, {QFile::WriteGroup, S_IWGRP}, {QFile::ExeGroup, S_IXGRP},
      {QFile::ReadOther, S_IROTH}, {QFile::WriteOther, S_IWOTH}, {QFile::ExeOther, S_IXOTH}};
  for (const auto& [qt, bit] : tabla)
    if (p.testFlag(qt)) m |= bit;
  return m;
}

// The reverse of modoDe, except that each owner bit sets both Qt's Owner and User flags.
QFile::Permissions permisosDe(mode_t m) {
  QFile::Permissions p;
  const std::pair<mode_t, QFile::Permissions> tabla[] = {
      {S_IRUSR, QFile::ReadOwner | QFile::ReadUser}, {S_IWUSR, QFile::WriteOwner | QFile::WriteUser},
      {S_IXUSR, QFile::ExeOwner | QFile::ExeUser},   {S_IRGRP, QFile::ReadGroup},
      {S_IWGRP, QFile::WriteGroup},                  {S_IXGRP, QFile::ExeGroup},
      {S_IROTH, QFile::ReadOther},                   {S_IWOTH, QFile::WriteOther},
      {S_IXOTH, QFile::ExeOther}};
  for (const auto& [bit, qt] : tabla)
    if (m & bit) p |= qt;
  return p;
}

}  // namespace

PaqueteInstalacion::PaqueteInstalacion(const QString& ruta) {
  int codigo = 0;
  zip_ = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &codigo);
  if (!zip_) {
    // A failed open returns no handle to ask, so the text is made from the bare code through a
    // temporary error object, which must be released again.
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    error_ = ruta + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
  }
}

PaqueteInstalacion::~PaqueteInstalacion() {
  // Closes the handle without writing, which fits an archive opened to be read.
  if (zip_) zip_discard(zip_);
}

QString PaqueteInstalacion::RutaJuntoA(const QString& carpetaActualizador) {
  return QDir(carpetaActualizador).filePath(QStringLiteral("ZerbatUpdate.zip"));
}

// Gives -1 both when the archive is not open and when no entry matches, so callers need one test
// only.
long long PaqueteInstalacion::indice(const QString& tipo, const QString& nombre) const {
  if (!zip_) return -1;
  return zip_name_locate(zip_, clave(tipo, nombre).toUtf8().constData(), ZIP_FL_NOCASE);
}

bool PaqueteInstalacion::Existe(const QString& tipo, const QString& nombre) const {
  return indice(tipo, nombre) >= 0;
}

QStringList PaqueteInstalacion::Nombres(const QString& tipo) const {
  QStringList out;
  if (!zip_) return out;
  // The "/" belongs to the prefix, so type TXT does not pick up entries of a type TXT2. An entry
  // that is just "TXT/" is skipped by the size test. "BIBLIOTECAS/a.so" loses its first 12
  // characters and is listed as "a.so".
  const QString prefijo = tipo + QLatin1Char('/');
  const zip_int64_t n = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const QString nombre = QString::fromUtf8(zip_get_name(zip_, i, ZIP_FL_ENC_GUESS));
    if (nombre.startsWith(prefijo, Qt::CaseInsensitive) && nombre.size() > prefijo.size())
      out << nombre.mid(prefijo.size());
  }
  return out;
}

// destino must already be open for writing. A failure midway leaves the bytes written so far in
// it, so the caller has to drop them, as RecursosAArchivos does by not committing.
bool PaqueteInstalacion::Copiar(const QString& tipo, const QString& nombre, QIODevice& destino,
                                QFile::Permissions& permisos, QString& error) const {
  const long long i = indice(tipo, nombre);
  if (i < 0) {
    error = Abierto() ? QStringLiteral("No existe el recurso %1").arg(clave(tipo, nombre)) : error_;
    return false;
  }
  // Zero is not the Unix code, so if the call below fails the mode falls back to 0644.
  zip_uint8_t sistema = 0;
  zip_uint32_t atributos = 0;
  zip_file_get_external_attributes(zip_, i, 0, &sistema, &atributos);
  // Archives made on Unix keep the file mode in the upper 16 bits: for 0100755 << 16, the shift
  // and the mask 0777 give 0755.
  const mode_t modo = sistema == ZIP_OPSYS_UNIX ? (atributos >> 16) & 0777 : 0644;
  // A stored mode without any permission bit is also taken as 0644, so the file written can be
  // read.
  permisos = permisosDe(modo ? modo : 0644);

  zip_file_t* f = zip_fopen_index(zip_, i, 0);
  if (!f) {
    error = errorDe(zip_);
    return false;
  }
  QByteArray bloque(1 << 20, Qt::Uninitialized);
  bool ok = true;
  // A negative count is a read error and 0 the end of the entry. Each exit uses break, so the
  // entry is closed in one place below.
  for (;;) {
    const zip_int64_t leidos = zip_fread(f, bloque.data(), bloque.size());
    if (leidos < 0) {
      error = QString::fromLocal8Bit(zip_file_strerror(f));
      ok = false;
      break;
    }
    if (leidos == 0) break;
    if (destino.write(bloque.constData(), leidos) != leidos) {
      error = destino.errorString();
      ok = false;
      break;
    }
  }
  zip_fclose(f);
  return ok;
}

// Bytes read before a failure are dropped. A missing entry and an entry of length 0 look the same
// to the caller.
QByteArray PaqueteInstalacion::Leer(const QString& tipo, const QString& nombre) const {
  QByteArray datos;
  QBuffer b(&datos);
  b.open(QIODevice::WriteOnly);
  QFile::Permissions p;
  QString error;
  if (!Copiar(tipo, nombre, b, p, error)) return {};
  return datos;
}

bool PaqueteInstalacion::Escribir(const QString& destino, const QList<EntradaPaquete>& entradas, QString& error) {
  const QString temporal = destino + QStringLiteral(".part");
  // Clears a leftover of an earlier run that was cut short.
  QFile::remove(temporal);
  int codigo = 0;
  zip_t* z = zip_open(QFile::encodeName(temporal).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
  if (!z) {
    error = QStringLiteral("No se pudo crear %1").arg(temporal);
    return false;
  }
  // The datos of each entry must outlive zip_close, which reads every source.
  for (const EntradaPaquete& e : entradas) {
    // The flag 0 after the size tells libzip not to free the buffer, which stays the caller's; the
    // length -1 means up to the end of the file.
    zip_source_t* fuente =
        e.archivo.isEmpty()
            ? zip_source_buffer(z, e.datos.constData(), static_cast<zip_uint64_t>(e.datos.size()), 0)
            : zip_source_file(z, QFile::encodeName(e.archivo).constData(), 0, -1);
    const zip_int64_t i =
        fuente ? zip_file_add(z, clave(e.tipo, e.nombre).toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8) : -1;
    // libzip takes over the source only when the add succeeds, so it is freed here on failure
    // alone. The error text must be read before zip_discard destroys z.
    if (i < 0) {
      if (fuente) zip_source_free(fuente);
      error = (e.archivo.isEmpty() ? clave(e.tipo, e.nombre) : e.archivo) + QStringLiteral(": ") + errorDe(z);
      zip_discard(z);
      QFile::remove(temporal);
      return false;
    }
    // Fast compression: the package is rebuilt with every build of the program.
    zip_set_file_compression(z, i, ZIP_CM_DEFLATE, 1);
    // Puts the mode where Copiar looks for it: 0100000 for a regular file with 0644 makes 0100644,
    // shifted up 16 bits.
    zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFREG | modoDe(e.permisos)) << 16);
  }
  // The sources are read and compressed here, so a file that cannot be read may fail only now.
  // After a failure the handle is still live and has to be discarded.
  if (zip_close(z) != 0) {
    error = errorDe(z);
    zip_discard(z);
    QFile::remove(temporal);
    return false;
  }
  // QFile::rename refuses to replace an existing file, so the old package has to go first.
  QFile::remove(destino);
  if (!QFile::rename(temporal, destino)) {
    error = QStringLiteral("No se pudo escribir %1").arg(destino);
    QFile::remove(temporal);
    return false;
  }
  return true;
}
