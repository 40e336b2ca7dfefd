#pragma once
// The option panels of a window's bottom band. A window shows one of them
// at most (its definition's), so each is made the first time it is reached:
// shown, laid out, a control of it asked for, a command or a test reaching
// into it. Until then it costs the opening nothing.
#include <QGroupBox>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class PanelesOpciones {
 public:
  static constexpr std::size_t kPaneles = 10;
  // hacer fills a panel just made (its caption given, hidden) with its controls.
  using Hacer = std::function<void(int panel, QGroupBox* caja)>;
  PanelesOpciones(QWidget* padre, const char* const (&titulos)[kPaneles], Hacer hacer);
  // The widget the panels are made in, when it is made after this object.
  void Ubicar(QWidget* padre) { padre_ = padre; }

  // The panel, made now when never reached before.
  QGroupBox* operator[](std::size_t panel) const;
  std::size_t size() const { return kPaneles; }
  // The panels made so far (what a layout or a hiding has to touch).
  std::vector<QGroupBox*> Hechos() const;

  // Every panel in order, each made as it is reached.
  class iterator {
   public:
    iterator(const PanelesOpciones* p, std::size_t i) : p_(p), i_(i) {}
    QGroupBox* operator*() const { return (*p_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }

   private:
    const PanelesOpciones* p_;
    std::size_t i_;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, kPaneles}; }

 private:
  QWidget* padre_;
  const char* const (&titulos_)[kPaneles];
  Hacer hacer_;
  mutable std::array<QGroupBox*, kPaneles> cajas_{};
};

// A control living in one option panel, reached as a plain pointer: asking
// for it makes its panel. The window sets it while filling the panel.
template <class T>
class EnPanel {
 public:
  EnPanel(const PanelesOpciones& paneles, int panel) : paneles_(paneles), panel_(std::size_t(panel)) {}
  EnPanel& operator=(T* control) {
    control_ = control;
    return *this;
  }
  T* get() const {
    paneles_[panel_];
    return control_;
  }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }

 private:
  const PanelesOpciones& paneles_;
  std::size_t panel_;
  T* control_ = nullptr;
};
