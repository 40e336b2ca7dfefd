// "Nueva FV" of the import-invoicing window: the selected brand's goods still
// available written as sales documents, MaxItems items each.
#include <QTreeWidget>

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/FacturaMarca.h"
#include "ZerbatSQL/containers/SentenciasMarca.h"
#include "ZerbatSQL/containers/frmFacturacionEsp.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"

using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;
using zbt::recordset::RecordsetPtr;

namespace {

// Turns the pending goods of the selected brand into one or more sales documents. cmdNuevo_Click
// checks that goods are left, asks about documents already issued, collects the parameters through
// the authorization step, and reads the goods again for the chosen share. The items are then cut
// into blocks, and EscribirFacturaMarca is called once per block. No document is written before
// the parameters and rows have passed their checks. A failure stops the run, and its message lists
// the documents created until then.
const QString kCrLf = QStringLiteral("\r\n");

void Aviso(const QString& texto) { zbt::ui::message(texto); }

// An empty entry falls back to the proposed value, so clearing a field in the dialog restores its
// proposal: a cleared MaxItems reads as 0.
QVariant Valor(zbt::basic::ZbtParametros& prm, const char* nombre) {
  const auto& p = prm.Item(QString::fromLatin1(nombre));
  return p.Valor().isNull() || p.Valor().toString().isEmpty() ? p.ValorPred() : p.Valor();
}
QString TextoDe(zbt::basic::ZbtParametros& prm, const char* nombre) { return Valor(prm, nombre).toString().trimmed(); }

// Tells the user and returns false when the value is no whole number or lies out of range, so a
// caller only has to stop. A FormaPago of 256 is refused with the limits 0 and 255.
bool EnteroDe(zbt::basic::ZbtParametros& prm, const char* nombre, int minimo, int maximo, int& valor) {
  bool ok = false;
  valor = CantidadEntera(Valor(prm, nombre)).toInt(&ok);
  if (ok && valor >= minimo && valor <= maximo) return true;
  Aviso(QStringLiteral("El valor de %1 debe ser un número entre %2 y %3").arg(QString::fromLatin1(nombre)).arg(minimo).arg(maximo));
  return false;
}

// The brand's goods for the share; a failure is told with the server's reason.
RecordsetPtr Disponibles(zbt::ado::ZbtADO& ed, EstadoFacturacion& estado, const QString& marca, const QString& porcentaje) {
  const RecordsetPtr rs =
      ed.OpenRS(SentenciaDef(estado, QStringLiteral("STRDISPMARCA"), ValoresMarca{estado.SalidaActiva, marca, false, porcentaje}), 1, 3);
  if (!rs) {
    Aviso(QStringLiteral("Ocurrio el error %1: ").arg(ed.LastErrorNumber()) + ed.LastErrorDesc());
    return {};
  }
  // An empty result is told here and returned as null, so callers need a single test for both
  // failure and nothing to invoice.
  if (rs->recordCount() == 0) {
    Aviso(QStringLiteral("No hay Mcia pendiente por Facturar"));
    return {};
  }
  return rs;
}

// The nine document parameters, in the order the dialog shows them.
void ParametrosFactura(zbt::basic::ZbtParametros& prm, const Sesion& s, const QString& cliente, const QString& salida) {
  // The names given here are the keys cmdNuevo_Click reads back later; renaming one means changing
  // its reader too.
  prm.Add(QStringLiteral("TipoDocumento"), QStringLiteral("TEXTO"), QStringLiteral("UCASE"), QStringLiteral("FV"),
          QStringLiteral("comprobantes"));
  prm.Add(QStringLiteral("NumeroDoc"), QStringLiteral("TEXTO"), QStringLiteral("UCASE"));
  prm.Add(QStringLiteral("Fecha"), QStringLiteral("FECHA"), QStringLiteral("DD/MMM/YYYY"), s.FechaPrograma);
  prm.Add(QStringLiteral("Cliente"), QStringLiteral("TEXTO"), QString(), cliente, QStringLiteral("06_terceros1"));
  prm.Add(QStringLiteral("FormaPago"), QStringLiteral("NUMERO"), QString(), 2, QStringLiteral("formaspago"));
  prm.Add(QStringLiteral("BodegaDestino"), QStringLiteral("NUMERO"), QString(), int(s.PuestoActivo), QStringLiteral("puestos"));
  // The container is not read back from the parameters: the document takes it from the session
  // value held in cmdNuevo_Click.
  prm.Add(QStringLiteral("Contenedor"), QStringLiteral("TEXTO"), QString(), QString(), QStringLiteral("v_contenedores_proceso"),
          salida, true);
  prm.Add(QStringLiteral("PorcentajeCant"), QStringLiteral("NUMERO"), QStringLiteral("PERCENT"), 1);
  prm.Add(QStringLiteral("MaxItems"), QStringLiteral("NUMERO"), QString(), 0);
}

}  // namespace

void frmFacturacionEsp::cmdNuevo_Click() {
  if (!contexto_.ED) return;
  zbt::ado::ZbtADO& ed = *contexto_.ED;
  const Sesion& s = *contexto_.sesion;
  QTreeWidgetItem* elegida = LstMarcas_->currentItem();
  if (!elegida) return Aviso(QStringLiteral("Seleccione primero una Marca de la lista"));
  const QString marca = elegida->text(0);
  const QString salida = Estado().SalidaActiva;
  // This first read uses the whole share and drops the rows; it only spares the user the questions
  // when nothing is left to invoice.
  if (!Disponibles(ed, Estado(), marca, QStringLiteral("1"))) return;
  if (marca.trimmed().isEmpty()) return;
  QString cliente = ed.ObtenerDato(QStringLiteral("terceros"), QStringLiteral("IdTercero"), marca, QStringLiteral("IdTercero"),
                                   QStringLiteral("'"), QStringLiteral("CV"))
                        .toString();
  // A lookup that answers with the text ERROR must not be proposed as a customer, so CV takes its
  // place.
  if (cliente.compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0) cliente = QStringLiteral("CV");
  zbt::basic::ZbtParametros prm;
  ParametrosFactura(prm, s, cliente, salida);

  // Earlier documents are searched by container and customer, the brand code being taken as the
  // customer's IdTercero.
  const RecordsetPtr antes = ed.OpenRS(
      QStringLiteral("SELECT IdDocSal, TipoDocumento, NumeroDoc, Fecha FROM documentossalida d JOIN terceros t ON d.CodTercero = "
                     "t.Idtercero WHERE Contenedor = ") +
          ValorSQL(salida) + QStringLiteral(" AND t.IdTercero = ") + ValorSQL(marca),
      1, 3);
  if (!antes) return Aviso(QStringLiteral("Ocurrio un error inesperado"));
  if (antes->recordCount() > 0) {
    QStringList l;
    for (Recordset& r : zbt::recordset::eachRow(*antes))
      l << r.value(QStringLiteral("TipoDocumento")).toString() + QStringLiteral(": ") + r.value(QStringLiteral("NumeroDoc")).toString() +
               QStringLiteral("   Fecha: ") + zbt::vb::formatDate(r.value(QStringLiteral("Fecha")).toDateTime(), QStringLiteral("DD/MM/YYYY"));
    if (zbt::ui::message(QStringLiteral("Ya se generaron los siguientes documentos para este Contenedor del Cliente << ") + marca +
                             QStringLiteral(" >>: ") + kCrLf + l.join(kCrLf) + kCrLf +
                             QStringLiteral("¿Desea Generar otra Factura de Venta?"),
                         zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) != zbt::ui::Answer::Yes)
      return;
  }

  // The parameters are passed by pointer and hold the user's entries only after this call, so
  // everything below must read them after it.
  if (!AutorizarProcedimiento(s, QStringLiteral("07_100"), 5, {}, {}, {}, QStringLiteral("BD"), &prm)) return;
  DatosFactura d;
  d.tipo = TextoDe(prm, "TipoDocumento").toUpper();
  if (!TipoVentaValido(d.tipo)) return Aviso(QStringLiteral("El tipo de documento digitado no es válido"));
  const QVariant fecha = Valor(prm, "Fecha");
  // A value that converts to a date and time loses its time part; otherwise a plain date
  // conversion is tried, and the next check catches an invalid result.
  d.fecha = fecha.toDateTime().isValid() ? fecha.toDateTime().date() : fecha.toDate();
  if (!d.fecha.isValid()) return Aviso(QStringLiteral("La Fecha del documento no es válida"));
  d.cliente = TextoDe(prm, "Cliente");
  d.salida = salida;
  int maxItems = 0;
  // The tests stop at the first bad value, so the user gets one message at a time.
  if (!EnteroDe(prm, "FormaPago", 0, 255, d.formaPago) || !EnteroDe(prm, "BodegaDestino", 0, 255, d.bodega) ||
      !EnteroDe(prm, "MaxItems", 0, 32767, maxItems))
    return;
  // Zero stands for no chosen limit. It must be replaced before the loop below, which advances by
  // maxItems and would never end with a step of 0.
  if (maxItems == 0) maxItems = 32000;
  const auto porcentaje = zbt::vb::exactDecimal(Valor(prm, "PorcentajeCant"));
  if (!porcentaje) return Aviso(QStringLiteral("El valor de PorcentajeCant debe ser numérico"));

  zbt::ado::ZbtFuente fuente;
  fuente.setED(&ed);
  fuente.setID(d.tipo);
  const QString primero = TextoDe(prm, "NumeroDoc");
  // Manual numbering needs both a document type that allows it and a typed number. Otherwise
  // numero goes in empty, and the summary shows what EscribirFacturaMarca leaves in it.
  const bool manual = fuente.ConsecutivoManual() && !primero.isEmpty();
  NumeracionManual numeracion(primero);

  // Every row is read and checked before the first document is written.
  const RecordsetPtr filas = Disponibles(ed, Estado(), marca, porcentaje->toString());
  if (!filas) return;
  QString error;
  const std::vector<ItemVenta> items = ItemsDisponibles(*filas, error);
  if (!error.isEmpty()) return Aviso(error);

  QString resumen = QStringLiteral("Se crearon los siguientes documentos: ");
  bool alguno = false;
  setCursor(Qt::BusyCursor);
  // Each pass covers the half-open range from desde to hasta. With 25 items and a maximum of 10,
  // the blocks are 0 to 10, 10 to 20 and 20 to 25, which makes three documents.
  for (std::size_t desde = 0; desde < items.size(); desde += std::size_t(maxItems)) {
    QString numero = manual ? numeracion.Actual() : QString();
    QString motivo;
    const std::size_t hasta = std::min(items.size(), desde + std::size_t(maxItems));
    if (!EscribirFacturaMarca(ed, s, d, items, desde, hasta, numero, motivo, [](const QString& t) { MensajeEstado(t); })) {
      // The busy cursor is removed before the message, because the user has to answer it.
      unsetCursor();
      Aviso(QStringLiteral("No se pudo crear el documento %1; no se escribió nada de él.").arg(d.tipo) + kCrLf +
            (motivo.isEmpty() ? ed.LastErrorDesc() : motivo) +
            (alguno ? kCrLf + kCrLf + resumen : kCrLf + QStringLiteral("No se creó ningún documento.")));
      return;
    }
    // The manual number moves on only after its document was written, ready for the next block.
    if (manual) numeracion.Avanzar();
    resumen += kCrLf + d.tipo + QStringLiteral(": ") + numero;
    alguno = true;
  }
  unsetCursor();
  Aviso(resumen);
}
