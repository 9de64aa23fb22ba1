#include <QFile>
#include <QDir>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QtTest>

#include "Bancada.h"
#include "app/PainelSenha.h"
#include "customers/FListaClientes.h"
#include "platform/forms/TestSupport.h"
#include "purchasing/FCotAddProd.h"
#include "store/Modulo.h"
#include "store/Senha.h"

using bancada::Abertas;
using forms::ScriptedDialogs;
using forms::test::TypeText;

namespace {

// Chooses a menu item or clicks a tool button of the main window by name.
void Escolhe(app::FPrincipal& p, const QString& controle) {
  if (auto* a = p.findChild<QAction*>(controle)) {
    QVERIFY2(a->isEnabled(), qPrintable(controle));
    a->trigger();
  } else if (auto* b = p.findChild<QAbstractButton*>(controle)) {
    QVERIFY2(b->isEnabled(), qPrintable(controle));
    b->click();
  } else {
    QFAIL(qPrintable("no control " + controle));
  }
}

app::PainelSenha* Painel(app::FPrincipal& p, const QString& nome) { return p.findChild<app::PainelSenha*>(nome); }

QString OutroPainel(const QString& nome) { return nome == "Frame4" ? "Frame3" : "Frame4"; }
QString Tabela(const QString& painel) { return painel == "Frame4" ? "SF" : "SF2"; }

}  // namespace

class TstSenhas : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() { forms::DestroyAll(); }

  void panelCaptions() {
    bancada::Loja loja;
    auto& p = bancada::Inicia();
    QCOMPARE(Painel(p, "Frame4")->title(), QStringLiteral(" Senha de Acesso "));
    QCOMPARE(Painel(p, "Frame3")->title(), QStringLiteral(" Senha de Acesso II "));
    const QList<QPair<QAbstractButton*, QString>> botoes = {
        {p.CCancelar, "&Cancelar"},  {p.COK, "&Ok"},    {p.Command1, ""},  {p.CModificar, "&Modificar a Senha"},
        {p.CVoltar, "&Cancelar"},    {p.CAplicar, "&Aplicar"},
        {p.CCancelar2, "&Cancelar"}, {p.COk2, "&Ok"},   {p.Command6, ""},  {p.CModificar2, "&Modificar a Senha"},
        {p.CVoltar2, "&Cancelar"},   {p.CAplicar2, "&Aplicar"},
    };
    for (const auto& [botao, texto] : botoes) {
      QVERIFY(botao);
      QCOMPARE(botao->text(), texto);
    }
    // the blank buttons do nothing
    ScriptedDialogs caixas;
    p.PedeSenhaAcesso(5);
    p.PedeSenhaEstoque(1);
    p.Command1->click();
    p.Command6->click();
    QVERIFY(p.Frame4->isVisible());
    QVERIFY(p.Frame3->isVisible());
    QVERIFY(Abertas().isEmpty());
  }

  // Without a window manager nothing brings a window forward but the
  // program: a panel asked for while the customer list covers the main
  // window brings the main window, and the panel on it, to the front.
  void aPanelBringsTheMainWindowToTheFront_data() {
    QTest::addColumn<QString>("painel");
    QTest::newRow("acesso") << "Frame4";
    QTest::newRow("estoque") << "Frame3";
  }
  void aPanelBringsTheMainWindowToTheFront() {
    QFETCH(QString, painel);
    bancada::Loja loja;
    auto& p = bancada::Inicia();
    QStringList frente;  // windows as they come to the front, the last on top
    struct Ordem : QObject {
      QStringList* frente;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
          *frente << o->objectName();
        return false;
      }
    } ordem;
    ordem.frente = &frente;
    qApp->installEventFilter(&ordem);
    auto& lista = forms::Show<customers::FListaClientes>();
    QCOMPARE(frente.last(), lista.objectName());
    if (painel == QLatin1String("Frame4"))
      p.PedeSenhaAcesso(5);
    else
      p.PedeSenhaEstoque(1);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&ordem);
    QCOMPARE(frente.last(), p.objectName());
    QCOMPARE(QApplication::activeWindow(), &p);
    QVERIFY(Painel(p, painel)->isVisible());
    QCOMPARE(QApplication::focusWidget(), Painel(p, painel)->Senha);
  }

  // The quotation's product picker opens the stock window at once: the
  // quotation was reached behind the access password already.
  void theQuotationProductPickerOpensTheStockWindowWithoutAPassword() {
    bancada::Loja loja;
    bancada::RegistraJanela("FEstoque2Cotacao");
    app::FPrincipal::RegistraSenhaDaCotacao();
    auto& p = bancada::Inicia();
    for (int vez = 0; vez < 2; ++vez) {
      Abertas().clear();
      auto& picker = forms::Show<purchasing::FCotAddProd>();
      picker.Command1->click();
      QVERIFY(!p.Frame3->isVisible());
      QCOMPARE(Abertas(), QStringList{"FEstoque2Cotacao"});
      QVERIFY(picker.Loaded());
    }
  }

  void wrongPasswordRefusedRightOneOpensTheWindowOfItsCode_data() {
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("painel");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("certa");
    QTest::newRow("sales report, Enter confirms") << "MRelVendas" << "Frame4" << "FRelVendas" << "  porteirafecho ";
    QTest::newRow("cash report tool button") << "CCaixaRel" << "Frame4" << "FRelCaixa" << "PORTEIRAFECHO";
    QTest::newRow("stock grid, Enter does not confirm") << "MEstoque2" << "Frame3" << "FEstoque2" << "PorteiraFecho";
    QTest::newRow("stock tool button") << "CEstoque" << "Frame3" << "FEstoque2" << "porteiraFECHO";
  }
  void wrongPasswordRefusedRightOneOpensTheWindowOfItsCode() {
    QFETCH(QString, controle);
    QFETCH(QString, painel);
    QFETCH(QString, janela);
    QFETCH(QString, certa);
    bancada::Loja loja;
    bancada::RegistraJanela(janela);
    auto& p = bancada::Inicia();
    // the panels never show the default password
    for (QWidget* w : p.findChildren<QWidget*>()) {
      const QString t = qobject_cast<QLabel*>(w)           ? qobject_cast<QLabel*>(w)->text()
                        : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                            : QString();
      QVERIFY2(!t.contains("PORTEIRA", Qt::CaseInsensitive), qPrintable(w->objectName()));
    }
    Escolhe(p, controle);
    app::PainelSenha* f = Painel(p, painel);
    QVERIFY(f->isVisible());
    QVERIFY(!Painel(p, OutroPainel(painel))->isVisible());

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Senha inválida!!!");
    TypeText(f->Senha, "PORTEIRA");
    f->COk->click();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QVERIFY(f->Senha->text().isEmpty());
    QVERIFY(f->isVisible());
    QVERIFY(Abertas().isEmpty());

    TypeText(f->Senha, certa);
    TypeText(f->Senha, "\r");
    if (painel == "Frame3") {  // only the access panel takes Enter
      QVERIFY(f->isVisible());
      QVERIFY(Abertas().isEmpty());
      f->COk->click();
    }
    QVERIFY(!f->isVisible());
    QVERIFY(f->Senha->text().isEmpty());
    QCOMPARE(Abertas(), QStringList{janela});
    // the default row was written in the hashed form
    QVERIFY(app::SenhaGravada(Tabela(painel)).startsWith("$argon2id$"));
  }

  // The installation file's password is taken as the technician wrote it,
  // commas and semicolons included, in the encoding the editor saved; a
  // group or key the program does not know, or a line that does not count,
  // is named once at start, and the delivered password stays in force.
  void theInstallationFileIsReadAsWritten_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("certa");
    QTest::addColumn<QString>("aviso");  // what the start's message says; empty when nothing is told
    QTest::newRow("comma") << QByteArray("[Instalacao]\r\nSenhaPadrao=CAIXA,2026\r\n") << "CAIXA,2026" << "";
    QTest::newRow("semicolon") << QByteArray("[Instalacao]\nSenhaPadrao = CAIXA;2026 \n") << "CAIXA;2026" << "";
    QTest::newRow("comment lines and a quoted value")
        << QByteArray("\xEF\xBB\xBF; senha da loja\n[Instalacao]\n# nova\nSenhaPadrao=\"#LOJA=1\"\n") << "#LOJA=1" << "";
    QTest::newRow("accented group") << QByteArray("[Instala\xC3\xA7\xC3\xA3o]\nSenhaPadrao=CAIXA\n") << "PORTEIRAFECHO"
                                    << QString::fromUtf8("não valem: [Instalação].");
    QTest::newRow("key in another case")
        << QByteArray("[Instalacao]\nsenhapadrao=CAIXA\nCodigoRede=REDE\nsenhapadrao=OUTRA\n") << "PORTEIRAFECHO"
        << "não valem: senhapadrao.";
    // What a Windows editor saves: the shop is not locked out of its panels.
    QTest::newRow("Windows-1252, comment after the group")
        << QByteArray("[Instalacao] ; configuracoes\r\nSenhaPadrao=CORA\xC7\xC3O\r\n") << QString::fromUtf8("CORAÇÃO")
        << "";
    QTest::newRow("no equals sign") << QByteArray("[Instalacao]\nSenhaPadrao: CAIXA\n") << "PORTEIRAFECHO"
                                    << "linha 2 (SenhaPadrao): falta o \"=\" entre o nome e o valor; vale o valor "
                                       "entregue com o sistema.";
  }
  void theInstallationFileIsReadAsWritten() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, certa);
    QFETCH(QString, aviso);
    bancada::Loja loja;
    QFile arquivo(QDir(loja.loja.pasta).filePath("Balcora.ini"));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(ini);
    arquivo.close();
    bancada::RegistraJanela("FRelVendas");

    ScriptedDialogs caixas;
    if (!aviso.isEmpty()) caixas.Answer(forms::vbOK, aviso);
    auto& p = bancada::Inicia();
    if (aviso.isEmpty()) {
      QVERIFY(caixas.Boxes().isEmpty());
    } else {
      QCOMPARE(caixas.Boxes().size(), 1);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbExclamation));
    }
    bancada::Reativa();  // told once, not at every return to the main window
    Escolhe(p, "MRelVendas");
    app::PainelSenha* f = Painel(p, "Frame4");
    if (certa != "PORTEIRAFECHO") {
      caixas.Answer(forms::vbOK, "Senha inválida!!!");
      TypeText(f->Senha, "PORTEIRAFECHO");
      f->COk->click();
      QVERIFY(Abertas().isEmpty());
    }
    f->Senha->setText(certa);
    f->COk->click();
    QCOMPARE(Abertas(), QStringList{"FRelVendas"});
  }

  // A password stored in one of the older forms opens as before and, once
  // typed correctly, is stored again as Argon2id; a wrong one changes nothing.
  void anOlderFormIsStoredAgainAsArgon2idWhenTypedCorrectly_data() {
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("painel");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("antiga");
    QTest::addColumn<QString>("certa");
    QTest::newRow("PBKDF2, access panel") << "MRelVendas" << "Frame4" << "FRelVendas"
                                          << store::HashSenhaPbkdf2("Balcão 1") << " balcão 1 ";
    QTest::newRow("scrambled, stock panel") << "MEstoque2" << "Frame3" << "FEstoque2"
                                            << store::CodificaSenha("BALCAO1") << "balcao1";
  }
  void anOlderFormIsStoredAgainAsArgon2idWhenTypedCorrectly() {
    QFETCH(QString, controle);
    QFETCH(QString, painel);
    QFETCH(QString, janela);
    QFETCH(QString, antiga);
    QFETCH(QString, certa);
    bancada::Loja loja;
    bancada::RegistraJanela(janela);
    auto& p = bancada::Inicia();
    {
      dao::Database aux = loja.loja.abre(store::Banco::MDBAux);
      aux.Execute("DELETE * FROM " + Tabela(painel));
      aux.Execute("INSERT INTO " + Tabela(painel) + " (" + Tabela(painel) + ") VALUES (?)", {antiga});
    }
    Escolhe(p, controle);
    app::PainelSenha* f = Painel(p, painel);
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Senha inválida!!!");
    TypeText(f->Senha, "ERRADA");
    f->COk->click();
    QCOMPARE(app::SenhaGravada(Tabela(painel)), antiga);

    TypeText(f->Senha, certa);
    f->COk->click();
    QCOMPARE(Abertas(), QStringList{janela});
    const QString nova = app::SenhaGravada(Tabela(painel));
    QVERIFY(nova.startsWith("$argon2id$"));
    QVERIFY(!store::SenhaPrecisaRefazer(nova));
    QVERIFY(store::ConfereSenha(certa, nova));
    QVERIFY(!store::ConfereSenha("ERRADA", nova));
    // the other panel's password is untouched
    QVERIFY(store::ConfereSenha("PORTEIRAFECHO", app::SenhaGravada(Tabela(OutroPainel(painel)))));
  }

  void changedPasswordOpensAtOnceAndOnTheNextStart_data() {
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("painel");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("nova");
    QTest::addColumn<QString>("digitada");
    QTest::newRow("accented") << "MPag" << "Frame4" << "FPagar" << "Ação Çé" << "  açÃo çÉ ";
    QTest::newRow("inner blank, stock panel") << "MEstoque" << "Frame3" << "FEstoque" << "minha senha 2"
                                              << "MINHA SENHA 2";
  }
  void changedPasswordOpensAtOnceAndOnTheNextStart() {
    QFETCH(QString, controle);
    QFETCH(QString, painel);
    QFETCH(QString, janela);
    QFETCH(QString, nova);
    QFETCH(QString, digitada);
    bancada::Loja loja;
    bancada::RegistraJanela(janela);
    auto* p = &bancada::Inicia();
    Escolhe(*p, controle);
    app::PainelSenha* f = Painel(*p, painel);
    f->CModificar->click();
    QVERIFY(f->AreaAberta());
    QVERIFY(f->Area->isVisible());

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Senha Atual Inválida!!!");
    TypeText(f->Atual, "errada");
    TypeText(f->Nova, nova);
    f->CAplicar->click();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QVERIFY(f->Atual->text().isEmpty() && f->Nova->text().isEmpty());
    QVERIFY(f->AreaAberta());
    QVERIFY(store::ConfereSenha("PORTEIRAFECHO", app::SenhaGravada(Tabela(painel))));

    caixas.Answer(forms::vbOK, "Senha Atualizada com Sucesso!!!");
    TypeText(f->Atual, " porteirafecho");
    TypeText(f->Nova, nova);
    f->CAplicar->click();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbInformation));
    QVERIFY(f->isVisible());
    QVERIFY(!f->AreaAberta());
    QVERIFY(!f->Area->isVisible());
    QVERIFY(f->Atual->text().isEmpty() && f->Nova->text().isEmpty() && f->Senha->text().isEmpty());

    caixas.Answer(forms::vbOK, "Senha inválida!!!");  // the old one no longer opens
    TypeText(f->Senha, "PORTEIRAFECHO");
    f->COk->click();
    TypeText(f->Senha, digitada);
    f->COk->click();
    QCOMPARE(Abertas(), QStringList{janela});
    // the other panel keeps its own password
    QVERIFY(store::ConfereSenha("PORTEIRAFECHO", app::SenhaGravada(Tabela(OutroPainel(painel)))));

    forms::DestroyAll();  // the next start
    p = &bancada::Inicia();
    Escolhe(*p, controle);
    f = Painel(*p, painel);
    TypeText(f->Senha, digitada);
    f->COk->click();
    QCOMPARE(Abertas(), QStringList{janela});
  }

  void aPasswordTheFileCannotKeepIsRefusedAndTheOldOneStays() {
    bancada::Loja loja;
    bancada::RegistraJanela("FReceb");
    auto& p = bancada::Inicia();
    {
      // a password table of an older file, too narrow for the hashed form,
      // holding a password in the old scrambled form
      dao::Database aux = loja.loja.abre(store::Banco::MDBAux);
      QCOMPARE(sqlite3_exec(aux.handle(), "DROP TABLE SF", nullptr, nullptr, nullptr), SQLITE_OK);
      aux.Execute("CREATE TABLE SF (Cod AUTOINCREMENT, SF TEXT(40))");
      dao::Recordset rs = aux.OpenRecordset("SF");
      rs.AddNew();
      rs["SF"] = store::CodificaSenha("ANTIGA");
      rs.Update();
    }
    p.MReceb->trigger();
    ScriptedDialogs caixas;
    p.CModificar->click();
    p.Text3->setText("antiga");
    p.Text4->setText("nova");
    caixas.Answer(forms::vbOK, "Não foi possível gravar a nova senha");
    p.CAplicar->click();
    QVERIFY(caixas.Boxes().last().prompt.endsWith("A senha anterior continua valendo!!!"));
    p.Text1->setText("nova");
    caixas.Answer(forms::vbOK, "Senha inválida!!!");
    p.COK->click();
    p.Text1->setText(" antiga ");
    p.COK->click();
    QCOMPARE(Abertas(), QStringList{"FReceb"});
    // the field cannot hold the Argon2id form either: the scrambled one stays
    QVERIFY(store::ConfereSenha("ANTIGA", app::SenhaGravada("SF")));
    QVERIFY(!app::SenhaGravada("SF").startsWith("$argon2id$"));
  }

  // Both panels act on the code of the item chosen last.
  void theItemChosenLastDecides() {
    bancada::Loja loja;
    for (const char* j : {"FEstoque2", "FEstoque", "FFinHist"}) bancada::RegistraJanela(j);
    auto& p = bancada::Inicia();
    ScriptedDialogs caixas;
    p.MEstoque2->trigger();  // stock panel, code 1
    p.MHistFin->trigger();   // access panel, code 8
    QVERIFY(p.Frame3->isVisible() && p.Frame4->isVisible());
    p.Text6->setText("PORTEIRAFECHO");
    p.COk2->click();  // code 8 means nothing to the stock panel
    QVERIFY(!p.Frame3->isVisible());
    QVERIFY(Abertas().isEmpty());

    p.MEstoque->trigger();  // code 2, while the access panel is still open
    p.Text1->setText("PORTEIRAFECHO");
    p.COK->click();
    QCOMPARE(Abertas(), QStringList{"FEstoque"});
    QVERIFY(p.Frame3->isVisible());
    p.CCancelar2->click();
    QVERIFY(!p.Frame3->isVisible());
  }
};

QTEST_MAIN(TstSenhas)
#include "tst_senhas.moc"
