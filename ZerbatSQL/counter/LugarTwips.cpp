#include "ZerbatSQL/counter/LugarTwips.h"

#include <QVariant>
#include <QWidget>

#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {
const char* const kTwips = "twips";
const char* const kPixeles = "twipsPixeles";
constexpr int kValorNoValido = 380;  // the language's "invalid property value"

using zbt::ui::pixelsToTwips;
using zbt::ui::twipsToPixels;

// Where a control's inside begins, in twips from its window's corner.
QPoint OrigenTwips(const QWidget* w) {
  QPoint origen;
  for (; w && !w->isWindow(); w = w->parentWidget()) origen += LugarTwips(w).topLeft();
  return origen;
}

}  // namespace

// Edges are rounded to pixels from the window's corner, not each size on
// its own: a control that ends where its holder ends in twips ends there in
// pixels too, at any scale.
void UbicarTwips(QWidget* w, int left, int top, int width, int height) {
  if (width < 0 || height < 0) throw zbt::vb::VbError(kValorNoValido, QStringLiteral("Valor de propiedad no válido"));
  const QPoint o = OrigenTwips(w->parentWidget());
  const auto px = [](int desde, int twips) { return twipsToPixels(desde + twips) - twipsToPixels(desde); };
  const QRect g(px(o.x(), left), px(o.y(), top), px(o.x() + left, width), px(o.y() + top, height));
  w->setProperty(kTwips, QRect(left, top, width, height));
  w->setProperty(kPixeles, g);
  w->setGeometry(g);
}

QRect LugarTwips(const QWidget* w) {
  const QVariant v = w->property(kTwips);
  const QRect g = w->geometry();
  // A control that sized itself since (a navigator bar) is read as it is now.
  if (v.isValid() && w->property(kPixeles).toRect() == g) return v.toRect();
  return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()), pixelsToTwips(g.height())};
}

void MoverTwips(QWidget* w, std::optional<int> left, std::optional<int> top, std::optional<int> width,
                std::optional<int> height) {
  const QRect r = LugarTwips(w);
  UbicarTwips(w, left.value_or(r.left()), top.value_or(r.top()), width.value_or(r.width()), height.value_or(r.height()));
}
