#pragma once
// The key codes the original windows tested in their key events (the
// platform's virtual-key codes: vbKeyReturn 13, vbKeyF2 113...) and their Qt
// keys. Every translation between the two goes through here.
#include <QString>
#include <Qt>

namespace zbt::ui {

namespace vbKey {
inline constexpr int Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
                     Capital = 20, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
                     Left = 37, Up = 38, Right = 39, Down = 40, Print = 42, Snapshot = 44, Insert = 45, Delete = 46,
                     Help = 47, Key0 = 48, A = 65, Numpad0 = 96, Multiply = 106, Add = 107, Separator = 108,
                     Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, NumLock = 144, ScrollLock = 145;
}  // namespace vbKey

// The Shift argument of the original key events: 1 Shift, 2 Ctrl, 4 Alt, added up.
inline constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

// The original key code of a Qt key (the keypad modifier tells the number-pad keys); 0 when it has none.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The Qt key of an original key code, with the keypad modifier for number-pad keys; Qt::Key_unknown when none.
int qtKeyOf(int vbKeyCode, Qt::KeyboardModifiers* modifiers = nullptr);

int vbShift(Qt::KeyboardModifiers modifiers);

// The character code of a key press as the original key-press events gave it
// (KeyAscii: the character in the code page, "Ñ" is 209, Enter 13); 0 for none.
int vbKeyAscii(const QString& typed);
// The character a KeyAscii code stands for ("" for 0).
QString charOfKeyAscii(int keyAscii);
Qt::KeyboardModifiers qtModifiers(int vbShift);

}  // namespace zbt::ui
