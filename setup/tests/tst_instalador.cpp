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
      const QStringList esperadas = TabelasEntregues(banco);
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

  // A folder that a station's setup laid out first (the files a station
  // keeps for itself) becomes a server's: the shop's files are added beside
  // the station's, which stay as they are.
  void servidorCompletaAPastaDeUmaEstacao_data() {
    QTest::addColumn<QString>("aux");
    QTest::addColumn<bool>("comRelatorios");
    QTest::newRow("como o ponto de rede as deixa") << QStringLiteral("MDBAux.mdb") << true;
    QTest::newRow("só as configurações, noutra caixa") << QStringLiteral("mdbaux.MDB") << false;
  }
  void servidorCompletaAPastaDeUmaEstacao() {
    QFETCH(QString, aux);
    QFETCH(bool, comRelatorios);
    QTemporaryDir dir;
    InstalaPastaEstacao(dir.path());
    if (!comRelatorios) QVERIFY(QFile::remove(dir.filePath("Relatorios.mdb")));
    if (aux != "MDBAux.mdb") QVERIFY(QFile::rename(dir.filePath("MDBAux.mdb"), dir.filePath(aux)));
    {
      dao::Database db = dao::OpenDatabase(dir.filePath(aux));
      QVERIFY(GuardaLinhasCruas(db, "Estado (Nome)", {"'MG'"}));
    }

    InstalaPastaPrograma(dir.path());

    QStringList esperados{aux, "BD25.mdb", "BD30.mdb", "MDBBusiness.mdb", "MDBEstoque.mdb", "MDBF.mdb",
                          "MDBVendas.mdb", "Relatorios.mdb"};
    esperados.sort(Qt::CaseInsensitive);
    QStringList achados = ArquivosDeBanco(dir.path());
    achados.sort(Qt::CaseInsensitive);
    QCOMPARE(achados, esperados);
    dao::Database db = dao::OpenDatabase(dir.filePath(aux));
    dao::Recordset estados = db.OpenRecordset(QStringLiteral("Estado"));
    QCOMPARE(estados.RecordCount(), 1);
    QCOMPARE(estados["Nome"].value().toString(), QStringLiteral("MG"));
  }

  // A shop's data is never written over: a folder that holds any other
  // database file is refused whole.
  void recusaPastaQueJaTemBancos_data() {
    QTest::addColumn<QStringList>("existentes");
    QTest::newRow("o mesmo arquivo, noutra caixa") << QStringList{"mdbestoque.MDB"};
    QTest::newRow("um banco qualquer") << QStringList{"Antigo.mdb"};
    QTest::newRow("os de um ponto de rede e um da loja") << QStringList{"MDBAux.mdb", "MDBF.mdb", "Relatorios.mdb"};
  }
  void recusaPastaQueJaTemBancos() {
    QFETCH(QStringList, existentes);
    QTemporaryDir dir;
    for (const QString& nome : std::as_const(existentes)) {
      QFile f(dir.filePath(nome));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("dados da loja");
    }

    QVERIFY_THROWS_EXCEPTION(PastaOcupada, InstalaPastaPrograma(dir.path()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), existentes);
    for (const QString& nome : std::as_const(existentes)) {
      QFile f(dir.filePath(nome));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), QByteArray("dados da loja"));
    }
  }
};

QTEST_GUILESS_MAIN(TstInstalador)
#include "tst_instalador.moc"
