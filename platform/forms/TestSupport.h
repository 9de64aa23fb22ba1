#pragma once
// Helpers for tests that drive windows as a user would. Header-only, so
// the program itself does not link Qt Test.
#include <QList>
#include <functional>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QHelpEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "Dialogs.h"

namespace forms {

// One box a window showed.
struct ShownBox {
  bool input = false;  // InputBox rather than MsgBox
  QString prompt;
  int buttons = vbOKOnly;  // MsgBoxButtons(style): vbOKOnly, vbYesNo, ...
  int icon = 0;            // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
  QString title;           // as shown: "Balcora" when the code gave none
  QString defaultText;     // InputBox
  int defaultAnswer = vbOK;  // what its default button (the one Enter presses) answers
};

// Answers message and input boxes from a queue while it lives, and records
// every box. A box with no answer queued (or whose text does not contain
// the expected words) is a failure: by default the running test fails at
// once; in RecordOnly mode it is only listed in Failures(). Answers still
// queued at the end are a failure too. An instance with nothing queued
// asserts that no box is shown.
class ScriptedDialogs final : public DialogSeam {
 public:
  enum Mode { FailTest, RecordOnly };

  explicit ScriptedDialogs(Mode mode = FailTest) : mode_(mode) { previous_ = SetDialogSeam(this); }
  ~ScriptedDialogs() override {
    SetDialogSeam(previous_);
    if (!queue_.isEmpty()) fail(QStringLiteral("%1 box(es) expected but not shown, the next: \"%2\"")
                                    .arg(queue_.size())
                                    .arg(queue_.head().contains));
    if (!saves_.isEmpty()) fail(QStringLiteral("%1 Save As dialog(s) expected but not shown").arg(saves_.size()));
  }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // The next MsgBox gets `result` (vbOK, vbYes, vbNo, ...); when `contains`
  // is given, its text must contain it.
  ScriptedDialogs& Answer(int result, const QString& contains = {}) {
    queue_.enqueue({false, result, {}, contains});
    return *this;
  }
  // The next InputBox gets `text` ("" is Cancel).
  ScriptedDialogs& AnswerInput(const QString& text, const QString& contains = {}) {
    queue_.enqueue({true, 0, text, contains});
    return *this;
  }
  // The next Save As dialog chooses `path` with the file type `filterIndex`.
  ScriptedDialogs& AnswerSaveFile(const QString& path, int filterIndex) {
    saves_.enqueue({false, path, filterIndex});
    return *this;
  }
  // The next Save As dialog is cancelled.
  ScriptedDialogs& CancelSaveFile() {
    saves_.enqueue({});
    return *this;
  }
  // The Save As dialogs shown, with what they proposed.
  const QList<SaveFileRequest>& SaveRequests() const { return saveRequests_; }

  // OK-only boxes that nothing was queued for are answered OK without a
  // failure (still recorded).
  ScriptedDialogs& AllowOkBoxes(bool allow = true) {
    allowOk_ = allow;
    return *this;
  }

  const QList<ShownBox>& Boxes() const { return boxes_; }
  QStringList Prompts() const {
    QStringList list;
    for (const ShownBox& b : boxes_) list << b.prompt;
    return list;
  }
  const QStringList& Failures() const { return failures_; }
  int Pending() const { return queue_.size(); }

  int MsgBox(const QString& prompt, int buttons, const QString& title) override {
    boxes_ << ShownBox{false, prompt, MsgBoxButtons(buttons), MsgBoxIcon(buttons), title, {}, MsgBoxDefaultAnswer(buttons)};
    if (queue_.isEmpty() || queue_.head().input) {
      if (allowOk_ && MsgBoxButtons(buttons) == vbOKOnly) return vbOK;
      fail(QStringLiteral("unexpected message box: \"%1\"").arg(prompt));
      switch (MsgBoxButtons(buttons)) {
        case vbOKOnly: return vbOK;
        case vbYesNo: return vbNo;
        default: return vbCancel;
      }
    }
    const Scripted s = queue_.dequeue();
    if (!s.contains.isEmpty() && !prompt.contains(s.contains))
      fail(QStringLiteral("message box \"%1\" shown where one with \"%2\" was expected").arg(prompt, s.contains));
    return s.result;
  }

  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    boxes_ << ShownBox{true, prompt, vbOKCancel, 0, title, defaultText};
    if (queue_.isEmpty() || !queue_.head().input) {
      fail(QStringLiteral("unexpected input box: \"%1\"").arg(prompt));
      return {};
    }
    const Scripted s = queue_.dequeue();
    if (!s.contains.isEmpty() && !prompt.contains(s.contains))
      fail(QStringLiteral("input box \"%1\" shown where one with \"%2\" was expected").arg(prompt, s.contains));
    return s.text;
  }

  SaveFileChoice SaveFileName(const SaveFileRequest& request) override {
    saveRequests_ << request;
    if (saves_.isEmpty()) {
      fail(QStringLiteral("unexpected Save As dialog proposing \"%1\"").arg(request.fileName));
      return {};
    }
    return saves_.dequeue();
  }

 private:
  struct Scripted {
    bool input;
    int result;
    QString text;
    QString contains;
  };
  void fail(const QString& message) {
    failures_ << message;
    if (mode_ == FailTest) QTest::qFail(qPrintable(message), __FILE__, __LINE__);
  }

  Mode mode_;
  DialogSeam* previous_ = nullptr;
  QQueue<Scripted> queue_;
  QList<ShownBox> boxes_;
  QQueue<SaveFileChoice> saves_;
  QList<SaveFileRequest> saveRequests_;
  QStringList failures_;
  bool allowOk_ = false;
};

namespace test {

// Types `text` into `w` one key event per character, carrying the
// character's text, so KeyPress handlers run; accented letters go as
// Qt::Key_unknown (QTest::keyClicks refuses them).
inline void TypeText(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    Qt::Key key = Qt::Key_unknown;
    const ushort c = ch.unicode();
    if (c == '\n' || c == '\r') key = Qt::Key_Return;
    else if (c == ' ') key = Qt::Key_Space;
    else if (c > 32 && c < 127) key = Qt::Key(QChar(c).toUpper().unicode());
    const QString t = key == Qt::Key_Return ? QStringLiteral("\r") : QString(ch);
    QTest::sendKeyEvent(QTest::Press, w, key, t, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, key, t, Qt::NoModifier);
  }
}

// The tool tip that resting the mouse on a cell of the view shows, "" for
// none.
inline QString CellTip(QAbstractItemView* view, const QModelIndex& index) {
  const QPoint at = view->visualRect(index).center();
  QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Runs `drive` on a modal dialog of kind `Dialog` (a QFileDialog, say)
// once one is up, for a call that shows it and waits: arm this first, then
// make the call. `drive` must close the dialog, or the call never returns.
//
// The dialog is driven as a user meets it: on the screen and the active
// window, its keyboard focus where the dialog put it. Until then a dialog
// acts otherwise (Qt's file dialog rewrites a typed name from its list
// when the name field does not have the focus), and when that moment comes
// depends on the machine's load and on what earlier windows left behind.
// A check that fails inside `drive` closes the dialog, so the test ends
// with its failure rather than waiting on a dialog nobody closes.
template <typename Dialog>
void WhenShown(std::function<void(Dialog*)> drive) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, drive] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible() && d->isActiveWindow()) {
        timer->stop();
        timer->deleteLater();
        QPointer<Dialog> dialog(d);
        drive(d);
        if (QTest::currentTestFailed() && dialog && dialog->isVisible()) dialog->reject();
        return;
      }
  });
  timer->start();
}

// Runs the event loop until it has nothing left to do at once and
// `settled` holds: every event and queued call posted, those they post in
// turn, the window system's events and the timers due are handled, and the
// loop would wait. The end of a check that something does NOT happen once
// a window has settled (a row loaded, the cursor moved), `settled` saying
// what else must be over first (a grid still counting its rows, say).
// False when that moment does not come within `timeoutMs`.
inline bool WaitUntilIdle(const std::function<bool()>& settled = [] { return true; }, int timeoutMs = 120000) {
  // Counts the events delivered to anything but its own nudges.
  struct Counter : QObject {
    int seen = 0;
    bool eventFilter(QObject* o, QEvent*) override {
      if (o != this) ++seen;
      return false;
    }
  } counter;
  QEventLoop loop;
  bool idle = false;
  qApp->installEventFilter(&counter);
  // The loop is about to wait: idle when nothing was delivered since it
  // last came here. Otherwise it is woken at once to look again: the
  // window system's events are handled only after a wake, and count too.
  const auto watch =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (counter.seen == 0 && settled()) {
          idle = true;
          loop.quit();
          return;
        }
        if (counter.seen == 0) return;  // waits for what `settled` waits on
        counter.seen = 0;
        QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
      });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  limit.start(timeoutMs);
  counter.seen = 1;  // looks twice at least, the window system's events queued before this in between
  loop.exec();
  QObject::disconnect(watch);
  qApp->removeEventFilter(&counter);
  QCoreApplication::removePostedEvents(&counter);
  return idle;
}
}  // namespace test
}  // namespace forms
