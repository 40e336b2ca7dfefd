#pragma once
// Text compared the way the company database compares it with its default
// collation: letter case and accents do not count ("jose" finds "JOSÉ"),
// and trailing blanks do not count for equality and order. Filter, Find and
// Sort all go through here, so an in-memory filter keeps the rows the same
// condition keeps on the server.
#include <QStringView>
#include <string>
#include <string_view>

namespace zbt::recordset {

char16_t foldUnit(char16_t c);

// Folded UTF-16 of a UTF-8 or UTF-16 text; `out` is replaced.
void foldUtf8(const char* data, qsizetype size, std::u16string& out);
void foldText(QStringView text, std::u16string& out);

std::u16string_view trimTrailingBlanks(std::u16string_view s);

// Three-way comparison of two folded texts, trailing blanks ignored.
int compareFolded(std::u16string_view a, std::u16string_view b);

}  // namespace zbt::recordset
