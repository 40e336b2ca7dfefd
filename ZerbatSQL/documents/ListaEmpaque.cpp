// "Exportar" of panel 2: the packing list of the entry document on screen,
// written to a new workbook (sheet "FACTURA", titles in row 10, one row per
// item line from row 11 in line order) and opened with its program. Nothing
// is written to the database; a cancelled save dialog ends silently and
// leaves no file.
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/general/DestinoLibro.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"

namespace {

constexpr int kFilaTitulos = 10;

// Column by column: the title of row 10 and the query's column under it
// (the pieces of NombreEspMin are numbered from 1, 0 means a query column).
struct ColumnaLista {
  const char* titulo;
  const char* campo;
  int pieza;
};
const ColumnaLista kColumnas[] = {
    {"CANT", "Cant", 0},           {"UNDCOM", "UndCom", 0},         {"MARCA", "MarcaCom", 0},
    {"REFERENCIA", "ReferenciaCom", 0}, {"DESCRIPCION", "NombreCom", 0}, {"Vr.UNIT", "CostoUS", 0},
    {"Vr. TOTAL", "Total", 0},     {"MarcaPI", nullptr, 2},         {"ReferenciaPI", nullptr, 3},
    {"NombrePI", nullptr, 1},      {"IDENTRADA", "IdEntrada", 0},
};

QString ConsultaLista(const QString& idDoc) {
  return QStringLiteral(
             "SELECT (i.CantCajas * i.UndEmp) Cant, u.Descripcion UndCom, i.CostoUS, (i.CantCajas * i.UndEmp * i.CostoUS) Total, "
             "i.IdEntrada, p.Marca MarcaCom, p.Referencia ReferenciaCom, p.NomProd NombreCom, p.NombreEspMin\r\n"
             "FROM ((documentosentrada d JOIN itemsentradas i ON d.IdDocEnt = i.DocRelacionado)\r\n"
             "JOIN productos p ON i.CodProducto = p.IdProd)\r\n"
             "JOIN unidadescom u ON p.UndComercial = u.IdUnidad\r\n"
             "WHERE d.IdDocEnt = ") +
         zbt::ado::ValorSQL(idDoc) + QStringLiteral(" ORDER BY i.Orden");
}

// Piece n (from 1) of a text split at "|", trimmed; "" when it has fewer.
QString Pieza(const QVariant& v, int n) {
  if (v.isNull()) return {};
  const QStringList partes = v.toString().split(QLatin1Char('|'));
  return n <= partes.size() ? partes[n - 1].trimmed() : QString();
}

}  // namespace

void frmDocumentosES::ExportarListaEmpaque() {
  if (!ed_ || !Botones->ConjuntoDatos() || Botones->ConjuntoDatos()->recordCount() < 1) return;
  const auto rs = ed_->OpenRS(ConsultaLista(Botones->IdRS.toString()), 1, 3);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrió el error # :%1: %2").arg(ed_->LastErrorNumber()).arg(ed_->LastErrorDesc()),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QStringLiteral("Error inesperado"));
    return;
  }
  if (rs->recordCount() <= 0) return void(zbt::ui::message(QStringLiteral("No Hay Registros")));
  zbt::workbook::Workbook libro;
  zbt::workbook::Sheet* hoja = libro.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("FACTURA"));
  int c = 0;
  for (const ColumnaLista& col : kColumnas) hoja->setValue(kFilaTitulos, ++c, QString::fromLatin1(col.titulo));
  int fila = kFilaTitulos;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    ++fila;
    const QVariant espMin = rs->value(u"NombreEspMin");
    c = 0;
    for (const ColumnaLista& col : kColumnas) {
      ++c;
      if (col.pieza) {
        const QString p = Pieza(espMin, col.pieza);
        if (!p.isEmpty()) hoja->setValue(fila, c, p);
      } else {
        hoja->setValue(fila, c, rs->value(QString::fromLatin1(col.campo)));
      }
    }
  }
  const QString archivo =
      ElegirDestinoLibro(QStringLiteral("Exportando datos de Lista de Empaque a MS Excel"),
                         QStringLiteral("EB No ") + Botones->Field(QStringLiteral("NumeroDoc"), QString()).toString() + QStringLiteral(".xlsx"));
  if (archivo.isEmpty()) return;
  if (!libro.saveAs(archivo)) {
    zbt::ui::message(QStringLiteral("No se pudo guardar el libro ") + archivo + QStringLiteral(": ") + libro.lastError(),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QStringLiteral("Error inesperado"));
    return;
  }
  AbrirArchivo(archivo);
}
