#pragma once
// Counts the statements a data environment runs, seen through its
// BeforeExecute event: how a test sees from outside the code under test
// whether a request went to the database.
#include <QObject>
#include <atomic>

#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::test {

class ContadorSentencias {
 public:
  explicit ContadorSentencias(ado::ZbtADO& ed)
      : conexion_(QObject::connect(&ed, &ado::ZbtADO::BeforeExecute,
                                   [this](const QDateTime&, const QString&) { ++total_; })) {}
  ~ContadorSentencias() { QObject::disconnect(conexion_); }
  ContadorSentencias(const ContadorSentencias&) = delete;
  ContadorSentencias& operator=(const ContadorSentencias&) = delete;

  int total() const { return total_.load(); }

 private:
  std::atomic<int> total_{0};
  QMetaObject::Connection conexion_;
};

}  // namespace zbt::test
