// The field area of an item dialog: binding, display, lock and keys.
#include "ZerbatSQL/items/AreaCampos.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "ZerbatSQL/controls/Campo.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"

namespace {

constexpr int kAncho = 3735, kAlto = 420;

}  // namespace

// A field control takes no focus of its own: the box it hands the focus to
// (the text box, or the tick or the multi-line box of those types) is what
// Tab stops on.
void EncadenarCampos(const std::vector<Campo*>& campos) {
  // The first box only starts the chain; each later one is linked to the box before it, so a
  // single visible control needs no link.
  QWidget* previo = nullptr;
  for (size_t k = 2; k < campos.size(); ++k) {
    QWidget* caja = campos[k]->focusProxy() ? campos[k]->focusProxy() : campos[k];
    if (previo) QWidget::setTabOrder(previo, caja);
    previo = caja;
  }
}

AreaCampos::AreaCampos(QWidget* marco, int izquierda, int arriba, QObject* parent) : QObject(parent) {
  for (int k = 0; k < 3; ++k) {
    auto* c = new Campo(marco);
    c->setObjectName(QStringLiteral("Campos%1").arg(k));
    c->setGeometry(zbt::ui::twipsRect(izquierda, arriba, kAncho, kAlto));
    c->setVisible(k == 2);
    Campos.push_back(c);
  }
  // Only control 2 is connected here. Controls 0 and 1 stay hidden and report no focus or keys to
  // the host.
  Conectar(Campos[2], 2);
}

void AreaCampos::setContexto(const ContextoVentana& contexto) {
  // Kept as well as passed on, because Vincular gives it to the controls it makes later.
  contexto_ = contexto;
  for (Campo* c : Campos) c->setContexto(contexto);
}

// Definition i goes to control i-1; from the third on the first without
// width ends the visible fields, and later definitions get no control.
void AreaCampos::Vincular(zbt::app::cSeccion& seccion) {
  // Only the pointer is kept, and the controls likewise point at the section's definitions, so the
  // section must outlive its use here.
  seccion_ = &seccion;
  const auto& defs = seccion.Campos();
  for (int i = 1; i <= defs.Count(); ++i) {
    const auto cmp = defs.Item(i);
    if (!cmp) continue;
    if (i >= 3 && cmp->AnchoCampo == 0) break;
    if (i - 1 >= int(Campos.size())) {
      // The new control copies the size of the one above and sits directly under it: definition 4
      // makes control 3 below control 2. Controls that already exist are reused.
      Campo* previo = Campos[i - 2];
      auto* c = new Campo(previo->parentWidget());
      c->setObjectName(QStringLiteral("Campos%1").arg(i - 1));
      c->setContexto(contexto_);
      c->setGeometry(previo->x(), previo->y() + previo->height(), previo->width(), previo->height());
      c->setVisible(true);
      Campos.push_back(c);
      Conectar(c, i - 1);
    }
    Enlazar(Campos[i - 1], *cmp, i);
  }
  EncadenarCampos(Campos);
}

void AreaCampos::Enlazar(Campo* c, zbt::app::cCampo& cmp, int i) {
  c->Cmp = &cmp;
  // The first two definitions belong to the hidden controls, which need the pointer but no
  // appearance.
  if (i < 3) return;
  c->NombreCampo = cmp.Nombre;
  c->setTitulo(cmp.Titulo);
  c->setAnchoTit(cmp.AnchoTitulo);
  // Title and text share 3500 of the control's 3735 width: a title of 1200 leaves 2300 for the
  // text.
  c->setAnchoTxt(3500 - cmp.AnchoTitulo);
  c->setAnchoDes(cmp.AnchoDesc);
  c->setTipoDatos(cmp.Tipo());
  c->setAlineacion(cmp.Alineacion);
  c->Formato = cmp.Formato;
  c->AccionENTER = cmp.AccionENTER;
  c->FormaGenerar = cmp.FormaGenerar;
}

void AreaCampos::Conectar(Campo* c, int k) {
  if (auto* caja = c->txtCampo()) {
    // eventFilter reads this index back to tell the host which control the key came from.
    caja->setProperty("IndiceCampo", k);
    caja->installEventFilter(this);
  }
  connect(c, &Campo::RecibioEnfoque, this, [this, k] { emit ConFoco(k); });
  // The arguments travel by reference, so the host must run within the emit for its changes to
  // reach the control.
  connect(c, &Campo::KeyDown, this, [this, k](ArgsTecla& a) { emit Tecla(k, a); }, Qt::DirectConnection);
  connect(c, &Campo::KeyPress, this, [this, k](ArgsCaracter& a) { emit Caracter(k, a); }, Qt::DirectConnection);
}

// A locked control keeps its keys to itself: F2 and F3 are heard here.
bool AreaCampos::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const QVariant k = o->property("IndiceCampo");
  auto* caja = qobject_cast<QLineEdit*>(o);
  // Editable boxes are left to the control's own KeyDown, connected in Conectar; only read-only
  // ones are handled here.
  if (!k.isValid() || !caja || !caja->isReadOnly()) return false;
  auto* tecla = static_cast<QKeyEvent*>(e);
  if (tecla->key() != Qt::Key_F2 && tecla->key() != Qt::Key_F3) return false;
  // The function key codes run in sequence, so F1 + 1 is F2 and F1 + 2 is F3.
  ArgsTecla a{tecla->key() == Qt::Key_F2 ? zbt::ui::vbKey::F1 + 1 : zbt::ui::vbKey::F1 + 2, 0};
  emit Tecla(k.toInt(), a);
  return true;
}

void AreaCampos::Mostrar(const zbt::recordset::RecordsetPtr& rs, bool Limpiar) {
  if (!seccion_) return;
  // The order matters: rs is tested for null before it is asked anything, and for being open
  // before its position is read.
  const bool defecto = Limpiar || !rs || !rs->isOpen() || rs->bof() || rs->eof();
  for (size_t k = 2; k < Campos.size(); ++k) {
    zbt::app::cCampo* cmp = Definicion(int(k));
    if (!cmp) continue;
    if (defecto) {
      Campos[k]->setTexto(cmp->ValorPred);
      continue;
    }
    // A definition with no column of that name in the row shows empty, as a null value does.
    const QVariant v = rs->fieldIndex(cmp->Nombre) >= 0 ? rs->value(cmp->Nombre) : QVariant();
    Campos[k]->setTexto(v.isNull() ? QVariant(QString()) : v);
  }
}

void AreaCampos::Estado(bool edicion) {
  for (size_t k = 2; k < Campos.size(); ++k) {
    Campo* c = Campos[k];
    c->NuevoEditado = edicion;
    // An AUTO field stays locked while editing, though its NuevoEditado follows the others.
    c->setLocked(!edicion || c->FormaGenerar.toUpper() == QLatin1String("AUTO"));
  }
}

zbt::app::cCampo* AreaCampos::Definicion(int k) const {
  // Any index may be passed: one out of range, or a call before Vincular, gives nullptr.
  if (!seccion_ || k < 0 || k >= int(Campos.size())) return nullptr;
  return Campos[k]->Cmp;
}

Campo* AreaCampos::Control(const QString& nombre) const {
  // The search starts at control 2, so the names of the first two definitions give nullptr, and
  // Valor and Fijar then work on the definition alone.
  for (size_t k = 2; k < Campos.size(); ++k)
    if (Campos[k]->Cmp && Campos[k]->Cmp->Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return Campos[k];
  return nullptr;
}

QVariant AreaCampos::Valor(const QString& nombre) const {
  // A control's text wins over the definition's current value, so what the user has typed is what
  // is returned.
  if (Campo* c = Control(nombre)) return c->Texto();
  zbt::app::cCampoPtr cmp;
  if (!seccion_ || !seccion_->Campos().ExisteCmp(nombre, cmp)) return {};
  return cmp->ValorActual();
}

bool AreaCampos::Fijar(const QString& nombre, const QVariant& valor) {
  zbt::app::cCampoPtr cmp;
  // Checked before anything is written, so an unknown name changes neither control nor definition.
  if (!seccion_ || !seccion_->Campos().ExisteCmp(nombre, cmp)) return false;
  if (Campo* c = Control(nombre)) c->setTexto(valor);
  cmp->setValorActual(valor);
  return true;
}

// Siguiente(1) gives control 2, the first visible one.
Campo* AreaCampos::Siguiente(int k) const { return k + 1 < int(Campos.size()) ? Campos[k + 1] : nullptr; }
