/*
 * Keeps bold and italic in step with the style; BoldItalic sets both flags.
 */
#include "ZbtReportes/modelo/cFont.h"

namespace zbt::report {

void cFont::setEstilo(eStyle estilo) {
  estilo_ = estilo;
  FontBold = estilo == eStyle::Bold || estilo == eStyle::BoldItalic;
  FontItalic = estilo == eStyle::Italic || estilo == eStyle::BoldItalic;
}

}  // namespace zbt::report
