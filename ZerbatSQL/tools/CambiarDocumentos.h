#pragma once
// "Cambiar documentos": one inventory document (an entry or an exit, found
// by type and the end of its number) given another date or moved to another
// warehouse. Each is guarded by its special permission, asked for the
// session's user, which asks the values in its authorisation dialog, and writes in one transaction.

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// "De un mes a otro..." (permission 01_302): the document and its voucher
// (transacciones, same type and number), or a voucher alone, get the date the
// user types and its month code. Approved or pre-approved documents and
// vouchers are refused, as is a search that finds more than one of either;
// so are a document or voucher of a closed month, a new date in a closed
// month and one outside the session's year (AnioBD).
void CambiarDocumentoMes(zbt::ado::ZbtADO& ed, const Sesion& sesion);

// "De una Bodega a otra..." (permission 01_300): the document found in the
// origin warehouse gets the destination warehouse, after the user confirms.
// Equal warehouses, no document and more than one are refused, as is a
// document of a closed month or dated outside the session's year.
void CambiarDocumentoBodega(zbt::ado::ZbtADO& ed, const Sesion& sesion);
