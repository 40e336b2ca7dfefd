#pragma once
// The program folder: a writable folder of this installation that holds the
// connection profile, the tips, the logs, the reports and the other files the
// program keeps. The basic library's file service holds it (ZBT_RUTA_APP
// chooses it for tests and for several installations on one machine).
#include <QString>

// The program folder the session works with.
QString RutaApp();
// Makes it the program folder of the session (created when missing).
void FijarRutaApp(const QString& ruta);
