/*
 * Shows the version, server and database that Programa() holds when the window is built; later
 * changes there do not reach the labels. The exit button closes the enclosing top-level window,
 * while closeEvent refuses to close this one until SalidaConfirmada is set. The first time it is
 * shown it may also open the tip window.
 */
#include "FrmMenuProvisional.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/shell/Logo.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "platform/ui/WindowFactory.h"

FrmMenuProvisional::FrmMenuProvisional(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmMenu"));
  setWindowTitle(QStringLiteral("Menu Principal"));
  const auto& g = Programa();
  auto* columna = new QVBoxLayout(this);
  columna->addStretch(1);
  auto* logo = new QLabel(this);
  logo->setPixmap(LogoPrograma(128));
  logo->setAlignment(Qt::AlignCenter);
  auto* nombre = new QLabel(QStringLiteral("<h1>ZerbatSQL</h1><p>Version %1</p>").arg(g.VersionPrograma), this);
  nombre->setAlignment(Qt::AlignCenter);
  // All three values go in with one arg call, so a "%1" inside a value is not replaced in turn.
  // The year follows the name directly: "datos" and "2024" give "datos2024".
  auto* conexion = new QLabel(QStringLiteral("Preparado para conectarse a: %1 (puerto %2)<br>Base de Datos: %3")
                                  .arg(g.ServidorBD, g.PuertoBD, (g.NombreBaseDatos + g.AnioSesion).trimmed()),
                              this);
  conexion->setObjectName(QStringLiteral("lblConexion"));
  conexion->setAlignment(Qt::AlignCenter);
  auto* aviso = new QLabel(QStringLiteral("El inicio de sesión todavía no está disponible en esta versión."), this);
  aviso->setAlignment(Qt::AlignCenter);
  auto* salir = new QPushButton(QStringLiteral("Salir del Sistema"), this);
  salir->setObjectName(QStringLiteral("cmdSalir"));
  connect(salir, &QPushButton::clicked, this, &FrmMenuProvisional::cmdSalir_Click);
  for (QWidget* w : {static_cast<QWidget*>(logo), static_cast<QWidget*>(nombre), static_cast<QWidget*>(conexion),
                     static_cast<QWidget*>(aviso)})
    columna->addWidget(w);
  columna->addWidget(salir, 0, Qt::AlignHCenter);
  columna->addStretch(2);
}

void FrmMenuProvisional::cmdSalir_Click() {
  if (QWidget* principal = window()) principal->close();
}

void FrmMenuProvisional::closeEvent(QCloseEvent* event) {
  if (Programa().SalidaConfirmada)
    event->accept();
  else
    event->ignore();
}

void FrmMenuProvisional::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The frame is the parent once the window sits in an MDI area, so it is looked up on showing and
  // not in the constructor. The flags leave it a title without a close button.
  if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
    marco->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  if (!primeraVez_) return;
  // Cleared before the preference is read, so with tips turned off a later showing does not ask
  // again.
  primeraVez_ = false;
  if (!MostrarSugerenciasAlIniciar()) return;
  if (QWidget* tip = zbt::ui::createWindow(QStringLiteral("frmTip"), window())) {
    // No pointer to the tip window is kept, so it deletes itself on closing.
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->show();
  }
}
