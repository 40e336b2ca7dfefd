// Sorting the visible rows by "Field [ASC|DESC], ...": keys are read once
// into flat arrays, then the positions are sorted stably.
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/Criteria.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/recordset/RowStore.h"
#include "platform/recordset/TextFold.h"

namespace zbt::recordset {

namespace {

// One sort field with its values read out. Entries are indexed by position in the list being
// sorted, not by row number. Depending on the field's type, only numbers, only keys, or texts with
// start and len are filled.
struct SortKey {
  int column = -1;
  bool descending = false;
  std::vector<quint8> nulls;
  std::vector<double> numbers;
  std::vector<qint64> keys;
  std::u16string texts;
  std::vector<quint32> start, len;
};

// Turns "[Nombre] DESC, Fecha" into two keys, Nombre descending and Fecha ascending. Empty parts
// are skipped, and an unknown field raises an error.
std::vector<SortKey> parseSort(const QString& sortText, const FieldList& fields) {
  std::vector<SortKey> keys;
  // The lazy first group leaves a closing direction word to the second one; without such a word
  // the whole part is the name.
  static const QRegularExpression direction(QStringLiteral(R"(^(.*?)(?:\s+(ASC|DESC|ASCENDING|DESCENDING))?$)"),
                                            QRegularExpression::CaseInsensitiveOption);
  for (const QString& raw : sortText.split(QLatin1Char(','))) {
    const QString part = raw.trimmed();
    if (part.isEmpty()) continue;
    const auto m = direction.match(part);
    QString name = m.captured(1).trimmed();
    // A lone backquote both starts and ends with itself; the size check keeps it from being
    // stripped as a pair.
    if (name.size() > 1 && ((name.startsWith(u'[') && name.endsWith(u']')) || (name.startsWith(u'`') && name.endsWith(u'`'))))
      name = name.mid(1, name.size() - 2);
    SortKey k;
    k.column = indexOfField(fields, name);
    if (k.column < 0)
      raise(errItemNotFound, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(name));
    k.descending = m.captured(2).startsWith(QLatin1String("DESC"), Qt::CaseInsensitive);
    keys.push_back(std::move(k));
  }
  return keys;
}

// Every row adds an entry, with a placeholder for a null number or date, so that position i means
// the same row in all the arrays.
void readKey(SortKey& k, const std::vector<quint32>& rows, const RowStore& store) {
  const Column& c = store.columns[size_t(k.column)];
  const size_t n = rows.size();
  k.nulls.resize(n);
  std::u16string scratch;
  for (size_t i = 0; i < n; ++i) {
    const quint32 r = rows[i];
    k.nulls[i] = c.isNull(r);
    switch (c.family()) {
      case TypeFamily::Integer:
      case TypeFamily::Real:
        k.numbers.push_back(k.nulls[i] ? 0 : c.realAt(r));
        break;
      case TypeFamily::Boolean:  // No before Yes, as the server orders them
        // Reduced to 0 or 1 so that a Yes held as any non-zero number, even a negative one, comes
        // after No.
        k.numbers.push_back(k.nulls[i] || c.intAt(r) == 0 ? 0 : 1);
        break;
      case TypeFamily::DateTime:
      case TypeFamily::Date:
      case TypeFamily::Time:
        k.keys.push_back(k.nulls[i] ? 0 : c.dateKeyAt(r));
        break;
      default: {
        if (c.family() == TypeFamily::Text) {
          const QByteArrayView t = c.textAt(r);
          foldUtf8(t.data(), t.size(), scratch);
        } else {
          foldText(k.nulls[i] ? QString() : c.get(r).toString(), scratch);
        }
        const std::u16string_view v = trimTrailingBlanks(scratch);
        // Offsets are stored rather than pointers because texts may move as it grows. "ana" and
        // "luis" give "analuis" with starts 0 and 3 and lengths 3 and 4.
        k.start.push_back(quint32(k.texts.size()));
        k.len.push_back(quint32(v.size()));
        k.texts.append(v);
      }
    }
  }
}

int compareAt(const SortKey& k, size_t a, size_t b) {
  // Nulls come before every value and equal each other: a null against a value gives 0 - 1 = -1.
  // In descending order they therefore come last.
  if (k.nulls[a] || k.nulls[b]) return int(k.nulls[b]) - int(k.nulls[a]);
  // Whichever array is not empty tells what kind of key this is.
  if (!k.numbers.empty()) return k.numbers[a] < k.numbers[b] ? -1 : (k.numbers[a] > k.numbers[b] ? 1 : 0);
  if (!k.keys.empty()) return k.keys[a] < k.keys[b] ? -1 : (k.keys[a] > k.keys[b] ? 1 : 0);
  const std::u16string_view sa(k.texts.data() + k.start[a], k.len[a]);
  const std::u16string_view sb(k.texts.data() + k.start[b], k.len[b]);
  const int c = sa.compare(sb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// Sorts positions rather than rows, because the keys are stored by position. Rows {7,2,5} with
// keys c, a, b give the order {1,2,0} and so {2,5,7}. The text is parsed before the size check, so
// an unknown field raises even with no rows.
void sortRows(std::vector<quint32>& rows, const RowStore& store, const QString& sortText) {
  std::vector<SortKey> keys = parseSort(sortText, store.fields);
  if (keys.empty() || rows.size() < 2) return;
  for (SortKey& k : keys) readKey(k, rows, store);
  std::vector<quint32> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
    for (const SortKey& k : keys) {
      const int c = compareAt(k, a, b);
      // Descending turns the test around instead of reversing the result, so rows with equal keys
      // keep their incoming order here too.
      if (c != 0) return k.descending ? c > 0 : c < 0;
    }
    return false;
  });
  std::vector<quint32> sorted(rows.size());
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = rows[order[i]];
  rows.swap(sorted);
}

}  // namespace zbt::recordset
