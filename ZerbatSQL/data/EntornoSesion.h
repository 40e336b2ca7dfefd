#pragma once
// The session's data environment (fmED). The login window owns it and
// registers it here; helpers given no data environment use it.
namespace zbt::ado { class ZbtADO; }

namespace zbt::data {

ado::ZbtADO* EntornoSesion();
void RegistrarEntornoSesion(ado::ZbtADO* ed);

}  // namespace zbt::data
