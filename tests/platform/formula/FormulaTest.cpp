/*
 * Feeds formulas as text to evaluate and evalFormula and checks the value, the error number or the
 * amount they give. evaluate reports failure in its Result, with an error number, while
 * evalFormula turns a failure into zero and rounds the rest to four decimals. The tables fix
 * precedence, rounding and type conversion case by case. A last test throws random mixtures of the
 * same symbols at both functions.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "platform/formula/Formula.h"
#include "platform/vb/VbError.h"

using namespace zbt::formula;

TEST(Formula, EvaluatesTheLanguageOfColumnFormulas) {
  struct Case {
    const char* expr;
    // Logical results are compared as numbers, True being -1 and False 0. That is why 1 < 2 < 3
    // holds as -1 < 3, and why And, Or and Xor work on bits: 5 And 3 is 1. A name with no value,
    // such as Precio, counts as zero.
    double value;
  } cases[] = {
      {"3*1500", 4500},          {"1.5 + 2.25", 3.75},       {".5*4", 2},               {"10/4", 2.5},
      {"7\\2", 3},               {"-7\\2", -3},              {"7.5\\2", 4},             {"7 Mod 3", 1},
      {"-7 Mod 3", -1},          {"7.5 Mod 2", 0},           {"2^3", 8},                {"2^3^2", 64},
      {"-2^2", -4},              {"2^-1", 0.5},              {"2+3*4", 14},             {"(2+3)*4", 20},
      {"10-2-3", 5},             {"2*3 Mod 4", 2},           {"8\\3*2", 1},             {"1E3+1", 1001},
      {"&H10", 16},              {"True", -1},               {"False + 1", 1},          {"-True", 1},
      {"Precio * 2", 0},         {"Cantidad + 5", 5},        {"1 = 1", -1},             {"1 <> 1", 0},
      {"2 < 3", -1},             {"3 <= 2", 0},              {"3 >= 3", -1},            {"1 < 2 < 3", -1},
      {"Not 0", -1},             {"Not True", 0},            {"Not 1 = 2", -1},         {"5 And 3", 1},
      {"5 Or 3", 7},             {"5 Xor 3", 6},             {"True And False", 0},     {"True Or False", -1},
      {"-1 Eqv 0", 0},           {"0 Imp 0", -1},            {"\"5\" * 2", 10},         {"\"5\" + 2", 7},
      {"Abs(-2.5)", 2.5},        {"Int(-2.5)", -3},          {"Fix(-2.5)", -2},         {"Round(2.5)", 2},
      {"Round(3.14159, 2)", 3.14}, {"Sgn(-4)", -1},          {"Sqr(16)", 4},            {"CDbl(\"1.5\")", 1.5},
      {"CCur(1.23456)", 1.2346}, {"CInt(2.5)", 2},            {"CLng(3.5)", 4},          {"abs(-1)+ROUND(1.5)", 3},
      {"((((1))))", 1},          {"1+-1", 0},                {"- - 3", 3},              {"2 * -3", -6},
  };
  for (const auto& c : cases) {
    const Result r = evaluate(c.expr);
    ASSERT_TRUE(r.ok) << c.expr << ": " << r.error.toStdString();
    EXPECT_DOUBLE_EQ(r.value.toNumber(), c.value) << c.expr;
  }
}

// A name with no value acts as an empty string beside text. + binds tighter than &, so 1 + 2 & 3
// joins 3 and 3 into 33.
TEST(Formula, StringsComparisonsAndConcatenation) {
  struct Case {
    const char* expr;
    QString text;
  } cases[] = {
      {"\"a\" & \"b\"", "ab"},   {"1 & 2", "12"},           {"\"a\" + \"b\"", "ab"},
      {"1.5 & \"\"", "1.5"},     {"\"di\"\"jo\"", "di\"jo"}, {"Nada & \"x\"", "x"},
      {"\"x\" + Nada", "x"},     {"1 + 2 & 3", "33"},
  };
  for (const auto& c : cases) {
    const Result r = evaluate(c.expr);
    ASSERT_TRUE(r.ok) << c.expr << ": " << r.error.toStdString();
    EXPECT_EQ(r.value.toText(), c.text) << c.expr;
  }
  EXPECT_EQ(evaluate("\"b\" > \"a\"").value.number, -1);
  EXPECT_EQ(evaluate("\"B\" < \"a\"").value.number, -1);  // binary comparison
  EXPECT_EQ(evaluate("5 < \"1\"").value.number, -1);      // a number is less than a string
  // The same valueless name equals both zero and the empty string, depending on what it is
  // compared with.
  EXPECT_EQ(evaluate("Nada = 0").value.number, -1);
  EXPECT_EQ(evaluate("Nada = \"\"").value.number, -1);
}

TEST(Formula, EveryFailureIsAnError) {
  struct Case {
    const char* expr;
    int error;
  } cases[] = {
      {"", kSyntaxError},           {"*1500", kSyntaxError},     {"3*", kSyntaxError},       {"1,5*2", kSyntaxError},
      {"(1+2", kSyntaxError},       {"1+2)", kSyntaxError},      {"@Precio", kSyntaxError},  {"1 2", kSyntaxError},
      {"\"abc", kSyntaxError},      {"1e", kSyntaxError},        {"1.2.3", kSyntaxError},    {"=1", kSyntaxError},
      {"1/0", zbt::vb::kDivisionByZero}, {"0/0", zbt::vb::kOverflow}, {"5\\0", zbt::vb::kDivisionByZero},
      {"5 Mod 0", zbt::vb::kDivisionByZero}, {"10^400", zbt::vb::kOverflow}, {"1E308*10", zbt::vb::kOverflow},
      {"\"abc\" * 2", zbt::vb::kTypeMismatch}, {"3000000000 \\ 1", zbt::vb::kOverflow},
      {"CInt(40000)", zbt::vb::kOverflow}, {"Sqr(-1)", zbt::vb::kInvalidCall}, {"(-8)^(1/3)", zbt::vb::kInvalidCall},
      {"Foo(1)", zbt::vb::kTypeMismatch}, {"Abs()", 450}, {"Null + 1", 94},
  };
  for (const auto& c : cases) {
    const Result r = evaluate(c.expr);
    EXPECT_FALSE(r.ok) << c.expr;
    EXPECT_EQ(r.errorNumber, c.error) << c.expr;
  }
  // The parentheses balance, yet 300 levels are refused: nesting has a limit, though the four
  // levels of the first table pass.
  EXPECT_FALSE(evaluate(QString(300, '(') + "1" + QString(300, ')')).ok);
}

// Halves at the fifth decimal go to the even digit, so 0.00005 gives 0, while 1.23456 is past the
// half and gives 1.2346. 1E15 is beyond the range of a Currency, about 9.2E14, and gives zero as
// failures do. A leading = is accepted here, although evaluate rejects it.
TEST(Formula, EvalFormulaGivesAFourDecimalAmountOrZero) {
  struct Case {
    const char* formula;
    const char* amount;
  } cases[] = {
      {"3*1500", "4500"}, {" = 3 * 1500 ", "4500"}, {"10/3", "3.3333"}, {"2/3", "0.6667"},
      {"*1500", "0"},     {"1,5*2", "0"},            {"1/0", "0"},       {"\"abc\"", "0"},
      {"\"12.5\"", "12.5"}, {"True", "-1"},          {"1E15", "0"},      {"", "0"},
      {"Cantidad", "0"},  {"0.00005", "0"},          {"1.23456", "1.2346"},
  };
  for (const auto& c : cases) EXPECT_EQ(evalFormula(c.formula).toString(), c.amount) << c.formula;
}

// Random input of the formula alphabet never crashes or hangs the evaluator.
TEST(Formula, RandomInputIsAlwaysAnswered) {
  static const QStringList pieces = {"1", "2.5", ".", "0", "(", ")", "+", "-", "*", "/", "\\", "^", "&", "=", "<",
                                     ">", "<>", " Mod ", " And ", " Not ", " Or ", " Xor ", "\"", "\"x\"", "True",
                                     "Precio", "Abs(", "Round(", ",", "E", "E+", "1E308", "&H", "@", " ", "9999999999"};
  // The fixed seed gives the same 20000 formulas on each run, so a failure can be repeated.
  QRandomGenerator rng(20241231);
  int answered = 0, failed = 0;
  for (int run = 0; run < 20000; ++run) {
    QString expr;
    // The upper bound is excluded: 1 to 24 pieces.
    const int n = rng.bounded(1, 25);
    for (int i = 0; i < n; ++i) expr += pieces[rng.bounded(qsizetype(pieces.size()))];
    const Result r = evaluate(expr);
    if (r.ok) {
      ++answered;
      EXPECT_NO_THROW((void)r.value.toText()) << expr.toStdString();
    } else {
      ++failed;
      EXPECT_NE(r.errorNumber, 0) << "a failure names its error: " << expr.toStdString();
    }
    zbt::vb::Currency amount;
    ASSERT_NO_THROW(amount = evalFormula(expr)) << expr.toStdString();
    // A formula that does not evaluate is worth nothing (a leading "=" is
    // dropped by evalFormula only, so those inputs are left out here).
    if (!r.ok && !expr.trimmed().startsWith(QLatin1Char('=')))
      EXPECT_EQ(amount.raw(), 0) << expr.toStdString();
  }
  // Both branches above must have run, or their checks would have proved nothing.
  EXPECT_GT(answered, 0);
  EXPECT_GT(failed, 0);
}
