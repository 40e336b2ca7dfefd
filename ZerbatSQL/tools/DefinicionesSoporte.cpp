/*
 * Moves form and report definitions between their database tables and text files, and deletes them
 * from the tables. Exporting looks a row up by its key and writes its text to a path built from
 * that key. Importing goes the other way: the file name gives the key, the GENERAL section gives
 * the title and other fields, and the row is updated or inserted depending on whether the key
 * exists. The table is always a parameter, so the caller decides which one is used.
 */
#include "ZerbatSQL/tools/DefinicionesSoporte.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/text/TextFile.h"
#include "platform/ui/DialogService.h"

using zbt::ado::NombreSQL;
using zbt::ado::ValorSQL;

namespace {

// The GENERAL section of a definition text.
zbt::basic::ZbtDividirSeccion General(const QString& texto) {
  // Only that section is parsed, so a key of the same name elsewhere in the definition is not
  // picked up.
  zbt::basic::ZbtDividirSeccion s;
  s.ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(texto, QStringLiteral("GENERAL"), QString()));
  return s;
}

// Whether a row of that key exists; nullopt when the table cannot be read.
std::optional<bool> Existe(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& llave, const QString& valor) {
  // A failed read is kept apart from "no such row", so that the importers can stop instead of
  // taking it for a new key.
  zbt::ado::FilasLeidas filas;
  if (!ed.LeerFilas(QStringLiteral("SELECT 1 FROM ") + NombreSQL(tabla) + QStringLiteral(" WHERE ") + llave +
                        QStringLiteral(" = ") + ValorSQL(valor),
                    filas))
    return std::nullopt;
  return !filas.Vacia();
}

// Returns the path written, or an empty text when the query fails, no row matches or the file
// cannot be written; the caller cannot tell these apart.
QString Exportar(zbt::ado::ZbtADO& ed, const QString& sql, const QString& campo, const QString& ruta) {
  const auto rs = ed.OpenRS(sql);
  if (!rs || rs->recordCount() <= 0) return {};
  const QVariant v = rs->value(campo);
  return EscribirDefinicion(ruta, v.toString()) ? ruta : QString();
}

// Today by this computer's clock, not the server's, already quoted for the statement.
QString Hoy() { return ValorSQL(FechaSQL(QDate::currentDate())); }

// How many characters the definition table's Titulo column keeps (the
// table named bare or as base.tabla); nothing when the server does not say.
std::optional<int> AnchoTitulo(zbt::ado::ZbtADO& ed, const QString& tabla) {
  // "conta.forms" is split into base "conta" and table "forms". With no dot the position is -1, so
  // mid(0) below keeps the whole name and the base is DATABASE(), left unquoted because it is a
  // function call.
  const qsizetype punto = tabla.lastIndexOf(QLatin1Char('.'));
  const QString base = punto < 0 ? QStringLiteral("DATABASE()") : ValorSQL(tabla.left(punto));
  const QVariant v = ed.Formula(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                                               "TABLE_SCHEMA = %1 AND TABLE_NAME = %2 AND COLUMN_NAME = 'Titulo'")
                                    .arg(base, ValorSQL(tabla.mid(punto + 1))));
  // An answer that is not a whole number above zero, such as NULL, counts as unknown.
  bool ok = false;
  const int ancho = v.toInt(&ok);
  return ok && ancho > 0 ? std::optional<int>(ancho) : std::nullopt;
}

// The server keeps only as much of a title as its column holds, and would
// cut a longer one without a word: the user is told what the row keeps.
void AvisarTituloLargo(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& clave, const QString& titulo) {
  // An unknown width gives no warning and does not hold up the import. With a width of 50, a title
  // of 58 is announced together with the 50 characters that remain.
  const auto ancho = AnchoTitulo(ed, tabla);
  if (!ancho || titulo.size() <= *ancho) return;
  zbt::ui::message(QString::fromUtf8("El título de la definición << %1 >> tiene %2 caracteres; solo se guardan los "
                                     "primeros %3: << %4 >>")
                       .arg(clave)
                       .arg(titulo.size())
                       .arg(*ancho)
                       .arg(titulo.left(*ancho)),
                   zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
}

}  // namespace

// Takes what follows the last slash of either kind, up to the first dot: "C:\forms\C1215.old.txt"
// gives "C1215". Since this becomes the key on import, renaming a file makes it address another
// row.
QString ObtenerNombre(const QString& Ruta) {
  if (Ruta.isEmpty()) return {};
  QString nombre = Ruta;
  nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
  nombre = nombre.section(QLatin1Char('/'), -1);
  return nombre.section(QLatin1Char('.'), 0, 0);
}

// The subfolder is the second and third characters of the code: "C1215" goes to
// FormsBD/12/C1215.txt.
QString RutaFormBD(const QString& CodForm) {
  return QDir(RutaApp()).filePath(QStringLiteral("FormsBD/") + CodForm.mid(1, 2) + QLatin1Char('/') + CodForm +
                                  QStringLiteral(".txt"));
}

QString RutaReporteBD(const QString& ID) {
  return QDir(RutaApp()).filePath(QStringLiteral("ReportesBD/") + ID + QStringLiteral(".ini"));
}

// The folder is created first, with its parents, because a first export may find none; mkpath also
// succeeds when it already exists.
bool EscribirDefinicion(const QString& ruta, const QString& texto) {
  if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) return false;
  return zbt::text::writeTextFile(ruta, texto, zbt::text::Encoding::Utf8);
}

QString LeerDefinicion(const QString& ruta, bool* ok) { return zbt::text::readTextFile(ruta, ok); }

QString ExportarForm(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& CodForm) {
  return Exportar(ed,
                  QStringLiteral("SELECT form FROM ") + NombreSQL(tabla) + QStringLiteral(" WHERE CodForm = ") +
                      ValorSQL(CodForm),
                  QStringLiteral("form"), RutaFormBD(CodForm));
}

QString ExportarRpt(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& ID) {
  return Exportar(ed,
                  QStringLiteral("SELECT rpt FROM ") + NombreSQL(tabla) + QStringLiteral(" WHERE ID = ") + ValorSQL(ID),
                  QStringLiteral("rpt"), RutaReporteBD(ID));
}

// Stops at the first file that fails and leaves the rest untried. No transaction is opened here,
// so the forms in the returned list were saved one by one, before the failure.
QList<FormImportado> ImportarForms(zbt::ado::ZbtADO& ed, const QString& tabla, const QStringList& rutas) {
  QList<FormImportado> guardados;
  const QString t = NombreSQL(tabla);
  for (const QString& ruta : rutas) {
    FormImportado f;
    f.CodForm = ObtenerNombre(ruta);
    const QString texto = LeerDefinicion(ruta);
    const auto general = General(texto);
    f.Titulo = general.ValorClave(QStringLiteral("Titulo"));
    f.Nota = general.ValorClave(QStringLiteral("Nota"));
    // Checked before the table is touched, so an incomplete definition cannot overwrite a stored
    // one.
    if (f.Titulo.isEmpty() || f.Nota.isEmpty()) {
      zbt::ui::message(QStringLiteral("Es necesario definir las Variables Titulo y Nota en la Seccion General"));
      break;
    }
    // Receives the plain table name, not the quoted t, because it is looked up as a text value in
    // information_schema.
    AvisarTituloLargo(ed, tabla, f.CodForm, f.Titulo);
    const auto existe = Existe(ed, tabla, QStringLiteral("CodForm"), f.CodForm);
    // A failed lookup counts as false here and so builds an INSERT, but that text is never sent:
    // the test below looks at existe first.
    f.existia = existe.value_or(false);
    const QString sql =
        f.existia ? QStringLiteral("UPDATE ") + t + QStringLiteral(" SET \r\n `CodForm` = ") + ValorSQL(f.CodForm) +
                        QStringLiteral(", `Titulo` = ") + ValorSQL(f.Titulo) + QStringLiteral(", `Fecha` = ") + Hoy() +
                        QStringLiteral(", `Nota` = ") + ValorSQL(f.Nota) + QStringLiteral(", `form` = ") +
                        ValorSQL(texto) + QStringLiteral(" \r\n WHERE `CodForm` = ") + ValorSQL(f.CodForm)
                  : QStringLiteral("INSERT INTO ") + t +
                        QStringLiteral(" (`CodForm`, `Titulo`, `Fecha`, `Nota`, `form`) VALUES (") +
                        ValorSQL(f.CodForm) + QStringLiteral(", ") + ValorSQL(f.Titulo) + QStringLiteral(", ") + Hoy() +
                        QStringLiteral(", ") + ValorSQL(f.Nota) + QStringLiteral(", ") + ValorSQL(texto) +
                        QLatin1Char(')');
    if (!existe || !ed.ExecuteSQL(sql)) {
      zbt::ui::message(QStringLiteral("Ocurrió un error inesperado el regsitro no se guardó"));
      break;
    }
    // Reached only after a successful save; existia then tells the caller whether the row was
    // updated or added.
    guardados << f;
  }
  return guardados;
}

// Handles one file and leaves the loop to the caller. Detener means the definition is incomplete
// or the table cannot be read, Omitido that the server refused this row. The fields of rpt are
// filled in as they are read, so they may hold values even when nothing was saved.
ResultadoRpt ImportarRpt(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& ruta, RptImportado& rpt) {
  rpt.ID = ObtenerNombre(ruta);
  const QString texto = LeerDefinicion(ruta);
  const auto general = General(texto);
  rpt.NombreBase = general.ValorClave(QStringLiteral("NombreBase"));
  // A report's title comes from the key TituloMenu, while a form's comes from Titulo.
  rpt.Titulo = general.ValorClave(QStringLiteral("TituloMenu"), QStringLiteral("Estandard"));
  if (rpt.NombreBase.isEmpty() || rpt.Titulo.isEmpty()) {
    zbt::ui::message(QStringLiteral("Es necesario definir las Variables Titulo y NombreBase en la Seccion General del Reporte ") +
                     rpt.ID);
    return ResultadoRpt::Detener;
  }
  AvisarTituloLargo(ed, tabla, rpt.ID, rpt.Titulo);
  const auto existe = Existe(ed, tabla, QStringLiteral("ID"), rpt.ID);
  // Unlike the form import, this ends without a message; the caller learns of it from the result
  // alone.
  if (!existe) return ResultadoRpt::Detener;
  rpt.existia = *existe;
  const QString t = NombreSQL(tabla);
  const QString sql =
      rpt.existia ? QStringLiteral("UPDATE ") + t + QStringLiteral("  SET `ID` = ") + ValorSQL(rpt.ID) +
                        QStringLiteral(", `NombreBase` = ") + ValorSQL(rpt.NombreBase) + QStringLiteral(", `Titulo` = ") +
                        ValorSQL(rpt.Titulo) + QStringLiteral(", `Fecha` = ") + Hoy() + QStringLiteral(", `rpt` = ") +
                        ValorSQL(texto) + QStringLiteral(" WHERE `ID` = ") + ValorSQL(rpt.ID)
                  : QStringLiteral("INSERT INTO ") + t +
                        QStringLiteral("  (`ID`, `NombreBase`, `Titulo`, `Fecha`, `rpt`) VALUES (") + ValorSQL(rpt.ID) +
                        QStringLiteral(", ") + ValorSQL(rpt.NombreBase) + QStringLiteral(", ") + ValorSQL(rpt.Titulo) +
                        QStringLiteral(", ") + Hoy() + QStringLiteral(", ") + ValorSQL(texto) + QLatin1Char(')');
  return ed.ExecuteSQL(sql) ? ResultadoRpt::Guardado : ResultadoRpt::Omitido;
}

// True says that the statement ran, not that a row went: a DELETE that matches nothing is no error
// in SQL.
bool QuitarForm(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& IdKey) {
  return ed.ExecuteSQL(QStringLiteral("DELETE FROM ") + NombreSQL(tabla) + QStringLiteral("  WHERE CodForm = ") +
                       ValorSQL(IdKey));
}

// Removes the row only; a file exported earlier to RutaReporteBD stays on disk and can be imported
// again.
bool QuitarRpt(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& IdRpt) {
  return ed.ExecuteSQL(QStringLiteral("DELETE FROM ") + NombreSQL(tabla) + QStringLiteral("  WHERE ID = ") +
                       ValorSQL(IdRpt));
}
