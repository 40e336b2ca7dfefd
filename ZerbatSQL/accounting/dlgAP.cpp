/*
 * Builds the approval dialog and passes its button presses to the free functions that act on the
 * record. The opener must set the context, table, key column and key value before the first show,
 * because that is when Cargar reads the record's state and decides which buttons are live. The
 * handlers all work on the same registro_, and approving also passes the document type found at
 * load.
 */
#include "ZerbatSQL/accounting/dlgAP.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Sesion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

namespace {

const char* const kEDS[] = {"Solicitar Autorizacion para Eliminar", "Desactivar Solicitud", "Solicitar DESAPROBAR",
                            "Ver Solicitudes"};

QPushButton* Accion(const QString& texto, const QString& nombre, QWidget* padre) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  // Every action starts disabled and only Cargar enables it, so a record whose state cannot be
  // read offers no approval or annulment.
  b->setEnabled(false);
  // In a QDialog an auto-default button takes Enter when it has the focus; turning that off keeps
  // Enter on Aceptar.
  b->setAutoDefault(false);
  b->setMinimumHeight(zbt::ui::twipsToPixels(495));
  return b;
}

}  // namespace

dlgAP::dlgAP(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgAP"));
  setWindowTitle(QStringLiteral("Opciones"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  Construir();
  setFixedWidth(zbt::ui::twipsToPixels(7640));
}

void dlgAP::Construir() {
  auto* tabs = new QTabWidget(this);
  auto* hoja = new QWidget(tabs);
  tabs->addTab(hoja, QStringLiteral("Opciones"));
  auto* grupos = new QVBoxLayout(hoja);

  auto* aprobacion = new QGroupBox(QStringLiteral("Arobación"), hoja);
  auto* la = new QHBoxLayout(aprobacion);
  cmdAprobar_ = Accion(QStringLiteral("Aprobar Documento"), QStringLiteral("cmdAprobar"), aprobacion);
  cmdDesaprobar_ = Accion(QStringLiteral("Revertir Aprobacion"), QStringLiteral("cmdDesaprobar"), aprobacion);
  la->addWidget(cmdAprobar_);
  la->addWidget(cmdDesaprobar_);
  connect(cmdAprobar_, &QPushButton::clicked, this, &dlgAP::cmdAprobar_Click);
  connect(cmdDesaprobar_, &QPushButton::clicked, this, &dlgAP::cmdDesaprobar_Click);
  grupos->addWidget(aprobacion);

  fraAnulacion_ = new QGroupBox(QStringLiteral("Anulación"), hoja);
  fraAnulacion_->setObjectName(QStringLiteral("fraAnulacion"));
  auto* lan = new QHBoxLayout(fraAnulacion_);
  cmdAnular_[0] = Accion(QStringLiteral("ANULAR"), QStringLiteral("cmdAnular_0"), fraAnulacion_);
  cmdAnular_[1] = Accion(QStringLiteral("Revertir Anulación"), QStringLiteral("cmdAnular_1"), fraAnulacion_);
  for (int i = 0; i < 2; ++i) {
    lan->addWidget(cmdAnular_[i]);
    // The index is captured by value because the loop variable is gone when the click arrives: 0
    // annuls, 1 reverts.
    connect(cmdAnular_[i], &QPushButton::clicked, this, [this, i] { cmdAnular_Click(i); });
  }
  // Stays hidden until Cargar finds company type 2 or a transaction record.
  fraAnulacion_->hide();
  grupos->addWidget(fraAnulacion_);

  auto* sincro = new QGroupBox(QStringLiteral("Documentos Sincronizados"), hoja);
  auto* ls = new QGridLayout(sincro);
  for (int i = 0; i < 4; ++i) {
    cmdEDS_[i] = Accion(QString::fromUtf8(kEDS[i]), QStringLiteral("cmdEDS_%1").arg(i), sincro);
    // Fills two columns row by row: index 2 goes to row 1, column 0, and index 3 to row 1, column
    // 1.
    ls->addWidget(cmdEDS_[i], i / 2, i % 2);
    connect(cmdEDS_[i], &QPushButton::clicked, this, [this, i] { cmdEDS_Click(i); });
  }
  grupos->addWidget(sincro);
  grupos->addStretch();

  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName(QStringLiteral("Boton_0"));
  aceptar_->setDefault(true);
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
  auto* barra = new QHBoxLayout;
  barra->addStretch();
  barra->addWidget(aceptar_);

  auto* todo = new QVBoxLayout(this);
  todo->addWidget(tabs);
  todo->addLayout(barra);
}

void dlgAP::RecibirContexto(const ContextoVentana& contexto) {
  // Only a plain pointer is kept, so the session must outlive the use of this dialog.
  registro_.sesion = contexto.sesion.get();
  // The opener's environment wins; the session's own is the fallback, and with neither the pointer
  // is null.
  registro_.ED = contexto.ED ? contexto.ED : (contexto.sesion ? contexto.sesion->fmED : nullptr);
}

void dlgAP::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!cargado_) Cargar();
}

void dlgAP::Cargar() {
  // Set before the session check, so even a first show without a session counts as the load and a
  // later show does not repeat it.
  cargado_ = true;
  if (!registro_.sesion) return;
  const int tipoEmpresa = registro_.sesion->CodTipoEmpresa;
  if (tipoEmpresa == 2 || registro_.EsTransaccion()) fraAnulacion_->show();
  // Each pair gets exactly one live button: an approved record that is not annulled offers
  // Revertir Aprobacion and ANULAR. With no state read, all four stay disabled.
  if (const auto e = LeerEstadoAprobacion(registro_)) {
    cmdDesaprobar_->setEnabled(e->Aprobado);
    cmdAprobar_->setEnabled(!e->Aprobado);
    cmdAnular_[1]->setEnabled(e->Anulado);
    cmdAnular_[0]->setEnabled(!e->Anulado);
    tipoDoc_ = e->TipoDoc;
    if (tipoDoc_.trimmed().isEmpty())
      zbt::ui::message(QStringLiteral("No fué posible determinar el [Tipo] de este documento"));
  }
  // Depends on the company type alone, whether or not the record could be read.
  if (tipoEmpresa != 0)
    for (QPushButton* b : cmdEDS_) b->setEnabled(true);
}

void dlgAP::cmdAprobar_Click() { AprobarRegistro(registro_, tipoDoc_); }
void dlgAP::cmdDesaprobar_Click() { RevertirAprobacion(registro_); }
void dlgAP::cmdAnular_Click(int Index) { AnularRegistro(registro_, Index); }
void dlgAP::cmdEDS_Click(int Index) { SolicitudSincronizacion(registro_, Index); }
