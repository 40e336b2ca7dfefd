#pragma once
// The pieces every item dialog's window is made of: a titled frame placed in
// twips, the record buttons ("cmdBD<n>", each sent to the dialog's command
// of its index) and the question asked when it closes with a line in hand.
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QGroupBox;
class QPushButton;
class QWidget;

struct BotonItems {
  int indice;
  const char* tooltip;
  const char* texto;
  int izquierda, arriba;  // twips inside the buttons' frame
};

// The ten record buttons in two rows: moving and the search above, the
// line's commands below; a column every paso twips from x, the rows at y and
// y + fila.
std::vector<BotonItems> BotonesDosFilas(int x, int y, int paso, int fila);

QGroupBox* MarcoItems(QWidget* padre, const QString& titulo, int l, int t, int w, int h);

// Makes each button in marco, w × h twips, its caption at the one size at
// which every caption of the set shows whole under the font in use, never the
// default button, a click sent to clic(indice); the buttons by index, in the
// order given (the tab order).
std::map<int, QPushButton*> CrearBotonesItems(QWidget* marco, const std::vector<BotonItems>& botones, int w, int h,
                                              const std::function<void(int)>& clic);

// Asked when a dialog closes with a line in hand: 0 leaves anyway, 1 goes
// back to the document as it was.
int PreguntaCerrarConLinea();
