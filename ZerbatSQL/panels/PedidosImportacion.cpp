// The order base refreshed from the imports, and the purchase order of one
// supplier.
#include "ZerbatSQL/panels/PedidosImportacion.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/panels/ComunPaneles.h"
#include "ZerbatSQL/panels/NumeroDocumento.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"

using zbt::ado::Literal;
using zbt::ado::ZbtADO;

namespace {

// The products that handle stock, are active and not on clearance, and have
// no row in the order base yet.
const QString kAgregarFaltantes = QStringLiteral(
    "INSERT INTO basepedidos (CodProducto, Sugerido, PedidoTmp, UndEmp, CostoUC, GastoUC, FechaUC, ProveedorUC, Estado) "
    "SELECT p.IdProd, 0, 0, p.UndEmpaque, p.CostoIMP, p.Gasto, NULL, '', 'NORMAL' "
    "FROM (productos p JOIN categorias c ON p.Categoria = c.IdCategoria) "
    "LEFT JOIN basepedidos b ON b.CodProducto = p.IdProd "
    "WHERE IFNULL(p.Activo, 0) <> 0 AND IFNULL(p.Remate, 0) = 0 AND IFNULL(c.ManejaExistencias, 0) <> 0 "
    "AND b.CodProducto IS NULL");

// The items of one import document, in the document's user variables: a
// warehouse receipt's own items, or an import's through the entries that
// came from it; each with the value per cubic measure of its container.
const QString kItemsEB = QStringLiteral(
    "SELECT e.*, c.VrCmCub FROM (itemsentradas e JOIN documentossalida ds ON ds.DocumentoOrigen = e.DocRelacionado) "
    "JOIN contenedores c ON c.Salida = ds.Contenedor WHERE e.DocRelacionado = @IdDoc ORDER BY e.Orden");
const QString kItemsIM = QStringLiteral(
    "SELECT em.Contenedor ContenedorEM, e.*, c.VrCmCub FROM ((documentosentrada im JOIN documentosentrada em "
    "ON em.DocumentoOrigen = im.IdDocEnt) JOIN itemsentradas e ON e.DocRelacionado = em.IdDocEnt) "
    "JOIN contenedores c ON c.Salida = em.Contenedor WHERE im.IdDocEnt = @IdDoc ORDER BY e.Orden");

QString ActualizarDesde(const QString& items) {
  return QStringLiteral("UPDATE basepedidos m JOIN (") + items +
         QStringLiteral(") i ON m.CodProducto = i.CodProducto SET m.UndEmp = i.UndEmp, m.CostoUC = i.CostoUS, "
                        "m.GastoUC = (i.M1 * i.M2 * i.M3) / i.UndEmp * i.VrCmCub, m.FechaUC = @Fecha, "
                        "m.ProveedorUC = @Proveedor");
}

// The products to order: of origin IMP with boxes to order, whose supplier
// is a known third party.
const QString kDesdePedido = QStringLiteral(
    "FROM (basepedidos b JOIN terceros t ON b.ProveedorUC = t.IdTercero) JOIN productos p ON p.IdProd = b.CodProducto "
    "WHERE p.Origen = 'IMP' AND b.PedidoTmp > 0");

// One purchase order: the message that tells why it was not generated is
// chosen where it fails, and shown once the transaction is rolled back.
struct Pedido {
  QString proveedor;
  zbt::recordset::RecordsetPtr items;
  QString fallo;
};

bool EscribirPedido(ZbtADO& ed, const Sesion& s, Pedido& p) {
  p.fallo = QStringLiteral("No se pudo generar el documento de Pedido");
  QString id;
  if (!ed.NuevoDoc(p.proveedor, id, QStringLiteral("documentosentrada"), s.PrefijoDocumentos)) return false;
  const long orden = ed.TablaConsec(QStringLiteral("documentosentrada"));
  if (orden <= 0) return false;
  const QString numero = NumeroDocumento(ed, s, QStringLiteral("PP"));
  if (numero.isEmpty()) {
    p.fallo = QStringLiteral("Ocurrió un Error generando NuevoComprobante");
    return false;
  }
  zbt::ado::FormaLiteral barra;
  barra.separadorFecha = u'/';
  if (!ed.ExecuteSQL(QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Puesto, "
                                    "CodTercero, Orden, Estado) VALUES (%1, 'PP', %2, %3, 1, %4, %5, 'PEDIDO')")
                         .arg(Literal(id), Literal(numero), zbt::ado::LiteralFecha(s.FechaPrograma, barra),
                              Literal(p.proveedor), QString::number(orden))))
    return false;
  const auto& rs = p.items;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    const long n = ed.TablaConsec(QStringLiteral("itemsentradas"));
    if (n == 0 && ed.LastErrorNumber() > 0) {
      p.fallo = QString::number(ed.LastErrorNumber()) + QStringLiteral(": ") + ed.LastErrorDesc();
      return false;
    }
    const QString cod = rs->value(u"CodProducto").toString();
    p.fallo = QStringLiteral("No se pudo insertar un Item en el pedido, el proceso ha sido cancelado");
    if (!ed.ExecuteSQL(QStringLiteral("INSERT INTO itemsentradas (DocRelacionado, CodProducto, Sugerido, CantCajas, "
                                      "UndEmp, CostoUS, IdEntrada, Orden) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                           .arg(Literal(id), Literal(cod), Literal(rs->value(u"Sugerido")),
                                Literal(rs->value(u"PedidoTmp")), Literal(rs->value(u"UndEmp")),
                                Literal(rs->value(u"Costo")), Literal(id + u'-' + QString::number(n)),
                                QString::number(n))))
      return false;
    // A reset the server refuses leaves the row to be ordered again; one
    // that lost the transaction ends it.
    ed.ExecuteSQL(QStringLiteral("UPDATE basepedidos SET Sugerido = 0, PedidoTmp = 0, Orden = 0, Estado = 'PEDIDO' "
                                 "WHERE CodProducto = %1")
                      .arg(Literal(cod)));
    if (ed.TransaccionPerdida()) return false;
  }
  p.fallo = QStringLiteral("El pedido no se generó: ");
  return true;
}

}  // namespace

void cmdActualizarPI_Click(frmMaestro& v) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  if (!ed) return;
  const auto docs = ed->OpenRS(QStringLiteral("SELECT TipoDocumento, IdDocEnt IdDoc, Fecha FROM documentosentrada "
                                              "WHERE TipoDocumento IN ('IM', 'EB') ORDER BY Fecha, Orden"));
  if (!docs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error accediedo a la tabla << documentosentrada >>"));
    return;
  }
  if (docs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No hay Compras Importadas"));
    return;
  }
  zbt::ui::CursorEspera espera;
  if (!ed->ExecuteSQL(kAgregarFaltantes)) {
    zbt::ui::message(QStringLiteral("No se pudo actualizar la base de pedidos: ") + ed->LastErrorDesc());
    return;
  }
  // The document's values travel in user variables of the connection, so
  // both statements of a document run on this one environment. A document
  // the server refuses is named with its reason, and the others go on.
  QStringList fallidos;
  for (docs->moveFirst(); !docs->eof(); docs->moveNext()) {
    const QString id = docs->value(u"IdDoc").toString();
    const bool eb = docs->value(u"TipoDocumento").toString().trimmed().toUpper() == QLatin1String("EB");
    if (ed->ExecuteSQL(QStringLiteral("SELECT IdDocEnt, Fecha, IF(TipoDocumento = 'EB', Tercero2, CodTercero) "
                                      "INTO @IdDoc, @Fecha, @Proveedor FROM documentosentrada WHERE IdDocEnt = %1")
                           .arg(Literal(id))) &&
        ed->ExecuteSQL(ActualizarDesde(eb ? kItemsEB : kItemsIM)))
      continue;
    fallidos << id + QStringLiteral(": ") + ed->LastErrorDesc();
  }
  if (fallidos.isEmpty()) {
    zbt::ui::message(QStringLiteral("Proceso terminado"));
    return;
  }
  const bool ninguno = fallidos.size() == docs->recordCount();
  zbt::ui::message((ninguno ? QStringLiteral("No se pudo actualizar la base de pedidos con ninguna compra importada:")
                            : QStringLiteral("Proceso terminado, pero estas compras importadas no actualizaron la base de pedidos:")) +
                   kSalto + fallidos.join(kSalto));
}

void cmdGenerarPP_Click(frmMaestro& v) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  if (!ed || !v.Contexto().sesion) return;
  const QString sqlProveedores = QStringLiteral("SELECT b.ProveedorUC, t.Nombre, COUNT(b.CodProducto) Items ") +
                                 kDesdePedido + QStringLiteral(" GROUP BY b.ProveedorUC ORDER BY t.Nombre");
  if (Programa().EnDepuracion) MostrarTexto(sqlProveedores);
  OrigenLista origen;
  origen.RsLista = ed->OpenRS(sqlProveedores);
  if (!origen.RsLista || origen.RsLista->recordCount() == 0) return;
  EleccionLista eleccion;
  if (!ElegirDeLista(*ed, QStringLiteral("1000; 6000; 1800"), QString(), 1, origen, eleccion)) return;
  Pedido p;
  p.proveedor = eleccion.ValorDev;
  p.items = ed->OpenRS(QStringLiteral("SELECT b.CodProducto, b.Sugerido, b.PedidoTmp, b.UndEmp, "
                                      "IF(ISNULL(CostoEC) OR CostoEC = 0, CostoUC, CostoEC) Costo ") +
                       kDesdePedido + QStringLiteral(" AND b.ProveedorUC = %1").arg(Literal(p.proveedor)) +
                       QStringLiteral(" ORDER BY b.Orden, p.NomProd, p.Marca, p.Referencia"));
  if (!p.items) {
    zbt::ui::message(QStringLiteral("No se pudo consultar el Pedido Temporal"));
    return;
  }
  if (p.items->recordCount() == 0) return;
  const QString sinTransaccion = QStringLiteral("No se pudo iniciar una transaccion, el pedido no se genero");
  // A transaction someone else left open is not this order's to commit.
  if (ed->TransaccionIniciada()) {
    zbt::ui::message(sinTransaccion);
    return;
  }
  zbt::ui::CursorEspera espera;
  p.fallo = sinTransaccion;
  if (zbt::ado::GuardarTodoOnada(*ed, [&] { return EscribirPedido(*ed, *v.Contexto().sesion, p); })) {
    zbt::ui::message(QStringLiteral("El pedido se Generó Correctamente"));
    return;
  }
  // A commit the server refused is told with its reason.
  if (p.fallo.endsWith(QLatin1String(": "))) p.fallo += ed->LastErrorDesc();
  zbt::ui::message(p.fallo);
}
