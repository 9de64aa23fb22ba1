#include <QProcess>
#include <QSet>
#include <QtTest>

#include "LojaVendas.h"

using namespace sales::test;

// Each process is a station of the network selling at its own counter on
// one data folder.
class TstEstacoes : public QObject {
  Q_OBJECT
 private slots:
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
    const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/sales_venda_estacao");
    QList<QProcess*> estacoes;
    for (int i = 0; i < Estacoes; ++i) {
      auto* p = new QProcess(this);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(worker, {loja.pasta, QStringLiteral("111"), QStringLiteral("222"), QString::number(Vendas)});
      estacoes << p;
    }
    for (QProcess* p : estacoes) {
      QVERIFY(p->waitForFinished(300000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
    const int vendidas = Estacoes * Vendas;
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA")).toMoney(), M("1000") - dao::Money::fromInt(vendidas));
    QCOMPARE(loja.estoque(QStringLiteral("BONÉ")).toMoney(), M("1000") - dao::Money::fromInt(vendidas));
    QCOMPARE(loja.estoque(QStringLiteral("MEIA")).toMoney(), M("50"));

    dao::Database f = loja.abre(store::Banco::MDBF);
    dao::Recordset cv = f.OpenRecordset(QStringLiteral("CodVenda"));
    QCOMPARE(cv.RecordCount(), vendidas);
    QSet<qint64> numeros;
    for (; !cv.Eof(); cv.MoveNext()) numeros.insert(cv["Cod"].toInt());
    QCOMPARE(numeros.size(), vendidas);

    // Every sale has its two lines, under its own number.
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    QCOMPARE(v.RecordCount(), 2 * vendidas);
    QHash<qint64, int> linhasPorVenda;
    for (; !v.Eof(); v.MoveNext()) ++linhasPorVenda[v["CodVenda"].toInt()];
    QCOMPARE(linhasPorVenda.size(), vendidas);
    for (auto it = linhasPorVenda.cbegin(); it != linhasPorVenda.cend(); ++it) {
      QVERIFY(numeros.contains(it.key()));
      QCOMPARE(it.value(), 2);
    }
  }
};

QTEST_GUILESS_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
