/*
 * Lets the user pick a workstation from a list and applies the choice on leaving. RecibirContexto
 * has to come first: it supplies the session and connection, notes the workstation in force and
 * fills the list. A click goes through elegir, which records the choice in the window only.
 * cmdSalir_Click compares it with the starting one and asks before the session is changed.
 */
#include "frmPuestos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"

namespace {

QFont Times(int puntos) {
  QFont f(QStringLiteral("Times New Roman"), puntos);
  f.setItalic(true);
  return f;
}

// The item role under which each list entry carries its workstation number.
constexpr int kIdPuesto = Qt::UserRole;

}  // namespace

frmPuestos::frmPuestos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmPuestos"));
  setWindowTitle(QStringLiteral("Puestos"));
  auto* raiz = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  auto* marcoPuestos = new QGroupBox(QStringLiteral("Puestos: "), this);
  ListPuestos_ = new QListWidget(marcoPuestos);
  (new QVBoxLayout(marcoPuestos))->addWidget(ListPuestos_);
  auto* marcoInfo = new QGroupBox(QStringLiteral("Informacion: "), this);
  marcoInfo_ = marcoInfo;
  auto* info = new QVBoxLayout(marcoInfo);
  // The loop variable is a reference to the pointer, so each new label is stored in lblInfo_
  // itself.
  for (auto*& l : lblInfo_) {
    l = new QLabel(marcoInfo);
    l->setFont(Times(24));
    info->addWidget(l);
  }
  lblPuesto_ = new QLabel(this);
  lblPuesto_->setFont(Times(72));
  arriba->addWidget(marcoPuestos);
  arriba->addWidget(marcoInfo, 1);
  raiz->addLayout(arriba);
  raiz->addWidget(lblPuesto_);
  cmdSalir_ = new QPushButton(QStringLiteral("Salir"), this);
  cmdSalir_->setDefault(true);
  raiz->addWidget(cmdSalir_, 0, Qt::AlignRight);
  connect(cmdSalir_, &QPushButton::clicked, this, &frmPuestos::cmdSalir_Click);
  connect(ListPuestos_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { elegir(ListPuestos_->row(item)); });

}

frmPuestos::~frmPuestos() = default;

void frmPuestos::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  if (!contexto_.sesion) return;
  const Sesion& g = *contexto_.sesion;
  // Both start equal, so leaving without a new choice asks nothing.
  puestoInicial_ = puestoElegido_ = g.PuestoActivo;
  lblInfo_[0]->setText(QStringLiteral("Mes Abierto: ") + g.MesActivo);
  lblInfo_[1]->setText(QStringLiteral("Fecha de Sesion: ") + g.FechaPrograma.toString(QStringLiteral("dd/MM/yyyy")));
  lblInfo_[2]->setText(QStringLiteral("Base de Datos: ") + Programa().NombreBaseDatos.toLower() + Programa().AnioSesion);
  cargarLista();
}

// Each entry keeps its workstation number: numbers need not run from 0
// without gaps.
void frmPuestos::cargarLista() {
  zbt::ado::ZbtADO* ed = contexto_.ED;
  auto rs = ed ? ed->OpenRS(QStringLiteral("SELECT * FROM puestos Order By IdPuesto")) : nullptr;
  if (!rs) {
    zbt::ui::message(QStringLiteral("Es posible que halla perdido conexión con el servidor"));
    return;
  }
  // Cleared only after the query worked, so a lost connection leaves the entries already shown.
  ListPuestos_->clear();
  // A new company may have no workstation rows yet: the list stays empty.
  for (auto& fila : zbt::recordset::eachRow(*rs)) {
    // The text is taken by column position and the number by field name, so the order of columns
    // in puestos matters here. Passing the list to the constructor adds the item to it.
    auto* item = new QListWidgetItem(fila.value(1).toString(), ListPuestos_);
    item->setData(kIdPuesto, fila.value(QStringLiteral("IdPuesto")).toUInt());
    // When no row matches the workstation in force, nothing is preselected and the large label
    // keeps the name chosen before, if there was one.
    if (item->data(kIdPuesto).toUInt() == puestoInicial_) {
      ListPuestos_->setCurrentItem(item);
      nombreElegido_ = item->text();
    }
  }
  lblPuesto_->setText(nombreElegido_);
}

// A row outside the list gives no item and leaves the choice unchanged.
void frmPuestos::elegir(int fila) {
  QListWidgetItem* item = ListPuestos_->item(fila);
  if (!item) return;
  ListPuestos_->setCurrentItem(item);
  puestoElegido_ = static_cast<std::uint8_t>(item->data(kIdPuesto).toUInt());
  nombreElegido_ = item->text();
  lblPuesto_->setText(nombreElegido_);
}

void frmPuestos::cmdSalir_Click() {
  if (!contexto_.sesion) return;
  Sesion& g = *contexto_.sesion;
  // Numbers are compared, not names, so going back to the starting workstation counts as no
  // change. Answering No leaves the session alone, but the window still closes.
  if (puestoElegido_ != puestoInicial_) {
    const QString pregunta = QStringLiteral("Ha cambiado a ") + nombreElegido_ +
                             QStringLiteral(". Pero este cambio no surtirá ningún efecto para los formularios que ya tenga "
                                            "abiertos\r¿Esta seguro que desea Cambiar el Puesto Activo?");
    const auto r = zbt::ui::message(pregunta, zbt::ui::Buttons::YesNo, zbt::ui::Icon::None,
                                    QStringLiteral("Cambio de Puesto"));
    if (r == zbt::ui::Answer::Yes) {
      CargarPuestoActivo(puestoElegido_);
      g.NombrePuestoActivo = nombreElegido_;
      MensajeEstado(QString::number(g.PuestoActivo) + QStringLiteral(": ") + g.NombrePuestoActivo, 2);
    }
  }
  // Inside the MDI area the parent is a QMdiSubWindow and that frame is closed; elsewhere the
  // widget closes itself.
  QWidget* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
  (marco ? marco : static_cast<QWidget*>(this))->close();
}

// Escape is no cancel: like Enter it takes the path of the Salir button, so a changed choice still
// brings up the question.
void frmPuestos::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    return cmdSalir_Click();
  QWidget::keyPressEvent(event);
}

void frmPuestos::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Ties the large label to the window's width instead of to the length of the name.
  lblPuesto_->setFixedWidth(width());
}
