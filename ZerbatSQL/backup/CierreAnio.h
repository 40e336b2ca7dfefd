#pragma once
// The year-close command of the menu "&Sistema" > "Empresas" > "Cerrar Año":
// the user's choices through the special-permission check "12_900", then the
// phases of the driver in their fixed order.
#include <QString>

class Sesion;
class cCrearBD;
namespace zbt::ado {
class ZbtADO;
}

void mnuEstructura_Click(Sesion& sesion);

// One balance phase as the command runs it: the module, then its Warnings
// shown (with the question "¿Desea Continuar?" when pregunta). False: the
// close stops here (the user's No, or Cancelar set).
bool SeguirTrasSaldos(cCrearBD& cierre, const char* modulo, const char* titulo, bool pregunta);

// Whether the destination typed for the new year is the database origen (the
// session's environment) works on: servidorDestino reaches the destination
// server, which is the session's own when it sees a lock origen takes; the
// name is then compared in the one form the close uses it, so no spelling
// that would reach the company in use passes. The lock's name is one the
// server makes up at that moment: any account may hold a lock of a name it
// can foretell, and the answer would then be "another server". NoSeSabe:
// the probe could not be made (a connection refused it or went away), and
// the close must not take it for another database.
enum class DestinoCierre { EmpresaEnUso, Otra, NoSeSabe };
DestinoCierre DestinoEsLaEmpresaEnUso(zbt::ado::ZbtADO& origen, zbt::ado::ZbtADO& servidorDestino, const QString& destino);
