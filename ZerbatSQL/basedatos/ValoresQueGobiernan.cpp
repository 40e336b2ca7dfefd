/*
 * Holds a fixed list, built into the program, of the company values that steer a session, and
 * hands it out as a read-only span. Nothing here queries a database or enforces a rule: each entry
 * only describes a value, the code that reads it and what guards it. The protection itself lives
 * in the grants, triggers and parsers the entries name, so a change there has to be carried into
 * the text here by hand.
 */
#include "ZerbatSQL/basedatos/ValoresQueGobiernan.h"

namespace {

// Shared by the entries whose table holds statements, so an edit here changes what they all say. A
// table guarded in another way needs its own text, as comprobantes and interface have: their
// values are a view's name and an amount's name, not a statement.
constexpr const char* kTablaSentencias =
    "a table of SQL (TablasConSentencias): only accounts with their own password write it, its triggers refuse the rest";
// For the clauses the code builds itself: no table column stands behind them, so the guard
// described is how the text is made and not who may write it.
constexpr const char* kPalabras = "built from the typed words, each one through the quoting helper as a LIKE pattern";
// Free text for a reader, mixing a whole folder with single sources; it is not a list of paths to
// be split or opened.
constexpr const char* kBusquedas = "items/, counter/VisorBusqueda.cpp, shell/VerPrecios.cpp (product searches)";

// The six values follow the order of ValorQueGobierna's fields. Five of them are plain strings, so
// two swapped by mistake still compile. In the first entry, the key FormulaCF of the block
// 03VENTAS in configuracion.datos fills the view parameter ClaveCif; the three after it have no
// table or column, only a parameter. A field that does not apply is "", not a null pointer, so
// readers can compare the strings directly. The array takes its size from its entries, so adding
// one needs no count changed.
constexpr ValorQueGobierna kValores[] = {
    // SQL text
    {UsoValor::TextoSQL, "configuracion", "datos [03VENTAS] FormulaCF", "ClaveCif",
     "counter/frmVisor.cpp, counter/AperturaVentaEL.cpp (views 03Visor01, 03VentaEnLineaVal, 03CodigoBarras)",
     "parsed to ClaveCif( six price columns or numbers ) and rebuilt by the code; any other text is refused for the "
     "default (counter/AperturaVenta.h, ResolverFormulaCF)"},
    {UsoValor::TextoSQL, "", "", "ClausulaSW", kBusquedas, kPalabras},
    {UsoValor::TextoSQL, "", "", "ClausulaCW", kBusquedas, kPalabras},
    {UsoValor::TextoSQL, "", "", "ClausWHERE", kBusquedas, kPalabras},
    {UsoValor::TextoSQL, "vistas350", "vista", "", "views/FuentesVista.cpp (the table the version block names)",
     kTablaSentencias},
    {UsoValor::TextoSQL, "vistas32", "vista", "", "views/FuentesVista.cpp (older version blocks)", kTablaSentencias},
    {UsoValor::TextoSQL, "vistas", "StrSQL, BeforeOpen, Parametros", "", "views/FuentesVista.cpp (oldest views)",
     kTablaSentencias},
    {UsoValor::TextoSQL, "forms350", "form", "", "shell/DefinicionFormularios.cpp (the table the version block names)",
     kTablaSentencias},
    {UsoValor::TextoSQL, "forms32", "form", "", "shell/DefinicionFormularios.cpp (older version blocks)", kTablaSentencias},
    {UsoValor::TextoSQL, "formularios", "ObjetoSQL, QueryST, Filtro", "", "libs/ZbtApp/FuenteTablasADO.cpp",
     kTablaSentencias},
    {UsoValor::TextoSQL, "campos", "B_SQL, Formula", "", "libs/ZbtApp/FuenteTablasADO.cpp", kTablaSentencias},
    {UsoValor::TextoSQL, "dat_guardar", "the save rows", "", "toolbar/CargarFormulario.cpp, toolbar/SentenciasGuardar.cpp",
     kTablaSentencias},
    {UsoValor::TextoSQL, "rpts350", "rpt", "", "shell/DefinicionFormularios.cpp (the table the version block names)",
     kTablaSentencias},
    {UsoValor::TextoSQL, "rpts32", "rpt", "", "shell/DefinicionFormularios.cpp, sync/CopiaTablas.cpp", kTablaSentencias},
    {UsoValor::TextoSQL, "script350", "Sentencia", "", "sync/SincMenu.cpp (pending scripts, run once a user allowed to "
     "change the structure has read them)", kTablaSentencias},
    {UsoValor::TextoSQL, "scripts", "Script", "", "no window reads it today", kTablaSentencias},
    {UsoValor::TextoSQL, "menu", "the launcher entry", "", "login/Lanzador.cpp", kTablaSentencias},
    {UsoValor::TextoSQL, "documentador", "the year close's list of objects", "", "tools/HerramientasPrincipal.cpp",
     kTablaSentencias},
    {UsoValor::TextoSQL, "sincrobd", "Filtro", "", "sync/cSincro.cpp", kTablaSentencias},
    {UsoValor::TextoSQL, "sincronizar", "the outside copy's source queries", "", "sync/dlgActualizar.cpp",
     kTablaSentencias},
    {UsoValor::TextoSQL, "comprobantes", "VistaContab", "",
     "general/ComprobanteContable.cpp, documents/DespuesDeGuardarDocumento.cpp (the view a document type posts "
     "through, by its name and _Ind, run in the session that saves the document)",
     "only accounts with their own password write it; the view it names lives in a table of SQL"},
    {UsoValor::TextoSQL, "interface", "Campo", "",
     "accounting/LineasDiario.cpp (the amount of the document each posting rule takes)",
     "only accounts with their own password write it; the posting takes only the names of its own list of "
     "document amounts (accounting/ReglasContables.cpp, CamposDocumento) and MULTIPLE"},
    // Servers and databases
    {UsoValor::Servidor, "puestos", "IP_Nodo", "", "sync/cSincro.cpp (Enviar y Recibir Cambios, Revisar Solicitudes)",
     "only accounts with their own password write it; the connection never sends a password in clear "
     "(libs/ZbtAdoDB/Conexion.cpp)"},
    {UsoValor::BaseDatos, "puestos", "NombreBD", "", "sync/cSincro.cpp", "only accounts with their own password write it"},
    {UsoValor::Servidor, "configuracion", "datos [OPCIONES_SINCRO] IP_LAN, IP_WAN, IP_VPN", "", "sync/dlgSincro.cpp (Importar Datos)",
     "only accounts with their own password write it; the connection never sends a password in clear"},
    {UsoValor::BaseDatos, "configuracion", "datos [OPCIONES_SINCRO] BaseDatos", "", "sync/dlgSincro.cpp",
     "only accounts with their own password write it"},
    // Mail
    {UsoValor::ServidorCorreo, "perfiles_correo", "Servidor, Puerto, Usuario, SSL, RequiereAut", "",
     "login/PerfilCorreo.cpp", "the profile of a user of level 4 or 5 is written only by accounts with their own password"},
    {UsoValor::Credencial, "perfiles_correo", "Clave", "", "login/PerfilCorreo.cpp",
     "read only through the company's function correo_clave_propia, for the session's own user (a shared account "
     "only with the digest of that user's password); the level accounts read no Clave"},
    // Gates
    {UsoValor::Version, "controlversion", "Version, ForzarAct", "", "scripts/ZbtUpdateBD.cpp",
     "only accounts with their own password write it; it never ends an administrator's login"},
    {UsoValor::Cerrojo, "check_update", "ID", "", "scripts/ZbtUpdateBD.cpp",
     "only accounts with their own password write it; it never ends an administrator's login"},
};

}  // namespace

// The span points at the constant array, which lasts as long as the program, so a caller may keep
// it and has nothing to free. Neither the table nor the use is a unique key: configuracion and
// puestos appear several times, and Servidor and BaseDatos entries alternate. Whoever wants one
// kind must go through the whole span and filter.
std::span<const ValorQueGobierna> ValoresQueGobiernan() { return kValores; }
