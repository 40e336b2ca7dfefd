// The save of a line in the box-and-unit dialog, where it differs from the
// counter sale: the quantity by box (boxes x units per box) or by unit, the
// section's switches over the stock check, the credit check and quantities
// of zero, prices kept with their decimals and compared with a tolerance of
// 0.1 in the document's currency, the cost asked about only in the local
// currency, and the messages' amounts in the document's price format.
#include <QLineEdit>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/FrmItemsDS.h"
#include "ZerbatSQL/items/ReglasLinea.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

using zbt::vb::Currency;

namespace {

const Currency kUno = Currency::fromRaw(Currency::kScale);
// Amounts kept to four decimals: "more than 0.1 plus a hair" is "more than 0.1".
const Currency kTolerancia = Currency::fromRaw(Currency::kScale / 10);

void Avisar(const QString& texto) { zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, QString()); }

}  // namespace

// By box the quantity is boxes x units per box (a field the section lacks
// counts 0, untold); the edited row's quantity only under stock control.
void FrmItemsDS::LeerLinea(LineaItem& linea) {
  FrmItemsCT::LeerLinea(linea);
  if (TipoES == QLatin1String("PORCAJA")) linea.cant = ValorCampo(QStringLiteral("CantCajas")) * ValorCampo(QStringLiteral("UndEmp"));
  if (!ItemEditado || !RsPrimary || RsPrimary->bof() || RsPrimary->eof()) return;
  linea.cantAnt = ControlExis ? CantidadAnterior() : Currency();
}

// The edited row's quantity: by unit its "Cant" (as the counter sale reads
// it); by box its boxes x units per box, told when the rows lack either.
Currency FrmItemsDS::CantidadAnterior() {
  if (TipoES != QLatin1String("PORCAJA")) {
    zbt::app::cCampoPtr cmp;
    return SecCfg->Campos().ExisteCmp(QStringLiteral("Cant"), cmp) ? MontoLeido(RsPrimary->value(u"Cant")) : Currency();
  }
  if (RsPrimary->fieldIndex(u"CantCajas") < 0) {
    Avisar(QStringLiteral("Falta el campo [CantCajas] en la Configuración de este formulario"));
    return {};
  }
  const Currency cajas = MontoLeido(RsPrimary->value(u"CantCajas"));
  if (RsPrimary->fieldIndex(u"UndEmp") < 0) {
    Avisar(QStringLiteral("Falta el campo [UndEmp] en la Configuración de este formulario"));
    return cajas;
  }
  return cajas * MontoLeido(RsPrimary->value(u"UndEmp"));
}

bool FrmItemsDS::RevisarExistencia(const LineaItem& linea, Currency& faltante) {
  if (linea.cant <= Currency()) {
    if (!PermitirCN) return FrmItemsCT::RevisarExistencia(linea, faltante);
    zbt::ui::message(QStringLiteral("La cantidad deberia ser mayor que <<  0  >>"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation,
                     QStringLiteral("Advertencia..."));
    return true;
  }
  return !ControlExis || ExistenciaComoMostrador(linea, faltante);
}

Currency FrmItemsDS::NetoDeLinea(Currency valorUnit, Currency dto) const { return valorUnit * (kUno - dto); }

bool FrmItemsDS::RevisarPrecios(Currency neto) {
  const auto monto = [this](Currency c) { return zbt::vb::Format(QVariant::fromValue(c), FormatoPrecio); };
  if (PrecioMinDto - neto > kTolerancia) {
    // Below the cost, a local sale names the cost as the lowest price.
    const Currency minimo = REMATE ? PrecioLis : (neto < PrecioCos && EnMonedaLocal() ? PrecioCos : PrecioMinDto);
    Avisar((REMATE ? QStringLiteral("Este producto está en << REMATE >> \r\n") : QString()) + QStringLiteral("El precio mínimo es: ") +
           monto(minimo) + QStringLiteral(" y se está intentando vender en: ") + monto(neto));
    DevolverPrecio(LanzarPrecioMinimo ? PrecioMinDto : PrecioLis);
    return false;
  }
  // A foreign-currency sale is never compared with the cost.
  if (EnMonedaLocal() && neto - PrecioCos <= kTolerancia && !REMATE) return AutorizarBajoCosto();
  return true;
}

// The unit price's own control (by its definition's index) gets the price
// back, and so does the definition.
void FrmItemsDS::DevolverPrecio(Currency precio) {
  zbt::app::cCampoPtr cmp;
  if (!SecCfg->Campos().ExisteCmp(QStringLiteral("ValorUnit"), cmp)) return;
  const int i = cmp->IndexCmp();
  if (i < 0 || i >= int(Campos.size())) return;
  Campos[i]->setFocus();
  Campos[i]->setTexto(precio.toDouble());
  cmp->setValorActual(QVariant::fromValue(precio));
  if (auto* caja = Campos[i]->findChild<QLineEdit*>()) caja->selectAll();
}

void FrmItemsDS::CompletarEdicion() { FijarCampo(QStringLiteral("CodProducto"), txtCodigo->text()); }

bool FrmItemsDS::AvisaSinIva() const {
  return !FUENTE || (FUENTE->ID() != QLatin1String("CT") && FUENTE->ID() != QLatin1String("PC"));
}
