#pragma once
#include <QMainWindow>

class QStatusBar;

// The main window of the program: it holds the child windows and the status
// bar that status texts go to.
class Principal : public QMainWindow {
  Q_OBJECT
 public:
  explicit Principal(QWidget* parent = nullptr);
  ~Principal() override;
};
