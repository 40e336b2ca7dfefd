/*
 * Moves the Tab stops of one part of a window to just after those of another, keeping their
 * relative order.
 */
#include "ZerbatSQL/controls/OrdenFoco.h"

#include <QWidget>
#include <vector>

namespace {

bool TomaTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

bool Dentro(const QWidget* parte, const QWidget* w) { return w == parte || parte->isAncestorOf(w); }

}  // namespace

void SeguirEnFoco(QWidget* anterior, QWidget* hecho) {
  QWidget* ventana = hecho->window();
  QWidget* previo = nullptr;
  std::vector<QWidget*> controles;
  // The chain is circular and ends back at the window. Controls are gathered first because
  // setTabOrder rearranges the very chain being walked.
  for (QWidget* w = ventana->nextInFocusChain(); w != ventana; w = w->nextInFocusChain()) {
    if (!TomaTab(w)) continue;
    if (Dentro(anterior, w)) previo = w;
    if (Dentro(hecho, w)) controles.push_back(w);
  }
  if (!previo) return;
  for (QWidget* w : controles) {
    QWidget::setTabOrder(previo, w);
    previo = w;
  }
}
