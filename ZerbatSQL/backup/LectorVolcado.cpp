/*
 * Cuts a dump into statements with a small state machine over a sliding buffer. Siguiente takes
 * one byte at a time from bufer_ at pos_, and Llenar adds the next piece of the file when few
 * bytes are left. Callers repeat Siguiente until it returns false, then read Error(): empty text
 * means the file simply ended.
 */
#include "ZerbatSQL/backup/LectorVolcado.h"

namespace {

constexpr qint64 kTrozo = 1 << 20;

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

LectorVolcado::LectorVolcado(const QString& archivo) : archivo_(archivo) {
  abierto_ = archivo_.open(QIODevice::ReadOnly);
  if (!abierto_) error_ = QStringLiteral("No se pudo abrir el archivo %1: %2").arg(archivo, archivo_.errorString());
}

// Drops the bytes already read before adding more, so positions kept from before the call are no
// longer valid. False means end of file or a read failure; archivo_.error() tells which.
bool LectorVolcado::Llenar() {
  bufer_.remove(0, pos_);
  pos_ = 0;
  const QByteArray trozo = archivo_.read(kTrozo);
  if (trozo.isEmpty()) return false;
  bufer_.append(trozo);
  return true;
}

bool LectorVolcado::Siguiente(QByteArray& sentencia) {
  sentencia.clear();
  if (!abierto_) return false;
  // Looking two bytes ahead ("--", "/*", "*/", an escape) needs the next
  // byte at hand; the buffer is topped up before it runs short.
  for (;;) {
    if (bufer_.size() - pos_ < 3 && !archivo_.atEnd() && !Llenar() && archivo_.error() != QFileDevice::NoError) {
      error_ = archivo_.errorString();
      return false;
    }
    if (pos_ >= bufer_.size()) break;
    const char c = bufer_[pos_];
    const char d = pos_ + 1 < bufer_.size() ? bufer_[pos_ + 1] : '\0';
    switch (estado_) {
      case Estado::LineaComentario:
        ++pos_;
        if (c == '\n') estado_ = Estado::Normal;
        continue;
      case Estado::BloqueComentario:
        if (c == '*' && d == '/') {
          pos_ += 2;
          estado_ = Estado::Normal;
          sentencia.append(' ');
        } else {
          ++pos_;
        }
        continue;
      case Estado::Comilla:
        sentencia.append(c);
        ++pos_;
        // The byte after a backslash is copied unexamined, so \' does not close the literal.
        // Between backticks a backslash is an ordinary character.
        if (c == '\\' && comilla_ != '`' && pos_ < bufer_.size()) {
          sentencia.append(bufer_[pos_]);
          ++pos_;
        } else if (c == comilla_) {
          estado_ = Estado::Normal;
        }
        continue;
      case Estado::Normal: break;
    }
    // Two dashes need a blank or the end of the data after them: "5--3" stays an expression.
    if (c == '#' || (c == '-' && d == '-' && (pos_ + 2 >= bufer_.size() || EsBlanco(bufer_[pos_ + 2])))) {
      estado_ = Estado::LineaComentario;
      ++pos_;
      continue;
    }
    if (c == '/' && d == '*') {
      estado_ = Estado::BloqueComentario;
      pos_ += 2;
      continue;
    }
    ++pos_;
    if (c == ';') {
      const QByteArray limpia = sentencia.trimmed();
      if (limpia.isEmpty()) continue;  // what stood before was only comments
      sentencia = limpia;
      return true;
    }
    if (c == '\'' || c == '"' || c == '`') {
      estado_ = Estado::Comilla;
      comilla_ = c;
    }
    if (sentencia.isEmpty() && EsBlanco(c)) continue;
    sentencia.append(c);
  }
  if (archivo_.error() != QFileDevice::NoError) {
    error_ = archivo_.errorString();
    return false;
  }
  // Text left without its ";" is reported as an error and not returned, so a truncated dump does
  // not yield half a statement.
  if (!sentencia.trimmed().isEmpty() || estado_ == Estado::Comilla) {
    error_ = QStringLiteral("El archivo termina dentro de una sentencia: %1").arg(QString::fromUtf8(sentencia.left(200)));
    sentencia.clear();
  }
  return false;
}
