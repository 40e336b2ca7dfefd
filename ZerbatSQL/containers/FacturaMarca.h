#pragma once
// "Nueva FV": the goods still available of one customer brand written as
// sales documents of at most MaxItems items each. The rows are read and
// checked before the first header; each document (its id, legal number,
// header and items) is written under its own guard, so a failure undoes
// only that document and ends the run, and the documents written before it
// stay and are listed.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/recordset/Recordset.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// The voucher types a brand's goods may be invoiced with: exactly these.
bool TipoVentaValido(const QString& tipo);

// A quantity as a whole number, halves to the even neighbour (2.5 gives 2,
// 3.5 gives 4), computed on its decimal digits; empty when it is no number.
QString CantidadEntera(const QVariant& cantidad);

// Numbers typed by hand: the first one split once into a prefix and a
// number, each next document counting on from it. When the number grows a
// digit and the prefix ends in "0", that "0" gives way, so FV0099 is
// followed by FV0100; a number that ends in no digit has its last
// character replaced by the count (XYZ, XY0, XY1...).
class NumeracionManual {
 public:
  explicit NumeracionManual(const QString& primero);
  // The number of the next document; Avanzar moves on once it was written.
  QString Actual();
  void Avanzar() { ++k_; }

 private:
  int largo_;
  QString prefijo_;
  qint64 base_ = 0;
  qint64 k_ = 0;
};

// One item to write: the availability row's values as they enter the
// statement.
struct ItemVenta {
  QString producto, cant, valor, iva, idItem;
};

// The availability rows as items; a row whose price or tax rate is missing
// refuses them all, with the message naming it in `error`.
std::vector<ItemVenta> ItemsDisponibles(zbt::recordset::Recordset& filas, QString& error);

struct DatosFactura {
  QString tipo;
  QDate fecha;
  QString cliente;
  int formaPago = 2;
  int bodega = 0;
  QString salida;
};

// One document with the items [desde, hasta) under one guard. `numero` is
// the number typed by hand, or empty to draw it from the type's numbering
// (then it comes back filled). False: nothing of it was written, `motivo`
// says why (empty: the environment's last error).
bool EscribirFacturaMarca(zbt::ado::ZbtADO& ed, const Sesion& s, const DatosFactura& d, const std::vector<ItemVenta>& items,
                          std::size_t desde, std::size_t hasta, QString& numero, QString& motivo,
                          const std::function<void(const QString&)>& avance = {});
