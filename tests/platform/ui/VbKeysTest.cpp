/*
 * Checks that Qt keys, modifiers and typed text convert to numeric key codes, shift masks and
 * one-byte character codes. The two tables are read in both directions, so a row belongs there
 * only if its pair is one to one. Conversions that lose something are asserted one way, outside
 * the loops.
 */
#include <gtest/gtest.h>

#include "platform/ui/VbKeys.h"

using namespace zbt::ui;

TEST(VbKeys, CodesOfTheOriginalAndQtKeysBothWays) {
  struct Case {
    int vb;
    int qt;
    Qt::KeyboardModifiers mods;
  } cases[] = {
      {13, Qt::Key_Return, Qt::NoModifier},  {27, Qt::Key_Escape, Qt::NoModifier},  {8, Qt::Key_Backspace, Qt::NoModifier},
      {65, Qt::Key_A, Qt::NoModifier},       {90, Qt::Key_Z, Qt::NoModifier},      {48, Qt::Key_0, Qt::NoModifier},
      {57, Qt::Key_9, Qt::NoModifier},       {96, Qt::Key_0, Qt::KeypadModifier},  {105, Qt::Key_9, Qt::KeypadModifier},
      {112, Qt::Key_F1, Qt::NoModifier},     {123, Qt::Key_F12, Qt::NoModifier},   {46, Qt::Key_Delete, Qt::NoModifier},
      {38, Qt::Key_Up, Qt::NoModifier},      {40, Qt::Key_Down, Qt::NoModifier},   {33, Qt::Key_PageUp, Qt::NoModifier},
      {107, Qt::Key_Plus, Qt::KeypadModifier}, {109, Qt::Key_Minus, Qt::KeypadModifier},
      {110, Qt::Key_Period, Qt::KeypadModifier}, {189, Qt::Key_Minus, Qt::NoModifier}, {190, Qt::Key_Period, Qt::NoModifier},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vbKeyCode(c.qt, c.mods), c.vb) << c.vb;
    // Filled by qtKeyOf through the pointer: 96 and 48 both give Key_0, and only KeypadModifier
    // tells them apart.
    Qt::KeyboardModifiers m;
    EXPECT_EQ(qtKeyOf(c.vb, &m), c.qt) << c.vb;
    EXPECT_EQ(m, c.mods) << c.vb;
  }
  EXPECT_EQ(vbKeyCode(Qt::Key_Enter), vbKey::Return);  // the number-pad Enter is Return too
  EXPECT_EQ(vbKeyCode(Qt::Key_F1, Qt::KeypadModifier | Qt::ShiftModifier), vbKey::F1);
  // A key without a code gives 0; in the other direction an unmapped code gives Key_unknown.
  EXPECT_EQ(vbKeyCode(Qt::Key_Eacute), 0);
  EXPECT_EQ(qtKeyOf(255), int(Qt::Key_unknown));
  // The mask adds 1 for Shift, 2 for Control and 4 for Alt, so Shift with Alt is 5; the keypad
  // flag adds nothing.
  EXPECT_EQ(vbShift(Qt::ShiftModifier | Qt::AltModifier), 5);
  EXPECT_EQ(vbShift(Qt::ControlModifier | Qt::KeypadModifier), 2);
  EXPECT_EQ(qtModifiers(3), Qt::ShiftModifier | Qt::ControlModifier);
}

TEST(VbKeys, KeyAsciiIsTheCharacterInTheCodePage) {
  struct Case {
    const char* typed;
    int code;
  } cases[] = {{"a", 97}, {"A", 65}, {"\r", 13}, {"\b", 8}, {"\x1b", 27}, {"Ñ", 209}, {"ñ", 241}, {"€", 128}, {"", 0}};
  // The euro sign pairs with 128, its place in Windows-1252, not with its Unicode value, and empty
  // text pairs with 0.
  for (const auto& c : cases) {
    EXPECT_EQ(vbKeyAscii(QString::fromUtf8(c.typed)), c.code) << c.typed;
    EXPECT_EQ(charOfKeyAscii(c.code), QString::fromUtf8(c.typed)) << c.code;
  }
  // A character outside the code page becomes a question mark, which cannot be turned back.
  EXPECT_EQ(vbKeyAscii(QString::fromUtf8("中")), int('?'));
}
