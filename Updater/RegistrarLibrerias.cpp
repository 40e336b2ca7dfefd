/*
 * Checks that a program or library can be loaded, by letting a child process try it and judging by
 * its exit code. RegistrarLibreria reads the file's ELF header first: a file that names a loader
 * goes to the system's dynamic loader, one that names none to the helper program given by
 * ComprobadorCarga. Working in a child keeps a crash or a hang during loading out of the updater.
 * The helper's path can be replaced through FijarComprobadorCarga, which sets a value shared by
 * the whole process.
 */
#include "Updater/RegistrarLibrerias.h"

#include <elf.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <cstring>

#include "platform/settings/IniFile.h"
#include "platform/ui/DialogService.h"

namespace ui = zbt::ui;

namespace {

// Holds the replaced path; empty means the default beside the running program.
QString& comprobador() {
  static QString ruta;
  return ruta;
}

// What the ELF header says of a file: a program carries the name of its
// dynamic loader (PT_INTERP); a library carries none.
struct ArchivoElf {
  bool valido = false;
  QString interprete;
};

// valido is set once the magic and the 64-bit class match. If a later read fails the result stays
// valid with interprete empty, so the file is then handled as a library.
ArchivoElf leerElf(const QString& ruta) {
  ArchivoElf out;
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return out;
  Elf64_Ehdr eh;
  if (f.read(reinterpret_cast<char*>(&eh), sizeof eh) != sizeof eh) return out;
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return out;
  out.valido = true;
  for (int i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    // Steps by the entry size the file declares: with a table at 64 and entries of 56 bytes, entry
    // 2 is read at 64 + 2 * 56 = 176.
    if (!f.seek(static_cast<qint64>(eh.e_phoff + i * static_cast<Elf64_Off>(eh.e_phentsize))) ||
        f.read(reinterpret_cast<char*>(&ph), sizeof ph) != sizeof ph)
      return out;
    // The upper limit keeps a damaged size field from causing a huge read.
    if (ph.p_type != PT_INTERP || ph.p_filesz == 0 || ph.p_filesz > 4096) continue;
    if (!f.seek(static_cast<qint64>(ph.p_offset))) return out;
    // The stored name ends in a zero byte, which is left out: "/lib64/ld-linux-x86-64.so.2" is
    // stored in 28 bytes and 27 are read.
    out.interprete = QString::fromLocal8Bit(f.read(static_cast<qint64>(ph.p_filesz) - 1));
  }
  return out;
}

// The updater's own dynamic loader: the loader a program names could be any
// file, the updater's is the system's.
QString cargadorDelSistema() {
  // /proc/self/exe leads to the running program. It is read on the first call and kept, as it
  // cannot change while the process runs.
  static const QString ruta = leerElf(QStringLiteral("/proc/self/exe")).interprete;
  return ruta;
}

void avisar(bool mostrar, const QString& texto) {
  if (mostrar) ui::message(texto, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("DLL/OCX Register"));
}

// Tied to a scope so that each return path restores the cursor. Without a graphical application
// there is no cursor to change, and activo_ makes sure only a cursor that was set is taken back.
class CursorEspera {
 public:
  CursorEspera() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      activo_ = true;
    }
  }
  ~CursorEspera() {
    if (activo_) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool activo_ = false;
};

}  // namespace

QString ComprobadorCarga() {
  if (!comprobador().isEmpty()) return comprobador();
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZerbatUpdateCarga"));
}

// An empty path brings the default back.
void FijarComprobadorCarga(const QString& ruta) { comprobador() = ruta; }

bool RegistrarLibreria(const QString& ruta, int modo, bool mostrarMensajes) {
  if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
    avisar(mostrarMensajes, QStringLiteral("El Archivo ") + ruta + QStringLiteral(" no existe"));
    return false;
  }
  const ArchivoElf elf = leerElf(ruta);
  if (!elf.valido) {
    avisar(mostrarMensajes, QStringLiteral("An error occured while loading the file ") + ruta);
    return false;
  }
  // The mode is only checked for being one of the two known values; both then run the same load
  // test.
  if (modo != kRegistrar && modo != kDesregistrar) {
    avisar(mostrarMensajes, QStringLiteral("Ocurrio un error cargando el Archivo ") + ruta);
    return false;
  }

  QProcess hijo;
  // The child's errors appear on the updater's own error output, while its normal output, such as
  // the loader's list of libraries, is dropped.
  hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  hijo.setStandardOutputFile(QProcess::nullDevice());
  // With --list the loader resolves the program's libraries without running it. The path is made
  // absolute because a bare name would be looked up in the library folders instead.
  if (elf.interprete.isEmpty())
    hijo.start(ComprobadorCarga(), {QFileInfo(ruta).absoluteFilePath()});
  else
    hijo.start(cargadorDelSistema(), {QStringLiteral("--list"), QFileInfo(ruta).absoluteFilePath()});

  CursorEspera espera;
  if (!hijo.waitForStarted()) {
    avisar(mostrarMensajes, QStringLiteral("An error occured while attempting to create a new thread."));
    return false;
  }
  // Past the time limit the child is killed, and the second wait collects it, so the QProcess is
  // not destroyed with its child still running.
  if (!hijo.waitForFinished(kEsperaRegistroMs)) {
    hijo.kill();
    hijo.waitForFinished();
    avisar(mostrarMensajes, QStringLiteral("An error occured while attempting to register/unregister the file : ") +
                                QStringLiteral("\r\n") + ruta);
    return false;
  }
  // The exit code means something only after a normal exit, so a crash is tested first and counts
  // as a failed load.
  if (hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0) {
    avisar(mostrarMensajes, QStringLiteral("An error occured while loading the file ") + ruta);
    return false;
  }
  return true;
}

void EscribirValorINI(const QString& archivo, const QString& seccion, const QString& clave, const QVariant& valor) {
  zbt::settings::EscribirINI(archivo, seccion, clave, valor);
}
