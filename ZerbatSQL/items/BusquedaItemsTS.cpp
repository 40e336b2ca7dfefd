// The product side of the transfer dialog: a code looked up (name, list
// price or cost, global stock), the stock per point with the document's
// total, and the code box with its keys and its search list.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/listas/ListaProductos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

using zbt::vb::Currency;
using zbt::vb::Format;

namespace {

// The whole part, rounded down, of an amount read exactly; 0 for Null.
Currency Entero(const QVariant& v) {
  if (v.isNull()) return {};
  // The raw value is the amount times kScale, so the division works on integers and no
  // floating-point error enters.
  const int64_t raw = Currency::fromVariant(v).raw();
  const int64_t k = Currency::kScale;
  // Integer division cuts toward zero, so negatives are turned positive, rounded up and negated
  // again. With a scale of 10000, 12.75 is 127500 and gives 12, while -12.75 gives -(137499 /
  // 10000) = -13.
  return Currency::fromRaw((raw >= 0 ? raw / k : -((-raw + k - 1) / k)) * k);
}

}  // namespace

// Reads one product into the dialog. A view that fails and a code without a row both return false
// with no message, and the previous product's values stay as they were.
bool FrmItemsTS::EstaEnLista(const QString& Codigo, const QString&) {
  zbt::ui::CursorEspera espera;
  // Only the sale variant sends its own TC; the others ask with 1.
  const auto rs = AbrirVistaItems(Vistas(), ED(), ED(), variante_.vistaCodigo,
                                  {{QStringLiteral("CODIGO"), Codigo},
                                   {QStringLiteral("TC"), variante_.venta ? int(TC) : 1},
                                   {QStringLiteral("PtoACT"), contexto_.sesion->PuestoActivo}});
  if (!rs || rs->recordCount() == 0) return false;
  rs->moveFirst();
  lblProducto->setText(rs->value(u"NombreProd").toString());
  // A valued transfer works at cost, the others at sale price, both without decimals: 1250.90
  // becomes 1250.
  PrecioLis = Entero(rs->value(TrasladoValorizado ? u"CostoVal" : u"PrecioVenta"));
  // A missing FUENTE counts as one that handles VAT. The column is checked before it is read, and
  // a line that fails a condition gets a rate of 0.
  const bool conIva = variante_.venta && (!FUENTE || FUENTE->ManejaIVA()) && rs->fieldIndex(u"PorIVA") >= 0;
  IvaLinea = conIva ? Currency::fromVariant(rs->value(u"PorIVA")) : Currency();
  SetPanel(2, QStringLiteral("PV: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
  txtCampo[3]->setToolTip(PrecioLis.toString());
  const QVariant exis = rs->value(u"Existencia");
  ExisGlo = exis.isNull() ? 0 : exis.toDouble();
  SetPanel(3, QStringLiteral("Exis. Glob: ") + Format(ExisGlo, QStringLiteral("Standard")));
  return true;
}

// Fills the grid, then finds the active point's stock and refreshes the document total. If the
// view fails, the grid, rsExis and ExisLoc keep the previous product's data.
void FrmItemsTS::MostrarExistencias(const QString& Codigo) {
  zbt::ui::CursorEspera espera;
  const auto rs = AbrirVistaItems(Vistas(), EDSesion(), ED(), QStringLiteral("03ExistenciasPtosVentas"), {{QStringLiteral("CODIGO"), Codigo}});
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo abrir el DataSet para Actualizar Existencias"), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information, QStringLiteral("Error Abriendo DataSet"));
    return;
  }
  rsExis = rs;
  // Comes before the search below because it walks the recordset and rewinds it, which would lose
  // the row found.
  MostrarFilas(*rs);
  // Reset first, so a product with no row for the active point shows 0 and not the stock of the
  // one before.
  ExisLoc = 0;
  if (rs->recordCount() > 0) {
    rs->moveFirst();
    if (rs->find(QStringLiteral("IdPuesto =") + QString::number(contexto_.sesion->PuestoActivo)) && !rs->eof())
      ExisLoc = rs->value(u"Existencia").toDouble();
  }
  SetPanel(4, QStringLiteral("Exis. Local: ") + Format(ExisLoc, QStringLiteral("Standard")));
  if (FrmPadre) txtST0->setText(Format(FrmPadre->SubTotal(QStringLiteral("Total")).toDouble(), QStringLiteral("Currency")));
}

void FrmItemsTS::MostrarFilas(zbt::recordset::Recordset& rs) {
  const int filas = int(rs.recordCount());
  // Surplus rows of the previous product are dropped here; in the rows that stay, setItem deletes
  // the old item and takes ownership of the new one.
  modeloExis_->setRowCount(filas);
  if (filas > 0) rs.moveFirst();
  for (int fila = 0; fila < filas && !rs.eof(); ++fila, rs.moveNext()) {
    modeloExis_->setItem(fila, 0, new QStandardItem(rs.value(0).toString()));
    auto* exis = new QStandardItem(Format(rs.value(1), QStringLiteral("##,##0")));
    exis->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    modeloExis_->setItem(fila, 1, exis);
  }
  if (filas > 0) rs.moveFirst();
}

void FrmItemsTS::EnterCodigo() {
  if (!ItemNuevo && !ItemEditado) {
    cmdBD_Click(ComandoItems::Nuevo);
    return;
  }
  const QString texto = txtCodigo->text();
  if (texto.isEmpty()) return;
  // Text made only of blanks, or a lone wildcard, is no code, so it opens the list without a
  // lookup.
  if (texto == QLatin1String(" ") || texto == QLatin1String("*") || texto == QLatin1String("%") || texto.trimmed().isEmpty()) {
    Buscar(false);
    return;
  }
  if (!EstaEnLista(texto, QString())) {
    Buscar(false);
    return;
  }
  // Set before the focus moves: leaving the box runs ValidarCodigo, which accepts a text equal to
  // codigoValido_ without querying again.
  codigoValido_ = texto;
  txtCampo[1]->setFocus();
  MostrarExistencias(texto);
}

// Leaving the code box in edition: a code found lets the focus go and makes
// Save the default; one not found opens the search once, then lets go.
bool FrmItemsTS::ValidarCodigo() {
  if (!ItemNuevo && !ItemEditado) return true;
  const QString texto = txtCodigo->text();
  if (texto == codigoValido_) return true;
  if (EstaEnLista(texto, QString())) {
    codigoValido_ = texto;
    MostrarExistencias(texto);
    cmdBD[ComandoItems::Guardar]->setDefault(true);
    return true;
  }
  // Buscar clears the flag once its list has closed. If it ended before showing one, as when there
  // are no products, the flag is still true and the next attempt to leave is let through.
  if (PresionoF1) return true;
  PresionoF1 = true;
  Buscar(false);
  return false;
}

void FrmItemsTS::Buscar(bool PorCodigo) {
  if (!ItemNuevo && !ItemEditado) return;
  const QString w = ArmarWhereBusqueda(txtCodigo->text().trimmed(), PorCodigo ? variante_.columnaCodigo : QStringLiteral("NombreProd"),
                                       QStringLiteral("CONTIENE"))
                        .trimmed();
  // Without usable words the text does not start with WHERE, and the two clause forms below then
  // differ.
  const bool conPalabras = w.left(5) == QLatin1String("WHERE");
  const QString cw = conPalabras ? w : QString();
  // The view puts this form where a condition is expected, so it goes without the word WHERE and
  // cannot be empty; with no words the constant -1 fills the place.
  const QString sw = conPalabras ? w.mid(5) : QStringLiteral("-1");
  QString sql;
  const auto rs = AbrirVistaItems(Vistas(), EDSesion(), ED(), variante_.vistaBusqueda,
                                  {{QStringLiteral("ClausulaSW"), sw},
                                   {QStringLiteral("ClausulaCW"), cw},
                                   {QStringLiteral("ClausWHERE"), cw},
                                   {QStringLiteral("SoloDestacados"), 0},
                                   {QStringLiteral("OcultarAgotados"), 0},
                                   {QStringLiteral("TC"), int(TC)}},
                                  &sql);
  // Kept before the result is checked, so the statement is there also when the search brings
  // nothing.
  UltimoSQL = sql;
  if (!HayProductos(rs, txtCodigo)) return;
  QString elegido;
  // The cost of the row picked, exactly; the name and the global stock
  // wait for the next lookup.
  const auto costo = [&] {
    const QVariant c = rs->value(u"CostoVal");
    // Outside a valued transfer the price is zero until EstaEnLista reads the sale price. The cost
    // keeps its decimals here: 1250.90 stays so until that lookup makes it 1250.
    PrecioLis = c.isNull() || !TrasladoValorizado ? Currency() : Currency::fromVariant(c);
  };
  PresionoF1 = true;
  const bool hay = ElegirProducto(this, contexto_, rs, QStringLiteral("1400;4000;1200;1600"), nullptr, costo, elegido);
  PresionoF1 = false;
  if (hay) {
    // codigoValido_ is left alone, so a newly picked code is still looked up when the box is left.
    txtCodigo->setText(elegido);
    MostrarExistencias(elegido);
  }
  txtCodigo->setFocus();
}
