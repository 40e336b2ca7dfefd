#pragma once
// A view of the session's catalogue taken for one use by the documents
// window's commands: each parameter is given by name (its value never
// passes through the "Name = value" text, so a key holding "=" or quotes
// stays whole), then its SQL is produced, or produced and opened.
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "ZerbatSQL/views/ZbtVista.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

using ValoresVista = std::vector<std::pair<QString, QVariant>>;

// Null when the catalogue does not know the view (it says so itself) or its
// SQL could not be produced; with abrir, also when it did not open.
ZbtVistaPtr VistaDocumento(zbt::ado::ZbtADO& ed, Sesion& s, const QString& id, const ValoresVista& valores, bool abrir);
