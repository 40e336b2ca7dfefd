// "Exportar": the container's invoice, packing list and general information
// in a new workbook. The rows are read first (a failed packing-list query or
// a container without detail rows is told before any file is asked for) and
// written straight into the file once the user has named it, row by row:
// an export of tens of thousands of lines never waits on a copy in memory.
#include <QDate>
#include <QRegularExpression>

#include "ZerbatSQL/containers/LibrosContenedor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/StreamWorkbook.h"

using zbt::workbook::CellStyle;
using zbt::workbook::StreamSheet;

namespace {

constexpr int kTextoVariable = 200;  // the ADO type of variable-length text
constexpr int kColumnas = 19;        // the invoice's item columns, A to S

CellStyle Grande() {
  CellStyle s;
  s.fontSize = 20;
  return s;
}

// The header block both the invoice and the packing list begin with.
void Encabezado(StreamSheet& h, const QString& titulo, const DatosExportacion& d) {
  // Both callers pass a title ending in "No. ", and texto[0] runs straight on from it in the same
  // cell.
  h.setValue(1, 1, titulo + d.texto[0], Grande());
  h.setValue(2, 1, d.descripcionCompania, Grande());
  // Each pair is a label and its index in d.texto. The order here is the order on the sheet, not
  // the order of the indexes: FECHA lands on row 3 and NAVIERA on row 8.
  const std::pair<const char*, int> filas[] = {{"FECHA:", 1}, {"CONT:", 4},   {"SELLO:", 5},
                                               {"VAPOR:", 9}, {"DESTINO:", 8}, {"NAVIERA:", 7}};
  int fila = 3;
  for (const auto& [etiqueta, campo] : filas) {
    h.setValue(fila, 1, QString::fromUtf8(etiqueta));
    h.setValue(fila, 2, QStringLiteral("'") + d.texto[size_t(campo)]);
    ++fila;
  }
  // The six labels above fill rows 3 to 8, so this row is fixed at 9. Another label would collide
  // with it, and the callers count on the block ending here: the packing list puts its headings on
  // row 11 and the invoice starts counting at row 10.
  h.setValue(9, 1, QStringLiteral("FECHA DE SALIDA:"));
  // The day of the export, written as a date value and not as text; the container's own date is
  // the FECHA row above.
  h.setValue(9, 2, QDate::currentDate());
}

// Three label and value rows, taking texto[0] to texto[2] in order. The company's description goes
// to C3, beside the company's own value on the third row.
void InformacionGeneral(StreamSheet& h, const DatosExportacion& d) {
  const std::pair<const char*, int> filas[] = {{"SALIDA: ", 0}, {"Fecha: ", 1}, {"Compañia: ", 2}};
  int fila = 1;
  for (const auto& [etiqueta, campo] : filas) {
    h.setValue(fila, 1, QString::fromUtf8(etiqueta));
    h.setValue(fila, 2, QStringLiteral("'") + d.texto[size_t(campo)]);
    ++fila;
  }
  h.setValue(3, 3, d.descripcionCompania);
}

// Writes the query's columns as they come: whatever the view returns, in its order, becomes the
// sheet, so a change to the view changes the sheet without a change here.
void RelacionMercancia(StreamSheet& h, zbt::recordset::Recordset& rs, const DatosExportacion& d) {
  Encabezado(h, QStringLiteral("RELACIÓN DE MERCANCÍA FACTURA No. "), d);
  // One flag for each column, worked out with the headings so that the row loop needn't ask for
  // the field's type at every cell.
  std::vector<bool> texto;
  for (int c = 0; c < rs.fieldCount(); ++c) {
    h.setValue(11, c + 1, QStringLiteral("'") + rs.field(c).name());
    texto.push_back(rs.field(c).type() == kTextoVariable);
  }
  int fila = 12;
  for (zbt::recordset::Recordset& r : zbt::recordset::eachRow(rs)) {
    // Text columns get a leading apostrophe, other types pass through with their own type. A Null
    // in a text column becomes a lone apostrophe, because toString gives an empty string for it.
    for (int c = 0; c < r.fieldCount(); ++c)
      h.setValue(fila, c + 1, texto[size_t(c)] ? QVariant(QStringLiteral("'") + r.value(c).toString()) : r.value(c));
    ++fila;
  }
}

// These titles pair by position with the values in ItemFactura, so both lists must change
// together. MARCA stands twice on purpose of content: column A holds the customer's mark and
// column F the product's brand.
const char* const kTitulos[kColumnas] = {"MARCA", "REFERENCIA", "CANT",  "U/E",  "DETALLE DE LA MERCANCIA", "MARCA", "PRECIO",
                                         "BTS",   "M1",         "M2",    "M3",   "TOTAL CUBICAJE", "NOMBRE COMERCIAL", "CODIGO",
                                         "PiezasUnd", "PaìsOrigen", "Item", "UndEmp", "CantNac"};

// The detail columns the invoice reads, found once by name (-1: absent).
enum Det {
  // Each enumerator is an index into kDetalle and into the columns FilaDetalle finds, so both
  // lists must keep the same order. NumDet stays last because it gives the number of columns.
  IdCliente, IdProveedor, NomCliente, Proveedor, Contenedor, FechaSal, MarcaCliente, Referencia, CantCajas, UndEmp,
  UnidadComercial, NombreFiscal, Marca, CostoUS, M1, M2, M3, NomProd, CodProducto, Piezas, IdSalida, PaisOrigen, NumDet
};
const char* const kDetalle[NumDet] = {"IdCliente", "IdProveedor", "NomCliente", "Proveedor", "Contenedor", "FechaSal",
                                      "MarcaCliente", "Referencia", "CantCajas", "UndEmp", "UnidadComercial", "NombreFiscal",
                                      "Marca", "CostoUS", "M1", "M2", "M3", "NomProd", "codproducto", "Piezas", "IdSalida",
                                      "PaisOrigen"};

// Reads the recordset's current row by column. It keeps a reference, not a copy of the values, so
// one object serves the whole loop while the cursor moves, and the recordset must outlive it.
class FilaDetalle {
 public:
  explicit FilaDetalle(const zbt::recordset::Recordset& rs) : rs_(rs) {
    for (int i = 0; i < NumDet; ++i) col_[size_t(i)] = rs.fieldIndex(QString::fromLatin1(kDetalle[i]));
  }
  // An absent column gives an invalid QVariant, whose isNull is true, so the helpers below treat
  // it just like a Null value.
  QVariant operator()(Det d) const { return col_[d] < 0 ? QVariant() : rs_.value(col_[d]); }
  // Tells an absent column from a present one holding Null, which the call operator alone can't
  // do.
  bool Tiene(Det d) const { return col_[d] >= 0; }

 private:
  const zbt::recordset::Recordset& rs_;
  std::array<int, NumDet> col_;
};

// Null leaves the cell empty, but an empty string still gives a lone apostrophe.
QVariant Texto(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(QStringLiteral("'") + v.toString()); }
QVariant Mayusculas(const QVariant& v) {
  return v.isNull() ? QVariant() : QVariant(QStringLiteral("'") + v.toString().trimmed().toUpper());
}
QVariant CeroSiNulo(const QVariant& v) { return v.isNull() ? QVariant(0.0) : v; }
// A product of the row's numbers; a Null operand leaves the cell empty.
QVariant Producto(std::initializer_list<QVariant> factores) {
  // Starting from 1 lets the same loop serve two factors or four: 10 boxes with 0.5, 0.4 and 0.3
  // give 0.6. The result isn't rounded.
  double p = 1;
  for (const QVariant& f : factores) {
    if (f.isNull()) return {};
    p *= f.toDouble();
  }
  return p;
}

// The group header's look: B and C bold on all six rows, A to P bold from
// the second, a thin border around the headings A to O.
CellStyle EstiloGrupo(int linea, int c) {
  CellStyle s;
  s.bold = c == 2 || c == 3 || (linea >= 1 && c <= 16);
  using namespace zbt::workbook;
  // Inner cells get only top and bottom, and the two ends add their outer side, so the headings
  // share one outline with no lines between them.
  if (linea == 5 && c <= 15)
    s.borders = BorderTop | BorderBottom | (c == 1 ? BorderLeft : BorderNone) | (c == 15 ? BorderRight : BorderNone);
  return s;
}

// Writes six rows from fila: five with a label in B and its value in C, then the column headings.
// Factura must therefore move on by six before the first item.
void GrupoFactura(StreamSheet& h, const FilaDetalle& v, int fila) {
  // The FACTURA value is a lone apostrophe. A missing or invalid date gives an empty string, so
  // its cell holds just the apostrophe too.
  const QVariant valores[5][2] = {
      {QStringLiteral("CLIENTE:"), Texto(v(NomCliente))},
      {QStringLiteral("COMPAÑIA:"), Texto(v(Proveedor))},
      {QStringLiteral("CONTENEDOR:"), Texto(v(Contenedor))},
      {QStringLiteral("FACTURA:"), QStringLiteral("'")},
      {QStringLiteral("FECHA:"), QStringLiteral("'") + v(FechaSal).toDate().toString(QStringLiteral("dd/MM/yyyy"))}};
  for (int linea = 0; linea < 6; ++linea)
    for (int c = 1; c <= kColumnas; ++c) {
      // Stays empty outside B and C, yet the cell is still written so that it carries its style.
      // The headings line is tested first because valores has only five rows.
      QVariant valor;
      if (linea == 5) valor = QString::fromUtf8(kTitulos[c - 1]);
      else if (c == 2 || c == 3) valor = valores[linea][c - 2];
      h.setValue(fila + linea, c, valor, EstiloGrupo(linea, c));
    }
}

// The item cells do not wrap: new cells of a new workbook never do, so no
// format is written for them.
void ItemFactura(StreamSheet& h, const FilaDetalle& v, int fila) {
  const QVariant cajas = v(CantCajas);
  // Zero boxes count as one for the quantity only: 12 units a box with 0 boxes gives 12. The BTS
  // column still shows 0 and the volume is 0. Null boxes stay Null, which leaves the quantity and
  // the volume empty.
  const QVariant cajasCant = !cajas.isNull() && cajas.toDouble() == 0 ? QVariant(1.0) : cajas;
  const QVariant cant = Producto({v(UndEmp), cajasCant});
  // In the order of kTitulos. The quantity goes out twice, in C and again in the last column. A
  // Null IdSalida becomes the number 0, while a Null country in a present column becomes a lone
  // apostrophe.
  const QVariant valores[kColumnas] = {
      Texto(v(MarcaCliente)), Texto(v(Referencia)), cant, Texto(v(UnidadComercial)), Mayusculas(v(NombreFiscal)),
      Texto(v(Marca)), v(CostoUS), cajas, v(M1), v(M2), v(M3), Producto({cajas, v(M1), v(M2), v(M3)}), Mayusculas(v(NomProd)),
      Mayusculas(v(CodProducto)), CeroSiNulo(v(Piezas)),
      v.Tiene(PaisOrigen) ? QVariant(QStringLiteral("'") + v(PaisOrigen).toString()) : QVariant(),
      v(IdSalida).isNull() ? QVariant(0.0) : Texto(v(IdSalida)), CeroSiNulo(v(UndEmp)), cant};
  for (int c = 0; c < kColumnas; ++c) h.setValue(fila, c + 1, valores[c]);
}

void Factura(StreamSheet& h, zbt::recordset::Recordset& detalle, const DatosExportacion& d) {
  Encabezado(h, QStringLiteral("FACTURA COMERCIAL No. "), d);
  const FilaDetalle v(detalle);
  // A real key contains a '-', which this value lacks, so the first row opens a group whatever its
  // ids are.
  QString grupo = QStringLiteral("!!3!!");
  int fila = 10;
  for (zbt::recordset::Recordset& r : zbt::recordset::eachRow(detalle)) {
    Q_UNUSED(r);
    // A header opens whenever the pair differs from the previous row's. Nothing is sorted here, so
    // a customer and supplier pair that comes back after another one gets a second header.
    const QString clave = v(IdCliente).toString() + QLatin1Char('-') + v(IdProveedor).toString();
    if (clave != grupo) {
      // From 10 the first header takes rows 14 to 19 and its items start at 20. After three items
      // fila is 23, so the next header starts at 27 with four blank rows before it.
      fila += 4;
      GrupoFactura(h, v, fila);
      fila += 6;
    }
    ItemFactura(h, v, fila);
    ++fila;
    grupo = clave;
  }
}

}  // namespace

ExportacionContenedor::ExportacionContenedor(const DatosExportacion& datos, zbt::recordset::RecordsetPtr relacion)
    : datos_(datos), relacion_(std::move(relacion)) {}

bool ExportacionContenedor::GuardarComo(const QString& ruta) {
  error_.clear();
  zbt::workbook::StreamWorkbook libro(ruta);
  StreamSheet* factura = libro.addSheet(QStringLiteral("FACTURA"));
  StreamSheet* relacion = libro.addSheet(QStringLiteral("Relacion de Mcia"));
  StreamSheet* general = libro.addSheet(QStringLiteral("Informacion Gral"));
  // The book is closed on this path too, which lets it report its own reason; the general message
  // is used only when it gives none.
  if (!factura || !relacion || !general) {
    libro.close(&error_);
    if (error_.isEmpty()) error_ = QStringLiteral("No fue posible crear el libro %1").arg(ruta);
    return false;
  }
  // The recordsets are used without a null test because PrepararExportacion hands out an export
  // only when it has both.
  Factura(*factura, *datos_.detalle, datos_);
  RelacionMercancia(*relacion, *relacion_, datos_);
  InformacionGeneral(*general, datos_);
  // The sheet writers return nothing, so the result of the whole export is the one the close
  // gives.
  return libro.close(&error_);
}

std::unique_ptr<ExportacionContenedor> PrepararExportacion(zbt::ado::ZbtADO& ed, const DatosExportacion& datos) {
  // Only a failed query stops the export here. A packing list without rows goes on and gives a
  // sheet with its headings alone.
  const auto relacion = ed.OpenRS(QStringLiteral("SELECT * FROM 05_exis_res WHERE Contenedor = ") + zbt::ado::ValorSQL(datos.texto[0]) +
                                      QLatin1Char(';'),
                                  1, 3);
  if (!relacion) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la view [05_exis_res]"));
    return nullptr;
  }
  DatosExportacion propios = datos;
  // The export walks a clone of the detail rows and not the caller's own recordset.
  propios.detalle = datos.detalle ? datos.detalle->clone() : nullptr;
  // A negative count is treated like zero, and a missing recordset gets the same message.
  if (!propios.detalle || propios.detalle->recordCount() <= 0) {
    zbt::ui::message(QStringLiteral("No Hay Registros"));
    return nullptr;
  }
  return std::unique_ptr<ExportacionContenedor>(new ExportacionContenedor(propios, relacion));
}

QString NombreExportacion(const QString& salida) {
  QString codigo = salida;
  // Replaces the characters Windows refuses in a file name, then squeezes runs of dots down to
  // one. That takes a loop because one pass over four dots leaves two: "A/B....1" becomes
  // "A_B....1", "A_B..1" and finally "A_B.1".
  codigo.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
  while (codigo.contains(QLatin1String(".."))) codigo.replace(QLatin1String(".."), QLatin1String("."));
  return QStringLiteral("Salida ") + codigo + QStringLiteral(".xlsx");
}
