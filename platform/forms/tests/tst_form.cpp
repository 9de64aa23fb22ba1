#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Form.h"
#include "platform/forms/Later.h"
#include "platform/forms/TestSupport.h"

namespace {

QStringList events;  // what the windows' hooks did, in order

template <char Name>
class FJanela : public forms::Form {
 public:
  QLineEdit* Text1 = nullptr;
  QPushButton* CSair = nullptr;
  int Aberturas = 0;    // a window variable: survives unloads
  int CancelaSaida = 0;  // what Form_Unload answers

 protected:
  void CreateControls() override {
    auto* l = new QVBoxLayout(this);
    Text1 = new QLineEdit(QStringLiteral("inicial"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    CSair = new QPushButton(QStringLiteral("&Sair"), this);
    CSair->setObjectName(QStringLiteral("CSair"));
    l->addWidget(Text1);
    l->addWidget(CSair);
    connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  }
  void Form_Load() override {
    ++Aberturas;
    events << QStringLiteral("%1:Load").arg(Name);
  }
  void Form_Activate() override { events << QStringLiteral("%1:Activate").arg(Name); }
  void Form_Deactivate() override { events << QStringLiteral("%1:Deactivate").arg(Name); }
  void Form_Unload(int& Cancel) override {
    events << QStringLiteral("%1:Unload").arg(Name);
    Cancel = CancelaSaida;
  }
  void CSair_Click() {
    if (forms::MsgBox(QStringLiteral("Deseja sair?"), forms::vbYesNo + forms::vbQuestion) == forms::vbYes) Unload();
  }
};
using FA = FJanela<'A'>;
using FB = FJanela<'B'>;

// A window that fills the screen, with a fixed border and only a close box.
class FCheia : public FJanela<'C'> {
 public:
  FCheia() {
    forms::WindowStyle style;
    style.border = forms::vbFixedSingle;
    style.state = forms::vbMaximized;
    style.minButton = false;
    style.maxButton = false;
    SetWindowStyle(style);
  }
};

// A borderless window without a task bar button, centred.
class FSemBorda : public FJanela<'D'> {
 public:
  FSemBorda() {
    SetWindowStyle({.border = forms::vbBSNone, .showInTaskbar = false, .centred = true});
    resize(300, 200);
  }
};

// Centred windows that take their size from their layout, with and
// without a title bar.
class FMeio : public FJanela<'E'> {
 public:
  FMeio() { SetWindowStyle({.centred = true}); }
};
class FMeioSemBorda : public FJanela<'F'> {
 public:
  FMeioSemBorda() { SetWindowStyle({.border = forms::vbBSNone, .centred = true}); }
};

// A window that lays its controls out by hand whenever it is moved or
// resized.
class FDispoe : public FJanela<'G'> {
 public:
  int Disposicoes = 0;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    FJanela::resizeEvent(e);
    dispoe();
  }
  void moveEvent(QMoveEvent* e) override {
    FJanela::moveEvent(e);
    dispoe();
  }

 private:
  void dispoe() {
    ++Disposicoes;
    CSair->move(Text1->parentWidget()->width() - CSair->width(), CSair->y());
  }
};

void sendToWindow(QWidget* w, QEvent::Type type) {
  QEvent e(type);
  QApplication::sendEvent(w, &e);
}

}  // namespace

class TstForm : public QObject {
  Q_OBJECT
 private slots:
  void init() { events.clear(); }
  void cleanup() { forms::DestroyAll(); }

  void getLoadsWithoutShowingOnce() {
    QVERIFY(!forms::IsLoaded<FA>());
    FA& a = forms::Get<FA>();
    QVERIFY(forms::IsLoaded<FA>());
    QVERIFY(!a.isVisible());
    QCOMPARE(&forms::Get<FA>(), &a);
    QCOMPARE(events, QStringList{"A:Load"});
    QCOMPARE(a.findChild<QLineEdit*>("Text1"), a.Text1);
    QVERIFY(forms::ActiveForm() == nullptr);  // loading is not activating
  }

  void reloadRestoresControlsKeepsVariables() {
    FA& a = forms::Get<FA>();
    a.Text1->setText(QStringLiteral("digitado"));
    QVERIFY(forms::Unload<FA>());
    QVERIFY(!forms::IsLoaded<FA>());
    QCOMPARE(a.findChildren<QLineEdit*>().size(), 0);

    FA& again = forms::Get<FA>();
    QCOMPARE(&again, &a);
    QCOMPARE(again.Text1->text(), QStringLiteral("inicial"));
    QCOMPARE(again.findChildren<QLineEdit*>().size(), 1);
    QCOMPARE(again.Aberturas, 2);
    QCOMPARE(events, (QStringList{"A:Load", "A:Unload", "A:Load"}));

    forms::DestroyAll();  // a new run starts the variables over
    QCOMPARE(forms::Get<FA>().Aberturas, 1);
  }

  void unloadCanBeCancelledAlsoFromTitleBar() {
    FA& a = forms::Show<FA>();
    a.CancelaSaida = 1;
    QVERIFY(!a.Unload());
    QVERIFY(!a.close());
    QVERIFY(a.Loaded());
    QVERIFY(a.isVisible());
    a.CancelaSaida = 0;
    QVERIFY(a.close());
    QVERIFY(!a.Loaded());
    QVERIFY(!a.isVisible());
    QCOMPARE(events.count("A:Unload"), 3);
  }

  void buttonUnloadingItsWindowAfterAQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stillLoaded");
    QTest::newRow("Sim") << int(forms::vbYes) << false;
    QTest::newRow("Não") << int(forms::vbNo) << true;
  }
  void buttonUnloadingItsWindowAfterAQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, stillLoaded);
    FA& a = forms::Show<FA>();
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(answer, QStringLiteral("sair"));
    QTest::mouseClick(a.CSair, Qt::LeftButton);
    QCOMPARE(a.Loaded(), stillLoaded);
    QCOMPARE(dialogs.Boxes().size(), 1);
    const forms::ShownBox& box = dialogs.Boxes().first();
    QCOMPARE(box.buttons, int(forms::vbYesNo));
    QCOMPARE(box.icon, int(forms::vbQuestion));
    QCOMPARE(box.title, QStringLiteral("Balcora"));
    // The controls deleted from inside their own click go on the next turn
    // of the event loop; the window loads again at once meanwhile.
    QCOMPARE(forms::Get<FA>().findChildren<QPushButton*>("CSair").size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A window manager still moves and sizes a window after it has left the
  // screen, when its controls are gone: the window's own handlers see that
  // only while it is loaded.
  void geometryReachesOnlyALoadedWindow() {
    FDispoe& d = forms::Show<FDispoe>();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.Unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int antes = d.Disposicoes;
    QResizeEvent tamanho(d.size() + QSize(40, 30), d.size());
    QApplication::sendEvent(&d, &tamanho);
    QMoveEvent posicao(d.pos() + QPoint(20, 10), d.pos());
    QApplication::sendEvent(&d, &posicao);
    QCOMPARE(d.Disposicoes, antes);

    forms::Show<FDispoe>();
    const int carregada = d.Disposicoes;
    QApplication::sendEvent(&d, &tamanho);
    QApplication::sendEvent(&d, &posicao);
    QCOMPARE(d.Disposicoes, carregada + 2);
  }

  // The key the button leaves unhandled reaches its window, which presses
  // the focused button; a box or check box is not pressed.
  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("Enter on the button") << int(Qt::Key_Return) << "CSair" << true << true;
    QTest::newRow("keypad Enter on the button") << int(Qt::Key_Enter) << "CSair" << true << true;
    QTest::newRow("Space on the button") << int(Qt::Key_Space) << "CSair" << true << true;
    QTest::newRow("Enter in a box") << int(Qt::Key_Return) << "Text1" << true << false;
    QTest::newRow("Enter on a check box") << int(Qt::Key_Return) << "Check1" << true << false;
    QTest::newRow("a letter on the button") << int(Qt::Key_A) << "CSair" << true << false;
  }
  void enterPressesTheFocusedButton() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(bool, pressed);
    FA& a = forms::Show<FA>();
    auto* check = new QCheckBox(QStringLiteral("Marcar"), &a);
    check->setObjectName(QStringLiteral("Check1"));
    check->show();
    int clicks = 0;
    connect(a.CSair, &QPushButton::clicked, &a, [&] { ++clicks; });
    QWidget* target = a.findChild<QWidget*>(focus);
    forms::SetFocus(target);
    QCOMPARE(a.focusWidget(), target);
    forms::ScriptedDialogs dialogs;
    if (pressed) dialogs.Answer(forms::vbNo, QStringLiteral("Deseja sair?"));
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(clicks, pressed ? 1 : 0);
    QVERIFY(!check->isChecked());
  }

  void aDisabledButtonIsNotPressed() {
    FA& a = forms::Show<FA>();
    forms::SetFocus(a.CSair);
    a.CSair->setEnabled(false);
    forms::ScriptedDialogs none;
    QTest::keyClick(a.CSair, Qt::Key_Return);
    QTest::keyClick(&a, Qt::Key_Return);
  }

  // However it was left, a maximised window fills the screen again at
  // each showing, with the title-bar buttons it was given.
  void aMaximisedWindowFillsTheScreenAtEveryShowing() {
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    FCheia& c = forms::Show<FCheia>();
    QVERIFY(c.isMaximized());
    QCOMPARE(c.size(), tela.size());
    const Qt::WindowFlags flags = c.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::FramelessWindowHint));

    c.showNormal();
    c.setGeometry(10, 10, 697, 130);
    QCOMPARE(c.size(), QSize(697, 130));
    forms::Show<FCheia>();
    QVERIFY(c.isMaximized());
    QCOMPARE(c.size(), tela.size());

    c.Unload();
    forms::Show<FCheia>();
    QVERIFY(c.isMaximized());
    QCOMPARE(c.size(), tela.size());
  }

  void aBorderlessWindowOpensCentred() {
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    FSemBorda& d = forms::Show<FSemBorda>();
    QVERIFY(d.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(d.windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // no task bar button
    QVERIFY(!d.isMaximized());
    QCOMPARE(d.frameGeometry().center(), tela.center());
  }

  // A centred window whose size comes from its layout is centred at the
  // size it is shown with, frame included.
  void aLaidOutWindowOpensCentred_data() {
    QTest::addColumn<bool>("semBorda");
    QTest::newRow("title bar") << false;
    QTest::newRow("borderless") << true;
  }
  void aLaidOutWindowOpensCentred() {
    QFETCH(bool, semBorda);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    forms::Form& f = semBorda ? static_cast<forms::Form&>(forms::Show<FMeioSemBorda>())
                              : static_cast<forms::Form&>(forms::Show<FMeio>());
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCoreApplication::processEvents();
    const QPoint d = f.frameGeometry().center() - tela.center();
    QVERIFY2(qAbs(d.x()) <= 2 && qAbs(d.y()) <= 2, qPrintable(QStringLiteral("%1,%2").arg(d.x()).arg(d.y())));
  }

  void showBringsTheOneInstanceForward() {
    FA& a = forms::Show<FA>();
    QVERIFY(a.isVisible());
    QCOMPARE(forms::ActiveForm(), &a);
    QCOMPARE(&forms::Show<FA>(), &a);  // already in front: no second Activate
    FB& b = forms::Show<FB>();
    QCOMPARE(forms::ActiveForm(), &b);
    forms::Show(a);
    QCOMPARE(forms::ActiveForm(), &a);
    QCOMPARE(events, (QStringList{"A:Load", "A:Activate", "B:Load", "A:Deactivate", "B:Activate", "B:Deactivate",
                                  "A:Activate"}));
  }

  void activationOnlyBetweenOurWindows() {
    FA& a = forms::Show<FA>();
    FB& b = forms::Show<FB>();
    events.clear();

    // A box of ours over B, then back to B: no activation.
    QDialog box(&b);
    box.show();
    box.activateWindow();
    sendToWindow(&box, QEvent::WindowActivate);
    box.hide();
    sendToWindow(&b, QEvent::WindowActivate);
    // Another program in front (no active window of ours), then back.
    sendToWindow(&b, QEvent::WindowDeactivate);
    sendToWindow(&b, QEvent::WindowActivate);
    QVERIFY(events.isEmpty());

    // The user clicks A: the platform activates it.
    sendToWindow(&a, QEvent::WindowActivate);
    QCOMPARE(events, (QStringList{"B:Deactivate", "A:Activate"}));

    // Unloading the active window leaves none active; the next one activates.
    events.clear();
    a.Unload();
    sendToWindow(&b, QEvent::WindowActivate);
    QCOMPARE(events, (QStringList{"A:Unload", "B:Activate"}));
  }

  void activationFollowsRealWindowActivation() {
    FA& a = forms::Show<FA>();
    FB& b = forms::Show<FB>();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&b), 60000);
    events.clear();
    a.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&a), 60000);
    QCOMPARE(events, (QStringList{"B:Deactivate", "A:Activate"}));
  }

  // Window work put off is counted from the moment it is put off, from any
  // thread, until it starts, or until what would run it is gone: a test
  // that waits for none left is not left waiting.
  void workPutOffCountsUntilItStarts() {
    QCOMPARE(forms::PendingWindowWork(), 0);
    int vezes = 0;
    auto dono = std::make_unique<QObject>();
    forms::Later(dono.get(), 0, [&vezes] {
      QCOMPARE(forms::PendingWindowWork(), 1);  // under way: only what is still to start
      ++vezes;
    });
    forms::Later(dono.get(), 0, [] {});
    QCOMPARE(forms::PendingWindowWork(), 2);
    QTRY_COMPARE(forms::PendingWindowWork(), 0);
    QCOMPARE(vezes, 1);

    forms::Later(dono.get(), 60000, [&vezes] { ++vezes; });
    QCOMPARE(forms::PendingWindowWork(), 1);
    dono.reset();
    QTRY_COMPARE(forms::PendingWindowWork(), 0);
    QCOMPARE(vezes, 1);

    QObject* app = QCoreApplication::instance();
    std::unique_ptr<QThread> outra(QThread::create([app, &vezes] { forms::Later(app, 0, [&vezes] { ++vezes; }); }));
    outra->start();
    QVERIFY(outra->wait());
    QCOMPARE(forms::PendingWindowWork(), 1);  // already, though it runs here later
    QTRY_COMPARE(vezes, 2);
    QCOMPARE(forms::PendingWindowWork(), 0);
  }
};

QTEST_MAIN(TstForm)
#include "tst_form.moc"
