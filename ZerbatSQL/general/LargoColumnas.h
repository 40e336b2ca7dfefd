#pragma once
// How much text a column of the company database holds, as the server
// describes it. A server that is not strict cuts a longer text without a
// word, so the saves compare every text with its column before writing and
// refuse the one that does not fit, instead of storing less than was typed.
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

#include "platform/vb/Decimal.h"

namespace zbt::ado {
class ZbtADO;
}

// The room of one text column: characters, and bytes in its character set
// (the binding limit of the TEXT columns, whose room is counted in bytes),
// and the characters that set can hold. A server that is not strict stores
// "?" in place of a character its column cannot hold (an emoji in a utf8mb3
// column, a Greek letter in a latin1 one), so the saves refuse it instead.
struct LargoColumna {
  qint64 caracteres = 0;
  qint64 bytes = 0;
  bool utf8 = true;  // its bytes counted as UTF-8; otherwise one per character
  // The column's character set as the server names it, lower case; empty
  // for a binary column. The sets known are the UTF-8 ones (utf8mb3, the
  // "utf8" of older servers, holds no character beyond U+FFFF), ucs2 (none
  // beyond U+FFFF), utf16 and utf32, latin1 (on this server the Windows-1252
  // code page) and ascii; any other is not checked for its characters.
  QString juego = QStringLiteral("utf8mb4");

  // Whether the text is within the column's characters and bytes.
  bool Cabe(const QString& texto) const;
  // The first character of the text the column's set cannot hold; empty
  // when every one can, or the set is not one of those known.
  QString CaracterAjeno(const QString& texto) const;
  // Why the text cannot be stored as it is ("admite como máximo 60
  // caracteres", "no admite el carácter << 😀 >> (U+1F600)"); empty when
  // it can: the words every refusal of a text puts after the field's name.
  QString Rechazo(const QString& texto) const;
  // The most characters it holds whatever they are (what a field may offer).
  qint64 Seguro() const;
};

// The refusal of a character a column cannot hold, after the field's name:
// the character and its code, which tells it apart where the character
// itself does not show.
QString NoAdmiteCaracter(const QString& caracter);

// The refusal of a text longer than its column, told by the field's caption.
QString AvisoTextoExcedido(const QString& campo, qint64 maximo);

// The room of one number column, as the server describes it. A server that
// is not strict rounds a number to the column's decimals and puts one beyond
// its range at the column's end, so the saves refuse such a number instead.
struct LimiteNumero {
  QString tipo;            // the server's type word: "decimal", "int", "double"...
  int precision = 0;       // digits in all (decimal, float and double with a size)
  int escala = -1;         // digits after the point; -1: not fixed (a plain double)
  bool sinSigno = false;

  // Why the number does not fit, as the limit it passes ("admite como
  // máximo 2 decimales"); empty when it fits.
  QString Rechazo(const zbt::vb::Decimal& numero) const;
};

// The refusal of a number beyond its column, told by the field's caption.
QString AvisoNumeroExcedido(const QString& campo, const QString& limite);

// The text columns of one table by lower-case name, as the server describes
// them on ed's connection; nothing when it could not be read.
using ColumnasTexto = QHash<QString, LargoColumna>;
std::optional<ColumnasTexto> LeerColumnasTexto(zbt::ado::ZbtADO& ed, const QString& tabla);
// The number columns of one table likewise.
using ColumnasNumero = QHash<QString, LimiteNumero>;
std::optional<ColumnasNumero> LeerColumnasNumero(zbt::ado::ZbtADO& ed, const QString& tabla);

// The text columns of the tables a window writes, read from the server once
// per table and kept.
class LargosColumnas {
 public:
  explicit LargosColumnas(zbt::ado::ZbtADO* ed) : ed_(ed) {}
  // Nothing when the column is not a text column or the server does not
  // describe it.
  std::optional<LargoColumna> De(const QString& tabla, const QString& columna);
  // Nothing when the column is not a number column or is not described.
  std::optional<LimiteNumero> Numero(const QString& tabla, const QString& columna);

 private:
  zbt::ado::ZbtADO* ed_;
  QHash<QString, ColumnasTexto> tablas_;  // by lower-case names
  QHash<QString, ColumnasNumero> numeros_;
};

// The same room for what a field offers for typing, read once per table of
// each database for the whole session (a cache of the session, Sesion::Cache):
// the server's description of the columns was the slowest statement of a
// window's opening, and the windows of a session write the same few tables. A column the session has not seen (added since) makes the table be
// read again. The saves keep their own reading per window (LargosColumnas),
// so a text is still checked against the column as it stands then.
class LargosSesion {
 public:
  std::optional<LargoColumna> De(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& columna);

 private:
  QHash<QString, ColumnasTexto> tablas_;  // "base.tabla", lower case
  QHash<QString, QSet<QString>> ajenas_;  // columns read again and still not text columns
};
