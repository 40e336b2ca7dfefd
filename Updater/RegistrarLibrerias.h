#pragma once
// Registering a file on Linux means proving that it loads: a library is
// opened with every symbol resolved, the program is laid out by the dynamic
// loader's list mode. Either runs in a child process limited to ten seconds,
// and the child's exit status decides, so no code of the file ever runs
// inside the updater and a library that hangs while loading cannot hang it.
#include <QString>
#include <QVariant>

// Registration modes as the window passes them; on Linux both check the load.
inline constexpr int kRegistrar = 0;
inline constexpr int kDesregistrar = 1;
inline constexpr int kEsperaRegistroMs = 10000;

// True when the file loads within the wait. With mostrarMensajes each failure
// is told in a box titled "DLL/OCX Register".
bool RegistrarLibreria(const QString& ruta, int modo, bool mostrarMensajes);

// The helper program that opens a library in the child process
// (ZerbatUpdateCarga beside the updater); tests point it at the build's one.
QString ComprobadorCarga();
void FijarComprobadorCarga(const QString& ruta);

// Writes one value of an INI file (created when missing); errors are ignored.
void EscribirValorINI(const QString& archivo, const QString& seccion, const QString& clave, const QVariant& valor);
