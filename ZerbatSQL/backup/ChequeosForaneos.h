#pragma once
// The destination's foreign-key checks stay off while the close creates
// tables or carries rows in an order that knows nothing of their relations;
// every way out of the step puts the connection's setting back.
#include "libs/ZbtAdoDB/ZbtADO.h"

class ChequeosForaneosApagados {
 public:
  explicit ChequeosForaneosApagados(zbt::ado::ZbtADO& ed) : ed_(ed) {
    ed_.ExecuteSQL(QStringLiteral("SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS"));
    ed_.ExecuteSQL(QStringLiteral("SET FOREIGN_KEY_CHECKS=0;"));
  }
  ~ChequeosForaneosApagados() { ed_.ExecuteSQL(QStringLiteral("SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS")); }
  ChequeosForaneosApagados(const ChequeosForaneosApagados&) = delete;
  ChequeosForaneosApagados& operator=(const ChequeosForaneosApagados&) = delete;

 private:
  zbt::ado::ZbtADO& ed_;
};
