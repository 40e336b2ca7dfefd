#pragma once
// What the counter's product look-up needs besides the window: the
// statement that creates the price-code function on an older company that
// lacks it, the whole part of a price, and the stock-per-point grid's model.
#include <QIdentityProxyModel>
#include <QString>

#include "platform/recordset/RecordsetModel.h"
#include "platform/vb/Decimal.h"

namespace zbt::ado {
class ZbtADO;
}

// The CREATE FUNCTION statement of ClaveCif, one piece per line.
QString SentenciaClaveCif();
// The look-up failed for want of the price-code function: the server named
// it, and the company has no such routine. Asked of the schema, since the
// server words its messages in the session's language.
bool FaltaClaveCif(zbt::ado::ZbtADO& ed);
// The whole part of a price, towards minus infinity: 2500.75 gives 2500,
// -0.5 gives -1; 0 for no value.
double ParteEntera(const QVariant& precio);

// The search words' condition for the catalogue view: CW the whole WHERE
// clause ("" without words), SW what follows WHERE ("-1" without words),
// at most 200 characters, whole words only.
struct ClausulasVenta {
  QString SW, CW;
};
ClausulasVenta ClausulasDe(const QString& Texto);

// The stock of the active point and of them all, exact, from the rows of
// the stock view (IdPuesto, Existencia). A point that comes on two rows
// shows the later one as its own and counts both in the sum; a row without
// a point counts only in the sum.
struct SumaExistencias {
  zbt::vb::Decimal Local, Global;
};
SumaExistencias SumarExistencias(zbt::recordset::Recordset& rs, int Puesto);

// The stock per point as the grid shows it: the point's name and its stock
// under their captions, the stock right-aligned as "##,##0.#0", the other
// columns hidden by the grid.
class ModeloExistencias : public QIdentityProxyModel {
 public:
  explicit ModeloExistencias(QObject* parent = nullptr);
  void setRecordset(zbt::recordset::RecordsetPtr rs) { base_.setRecordset(std::move(rs)); }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  zbt::recordset::RecordsetModel base_;
};
