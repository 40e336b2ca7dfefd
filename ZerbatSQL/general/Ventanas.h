#pragma once
// Small helpers of the windows: opening a file or address with its program,
// the record-toolbar button a Ctrl shortcut presses, and finding an open
// window of the program.
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

// Opens a file, folder or web address with the program the desktop
// associates with it. Stored Windows-style paths are translated. Nothing is
// reported when it cannot be opened.
void AbrirArchivo(const QString& Ruta);

// The index (0 to 11) of the button a Ctrl shortcut presses: table 1
// (TeclasAtajo, the record toolbar) unless Tabla is 2 (TeclasAtajoCtrl, the
// item dialogs' button bar); 255 when the key presses none.
std::uint8_t IndiceTeclaAtajo(int KeyCode, std::uint8_t Tabla = 0);

// The program's open windows in the order they were opened: the main window
// first, then its child windows, then other windows still shown.
QList<QWidget*> VentanasAbiertas();

class AnfitrionVentanas;
// Asks every window shown inside the main window, except excepto, to close
// (its frame with it); one guarding unsaved data may refuse. The launcher is
// asked last and only when every other closed, so a refusal leaves the user
// with the launcher. The number of windows left open besides excepto.
int CerrarVentanasHijas(AnfitrionVentanas* anfitrion, const QWidget* excepto = nullptr);

// The position (from 1; the main window at 0 is never answered) of the first
// open window whose trimmed caption equals Titulo trimmed, or the text after
// its first "[" when it has one; with a positive handle, the window whose
// native handle it is. 0 when none matches.
std::int16_t IndiceFormulario(const QString& Titulo, qintptr Handle, const QList<QWidget*>& Ventanas = VentanasAbiertas());
