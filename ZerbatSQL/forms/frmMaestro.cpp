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
#include "ZerbatSQL/forms/ReglasMaestro.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/general/ChequeosProducto.h"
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
#include "platform/vb/Format.h"

namespace {
constexpr int kCancelar = 6;
constexpr int kGuardar = 7;
constexpr int kEliminar = 8;
constexpr int kImprimir = 11;
constexpr int kSalir = 13;
constexpr int kVistaPreliminar = 10;
constexpr int kSegundosRefresco = 10;
constexpr int kSuma = 1;

// A right of the user's launcher row the definition was opened from; a
// window opened without one grants nothing.
bool Derecho(const QString& columna) {
  const auto app = Programa().Aplicacion;
  const auto filas = app ? app->FormsRS() : nullptr;
  const zbt::app::FilaDatos* fila = filas ? filas->actual() : nullptr;
  return fila && fila->existe(columna) && fila->valor(columna).toInt() != 0;
}

bool Es(const QString& valor, std::initializer_list<const char*> nombres) {
  for (const char* n : nombres)
    if (valor == QLatin1String(n)) return true;
  return false;
}

// A flag as a field shows it: "-1", "1", "Verdadero"... are set.
bool Marcado(const QString& texto) {
  const QString t = texto.trimmed().toUpper();
  if (t.isEmpty() || Es(t, {"FALSO", "FALSE", "NO"})) return false;
  bool numero = false;
  const double n = t.toDouble(&numero);
  return !numero || n != 0;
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
  const auto app = Programa().Aplicacion;
  Abrir(app ? app->FormLoad() : nullptr);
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
  // The article groups' definition opens its own statement, unfiltered.
  if (f->CodForm.toUpper() != QLatin1String("05_GRUPOSEM")) {
    Botones->WhereForm = f->FiltroWhere;
    Botones->CampoWhere = f->CampoWhere;
    Botones->ValorWhere = f->ValorWhere;
  }
  Botones->SePuedeInsertar = Derecho(QStringLiteral("PermitirAdd"));
  Botones->SePuedeActualizar = Derecho(QStringLiteral("PermitirEdit"));
  Botones->SePuedeEliminar = Derecho(QStringLiteral("PermitirDelete"));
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
  if (Es(f->SeccionM().ObjetoSQL.toUpper(), {"08TERCEROS", "06_TERCEROS"})) QuitarRolesAlEliminar();
  if (EsCatalogo()) PrepararCatalogo();
  const auto& m = f->SeccionM();
  Botones->AbrirRS((m.SqlForm.isEmpty() ? m.ObjetoSQL : m.SqlForm).toLower());
  Cancelado = Botones->ErrorRS || Botones->CerrandoFormulario();
  if (!Cancelado && f->CodForm == QLatin1String("Q0305")) TMP->start();
  return !Cancelado;
}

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

// The checks of the chart of accounts and of third parties; a refusal
// leaves the record in hand as typed.
void frmMaestro::AntesDeGuardar(ArgsCancelar& a) {
  if (!f_ || !contexto_.ED) return;
  const QString objeto = f_->SeccionM().ObjetoSQL.toUpper();
  if (objeto == QLatin1String("06PUC"))
    a.Cancel = !ChequeoCuenta(*contexto_.ED, campo(0).Texto().toString().trimmed(), Botones->EsNuevo(), EnVentanaNR);
  else if (Es(objeto, {"08TERCEROS", "08TERCEROS1", "06_TERCEROS", "06_TERCEROS1"}))
    a.Cancel = !ChequeoMunicipio(*contexto_.ED, TextoCampo(QStringLiteral("CodMunicipio")),
                                 TextoCampo(QStringLiteral("Barrio")), TextoCampo(QStringLiteral("Comuna")));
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
  MsgBoxPersonal(QStringLiteral("Error Guardando Regsitro"),
                 QStringLiteral("Ocurrio el error No. ") + QString::number(ed.LastErrorNumber()) + QStringLiteral(": ") +
                     ed.LastErrorDesc() +
                     QStringLiteral("\r\n\r\nEl registro no se guardo. Para ver la Sentencia SQL haga Click en el Logo"),
                 QStringLiteral("Aceptar"), 1, 1, 6000, 0, falla.Sentencia);
}

// The follow-up work of the definitions that need it, once the record is
// committed; each step stands on its own and none undoes the save.
void frmMaestro::DespuesDeGuardar() {
  if (!f_ || !contexto_.ED) return;
  zbt::ado::ZbtADO& ed = *contexto_.ED;
  if (EnVentanaNR) {
    DespuesDeGuardarNR();
    return;
  }
  if (Es(f_->CodForm.toUpper(), {"C0105", "C0705"}))
    CrearRegistrosProducto(EntornoGuardar ? *EntornoGuardar : ed,
                           Botones->Field(QStringLiteral("IdProd"), QVariant()).toString());
  if (ModoApertura == 1) Botones->cmdBD_Click(kSalir);
  const QString objeto = f_->SeccionM().ObjetoSQL.toUpper();
  const QString codigo = campo(0).Texto().toString().trimmed();
  if (Es(objeto, {"04_PUC", "06_PUC", "06PUC"})) {
    MarcarCuentasResumen(ed, codigo);
    if (const auto rs = Botones->ConjuntoDatos()) {
      rs->requery();
      rs->moveFirst();
      if (!rs->find(QStringLiteral("Codigo = ") + zbt::ado::ValorSQL(codigo))) rs->moveFirst();
      Botones->Mostrar();
    }
  } else if (objeto == QLatin1String("06COMPROBANTES")) {
    CrearConsecutivosSucursales(ed, codigo, Marcado(TextoCampo(QStringLiteral("ManejaResoluciones"))));
  } else if (Es(objeto, {"08TERCEROS", "06_TERCEROS"})) {
    AsignarRol();
  }
}

// The third party's role from its type; a record without one is told.
void frmMaestro::AsignarRol() {
  const int tipo = Botones->Field(QStringLiteral("TipoTercero"), -1).toInt();
  if (tipo == -1) {
    zbt::ui::message(QString::fromUtf8("No se ha definido un Tipo de Tercero Válido"), zbt::ui::Buttons::Ok);
    return;
  }
  AsignarRolTercero(*contexto_.ED, static_cast<std::int16_t>(tipo), Botones->IdRS.toString(), true);
}

// A third party deleted takes its customer, supplier and salesperson rows
// with it: they go into the delete's own batch, after the toolbar's own
// dependency control, so both stand or fall together.
void frmMaestro::QuitarRolesAlEliminar() {
  Botones->SuperarDependencias = [this](int Index, cScriptSQL& lote) {
    if (!Botones->ControlDependencias(Index, lote)) return false;
    if (Index == kEliminar)
      for (const QString& sentencia : SentenciasQuitarRolesTercero(Botones->IdRS.toString())) lote.Add(sentencia);
    return true;
  };
}

// The new-record window's follow-up: the product's rows, the return
// dialog of modes 1 and 2, the third party's role; each step's error is
// judged on its own and an abort stops the rest.
void frmMaestro::DespuesDeGuardarNR() {
  zbt::ado::ZbtADO& ed = *contexto_.ED;
  zbt::ado::ZbtADO& guardar = EntornoGuardar ? *EntornoGuardar : ed;
  if (Es(f_->CodForm.toUpper(), {"C0105", "C0705"}) && !PasoDespuesDeGuardar(guardar, [&] {
        CrearRegistrosProducto(guardar, Botones->Field(QStringLiteral("IdProd"), QVariant()).toString());
      }))
    return;
  if (ModoApertura == 1 || ModoApertura == 2) Botones->cmdBD_Click(kSalir);
  if (Es(f_->SeccionM().ObjetoSQL.toUpper(), {"08TERCEROS", "06_TERCEROS"})) PasoDespuesDeGuardar(ed, [&] { AsignarRol(); });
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

// The boxes show with the definition's subtotals; the margin definition
// shows its cost, its sale and the margin over the cost from the grid.
void frmMaestro::ActSubtotales(ArgsActSubtotales&) {
  if (!f_ || !f_->TieneST) return;
  fraST->show();
  if (f_->CodForm != QLatin1String("02_04 X")) return;
  const zbt::vb::Currency t1 = RejillaEsp1->SubTotal(kSuma, 11);
  const zbt::vb::Currency t2 = RejillaEsp1->SubTotal(kSuma, 12);
  const double margen = t1.toDouble() > 0 ? t2.toDouble() / t1.toDouble() : 0.0;
  const QString textos[] = {zbt::vb::Format(t1.toDouble(), QStringLiteral("Currency")),
                            zbt::vb::Format(t2.toDouble(), QStringLiteral("Currency")),
                            zbt::vb::Format(margen, QStringLiteral("Percent"))};
  MatrizCampos& cajas = TxtST();
  for (int i = 0; i < 3; ++i) {
    if (i >= cajas.Count()) {
      cajas.Cargar(i);
      cajas.setTop(i, cajas.Top(i - 1) + cajas.Height(i - 1));
      cajas.setLeft(i, cajas.Left(i - 1));
      cajas(i).setVisible(true);
    }
    cajas(i).setTexto(textos[i]);
  }
}

// Inside the main window only the active child counts.
bool frmMaestro::EsVentanaActiva() const {
  if (!isActiveWindow()) return false;
  const auto* marco = qobject_cast<const QMdiSubWindow*>(parentWidget());
  return !marco || !marco->mdiArea() || marco->mdiArea()->activeSubWindow() == marco;
}

// A refresh never overwrites typing, nor a window the user is not in.
void frmMaestro::RefrescoTemporizado() {
  if (Cancelado || FirstActivate || !f_ || f_->CodForm != QLatin1String("Q0305") || !EsVentanaActiva()) return;
  if (Botones->EsNuevo() || Botones->EsEditado()) return;
  Botones->Refrescar();
  RejillaEsp1->VerUF();
  Botones->SubTotBD();
}

bool frmMaestro::eventFilter(QObject* objeto, QEvent* evento) {
  if (ClicFoto(objeto, evento)) return true;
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
    Botones->cmdBD_Click(editando ? kCancelar : kSalir);
    return true;
  }
  if (e->key() == Qt::Key_F9 && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    OrigenConfiguracion();
    return true;
  }
  if (mods != Qt::ControlModifier || e->key() < Qt::Key_A || e->key() > Qt::Key_Z) return false;
  const int boton = IndiceTeclaAtajo(e->key());
  if (boton > kImprimir || boton == kVistaPreliminar) return false;
  if (boton == kImprimir && EnVentanaNR) return true;
  const bool deEdicion = boton == kCancelar || boton == kGuardar;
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
