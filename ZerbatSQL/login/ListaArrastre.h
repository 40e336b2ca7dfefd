#pragma once
// A list whose selected item can be dragged to another list with its code
// (the first column) as plain text, and which takes drops of plain text.
// The form privileges move between two of them.
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>

class ListaArrastre : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ListaArrastre(QWidget* parent = nullptr) : QTreeWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
  }

  // What a drag of the selected item carries; starting it is announced first.
  QMimeData* DatosArrastre() {
    emit ArrastreIniciado();
    return mimeData(selectedItems());
  }

 signals:
  void ArrastreIniciado();
  void Soltado(const QString& texto);

 protected:
  QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    auto* datos = new QMimeData;
    if (!items.isEmpty()) datos->setText(items.first()->text(0));
    return datos;
  }
  void startDrag(Qt::DropActions acciones) override {
    emit ArrastreIniciado();
    QTreeWidget::startDrag(acciones);
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasText()) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (e->mimeData()->hasText()) e->acceptProposedAction();
  }
  // The lists change only through what the drop handler does.
  void dropEvent(QDropEvent* e) override {
    if (!e->mimeData()->hasText()) return;
    e->setDropAction(Qt::CopyAction);
    e->accept();
    emit Soltado(e->mimeData()->text());
  }
};
