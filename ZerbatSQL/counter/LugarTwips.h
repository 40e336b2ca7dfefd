#pragma once
// The counter windows keep their controls' places in twips, as their
// layout computes them: each control remembers the rectangle it was given,
// so the next step reads back exactly what the step before set.
#include <QRect>
#include <optional>

class QWidget;

// Places a control at a rectangle given in twips, remembering it; a
// negative size raises error 380 (the layout skips that step).
void UbicarTwips(QWidget* w, int left, int top, int width, int height);
// A control's place in twips as it was last given (its geometry converted
// when it was never placed so, or has been moved or sized since).
QRect LugarTwips(const QWidget* w);
// Moves and sizes a control in twips, keeping what is not named.
void MoverTwips(QWidget* w, std::optional<int> left, std::optional<int> top, std::optional<int> width = {},
                std::optional<int> height = {});
