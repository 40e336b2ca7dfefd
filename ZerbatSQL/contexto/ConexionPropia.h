#pragma once
// A window that must work apart from the session's connection (its save a
// transaction of its own, or outside one already open there) opens a data
// environment of its own on a second connection, always this one way.
#include <QString>

#include <functional>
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
// primeraLectura, when given, is read on the worker once the connection is
// open: the data environment that takes it holds it as a read sent ahead.
std::shared_ptr<ConexionAdelantada> AdelantarConexionPropia(const ContextoVentana& contexto,
                                                            const QString& primeraLectura = {});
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
// primeraLectura, when given, names the statement the window of that context
// opens its records with, when it can be known before the window is made
// ("" when not: the window then reads as ever).
using PrimeraLecturaVentana = std::function<QString(const ContextoVentana&)>;
void RegistrarConexionAdelantada(const QString& clase, PrimeraLecturaVentana primeraLectura = {});
// The opening CrearVentana starts for a window of that class and context;
// nullptr when the class opens no connection of its own ahead.
std::shared_ptr<ConexionAdelantada> AdelantarConexionDe(const QString& clase, const ContextoVentana& contexto);
