#pragma once
// Values as SQL dumps write them. A dump is read under a mode with backslash
// escapes (its header sets it), as the mariadb client and every other tool
// read dumps, so its literals escape instead of doubling: a text holds
// \\ \' \n \r \0 \Z for backslash, quote, LF, CR, NUL and Ctrl-Z, and every
// other byte as it is (UTF-8); bytes are written 0x.. in hexadecimal. The
// values are the server's own text of each value, taken byte for byte, so
// nothing is rounded or changed on the way.
#include <QByteArray>
#include <cstddef>

namespace zbt::ado {

// Appends 'text' in the dump form.
void AnadirTextoVolcado(QByteArray& destino, const char* datos, std::size_t largo);
// Appends 0x.. (or '' when there are no bytes).
void AnadirBinarioVolcado(QByteArray& destino, const char* datos, std::size_t largo);

}  // namespace zbt::ado
