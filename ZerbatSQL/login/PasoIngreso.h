#pragma once
// A statement of the login whose refusal the user must hear of: it goes
// through the one error prompt (Abort, Retry, Ignore), with every password
// in the statement masked.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

// True when the statement ran or the user chose to go on without it; false
// when the user aborted the login.
bool PasoIngreso(zbt::ado::ZbtADO& ed, const QString& sql);

// An error raised while the login ran, shown through the same prompt; the
// login stops whatever the answer.
void ErrorIngreso(long numero, const QString& descripcion);
