// The box-and-unit sales item dialog: its load (the document's currency,
// rate and sale mode, the section's switches, the ZbtCampo controls), the
// product lookup by currency and the fields' starting values.
#include "ZerbatSQL/items/FrmItemsDS.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

#include <QLabel>

using zbt::vb::Currency;
using zbt::vb::Format;

// ZbtCampo controls; Campos(2), the first visible, under the frame's caption
// (which Qt draws inside the frame).
FrmItemsDS::FrmItemsDS(QWidget* parent)
    : FrmItemsCT(parent, DisenoCampos{[](QWidget* p) -> Campo* { return new ZbtCampo(p); }, {{120, 2520}, {120, 2880}, {240, 480}}},
                 // Where a step differs only by a switch: the section is never reset by
                 // Cancel or a save, no credit is asked at load, a closed item recordset
                 // is not opened again, a posted cost is refused before the section is
                 // touched, no shortage, and a save keys the section by the current row.
                 [] {
                   Variante v;
                   v.limpiaSeccion = false;
                   v.creditoAlCargar = false;
                   v.reabreFilas = false;
                   v.costoAntesDeEditar = true;
                   v.faltante = false;
                   v.llavePorFila = true;
                   return v;
                 }()) {
  setObjectName(QStringLiteral("FrmItemsDS"));
}

bool FrmItemsDS::LeerDocumento() {
  BotonesStandard& b = FrmPadre->Botones();
  Moneda = zbt::vb::CByte(b.Field(QStringLiteral("Moneda"), 1));
  TipoES = b.Field(QStringLiteral("TipoES"), QStringLiteral("PORUND")).toString();
  if (EnMonedaLocal()) {
    TasaCambio = 1.0;
    FormatoPrecio = QStringLiteral("Currency");
  } else {
    FormatoPrecio = QStringLiteral("##,###.###0");
    QString errorTasa;  // what Field says of a missing rate; never shown
    TasaCambio = zbt::vb::CDbl(b.Field(QStringLiteral("TasaCambio"), 1, &errorTasa));
    if (TasaCambio == 1.0 &&
        zbt::ui::message(QStringLiteral("Si la venta no es en Moneda Local [TasaCambio] no debe ser << 1 >> \r\n"
                                        "¿Desea continual con Tasa de Cambio  << 1 >>?"),
                         zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Advertencia...")) != zbt::ui::Answer::Yes)
      return false;
  }
  ControlCxC = SecCfg->ControlCxC;
  ControlExis = SecCfg->ControlExis;
  PermitirCN = SecCfg->PermitirCN;
  return true;
}

// The definition binds the control by itself; the unit price first takes
// the document's currency format, written on the definition at each load.
void FrmItemsDS::VincularCampo(Campo* c, const zbt::app::cCampoPtr& cmp, int i) {
  if (cmp->Nombre.toUpper() == QLatin1String("VALORUNIT")) cmp->Formato = FormatoPrecio;
  static_cast<ZbtCampo*>(c)->setZbtCmp(cmp.get());
  if (i > 2) ConectarCampo(c, i - 1);
}

bool FrmItemsDS::LeerProducto(const QString& Codigo) {
  const ConsultaVista consulta = LeerVistaProducto(Vistas(), ED(), SecCfg ? SecCfg->VistaVal : QString(), Codigo, TC);
  RsProducto = consulta.rs;
  if (!consulta.abierta) {
    zbt::ui::message(QStringLiteral("No se pudo Abrir el DataSet para listar productos << ") + consulta.vista + QStringLiteral(" >>"));
    return false;
  }
  if (!consulta.fila) return false;
  const FilaProducto& f = *consulta.fila;
  Origen = f.Origen;
  PrecioCos = f.CostoVal;
  IVA = 0;
  if (!FUENTE || FUENTE->ManejaIVA())
    IVA = f.PorIVA ? (contexto_.sesion->RegimenEmpresa == QLatin1String("SIMPLIFICADO") ? 0 : *f.PorIVA) : ValorOAviso<double>(f.PorIVA, 0);
  REMATE = ValorOAviso<bool>(f.Remate, false);
  // The point's stock as the counter-sales dialog reads it, when the view gives it.
  ExisLoc = f.ExisLocal.value_or(0);
  const QVariant existencia = RsProducto->fieldIndex(u"Existencia") >= 0 ? RsProducto->value(u"Existencia") : QVariant();
  ExisGlo = existencia.isNull() ? 0 : zbt::vb::CDbl(existencia);
  lblProducto->setText(f.NombreProd);
  if (f.PrecioVenta.isNull())
    PrecioLis = Currency();
  else if (EnMonedaLocal())
    PrecioLis = PrecioLista(f.PrecioVenta, QStringLiteral("NAL"));
  else
    PrecioLis = PrecioExtranjero();
  PrecioMinDto = PrecioMinimo(PrecioLis, FactorDescuento(AplicaDtoTipoCliente, DtoTipoCliente, Origen, MaxDN, MaxDI));
  SetPanel(2, QStringLiteral("PV: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
  SetPanel(3, QStringLiteral("Exis. Glob: ") + Format(ExisGlo, QStringLiteral("Standard")));
  if (f.ExisLocal) SetPanel(4, QStringLiteral("Exis. Local: ") + Format(ExisLoc, QStringLiteral("Standard")));
  return true;
}

// The product's price in the foreign currency; a product priced at home but
// not abroad is an error the user is told of, and the price stays 0.
Currency FrmItemsDS::PrecioExtranjero() {
  const QVariant me = RsProducto->fieldIndex(u"PrecioVentaME") >= 0 ? RsProducto->value(u"PrecioVentaME") : QVariant();
  if (!me.isNull()) return Currency::fromVariant(me);
  zbt::ui::runStep([] {
    return std::optional<zbt::ui::StepError>(zbt::ui::StepError{94, QStringLiteral("Uso no válido de Null"), {}});
  });
  return Currency();
}

// The list price on every focus of a new line; the product row's value on
// every focus of a field the view fills.
void FrmItemsDS::ValorInicial(Campo* c, zbt::app::cCampo& cmp) {
  const QString forma = cmp.FormaGenerar.toUpper();
  if (forma == QLatin1String("PRECIOLIS")) {
    c->setToolTip(QStringLiteral("Precio de Lista: ") + Format(QVariant::fromValue(PrecioLis), QStringLiteral("Currency")));
    if (!ItemNuevo) return;
    c->setTexto(PrecioLis.toDouble());
    c->HuboCambios = true;
  } else if (forma == QLatin1String("VISTAVAL")) {
    // Before any lookup there is no product row: the field is misconfigured for now.
    if (RsProducto && RsProducto->isOpen() && RsProducto->recordCount() > 0 && !RsProducto->bof() && !RsProducto->eof() &&
        !cmp.SqlEL.isEmpty() && RsProducto->fieldIndex(cmp.SqlEL) >= 0) {
      c->setTexto(RsProducto->value(cmp.SqlEL));
      return;
    }
    MensajeEstado(QStringLiteral("Hay un error en la configuracion del Formulario"), 1);
    c->setTexto(cmp.ValorPred);
  }
}
