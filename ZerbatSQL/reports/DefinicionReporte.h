#pragma once
// The report definition files the generator reads and writes: where a
// definition lives, the keys it writes back after a run, the size of a page
// of the user's own, and how a value of the caller's record enters a filter.
#include <QList>
#include <QString>
#include <QVariant>

// Program folder / folder / name + ".ini". The folder and the name come from
// definitions and table rows: a separator or ".." in either is refused
// (ErrorReporte 52), so no file outside the program folder is read or written.
// The folder of the program folder of that name, found whatever its letter
// case ("REPORTES", "Reportes" and "reportes" are one folder).
QString CarpetaReal(const QString& rutaApp, const QString& carpeta);
QString RutaDefinicion(const QString& rutaApp, const QString& carpeta, const QString& nombre);

struct ClaveINI {
  QString seccion;
  QString clave;
  QString valor;
};
// Writes the keys into the definition on a copy beside it, then puts the copy
// in its place with one rename: a print running at the same time reads either
// the old definition or the new one, never a half-written file. False when
// the copy cannot be made or renamed (the definition is then as it was).
bool EscribirClavesINI(const QString& ruta, const QList<ClaveINI>& claves);

// Asks the measures of a page of the user's own through the parameter dialog
// ("21,7" by "27,9", centimetres); twips in the arguments. False when the
// user does not accept.
bool PedirTamanoPagina(double& anchoTwips, double& altoTwips);
