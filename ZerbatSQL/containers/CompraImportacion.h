#pragma once
// "Generar COMPRA": the rows of one import container written as one purchase
// document (a documentosentrada header of origin 'IMP' and one itemsentradas
// row per container row, carrying the row's id), all or nothing. Every row
// is checked before the first write; the document id, its legal number and
// every row are written under one guard, so a failure leaves no header, no
// item, no documentos row and no number used.
#include <QDate>
#include <QString>
#include <functional>

#include "platform/recordset/Recordset.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// The purchase data the user confirmed.
struct DatosCompra {
  QString tipo;  // voucher type, upper case
  QDate fecha;
  QString proveedor;
  int formaPago = 1;
  int bodega = 0;
};

// The first container row that cannot be written, as the message that
// names it: a quantity Null or 0, an amount Null, no product code, a rate
// not above 0 where the cost is divided by it (types "CO" and "EM").
// Empty when every row can be written.
QString RevisarFilasCompra(zbt::recordset::Recordset& filas, const QString& tipo);

// Writes the purchase of the container rows `filas` (read whole, in IdItem
// order). True with the legal number in `numero`; false when nothing was
// written, with `motivo` saying why (empty: the environment's last error).
// `avance` is told "Item n de m: ..." before each row.
bool EscribirCompra(zbt::ado::ZbtADO& ed, const Sesion& s, const QString& salida, zbt::recordset::Recordset& filas,
                    const DatosCompra& d, QString& numero, QString& motivo,
                    const std::function<void(const QString&)>& avance = {});
