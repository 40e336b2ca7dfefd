// The container-services item dialog: its load and fields, the service
// lookup for the container, the stock display and the search list. The
// save is in GuardarItemCC.cpp; the rest is the counter-sales dialog's.
#include "ZerbatSQL/items/FrmItemsCC.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/items/ReglasLinea.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/listas/ListaProductos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::vb::Currency;
using zbt::vb::Format;

namespace {

constexpr int kF2 = zbt::ui::vbKey::F1 + 1, kF3 = zbt::ui::vbKey::F1 + 2, kF9 = zbt::ui::vbKey::F1 + 8;

// The whole part, rounded down, of an amount read exactly; 0 for Null.
Currency Entero(const QVariant& v) {
  if (v.isNull()) return {};
  const int64_t raw = Currency::fromVariant(v).raw();
  const int64_t k = Currency::kScale;
  return Currency::fromRaw((raw >= 0 ? raw / k : -((-raw + k - 1) / k)) * k);
}

}  // namespace

FrmItemsCC::FrmItemsCC(QWidget* parent) : FrmItemsCT(parent) {
  setObjectName(QStringLiteral("FrmItemsCC"));
  // The description field stands where the product label was; no boxes of
  // the counter's search and no credit here.
  QWidget* buscar = lblProducto->parentWidget();
  lblProducto->hide();
  ChkOcultarAgotados->hide();
  ChkDestacados->hide();
  lblPlan->parentWidget()->hide();
  lblDisp->parentWidget()->hide();
  Campos[1]->setParent(buscar);
  Campos[1]->setGeometry(zbt::ui::twipsRect(120, 960, 7200, 900));
  Campos[1]->hide();
  CampoTrasCodigo = 1;
  connect(txtCodigo, &QLineEdit::textChanged, this, [this] {
    if (CambiandoTexto) return;
    cmdBD[ComandoItems::Guardar]->setDefault(false);
    PresionoF1 = false;
    RsServicio.reset();
  });
}

bool FrmItemsCC::LeerDocumento() { return true; }

// Definitions from the second on are fields; the description is shown.
void FrmItemsCC::VincularCampo(Campo* c, const zbt::app::cCampoPtr& cmp, int i) {
  if (i != 2) {
    FrmItemsCT::VincularCampo(c, cmp, i);
    return;
  }
  c->Cmp = cmp.get();
  ConectarCampo(c, 1);
  c->NombreCampo = cmp->Nombre;
  c->setTitulo(cmp->Titulo);
  c->setAnchoTit(cmp->AnchoTitulo);
  c->setAnchoTxt(7000 - cmp->AnchoTitulo);
  c->setTipoDatos(cmp->Tipo());
  c->setAlineacion(cmp->Alineacion);
  c->Formato = cmp->Formato;
  c->AccionENTER = cmp->AccionENTER;
  c->FormaGenerar = cmp->FormaGenerar;
  c->show();
}

// The line from the description on; a Null column stays empty.
void FrmItemsCC::Mostrar(bool Limpiar) {
  if (!SecCfg) return;
  const bool defecto = Limpiar || !RsPrimary || RsPrimary->bof() || RsPrimary->eof();
  if (Limpiar) RsServicio.reset();
  if (!defecto) txtCodigo->setText(RsPrimary->value(u"codproducto").toString());
  for (size_t i = 2; i <= Campos.size(); ++i) {
    const auto cmp = SecCfg->Campos().Item(int(i));
    if (!cmp) continue;
    if (defecto)
      Campos[i - 1]->setTexto(cmp->ValorPred);
    else
      Campos[i - 1]->setTexto(RsPrimary->fieldIndex(cmp->Nombre) >= 0 ? RsPrimary->value(cmp->Nombre) : QVariant());
  }
}

void FrmItemsCC::EstadoBotones(const QString& Modo) {
  FrmItemsCT::EstadoBotones(Modo);
  const QString modo = Modo.toUpper();
  if (modo != QLatin1String("EDICION") && modo != QLatin1String("NAVEGACION")) return;
  const bool edicion = modo == QLatin1String("EDICION");
  if (Campos.size() < 2) return;
  Campos[1]->NuevoEditado = edicion;
  Campos[1]->setLocked(!edicion || Campos[1]->FormaGenerar.toUpper() == QLatin1String("AUTO"));
}

zbt::vb::Decimal FrmItemsCC::Limite() const { return FactorDescuento(AplicaDtoTipoCliente, DtoTipoCliente, Origen, MaxDN, MaxDI); }

Currency FrmItemsCC::Minimo(Currency lista, const zbt::vb::Decimal& limite, Currency costo) {
  Currency minimo = PrecioMinimo(lista, limite);
  if (minimo < costo) minimo = std::min(costo, lista);
  return minimo;
}

// The service of the code for the container: looked up only while a line
// is added, and once; the line is filled from it then and on every later
// call while adding.
bool FrmItemsCC::LeerProducto(const QString& Codigo) {
  if (txtCodigo->text().trimmed().isEmpty()) return false;
  if (RsServicio && RsServicio->recordCount() > 0) {
    if (ItemNuevo) LlenarCampos();
    return true;
  }
  if (!ItemNuevo) return true;
  zbt::ui::CursorEspera espera;
  const auto rs = AbrirVistaItems(Vistas(), ED(), ED(), QStringLiteral("03ListaServiciosCodigo"),
                                  {{QStringLiteral("CODIGO"), Codigo}, {QStringLiteral("CONTE"), Conte}});
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo Abrir el DataSet para calcular Existencias Globales << 03ExistenciasGlbVentasCodigo >>"));
    return false;
  }
  if (rs->recordCount() == 0) return false;
  rs->moveFirst();
  RsServicio = rs;
  IVA = rs->fieldIndex(u"PorIVA") >= 0 ? rs->value(u"PorIVA").toDouble() : 0;
  PrecioLis = Entero(rs->value(u"PrecioVenta"));
  // Told before any price is typed: the save adds the cost floor.
  PrecioMinDto = PrecioMinimo(PrecioLis, Limite());
  SetPanel(2, QStringLiteral("PV: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
  SetPanel(3, QStringLiteral("Exis. Glob: ") + Format(ExisGlo, QStringLiteral("Standard")));
  // Filled at once: waiting for the code box to lose the focus would leave
  // the line empty when the focus never leaves it (Enter moves it itself).
  LlenarCampos();
  return true;
}

// Description, quantity 1, the container's price and the computed field.
void FrmItemsCC::LlenarCampos() {
  const auto& rs = RsServicio;
  if (Campos.size() > 1) Campos[1]->setTexto(rs->value(1));
  if (Campos.size() > 2) Campos[2]->setTexto(1);
  if (Campos.size() > 3) Campos[3]->setTexto(rs->value(3));
  const auto def = SecCfg->Campos().Item(6);
  if (Campos.size() > 5 && def && !def->Formula.trimmed().isEmpty())
    Campos[5]->setTexto(ED().Formula(SecCfg->FormulaRemVal(def->Formula)));
}

void FrmItemsCC::MostrarExistencias(const QString& Codigo) {
  zbt::ui::CursorEspera espera;
  const auto rs = AbrirVistaItems(Vistas(), contexto_.sesion->ED(), ED(), QStringLiteral("03ExistenciasPtosVentas"),
                                  {{QStringLiteral("CODIGO"), Codigo}});
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo abrir el DataSet para Actualizar Existencias"), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information, QStringLiteral("Error Abriendo DataSet"));
    return;
  }
  rsExis = rs;
  MostrarFilasExistencia(*rs);
  ExisLoc = 0;
  if (rs->recordCount() > 0) {
    rs->moveFirst();
    if (rs->find(QStringLiteral("IdPuesto =") + QString::number(contexto_.sesion->PuestoActivo)) && !rs->eof())
      ExisLoc = rs->value(u"Existencia").toDouble();
  }
  SetPanel(4, QStringLiteral("Exis. Local: ") + Format(ExisLoc, QStringLiteral("Standard")));
  const QString codigo = txtCodigo->text();
  const QVariant maneja = ED().ObtenerDato(QStringLiteral("SELECT IdProd, c.ManejaExistencias FROM productos p JOIN categorias c ON "
                                                          "p.Categoria = c.IdCategoria WHERE IdProd = ") +
                                               zbt::ado::ValorSQL(codigo),
                                           QStringLiteral("IdProd"), codigo, QStringLiteral("ManejaExistencias"), QStringLiteral("'"),
                                           QString());
  // A code without its product keeps the stock rules on.
  ManejaExistencia = maneja.toString().isEmpty() || maneja.toString().toUpper() == QLatin1String("ERROR") || zbt::vb::CBool(maneja);
  if (FrmPadre && SecCfg)
    txtST0->setText(Format(ConvertirAMoneda(FrmPadre->txtST()(SecCfg->IndexST).Texto().toString()).toDouble(), QStringLiteral("Currency")));
}

void FrmItemsCC::Buscar(bool PorCodigo) {
  if ((!ItemNuevo && !ItemEditado) || PresionoF1) return;
  const QString w = ArmarWhereBusqueda(txtCodigo->text().trimmed(), PorCodigo ? QStringLiteral("IdProd") : QStringLiteral("NombreProd"),
                                       QStringLiteral("CONTIENE"))
                        .trimmed();
  const bool conPalabras = w.left(5) == QLatin1String("WHERE");
  const QString cw = conPalabras ? w : QString();
  const auto rs = AbrirVistaItems(Vistas(), contexto_.sesion->ED(), ED(), QStringLiteral("03ListaServiciosPCT"),
                                  {{QStringLiteral("CONTE"), Conte},
                                   {QStringLiteral("ClausulaSW"), conPalabras ? w.mid(5) : QStringLiteral("-1")},
                                   {QStringLiteral("ClausulaCW"), cw},
                                   {QStringLiteral("ClausWHERE"), cw}},
                                  &UltimoSQL);
  if (!HayProductos(rs, txtCodigo)) return;
  QString elegido;
  PresionoF1 = true;
  const bool hay = ElegirProducto(this, contexto_, rs, QStringLiteral("1400;4000;1200;1600"), nullptr, {}, elegido);
  PresionoF1 = false;
  if (hay) {
    txtCodigo->setText(elegido);
    // The service picked is looked up, which fills the line.
    EstaEnLista(elegido, QString());
    MostrarExistencias(elegido);
  }
  txtCodigo->setFocus();
}

void FrmItemsCC::Campos_GotFocus(int Index) {
  if (!SecCfg || Index < 0 || Index >= int(Campos.size())) return;
  Campo* c = Campos[Index];
  if (Index == 3) {
    c->setToolTip(QStringLiteral("Precio de Lista: ") + Format(PrecioLis.toDouble(), QStringLiteral("Currency")));
    // A price no amount holds (twenty digits typed) is the person's, kept
    // for the save to refuse; only an empty or zero one takes the list price.
    bool cero = false;
    try {
      cero = MontoLeido(c->Texto()) == Currency();
    } catch (const zbt::vb::VbError&) {
    }
    if (ItemNuevo && cero) {
      c->setTexto(PrecioLis.toDouble());
      c->HuboCambios = true;
    }
  }
  if (!c->NuevoEditado) return;
  const auto cmp = SecCfg->Campos().Item(Index + 1);
  if (!cmp) return;
  const QString forma = c->FormaGenerar.toUpper();
  if (forma == QLatin1String("AUTO")) {
    c->setTexto(ED().Formula(SecCfg->FormulaRemVal(cmp->Formula)));
    PasarAlSiguiente(Index);
  } else if (forma == QLatin1String("RECORDAR")) {
    c->setTexto(cmp->ValorRecordar);
  }
}

void FrmItemsCC::Campos_KeyDown(int Index, ArgsTecla& a) {
  const bool enLinea = ItemNuevo || ItemEditado;
  switch (a.KeyCode) {
    case kF3:
      if (!enLinea) cmdBD_Click(ComandoItems::Nuevo);
      break;
    case kF2:
      cmdBD_Click(ComandoItems::Editar);
      break;
    case kF9: {
      if (!enLinea) break;
      QString numero = Campos[Index]->Texto().toString();
      Currency resultado;
      if (UsarCalculadora(numero, resultado, -1)) Campos[Index]->setTexto(QVariant::fromValue(resultado));
      break;
    }
    default:
      return;
  }
  a.KeyCode = 0;
}

// Enter: a "GUARDAR" field saves while a line is in hand and otherwise goes
// back to the code box; any other field moves on.
void FrmItemsCC::Campos_KeyPress(int Index, ArgsCaracter& a) {
  if (a.KeyAscii != zbt::ui::vbKey::Return) return;
  a.KeyAscii = 0;
  if (Campos[Index]->AccionENTER.toUpper() != QLatin1String("GUARDAR")) {
    PasarAlSiguiente(Index);
    return;
  }
  if (ItemNuevo || ItemEditado)
    cmdBD_Click(ComandoItems::Guardar);
  else
    txtCodigo->setFocus();
}

// The dialog itself takes only Ctrl+P: the line in hand saved, the payment
// split settled and the document handed back for printing, as the counter
// dialog does.
void FrmItemsCC::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_P && e->modifiers() == Qt::ControlModifier) {
    ImprimirDocumento();
    return;
  }
  QDialog::keyPressEvent(e);
}

