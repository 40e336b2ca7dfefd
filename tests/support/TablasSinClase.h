#pragma once
// The base tables of a company that the program's table of who writes what
// (ZerbatSQL/basedatos/ClasesTablas.h) does not class: the class tests read
// a company as a new one, after an upgrade and after a year close, since
// the flows make tables of their own as they run.
#include <QStringList>

#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/ClasesTablas.h"

namespace zbt::test {

inline QStringList TablasSinClase(TestConnection& c, const QString& base) {
  QStringList sinClase;
  for (const QString& t : c.rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' AND "
                                                "TABLE_TYPE = 'BASE TABLE' ORDER BY 1")
                                     .arg(base)))
    if (!ClaseDeTabla(t)) sinClase << t;
  return sinClase;
}

}  // namespace zbt::test
