// The toolbar's command dispatcher: the entry checks every command passes,
// the running action, the error prompt of every command, and the commands
// that leave the record as it is (moves, change of view, exit), with the
// buttons' keys.
//
// A click or key that reaches the toolbar while one of its commands runs
// (during one of its message boxes, say) is refused: the user cannot start a
// second command inside the first. Calls the program makes itself (a re-open
// pressing the change of view, a host closing from its save event) still run.
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "ZerbatSQL/toolbar/TextosEstado.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/VbError.h"

namespace {

// The running action of each button (cancel and save by EsNuevo).
long AccionDeBoton(int indice, bool esNuevo) {
  static const long acciones[14] = {1, 1, 1, 1, 2, 3, 7, 5, 8, 9, 10, 11, 12, 13};
  if (indice == 6 && esNuevo) return 6;
  if (indice == 7 && esNuevo) return 4;
  return acciones[indice];
}

[[noreturn]] void ObjetoNoEstablecido() {
  throw zbt::vb::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
}

}  // namespace

BotonesStandard::EnComando::EnComando(BotonesStandard& b) : b_(b) { ++b_.comandosEnCurso_; }
BotonesStandard::EnComando::~EnComando() { --b_.comandosEnCurso_; }

// A button's own click: refused while a command of this toolbar runs.
void BotonesStandard::ClicBoton(int Index) {
  if (comandosEnCurso_ > 0) return;
  cmdBD_Click(Index);
}

// A click on a greyed button reaches no command; when the user's rights are
// what greyed it, the user is told so. A button greyed by the record in hand
// says nothing: "Cancelar" and "Guardar" are the way on.
bool BotonesStandard::ClicBotonInactivo(int Index) {
  QToolButton* b = cmdBD_[size_t(Index)];
  if (b->isEnabled() || comandosEnCurso_ > 0 || esNuevo_ || esEditado_ || !AbrioRS) return false;
  EnComando enCurso(*this);
  AvisarRechazoDerechos(Index);
  return true;
}

QString BotonesStandard::TituloComando() const {
  return QStringLiteral("Error Inesperado [Bt ") + TextoEstado(AccionReg) + QStringLiteral("]");
}

int BotonesStandard::cmdBD_Click(int Index) {
  if (AbrioRS) {
    // Leaving a record being entered or edited cancels it; the window stays.
    if (Index == 13 && (esNuevo_ || esEditado_)) Index = 6;
  } else if (Index != 13) {
    return Index;
  }
  EnComando enCurso(*this);
  cScriptSQL lote;
  const bool valido = Index >= 0 && Index <= 13;
  if (valido) AccionReg = AccionDeBoton(Index, esNuevo_);
  if (valido && !ChequeosEntrada(Index, lote)) return Index;
  bool normal = true;
  if (valido) normal = EjecutarComando(Index, lote);
  if (normal && Index != 9) AccionReg = 0;
  return Index;
}

// Rights of the section and of the launcher row, voided documents, and the
// dependency control; false ends the command early.
bool BotonesStandard::ChequeosEntrada(int Index, cScriptSQL& lote) {
  if (Index != 4 && Index != 5 && Index != 8) return true;
  bool seguir = false;
  const bool completo = PasoBotones(TituloComando(), [&] {
    seguir = false;
    if (AvisarRechazoDerechos(Index)) return;
    if (Index == 5 && anulado_) {
      zbt::ui::message(QStringLiteral("Este documento está anulado. No se puede modificar"));
      return;
    }
    if (Index == 8 && anulado_) {
      zbt::ui::message(QStringLiteral("Este documento está anulado. No se puede eliminar"));
      return;
    }
    seguir = !SuperarDependencias || SuperarDependencias(Index, lote);
  });
  return completo && seguir;
}

// New (4), edit (5) and delete (8) need the section's permission and the
// user's right; a refusal is told, whether it comes from a key, a host or a
// click on the greyed button.
bool BotonesStandard::AvisarRechazoDerechos(int Index) {
  if (!FrmCfg) return false;
  const auto& m = FrmCfg->SeccionM();
  const struct {
    int indice;
    bool permitido;
    const char* accion;
  } derechos[] = {{4, m.PermitirADD && SePuedeInsertar, "crear"},
                  {5, m.PermitirEDIT && SePuedeActualizar, "modificar"},
                  {8, m.PermitirDELETE && SePuedeEliminar, "eliminar"}};
  for (const auto& d : derechos) {
    if (d.indice != Index || d.permitido) continue;
    zbt::ui::message(QStringLiteral("Usted no tiene permiso para %1 registros en este formulario.").arg(QLatin1String(d.accion)),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Acceso denegado"));
    return true;
  }
  return false;
}

// The command of one button; false when it ended early (an Abort).
bool BotonesStandard::EjecutarComando(int Index, cScriptSQL& lote) {
  if (Index <= 3) return Navegar(Index);
  if (Index <= 8) return ComandoRegistro(Index, lote);
  switch (Index) {
    case 9:
      AbrirPanelBusqueda();
      return true;
    case 10:
    case 11: {
      long destino = Index - 10;
      return PasoBotones(TituloComando(), [&] { VerImprimir(destino); });
    }
    case 12:
      return CambiarVista();
    default:
      return Salir();
  }
}

bool BotonesStandard::Navegar(int Index) {
  if (!rs1_) return true;
  return PasoBotones(TituloComando(), [&] {
    const qint64 n = rs1_->recordCount();
    if (n <= 0) return;
    if (rs1_->bof()) return rs1_->moveFirst();
    if (rs1_->eof()) return rs1_->moveLast();
    const qint64 p = rs1_->absolutePosition();
    bool movio = true;
    if (Index == 0 && p >= 1) rs1_->moveFirst();
    else if (Index == 1 && p > 1) rs1_->movePrevious();
    else if (Index == 2 && p < n) rs1_->moveNext();
    else if (Index == 3 && p < n) rs1_->moveLast();
    else movio = false;
    if (!movio) return;
    Mostrar();
    emit SeMovio();
  });
}

// Form view and grid view of the master records; a form with a detail
// section stays in form view.
bool BotonesStandard::CambiarVista() {
  const QString titulo = TituloComando();
  auto rejilla = [this]() -> RejillaBarra& {
    if (!rejillaEspecial01_) ObjetoNoEstablecido();
    return *rejillaEspecial01_;
  };
  auto marco = [this]() -> QWidget& {
    if (!marcoPrim_) ObjetoNoEstablecido();
    return *marcoPrim_;
  };
  std::vector<std::function<void()>> pasos;
  if (vistaActual_ == 1) {
    if (!TieneSub) {
      pasos = {
          [&] { vistaActual_ = 2; },
          [&] {
            if (!ed_) ObjetoNoEstablecido();
            rejilla().setEntornoDatos(*ed_);
          },
          [&] { rejilla().setCN(connect_ ? connect_->CN() : nullptr); },
          [&] { rejilla().setVisible(true); },
          [&] { rejilla().setFormulario(Formulario); },
          [&] { rejilla().setFrmCfg(FrmCfg); },
          [&] { rejilla().setSecCfg(FrmCfg->SeccionMPtr()); },
          [&] { rejilla().setCmps(FrmCfg->SeccionM().CamposPtr()); },
          [&] { ActualizarRejilla(); },
          [&] { marco().setVisible(false); },
      };
    }
  } else {
    pasos = {[&] { vistaActual_ = 1; }, [&] { rejilla().setVisible(false); }, [&] { marco().setVisible(true); }};
  }
  pasos.push_back([&] {
    ArgsActSubtotales args{uint8_t(TieneSub ? 2 : 1)};
    emit ActSubtotales(args);
  });
  pasos.push_back([&] { PonerImagenVista(); });
  for (const auto& paso : pasos)
    if (!PasoBotones(titulo, paso)) return false;
  return true;
}

void BotonesStandard::PonerImagenVista() {
  cmdBD_[12]->setIcon(zbt::ui::iconoEstandar(this, vistaActual_ == 2 ? QStyle::SP_FileDialogDetailedView
                                                                    : QStyle::SP_FileDialogListView));
}

void BotonesStandard::ActualizarRejilla() {
  RejillaBarra* r = rejillaEspecial01_;
  if (!r) return;
  PasoSilencioso([&] { r->setSePuedeInsertar(SePuedeInsertar); });
  PasoSilencioso([&] { r->setSePuedeActualizar(SePuedeActualizar); });
  PasoSilencioso([&] { r->setSePuedeEliminar(SePuedeEliminar); });
  PasoSilencioso([&] { r->setEsPrincipal(true); });
  PasoSilencioso([&] {
    if (ed_) r->setEntornoDatos(*ed_);
  });
  // The grid gets its own reference: what it leaves there is not the master data set.
  PasoSilencioso([&] {
    auto filas = rs1_;
    r->Cargar(filas, QVariant(), {}, QVariant());
  });
}

// The host decides whether its window closes (it asks the user); a window
// that closes leaves the application's registry of forms.
bool BotonesStandard::Salir() {
  return PasoBotones(TituloComando(), [&] {
    cerrandoFormulario_ = false;
    ArgsSalida args{false};
    emit Salida(args);
    cerrandoFormulario_ = args.OpResp;
    if (!cerrandoFormulario_) return;
    PasoSilencioso([&] {
      if (Programa().Aplicacion) Programa().Aplicacion->RemoveForm(Formulario);
    });
  });
}

// The host hears every key first and may change it; Ctrl+Shift+F12 shows the
// record as a script of statements.
void BotonesStandard::cmdBD_KeyDown(int16_t& Index, int16_t& KeyCode, int16_t& Shift) {
  ArgsTeclaBoton args{Index, KeyCode, Shift};
  emit KeyDown(args);
  Index = args.Index;
  KeyCode = args.KeyCode;
  Shift = args.Shift;
  const int ctrlShift = zbt::ui::vbShiftMask | zbt::ui::vbCtrlMask;
  if (KeyCode == zbt::ui::vbKey::F1 + 11 && (Shift & ctrlShift) == ctrlShift) {
    EnComando enCurso(*this);
    MostrarTexto(ExportarSQL(QStringLiteral("REPLACE")), QString());
  }
}

bool BotonesStandard::eventFilter(QObject* objeto, QEvent* evento) {
  const auto it = std::find(cmdBD_.begin(), cmdBD_.end(), objeto);
  if (it == cmdBD_.end()) return QWidget::eventFilter(objeto, evento);
  if (evento->type() == QEvent::MouseButtonRelease) return ClicBotonInactivo(int(it - cmdBD_.begin()));
  if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
  if (comandosEnCurso_ > 0) return true;
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  int16_t indice = int16_t(it - cmdBD_.begin());
  int16_t codigo = int16_t(zbt::ui::vbKeyCode(tecla->key(), tecla->modifiers()));
  int16_t shift = int16_t(zbt::ui::vbShift(tecla->modifiers()));
  cmdBD_KeyDown(indice, codigo, shift);
  return codigo == 0;
}
