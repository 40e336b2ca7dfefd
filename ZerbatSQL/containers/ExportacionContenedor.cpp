// "Exportar": the container's invoice, packing list and general information
// in a new workbook, built in memory and written only once the user has
// named the file.
#include <QDate>
#include <QRegularExpression>

#include "ZerbatSQL/containers/LibrosContenedor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Sheet.h"

using zbt::workbook::Sheet;

namespace {

constexpr int kTextoVariable = 200;  // the ADO type of variable-length text

// The header block both the invoice and the packing list begin with.
void Encabezado(Sheet& h, const QString& titulo, const DatosExportacion& d) {
  h.setValue(1, 1, titulo + d.texto[0]);
  h.setValue(2, 1, d.descripcionCompania);
  h.setFontSize(1, 1, 2, 1, 20);
  const std::pair<const char*, int> filas[] = {{"FECHA:", 1}, {"CONT:", 4},   {"SELLO:", 5},
                                               {"VAPOR:", 9}, {"DESTINO:", 8}, {"NAVIERA:", 7}};
  int fila = 3;
  for (const auto& [etiqueta, campo] : filas) {
    h.setValue(fila, 1, QString::fromUtf8(etiqueta));
    h.setValue(fila, 2, QStringLiteral("'") + d.texto[size_t(campo)]);
    ++fila;
  }
  h.setValue(9, 1, QStringLiteral("FECHA DE SALIDA:"));
  h.setValue(9, 2, QDate::currentDate());
}

void InformacionGeneral(Sheet& h, const DatosExportacion& d) {
  const std::pair<const char*, int> filas[] = {{"SALIDA: ", 0}, {"Fecha: ", 1}, {"Compañia: ", 2}};
  int fila = 1;
  for (const auto& [etiqueta, campo] : filas) {
    h.setValue(fila, 1, QString::fromUtf8(etiqueta));
    h.setValue(fila, 2, QStringLiteral("'") + d.texto[size_t(campo)]);
    ++fila;
  }
  h.setValue(3, 3, d.descripcionCompania);
}

bool RelacionMercancia(zbt::ado::ZbtADO& ed, Sheet& h, const DatosExportacion& d) {
  Encabezado(h, QStringLiteral("RELACIÓN DE MERCANCÍA FACTURA No. "), d);
  const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM 05_exis_res WHERE Contenedor = ") + zbt::ado::ValorSQL(d.texto[0]) +
                                QLatin1Char(';'),
                            1, 3);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la view [05_exis_res]"));
    return false;
  }
  for (int c = 0; c < rs->fieldCount(); ++c) h.setValue(11, c + 1, QStringLiteral("'") + rs->field(c).name());
  int fila = 12;
  for (zbt::recordset::Recordset& r : zbt::recordset::eachRow(*rs)) {
    for (int c = 0; c < r.fieldCount(); ++c) {
      const QVariant v = r.value(c);
      if (r.field(c).type() == kTextoVariable)
        h.setValue(fila, c + 1, QStringLiteral("'") + v.toString());
      else
        h.setValue(fila, c + 1, v);
    }
    ++fila;
  }
  return true;
}

const char* const kTitulos[] = {"MARCA", "REFERENCIA", "CANT",  "U/E",  "DETALLE DE LA MERCANCIA", "MARCA", "PRECIO",
                                "BTS",   "M1",         "M2",    "M3",   "TOTAL CUBICAJE", "NOMBRE COMERCIAL", "CODIGO",
                                "PiezasUnd", "PaìsOrigen", "Item", "UndEmp", "CantNac"};

QVariant Texto(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(QStringLiteral("'") + v.toString()); }
QVariant Mayusculas(const QVariant& v) {
  return v.isNull() ? QVariant() : QVariant(QStringLiteral("'") + v.toString().trimmed().toUpper());
}
QVariant CeroSiNulo(const QVariant& v) { return v.isNull() ? QVariant(0.0) : v; }
// A product of the row's numbers; a Null operand leaves the cell empty.
QVariant Producto(std::initializer_list<QVariant> factores) {
  double p = 1;
  for (const QVariant& f : factores) {
    if (f.isNull()) return {};
    p *= f.toDouble();
  }
  return p;
}

void GrupoFactura(Sheet& h, zbt::recordset::Recordset& r, int fila) {
  const std::pair<const char*, const char*> filas[] = {
      {"CLIENTE:", "NomCliente"}, {"COMPAÑIA:", "Proveedor"}, {"CONTENEDOR:", "Contenedor"}, {"FACTURA:", nullptr}, {"FECHA:", nullptr}};
  for (int i = 0; i < 5; ++i) {
    h.setValue(fila + i, 2, QString::fromUtf8(filas[i].first));
    if (filas[i].second) h.setValue(fila + i, 3, Texto(r.value(QString::fromLatin1(filas[i].second))));
  }
  h.setValue(fila + 3, 3, QStringLiteral("'"));
  h.setValue(fila + 4, 3, QStringLiteral("'") + r.value(QStringLiteral("FechaSal")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
  h.setBold(fila, 2, fila + 5, 3);
  for (int c = 0; c < 19; ++c) h.setValue(fila + 5, c + 1, QString::fromUtf8(kTitulos[c]));
  h.setBold(fila + 1, 1, fila + 5, 16);
  h.borderAround(fila + 5, 1, fila + 5, 15);
}

void ItemFactura(Sheet& h, zbt::recordset::Recordset& r, int fila, bool conPais) {
  auto v = [&](const char* c) { return r.value(QString::fromLatin1(c)); };
  const QVariant cajas = v("CantCajas");
  const QVariant cajasCant = !cajas.isNull() && cajas.toDouble() == 0 ? QVariant(1.0) : cajas;
  const QVariant cant = Producto({v("UndEmp"), cajasCant});
  const QVariant valores[] = {Texto(v("MarcaCliente")), Texto(v("Referencia")), cant, Texto(v("UnidadComercial")),
                              Mayusculas(v("NombreFiscal")), Texto(v("Marca")), v("CostoUS"), cajas, v("M1"), v("M2"), v("M3"),
                              Producto({cajas, v("M1"), v("M2"), v("M3")}), Mayusculas(v("NomProd")), Mayusculas(v("codproducto")),
                              CeroSiNulo(v("Piezas")), conPais ? QVariant(QStringLiteral("'") + v("PaisOrigen").toString()) : QVariant(),
                              v("IdSalida").isNull() ? QVariant(0.0) : Texto(v("IdSalida")), CeroSiNulo(v("UndEmp")), cant};
  // The item cells do not wrap: new cells of a new workbook never do, so
  // no format is written for them.
  for (int c = 0; c < 19; ++c) h.setValue(fila, c + 1, valores[c]);
}

bool Factura(Sheet& h, const DatosExportacion& d) {
  Encabezado(h, QStringLiteral("FACTURA COMERCIAL No. "), d);
  const auto detalle = d.detalle ? d.detalle->clone() : nullptr;
  if (!detalle || detalle->recordCount() <= 0) {
    zbt::ui::message(QStringLiteral("No Hay Registros"));
    return false;
  }
  const bool conPais = detalle->fieldIndex(u"PaisOrigen") >= 0;
  QString grupo = QStringLiteral("!!3!!");
  int fila = 10;
  for (zbt::recordset::Recordset& r : zbt::recordset::eachRow(*detalle)) {
    const QString clave = r.value(QStringLiteral("IdCliente")).toString() + QLatin1Char('-') + r.value(QStringLiteral("IdProveedor")).toString();
    if (clave != grupo) {
      fila += 4;
      GrupoFactura(h, r, fila);
      fila += 6;
    }
    ItemFactura(h, r, fila, conPais);
    ++fila;
    grupo = clave;
  }
  return true;
}

}  // namespace

std::unique_ptr<zbt::workbook::Workbook> ConstruirExportacion(zbt::ado::ZbtADO& ed, const DatosExportacion& datos) {
  auto libro = std::make_unique<zbt::workbook::Workbook>();
  Sheet* factura = libro->addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("FACTURA"));
  Sheet* relacion = libro->addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("Relacion de Mcia"));
  Sheet* general = libro->addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("Informacion Gral"));
  InformacionGeneral(*general, datos);
  if (!RelacionMercancia(ed, *relacion, datos) || !Factura(*factura, datos)) return nullptr;
  return libro;
}

QString NombreExportacion(const QString& salida) {
  QString codigo = salida;
  codigo.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
  while (codigo.contains(QLatin1String(".."))) codigo.replace(QLatin1String(".."), QLatin1String("."));
  return QStringLiteral("Salida ") + codigo + QStringLiteral(".xlsx");
}
