/*
 * Tests the web client's login, main and sign-up windows by clicking and typing as a user would,
 * then checking which page each window's browser asks for, which dialogs appear and which logins
 * the store keeps. Each test starts from a fresh store, an installation file that names the host,
 * a recorder of browser requests and a simulated internet state, all built in init. Requests are
 * compared as "browser address" pairs, so a test pins both the order of the calls and the hidden
 * browser that made each one. Dialogs are answered by ScriptedDialogs objects created before the
 * action that raises them. The end-of-program hook is replaced by a counter, so a test can check
 * that the client closes without the test process exiting.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include "Bancada.h"
#include "app/FWinWeb.h"
#include "app/Interacao.h"
#include "platform/forms/Events.h"
#include "platform/forms/TestSupport.h"
#include "platform/web/WebBrowser.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"

using forms::ScriptedDialogs;

namespace {

const QString kHost = QStringLiteral("loja.exemplo.com.br");
// Every expected page address is this prefix plus a page name, and store::EnderecoWeb must equal
// it once the login window has loaded.
const QString kBase = QStringLiteral("loja.exemplo.com.br/Vornatex/");
// The guest check as the login window must send it when the settings give no guest account, with
// the login already percent-encoded.
const QString kConvidado = QStringLiteral("VerificaSenha.php?Login=CONVIDADO%40BALCORA.COM.BR&Senha=PLOMB");

// Rewrites the installation file with one [Instalacao] section; Truncate drops every earlier
// setting, so missingHostIsAskedFor can remove the host that init wrote. A failed open returns
// from this helper only.
void Instalacao(const QByteArray& linhas) {
  QFile ini(store::ArquivoInstalacao());
  QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
  ini.write("[Instalacao]\n" + linhas);
}

// Gives the Nome column of a table in the auxiliary database in Cod order, not alphabetical order,
// so rememberedLogins can tell the stored order apart from the sorted combo.
QStringList Tabela(setup::LojaDeTeste& loja, const QString& tabela) {
  dao::Database db = loja.abre(store::Banco::MDBAux);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY Cod").arg(tabela));
  QStringList l;
  for (; !rs.Eof(); rs.MoveNext()) l << rs["Nome"].toString();
  return l;
}

QStringList Lista(QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

// Types a login as the user does and leaves the box.
void DigitaLogin(app::FWinWeb_Usu& f, const QString& login) {
  forms::SetFocus(f.Combo1);
  f.Combo1->setEditText(login);
  // Moving focus to the password box is the step that leaves the login box; rememberedLogins
  // relies on it to store each typed login.
  forms::SetFocus(f.Text2);
}

}  // namespace

class TstLojaWeb : public QObject {
  Q_OBJECT
  std::unique_ptr<bancada::Loja> loja;
  std::unique_ptr<web::ScopedRecording> rec;
  std::unique_ptr<web::ScopedInternetState> internet;
  // Counts calls to the end-of-program hook installed by init; it goes back to zero before each
  // test.
  int encerrado = 0;

  // Each recorded request as the browser's name, a space and the address, in the order they were
  // made.
  QStringList pedidos() const {
    QStringList l;
    for (const web::Request& r : rec->requests()) l << r.browser + " " + r.address;
    return l;
  }

  // Loading the login window already asks for the cookie page and the guest check, so tests call
  // rec->clear() afterwards when only later requests matter.
  app::FWinWeb_Usu& abreLogin() { return forms::Show<app::FWinWeb_Usu>(); }

  // Logs in from the login window and gives the client's main window.
  app::FWinWeb_Principal& entra(const QString& login, const QString& senha) {
    auto& u = forms::Instance<app::FWinWeb_Usu>();
    DigitaLogin(u, login);
    u.Text2->setText(senha);
    // A carriage return typed into the password box stands for pressing Enter, which is what
    // submits the login here.
    forms::test::TypeText(u.Text2, "\r");
    return forms::Instance<app::FWinWeb_Principal>();
  }

 private slots:
  void init() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    loja = std::make_unique<bancada::Loja>();
    // Only the host is set, so the guest account falls back to the one in kConvidado.
    Instalacao("HostLojaWeb=" + kHost.toUtf8() + "\n");
    rec = std::make_unique<web::ScopedRecording>();
    internet = std::make_unique<web::ScopedInternetState>(true);
    encerrado = 0;
    // Program exit becomes a counter, so Sair buttons can be tested without ending the test run.
    app::EncerraPrograma() = [this] { ++encerrado; };
    // Cleared so each test sees only the address its own login window sets; missingHostIsAskedFor
    // checks that it stays empty.
    store::EnderecoWeb.clear();
  }
  void cleanup() {
    // Windows are destroyed first, while the recorder and internet state they may still use are
    // alive; teardown runs in the reverse order of init.
    forms::DestroyAll();
    internet.reset();
    rec.reset();
    loja.reset();
  }

  // Loading asks for the cookie page, every activation for the guest's
  // check, both in the hidden browser; online shows green.
  void loginWindowAsksItsBackgroundPages() {
    ScriptedDialogs nada;
    auto& f = abreLogin();
    // Exactly two requests, both from the login window's browser: the cookie page first, then the
    // guest check.
    QCOMPARE(pedidos(), QStringList({"FWinWeb_Usu.WB1 " + kBase + "Cookie1.php", "FWinWeb_Usu.WB1 " + kBase + kConvidado}));
    QCOMPARE(store::EnderecoWeb, kBase);
    QVERIFY(!f.WB1->isVisibleTo(&f));
    QCOMPARE(f.Label3->text(), QStringLiteral("ONLINE"));
    QVERIFY(f.Frame2->styleSheet().contains("rgb(0, 192, 0)"));
    QCOMPARE(f.Frame1->title(), QStringLiteral(" STATUS            "));
  }

  // Offline is said once, at loading; "Entrar" stays usable.
  void offlineIsToldOnceAndLoginStillWorks() {
    internet.reset();
    internet = std::make_unique<web::ScopedInternetState>(false);
    // The lambda closes its ScriptedDialogs before the login, so the offline box expected at
    // loading cannot be consumed by the main window's warning.
    auto& f = [&]() -> app::FWinWeb_Usu& {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "conectado à internet (OnLine)!!!");
      auto& u = abreLogin();
      return u;
    }();
    QCOMPARE(f.Label3->text(), QStringLiteral("OFFLINE"));
    QVERIFY(f.Frame2->styleSheet().contains("rgb(255, 0, 0)"));
    QVERIFY(f.CEntrar->isEnabled());
    // The client's main window says so on every activation, and stays.
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Para utilizar a versão WEB deste sistema");
    auto& p = entra("ana", "x");
    QVERIFY(p.isVisible());
    // The first box seen after login is the main window's offline warning, shown with the critical
    // icon.
    QCOMPARE(caixas.Boxes().at(0).icon, int(forms::vbCritical));
  }

  // A computer that cannot tell whether it is online tries the pages and
  // says nothing about being offline.
  void unknownConnectionTriesThePages() {
    internet.reset();
    // Unknown reachability is handled like online: the status reads ONLINE and no offline box
    // appears.
    internet = std::make_unique<web::ScopedInternetState>(QNetworkInformation::Reachability::Unknown);
    ScriptedDialogs nada;
    auto& f = abreLogin();
    QCOMPARE(f.Label3->text(), QStringLiteral("ONLINE"));
    auto& p = entra("ana", "x");
    QVERIFY(p.isVisible());
    QCOMPARE(pedidos().last(), "FWinWeb_Principal.WB1 " + kBase + "VerificaSenhaGET.php?Login=ANA&Senha=X");
  }

  // The login and password go trimmed and in capitals, each value encoded,
  // so "&" and "=" reach the server as typed. The password is never shown.
  void loginSendsEncodedValues_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("consulta");
    QTest::newRow("plain") << "  ana@loja.com " << " segredo " << "Login=ANA%40LOJA.COM&Senha=SEGREDO";
    // Left unencoded, the password "x&Senha=y" would add a second Senha parameter; encoded, it
    // arrives as X%26SENHA%3DY.
    QTest::newRow("& and =") << "a&b=c" << "x&Senha=y" << "Login=A%26B%3DC&Senha=X%26SENHA%3DY";
    // "joão" becomes "JOÃO", whose Ã is sent as the UTF-8 bytes %C3%83, and a blank is sent as
    // %20.
    QTest::newRow("blank and accent") << "joão silva" << "pão 1" << "Login=JO%C3%83O%20SILVA&Senha=P%C3%83O%201";
    QTest::newRow("empty password") << "ana" << "" << "Login=ANA&Senha=";
  }
  void loginSendsEncodedValues() {
    QFETCH(QString, login);
    QFETCH(QString, senha);
    QFETCH(QString, consulta);
    ScriptedDialogs caixas;
    abreLogin();
    rec->clear();
    auto& p = entra(login, senha);
    QVERIFY(p.isVisible());
    QVERIFY(!forms::IsLoaded<app::FWinWeb_Usu>());
    // Even after the clear, the login window's cookie page is asked again during the login, before
    // the main window's password check.
    QCOMPARE(pedidos(), QStringList({"FWinWeb_Usu.WB1 " + kBase + "Cookie1.php",
                                     "FWinWeb_Principal.WB1 " + kBase + "VerificaSenhaGET.php?" + consulta}));
    // LoginWeb keeps the login trimmed and in upper case, which is the form the query sends.
    QCOMPARE(app::LoginWeb, login.trimmed().toUpper());
    QVERIFY(caixas.Boxes().isEmpty());
  }

  // Every button asks for its page in the browser under the buttons.
  void buttonsAskTheirPages_data() {
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("pagina");
    QTest::newRow("Painel") << "CPainel" << "/Home.php";
    QTest::newRow("Estoque") << "CCadProd" << "CadProd.php";
    QTest::newRow("Vendas") << "CVendas" << "Vendas.php";
    QTest::newRow("Rel. de Vendas") << "CRelVendas" << "FormRelVendas.php";
    QTest::newRow("Fale Conosco") << "CFale" << "Fale.php";
    QTest::newRow("Suporte") << "CSuporte" << "Suporte.php";
  }
  void buttonsAskTheirPages() {
    QFETCH(QString, botao);
    QFETCH(QString, pagina);
    abreLogin();
    auto& p = entra("ana", "x");
    rec->clear();
    // Buttons are found by object name, so every data row must match a button's objectName.
    p.findChild<QPushButton*>(botao)->click();
    QCOMPARE(pedidos(), QStringList({"FWinWeb_Principal.WB1 " + kBase + pagina}));
    QVERIFY(p.isVisible());
    QCOMPARE(encerrado, 0);
  }

  void terminarLogsOutAndEnds() {
    abreLogin();
    auto& p = entra("ana", "x");
    rec->clear();
    p.CSair->click();
    // addresses() leaves out the browser names; the logout page is the only request, and the
    // program ends exactly once.
    QCOMPARE(rec->addresses(), QStringList({kBase + "Sair.php"}));
    QCOMPARE(encerrado, 1);
  }

  // "Voltar" and a new login send the new login at the next activation.
  void voltarThenANewLogin() {
    abreLogin();
    auto& p = entra("ana", "um");
    rec->clear();
    p.CVoltar->click();
    QVERIFY(!forms::IsLoaded<app::FWinWeb_Principal>());
    auto& u = forms::Instance<app::FWinWeb_Usu>();
    QVERIFY(u.isVisible());
    QCOMPARE(Lista(u.Combo1), QStringList({"ANA"}));
    entra("bia", "dois");
    // Voltar reloads the login window, which asks for the cookie page and the guest check; the
    // next login asks for the cookie page again, then checks BIA.
    QCOMPARE(rec->addresses(), QStringList({kBase + "Cookie1.php", kBase + kConvidado, kBase + "Cookie1.php",
                                            kBase + "VerificaSenhaGET.php?Login=BIA&Senha=DOIS"}));
  }

  // A login is kept once, in capitals, and is the last one typed; the
  // list comes sorted; an apostrophe is just a letter.
  void rememberedLogins() {
    auto& f = abreLogin();
    // " maria " and "MARIA" are the same login once trimmed and put in upper case, so only one is
    // kept; the empty login is not stored, and LastUsu keeps only ANA.
    for (const QString& login : {" maria ", "MARIA", "o'brien", "ana", ""}) DigitaLogin(f, login);
    QCOMPARE(Tabela(loja->loja, "ListaUsu"), QStringList({"MARIA", "O'BRIEN", "ANA"}));
    QCOMPARE(Tabela(loja->loja, "LastUsu"), QStringList({"ANA"}));
    QCOMPARE(f.Combo1->currentText(), QString());
    f.PreencheCombo1();
    QCOMPARE(Lista(f.Combo1), QStringList({"ANA", "MARIA", "O'BRIEN"}));

    // Choosing an entry moves on to the password.
    f.Combo1->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // signal is emitted by hand.
    emit f.Combo1->activated(1);
    QCOMPARE(f.focusWidget(), f.Text2);

    ScriptedDialogs caixas;
    f.Combo1->setEditText("O'BRIEN");
    // Answering No keeps the entry; the question is asked with no icon (0).
    caixas.Answer(forms::vbNo, "Tem certeza que deseja excluir o usuário O'BRIEN da lista de usuários?");
    f.CDel->click();
    QCOMPARE(caixas.Boxes().at(0).icon, 0);
    QCOMPARE(Lista(f.Combo1), QStringList({"ANA", "MARIA", "O'BRIEN"}));
    caixas.Answer(forms::vbYes, "O'BRIEN");
    f.CDel->click();
    QCOMPARE(Lista(f.Combo1), QStringList({"ANA", "MARIA"}));
    // Not in the list: the delete finds nothing, the list is read again.
    f.Combo1->setEditText("ZECA");
    // Deleting a login that is not stored still asks the question, and afterwards the list and
    // LastUsu stay as they were.
    caixas.Answer(forms::vbYes, "ZECA");
    f.CDel->click();
    QCOMPARE(Lista(f.Combo1), QStringList({"ANA", "MARIA"}));
    QCOMPARE(Tabela(loja->loja, "LastUsu"), QStringList({"ANA"}));
  }

  void emptyLoginIsRefused() {
    auto& f = abreLogin();
    rec->clear();
    // A login of blanks counts as empty once trimmed, so Entrar is refused and no page is asked
    // for.
    f.Combo1->setEditText("   ");
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Você não pode deixar o campo Login em branco!!!");
    f.CEntrar->click();
    QVERIFY(f.isVisible());
    QVERIFY(!forms::IsLoaded<app::FWinWeb_Principal>());
    QVERIFY(rec->requests().isEmpty());
  }

  // Without the store's host the client says where to set it and asks for
  // no page; it cannot log in.
  void missingHostIsAskedFor() {
    Instalacao("SenhaPadrao=X\n");
    ScriptedDialogs caixas;
    // The box that names the missing setting appears while loading and again on Entrar, and each
    // time no request is made.
    caixas.Answer(forms::vbOK, "HostLojaWeb");
    auto& f = abreLogin();
    QCOMPARE(store::EnderecoWeb, QString());
    f.Combo1->setEditText("ana");
    caixas.Answer(forms::vbOK, "HostLojaWeb");
    f.CEntrar->click();
    QVERIFY(f.isVisible());
    QVERIFY(rec->requests().isEmpty());
  }

  // The guest's login and password are installation settings.
  void guestAccountFromTheSettings() {
    Instalacao("HostLojaWeb=h.com\nLoginConvidadoWeb=VISITA@H.COM\nSenhaConvidadoWeb=a&b\n");
    abreLogin();
    // The guest's settings are sent as typed but encoded: "a&b" stays in lower case and its "&"
    // becomes %26.
    QCOMPARE(rec->addresses().last(), QStringLiteral("h.com/Vornatex/VerificaSenha.php?Login=VISITA%40H.COM&Senha=a%26b"));
  }

  // The sign-up window asks for its page on every activation; the login
  // window stays open behind it.
  void signUpWindow() {
    auto& u = abreLogin();
    rec->clear();
    u.CNovoUsu->click();
    auto& n = forms::Instance<app::FWinWeb_NovoUsu>();
    QVERIFY(n.isVisible());
    QCOMPARE(n.Caption(), QStringLiteral("Form1"));
    QCOMPARE(pedidos(), QStringList({"FWinWeb_NovoUsu.WB1 " + kBase + "CadLogin.php"}));
    QVERIFY(u.Loaded());
    // Closing the sign-up window only unloads that window; CSair on the login window is what ends
    // the program.
    n.CSair->click();
    QVERIFY(!forms::IsLoaded<app::FWinWeb_NovoUsu>());
    u.CSair->click();
    QCOMPARE(encerrado, 1);
  }

  void windowsFitTheScreen_data() {
    QTest::addColumn<QSize>("tela");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1024x768") << QSize(1024, 768);
  }
  void windowsFitTheScreen() {
    QFETCH(QSize, tela);
    abreLogin();
    entra("ana", "x");
    forms::Show<app::FWinWeb_Usu>();
    forms::Show<app::FWinWeb_NovoUsu>();
    for (forms::Form* f : QList<forms::Form*>{&forms::Instance<app::FWinWeb_Usu>(), &forms::Instance<app::FWinWeb_Principal>(),
                                              &forms::Instance<app::FWinWeb_NovoUsu>()}) {
      // Leaving any maximized state lets resize set the exact screen size under test.
      f->setWindowState(Qt::WindowNoState);
      f->resize(tela);
      QCoreApplication::processEvents();
      for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
        // The "&" mnemonic marker is not drawn, so it is removed before measuring; a button must
        // be at least 8 px wider than its text.
        const int texto = b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&'));
        QVERIFY2(b->width() >= texto + 8, qPrintable(f->objectName() + " " + b->text()));
      }
      // Only visible, non-wrapping labels with text are checked against their size hint.
      for (QLabel* l : f->findChildren<QLabel*>())
        if (l->isVisibleTo(f) && !l->wordWrap() && !l->text().isEmpty())
          QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(f->objectName() + " " + l->text()));
      // A picture of each window at each size is saved in the temp folder, so the layout can be
      // looked at after the run.
      f->grab().save(QDir::temp().filePath(QStringLiteral("%1-%2x%3.png").arg(f->objectName()).arg(tela.width()).arg(tela.height())));
    }
  }
};

QTEST_MAIN(TstLojaWeb)
#include "tst_lojaweb.moc"
