// The master window's answers to its field controls: the help text of a
// field, the article group handed on, the minimum-specification mask, the
// Enter key and the lookup variables; a field's change and exit also reach
// the definition's own behaviour.
#include <QDialog>
#include <QLineEdit>
#include <memory>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/DialogService.h"

namespace {

constexpr int kEnter = 13;

}  // namespace

// Every element the toolbar loads answers the same events as element 0.
Campo* frmMaestro::NuevoCampo(QWidget* padre) {
  auto* c = new Campo(padre);
  connect(c, &Campo::RecibioEnfoque, this, [this, c] { CampoRecibioEnfoque(IndiceCampo(c)); });
  connect(c, &Campo::CambioGrupo, this, [this, c] { CampoCambioGrupo(IndiceCampo(c)); });
  connect(c, &Campo::MostrarMascara, this, [this, c] { CampoMostrarMascara(IndiceCampo(c)); });
  connect(c, &Campo::FueModificado, this, [this, c] { CampoFueModificado(IndiceCampo(c)); });
  connect(c, &Campo::PerdioEnfoque, this, [this, c] { CampoPerdioEnfoque(IndiceCampo(c)); });
  connect(c, &Campo::KeyPress, this, [this, c](ArgsCaracter& a) { CampoKeyPress(IndiceCampo(c), a); });
  connect(c, &Campo::BuscarDato, this, &frmMaestro::CampoBuscarDato);
  // A field being left checks its own value; a refusal keeps the user in it.
  connect(c, &Campo::Validate, c, &Campo::Validar);
  return c;
}

int frmMaestro::IndiceCampo(const QObject* control) const {
  if (!campos_) return 0;  // element 0 while the array is being made
  for (int i = 0; i < campos_->Count(); ++i)
    if (&campo(i) == control) return i;
  return -1;
}

// The field's help text in the status bar (definitions count from 1).
void frmMaestro::CampoRecibioEnfoque(int i) {
  if (!f_ || i < 0 || i + 1 > f_->SeccionM().Campos().Count()) return;
  const auto def = f_->SeccionM().Campos().Item(i + 1);
  if (def && !def->MensajeBE.trimmed().isEmpty()) MensajeEstado(def->MensajeBE.trimmed());
}

// The next field takes the group and opens the mask again on its next focus.
void frmMaestro::CampoCambioGrupo(int i) {
  if (i < 0 || i + 1 >= campos_->Count()) return;
  const QString grupo = campo(i).Texto().toString();
  if (grupo.isEmpty()) return;
  campo(i + 1).setGrupoArt(grupo);
  campo(i + 1).MascaraAct = false;
  // The new-record window tells what the next field asks for.
  if (!EnVentanaNR || !f_ || i + 2 > f_->SeccionM().Campos().Count()) return;
  const auto def = f_->SeccionM().Campos().Item(i + 2);
  if (def && !def->MensajeBE.trimmed().isEmpty()) MensajeEstado(def->MensajeBE.trimmed());
}

// The description the article group asks for, composed from the name,
// brand and reference fields (a definition lacking them hands ""), in the
// minimum-specification window the factory gives for its class name (the
// inventory area's): set its values, exec, read them back.
void frmMaestro::CampoMostrarMascara(int i) {
  if (i < 0) return;
  auto texto = [this](int n) { return n < campos_->Count() ? campo(n).Texto().toString() : QString(); };
  std::unique_ptr<QWidget> ventana(CrearVentana(QStringLiteral("FrmMascara"), contexto_, this));
  auto* mascara = qobject_cast<QDialog*>(ventana.get());
  if (!mascara) return;
  mascara->setProperty("GrupoEM", campo(i).GrupoArt());
  mascara->setProperty("NombreEM", texto(i + 1));
  mascara->setProperty("Nombre", texto(1));
  mascara->setProperty("Marca", texto(2));
  mascara->setProperty("Referencia", texto(3));
  mascara->exec();
  const QString fiscal = mascara->property("NombreFiscal").toString();
  if (!fiscal.isEmpty()) {
    campo(i).setTexto(fiscal);
    if (i + 1 < campos_->Count()) campo(i + 1).setTexto(mascara->property("NombreEM").toString());
  }
  campo(i).txtCampo()->setFocus();
}

// A field's change and exit reach the definition's behaviour.
void frmMaestro::CampoFueModificado(int i) {
  Ejecutar(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::CampoModificado, *this, i);
}

void frmMaestro::CampoPerdioEnfoque(int i) {
  Ejecutar(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::CampoSalio, *this, i);
}

// Enter moves on, describes a looked-up value, or saves from the last field
// (or from any field whose action is to save).
void frmMaestro::CampoKeyPress(int i, ArgsCaracter& a) {
  if (a.KeyAscii != kEnter || i < 0) return;
  Campo& c = campo(i);
  const QString accion = c.AccionENTER.trimmed().toUpper();
  const int ultimo = Botones->UltimoCampoVisible;
  const bool editando = Botones->EsNuevo() || Botones->EsEditado();
  if (!accion.isEmpty() && accion != QLatin1String("TABSIG")) {
    if (accion == QLatin1String("GUARDAR")) {
      a.KeyAscii = 0;
      Botones->cmdBD_Click(ComandoBarra::Guardar);
    } else if (i >= ultimo) {
      a.KeyAscii = 0;
      if (editando) Botones->cmdBD_Click(ComandoBarra::Guardar);
    }
    return;
  }
  if (c.TieneBusqueda) {
    // The search button is no stop of its own: one Tab to the next field.
    a.KeyAscii = 0;
    EnterConBusqueda(c);
  } else if (i < ultimo) {
    EnviarTab();
  } else {
    a.KeyAscii = 0;
    if (editando) Botones->cmdBD_Click(ComandoBarra::Guardar);
  }
}

// A variable of a field's look-up statement is another field's text.
void frmMaestro::CampoBuscarDato(ArgsBuscarDato& a) {
  for (int i = 0; i < campos_->Count(); ++i) {
    if (campo(i).NombreCampo.toUpper() == a.Variable.toUpper()) {
      a.Valor = campo(i).Texto().toString();
      a.Ok = true;
      return;
    }
  }
  if (a.Variable.toUpper() == QLatin1String("CLIENTE")) {
    a.Valor = QStringLiteral("CV");
    a.Ok = true;
    return;
  }
  zbt::ui::message(QStringLiteral("No se ha definido la variable: ") + a.Variable, zbt::ui::Buttons::Ok);
  a.Ok = false;
}
