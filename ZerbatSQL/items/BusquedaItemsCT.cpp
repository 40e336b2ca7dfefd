// The code box of the counter-sales item dialog: a code typed or scanned
// looked up (EstaEnLista), the product's stock per point and the customer's
// credit shown (MostrarExistencias), and the search list over the typed words.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

using zbt::vb::Currency;
using zbt::vb::Format;

// The lookup may replace the code it is given with the product's internal code, so a caller with a
// constant string works on a copy here. The replacement then reaches that caller only through
// txtCodigo.
bool FrmItemsCT::EstaEnLista(const QString& Codigo, const QString&) {
  QString codigo = Codigo;
  return EstaEnLista(codigo);
}

// Codigo is both input and output: with the reader on it comes back as the internal code.
// GramosUndCom is set before the product is read, so it changes even when LeerProducto then finds
// nothing.
bool FrmItemsCT::EstaEnLista(QString& Codigo) {
  zbt::ui::CursorEspera espera;
  if (Codigo.isEmpty()) return false;
  // This must come first with a reader, because the two calls below expect the internal code and a
  // scan may hold the maker's one.
  if (UsarLector > 0 && !CodigoDeBarras(Codigo)) return false;
  GramosUndCom = GramosUnidadComercial(ED(), Codigo);
  return LeerProducto(Codigo);
}

// The barcode step: the code typed or scanned is taken as the internal code
// or a maker's code; false when it names no product, or several (the user
// picks one from the list, which then goes to the code box).
bool FrmItemsCT::CodigoDeBarras(QString& Codigo) {
  // One statement matches the text as the internal code and as a maker's code.
  const auto rs = ProductosPorCodigoBarras(ED(), Codigo);
  ConsultaDeBarras(rs);
  if (rs && rs->recordCount() == 0) return false;
  if (rs && rs->recordCount() == 1) {
    rs->moveFirst();
    Codigo = rs->value(u"IdProd").toString();
    txtCodigo->setText(Codigo);
  } else if (rs) {
    zbt::ui::message(QStringLiteral("Hay mas de 1 Articulo con el Mismo Codigo del Fabricante"));
    OrigenLista origen;
    origen.RsLista = rs;
    EleccionLista eleccion;
    if (ElegirDeLista(ED(), QStringLiteral("1200, 40000, 1800"), QString(), 1, origen, eleccion)) {
      Codigo = eleccion.ValorDev;
      txtCodigo->setText(Codigo);
    }
    // False even after a pick: EstaEnLista reports the code as not found, and EnterCodigo goes on
    // to the search list with the text now in the code box.
    return false;
  }
  // Reached with one match, Codigo now being the internal code, or with no recordset, in which
  // case the text goes on unchanged to the product lookup.
  return true;
}

// Loads the dialog's product state from one view row. A view that does not open is told to the
// user, a missing row is not. Both exits come before the first assignment, so a failed lookup
// leaves the previous product's price, VAT and stock in place.
bool FrmItemsCT::LeerProducto(const QString& Codigo) {
  const ConsultaVista consulta = LeerVistaProducto(Vistas(), ED(), SecCfg ? SecCfg->VistaVal : QString(), Codigo, TC);
  if (!consulta.abierta) {
    zbt::ui::message(QStringLiteral("No se pudo Abrir el DataSet para calcular Existencias Globales << 03ExistenciasGlbVentasCodigo >>"));
    return false;
  }
  if (!consulta.fila) return false;
  const FilaProducto& f = *consulta.fila;
  Origen = f.Origen;
  PrecioCos = f.CostoVal;
  // A rate that is present becomes 0 when the company's regime is SIMPLIFICADO: 19 gives 0 there
  // and 19 elsewhere. A missing rate takes the ValorOAviso path with 0 as its default, whatever
  // the regime.
  IVA = f.PorIVA ? (contexto_.sesion->RegimenEmpresa == QLatin1String("SIMPLIFICADO") ? 0 : *f.PorIVA) : ValorOAviso<double>(f.PorIVA, 0);
  REMATE = ValorOAviso<bool>(f.Remate, false);
  ExisLoc = ValorOAviso<double>(f.ExisLocal, 0);
  ExisGlo = ValorOAviso<double>(f.ExisGlobal, 0);
  // The default here is true, unlike the flag and amounts above: a product whose row does not say
  // is treated as one with stock control.
  ManejaExistencia = ValorOAviso<bool>(f.ManejaExistencias, true);
  SetPanel(3, QStringLiteral("Exis. Glob: ") + Format(ExisGlo, QStringLiteral("Standard")));
  SetPanel(4, QStringLiteral("Exis. Local: ") + Format(ExisLoc, QStringLiteral("Standard")));
  lblProducto->setText(f.NombreProd);
  PrecioLis = PrecioLista(f.PrecioVenta, OrigenCompra);
  // Needs PrecioLis and Origen of this same row, so it stays after both assignments.
  PrecioMinDto = PrecioMinimo(PrecioLis, FactorDescuento(AplicaDtoTipoCliente, DtoTipoCliente, Origen, MaxDN, MaxDI));
  SetPanel(2, QStringLiteral("PV: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
  return true;
}

// Refreshes the stock grid, then the document total and the customer's credit. Without a parent
// form or section only the grid part is done and the credit labels keep their text.
void FrmItemsCT::MostrarExistencias(const QString& Codigo) {
  if (Codigo.trimmed().isEmpty()) return;
  zbt::ui::CursorEspera espera;
  const auto rs = ExistenciasPorPunto(Vistas(), ED(), Codigo);
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo abrir el DataSet para Actualizar Existencias"), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information, QStringLiteral("Error Abriendo DataSet"));
    return;
  }
  rsExis = rs;
  MostrarFilasExistencia(*rs);
  if (!FrmPadre || !SecCfg) return;
  const QVariant totalDoc = FrmPadre->txtST()(SecCfg->IndexST).Texto();
  txtST0->setText(Format(ConvertirAMoneda(totalDoc.toString()).toDouble(), QStringLiteral("Currency")));
  // CodPlan and CupoDisp are handed over here and used just below, so this call has to precede the
  // subtraction and the labels.
  FrmPadre->ActualizarPlan(CodPlan, CupoDisp);
  // Credit at or below zero shows as 0. A positive one is lowered by the document total: 500,000
  // less 120,000 shows 380,000, and 100,000 less 120,000 shows -20,000, as the result itself has
  // no floor.
  if (CupoDisp <= Currency())
    CupoDisp = Currency();
  else
    CupoDisp = CupoDisp - ConvertirAMoneda(totalDoc.toString());
  lblPlan->setText(CodPlan.toUpper());
  lblDisp->setText(Format(CupoDisp.toDouble(), QStringLiteral("Currency")));
}

// The grid keeps its rows from one code to the next (a scan at the counter
// shows the same points again): only their texts change, and what was
// selected in it is let go, as when the rows were made anew.
void FrmItemsCT::MostrarFilasExistencia(zbt::recordset::Recordset& rs) {
  const int filas = int(rs.recordCount());
  if (modeloExis_->rowCount() != filas) modeloExis_->setRowCount(filas);
  // Rows that are kept would also keep their selection, so it is cleared by hand. The view has no
  // selection model until a model is set on it, hence the test.
  if (DGprod->selectionModel()) DGprod->selectionModel()->clear();
  if (filas > 0) rs.moveFirst();
  for (int fila = 0; fila < filas && !rs.eof(); ++fila, rs.moveNext()) {
    Celda(fila, 0, rs.value(0).toString());
    Celda(fila, 1, Format(rs.value(1), QStringLiteral("##,##0")));
  }
  // Rewound because rsExis holds this same recordset after the grid is filled.
  if (filas > 0) rs.moveFirst();
}

// The point's name as the view gives it, its stock to the right.
void FrmItemsCT::Celda(int fila, int columna, const QString& texto) {
  // A row just added has no items yet, so the pointer is null and the cell is created; the model
  // owns it from setItem on. Alignment is set only at creation because reused items keep it.
  QStandardItem* item = modeloExis_->item(fila, columna);
  if (!item) {
    item = new QStandardItem(texto);
    if (columna == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    modeloExis_->setItem(fila, columna, item);
  } else if (item->text() != texto) {
    item->setText(texto);
  }
}

// Enter in the code box: a new line outside edition; in edition the code
// looked up (found: to the entry fields; a wildcard or not found: the list).
void FrmItemsCT::EnterCodigo() {
  if (!ItemNuevo && !ItemEditado) {
    cmdBD_Click(4);
    return;
  }
  QString texto = txtCodigo->text();
  if (texto.isEmpty()) return;
  const bool comodin = texto == QLatin1String(" ") || texto == QLatin1String("*") || texto == QLatin1String("%");
  if (comodin || !EstaEnLista(texto)) {
    Buscar(false);
    return;
  }
  // Runs after the lookup because PrecioLis comes from it. The size test covers index 3, the
  // highest one written.
  if (UsarLector != 0 && Campos.size() > 3) {
    Campos[2]->setTexto(1);
    Campos[3]->setTexto(PrecioLis.toDouble());
  }
  Campos[CampoTrasCodigo]->setFocus();
  // In mode 2 the line goes straight to button 7, with no stop in the fields and no stock refresh.
  if (UsarLector == 2) {
    cmdBD_Click(7);
    return;
  }
  // Read from the box, not from texto, since the barcode step writes the internal code there.
  MostrarExistencias(txtCodigo->text());
}

bool FrmItemsCT::ValidarCodigo() {
  if (!ItemNuevo && !ItemEditado) return true;
  // Asterisks are dropped before the lookup, so a box holding only "*" becomes empty here, skips
  // the lookup and goes to the search below.
  QString texto = txtCodigo->text().trimmed().remove(u'*');
  if (!texto.isEmpty() && EstaEnLista(texto)) {
    zbt::app::cCampoPtr cmp;
    if (SecCfg->Campos().ExisteCmp(QStringLiteral("CodProducto"), cmp)) cmp->setValorActual(txtCodigo->text());
    MostrarExistencias(txtCodigo->text());
    return true;
  }
  // PresionoF1 is true while the list is open, so the code box losing focus to it does not open a
  // second one. The result stays false even after a pick.
  if (!PresionoF1 && !txtCodigo->text().isEmpty()) Buscar(false);
  return false;
}

void FrmItemsCT::Buscar(bool PorCodigo) {
  CodigoCambiado = true;
  // A default button would take the Enter typed in the code box. This and the flag above are set
  // even when the next line ends the search.
  cmdBD[7]->setDefault(false);
  if ((!ItemNuevo && !ItemEditado) || PresionoF1) return;
  const QString limpio = txtCodigo->text().trimmed();
  if (limpio == QLatin1String("*") || limpio == QLatin1String("%") || limpio.isEmpty()) txtCodigo->clear();
  const QString texto = txtCodigo->text().trimmed();
  {
    zbt::ui::CursorEspera espera;
    const VistaBusqueda vista = ElegirVistaBusqueda(contexto_.sesion->ED(), SecCfg->VistaLst, texto, Programa().NombreTablaVistas);
    if (vista.Avisar) {
      const QString aviso = QStringLiteral("Esta consulta sin especificar un criterio de busqueda puede ser extremadamente lenta. ") +
                            QStringLiteral("\r\nSe recomienda obtener actualzaciones automáticas o especificar un criterio de busqueda") +
                            QStringLiteral("\r\n\r\n¿Desea continuar sin especificar un criterio de busqueda?");
      // Answer 1 gives up before the query runs; the other answers go on without search words.
      if (MsgBoxPersonal(QStringLiteral("ADVERTENCIA..."), aviso, QStringLiteral("Sí; No; Ignorar Siempre"), 1, 1, 2000) == 1) return;
    }
    const ResultadoBusqueda r = AbrirBusqueda(Vistas(), ED(), vista.id, ArmarClausulas(texto, PorCodigo), ChkDestacados->isChecked(),
                                              ChkOcultarAgotados->isChecked(), TC);
    if (!r.rs) {
      zbt::ui::message(QStringLiteral("Ocurrió un error mientras intentaba consultar las Existencias.\r\nError No. ") +
                           QString::number(ED().LastErrorNumber()) + QStringLiteral(": ") + ED().LastErrorDesc(),
                       zbt::ui::Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("ZerbatSQL"));
      return;
    }
    if (r.rs->recordCount() == 0) {
      zbt::ui::message(QStringLiteral("No hay articulos que coincidan con el criterio de busqueda"), zbt::ui::Buttons::Ok,
                       zbt::ui::Icon::Information, QStringLiteral("Intente con otro codigo"));
      txtCodigo->setFocus();
    } else {
      OrigenFilas lista(this);
      lista.RecibirContexto(contexto_);
      lista.AncColS = QStringLiteral("1400;5000;1800;1600");
      lista.ColBus = 2;
      lista.ColDep = 1;
      lista.datOrigen = r.rs;
      PresionoF1 = true;
      lista.exec();
      PresionoF1 = false;
      if (lista.DevolvioDato) {
        // Taken from the row the list stands on, so it must be read before the rows are closed
        // below.
        PrecioLis = Currency::fromVariant(lista.datOrigen->value(u"PrecioVenta"));
        txtCodigo->setText(lista.ValorDev);
        MostrarExistencias(lista.ValorDev);
      }
      if (!lista.Descargado) r.rs->close();
    }
  }
  // Recomputed because a pick changes PrecioLis. Origen still belongs to the last product read, as
  // a pick does not run LeerProducto.
  PrecioMinDto = PrecioMinimo(PrecioLis, FactorDescuento(AplicaDtoTipoCliente, DtoTipoCliente, Origen, MaxDN, MaxDI));
  txtCodigo->setFocus();
}
