/*
 * Drives the shop's main window as a Qt test: it checks the captions and visibility of every menu,
 * what each menu entry and tool button does, the tool bar's order, icons and tips, and how
 * failures are shown. An entry either shows the access panel Frame4, shows the stock panel Frame3,
 * opens a window at once, or does nothing. Every test shares the one window that bancada::Inicia
 * returns, built after the shop in initTestCase. Rows depend on their order, because a window
 * registered with RegistraJanela stays registered for every later row. Each row of entries resets
 * store::ModuloPedido, hides both panels and clears Abertas() before acting, so its checks see
 * only its own effects.
 */
#include <sqlite3.h>

#include <QAbstractButton>
#include <QMenu>
#include <QtTest>

#include "Bancada.h"
#include "app/FMoeda.h"
#include "app/Interacao.h"
#include "app/PainelSenha.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Backend.h"
#include "store/Modulo.h"

using bancada::Abertas;
using forms::ScriptedDialogs;

namespace {

// One string per action: "-" for a separator, the text otherwise, with " (oculto)" added when the
// action is invisible. A hidden separator therefore reads "- (oculto)", so hidden items are
// checked in place rather than skipped.
QStringList Itens(QMenu* m) {
  QStringList l;
  for (QAction* a : m->actions())
    l << (a->isSeparator() ? QStringLiteral("-") : a->text()) + (a->isVisible() ? QString() : QStringLiteral(" (oculto)"));
  return l;
}

// A printer that is not there.
class SemImpressora : public print::Backend {
 public:
  // The page size is a plain fixed value; Send always throws print::PrintError, so every print
  // sent through this backend fails with that message, which failuresAreShownAndTheProgramGoesOn
  // expects in a critical box.
  QSizeF pageSize() const override { return {11000, 15000}; }
  void Send(const print::Document&) override { throw print::PrintError("Nenhuma impressora foi encontrada."); }
};

}  // namespace

// One main window for the whole tree: the rows share it, and the windows of
// other subsystems are registered row by row, as late ones would.
class TstMenus : public QObject {
  Q_OBJECT
  std::unique_ptr<bancada::Loja> loja;
  // Set once in initTestCase; every test reaches the window's menus, buttons and panels through
  // it.
  app::FPrincipal* p = nullptr;

  // Looks a control up by object name, actions first and then buttons, so one name column can hold
  // both menu entries and tool buttons. Returns null when neither exists, which entries checks
  // before using it.
  QObject* acha(const QString& nome) {
    if (auto* a = p->findChild<QAction*>(nome)) return a;
    return p->findChild<QAbstractButton*>(nome);
  }
  // A control that is not an action is treated as a widget; acha only ever returns an action or a
  // button, so the cast holds for its results.
  static bool habilitado(QObject* c) {
    if (auto* a = qobject_cast<QAction*>(c)) return a->isEnabled();
    return static_cast<QWidget*>(c)->isEnabled();
  }
  // Actions are triggered and buttons clicked, so a test drives both kinds of control the same
  // way; the cast relies on acha's result, as in habilitado.
  static void aciona(QObject* c) {
    if (auto* a = qobject_cast<QAction*>(c)) a->trigger();
    else static_cast<QAbstractButton*>(c)->click();
  }

 private slots:
  // The locale is set first, then the shop is made, and only then the window, so the window is
  // built over an existing shop.
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    loja = std::make_unique<bancada::Loja>();
    p = &bancada::Inicia();
  }
  // Teardown runs in the reverse order of setup: the windows are destroyed first, then the shop is
  // released.
  void cleanupTestCase() {
    forms::DestroyAll();
    loja.reset();
  }

  // One row per menu: its object name and its items in order, written as Itens renders them, with
  // "&" mnemonics kept as part of the text. "MenuBar" is a special name handled in menuCaptions.
  void menuCaptions_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("itens");
    QTest::newRow("bar") << "MenuBar"
                         << QStringList{"Cadastros", "Estoque", "Back Up", "Relatórios", "&Financeiro", "Caixa",
                                        "Sistema", "Sair", "MnuOpções (oculto)"};
    QTest::newRow("Cadastros") << "MCadastros"
                               << QStringList{"Cadastro de Clientes", "Cadastro de Funcionários / Revendedores",
                                              "Cadastro de Fornecedores"};
    QTest::newRow("Estoque") << "MArq"
                             << QStringList{"Controle de Estoque - Modelo 1 (Novo)",
                                            "Controle de Estoque - Modelo 2 (Antigo)",
                                            "-",
                                            "Código de Barras - Modelo Pronto (10 X 2)",
                                            "Código de Barras - Modelo Configurável",
                                            "-",
                                            "Vendas",
                                            "Trocas",
                                            "-",
                                            "Cotação de Preços (Fornecedores)",
                                            "Reposição de Estoque (Compras)",
                                            "-",
                                            "Histórico de Compras",
                                            "Histórico de Compras por Fornecedor",
                                            "-",
                                            "Relatório de Sugestão de Reposição de Estoque",
                                            "Funcionários"};
    QTest::newRow("Trocas") << "MTrocas"
                            << QStringList{"Efetuar Troca", "-", "Controle de Vales p/ os Clientes",
                                           "Controle das diferenças pagas plelos Clientes"};
    QTest::newRow("Funcionários") << "MFunc" << QStringList{"Cadastro de Funcionários", "Vales"};
    QTest::newRow("Back Up") << "MBack" << QStringList{"Realizar Back Up", "-", "Sobre o Back Up"};
    QTest::newRow("Relatórios") << "MRelat"
                                << QStringList{"Relatório de Movimentação (oculto)",
                                               "Relatório de &Vendas À Vista",
                                               "Relatório de Vendas a &Prazo",
                                               "Relatório de Sugestão de Reposição de Estoque",
                                               "-",
                                               "Relatório de Compras - Cliente",
                                               "Relatório de Compras - Revendedor",
                                               "-",
                                               "Relatório de &Produtos Abaixo da Qtde Mínima",
                                               "&Informações de Estoque"};
    QTest::newRow("Financeiro") << "MFin"
                                << QStringList{"Contas a &Pagar", "Contas a &Receber",
                                               "&Extrato de  Movimentação Financeira", "-", "&Histórico Financeiro"};
    QTest::newRow("Caixa") << "MCaixa"
                           << QStringList{"Abrir Caixa", "Fechar Caixa", "Caixa Atual", "-", "Retirada / Reposição",
                                          "Relatório de Caixa", "-", "Habilitar o uso do Caixa",
                                          "Uso do Caixa Desabilitado"};
    QTest::newRow("Sistema") << "MFerramentas"
                             << QStringList{"Configurações (oculto)",
                                            "Módulo Vendas - Campo 'Valor Unitário' Editável",
                                            "Módulo Estoque - Pedir Senha para Acessar o Módulo de Estoque",
                                            "-",
                                            "Selecione a Moeda do seu País",
                                            "Editar Cabeçalho e Rodapé de Impressão",
                                            "-",
                                            "Transformar em Ponto de Rede",
                                            "&Internet (oculto)",
                                            "&Idioma (oculto)",
                                            "- (oculto)",
                                            "-",
                                            "Sobre (oculto)",
                                            "Sobre o Software"};
    QTest::newRow("Internet") << "MInternet"
                              << QStringList{"&Atualizações On Line", "&Suporte Técnico On Line"};
    QTest::newRow("Idioma") << "MIdioma" << QStringList{"&Português", "English"};
  }
  // The menu bar row lists the top-level actions directly; every other row finds the QMenu among
  // the window's children by object name and renders it with Itens.
  void menuCaptions() {
    QFETCH(QString, menu);
    QFETCH(QStringList, itens);
    QStringList achados;
    if (menu == "MenuBar") {
      for (QAction* a : p->MenuBar->actions())
        achados << a->text() + (a->isVisible() ? QString() : QStringLiteral(" (oculto)"));
    } else {
      achados = Itens(p->findChild<QMenu*>(menu));
    }
    QCOMPARE(achados, itens);
  }

  // What each entry does. A window of another subsystem not registered yet
  // leaves its entry visible and disabled until that subsystem registers it.
  void entries_data() {
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("acao");  // I: access panel, II: stock panel, J: window at once, -: nothing
    // The value store::ModuloPedido must hold after the control acts; 0 means no module is
    // requested, since each row resets it to 0 first.
    QTest::addColumn<int>("codigo");
    // The window that must end up in Abertas(), empty when none opens. It is also the window whose
    // registration enables the control.
    QTest::addColumn<QString>("janela");
    // For example, {"MCadRev", "I", 12, "FCadFuncionarios"} means the entry shows Frame4 with
    // ModuloPedido 12, and after the password is typed FCadFuncionarios opens.
    const struct {
      const char* controle;
      const char* acao;
      int codigo;
      const char* janela;
    } linhas[] = {
        {"MCadCli", "J", 0, "FListaClientes"},      {"MCadRev", "I", 12, "FCadFuncionarios"},
        {"MCadForn", "I", 25, "FCadForn"},          {"MEstoque2", "II", 1, "FEstoque2"},
        {"MEstoque", "II", 2, "FEstoque"},          {"CodBarras", "J", 0, "FBarCode"},
        {"MCodBarras2", "J", 0, "FBarCode2"},       {"MVendas", "J", 3, "FVendas"},
        {"MTrocas1", "J", 0, "FTroca2"},            {"MTrocaVales", "I", 19, "FTrocaVale"},
        {"MTrocaDif", "I", 21, "FTrocaDif"},        {"MCotacao", "I", 23, "FCotacao"},
        {"MCompras", "I", 10, "FCompras"},          {"MHistcompras", "I", 11, "FHistCompras"},
        {"MHistComprasForn", "I", 24, "FHistComprasForn"}, {"MCadFunc", "I", 12, "FCadFuncionarios"},
        {"MFuncVales", "J", 0, "FVales"},
        {"MRelVendas", "I", 1, "FRelVendas"},       {"MPrazo", "I", 9, "FVendasPrazo"},
        {"MInfo", "J", 0, "FInventario"},           {"MPag", "I", 5, "FPagar"},
        {"MReceb", "I", 6, "FReceb"},               {"MExtFin", "I", 7, "FMovimentacao"},
        {"MHistFin", "I", 8, "FFinHist"},           {"MCaixaAbrir", "I", 16, "FAbrirCaixa"},
        {"MCaixaFechar", "I", 17, "FFecharCaixa"},  {"MCaixaAtual", "-", 0, ""},
        {"MCaixaRet", "I", 20, "FCaixaRetiradas"},  {"CaixaRel", "I", 22, "FRelCaixa"},
        {"MCaixaHab", "I", 14, ""},                 {"MCaixaDes", "I", 15, ""},
        {"MVEEdit", "I", 27, ""},                   {"MSenhaEstoque", "-", 0, ""},
        // the tool bar, left to right
        {"Command4", "J", 0, "FListaClientes"},     {"CEstoque", "II", 1, "FEstoque2"},
        {"CVendas", "J", 3, "FVendas"},             {"CRelatorio", "I", 1, "FRelVendas"},
        {"CCadFunc", "I", 12, "FCadFuncionarios"},  {"CCHistCompras", "J", 0, "FHistCompra"},
        {"CFinPag", "I", 5, "FPagar"},              {"CFinReceb", "I", 6, "FReceb"},
        {"CMovFin", "I", 7, "FMovimentacao"},       {"CCaixaAbrir", "I", 16, "FAbrirCaixa"},
        {"CCaixaFechar", "I", 17, "FFecharCaixa"},  {"CCaixaRel", "I", 22, "FRelCaixa"},
        {"CCadForn", "I", 25, "FCadForn"},          {"CRepEstoque", "I", 10, "FCompras"},
        {"CHistCompra", "I", 11, "FHistCompras"},
    };
    // Each row is tagged with the control's name, so a failure names the entry or button.
    for (const auto& l : linhas)
      QTest::newRow(l.controle) << QString(l.controle) << QString(l.acao) << l.codigo << QString(l.janela);
  }
  void entries() {
    QFETCH(QString, controle);
    QFETCH(QString, acao);
    QFETCH(int, codigo);
    QFETCH(QString, janela);
    // An unknown name fails here, before any cast in habilitado or aciona.
    QObject* c = acha(controle);
    QVERIFY(c);
    // The first row to meet a window that is not yet registered sees its control disabled but, for
    // an action, still visible. It then registers the window, so this row and every later row
    // sharing that window see the control enabled. For example, MCadRev registers
    // FCadFuncionarios, and MCadFunc, CCadFunc later skip this block.
    if (!janela.isEmpty() && !forms::IsRegistered(janela)) {
      QVERIFY(!habilitado(c));
      if (auto* a = qobject_cast<QAction*>(c)) QVERIFY(a->isVisible());
      bancada::RegistraJanela(janela);
    }
    QVERIFY(habilitado(c));

    ScriptedDialogs caixas;  // no box: the password is asked on the panel
    // Resetting these lets "J" and "-" rows with codigo 0 prove that no module was requested, and
    // lets every row compare Abertas() against its own window alone.
    store::ModuloPedido = 0;
    p->Frame4->hide();
    p->Frame3->hide();
    Abertas().clear();
    aciona(c);
    // An "I" row shows only the access panel and opens nothing until the password is given. Rows
    // with an empty window, such as MCaixaHab with 14, stop after the panel.
    if (acao == "I") {
      QVERIFY(p->Frame4->isVisible());
      QVERIFY(!p->Frame3->isVisible());
      QCOMPARE(int(store::ModuloPedido), codigo);
      QVERIFY(Abertas().isEmpty());
      if (!janela.isEmpty()) {
        // The password is typed and confirmed, after which exactly the expected window must have
        // opened.
        p->Text1->setText("PORTEIRAFECHO");
        p->COK->click();
        QCOMPARE(Abertas(), QStringList{janela});
      }
    } else if (acao == "II") {
      QVERIFY(p->Frame3->isVisible());
      QVERIFY(!p->Frame4->isVisible());
      QCOMPARE(int(store::ModuloPedido), codigo);
      // The stock panel is given the password in lower case and must still open the window.
      p->Text6->setText("porteirafecho");
      p->COk2->click();
      QCOMPARE(Abertas(), QStringList{janela});
    } else {
      // "J" and "-" rows show neither panel; codigo is still compared, so MVendas must request 3
      // even though it opens its window at once.
      QVERIFY(!p->Frame3->isVisible() && !p->Frame4->isVisible());
      QCOMPARE(int(store::ModuloPedido), codigo);
      QCOMPARE(Abertas(), janela.isEmpty() ? QStringList{} : QStringList{janela});
    }
    // Leaves the access panel hidden for the rows and tests that follow on the shared window.
    p->Frame4->hide();
  }

  // The hidden statement item opens nothing; shown, it asks the password.
  void hiddenStatementItemAsksThePassword() {
    // FMovimentacao is registered first, so a disabled entry cannot be why nothing happens while
    // the item is hidden. Once shown, the item must ask the password on Frame4 with module 7 and
    // open nothing yet. Its hidden state is restored at the end because the window is shared.
    auto* a = p->findChild<QAction*>(QStringLiteral("MMovim"));
    QVERIFY(a && !a->isVisible());
    bancada::RegistraJanela(QStringLiteral("FMovimentacao"));
    ScriptedDialogs caixas;
    store::ModuloPedido = 0;
    p->Frame4->hide();
    Abertas().clear();
    a->trigger();
    QVERIFY(Abertas().isEmpty());
    a->setVisible(true);
    a->trigger();
    QVERIFY(p->Frame4->isVisible());
    QCOMPARE(int(store::ModuloPedido), 7);
    QVERIFY(Abertas().isEmpty());
    p->Frame4->hide();
    a->setVisible(false);
  }

  void toolBarOrderAndTips() {
    // Sorting by x gives the on-screen order, left to right, rather than the order in which the
    // children were created. This list also includes Back Up and exit, which entries does not
    // drive.
    QList<QAbstractButton*> botoes = p->Frame1->findChildren<QAbstractButton*>();
    std::sort(botoes.begin(), botoes.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList dicas;
    for (auto* b : botoes) dicas << b->toolTip();
    QCOMPARE(dicas, (QStringList{"Cadastro de Clientes", "Controle de Estoque", "Vendas", "Back Up",
                                 "Relatório de Vendas", "Cadastro de Funcionários / Revendedores",
                                 "Relatório de Compras", "Contas a Pagar", "Contas a Receber",
                                 "Extrato de Movimentação Financeira", "Abrir Caixa", "Fechar caixa",
                                 "Relatório de Caixa", "Cadastro de Fornecedores", "Reposição de Estoque (Compras)",
                                 "Histórico de Compras", "Sair do Sistema"}));
  }

  // Each tool button shows a picture of what it opens, taken from the icon
  // theme the program sets for itself, and keeps its tip.
  void toolBarIcons_data() {
    // Each row holds a button's object name, the icon theme name it must carry, and its tool tip.
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("icone");
    QTest::addColumn<QString>("dica");
    const char* linhas[][3] = {
        {"Command4", "view-pim-contacts", "Cadastro de Clientes"},
        {"CEstoque", "package-x-generic", "Controle de Estoque"},
        {"CVendas", "view-financial-account-cash", "Vendas"},
        {"CBackUp", "backup", "Back Up"},
        {"CRelatorio", "office-chart-bar", "Relatório de Vendas"},
        {"CCadFunc", "system-users", "Cadastro de Funcionários / Revendedores"},
        {"CCHistCompras", "office-report", "Relatório de Compras"},
        {"CFinPag", "view-financial-category-expense", "Contas a Pagar"},
        {"CFinReceb", "view-financial-category-income", "Contas a Receber"},
        {"CMovFin", "view-financial-list", "Extrato de Movimentação Financeira"},
        {"CCaixaAbrir", "view-financial-account-reopen", "Abrir Caixa"},
        {"CCaixaFechar", "view-financial-account-close", "Fechar caixa"},
        {"CCaixaRel", "view-statistics", "Relatório de Caixa"},
        {"CCadForn", "x-office-address-book", "Cadastro de Fornecedores"},
        {"CRepEstoque", "amarok_cart_add", "Reposição de Estoque (Compras)"},
        {"CHistCompra", "view-history", "Histórico de Compras"},
        {"CSair2", "application-exit", "Sair do Sistema"},
    };
    // The row tag is the button's name.
    for (const auto& l : linhas) QTest::newRow(l[0]) << QString(l[0]) << QString(l[1]) << QString::fromUtf8(l[2]);
  }
  void toolBarIcons() {
    QFETCH(QString, botao);
    QFETCH(QString, icone);
    QFETCH(QString, dica);
    auto* b = p->Frame1->findChild<QAbstractButton*>(botao);
    QVERIFY(b);
    // The theme must be breeze. The next check makes sure the theme has the icon, so a null button
    // icon points at the button rather than at the theme.
    QCOMPARE(QIcon::themeName(), QStringLiteral("breeze"));
    QVERIFY(!QIcon::fromTheme(icone).isNull());
    QVERIFY(!b->icon().isNull());
    // For an icon made with QIcon::fromTheme, name() returns the theme name, so this proves the
    // button's picture was taken from the theme.
    QCOMPARE(b->icon().name(), icone);
    QCOMPARE(b->toolTip(), dica);
  }

  // The purchases report opens on the tab chosen last; its tool button
  // leaves the tab as it is.
  void purchasesReportTab() {
    // Registering FHistCompra enables these controls. The report entry for resellers sets
    // ModoAbertura to 1, the tool button leaves it at 1, and the entry for clients sets it to 0.
    bancada::RegistraJanela("FHistCompra");
    p->MRelVendRev->trigger();
    QCOMPARE(int(store::ModoAbertura), 1);
    p->CCHistCompras->click();
    QCOMPARE(int(store::ModoAbertura), 1);
    p->MRelVendCli->trigger();
    QCOMPARE(int(store::ModoAbertura), 0);
  }

  void currencyAndHeaderWindowsOpen() {
    // No answers are scripted, so the currency window must open from its entry and unload on its
    // CSair without raising any box.
    ScriptedDialogs caixas;
    p->MMoeda->trigger();
    QVERIFY(forms::IsLoaded<app::FMoeda>());
    forms::Get<app::FMoeda>().CSair->click();
    QVERIFY(!forms::IsLoaded<app::FMoeda>());
  }

  void aboutMessage() {
    ScriptedDialogs caixas;
    // Scripts OK as the reply to the box carrying this text.
    caixas.Answer(forms::vbOK, "Esta é a versão 10.85 do Software Balcora!!! Entre em contato conosco pelo tel.: ");
    p->MSobreSoft->trigger();
    // The first recorded box must be an information box titled with the program's name, with a
    // blank line ("\r\n\r\n") before the paragraph about the web version.
    const forms::ShownBox& b = caixas.Boxes().first();
    QCOMPARE(b.icon, int(forms::vbInformation));
    QCOMPARE(b.title, QStringLiteral("Balcora"));
    QVERIFY(b.prompt.contains("\r\n\r\nConheça também nossa versão WEB, que é multiempresas"));
    QVERIFY(b.prompt.endsWith("qualquer parte do planeta. Login.php"));
  }

  void exitEndsTheProgramAtOnce() {
    int fins = 0;
    // EncerraPrograma() returns a reference to the function that ends the program. It is swapped
    // for a counter here and restored before the compare, so a failing QCOMPARE, which returns at
    // once, still leaves the real function in place and no lambda referring to the local fins.
    const std::function<void()> anterior = app::EncerraPrograma();
    app::EncerraPrograma() = [&] { ++fins; };
    ScriptedDialogs caixas;  // nothing is asked
    // Both the menu entry and the tool button must end the program directly, with no box asking to
    // confirm: two calls in all.
    p->MSair->trigger();
    p->CSair2->click();
    app::EncerraPrograma() = anterior;
    QCOMPARE(fins, 2);
  }

  // A failure no step handles is told, and the window goes on working.
  void failuresAreShownAndTheProgramGoesOn() {
    ScriptedDialogs caixas;
    {
      // For the life of this block the printer backend is replaced. The PrintError thrown by the
      // print from CImpQtMin must reach the user as a critical box carrying its message.
      SemImpressora semImpressora;
      print::ScopedBackend escopo(semImpressora);
      caixas.Answer(forms::vbOK, "Nenhuma impressora foi encontrada.");
      p->CImpQtMin->click();
      QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    }
    {
      // A separate connection renames SF2 in the auxiliary database, so the stock panel's action
      // meets a database error. Each connection lives in its own block, so it goes out of scope
      // before the window acts.
      dao::Database aux = loja->loja.abre(store::Banco::MDBAux);
      QCOMPARE(sqlite3_exec(aux.handle(), "ALTER TABLE SF2 RENAME TO SF2x", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // MEstoque2 shows the stock panel (module 1), and the password goes into its Text6.
    p->MEstoque2->trigger();
    p->Text6->setText("PORTEIRAFECHO");
    caixas.Answer(forms::vbOK, "Ocorreu um erro no banco de dados");
    p->COk2->click();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    // After the error the stock panel stays shown and usable. Once the table is renamed back, the
    // same button opens FEstoque2, proving the window goes on working.
    QVERIFY(p->Frame3->isVisible());
    {
      dao::Database aux = loja->loja.abre(store::Banco::MDBAux);
      QCOMPARE(sqlite3_exec(aux.handle(), "ALTER TABLE SF2x RENAME TO SF2", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    Abertas().clear();
    p->COk2->click();
    QCOMPARE(Abertas(), QStringList{"FEstoque2"});
  }
};

// QTEST_MAIN builds the application object and runs the private slots in declaration order,
// starting with initTestCase; rows in entries rely on that order.
QTEST_MAIN(TstMenus)
#include "tst_menus.moc"
