#pragma once
// The numbering tools of the "Test" menu.
#include <QDateTime>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// "Reenumerar Consecutivos" (user root only): every voucher of a typed type
// in the session's branch gets a new gapless number from 1, in order of date
// and old number (numeric order for a branch without prefix, text order for
// one with a prefix: prefix, "-" and the number in the branch's format), and
// its Orden. The vouchers are first copied to the backup database
// (bk_<database><year>.transacciones_<stamp to the second>); then, in one
// transaction that begins by locking the branch's counter row of the type,
// the numbers are rewritten and the counter left at the number the next
// voucher takes, so a workstation drawing a number meanwhile waits and gets
// one after the renumbered vouchers.
void ReenumerarConsecutivos(zbt::ado::ZbtADO& ed, const Sesion& sesion,
                            const QDateTime& momento = QDateTime::currentDateTime());

// "Control de Consecutivos": walks the view 06ControlConsecutivos (NumeroComp
// and Fecha in order of number) and logs each row without date, each date
// earlier than the one before it, and each missing number, in a new session
// log of the program folder that is shown when done. A sequence that cannot
// go on (more missing numbers than rows, a number with no numeric tail or
// beyond a 32-bit whole number) or a thousand missing numbers in a row stop
// it with their message. Reads only.
void ControlConsecutivos(zbt::ado::ZbtADO& ed, Sesion& sesion);
