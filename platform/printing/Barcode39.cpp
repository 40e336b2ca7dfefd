/*
 * Turns the text of a Code 39 font into bar positions that do not depend on resolution. The caller
 * checks the font name first; the text then loses its outer asterisks, is encoded by libzint in
 * memory and comes back as fractions of the symbol's width. Each failure gives an empty result, so
 * the caller can draw the text as letters.
 */
#include "Barcode39.h"

#include <zint.h>

#include <memory>

namespace zbt::printing {

namespace {

const char* const kCode39Fonts[] = {"Free 3 of 9",       "Free 3 of 9 Extended", "3 of 9 Barcode", "Code 39",
                                    "Code39",            "IDAutomationHC39M",    "IDAutomationC39M", "C39HrP24DhTt",
                                    "C39HrP48DhTt",      "CCode39",              "Barcode 3 of 9"};

struct Borrar {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

bool isCode39Font(const QString& family) {
  const QString f = family.trimmed();
  for (const char* n : kCode39Fonts)
    if (f.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

std::optional<Code39Bars> code39Bars(const QString& text) {
  QString valor = text;
  // One asterisk goes from each end, so "*A1*" encodes "A1", while "*" or "**" leaves nothing to
  // encode.
  if (valor.startsWith(QLatin1Char('*'))) valor.remove(0, 1);
  if (valor.endsWith(QLatin1Char('*'))) valor.chop(1);
  if (valor.isEmpty()) return std::nullopt;
  const QByteArray datos = valor.toLatin1();
  // Qt replaces characters outside Latin-1 when converting; the round trip catches that before a
  // different value is encoded.
  if (QString::fromLatin1(datos) != valor) return std::nullopt;
  std::unique_ptr<zint_symbol, Borrar> s(ZBarcode_Create());
  if (!s) return std::nullopt;
  s->symbology = BARCODE_CODE39;
  s->show_hrt = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(datos.constData());
  // Codes below ZINT_ERROR are warnings, and their symbol is still used.
  if (ZBarcode_Encode_and_Buffer_Vector(s.get(), bytes, int(datos.size()), 0) >= ZINT_ERROR || !s->vector ||
      s->vector->width <= 0)
    return std::nullopt;
  Code39Bars r;
  r.modules = s->width;
  for (const zint_vector_rect* b = s->vector->rectangles; b; b = b->next)
    r.bars.emplace_back(b->x / s->vector->width, b->width / s->vector->width);
  return r;
}

}  // namespace zbt::printing
