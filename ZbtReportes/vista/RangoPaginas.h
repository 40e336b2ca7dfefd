#pragma once
// The page list typed in the page range dialog ("1, 3, 5; 8-10") turned into
// the list the preview prints from: entries joined by ", ".
#include <QString>

namespace zbt::report {

// totalPaginas bounds the ranges: a range that runs past the last page stops
// one page after it (the entry that ends the preview's run through the list),
// so "1-2000000000" cannot build a list of two thousand million pages.
QString PaginasDeRango(const QString& texto, int totalPaginas);

// The numeric value of a list entry: an optional sign and digits after
// leading blanks, up to the first other character; 0 when there are none.
long long valorEntrada(const QString& entrada);

}  // namespace zbt::report
