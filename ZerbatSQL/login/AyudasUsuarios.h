#pragma once
// What the users window and its privilege editor share: the rights a form
// admits, in the order of the editor's boxes 1 to 6, the truth of a flag
// column, and the plain message box whose text and answer the program keeps.
#include <QString>
#include <QVariant>
#include <cstdint>

#include "ZerbatSQL/contexto/Programa.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

inline constexpr const char* kDerechosForma[] = {"PriAdd", "PriEdit", "PriDelete", "SecAdd", "SecEdit", "SecDelete"};

// A flag column: NULL counts as false.
using zbt::vb::isFlagSet;

inline void AvisarUsuarios(const QString& texto, zbt::ui::Icon icono = zbt::ui::Icon::None, const QString& titulo = {}) {
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, icono, titulo);
}
