/*
 * Turns dates, typed numbers and amounts into the forms that SQL, calculations and printed
 * documents need. ArmarFecha assembles a date as text in the order of a format; ConvertirAFecha
 * and CalcularFinMes pass their parts through it and read the text back with vb::parseDate. Typed
 * numbers rest on MarcaDecimal, which decides the decimal mark for NormalizarNumero and
 * ConvertirAMoneda, and through the first for NumeroExacto and ConvertirANumero, so a change there
 * moves them all. Amounts in words are put together from groups of three digits. Separators and
 * the short date format come from Programa().
 */
#include "ZerbatSQL/contexto/Conversiones.h"

#include <algorithm>
#include <array>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

using namespace zbt;

namespace {

const QString kPlantillaFechaSQL = QStringLiteral("YYYY/MM/DD");

// The date as the format routine writes it under "YYYY/MM/DD", without
// reading the picture: imports write one of these per date cell. Only years
// of four digits take this way; the separator is the one the format routine
// gives, found once.
QString FechaSQLDirecta(const QDate& d) {
  // The sample date has three different parts, 2024, 11 and 25, so the checks prove both their
  // order and their places. If one fails, the separator stays null and FechaSQL falls back to
  // vb::formatDate.
  static const QChar separador = [] {
    const QString muestra = vb::formatDate(QDateTime(QDate(2024, 11, 25), QTime(0, 0)), kPlantillaFechaSQL);
    return muestra.size() == 10 && muestra.startsWith(QLatin1String("2024")) && muestra.mid(5, 2) == QLatin1String("11") &&
                   muestra.at(7) == muestra.at(4) && muestra.endsWith(QLatin1String("25"))
               ? muestra.at(4)
               : QChar();
  }();
  if (separador.isNull() || !d.isValid() || d.year() < 1000 || d.year() > 9999) return {};
  const auto cifras = [](char16_t* p, int n, int ancho) {
    // Fills the places from last to first, with leading zeros: month 3 in two places gives "03".
    for (int i = ancho - 1; i >= 0; --i, n /= 10) p[i] = char16_t(u'0' + n % 10);
  };
  // All ten places start as the separator; the digits written at 0, 5 and 8 leave it standing at 4
  // and 7.
  QString t(10, separador);
  char16_t* p = reinterpret_cast<char16_t*>(t.data());
  cifras(p, d.year(), 4);
  cifras(p + 5, d.month(), 2);
  cifras(p + 8, d.day(), 2);
  return t;
}

}  // namespace

QString FechaSQL(const QDate& fecha) { return FechaSQL(QDateTime(fecha, QTime(0, 0))); }
QString FechaSQL(const QDateTime& fecha) {
  if (fecha.isValid()) {
    // Empty when the direct way does not take the date, such as one in the year 999.
    QString t = FechaSQLDirecta(fecha.date());
    if (!t.isEmpty()) return t;
  }
  return vb::formatDate(fecha, kPlantillaFechaSQL);
}

namespace {

QDate hoy() { return QDate::currentDate(); }
QDateTime medianoche(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

QString dosCifras(const QString& parte) { return vb::Format(parte, QStringLiteral("00")); }

bool esDia(const QString& p) { return p == QLatin1String("DD") || p == QLatin1String("D"); }
bool esMes(const QString& p) {
  return p == QLatin1String("M") || p == QLatin1String("MM") || p == QLatin1String("MMM") || p == QLatin1String("MMMM");
}

}  // namespace

QString ArmarFecha(const QString& Dia, const QString& Mes, const QString& Anio, const QString& Formato) {
  const QDate base = SesionActual().FechaPrograma.isValid() ? SesionActual().FechaPrograma : hoy();
  const QString anioPred = QString::number(base.year()).rightJustified(4, QLatin1Char('0'));
  const QString mesPred = QString::number(base.month()).rightJustified(2, QLatin1Char('0'));
  const QString diaPred = QString::number(base.day()).rightJustified(2, QLatin1Char('0'));
  const QString formato = (Formato.isEmpty() ? Programa().FormatoFechaCorta : Formato).toUpper();
  QStringList valores;
  // The values follow the order of formato, because the joined text must read as a date in that
  // order. Only the first four letters of a part are compared, and a part that is not a day, a
  // month or YYYY adds nothing.
  for (const QString& parte : formato.split(Programa().SeparadorFecha)) {
    const QString clave = parte.left(4);
    if (esDia(clave)) valores << dosCifras(Dia.isEmpty() ? diaPred : Dia);
    else if (esMes(clave)) valores << dosCifras(Mes.isEmpty() ? mesPred : Mes);
    else if (clave == QLatin1String("YYYY")) valores << (Anio.isEmpty() ? anioPred : Anio);
  }
  const QString unida = valores.join(Programa().SeparadorFecha);
  if (auto fecha = vb::parseDate(unida)) return vb::formatDate(*fecha, formato);
  // This fallback is written as "Short Date", not in the Formato that was asked for.
  return vb::formatDate(medianoche(hoy()), QStringLiteral("Short Date"));
}

QDate ConvertirAFecha(const QString& Fecha, const QString& Formato) {
  QString formato = Formato.toUpper();
  QString texto = Fecha;
  // Both texts are brought to the program's separator so that one split serves them: "25-11-2024"
  // matches "DD/MM/YYYY" part by part.
  for (QString* s : {&formato, &texto}) {
    s->replace(QLatin1Char('-'), Programa().SeparadorFecha);
    s->replace(QLatin1Char('/'), Programa().SeparadorFecha);
  }
  const QStringList partesF = formato.split(Programa().SeparadorFecha);
  const QStringList partesT = texto.split(Programa().SeparadorFecha);
  if (partesF.size() != 3 || partesT.size() != 3) {
    ui::message(QStringLiteral("La fecha << ") + texto + QStringLiteral(" >> o el Formato << ") + formato +
                QStringLiteral(" >> es incorrecto"));
    return hoy();
  }
  QString dia, mes, anio;
  for (int i = 0; i < 3; ++i) {
    const QString& f = partesF[i];
    if (esDia(f)) dia = partesT[i];
    else if (f == QLatin1String("M") || f == QLatin1String("MM") || f == QLatin1String("MMM")) mes = partesT[i];
    else if (f == QLatin1String("YY") || f == QLatin1String("YYYY")) anio = partesT[i];
  }
  // ArmarFecha gets no Formato here, so its text is in the short date format whatever order the
  // input had. A part whose letters matched nothing is still empty and comes from the working
  // date.
  const auto fecha = vb::parseDate(ArmarFecha(dia, mes, anio));
  return fecha ? fecha->date() : hoy();
}

// February 2024 gives day 29, since 2024 divides by 4, and February 2023 gives 28. The parts then
// take the same way as typed ones, with today as the result if they cannot be read.
QDate CalcularFinMes(const QDate& Fecha) {
  static const std::array<int, 12> dias = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int dia = dias[Fecha.month() - 1];
  if (Fecha.month() == 2 && Fecha.year() % 4 == 0) dia = 29;
  const auto fecha =
      vb::parseDate(ArmarFecha(QString::number(dia), QString::number(Fecha.month()), QString::number(Fecha.year())));
  return fecha ? fecha->date() : hoy();
}

namespace {

bool EsMarca(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }

// Counts the digits that directly follow the mark: in "1.500.000" the mark at 1 stops the scan at
// 5, and 5 - 1 - 1 is 3.
qsizetype CifrasTras(const QString& texto, qsizetype marca) {
  qsizetype i = marca + 1;
  while (i < texto.size() && texto[i].isDigit()) ++i;
  return i - marca - 1;
}

}  // namespace

bool EsNumeroTecleado(const QString& texto) {
  return vb::parseNumber(texto).has_value() || vb::parseNumber(texto, QLatin1Char(','), QLatin1Char('.')).has_value();
}

// The rightmost mark is the decimal point unless it repeats with exactly
// three digits after each time ("1.500.000", "1,500,000"): then the user
// wrote thousands marks only.
QChar MarcaDecimal(const QString& texto) {
  const qsizetype ultima = std::max(texto.lastIndexOf(QLatin1Char('.')), texto.lastIndexOf(QLatin1Char(',')));
  if (ultima < 0) return {};
  const QChar marca = texto[ultima];
  // A mark that stands once is decimal even with three digits after it, so "1.500" is one and a
  // half. In "1,500.25" the point is taken because it comes last.
  if (texto.count(marca) == 1) return marca;
  for (qsizetype i = texto.indexOf(marca); i >= 0; i = texto.indexOf(marca, i + 1))
    if (CifrasTras(texto, i) != 3) return marca;
  return {};
}

// In "1.500,25" the decimal mark is the comma at position 5. The point at 1 fits neither branch of
// the loop and is dropped, and the comma becomes Separador, which gives "1500.25". A plus sign and
// letters are dropped as well.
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

std::optional<vb::Decimal> NumeroExacto(const QString& Numero) {
  const QString texto = Numero.trimmed();
  // Tested before normalising, which drops letters and would turn a text such as "12a" into 12.
  if (texto.isEmpty() || !EsNumeroTecleado(texto)) return std::nullopt;
  return vb::Decimal::parse(NormalizarNumero(texto));
}

double ConvertirANumero(const QString& Numero, const QString& Separador) {
  if (Numero.isEmpty()) return 0;
  // A number typed either way: with the program's marks, or with a decimal comma and thousands points.
  if (EsNumeroTecleado(Numero)) {
    const auto lectura = vb::parseNumber(Numero);
    // The first reading is taken only when vb::Val agrees with it. Otherwise the rule of the
    // rightmost mark decides, so "300,25" is rewritten as "300.25" before it is read.
    if (lectura && lectura->toDouble() == vb::Val(Numero)) return lectura->toDouble();
    return vb::Val(NormalizarNumero(Numero, Separador));
  }
  const double valor = vb::Val(Numero);
  ui::message(QStringLiteral("El valor << ") + Numero + QStringLiteral(" >> No es un némero. Se asumira << ") +
              vb::CStr(valor) + QStringLiteral(" >> "));
  return valor;
}

vb::Currency ConvertirAMoneda(const QString& Valor) {
  QString texto = Valor.trimmed();
  if (texto.isEmpty()) return {};
  // Thousands marks only: the whole number without them.
  if (MarcaDecimal(texto).isNull()) texto.remove(QLatin1Char('.')).remove(QLatin1Char(','));
  // True when the text had no marks or only thousands marks: "1.500.000" arrives here as
  // "1500000". A text that still does not read as a number gives zero.
  if (!texto.contains(QLatin1Char('.')) && !texto.contains(QLatin1Char(','))) {
    return vb::parseNumber(texto) ? vb::CCur(texto) : vb::Currency();
  }
  QString signo;
  if (texto.startsWith(QLatin1Char('+')) || texto.startsWith(QLatin1Char('-'))) {
    // The sign is set apart so that a text such as "-," leaves both halves empty and gives zero
    // below, instead of reaching CCur.
    signo = texto.left(1);
    texto.remove(0, 1);
  }
  // With both marks made equal, the last one is the decimal point and the earlier ones are
  // thousands marks.
  texto.replace(QLatin1Char(','), Programa().SeparadorDecimal).replace(QLatin1Char('.'), Programa().SeparadorDecimal);
  QString decimales;
  qsizetype marca = -1;
  // Walks back from the end collecting decimals until the first separator: "1.500,25" gives "25"
  // and a mark at 5, and the whole part then loses its own separator and becomes "1500". Other
  // characters after the mark are skipped, while those before it stay and reach CCur.
  for (qsizetype i = texto.size() - 1; i >= 0; --i) {
    const QChar c = texto[i];
    // One character is compared at a time, so SeparadorDecimal must be exactly one character long;
    // otherwise no mark is found and the amount is zero.
    if (QString(c) == Programa().SeparadorDecimal) {
      marca = i;
      break;
    }
    if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-')) decimales.prepend(c);
  }
  if (marca < 0) return {};
  const QString entero = texto.left(marca).remove(Programa().SeparadorDecimal);
  if (entero.isEmpty() && decimales.isEmpty()) return {};
  return vb::CCur(signo + entero + Programa().SeparadorDecimal + decimales);
}

QString FormatearDecimales(double Valor, int Decimales) {
  // Two decimals give the picture "#0.00"; zero or a negative count gives "#0".
  const QString patron = Decimales <= 0 ? QStringLiteral("#0") : QStringLiteral("#0.") + QString(Decimales, QLatin1Char('0'));
  return vb::formatNumber(Valor, patron);
}

namespace {

// The word tables, filled again at every amount: NumeroEnLetras changes some
// entries half way, and the groups read after that see the changed words.
struct Palabras {
  // In these tables the index is the digit itself, so entry 0 is empty.
  std::array<QString, 10> unidades{"", "UN     ", "DOS    ", "TRES   ", "CUATRO ", "CINCO  ",
                                   "SEIS   ", "SIETE  ", "OCHO   ", "NUEVE  "};
  std::array<QString, 10> decenas{"", "DIEZ      ", "VEINTE    ", "TREINTA ", "CUARENTA ", "CINCUENTA ",
                                  "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
  std::array<QString, 10> onces{"", "ONCE       ", "DOCE       ", "TRECE      ", "CATORCE    ",
                                "QUINCE     ", "DIECISEIS  ", "DIECISIETE ", "DIECIOCHO  ", "DIECINUEVE "};
  std::array<QString, 10> veintes{"", "VEINTIUN     ", "VEINTIDOS    ", "VEINTITRES   ", "VEINTICUATRO ",
                                  "VEINTICINCO  ", "VEINTISEIS   ", "VEINTISIETE  ", "VEINTIOCHO   ", "VEINTINUEVE  "};
  // The padding counts: from entry 2 on, each word ends at column 13, and NumeroEnLetras cuts
  // these entries at column 11.
  std::array<QString, 10> centenas{"", "       CIENTO ", "   DOSCIENTOS ", "  TRESCIENTOS ", "CUATROCIENTOS ",
                                   "   QUINIENTOS ", "  SEISCIENTOS ", "  SETECIENTOS ", "  OCHOCIENTOS ",
                                   "  NOVECIENTOS "};
};

// Words for 0 to 999, where 0 gives an empty text. 100 alone is "CIEN"; 115 takes "CIENTO" and
// then "QUINCE" from onces; 45 joins its tens and units with "Y". The result may hold repeated or
// leading blanks, which the callers remove.
QString centenas(int n, const Palabras& w) {
  const QString cifras = QString::number(n).rightJustified(3, QLatin1Char('0'));
  const int c1 = cifras[0].digitValue(), c2 = cifras[1].digitValue(), c3 = cifras[2].digitValue();
  const int c23 = n % 100;
  QString p1(" "), p2(" "), p3(" "), p4(" ");
  if (n == 100) {
    p1 = QStringLiteral("CIEN ");
  } else {
    if (c1 != 0) p1 = w.centenas[c1];
    if (c2 != 0) {
      // 10 and 20 have their words in decenas; 11 to 19 and 21 to 29 are single words, so they
      // return at once.
      if (c23 != 10 && c23 != 20) {
        if (c2 == 1) return p1.trimmed() + QLatin1Char(' ') + w.onces[c3];
        if (c2 == 2) return p1.trimmed() + QLatin1Char(' ') + w.veintes[c3];
      }
      p2 = QLatin1Char(' ') + w.decenas[c2];
      if (c3 != 0) p3 = QStringLiteral("Y ");
    }
    if (c3 != 0) p4 = w.unidades[c3];
  }
  return (p1 + p2 + p3 + p4).trimmed();
}

}  // namespace

QString CentenasEnLetras(int Numero) { return centenas(Numero, Palabras()).simplified(); }

// The amount is laid out in 15 places: four groups of three digits, the point and two decimals.
// 1234567.89 becomes "000001234567.89", with groups 0, 1, 234 and 567 and cents 89, and reads "UN
// MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE CON OCHENTA Y NUEVE".
QString NumeroEnLetras(double Valor) {
  // The layout below has room for twelve whole digits and no more.
  if (Valor > 999999999999.99) return QStringLiteral(" ");
  QString texto = vb::Str(Valor).trimmed();
  const qsizetype punto = texto.indexOf(QLatin1Char('.'));
  // The decimals are made up to two places, "5" to "5.00" and "5.5" to "5.50", so that the fixed
  // positions hold.
  if (punto < 0) texto += QStringLiteral(".00");
  else if (texto.size() - punto - 1 == 1) texto += QLatin1Char('0');
  texto = texto.rightJustified(15, QLatin1Char('0'));
  const int milesMillones = texto.mid(0, 3).toInt();
  const int millones = texto.mid(3, 3).toInt();
  const int miles = texto.mid(6, 3).toInt();
  const int unidades = texto.mid(9, 3).toInt();
  const int centavos = texto.mid(13, 2).toInt();

  std::array<QString, 12> t;  // t[1] to t[11]
  t.fill(QStringLiteral(" "));
  Palabras w;
  if (milesMillones >= 1) {
    t[2] = QStringLiteral(" MIL ");
    t[4] = QStringLiteral(" MILLONES ");
    // Exactly one thousand million reads "MIL MILLONES", with no word before "MIL".
    if (milesMillones != 1) t[1] = centenas(milesMillones, w);
  }
  if (millones >= 1) {
    if (millones >= 2) {
      t[4] = QStringLiteral(" MILLONES ");
      t[3] = centenas(millones, w);
    } else {
      t[3] = QStringLiteral("UN ");
      // Keeps the plural set by the thousands of millions: 1001000000 reads "MIL UN MILLONES",
      // while 1000000 alone reads "UN MILLON".
      if (t[4].trimmed() != QLatin1String("MILLONES")) t[4] = QStringLiteral(" MILLON ");
    }
  }
  // The first 11 places plus "OS" give the same word without its trailing blank: "   DOSCIENTOS "
  // is cut to "   DOSCIENT" and completed again. Entry 1 is left out because "CIENTO" would not
  // survive the cut.
  for (int i = 2; i <= 9; ++i) w.centenas[i] = w.centenas[i].left(11) + QStringLiteral("OS");
  if (miles > 0) {
    t[6] = QStringLiteral(" MIL ");
    // One thousand is just "MIL", so the group word is written from 2 up.
    if (miles != 1) t[5] = centenas(miles, w);
  }
  w.veintes[1] = QStringLiteral("VEINTIUN ");
  if (unidades >= 1) {
    t[7] = centenas(unidades, w);
    if (centavos >= 10) {
      t[8] = QStringLiteral(" CON ");
      t[10] = centenas(centavos, w);
    }
  }
  if (milesMillones == 0 && millones == 0 && miles == 0 && unidades == 0) t[7] = QStringLiteral(" CERO ");
  QString r;
  for (int i = 1; i <= 11; ++i) r += t[i];
  // The word tables pad their words to a column; the amount reads with one
  // blank between words.
  return r.simplified();
}
