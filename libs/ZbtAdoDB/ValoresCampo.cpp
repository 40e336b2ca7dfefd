#include "libs/ZbtAdoDB/ValoresCampo.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::ado {

namespace {

const QString kNulo = QStringLiteral("NULL");
const QString kPlantillaFechaSQL = QStringLiteral("YYYY/MM/DD");

// The date as the format routine writes it under "YYYY/MM/DD", without
// reading the picture: imports write one of these per date cell. Only years
// of four digits take this way; the separator is the one the format routine
// gives, found once.
QString FechaSQLDirecta(const QDate& d) {
  static const QChar separador = [] {
    const QString muestra = vb::formatDate(QDateTime(QDate(2024, 11, 25), QTime(0, 0)), kPlantillaFechaSQL);
    return muestra.size() == 10 && muestra.startsWith(QLatin1String("2024")) && muestra.mid(5, 2) == QLatin1String("11") &&
                   muestra.at(7) == muestra.at(4) && muestra.endsWith(QLatin1String("25"))
               ? muestra.at(4)
               : QChar();
  }();
  if (separador.isNull() || !d.isValid() || d.year() < 1000 || d.year() > 9999) return {};
  const auto cifras = [](char16_t* p, int n, int ancho) {
    for (int i = ancho - 1; i >= 0; --i, n /= 10) p[i] = char16_t(u'0' + n % 10);
  };
  QString t(10, separador);
  char16_t* p = reinterpret_cast<char16_t*>(t.data());
  cifras(p, d.year(), 4);
  cifras(p + 5, d.month(), 2);
  cifras(p + 8, d.day(), 2);
  return t;
}

qsizetype CifrasTras(const QString& texto, qsizetype marca) {
  qsizetype i = marca + 1;
  while (i < texto.size() && texto[i].isDigit()) ++i;
  return i - marca - 1;
}

QString Texto(const QVariant& v) { return vb::isNullOrEmpty(v) ? QString() : v.toString(); }

// --- the record toolbar's and the grid's rule ----------------------------

// A number typed with either decimal mark: the exact literal, or "" when the
// text reads as no number. A power of ten after it ("1e5", "2,5E-3") is
// read as the program's number reader reads it, exactly; what else that
// reader takes (brackets for a negative, "&H", a sign after the digits) the
// marks would read as another number, so it reads as none.
QString NumeroTecleado(const QString& texto) {
  static const QRegularExpression forma(QStringLiteral(R"(^(\$?\s*[-+]?\s*\$?\s*[0-9.,]*[0-9][0-9.,]*)(?:[eEdD]([-+]?[0-9]+))?$)"));
  const QString t = texto.trimmed();
  const QRegularExpressionMatch m = forma.match(t);
  if (!m.hasMatch() || !EsNumeroTecleado(t)) return {};
  if (m.capturedLength(2) == 0) {
    const QString n = NumeroSQL(NormalizarNumero(t));
    return n == kNulo ? QString() : n;
  }
  const auto d = vb::Decimal::parse(NormalizarNumero(m.captured(1)) + QLatin1Char('e') + m.captured(2));
  return d ? d->toString() : QString();
}

// A day-first date as the program's own statements write it.
QString FechaTecleada(const QVariant& valor) {
  if (!vb::IsDate(valor))
    throw vb::VbError(13, QStringLiteral("No coinciden los tipos: << %1 >> no es una fecha").arg(Texto(valor)));
  return ValorSQL(FechaSQL(vb::CDate(valor)));
}

QString SegunRegistro(const QVariant& valor, TipoValor tipo) {
  if (tipo == TipoValor::Logico) return LiteralLogico(vb::isFlagSet(valor));
  const QString texto = Texto(valor);
  if (texto.isEmpty()) return {};
  if (tipo == TipoValor::Numero) return NumeroTecleado(texto);
  if (tipo == TipoValor::Fecha) return FechaTecleada(valor);
  return ValorSQL(texto);
}

// --- the item-dialog lines' and the imports' rule -------------------------

// The lines write their dates 'YYYY/MM/DD'.
constexpr FormaLiteral kFormaLineas{u'/', true};

// A text already as an exact number writes itself: -?(0|[1-9]d*)(.d+)?,
// not a negative zero.
bool EsNumeroCanonico(QStringView t) {
  qsizetype i = t.startsWith(u'-') ? 1 : 0;
  const qsizetype inicio = i;
  bool cero = true, punto = false;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c == u'.') {
      if (punto || i == inicio || i + 1 == t.size()) return false;
      punto = true;
    } else if (c < u'0' || c > u'9') {
      return false;
    } else if (c == u'0' && !punto && i == inicio && i + 1 < t.size() && t[i + 1] != u'.') {
      return false;
    } else if (c != u'0') {
      cero = false;
    }
  }
  return i > inicio && !(cero && inicio == 1);
}

// The text "NULL" (any case) stands for no value, as the toolbar writes it.
bool EsTextoNulo(const QVariant& v) {
  return v.typeId() == QMetaType::QString && v.toString().trimmed().compare(kNulo, Qt::CaseInsensitive) == 0;
}

// A text as a person types an amount: one sign before digits and the marks
// "." and ",", blanks around. Letters (an exponent, a currency), brackets and
// signs elsewhere are no amount, even where a looser reading finds one.
bool SoloCifrasYMarcas(QStringView t) {
  qsizetype i = !t.isEmpty() && (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
  bool cifra = false;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c >= u'0' && c <= u'9') cifra = true;
    else if (c != u'.' && c != u',') return false;
  }
  return cifra;
}

// A number text read as the program reads a typed amount (the rightmost
// mark the decimal point, the others dropped), written exactly.
std::optional<QString> MontoTecleado(const QString& texto) {
  const QString t = texto.trimmed();
  if (!SoloCifrasYMarcas(t) || !EsNumeroTecleado(t)) return std::nullopt;
  const auto d = vb::Decimal::parse(NormalizarNumero(t));
  if (!d) return std::nullopt;
  return d->toString();
}

// A number exactly as typed or read (amounts keep every digit); a text that
// is no typed amount does not read.
std::optional<QString> NumeroLinea(const QVariant& v) {
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString();
    if (EsNumeroCanonico(t)) return t;
    if (t.trimmed().isEmpty()) return QStringLiteral("0");
    if (EsTextoNulo(v)) return kNulo;
    return MontoTecleado(t);
  }
  if (!v.isValid() || vb::isNullValue(v)) return kNulo;
  if (v.typeId() == QMetaType::Bool) return LiteralNumero(v.toBool() ? -1 : 0);
  if ((v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && !std::isfinite(v.toDouble())) return std::nullopt;
  if (const auto exacto = vb::exactDecimal(v)) return exacto->toString();
  return std::nullopt;
}

// A date already held as one, or as the text the lines write
// ('YYYY/MM/DD'); bulk writes send thousands of them, and the general date
// reader consults the time zone for each.
std::optional<QDate> FechaDirecta(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() != QMetaType::QString) return std::nullopt;
  const QString t = v.toString();
  if (t.size() != 10 || t[4] != u'/' || t[7] != u'/') return std::nullopt;
  const auto parte = [&](int desde, int largo) {
    int n = 0;
    for (int i = desde; i < desde + largo; ++i) {
      if (!t[i].isDigit() || t[i].unicode() > u'9') return -1;
      n = n * 10 + (t[i].unicode() - u'0');
    }
    return n;
  };
  const QDate d(parte(0, 4), parte(5, 2), parte(8, 2));
  if (!d.isValid() || d.year() < 100) return std::nullopt;
  return d;
}

std::optional<QString> FechaLinea(const QVariant& v) {
  if (!v.isValid() || vb::isNullValue(v) || v.toString().trimmed().isEmpty() || EsTextoNulo(v)) return kNulo;
  if (const auto d = FechaDirecta(v)) return LiteralFecha(*d, kFormaLineas);
  if (!vb::IsDate(v)) return std::nullopt;
  return LiteralFecha(vb::CDate(v).date(), kFormaLineas);
}

}  // namespace

std::optional<QString> LiteralLinea(const QVariant& valor, TipoValor tipo, bool tecleado) {
  switch (tipo) {
    case TipoValor::Numero: return NumeroLinea(valor);
    case TipoValor::Fecha: return FechaLinea(valor);
    case TipoValor::Logico: {
      if (EsTextoNulo(valor)) return LiteralLogico(false);
      const auto si = vb::readFlag(valor);
      if (!si) return std::nullopt;
      return LiteralLogico(*si);
    }
    case TipoValor::Clave:
      if (!valor.isValid() || vb::isNullValue(valor)) return kNulo;
      return LiteralClave(valor.toString(), tecleado);
    default:
      if (!valor.isValid() || vb::isNullValue(valor)) return kNulo;
      return ValorSQL(valor.toString().isNull() ? QStringLiteral("") : valor.toString());
  }
}

QString LiteralClave(const QString& texto, bool tecleado) {
  // A stored digest is written back only while the field still shows it;
  // anything typed is a password, of which only the digest goes to the
  // server. An empty password is the empty text it is, never Null.
  const QString clave = texto.trimmed().isNull() ? QStringLiteral("") : texto.trimmed();
  if (!tecleado && EsDigestoClave(clave)) return ValorSQL(clave);
  return ValorSQL(DigestoClave(clave));
}

namespace {

// The lines' rule for the callers that name a rule: "" where the value does
// not read as its type.
QString SegunLineas(const QVariant& valor, TipoValor tipo) { return LiteralLinea(valor, tipo).value_or(QString()); }

}  // namespace

TipoValor LeerTipoValor(const QString& palabra) {
  static const QHash<QString, TipoValor> tipos{
      {QStringLiteral("TEXTO"), TipoValor::Texto},     {QStringLiteral("TEXTOSL"), TipoValor::Texto},
      {QStringLiteral("TEXTOML"), TipoValor::TextoML}, {QStringLiteral("NUMERO"), TipoValor::Numero},
      {QStringLiteral("FECHA"), TipoValor::Fecha},     {QStringLiteral("LOGICO"), TipoValor::Logico},
      {QStringLiteral("PASSWORD"), TipoValor::Clave},  {QStringLiteral("AUTONUMERICO"), TipoValor::Autonumerico}};
  return tipos.value(palabra.trimmed().toUpper(), TipoValor::Otro);
}

QString LiteralValor(const QVariant& valor, TipoValor tipo, ReglaValores regla) {
  return regla == ReglaValores::Registro ? SegunRegistro(valor, tipo) : SegunLineas(valor, tipo);
}

namespace {

// A group between thousands marks never holds more than three digits: more
// is a digit typed in the wrong place ("6,9800000.00": 8000 typed after the
// caret in "6,900.00"), never a number to be read by dropping the mark.
// Shorter groups ("12.34.56") are read as the program always read them.
bool MilesEnSuLugar(const QString& texto) {
  const QChar decimal = MarcaDecimal(texto);
  const QString entera = decimal.isNull() ? texto : texto.left(texto.lastIndexOf(decimal));
  bool primera = true;
  for (qsizetype i = 0; i < entera.size(); ++i) {
    if (entera[i] != u'.' && entera[i] != u',') continue;
    if (CifrasTras(entera, i) > 3) return false;
    if (primera) {
      // The first group, after the sign.
      qsizetype cifras = 0;
      for (qsizetype j = i - 1; j >= 0 && entera[j].isDigit(); --j) ++cifras;
      if (cifras > 3) return false;
      primera = false;
    }
  }
  return true;
}

}  // namespace

bool EsNumeroTecleado(const QString& texto) {
  if (!MilesEnSuLugar(texto.trimmed())) return false;
  return vb::parseNumber(texto).has_value() || vb::parseNumber(texto, QLatin1Char(','), QLatin1Char('.')).has_value();
}

// The rightmost mark is the decimal point unless it repeats with exactly
// three digits after each time ("1.500.000", "1,500,000"): then the user
// wrote thousands marks only.
QChar MarcaDecimal(const QString& texto) {
  const qsizetype ultima = std::max(texto.lastIndexOf(QLatin1Char('.')), texto.lastIndexOf(QLatin1Char(',')));
  if (ultima < 0) return {};
  const QChar marca = texto[ultima];
  if (texto.count(marca) == 1) return marca;
  for (qsizetype i = texto.indexOf(marca); i >= 0; i = texto.indexOf(marca, i + 1))
    if (CifrasTras(texto, i) != 3) return marca;
  return {};
}

QString NormalizarNumero(const QString& Numero, const QString& Separador) {
  const QString texto = Numero.trimmed();
  const QChar decimal = MarcaDecimal(texto);
  // Digits and signs stay; of the decimal marks only the last one does.
  const qsizetype marca = decimal.isNull() ? -1 : texto.lastIndexOf(decimal);
  QString salida;
  salida.reserve(texto.size() + Separador.size());
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (c.isDigit() || c == QLatin1Char('-')) salida += c;
    else if (i == marca) salida += Separador;
  }
  return salida;
}

QString FechaSQL(const QDate& fecha) { return FechaSQL(QDateTime(fecha, QTime(0, 0))); }
QString FechaSQL(const QDateTime& fecha) {
  if (fecha.isValid()) {
    QString t = FechaSQLDirecta(fecha.date());
    if (!t.isEmpty()) return t;
  }
  return vb::formatDate(fecha, kPlantillaFechaSQL);
}

}  // namespace zbt::ado
