#pragma once
// A window's array of field controls as the record toolbar handles it: the
// element 0 the window placed, and the elements the form build loads beside
// it, each with its place in twips and its tab order. A loaded element starts
// where element 0 stands, with its widths and style, and stays hidden until
// it is shown. The window keeps the controls (they are children of element 0's
// parent); the array only keeps them in order.
#include <QRect>
#include <functional>
#include <vector>

class Campo;
class QWidget;

class MatrizCampos {
 public:
  // Makes the control of a new element, a child of the given parent; a plain Campo unless set.
  using Fabrica = std::function<Campo*(QWidget* padre)>;

  // modelo is element 0; its place is read from its geometry.
  explicit MatrizCampos(Campo* modelo, Fabrica fabrica = {});

  int Count() const { return int(elementos_.size()); }
  // Element i; raises error 340 when it is not loaded.
  Campo& operator()(int i) const;
  // Loads element i, the next one (i equal to Count()); an element already
  // loaded or one past a missing element raises error 360 or 340.
  Campo& Cargar(int i);

  // Places in twips, kept as set (pixels round, twips do not).
  int Top(int i) const { return elemento(i).lugar.top(); }
  int Left(int i) const { return elemento(i).lugar.left(); }
  int Height(int i) const { return elemento(i).lugar.height(); }
  int Width(int i) const;
  void setTop(int i, int twips);
  void setLeft(int i, int twips);
  void setHeight(int i, int twips);
  int TabIndex(int i) const { return elemento(i).tabIndex; }
  void setTabIndex(int i, int orden);

 private:
  struct Elemento {
    Campo* control = nullptr;
    QRect lugar;  // twips; the width is the control's own
    int tabIndex = 0;
  };
  const Elemento& elemento(int i) const;
  Elemento& elemento(int i);
  void colocar(Elemento& e);

  std::vector<Elemento> elementos_;
  Fabrica fabrica_;
};
