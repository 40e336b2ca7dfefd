// The container-goods sale dialog's record commands, its button states, the
// document total and the deletion of a line. Every line is written and
// deleted on the documents window's data environment.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::recordset::RecordsetPtr;

namespace {

QString CriterioLlave(const QString& columna, const QString& valor) {
  return columna + QStringLiteral(" = '") + QString(valor).replace(u'\'', QStringLiteral("''")) + u'\'';
}

}  // namespace

void FrmItemsFVC::EstadoBotones(const QString& Modo) {
  const auto edicion = EstadoComun(Modo);
  if (!edicion) return;
  cmdBD[ComandoItems::Salir]->setDefault(false);
  Area->Estado(*edicion);
  if (!*edicion && FrmPadre) EsNuevoM = FrmPadre->Botones().EsNuevoM;
}

// One command; false when it ends early, without the position text.
bool FrmItemsFVC::Comando(int Index) {
  switch (Index) {
    case ComandoItems::Nuevo:
      if (cmdBD[ComandoItems::Nuevo]->isEnabled()) Nuevo();
      return true;
    case ComandoItems::Editar:
      return Editar();
    case ComandoItems::Cancelar:
      CancelarLinea();
      return true;
    case ComandoItems::Guardar: {
      if (!Edicion()) return true;
      // A line ID typed and not looked up yet is looked up as leaving the box would.
      if (txtCodigo->text() != codigoValido_ && !ValidarCodigo()) return false;
      const bool nuevo = EnNuevo;
      const QVariant llave = !nuevo && EnFila() ? RsPrimary->value(variante_.llave) : QVariant();
      if (!GuardarItem()) return false;
      TrasGuardar(nuevo, llave);
      return true;
    }
    case ComandoItems::Eliminar:
      if (!cmdBD[ComandoItems::Eliminar]->isEnabled() || !EnFila()) return true;
      if (AfectoCosto(QStringLiteral("Este Item ya Afectó Costo. No se puede Eliminar en este momento"))) return false;
      return Eliminar();
    default:
      return true;
  }
}

// A move shows the line, copies the total and looks the line up again.
void FrmItemsFVC::MostrarLinea(int) {
  Mostrar(false);
  if (!EnFila()) return;
  MostrarTotalDocumento();
  EstaEnLista(CodigoFila(RsPrimary), QString());
}

void FrmItemsFVC::Nuevo() {
  txtCodigo->clear();
  EnNuevo = true;
  SecCfg->CancelarTodo();
  SecCfg->NuevoRegistro(QString());
  EmpezarLinea();
}

bool FrmItemsFVC::Editar() {
  if (!EnFila()) return false;
  if (!cmdBD[ComandoItems::Editar]->isEnabled()) return true;
  if (AfectoCosto(QStringLiteral("Este Item ya Afectó Costo. No se puede modificar en este momento"))) return false;
  EnEdicion = true;
  SecCfg->CancelarTodo();
  EstadoBotones(QStringLiteral("Edicion"));
  SecCfg->EditarRegistro(variante_.tabla, RsPrimary);
  txtCodigo->setFocus();
  return true;
}

// On a purchase-side document whose lines carry their key, a line that has
// already gone into the product's cost stays as it is.
bool FrmItemsFVC::AfectoCosto(const QString& mensaje) {
  const QString tipo = TipDoc.toUpper();
  zbt::app::cCampoPtr cmp;
  if ((tipo != QLatin1String("CO") && tipo != QLatin1String("FC")) || !SecCfg->Campos().ExisteCmp(variante_.llave, cmp)) return false;
  const QVariant v = ED().ObtenerDato(variante_.tabla, variante_.llave, RsPrimary->value(variante_.llave).toString(),
                                      QStringLiteral("AfectoCosto"), QStringLiteral("'"), 0);
  if (!zbt::vb::CBool(v)) return false;
  zbt::ui::message(mensaje);
  return true;
}

// The window reads its lines again; the dialog takes them, stands on the
// new line (the last) or finds the edited one again by its key.
void FrmItemsFVC::TrasGuardar(bool nuevo, const QVariant& llave) {
  FrmPadre->Botones().Enlazar();
  FrmPadre->Botones().SubTotBD();
  RsPrimary = FrmPadre->Botones().cr2();
  EstadoBotones(QStringLiteral("Navegacion"));
  MostrarTotalDocumento();
  if (RsPrimary && !RsPrimary->source().isEmpty())
    if (auto propio = ED().OpenRS(RsPrimary->source())) RsPrimary = propio;
  if (RsPrimary && RsPrimary->recordCount() > 0) {
    RsPrimary->moveFirst();
    if (nuevo || !RsPrimary->find(CriterioLlave(variante_.llave, llave.toString())) || RsPrimary->eof()) RsPrimary->moveLast();
  }
  Mostrar(false);
  EnNuevo = EnEdicion = false;
  txtCodigo->setFocus();
}

bool FrmItemsFVC::Eliminar() {
  const qint64 posicion = RsPrimary->absolutePosition();
  if (!EliminarItem(RsPrimary)) return false;
  if (RsPrimary) Reubicar(*RsPrimary, posicion);
  return true;
}

bool FrmItemsFVC::EliminarItem(RecordsetPtr& rs) {
  try {
    zbt::ui::MessageRequest pregunta{QStringLiteral("ADVERTENCIA...."), QStringLiteral("Esta seguro que desea eliminar el Item seleccionado"),
                                     zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question, 1};
    if (zbt::ui::dialogs().message(pregunta) != zbt::ui::Answer::Yes) return false;
    const qint64 posicion = rs->absolutePosition();
    // On the window's own environment, where its lines are read and saved.
    const QString borrar = QStringLiteral("DELETE FROM ") + variante_.tabla + QStringLiteral(" WHERE ") + variante_.llave +
                           QStringLiteral(" = ") + zbt::ado::ValorSQL(rs->value(variante_.llave).toString());
    if (EscribirEnDocumento([&] { return ED().ExecuteSQL(borrar); }) != EnDocumento::Escrito) return false;
    FrmPadre->Botones().Enlazar();
    rs = FrmPadre->Botones().cr2();
    if (rs) Reubicar(*rs, posicion);
    EstadoBotones(QStringLiteral("Navegacion"));
    Mostrar(false);
    if (!rs || rs->recordCount() == 0) return true;
    EstaEnLista(CodigoFila(rs), QString());
    MostrarTotalDocumento();
    return true;
  } catch (const std::exception&) {
    zbt::ui::message(QStringLiteral("No se Elimino el Item Seleccionado"));
    return false;
  }
}
