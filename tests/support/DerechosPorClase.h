#pragma once
// The grants of an account read line by line (SHOW GRANTS), and what a level
// profile must hold on a company as the program's table of who writes what
// (ZerbatSQL/basedatos/ClasesTablas.h) says: the exact-rights tests compare
// the two, every object of every line.
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"

namespace zbt::test {

// One privilege, its columns (the server lists them in no fixed order) sorted.
inline QString Privilegio(const QString& texto) {
  const qsizetype abre = texto.indexOf(u'(');
  if (abre < 0) return texto.trimmed();
  QStringList columnas = texto.mid(abre + 1).chopped(1).split(QStringLiteral(", "));
  columnas.sort();
  return texto.left(abre).trimmed() + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) + u')';
}

// The privileges of a grant's list, split where no parenthesis is open (a
// column list holds commas of its own); the grant option counts as one.
inline QSet<QString> Privilegios(const QString& lista, bool opcion) {
  QSet<QString> s;
  int profundidad = 0;
  QString actual;
  for (const QChar ch : lista) {
    if (ch == u'(') ++profundidad;
    if (ch == u')') --profundidad;
    if (ch == u',' && profundidad == 0) {
      s.insert(Privilegio(actual));
      actual.clear();
      continue;
    }
    actual += ch;
  }
  if (!actual.trimmed().isEmpty()) s.insert(Privilegio(actual));
  if (opcion) s.insert(QStringLiteral("GRANT OPTION"));
  return s;
}

inline QSet<QString> Conjunto(const QString& lista) { return lista.isEmpty() ? QSet<QString>() : Privilegios(lista, false); }

// Every grant of the lines, by what it is on: "*.*", "<base>.*", a table or
// routine of the company ("<base>.`productos`", "PROCEDURE <base>.`x`"), any
// other object as the server writes it, "rol" for the roles held, and "?"
// for a line of no known shape.
inline QMap<QString, QSet<QString>> DerechosDeLineas(const QStringList& lineas, const QString& base) {
  static const QRegularExpression grant(QStringLiteral("^GRANT (.+) ON (.+) TO .*$"));
  static const QRegularExpression rol(QStringLiteral("^GRANT (`[^`]+`) TO .*$"));
  QMap<QString, QSet<QString>> derechos;
  for (const QString& linea : lineas) {
    const bool opcion = linea.endsWith(QLatin1String(" WITH GRANT OPTION"));
    if (const auto m = grant.match(linea); m.hasMatch()) {
      const QString objeto = QString(m.captured(2)).replace(QStringLiteral("`%1`").arg(base), QStringLiteral("<base>"));
      derechos[objeto] += Privilegios(m.captured(1), opcion);
    } else if (const auto r = rol.match(linea); r.hasMatch()) {
      derechos[QStringLiteral("rol")].insert(r.captured(1) + (linea.endsWith(QLatin1String(" WITH ADMIN OPTION"))
                                                                  ? QStringLiteral(" WITH ADMIN OPTION")
                                                                  : QString()));
    } else {
      derechos[QStringLiteral("?")].insert(linea);
    }
  }
  return derechos;
}

// What a level profile holds on one table of the company, by its line:
// the shared accounts write the business data (level 0 only adds rows) and
// of a steering table only what its guard lets by, and alter none; level 4
// writes and alters every table but one with a hidden column, whose reading
// goes column by column.
inline QSet<QString> DerechosNivelEnTabla(PerfilCuenta perfil, const std::optional<ClaseTabla>& clase,
                                          const QStringList& columnasLeidas) {
  struct Regla {
    PerfilCuenta perfil;
    const char* negocio;  // Niveles
    const char* propia;   // Propia
    const char* parcial;  // Filas, GuardiaPropia, without the reading
  };
  static const Regla reglas[] = {
      {PerfilCuenta::Nivel0, "SELECT, INSERT", "SELECT", "INSERT"},
      {PerfilCuenta::Nivel1, "SELECT, INSERT, UPDATE, DELETE", "SELECT", "INSERT, UPDATE, DELETE"},
      {PerfilCuenta::Nivel2, "SELECT, INSERT, UPDATE, DELETE", "SELECT", "INSERT, UPDATE, DELETE"},
      {PerfilCuenta::Nivel3, "SELECT, INSERT, UPDATE, DELETE", "SELECT", "INSERT, UPDATE, DELETE"},
      {PerfilCuenta::Nivel4, "SELECT, INSERT, UPDATE, DELETE, ALTER", "SELECT, INSERT, UPDATE, DELETE, ALTER",
       "INSERT, UPDATE, DELETE"},
  };
  const Regla* r = nullptr;
  for (const Regla& k : reglas)
    if (k.perfil == perfil) r = &k;
  if (!r) return {};
  if (!clase) return Conjunto(QStringLiteral("SELECT"));  // a view, or a table the program does not know
  QSet<QString> d;
  switch (clase->escritura) {
    case EscrituraTabla::Niveles: d = Conjunto(QLatin1String(r->negocio)); break;
    case EscrituraTabla::Propia: d = Conjunto(QLatin1String(r->propia)); break;
    case EscrituraTabla::Ingreso:
      // Only the login's routines touch it; a manager's own account as a steering table.
      if (perfil == PerfilCuenta::Nivel4) d = Conjunto(QLatin1String(r->propia));
      break;
    case EscrituraTabla::Filas:
    case EscrituraTabla::GuardiaPropia:
      d = Conjunto(QLatin1String(clase->columnaOculta ? r->parcial : r->negocio));
      if (perfil != PerfilCuenta::Nivel4) d.remove(QStringLiteral("ALTER"));
      break;
  }
  if (clase->columnaOculta) {
    QStringList cols;
    for (const QString& c : columnasLeidas) cols << QStringLiteral("`%1`").arg(c);
    d.insert(Privilegio(QStringLiteral("SELECT (%1)").arg(cols.join(QStringLiteral(", ")))));
  }
  return d;
}

// What a level profile holds on the company database `base` (read on the
// server through `raiz`), object by object, as DerechosDeLineas names them.
inline QMap<QString, QSet<QString>> DerechosNivelEsperados(TestConnection& raiz, PerfilCuenta perfil, const QString& base) {
  QMap<QString, QSet<QString>> d;
  d[QStringLiteral("*.*")] = Conjunto(QStringLiteral("USAGE"));
  // No level locks tables, and none holds a right on a name no table has
  // (the temporary tables' names among them: the server checks none there).
  d[QStringLiteral("<base>.*")] = Conjunto(QStringLiteral("CREATE TEMPORARY TABLES, SHOW VIEW, EXECUTE"));
  // The accounts of levels 0 to 3 carry the marker the guards read.
  if (perfil != PerfilCuenta::Nivel4) d[QStringLiteral("rol")] = {QStringLiteral("`%1`").arg(kMarcaCuentasCompartidas)};
  for (const QString& t : raiz.rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'")
                                        .arg(base))) {
    const auto clase = ClaseDeTabla(t);
    QStringList columnas;
    if (clase && clase->columnaOculta)
      columnas = raiz.rows(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '%1' AND "
                                          "TABLE_NAME = '%2' AND COLUMN_NAME <> '%3'")
                               .arg(base, t, QLatin1String(clase->columnaOculta)));
    const QSet<QString> enTabla = DerechosNivelEnTabla(perfil, clase, columnas);
    if (!enTabla.isEmpty()) d[QStringLiteral("<base>.`%1`").arg(t)] = enTabla;
  }
  return d;
}

}  // namespace zbt::test
