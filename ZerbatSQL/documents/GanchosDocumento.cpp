/*
 * Independent yes-or-no checks: true lets the action go on, false stops it. The cash box and edit
 * checks tell the user themselves before refusing, while the seller check passes on the answer of
 * ElegirVendedor. Results other than the answer leave through the reference parameters.
 */
#include "ZerbatSQL/documents/GanchosDocumento.h"

#include "ZerbatSQL/documents/FamiliasDocumentos.h"
#include "ZerbatSQL/documents/OpcionesVentas.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "platform/ui/DialogService.h"

bool CajaParaNuevoDocumento(bool ManejaResoluciones, std::int16_t Caja, std::int16_t& CajaActiva) {
  if (!ManejaResoluciones) return true;
  // Set before the test, so a refused document leaves -1 here; a type without resolutions leaves
  // the earlier value.
  CajaActiva = Caja;
  if (Caja != -1) return true;
  zbt::ui::message(QStringLiteral("Usted no tiene una Caja Asignada en este Puesto, \r\n por lo cual no se le permite Elaborar "
                                  "Documentos que tengan Interface Contable "));
  return false;
}

bool VendedorParaNuevoDocumento(zbt::ado::ZbtADO& ed, const Sesion& sesion, Familia familia, const OpcionesVentas& opciones, QString& Vendedor) {
  if (!VendeConVendedor(familia) || opciones.ClientesVendedores || !opciones.SolicitarVendedor) return true;
  return ElegirVendedor(ed, sesion, Vendedor, QString());
}

bool PuedeEditarDocumento(const zbt::recordset::RecordsetPtr& rs) {
  if (!rs || rs->eof() || rs->bof() || rs->fieldIndex(QStringLiteral("Sincronizado")) < 0) return true;
  const QVariant marca = rs->value(QStringLiteral("Sincronizado"));
  // Null passes, and so does text that is no number, because toInt gives 0 for it.
  if (marca.isNull() || marca.toInt() == 0) return true;
  const QString origen =
      rs->fieldIndex(QStringLiteral("IdDocOS")) < 0 ? QString() : rs->value(QStringLiteral("IdDocOS")).toString();
  zbt::ui::message(QStringLiteral("Esta cotizacion ya fue generada. Es el Documento No.") + origen, zbt::ui::Buttons::Ok,
                   zbt::ui::Icon::Information, QStringLiteral("Advertencia"));
  return false;
}
