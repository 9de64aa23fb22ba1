#include <QDir>
#include <QFile>
#include <QtTest>

#include "setup/Instalador.h"
#include "setup/LojaDeTeste.h"

using namespace setup;
using store::Banco;

class TstInstalador : public QObject {
  Q_OBJECT

 private slots:
  // The eight files hold the delivered tables with their delivered columns
  // and nothing the upgrade makes; the folder is made when missing.
  void entregaSoOQueOCatalogoMarcaComoEntregue() {
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("Balcora/novo"));
    InstalaPastaPrograma(pasta);

    QCOMPARE(ArquivosDeBanco(pasta).size(), 8);
    for (Banco banco : {Banco::MDBAux, Banco::MDBEstoque, Banco::MDBF, Banco::BD25, Banco::BD30, Banco::Relatorios,
                        Banco::MDBBusiness, Banco::MDBVendas}) {
      dao::Database db = dao::OpenDatabase(store::CaminhoArquivo(pasta, store::NomeArquivo(banco)));
      QStringList esperadas;
      for (const store::Tabela& t : store::Catalogo())
        if (t.entregue && t.banco == banco) esperadas << t.nome.toString();
      esperadas.sort(Qt::CaseInsensitive);
      QCOMPARE(TabelasDoArquivo(db), esperadas);
      for (const QString& nome : esperadas) {
        QCOMPARE(DescreveColunas(db.Columns(nome)), ColunasEsperadas(*store::BuscaTabela(nome), true));
        QCOMPARE(db.OpenRecordset(nome).RecordCount(), 0);
      }
    }
    // The stock quantity comes as a whole number; the first start converts it.
    dao::Database estoque = dao::OpenDatabase(store::CaminhoArquivo(pasta, QStringLiteral("MDBEstoque.mdb")));
    QCOMPARE(DescreveColunas(estoque.Columns(QStringLiteral("Estoque"))).last(), QStringLiteral("Qtde LONG"));
  }

  // A station keeps only its own settings and report work tables; the shop's
  // files are read from the server.
  void estacaoRecebeSoOsArquivosDaEstacao() {
    QTemporaryDir dir;
    InstalaPastaEstacao(dir.path());
    QCOMPARE(ArquivosDeBanco(dir.path()), QStringList({"MDBAux.mdb", "Relatorios.mdb"}));
    QVERIFY_THROWS_EXCEPTION(PastaOcupada, InstalaPastaEstacao(dir.path()));
  }

  void recusaPastaQueJaTemBancos_data() {
    QTest::addColumn<QString>("existente");
    QTest::newRow("o mesmo arquivo, noutra caixa") << QStringLiteral("mdbestoque.MDB");
    QTest::newRow("um banco qualquer") << QStringLiteral("Antigo.mdb");
  }
  void recusaPastaQueJaTemBancos() {
    QFETCH(QString, existente);
    QTemporaryDir dir;
    QFile f(dir.filePath(existente));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("dados da loja");
    f.close();

    QVERIFY_THROWS_EXCEPTION(PastaOcupada, InstalaPastaPrograma(dir.path()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{existente});
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("dados da loja"));
  }
};

QTEST_GUILESS_MAIN(TstInstalador)
#include "tst_instalador.moc"
