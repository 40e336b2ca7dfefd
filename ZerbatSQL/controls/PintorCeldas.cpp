/*
 * Paints a cell in layers: the style's item background first, then either a check box or a single
 * line of text. A valid check state in the model decides for the box and ends the painting, so
 * such a cell shows no text.
 */
#include "ZerbatSQL/controls/PintorCeldas.h"

#include <QApplication>
#include <QPainter>

void PintorCeldas::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QWidget* w = option.widget;
  QStyle* estilo = w ? w->style() : QApplication::style();
  QStyleOptionViewItem opt = option;
  opt.index = index;
  estilo->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);

  const QVariant marca = index.data(Qt::CheckStateRole);
  if (marca.isValid()) {
    QStyleOptionViewItem casilla = opt;
    const QSize lado(estilo->pixelMetric(QStyle::PM_IndicatorWidth, &opt, w),
                     estilo->pixelMetric(QStyle::PM_IndicatorHeight, &opt, w));
    casilla.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, lado, opt.rect);
    // Both flags are cleared before one is set, so the box never carries the two; a partial check
    // shows as off.
    casilla.state &= ~(QStyle::State_On | QStyle::State_Off);
    casilla.state |= marca.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    estilo->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &casilla, painter, w);
    return;
  }
  QString texto = index.data(Qt::DisplayRole).toString();
  if (texto.isEmpty()) return;
  // Three pixels stay free at each side, and the width test uses this narrower box.
  const QRect caja = opt.rect.adjusted(3, 0, -3, 0);
  // Only a text that may not fit is measured; one that does not is cut with "…".
  const QFontMetrics medidas = opt.fontMetrics;
  // Widest glyph times length is a cheap upper bound: 5 characters of at most 10 pixels need no
  // measuring in an 80-pixel box.
  if (qsizetype(medidas.maxWidth()) * texto.size() > caja.width() && medidas.horizontalAdvance(texto) > caja.width())
    texto = medidas.elidedText(QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight, caja.width());
  const int alineacion = index.data(Qt::TextAlignmentRole).toInt();
  const bool elegida = opt.state & QStyle::State_Selected;
  // Saving and restoring keeps this cell's clip and pen from reaching the next one.
  painter->save();
  painter->setClipRect(opt.rect);
  painter->setPen(elegida ? opt.palette.color(QPalette::HighlightedText) : opt.palette.color(QPalette::Text));
  painter->drawText(caja, alineacion | Qt::TextSingleLine, texto);
  painter->restore();
}
