#pragma once
// "Procedimientos Especiales": one-off repairs and migrations of the company
// database that a user of level 5 runs by typing the procedure's code, and
// "Ejecutar Script", the superuser's run of one named script.
//
// Every procedure works on the data environment it is handed (the session's);
// the two account repairs also work on the accounts' environment
// (Programa().ADOUsuarios) through the one account routine
// (basedatos/CuentasServidor.h), so no procedure ever writes the server's
// account tables by hand.
#include <QString>
#include <QStringList>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// The codes in the order they are compared with what the user typed.
QStringList CodigosProcedimientos();

// The menu command: below level 5 it ends silently; otherwise asks the code,
// compares it in upper case without trimming and runs the first equal code.
// Unknown, blank or cancelled: "El Procedimiento << X >> No está definido".
void MnuProcedimientos_Click(zbt::ado::ZbtADO& ed, const Sesion& sesion);

// The procedures with a body of their own (the others are upgrade steps).
void ReconstruirTriggers(zbt::ado::ZbtADO& ed);          // 12_020
void ReconstruirLlavesExistencias(zbt::ado::ZbtADO& ed);  // 01_015
void JuegoCaracteresEmpresa(zbt::ado::ZbtADO& ed);        // 12_015
void RepararCuentasIncorporadas(zbt::ado::ZbtADO& ed);    // 12_001
void RepararCuentasUsuarios(zbt::ado::ZbtADO& ed);        // 12_010
void ContabilizarContenedores(zbt::ado::ZbtADO& ed);      // TMP_001!
void CodificarProductosExcel(zbt::ado::ZbtADO& ed);       // 01_005
void CopiarFotosCodigosNuevos(zbt::ado::ZbtADO& ed);      // ACTFOTOS
void ActualizarEstructuraContable(zbt::ado::ZbtADO& ed);  // 06_001

// Where ACTFOTOS copies the photos: per-user setting "Procedimientos",
// key "CarpetaFotosNuevas"; by default FOTOSTMP of the program folder.
QString CarpetaFotosNuevas();

// The menu command "Ejecutar Script": only the user named exactly "root";
// a script of the resources or a file, ANOFISCAL from the session's year,
// run all or nothing on ed.
void mnuExecuteScript_Click(zbt::ado::ZbtADO& ed, const Sesion& sesion);

// Joins both commands to their menu entries.
void RegistrarComandosProcedimientos();
