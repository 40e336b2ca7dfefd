/*
 * Keeps one text log open from Iniciar to Finalizar. Iniciar closes any earlier log, makes the
 * folder, finds a free name and writes the header through Registrar, which also takes the later
 * lines. Registrar does nothing unless the file is open, so after a failed Iniciar the callers'
 * lines are dropped without an error. The path outlives the closing, which lets Finalizar show the
 * finished file.
 */
#include "libs/ZbtBasic/ProcessLog.h"

#include <QDateTime>
#include <QDir>

#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

namespace zbt::basic {

namespace {
const QString kRule(50, QLatin1Char('#'));

// The numbers carry no leading zeros, so the file names do not sort by time.
QString stamp(const QDateTime& now) {
  const QDate d = now.date();
  const QTime t = now.time();
  return QStringList{QString::number(d.day()), QString::number(d.month()), QString::number(d.year()),
                     QString::number(t.hour()), QString::number(t.minute()), QString::number(t.second())}
      .join(QLatin1Char('_'));
}

// A file name from a process name: no separator or control character of it
// can name another folder ("..", once no separator is left, is only text).
QString nombreSeguro(const QString& proceso) {
  // A process called A/B gives A_B; dots are left alone.
  QString n = proceso;
  for (QChar& c : n)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) c = QLatin1Char('_');
  return n;
}
}  // namespace

// A log left open is closed without being shown.
ProcessLog::~ProcessLog() { Finalizar(false); }

QString ProcessLog::mensaje(Result r) {
  switch (r) {
    case Result::NoFolder: return QStringLiteral("No se pudo crear un Directorio para Logs");
    case Result::NoFile: return QStringLiteral("No pudo iniciar un Archivo de Registro para este proceso");
    case Result::Ok: break;
  }
  return {};
}

ProcessLog::Result ProcessLog::Iniciar(const QString& proceso, const QString& usuario, const QString& computador,
                                       const QString& rutaApp, const QStringList& lineasPrevias,
                                       const QString& carpeta) {
  Finalizar(false);
  const QString folder =
      (rutaApp.isEmpty() ? sistemaArchivos().RutaApp() : rutaLocal(rutaApp)) + QLatin1Char('/') + carpeta;
  if (!QDir().mkpath(folder)) return Result::NoFolder;
  const QDateTime now = QDateTime::currentDateTime();
  const QString base = folder + QLatin1Char('/') + nombreSeguro(proceso) + QLatin1Char('_') + stamp(now);
  // Set before the open, so Ruta names the file tried even when the result is NoFile.
  path_ = base + QStringLiteral(".txt");
  for (int n = 2; QFile::exists(path_); ++n) path_ = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".txt");
  file_.setFileName(path_);
  // NewOnly: a file another run created meanwhile is never emptied.
  if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) return Result::NoFile;
  Registrar(QString());
  QString previas;
  for (const QString& l : lineasPrevias) previas += l + QLatin1Char('\n');
  Registrar(kRule + QLatin1Char('\n') + previas + QStringLiteral("Usuario: ") + usuario + QLatin1Char('\n') +
            QStringLiteral("Fecha: ") + vb::formatDate(now, QStringLiteral("Short Date")) + QStringLiteral(" Hora: ") +
            vb::formatDate(now, QStringLiteral("Long Time")) + QLatin1Char('\n') + QStringLiteral("Computador: ") +
            computador + QLatin1Char('\n') + kRule);
  return Result::Ok;
}

void ProcessLog::Registrar(const QString& texto) {
  if (!file_.isOpen()) return;
  QString t = texto;
  // The file is in text mode, which on Windows writes each line feed as CR LF; an untouched CR LF
  // would get a second CR.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  file_.write((t + QLatin1Char('\n')).toUtf8());
  // Flushed on each call, so lines already logged do not sit in the program's buffer if it ends
  // abruptly.
  file_.flush();
}

void ProcessLog::Finalizar(bool mostrar) {
  if (!file_.isOpen()) return;
  // Closed first, so whatever shows the file reads it complete.
  file_.close();
  if (!mostrar || ui::dialogs().openWithProgram(path_)) return;
  // No program of the desktop opens it: the program's own text viewer shows
  // it, and says where it stays for later.
  QFile leido(path_);
  // If the file cannot be read the text is empty, but the message still gives its path.
  const QString texto = leido.open(QIODevice::ReadOnly) ? QString::fromUtf8(leido.readAll()) : QString();
  ui::dialogs().showText(QStringLiteral("El resumen quedó guardado en el archivo:\n") + QDir::toNativeSeparators(path_) +
                             QStringLiteral("\n") + texto,
                         QStringLiteral("Resumen del procedimiento"));
}

}  // namespace zbt::basic
