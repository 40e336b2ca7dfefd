#include "Principal.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

#include "platform/ui/StatusBar.h"

Principal::Principal(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Principal"));
  setWindowTitle(QStringLiteral("ZerbatSQL"));
  setCentralWidget(new QMdiArea(this));
  auto* panel = new QLabel(this);
  panel->setObjectName(QStringLiteral("BarraEstado1"));
  statusBar()->addWidget(panel, 1);
  zbt::ui::setStatusSink([panel](const QString& text, int) { panel->setText(text); });
  resize(1024, 700);
}

Principal::~Principal() { zbt::ui::setStatusSink(nullptr); }
