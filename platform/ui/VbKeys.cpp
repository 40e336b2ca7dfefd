/*
 * Translates key codes, typed characters and modifier flags between Qt and the numbers in vbKey,
 * in both directions. Letters, digits and function keys are computed from their offset in a
 * consecutive run, and the remaining keys are looked up in two tables scanned from the top, so the
 * first matching row wins.
 */
#include "platform/ui/VbKeys.h"

#include <array>

#include "platform/text/Windows1252.h"

namespace zbt::ui {

namespace {

// One row links one code to one Qt key. Tab and Return have two rows each in kTable: Backtab and
// Enter become 9 and 13, while the way back stops at the first row, Key_Tab or Key_Return.
struct Pair {
  int vb;
  int qt;
};

// Keys whose code is not a letter, a digit or a function key.
constexpr std::array<Pair, 39> kTable{{
    {vbKey::Back, Qt::Key_Backspace},  {vbKey::Tab, Qt::Key_Tab},           {vbKey::Tab, Qt::Key_Backtab},
    {vbKey::Clear, Qt::Key_Clear},     {vbKey::Return, Qt::Key_Return},     {vbKey::Return, Qt::Key_Enter},
    {vbKey::Shift, Qt::Key_Shift},     {vbKey::Control, Qt::Key_Control},   {vbKey::Menu, Qt::Key_Alt},
    {vbKey::Pause, Qt::Key_Pause},     {vbKey::Capital, Qt::Key_CapsLock},  {vbKey::Escape, Qt::Key_Escape},
    {vbKey::Space, Qt::Key_Space},     {vbKey::PageUp, Qt::Key_PageUp},     {vbKey::PageDown, Qt::Key_PageDown},
    {vbKey::End, Qt::Key_End},         {vbKey::Home, Qt::Key_Home},         {vbKey::Left, Qt::Key_Left},
    {vbKey::Up, Qt::Key_Up},           {vbKey::Right, Qt::Key_Right},       {vbKey::Down, Qt::Key_Down},
    {vbKey::Print, Qt::Key_Printer},   {vbKey::Snapshot, Qt::Key_Print},    {vbKey::Insert, Qt::Key_Insert},
    {vbKey::Delete, Qt::Key_Delete},   {vbKey::Help, Qt::Key_Help},         {vbKey::NumLock, Qt::Key_NumLock},
    {vbKey::ScrollLock, Qt::Key_ScrollLock},
    // Punctuation keys of the main block (US layout positions).
    {186, Qt::Key_Semicolon},          {187, Qt::Key_Equal},                {188, Qt::Key_Comma},
    {189, Qt::Key_Minus},              {190, Qt::Key_Period},               {191, Qt::Key_Slash},
    {192, Qt::Key_QuoteLeft},          {219, Qt::Key_BracketLeft},          {220, Qt::Key_Backslash},
    {221, Qt::Key_BracketRight},       {222, Qt::Key_Apostrophe},
}};

// Number-pad operator keys: Qt reports them with the keypad modifier.
constexpr std::array<Pair, 6> kKeypad{{
    {vbKey::Multiply, Qt::Key_Asterisk}, {vbKey::Add, Qt::Key_Plus},     {vbKey::Separator, Qt::Key_Comma},
    {vbKey::Subtract, Qt::Key_Minus},    {vbKey::Decimal, Qt::Key_Period}, {vbKey::Divide, Qt::Key_Slash},
}};

}  // namespace

int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vbKey::A + (qtKey - Qt::Key_A);
  // The keypad flag picks the base: 5 gives 53 on the main row and 101 on the number pad.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (keypad ? vbKey::Numpad0 : vbKey::Key0) + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vbKey::F1 + (qtKey - Qt::Key_F1);
  // Must come before kTable, which also holds minus, comma, period and slash: keypad minus is 109,
  // the main one 189. Keypad keys absent here, such as Enter, fall through to kTable.
  if (keypad) {
    for (const Pair& p : kKeypad)
      if (p.qt == qtKey) return p.vb;
  }
  for (const Pair& p : kTable)
    if (p.qt == qtKey) return p.vb;
  return 0;
}

int qtKeyOf(int code, Qt::KeyboardModifiers* modifiers) {
  // Cleared first, so a key off the number pad or an unknown code leaves no stale flags with the
  // caller.
  if (modifiers) *modifiers = Qt::NoModifier;
  auto keypad = [&](int key) {
    if (modifiers) *modifiers = Qt::KeypadModifier;
    return key;
  };
  if (code >= vbKey::A && code < vbKey::A + 26) return Qt::Key_A + (code - vbKey::A);
  if (code >= vbKey::Key0 && code < vbKey::Key0 + 10) return Qt::Key_0 + (code - vbKey::Key0);
  if (code >= vbKey::Numpad0 && code < vbKey::Numpad0 + 10) return keypad(Qt::Key_0 + (code - vbKey::Numpad0));
  if (code >= vbKey::F1 && code < vbKey::F1 + 24) return Qt::Key_F1 + (code - vbKey::F1);
  for (const Pair& p : kKeypad)
    if (p.vb == code) return keypad(p.qt);
  for (const Pair& p : kTable)
    if (p.vb == code) return p.qt;
  return Qt::Key_unknown;
}

int vbKeyAscii(const QString& typed) {
  if (typed.isEmpty()) return 0;
  // A character beyond U+FFFF takes two QChars; taking one would hand the converter half a
  // character.
  const qsizetype len = typed.at(0).isHighSurrogate() ? 2 : 1;
  const QByteArray code = text::toWindows1252(typed.left(len));
  // Where char is signed, a byte above 127 would otherwise come out negative: "Ñ" as -47, not 209.
  return code.isEmpty() ? 0 : static_cast<unsigned char>(code.at(0));
}

QString charOfKeyAscii(int keyAscii) {
  if (keyAscii <= 0 || keyAscii > 255) return {};
  const char byte = static_cast<char>(keyAscii);
  return text::fromWindows1252(QByteArrayView(&byte, 1));
}

int vbShift(Qt::KeyboardModifiers m) {
  return (m.testFlag(Qt::ShiftModifier) ? vbShiftMask : 0) | (m.testFlag(Qt::ControlModifier) ? vbCtrlMask : 0) |
         (m.testFlag(Qt::AltModifier) ? vbAltMask : 0);
}

// Bits other than 1, 2 and 4 are ignored; 3 gives Shift plus Ctrl.
Qt::KeyboardModifiers qtModifiers(int shift) {
  Qt::KeyboardModifiers m;
  if (shift & vbShiftMask) m |= Qt::ShiftModifier;
  if (shift & vbCtrlMask) m |= Qt::ControlModifier;
  if (shift & vbAltMask) m |= Qt::AltModifier;
  return m;
}

}  // namespace zbt::ui
