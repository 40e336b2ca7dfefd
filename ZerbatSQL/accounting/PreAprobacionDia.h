#pragma once
// The pre-approval of the working day from the posting screen, or its
// reversal: the program's script "AprobarDia" with ACCION "PAP" and SW -1
// (pre-approve) or 0 (revert). The script engine fills the branch, the date,
// the month and the workstation from the session and asks only whether the
// whole month is meant (TodoElMes). The script runs on the session's data
// environment as one transaction: a failing statement, a lost connection or a
// cancelled question leaves the database as it was, runs nothing more, and
// the failure text is shown and put in the status bar.
#include <QString>

class Sesion;

enum class AccionDia { PreAprobar, Revertir };

struct TextosAccionDia {
  QString Permiso;   // special permission asked before the run
  QString Estado;    // status text while it runs, before the date
  QString SW;        // the script's switch
  QString Hecho;     // "Se han " + Hecho + " correctamente los Documentos del dia "
  QString Fallo;     // "No se pudo " + Fallo + " el dia "
};
const TextosAccionDia& TextosDe(AccionDia accion);

// The working date as the run's texts show it (the regional short date).
QString FechaDeLaAccion(const Sesion& sesion);

// Runs the script (the permission is the caller's). True when it committed.
bool EjecutarAccionDia(Sesion& sesion, AccionDia accion);
