#pragma once
// The database version check the login runs once the session's general
// parameters are loaded. The upgrade engine fills it; until then the
// stand-in below accepts a database whose recorded versions are those of the
// program's version block and refuses any other.
#include <memory>

namespace zbt::ado {
class ZbtADO;
}

class VerificadorVersion {
 public:
  virtual ~VerificadorVersion() = default;
  // True when the login may go on; false when the program must end (the
  // user has been told why).
  virtual bool Verificar(zbt::ado::ZbtADO& ed) = 0;
};

// The stand-in: every row of controlversion (EJECUTABLE, BASEDATOS,
// FORMULARIOS, REPORTES) must hold the version of the program's block.
class VerificadorVersionBloque : public VerificadorVersion {
 public:
  bool Verificar(zbt::ado::ZbtADO& ed) override;
};

// The check the login window uses (the stand-in until one is installed).
VerificadorVersion& VerificadorInstalado();
void InstalarVerificadorVersion(std::unique_ptr<VerificadorVersion> verificador);
