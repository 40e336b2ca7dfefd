// The customer order item dialog's boxes, its product lookup (by scanner
// too), the rules of its value boxes and its search.
#include "ZerbatSQL/items/FrmItemsPC.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

using zbt::vb::Currency;
using zbt::vb::Format;

namespace {

// The first number of each box is its identity, not its position: box 8 is the fourth entry here.
// It shows Total and has no column to write, so the subtotal is display only.
VarianteItems Pedidos() {
  const QString std = QStringLiteral("Standard");
  VarianteItems v{QStringLiteral("FrmItemsPC"),
                  QStringLiteral("Insertar Items de Pedidos"),
                  QStringLiteral("itemssalidas"),
                  QStringLiteral("IdSalida"),
                  {
                      {1, QStringLiteral("Cant."), 2640, 200, 1455, QStringLiteral("Cant"), {}, QStringLiteral("Cant"), std},
                      {2, QStringLiteral("Valor Unitario"), 2640, 660, 1455, QStringLiteral("ValorUnit"), QStringLiteral("Currency"),
                       QStringLiteral("ValorUnit"), std},
                      {3, QStringLiteral("Und Empaque"), 2640, 1130, 1455, QStringLiteral("UndEmp"), std, QStringLiteral("UndEmp"), std},
                      {8, QStringLiteral("SubTotal"), 2280, 1905, 1815, QStringLiteral("Total"), std, {}, QStringLiteral("Currency")},
                  },
                  {1, 2, 3},
                  QStringLiteral("1100;6000; 1400; 1000; 800; 1800; 1000")};
  v.nombreEnFila = true;
  v.marcoTotal = true;
  return v;
}

// The whole part, rounded down, of an amount read exactly; 0 for Null.
Currency Entero(const QVariant& v) {
  if (v.isNull()) return {};
  const int64_t raw = Currency::fromVariant(v).raw();
  const int64_t k = Currency::kScale;
  // Integer division cuts toward zero, so negatives need their own branch to round down. With four
  // decimals kept, 12.75 is raw 127500 and gives 12, while -2.5 is raw -25000, where (25000 +
  // 9999) / 10000 is 3, and gives -3.
  return Currency::fromRaw((raw >= 0 ? raw / k : -((-raw + k - 1) / k)) * k);
}

// Text that NumeroTecleado cannot read counts as zero too, so such a box is open to the defaults
// below.
bool EsCero(const QString& texto) {
  const auto n = NumeroTecleado(texto);
  return !n || *n == Currency();
}

}  // namespace

FrmItemsPC::FrmItemsPC(QWidget* parent) : FrmItemsPedidos(Pedidos(), parent) {}

void FrmItemsPC::AlCargar() {
  const QString seccion = FrmCfg ? FrmCfg->CodForm : QString();
  // A stored text that is not a number reads as 0, which leaves the scanner off. Any other value
  // than 0 turns on the barcode step in EstaEnLista, but only 1 also fills in the quantity in
  // CajaConFoco.
  UsarLector = std::uint8_t(
      zbt::settings::GetSetting(QStringLiteral("ZerbatSQL"), seccion, QStringLiteral("UsarLector"), QStringLiteral("0")).toInt());
}

// The scanner's code names a product by its internal code or its barcode;
// several products ask which one (the choice goes to the code box and the
// lookup answers false, so the user confirms it).
bool FrmItemsPC::CodigoDeBarras(QString& Codigo) {
  const auto rs = ProductosPorCodigoBarras(ED(), Codigo);
  // When the barcode query itself gives no recordset, the code goes on unchanged and the view
  // lookup decides.
  if (!rs) return true;
  if (rs->recordCount() == 0) return false;
  if (rs->recordCount() == 1) {
    rs->moveFirst();
    // Codigo is the caller's variable, so the lookup that follows uses the internal code and not
    // the barcode that was read. The code box is changed along with it to keep the two the same.
    Codigo = rs->value(u"IdProd").toString();
    txtCodigo->setText(Codigo);
    return true;
  }
  zbt::ui::message(QStringLiteral("Hay mas de 1 Articulo con el Mismo Codigo del Fabricante"));
  OrigenLista origen;
  origen.RsLista = rs;
  EleccionLista eleccion;
  // Closing the list without a choice leaves the code box as it was.
  if (ElegirDeLista(ED(), QStringLiteral("1200, 40000, 1800"), QString(), 1, origen, eleccion)) {
    Codigo = eleccion.ValorDev;
    txtCodigo->setText(Codigo);
  }
  return false;
}

bool FrmItemsPC::EstaEnLista(const QString& CodigoPedido, const QString&) {
  if (!EnNuevo && !EnEdicion) return true;
  zbt::ui::CursorEspera espera;
  // A working copy, because the barcode step may replace the code while the argument is const.
  QString Codigo = CodigoPedido;
  if (UsarLector != 0 && !CodigoDeBarras(Codigo)) return false;
  const auto rs = AbrirVistaItems(Vistas(), ED(), ED(), QStringLiteral("03ListaPedCltCodigo"),
                                  {{QStringLiteral("CODIGO"), Codigo}, {QStringLiteral("TC"), int(TC)}});
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo Abrir el DataSet para calcular Existencias Globales << 03ExistenciasGlbVentasCodigo >>"));
    return false;
  }
  // Nothing on screen has been touched yet, so an unknown code leaves the name, price and panels
  // of the previous product in place.
  if (rs->recordCount() == 0) return false;
  rs->moveFirst();
  lblProducto->setText(rs->value(u"NombreProd").toString());
  // The list price is held without its decimals: a PrecioVenta of 12500.75 becomes 12500, and that
  // is the amount PrecioDeLista offers.
  PrecioLis = Entero(rs->value(u"PrecioVenta"));
  txtCampo[3]->setText(Format(rs->value(u"UndEmpaque"), QStringLiteral("###,###")));
  const char* medidas[] = {"M1", "M2", "M3"};
  for (int i = 0; i < 3; ++i) txtCampo[size_t(4 + i)]->setText(Format(rs->value(QString::fromLatin1(medidas[i])), QStringLiteral("Standard")));
  const QString precio = Format(PrecioLis.toDouble(), QStringLiteral("Currency"));
  SetPanel(2, QStringLiteral("PV: ") + precio);
  txtCampo[2]->setToolTip(QStringLiteral("PrecioVenta: ") + precio);
  ExisGlo = 0;
  SetPanel(3, QStringLiteral("Exis. Glob: ") + Format(ExisGlo, QStringLiteral("Standard")));
  return true;
}

// A unit value still 0 shows the list price as its hint; a new line takes it.
void FrmItemsPC::PrecioDeLista() {
  // A price already typed or saved is left alone; only an empty, unreadable or zero box goes
  // further.
  if (!EsCero(txtCampo[2]->text())) return;
  txtCampo[2]->setToolTip(QStringLiteral("Precio de Lista: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
  if (EnNuevo) txtCampo[2]->setText(Format(PrecioLis.toDouble(), QStringLiteral("###,##0.00")));
}

// Editing shows the bare number; with the scanner the quantity starts at 1.
void FrmItemsPC::CajaConFoco(int Index) {
  if (!EnNuevo && !EnEdicion) return;
  QLineEdit* caja = txtCampo[size_t(Index)];
  // A number with more decimals than an amount keeps stays as typed, for
  // the save to hold it to its column.
  if (Index >= 1)
    if (const auto n = NumeroTecleado(caja->text()); n && NumeroExacto(caja->text()) == zbt::vb::Decimal::fromCurrency(*n))
      caja->setText(Format(n->toDouble(), QStringLiteral("General Number")));
  // The price is offered here as well as in box 2, so a scanned line has its unit value even if
  // the focus never reaches that box.
  if (Index == 1 && UsarLector == 1) {
    if (EsCero(caja->text())) caja->setText(QStringLiteral("1"));
    PrecioDeLista();
  }
  if (Index == 2) PrecioDeLista();
  // The selection waits until the focus event is over, because the mouse click that gave the focus
  // would clear it. Naming the box as context drops the call if the box is destroyed first.
  QTimer::singleShot(0, caja, &QLineEdit::selectAll);
  // From box 2 on, Enter can press Guardar; in the quantity box it is not the default button, so
  // Enter there does not save through it.
  cmdBD[ComandoItems::Guardar]->setDefault(Index >= 2);
}

// The argument is not used: the answer is the program's decimal separator whatever is passed.
QString FrmItemsPC::MarcaTecleada(const QString&) const { return Programa().SeparadorDecimal; }

zbt::recordset::RecordsetPtr FrmItemsPC::AbrirBusqueda(const QString& Clausula) {
  QString sql;
  // The view takes the filter in two forms. ClausulaCW is the whole clause, and ClausulaSW is the
  // clause without its first five characters, the length of WHERE: "WHERE a = 1" leaves " a = 1".
  // With no clause ClausulaSW is -1, which holds for every row as a condition.
  const auto rs = AbrirVistaItems(Vistas(), ED(), ED(), QStringLiteral("03ListaPedClt"),
                                  {{QStringLiteral("ClausulaSW"), Clausula.isEmpty() ? QStringLiteral("-1") : Clausula.mid(5)},
                                   {QStringLiteral("ClausulaCW"), Clausula},
                                   {QStringLiteral("TC"), int(TC)}},
                                  &sql);
  // The view call fills sql through the pointer, and it is stored before the result is tested, so
  // a failed search leaves its statement as well.
  UltimoSQL = sql;
  if (!rs) zbt::ui::message(QStringLiteral("Ocurrio error consultando Lista de Articulos"));
  return rs;
}
