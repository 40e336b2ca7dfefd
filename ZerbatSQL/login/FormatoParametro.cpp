/*
 * Turns a parameter's value into the text its box shows, turns that text back into a value, and
 * writes the statement behind a lookup button. TextoFormato picks the reading by the format's
 * name; for "SI/NO" and "PERCENT" the moment of the row also counts. ValorFormato is the way back
 * for those two formats and reads the text as TextoFormato does on lost focus, so the box and the
 * parameter agree. BusquedaParametro stands apart from both. No state is kept between calls.
 */
#include "ZerbatSQL/login/FormatoParametro.h"

#include <functional>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

namespace {

using zbt::vb::Decimal;
using zbt::vb::Format;

// A value the row holds as a number, or the text its box shows, read with
// the comma as the decimal mark.
std::optional<Decimal> Numero(const QVariant& v) {
  if (v.typeId() == QMetaType::QString) return NumeroExacto(v.toString());
  if (!zbt::vb::IsNumeric(v)) return std::nullopt;
  return zbt::vb::exactDecimal(v);
}

// The number moved by powers of ten, exactly.
Decimal Escala(const Decimal& d, int exponente) {
  // The exponent is appended to the number's text and parsed again, so 12.5 with -2 becomes
  // "12.5E-2", that is 0.125, with no pass through a double.
  return *Decimal::parse(d.toString() + QStringLiteral("E") + QString::number(exponente));
}

using zbt::vb::isFlagSet;

QString SiNo(bool si) { return si ? QStringLiteral("SI") : QStringLiteral("NO"); }

// The match is exact, so callers upper-case the text first. The entries are read as UTF-8 because
// of "SÍ".
bool EnLista(const QString& t, std::initializer_list<const char*> lista) {
  for (const char* e : lista)
    if (t == QString::fromUtf8(e)) return true;
  return false;
}

QString Porcentaje(double fraccion) { return zbt::vb::formatNumber(fraccion, QStringLiteral("Percent")); }

QString FormatoSiNo(const QVariant& dato, MomentoFila momento) {
  switch (momento) {
    case MomentoFila::Construida: return SiNo(isFlagSet(dato));
    case MomentoFila::Foco:
      return SiNo(EnLista(dato.toString().toUpper(), {"TRUE", "VERDADERO", "S", "SI", "SÍ", "1", "-1"}));
    case MomentoFila::FocoPerdido: break;
  }
  // Two characters decide: "sin" is cut to "SI" and gives SI, while "10", "TRUE" (cut to "TR") and
  // an empty box give NO.
  return SiNo(EnLista(dato.toString().trimmed().toUpper().left(2), {"S", "SI", "SÍ", "1", "-1"}));
}

// The parameter holds a fraction and the user types a percentage. A stored 0.125 is shown as a
// percentage when the row is built, becomes the plain number 12.5 for editing, and a typed 12,5 is
// divided by 100 before it is formatted again.
QString FormatoPorcentaje(const QVariant& dato, MomentoFila momento) {
  const auto n = Numero(dato);
  // Text that is no number stays in the box as typed.
  if (!n) return dato.toString();
  switch (momento) {
    case MomentoFila::Construida: return Porcentaje(n->toDouble());
    case MomentoFila::Foco: return zbt::vb::CStr(Escala(*n, 2).toDouble());
    case MomentoFila::FocoPerdido: break;
  }
  return Porcentaje(Escala(*n, -2).toDouble());
}

}  // namespace

QString TextoFormato(const QString& Formato, const QVariant& dato, MomentoFila momento) {
  // A date as text is the short day-first date, as the language gives it.
  const bool fecha = dato.typeId() == QMetaType::QDate || dato.typeId() == QMetaType::QDateTime;
  const QString texto = fecha ? Format(dato) : dato.toString();
  if (Formato.isEmpty()) return texto;
  if (Formato == QLatin1String("UCASE")) return zbt::vb::UCase(texto);
  if (Formato == QLatin1String("LCASE")) return zbt::vb::LCase(texto);
  if (Formato == QLatin1String("TCASE")) return zbt::vb::StrConv(texto, zbt::vb::vbProperCase);
  if (Formato == QLatin1String("NUMERO")) {
    const auto n = Numero(dato);
    return n ? zbt::vb::formatNumber(n->toDouble(), QStringLiteral("Standard")) : texto;
  }
  if (Formato == QLatin1String("SI/NO")) return FormatoSiNo(dato, momento);
  if (Formato == QLatin1String("PERCENT")) return FormatoPorcentaje(dato, momento);
  // A name not matched above is taken as a Format pattern. It gets the value itself and not its
  // text, so a date or number keeps its type.
  return Format(dato, Formato);
}

std::optional<QVariant> ValorFormato(const QString& Formato, const QString& texto) {
  // Yes is stored as -1 and no as 0; text that is not recognised as yes therefore writes 0.
  if (Formato == QLatin1String("SI/NO"))
    return QVariant(FormatoSiNo(texto, MomentoFila::FocoPerdido) == QLatin1String("SI") ? -1 : 0);
  if (Formato != QLatin1String("PERCENT")) return std::nullopt;
  const auto n = NumeroExacto(texto);
  // Unreadable text gives nothing, the same answer as a format that writes nothing back.
  if (!n) return std::nullopt;
  // "12,5" is read as 12.5 and written back as 0.125.
  return QVariant(Escala(*n, -2).toDouble());
}

ConsultaBusqueda BusquedaParametro(const QString& Origen, const QString& filtro) {
  const QString tag = Origen.toUpper();
  const bool hay = !filtro.isEmpty();
  const QString anchos3 = QStringLiteral("1800; 5000; 1000");
  // The inner SELECT gives the joined name a column of its own, because a WHERE cannot use an
  // alias defined in its own SELECT.
  if (tag == QLatin1String("TERCEROS"))
    return {QStringLiteral("SELECT * FROM (SELECT IdTercero, CONCAT(Nombre, ' ', Apellido) NombreCompleto , TipoTercero FROM "
                           "terceros) t ") +
                (hay ? QStringLiteral(" WHERE ") + zbt::ado::CondicionLike(QStringLiteral("NombreCompleto"), filtro,
                                                                           QStringLiteral("%"), QStringLiteral("%")) +
                           QLatin1Char(' ')
                     : QString()) +
                QStringLiteral("ORDER BY NombreCompleto"),
            anchos3};
  if (tag == QLatin1String("PRODUCTOS"))
    return {QStringLiteral("SELECT * FROM (SELECT IdProd, CONCAT(NomProd, ' ', Marca, ' ', Referencia) NombreProd FROM "
                           "productos) as p ") +
                (hay ? QStringLiteral(" WHERE ") + zbt::ado::CondicionLike(QStringLiteral("NombreProd"), filtro,
                                                                           QStringLiteral("%"), QStringLiteral("%"))
                     : QString()) +
                QStringLiteral(" ORDER BY NombreProd"),
            QStringLiteral("2000; 5000")};
  // Account codes are searched from their start, with a wildcard after the filter and none before
  // it.
  if (tag == QLatin1String("06CUENTAS"))
    return {QStringLiteral("SELECT * FROM 06cuentas ") +
                (hay ? QStringLiteral(" WHERE ") +
                           zbt::ado::CondicionLike(QStringLiteral("Codigo"), filtro, QString(), QStringLiteral("%"))
                     : QString()) +
                QStringLiteral(" ORDER BY Codigo"),
            anchos3};
  // These two origins ignore the filter. In '%1%' the "%1" is the mark that arg replaces and the
  // last "%" stays as the wildcard, so digit 1 gives LIKE '1%'.
  for (const auto& [nombre, digito] : {std::pair{"ESCOGERCTACXC", "1"}, std::pair{"ESCOGERCTACXP", "2"}})
    if (tag == QLatin1String(nombre))
      return {QStringLiteral("SELECT Codigo as Cuenta, Descripcion FROM 06cuentas WHERE ManejaSaldosIniciales AND Codigo "
                             "LIKE '%1%'")
                  .arg(QLatin1String(digito)),
              QStringLiteral("1200; 4000")};
  // Any other origin is taken as a table name, in the case it was given rather than upper-cased,
  // and the filter is not applied.
  return {QStringLiteral("SELECT * FROM ") + zbt::ado::NombreSQL(Origen.trimmed()) + QLatin1Char(';'),
          QStringLiteral("2000; 5000")};
}
