/*
 * Turns the pick list's width text, row count and field types into column widths, a grid height
 * and display formats, without touching a widget. The functions keep no state between calls.
 */
#include "ZerbatSQL/listas/DisposicionLista.h"

#include "platform/recordset/AdoTypes.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

namespace {

constexpr int kEntradas = 11;                   // the grid's first eleven columns take the list
constexpr int kAnchoMaximo = 1000 * 1000 * 10;  // a width of more digits stops growing

}  // namespace

// With three columns, "800;4000" gives widths 800, 4000 and 0, a total of 4800 and NumCol 2, the
// third column hidden. An empty list leaves the first column at width 0 but not hidden.
AnchosColumnas LeerAnchosColumnas(const QString& AncColS, int columnas) {
  AnchosColumnas a;
  const int n = std::min(columnas, kEntradas);
  a.ancho = QVector<int>(std::max(n, 0), -1);  // -1: left as the grid shows it
  a.oculta = QVector<bool>(std::max(n, 0), false);
  int entrada = 0;
  long long ancho = 0;
  auto aplicar = [&](bool cerrada) {
    // Entries beyond the grid's columns still add to the total.
    a.total += int(ancho);
    if (entrada >= n) return;
    a.ancho[entrada] = int(ancho);
    if (cerrada && ancho == 0) a.oculta[entrada] = true;
  };
  for (const QChar c : AncColS) {
    if (entrada >= kEntradas) break;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      // The test comes before the multiplication, so a width stays under 100,000,000 and fits an
      // int.
      if (ancho < kAnchoMaximo) ancho = ancho * 10 + (c.unicode() - u'0');
    } else if (c == QLatin1Char(';')) {
      aplicar(true);
      ++entrada;
      ancho = 0;
    }
  }
  // Skipped when the eleventh entry was already closed by its ";".
  if (entrada < kEntradas) aplicar(false);
  a.NumCol = std::min(entrada + 1, kEntradas);
  for (int c = a.NumCol; c < n; ++c) {
    a.ancho[c] = 0;
    a.oculta[c] = true;
  }
  return a;
}

// 3 rows give 950 twips; 16 or more give 4200.
int AltoRejilla(qint64 filas) { return 250 * int(std::min<qint64>(std::max<qint64>(filas, 0), 16)) + 200; }

FormatoColumna FormatoPorTipo(const QString& nombre, int tipo) {
  using namespace zbt::recordset;
  FormatoColumna f;
  const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
  switch (tipo) {
    case adSingle:
    case adCurrency:
    case adDecimal:
    case adNumeric:
      f = {QStringLiteral("Standard"), derecha};
      break;
    case adDouble:
      f = {QStringLiteral("###,###"), derecha};
      break;
    default:
      break;
  }
  // Checked after the type, so the name wins even over a numeric field.
  if (nombre.left(5).toUpper() == QLatin1String("FECHA")) f = {QStringLiteral("Medium Date"), Qt::AlignCenter};
  return f;
}

QString TextoCelda(const QVariant& valor, const QString& formato) {
  if (!valor.isValid() || valor.isNull()) return {};
  try {
    return zbt::vb::Format(valor, formato);
  } catch (const zbt::vb::VbError&) {
    // A value the format cannot take (a binary column under a number
    // format) shows as it is.
    return valor.toString();
  }
}
