#include "Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

namespace {

QString& appTitle() {
  static QString title = QStringLiteral("Balcora");
  return title;
}

// Qt's own dialogs with the Portuguese button texts set here, so they do
// not depend on a translation being installed.
class RealDialogs final : public DialogSeam {
 public:
  int MsgBox(const QString& prompt, int buttons, const QString& title) override {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (MsgBoxIcon(buttons)) {
      case vbCritical: icon = QMessageBox::Critical; break;
      case vbQuestion: icon = QMessageBox::Question; break;
      case vbExclamation: icon = QMessageBox::Warning; break;
      case vbInformation: icon = QMessageBox::Information; break;
      default: break;
    }
    QMessageBox box(icon, title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
    struct Choice {
      const char* text;
      int result;
      QMessageBox::ButtonRole role;
    };
    QList<Choice> choices;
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
    const int def = MsgBoxDefault(buttons) == vbDefaultButton3 ? 2 : MsgBoxDefault(buttons) == vbDefaultButton2 ? 1 : 0;
    box.setDefaultButton(pushButtons.value(def, pushButtons.first()));
    // Escape answers Cancel where there is one, OK on a lone OK.
    for (int i = 0; i < choices.size(); ++i)
      if (choices[i].result == vbCancel || (choices.size() == 1)) box.setEscapeButton(pushButtons[i]);
    box.exec();
    const int i = pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    if (i >= 0) return choices[i].result;
    return choices.size() == 1 ? vbOK : vbCancel;
  }

  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.textValue();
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

DialogSeam& seam() { return currentSeam() ? *currentSeam() : realDialogs(); }

}  // namespace

QString AppTitle() { return appTitle(); }
void SetAppTitle(const QString& title) { appTitle() = title; }

DialogSeam* SetDialogSeam(DialogSeam* s) {
  DialogSeam* previous = currentSeam();
  currentSeam() = s;
  return previous;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
  return seam().MsgBox(prompt, buttons, title.isEmpty() ? AppTitle() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return seam().InputBox(prompt, title.isEmpty() ? AppTitle() : title, defaultText);
}

}  // namespace forms
