#pragma once
// One follow-up step of a save made in the new-record window, with the error
// the data environment is left with judged on its own: a server that wants
// its privileges reloaded only delays the change (the user is told and the
// follow-up goes on); any other error is the error prompt (Retry runs the
// step again). False when the user aborts.
#include <functional>

namespace zbt::ado {
class ZbtADO;
}

bool PasoDespuesDeGuardar(zbt::ado::ZbtADO& ed, const std::function<void()>& paso);
