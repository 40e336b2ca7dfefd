#pragma once
// How much text a column of the company database holds, as the server
// describes it. A server that is not strict cuts a longer text without a
// word, so the saves compare every text with its column before writing and
// refuse the one that does not fit, instead of storing less than was typed.
#include <QHash>
#include <QString>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}

// The room of one text column: characters, and bytes in its character set
// (the binding limit of the TEXT columns, whose room is counted in bytes).
struct LargoColumna {
  qint64 caracteres = 0;
  qint64 bytes = 0;
  bool utf8 = true;  // its bytes counted as UTF-8; otherwise one per character

  bool Cabe(const QString& texto) const;
  // The most characters it holds whatever they are (what a field may offer).
  qint64 Seguro() const;
};

// The refusal of a text longer than its column, told by the field's caption.
QString AvisoTextoExcedido(const QString& campo, qint64 maximo);

// The text columns of the tables a window writes, read from the server once
// per table and kept.
class LargosColumnas {
 public:
  explicit LargosColumnas(zbt::ado::ZbtADO* ed) : ed_(ed) {}
  // Nothing when the column is not a text column or the server does not
  // describe it.
  std::optional<LargoColumna> De(const QString& tabla, const QString& columna);

 private:
  zbt::ado::ZbtADO* ed_;
  QHash<QString, QHash<QString, LargoColumna>> tablas_;  // by lower-case names
};
