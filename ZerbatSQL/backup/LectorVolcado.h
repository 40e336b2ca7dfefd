#pragma once
// Reads an SQL dump statement by statement, as the file goes, so a dump of
// any size is never held whole. The statements are cut as the server reads
// them under the dump's mode: quotes with backslash escapes, backticks,
// comments ("#" and "-- " to the end of the line, /* ... */ blocks, the
// versioned /*!...*/ blocks of other tools included) left out, ";" ending a
// statement outside quotes and comments. Line ends inside a statement stay.
#include <QByteArray>
#include <QFile>
#include <QString>

class LectorVolcado {
 public:
  explicit LectorVolcado(const QString& archivo);
  bool Abierto() const { return abierto_; }
  QString Error() const { return error_; }
  // The next statement without its ";"; false at the end of the file or on
  // a failure (Error() then says why: a statement left open at the end, a
  // file that cannot be read).
  bool Siguiente(QByteArray& sentencia);

 private:
  enum class Estado { Normal, Comilla, LineaComentario, BloqueComentario };
  bool Llenar();

  QFile archivo_;
  bool abierto_ = false;
  QString error_;
  QByteArray bufer_;
  qsizetype pos_ = 0;
  Estado estado_ = Estado::Normal;
  char comilla_ = 0;
};
