#pragma once
// The small tools of the main window: the consolidated order as a web page,
// the object list file, the resource folder and the remote-support viewer.
// RegistrarComandosHerramientas() joins them to their menu entries; the start-up
// calls it before the main window is built.
#include <QString>

class QWidget;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// "Pedido consolidado": the pending customer orders, one row per product and
// packing unit, exported with ExportarRsHTML. A failing query ends silently.
void ExportarPedidoConsolidado(zbt::ado::ZbtADO& ed, const Sesion& sesion, QWidget* ventana);

// "Documentador": 1 saves table documentador, in Orden order, as an ADO XML
// rowset to tmp/documentador.xml of the program folder (the folder made and
// the file replaced when needed); another number reads that file back and
// changes nothing. A blank or non-numeric answer ends the command.
void Documentador(zbt::ado::ZbtADO& ed);
QString RutaDocumentador();

// "Exportar Recurso": asks the type and name, then opens the folder AR of the
// program folder.
void ExportarRecurso();

// "VNC_Viewer": starts the per-user viewer program with the typed address as
// its argument and the viewer password of the user's settings, followed by
// a line end, on its standard input (a command line shows in the process
// list). A failed start is told and the program goes on.
void AbrirVisorRemoto();

// The viewer and its password: section "VisorRemoto" of the per-user
// settings, keys "Programa" (default: "visor" in the program folder) and
// "Clave" (no default).
QString ProgramaVisorRemoto();
QString ClaveVisorRemoto();

void RegistrarComandosHerramientas();
