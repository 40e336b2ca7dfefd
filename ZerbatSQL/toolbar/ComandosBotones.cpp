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

using C = ComandoBarra;

// The running action of each command (cancel and save by EsNuevo).
long AccionDeComando(ComandoBarra c, bool esNuevo) {
  static const long acciones[kComandosBarra] = {1, 1, 1, 1, 2, 3, 7, 5, 8, 9, 10, 11, 12, 13};
  if (c == C::Cancelar && esNuevo) return 6;
  if (c == C::Guardar && esNuevo) return 4;
  return acciones[Posicion(c)];
}

[[noreturn]] void ObjetoNoEstablecido() {
  throw zbt::vb::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
}

}  // namespace

BotonesStandard::EnComando::EnComando(BotonesStandard& b) : b_(b) { ++b_.comandosEnCurso_; }
BotonesStandard::EnComando::~EnComando() { --b_.comandosEnCurso_; }

// A button's own click: refused while a command of this toolbar runs.
void BotonesStandard::ClicBoton(ComandoBarra comando) {
  if (comandosEnCurso_ > 0) return;
  cmdBD_Click(comando);
}

// A click on a greyed button reaches no command; when the user's rights are
// what greyed it, the user is told so. A button greyed by the record in hand
// says nothing: "Cancelar" and "Guardar" are the way on.
bool BotonesStandard::ClicBotonInactivo(int Index) {
  QToolButton* b = cmdBD_[size_t(Index)];
  ComandoBarra comando = C::Primero;
  if (!Comando(Index, comando)) return false;
  if (b->isEnabled() || comandosEnCurso_ > 0 || esNuevo_ || esEditado_ || !AbrioRS) return false;
  EnComando enCurso(*this);
  AvisarRechazoDerechos(comando);
  return true;
}

QString BotonesStandard::TituloComando() const {
  return QStringLiteral("Error Inesperado [Bt ") + TextoEstado(AccionReg) + QStringLiteral("]");
}

ComandoBarra BotonesStandard::cmdBD_Click(ComandoBarra comando) {
  if (AbrioRS) {
    // Leaving a record being entered or edited cancels it; the window stays.
    if (comando == C::Salir && (esNuevo_ || esEditado_)) comando = C::Cancelar;
  } else if (comando != C::Salir) {
    return comando;
  }
  EnComando enCurso(*this);
  cScriptSQL lote;
  // A number from outside (a shortcut table) may name no button: it only
  // ends the running action.
  ComandoBarra valido = comando;
  if (!Comando(Posicion(comando), valido)) {
    AccionReg = 0;
    return comando;
  }
  AccionReg = AccionDeComando(comando, esNuevo_);
  if (!ChequeosEntrada(comando, lote)) return comando;
  // The search panel stays open: its action lasts until it closes.
  if (EjecutarComando(comando, lote) && comando != C::Buscar) AccionReg = 0;
  return comando;
}

// Rights of the section and of the launcher row, voided documents, and the
// dependency control; false ends the command early.
bool BotonesStandard::ChequeosEntrada(ComandoBarra comando, cScriptSQL& lote) {
  if (comando != C::Nuevo && comando != C::Editar && comando != C::Eliminar) return true;
  // In the grid view a click on a row moves the data set and shows nothing
  // in the fields: the record an edit or a delete checks, and acts on, is
  // that row's.
  if (comando != C::Nuevo && vistaActual_ == 2 && rs1_ && !rs1_->bof() && !rs1_->eof())
    PasoSilencioso([&] { IdRS = rs1_->value(LLavePri); });
  bool seguir = false;
  const bool completo = PasoBotones(TituloComando(), [&] {
    seguir = false;
    if (AvisarRechazoDerechos(comando)) return;
    if (comando == C::Editar && anulado_) {
      zbt::ui::message(QStringLiteral("Este documento está anulado. No se puede modificar"));
      return;
    }
    if (comando == C::Eliminar && anulado_) {
      zbt::ui::message(QStringLiteral("Este documento está anulado. No se puede eliminar"));
      return;
    }
    seguir = !SuperarDependencias || SuperarDependencias(comando, lote);
  });
  return completo && seguir;
}

// New, edit and delete need the section's permission and the
// user's right; a refusal is told, whether it comes from a key, a host or a
// click on the greyed button.
bool BotonesStandard::AvisarRechazoDerechos(ComandoBarra comando) {
  if (!FrmCfg) return false;
  const auto& m = FrmCfg->SeccionM();
  const struct {
    ComandoBarra comando;
    bool permitido;
    const char* accion;
  } derechos[] = {{C::Nuevo, m.PermitirADD && SePuedeInsertar, "crear"},
                  {C::Editar, m.PermitirEDIT && SePuedeActualizar, "modificar"},
                  {C::Eliminar, m.PermitirDELETE && SePuedeEliminar, "eliminar"}};
  for (const auto& d : derechos) {
    if (d.comando != comando || d.permitido) continue;
    zbt::ui::message(QStringLiteral("Usted no tiene permiso para %1 registros en este formulario.").arg(QLatin1String(d.accion)),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Acceso denegado"));
    return true;
  }
  return false;
}

// The command of one button; false when it ended early (an Abort).
bool BotonesStandard::EjecutarComando(ComandoBarra comando, cScriptSQL& lote) {
  switch (comando) {
    case C::Primero:
    case C::Anterior:
    case C::Siguiente:
    case C::Ultimo:
      return Navegar(comando);
    case C::Nuevo:
    case C::Editar:
    case C::Cancelar:
    case C::Guardar:
    case C::Eliminar:
      return ComandoRegistro(comando, lote);
    case C::Buscar:
      AbrirPanelBusqueda();
      return true;
    case C::VistaPreliminar:
    case C::Imprimir: {
      // The report's destination: 0 the preview, 1 the printer.
      long destino = comando == C::Imprimir ? 1 : 0;
      return PasoBotones(TituloComando(), [&] { VerImprimir(destino); });
    }
    case C::CambiarVista:
      return CambiarVista();
    case C::Salir:
      return Salir();
  }
  return true;
}

bool BotonesStandard::Navegar(ComandoBarra comando) {
  if (!rs1_) return true;
  return PasoBotones(TituloComando(), [&] {
    const qint64 n = rs1_->recordCount();
    if (n <= 0) return;
    if (rs1_->bof()) return rs1_->moveFirst();
    if (rs1_->eof()) return rs1_->moveLast();
    const qint64 p = rs1_->absolutePosition();
    bool movio = true;
    if (comando == C::Primero && p >= 1) rs1_->moveFirst();
    else if (comando == C::Anterior && p > 1) rs1_->movePrevious();
    else if (comando == C::Siguiente && p < n) rs1_->moveNext();
    else if (comando == C::Ultimo && p < n) rs1_->moveLast();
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
    // The fields show the row the grid left current, the one the position
    // panel names: moves in the grid move the data set, not the fields.
    pasos = {[&] { vistaActual_ = 1; }, [&] { rejilla().setVisible(false); }, [&] { Mostrar(); }, [&] { marco().setVisible(true); }};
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
  cmdBD(C::CambiarVista)->setIcon(zbt::ui::iconoEstandar(this, vistaActual_ == 2 ? QStyle::SP_FileDialogDetailedView
                                                                    : QStyle::SP_FileDialogListView));
}

void BotonesStandard::ActualizarRejilla() {
  RejillaBarra* r = rejillaEspecial01_;
  if (!r) return;
  PasoSilencioso([&] { r->setSePuedeInsertar(SePuedeInsertar); });
  PasoSilencioso([&] { r->setSePuedeActualizar(SePuedeActualizar); });
  PasoSilencioso([&] { r->setSePuedeEliminar(SePuedeEliminar); });
  PasoSilencioso([&] { r->setEsPrincipal(true); });
  // The grid's own row commands go through this toolbar's: its rules, and
  // the grid kept on its data set.
  PasoSilencioso([&] {
    r->setComandosPrincipal({[this] { Refrescar(); }, [this] { ClicBoton(ComandoBarra::Eliminar); },
                             [this](const RejillaBarra::FilaPrincipal& f) { return GuardarFilaRejilla(f); }});
  });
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
      if (contexto_.aplicacion) contexto_.aplicacion->RemoveForm(Formulario);
    });
  });
}

// The host hears every key first and may change it; Ctrl+Shift+F12 shows the
// record as a script of statements.
void BotonesStandard::cmdBD_KeyDown(ComandoBarra& boton, int16_t& KeyCode, int16_t& Shift) {
  ArgsTeclaBoton args{boton, KeyCode, Shift};
  emit KeyDown(args);
  boton = args.Boton;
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
  ComandoBarra boton = C::Primero;
  Comando(int(it - cmdBD_.begin()), boton);
  int16_t codigo = int16_t(zbt::ui::vbKeyCode(tecla->key(), tecla->modifiers()));
  int16_t shift = int16_t(zbt::ui::vbShift(tecla->modifiers()));
  cmdBD_KeyDown(boton, codigo, shift);
  return codigo == 0;
}
