#include "ZerbatSQL/counter/LugarTwips.h"

#include <QVariant>
#include <QWidget>

#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {
const char* const kTwips = "twips";
constexpr int kValorNoValido = 380;  // the language's "invalid property value"
}  // namespace

void UbicarTwips(QWidget* w, int left, int top, int width, int height) {
  if (width < 0 || height < 0) throw zbt::vb::VbError(kValorNoValido, QStringLiteral("Valor de propiedad no válido"));
  w->setProperty(kTwips, QRect(left, top, width, height));
  w->setGeometry(zbt::ui::twipsRect(left, top, width, height));
}

QRect LugarTwips(const QWidget* w) {
  const QVariant v = w->property(kTwips);
  if (v.isValid()) return v.toRect();
  const QRect g = w->geometry();
  using zbt::ui::pixelsToTwips;
  return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()), pixelsToTwips(g.height())};
}
