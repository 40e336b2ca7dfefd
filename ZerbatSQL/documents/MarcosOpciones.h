#pragma once
// The option panels of the documents window as frames on screen, built from
// the table of panels: every frame starts hidden, its controls laid out in
// rows in the table's order, and a button's click handed on with the
// button's name and index so the window answers it by name.
#include <QString>
#include <functional>
#include <vector>

class QGroupBox;
class QWidget;

class MarcosOpciones {
 public:
  using AlPulsar = std::function<void(const QString& nombre, int indice)>;
  MarcosOpciones(QWidget* padre, AlPulsar alPulsar);

  int Count() const { return int(marcos_.size()); }
  QGroupBox* Marco(int idx) const { return marcos_.at(size_t(idx)); }
  // The control of that name (any case) and index (-1 for a single one),
  // nullptr when no panel has it.
  QWidget* Control(const QString& nombre, int indice = -1) const;

  // Shows the panel idx alone, borderless and without caption, high 2055
  // twips at 240, 60 of its frame; an index without a panel shows none.
  void Mostrar(int idx);
  // Each panel's width, as the band is laid out again.
  void Ancho(int pixeles);

 private:
  std::vector<QGroupBox*> marcos_;
};
