#pragma once
// "BackUP Cofiguracion": dated copies of the tables that hold an
// installation's configuration (the launcher's menus, the view, form and
// report definitions, the special permissions) in the company's backup
// database, one statement each, outside any transaction. A failed copy is
// reported on its line and the others go on; the copy of menup is not
// reported, and menu is copied only after it. Asks nothing; the result is
// shown in one message box (and kept as the program's last message text).
#include <QDateTime>

namespace zbt::ado {
class ZbtADO;
}

void CopiarConfiguracion(zbt::ado::ZbtADO& ed, const QDateTime& momento = QDateTime::currentDateTime());
