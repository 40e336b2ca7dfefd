#pragma once
// The query view a master window shows, written as a text for people in the
// folder Vistas of the program folder (Windows-1252, CR LF): its id, its
// parameters, its BeforeOpen statement and its SQL, each in a section, and
// where and when it was exported. Nothing reads the file back.
#include <QDateTime>
#include <QString>

struct VistaExportada {
  QString IdVista, Parametros, BeforeOpen, StrSQL;
  QString Empresa, Servidor, BaseDatos;  // where it was exported from
  QDateTime Momento;
};

// The file's text, as written (before the code page).
QString TextoVistaExportada(const VistaExportada& v);

// Writes the file (folder created when missing; an older export of the same
// view replaced) and gives its path; "" with the reason in Error when the
// view id cannot name a file (empty, a path separator, "..", a character no
// file name holds) or the file cannot be written.
QString ExportarVista(const QString& CarpetaPrograma, const VistaExportada& v, QString& Error);
