#pragma once
// The text routines the whole library shares: reading one value of a
// definition file, and filling company data and data-row values into the
// texts of header and footer lines.
#include <QString>

#include "ZbtReportes/modelo/Registros.h"

namespace zbt::report {

// One value of a definition file (private-profile rules: sections and keys in
// any case, first match wins, blanks and one pair of quotes around the value
// dropped, at most 255 characters). A missing file, section or key gives
// `porDefecto` without its trailing blanks; a key present with an empty value
// gives "".
QString LeerINI(const QString& ruta, const QString& seccion, const QString& clave, const QString& porDefecto);
// How many times a definition file has been read so far: one per value read
// with LeerINI, one per whole file taken for a report (a cached report reads
// none).
int lecturasDeDefiniciones();

// Fills the session company's data (from the library's company recordset)
// and the working and today's dates into the text of a header or footer
// line. Every "|" is removed first; the markers ("@NIT", "@EMPRESA", ...,
// "@FECHAPRG", "@FECHA", ...) match in any case. Texts shorter than three
// characters, and every text while there is no company record, come back
// unchanged. Never fails: a marker whose value cannot be read stays.
QString SustituirDatosEmpresa(const QString& texto);

// Replaces each "{Field}" (exact case) by the value of that field in the
// current record, for the fields that are not Null, and trims the spaces at
// both ends. Raises when the recordset has records but no current one.
QString SustituirCamposTexto(const QString& texto, const Registros* registros);

}  // namespace zbt::report
