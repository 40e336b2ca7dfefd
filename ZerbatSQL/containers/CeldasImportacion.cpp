// How the workbook import reads a cell into a statement: numbers exact, by
// the rightmost decimal mark when typed as text, and a cell that cannot be
// what its column needs told with its sheet, row and cell.
#include <QRegularExpression>

#include "ZerbatSQL/containers/PasoImportacion.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"
#include "platform/vb/VbError.h"
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/Sheet.h"
#include "ZerbatSQL/data/Libros.h"

namespace {

const QString kNulo = QStringLiteral("NULL");

// A zero or a FALSE is a value, not an empty cell; only null and blank text count as empty.
bool Vacia(const QVariant& v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()); }

// Bool is counted too: a TRUE cell goes on as the number 1.
bool EsNumero(const QVariant& v) {
  return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
         v.typeId() == QMetaType::Bool;
}

// The cell as a plain number text with "." as decimal point, or "" when it
// is not one.
QString TextoNumero(const QVariant& v) {
  if (EsNumero(v)) return zbt::ado::LiteralNumero(v.toDouble());
  // The result is returned without quotes, so only digits, a leading minus and one point with
  // digits on both sides get through: "-12.50" passes, "12." and "1e5" do not.
  static const QRegularExpression plano(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
  const QString t = NormalizarNumero(v.toString().trimmed());
  return plano.match(t).hasMatch() ? t : QString();
}

}  // namespace

// The hook is optional; a run without one goes on silently.
void PasoImportacion::Estado(const QString& texto) const {
  if (opciones.estado) opciones.estado(texto);
}

void PasoImportacion::EntreFilas() const {
  if (opciones.entreFilas) opciones.entreFilas();
}

// what() only says "celda"; the text for the user is in mensaje_. Cell and reason go in through
// one arg() call, so a "%1" typed in the cell and quoted in the reason is not taken for a
// placeholder.
ErrorCelda::ErrorCelda(const zbt::workbook::Sheet& hoja, int fila, int columna, const QString& que)
    : std::runtime_error("celda"),
      mensaje_(QStringLiteral("Hoja << %1 >>, fila %2, celda %3: %4")
                   .arg(hoja.name())
                   .arg(fila)
                   .arg(zbt::workbook::columnLetters(columna) + QString::number(fila), que)) {}

QString TextoCelda(const zbt::workbook::Sheet& hoja, int fila, int columna) {
  return hoja.text(fila, columna) + QLatin1String("");
}

// The lenient reader: an empty cell and one that is not a number both give NULL, and nothing is
// thrown. The readers below raise ErrorCelda for the second case.
QString NumeroCeldaSQL(const QVariant& valor) {
  const QString t = Vacia(valor) ? QString() : TextoNumero(valor);
  return t.isEmpty() ? kNulo : t;
}

QString MonedaCeldaSQL(const zbt::workbook::Sheet& hoja, int fila, int columna) {
  const QVariant v = hoja.value(fila, columna);
  if (Vacia(v)) return QStringLiteral("0");
  const QString t = TextoNumero(v);
  try {
    // A number that Currency refuses raises VbError; the empty catch lets it fall through to the
    // same cell error as text that is no number.
    if (!t.isEmpty()) return zbt::vb::Currency::fromString(t).toString();
  } catch (const zbt::vb::VbError&) {
  }
  throw ErrorCelda(hoja, fila, columna, QStringLiteral("\"%1\" no es un valor").arg(v.toString()));
}

// An empty cell gives NULL here, where the money and double readers give 0.
QString EnteroCeldaSQL(const zbt::workbook::Sheet& hoja, int fila, int columna) {
  const QVariant v = hoja.value(fila, columna);
  if (Vacia(v)) return kNulo;
  static const QRegularExpression entero(QStringLiteral("^-?\\d+$"));
  // Typed text is not normalised, so "1.000" is refused instead of being guessed as 1 or 1000.
  const QString t = EsNumero(v) ? zbt::ado::LiteralNumero(v.toDouble()) : v.toString().trimmed();
  if (entero.match(t).hasMatch()) return t;
  throw ErrorCelda(hoja, fila, columna, QStringLiteral("\"%1\" no es un número entero").arg(v.toString()));
}

// Reads like the money reader but without passing through Currency, so the decimals are not cut to
// its scale.
QString DobleCeldaSQL(const zbt::workbook::Sheet& hoja, int fila, int columna) {
  const QVariant v = hoja.value(fila, columna);
  if (Vacia(v)) return QStringLiteral("0");
  const QString t = TextoNumero(v);
  if (!t.isEmpty()) return t;
  throw ErrorCelda(hoja, fila, columna, QStringLiteral("\"%1\" no es un número").arg(v.toString()));
}

void MostrarErrorSentencia(const QString& titulo, const QString& mensaje, const QString& sql) {
  zbt::ui::PersonalRequest r;
  r.title = titulo;
  r.message = mensaje;
  r.buttons = QStringLiteral("Aceptar");
  // With a single button, the default and the cancel answer are both that button.
  r.defaultIndex = 1;
  r.cancelIndex = 1;
  r.buttonWidth = 6000;
  r.sql = sql;
  zbt::ui::dialogs().personal(r);
}

// The first row of the range holds the titles and both column ends are included: from 2 to 5, four
// columns are read. A column without a title is left out of the map, and its cells cannot be found
// by name.
ColumnasHoja MapaColumnas(const zbt::workbook::Sheet& hoja, const RangoCeldas& rango) {
  ColumnasHoja mapa;
  for (int col = rango.ColIni; col <= rango.ColFin; ++col) {
    const QString titulo = hoja.text(rango.FilaIni, col);
    if (!titulo.isEmpty()) mapa.AdicionarClave(col, titulo, true);
  }
  return mapa;
}
