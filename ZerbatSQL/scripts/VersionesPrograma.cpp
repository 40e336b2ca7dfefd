/*
 * Compares dotted version numbers part by part and splits a version line into its fields.
 */
#include "ZerbatSQL/scripts/VersionesPrograma.h"

#include <QStringList>

#include "libs/ZbtBasic/ZbtDividirSeccion.h"

namespace {

// An empty part counts as 0.
int CompararParte(const QString& pa, const QString& pb) {
  const QString a = pa.trimmed().isEmpty() ? QStringLiteral("0") : pa.trimmed();
  const QString b = pb.trimmed().isEmpty() ? QStringLiteral("0") : pb.trimmed();
  bool na = false, nb = false;
  const qulonglong x = a.toULongLong(&na);
  const qulonglong y = b.toULongLong(&nb);
  // Numbers are compared as numbers, so 10 comes after 9; as text it would come before.
  if (na && nb) return x < y ? -1 : (x > y ? 1 : 0);
  if (na != nb) return na ? -1 : 1;
  return a.compare(b);
}

}  // namespace

// The first differing part decides. With "3.5" against "3.5.1" the third parts are 0 and 1, so the
// answer is below 0.
int CompararNumerosVersion(const QString& a, const QString& b) {
  const QStringList pa = a.trimmed().split(QLatin1Char('.'));
  const QStringList pb = b.trimmed().split(QLatin1Char('.'));
  for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const QString x = i < pa.size() ? pa[i] : QStringLiteral("0");
    const QString y = i < pb.size() ? pb[i] : QStringLiteral("0");
    if (const int c = CompararParte(x, y)) return c;
  }
  return 0;
}

VersionComponente LeerVersionComponente(const QString& linea) {
  const QStringList partes = linea.split(zbt::basic::kSeparadorCampos);
  VersionComponente v;
  // value gives an empty string for a missing field, so a short or empty line leaves the version
  // empty and forzar false.
  v.version = partes.value(0).trimmed();
  const QString forzar = partes.value(1).trimmed();
  v.forzar = !forzar.isEmpty() && forzar != QLatin1String("0");
  v.comentario = partes.value(2).trimmed();
  return v;
}
