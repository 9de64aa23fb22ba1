#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "setup/Instalador.h"
#include "setup/LojaDeTeste.h"
#include "store/ArquivosVazios.h"
#include "store/Configuracao.h"
#include "store/Versao.h"

using namespace setup;
using store::Banco;

namespace {
constexpr Banco kBancos[] = {Banco::MDBAux, Banco::MDBEstoque, Banco::MDBF, Banco::BD25, Banco::BD30, Banco::Relatorios,
                             Banco::MDBBusiness, Banco::MDBVendas};
}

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

  // What a setup cut short left (files as delivered under their own
  // names, empty files, its temporary copies) is completed: the files the
  // folder lacks are made, the empty ones made again, the whole ones kept;
  // also where the program has started there since (its upgrade, its first
  // start's default rows, its revision marks are no shop's data). A shop's
  // data is never taken for it: a shop's file holding a row, a setting the
  // shop changed, a table of its own, one that is not a database, a
  // database file that is none of the shop's, or all eight whole already,
  // and the folder is refused with nothing changed.
  void servidorCompletaUmaInstalacaoInterrompida_data() {
    QTest::addColumn<QStringList>("vazios");     // made empty, under their own names
    QTest::addColumn<QStringList>("entregues");  // as a setup delivers them
    QTest::addColumn<QString>("mexido");         // then changed: "linha", "atualizado", "partida", "ajuste",
                                                 // "tabela", "lixo" or nothing
    QTest::addColumn<QStringList>("sobras");     // a dead setup's temporary files
    QTest::addColumn<bool>("completa");
    const QStringList tres{"MDBAux.mdb", "MDBEstoque.mdb", "MDBF.mdb"};
    QTest::newRow("the first file empty") << QStringList{"MDBAux.mdb"} << QStringList{} << "" << QStringList{} << true;
    QTest::newRow("three whole, the fourth empty") << QStringList{"BD25.mdb"} << tres << "" << QStringList{} << true;
    QTest::newRow("the shop's last file empty")
        << QStringList{"MDBVendas.mdb"} << QStringList{"MDBAux.mdb", "MDBEstoque.mdb", "MDBF.mdb", "BD25.mdb", "BD30.mdb", "Relatorios.mdb", "MDBBusiness.mdb"}
        << "" << QStringList{} << true;
    QTest::newRow("three whole and the temporary copies")
        << QStringList{} << tres << ""
        << QStringList{"BD25.mdb.instalando-99999", "BD25.mdb.instalando-99999-journal", "Balcora.instalando-99998"}
        << true;
    QTest::newRow("a whole file of the shop, in another case") << QStringList{} << QStringList{"mdbestoque.MDB"} << ""
                                                               << QStringList{} << true;
    QTest::newRow("one holding a row") << QStringList{"BD25.mdb"} << tres << "linha" << QStringList{} << false;
    QTest::newRow("one the program marked with its revision") << QStringList{"BD25.mdb"} << tres << "atualizado"
                                                               << QStringList{} << true;
    QTest::newRow("the program's first start there") << QStringList{"BD25.mdb"} << tres << "partida" << QStringList{}
                                                      << true;
    QTest::newRow("a setting the shop changed") << QStringList{"BD25.mdb"} << tres << "ajuste" << QStringList{} << false;
    QTest::newRow("a table of its own") << QStringList{"BD25.mdb"} << tres << "tabela" << QStringList{} << false;
    QTest::newRow("one that is not a database") << QStringList{"BD25.mdb"} << tres << "lixo" << QStringList{} << false;
    QTest::newRow("all eight whole")
        << QStringList{} << QStringList{"MDBAux.mdb", "MDBEstoque.mdb", "MDBF.mdb", "BD25.mdb", "BD30.mdb", "Relatorios.mdb", "MDBBusiness.mdb", "MDBVendas.mdb"}
        << "" << QStringList{} << false;
    QTest::newRow("an empty file beside another database") << QStringList{"MDBAux.mdb"} << QStringList{} << ""
                                                           << QStringList{"Antigo.mdb"} << false;
  }
  void servidorCompletaUmaInstalacaoInterrompida() {
    QFETCH(QStringList, vazios);
    QFETCH(QStringList, entregues);
    QFETCH(QString, mexido);
    QFETCH(QStringList, sobras);
    QFETCH(bool, completa);
    QTemporaryDir dir;
    {
      QTemporaryDir modelo;  // a whole delivery to take the files from
      InstalaPastaPrograma(modelo.path());
      for (const QString& nome : std::as_const(entregues)) {
        const auto banco = std::find_if(std::begin(kBancos), std::end(kBancos), [&](Banco b) {
          return store::NomeArquivo(b).compare(nome, Qt::CaseInsensitive) == 0;
        });
        QVERIFY(banco != std::end(kBancos));
        QVERIFY(QFile::copy(modelo.filePath(store::NomeArquivo(*banco)), dir.filePath(nome)));
      }
    }
    for (const QString& nome : vazios + sobras) {
      QFile f(dir.filePath(nome));
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (nome == "Antigo.mdb") f.write("dados da loja");
    }
    if (mexido == "linha") {
      dao::Database db = dao::OpenDatabase(dir.filePath("MDBF.mdb"));
      QVERIFY(GuardaLinhasCruas(db, "FinHist (Comentario)", {"'pago'"}));
    } else if (mexido == "atualizado") {
      dao::Database db = dao::OpenDatabase(dir.filePath("MDBEstoque.mdb"));
      db.Execute("PRAGMA main.user_version = 4");
    } else if (mexido == "partida" || mexido == "ajuste") {
      // What the program's start writes in the files it finds.
      store::DefinePastaPrograma(dir.path());
      store::PastaDados = dir.path();
      store::AtualizaBanco();
      dao::Database db = dao::OpenDatabase(dir.filePath("MDBF.mdb"));
      store::GravaConfiguracao(db, "CxAux", "Hab", mexido == "ajuste" ? 1 : 0);
    } else if (mexido == "tabela") {
      dao::Database db = dao::OpenDatabase(dir.filePath("MDBF.mdb"));
      db.Execute("CREATE TABLE Anotacoes (Texto TEXT(100))");
    } else if (mexido == "lixo") {
      QFile f(dir.filePath("MDBF.mdb"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("dados que o programa não reconhece");
    }
    const auto conteudo = [&] {
      QStringList tudo;
      for (const QFileInfo& i : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(i.filePath());
        tudo << i.fileName() + ":" + (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : "?");
      }
      return tudo;
    };
    const QStringList antes = conteudo();

    if (!completa) {
      QVERIFY_THROWS_EXCEPTION(PastaOcupada, InstalaPastaPrograma(dir.path()));
      QCOMPARE(conteudo(), antes);
      return;
    }
    InstalaPastaPrograma(dir.path());
    QStringList achados = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    achados.sort(Qt::CaseInsensitive);
    QStringList esperados;
    for (Banco banco : kBancos) {
      const QString proprio = store::NomeArquivo(banco);
      const auto outro = std::find_if(entregues.cbegin(), entregues.cend(),
                                      [&](const QString& n) { return n.compare(proprio, Qt::CaseInsensitive) == 0; });
      esperados << (outro != entregues.cend() ? *outro : proprio);
    }
    esperados.sort(Qt::CaseInsensitive);
    QCOMPARE(achados, esperados);
    if (entregues.contains("mdbestoque.MDB")) QVERIFY(QFile::rename(dir.filePath("mdbestoque.MDB"), dir.filePath("MDBEstoque.mdb")));
    QStringList faltas = FaltasDaEntrega(dir.path());
    if (mexido == "partida") faltas = faltas.filter(": não existe");  // the upgraded ones hold more tables
    if (mexido == "atualizado") {
      // Where the program ran, a file delivered with no table is made with
      // those its start gave it: the start gives none to a file without any.
      QCOMPARE(faltas.size(), 2);
      for (const QString& nome : {QStringLiteral("BD25.mdb"), QStringLiteral("Relatorios.mdb")}) {
        QVERIFY2(faltas.filter(QRegularExpression("^" + QRegularExpression::escape(nome) + ": .")).size() == 1,
                 qPrintable(faltas.join('\n')));
        QVERIFY(!store::ArquivoSemTabelas(dir.filePath(nome)));
      }
      faltas.clear();
    }
    QCOMPARE(faltas, QStringList());
    // The whole ones were kept as they were.
    const QStringList depois = conteudo();
    for (const QString& nome : std::as_const(entregues))
      if (nome == QStringLiteral("MDBAux.mdb") || nome == QStringLiteral("MDBF.mdb"))
        QVERIFY2(depois.filter(QRegularExpression("^" + QRegularExpression::escape(nome) + ":")) ==
                     antes.filter(QRegularExpression("^" + QRegularExpression::escape(nome) + ":")),
                 qPrintable(nome));
  }

  // A station's setup writes its own files wherever they lack, whatever
  // other database files the folder holds, and keeps all of them.
  void estacaoCompletaSeusArquivosNumaPastaComOutrosBancos() {
    QTemporaryDir dir;
    {
      QTemporaryDir modelo;
      InstalaPastaPrograma(modelo.path());
      for (const char* nome : {"MDBAux.mdb", "MDBEstoque.mdb"})
        QVERIFY(QFile::copy(modelo.filePath(nome), dir.filePath(nome)));
    }
    QCOMPARE(InstalaPastaEstacao(dir.path()), QStringList{dir.filePath("Relatorios.mdb")});
    QCOMPARE(ArquivosDeBanco(dir.path()), QStringList({"MDBAux.mdb", "MDBEstoque.mdb", "Relatorios.mdb"}));
    dao::Database db = dao::OpenDatabase(dir.filePath("Relatorios.mdb"));
    QCOMPARE(TabelasDoArquivo(db), TabelasEntregues(Banco::Relatorios));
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
