/*
 * Tests the minimum-stock list and the replenishment suggestion against a fresh test shop whose
 * Estoque table each test fills. Rows go in either through a recordset (produto) or as raw SQL
 * values, so that money, float, text and null forms of the same number are all read. The list is
 * checked by its exact text and its flag. The suggestion is checked by its returned count and by
 * the rows it leaves in the report database's Aux table. Each test runs store::VerificaVersao on
 * its new shop before opening the stock database.
 */
#include <QtTest>

#include "app/EstoqueMinimo.h"
#include "setup/LojaDeTeste.h"
#include "store/Versao.h"

using dao::Money;
using dao::Value;

class TstEstoqueMinimo : public QObject {
  Q_OBJECT

  static void produto(dao::Database& db, const Value& nome, const Value& qtde, const Value& minima,
                      const Value& ideal = Value()) {
    // Adds one Estoque row. A default Value leaves a column null, which is how the null-minimum,
    // null-stock and null-ideal cases are built.
    dao::Recordset rs = db.OpenRecordset("Estoque");
    rs.AddNew();
    rs["Produto"] = nome;
    rs["Qtde"] = qtde;
    rs["QtMinima"] = minima;
    rs["QtIdeal"] = ideal;
    rs.Update();
  }

 private slots:
  void listAtOrBelowTheMinimum() {
    setup::LojaDeTeste loja;
    store::VerificaVersao();
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    // On an empty table the text is a fixed message, not an empty string, and the flag stays
    // false.
    QCOMPARE(app::MontaListaQtdeMinima().texto, QStringLiteral("Nenhum produto"));
    QVERIFY(!app::MontaListaQtdeMinima().algumListado);

    produto(db, "ZERO", 0, 0);
    produto(db, "NEGATIVO", -3, 0);
    produto(db, "IGUAL", 5, 5);
    // The two IGUAL rows show that Qtde equal to QtMinima (5, 5) is listed, just as below it (4,
    // 5) is.
    produto(db, "IGUAL", 4, 5);  // equal names keep the order they were stored in
    // One above (6 > 5) and 2,5 > 2 are left out. A null minimum or null stock is never listed.
    produto(db, "UM ACIMA", 6, 5);
    produto(db, "FRACAO ACIMA", Money::parse(u"2,5").value(), 2);
    produto(db, "FRAÇÃO ABAIXO", Money::parse(u"1,5").value(), 2);
    produto(db, "SEM MINIMO", 1, Value());
    produto(db, "SEM QTDE", Value(), 5);
    produto(db, Value(), 1, 9);  // qualifies without a name: shows the panel, adds no line

    const app::ListaQtdeMinima lista = app::MontaListaQtdeMinima();
    QVERIFY(lista.algumListado);
    // Lines are sorted by name. Each line is CRLF, the name, seven spaces, "->", three spaces,
    // then the stock in Brazilian format.
    QCOMPARE(lista.texto, QStringLiteral("\r\nFRAÇÃO ABAIXO       ->   1,5"
                                         "\r\nIGUAL       ->   5"
                                         "\r\nIGUAL       ->   4"
                                         "\r\nNEGATIVO       ->   -3"
                                         "\r\nZERO       ->   0"));
  }

  // Files written by other programs or older versions may hold the numbers
  // in other forms; each row is read and compared as the walk reads it.
  void listReadsEveryStoredForm_data() {
    QTest::addColumn<QByteArray>("qtde");
    QTest::addColumn<QByteArray>("minima");
    QTest::addColumn<QString>("linha");  // the list's line, empty when not listed
    // The raw money form is scaled by 10000, so 20000 reads as 2 and 19900 as 1,99.
    QTest::newRow("money equal") << QByteArray("20000") << QByteArray("2") << QStringLiteral("2");
    QTest::newRow("money a cent above") << QByteArray("20100") << QByteArray("2") << QString();
    QTest::newRow("money a cent below") << QByteArray("19900") << QByteArray("2") << QStringLiteral("1,99");
    QTest::newRow("negative minimum") << QByteArray("-30000") << QByteArray("-2") << QStringLiteral("-3");
    QTest::newRow("stock as a float below") << QByteArray("1.5e0") << QByteArray("2") << QStringLiteral("1,5");
    QTest::newRow("stock as a float above") << QByteArray("2.5e0") << QByteArray("2") << QString();
    QTest::newRow("stock as text below") << QByteArray("'1,5'") << QByteArray("2") << QStringLiteral("1,5");
    QTest::newRow("stock as text above") << QByteArray("'2,5'") << QByteArray("2") << QString();
    // Text that is not a number reads as 0, so 'x' against a minimum of 0 is listed as "0". A
    // blank or non-numeric minimum likewise reads as 0.
    QTest::newRow("stock as no number") << QByteArray("'x'") << QByteArray("0") << QStringLiteral("0");
    QTest::newRow("minimum as no number") << QByteArray("0") << QByteArray("'x'") << QStringLiteral("0");
    QTest::newRow("minimum blank") << QByteArray("0") << QByteArray("' '") << QStringLiteral("0");
    // Stock 2 against a minimum of 2,5 is listed, showing that the float minimum is compared
    // unrounded.
    QTest::newRow("minimum as a float") << QByteArray("20000") << QByteArray("2.5e0") << QStringLiteral("2");
    // The test expects a minimum of 10^15 to leave the row out, while 10^10 keeps it.
    QTest::newRow("minimum too big for money") << QByteArray("0") << QByteArray("1000000000000000")
                                                << QString();
    QTest::newRow("minimum big") << QByteArray("0") << QByteArray("10000000000") << QStringLiteral("0");
    QTest::newRow("minimum null") << QByteArray("0") << QByteArray("NULL") << QString();
    QTest::newRow("stock null") << QByteArray("NULL") << QByteArray("5") << QString();
  }
  void listReadsEveryStoredForm() {
    QFETCH(QByteArray, qtde);
    QFETCH(QByteArray, minima);
    QFETCH(QString, linha);
    setup::LojaDeTeste loja;
    store::VerificaVersao();
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    // With a row that never qualifies present, an empty result shows that B was left out, not that
    // the table was empty.
    produto(db, "A", 9, 1);  // a row that is never listed: the table is not empty
    const QByteArray valores = "'B', " + qtde + ", " + minima;
    QVERIFY(setup::GuardaLinhasCruas(db, "Estoque (Produto, Qtde, QtMinima)", {valores.constData()}));
    const app::ListaQtdeMinima lista = app::MontaListaQtdeMinima();
    // An unlisted B must leave the text truly empty, not "Nenhum produto".
    QCOMPARE(lista.texto, linha.isEmpty() ? QString() : QStringLiteral("\r\nB       ->   ") + linha);
    QCOMPARE(lista.algumListado, !linha.isEmpty());
  }

  // As for the list: each stored form is read and compared as before.
  void replenishmentReadsEveryStoredForm_data() {
    QTest::addColumn<QByteArray>("qtde");
    QTest::addColumn<QByteArray>("ideal");
    QTest::addColumn<QString>("comprar");  // Aux3, empty when the product is not suggested
    // Aux3 is the ideal minus the stock: 10 − 4 = 6. Equal amounts give no row.
    QTest::newRow("money below") << QByteArray("40000") << QByteArray("100000") << QStringLiteral("6");
    QTest::newRow("money equal") << QByteArray("100000") << QByteArray("100000") << QString();
    QTest::newRow("stock as a float") << QByteArray("1.5e0") << QByteArray("20000") << QStringLiteral("0,5");
    QTest::newRow("ideal as a float above") << QByteArray("20000") << QByteArray("1.5e0") << QString();
    QTest::newRow("stock as text") << QByteArray("'1,25'") << QByteArray("20000") << QStringLiteral("0,75");
    // A non-numeric ideal reads as 0, so stock −1 gives 0 − (−1) = 1.
    QTest::newRow("ideal as no number") << QByteArray("-10000") << QByteArray("'x'") << QStringLiteral("1");
    QTest::newRow("stock null") << QByteArray("NULL") << QByteArray("20000") << QString();
  }
  void replenishmentReadsEveryStoredForm() {
    QFETCH(QByteArray, qtde);
    QFETCH(QByteArray, ideal);
    QFETCH(QString, comprar);
    setup::LojaDeTeste loja;
    store::VerificaVersao();
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    const QByteArray linha = "'B', " + qtde + ", " + ideal;
    // Row A (stock 9, ideal 1) is never suggested, so the count is 1 only for B.
    QVERIFY(setup::GuardaLinhasCruas(db, "Estoque (Produto, Qtde, QtIdeal)", {"'A', 90000, 10000", linha.constData()}));
    QCOMPARE(app::PreencheSugestaoReposicao(), comprar.isEmpty() ? 0 : 1);
    dao::Database rel = loja.abre(store::Banco::Relatorios);
    dao::Recordset aux = rel.OpenRecordset("SELECT * FROM Aux");
    QCOMPARE(aux.Eof() ? QString() : aux["Aux3"].toString(), comprar);
  }

  // LÁPIS (10 of 10) and SEM IDEAL (null ideal) are left out. BORRACHA needs 5 − (−2) = 7 and
  // CANETA needs 10 − 4 = 6.
  void replenishmentRowsReplaceTheLastReport() {
    setup::LojaDeTeste loja;
    store::VerificaVersao();
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    produto(db, "CANETA", 4, 0, 10);
    produto(db, "LÁPIS", 10, 0, 10);
    produto(db, "BORRACHA", -2, 0, 5);
    produto(db, "SEM IDEAL", 1, 0, Value());
    QCOMPARE(app::PreencheSugestaoReposicao(), 2);
    // The second run still yields two Aux rows, so each run replaces the previous report instead
    // of adding to it.
    QCOMPARE(app::PreencheSugestaoReposicao(), 2);
    dao::Database rel = loja.abre(store::Banco::Relatorios);
    dao::Recordset aux = rel.OpenRecordset("SELECT * FROM Aux");
    QCOMPARE(aux.RecordCount(), 2);
    // Aux rows come sorted by name in Aux4, with the stock in Aux1, the ideal in Aux2 and the
    // amount to buy in Aux3.
    QCOMPARE(aux["Aux4"].toString(), QStringLiteral("BORRACHA"));
    QCOMPARE(aux["Aux3"].toString(), QStringLiteral("7"));
    aux.MoveNext();
    QCOMPARE(aux["Aux4"].toString(), QStringLiteral("CANETA"));
    QCOMPARE(aux["Aux1"].toString(), QStringLiteral("4"));
    QCOMPARE(aux["Aux2"].toString(), QStringLiteral("10"));
    QCOMPARE(aux["Aux3"].toString(), QStringLiteral("6"));
  }
};

QTEST_GUILESS_MAIN(TstEstoqueMinimo)
#include "tst_estoqueminimo.moc"
