/*
 * Runs tables of inputs and expected results through pattern matching and text case conversion.
 * Each row is independent and is streamed into its failure message, so a broken row names itself.
 */
#include <gtest/gtest.h>

#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"

using namespace zbt::vb;

TEST(Like, Patterns) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"abc", "abc", true},   {"abc", "a?c", true},    {"ac", "a?c", false},     {"abc", "a*", true},
      {"a", "a*", true},      {"xyz", "*", true},      {"", "*", true},          {"", "?", false},
      {"a1", "a#", true},     {"ab", "a#", false},     {"b", "[a-c]", true},     {"d", "[a-c]", false},
      {"d", "[!a-c]", true},  {"b", "[!a-c]", false},  {"*", "[*]", true},       {"a", "[*]", false},
      {"a?", "a[?]", true},   {"ab", "a[?]", false},   {"F123", "F###", true},   {"F12", "F###", false},
      {"ABC", "abc", false},  {"aXbXc", "a*b*c", true}, {"abcbd", "a*b?", true}, {"abc", "a*d", false},
      {"-", "[a-]", true},    {"x", "[", false},       {"P-01", "[A-Z]-##", true},
  };
  // A pattern has to cover the whole text, and a star may need to give characters back: in "abcbd"
  // against "a*b?" it takes "bc", leaving the second b and then d. An unclosed "[" simply fails to
  // match.
  for (const auto& c : cases) EXPECT_EQ(Like(c.text, c.pattern), c.match) << c.text << " Like " << c.pattern;
  EXPECT_TRUE(Like("ABC", "a*", Qt::CaseInsensitive));
  EXPECT_TRUE(Like("Ñandú", "ñ*Ú", Qt::CaseInsensitive));
}

// Blanks, tabs and line ends start a new word, while an apostrophe or hyphen does not. Runs of
// blanks keep their length.
TEST(Strings, CaseConversions) {
  struct Case {
    const char* in;
    const char* proper;
  } cases[] = {
      {"juan pérez", "Juan Pérez"}, {"JUAN  PÉREZ", "Juan  Pérez"}, {"o'neil-smith", "O'neil-smith"},
      {"a\tb\nc", "A\tB\nC"},      {"", ""},                        {"ñandú", "Ñandú"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrConv(QString::fromUtf8(c.in), vbProperCase), QString::fromUtf8(c.proper)) << c.in;
  EXPECT_EQ(UCase(QString::fromUtf8("año ñ")), QString::fromUtf8("AÑO Ñ"));
  EXPECT_EQ(LCase(QString::fromUtf8("AÑO")), QString::fromUtf8("año"));
  EXPECT_EQ(StrConv("AbC", vbLowerCase), "abc");
}
