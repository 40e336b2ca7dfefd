#pragma once
// The pieces of a mail message that come from outside and must not change
// its form: addresses (a line break in one would add headers or recipients)
// and header texts (any text outside plain ASCII is encoded).
#include <QString>
#include <QStringList>
#include <optional>

namespace zbt::mail {

// The bare addresses of a recipient list ("a@x.co; Ana <b@y.co>, c@z.co"), or
// nothing when one of them holds a line break or is not an address.
std::optional<QStringList> Direcciones(const QString& lista);

// A header value as written when it is plain printable ASCII, else encoded
// as one or more UTF-8 base64 words.
QString TextoEncabezado(const QString& texto);

}  // namespace zbt::mail
