#include "ZerbatSQL/forms/frmMaestro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

namespace {
constexpr int kSegundosRefresco = 10;

// A right of the user's launcher row the definition was opened from; a
// window opened without one grants nothing.
bool Derecho(const ContextoVentana& contexto, const QString& columna) {
  const auto filas = contexto.aplicacion ? contexto.aplicacion->FormsRS() : nullptr;
  const zbt::app::FilaDatos* fila = filas ? filas->actual() : nullptr;
  return fila && fila->existe(columna) && fila->valor(columna).toInt() != 0;
}

}  // namespace

// The toolbar on top and the frame of the field controls below, element 0
// of the field array in place; the frame is as wide as the main window the
// row layout's percentages are taken from. The toolbar stays above the frame
// so its search panel opens over the fields.
frmMaestro::frmMaestro(QWidget* parent) : QWidget(parent) {
  resize(zbt::ui::twipsSize(12120, 9000));
  Botones = new BotonesStandard(this);
  Botones->move(0, 0);
  Marco = new QWidget(this);
  Marco->setGeometry(zbt::ui::twipsRect(0, 1400, 12120, 7500));
  Botones->raise();
  auto* modelo = NuevoCampo(Marco);
  modelo->setGeometry(zbt::ui::twipsRect(120, 120, 6000, 360));
  modelo->AplicarPredeterminados();
  campos_ = std::make_unique<MatrizCampos>(modelo, [this](QWidget* padre) { return NuevoCampo(padre); });
  CrearOpciones();
  fraST = new QWidget(fraInfDere);
  fraST->setObjectName(QStringLiteral("fraST"));
  fraST->setGeometry(zbt::ui::twipsRect(3960, 120, 4335, 1240));
  fraST->hide();
  auto* caja = new Campo(fraST);
  caja->setGeometry(zbt::ui::twipsRect(0, 0, 4200, 375));
  caja->AplicarPredeterminados();
  caja->setEstilo(QStringLiteral("SubTotal"));
  caja->hide();
  txtST_ = std::make_unique<MatrizCampos>(caja);
  RejillaEsp1 = new RejillaEsp(this);
  RejillaEsp1->setGeometry(Marco->geometry());
  RejillaEsp1->hide();
  connect(RejillaEsp1, &RejillaEsp::ItemsModificados, this, [this] { Botones->SubTotBD(); });
  connect(RejillaEsp1, &RejillaEsp::DespuesDeImportar, this, [this] { Botones->Refrescar(); });
  Botones->raise();
  CrearFotos();
  TMP = new QTimer(this);
  TMP->setInterval(kSegundosRefresco * 1000);
  connect(TMP, &QTimer::timeout, this, &frmMaestro::RefrescoTemporizado);
  qApp->installEventFilter(this);
  connect(Botones, &BotonesStandard::EstablecerOpc, this, &frmMaestro::EstablecerOpc);
  connect(Botones, &BotonesStandard::AntesDeGuardar, this, &frmMaestro::AntesDeGuardar);
  connect(Botones, &BotonesStandard::GuardarScript, this, &frmMaestro::GuardarScript);
  connect(Botones, &BotonesStandard::DespuesDeGuardar, this, &frmMaestro::DespuesDeGuardar);
  connect(Botones, &BotonesStandard::Salida, this, &frmMaestro::Salida);
  connect(Botones, &BotonesStandard::ActSubtotales, this, &frmMaestro::ActSubtotales);
  connect(Botones, &BotonesStandard::SeMovio, this, &frmMaestro::SeMovio);
}

// The fields are children of the window and outlive the array that indexes
// them while it is taken down; their focus events no longer reach it.
frmMaestro::~frmMaestro() {
  if (campos_)
    for (int i = 0; i < campos_->Count(); ++i) campo(i).disconnect(this);
}

Campo& frmMaestro::campo(int i) const { return (*campos_)(i); }

void frmMaestro::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  RejillaEsp1->RecibirContexto(contexto);
  Abrir(contexto.definicion);
}

// The toolbar's set-up in the order the toolbar expects it, then the open.
bool frmMaestro::Abrir(const zbt::app::cFormularioPtr& f) {
  f_ = f;
  if (!f || !contexto_.ED || !contexto_.sesion) {
    Cancelado = true;
    return false;
  }
  setWindowTitle(f->Titulo);
  const Sesion& s = *contexto_.sesion;
  Botones->RecibirContexto(contexto_);
  Botones->setEntornoDatos(contexto_.ED);
  Botones->FrmCfg = f;
  comportamientos_ = ComportamientosDe(*f);
  Botones->Ganchos = GanchosBarraDe(*f);
  Botones->WhereForm = f->FiltroWhere;
  Botones->CampoWhere = f->CampoWhere;
  Botones->ValorWhere = f->ValorWhere;
  Botones->SePuedeInsertar = Derecho(contexto_, QStringLiteral("PermitirAdd"));
  Botones->SePuedeActualizar = Derecho(contexto_, QStringLiteral("PermitirEdit"));
  Botones->SePuedeEliminar = Derecho(contexto_, QStringLiteral("PermitirDelete"));
  Botones->Formulario = f->CodForm;
  Botones->TipSQL = f->SeccionM().TipoSQL;
  Botones->MES = s.MesActivo;
  Botones->Pto = s.PuestoActivo;
  Botones->FecPrg = s.FechaPrograma;
  Botones->setMarcoPrim(Marco);
  Botones->setCampoPrin(campos_.get());
  Botones->setRejillaEspecial01(RejillaEsp1);
  Botones->setCampoSubT(txtST_.get());
  Botones->setCONNECT(contexto_.ED);
  // The first subtotal box is right-aligned, 1600 twips of title and 2000
  // of figure; the toolbar lays the others out under it.
  fraST->setVisible(f->TieneST);
  if (f->TieneST) {
    Campo& st = TxtST()(0);
    st.setAnchoTit(1600);
    st.setAnchoDes(0);
    st.setAnchoTxt(2000);
    st.setAlineacion(1);
  }
  FirstActivate = true;
  Ejecutar(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::AlCargar, *this);
  const auto& m = f->SeccionM();
  Botones->AbrirRS((m.SqlForm.isEmpty() ? m.ObjetoSQL : m.SqlForm).toLower());
  Cancelado = Botones->ErrorRS || Botones->CerrandoFormulario();
  if (!Cancelado) Ejecutar(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::AlAbrir, *this);
  return !Cancelado;
}

int frmMaestro::CantidadCampos() const { return campos_->Count(); }

QString frmMaestro::TextoCampo(const QString& nombre) const {
  zbt::app::cCampoPtr def;
  if (!f_ || !f_->SeccionM().Campos().ExisteCmp(nombre, def) || !def) return {};
  const int i = def->IndexCmp();
  return i >= 0 && i < campos_->Count() ? campo(i).Texto().toString().trimmed() : QString();
}

// The toolbar's document type when an opener gave one, else the record's
// own voucher type.
QString frmMaestro::TipoNumeracion() const {
  return Botones->TD.isEmpty() ? TextoCampo(QStringLiteral("TipoComprobante")) : Botones->TD;
}

// The definition's own checks; a refusal leaves the record in hand as typed.
void frmMaestro::AntesDeGuardar(ArgsCancelar& a) {
  if (!f_ || !contexto_.ED) return;
  a.Cancel = !Todos(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::AntesDeGuardar, *this);
}

// The record's statements run as one unit on the window's data
// environment; a numbered field draws its number inside that transaction
// from the record's voucher type, and without one the save is refused. A
// failed statement is told with its text behind the logo.
void frmMaestro::GuardarScript(ArgsGuardarScript& a) {
  const Sesion* s = contexto_.sesion.get();
  zbt::ado::ZbtADO& ed = EntornoGuardar ? *EntornoGuardar : *contexto_.ED;
  const QString tipo = TipoNumeracion();
  const NumeroDocumento sinTipo = [](QString& error) {
    error = QStringLiteral("No se ha definido el tipo de comprobante con el que se numera este registro");
    return QString();
  };
  FallaLote falla;
  a.Cancel = !EjecutarLoteGuardar(
      ed, *a.vSQL, a.EsNuevo,
      tipo.isEmpty() ? sinTipo : NumeroComprobante(ed, tipo, s ? s->SucursalActiva : 1, s ? s->CajaActiva : -1), true,
      &falla);
  if (!a.Cancel) return;
  if (falla.Sentencia.isEmpty()) {
    zbt::ui::message(falla.Texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
    return;
  }
  AvisarNoGuardado(NoGuardado::Registro, ed.LastErrorNumber(), ed.LastErrorDesc(), falla.Sentencia);
}

// The definition's follow-up work once the record is committed, around the
// exit of the opening modes that close after a save (mode 1; also 2 in the
// new-record window); each step stands on its own and none undoes the save.
void frmMaestro::DespuesDeGuardar() {
  if (!f_ || !contexto_.ED) return;
  if (!Todos(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::DespuesDeGuardar, *this)) return;
  if (ModoApertura == 1 || (EnVentanaNR && ModoApertura == 2)) Botones->cmdBD_Click(ComandoBarra::Salir);
  Ejecutar(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::TrasGuardar, *this);
}

// "Salir" asks what to leave: the whole program (the main window closes
// every window, and one holding unsaved changes keeps it running), this
// window alone, or nothing. The toolbar has already turned the command into
// "Cancelar" while a record is in hand.
void frmMaestro::Salida(ArgsSalida& a) {
  if (AlSalir) {
    AlSalir(a);
    return;
  }
  if (saliendo_) {
    a.OpResp = true;
    return;
  }
  const int r = MsgBoxPersonal(QStringLiteral("Salir del Sistema"), QString::fromUtf8("¿Que desea hacer?"),
                               QStringLiteral("Salir del Sistema; Cerrar Formulario; Volver"), 1, 2);
  if (r != 0 && r != 1) return;
  a.OpResp = true;
  saliendo_ = true;
  QWidget* principal = contexto_.anfitrion && r == 0 ? contexto_.anfitrion->VentanaPrincipal() : nullptr;
  if (r == 0) Programa().SalidaConfirmada = true;
  // A window holding changes may refuse the main window's close: the exit
  // is then no longer confirmed, and leaving later asks again.
  QWidget* destino = principal ? principal : this;
  QTimer::singleShot(0, destino, [destino] {
    if (!destino->close()) Programa().SalidaConfirmada = false;
  });
}

// The first time the window shows: the definition's first field takes the
// cursor and the subtotal boxes are filled, when it has that field.
void frmMaestro::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (FirstActivate) QTimer::singleShot(0, this, &frmMaestro::PrimeraActivacion);
}

void frmMaestro::PrimeraActivacion() {
  if (!FirstActivate) return;
  FirstActivate = false;
  if (Cancelado || !f_) return;
  const int i = f_->SeccionM().PrimerEnfoque;
  if (i >= campos_->Count()) return;
  if (campo(i).isVisible()) campo(i).setFocus();
  Botones->SubTotBD();
}

// The boxes show with the definition's subtotals, and what its own
// behaviour puts in them.
void frmMaestro::ActSubtotales(ArgsActSubtotales&) {
  if (!f_ || !f_->TieneST) return;
  fraST->show();
  Ejecutar(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::Subtotales, *this);
}

// Inside the main window only the active child counts.
bool frmMaestro::EsVentanaActiva() const {
  if (!isActiveWindow()) return false;
  const auto* marco = qobject_cast<const QMdiSubWindow*>(parentWidget());
  return !marco || !marco->mdiArea() || marco->mdiArea()->activeSubWindow() == marco;
}

// A refresh never overwrites typing, nor a window the user is not in.
void frmMaestro::RefrescoTemporizado() {
  if (Cancelado || FirstActivate || !f_ || !RefrescoActivo || !EsVentanaActiva()) return;
  if (Botones->EsNuevo() || Botones->EsEditado()) return;
  Botones->Refrescar();
  RejillaEsp1->VerUF();
  Botones->SubTotBD();
}

bool frmMaestro::eventFilter(QObject* objeto, QEvent* evento) {
  if (Alguno(comportamientos_, &Comportamiento::maestro, &GanchosMaestro::Evento, *this, objeto, evento)) return true;
  // Esc is the window's own key (cancel or the exit question): it reaches
  // the window ahead of the toolbar's shortcut for "Cancelar".
  if (evento->type() == QEvent::ShortcutOverride && objeto->isWidgetType() &&
      (objeto == this || isAncestorOf(static_cast<QWidget*>(objeto)))) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Escape && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      tecla->accept();
      return true;
    }
  }
  if (evento->type() == QEvent::KeyPress && objeto != this && objeto->isWidgetType() &&
      isAncestorOf(static_cast<QWidget*>(objeto)) && isActiveWindow())
    return Tecla(static_cast<QKeyEvent*>(evento));
  return QWidget::eventFilter(objeto, evento);
}

void frmMaestro::keyPressEvent(QKeyEvent* e) {
  if (Tecla(e)) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Ctrl and a letter of the toolbar's shortcut table press its button: the
// record commands while browsing, cancel and save while a record is in
// hand. Esc cancels the record in hand or leaves the window.
bool frmMaestro::Tecla(QKeyEvent* e) {
  if (Cancelado) return false;
  const bool editando = Botones->EsNuevo() || Botones->EsEditado();
  const auto mods = e->modifiers() & ~Qt::KeypadModifier;
  if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
    if (Botones->EscapeEnBusqueda()) return true;
    Botones->cmdBD_Click(editando ? ComandoBarra::Cancelar : ComandoBarra::Salir);
    return true;
  }
  if (e->key() == Qt::Key_F9 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    OrigenConfiguracion();
    return true;
  }
  if (mods != Qt::ControlModifier || e->key() < Qt::Key_A || e->key() > Qt::Key_Z) return false;
  ComandoBarra boton = ComandoBarra::Primero;
  if (!Comando(IndiceTeclaAtajo(e->key()), boton) || Posicion(boton) > Posicion(ComandoBarra::Imprimir) ||
      boton == ComandoBarra::VistaPreliminar)
    return false;
  if (boton == ComandoBarra::Imprimir && EnVentanaNR) return true;
  const bool deEdicion = boton == ComandoBarra::Cancelar || boton == ComandoBarra::Guardar;
  if (deEdicion == editando) Botones->cmdBD_Click(boton);
  return true;
}

// Where this definition was read from, for whoever maintains it.
void frmMaestro::OrigenConfiguracion() {
  if (!f_) return;
  QString codigo = f_->CodForm;
  if (f_->DistinguirTE && contexto_.sesion) codigo += QLatin1Char('-') + QString::number(contexto_.sesion->CodTipoEmpresa);
  MsgBoxPersonal(QStringLiteral("Origen de Configuracion"),
                 QStringLiteral("Este formulario [") + codigo + QStringLiteral("] esta definido en ") +
                     (f_->Origen == 1 ? QStringLiteral("la Base de Datos") : QStringLiteral("el Archivo de Recursos")),
                 QStringLiteral("Aceptar"), 0, 0, 5000);
}

// A record in hand keeps the window open and in front; otherwise its data
// sets are closed as it goes.
void frmMaestro::closeEvent(QCloseEvent* e) {
  if (!Cancelado && (Botones->EsNuevo() || Botones->EsEditado())) {
    zbt::ui::message(QStringLiteral("Hay cambios sin guardar"), zbt::ui::Buttons::Ok);
    saliendo_ = false;
    show();
    raise();
    e->ignore();
    return;
  }
  TMP->stop();
  Botones->CerrarCRs();
  QWidget::closeEvent(e);
}
