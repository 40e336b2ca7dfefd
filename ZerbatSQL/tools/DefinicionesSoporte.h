#pragma once
// The exchange of form and report definitions between the configuration
// database and text files of the program folder, as the support window does
// it: a definition is written to FormsBD/<module>/<code>.txt or
// ReportesBD/<ID>.ini and opened; files dropped on the window are stored
// back as new rows or replacements; a definition is deleted by its key.
//
// Files are written in UTF-8 and read as UTF-8, or as Windows-1252 when they
// are not valid UTF-8 (older files), so a definition exported and imported
// again is stored exactly as it was. Every value of a file (code, title,
// note, base name, text) enters its statement through the quoting helper,
// and the table names of the version block through the identifier check.
#include <QString>
#include <QStringList>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}

// The definition code of a dropped file: its name without folder, up to the
// first "." ("0101.old.txt" gives "0101"); "" for an empty path.
QString ObtenerNombre(const QString& Ruta);

// FormsBD/<characters 2 and 3 of the code>/<code>.txt and ReportesBD/<ID>.ini
// of the program folder.
QString RutaFormBD(const QString& CodForm);
QString RutaReporteBD(const QString& ID);

// Writes the text whole in UTF-8, making the missing folders; false when it
// cannot be written.
bool EscribirDefinicion(const QString& ruta, const QString& texto);
// The file's whole text; ok false when it cannot be read.
QString LeerDefinicion(const QString& ruta, bool* ok = nullptr);

// Writes the form definition of that code (or the report definition of that
// ID) to its file and answers the file's path; "" when the row is missing
// or the file cannot be written.
QString ExportarForm(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& CodForm);
QString ExportarRpt(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& ID);

// A form definition stored from a file.
struct FormImportado {
  QString CodForm;
  QString Titulo;
  QString Nota;
  bool existia = false;  // replaced rather than added
};
// Stores the files in order as form definitions (GENERAL must give Titulo
// and Nota; a title longer than the table keeps is stored cut, after a
// warning that shows what is kept). The first file without them, or whose
// statement fails, stops the work with its message; the files stored before
// it stay stored and are answered.
QList<FormImportado> ImportarForms(zbt::ado::ZbtADO& ed, const QString& tabla, const QStringList& rutas);

// A report definition stored from a file.
struct RptImportado {
  QString ID;
  QString NombreBase;
  QString Titulo;  // TituloMenu, "Estandard" when the key is missing
  bool existia = false;
};
enum class ResultadoRpt { Guardado, Detener, Omitido };
// Stores one file as a report definition (GENERAL must give NombreBase; a
// title longer than the table keeps is warned of as for forms).
// Detener: the message was shown and later files are not to be stored;
// Omitido: its statement failed, the next file may go on.
ResultadoRpt ImportarRpt(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& ruta, RptImportado& rpt);

// Deletes the definition of that key; false when the statement fails.
bool QuitarForm(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& IdKey);
bool QuitarRpt(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& IdRpt);
