#pragma once
// The code that unlocks what the item dialogs keep locked (the transfer
// dialog's hidden box, the inventory windows' guarded fields). It is the
// user's setting "ZerbatSQL"/"Items"/"ClaveDesbloqueo", so an installation
// can change it without a new program; unset, it is the code the program
// always had.
#include <QString>

QString ClaveDesbloqueo();
