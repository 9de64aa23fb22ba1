// Every window that the main window's menus and tool bar open, opened as the
// user opens it (the shop's password typed where the window is guarded) and
// closed each way the user has: its own exit button, Esc where it has that,
// the close box of its frame, and its refusal while opening. The window
// manager's last geometry changes reach the window after it is gone; the
// program lives on, the window is unloaded and the main window stays.
#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QWindow>
#include <QtTest>

#include "Bancada.h"
#include "app/Aplicacao.h"
#include "app/PainelSenha.h"
#include "platform/dao/Database.h"
#include "platform/forms/TestSupport.h"
#include "sales/FVendas.h"
#include "sales/tests/LojaVendas.h"
#include "store/Modulo.h"

namespace {

using bancada::Caixa;

// How the window is left.
enum class Saida {
  Botao,    // its own exit button
  Esc,      // the Esc key
  Moldura,  // the close box of its frame
  Recusa,   // it refuses while opening and closes itself
};

struct Janela {
  const char* nome;   // the window's objectName
  const char* menu;   // the menu item that opens it
  const char* barra;  // the tool button that opens it, if any
  const char* senha;  // "": none; "I": the access panel; "II": the stock panel
  const char* sair;   // its exit button
  bool esc = false;   // Esc closes it
  Caixa caixa = Caixa::Aberto;
};

// The windows of the menus and the tool bar. The exit button is clicked
// after opening by the menu; the frame is closed after opening by the tool
// button where there is one.
const Janela kJanelas[] = {
    {"FListaClientes", "MCadCli", "Command4", "", "CSair"},
    {"FCadFuncionarios", "MCadRev", "CCadFunc", "I", "CSair"},
    {"FCadForn", "MCadForn", "CCadForn", "I", "CSair"},
    {"FEstoque2", "MEstoque2", "CEstoque", "II", "CSair"},
    {"FEstoque", "MEstoque", nullptr, "II", "CSair"},
    {"FBarCode", "CodBarras", nullptr, "", "CSair", true},
    {"FBarCode2", "MCodBarras2", nullptr, "", "CSair"},
    {"FVendas", "MVendas", "CVendas", "", "CSair"},
    {"FTroca2", "MTrocas1", nullptr, "", "CSair"},
    {"FTrocaVale", "MTrocaVales", nullptr, "I", "CSair"},
    {"FTrocaDif", "MTrocaDif", nullptr, "I", "CSair"},
    {"FCotacao", "MCotacao", nullptr, "I", "CSair"},
    {"FCompras", "MCompras", "CRepEstoque", "I", "CSair"},
    {"FHistCompras", "MHistcompras", "CHistCompra", "I", "CSair"},
    {"FHistComprasForn", "MHistComprasForn", nullptr, "I", "CSair"},
    {"FVales", "MFuncVales", nullptr, "", "CCancelar"},
    {"FRelVendas", "MRelVendas", "CRelatorio", "I", "CSair"},
    {"FVendasPrazo", "MPrazo", nullptr, "I", "CSair"},
    {"FHistCompra", "MRelVendCli", "CCHistCompras", "", "CSair"},
    {"FInventario", "MInfo", nullptr, "", "CSair"},
    {"FPagar", "MPag", "CFinPag", "I", "CSair"},
    {"FReceb", "MReceb", "CFinReceb", "I", "CSair"},
    {"FMovimentacao", "MExtFin", "CMovFin", "I", "CSair"},
    {"FFinHist", "MHistFin", nullptr, "I", "CSair"},
    {"FAbrirCaixa", "MCaixaAbrir", "CCaixaAbrir", "I", "CSair", false, Caixa::Fechado},
    {"FFecharCaixa", "MCaixaFechar", "CCaixaFechar", "I", "CSair"},
    {"FCaixaRetiradas", "MCaixaRet", nullptr, "I", "CSair"},
    {"FRelCaixa", "CaixaRel", "CCaixaRel", "I", "CSair"},
    {"FMoeda", "MMoeda", nullptr, "", "CSair"},
    {"FCabecalho", "MCadEmpresa", nullptr, "", "COk"},
    {"ReportPreview", "MSugRep", nullptr, "", "CFechar"},
};

// Windows that refuse to open in a state of the register, with what they say.
const struct {
  const char* nome;
  const char* entrada;
  const char* senha;
  Caixa caixa;
  const char* aviso;
} kRecusas[] = {
    {"FVendas", "MVendas", "", Caixa::Fechado, "Caixa não Aberto!!! Favor abrir um caixa para efetuar as vendas!!!"},
    {"FVendas", "CVendas", "", Caixa::Nenhum, "Caixa não Aberto!!! Favor abrir um caixa para efetuar as vendas!!!"},
    {"FTroca2", "MTrocas1", "", Caixa::Fechado, "Caixa não Aberto!!! Favor abrir um caixa para efetuar troca!!!"},
    {"FAbrirCaixa", "CCaixaAbrir", "I", Caixa::Aberto,
     "Há um caixa aberto. Para poder abrir outro caixa você deve antes fechar este!!! "},
    {"FFecharCaixa", "MCaixaFechar", "I", Caixa::Nenhum, "Não há caixa aberto!!!"},
};

const QString kProduto = QStringLiteral("7891000000011");

// A box stays on the screen until the user answers it, and meanwhile the
// program's windows go on receiving what the window system sends them: a
// window that asks while it opens is framed and placed by then.
class CaixaLida : public forms::DialogSeam {
 public:
  explicit CaixaLida(forms::DialogSeam& respostas) : respostas_(respostas), anterior_(forms::SetDialogSeam(this)) {}
  ~CaixaLida() override { forms::SetDialogSeam(anterior_); }
  int MsgBox(const QString& prompt, int buttons, const QString& title) override {
    le();
    return respostas_.MsgBox(prompt, buttons, title);
  }
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    le();
    return respostas_.InputBox(prompt, title, defaultText);
  }

 private:
  static void le() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !QTest::qWaitForWindowExposed(w, telax::kEsperaGerenciador)) qWarning("%s never came in sight", qPrintable(w->objectName()));
    if (!telax::Assenta()) qWarning("the windows never stood still");
  }
  forms::DialogSeam& respostas_;
  forms::DialogSeam* anterior_;
};

}  // namespace

Q_DECLARE_METATYPE(Caixa)
Q_DECLARE_METATYPE(Saida)

// One shop and one main window for the whole run, as a day at the shop.
class TstFechamento : public QObject {
  Q_OBJECT
  std::unique_ptr<bancada::Loja> loja;
  app::FPrincipal* p = nullptr;

  void defineCaixa(Caixa caixa) { bancada::DefineCaixa(loja->loja, caixa); }
  void abre(const QString& entrada, const QString& senha) { bancada::Abre(p, entrada, senha); }

  static QWidget* naTela(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
  }
  static forms::Form* janela(const QString& nome) {
    for (forms::Form* f : forms::AllForms())
      if (f->objectName() == nome) return f;
    return nullptr;
  }

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app::Prepara(*qApp);
    loja = std::make_unique<bancada::Loja>();
    store::VerificaVersao();
    {
      dao::Database e = loja->loja.abre(store::Banco::MDBEstoque);
      e.Execute(
          QStringLiteral("INSERT INTO Estoque (Produto, CodBarras, Valor, ValorCompra, Qtde) VALUES (?, ?, ?, ?, ?)"),
          {QStringLiteral("CAMISETA AZUL"), kProduto, sales::test::M("12,50"), sales::test::M("6"),
           sales::test::M("10")});
      dao::Database bd25 = loja->loja.abre(store::Banco::BD25);
      bd25.Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome) VALUES ('DISTRIBUIDORA CENTRAL')"));
    }
    defineCaixa(Caixa::Aberto);
    p = &bancada::Inicia();
    QVERIFY(bancada::EsperaColocada(p));
  }
  // A row that failed half way leaves no window behind for the next.
  void cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == p || !w->isVisible()) continue;
      if (auto* f = qobject_cast<forms::Form*>(w))
        f->Unload();
      else
        w->close();
    }
  }
  void cleanupTestCase() {
    forms::DestroyAll();
    loja.reset();
  }

  void leavingAWindowLeavesTheProgramRunning_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<Caixa>("caixa");
    QTest::addColumn<Saida>("saida");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("aviso");         // the refusal
    QTest::addColumn<bool>("compraCancelada");  // an item listed at the counter, then F12
    for (const Janela& j : kJanelas) {
      const QString nome = QLatin1String(j.nome);
      QTest::addRow("%s sair", j.nome) << nome << QString(j.menu) << QString(j.senha) << j.caixa << Saida::Botao
                                       << QString(j.sair) << QString() << false;
      if (j.esc)
        QTest::addRow("%s esc", j.nome) << nome << QString(j.menu) << QString(j.senha) << j.caixa << Saida::Esc
                                        << QString() << QString() << false;
      QTest::addRow("%s moldura", j.nome) << nome << QString(j.barra ? j.barra : j.menu) << QString(j.senha) << j.caixa
                                          << Saida::Moldura << QString() << QString() << false;
    }
    for (const auto& r : kRecusas)
      QTest::addRow("%s recusa %s", r.nome, r.entrada)
          << QString(r.nome) << QString(r.entrada) << QString(r.senha) << r.caixa << Saida::Recusa << QString()
          << QString::fromUtf8(r.aviso) << false;
    const QString vendas = QStringLiteral("FVendas");
    QTest::newRow("FVendas F12 sair") << vendas << QStringLiteral("MVendas") << QString() << Caixa::Aberto
                                      << Saida::Botao << QStringLiteral("CSair") << QString() << true;
    QTest::newRow("FVendas F12 moldura") << vendas << QStringLiteral("CVendas") << QString() << Caixa::Aberto
                                         << Saida::Moldura << QString() << QString() << true;
  }
  void leavingAWindowLeavesTheProgramRunning() {
    QFETCH(QString, nome);
    QFETCH(QString, entrada);
    QFETCH(QString, senha);
    QFETCH(Caixa, caixa);
    QFETCH(Saida, saida);
    QFETCH(QString, botao);
    QFETCH(QString, aviso);
    QFETCH(bool, compraCancelada);
    defineCaixa(caixa);
    // The user is back at the main window, where the last window left them.
    p->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p));
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    CaixaLida lida(caixas);
    if (compraCancelada) caixas.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja cancelar a compra?"));

    abre(entrada, senha);
    if (QTest::currentTestFailed()) return;
    const QString vistas = caixas.Prompts().join(QLatin1Char('\n'));
    QPointer<QWidget> j;
    if (saida == Saida::Recusa) {
      QVERIFY2(caixas.Prompts() == QStringList{aviso}, qPrintable(vistas));
      j = janela(nome);
      QVERIFY(j);
    } else {
      QVERIFY2(caixas.Prompts().isEmpty(), qPrintable(vistas));
      j = naTela(nome);
      QVERIFY2(j, qPrintable(nome + QStringLiteral(" is not on the screen")));
      QVERIFY(bancada::EsperaColocada(j));
    }

    if (compraCancelada) {
      auto* f = qobject_cast<sales::FVendas*>(j.data());
      QVERIFY(f);
      sales::test::bipa(*f, kProduto);
      QVERIFY2(f->List1->count() == 5, qPrintable(caixas.Prompts().join(QLatin1Char('\n'))));
      QTest::keyClick(f->focusWidget(), Qt::Key_F12);
      QCOMPARE(f->List1->count(), 0);
    }

    switch (saida) {
      case Saida::Botao: {
        auto* b = j->findChild<QAbstractButton*>(botao);
        QVERIFY2(b && b->isVisible(), qPrintable(botao));
        QTest::mouseClick(b, Qt::LeftButton);
        break;
      }
      case Saida::Esc: QTest::keyClick(j->focusWidget() ? j->focusWidget() : j.data(), Qt::Key_Escape); break;
      case Saida::Moldura: QVERIFY(j->windowHandle() && j->windowHandle()->close()); break;
      case Saida::Recusa: break;
    }

    // The program's event loop deletes what the window let go of as soon as
    // the close returns to it; the window manager's answers to the window
    // leaving the screen come after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(telax::Assenta());
    QVERIFY(!j || !j->isVisible());
    if (auto* f = qobject_cast<forms::Form*>(j.data())) QVERIFY(!f->Loaded());
    QVERIFY(p->Loaded() && p->isVisible());
    QVERIFY2(caixas.Failures().isEmpty(), qPrintable(caixas.Failures().join(QLatin1Char('\n'))));
    if (saida != Saida::Recusa) QCOMPARE(caixas.Prompts().size(), compraCancelada ? 1 : 0);
  }
};

QTEST_MAIN(TstFechamento)
#include "tst_fechamento.moc"
