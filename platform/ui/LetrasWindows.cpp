/*
 * Maps two Windows face names to Liberation Sans in Qt's application-wide font substitution table.
 */
#include "platform/ui/LetrasWindows.h"

#include <QFont>

namespace zbt::ui {

void instalarLetrasWindows() {
  for (const char* nombre : {"MS Sans Serif", "Microsoft Sans Serif"})
    QFont::insertSubstitution(QString::fromLatin1(nombre), QStringLiteral("Liberation Sans"));
}

}  // namespace zbt::ui
