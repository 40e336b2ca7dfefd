#pragma once
// A session on a scratch company that closes its year: drivers filled as the
// year-close command fills them, towards the server a test names, and every
// new database they make dropped at the end.
#include <memory>
#include <utility>
#include <vector>

#include "ZerbatSQL/backup/cCrearBD.h"
#include "tests/support/SesionEmpresa.h"

namespace zbt::test {

class PruebaCierre : public SesionEmpresa {
 protected:
  void TearDown() override {
    for (auto& [srv, base] : creadas_) dropScratchDatabase(srv, base);
    SesionEmpresa::TearDown();
  }

  QString Nueva() const { return db_->name() + QStringLiteral("_2011"); }

  std::unique_ptr<cCrearBD> Driver(const ServerConfig& destino, const QString& nuevo) {
    auto d = std::make_unique<cCrearBD>();
    d->ED_Origen = &ed_;
    d->SesionCierre = &SesionActual();
    d->Usuario = destino.user;
    d->PassWord = destino.password;
    d->Puerto = QString::number(destino.port);
    d->IPmaster = server_->host;
    d->IPdestino = destino.host;
    d->NombreBdMaster = db_->name();
    d->setNombreNuevaBD(nuevo);
    creadas_.push_back({destino, nuevo.toLower()});
    return d;
  }

  std::vector<std::pair<ServerConfig, QString>> creadas_;
};

}  // namespace zbt::test
