#pragma once
// The report library's entry points.
#include <QString>

namespace zbt::report {

// The library's own version, as the host reads it after loading.
QString libraryVersion();

}  // namespace zbt::report
