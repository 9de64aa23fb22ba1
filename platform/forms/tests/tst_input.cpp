/*
 * Drives FPreco, a form with three line edits, through keystrokes, focus moves and message boxes,
 * and checks what its handlers log and what the boxes end up holding. Keys typed into TPreco and
 * TCodigo pass through their KeyDown and KeyPress handlers, which may change or zero the key
 * before the box sees it. Focus moves made with forms::SetFocus must run LostFocus and GotFocus
 * even on a window never shown. ScriptedDialogs answers MsgBox and InputBox from a queue and
 * records each box, and the last test answers a real box instead.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Form.h"
#include "platform/forms/TestSupport.h"
#include "platform/forms/Width.h"

namespace {

// A price box that turns "." into ",", a code box that takes digits only,
// and a name box that must not be left empty.
class FPreco : public forms::Form {
 public:
  // Each box gets its object name in CreateControls, which is how the data-driven test finds it
  // with findChild.
  QLineEdit* TPreco = nullptr;
  QLineEdit* TCodigo = nullptr;
  QLineEdit* TNome = nullptr;
  // Every handler appends here, and tests compare the whole list, so the order of entries is part
  // of what they check.
  QStringList log;
  // Off by default, so TNome's LostFocus only complains in the test that sets it.
  bool exigeNome = false;

 protected:
  void CreateControls() override {
    auto* l = new QVBoxLayout(this);
    // Pairs each member's address with its object name, so one loop makes, names and lays out all
    // three boxes.
    for (auto [box, name] : {std::pair{&TPreco, "TPreco"}, std::pair{&TCodigo, "TCodigo"}, std::pair{&TNome, "TNome"}}) {
      *box = new QLineEdit(this);
      (*box)->setObjectName(QString::fromLatin1(name));
      l->addWidget(*box);
    }
    // KeyAscii is passed by reference, and the value left in it is what the box receives. The log
    // line is written before the change, so typing "." logs 46, not 44.
    forms::OnKeyPress(TPreco, [this](int& KeyAscii) {
      log << QStringLiteral("KeyPress %1").arg(KeyAscii);
      if (KeyAscii == '.') KeyAscii = ',';
    });
    forms::OnKeyPress(TCodigo, [](int& KeyAscii) {
      // Zero drops the key, and 8 (Backspace) is let through so the user can still erase. For
      // "7a8-9é" only 7, 8 and 9 reach the box.
      if (KeyAscii != 8 && (KeyAscii < '0' || KeyAscii > '9')) KeyAscii = 0;
    });
    // Setting KeyCode to 0 swallows Delete before the box acts on it.
    forms::OnKeyDown(TCodigo, [this](int& KeyCode, int Shift) {
      log << QStringLiteral("KeyDown %1 %2").arg(KeyCode).arg(Shift);
      if (KeyCode == forms::vbKeyDelete) KeyCode = 0;
    });
    forms::OnGotFocus(TPreco, [this] { log << "TPreco:GotFocus"; });
    forms::OnLostFocus(TPreco, [this] { log << "TPreco:LostFocus"; });
    forms::OnGotFocus(TCodigo, [this] { log << "TCodigo:GotFocus"; });
    forms::OnGotFocus(TNome, [this] { log << "TNome:GotFocus"; });
    // With exigeNome set and the name empty, this shows a critical box and pulls the focus back,
    // so the move away from TNome does not stick.
    forms::OnLostFocus(TNome, [this] {
      log << "TNome:LostFocus";
      if (exigeNome && TNome->text().isEmpty()) {
        forms::MsgBox(QStringLiteral("Digite o nome!!!"), forms::vbCritical);
        forms::SetFocus(TNome);
      }
    });
  }
};

}  // namespace

class TstInput : public QObject {
  Q_OBJECT
 private slots:
  // Runs after every test function and every data row. The tests that compare the whole log count
  // on the next forms::Get starting from an empty log.
  void cleanup() { forms::DestroyAll(); }

  void keyPressChangesOrDropsTheTypedKey_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ponto vira vírgula") << "TPreco" << "12.50" << "12,50";
    QTest::newRow("acentos passam") << "TPreco" << "Promoção ç" << "Promoção ç";
    QTest::newRow("só dígitos") << "TCodigo" << "7a8-9é" << "789";
  }
  void keyPressChangesOrDropsTheTypedKey() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto* edit = forms::Get<FPreco>().findChild<QLineEdit*>(box);
    // Each character goes in as a key event, so the KeyPress handlers see it, which setText would
    // bypass.
    forms::test::TypeText(edit, typed);
    QCOMPARE(edit->text(), shown);
  }

  void keyPressGetsControlCharacters() {
    FPreco& f = forms::Get<FPreco>();
    // Logs 49 and 46. The '.' reaches the box as ',', so the text is "1,".
    forms::test::TypeText(f.TPreco, QStringLiteral("1."));
    // Backspace and Return do produce characters, 8 and 13, so KeyPress sees them. Backspace
    // erases the ',' and leaves "1".
    QTest::keyClick(f.TPreco, Qt::Key_Backspace);
    QTest::keyClick(f.TPreco, Qt::Key_Return);
    QTest::keyClick(f.TPreco, Qt::Key_Left);  // no character: no KeyPress
    QCOMPARE(f.log, (QStringList{"KeyPress 49", "KeyPress 46", "KeyPress 8", "KeyPress 13"}));
    QCOMPARE(f.TPreco->text(), QStringLiteral("1"));
  }

  void keyDownSeesCodesAndCanDropAKey() {
    FPreco& f = forms::Get<FPreco>();
    f.TCodigo->setText(QStringLiteral("123"));
    f.TCodigo->setCursorPosition(0);
    // The cursor is before '1', so an unfiltered Delete would leave "23". KeyDown zeroes it and
    // the text stays "123".
    QTest::keyClick(f.TCodigo, Qt::Key_Delete);
    QCOMPARE(f.TCodigo->text(), QStringLiteral("123"));
    // F2 is expected as 113 and A as 65, each with its modifier mask: 1 for Shift, 2 for Control.
    QTest::keyClick(f.TCodigo, Qt::Key_F2, Qt::ShiftModifier);
    QTest::keyClick(f.TCodigo, Qt::Key_A, Qt::ControlModifier);
    // The modifier keys themselves go down first, as they do on a keyboard.
    QCOMPARE(f.log, (QStringList{"KeyDown 46 0", "KeyDown 16 1", "KeyDown 113 1", "KeyDown 17 2", "KeyDown 65 2"}));
  }

  void codeFocusMovesRunLostAndGotFocus() {
    FPreco& f = forms::Get<FPreco>();  // loaded, never shown: Qt sends no focus events
    forms::SetFocus(f.TPreco);
    forms::SetFocus(f.TPreco);  // already there: nothing
    forms::SetFocus(f.TCodigo);
    QCOMPARE(f.log, (QStringList{"TPreco:GotFocus", "TPreco:LostFocus", "TCodigo:GotFocus"}));
  }

  void lostFocusCanKeepTheFocus() {
    FPreco& f = forms::Show<FPreco>();
    // Waits up to a minute for the window to become active, since Qt only sends focus events once
    // it is.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&f), 60000);
    QCOMPARE(f.log, QStringList{"TPreco:GotFocus"});  // the first control, as the window opens
    f.log.clear();
    f.exigeNome = true;
    // Leaving TPreco logs TPreco:LostFocus and TNome:GotFocus while the name is still empty.
    forms::SetFocus(f.TNome);
    {
      // Scoped to the block, so the scripted answer covers only the box raised on leaving TNome.
      forms::ScriptedDialogs dialogs;
      // Queues an OK for a box whose text contains "nome", which the box from TNome's LostFocus
      // does.
      dialogs.Answer(forms::vbOK, QStringLiteral("nome"));
      // TNome's LostFocus shows the box and sets the focus back, so TPreco never logs GotFocus and
      // TNome logs it a second time.
      forms::SetFocus(f.TPreco);
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(f.log, (QStringList{"TPreco:LostFocus", "TNome:GotFocus", "TNome:LostFocus", "TNome:GotFocus"}));
    QCOMPARE(QApplication::focusWidget(), f.TNome);

    // The user moves on (a real focus change) once the name is typed.
    f.log.clear();
    f.TNome->setText(QStringLiteral("Ana"));
    // A Qt focus change rather than forms::SetFocus, so the handlers must also run from Qt's own
    // focus events.
    f.TPreco->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.log, (QStringList{"TNome:LostFocus", "TPreco:GotFocus"}));
  }

  void scriptedBoxesAreRecordedAndAnswered() {
    forms::ScriptedDialogs dialogs;
    // Answers are used in order: Cancel for the message box, "42" for an input box whose prompt
    // contains "Quantidade", then an empty input. Each call returns the script, so the calls
    // chain.
    dialogs.Answer(forms::vbCancel).AnswerInput(QStringLiteral("42"), QStringLiteral("Quantidade")).AnswerInput({});
    // The style adds buttons and icon together, and the record keeps them apart, as the checks on
    // box 0 show.
    QCOMPARE(forms::MsgBox(QStringLiteral("Confirma?"), forms::vbOKCancel + forms::vbExclamation, QStringLiteral("Caixa")),
             int(forms::vbCancel));
    QCOMPARE(forms::InputBox(QStringLiteral("Quantidade:"), {}, QStringLiteral("1")), QStringLiteral("42"));
    QCOMPARE(forms::InputBox(QStringLiteral("Senha:")), QString());
    QCOMPARE(dialogs.Boxes().size(), 3);
    QCOMPARE(dialogs.Boxes()[0].title, QStringLiteral("Caixa"));
    QCOMPARE(dialogs.Boxes()[0].icon, int(forms::vbExclamation));
    QCOMPARE(dialogs.Boxes()[0].buttons, int(forms::vbOKCancel));
    QVERIFY(dialogs.Boxes()[1].input);
    // The input box was given no title, yet the record holds the application's title.
    QCOMPARE(dialogs.Boxes()[1].title, QStringLiteral("Balcora"));
    QCOMPARE(dialogs.Boxes()[1].defaultText, QStringLiteral("1"));
  }

  void scriptedSeamCatchesUnexpectedBoxes() {
    // In RecordOnly mode, boxes that do not match the script are still answered, and each mismatch
    // is listed in Failures().
    forms::ScriptedDialogs dialogs(forms::ScriptedDialogs::RecordOnly);
    // With nothing queued, a Yes/No box gets No and adds the first failure.
    QCOMPARE(forms::MsgBox(QStringLiteral("Excluir?"), forms::vbYesNo), int(forms::vbNo));  // nothing queued
    dialogs.Answer(forms::vbYes, QStringLiteral("Salvo"));
    // The queued answer expects "Salvo" in the text, so this box is the second failure. The answer
    // is used up, since Pending() is 1 below with only the OK queued after it.
    forms::MsgBox(QStringLiteral("Erro ao gravar!!!"), forms::vbCritical);  // not the box expected
    dialogs.Answer(forms::vbOK);
    // An input box meets a queued message-box answer: it returns an empty string, adds the third
    // failure and leaves that answer queued.
    QCOMPARE(forms::InputBox(QStringLiteral("Código:")), QString());  // a message box was queued, not an input
    QCOMPARE(dialogs.Failures().size(), 3);
    QVERIFY(dialogs.Failures()[0].contains("Excluir?"));
    QVERIFY(dialogs.Failures()[1].contains("Salvo"));
    QCOMPARE(dialogs.Pending(), 1);
    forms::MsgBox(QStringLiteral("ok"));  // the queued answer is used up
    QCOMPARE(dialogs.Pending(), 0);

    forms::ScriptedDialogs lenient(forms::ScriptedDialogs::RecordOnly);
    // Plain OK boxes with nothing queued get vbOK without a failure, but the Yes/No box below
    // still counts as one.
    lenient.AllowOkBoxes();
    QCOMPARE(forms::MsgBox(QStringLiteral("Salvo com Sucesso!!!")), int(forms::vbOK));
    forms::MsgBox(QStringLiteral("Sair?"), forms::vbYesNo);
    QCOMPARE(lenient.Failures().size(), 1);
  }

  // A box held to a column's width takes what fits, on whole characters.
  void aWidthLimitKeepsWholeCharacters_data() {
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("inserido");
    QTest::addColumn<QString>("depois");
    const QString emoji = QString::fromUtf8("😀");
    // The emoji is two UTF-16 units. 4 + 2 = 6 exceeds 5, so it is refused whole rather than
    // split.
    QTest::newRow("emoji, one unit left") << 5 << "abcd" << 4 << emoji << "abcd";
    QTest::newRow("emoji fits") << 5 << "abc" << 3 << emoji << "abc" + emoji;
    // From the paste only "ab" fits width 3. The emoji would make 4, so the insertion stops there
    // and "cd" is dropped too.
    QTest::newRow("paste cut before the emoji") << 3 << "" << 0 << "ab" + emoji + "cd" << "ab";
    // "ab" plus two emoji would be 6 units. One emoji fits at the cursor, giving a, emoji, b at 5.
    QTest::newRow("in the middle") << 5 << "ab" << 1 << emoji + emoji << "a" + emoji + "b";
    // An e with its combining accent is one character of two units. 4 + 2 exceeds 5, so neither
    // part is kept.
    QTest::newRow("letter with its accent") << 5 << "abcd" << 4 << QString::fromUtf8("e\u0301") << "abcd";
    // A flag is two regional indicators, four units. 3 + 4 exceeds 6, so it is dropped whole.
    QTest::newRow("flag") << 6 << "abc" << 3 << QString::fromUtf8("🇧🇷") << "abc";
    QTest::newRow("plain text") << 4 << "ab" << 2 << "cdef" << "abcd";
  }
  void aWidthLimitKeepsWholeCharacters() {
    QFETCH(int, largura);
    QFETCH(QString, antes);
    QFETCH(int, cursor);
    QFETCH(QString, inserido);
    QLineEdit box;
    forms::LimitWidth(&box, largura);
    box.setText(antes);
    box.setCursorPosition(cursor);
    box.insert(inserido);
    QTEST(box.text(), "depois");
    // typed as one key, as a keyboard or an emoji picker sends it
    box.setText(antes);
    box.setCursorPosition(cursor);
    QTest::sendKeyEvent(QTest::Press, &box, Qt::Key_unknown, inserido, Qt::NoModifier);
    QTEST(box.text(), "depois");
    // set from code
    box.setText(antes.left(cursor) + inserido + antes.mid(cursor));
    QVERIFY(box.text().size() <= largura);
    QVERIFY(!box.text().isEmpty() && !box.text().back().isHighSurrogate());
  }

  void realBoxesHavePortugueseButtons() {
    QStringList texts;
    QString title;
    // The zero-delay timer fires once MsgBox's modal box runs its own event loop, so the box is
    // there to inspect and answer.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      title = box->windowTitle();
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("Não")) b->click();
    });
    QCOMPARE(forms::MsgBox(QStringLiteral("Continuar?"), forms::vbYesNoCancel), int(forms::vbNo));
    // Sorted so the check does not depend on the order the box lays out its buttons.
    texts.sort();
    QCOMPARE(texts, (QStringList{"Cancelar", "Não", "Sim"}));
    QCOMPARE(title, QStringLiteral("Balcora"));
  }
};

// QTEST_MAIN makes a QApplication, which the widgets and the real message box need.
QTEST_MAIN(TstInput)
#include "tst_input.moc"
