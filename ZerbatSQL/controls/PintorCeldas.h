#pragma once
// How the grid paints a cell: its background, a check box for a boolean
// column, or its text on one line (a text too wide for its cell cut with
// "…"). Painting a page of a large grid stays cheap this way: one text run per
// cell, no layout, and only texts that may not fit are measured.
#include <QStyledItemDelegate>

class PintorCeldas : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
