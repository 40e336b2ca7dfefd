/*
 * Fills a tree widget from a recordset, one column per field and one item per row, and colours the
 * first cell of rows holding a sought value. The widget is emptied first, so a null or empty
 * recordset leaves it without columns. The caller's pointer is reset at the end, so the recordset
 * can't be used through it afterwards.
 */
#include "ZerbatSQL/containers/ListaRecordset.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTreeWidget>

#include "platform/recordset/RowRange.h"

namespace {

constexpr int kTipoLogico = 11;
constexpr qint64 kPesoMinimo = 10;

QString TextoCampo(const QVariant& v, int tipo) {
  if (!v.isValid() || v.isNull()) return {};
  // Both conversions must fail for NO: the text "true" reads as 0 yet is true, and -1 is not 0.
  if (tipo == kTipoLogico) return v.toInt() == 0 && !v.toBool() ? QStringLiteral("NO") : QStringLiteral("YES");
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime f = v.toDateTime();
    // A time of exactly midnight is taken as a date without time.
    return f.toString(f.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm"));
  }
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  return v.toString();
}

}  // namespace

void Recordset_a_ListView(zbt::recordset::RecordsetPtr& rst, QTreeWidget& ListView, const QString& sValue,
                          const QColor& lColor) {
  ListView.clear();
  ListView.setColumnCount(0);
  // With sorting on, the list would be re-sorted while its texts are being set.
  ListView.setSortingEnabled(false);
  if (rst && rst->recordCount() > 0) {
    const int campos = rst->fieldCount();
    QStringList titulos;
    QList<qint64> pesos;
    qint64 suma = 0;
    for (int i = 0; i < campos; ++i) {
      const auto info = rst->field(i).info();
      titulos << info.name;
      // The minimum keeps narrow fields visible and the sum above zero: sizes 4 and 30 weigh 10
      // and 30, a quarter and three quarters of the width.
      pesos << std::max(info.definedSize, kPesoMinimo);
      suma += pesos.last();
    }
    ListView.setColumnCount(campos);
    ListView.setHeaderLabels(titulos);
    for (int i = 0; i < campos; ++i) ListView.setColumnWidth(i, int(ListView.width() * pesos[i] / suma));
    const QString buscado = sValue.trimmed().toLower();
    for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*rst)) {
      auto* item = new QTreeWidgetItem(&ListView);
      bool resaltar = false;
      for (int i = 0; i < campos; ++i) {
        const QString texto = TextoCampo(fila.value(i), fila.field(i).type());
        item->setText(i, texto);
        // The first column is coloured but never compared.
        if (i > 0 && texto.trimmed().toLower() == buscado) resaltar = true;
      }
      if (resaltar) item->setForeground(0, lColor);
    }
    ListView.setSortingEnabled(true);
    ListView.sortByColumn(0, Qt::AscendingOrder);
  }
  rst.reset();
  for (int i = 0; i < ListView.columnCount(); ++i) ListView.resizeColumnToContents(i);
}
