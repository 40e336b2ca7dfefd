#pragma once
// The status texts of the record toolbar's actions, indexed by the running
// action (AccionReg): one program-wide table of 31 entries. Every toolbar
// writes entries 0 to 12 when it is created; the others stay empty. The
// toolbar's error titles name the running action through it.
#include <QString>
#include <array>

using TablaTextosEstado = std::array<QString, 31>;

TablaTextosEstado& TextosEstadoRegistro();
// Entries 0 to 12 as every toolbar writes them.
void EscribirTextosEstado();
// The entry of an action; an action outside the table gives "".
QString TextoEstado(long accion);
