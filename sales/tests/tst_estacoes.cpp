/*
 * Runs station processes against one shared data folder and checks the stored result once they
 * end. The first test has many counter stations sell together and counts stock, sale numbers and
 * sale lines. The second kills another station at each step of a cash sale, moving the cut one
 * step later per pass, until a sale finishes. The third gives two stations their own program
 * folders and checks that each credit sale keeps its station's instalment plan. Stations are
 * separate processes, so the tests read only the databases, exit codes and the dialogs seen here.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QSet>
#include <QtTest>

#include "LojaVendas.h"
#include "SemRecibo.h"
#include "platform/dao/Backup.h"
#include "setup/Instalador.h"

using namespace sales::test;

// Each process is a station of the network selling at its own counter on
// one data folder.
class TstEstacoes : public QObject {
  Q_OBJECT
 private slots:
  // Both rows total 400 sales (2 × 200 and 4 × 100), so they differ only in how many processes
  // compete.
  void countersSellingAtOnceKeepNumbersAndStockExact_data() {
    QTest::addColumn<int>("Estacoes");
    QTest::addColumn<int>("Vendas");
    QTest::newRow("two stations") << 2 << 200;
    QTest::newRow("four stations") << 4 << 100;
  }
  void countersSellingAtOnceKeepNumbersAndStockExact() {
    QFETCH(int, Estacoes);
    QFETCH(int, Vendas);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("CAMISETA"), QStringLiteral("111"), M("12,50"), M("6"), M("1000")},
                   {QStringLiteral("BONÉ"), QStringLiteral("222"), M("5"), M("2"), M("1000")},
                   {QStringLiteral("MEIA"), QStringLiteral("333"), M("3"), M("1"), M("50")}});
    // Each process sells `Vendas` times at once; the folder is shared, so numbers and stock are
    // written concurrently.
    const QList<QProcess*> estacoes =
        outrosBalcoes(this, QCoreApplication::applicationDirPath(), loja.pasta, Estacoes, Vendas);
    for (QProcess* p : estacoes) {
      QVERIFY(p->waitForFinished(300000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
    // Each sale takes one CAMISETA and one BONÉ. With 400 sales, each falls from 1000 to 600 and
    // MEIA stays at 50.
    const int vendidas = Estacoes * Vendas;
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA")).toMoney(), M("1000") - dao::Money::fromInt(vendidas));
    QCOMPARE(loja.estoque(QStringLiteral("BONÉ")).toMoney(), M("1000") - dao::Money::fromInt(vendidas));
    QCOMPARE(loja.estoque(QStringLiteral("MEIA")).toMoney(), M("50"));

    dao::Database f = loja.abre(store::Banco::MDBF);
    dao::Recordset cv = f.OpenRecordset(QStringLiteral("CodVenda"));
    QCOMPARE(cv.RecordCount(), vendidas);
    QSet<qint64> numeros;
    // A number handed to two sales would shrink the set below the row count.
    for (; !cv.Eof(); cv.MoveNext()) numeros.insert(cv["Cod"].toInt());
    QCOMPARE(numeros.size(), vendidas);

    // Every sale has its two lines, under its own number.
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    QCOMPARE(v.RecordCount(), 2 * vendidas);
    QHash<qint64, int> linhasPorVenda;
    // Each line is counted under its sale number. A line under a number missing from CodVenda, or
    // a sale without exactly two lines, fails below.
    for (; !v.Eof(); v.MoveNext()) ++linhasPorVenda[v["CodVenda"].toInt()];
    QCOMPARE(linhasPorVenda.size(), vendidas);
    for (auto it = linhasPorVenda.cbegin(); it != linhasPorVenda.cend(); ++it) {
      QVERIFY(numeros.contains(it.key()));
      QCOMPARE(it.value(), 2);
    }
  }

  // A cash sale at a counter that reaches the shop by a share (a path this
  // station cannot follow), killed at each step of its writes, while this
  // station's counter stood open from before the crash and then scans: the
  // sale is in both files or in neither, and no file of it stays behind.
  void aSaleCutAtAnotherPathIsWholeOrGone() {
    const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/sales_venda_estacao");
    int cortes = 0;
    // `passo` tells the worker at which step of its writes to die. The loop ends at the first pass
    // where the worker exits normally, meaning the cut came after its last step.
    for (int passo = 1;; ++passo) {
      LojaVendas loja;
      loja.produtos({{QStringLiteral("CAMISETA"), QStringLiteral("111"), M("12,50"), M("6"), M("10")},
                     {QStringLiteral("BONÉ"), QStringLiteral("222"), M("5"), M("2"), M("10")}});
      SemRecibo caixas;
      // The seam is cleared after DestroyAll, so windows closing still report to `caixas`, and
      // before `caixas` leaves scope at the end of the pass.
      forms::SetDialogSeam(&caixas);
      sales::FVendas& f = forms::Show<sales::FVendas>();
      // This counter already has a scan open while the other station writes. The later scan of 222
      // shows whether that open window copes with the crash.
      bipa(f, QStringLiteral("111"));
      QProcess outra;
      outra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      outra.start(worker, {loja.pasta, QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("1"),
                           QString::number(passo), loja.pasta + QStringLiteral("-compartilhamento")});
      QVERIFY(outra.waitForFinished(120000));
      // A crash or kill leaves a non-normal exit, and the pass counts as a cut.
      const bool vendeu = outra.exitStatus() == QProcess::NormalExit;
      bipa(f, QStringLiteral("222"));
      forms::DestroyAll();
      forms::SetDialogSeam(nullptr);
      // Any box besides the expected ones, gathered in `outras`, fails the pass with its texts.
      QVERIFY2(caixas.outras.isEmpty(), qPrintable(caixas.outras.join('\n')));
      if (vendeu) {
        QCOMPARE(outra.exitCode(), 0);
        break;
      }
      ++cortes;
      const QString onde = QStringLiteral("passo %1").arg(passo);
      const int vendas = loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda"));
      const int linhas = loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas"));
      const dao::Money camiseta = loja.estoque(QStringLiteral("CAMISETA")).toMoney();
      // This station's scans are never concluded. So the only allowed states are the other sale
      // whole (1 sale, 2 lines, stock 10 → 9) or absent (0, 0, stock 10).
      QVERIFY2((vendas == 0 && linhas == 0 && camiseta == M("10")) || (vendas == 1 && linhas == 2 && camiseta == M("9")),
               qPrintable(QStringLiteral("%1: %2 venda(s), %3 linha(s), estoque %4")
                              .arg(onde)
                              .arg(vendas)
                              .arg(linhas)
                              .arg(camiseta.toPlainText())));
      for (const char* nome : {"/MDBEstoque.mdb", "/MDBF.mdb"})
        QVERIFY2(dao::CheckDatabase(loja.pasta + nome) == QStringLiteral("ok"), qPrintable(onde));
      // Hidden files count too, since any file matching *-mj* left in the folder fails the pass.
      QVERIFY2(QDir(loja.pasta).entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden).isEmpty(), qPrintable(onde));
    }
    // More than five cut steps are needed for the test to have covered the write path.
    QVERIFY(cortes > 5);
  }

  // Two counters, each with its program folder, enter plans of different
  // lengths and conclude credit sales at once: every sale carries its own
  // station's plan, whole.
  void creditSalesAtOnceKeepTheirPlansApart() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("CAMISETA"), QStringLiteral("111"), M("10"), M("6"), M("1000")},
                   {QStringLiteral("BONÉ"), QStringLiteral("222"), M("7"), M("2"), M("1000")}});
    // Station 0 sells barcode 111 (CAMISETA, 10,00) in 3 instalments. Station 1 sells 222 (BONÉ,
    // 7,00) in 5.
    const QList<QPair<QString, int>> estacoes{{QStringLiteral("111"), 3}, {QStringLiteral("222"), 5}};
    constexpr int Vendas = 40;
    QList<QTemporaryDir*> pastas;
    for (int i = 0; i < estacoes.size(); ++i) {
      auto* d = new QTemporaryDir;
      pastas << d;
      setup::InstalaPastaPrograma(d->path());
      store::DefinePastaPrograma(d->path());
      // The program folder is switched to each temporary folder in turn while it is set up, then
      // set back to the shop's.
      store::VerificaVersao();  // each station brings its own files up to date once
    }
    store::DefinePastaPrograma(loja.pasta);
    const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/sales_prazo_estacao");
    QList<QProcess*> processos;
    for (int i = 0; i < estacoes.size(); ++i) {
      auto* p = new QProcess(this);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(worker, {loja.pasta, pastas[i]->path(), estacoes[i].first, QString::number(Vendas),
                        QString::number(estacoes[i].second)});
      processos << p;
    }
    for (QProcess* p : processos) {
      QVERIFY(p->waitForFinished(300000));
      QCOMPARE(p->exitCode(), 0);
    }
    // The temporary program folders are deleted only after both workers have exited.
    qDeleteAll(pastas);
    dao::Database f = loja.abre(store::Banco::MDBF);
    QCOMPARE(f.OpenRecordset(QStringLiteral("CodVenda")).RecordCount(), 2 * Vendas);
    // sale -> (instalments, their sum, the sale's total, product)
    struct Soma {
      int parcelas = 0;
      dao::Money valor, total;
    };
    QHash<qint64, Soma> vendas;
    dao::Recordset p = f.OpenRecordset(QStringLiteral("VPrazo"));
    for (; !p.Eof(); p.MoveNext()) {
      // The totals are grouped by sale. `total` is overwritten per row, so it is the last
      // instalment row's Valor.
      Soma& s = vendas[p["CodVenda"].toInt()];
      ++s.parcelas;
      s.valor += p["ValParc"].toMoney();
      s.total = p["Valor"].toMoney();
    }
    QCOMPARE(vendas.size(), 2 * Vendas);
    QHash<qint64, QString> produto;
    dao::Recordset itens = f.OpenRecordset(QStringLiteral("VPrazoProd"));
    // A sale with no VPrazoProd row gets an empty product, so it is checked as a BONÉ sale.
    for (; !itens.Eof(); itens.MoveNext()) produto[itens["CodVenda"].toInt()] = itens["Produto"].toString();
    for (auto it = vendas.cbegin(); it != vendas.cend(); ++it) {
      const bool camiseta = produto.value(it.key()) == QStringLiteral("CAMISETA");
      QCOMPARE(it->parcelas, camiseta ? 3 : 5);
      QCOMPARE(it->total, camiseta ? M("10") : M("7"));
      // The instalments must add up to the sale exactly, e.g. 10,00 split into 3 must sum to
      // 10,00, not 9,99.
      QCOMPARE(it->valor, it->total);
    }
    // 1000 minus 40 CAMISETA sales leaves 960.
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA")).toMoney(), M("1000") - dao::Money::fromInt(Vendas));
  }
};

QTEST_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
