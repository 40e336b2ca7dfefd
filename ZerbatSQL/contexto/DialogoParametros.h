#pragma once
// The parameter dialog as the shell asks for it: a collection of parameters
// edited modally. The views area installs its dialog here; until it does, a
// stand-in asks each value through the dialog service and then asks to accept.
#include <QString>
#include <functional>

namespace zbt::basic {
class ZbtParametros;
}

using EditorParametros = std::function<bool(zbt::basic::ZbtParametros& parametros, const QString& titulo)>;

void InstalarDialogoParametros(EditorParametros editor);
// True when the user accepted the values, which are then in the collection.
bool MostrarDialogoParametros(zbt::basic::ZbtParametros& parametros, const QString& titulo);
