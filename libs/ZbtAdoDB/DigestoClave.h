#pragma once
// Password digests in the server's own form. The program computes the
// digest of a typed password itself and sends only the digest, so the
// password never travels in a statement: nothing the server logs or shows
// in its process list holds it.
#include <QString>

namespace zbt::ado {

// What the server's PASSWORD() gives for the text (its UTF-8 bytes, as the
// program's connections send text): "*" and the upper-case hexadecimal
// SHA-1 of the SHA-1 of the bytes; the empty text gives the empty text.
QString DigestoClave(const QString& clave);

// A text of that form: "*" and forty hexadecimal digits.
bool EsDigestoClave(const QString& texto);

}  // namespace zbt::ado
