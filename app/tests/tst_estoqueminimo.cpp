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
    QCOMPARE(app::MontaListaQtdeMinima().texto, QStringLiteral("Nenhum produto"));
    QVERIFY(!app::MontaListaQtdeMinima().algumListado);

    produto(db, "ZERO", 0, 0);
    produto(db, "NEGATIVO", -3, 0);
    produto(db, "IGUAL", 5, 5);
    produto(db, "UM ACIMA", 6, 5);
    produto(db, "FRACAO ACIMA", Money::parse(u"2,5").value(), 2);
    produto(db, "FRAÇÃO ABAIXO", Money::parse(u"1,5").value(), 2);
    produto(db, "SEM MINIMO", 1, Value());
    produto(db, "SEM QTDE", Value(), 5);
    produto(db, Value(), 1, 9);  // qualifies without a name: shows the panel, adds no line

    const app::ListaQtdeMinima lista = app::MontaListaQtdeMinima();
    QVERIFY(lista.algumListado);
    QCOMPARE(lista.texto, QStringLiteral("\r\nFRAÇÃO ABAIXO       ->   1,5"
                                         "\r\nIGUAL       ->   5"
                                         "\r\nNEGATIVO       ->   -3"
                                         "\r\nZERO       ->   0"));
  }

  void replenishmentRowsReplaceTheLastReport() {
    setup::LojaDeTeste loja;
    store::VerificaVersao();
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    produto(db, "CANETA", 4, 0, 10);
    produto(db, "LÁPIS", 10, 0, 10);
    produto(db, "BORRACHA", -2, 0, 5);
    produto(db, "SEM IDEAL", 1, 0, Value());
    QCOMPARE(app::PreencheSugestaoReposicao(), 2);
    QCOMPARE(app::PreencheSugestaoReposicao(), 2);
    dao::Database rel = loja.abre(store::Banco::Relatorios);
    dao::Recordset aux = rel.OpenRecordset("SELECT * FROM Aux");
    QCOMPARE(aux.RecordCount(), 2);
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
