#pragma once
// The common ways every area talks to the user: the button-list box, the text
// viewer and the status-bar text.
#include <QString>
#include <functional>

// Shows a modal box whose buttons are given as one text separated by ";" and
// returns the 0-based index of the button pressed, or idxCancel when the box
// was closed without one. AncBoton 0 means 1500 twips.
int MsgBoxPersonal(const QString& TituloDlg, const QString& MensajeDlg, const QString& MsgBotones, int IdxDefault,
                   int idxCancel, int AncBoton = 0, long HelpContextID = 0, const QString& Sen_SQL = QString());

// Shows a long text modally; an empty title shows "ZerbatSQL".
void MostrarTexto(const QString& Texto, const QString& Titulo = QString());

// The one "not saved" prompt: the server refused a save, and the statement
// it refused stays behind the logo for whoever looks after the
// installation. A record of a master window and a row of the editable grid
// (saved on its own, as the user leaves it) are told in their own words.
enum class NoGuardado { Registro, Fila };
void AvisarNoGuardado(NoGuardado forma, long numero, const QString& descripcion, const QString& sentencia);

// Writes a text into a panel (from 1) of the main window's status bar. False
// when no main window has registered its status bar yet.
bool MensajeEstado(const QString& Texto, int Panel = 1);

// One step of a command under the one error prompt, titled Titulo: what the
// step throws is its error (a run-time error with its number, anything else
// as error 5). True when the command goes on: the step ran, or the user
// ignored its failure; Retry runs it again, Abort answers false.
bool PasoConAviso(const QString& Titulo, const std::function<void()>& Paso);
