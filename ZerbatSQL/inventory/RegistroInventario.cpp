#include "ZerbatSQL/inventory/RegistroInventario.h"

#include <QTimer>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/LargoColumnas.h"
#include "ZerbatSQL/inventory/CatalogoProductos.h"
#include "ZerbatSQL/inventory/CodigoProductoBarra.h"
#include "ZerbatSQL/inventory/FrmMascara.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/forms/ReferenciasEsquema.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"

namespace {

constexpr int kSuma = 1;

// The price definition shows its cost, its sale and the margin over the
// cost, summed from its grid (fields 11 and 12).
void Margen(frmMaestro& v) {
  const zbt::vb::Currency t1 = v.RejillaEsp1->SubTotal(kSuma, 11);
  const zbt::vb::Currency t2 = v.RejillaEsp1->SubTotal(kSuma, 12);
  const double margen = t1.toDouble() > 0 ? t2.toDouble() / t1.toDouble() : 0.0;
  const QString textos[] = {zbt::vb::Format(t1.toDouble(), QStringLiteral("Currency")),
                            zbt::vb::Format(t2.toDouble(), QStringLiteral("Currency")),
                            zbt::vb::Format(margen, QStringLiteral("Percent"))};
  MatrizCampos& cajas = v.TxtST();
  for (int i = 0; i < 3; ++i) {
    if (i >= cajas.Count()) {
      cajas.Cargar(i);
      cajas.setTop(i, cajas.Top(i - 1) + cajas.Height(i - 1));
      cajas.setLeft(i, cajas.Left(i - 1));
      cajas(i).setVisible(true);
    }
    cajas(i).setTexto(textos[i]);
  }
}

// A list price is never negative: a sale takes it as what the product is
// worth. The first price that is, is refused by its caption and keeps the
// focus, the record in hand as typed.
bool PreciosNoNegativos(BotonesStandard& b) {
  MatrizCampos* campos = b.CampoPrin();
  if (!b.FrmCfg || !campos) return true;
  for (const zbt::app::cCampoPtr& def : b.FrmCfg->SeccionM().Campos()) {
    if (!def || !def->CampoAct.startsWith(QLatin1String("PrecioVenta"), Qt::CaseInsensitive) || def->Index >= campos->Count())
      continue;
    Campo& campo = (*campos)(def->Index);
    const QString literal = zbt::ado::LiteralValor(campo.Texto(), zbt::ado::TipoValor::Numero, zbt::ado::ReglaValores::Registro);
    const auto precio = zbt::vb::Decimal::parse(literal);
    if (!precio || !(*precio < zbt::vb::Decimal())) continue;
    const QString titulo = def->Titulo.trimmed().isEmpty() ? def->Nombre : def->Titulo.trimmed();
    zbt::ui::message(AvisoNumeroExcedido(titulo, QStringLiteral("no admite valores negativos")), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Exclamation);
    campo.setFocus();
    return false;
  }
  return true;
}

}  // namespace

void RegistrarVentanasInventario() {
  zbt::ui::registerWindow(QStringLiteral("FrmMascara"), [](QWidget* p) { return new FrmMascara(p); });
}

void RegistrarComportamientosInventario() {
  static const bool registrado = [] {
    for (const char* codigo : {"C0105", "C0705"}) RegistrarComportamiento(Por::Codigo, codigo, ComportamientoCatalogo());
    // A product on document lines, a unit, a category or a workstation (a
    // warehouse) that rows name are not deleted from under them, as the
    // company's table of references says.
    RegistrarReferenciasEsquema();
    Comportamiento codigo;
    codigo.barra.AntesDeArmar = CodigoProductoListo;
    RegistrarComportamiento(Por::Campo, "IdProd", codigo);
    Comportamiento precios;
    precios.barra.AntesDeArmar = PreciosNoNegativos;
    RegistrarComportamiento(Por::Tabla, "preciob", precios);
    // The article groups' definition opens its own statement, unfiltered.
    Comportamiento grupos;
    grupos.maestro.AlCargar = [](frmMaestro& v) {
      v.Botones->WhereForm.clear();
      v.Botones->CampoWhere.clear();
      v.Botones->ValorWhere.clear();
    };
    RegistrarComportamiento(Por::Codigo, "05_GRUPOSEM", grupos);
    Comportamiento margen;
    margen.maestro.Subtotales = Margen;
    RegistrarComportamiento(Por::Codigo, "02_04 X", margen);
    // A definition whose data others change while it is watched refreshes
    // itself every 10 seconds.
    Comportamiento refresco;
    refresco.maestro.AlAbrir = [](frmMaestro& v) {
      v.RefrescoActivo = true;
      v.TMP->start();
    };
    RegistrarComportamiento(Por::Codigo, "Q0305", refresco);
    return true;
  }();
  (void)registrado;
}
