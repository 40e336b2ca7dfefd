#pragma once
// Passwords never show: in a text about to be displayed or logged, every
// "PWD=" key of a connection text and every literal that stands where a
// statement takes a password becomes "****": after PASSWORD(, IDENTIFIED BY
// [PASSWORD], and "SET PASSWORD ... =", in every form a literal takes
// ('…' with doubled quotes, "…", X'…', 0x…, with or without a character set
// introducer such as _utf8mb4, which the quoting helper writes for control
// characters). Password digests ('*' and forty hexadecimal digits) are
// masked wherever they stand.
#include <QString>

namespace zbt::ado {

QString OcultarClaves(const QString& texto);

}  // namespace zbt::ado
