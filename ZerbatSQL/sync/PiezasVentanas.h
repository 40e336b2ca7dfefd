#pragma once
// What the synchronisation windows draw and do alike: their buttons, the
// connect/update/close column with the state line and progress bar below,
// the progress of a copy or a run shown there, and Esc during a run.
#include <QRect>
#include <QString>

class CopiaTablas;
class QFrame;
class QLabel;
class QObject;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;
class cSincro;

// The tab pages start below the tab bar; the designed places count from the
// control's top, tabs included.
inline constexpr int kAltoPestanas = 360;

QPushButton* BotonSincro(const char* nombre, const QString& texto, QWidget* padre, QRect lugar, bool activo = true);

// The tab control of the download and import windows with its one page
// "Seleccionar Datos" and the frame (Marco01) that holds the page's choices.
struct PaginaDatos {
  QTabWidget* pestanas;
  QWidget* datos;
  QFrame* marco;
};
PaginaDatos ArmarPaginaDatos(QWidget* ventana);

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

// "Conectar...": both buttons held while the copy opens its two connections;
// "Actualizar..." is given once it did, the user told when it did not.
void ConectarCopia(CopiaTablas& copia, QPushButton* conectar, QPushButton* actualizar);

// The progress the engine reports, shown in the window's state line and bar
// (the connections end with the window): a group sets the bar to its rows,
// each row moves it and says "Sincronizando <group> Reg. n de total", the
// group's end hides the bar, and the engine's messages go to the state line.
// grupo keeps the name of the group in progress.
void MostrarProgreso(CopiaTablas& copia, QObject* ventana, QLabel* estado, QProgressBar* barra, QString& grupo);
void MostrarProgreso(cSincro& sincro, QObject* ventana, QLabel* estado, QProgressBar* barra, QString& grupo);

// Esc during a run: true when a run is in progress and the user chooses to
// stop it (after the row in progress). A window never closes on it.
bool DetenerConEsc(bool procesando);
