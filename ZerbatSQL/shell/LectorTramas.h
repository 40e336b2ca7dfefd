#pragma once
// The barcode scanner's frames as the windows that poll the serial port
// read them: the prefix, the code, and an end character. A poll may catch a
// frame half-sent, or two frames at once, so frames are cut at their end
// character (any control character: CR, LF, Tab...), never by the poll:
// several frames read at once give their codes in order, and the start of a
// frame still being sent waits for the next poll to be joined with its end.
// When a poll brings nothing new, what waits is taken whole (a scanner that
// sends no end character). Text that does not begin with the prefix, and a
// frame that is only the prefix, give no code.
#include <QString>
#include <QStringList>

class LectorTramas {
 public:
  // The codes of the frames completed by what this poll read (possibly "").
  QStringList Leer(const QString& lectura, const QString& prefijo);
  // Forgets a frame left half-read (the port closed meanwhile).
  void Olvidar() { pendiente_.clear(); }

 private:
  QString pendiente_;
};
