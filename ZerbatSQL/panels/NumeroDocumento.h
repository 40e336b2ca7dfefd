#pragma once
// The legal number of a new document of a type, drawn on the caller's open
// transaction for the session's branch and cash box, so a rollback gives it
// back. "" when the type has no numbering or the draw failed (the
// environment keeps the reason): a document is never written with an empty
// or "ERROR" number.
#include <QString>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

QString NumeroDocumento(zbt::ado::ZbtADO& ed, const Sesion& s, const QString& tipo);
