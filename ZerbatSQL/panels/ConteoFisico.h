#pragma once
// Panel 4 of the master window, "4 - Conteo Fisico". The window shows, per
// product, the count of the active workstation and month (baseconteo), the
// stock it is compared with and their difference: columns IdProd,
// NombreProd, Exis, Diferencia and CostoVal of the toolbar's data set.
//
// "Opciones" erases those counts, consolidates them from the open count
// documents (CF, state "PROCESO") or makes them equal to the stock shown.
// "Ajustar F/S" turns the differences of the rows shown (the window's filter
// kept) into one surplus document SI and one shortage document FI, each
// written whole under one transaction or not at all, and then closes the
// count documents.
#include <QString>
#include <QVariant>

class frmMaestro;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

void cmdOpciones_Click(frmMaestro& v);
void cmdAjustar_Click(frmMaestro& v);

// The header of a new SI or FI document (TipoDoc in any letter case; it comes
// back in upper case) on the caller's open transaction: its key from
// NuevoDoc, its order from the header table's counter and its number drawn
// inside the transaction. False when no key or number could be had, the
// type is neither, or the insert failed; the environment keeps the reason.
bool fCrearEnc(zbt::ado::ZbtADO& ed, const Sesion& s, QString& IdDoc, QString& TipoDoc, QVariant& NumDoc);
