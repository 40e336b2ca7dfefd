#pragma once
// What the synchronisation windows draw alike: their buttons, and the
// connect/update/close column with the state line and progress bar below.
#include <QRect>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// The tab pages start below the tab bar; the designed places count from the
// control's top, tabs included.
inline constexpr int kAltoPestanas = 360;

QPushButton* BotonSincro(const char* nombre, const QString& texto, QWidget* padre, QRect lugar, bool activo = true);

// "Conectar..." (enabled), "Actualizar..." (disabled until connected) and
// "Cerrar" on the right of the data page, and the hidden state line and
// progress bar along its bottom.
struct PieConexion {
  QPushButton* conectar;
  QPushButton* actualizar;
  QPushButton* cerrar;
  QLabel* estado;
  QProgressBar* barra;
};
PieConexion ArmarPieConexion(QWidget* datos);
