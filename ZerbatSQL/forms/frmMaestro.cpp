#include "ZerbatSQL/forms/frmMaestro.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/Twips.h"

namespace {
constexpr int kCancelar = 6;
constexpr int kSalir = 13;

// A right of the user's launcher row the definition was opened from; a
// window opened without one grants nothing.
bool Derecho(const QString& columna) {
  const auto app = Programa().Aplicacion;
  const auto filas = app ? app->FormsRS() : nullptr;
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
  auto* modelo = new Campo(Marco);
  modelo->setGeometry(zbt::ui::twipsRect(120, 120, 6000, 360));
  modelo->AplicarPredeterminados();
  campos_ = std::make_unique<MatrizCampos>(modelo);
  connect(Botones, &BotonesStandard::GuardarScript, this, &frmMaestro::GuardarScript);
  connect(Botones, &BotonesStandard::Salida, this, &frmMaestro::Salida);
}

frmMaestro::~frmMaestro() = default;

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
  Botones->WhereForm = f->FiltroWhere;
  Botones->CampoWhere = f->CampoWhere;
  Botones->ValorWhere = f->ValorWhere;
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
  Botones->setCONNECT(contexto_.ED);
  const auto& m = f->SeccionM();
  Botones->AbrirRS((m.SqlForm.isEmpty() ? m.ObjetoSQL : m.SqlForm).toLower());
  Cancelado = Botones->ErrorRS || Botones->CerrandoFormulario();
  return !Cancelado;
}

// The record's statements run as one unit on the window's data
// environment; a new document draws its number inside that transaction.
void frmMaestro::GuardarScript(ArgsGuardarScript& a) {
  const Sesion* s = contexto_.sesion.get();
  a.Cancel = !EjecutarLoteGuardar(*contexto_.ED, *a.vSQL, a.EsNuevo,
                                  NumeroComprobante(*contexto_.ED, Botones->TD, s ? s->SucursalActiva : 1,
                                                    s ? s->CajaActiva : -1));
}

// "Salir" closes the window; the toolbar has already turned it into
// "Cancelar" while a record is in hand.
void frmMaestro::Salida(ArgsSalida& a) {
  a.OpResp = true;
  if (saliendo_) return;
  saliendo_ = true;
  QTimer::singleShot(0, this, &QWidget::close);
}

// Esc cancels the record in hand, or leaves the window when there is none.
void frmMaestro::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    Botones->cmdBD_Click(kSalir);
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Closing the window with a record in hand cancels it first and stays open,
// so nothing typed is lost without the user seeing it; otherwise it leaves
// through "Salir" as the button does.
void frmMaestro::closeEvent(QCloseEvent* e) {
  if (saliendo_ || Cancelado) {
    QWidget::closeEvent(e);
    return;
  }
  saliendo_ = true;
  const int hecho = Botones->cmdBD_Click(kSalir);
  if (hecho == kCancelar || !Botones->CerrandoFormulario()) {
    saliendo_ = false;
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}
