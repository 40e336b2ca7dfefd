// The buttons "Generar Entrada..." of panels 9 and 10: the supplier order on
// screen, or what the purchase on screen still has pending, becomes a new
// entry document in process (EntradaPedido.h). The order or purchase is left
// as it is and the window does not move.
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/EntradaPedido.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/documents/VistaDocumento.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::recordset::RecordsetPtr;

namespace {

const QString kErrorItems = QStringLiteral("Ocurrio un Error obteniendo items");

// A current order with lines in the window: the commands do nothing without one.
bool HayDocumentoConLineas(const BotonesStandard& b) {
  const RecordsetPtr rs = b.ConjuntoDatos();
  const RecordsetPtr cr2 = b.cr2();
  // The count alone is not enough: a recordset with rows can stand before the first or after the
  // last, where there is no current record to read.
  return rs && rs->recordCount() > 0 && cr2 && cr2->recordCount() > 0 && !rs->bof() && !rs->eof();
}

QString LineasDelPedido(const QString& id) {
  // The join brings the three measures, which come from the product and not from the order's line.
  // Sorting by Orden matters because Lineas keeps the order in which the rows arrive.
  return QStringLiteral("SELECT i.CodProducto, i.CantCajas, i.UndEmp, i.CostoUS, p.Med1, p.Med2, p.Med3, IdEntrada \r\n"
                        "FROM itemsentradas i JOIN productos p ON i.CodProducto = p.IdProd \r\n"
                        "WHERE DocRelacionado = ") +
         zbt::ado::Literal(id) + QStringLiteral(" ORDER BY i.Orden ");
}

// Turns the rows of either source into the same line type. With balance true the column names are
// those of the view 01FacturadoVsRecibido, so the quantity is SALDO, what is still pending; with
// false they are those of LineasDelPedido, and the quantity is CantCajas, the whole order. Callers
// test rs for null first.
std::vector<LineaEntradaPedido> Lineas(const RecordsetPtr& rs, bool balance) {
  std::vector<LineaEntradaPedido> lineas;
  if (rs->recordCount() == 0) return lineas;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    LineaEntradaPedido l;
    l.CodProducto = rs->value(balance ? u"codproducto" : u"CodProducto");
    l.CantCajas = rs->value(balance ? u"SALDO" : u"CantCajas");
    l.UndEmp = rs->value(u"UndEmp");
    l.CostoUS = rs->value(u"CostoUS");
    l.M1 = rs->value(balance ? u"M1" : u"Med1");
    l.M2 = rs->value(balance ? u"M2" : u"Med2");
    l.M3 = rs->value(balance ? u"M3" : u"Med3");
    // LineasDelPedido does not select these two columns, so the lines of an order keep the
    // defaults of LineaEntradaPedido.
    if (balance) {
      l.PesoKg = rs->value(u"PesoKg");
      l.IdItem = rs->value(u"IdItem");
    }
    l.IdSal = rs->value(u"IdEntrada");
    lineas.push_back(std::move(l));
  }
  return lineas;
}

}  // namespace

// The lines are read before the user is asked for anything, so an order with nothing to copy stops
// early. No answer from PedirParametrosEntrada ends the command silently. Otherwise
// GrabarEntradaPedido receives header and lines in one structure, and its result alone decides the
// message.
void frmDocumentosES::CmdGenerarEntrada_Click() {
  if (!Botones || !ed_ || !HayDocumentoConLineas(*Botones)) return;
  zbt::ado::ZbtADO& ed = *ed_;
  Sesion& s = *contexto_.sesion;
  // Lines whose product is not in the catalogue drop out of the query; an
  // order left without any is not turned into an empty entry.
  const RecordsetPtr lineas = ed.OpenRS(LineasDelPedido(Botones->IdRS.toString()));
  if (!lineas || lineas->recordCount() == 0) {
    zbt::ui::message(kErrorItems);
    return;
  }
  const auto p = PedirParametrosEntrada(ed, s, QStringLiteral("IM"), false, this);
  if (!p) return;
  EntradaPedido e;
  e.TipoDocumento = p->TipoDocumento;
  e.Bodega = p->Bodega;
  e.Sucursal = p->Sucursal;
  e.Tercero = Botones->ConjuntoDatos()->value(u"CodTercero").toString();
  e.Lineas = Lineas(lineas, false);
  const ResultadoEntrada r = GrabarEntradaPedido(ed, s, e);
  // The outcomes this button words itself, success included; a result missing from the table falls
  // through to TextoFallaComun below.
  static const std::pair<FallaEntrada, const char*> propios[] = {
      {FallaEntrada::Ninguna, "El pedido se Generó Correctamente"},
      {FallaEntrada::Encabezado, "No se pudo generar el documento de Pedido"},
      {FallaEntrada::Linea, "No se pudo insertar un Item en el pedido, el proceso ha sido cancelado"},
  };
  for (const auto& [falla, texto] : propios)
    if (falla == r.Falla) return (void)zbt::ui::message(QString::fromUtf8(texto));
  zbt::ui::message(TextoFallaComun(r, e.TipoDocumento));
}

// Same course as CmdGenerarEntrada_Click, but the lines come from a view that compares the
// purchase with what was received, and the entry keeps a link to the purchase in DocumentoOrigen.
void frmDocumentosES::GenerarEM_Click() {
  if (!Botones || !ed_ || !HayDocumentoConLineas(*Botones)) return;
  zbt::ado::ZbtADO& ed = *ed_;
  Sesion& s = *contexto_.sesion;
  const ZbtVistaPtr v =
      VistaDocumento(ed, s, QStringLiteral("01FacturadoVsRecibido"), {{QStringLiteral("IdIM"), Botones->IdRS.toString()}}, true);
  if (!v) {
    zbt::ui::message(QStringLiteral("Ocurrio un error intentando abrir la Vista [01FacturadoVsRecibido]"));
    return;
  }
  const RecordsetPtr saldo = v->DataSet1();
  // Three cases are told apart: the view could not be prepared, it gave no data set, or it gave an
  // empty one, which means nothing is left to receive.
  if (!saldo) return (void)zbt::ui::message(kErrorItems);
  if (saldo->recordCount() < 1) return (void)zbt::ui::message(QStringLiteral("No hay Mercancia pendiente de esta Compra"));
  const auto p = PedirParametrosEntrada(ed, s, QStringLiteral("EM"), true, this);
  if (!p) return;
  EntradaPedido e;
  e.TipoDocumento = p->TipoDocumento;
  e.Bodega = p->Bodega;
  e.Sucursal = p->Sucursal;
  e.Contenedor = p->Contenedor;
  e.Importada = true;
  e.ConItem = s.CodTipoEmpresa == 2;
  e.DocumentoOrigen = Botones->IdRS.toString();
  const RecordsetPtr compra = Botones->ConjuntoDatos();
  // The column's presence decides, not its content: where Proveedor exists it is used even when
  // empty, and CodTercero serves only recordsets without that column.
  e.Tercero = compra->value(compra->fieldIndex(u"Proveedor") >= 0 ? u"Proveedor" : u"CodTercero").toString();
  e.Lineas = Lineas(saldo, true);
  // Reports progress in the status bar while the lines are written, as in "Item 3 de 12".
  const ResultadoEntrada r = GrabarEntradaPedido(ed, s, e, [](int k, int n) {
    MensajeEstado(QStringLiteral("Item ") + QString::number(k) + QStringLiteral(" de ") + QString::number(n), 1);
  });
  if (r.Falla == FallaEntrada::Ninguna)
    return (void)zbt::ui::message(QStringLiteral("Se Generó correctamente el documento: ") + e.TipoDocumento +
                                  QStringLiteral(" # ") + r.NumeroDoc);
  if (r.Falla == FallaEntrada::Encabezado)
    return (void)zbt::ui::message(QStringLiteral("No se pudo generar el documento\r\n") + ed.LastErrorDesc());
  if (r.Falla == FallaEntrada::Linea) {
    const QString cod = e.Lineas[std::size_t(r.Linea - 1)].CodProducto.toString();
    return (void)zbt::ui::message(QStringLiteral("No se pudo insertar el Item No. ") + QString::number(r.Linea) +
                                  QStringLiteral(" (") + cod + QStringLiteral(") en el pedido, el proceso ha sido cancelado"));
  }
  zbt::ui::message(TextoFallaComun(r, e.TipoDocumento));
}
