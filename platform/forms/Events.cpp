/*
 * Attaches key and focus handlers to controls and runs the focus handlers in one order, whether
 * the focus is moved by code or by the user. Each control gets a single Hooks child object, found
 * again by its object name, which filters the control's events. Key presses are turned into key
 * codes and characters and handed to the handlers, which may swallow the key, pass it on, or
 * replace it with another character. Focus is tracked per top-level window in a shared map.
 * SetFocus and the FocusIn filter both run the previous control's lost-focus handlers before the
 * new control's got-focus handlers, and they stop if a handler moved the focus elsewhere.
 */
#include "Events.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>

namespace forms {

namespace {

// The control of each window that last got the focus as the handlers see
// it. Qt delivers no focus events to a window that is not active, so code
// moves are tracked here and Qt's own events only fill the gaps.
QHash<QWidget*, QPointer<QWidget>>& focusOf() {
  static QHash<QWidget*, QPointer<QWidget>> map;
  return map;
}

class Hooks;
Hooks* hooksOf(QWidget* w);

class Hooks : public QObject {
 public:
  // Parented to the control, so it is destroyed along with it.
  explicit Hooks(QWidget* control) : QObject(control), control_(control) {
    setObjectName(QStringLiteral("forms_hooks"));
    // An editable combo box keeps the focus itself and hands keys to its
    // line edit directly, so filtering the control sees every key.
    control->installEventFilter(this);
  }

  // Handlers take the key by reference: setting it to 0 swallows the key, and keyPress handlers
  // may also change the character.
  QList<std::function<void(int&)>> keyPress;
  QList<std::function<void(int&, int)>> keyDown;
  QList<std::function<void()>> gotFocus;
  QList<std::function<void()>> lostFocus;

  // Iterates over a copy, so a handler that registers another handler does not disturb the loop.
  void runGot() {
    const auto handlers = gotFocus;
    for (const auto& h : handlers) h();
  }
  void runLost() {
    const auto handlers = lostFocus;
    for (const auto& h : handlers) h();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress: return keyEvent(watched, static_cast<QKeyEvent*>(e));
      case QEvent::FocusIn:
        if (watched == control_) focusIn(static_cast<QFocusEvent*>(e));
        break;
      case QEvent::FocusOut:
        if (watched == control_) focusOut(static_cast<QFocusEvent*>(e));
        break;
      default: break;
    }
    return false;
  }

 private:
  bool keyEvent(QObject* watched, QKeyEvent* e) {
    // resending_ lets the replacement event sent below reach the control without running the
    // handlers again. Key events for other watched objects are left alone.
    if (resending_ || watched != control_) return false;
    if (!keyDown.isEmpty()) {
      const int shift = (e->modifiers() & Qt::ShiftModifier ? vbShiftMask : 0) |
                        (e->modifiers() & Qt::ControlModifier ? vbCtrlMask : 0) |
                        (e->modifiers() & Qt::AltModifier ? vbAltMask : 0);
      int code = KeyCodeOf(e->key(), e->modifiers());
      if (code != 0) {
        const auto handlers = keyDown;
        for (const auto& h : handlers) h(code, shift);
        // A keyDown handler that zeroes the code consumes the event, and the keyPress handlers
        // never see it.
        if (code == 0) return true;
      }
    }
    if (keyPress.isEmpty()) return false;
    int ascii = asciiOf(e);
    if (ascii == 0) return false;
    const int typed = ascii;
    const auto handlers = keyPress;
    for (const auto& h : handlers) h(ascii);
    if (ascii == 0) return true;
    // The character came back unchanged, so the original event goes on to the control.
    if (ascii == typed) return false;
    // Another character: the control gets that one instead.
    const QChar ch(ascii);
    // Example: a handler that turns 'a' (97) into 'A' (65) produces a KeyPress with key Qt::Key_A
    // and text "A". Ctrl and Alt are removed so the control takes it as plain typing.
    int key = Qt::Key_unknown;
    if (ascii == 13) key = Qt::Key_Return;
    else if (ascii == 8) key = Qt::Key_Backspace;
    else if (ascii == 27) key = Qt::Key_Escape;
    else if (ascii > 32 && ascii < 127) key = QChar(ascii).toUpper().unicode();
    else if (ascii == 32) key = Qt::Key_Space;
    QKeyEvent replaced(QEvent::KeyPress, key, e->modifiers() & ~(Qt::ControlModifier | Qt::AltModifier), QString(ch));
    resending_ = true;
    QCoreApplication::sendEvent(watched, &replaced);
    resending_ = false;
    return true;
  }

  // Tab and Backtab give 0, so focus navigation never reaches keyPress handlers. Other control
  // characters, DEL, and text that is not exactly one character also give 0.
  static int asciiOf(const QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: return 13;
      case Qt::Key_Backspace: return 8;
      case Qt::Key_Escape: return 27;
      case Qt::Key_Tab:
      case Qt::Key_Backtab: return 0;
      default: break;
    }
    const QString text = e->text();
    if (text.size() != 1) return 0;
    const ushort c = text[0].unicode();
    return c >= 32 && c != 127 ? c : 0;
  }

  void focusIn(QFocusEvent* e) {
    QWidget* window = control_->window();
    // Already recorded as focused, so the handlers do not run a second time for the same move.
    if (focusOf().value(window) == control_) return;  // already told (a code move, a return from a box)
    Q_UNUSED(e);
    QPointer<QWidget> previous = focusOf().value(window);
    // Cleared before the lost-focus handlers run, so a handler that calls SetFocus records its own
    // target, and the check below sees it.
    focusOf()[window] = nullptr;
    if (previous)
      if (Hooks* h = hooksOf(previous)) h->runLost();
    if (focusOf().value(window)) return;  // the handler moved the focus on
    focusOf()[window] = control_;
    runGot();
  }

  void focusOut(QFocusEvent* e) {
    // Leaving for a box or another window keeps the control focused.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    QWidget* window = control_->window();
    // Only the control recorded as focused runs its lost-focus handlers; a move already recorded
    // elsewhere has cleared the entry.
    if (focusOf().value(window) != control_) return;
    focusOf()[window] = nullptr;
    runLost();
  }

  QWidget* control_;
  bool resending_ = false;
};

// Linear search of the control's children for the object name set in the Hooks constructor.
Hooks* hooksOf(QWidget* w) {
  for (QObject* o : w->children())
    if (o->objectName() == QLatin1String("forms_hooks")) return static_cast<Hooks*>(o);
  return nullptr;
}

// Creates the Hooks on first registration, so each control has at most one.
Hooks& hooks(QWidget* w) {
  Q_ASSERT(w);
  if (Hooks* h = hooksOf(w)) return *h;
  return *new Hooks(w);
}

}  // namespace

void OnKeyPress(QWidget* control, std::function<void(int&)> handler) { hooks(control).keyPress << std::move(handler); }
void OnKeyDown(QWidget* control, std::function<void(int&, int)> handler) { hooks(control).keyDown << std::move(handler); }
void OnGotFocus(QWidget* control, std::function<void()> handler) { hooks(control).gotFocus << std::move(handler); }
void OnLostFocus(QWidget* control, std::function<void()> handler) { hooks(control).lostFocus << std::move(handler); }

void SetFocus(QWidget* control) {
  if (!control) return;
  QWidget* window = control->window();
  QPointer<QWidget> target = control;
  QPointer<QWidget> previous = focusOf().value(window);
  // Handlers run only for a real change. Focusing the control already recorded just calls Qt.
  if (previous != control) {
    focusOf()[window] = nullptr;
    if (previous)
      if (Hooks* h = hooksOf(previous)) h->runLost();
    if (!target || focusOf().value(window)) return;  // the LostFocus handler moved the focus elsewhere
    focusOf()[window] = control;
    if (Hooks* h = hooksOf(control)) h->runGot();
    // A got-focus handler moved the focus or destroyed the control; Qt's setFocus is skipped so
    // the handler's choice stands.
    if (!target || focusOf().value(window) != control) return;
  }
  control->setFocus(Qt::OtherFocusReason);
}

// Letters and top-row digits are returned as their Qt value, which equals their ASCII code. Keypad
// digits map into the numpad range, and F1 to F12 are offsets from vbKeyF1. Keys not listed give
// 0, which keyEvent treats as no key-down.
int KeyCodeOf(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return (modifiers & Qt::KeypadModifier) ? vbKeyNumpad0 + (key - Qt::Key_0) : key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return vbKeyF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Asterisk: return vbKeyMultiply;
    case Qt::Key_Plus: return (modifiers & Qt::KeypadModifier) ? vbKeyAdd : 187;
    case Qt::Key_Minus: return (modifiers & Qt::KeypadModifier) ? vbKeySubtract : 189;
    case Qt::Key_Slash: return (modifiers & Qt::KeypadModifier) ? vbKeyDivide : 191;
    case Qt::Key_Comma: return (modifiers & Qt::KeypadModifier) ? vbKeyDecimal : 188;
    case Qt::Key_Period: return (modifiers & Qt::KeypadModifier) ? vbKeyDecimal : 190;
    default: return 0;
  }
}

namespace detail {
// Keys are raw pointers, so an entry left behind after its window is gone could match a new window
// at the same address.
void ForgetFocus(QWidget* window) { focusOf().remove(window); }
}  // namespace detail

}  // namespace forms
