#pragma once
// The process log: one text file per run in the folder LOGs of the program
// folder, named after the process and the moment it started
// ("LogContabilidad_5_3_2013_9_7_45.txt"), opening with a header of the
// user, the date and time and the computer between two lines of 50 "#".
#include <QFile>
#include <QString>
#include <QStringList>

namespace zbt::basic {

class ProcessLog {
 public:
  enum class Result { Ok, NoFolder, NoFile };

  ~ProcessLog();

  // Opens a new log. Two runs started in the same second get distinct files
  // (a "_2", "_3"... before ".txt"), so neither empties the other. The name
  // may carry a code the user typed: path separators in it become "_", so
  // the file always lands in LOGs. lineasPrevias go into the header between
  // the first line of "#" and the user (a container's "SALIDA: <code>").
  // carpeta is the folder of the program folder the file goes to.
  Result Iniciar(const QString& proceso, const QString& usuario, const QString& computador,
                 const QString& rutaApp = QString(), const QStringList& lineasPrevias = {},
                 const QString& carpeta = QStringLiteral("LOGs"));
  // One line per call; a text with line breaks gives several. Nothing while closed.
  void Registrar(const QString& texto);
  // Closes the log; with mostrar, the desktop opens it in the user's text
  // editor or, when the desktop has no program for it, the program's text
  // viewer shows it with the file's path.
  void Finalizar(bool mostrar = false);

  bool Ok() const { return file_.isOpen(); }
  const QString& Ruta() const { return path_; }

  // The message the program shows for a failure of Iniciar.
  static QString mensaje(Result r);

 private:
  QFile file_;
  QString path_;
};

}  // namespace zbt::basic
