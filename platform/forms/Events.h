#pragma once
#include <QWidget>
#include <functional>

namespace forms {

// Key codes of KeyDown, as the windows compare them.
enum KeyCode : int {
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyReturn = 13,
  vbKeyShift = 16,
  vbKeyControl = 17,
  vbKeyMenu = 18,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeyInsert = 45,
  vbKeyDelete = 46,
  vbKeyNumpad0 = 96,
  vbKeyMultiply = 106,
  vbKeyAdd = 107,
  vbKeySubtract = 109,
  vbKeyDecimal = 110,
  vbKeyDivide = 111,
  vbKeyF1 = 112,
  vbKeyF12 = 123,
};
// The Shift argument of KeyDown.
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// A typed character reaches the handler as its code (13 Enter, 8
// Backspace, 27 Escape); setting KeyAscii to 0 drops the key, changing it
// types that character instead.
void OnKeyPress(QWidget* control, std::function<void(int& KeyAscii)> handler);

// Every key pressed, before KeyPress; KeyCode = 0 drops the key.
void OnKeyDown(QWidget* control, std::function<void(int& KeyCode, int Shift)> handler);

// Focus moving between controls of one window. Moving to a message box or
// to another window does not count.
void OnGotFocus(QWidget* control, std::function<void()> handler);
void OnLostFocus(QWidget* control, std::function<void()> handler);

// Moves the focus from code. The LostFocus of the control left and the
// GotFocus of `control` run now, whether or not the window is active.
void SetFocus(QWidget* control);

// The KeyDown code of a Qt key (0 for keys the windows never test).
int KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);

namespace detail {
// The window's controls are going away: it has no focused control now.
void ForgetFocus(QWidget* window);
}  // namespace detail

}  // namespace forms
