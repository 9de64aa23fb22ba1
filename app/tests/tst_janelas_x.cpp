// The program's windows on a real display with a window manager
// (tools/sob_x.sh), as a user drives them: a window asked for from the main
// window comes up in front and active though a message box was answered on
// its way; closing the main window from its frame ends the program whatever
// else is open; a window taken out of maximised fits the screen, frame and
// all. What the window manager holds (the active window, the stacking, the
// frames) is read from it, not from Qt.
#include <QAbstractButton>
#include <QAction>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <optional>

#include "Bancada.h"
#include "Dano.h"
#include "TelaX.h"
#include "app/Aplicacao.h"
#include "app/PainelSenha.h"
#include "platform/dao/Database.h"
#include "platform/forms/TestSupport.h"
#include "sales/FVendas.h"
#include "sales/tests/LojaVendas.h"
#include "store/FRede.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace {

const QString kSemFornecedor = QStringLiteral("Não há nenhum fornecedor cadastrado. Deseja cadastrá-los agora?");
const QString kClientesIlegiveis = QStringLiteral("Não foi possível abrir o cadastro de clientes!!!");

QWidget* naTela(const QString& nome) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == nome && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

class TstJanelasX : public QObject {
  Q_OBJECT
  QTemporaryDir temporaria_;  // no copy of the program that runs elsewhere on this computer counts
  std::unique_ptr<bancada::Loja> loja;
  app::FPrincipal* p = nullptr;

  void abre(const QString& entrada, const QString& senha) { bancada::Abre(p, entrada, senha); }

  // The user back at the main window, in front and active.
  void voltaAPrincipal() {
    p->activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(telax::AtivaParaOGerenciador(), p->winId(), telax::kEsperaGerenciador);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(p), telax::kEsperaGerenciador);
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a real display (tools/sob_x.sh)");
    qputenv("TMPDIR", QFile::encodeName(temporaria_.path()));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app::Prepara(*qApp);
    loja = std::make_unique<bancada::Loja>();
    store::VerificaVersao();
    bancada::DefineCaixa(loja->loja, bancada::Caixa::Aberto);
    p = &bancada::Inicia();
    QVERIFY(bancada::EsperaColocada(p));
  }
  void cleanupTestCase() {
    forms::DestroyAll();
    loja.reset();
  }

  // Opened from the main window through a question or a notice that the
  // window asks or tells while it opens: the box belongs to no window yet,
  // and as it closes the window manager gives the focus back to the main
  // window. The window the user ends up asking for is the one to work in,
  // above the main window, each time it is opened.
  void aWindowAskedForComesUpInFront_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("danifica");  // an SQL statement on the customers' file, undone afterwards
    QTest::addColumn<QString>("resposta");  // the button clicked on the boxes
    QTest::addColumn<QString>("aviso");     // what the first box says
    QTest::addColumn<QStringList>("janelas");  // the windows on the screen, the one to work in first

    QTest::newRow("purchases, no supplier, not now")
        << "CRepEstoque" << "I" << "" << "Não" << kSemFornecedor << QStringList{"FCompras"};
    QTest::newRow("purchases, no supplier, register them")
        << "MCompras" << "I" << "" << "Sim" << kSemFornecedor << QStringList{"FCadForn", "FCompras"};
    QTest::newRow("customers, their file unreadable")
        << "Command4" << "" << "ALTER TABLE CadPacientes RENAME TO CadPacientesGuardada" << "OK"
        << kClientesIlegiveis << QStringList{"FListaClientes"};
  }
  void aWindowAskedForComesUpInFront() {
    QFETCH(QString, entrada);
    QFETCH(QString, senha);
    QFETCH(QString, danifica);
    QFETCH(QString, resposta);
    QFETCH(QString, aviso);
    QFETCH(QStringList, janelas);
    // Straight to the engine: the program's own SQL renames no table.
    auto clientes = [this](const QString& sql) {
      dao::Database db = loja->loja.abre(store::Banco::MDBBusiness);
      QCOMPARE(sqlite3_exec(db.handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    };
    if (!danifica.isEmpty()) clientes(danifica);
    auto conserta = qScopeGuard([&] {
      if (!danifica.isEmpty()) clientes(QStringLiteral("ALTER TABLE CadPacientesGuardada RENAME TO CadPacientes"));
    });

    for (int vez = 1; vez <= 2; ++vez) {
      voltaAPrincipal();
      telax::Pessoa pessoa({{aviso.left(20), resposta}});
      abre(entrada, senha);
      QTRY_VERIFY_WITH_TIMEOUT(naTela(janelas.first()), telax::kEsperaGerenciador);
      QWidget* frente = naTela(janelas.first());
      // What the user reads: once the program and the window manager have
      // done all they had to do, nothing comes back by itself.
      QVERIFY(bancada::EsperaColocada(frente));
      QVERIFY2(!pessoa.lidas.isEmpty() && pessoa.lidas.first().startsWith(aviso),
               qPrintable(pessoa.lidas.join(QStringLiteral(" | "))));
      QCOMPARE(pessoa.lidas.size(), 1);
      const QString vista = QStringLiteral("time %1: %2").arg(vez).arg(janelas.first());
      // the last word on the focus, for Qt and for the window manager
      QVERIFY2(QApplication::activeWindow() == frente && telax::AtivaParaOGerenciador() == frente->winId(),
               qPrintable(vista + " is not active"));
      QVERIFY2(telax::PorCima(frente, p), qPrintable(vista + " is beneath the main window"));
      for (const QString& outra : janelas.mid(1)) {
        QWidget* w = naTela(outra);
        QVERIFY2(w && telax::PorCima(frente, w), qPrintable(vista + " is beneath " + outra));
      }

      // The way out: each window's own exit, the front one first, and the
      // main window is where the user is left.
      for (const QString& nome : janelas) {
        QWidget* w = naTela(nome);
        QVERIFY2(w, qPrintable(nome));
        auto* sair = w->findChild<QAbstractButton*>(QStringLiteral("CSair"));
        QVERIFY2(sair && sair->isVisible(), qPrintable(nome));
        QTest::mouseClick(sair, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!naTela(nome), telax::kEsperaGerenciador);
      }
      QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(p), telax::kEsperaGerenciador);
      QTRY_COMPARE_WITH_TIMEOUT(telax::AtivaParaOGerenciador(), p->winId(), telax::kEsperaGerenciador);
    }
  }

  // Taken to "Configuração de Rede" by the damage question of a window at
  // work, the user finds it active with its menu open on the repair, closes
  // it from its "Fechar" and is back in that window: in front of the main
  // window and active, for the window manager too. On a busy computer the
  // window manager may put the windows on the screen only after the program
  // has done all else it had to do.
  void closingTheRepairWindowGoesBackToTheWindowAtWork_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("aviso");  // the window's message about the damage
    QTest::addColumn<bool>("tarde");     // the windows come on the screen after all else
    QTest::newRow("counter") << "MVendas" << "FVendas" << "Não foi possível gravar a venda!!!" << false;
    QTest::newRow("counter, on the screen late") << "MVendas" << "FVendas" << "Não foi possível gravar a venda!!!" << true;
    QTest::newRow("customer list") << "Command4" << "FListaClientes" << kClientesIlegiveis << false;
    QTest::newRow("customer list, on the screen late") << "Command4" << "FListaClientes" << kClientesIlegiveis << true;
  }
  void closingTheRepairWindowGoesBackToTheWindowAtWork() {
    QFETCH(QString, entrada);
    QFETCH(QString, janela);
    QFETCH(QString, aviso);
    QFETCH(bool, tarde);
    const bool balcao = janela == QLatin1String("FVendas");
    const QString produto = QStringLiteral("7891000000011");
    if (balcao)
      loja->loja.abre(store::Banco::MDBEstoque)
          .Execute("INSERT INTO Estoque (Produto, CodBarras, Valor, ValorCompra, Qtde) VALUES ('CANETA', ?, ?, ?, ?)",
                   {produto, sales::test::M("2"), sales::test::M("1"), sales::test::M("100")});
    // The damage is undone afterwards, byte for byte: the shop serves the
    // tests that follow.
    const QString arquivo = loja->loja.caminho(balcao ? store::Banco::MDBF : store::Banco::MDBBusiness);
    QFile original(arquivo);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray sao = original.readAll();
    original.close();
    auto devolve = qScopeGuard([&] {
      QFile f(arquivo);
      if (f.open(QIODevice::ReadWrite)) {
        f.write(sao);
        f.resize(sao.size());
      }
      QFile::remove(arquivo + QStringLiteral(".consertar"));
    });
    if (balcao) {
      dano::Danifica(arquivo, QStringLiteral("CodVenda"));
    } else {
      // The list is read past a damaged index of names from the table's own
      // rows: with the table's first page lost too, it cannot open.
      dano::Danifica(arquivo, QStringLiteral("ICadPacientesNome"));
      dano::Danifica(arquivo, QStringLiteral("CadPacientes"));
    }

    voltaAPrincipal();
    telax::Pessoa pessoa({{aviso.left(20), QStringLiteral("Sim")}});
    // From the answer on, the window manager is held still until the
    // program has done all it does without it.
    std::optional<telax::GerenciadorParado> parado;
    if (tarde) {
      if (!telax::GerenciadorParado::Possivel()) QSKIP("needs the window manager's process (tools/sob_x.sh)");
      pessoa.respondida = [&parado] {
        if (!parado) parado.emplace();
      };
    }
    abre(entrada, QString());
    QTRY_VERIFY_WITH_TIMEOUT(naTela(janela), telax::kEsperaGerenciador);
    auto* trabalho = static_cast<forms::Form*>(naTela(janela));
    if (!tarde) QVERIFY(bancada::EsperaColocada(trabalho));
    if (balcao) {
      auto* vendas = static_cast<sales::FVendas*>(trabalho);
      sales::test::bipa(*vendas, produto);
      vendas->MConcluir->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(naTela(QStringLiteral("FRede")), telax::kEsperaGerenciador);
    QWidget* rede = naTela(QStringLiteral("FRede"));
    if (tarde) {
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, telax::kEsperaGerenciador);
      QVERIFY(telax::ServidorResponde());
      QVERIFY(parado && parado->Parado() && !rede->windowHandle()->isExposed());
      parado->Retoma();
    }
    QVERIFY(bancada::EsperaColocada(trabalho) && bancada::EsperaColocada(rede));
    QVERIFY2(!pessoa.lidas.isEmpty() && pessoa.lidas.first().startsWith(aviso),
             qPrintable(pessoa.lidas.join(QStringLiteral(" | "))));
    QCOMPARE(telax::AtivaParaOGerenciador(), rede->winId());
    QVERIFY2(telax::PorCima(rede, trabalho), "the repair is beneath the window the user came from");

    auto* menu = rede->findChild<QMenu*>(QStringLiteral("MBDs"));  // open on the repair
    QVERIFY(menu && menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);  // not the repair: the user leaves its menu
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), telax::kEsperaGerenciador);
    auto* fechar = rede->findChild<QAbstractButton*>(QStringLiteral("CCancelarRede"));
    QVERIFY(fechar);
    QTest::mouseClick(fechar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!naTela(QStringLiteral("FRede")), telax::kEsperaGerenciador);
    QVERIFY(telax::Assenta());
    // the last word on the focus, for Qt and for the window manager
    QVERIFY(QApplication::activeWindow() == trabalho && telax::AtivaParaOGerenciador() == trabalho->winId());
    QVERIFY2(telax::PorCima(trabalho, p), "the window the user came from is beneath the main window");

    auto* sair = trabalho->findChild<QAbstractButton*>(QStringLiteral("CSair"));
    QVERIFY(sair);
    QTest::mouseClick(sair, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!naTela(janela), telax::kEsperaGerenciador);
  }

  // Taken to "Configuração de Rede" by the counter's damage question, the
  // user takes the repair from its open menu: the repair's message comes
  // over the window the user is working in, and after it that window and
  // the counter stand where they stood, above the main window, for the
  // window manager too; closing the repair window goes back to the counter.
  void theRepairTakenFromItsMenuLeavesTheWindowsAtWorkInFront() {
    const QString produto = QStringLiteral("7891000000028");
    loja->loja.abre(store::Banco::MDBEstoque)
        .Execute("INSERT INTO Estoque (Produto, CodBarras, Valor, ValorCompra, Qtde) VALUES ('LAPIS', ?, ?, ?, ?)",
                 {produto, sales::test::M("2"), sales::test::M("1"), sales::test::M("100")});
    // The file is put back afterwards, byte for byte: the shop serves the
    // tests that follow.
    const QString arquivo = loja->loja.caminho(store::Banco::MDBF);
    QFile original(arquivo);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray sao = original.readAll();
    original.close();
    auto devolve = qScopeGuard([&] {
      QFile::remove(arquivo);
      QFile f(arquivo);
      if (f.open(QIODevice::WriteOnly)) f.write(sao);
      for (const char* ao : {".consertar", ".danificado"}) QFile::remove(arquivo + QLatin1String(ao));
    });
    dano::Danifica(arquivo, QStringLiteral("CodVenda"));

    voltaAPrincipal();
    telax::Pessoa pessoa({{QStringLiteral("Não foi possível gravar a venda!!!").left(20), QStringLiteral("Sim")}});
    abre(QStringLiteral("MVendas"), QString());
    QTRY_VERIFY_WITH_TIMEOUT(naTela(QStringLiteral("FVendas")), telax::kEsperaGerenciador);
    auto* vendas = static_cast<sales::FVendas*>(naTela(QStringLiteral("FVendas")));
    QVERIFY(bancada::EsperaColocada(vendas));
    sales::test::bipa(*vendas, produto);
    vendas->MConcluir->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(naTela(QStringLiteral("FRede")), telax::kEsperaGerenciador);
    QWidget* rede = naTela(QStringLiteral("FRede"));
    QVERIFY(bancada::EsperaColocada(rede));
    auto* menu = rede->findChild<QMenu*>(QStringLiteral("MBDs"));  // open on the repair
    QTRY_VERIFY_WITH_TIMEOUT(menu && menu->isVisible(), telax::kEsperaGerenciador);

    const qsizetype lidasAntes = pessoa.lidas.size();
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), telax::kEsperaGerenciador);
    auto* barra = rede->findChild<QMenuBar*>();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), telax::kEsperaGerenciador);
    auto* cons = rede->findChild<QAction*>(QStringLiteral("MCons"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(cons).center());  // "Consertar Banco de Dados"
    QTRY_VERIFY_WITH_TIMEOUT(pessoa.lidas.size() > lidasAntes, telax::kEsperaGerenciador);
    QVERIFY2(pessoa.lidas.last().contains(QStringLiteral("foi reconstruído")), qPrintable(pessoa.lidas.last()));
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, telax::kEsperaGerenciador);
    QVERIFY(telax::Assenta());
    // the last word on the focus and the stacking, for Qt and for the window manager
    QVERIFY2(naTela(QStringLiteral("FRede")) == rede && naTela(QStringLiteral("FVendas")) == vendas, "a window went");
    QVERIFY(QApplication::activeWindow() == rede && telax::AtivaParaOGerenciador() == rede->winId());
    QVERIFY2(telax::PorCima(rede, p), "the repair window is beneath the main window");
    QVERIFY2(telax::PorCima(vendas, p), "the counter is beneath the main window");

    auto* fechar = rede->findChild<QAbstractButton*>(QStringLiteral("CCancelarRede"));
    QTest::mouseClick(fechar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!naTela(QStringLiteral("FRede")), telax::kEsperaGerenciador);
    QVERIFY(telax::Assenta());
    QVERIFY(QApplication::activeWindow() == vendas && telax::AtivaParaOGerenciador() == vendas->winId());
    QVERIFY2(telax::PorCima(vendas, p), "the counter is beneath the main window");
    QTest::mouseClick(vendas->findChild<QAbstractButton*>(QStringLiteral("CSair")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!naTela(QStringLiteral("FVendas")), telax::kEsperaGerenciador);
  }

  // Taken out of maximised by the window manager (its menu, a double click
  // on the title bar), the main window and the counter stand on the screen
  // whole, title bar and all, and go back to maximised when asked. On a busy
  // computer the size the window manager gives the window back may reach the
  // program long after the news that it is no longer maximised, when the
  // program has done all else it had to do.
  void aWindowOutOfMaximisedFitsTheScreen_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<bool>("tarde");  // its new size and frame reach the program after all else
    QTest::newRow("main window") << "" << false;
    QTest::newRow("main window, its size late") << "" << true;
    QTest::newRow("counter") << "MVendas" << false;
    QTest::newRow("counter, its size late") << "MVendas" << true;
  }
  void aWindowOutOfMaximisedFitsTheScreen() {
    QFETCH(QString, entrada);
    QFETCH(bool, tarde);
    voltaAPrincipal();
    QWidget* janela = p;
    if (!entrada.isEmpty()) {
      telax::Pessoa pessoa;
      abre(entrada, QString());
      QTRY_VERIFY_WITH_TIMEOUT(naTela(QStringLiteral("FVendas")), telax::kEsperaGerenciador);
      janela = naTela(QStringLiteral("FVendas"));
      QVERIFY(bancada::EsperaColocada(janela));
      QVERIFY2(pessoa.lidas.isEmpty(), qPrintable(pessoa.lidas.join(QStringLiteral(" | "))));
    }
    // Maximised for the window manager too, or it has nothing to undo yet.
    QTRY_VERIFY_WITH_TIMEOUT(janela->isMaximized() && telax::MaximizadaParaOGerenciador(janela->winId()),
                             telax::kEsperaGerenciador);
    QVERIFY(telax::Assenta());
    const QRect tela = janela->screen()->availableGeometry();

    std::optional<telax::Retem> retidas;
    if (tarde) retidas.emplace([id = janela->winId()](const xcb_generic_event_t* ev) { return telax::MudancaDeTamanho(ev, id); });
    telax::DesmaximizaPeloGerenciador(janela->winId());
    QTRY_VERIFY_WITH_TIMEOUT(!janela->isMaximized() && !telax::MaximizadaParaOGerenciador(janela->winId()),
                             telax::kEsperaGerenciador);
    if (tarde) {
      QVERIFY(telax::Assenta());
      QVERIFY2(retidas->Retidos() > 0, "the window manager gave the window no size of its own");
      retidas->Entrega();
    }
    QVERIFY(telax::Assenta());
    const QRect moldura = telax::MolduraNaTela(janela->winId());
    QVERIFY2(tela.contains(moldura), qPrintable(QStringLiteral("frame %1,%2 %3x%4 on a screen of %5x%6")
                                                    .arg(moldura.x())
                                                    .arg(moldura.y())
                                                    .arg(moldura.width())
                                                    .arg(moldura.height())
                                                    .arg(tela.width())
                                                    .arg(tela.height())));
    QVERIFY(janela->isVisible() && !janela->isMaximized());
    retidas.reset();

    if (janela == p) {
      forms::Show(*p);  // the next activation shows it as designed again
      QTRY_VERIFY_WITH_TIMEOUT(p->isMaximized() && telax::MaximizadaParaOGerenciador(p->winId()),
                               telax::kEsperaGerenciador);
      QVERIFY(telax::Assenta());
    } else {
      auto* sair = janela->findChild<QAbstractButton*>(QStringLiteral("CSair"));
      QVERIFY(sair);
      QTest::mouseClick(sair, Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(!janela->isVisible(), telax::kEsperaGerenciador);
    }
  }

  // The program on a process of its own with the counter or the stock grid
  // open: the main window's close box ends it, as "Sair" does, and its mark
  // that it runs goes with it, so the next start is not refused.
  void closingTheMainWindowFromItsFrameEndsTheProgram_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("janela");
    QTest::newRow("counter") << "MVendas" << "FVendas";
    QTest::newRow("stock grid") << "MEstoque2" << "FEstoque2";
  }
  void closingTheMainWindowFromItsFrameEndsTheProgram() {
    QFETCH(QString, entrada);
    QFETCH(QString, janela);
    QTemporaryDir tmp;
    QProcess programa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    programa.setProcessEnvironment(env);
    programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programa.start(QStringLiteral(PROGRAMA_FILHO), {loja->loja.pasta, entrada, janela});
    auto mata = qScopeGuard([&] {
      if (programa.state() != QProcess::NotRunning) {
        programa.kill();
        programa.waitForFinished();
      }
    });
    // It says which windows are its main window and the other one, once
    // both are on the screen and it and the window manager have done all
    // they had to do about them.
    QByteArray saida;
    QTRY_VERIFY_WITH_TIMEOUT((saida += programa.readAllStandardOutput()).contains('\n'), 2 * telax::kEsperaGerenciador);
    const QList<QByteArray> ids = saida.trimmed().split(' ');
    QVERIFY2(ids.size() == 2, saida.constData());
    const WId principal = ids[0].toULongLong(), outra = ids[1].toULongLong();
    const QList<WId> geridas = telax::JanelasDaRaiz("_NET_CLIENT_LIST");
    QVERIFY(geridas.contains(principal) && geridas.contains(outra));

    telax::FechaPelaMoldura(principal);
    QVERIFY2(programa.waitForFinished(10000), "the program runs on after its main window was closed");
    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programa.exitCode(), 0);
    QVERIFY(!telax::JanelasDaRaiz("_NET_CLIENT_LIST").contains(outra));
    QLockFile trava(QDir(tmp.path()).filePath(QFileInfo(store::ArquivoTravaInstancia()).fileName()));
    QVERIFY2(trava.tryLock(0), "the next start would be refused");
  }
};

QTEST_MAIN(TstJanelasX)
#include "tst_janelas_x.moc"
