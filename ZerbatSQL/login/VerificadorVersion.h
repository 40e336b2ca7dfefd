#pragma once
// The database version check the login runs once the session's general
// parameters are loaded: the company database's version control
// (scripts/ZbtUpdateBD.h), which refuses databases the program cannot use,
// records newer versions of the program and upgrades an older database.
// Tests may install another check.
#include <memory>

namespace zbt::ado {
class ZbtADO;
}

class VerificadorVersion {
 public:
  virtual ~VerificadorVersion() = default;
  // True when the login may go on; false when the program must end (the
  // user has been told why). administrador: a login that may apply the
  // upgrades (root, Admin, level 5).
  virtual bool Verificar(zbt::ado::ZbtADO& ed, bool administrador) = 0;
};

// The version control of the company database, one ZbtUpdateBD per login.
class VerificadorVersionBD : public VerificadorVersion {
 public:
  bool Verificar(zbt::ado::ZbtADO& ed, bool administrador) override;
};

// The check the login window uses (the version control unless another was installed).
VerificadorVersion& VerificadorInstalado();
void InstalarVerificadorVersion(std::unique_ptr<VerificadorVersion> verificador);
