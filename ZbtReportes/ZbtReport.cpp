/*
 * Supplies the version text that a host can ask for.
 */
#include "ZbtReport.h"

namespace zbt::report {

QString libraryVersion() { return QStringLiteral("3.5.5"); }

}  // namespace zbt::report
