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
  void twoCountersSellingAtOnceKeepNumbersAndStockExact() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("CAMISETA"), QStringLiteral("111"), M("12,50"), M("6"), M("1000")},
                   {QStringLiteral("BONÉ"), QStringLiteral("222"), M("5"), M("2"), M("1000")},
                   {QStringLiteral("MEIA"), QStringLiteral("333"), M("3"), M("1"), M("50")}});
    constexpr int Vendas = 200;
    const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/sales_venda_estacao");
    QList<QProcess*> estacoes;
    for (int i = 0; i < 2; ++i) {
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
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA")).toMoney(), M("600"));
    QCOMPARE(loja.estoque(QStringLiteral("BONÉ")).toMoney(), M("600"));
    QCOMPARE(loja.estoque(QStringLiteral("MEIA")).toMoney(), M("50"));

    dao::Database f = loja.abre(store::Banco::MDBF);
    dao::Recordset cv = f.OpenRecordset(QStringLiteral("CodVenda"));
    QCOMPARE(cv.RecordCount(), 2 * Vendas);
    QSet<qint64> numeros;
    for (; !cv.Eof(); cv.MoveNext()) numeros.insert(cv["Cod"].toInt());
    QCOMPARE(numeros.size(), 2 * Vendas);

    // Every sale has its two lines, under its own number.
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    QCOMPARE(v.RecordCount(), 4 * Vendas);
    QHash<qint64, int> linhasPorVenda;
    for (; !v.Eof(); v.MoveNext()) ++linhasPorVenda[v["CodVenda"].toInt()];
    QCOMPARE(linhasPorVenda.size(), 2 * Vendas);
    for (auto it = linhasPorVenda.cbegin(); it != linhasPorVenda.cend(); ++it) {
      QVERIFY(numeros.contains(it.key()));
      QCOMPARE(it.value(), 2);
    }
  }
};

QTEST_GUILESS_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
