#pragma once
// How the program answers the form-definition library: where a form's
// definition text is, how a loaded definition is prepared (its parameters
// bound to the session and the user's row filter), whether the connection is
// alive; and OpenNR, the one way to open a definition-driven window by code.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}
namespace zbt::app {
class cAplicacion;
struct BuscarConfArgs;
struct FormPrevArgs;
struct VerificarConexionArgs;
}  // namespace zbt::app

// The main window's handlers of the application object's events.
void AppZbtWE_BuscarConf(zbt::app::BuscarConfArgs& args);
void AppZbtWE_FormPrev(zbt::app::FormPrevArgs& args);
void AppZbtWE_VerificarConexion(zbt::app::VerificarConexionArgs& args);
// The connection of ed is alive, or the user is asked whether to re-establish
// it and it was: false when the user declined or it could not be reopened
// (told). The definition library's check and the windows that load on the
// session's connection ask this.
bool ConexionVerificada(zbt::ado::ZbtADO& ed);
// Connects the three handlers to the application object and gives the
// library the session values its definitions' defaults read.
void ConectarAplicacion(zbt::app::cAplicacion& aplicacion);

// Copies the stored definition of that name out of the definitions table
// into the program folder's tmp; the file's path, or "" when there is none.
QString ExportarFormulario(const QString& Nombre);

// Copies a stored definition ("FORMULARIO"/"FORM", "REPORTE"/"RPT",
// "VISTA"/"VIS") into the program folder's Carpeta as Codigo.Extension; the
// file's path, or "" when there is none.
QString ExportarDefinicion(const QString& Codigo, const QString& Tipo, const QString& Carpeta,
                           const QString& Extension);

// Loads the form's definition and opens the window of its class (FormPrg, or
// the class the caller gives, which then replaces the definition's; the
// caller receives the class used). The new-record window "FrmNR" opens
// modally: True when it handed back a value, which goes to VrDevuelto. Any
// other window opens beside the others and the answer is False.
bool OpenNR(const QString& CodForm, QString& FormPrg, QString& VrDevuelto, int ModoApertura = 0,
            const QString& ValorInicial = QString());
