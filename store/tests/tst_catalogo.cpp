/*
 * Checks the table catalogue: where each table name is found (folder and database file), how an
 * unknown name fails, and that the catalogue lists each table of a file and each column of a table
 * once, with every column's origin agreeing with the procedure and delivered type it records.
 */
#include <QSet>
#include <QtTest>

#include "platform/dao/Error.h"
#include "store/Catalogo.h"

using namespace store;

class TstCatalogo : public QObject {
  Q_OBJECT

 private slots:
  void localDaTabela_data() {
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<Pasta>("pasta");
    QTest::addColumn<Banco>("banco");
    // The lower-case "estoque" still finds MDBEstoque, so the lookup does not depend on the case
    // of the name.
    QTest::newRow("produtos, em qualquer caixa") << "estoque" << Pasta::Dados << Banco::MDBEstoque;
    QTest::newRow("versão") << "Vers" << Pasta::Programa << Banco::MDBAux;
    QTest::newRow("preço editável") << "VUEdit" << Pasta::Dados << Banco::MDBAux;
    QTest::newRow("uso do caixa") << "CxAux" << Pasta::Dados << Banco::MDBF;
    QTest::newRow("grupos") << "Grupo" << Pasta::Dados << Banco::MDBAux;
    QTest::newRow("subgrupos") << "SubGrupo" << Pasta::Dados << Banco::MDBAux;
    QTest::newRow("trabalho de relatório") << "Aux" << Pasta::Dados << Banco::Relatorios;
    QTest::newRow("cidades") << "Cidade" << Pasta::Programa << Banco::MDBAux;
  }
  void localDaTabela() {
    QFETCH(QString, tabela);
    QFETCH(Pasta, pasta);
    QFETCH(Banco, banco);
    const Local l = LocalDaTabela(tabela);
    QCOMPARE(l.pasta, pasta);
    QCOMPARE(l.banco, banco);
  }

  void tabelaDesconhecidaFalhaLogo() {
    try {
      LocalDaTabela(u"Estoqe");
      QFAIL("a misspelt table was found");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::TableNotFound);
    }
    // LocalDaTabela throws for an unknown name, while BuscaTabela searches one folder and yields a
    // false value when the name is not there: Aux is found among the program folder's tables,
    // Estoque only among the data folder's.
    QVERIFY(BuscaTabela(u"Aux", Pasta::Programa));
    QVERIFY(!BuscaTabela(u"Estoque", Pasta::Programa));
  }

  // One entry per table of one file, one column per name; every column knows
  // where it comes from.
  void semRepeticoes() {
    QSet<QString> tabelas;
    for (const Tabela& t : Catalogo()) {
      // The key joins folder, file and lower-cased name, so the same name may appear in two files;
      // only a repeat within one file, in any case, fails.
      const QString chave = QStringLiteral("%1/%2/%3").arg(int(t.pasta)).arg(int(t.banco)).arg(t.nome.toString().toLower());
      QVERIFY2(!tabelas.contains(chave), qPrintable(chave));
      tabelas.insert(chave);
      QCOMPARE(t.entregue, t.criadaPor.isEmpty());
      QSet<QString> colunas;
      for (const Coluna& c : t.colunas) {
        const QString nome = c.nome.toString().toLower();
        QVERIFY2(!colunas.contains(nome), qPrintable(t.nome.toString() + "." + nome));
        colunas.insert(nome);
        QVERIFY(InfoDoTipo(c.nome, c.tipo).type != dao::FieldType::Unknown);
        // A column is added exactly when a procedure names it and it has no delivered type.
        QCOMPARE(c.origem == Origem::Adicionada, !c.procedimento.isEmpty() && c.tipoEntregue.isEmpty());
        if (c.origem == Origem::Entregue) QVERIFY(t.entregue);
      }
    }
  }
};

QTEST_GUILESS_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
