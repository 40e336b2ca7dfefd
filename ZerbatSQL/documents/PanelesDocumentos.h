#pragma once
// The option panels of the documents window, one per family of documents:
// the definition names its panel (IdComplemento) and the window shows that
// one. Each panel is a caption and its controls, laid out in the order
// given; a control's name and index are what the window's commands answer to.
#include <QString>
#include <vector>

enum class TipoControlPanel { Boton, Caja, Etiqueta };

struct ControlPanel {
  TipoControlPanel tipo;
  const char* nombre;
  int indice;  // the control's index in its array, -1 for a single control
  const char* texto;
  bool activo = true;   // false: disabled as the panel is built
  bool visible = true;  // false: kept off the panel
};

struct PanelDocumentos {
  const char* titulo;
  std::vector<ControlPanel> controles;
};

// The panels 0 to 10, by index.
const std::vector<PanelDocumentos>& PanelesDocumentos();
