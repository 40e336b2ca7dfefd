#pragma once
// "DownLoads": the newest published address of a program (Adobe Reader,
// PDFCreator, Reportes, the updater), read from table links of the
// configuration server on a connection of the command's own (the settings'
// account, the support address, then an address the user types), and opened
// with its program. Only web and ftp addresses are opened: a row of another
// server must never start a local program. For the updater the published
// date is compared with this program's build date first.
#include <QString>

// Index 0 "Adobe Reader", 1 "PDFCreator", 2 "Reportes", 3 the updater.
void mnuDescargas_Click(int Index);

// True for the addresses a download may open: http, https and ftp.
bool EsDireccionDescarga(const QString& link);
