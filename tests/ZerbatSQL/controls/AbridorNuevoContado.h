#pragma once
// The lines grid's new-record window (F3) replaced while a test runs: each
// opening is counted and answers with the code given, and the program's own
// window is back when the guard goes, however the test ends. The opener is
// the program's one, so a test that failed early must not leave the next
// test its own.
#include <QString>

#include "ZerbatSQL/controls/RejillaEsp.h"

namespace zbt::test {

class AbridorNuevoContado {
 public:
  explicit AbridorNuevoContado(const QString& devuelto) {
    RejillaEsp::InstalarAbridorNuevoRegistro([this, devuelto](const QString&, const QString&, QString& d) {
      ++abiertos_;
      d = devuelto;
      return true;
    });
  }
  ~AbridorNuevoContado() { RejillaEsp::InstalarAbridorNuevoRegistro({}); }
  AbridorNuevoContado(const AbridorNuevoContado&) = delete;
  AbridorNuevoContado& operator=(const AbridorNuevoContado&) = delete;

  int abiertos() const { return abiertos_; }

 private:
  int abiertos_ = 0;
};

}  // namespace zbt::test
