#pragma once
// A caption longer than its fixed-size button or label is drawn in a smaller
// type, half a point at a time down to a floor, so it shows whole instead of
// being cut at both ends. A caption that fits keeps the control's own type.
//
// Whether a caption fits is decided by the room it takes as the widget
// draws it (MedirLeyenda), the measure the tests' check of cut captions
// uses too: a measure of the text's advance alone reads an italic or bold
// caption a pixel or two narrower than it is drawn, and such a caption was
// left in a type that still cut it.
#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <optional>

namespace zbt::ui {

// The width a caption's text takes and the width its widget gives it, in
// pixels.
struct AnchoLeyenda {
  int necesita = 0, tiene = 0;
  bool Cabe() const { return necesita <= tiene; }
};

// A label on one line: its own size hint (the text's box as drawn, with its
// frame, margin and indent) against its width.
AnchoLeyenda MedirLeyenda(const QLabel& etiqueta);
// A push, check or radio button in the type `letra`: its text (the '&' of
// a mnemonic takes no room, blanks at its end show nothing) and its picture
// against the contents' place its style draws them in. Nothing for other
// buttons.
std::optional<AnchoLeyenda> MedirLeyenda(const QAbstractButton& boton, const QFont& letra);

void AjustarLetraAlAncho(QAbstractButton* boton, double puntosMinimos = 6.0);
// A label starts again from its own type at every call, so it grows back
// when it is given more room.
void AjustarLetraAlAncho(QLabel* etiqueta, const QFont& letraPropia, double puntosMinimos = 6.0);

}  // namespace zbt::ui
