#pragma once
// A backup reads the whole database as one moment of it: a consistent
// snapshot (unless the environment is inside a transaction already, which
// then is the snapshot) and the UTC time zone, so TIMESTAMP values are
// written as they are stored. Both are put back on every way out.
#include <QString>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

// The environment's settings the dump changes (its time zone, and the
// snapshot it reads in), put back on every way out.
class LecturaConsistente {
 public:
  explicit LecturaConsistente(zbt::ado::ZbtADO& ed) : ed_(ed) {}
  bool Iniciar(QString& version) {
    zbt::ado::FilasLeidas filas;
    if (!ed_.RecorrerFilas(QStringLiteral("SELECT @@SESSION.time_zone AS zona, VERSION() AS version"), filas.Lector()) || filas.Vacia())
      return false;
    zona_ = filas.Valor(0, QStringLiteral("zona")).toString();
    version = filas.Valor(0, QStringLiteral("version")).toString();
    if (!ed_.ExecuteSQL(QStringLiteral("SET time_zone = '+00:00'"))) return false;
    zonaCambiada_ = true;
    if (ed_.TransaccionIniciada()) return true;
    instantanea_ = ed_.ExecuteSQL(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"));
    return instantanea_;
  }
  ~LecturaConsistente() {
    if (instantanea_) ed_.ExecuteSQL(QStringLiteral("COMMIT"));
    if (zonaCambiada_) ed_.ExecuteSQL(QStringLiteral("SET time_zone = ") + zbt::ado::ValorSQL(zona_));
  }

 private:
  zbt::ado::ZbtADO& ed_;
  QString zona_;
  bool zonaCambiada_ = false;
  bool instantanea_ = false;
};

