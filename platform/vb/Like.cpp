/*
 * Matches a text against a wildcard pattern in two steps. The pattern is first turned into a list
 * of items, one per wildcard, set or plain character; then the text is walked with one index into
 * each, going back to the latest star on a mismatch. Case folding happens per character during the
 * walk, so the items keep the pattern's own case. A malformed pattern matches nothing and raises
 * no error.
 */
#include "platform/vb/Like.h"

#include <QList>

namespace zbt::vb {

namespace {

struct Item {
  enum Kind { Char, Any, Star, Digit, Set } kind;
  QChar ch;
  QList<QPair<QChar, QChar>> ranges;  // for Set
  bool negated = false;
};

bool parse(const QString& p, QList<Item>& out) {
  for (qsizetype i = 0; i < p.size(); ++i) {
    const QChar c = p[i];
    if (c == QLatin1Char('?')) out << Item{Item::Any, {}, {}, false};
    else if (c == QLatin1Char('*')) out << Item{Item::Star, {}, {}, false};
    else if (c == QLatin1Char('#')) out << Item{Item::Digit, {}, {}, false};
    else if (c == QLatin1Char('[')) {
      // The search starts right after "[", so "[]" is an empty set and "]" cannot be a member.
      const qsizetype end = p.indexOf(QLatin1Char(']'), i + 1);
      if (end < 0) return false;  // an open "[" is an invalid pattern
      Item set{Item::Set, {}, {}, false};
      qsizetype j = i + 1;
      if (j < end && p[j] == QLatin1Char('!')) {
        set.negated = true;
        ++j;
      }
      for (; j < end; ++j) {
        // A "-" makes a range only between two members; in "[a-]" or "[-a]" it stands for itself.
        if (j + 2 < end && p[j + 1] == QLatin1Char('-')) {
          set.ranges << qMakePair(p[j], p[j + 2]);
          j += 2;
        } else {
          set.ranges << qMakePair(p[j], p[j]);
        }
      }
      out << set;
      i = end;
    } else {
      out << Item{Item::Char, c, {}, false};
    }
  }
  return true;
}

QChar fold(QChar c, Qt::CaseSensitivity cs) { return cs == Qt::CaseInsensitive ? c.toLower() : c; }

bool matchOne(const Item& it, QChar c, Qt::CaseSensitivity cs) {
  switch (it.kind) {
    case Item::Char: return fold(it.ch, cs) == fold(c, cs);
    case Item::Any: return true;
    case Item::Digit: return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Item::Set: {
      if (it.ranges.isEmpty()) return it.negated;  // "[]" matches nothing, "[!]" anything
      bool in = false;
      for (const auto& r : it.ranges) in = in || (fold(c, cs) >= fold(r.first, cs) && fold(c, cs) <= fold(r.second, cs));
      return in != it.negated;
    }
    // Not reached from Like, which handles stars before calling this.
    case Item::Star: return true;
  }
  return false;
}

}  // namespace

bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs) {
  QList<Item> items;
  if (!parse(pattern, items)) return false;
  // Greedy matching with one backtrack point per star (linear in practice).
  qsizetype t = 0, p = 0, starP = -1, starT = 0;
  while (t < text.size()) {
    if (p < items.size() && items[p].kind == Item::Star) {
      // The star first takes no characters; starT records where its run ends.
      starP = p++;
      starT = t;
    } else if (p < items.size() && matchOne(items[p], text[t], cs)) {
      ++p;
      ++t;
    } else if (starP >= 0) {
      // Lets the star take one more character and retries: "*ab" on "aab" fails at the second "a",
      // then matches from index 1.
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < items.size() && items[p].kind == Item::Star) ++p;
  return p == items.size();
}

}  // namespace zbt::vb
