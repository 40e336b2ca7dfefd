#pragma once
// Points the per-user settings store at a folder of the test's own for as
// long as the object lives, so a test that writes the workstation's serial
// settings ("COM", "Puertos") neither reads nor spoils those of the other
// test programs running beside it.
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zbt::test {

class AjustesAislados {
 public:
  AjustesAislados() {
    previo_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
  }
  ~AjustesAislados() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, previo_); }
  AjustesAislados(const AjustesAislados&) = delete;
  AjustesAislados& operator=(const AjustesAislados&) = delete;

 private:
  QTemporaryDir dir_;
  QString previo_;
};

}  // namespace zbt::test
