#pragma once
// The accounting documents workbook: the vouchers of one type and date range
// with their journal lines, carried from one company database to another.
// "Exportar > Contabilidad > Documentos" writes it; "Importar > Contabilidad >
// Documentos" checks it (the names the receiving database gives the accounts
// and third parties, in a copy) or posts it in one transaction and writes the
// new identifiers and numbers back into it.
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// Special permission "12_800", then the type and dates in the parameter
// dialog, then the workbook through the data environment's export.
void mnuExpContabDocum_Click(zbt::ado::ZbtADO& ed, const Sesion& sesion);

// Opens the workbook the user chooses, binds its columns and, as the user
// answers, checks it or posts it.
void mnuImpContabDoc_Click(zbt::ado::ZbtADO& ed, const Sesion& sesion);

// Puts both commands behind their menu entries; the start-up calls it before
// the main window is built.
void RegistrarComandosDocumentosContables();
