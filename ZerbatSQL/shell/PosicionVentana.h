#pragma once
// The size and position of the main window, kept in [VENTANA] of the
// connection profile in twips: Estado 2 maximised, 0 placed at Izq, Sup with
// Ancho x Alto.
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

struct PosicionGuardada {
  enum class Accion { Maximizar, Dejar, Mover };
  Accion accion = Accion::Maximizar;
  QRect twips;  // for Mover
};

// What the stored texts ask for on a screen of that size (twips). A value that
// is not a number or does not fit 16 bits gives a maximised window.
PosicionGuardada CalcularPosicion(const QString& Estado, const QString& Izq, const QString& Sup, const QString& Ancho,
                                  const QString& Alto, const QSize& Pantalla);

// Reads [VENTANA] of the profile file and places the window.
void RestaurarPosicion(QWidget& ventana);
// Writes the window's placement into [VENTANA] of the profile file.
void GuardarPosicion(const QWidget& ventana);
