/*
 * Builds the widgets the synchronisation windows share and ties an engine's signals to them. The
 * two Armar functions return plain structs of pointers whose widgets belong to their Qt parents;
 * the caller connects the buttons itself. Progress for CopiaTablas and cSincro runs through one
 * template, with the group name kept in a string the window owns.
 */
#include "ZerbatSQL/sync/PiezasVentanas.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "ZerbatSQL/sync/CopiaTablas.h"
#include "ZerbatSQL/sync/cSincro.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;

QPushButton* BotonSincro(const char* nombre, const QString& texto, QWidget* padre, QRect lugar, bool activo) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(QLatin1String(nombre));
  b->setGeometry(lugar);
  // In a dialog, push buttons are auto-default, and Enter in another field could press one of
  // them.
  b->setAutoDefault(false);
  b->setEnabled(activo);
  return b;
}

PaginaDatos ArmarPaginaDatos(QWidget* ventana) {
  PaginaDatos p{};
  p.pestanas = new QTabWidget(ventana);
  p.pestanas->setObjectName(QStringLiteral("SSTab1"));
  p.pestanas->setGeometry(twipsRect(120, 120, 8655, 3975));
  // Made without a parent because addTab takes ownership of the page.
  p.datos = new QWidget;
  p.pestanas->addTab(p.datos, QStringLiteral("Seleccionar Datos"));
  p.marco = new QFrame(p.datos);
  p.marco->setObjectName(QStringLiteral("Marco01"));
  p.marco->setFrameShape(QFrame::StyledPanel);
  // 480 - 360 leaves the frame 120 twips below the top of the page.
  p.marco->setGeometry(twipsRect(120, 480 - kAltoPestanas, 5775, 2415));
  return p;
}

// The state line and bar start hidden; the signals connected by MostrarProgreso bring them up.
PieConexion ArmarPieConexion(QWidget* datos) {
  PieConexion p{};
  p.conectar = BotonSincro("CmdConnect", QStringLiteral("Conectar..."), datos, twipsRect(6360, 600 - kAltoPestanas, 1575, 405));
  p.actualizar =
      BotonSincro("CmdAct", QStringLiteral("Actualizar..."), datos, twipsRect(6360, 1200 - kAltoPestanas, 1575, 405), false);
  p.cerrar = BotonSincro("cmdCerrar", QStringLiteral("Cerrar"), datos, twipsRect(6360, 1800 - kAltoPestanas, 1575, 405));
  auto* abajo = new QWidget(datos);
  abajo->setObjectName(QStringLiteral("Picture2"));
  abajo->setGeometry(twipsRect(240, 3120 - kAltoPestanas, 8415, 855));
  p.estado = new QLabel(QStringLiteral("Sincronizando..."), abajo);
  p.estado->setObjectName(QStringLiteral("lblState"));
  p.estado->setGeometry(twipsRect(0, 0, 6615, 255));
  p.estado->hide();
  p.barra = new QProgressBar(abajo);
  p.barra->setObjectName(QStringLiteral("BarraProgreso"));
  p.barra->setGeometry(twipsRect(0, 360, 8055, 375));
  p.barra->hide();
  return p;
}

// Both buttons go off first, so no second attempt starts while Conectar runs. conectar comes back
// either way to allow a retry, but after a failure actualizar stays off even if an earlier
// connection had enabled it.
void ConectarCopia(CopiaTablas& copia, QPushButton* conectar, QPushButton* actualizar) {
  actualizar->setEnabled(false);
  conectar->setEnabled(false);
  if (copia.Conectar())
    actualizar->setEnabled(true);
  else
    zbt::ui::message(QStringLiteral("No se pudo establecer conexión"));
  conectar->setEnabled(true);
}

namespace {

void Estado(QLabel* estado, const QString& texto) {
  estado->setText(texto);
  estado->show();
}

// Both engines name their progress events alike.
template <class Motor>
void Progreso(Motor& motor, QObject* ventana, QLabel* estado, QProgressBar* barra, QString& grupo) {
  // grupo is captured by reference and the widgets by pointer, so all of them must live as long as
  // the signals can arrive.
  QObject::connect(&motor, &Motor::InicioGrupo, ventana, [barra, &grupo](const QString& nombre, long total) {
    grupo = nombre;
    // With a total of 0 the range is 0 to 0, which Qt draws as a busy indicator.
    barra->setRange(0, static_cast<int>(total));
    barra->setValue(0);
    barra->show();
  });
  QObject::connect(&motor, &Motor::ItemGrupo, ventana, [estado, barra, &grupo](long n) {
    // ItemGrupo carries only the row number, so the total is read back from the bar: row 7 of 40
    // in Productos gives "Sincronizando Productos Reg. 7 de 40".
    Estado(estado, QStringLiteral("Sincronizando ") + grupo + QStringLiteral(" Reg. ") + QString::number(n) +
                       QStringLiteral(" de ") + QString::number(barra->maximum()));
    barra->setValue(static_cast<int>(n));
  });
  // Only the bar is hidden; the last text stays in the state line.
  QObject::connect(&motor, &Motor::FinalGrupo, ventana, [barra](long) { barra->hide(); });
  QObject::connect(&motor, &Motor::MsgStatus, ventana, [estado](const QString& texto) { Estado(estado, texto); });
}

}  // namespace

void MostrarProgreso(CopiaTablas& copia, QObject* ventana, QLabel* estado, QProgressBar* barra, QString& grupo) {
  Progreso(copia, ventana, estado, barra, grupo);
}

void MostrarProgreso(cSincro& sincro, QObject* ventana, QLabel* estado, QProgressBar* barra, QString& grupo) {
  Progreso(sincro, ventana, estado, barra, grupo);
}

bool DetenerConEsc(bool procesando) {
  // The && keeps the question from appearing when nothing is running.
  return procesando && zbt::ui::message(QStringLiteral("¿Desea cancelar el proceso de Sincronizacion?"),
                                        zbt::ui::Buttons::YesNo) == zbt::ui::Answer::Yes;
}
