#pragma once
// Cutting the ";"-separated lines of a definition (item, field, subtotal and
// font lines) and their column orders.
#include <QString>
#include <QStringList>

namespace zbt::report::lineas {

// Splits at ";" into at most `maximo` pieces (the last one keeps the rest of
// the line, ";" included); -1 for no limit. An empty text has no pieces.
QStringList dividir(const QString& texto, int maximo = -1);
// Removes spaces (only spaces, not tabs) at both ends.
QString recortar(const QString& texto);
// A column name as the orders compare it: spaces trimmed, upper case.
QString nombreColumna(const QString& nombre);

}  // namespace zbt::report::lineas
