#pragma once
// The commands of the main window's menus: one table from the entry's name to
// its guard and its effect. Most open a window of another area by class name
// (its stand-in while that area is missing); the debug switch, the
// configuration mode and the price lookup have logic of their own.
#include <QString>
#include <functional>

class AnfitrionVentanas;
struct ContextoVentana;

// Connects every entry of the table to its command.
void ConectarComandosMenu(AnfitrionVentanas& p);
// Runs the command of an entry by its name, as a click does; false when the
// entry has no command here.
bool EjecutarComandoMenu(AnfitrionVentanas& p, const QString& nombre);
// The entries the table holds.
QStringList EntradasConComando();
// Who may run a command: everybody, users above level 3, the user root (any
// letter case), root or users above level 4, users of level 5.
enum class Guardia { Libre, NivelMayor3, Root, RootONivelMayor4, Nivel5 };
// Whether the user of the session passes the guard (the session in force when
// none is named). A user it refuses is told why ("Acceso denegado"): a
// command never ends in silence.
class Sesion;
bool Autorizado(Guardia guardia);
bool Autorizado(Guardia guardia, const Sesion& sesion);
// Areas above the shell add the commands of their entries here, before the
// main window is built; the entry then runs it on a click and through
// EjecutarComandoMenu, for the users its guard lets through. A later
// registration of the same entry replaces it.
void RegistrarComandoMenu(const QString& entrada, std::function<void(AnfitrionVentanas&)> accion,
                          Guardia guardia = Guardia::Libre);
// The same for a command that works on the session: at the click it is
// handed the session in force, its data environment, the host it runs on and
// the application object, so the area that registered it reaches for none of
// them by itself.
void RegistrarComandoSesion(const QString& entrada, std::function<void(const ContextoVentana&)> accion,
                            Guardia guardia = Guardia::Libre);

// "Depurar": switches the program-wide debug mode; the entry's tick is the state.
void AlternarDepuracion(AnfitrionVentanas& p);
// "Modo Configuracion", for the user root or a level above 4.
void AlternarModoConfiguracion(AnfitrionVentanas& p);
// "Ver Precios": products and their prices by a keyword and a price list,
// read on the given data environment.
namespace zbt::ado {
class ZbtADO;
}
void VerPrecios(zbt::ado::ZbtADO& ed);

// The special-permission check the synchronisation command asks for, for the
// session given. Until the session area installs its check, a user of at
// least the level given qualifies.
using AutorizacionMenu = std::function<bool(const Sesion& sesion, const QString& Codigo, int Nivel)>;
void InstalarAutorizacionMenu(AutorizacionMenu autorizar);
