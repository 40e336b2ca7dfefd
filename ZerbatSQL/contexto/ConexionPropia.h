#pragma once
// A window that must work apart from the session's connection (its save a
// transaction of its own, or outside one already open there) opens a data
// environment of its own on a second connection, always this one way.
#include <QString>

#include <memory>

struct ContextoVentana;
namespace zbt::ado {
class ZbtADO;
}

// The connection AbrirConexionPropia would open, being opened on a worker
// since AdelantarConexionPropia was asked for it.
struct ConexionAdelantada;

// Opens `propia` on the server, with the account and the database of the
// window's data environment (the session's database of the working year
// when it names none); the active user goes with it. False when it could
// not be opened: Servidor and Base then name what was tried, for the
// window's own message.
bool AbrirConexionPropia(const ContextoVentana& contexto, zbt::ado::ZbtADO& propia, QString& Servidor, QString& Base);

// Starts opening, on a worker, the connection AbrirConexionPropia would open
// for that context, and returns at once: a window made meanwhile takes it
// when it receives its context. nullptr when there is nothing to open (no
// session, no connection to copy); the window then opens its own as ever.
std::shared_ptr<ConexionAdelantada> AdelantarConexionPropia(const ContextoVentana& contexto);
// The same as above, taking the opening started ahead for this context when
// given: it waits for what is left of it, and fails as the opening at once
// would have failed.
bool AbrirConexionPropia(const ContextoVentana& contexto, zbt::ado::ZbtADO& propia, QString& Servidor, QString& Base,
                         ConexionAdelantada* adelantada);

// A window that opens a connection of its own as it receives its context can
// have it opened while it is made: CrearVentana starts the opening for the
// classes registered here, before making the window, and hands it over
// before the context.
class VentanaConConexionPropia {
 public:
  virtual ~VentanaConConexionPropia() = default;
  virtual void RecibirConexionAdelantada(std::shared_ptr<ConexionAdelantada> conexion) = 0;
};
void RegistrarConexionAdelantada(const QString& clase);
bool AbreConexionAdelantada(const QString& clase);
