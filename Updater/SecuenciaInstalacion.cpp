/*
 * Carries out the updater's steps against one package and tells each result as a line, kept in
 * lineas_ and passed to the output callback. LeerCarpetaPrograma or Examinar settles
 * CarpetaPrograma, which Registrar then installs into and Ingresar starts the program from.
 * Registrar is a chain whose order matters: backup, program with its libraries, components, load
 * check, tips; a step that fails ends it. The caller has to fill CarpetaSistema itself before
 * Registrar, since nothing here derives it from CarpetaPrograma.
 */
#include "Updater/SecuenciaInstalacion.h"

#include <QDir>
#include <QProcess>

#include "Updater/ArchivosCarpetas.h"
#include "Updater/PaqueteInstalacion.h"
#include "Updater/RegistrarLibrerias.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"

namespace ui = zbt::ui;

namespace {

const char* const kPrograma = "ZerbatSQL";
const char* const kProgramaAnterior = "ZerbatSQL_OLD";
const char* const kCierre = "Fallo la Actualziacion";
// The program's own lines when it cannot be written or does not load: the
// components' lines, naming the program.
const char* const kFallaPrograma = "Error Registrando... ZerbatSQL, Asegurese que el archivo no este en uso";

// An empty folder stays an empty path, so callers don't end up testing or starting a path built
// from the program name alone.
QString archivoPrograma(const QString& carpeta) {
  return carpeta.isEmpty() ? QString() : ConSeparador(carpeta) + QLatin1String(kPrograma);
}

}  // namespace

const QList<Componente>& Componentes() {
  // The values follow the member order of Componente, so a member inserted there shifts every text
  // here. The table is built on the first call and lives until exit, which keeps the returned
  // reference valid.
  static const QList<Componente> tabla = {
      {"ZBTREPORT355", "libZbtReport355", ".so", "libZbtReport355.so se Registro Correctamente...",
       "Error Registrando... libZbtReport355.so, Asegurese que el archivo no este en uso", kCierre, false},
  };
  return tabla;
}

// The package is held by reference and must outlive this object; the folder is held by value.
SecuenciaInstalacion::SecuenciaInstalacion(const PaqueteInstalacion& paquete, const QString& carpetaActualizador)
    : paquete_(paquete), carpetaActualizador_(carpetaActualizador) {}

// The line is stored before the callback runs, so a callback that reads Lineas() already finds it
// there. With no callback set the line is just stored.
void SecuenciaInstalacion::agregar(const QString& linea) {
  lineas_ << linea;
  if (salida_) salida_(linea);
}

void SecuenciaInstalacion::LeerCarpetaPrograma() {
  // No default here: with no setting the updater's folder is taken and said
  // to be taken ("No hay ruta previa"), never shown as the program's folder.
  CarpetaPrograma =
      zbt::settings::GetSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("Opciones"), QStringLiteral("Ruta"))
          .trimmed();
  // A setting that names a folder which no longer exists is treated like no setting at all.
  if (!CarpetaPrograma.isEmpty() && ExisteArchivoCarpeta(CarpetaPrograma, QStringLiteral("FOLDER"))) {
    agregar(QStringLiteral("Ruta de ZerbatSQL: ") + CarpetaPrograma);
  } else {
    CarpetaPrograma = carpetaActualizador_;
    agregar(QStringLiteral("No hay ruta previa: ") + CarpetaPrograma);
  }
}

// The save dialog serves to pick a folder: the chosen file name appears in the message, but
// Registrar writes under kPrograma whatever name was typed. Cancelling leaves CarpetaPrograma as
// it was.
bool SecuenciaInstalacion::Examinar() {
  ui::FileRequest pedido;
  pedido.fileName = QLatin1String(kPrograma);
  pedido.filter = QStringLiteral("Todos los Archivos (*)|*");
  pedido.folder = CarpetaPrograma;
  const ui::FileResult elegido = ui::dialogs().saveFile(pedido);
  if (elegido.cancelled() || elegido.path.isEmpty()) return false;
  CarpetaPrograma = ExtraerDirectorio(elegido.path);
  agregar(QStringLiteral("Ruta del Sistema: ") + elegido.path);
  if (!CarpetaPrograma.isEmpty())
    EscribirValorINI(QDir(carpetaActualizador_).filePath(QStringLiteral("Config.ini")), QStringLiteral("Sistema"),
                     QStringLiteral("RutaPrg"), CarpetaPrograma);
  return true;
}

void SecuenciaInstalacion::Registrar() {
  if (CarpetaPrograma.isEmpty()) return;
  const QString programa = archivoPrograma(CarpetaPrograma);
  // A first installation has no program to back up and goes straight to writing.
  if (ExisteArchivoCarpeta(programa, QStringLiteral("FILE"))) {
    // Starting from NoCopiado means that a copy that never reports a result counts as cancelled.
    ResultadoCopia copia = ResultadoCopia::NoCopiado;
    CopiarArchivoConfirmando(programa, ConSeparador(CarpetaPrograma) + QLatin1String(kProgramaAnterior), copia);
    // This return comes before anything of the package is written, so a cancelled backup leaves
    // the installed program as it was.
    if (copia == ResultadoCopia::NoCopiado) {
      agregar(QStringLiteral("Actualziacion Cancelada..."));
      return;
    }
  }
  if (!escribirPrograma()) return;
  // This is told in a message box and not as a line. It ends the sequence after the program step
  // and before any component is written.
  if (CarpetaSistema.isEmpty()) {
    ui::message(QStringLiteral("Parece que no ha Elegido un Sistema Operativo"));
    return;
  }
  if (!escribirComponentes()) return;
  if (!programaCarga()) return;

  long n = 0;
  QString d;
  const QString tips = RecursoAArchivo(paquete_, QStringLiteral("TIPOFDAY"), QStringLiteral("TXT"), n, d,
                                       QStringLiteral("TIPOFDAY"), QStringLiteral(".TXT"), CarpetaPrograma,
                                       carpetaActualizador_);
  // The tips are optional: a returned path shorter than two characters just leaves out the success
  // line, because the program has already passed its load check.
  if (tips.size() < 2) return;
  agregar(QStringLiteral("TIPOFDAY.TXT se Instaló Correctamente"));
}

// The program and the libraries it loads from its own folder go in together:
// a failure leaves the old ones whole and ends the sequence, so old and new
// files never mix.
bool SecuenciaInstalacion::escribirPrograma() {
  QList<RecursoArchivo> recursos;
  // Each library is written under its own entry name with an empty extension. A package without
  // BIBLIOTECAS entries leaves just the program in the list.
  for (const QString& biblioteca : paquete_.Nombres(QStringLiteral("BIBLIOTECAS")))
    recursos << RecursoArchivo{QStringLiteral("BIBLIOTECAS"), biblioteca, biblioteca, QString()};
  // The program must stay the last resource: the success line below takes its path with
  // rutas.last().
  recursos << RecursoArchivo{QStringLiteral("BINARIOS"), QStringLiteral("EJECUTABLE"), QLatin1String(kPrograma),
                             QString()};
  long n = 0;
  QString d;
  const QStringList rutas = RecursosAArchivos(paquete_, recursos, n, d, CarpetaPrograma, carpetaActualizador_);
  // The whole group is judged at once: an empty list stands for failure, whichever file caused it.
  if (rutas.isEmpty()) {
    agregar(QLatin1String(kFallaPrograma));
    agregar(QLatin1String(kCierre));
    return false;
  }
  agregar(QStringLiteral("Actualizó: ") + rutas.last());
  return true;
}

bool SecuenciaInstalacion::escribirComponentes() {
  for (const Componente& c : Componentes()) {
    long n = 0;
    QString d;
    // The folder goes in through a local variable and is stored back afterwards, so any change the
    // call makes to it also holds for the next component.
    QString carpeta = CarpetaSistema;
    const QString ruta = RecursoAArchivo(paquete_, QLatin1String(c.recurso), QStringLiteral("BINARIOS"), n, d,
                                         QLatin1String(c.base), QLatin1String(c.extension), carpeta,
                                         carpetaActualizador_);
    CarpetaSistema = carpeta;
    // The written path gets no check of its own; the load test decides for both writing and
    // loading. The first component that fails ends the loop.
    if (RegistrarLibreria(ruta, kRegistrar, c.mensajes)) {
      agregar(QLatin1String(c.lineaExito));
      continue;
    }
    agregar(QLatin1String(c.lineaFalla));
    agregar(QLatin1String(c.lineaCierre));
    return false;
  }
  return true;
}

// The program is checked last, once every library it needs is in place.
bool SecuenciaInstalacion::programaCarga() {
  // Message boxes are off here because the two lines below already tell the failure.
  if (RegistrarLibreria(archivoPrograma(CarpetaPrograma), kRegistrar, false)) return true;
  agregar(QLatin1String(kFallaPrograma));
  agregar(QLatin1String(kCierre));
  return false;
}

void SecuenciaInstalacion::Ingresar() {
  // The trimmed folder is stored back, so the path, the working directory and the environment
  // variable below all agree.
  CarpetaPrograma = CarpetaPrograma.trimmed();
  const QString programa = archivoPrograma(CarpetaPrograma);
  if (!ExisteArchivoCarpeta(programa, QStringLiteral("FILE"))) {
    agregar(QStringLiteral("No se ha encontrado el Archivo ZerbatSQL.Exe"));
    return;
  }
  // The program takes its folder (connection profile, logs, reports) from
  // the environment; without it, it would open on its default folder, not
  // on the one it was installed in.
  QProcess proceso;
  proceso.setProgram(programa);
  proceso.setWorkingDirectory(CarpetaPrograma);
  // setProcessEnvironment replaces the child's whole environment, so it starts from the current
  // one; a set holding just ZBT_RUTA_APP would drop PATH, HOME and the display settings.
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  // cleanPath drops a trailing separator, so "/opt/zerbat/" is handed over as "/opt/zerbat".
  entorno.insert(QStringLiteral("ZBT_RUTA_APP"), QDir::cleanPath(CarpetaPrograma));
  proceso.setProcessEnvironment(entorno);
  // A detached program keeps running after the updater closes. Success here means that the process
  // started, not that the program went on to work.
  if (proceso.startDetached())
    agregar(QStringLiteral("El programa se inicio correctamente desde :") + QStringLiteral("\r\n") + programa);
  else
    agregar(QStringLiteral("Ocurrio un error al Ejecutar el programa"));
}
