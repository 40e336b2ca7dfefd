/*
 * Builds and reads month codes; the functions that take a code pass it through LeerCodigo before
 * any arithmetic.
 */
#include "CodigoMes.h"

namespace {

bool LeerCodigo(const QString& mes, int& aa, int& mm) {
  if (mes.size() != 4) return false;
  bool okA = false, okM = false;
  aa = mes.left(2).toInt(&okA);
  mm = mes.right(2).toInt(&okM);
  // The checks for negatives matter because toInt accepts a sign, as in "-1".
  return okA && okM && aa >= 0 && mm >= 0 && mm <= 13;
}

QString Dos(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

}  // namespace

QString CodigoMes(const QDate& fecha) {
  if (!fecha.isValid()) return {};
  return Dos(fecha.year() % 100) + Dos(fecha.month());
}

QString MesAnteriorDe(const QString& Mes) {
  int aa = 0, mm = 0;
  if (!LeerCodigo(Mes, aa, mm)) return {};
  if (mm > 0) return Dos(aa) + Dos(mm - 1);
  // Adding 99 modulo 100 steps back a year without going below zero: "2400" gives "2312" and
  // "0000" gives "9912".
  return Dos((aa + 99) % 100) + QStringLiteral("12");
}

QString MesApertura(const QString& anio) { return anio.right(2) + QStringLiteral("00"); }

QString MesCierre(const QString& anio) { return anio.right(2) + QStringLiteral("13"); }

QDate FechaDeMes(const QString& Mes) {
  int aa = 0, mm = 0;
  if (!LeerCodigo(Mes, aa, mm)) return {};
  const int anio = 2000 + aa;
  if (mm == 0) return QDate(anio, 1, 1);
  if (mm == 13) return QDate(anio, 12, 31);
  const QDate primero(anio, mm, 1);
  return primero.addDays(primero.daysInMonth() - 1);
}
