#pragma once
// The layout the accounting step windows share: the frame "Documentos: "
// with a read-only grid filling the window, and a bar of big buttons at the
// bottom with the exit button at its right end.
class QFrame;
class QGroupBox;
class QPushButton;
class QWidget;
class RejillaEsp;

struct PantallaDocumentos {
  QGroupBox* FraDoc = nullptr;
  RejillaEsp* RejillaDoc = nullptr;

  // The frame and its grid, showing rows only (no titles, no editing buttons).
  void Construir(QWidget* ventana);
  // On resize: the bar at the bottom, the exit button 800 twips from the
  // right edge, the frame 400 twips narrower and 1800 shorter than the
  // window, the grid 400 narrower and 500 shorter than the frame.
  void Ajustar(QWidget* ventana, QFrame* barra, QPushButton* salir) const;
};
