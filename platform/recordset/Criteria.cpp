/*
 * Compiles a filter text such as qty >= 3 AND name LIKE 'a%' into a tree of clauses and tests
 * stored rows against it. The text is cut into tokens, and a recursive-descent parser builds And,
 * Or and Clause nodes from them. Each literal is converted while parsing to the form its column
 * compares in (folded text, number, date key or cut-up pattern), so a test on a row only reads the
 * cell and compares. Clauses hold column numbers, so the store tested must have its columns in the
 * order of the field list used to compile. Errors in the text are raised during compiling.
 */
#include "platform/recordset/Criteria.h"

#include <QDateTime>

#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/recordset/RowStore.h"
#include "platform/recordset/TextFold.h"
#include "platform/recordset/ValueText.h"

namespace zbt::recordset {

namespace {

enum class Tok { Word, Name, String, Date, Op, Open, Close, End };

// The text comes without its quotes, brackets or # marks; the kind tells how it was written.
// Parentheses and End carry no text.
struct Token {
  Tok kind = Tok::End;
  QString text;
};

// Both arguments go into one arg call, which fills the places in a single pass, so a %1 or %2
// inside the user's criteria is left as it is.
[[noreturn]] void badCriteria(const QString& text, const QString& why) {
  raise(errArgumentsWrongType, QStringLiteral("El criterio \"%1\" no es válido: %2.").arg(text, why));
}

// Dots and dollar signs count, so 3.5 and a dotted name each stay one Word. Names, keywords and
// numbers share that kind; the parser tells them apart by position.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$'; }

std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) { ++i; continue; }
    if (c == u'(') { out.push_back({Tok::Open, {}}); ++i; continue; }
    if (c == u')') { out.push_back({Tok::Close, {}}); ++i; continue; }
    if (c == u'\'' || c == u'"') {
      QString text;
      ++i;
      bool closed = false;
      while (i < n) {
        // A doubled quote stands for one: 'O''Hara' gives O'Hara. The other kind of quote is
        // ordinary text inside the string.
        if (s[i] == c) {
          if (i + 1 < n && s[i + 1] == c) { text += c; i += 2; continue; }
          closed = true;
          ++i;
          break;
        }
        text += s[i++];
      }
      if (!closed) badCriteria(s, QStringLiteral("falta cerrar una comilla"));
      out.push_back({Tok::String, text});
      continue;
    }
    // Dates and delimited names run verbatim to the next closing mark, with no way to escape it. A
    // name may therefore hold spaces or match a keyword.
    if (c == u'#' || c == u'[' || c == u'`') {
      const QChar close = c == u'[' ? QChar(u']') : c;
      const qsizetype end = s.indexOf(close, i + 1);
      if (end < 0) badCriteria(s, QStringLiteral("falta cerrar %1").arg(c));
      out.push_back({c == u'#' ? Tok::Date : Tok::Name, s.mid(i + 1, end - i - 1)});
      i = end + 1;
      continue;
    }
    if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
      QString op(c);
      if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) op += s[i + 1];
      i += op.size();
      if (op == u"!") badCriteria(s, QStringLiteral("operador desconocido"));
      // Both spellings of "not equal" leave here as <>, so opFromText has one to recognise.
      out.push_back({Tok::Op, op == u"!=" ? QStringLiteral("<>") : op});
      continue;
    }
    // A sign belongs to the number only when a digit or a dot follows it: qty>-5 gives qty, > and
    // -5. A sign elsewhere is an unexpected character.
    const bool sign = (c == u'-' || c == u'+') && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == u'.');
    if (isWordChar(c) || sign) {
      const qsizetype start = i;
      i += sign ? 1 : 0;
      while (i < n && isWordChar(s[i])) ++i;
      out.push_back({Tok::Word, s.mid(start, i - start)});
      continue;
    }
    badCriteria(s, QStringLiteral("carácter inesperado '%1'").arg(c));
  }
  // The closing End token lets the parser look at the current token without testing for the end of
  // the list.
  out.push_back({Tok::End, {}});
  return out;
}

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, NotNull };

Op opFromText(const QString& t) {
  if (t == u"=") return Op::Eq;
  if (t == u"<>") return Op::Ne;
  if (t == u"<") return Op::Lt;
  if (t == u">") return Op::Gt;
  if (t == u"<=") return Op::Le;
  return Op::Ge;
}

// cmp is the sign of the row's value against the literal: negative when the row's value is lower.
// Like, IsNull and NotNull are settled in clauseMatches before this is called.
bool applyOrder(Op op, int cmp) {
  switch (op) {
    case Op::Eq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Gt: return cmp > 0;
    case Op::Le: return cmp <= 0;
    case Op::Ge: return cmp >= 0;
    default: return false;
  }
}

// NaN is neither lower nor higher than a number, so it gives 0 here; the Variant case of
// clauseMatches tests its literal for NaN first.
template <typename T>
int threeWay(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A LIKE pattern cut at its wildcards: the pieces must appear in order.
struct LikePattern {
  // Folded texts between wildcards, none of them empty. openStart and openEnd tell whether a
  // wildcard stands at that end of the pattern; a closed end ties the first or last piece to the
  // edge of the text.
  std::vector<std::u16string> pieces;
  bool openStart = false, openEnd = false;

  // Both % and * stand for any run of characters, and every other character for itself. For
  // example, ab*c% gives the pieces ab and c, with a closed start and an open end. Folding comes
  // first so that pieces compare directly with folded row text.
  static LikePattern compile(const QString& pattern) {
    LikePattern p;
    std::u16string folded;
    foldText(pattern, folded);
    std::u16string piece;
    for (size_t i = 0; i < folded.size(); ++i) {
      const char16_t ch = folded[i];
      if (ch == u'%' || ch == u'*') {
        if (i == 0) p.openStart = true;
        if (i == folded.size() - 1) p.openEnd = true;
        if (!piece.empty()) p.pieces.push_back(std::move(piece));
        // A moved-from string has an unspecified content, so it is cleared before the next piece
        // is gathered.
        piece.clear();
      } else {
        piece.push_back(ch);
      }
    }
    if (!piece.empty()) p.pieces.push_back(std::move(piece));
    if (p.pieces.empty() && !folded.empty()) p.openStart = p.openEnd = true;
    return p;
  }

  // The text must already be folded. Each floating piece is taken at its earliest place after the
  // one before, which leaves the most room for the rest, so no backtracking is needed.
  bool matches(std::u16string_view s) const {
    // An empty pattern matches only an empty text; one made of wildcards alone matches everything.
    if (pieces.empty()) return openStart || s.empty();
    size_t at = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const std::u16string& piece = pieces[k];
      const bool first = k == 0, last = k == pieces.size() - 1;
      if (first && !openStart) {
        // substr stops at the end of a shorter text, which then simply compares unequal.
        if (s.substr(0, piece.size()) != piece) return false;
        at = piece.size();
        // A single piece closed at both ends is a plain equality test: ab does not match abc,
        // because at is 2 and the size is 3.
        if (last && !openEnd) return at == s.size();
        continue;
      }
      if (last && !openEnd) {
        // The tail may not overlap what earlier pieces used. With ab%b on the text ab, at is 2 and
        // one more character is needed, so it fails although the text ends in b.
        if (s.size() < at + piece.size()) return false;
        return s.substr(s.size() - piece.size()) == piece;
      }
      const size_t found = s.find(piece, at);
      if (found == std::u16string_view::npos) return false;
      at = found + piece.size();
    }
    return true;
  }
};

// Keeps the literal as written, since its conversion depends on the column it is compared with.
struct Literal {
  enum Kind { Text, Number, Date, Null } kind = Text;
  QString text;
};

}  // namespace

// And and Or nodes use only left and right. A Clause uses the other fields, and its operator and
// family decide which of text, number, key and like is filled.
struct CriteriaNode {
  enum Kind { And, Or, Clause } kind = Clause;
  std::unique_ptr<CriteriaNode> left, right;
  // a clause
  int column = -1;
  TypeFamily family = TypeFamily::Text;
  int type = 0;
  Op op = Op::Eq;
  std::u16string text;
  // For a Variant column this is NaN when the literal does not read as a number.
  double number = 0;
  qint64 key = 0;
  LikePattern like;
};

namespace {

// The text LIKE sees for columns not held as text; the cell must not be Null. A DateTime at
// midnight shows its date alone, so a pattern ending in the year matches it but not the same day
// at 10:30. Reals use 15 significant digits, so 0.1 reads as 0.1.
QString valueAsText(const Column& c, quint32 row) {
  switch (c.family()) {
    case TypeFamily::Integer:
    case TypeFamily::Boolean: return QString::number(c.intAt(row));
    case TypeFamily::Real: return QString::number(c.realAt(row), 'g', 15);
    case TypeFamily::DateTime: {
      const QDateTime dt = dateTimeFromKey(c.dateKeyAt(row));
      return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                      : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case TypeFamily::Date: return dateTimeFromKey(c.dateKeyAt(row)).toString(QStringLiteral("dd/MM/yyyy"));
    case TypeFamily::Time: return dateTimeFromKey(c.dateKeyAt(row)).toString(QStringLiteral("HH:mm:ss"));
    default: return c.get(row).toString();
  }
}

// One method per level of precedence, so AND binds tighter than OR: a=1 OR b=2 AND c=3 becomes
// Or(a, And(b, c)). Keywords are recognised only where the grammar expects them. The field list is
// held by reference and must outlive the parser.
class Parser {
 public:
  Parser(const QString& text, const FieldList& fields) : text_(text), fields_(fields), toks_(tokenize(text)) {}

  std::unique_ptr<CriteriaNode> parse() {
    auto node = parseOr();
    // Without this test, a=1 b=2 would be accepted and its second clause ignored.
    if (peek().kind != Tok::End) badCriteria(text_, QStringLiteral("sobra texto al final"));
    return node;
  }

 private:
  const Token& peek() const { return toks_[at_]; }
  // Stays on End once there, so reading too far yields End again instead of leaving the list.
  Token next() { return toks_[at_ < toks_.size() - 1 ? at_++ : at_]; }
  // Only bare words qualify, so [AND] remains a name and 'and' a string.
  bool keyword(const char* word) const {
    return peek().kind == Tok::Word && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }

  std::unique_ptr<CriteriaNode> join(CriteriaNode::Kind kind, std::unique_ptr<CriteriaNode> l,
                                     std::unique_ptr<CriteriaNode> r) {
    auto n = std::make_unique<CriteriaNode>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }

  std::unique_ptr<CriteriaNode> parseOr() {
    auto node = parseAnd();
    while (keyword("OR")) {
      next();
      node = join(CriteriaNode::Or, std::move(node), parseAnd());
    }
    return node;
  }

  std::unique_ptr<CriteriaNode> parseAnd() {
    auto node = parsePrimary();
    while (keyword("AND")) {
      next();
      node = join(CriteriaNode::And, std::move(node), parsePrimary());
    }
    return node;
  }

  std::unique_ptr<CriteriaNode> parsePrimary() {
    if (peek().kind == Tok::Open) {
      next();
      // Parentheses start again at the lowest precedence, so a whole OR expression can stand as
      // one operand of AND.
      auto node = parseOr();
      if (next().kind != Tok::Close) badCriteria(text_, QStringLiteral("falta cerrar un paréntesis"));
      return node;
    }
    return parseClause();
  }

  std::unique_ptr<CriteriaNode> parseClause() {
    const Token name = next();
    if (name.kind != Tok::Word && name.kind != Tok::Name) badCriteria(text_, QStringLiteral("falta el nombre del campo"));
    // The name is looked up before the operator is read, so an unknown field raises
    // errItemNotFound even when the rest of the clause is malformed.
    const int col = indexOfField(fields_, name.text);
    if (col < 0)
      raise(errItemNotFound, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(name.text));
    auto n = std::make_unique<CriteriaNode>();
    n->column = col;
    n->type = fields_[col].type;
    n->family = typeFamily(n->type);
    if (keyword("LIKE")) {
      next();
      n->op = Op::Like;
    } else if (keyword("IS")) {
      next();
      bool negated = false;
      if (keyword("NOT")) { next(); negated = true; }
      if (!keyword("NULL")) badCriteria(text_, QStringLiteral("se esperaba NULL"));
      next();
      n->op = negated ? Op::NotNull : Op::IsNull;
      return n;
    } else if (peek().kind == Tok::Op) {
      n->op = opFromText(next().text);
    } else {
      badCriteria(text_, QStringLiteral("falta el operador después de %1").arg(name.text));
    }
    const Literal lit = parseLiteral();
    // Here = NULL means IS NULL and <> NULL means IS NOT NULL, unlike SQL, where such comparisons
    // are never true. A quoted 'NULL' is ordinary text.
    if (lit.kind == Literal::Null) {
      if (n->op != Op::Eq && n->op != Op::Ne) badCriteria(text_, QStringLiteral("NULL sólo admite = y <>"));
      n->op = n->op == Op::Eq ? Op::IsNull : Op::NotNull;
      return n;
    }
    bindLiteral(*n, lit);
    return n;
  }

  Literal parseLiteral() {
    const Token t = next();
    switch (t.kind) {
      case Tok::String: return {Literal::Text, t.text};
      case Tok::Date: return {Literal::Date, t.text};
      case Tok::Word:
        if (t.text.compare(u"NULL", Qt::CaseInsensitive) == 0) return {Literal::Null, {}};
        // An unquoted value other than NULL must read as a number whatever the column's type, but
        // its spelling is kept: code = 007 on a text column compares with the text 007.
        if (!parseNumber(t.text)) badCriteria(text_, QStringLiteral("\"%1\" no es un número").arg(t.text));
        return {Literal::Number, t.text};
      default: badCriteria(text_, QStringLiteral("falta el valor"));
    }
  }

  void bindLiteral(CriteriaNode& n, const Literal& lit) {
    // LIKE comes before the switch on family because it works on text for every column, including
    // the binary ones that the other operators refuse.
    if (n.op == Op::Like) {
      n.like = LikePattern::compile(lit.text);
      return;
    }
    switch (n.family) {
      case TypeFamily::Text:
      case TypeFamily::Variant: foldText(lit.text, n.text); break;
      case TypeFamily::Integer:
      case TypeFamily::Real:
      case TypeFamily::Boolean: n.number = numberOf(lit, n.family); break;
      case TypeFamily::DateTime:
      case TypeFamily::Date:
      case TypeFamily::Time: n.key = dateKeyOf(lit, n.family); break;
      case TypeFamily::Binary: badCriteria(text_, QStringLiteral("un campo binario no se puede comparar"));
    }
    // A Variant cell's type is known only row by row, so the literal is kept both as text and as a
    // number.
    if (n.family == TypeFamily::Variant) n.number = parseNumber(lit.text).value_or(qQNaN());
  }

  double numberOf(const Literal& lit, TypeFamily family) {
    if (lit.kind == Literal::Date) {
      const auto d = parseDateTime(lit.text);
      if (!d) badCriteria(text_, QStringLiteral("#%1# no es una fecha").arg(lit.text));
      // A date compared with a number becomes its OLE day number: 1 January 1900 is 2.
      return oleFromDateTime(*d);
    }
    if (family == TypeFamily::Boolean) {
      const QString t = lit.text.trimmed().toLower();
      if (t == u"true" || t == u"verdadero") return -1;
      if (t == u"false" || t == u"falso") return 0;
    }
    const auto v = parseNumber(lit.text);
    if (!v) badCriteria(text_, QStringLiteral("'%1' no es un número").arg(lit.text));
    // Any number but zero becomes -1, the value a Boolean column gives for true, so flag = 1 finds
    // the true rows.
    if (family == TypeFamily::Boolean) return *v != 0 ? -1 : 0;
    return *v;
  }

  qint64 dateKeyOf(const Literal& lit, TypeFamily family) {
    std::optional<QDateTime> d;
    if (lit.kind == Literal::Number) {
      // An unquoted number is read as an OLE date: 2.5 is noon on 1 January 1900.
      d = dateTimeFromOle(lit.text.toDouble());
    } else {
      d = parseDateTime(lit.text);
    }
    if (!d || !d->isValid()) badCriteria(text_, QStringLiteral("'%1' no es una fecha").arg(lit.text));
    // The key is built without a date, so a date written in the literal has no effect on a Time
    // column.
    if (family == TypeFamily::Time) return dateTimeKey(QDate(), d->time());
    return dateTimeKey(d->date(), d->time());
  }

  QString text_;
  const FieldList& fields_;
  std::vector<Token> toks_;
  size_t at_ = 0;
};

// scratch is a work buffer whose content is overwritten by each clause that folds text.
bool clauseMatches(const CriteriaNode& n, const RowStore& store, quint32 row, std::u16string& scratch) {
  const Column& c = store.columns[size_t(n.column)];
  const bool null = c.isNull(row);
  if (n.op == Op::IsNull) return null;
  if (n.op == Op::NotNull) return !null;
  // A Null cell fails every remaining operator, <> included: qty <> 5 leaves out rows where qty is
  // Null.
  if (null) return false;
  if (n.op == Op::Like) {
    if (c.family() == TypeFamily::Text) {
      const QByteArrayView t = c.textAt(row);
      foldUtf8(t.data(), t.size(), scratch);
    } else {
      foldText(valueAsText(c, row), scratch);
    }
    return n.like.matches(scratch);
  }
  switch (n.family) {
    case TypeFamily::Text: {
      const QByteArrayView t = c.textAt(row);
      foldUtf8(t.data(), t.size(), scratch);
      return applyOrder(n.op, compareFolded(scratch, n.text));
    }
    case TypeFamily::Integer:
    case TypeFamily::Real:
    // realAt also reads Integer and Boolean columns, so the three families share one comparison.
    case TypeFamily::Boolean: return applyOrder(n.op, threeWay(c.realAt(row), n.number));
    case TypeFamily::DateTime:
    case TypeFamily::Date:
    case TypeFamily::Time: return applyOrder(n.op, threeWay(c.dateKeyAt(row), n.key));
    case TypeFamily::Variant: {
      const QVariant v = c.get(row);
      bool isNum = false;
      const double d = v.toDouble(&isNum);
      // Numbers are compared as such only when both sides are numeric: a cell holding the text 5.0
      // equals the literal 5, though their texts differ. Otherwise both are compared as folded
      // text.
      if (isNum && !qIsNaN(n.number)) return applyOrder(n.op, threeWay(d, n.number));
      foldText(v.toString(), scratch);
      return applyOrder(n.op, compareFolded(scratch, n.text));
    }
    case TypeFamily::Binary: return false;
  }
  return false;
}

// The left side is tested first and the right one only if it can still change the result. The
// clauses can share scratch because each is done with it before the next starts.
bool nodeMatches(const CriteriaNode& n, const RowStore& store, quint32 row, std::u16string& scratch) {
  switch (n.kind) {
    case CriteriaNode::And: return nodeMatches(*n.left, store, row, scratch) && nodeMatches(*n.right, store, row, scratch);
    case CriteriaNode::Or: return nodeMatches(*n.left, store, row, scratch) || nodeMatches(*n.right, store, row, scratch);
    case CriteriaNode::Clause: return clauseMatches(n, store, row, scratch);
  }
  return false;
}

}  // namespace

// Defined after CriteriaNode, so the tree is destroyed where its type is complete.
Criteria::~Criteria() = default;

// The field list is needed only during the call. The result keeps column numbers and types, so it
// must be compiled again if the fields change order or type.
std::shared_ptr<Criteria> Criteria::compile(const QString& text, const FieldList& fields) {
  std::shared_ptr<Criteria> c(new Criteria);
  c->root_ = Parser(text, fields).parse();
  return c;
}

bool Criteria::matches(const RowStore& store, quint32 row) const {
  // One buffer per thread keeps its capacity from row to row, which spares an allocation for each
  // text tested and leaves the Criteria object itself unchanged.
  thread_local std::u16string scratch;
  return nodeMatches(*root_, store, row, scratch);
}

}  // namespace zbt::recordset
