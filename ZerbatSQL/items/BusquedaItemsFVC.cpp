// The container-line side of the container-goods sale dialog: one line
// looked up by its ID (product, list price, what is left of it, the VAT
// rate), the search list over the lines, the code box's keys and the field
// controls' focus and keys.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/listas/ListaProductos.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/Format.h"

using zbt::vb::Currency;
using zbt::vb::Decimal;
using zbt::vb::Format;

namespace {

constexpr int kF2 = zbt::ui::vbKey::F1 + 1, kF3 = zbt::ui::vbKey::F1 + 2, kF9 = zbt::ui::vbKey::F1 + 8;

Decimal DecimalDe(const QVariant& v) { return v.isNull() ? Decimal() : zbt::vb::exactDecimal(v).value_or(Decimal()); }

bool Vacio(const QVariant& v) {
  if (v.isNull() || v.toString().trimmed().isEmpty()) return true;
  const auto n = NumeroTecleado(v.toString());
  return n && *n == Currency();
}

}  // namespace

QString FrmItemsFVC::VistaLinea() const {
  return SecCfg && !SecCfg->VistaVal.trimmed().isEmpty() ? SecCfg->VistaVal.trimmed() : variante_.vistaLinea;
}
QString FrmItemsFVC::VistaBusqueda() const {
  return SecCfg && !SecCfg->VistaLst.trimmed().isEmpty() ? SecCfg->VistaLst.trimmed() : variante_.vistaBusqueda;
}

bool FrmItemsFVC::EstaEnLista(const QString& Codigo, const QString&) {
  const QString id = VistaLinea();
  const QString idLinea = EnEdicion && EnFila() ? RsPrimary->value(variante_.llave).toString() : QString();
  QString sql;
  const auto rs = AbrirVistaItems(Vistas(), ED(), ED(), id,
                                  {{variante_.llave, idLinea},
                                   // A source-line view of sales leaves out the sale line being edited; an entry edits none.
                                   {QStringLiteral("IdSalida"), variante_.entrada ? QString() : idLinea},
                                   {QStringLiteral("IdItem"), Codigo},
                                   {QStringLiteral("CODIGO"), Codigo},
                                   {QStringLiteral("TC"), int(TC)},
                                   {QStringLiteral("PtoACT"), contexto_.sesion->PuestoActivo}},
                                  &sql);
  UltimoSQL = sql;
  if (!rs) {
    // A view whose statement could not be made says nothing more here.
    if (sql.isEmpty()) return false;
    zbt::ui::message(QStringLiteral("No se pudo Abrir el DataSet para calcular Existencias Globales << ") + id + QStringLiteral(" >>"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("ZerbatSQL"));
    if (Programa().EnDepuracion) MostrarTexto(sql);
    return false;
  }
  zbt::ui::CursorEspera espera;
  if (rs->recordCount() == 0) return false;
  rs->moveFirst();
  lblProducto->setText(rs->value(u"NombreProd").toString());
  // A source-line view names the product; a product view is the product.
  CodigoArt = rs->fieldIndex(u"codproducto") >= 0 ? rs->value(u"codproducto").toString()
              : rs->fieldIndex(u"Codigo") >= 0    ? rs->value(u"Codigo").toString()
                                                  : Codigo;
  const QVariant precio = rs->value(u"PrecioVenta");
  PrecioLis = precio.isNull() ? Currency() : Currency::fromVariant(precio);
  SetPanel(2, QStringLiteral("Precio: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
  ConTope = !variante_.entrada || rs->fieldIndex(u"SALDO") >= 0;
  // Without a source line, the stock of the active point where the view gives it.
  const QString exis = ConTope ? QStringLiteral("SALDO") : rs->fieldIndex(u"ExisLocal") >= 0 ? QStringLiteral("ExisLocal") : QStringLiteral("Existencia");
  ExisGlo = DecimalDe(rs->value(exis));
  if (Campo* cant = Area->Control(QStringLiteral("Cant")); cant && ConTope) {
    if (Vacio(cant->Texto()) && EnNuevo) Area->Fijar(QStringLiteral("Cant"), ComoCantidad(ExisGlo));
    cant->setToolTip(QStringLiteral("Disponible: ") + Format(ExisGlo.toDouble(), QStringLiteral("Standard")));
  }
  if (rs->fieldIndex(u"PorIva") >= 0) {
    IVA = Currency::fromVariant(rs->value(u"PorIva"));
  } else if (FUENTE && FUENTE->ManejaIVA()) {
    const auto t = ED().OpenRS(QStringLiteral("SELECT p.IdProd, p.Iva, t.PorIva FROM productos p JOIN tarifas t ON p.Iva = t.IdTar WHERE IdProd = ") +
                               zbt::ado::ValorSQL(CodigoArt));
    IVA = t && t->recordCount() > 0 ? Currency::fromVariant(t->value(u"PorIva")) : Currency();
  } else {
    IVA = Currency();
  }
  SetPanel(3, QStringLiteral("Exis. Local: ") + Format(ExisGlo.toDouble(), QStringLiteral("Standard")));
  codigoValido_ = Codigo;
  return true;
}

// The typed words as a condition on the product's name (or code): the view
// takes it with and without its WHERE, the latter at most 200 characters of
// whole conditions (a cut inside a quoted word would break the view).
std::vector<std::pair<QString, QVariant>> FrmItemsFVC::ParametrosBusqueda(bool PorCodigo) const {
  const QString w = ArmarWhereBusqueda(txtCodigo->text().trimmed(), PorCodigo ? variante_.columnaCodigo : QStringLiteral("nombreprod"),
                                       QStringLiteral("CONTIENE"));
  const QString cw = w.left(5).trimmed() == QLatin1String("WHERE") ? w : QString();
  const QString sw = CondicionesHasta(w, 200);
  const auto encabezado = FrmPadre ? FrmPadre->Botones().ConjuntoDatos() : nullptr;
  const QVariant nit = encabezado && encabezado->isOpen() && !encabezado->bof() && !encabezado->eof() && encabezado->fieldIndex(u"CodTercero") >= 0
                           ? encabezado->value(u"CodTercero")
                           : QVariant(QString());
  return {{QStringLiteral("ClausulaSW"), sw},
          {QStringLiteral("ClausulaCW"), cw},
          {QStringLiteral("ClausWHERE"), cw},
          {QStringLiteral("Nit"), nit},
          {variante_.llave, EnEdicion && EnFila() ? RsPrimary->value(variante_.llave).toString() : QString()},
          {QStringLiteral("IdSalida"), EnEdicion && EnFila() && !variante_.entrada ? RsPrimary->value(variante_.llave).toString() : QString()},
          {QStringLiteral("SoloDestacados"), 0},
          {QStringLiteral("OcultarAgotados"), 0},
          {QStringLiteral("TC"), int(TC)},
          {QStringLiteral("MarcaClt"), ChkSoloCltACT->isChecked() ? CodTercero : QString()},
          {QStringLiteral("Contenedor"), ChkSoloConteACT->isChecked() ? Contenedor : QString()}};
}

// The line picked is not looked up here: Enter in the code box or leaving
// it does that.
void FrmItemsFVC::Buscar(bool PorCodigo) {
  if (!Edicion()) return;
  const QString id = VistaBusqueda();
  QString sql;
  const auto rs = AbrirVistaItems(Vistas(), EDSesion(), ED(), id, ParametrosBusqueda(PorCodigo), &sql);
  UltimoSQL = sql;
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error con la Vista ") + id, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("ZerbatSQL"));
    return;
  }
  if (!HayProductos(rs, txtCodigo)) return;
  const auto precio = [&] {
    QVariant p;
    if (rs->fieldIndex(u"PrecioVenta") >= 0) {
      p = rs->value(u"PrecioVenta");
    } else if (rs->fieldIndex(u"CostoVal") >= 0) {
      p = rs->value(u"CostoVal");
      MensajeEstado(QStringLiteral("ADVERTENCIA... Este formulario está desactualizado. Consulte a Soporte Técnico"));
    }
    PrecioLis = p.isNull() ? Currency() : Currency::fromVariant(p);
  };
  QString elegido;
  PresionoF1 = true;
  const bool hay = ElegirProducto(this, contexto_, rs, QStringLiteral("1400;4000;1200;1600"), nullptr, precio, elegido);
  PresionoF1 = false;
  if (hay) {
    txtCodigo->setText(elegido);
    MostrarTotalDocumento();
  }
  txtCodigo->setFocus();
}

void FrmItemsFVC::EnterCodigo() {
  if (!Edicion()) {
    cmdBD_Click(ComandoItems::Nuevo);
    return;
  }
  if (EstaEnLista(txtCodigo->text(), QString())) {
    if (Campos().size() > 2) Campos()[2]->setFocus();
    return;
  }
  Buscar(false);
}

// Leaving the box in edition looks the line up; a line not found keeps the
// focus there and opens the search once.
bool FrmItemsFVC::ValidarCodigo() {
  if (!Edicion()) return true;
  if (EstaEnLista(txtCodigo->text(), QString())) {
    MostrarTotalDocumento();
    return true;
  }
  if (!PresionoF1) {
    PresionoF1 = true;
    Buscar(false);
  }
  return false;
}

// The price field offers the list price on a new line; AUTO fields are
// computed by the server and passed over, RECORDAR fields recall.
void FrmItemsFVC::CampoConFoco(int k) {
  Campo* c = Campos()[k];
  zbt::app::cCampo* cmp = Area->Definicion(k);
  if (!cmp) return;
  if (k == 3) {
    c->setToolTip(QStringLiteral("Precio de Lista: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
    if (Vacio(c->Texto()) && EnNuevo) {
      c->setTexto(QVariant::fromValue(PrecioLis));
      c->HuboCambios = true;
    }
  }
  if (!c->NuevoEditado) return;
  const QString forma = c->FormaGenerar.toUpper();
  if (forma == QLatin1String("AUTO")) {
    c->setTexto(ED().Formula(SecCfg->FormulaRemVal(cmp->Formula)));
    PasarDe(k);
  } else if (forma == QLatin1String("RECORDAR")) {
    c->setTexto(cmp->ValorRecordar);
  }
}

void FrmItemsFVC::PasarDe(int k) {
  if (Campo* siguiente = Area->Siguiente(k)) siguiente->setFocus();
  else if (cmdBD[ComandoItems::Guardar]->isEnabled()) cmdBD[ComandoItems::Guardar]->setFocus();
  else txtCodigo->setFocus();
}

void FrmItemsFVC::TeclaCampo(int k, ArgsTecla& a) {
  if (a.KeyCode == kF3) {
    if (!Edicion()) cmdBD_Click(ComandoItems::Nuevo);
  } else if (a.KeyCode == kF2) {
    cmdBD_Click(ComandoItems::Editar);
  } else if (a.KeyCode == kF9 && Edicion()) {
    QString numero = Campos()[k]->Texto().toString();
    Currency resultado;
    if (UsarCalculadora(numero, resultado, -1)) Campos()[k]->setTexto(QVariant::fromValue(resultado));
  } else {
    return;
  }
  a.KeyCode = 0;
}

void FrmItemsFVC::CaracterCampo(int k, ArgsCaracter& a) {
  if (a.KeyAscii != 13) return;
  a.KeyAscii = 0;
  if (Campos()[k]->AccionENTER.toUpper() == QLatin1String("GUARDAR")) {
    if (Edicion()) cmdBD_Click(ComandoItems::Guardar);
    else txtCodigo->setFocus();
    return;
  }
  PasarDe(k);
}
