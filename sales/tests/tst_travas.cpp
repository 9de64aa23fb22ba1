// The register's closing beside the counters: the closing writes MDBF.mdb
// with MDBEstoque.mdb attached, a sale the other way round. This process is
// both stations, the closing at its window on the main thread, the counter's
// writer on a thread of its own; a third station's write holds MDBF.mdb
// while both come to write. When it ends, both are stored, one after the
// other, whichever takes the file first: neither waits for the other until
// its time runs out.
#include <sqlite3.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <thread>

#include "LojaVendas.h"
#include "finance/FFecharCaixa.h"
#include "platform/dao/tests/LockWaits.h"
#include "sales/Venda.h"
#include "store/Configuracao.h"

using namespace sales;
using namespace sales::test;

class TstTravas : public QObject {
  Q_OBJECT
 private slots:
  void theClosingAndASaleThatWaitedTogetherAreBothStored_data() {
    QTest::addColumn<bool>("aPrazo");
    QTest::newRow("a cash sale") << false;
    QTest::newRow("a credit sale") << true;
  }
  void theClosingAndASaleThatWaitedTogetherAreBothStored() {
    QFETCH(bool, aPrazo);
    LojaVendas loja;
    tresProdutos(loja);
    loja.caixaAberto(1, QStringLiteral("ANA"));
    {
      // The register's use off: the sale that comes after the closing is
      // stored without a register, not refused.
      dao::Database f = loja.abre(store::Banco::MDBF);
      store::GravaConfiguracao(f, QStringLiteral("CxAux"), QStringLiteral("Hab"), 0);
    }
    auto& fechar = forms::Show<finance::FFecharCaixa>();
    QCOMPARE(fechar.Label20->text(), QStringLiteral("00001"));

    Venda v;
    v.itens = {{QStringLiteral("CAMISETA AZUL"), 2, M("12,50"), M("6"), QString::number(loja.cod(QStringLiteral("CAMISETA AZUL")))}};
    v.bruto = M("25");
    v.liquido = M("25");
    v.cliente = QStringLiteral("MARIA");
    v.caixa = 1;
    v.nomeCaixa = QStringLiteral("ANA");
    v.caixaHabilitado = 0;
    if (aPrazo) {
      v.aPrazo = true;
      v.parcelas = PlanoDeParcelas(v.liquido, 2, QDate(2030, 1, 10), QStringLiteral("DINHEIRO"));
    }

    lockwaits::Watch watch;
    sqlite3* terceira = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(loja.caminho(store::Banco::MDBF)).constData(), &terceira), SQLITE_OK);
    const auto fecha = qScopeGuard([&] { sqlite3_close(terceira); });
    sqlite3_busy_timeout(terceira, 120000);  // its commit waits for a station's passing look at the file
    QCOMPARE(sqlite3_exec(terceira, "BEGIN IMMEDIATE; UPDATE CxAux SET Hab = 0", nullptr, nullptr, nullptr), SQLITE_OK);

    qint32 numero = 0;
    QString falhaDaVenda;
    std::thread balcao;
    bool fechamentoEsperou = false, vendaEsperou = false, terceiraGravou = false;
    // While the closing waits on this thread, another one brings the
    // counter's sale and ends the third station's write.
    std::thread estacoes([&] {
      fechamentoEsperou = watch.until([](auto& s) { return s.count[0] >= 1; });
      balcao = std::thread([&] {
        lockwaits::station = 1;
        try {
          dao::Database db = loja.abre(store::Banco::MDBEstoque);
          db.Attach(loja.caminho(store::Banco::MDBF));
          numero = GravaVenda(db, v);
        } catch (const dao::Error& e) {
          falhaDaVenda = e.description();
        }
        watch.finished(1);
      });
      vendaEsperou = watch.until([](auto& s) { return s.count[1] >= 1 || s.done[1]; });
      terceiraGravou = sqlite3_exec(terceira, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    lockwaits::station = 0;
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Caixa Fechado com Sucesso!!!"));
      QTest::mouseClick(fechar.CFechar, Qt::LeftButton);
    }
    lockwaits::station = -1;
    // The closing is over: the counter looks again.
    watch.letGo();
    estacoes.join();
    balcao.join();
    QVERIFY(fechamentoEsperou && vendaEsperou && terceiraGravou);
    QVERIFY2(falhaDaVenda.isEmpty(), qPrintable(falhaDaVenda));
    QCOMPARE(numero, 1);

    dao::Database f = loja.abre(store::Banco::MDBF);
    QCOMPARE(f.OpenRecordset(QStringLiteral("SELECT * FROM Cx WHERE Cod = 1"))["Fechou"].toInt(), 1);
    QCOMPARE(f.OpenRecordset(QStringLiteral("VPrazo")).RecordCount(), aPrazo ? 2 : 0);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), aPrazo ? 0 : 1);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("8"));
  }
};

QTEST_MAIN(TstTravas)
#include "tst_travas.moc"
