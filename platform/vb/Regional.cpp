/*
 * Serves one fixed set of Spanish marks and names, built on first use and shared by later callers,
 * and turns month words into numbers by comparing them with that set and an English list.
 */
#include "platform/vb/Regional.h"

namespace zbt::vb {

const Regional& regional() {
  static const Regional r{
      QChar('.'),
      QChar(','),
      QChar('/'),
      QChar(':'),
      QStringLiteral("DD/MM/YYYY"),
      QStringLiteral("$"),
      QStringLiteral("a.m."),
      QStringLiteral("p.m."),
      {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
       "noviembre", "diciembre"},
      {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"},
      {QString::fromUtf8("domingo"), "lunes", "martes", QString::fromUtf8("miércoles"), "jueves", "viernes",
       QString::fromUtf8("sábado")},
      {"dom", "lun", "mar", QString::fromUtf8("mié"), "jue", "vie", QString::fromUtf8("sáb")},
  };
  return r;
}

int monthFromName(const QString& word) {
  static const QStringList english = {"january", "february", "march", "april", "may", "june", "july",
                                      "august", "september", "october", "november", "december"};
  const QString w = word.toLower();
  // Shorter beginnings are ambiguous ("ma" fits marzo and mayo), and an empty word would begin the
  // first name and give 1.
  if (w.size() < 3) return 0;
  const Regional& r = regional();
  for (int m = 0; m < 12; ++m) {
    for (const QString& full : {r.monthNames[m], english[m]}) {
      // A name, or any beginning of it of three letters or more ("sept", "dic").
      if (full.startsWith(w)) return m + 1;
    }
  }
  // "set" begins neither "septiembre" nor "september", so the loop can't find it.
  if (w == QLatin1String("set") || w == QLatin1String("sept")) return 9;
  return 0;
}

}  // namespace zbt::vb
