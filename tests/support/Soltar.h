#pragma once
// A text dragged from another window and dropped on a box with the mouse,
// delivered as Qt delivers a drop: the drag enters and moves over the box,
// which must take it (a box that takes no drops, or refuses this one, never
// sees the drop), then the drop, which the box must accept. The text goes
// in where the drop falls (in an empty box, at its start), past whatever
// the box checks as keys come in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace zbt::test {

inline void Soltar(QWidget* caja, const QString& texto) {
  ASSERT_TRUE(caja && caja->isVisible() && caja->isEnabled()) << "no box to drop " << texto.toStdString() << " on";
  ASSERT_TRUE(caja->acceptDrops()) << "the box takes no drops";
  QMimeData datos;
  datos.setText(texto);
  const QPoint p = caja->rect().center();
  QDragEnterEvent entra(p, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(caja, &entra);
  ASSERT_TRUE(entra.isAccepted()) << "the box refuses the drag of " << texto.toStdString();
  QDragMoveEvent mueve(p, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(caja, &mueve);
  ASSERT_TRUE(mueve.isAccepted()) << "the box refuses the drag of " << texto.toStdString();
  QDropEvent suelta(QPointF(p), Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(caja, &suelta);
  ASSERT_TRUE(suelta.isAccepted()) << "the box refuses the drop of " << texto.toStdString();
  QCoreApplication::processEvents();
}

}  // namespace zbt::test
