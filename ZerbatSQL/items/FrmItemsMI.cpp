// The merchandise entry item dialog: the import dialog with its own
// quantity column, weight column and search failure.
#include "ZerbatSQL/items/FrmItemsMI.h"

#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/ErrorStep.h"

FrmItemsMI::FrmItemsMI(QWidget* parent) : FrmItemsIMP(QStringLiteral("FrmItemsMI"), parent) {
  variante_.cajas[6].columna = QStringLiteral("PesoKg");
}

// Rows without `CantCajas` show `Cant` in box 1, and the save writes the
// column shown, so a quantity edited there is the one kept.
void FrmItemsMI::AlCargar() {
  const bool cajas = RsPrimary && RsPrimary->fieldIndex(u"CantCajas") >= 0;
  const QString columna = cajas ? QStringLiteral("CantCajas") : QStringLiteral("Cant");
  variante_.cajas.front().columna = columna;
  variante_.cajas.front().escrita = columna;
}

zbt::recordset::RecordsetPtr FrmItemsMI::AbrirBusqueda(const QString& Clausula) {
  const QString sql = SqlBusqueda(Clausula);
  UltimoSQL = sql;
  zbt::recordset::RecordsetPtr rs;
  zbt::ui::runStep([&]() -> std::optional<zbt::ui::StepError> {
    rs = ED().OpenRS(sql, 3, 3, false, true);
    if (rs) return std::nullopt;
    return zbt::ui::StepError{ED().LastErrorNumber(), ED().LastErrorDesc(), sql};
  });
  return rs;
}
