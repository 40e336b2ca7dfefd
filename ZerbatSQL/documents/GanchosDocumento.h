#pragma once
// The documents window's answers to the record toolbar that decide whether a
// record may start or change: the cash box of a numbered document, the
// seller of a new sale, and a quotation already turned into a sale.
#include <QString>
#include <cstdint>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}
struct OpcionesVentas;
class Sesion;
enum class Familia;

// A new document of a voucher type numbered by billing resolutions is made
// at the cash box the user has at this workstation (Caja, -1 for none),
// which becomes the session's active box. False, after telling the user,
// when there is none; a type without resolutions needs no box.
bool CajaParaNuevoDocumento(bool ManejaResoluciones, std::int16_t Caja, std::int16_t& CajaActiva);

// The seller of a new document. For a sale whose clients each have their
// seller nothing is asked (it comes with the client at the save); when the
// sales options ask for it the user picks one from the workstation's
// sellers and Vendedor receives its code: false when none was picked (no
// new document). Other families, and sales with neither option, go on.
bool VendedorParaNuevoDocumento(zbt::ado::ZbtADO& ed, const Sesion& sesion, Familia familia, const OpcionesVentas& opciones, QString& Vendedor);

// A document marked Sincronizado was already turned into another document
// (a quotation into a sale) and is not edited: false, after telling the
// user the number of that document. A record with the mark empty or off, no
// current record or no such column may be edited.
bool PuedeEditarDocumento(const zbt::recordset::RecordsetPtr& rs);
