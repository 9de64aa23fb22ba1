/*
 * Routes the program's message boxes, text prompts and Save As dialogs through a replaceable seam.
 * The free functions turn an empty title into the program title and pass the call to the installed
 * seam, or to the Qt-backed one when none is installed. The Qt implementation builds each box from
 * the style bits, maps the clicked button back to the result codes callers expect, and parents the
 * box to the window boxOwner picks. MsgBox also applies the message link: an OK-only box whose
 * text holds the passage becomes a Yes/No question, and Yes schedules the link's action. The owner
 * form, the seam and the link live in function-local statics that every call shares.
 */
#include "Dialogs.h"

#include "Form.h"
#include "Later.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <atomic>

namespace forms {

namespace {

QString& appTitle() {
  static QString title = QStringLiteral("Balcora");
  return title;
}

// A QPointer, so a form destroyed while a BoxesBelongTo still names it reads as null, and boxOwner
// falls through to the next choice.
QPointer<Form>& boxesOwner() {
  static QPointer<Form> owner;
  return owner;
}

// A box belongs to the window whose own work shows it (BoxesBelongTo), or
// to the window being opened when it asks or tells while it opens (so that
// the box lifts that window with it and hands the focus back to it as it
// closes), else to the active window.
QWidget* boxOwner() {
  // A hidden owner form is passed over, so a box does not come over a window the user cannot see.
  if (Form* f = boxesOwner(); f && f->isVisible()) return f;
  if (Form* f = OpeningForm()) return f;
  return QApplication::activeWindow();
}

// Qt's own dialogs with the Portuguese button texts set here, so they do
// not depend on a translation being installed.
class RealDialogs final : public DialogSeam {
 public:
  int MsgBox(const QString& prompt, int buttons, const QString& title) override {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Only the icon bits choose the icon; a style with no icon bits leaves NoIcon.
    switch (MsgBoxIcon(buttons)) {
      case vbCritical: icon = QMessageBox::Critical; break;
      case vbQuestion: icon = QMessageBox::Question; break;
      case vbExclamation: icon = QMessageBox::Warning; break;
      case vbInformation: icon = QMessageBox::Information; break;
      default: break;
    }
    QMessageBox box(icon, title, prompt, QMessageBox::NoButton, boxOwner());
    struct Choice {
      const char* text;
      int result;
      QMessageBox::ButtonRole role;
    };
    QList<Choice> choices;
    // Buttons are added in the order MsgBoxAnswers lists them, so an index into that list also
    // indexes pushButtons. An unknown button code falls back to a lone OK, as MsgBoxAnswers does.
    switch (MsgBoxButtons(buttons)) {
      case vbOKCancel: choices = {{"OK", vbOK, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}}; break;
      case vbAbortRetryIgnore:
        choices = {{"Anular", vbAbort, QMessageBox::RejectRole},
                   {"Repetir", vbRetry, QMessageBox::AcceptRole},
                   {"Ignorar", vbIgnore, QMessageBox::AcceptRole}};
        break;
      case vbYesNoCancel:
        choices = {{"Sim", vbYes, QMessageBox::YesRole}, {"Não", vbNo, QMessageBox::NoRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
      case vbYesNo: choices = {{"Sim", vbYes, QMessageBox::YesRole}, {"Não", vbNo, QMessageBox::NoRole}}; break;
      case vbRetryCancel: choices = {{"Repetir", vbRetry, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}}; break;
      default: choices = {{"OK", vbOK, QMessageBox::AcceptRole}}; break;
    }
    QList<QPushButton*> pushButtons;
    for (const Choice& c : choices) pushButtons << box.addButton(QString::fromUtf8(c.text), c.role);
    // Example: vbYesNoCancel | vbDefaultButton2 gives the answers {Yes, No, Cancel} and the
    // default answer No, at index 1, so "Não" becomes the default button. If the index is -1,
    // value() falls back to the first button.
    const int def = MsgBoxAnswers(buttons).indexOf(MsgBoxDefaultAnswer(buttons));
    box.setDefaultButton(pushButtons.value(def, pushButtons.first()));
    // Escape answers Cancel where there is one, OK on a lone OK.
    for (int i = 0; i < choices.size(); ++i)
      if (choices[i].result == vbCancel || (choices.size() == 1)) box.setEscapeButton(pushButtons[i]);
    box.exec();
    // When no listed button is reported as clicked, i is -1, and the fallback gives vbOK for a
    // lone-OK box and vbCancel otherwise.
    const int i = pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    if (i >= 0) return choices[i].result;
    return choices.size() == 1 ? vbOK : vbCancel;
  }

  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    QInputDialog dlg(boxOwner());
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancel gives an empty string, which looks the same as an accepted empty entry.
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.textValue();
  }

  SaveFileChoice SaveFileName(const SaveFileRequest& r) override {
    QStringList filters;
    // Example: "Bitmaps (*.bmp)|*.bmp|Gif (*.gif)|*.gif" splits into four parts. Only the
    // descriptions at even positions become name filters, because Qt reads the pattern from the
    // parentheses. A trailing part with no pair is dropped.
    const QStringList parts = r.filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
    QFileDialog dlg(QApplication::activeWindow(), r.title, r.folder);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(filters);
    // filterIndex counts from 1. A value out of range leaves Qt's own initial filter.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dlg.selectNameFilter(filters[r.filterIndex - 1]);
    dlg.selectFile(r.fileName);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    SaveFileChoice choice;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return choice;
    choice.cancelled = false;
    choice.path = QDir::toNativeSeparators(dlg.selectedFiles().first());
    // Turned back into a 1-based index. An unmatched filter gives indexOf -1, which becomes 0.
    choice.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return choice;
  }
};

RealDialogs& realDialogs() {
  static RealDialogs real;
  return real;
}

DialogSeam*& currentSeam() {
  static DialogSeam* seam = nullptr;
  return seam;
}

// Every entry point goes through here, so installing a seam redirects all of them at once.
DialogSeam& seam() { return currentSeam() ? *currentSeam() : realDialogs(); }

struct MessageLink {
  QString passage;
  QString question;
  std::function<void(Form*)> go;
  std::function<QString(const QString&)> askedBefore;
};

MessageLink& messageLink() {
  static MessageLink link;
  return link;
}

// Atomic, so another thread can read the count while MsgBox increments it.
std::atomic<quint64> linksOffered{0};

}  // namespace

// Keeps the previous owner and restores it on destruction, so nested scopes unwind back to the
// outer owner.
BoxesBelongTo::BoxesBelongTo(Form* form) : previous_(boxesOwner()) { boxesOwner() = form; }
BoxesBelongTo::~BoxesBelongTo() { boxesOwner() = previous_; }

QList<int> MsgBoxAnswers(int style) {
  switch (MsgBoxButtons(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

int MsgBoxDefaultAnswer(int style) {
  const QList<int> answers = MsgBoxAnswers(style);
  // Example: vbDefaultButton3 picks index 2. On a two-button style that index is past the end, and
  // value() falls back to the first answer.
  const int i = MsgBoxDefault(style) == vbDefaultButton3 ? 2 : MsgBoxDefault(style) == vbDefaultButton2 ? 1 : 0;
  return answers.value(i, answers.first());
}

QString AppTitle() { return appTitle(); }

SaveFileChoice SaveFileName(const SaveFileRequest& request) {
  SaveFileRequest r = request;
  if (r.title.isEmpty()) r.title = AppTitle();
  return seam().SaveFileName(r);
}
void SetAppTitle(const QString& title) { appTitle() = title; }

DialogSeam* SetDialogSeam(DialogSeam* s) {
  DialogSeam* previous = currentSeam();
  currentSeam() = s;
  return previous;
}

void SetMessageLink(const QString& passage, const QString& question, std::function<void(Form*)> go,
                    std::function<QString(const QString&)> askedBefore) {
  // Replaces the whole link, callbacks included. An empty passage makes MsgBox show every box
  // unchanged.
  messageLink() = {passage, question, std::move(go), std::move(askedBefore)};
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  const QString shownTitle = title.isEmpty() ? AppTitle() : title;
  const MessageLink& link = messageLink();
  // The box is shown as asked when the link has no passage or no action, when the box is not
  // OK-only, or when the text lacks the passage.
  if (link.passage.isEmpty() || !link.go || MsgBoxButtons(buttons) != vbOKOnly || !prompt.contains(link.passage))
    return seam().MsgBox(prompt, buttons, shownTitle);
  if (link.askedBefore) {
    // Copied before the call, so a callback that calls SetMessageLink does not destroy the
    // function object while it is running.
    const std::function<QString(const QString&)> askedBefore = link.askedBefore;
    if (const QString told = askedBefore(prompt); !told.isEmpty()) return seam().MsgBox(told, buttons, shownTitle);
  }
  const std::function<void(Form*)> go = link.go;
  // Taken now: as the box closes, a window manager may hand the focus to
  // another window for a moment.
  Form* owner = FormAtWork();
  ++linksOffered;
  // vbDefaultButton2 makes No the default. The caller's icon bits are kept.
  const int answer = seam().MsgBox(prompt + QStringLiteral("\n\n") + link.question,
                                   vbYesNo | vbDefaultButton2 | MsgBoxIcon(buttons), shownTitle);
  if (answer == vbYes) {
    // The owner is held by QPointer, so go receives nullptr if that form is destroyed before the
    // deferred call runs.
    const auto run = [go, from = QPointer<Form>(owner)] { go(from); };
    if (QCoreApplication* app = QCoreApplication::instance()) Later(app, 0, run);
    else run();
  }
  // Returns vbOK whatever the answer, so the caller sees the OK-only box it asked for.
  return vbOK;
}

quint64 MessageLinksOffered() { return linksOffered.load(); }

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return seam().InputBox(prompt, title.isEmpty() ? AppTitle() : title, defaultText);
}

}  // namespace forms
