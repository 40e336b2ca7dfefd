#pragma once
// The login: what Enter in the password box of the login window runs. It
// checks the typed name and password against the company's users and the
// server's own accounts (the server compares the digests; none reaches the
// program), connects the session's data environment with the database
// account of the user's level, starts a new session on it, registers it,
// loads the session context, checks the database version and builds the
// launcher, in that order. It reads nothing of the window but what it is
// handed, so it runs the same from the window and from the tests.
#include <QDate>
#include <QString>
#include <functional>

class AnfitrionVentanas;
class VerificadorVersion;
namespace zbt::ado {
class ZbtADO;
}

// What the three boxes of the login window hold when Enter is pressed.
struct EntradaIngreso {
  QString Usuario;  // as typed; the login trims it
  QString Clave;    // as typed; checked trimmed, the personal account takes it as typed
  QString Fecha;    // the session date box
};

// Detenido: the login stopped (the user was told why) and may be tried
// again; FinPrograma: the program must end now.
enum class ResultadoIngreso { Completo, Detenido, FinPrograma };

struct DependenciasIngreso {
  zbt::ado::ZbtADO& fmED;
  zbt::ado::ZbtADO& ADOUsuarios;
  // Menus and status bar of the main window (none in some tests).
  AnfitrionVentanas* anfitrion = nullptr;
  // The database version check of step "version".
  VerificadorVersion& version;
  // The launcher build of the login window, run last.
  std::function<void()> crearMenu;
  // The workstation's date (the machine clock is never changed).
  std::function<QDate()> hoy = [] { return QDate::currentDate(); };
};

// The names that take the privileged path (exact spelling).
bool EsUsuarioPrivilegiado(const QString& nombre);

ResultadoIngreso EjecutarIngreso(const EntradaIngreso& entrada, DependenciasIngreso& dep);
