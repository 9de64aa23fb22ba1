#pragma once
#include <QPointer>
#include <QList>
#include <QString>
#include <functional>

namespace forms {

class Form;

// Buttons, icons and answers of the message box, with the values the
// windows were written against.
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The parts of a `buttons` argument.
inline int MsgBoxButtons(int style) { return style & 0x0F; }
inline int MsgBoxIcon(int style) { return style & 0x70; }
inline int MsgBoxDefault(int style) { return style & 0x300; }
// The answers of a box's buttons, in their order, and the one its default
// button (the one Enter presses) gives.
QList<int> MsgBoxAnswers(int style);
int MsgBoxDefaultAnswer(int style);

// Shows a message and waits for the answer. An empty title shows the
// program's title.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = {});

// While one lives, the boxes shown belong to `form` (they come over it and
// hand the focus back to it): the work of a window's own menu, which the
// user took in that window whichever window the toolkit last took for the
// active one.
class BoxesBelongTo {
 public:
  explicit BoxesBelongTo(Form* form);
  ~BoxesBelongTo();
  BoxesBelongTo(const BoxesBelongTo&) = delete;
  BoxesBelongTo& operator=(const BoxesBelongTo&) = delete;

 private:
  QPointer<Form> previous_;
};

// A message that sends the user to a window takes them there when they
// wish: every OK-only box whose text holds `passage` ends with `question`
// and is answered Yes or No (No by Enter: the box comes while the user is
// at work, whose next Enter, a barcode reader's say, is not meant for it),
// and Yes runs `go` once the code that showed the box has returned to the
// event loop (so that the window it opens comes in front of the one that
// showed the box), with the window the box belonged to (the one the user
// was working in; nullptr when none). Whoever showed the box still gets
// the OK it asked for. An empty passage ends the link.
// `askedBefore`, when given, is asked first for every such box: it gives
// the text to show in its place, without the question, when the user was
// asked already about what the box tells (the box is then shown as it was
// asked for), or an empty text to ask.
void SetMessageLink(const QString& passage, const QString& question, std::function<void(Form* from)> go,
                    std::function<QString(const QString& prompt)> askedBefore = {});
// How many boxes have offered that link so far (readable from any thread).
quint64 MessageLinksOffered();

// Asks for a line of text; Cancel gives an empty text.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// The Save As dialog: what it proposes, and what the user chose.
struct SaveFileRequest {
  QString title;
  QString folder;    // the folder it opens in
  QString fileName;  // the name it proposes
  // File types as "description|pattern" pairs joined by "|":
  // "Bitmaps (*.bmp)|*.bmp|Gif (*.gif)|*.gif".
  QString filter;
  int filterIndex = 1;  // the type selected at first, 1 for the first
  bool confirmOverwrite = true;  // ask before replacing an existing file
};
struct SaveFileChoice {
  bool cancelled = true;
  QString path;         // the file chosen, with its folder
  int filterIndex = 0;  // the type chosen, 1 for the first
};
SaveFileChoice SaveFileName(const SaveFileRequest& request);

// The title of boxes that name none: "Balcora" unless the program sets
// another (the launcher is a program of its own).
QString AppTitle();
void SetAppTitle(const QString& title);

// Where boxes go. The program shows Qt dialogs; tests install a scripted
// seam that records the boxes and answers them. Titles arrive resolved.
class DialogSeam {
 public:
  virtual ~DialogSeam() = default;
  virtual int MsgBox(const QString& prompt, int buttons, const QString& title) = 0;
  virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
  // A seam that scripts no Save As answers it as cancelled.
  virtual SaveFileChoice SaveFileName(const SaveFileRequest&) { return {}; }
};

// Installs a seam and returns the one it replaces; nullptr puts the real
// dialogs back.
DialogSeam* SetDialogSeam(DialogSeam* seam);

}  // namespace forms
