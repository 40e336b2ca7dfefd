#pragma once
// The Like operator: "?" one character, "*" any run, "#" one digit, "[abc]",
// "[a-z]" and "[!abc]" one character of (or not of) a set; "[*]" is a literal.
#include <QString>

namespace zbt::vb {

// Binary comparison by default, as the original's modules used it; pass
// Qt::CaseInsensitive for text comparison.
bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

}  // namespace zbt::vb
