/*
 * Tests the FInventario stock window against rows written straight into the Estoque table. Each
 * test inserts products through insere, opens the window by its registered name, and compares its
 * four boxes: rows counted, units summed, purchase total and sale total. init gives every test a
 * fresh shop and currency symbol, and cleanup destroys the windows before the shop. initTestCase
 * registers the windows once, which OpenRegistered needs.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "setup/LojaDeTeste.h"
#include "stock/FInventario.h"
#include "stock/Registro.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using stock::FInventario;

class TstFInventario : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  // A null Value leaves that column Null, which the window must read as a missing figure.
  void insere(const dao::Value& nome, const dao::Value& qtde, const dao::Value& compra, const dao::Value& venda) {
    dao::Database db = loja->abre(store::Banco::MDBEstoque);
    db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Qtde, ValorCompra, Valor) VALUES (?, ?, ?, ?)"),
               {nome, qtde, compra, venda});
  }
  // "" is a missing value.
  static dao::Value m(const QString& t) { return t.isEmpty() ? dao::Value() : dao::Value(*dao::Money::parse(t)); }

  // Opens the window from the menu's name, reads the four boxes, closes it.
  static QStringList abreELe() {
    forms::ScriptedDialogs caixas;
    // An empty list makes the later QCOMPARE fail instead of reaching Get on a window that was
    // never opened.
    if (!forms::OpenRegistered(QStringLiteral("FInventario"))) return {};
    FInventario& f = forms::Get<FInventario>();
    QStringList r{f.Text1->text(), f.Text2->text(), f.Text3->text(), f.Text4->text()};
    f.CSair_Click();
    return r;
  }

 private slots:
  void initTestCase() { stock::RegistraJanelas(); }
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    // Set after the shop is made, as every expected money text starts with "R$ ".
    store::SimboloMoeda = QStringLiteral("R$");
  }
  void cleanup() {
    forms::DestroyAll();
    loja.reset();
  }

  void mostraOsQuatroNumeros_data() {
    QTest::addColumn<QStringList>("produtos");  // "Qtde;ValorCompra;Valor" each, "" missing
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("vazio") << QStringList{} << QStringList{"0", "0", "0", "0"};
    // Two rows are counted, but Null quantities add no units and no money.
    QTest::newRow("sem quantidade") << QStringList{";2;3", ";;"} << QStringList{"2", "0", "R$ 0,00", "R$ 0,00"};
    // 3 units × 2,5 gives R$ 7,50, and the missing purchase price counts as R$ 0,00.
    QTest::newRow("sem preço de compra") << QStringList{"3;;2,5"} << QStringList{"1", "3", "R$ 0,00", "R$ 7,50"};
    // Units are 5 − 2 = 3, cost is 5·2 − 2·2 = 6, and sale is 5·4 − 2·4 = 12.
    QTest::newRow("negativos") << QStringList{"5;2;4", "-2;2;4"} << QStringList{"2", "3", "R$ 6,00", "R$ 12,00"};
    // rounded after every product, a half to the even neighbour
    QTest::newRow("meios pares") << QStringList{"0,5;;", "0,5;;"} << QStringList{"2", "0", "R$ 0,00", "R$ 0,00"};
    // Above, each 0,5 rounds to 0, so the total is 0 rather than 1. Here 1,5 → 2 and 2,5 → 2,
    // giving 4.
    QTest::newRow("1,5 e 2,5") << QStringList{"1,5;;", "2,5;;"} << QStringList{"2", "4", "R$ 0,00", "R$ 0,00"};
    // cut, not rounded
    QTest::newRow("corta centavos") << QStringList{"1;10,999;0,0099"} << QStringList{"1", "1", "R$ 10,99", "R$ 0,00"};
    // beyond 32 bits of units
    QTest::newRow("além de 32 bits") << QStringList{"3000000000;;", "3000000000;;"}
                                     << QStringList{"2", "6000000000", "R$ 0,00", "R$ 0,00"};
  }
  void mostraOsQuatroNumeros() {
    QFETCH(QStringList, produtos);
    QFETCH(QStringList, esperado);
    int n = 0;
    for (const QString& p : produtos) {
      const QStringList c = p.split(QLatin1Char(';'));
      // Each entry needs two semicolons, as c[2] is read unchecked. Names run P000, P001, … so
      // rows stay distinct.
      insere(QStringLiteral("P%1").arg(n++, 3, 10, QLatin1Char('0')), m(c[0]), m(c[1]), m(c[2]));
    }
    QCOMPARE(abreELe(), esperado);
    QCOMPARE(abreELe(), esperado);  // a second opening computes the same
  }

  // The totals match a sum worked out apart, product by product.
  void totaisConferemComSomaAParte() {
    // A fixed seed gives the same 300 rows on every run.
    QRandomGenerator gen(17);
    qint64 unidades = 0;
    qint64 custo = 0, venda = 0;  // ten-thousandths
    for (int i = 0; i < 300; ++i) {
      // Quantities run from −200 to 1799.
      const qint64 q = qint64(gen.bounded(2000)) - 200;  // whole units, some negative
      const qint64 c = gen.bounded(100000), v = gen.bounded(200000);
      unidades += q;
      custo += q * c;
      venda += q * v;
      insere(QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), dao::Money::fromInt(q), dao::Money::fromUnits(c),
             dao::Money::fromUnits(v));
    }
    // Formats a total the way the window is expected to, from ten-thousandths through
    // FormataValor.
    auto texto = [](qint64 u) {
      QString t = dao::Money::fromUnits(u).toPlainText();
      return QStringLiteral("R$ ") + store::FormataValor(t);
    };
    QCOMPARE(abreELe(), (QStringList{"300", QString::number(unidades), texto(custo), texto(venda)}));
  }

  // A total beyond what a currency column holds is refused with a message,
  // not shown wrapped, and no figure is shown in its place.
  void totalGrandeDemaisAvisa() {
    // 900000000000 units at 900000000000 each overflows the purchase total, while the sale price
    // stays Null.
    insere(QStringLiteral("A"), m(QStringLiteral("900000000000")), m(QStringLiteral("900000000000")), {});
    forms::ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível calcular"));
    forms::OpenRegistered(QStringLiteral("FInventario"));
    FInventario& f = forms::Get<FInventario>();
    // An empty box shows that no wrapped or partial figure replaced the refused total.
    QCOMPARE(f.Text3->text(), QString());
    f.CSair_Click();
  }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstFInventario)
#include "tst_finventario.moc"
