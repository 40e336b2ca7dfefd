#pragma once
// The server a company database needs: one that compares table names
// without letter case. The company databases the program keeps, and the
// definitions an installation carries, were written on such servers and
// name the same table in more than one case ("12_sqlForms" made, "12_sqlforms"
// read). A server that keeps case (lower_case_table_names = 0, MariaDB's own
// setting on Linux) finds no such table, and one name typed in capitals
// there is another database. The login, the company creation, the restore
// and the year close ask the server first and refuse one that keeps case,
// before anything is read or written there.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

// The refusal, in Spanish and naming the setting, for the server ed is
// connected to; empty when it compares table names without letter case.
// A server that cannot be asked is refused with its reason.
QString RechazoMayusculasServidor(zbt::ado::ZbtADO& ed);
