#pragma once
// The field area of an item dialog: the labelled field controls (Campo) of
// the items section of the document's definition, in a frame of the dialog.
// Controls 0 and 1 exist from the start and stay hidden (they only carry the
// section's first two definitions); control 2 is the first visible one; the
// load makes one more control for each further definition, each under the
// one before it, until a definition from the third on has no width. Control
// k belongs to definition k+1 of the section.
//
// The area shows a row of the item rows (or the definitions' defaults),
// locks or unlocks the controls for browsing and editing, finds a control
// by its definition's name, and tells its host each control's focus and
// keys by the control's index. A locked control tells its host no keys of
// its own, so F2 and F3 reach the host through the area even then.
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "platform/recordset/Recordset.h"

class Campo;
struct ArgsCaracter;
struct ArgsTecla;
class QWidget;
namespace zbt::app {
class cCampo;
class cSeccion;
}  // namespace zbt::app

// Tab from each visible field control (from control 2 on) to the one under
// it, in the definition's order; controls made at the load would otherwise
// come after everything the window made before them (its buttons).
void EncadenarCampos(const std::vector<Campo*>& campos);

class AreaCampos : public QObject {
  Q_OBJECT
 public:
  // The three design-time controls in `marco`; control 2 at (izquierda,
  // arriba) in twips, each control 3735 x 420 twips.
  AreaCampos(QWidget* marco, int izquierda, int arriba, QObject* parent = nullptr);

  std::vector<Campo*> Campos;

  void setContexto(const ContextoVentana& contexto);
  // Binds the section's definitions to the controls, making the ones missing.
  void Vincular(zbt::app::cSeccion& seccion);
  // The row's values in the visible controls, or each definition's default
  // when there is no row to show (or Limpiar).
  void Mostrar(const zbt::recordset::RecordsetPtr& rs, bool Limpiar);
  // Browsing locks every visible control; editing unlocks them but an
  // "AUTO" field, which keeps its lock.
  void Estado(bool edicion);
  // The control whose definition is named so (any case); nullptr when the
  // section has no such field or the field has no control.
  Campo* Control(const QString& nombre) const;
  // The definition bound to control k, or nullptr.
  zbt::app::cCampo* Definicion(int k) const;
  // The value of the section's field of that name: its control's text, or
  // the definition's current value when it has no control; invalid when
  // the section has no such field.
  QVariant Valor(const QString& nombre) const;
  // Gives the field its value (control and definition); false when the
  // section has no such field.
  bool Fijar(const QString& nombre, const QVariant& valor);
  // The first visible control and the one after control k (nullptr after
  // the last).
  Campo* Siguiente(int k) const;

 signals:
  void ConFoco(int k);
  void Tecla(int k, ArgsTecla& a);
  void Caracter(int k, ArgsCaracter& a);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Conectar(Campo* c, int k);
  void Enlazar(Campo* c, zbt::app::cCampo& cmp, int i);

  zbt::app::cSeccion* seccion_ = nullptr;
  ContextoVentana contexto_;
};
