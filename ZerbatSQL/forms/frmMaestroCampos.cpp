// The master window's answers to its field controls: the help text of a
// field, the article group handed on, the minimum-specification mask, the
// Enter key, the lookup variables and the chart of accounts' fields filled
// from the account tables.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/FrmMascara.h"
#include "ZerbatSQL/data/AyudasRecordset.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/DialogService.h"

namespace {

constexpr int kGuardar = 7;
constexpr int kEnter = 13;

// Where a chart-of-accounts field takes its value from: the key is the
// code typed (C), the code of the field whose event runs (T), its first
// six digits (S), or the currency field's text.
enum class Clave { C, T, S, Moneda };
struct Busqueda {
  int campo;
  const char* tabla;
  const char* llave;
  const char* columna;
  Clave clave;
};
constexpr Busqueda kBusquedas[] = {
    {1, "puc", "Codigo", "Descripcion", Clave::C},
    {7, "subcuentas", "IdSubCuenta", "Moneda", Clave::S},
    {8, "monedas", "IdMoneda", "Cambio", Clave::Moneda},
    {9, "subcuentas", "IdSubCuenta", "ManejaAuxiliares", Clave::S},
    {10, "subcuentas", "IdSubCuenta", "ManejaTerceros", Clave::S},
    {11, "subcuentas", "IdSubCuenta", "ManejaSaldosIniciales", Clave::S},
    {12, "puc", "Codigo", "Visible", Clave::T},
};

void Tabulador() {
  if (QWidget* w = QApplication::focusWidget()) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tab);
  }
}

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
// brand and reference fields; a definition lacking them hands "".
void frmMaestro::CampoMostrarMascara(int i) {
  if (i < 0) return;
  auto texto = [this](int n) { return n < campos_->Count() ? campo(n).Texto().toString() : QString(); };
  FrmMascara mascara(this);
  mascara.RecibirContexto(contexto_);
  mascara.GrupoEM = campo(i).GrupoArt();
  mascara.NombreEM = texto(i + 1);
  mascara.Nombre = texto(1);
  mascara.Marca = texto(2);
  mascara.Referencia = texto(3);
  mascara.exec();
  if (!mascara.NombreFiscal.isEmpty()) {
    campo(i).setTexto(mascara.NombreFiscal);
    if (i + 1 < campos_->Count()) campo(i + 1).setTexto(mascara.NombreEM);
  }
  campo(i).txtCampo()->setFocus();
}

// Typing the account code fills its class, group, account and sub-account
// and, from six digits on, what the account tables say of it.
void frmMaestro::CampoFueModificado(int i) {
  if (llenando_ || !f_ || f_->CodForm.toUpper() != QLatin1String("C0625")) return;
  if (!Botones->EsNuevo() && !Botones->EsEditado()) return;
  if (i == 0) {
    const QString c = campo(0).Texto().toString();
    llenando_ = true;
    const int largos[] = {1, 2, 4, 6};
    for (int n = 0; n < 4; ++n)
      if (3 + n < campos_->Count()) campo(3 + n).setTexto(c.size() >= largos[n] ? c.left(largos[n]) : QString());
    llenando_ = false;
    if (c.size() > 5) LlenarCuentas(0, {1, 2, 7, 8, 10, 11, 12});
  } else if (i == 6 && campo(6).Texto().toString().size() >= 6) {
    LlenarCuentas(6, {8, 10, 11, 12});
  }
}

void frmMaestro::CampoPerdioEnfoque(int i) {
  if (i != 6 || !f_ || f_->CodForm.toUpper() != QLatin1String("C0625")) return;
  if (!Botones->EsNuevo() && !Botones->EsEditado()) return;
  if (campo(6).Texto().toString().size() >= 6) LlenarCuentas(6, {8, 9, 10, 11, 12});
}

// Each value is one look-up of the account tables on the window's data
// environment, in the order given (the exchange rate follows the currency).
void frmMaestro::LlenarCuentas(int i, const std::vector<int>& campos) {
  const QString c = campo(0).Texto().toString();
  const QString t = campo(i).Texto().toString();
  const QString s = t.left(6);
  llenando_ = true;
  for (int n : campos) {
    if (n >= campos_->Count()) continue;
    if (n == 2) {
      campo(2).setTexto(Botones->EsNuevo()
                            ? AbrirConsulta(QStringLiteral("subcuentas"), QStringLiteral("IdSubCuenta"), s,
                                            QStringLiteral("Naturaleza"), QStringLiteral("'"), QString(), *contexto_.ED)
                            : AbrirConsulta(QStringLiteral("puc"), QStringLiteral("Codigo"), s,
                                            QStringLiteral("NaturalezaCta"), QStringLiteral("'"), QString(), *contexto_.ED));
      continue;
    }
    for (const Busqueda& b : kBusquedas) {
      if (b.campo != n) continue;
      const QString valor = b.clave == Clave::C   ? c
                            : b.clave == Clave::T ? t
                            : b.clave == Clave::S ? s
                                                  : (7 < campos_->Count() ? campo(7).Texto().toString() : QString());
      campo(n).setTexto(AbrirConsulta(QString::fromLatin1(b.tabla), QString::fromLatin1(b.llave), valor,
                                      QString::fromLatin1(b.columna), QStringLiteral("'"), QString(), *contexto_.ED));
    }
  }
  llenando_ = false;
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
      Botones->cmdBD_Click(kGuardar);
    } else if (i >= ultimo) {
      a.KeyAscii = 0;
      if (editando) Botones->cmdBD_Click(kGuardar);
    }
    return;
  }
  if (c.TieneBusqueda) {
    // One Tab to the next field (the search button is no stop of its own);
    // a value a forced list does not hold opens the list instead, and a pick
    // moves on by itself.
    a.KeyAscii = 0;
    c.Describir(QStringLiteral("="));
    if (c.EstaEnLista() || !c.Forzarlista) Tabulador();
    else c.cmdBuscar_Click();
  } else if (i < ultimo) {
    Tabulador();
  } else {
    a.KeyAscii = 0;
    if (editando) Botones->cmdBD_Click(kGuardar);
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
