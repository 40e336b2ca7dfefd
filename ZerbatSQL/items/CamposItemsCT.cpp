// The entry fields of the counter-sales item dialog as the user works in
// them: the value a field starts with and the list-price hint, the fields
// the dialog computes (FORMULA, AUTO: passed over on arrival) or recalls
// (RECORDAR), the function keys (F2 edit, F3 new, F4 the scale, F9 the
// calculator) and the Enter that moves on or saves.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/ReglasLinea.h"
#include "ZerbatSQL/shell/Calculadora.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

using zbt::vb::Currency;

namespace {

constexpr int kF2 = zbt::ui::vbKey::F1 + 1, kF3 = zbt::ui::vbKey::F1 + 2, kF4 = zbt::ui::vbKey::F1 + 3,
              kF9 = zbt::ui::vbKey::F1 + 8;

bool Vacio(const QVariant& v) {
  const QString t = v.toString().trimmed();
  return t.isEmpty() || t == QLatin1String("0");
}

}  // namespace

void FrmItemsCT::ConectarCampo(Campo* c, int Index) {
  // A field is locked while browsing and then tells its host no keys; F2 and
  // F3 still edit or start a line from it, so the dialog hears them first.
  if (auto* caja = c->findChild<QLineEdit*>()) {
    caja->setProperty("IndiceCampo", Index);
    caja->installEventFilter(this);
  }
  connect(c, &Campo::RecibioEnfoque, this, [this, Index] { Campos_GotFocus(Index); });
  connect(c, &Campo::KeyDown, this, [this, Index](ArgsTecla& a) { Campos_KeyDown(Index, a); }, Qt::DirectConnection);
  connect(c, &Campo::KeyPress, this, [this, Index](ArgsCaracter& a) { Campos_KeyPress(Index, a); }, Qt::DirectConnection);
}

void FrmItemsCT::Campos_GotFocus(int Index) {
  if (!SecCfg || Index < 0 || Index >= int(Campos.size())) return;
  Campo* c = Campos[Index];
  const auto cmp = SecCfg->Campos().Item(Index + 1);
  if (!cmp) return;
  CmpActual = cmp.get();
  ValorInicial(c, *cmp);
  if (!c->NuevoEditado) return;
  const QString forma = c->FormaGenerar.toUpper();
  if (forma == QLatin1String("FORMULA") || forma == QLatin1String("AUTO")) {
    if (EvaluarFormula(Index, forma == QLatin1String("FORMULA"))) PasarAlSiguiente(Index);
  } else if (forma == QLatin1String("RECORDAR")) {
    c->setTexto(cmp->ValorRecordar);
  }
}

// An empty field starts with its default; the unit price with the list
// price on a new line, its tooltip telling it.
void FrmItemsCT::ValorInicial(Campo* c, zbt::app::cCampo& cmp) {
  if (!Vacio(c->Texto())) return;
  if (cmp.Nombre.toUpper() != QLatin1String("VALORUNIT")) {
    c->setTexto(cmp.ValorPred);
    return;
  }
  c->setToolTip(QStringLiteral("Precio de Lista: ") + zbt::vb::Format(QVariant::fromValue(PrecioLis), QStringLiteral("Currency")));
  if (!ItemNuevo) return;
  c->setTexto(PrecioLis.toDouble());
  c->HuboCambios = true;
}

// The formula of field control Index, with the line's values put in, as the
// server evaluates it. A FORMULA field also takes the document's exchange
// rate and keeps the result as its value; one the server cannot evaluate
// keeps its value and the focus, and the user is told. An AUTO field shows
// the result only, or nothing.
bool FrmItemsCT::EvaluarFormula(int Index, bool EsFormula) {
  const auto cmp = SecCfg->Campos().Item(Index + 1);
  if (!cmp) return false;
  QString formula = SecCfg->FormulaRemVal(cmp->Formula);
  if (EsFormula) formula.replace(QStringLiteral("{TasaCambio}"), zbt::ado::LiteralNumero(TasaCambio));
  const QVariant r = formula.trimmed().isEmpty() ? QVariant() : ED().Formula(formula);
  Campo* c = Index < int(Campos.size()) ? Campos[Index] : nullptr;
  // A result no amount holds (a price of twenty digits typed into the
  // line) is one the field cannot take: told as one not worked out, never
  // raised out of the field's focus.
  std::optional<Currency> valor;
  if (r.isValid() && !r.isNull()) try {
      valor = MontoLeido(r);
    } catch (const zbt::vb::VbError&) {
    }
  if (!valor) {
    if (!EsFormula) {
      if (c) c->setTexto(QString());
      return true;
    }
    zbt::ui::message(QStringLiteral("No se pudo calcular el campo [") + (cmp->Titulo.isEmpty() ? cmp->Nombre : cmp->Titulo) +
                     QStringLiteral("]; revise la fórmula y los valores de la línea"));
    if (c) c->setFocus();
    return false;
  }
  if (c) c->setTexto(valor->toDouble());
  if (EsFormula) cmp->setValorActual(QVariant::fromValue(*valor));
  return true;
}

void FrmItemsCT::PasarAlSiguiente(int Index) {
  if (Index + 1 < int(Campos.size()) && Campos[Index + 1]->isVisible())
    Campos[Index + 1]->setFocus();
  else
    cmdBD[ComandoItems::Guardar]->setFocus();
}

void FrmItemsCT::Campos_KeyDown(int Index, ArgsTecla& a) {
  const bool enLinea = ItemNuevo || ItemEditado;
  switch (a.KeyCode) {
    case kF3:
      if (!enLinea) cmdBD_Click(ComandoItems::Nuevo);
      break;
    case kF2:
      cmdBD_Click(ComandoItems::Editar);
      break;
    case kF4: {
      const Campo* c = Campos[Index];
      if (c->FormaGenerar.toUpper() == QLatin1String("BASCULA") || c->NombreCampo.toUpper() == QLatin1String("CANT"))
        IniciarPeso(Index);
      break;
    }
    case kF9: {
      if (!enLinea) break;
      QString numero = Campos[Index]->Texto().toString();
      Currency resultado;
      if (UsarCalculadora(numero, resultado, -1)) Campos[Index]->setTexto(resultado.toDouble());
      break;
    }
    default:
      return;
  }
  // The field does nothing more with a key the dialog took.
  a.KeyCode = 0;
}

void FrmItemsCT::Campos_KeyPress(int Index, ArgsCaracter& a) {
  if (a.KeyAscii != zbt::ui::vbKey::Return) return;
  a.KeyAscii = 0;
  if (!ItemNuevo && !ItemEditado) {
    txtCodigo->setFocus();
    return;
  }
  if (UsarLector == 0 && Campos[Index]->AccionENTER.toUpper() != QLatin1String("GUARDAR")) {
    PasarAlSiguiente(Index);
    return;
  }
  cmdBD_Click(ComandoItems::Guardar);
}

bool FrmItemsCT::TeclaCampoBloqueado(QObject* caja, QKeyEvent* e) {
  const QVariant indice = caja->property("IndiceCampo");
  if (!indice.isValid() || ItemNuevo || ItemEditado) return false;
  if (e->key() != Qt::Key_F2 && e->key() != Qt::Key_F3) return false;
  ArgsTecla a{e->key() == Qt::Key_F2 ? kF2 : kF3, 0};
  Campos_KeyDown(indice.toInt(), a);
  return true;
}
