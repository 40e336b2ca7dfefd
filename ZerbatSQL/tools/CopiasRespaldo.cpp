/*
 * Builds the names of the backup database and its dated copies, and runs the statements that
 * create them.
 */
#include "CopiasRespaldo.h"

#include <QStringList>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

// A dot inside a name stays part of it, so the only separator between database and table is the
// one CopiarEnRespaldo writes.
QString Nombre(const QString& nombre) { return zbt::ado::NombreSQL(nombre, zbt::ado::PuntoEnNombre::ParteDelNombre); }

}  // namespace

QString NombreBaseRespaldo(const QString& baseDatos) { return QStringLiteral("bk_") + baseDatos; }

bool AsegurarBaseRespaldo(zbt::ado::ZbtADO& ed, const QString& baseRespaldo) {
  if (ed.ExisteBD(baseRespaldo)) return true;
  return ed.ExecuteSQL(QStringLiteral("CREATE DATABASE ") + Nombre(baseRespaldo));
}

// There is no IF NOT EXISTS or DROP, so an earlier copy of the same name is never replaced.
bool CopiarEnRespaldo(zbt::ado::ZbtADO& ed, const QString& baseRespaldo, const QString& tabla, const QString& select) {
  return ed.ExecuteSQL(QStringLiteral("CREATE TABLE ") + Nombre(baseRespaldo) + QLatin1Char('.') + Nombre(tabla) +
                       QStringLiteral(" AS \r\n") + select);
}

QString SelloMinuto(const QDateTime& momento) { return momento.toString(QStringLiteral("yyyy_MM_dd_HH_mm")); }

QString SelloSegundo(const QDateTime& momento) {
  const QDate d = momento.date();
  const QTime t = momento.time();
  QStringList partes;
  for (int n : {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}) partes << QString::number(n);
  return partes.join(QLatin1Char('_'));
}
