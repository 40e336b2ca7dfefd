/*
 * Parses a section body once, in ConfigSeccion, into a map by lower-cased key, and answers every
 * lookup from it. The DefCmp line becomes a list of column names whose positions ValorCol applies
 * to the other lines, so before ConfigSeccion runs the lookups give only defaults.
 */
#include "libs/ZbtBasic/ZbtDividirSeccion.h"

namespace zbt::basic {

void ZbtDividirSeccion::ConfigSeccion(const QString& body) {
  keys_.clear();
  values_.clear();
  columns_.clear();
  repeated_.clear();
  QString text = body;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString key = line.left(eq).trimmed();
    if (key.isEmpty()) continue;
    if (values_.contains(key.toLower())) {
      if (repeated_.isEmpty()) repeated_ = key;
      continue;
    }
    keys_ << key;
    values_.insert(key.toLower(), line.mid(eq + 1).trimmed());
  }
  for (const QString& c : values_.value(QStringLiteral("defcmp")).split(kSeparadorCampos))
    columns_ << c.trimmed().toLower();
}

QString ZbtDividirSeccion::ValorClave(const QString& Key, const QString& ValDef) const {
  const QString v = values_.value(Key.toLower());
  return v.trimmed().isEmpty() ? ValDef : v;
}

// With "DefCmp = Cod¬Nom" the column Nom is position 1, so "A = 7¬Luis" gives "Luis". Without
// DefCmp the list holds one empty name, which is why a blank NomCol is refused.
QString ZbtDividirSeccion::ValorCol(const QString& Key, const QString& NomCol, const QString& ValDef) const {
  const auto it = values_.constFind(Key.toLower());
  const qsizetype col = columns_.indexOf(NomCol.trimmed().toLower());
  if (it == values_.constEnd() || col < 0 || NomCol.trimmed().isEmpty()) return ValDef;
  const QStringList parts = it->split(kSeparadorCampos);
  return col < parts.size() ? parts[col].trimmed() : ValDef;
}

}  // namespace zbt::basic
