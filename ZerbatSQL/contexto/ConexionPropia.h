#pragma once
// A window that must work apart from the session's connection (its save a
// transaction of its own, or outside one already open there) opens a data
// environment of its own on a second connection, always this one way.
#include <QString>

struct ContextoVentana;
namespace zbt::ado {
class ZbtADO;
}

// Opens `propia` on the server, with the account and the database of the
// window's data environment (the session's database of the working year
// when it names none); the active user goes with it. False when it could
// not be opened: Servidor and Base then name what was tried, for the
// window's own message.
bool AbrirConexionPropia(const ContextoVentana& contexto, zbt::ado::ZbtADO& propia, QString& Servidor, QString& Base);
