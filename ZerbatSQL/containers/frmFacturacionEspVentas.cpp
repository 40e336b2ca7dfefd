// The purchase and the sales steps of the import-invoicing window: the
// purchase of a container, the preparation of its sales by customer brand,
// the brand's goods and documents, and the new sales documents per brand.
#include <QTabWidget>
#include <QTreeWidget>

#include "ZerbatSQL/containers/CompraImportacion.h"
#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/FacturaMarca.h"
#include "ZerbatSQL/containers/SentenciasMarca.h"
#include "ZerbatSQL/containers/TablaFacturacion.h"
#include "ZerbatSQL/containers/frmFacturacionEsp.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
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

// Writes the purchase document of a container and prepares its sales by customer brand. Both steps
// let the user choose the container and compare its brands with the third parties through
// ConsultarMarcas, starting again when that call had to create the table. cmdCompra_Click then
// validates parameters and rows and writes one document, while cmdVenta_Click only fills the brand
// list and the grid. Clicking a brand loads its goods and RsFacturas, and clicking a document
// moves the current row of that recordset, which other steps share.
const QString kCrLf = QStringLiteral("\r\n");
// This text must equal the literal inside ConsultaMarcas, because the callers recognise missing
// brands by comparing the two.
const QString kNoExiste = QStringLiteral("NO EXISTE");

void Aviso(const QString& texto) { zbt::ui::message(texto); }
bool Si(const QString& texto) {
  return zbt::ui::message(texto, zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) == zbt::ui::Answer::Yes;
}

QString Texto(Recordset& r, const char* campo) { return r.value(QString::fromLatin1(campo)).toString(); }
QString Fecha(const QVariant& v) { return v.isNull() ? QString() : zbt::vb::formatDate(v.toDateTime(), QStringLiteral("DD/MM/YYYY")); }

// The inner query reduces the container's rows to distinct brands, and the left join keeps those
// without a third party. A brand ABC with no match comes back with Codigo ABC and Nit NO EXISTE; a
// null or empty brand gets NO EXISTE as its Codigo.
QString ConsultaMarcas(const QString& salida) {
  return QStringLiteral("SELECT IF(ISNULL(m.MarcaClt) OR m.MarcaClt = '', 'NO EXISTE', m.MarcaClt) Codigo, ") + kCrLf +
         QStringLiteral("       IF(ISNULL(t.IdTercero), 'NO EXISTE', t.IdTercero) Nit,  t.Nombre, t.Apellido, Ciudad ") + kCrLf +
         QStringLiteral("FROM  ") + kCrLf + QStringLiteral("(") + kCrLf +
         QStringLiteral("    SELECT DISTINCTROW MarcaClt  ") + kCrLf +
         QStringLiteral("    FROM `productos_facturacion` WHERE Salida = ") + ValorSQL(salida) + kCrLf +
         QStringLiteral(")m LEFT JOIN terceros t ON t.IdTercero = m.MarcaClt");
}

// The earlier documents of a query as the questions list them.
QString ListaDocumentos(Recordset& rs) {
  QStringList l;
  for (Recordset& r : zbt::recordset::eachRow(rs))
    l << Texto(r, "TipoDocumento") + QStringLiteral(": ") + Texto(r, "NumeroDoc") + QStringLiteral("   Fecha: ") +
             Fecha(r.value(QStringLiteral("Fecha")));
  return l.join(kCrLf);
}

// A value the user left as proposed is the proposal.
QVariant Valor(zbt::basic::ZbtParametros& prm, const char* nombre) {
  const auto& p = prm.Item(QString::fromLatin1(nombre));
  return p.Valor().isNull() || p.Valor().toString().isEmpty() ? p.ValorPred() : p.Valor();
}
QString TextoDe(zbt::basic::ZbtParametros& prm, const char* nombre) { return Valor(prm, nombre).toString().trimmed(); }
// Drops the time part when the value has one. The result can be an invalid date, so the caller has
// to check it.
QDate FechaDe(zbt::basic::ZbtParametros& prm, const char* nombre) {
  const QVariant v = Valor(prm, nombre);
  return v.canConvert<QDateTime>() && v.toDateTime().isValid() ? v.toDateTime().date() : v.toDate();
}
// A whole number between the limits (a fraction rounded as the program
// rounds, halves to even); told and false when it is none.
bool EnteroDe(zbt::basic::ZbtParametros& prm, const char* nombre, int minimo, int maximo, int& valor) {
  // With the limits 0 and 255, an entry of 2.5 becomes 2 and is accepted, while 255.5 becomes 256
  // and is refused.
  bool ok = false;
  valor = CantidadEntera(Valor(prm, nombre)).toInt(&ok);
  if (ok && valor >= minimo && valor <= maximo) return true;
  Aviso(QStringLiteral("El valor de %1 debe ser un número entre %2 y %3").arg(QString::fromLatin1(nombre)).arg(minimo).arg(maximo));
  return false;
}

// Replaces the list's contents with one item per row. The tree owns the added items, and clear()
// deletes the earlier ones.
void Llenar(QTreeWidget* lista, Recordset& rs, const std::function<QStringList(Recordset&)>& columnas) {
  lista->clear();
  for (Recordset& r : zbt::recordset::eachRow(rs)) lista->addTopLevelItem(new QTreeWidgetItem(columnas(r)));
}

}  // namespace

// The brand query; on failure the table is created when missing (the caller
// then starts again) or the user is told; a sales preparation ends when the
// table could not be created.
RecordsetPtr frmFacturacionEsp::ConsultarMarcas(bool venta, bool& reiniciar, bool& terminar) {
  zbt::ado::ZbtADO& ed = *contexto_.ED;
  // Both flags are reset on every call: the callers loop on reiniciar, and a value left from the
  // previous round would repeat the loop.
  reiniciar = terminar = false;
  if (RecordsetPtr rs = ed.OpenRS(ConsultaMarcas(Estado().SalidaActiva), 1, 3)) return rs;
  // When the table is there, the query failed for another reason and creating the table would not
  // help, so this is only told.
  if (ed.ExisteTabla(kTablaFacturacion)) {
    Aviso(QStringLiteral("Ocurrio un error consultando << productos_facturacion >>"));
  } else if (ScriptActualizacion(ed)) {
    reiniciar = true;
  } else if (venta) {
    Aviso(QStringLiteral("Ocurrió el error %1: ").arg(ed.LastErrorNumber()) + ed.LastErrorDesc());
    // Only the sales step is told to end; the purchase goes on with no brands and stops at reading
    // the rows if that fails too.
    terminar = true;
  } else {
    Aviso(QStringLiteral("Ocurrio un error Creando << productos_facturacion >>"));
  }
  return {};
}

bool frmFacturacionEsp::CargarFilasSalida(RecordsetPtr& filas) {
  filas = contexto_.ED->OpenRS(
      QStringLiteral("SELECT * FROM `productos_facturacion` WHERE Salida = ") + ValorSQL(Estado().SalidaActiva) +
          QStringLiteral(" ORDER BY IdItem"),
      1, 3);
  if (!filas) {
    Aviso(QStringLiteral("Ocurrio un error consultando Clientes"));
    return false;
  }
  // A container without rows gives false with no message, and the grid keeps what it showed
  // before.
  if (filas->recordCount() == 0) return false;
  RejillaDoc_->setVisible(true);
  // The grid is bound to the same recordset the caller receives, so the purchase checks and writes
  // the rows the user sees.
  RsRejillaDoc = filas;
  ActualizarRejilla();
  return true;
}

void frmFacturacionEsp::cmdCompra_Click() {
  if (!contexto_.ED) return;
  zbt::ado::ZbtADO& ed = *contexto_.ED;
  const Sesion& s = *contexto_.sesion;
  // Starting with true makes the loop run at least once; it repeats, dialog included, only after
  // the missing table was created.
  bool reiniciar = true, terminar = false;
  RecordsetPtr marcas;
  while (reiniciar) {
    ElegirSalida();
    marcas = ConsultarMarcas(false, reiniciar, terminar);
  }
  if (marcas) {
    QStringList faltan;
    bool sinMarca = false;
    for (Recordset& r : zbt::recordset::eachRow(*marcas)) {
      sinMarca = sinMarca || Texto(r, "Codigo") == kNoExiste;
      // An item without a brand normally has no third party either, so it lands in this list as NO
      // EXISTE and stops the purchase too.
      if (Texto(r, "Nit") == kNoExiste) faltan << Texto(r, "Codigo");
    }
    if (sinMarca) Aviso(QStringLiteral("Hay Items sin Marca de Cliente"));
    // Unknown brands end the purchase here, whereas cmdVenta_Click only warns about them.
    if (!faltan.isEmpty()) {
      Aviso(QStringLiteral("Las Siguientes Marcas no Existen: ") + kCrLf + faltan.join(kCrLf));
      return;
    }
  }
  RecordsetPtr filas;
  if (!CargarFilasSalida(filas)) return;
  tabs_->setCurrentIndex(0);
  const QString salida = Estado().SalidaActiva;

  zbt::basic::ZbtParametros prm;
  // As in the sales step, the names are the keys read back below. Contenedor is the exception: the
  // purchase is written for salida, whatever that parameter holds.
  prm.Add(QStringLiteral("TipoDocumento"), QStringLiteral("TEXTO"), QStringLiteral("UCASE"), QStringLiteral("IM"));
  prm.Add(QStringLiteral("Fecha"), QStringLiteral("FECHA"), QStringLiteral("DD/MMM/YYYY"), s.FechaPrograma);
  prm.Add(QStringLiteral("Proveedor"), QStringLiteral("TEXTO"), QString(), QStringLiteral("*"), QStringLiteral("06_terceros2"));
  prm.Add(QStringLiteral("FormaPago"), QStringLiteral("NUMERO"), QString(), 1, QStringLiteral("formaspago"));
  prm.Add(QStringLiteral("BodegaDestino"), QStringLiteral("NUMERO"), QString(), int(s.PuestoActivo), QStringLiteral("puestos"));
  prm.Add(QStringLiteral("Contenedor"), QStringLiteral("TEXTO"), QString(), QString(), QStringLiteral("v_contenedores_proceso"),
          salida, true);

  // The search goes by container alone, so earlier entry documents of any type are listed in the
  // question.
  const RecordsetPtr antes = ed.OpenRS(
      QStringLiteral("SELECT IdDocEnt, TipoDocumento, NumeroDoc, Fecha FROM documentosentrada WHERE Contenedor = ") +
          ValorSQL(salida),
      1, 3);
  if (!antes) Aviso(QStringLiteral("Ocurrio un error inesperado"));
  else if (antes->recordCount() > 0 &&
           !Si(QStringLiteral("Ya se generaron los siguientes documentos para este Contenedor: ") + kCrLf + ListaDocumentos(*antes) +
               kCrLf + QStringLiteral("¿Desea Generar otra Compra?")))
    return;

  if (!AutorizarProcedimiento(s, QStringLiteral("07_110"), 5, {}, {}, {}, QStringLiteral("BD"), &prm)) return;
  DatosCompra d;
  d.tipo = TextoDe(prm, "TipoDocumento").toUpper();
  d.fecha = FechaDe(prm, "Fecha");
  d.proveedor = TextoDe(prm, "Proveedor");
  // An empty entry never gets here as empty, because Valor replaces it with the proposed asterisk;
  // this catches an entry made only of spaces.
  if (d.proveedor.isEmpty()) return Aviso(QStringLiteral("Debe indicar el Proveedor de la compra"));
  if (!d.fecha.isValid()) return Aviso(QStringLiteral("La Fecha de la compra no es válida"));
  if (!EnteroDe(prm, "FormaPago", 0, 255, d.formaPago) || !EnteroDe(prm, "BodegaDestino", 0, 255, d.bodega)) return;
  // The row check needs the document type, so it follows the parameters, and it comes before the
  // write so that a bad row stops the purchase with nothing created.
  if (const QString error = RevisarFilasCompra(*filas, d.tipo); !error.isEmpty()) return Aviso(error);

  QString numero, motivo;
  setCursor(Qt::BusyCursor);
  // The call hands back the number in numero or the reason in motivo; when no reason is given, the
  // message below uses the connection's last error.
  const bool hecho = EscribirCompra(ed, s, salida, *filas, d, numero, motivo, [](const QString& t) { MensajeEstado(t); });
  unsetCursor();
  if (!hecho)
    return Aviso(QStringLiteral("No se pudo crear el documento de compra; no se escribió nada.") + kCrLf +
                 (motivo.isEmpty() ? ed.LastErrorDesc() : motivo));
  Aviso(QStringLiteral("Se ha creado el documento [") + d.tipo + QStringLiteral(": ") + numero + QStringLiteral("] "));
}

void frmFacturacionEsp::cmdVenta_Click() {
  if (!contexto_.ED) return;
  bool reiniciar = true, terminar = false;
  RecordsetPtr marcas;
  while (reiniciar) {
    bool aceptada = false;
    ElegirSalida(&aceptada);
    // The lists and RsFacturas belong to the previous container, so they are emptied together, but
    // only when the user accepted the dialog; after a cancel they stay.
    if (aceptada) {
      for (QTreeWidget* l : {LstMarcas_, LstPrivAsig_, LstFV_}) l->clear();
      RsFacturas.reset();
    }
    marcas = ConsultarMarcas(true, reiniciar, terminar);
  }
  // This ends the step only when the table could not be created. After any other failed brand
  // query, the container's rows are still tried below.
  if (terminar) return;
  if (marcas && marcas->recordCount() > 0) {
    Llenar(LstMarcas_, *marcas, [](Recordset& r) { return QStringList{Texto(r, "Codigo")}; });
    QStringList faltan;
    bool sinMarca = false;
    for (Recordset& r : zbt::recordset::eachRow(*marcas)) {
      sinMarca = sinMarca || Texto(r, "Codigo") == kNoExiste;
      if (Texto(r, "Nit") == kNoExiste) faltan << Texto(r, "Codigo");
    }
    if (sinMarca) Aviso(QStringLiteral("Hay Items sin Marca de Cliente"));
    // Missing brands are only reported, and the rows are still loaded, so the user can see which
    // items they concern.
    if (!faltan.isEmpty()) Aviso(QStringLiteral("Las Siguientes Marcas no Existen: ") + kCrLf + faltan.join(kCrLf));
  }
  RecordsetPtr filas;
  CargarFilasSalida(filas);
}

// Loads the brand's goods first and its documents second, each with its own stored statement for
// the active container. When the first query fails, the documents of the earlier brand stay in
// place.
void frmFacturacionEsp::LstMarcas_ItemClick(const QString& marca) {
  zbt::ado::ZbtADO& ed = *contexto_.ED;
  const QString salida = Estado().SalidaActiva;
  const RecordsetPtr bienes = ed.OpenRS(SentenciaDef(Estado(), QStringLiteral("STRDISPMARCA"), ValoresMarca{salida, marca, true}), 1, 3);
  if (!bienes) return Aviso(QStringLiteral("Ocurrio un error consultando Clientes"));
  if (bienes->recordCount() > 0)
    Llenar(LstPrivAsig_, *bienes, [](Recordset& r) { return QStringList{Texto(r, "IdItem")}; });
  // RsFacturas is a member because the document list, LstFV_ItemClick and the printing all work on
  // it. A failed query leaves it null, and clicks on the list then do nothing.
  RsFacturas = ed.OpenRS(SentenciaDef(Estado(), QStringLiteral("STRFACVEN"), ValoresMarca{salida, marca}), 1, 3);
  if (!RsFacturas) return Aviso(QStringLiteral("Ocurrio un error consultando Facturas"));
  Llenar(LstFV_, *RsFacturas, [](Recordset& r) {
    return QStringList{Texto(r, "Documento"), Fecha(r.value(QStringLiteral("Fecha"))), Texto(r, "Cliente").trimmed()};
  });
  // Filling the list walked through the rows, so the current row is set back to the first
  // document.
  if (RsFacturas->recordCount() > 0) RsFacturas->moveFirst();
}

void frmFacturacionEsp::LstFV_ItemClick(int indice) {
  // The index counts from 1 and matches the list order, because the list was filled from this
  // recordset. With three documents, 1 to 3 move the current row, while 0 and 4 are ignored.
  if (RsFacturas && indice >= 1 && indice <= RsFacturas->recordCount()) RsFacturas->setAbsolutePosition(indice);
}
