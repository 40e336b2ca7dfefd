#include "ZerbatSQL/general/LargoColumnas.h"

#include <algorithm>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

bool LargoColumna::Cabe(const QString& texto) const {
  const qint64 caracteres = texto.toUcs4().size();
  if (caracteres > this->caracteres) return false;
  return (utf8 ? texto.toUtf8().size() : caracteres) <= bytes;
}

namespace {

// Latin1 on this server is the Windows-1252 code page: besides the
// characters up to U+007F and from U+00A0 to U+00FF, the 27 letters and
// signs it puts in 0x80 to 0x9F, and the five places it leaves empty there,
// which the server keeps as the control characters of the same number.
bool EnLatin1(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
  static constexpr char32_t kDe0x80[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
                                         0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
                                         0x0161, 0x203A, 0x0153, 0x017E, 0x0178, 0x0081, 0x008D, 0x008F, 0x0090, 0x009D};
  return std::find(std::begin(kDe0x80), std::end(kDe0x80), c) != std::end(kDe0x80);
}
bool HastaFFFF(char32_t c) { return c <= 0xFFFF; }
bool Ascii(char32_t c) { return c < 0x80; }
bool Todos(char32_t) { return true; }

// What each character set holds, and the most bytes a character takes in it.
struct JuegoCaracteres {
  const char* nombre;
  bool (*admite)(char32_t);
  int bytesPorCaracter;
};
constexpr JuegoCaracteres kJuegos[] = {
    {"utf8mb4", Todos, 4}, {"utf8mb3", HastaFFFF, 3}, {"utf8", HastaFFFF, 3}, {"ucs2", HastaFFFF, 2}, {"utf16", Todos, 4},
    {"utf16le", Todos, 4}, {"utf32", Todos, 4},       {"latin1", EnLatin1, 1}, {"ascii", Ascii, 1},
};

const JuegoCaracteres* Juego(const QString& nombre) {
  for (const JuegoCaracteres& j : kJuegos)
    if (nombre == QLatin1String(j.nombre)) return &j;
  return nullptr;
}

}  // namespace

QString LargoColumna::CaracterAjeno(const QString& texto) const {
  const JuegoCaracteres* j = Juego(juego);
  if (!j) return {};
  for (const char32_t c : texto.toUcs4())
    if (!j->admite(c)) return QString::fromUcs4(&c, 1);
  return {};
}

QString LargoColumna::Rechazo(const QString& texto) const {
  if (!Cabe(texto)) {
    // Within the characters but over the bytes (a TEXT column): the room
    // told is what any text fits in.
    const bool porCaracteres = texto.toUcs4().size() > caracteres;
    return QStringLiteral("admite como máximo %1 caracteres").arg(porCaracteres ? caracteres : Seguro());
  }
  const QString ajeno = CaracterAjeno(texto);
  return ajeno.isEmpty() ? QString() : NoAdmiteCaracter(ajeno);
}

qint64 LargoColumna::Seguro() const {
  // The most bytes a character takes in the column's set (four in UTF-8).
  const JuegoCaracteres* j = Juego(juego);
  return std::min(caracteres, utf8 ? bytes / (j ? j->bytesPorCaracter : 4) : bytes);
}

QString NoAdmiteCaracter(const QString& caracter) {
  const QList<uint> codigo = caracter.toUcs4();
  return QStringLiteral("no admite el carácter << %1 >> (U+%2)")
      .arg(caracter, QStringLiteral("%1").arg(codigo.isEmpty() ? 0 : codigo.first(), 4, 16, QLatin1Char('0')).toUpper());
}

QString AvisoTextoExcedido(const QString& campo, qint64 maximo) {
  return QStringLiteral("El campo %1 admite como máximo %2 caracteres.\r\nEl registro no se guardó.").arg(campo).arg(maximo);
}

QString AvisoNumeroExcedido(const QString& campo, const QString& limite) {
  return QStringLiteral("El campo %1 %2.\r\nEl registro no se guardó.").arg(campo, limite);
}

namespace {

// The whole range of the server's integer types, signed and unsigned.
struct RangoEntero {
  const char* tipo;
  const char *minimo, *maximo, *maximoSinSigno;
};
constexpr RangoEntero kEnteros[] = {
    {"tinyint", "-128", "127", "255"},
    {"smallint", "-32768", "32767", "65535"},
    {"mediumint", "-8388608", "8388607", "16777215"},
    {"int", "-2147483648", "2147483647", "4294967295"},
    {"bigint", "-9223372036854775808", "9223372036854775807", "18446744073709551615"},
};

zbt::vb::Decimal Cifra(const char* texto) { return *zbt::vb::Decimal::parse(QByteArrayView(texto)); }

// The digits of a number before and after its point, without the zeros
// that do not count (leading ones, trailing decimals).
std::pair<int, int> Cifras(const zbt::vb::Decimal& numero) {
  QString t = numero.toString();
  if (t.startsWith(QLatin1Char('-'))) t.remove(0, 1);
  const qsizetype punto = t.indexOf(QLatin1Char('.'));
  QString entera = punto < 0 ? t : t.left(punto), decimales = punto < 0 ? QString() : t.mid(punto + 1);
  while (entera.startsWith(QLatin1Char('0'))) entera.remove(0, 1);
  while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
  return {int(entera.size()), int(decimales.size())};
}

}  // namespace

QString LimiteNumero::Rechazo(const zbt::vb::Decimal& numero) const {
  const zbt::vb::Decimal cero;
  if (sinSigno && numero < cero) return QStringLiteral("no admite valores negativos");
  const auto [enteras, decimales] = Cifras(numero);
  for (const RangoEntero& r : kEnteros) {
    if (tipo.compare(QLatin1String(r.tipo), Qt::CaseInsensitive) != 0) continue;
    if (decimales > 0) return QStringLiteral("admite solo números enteros");
    const char* minimo = sinSigno ? "0" : r.minimo;
    const char* maximo = sinSigno ? r.maximoSinSigno : r.maximo;
    if (numero < Cifra(minimo) || Cifra(maximo) < numero)
      return QStringLiteral("admite valores de %1 a %2").arg(QLatin1String(minimo), QLatin1String(maximo));
    return {};
  }
  if (escala < 0) return {};
  if (decimales > escala)
    return escala == 0 ? QStringLiteral("admite solo números enteros") : QStringLiteral("admite como máximo %1 decimales").arg(escala);
  if (enteras > precision - escala) return QStringLiteral("admite como máximo %1 cifras enteras").arg(precision - escala);
  return {};
}

std::optional<ColumnasNumero> LeerColumnasNumero(zbt::ado::ZbtADO& ed, const QString& tabla) {
  auto rs = ed.OpenRS(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, COLUMN_TYPE LIKE '%unsigned%' "
                                     "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ") +
                          zbt::ado::ValorSQL(tabla.trimmed().toLower()) + QStringLiteral(" AND NUMERIC_PRECISION IS NOT NULL"),
                      1, 3, false, true);
  if (!rs) return std::nullopt;
  ColumnasNumero columnas;
  for (; !rs->eof(); rs->moveNext()) {
    LimiteNumero l;
    l.tipo = rs->value(1).toString().toLower();
    l.precision = rs->value(2).toInt();
    // A double or float without a size keeps no fixed decimals.
    l.escala = rs->value(3).isNull() ? -1 : rs->value(3).toInt();
    l.sinSigno = rs->value(4).toInt() != 0;
    columnas.insert(rs->value(0).toString().toLower(), l);
  }
  return columnas;
}

std::optional<ColumnasTexto> LeerColumnasTexto(zbt::ado::ZbtADO& ed, const QString& tabla) {
  auto rs = ed.OpenRS(QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH, "
                                     "CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE "
                                     "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ") +
                          zbt::ado::ValorSQL(tabla.trimmed().toLower()) +
                          QStringLiteral(" AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"),
                      1, 3, false, true);
  if (!rs) return std::nullopt;
  ColumnasTexto columnas;
  for (; !rs->eof(); rs->moveNext()) {
    LargoColumna l;
    l.caracteres = rs->value(1).toLongLong();
    l.bytes = rs->value(2).toLongLong();
    l.juego = rs->value(3).toString().toLower();
    l.utf8 = l.juego.startsWith(QLatin1String("utf8"));
    columnas.insert(rs->value(0).toString().toLower(), l);
  }
  return columnas;
}

namespace {

template <typename Columnas>
std::optional<typename Columnas::mapped_type> Buscar(const Columnas& columnas, const QString& columna) {
  const auto it = columnas.constFind(columna.trimmed().toLower());
  if (it == columnas.constEnd()) return std::nullopt;
  return *it;
}

// One column of a table kept in cache, the table read on first use. A failed
// read is not kept: the next save asks again.
template <typename Columnas>
std::optional<typename Columnas::mapped_type> DeTabla(QHash<QString, Columnas>& cache, zbt::ado::ZbtADO* ed,
                                                      std::optional<Columnas> (*leer)(zbt::ado::ZbtADO&, const QString&),
                                                      const QString& tabla, const QString& columna) {
  const QString t = tabla.trimmed().toLower();
  auto it = cache.constFind(t);
  if (it == cache.constEnd()) {
    auto leidas = ed ? leer(*ed, t) : std::nullopt;
    if (!leidas) return std::nullopt;
    it = cache.insert(t, std::move(*leidas));
  }
  return Buscar(*it, columna);
}

}  // namespace

std::optional<LargoColumna> LargosColumnas::De(const QString& tabla, const QString& columna) {
  return DeTabla(tablas_, ed_, &LeerColumnasTexto, tabla, columna);
}

std::optional<LimiteNumero> LargosColumnas::Numero(const QString& tabla, const QString& columna) {
  return DeTabla(numeros_, ed_, &LeerColumnasNumero, tabla, columna);
}

std::optional<LargoColumna> LargosSesion::De(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& columna) {
  const QString t = ed.BaseDatosActiva().toLower() + QLatin1Char('.') + tabla.trimmed().toLower();
  const QString c = columna.trimmed().toLower();
  auto it = tablas_.find(t);
  if (it != tablas_.end()) {
    if (auto largo = Buscar(*it, c)) return largo;
    if (ajenas_.value(t).contains(c)) return std::nullopt;
  }
  // The table not read yet, or a column it did not have then.
  auto leidas = LeerColumnasTexto(ed, tabla);
  if (!leidas) return std::nullopt;
  it = tablas_.insert(t, std::move(*leidas));
  auto largo = Buscar(*it, c);
  if (!largo) ajenas_[t].insert(c);
  return largo;
}
