#include <QDir>
#include <QDirIterator>
#include <optional>
#include <QProcess>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "app/FPrincipal.h"
#include "app/Interacao.h"
#include "Dano.h"
#include "platform/dao/Backup.h"
#include "platform/dao/Paths.h"
#include "platform/forms/Later.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"
#include "platform/shell/Shell.h"
#include "reports/Relatorios.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "store/Configuracao.h"
#include "store/CopiaDiaria.h"
#include "store/FRede.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;

namespace {

// What the start says of the shop's files missing, and of those emptied.
QString Faltam(const QStringList& arquivos) {
  return QStringLiteral("Faltam bancos de dados da loja: %1.\r\nSem eles, o que guardam não pode ser lido nem gravado. "
                        "Recoloque cada um em seu lugar a partir da cópia mais recente (a cópia diária ou o Back Up). Se a "
                        "loja ainda não guarda nenhum dado (uma instalação que não terminou), execute de novo a instalação "
                        "\"Servidor\" nessa pasta: ela faz os que faltam.")
      .arg(arquivos.join(QStringLiteral(", ")));
}
QString Vazios(const QStringList& arquivos) {
  if (arquivos.size() == 1)
    return QStringLiteral("O banco de dados '%1' está vazio: não guarda nenhuma tabela da loja. Recoloque nele a cópia "
                          "mais recente (a cópia diária ou o Back Up).")
        .arg(arquivos.first());
  return QStringLiteral("Os bancos de dados %1 estão vazios: não guardam nenhuma tabela da loja. Recoloque em cada um a "
                        "cópia mais recente (a cópia diária ou o Back Up).")
      .arg(arquivos.join(QStringLiteral(", ")));
}

}  // namespace

class TstFPrincipal : public QObject {
  Q_OBJECT

  static void guardaCaminho(setup::LojaDeTeste& programa, const QString& caminho) {
    dao::Database aux = programa.abre(store::Banco::MDBAux);
    store::AtualizaBanco();  // makes table Caminho
    store::GravaConfiguracao(aux, "Caminho", "Caminho", caminho);
  }

 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() { forms::DestroyAll(); }

  void serverStationStarts() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    ScriptedDialogs caixas;  // no box at all
    auto& principal = forms::Show<app::FPrincipal>();
    QCOMPARE(principal.Label23->text(), QStringLiteral("Estação: SERVIDOR"));
    QCOMPARE(principal.Label21->text(), QStringLiteral("10.85"));
    QCOMPARE(principal.Label15->text(), QStringLiteral("31/12/2024"));  // the shop's clock
    QCOMPARE(store::PastaDados, loja.pasta);
    QCOMPARE(store::SimboloMoeda, QStringLiteral("R$"));
    QVERIFY(!principal.Text2->isVisible());  // no product below its minimum
    // the daily copy of the program folder was taken
    const QDir hoje(QDir(shell::FixedFolder(shell::Folder::DailyCopies))
                        .filePath(store::TextoDataCopia(setup::MomentoDoTeste().date())));
    QVERIFY(hoje.entryList(QDir::Files).contains("MDBEstoque.mdb"));
    principal.resize(1024, 700);
    principal.grab().save(QDir::temp().filePath("balcora-principal.png"));
  }

  void currencyOfTheComputerWins() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    store::AtualizaBanco();
    dao::Database aux = loja.abre(store::Banco::MDBAux);
    store::GravaConfiguracao(aux, "Moeda", "Nome", "US$");
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Seu computador está em [ R$ ] e o sistema está em [ US$ ]");
    forms::Show<app::FPrincipal>();
    QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    QVERIFY(caixas.Boxes().first().prompt.endsWith("favor ajustá-la nas configurações regionais do seu computador!!!"));
    QCOMPARE(store::SimboloMoeda, QStringLiteral("R$"));
    QCOMPARE(store::LeConfiguracao(aux, "Moeda", "Nome", "?").toString(), QStringLiteral("R$"));
  }

  // The symbol after the amount is the locale's own, never the amount; a
  // computer without one (C locale) keeps the shop's and asks nothing.
  void currencyOfAComputerWithTheSymbolAfterTheAmountOrNone() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    store::AtualizaBanco();
    dao::Database aux = loja.abre(store::Banco::MDBAux);
    store::GravaConfiguracao(aux, "Moeda", "Nome", "US$");
    {
      QLocale::setDefault(QLocale::c());
      ScriptedDialogs caixas;  // nothing is asked
      forms::Show<app::FPrincipal>();
      QCOMPARE(store::SimboloMoeda, QStringLiteral("US$"));
      QCOMPARE(store::LeConfiguracao(aux, "Moeda", "Nome", "?").toString(), QStringLiteral("US$"));
      forms::DestroyAll();
    }
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Seu computador está em [ € ] e o sistema está em [ US$ ]");
    forms::Show<app::FPrincipal>();
    QCOMPARE(store::SimboloMoeda, QStringLiteral("€"));
    QCOMPARE(store::LeConfiguracao(aux, "Moeda", "Nome", "?").toString(), QStringLiteral("€"));
  }

  // A Null symbol in Moeda leaves the symbol in force, at the start and at
  // every return to the main window.
  void aNullCurrencyKeepsTheSymbolInForce() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    store::AtualizaBanco();
    dao::Database aux = loja.abre(store::Banco::MDBAux);
    store::GravaConfiguracao(aux, "Moeda", "Nome", dao::Value());
    store::SimboloMoeda = "R$";
    ScriptedDialogs caixas;  // the symbol in force is the computer's: nothing to say
    forms::Show<app::FPrincipal>();
    QCOMPARE(store::SimboloMoeda, QStringLiteral("R$"));
    QVERIFY(store::LeConfiguracao(aux, "Moeda", "Nome", "?").isNull());

    store::SimboloMoeda = "US$";
    forms::Show<store::FRede>();
    forms::Show<app::FPrincipal>();
    QCOMPARE(store::SimboloMoeda, QStringLiteral("US$"));
  }

  void networkStationUsesTheStoredPath() {
    setup::LojaDeTeste servidor;
    setup::LojaDeTeste estacao;  // now the program folder
    shell::ScopedFixedFolders fixas(estacao.dir.filePath("fixas"));
    guardaCaminho(estacao, servidor.pasta + "/");
    ScriptedDialogs caixas;
    auto& principal = forms::Show<app::FPrincipal>();
    QCOMPARE(store::PastaDados, servidor.pasta);
    QCOMPARE(principal.Label23->text(), QStringLiteral("Estação: REDE LOCAL"));
  }

  // A station's first start, before its set-up: the strip says it is a
  // network station, and which program this is.
  void aStationBeforeItsSetUpSaysWhatItIs() {
    QTemporaryDir estacao;
    setup::InstalaPastaEstacao(estacao.path());
    store::DefinePastaPrograma(estacao.path());
    shell::ScopedFixedFolders fixas(QDir(estacao.path()).filePath("fixas"));
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Você deve configurar o caminho da rede !!!");
    auto& principal = forms::Show<app::FPrincipal>();
    QVERIFY(forms::IsLoaded<store::FRede>());
    QCOMPARE(principal.Label23->text(), QStringLiteral("Estação: REDE LOCAL"));
    QCOMPARE(principal.Label21->text(), QStringLiteral("10.85"));
    principal.resize(1024, 700);
    principal.grab().save(QDir::temp().filePath("balcora-principal-estacao.png"));
  }

  // A backup put back as the README says, the data folder's files moved
  // aside, while a station killed in the middle of a sale left its journal
  // beside the stock file: the start does not copy that later sale's pages
  // into the copy (its two sales after the backup would come back, without
  // their lines), keeps the journal under a name of its own and says so.
  void aJournalFromBeforeABackupPutBackIsNotRolledIn() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    store::AtualizaBanco();
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    auto vendas = [&](const QStringList& produtos) {
      dao::Database db = dao::OpenDatabase(estoque);
      for (const QString& p : produtos) db.Execute("INSERT INTO Vendas (Produto) VALUES (?)", {dao::Value(p)});
    };
    auto produtosVendidos = [&] {
      dao::Database db = dao::OpenDatabase(estoque);
      QStringList p;
      for (dao::Recordset rs = db.OpenRecordset("SELECT Produto FROM Vendas ORDER BY Cod"); !rs.Eof(); rs.MoveNext())
        p << rs["Produto"].toString();
      return p;
    };
    vendas({"BERMUDA", "CAMISA", "MEIA"});
    const QString copia = loja.dir.filePath("copia-do-estoque");
    QVERIFY(QFile::copy(estoque, copia));
    vendas({"SAIA", "VESTIDO"});
    QProcess caixa;
    caixa.start(QStringLiteral(DAO_JOURNAL_WORKER), {estoque, "300", "Vendas", "Produto"});
    QVERIFY(caixa.waitForFinished(120000));
    QCOMPARE(caixa.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo(estoque + "-journal").size() > 0);
    {  // the station died a while before the backup is put back
      QFile diario(estoque + "-journal");
      QVERIFY(diario.open(QIODevice::ReadWrite));
      QVERIFY(diario.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    QVERIFY(QFile::rename(estoque, loja.dir.filePath("MDBEstoque.mdb.posto-de-lado")));
    QVERIFY(QFile::copy(copia, estoque));

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("O banco de dados '%1' foi posto no lugar (de uma cópia de segurança?) "
                                              "depois que uma gravação interrompida deixou ao lado dele o arquivo "
                                              "'%1-journal'. Esse arquivo é de antes da troca e não foi aplicado ao "
                                              "banco de dados, que ficou como foi posto; ele foi guardado como "
                                              "'%1-journal.antigo'.")
                                   .arg(estoque));
    forms::Show<app::FPrincipal>();
    QCOMPARE(caixas.Boxes().size(), 1);
    QCOMPARE(caixas.Boxes().first().icon, int(forms::vbExclamation));
    QCOMPARE(produtosVendidos(), (QStringList{"BERMUDA", "CAMISA", "MEIA"}));
    QCOMPARE(dao::CheckDatabase(estoque), QStringLiteral("ok"));
    QVERIFY(QFileInfo(estoque + "-journal.antigo").size() > 0);
  }

  // A shop's file missing at the start. At the first start in a folder
  // whose files hold no shop's data yet (an installation cut short), the
  // missing ones are made as the setup delivers them, and the program
  // starts with nothing to say. Where the shop holds data, or the program
  // has run there before, or on a network station for the server's
  // folder, none is made: the start names the missing ones and what to do.
  void aShopWithAFileMissing_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("feitos");
    QTest::newRow("a new shop, its first start") << "nova" << true;
    QTest::newRow("a shop holding data, its first start") << "com dados" << false;
    QTest::newRow("a shop the program ran in") << "ja rodou" << false;
    QTest::newRow("a network station, the server's folder") << "estacao" << false;
  }
  void aShopWithAFileMissing() {
    QFETCH(QString, caso);
    QFETCH(bool, feitos);
    setup::LojaDeTeste servidor;
    if (caso == "com dados") {
      dao::Database db = servidor.abre(store::Banco::MDBEstoque);
      QVERIFY(setup::GuardaLinhasCruas(db, "Estoque (Produto)", {"'CAMISA'"}));
    } else if (caso != "nova") {
      QVERIFY(store::VerificaVersao().versaoGravada);
    }
    const QStringList faltam{servidor.caminho(store::Banco::BD30), servidor.caminho(store::Banco::MDBVendas)};
    for (const QString& arquivo : faltam) QVERIFY(QFile::remove(arquivo));
    std::optional<setup::LojaDeTeste> estacao;
    if (caso == "estacao") {
      estacao.emplace();  // now the program folder
      guardaCaminho(*estacao, servidor.pasta);
    }
    shell::ScopedFixedFolders fixas(servidor.dir.filePath("fixas"));
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    auto& principal = forms::Show<app::FPrincipal>();
    QStringList textos;
    for (const forms::ShownBox& caixa : caixas.Boxes())
      if (caixa.icon == int(forms::vbCritical)) textos << caixa.prompt;
    QCOMPARE(principal.Label23->text(), caso == "estacao" ? QStringLiteral("Estação: REDE LOCAL")
                                                          : QStringLiteral("Estação: SERVIDOR"));
    for (const QString& arquivo : faltam) QCOMPARE(QFile::exists(arquivo), feitos);
    if (feitos) {
      QVERIFY2(caixas.Boxes().isEmpty(), qPrintable(caixas.Boxes().value(0).prompt));
      dao::Database db = servidor.abre(store::Banco::MDBVendas);
      QVERIFY(db.TableExists("CadFuncionarios"));
      return;
    }
    QVERIFY2(textos.size() >= 1, qPrintable(textos.join('\n')));
    QCOMPARE(textos.first(),
             QStringLiteral("Faltam bancos de dados da loja: %1, %2.\r\nSem eles, o que guardam não pode ser lido nem "
                            "gravado. Recoloque cada um em seu lugar a partir da cópia mais recente (a cópia diária ou "
                            "o Back Up). Se a loja ainda não guarda nenhum dado (uma instalação que não terminou), "
                            "execute de novo a instalação \"Servidor\" nessa pasta: ela faz os que faltam.")
                 .arg(faltam[0], faltam[1]));
  }

  // A shop at work (installed and used: the program ran there, a product,
  // three sales, a customer, the company's name) that lost files, missing
  // (a link to nothing too) or emptied, one or several: the start names
  // each, with what to do, and makes or refills none; the daily copy takes
  // no empty file. Without the station's own MDBAux.mdb the start is
  // refused, saying the same. A young shop (a sale, or only its settings)
  // is a shop at work too.
  void aShopAtWorkNamesTheFilesItLost_data() {
    using store::Banco;
    QTest::addColumn<QList<int>>("faltam");
    QTest::addColumn<QList<int>>("vazios");
    QTest::addColumn<QList<int>>("ligacoes");  // links to nothing
    QTest::addColumn<QString>("loja");          // "em uso", "uma venda", "só a configuração"
    for (int i = 0; i <= int(Banco::MDBVendas); ++i) {
      const QByteArray nome = store::NomeArquivo(Banco(i)).toUtf8();
      QTest::addRow("%s missing", nome.constData()) << QList<int>{i} << QList<int>{} << QList<int>{} << "em uso";
      QTest::addRow("%s emptied", nome.constData()) << QList<int>{} << QList<int>{i} << QList<int>{} << "em uso";
    }
    for (Banco b : {Banco::MDBAux, Banco::MDBEstoque, Banco::MDBVendas})
      QTest::addRow("%s a link to nothing", store::NomeArquivo(b).toUtf8().constData())
          << QList<int>{} << QList<int>{} << QList<int>{int(b)} << "em uso";
    QTest::newRow("MDBEstoque.mdb and MDBF.mdb missing")
        << QList<int>{int(Banco::MDBEstoque), int(Banco::MDBF)} << QList<int>{} << QList<int>{} << "em uso";
    QTest::newRow("BD30.mdb and Relatorios.mdb emptied")
        << QList<int>{} << QList<int>{int(Banco::BD30), int(Banco::Relatorios)} << QList<int>{} << "em uso";
    QTest::newRow("MDBEstoque.mdb missing, MDBVendas.mdb emptied")
        << QList<int>{int(Banco::MDBEstoque)} << QList<int>{int(Banco::MDBVendas)} << QList<int>{} << "em uso";
    QTest::newRow("MDBAux.mdb emptied, MDBF.mdb missing")
        << QList<int>{int(Banco::MDBF)} << QList<int>{int(Banco::MDBAux)} << QList<int>{} << "em uso";
    QTest::newRow("a young shop, a sale: MDBEstoque.mdb missing")
        << QList<int>{int(Banco::MDBEstoque)} << QList<int>{} << QList<int>{} << "uma venda";
    QTest::newRow("a young shop, a sale: MDBAux.mdb missing")
        << QList<int>{int(Banco::MDBAux)} << QList<int>{} << QList<int>{} << "uma venda";
    QTest::newRow("a young shop, its settings: MDBAux.mdb emptied")
        << QList<int>{} << QList<int>{int(Banco::MDBAux)} << QList<int>{} << "só a configuração";
    // a server's folder that lost every file of the shop's data: never a
    // network station to set up
    const QList<int> seis{int(Banco::MDBEstoque), int(Banco::MDBF),        int(Banco::BD25),
                          int(Banco::BD30),       int(Banco::MDBBusiness), int(Banco::MDBVendas)};
    QTest::newRow("the six data files missing") << seis << QList<int>{} << QList<int>{} << "em uso";
    QTest::newRow("a young shop, its settings: the six data files missing")
        << seis << QList<int>{} << QList<int>{} << "só a configuração";
  }
  void aShopAtWorkNamesTheFilesItLost() {
    using store::Banco;
    QFETCH(QList<int>, faltam);
    QFETCH(QList<int>, vazios);
    QFETCH(QList<int>, ligacoes);
    QFETCH(QString, loja);
    setup::LojaDeTeste servidor;
    shell::ScopedFixedFolders fixas(servidor.dir.filePath("fixas"));
    {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      caixas.AllowOkBoxes();
      forms::Show<app::FPrincipal>();  // its first start
      QVERIFY2(caixas.Boxes().isEmpty(), qPrintable(caixas.Prompts().join('\n')));
      forms::DestroyAll();
    }
    {
      dao::Database aux = servidor.abre(Banco::MDBAux);
      aux.Execute("UPDATE Empresa SET Nome = 'LOJA DO TESTE'");
    }
    if (loja != "só a configuração") {
      dao::Database e = servidor.abre(Banco::MDBEstoque);
      e.Execute("INSERT INTO Vendas (Produto, Valor) VALUES ('CAMISA', 10)");
    }
    if (loja == "em uso") {
      dao::Database e = servidor.abre(Banco::MDBEstoque);
      e.Execute("INSERT INTO Estoque (Produto, Qtde) VALUES ('CAMISA', 3)");
      e.Execute("INSERT INTO Vendas (Produto, Valor) VALUES ('CAMISA', 10)");
      e.Execute("INSERT INTO Vendas (Produto, Valor) VALUES ('CAMISA', 10)");
      dao::Database c = servidor.abre(Banco::MDBBusiness);
      c.Execute("INSERT INTO CadPacientes (Nome) VALUES ('MARIA')");
    }
    QStringList nomeadosFaltando, nomeadosVazios;
    const QString pastaCopias = shell::FixedFolder(shell::Folder::DailyCopies);
    QDir(pastaCopias).removeRecursively();  // the first start's copy: today's is the next start's
    for (int i : faltam) {
      QVERIFY(QFile::remove(servidor.caminho(Banco(i))));
      nomeadosFaltando << servidor.caminho(Banco(i));
    }
    for (int i : ligacoes) {
      QVERIFY(QFile::remove(servidor.caminho(Banco(i))));
      QVERIFY(QFile::link(servidor.dir.filePath("em-outro-lugar.mdb"), servidor.caminho(Banco(i))));
      nomeadosFaltando << servidor.caminho(Banco(i));
    }
    for (int i : vazios) {
      QVERIFY(QFile::resize(servidor.caminho(Banco(i)), 0));
      nomeadosVazios << servidor.caminho(Banco(i));
    }
    const QStringList antes = QDir(servidor.pasta).entryList(QDir::Files | QDir::System);

    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    const bool semAux = faltam.contains(int(Banco::MDBAux)) || vazios.contains(int(Banco::MDBAux)) ||
                        ligacoes.contains(int(Banco::MDBAux));
    QString recusa;
    try {
      forms::Show<app::FPrincipal>();
    } catch (const dao::Error& e) {
      recusa = e.description();
    }
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    const QString vistas = caixas.Prompts().join("\n---\n") + "\n---\n" + recusa;
    // named, each lost file, with what to do
    QVERIFY2(!vistas.contains("Você deve configurar o caminho da rede"), qPrintable(vistas));
    QVERIFY2(!forms::IsLoaded<store::FRede>() || !forms::Instance<store::FRede>().isVisible(), qPrintable(vistas));
    QCOMPARE(recusa.isEmpty(), !semAux);
    QString dito = recusa;
    for (const forms::ShownBox& b : caixas.Boxes())
      if (b.icon == int(forms::vbCritical)) dito += b.prompt + "\n";
    if (!nomeadosFaltando.isEmpty())
      QVERIFY2(dito.contains(Faltam(nomeadosFaltando)), qPrintable(vistas));
    if (!nomeadosVazios.isEmpty())
      QVERIFY2(dito.contains(Vazios(nomeadosVazios)), qPrintable(vistas));
    if (!semAux) {
      QCOMPARE(forms::Instance<app::FPrincipal>().Label23->text(), QStringLiteral("Estação: SERVIDOR"));
      dao::Database aux = servidor.abre(Banco::MDBAux);
      QCOMPARE(aux.OpenRecordset("Empresa")["Nome"].toString(), QStringLiteral("LOJA DO TESTE"));
    }
    // nothing made, nothing refilled
    QCOMPARE(QDir(servidor.pasta).entryList(QDir::Files | QDir::System), antes);
    for (int i : faltam) QVERIFY2(!QFileInfo::exists(servidor.caminho(Banco(i))), qPrintable(servidor.caminho(Banco(i))));
    for (int i : ligacoes) {
      QVERIFY(QFileInfo(servidor.caminho(Banco(i))).isSymLink());
      QVERIFY(!QFileInfo::exists(servidor.dir.filePath("em-outro-lugar.mdb")));
    }
    for (int i : vazios) QCOMPARE(QFileInfo(servidor.caminho(Banco(i))).size(), 0);
    // and no empty copy of a file taken for the day's
    QDirIterator copias(pastaCopias, {"*.mdb"}, QDir::Files, QDirIterator::Subdirectories);
    while (copias.hasNext()) {
      const QFileInfo copia(copias.next());
      QVERIFY2(copia.size() > 0, qPrintable(copia.filePath()));
    }
  }

  // A shop at work under one of whose files' names stands something that is
  // no database file: a folder, a FIFO, or (for an account the system holds
  // to its permissions) a file it may not read. The start names the file and
  // says what stands there, with what to do, as it does for a lost file
  // (without MDBAux.mdb it refuses to start, saying the same); never takes
  // it for an emptied file, nor for a path to set up. The daily copy does
  // not count the day's copy whole without that file.
  void aShopAtWorkNamesWhatStandsUnderAFilesName_data() {
    QTest::addColumn<int>("banco");
    QTest::addColumn<QString>("oQue");
    for (int i = 0; i <= int(store::Banco::MDBVendas); ++i)
      for (const char* oQue : {"uma pasta", "um FIFO", "um arquivo sem leitura"})
        QTest::addRow("%s, %s", store::NomeArquivo(store::Banco(i)).toUtf8().constData(), oQue) << i << QString(oQue);
  }
  void aShopAtWorkNamesWhatStandsUnderAFilesName() {
    using store::Banco;
    QFETCH(int, banco);
    QFETCH(QString, oQue);
    if (oQue == "um arquivo sem leitura" && ::geteuid() == 0) QSKIP("the system lets root read any file");
    setup::LojaDeTeste servidor;
    shell::ScopedFixedFolders fixas(servidor.dir.filePath("fixas"));
    {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      caixas.AllowOkBoxes();
      forms::Show<app::FPrincipal>();  // its first start
      QVERIFY2(caixas.Boxes().isEmpty(), qPrintable(caixas.Prompts().join('\n')));
      forms::DestroyAll();
    }
    {
      dao::Database aux = servidor.abre(Banco::MDBAux);
      aux.Execute("UPDATE Empresa SET Nome = 'LOJA DO TESTE'");
      dao::Database e = servidor.abre(Banco::MDBEstoque);
      e.Execute("INSERT INTO Vendas (Produto, Valor) VALUES ('CAMISA', 10)");
    }
    const QString pastaCopias = shell::FixedFolder(shell::Folder::DailyCopies);
    QDir(pastaCopias).removeRecursively();  // the first start's copy: today's is the next start's
    const QString arquivo = servidor.caminho(Banco(banco));
    QString porque;
    if (oQue == "uma pasta") {
      QVERIFY(QFile::remove(arquivo));
      QVERIFY(QDir().mkdir(arquivo));
      porque = "ali há uma pasta, não um arquivo de banco de dados";
    } else if (oQue == "um FIFO") {
      QVERIFY(QFile::remove(arquivo));
      QCOMPARE(::mkfifo(QFile::encodeName(arquivo).constData(), 0644), 0);
      porque = "ali há um FIFO (pipe com nome), não um arquivo de banco de dados";
    } else {
      QVERIFY(QFile::setPermissions(arquivo, QFile::WriteOwner));
      porque = "ele não pode ser lido (Permission denied)";
    }
    const auto devolve = qScopeGuard([&] { QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner); });

    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    QString recusa;
    try {
      forms::Show<app::FPrincipal>();
    } catch (const dao::Error& e) {
      recusa = e.description();
    }
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    const QString vistas = caixas.Prompts().join("\n---\n") + "\n---\n" + recusa;
    const QString dito =
        QStringLiteral("O banco de dados '%1' não pode ser usado: %2. Sem ele, o que guarda não pode ser lido nem gravado. ")
            .arg(arquivo, porque) +
        (oQue == "um arquivo sem leitura"
             ? QStringLiteral("Dê a esta conta permissão para ler e gravar nele, ou recoloque nele a cópia mais recente "
                              "(a cópia diária ou o Back Up).")
             : QStringLiteral("Tire dali o que está no lugar dele e recoloque nesse lugar a cópia mais recente do banco "
                              "de dados (a cópia diária ou o Back Up)."));
    QVERIFY2(vistas.contains(dito), qPrintable(vistas));
    QCOMPARE(recusa.isEmpty(), Banco(banco) != Banco::MDBAux);
    QVERIFY2(!vistas.contains("Você deve configurar o caminho da rede"), qPrintable(vistas));
    QVERIFY2(!forms::IsLoaded<store::FRede>() || !forms::Instance<store::FRede>().isVisible(), qPrintable(vistas));
    QVERIFY2(!vistas.contains("vazio"), qPrintable(vistas));
    QVERIFY2(!vistas.contains("Não foi possível localizar"), qPrintable(vistas));
    // and no day's copy counted whole without the file
    QDirIterator completas(pastaCopias, {".copia_completa"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!completas.hasNext(), qPrintable(vistas));
  }

  // A network station's first start, over a server's folder (reached
  // straight, or through a link) whose shop holds an emptied file: the
  // station names it and writes nothing into the server's files.
  void aStationsFirstStartLeavesTheServersEmptiedFile_data() {
    QTest::addColumn<int>("vazio");
    QTest::addColumn<bool>("ligacao");
    QTest::newRow("MDBVendas.mdb emptied") << int(store::Banco::MDBVendas) << false;
    QTest::newRow("MDBEstoque.mdb emptied") << int(store::Banco::MDBEstoque) << false;
    QTest::newRow("MDBVendas.mdb emptied, the server's folder through a link") << int(store::Banco::MDBVendas) << true;
  }
  void aStationsFirstStartLeavesTheServersEmptiedFile() {
    QFETCH(int, vazio);
    QFETCH(bool, ligacao);
    setup::LojaDeTeste servidor;
    QVERIFY(store::VerificaVersao().versaoGravada);  // the server's first start
    {
      dao::Database c = servidor.abre(store::Banco::MDBBusiness);
      c.Execute("INSERT INTO CadPacientes (Nome) VALUES ('MARIA')");
    }
    const QString arquivo = servidor.caminho(store::Banco(vazio));
    QVERIFY(QFile::resize(arquivo, 0));
    QTemporaryDir estacao;
    setup::InstalaPastaEstacao(estacao.path());
    QString caminho = servidor.pasta;
    if (ligacao) {
      caminho = QDir(estacao.path()).filePath("servidor");
      QVERIFY(QFile::link(servidor.pasta, caminho));
    }
    store::DefinePastaPrograma(estacao.path());
    shell::ScopedFixedFolders fixas(QDir(estacao.path()).filePath("fixas"));
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    forms::Show<app::FPrincipal>();
    QVERIFY(forms::IsLoaded<store::FRede>());
    auto& rede = forms::Get<store::FRede>();
    rede.Text5->setText(caminho);
    rede.Text6->setText("kibu");
    rede.CAplicarRede->click();
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QCOMPARE(store::PastaDados, caminho);
    QCOMPARE(QFileInfo(arquivo).size(), 0);
    const QString vistas = caixas.Prompts().join("\n---\n");
    QVERIFY2(vistas.contains(Vazios({dao::ResolvePath(store::CaminhoBanco(store::Pasta::Dados, store::Banco(vazio)))})),
             qPrintable(vistas));
  }

  // A new install (the program never started there) with one damaged file,
  // its header or one of its tables: the start takes the intact files the
  // setup delivers with no table (BD25.mdb, Relatorios.mdb) for what they
  // are, never for emptied ones. Damage tells nothing of a shop at work.
  void aNewInstallWithADamagedFileCallsNoFileEmptied_data() {
    using store::Banco;
    QTest::addColumn<int>("banco");
    QTest::addColumn<bool>("cabecalho");
    for (Banco b : {Banco::MDBAux, Banco::MDBEstoque, Banco::MDBF, Banco::BD30, Banco::MDBBusiness, Banco::MDBVendas})
      for (const bool cabecalho : {false, true})
        QTest::addRow("%s, %s damaged", store::NomeArquivo(b).toUtf8().constData(), cabecalho ? "its header" : "a table")
            << int(b) << cabecalho;
  }
  void aNewInstallWithADamagedFileCallsNoFileEmptied() {
    QFETCH(int, banco);
    QFETCH(bool, cabecalho);
    setup::LojaDeTeste servidor;
    shell::ScopedFixedFolders fixas(servidor.dir.filePath("fixas"));
    const QString arquivo = servidor.caminho(store::Banco(banco));
    if (cabecalho) dano::DanificaCabecalho(arquivo);
    else dano::Danifica(arquivo, setup::TabelasEntregues(store::Banco(banco)).first());
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    QString recusa;
    try {
      forms::Show<app::FPrincipal>();
    } catch (const dao::Error& e) {
      recusa = e.description();
    }
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    const QString vistas = caixas.Prompts().join("\n---\n") + "\n---\n" + recusa;
    for (store::Banco semTabelas : {store::Banco::BD25, store::Banco::Relatorios})
      QVERIFY2(!vistas.contains(store::NomeArquivo(semTabelas)), qPrintable(vistas));
    QVERIFY2(!vistas.contains("vazio"), qPrintable(vistas));
  }

  void unreachableDataFolderSendsToTheSetUp() {
    setup::LojaDeTeste servidor;
    setup::LojaDeTeste estacao;
    shell::ScopedFixedFolders fixas(estacao.dir.filePath("fixas"));
    guardaCaminho(estacao, estacao.dir.filePath("servidor-desligado"));
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Você deve configurar o caminho da rede !!!");
    auto& principal = forms::Show<app::FPrincipal>();
    QVERIFY(forms::IsLoaded<store::FRede>());
    QCOMPARE(caixas.Boxes().first().icon, 0);
    auto& rede = forms::Get<store::FRede>();
    QCOMPARE(rede.Text5->text(), estacao.dir.filePath("servidor-desligado"));
    QVERIFY(rede.Text6->text().isEmpty());  // the code is never filled in for the user

    // a path without the shop's files is refused
    rede.Text5->setText(estacao.dir.filePath("outra"));
    caixas.Answer(forms::vbOK, "Este caminho para o Servidor é Inválido!!! Tente Novamente...");
    rede.CAplicarRede->click();
    QVERIFY(rede.Label4->text().startsWith("Erro: "));

    // the right path without the code is refused
    rede.Text5->setText("  " + servidor.pasta + "  ");
    caixas.Answer(forms::vbOK, "Código de Modificação inválido!!!");
    rede.CAplicarRede->click();
    QCOMPARE(caixas.Boxes().last().title, QStringLiteral("Quimbrel"));

    // with the code, the path is stored trimmed and the start-up runs again
    rede.Text6->setText(" kibu ");
    caixas.Answer(forms::vbOK, "Configurado com sucesso!!! O caminho do Servidor é :   " + servidor.pasta + "  ");
    rede.CAplicarRede->click();
    QVERIFY(!forms::IsLoaded<store::FRede>());
    QCOMPARE(store::PastaDados, servidor.pasta);
    QCOMPARE(principal.Label23->text(), QStringLiteral("Estação: REDE LOCAL"));
    dao::Database aux = estacao.abre(store::Banco::MDBAux);
    QCOMPARE(store::LeConfiguracao(aux, "Caminho", "Caminho", "").toString(), servidor.pasta);
  }

  // A one-instance lock that is a folder (anyone may make one in the
  // temporary folder) does not end the station as if the program already
  // ran: the set-up says it cannot tell, and the start goes on.
  void aLockThatIsNotAFileDoesNotEndTheStation() {
    setup::LojaDeTeste servidor;
    setup::LojaDeTeste estacao;
    shell::ScopedFixedFolders fixas(estacao.dir.filePath("fixas"));
    guardaCaminho(estacao, estacao.dir.filePath("servidor-desligado"));
    QTemporaryDir depois, temporaria;
    const QByteArray tmpdir = qgetenv("TMPDIR");
    auto volta = qScopeGuard([&] {
      qputenv("TMPDIR", QFile::encodeName(depois.path()));  // a sound lock again for the tests that follow
      store::MarcaInstancia();
      qputenv("TMPDIR", tmpdir);
    });
    qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
    QVERIFY(QDir().mkpath(store::ArquivoTravaInstancia()));
    store::MarcaInstancia();

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Você deve configurar o caminho da rede !!!");
    auto& principal = forms::Show<app::FPrincipal>();
    auto& rede = forms::Get<store::FRede>();
    rede.Text5->setText(servidor.pasta);
    rede.Text6->setText("KIBU");
    caixas.Answer(forms::vbOK, "Configurado com sucesso!!!");
    caixas.Answer(forms::vbOK, QStringLiteral("A trava %1, que impede abrir o sistema duas vezes neste computador, não "
                                              "é um arquivo comum: é uma pasta. Por isso não há como saber se o "
                                              "sistema já está aberto.")
                                   .arg(store::ArquivoTravaInstancia()));
    rede.CAplicarRede->click();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbExclamation));
    QVERIFY(!forms::IsLoaded<store::FRede>());
    QCOMPARE(store::PastaDados, servidor.pasta);
    QCOMPARE(principal.Label23->text(), QStringLiteral("Estação: REDE LOCAL"));
  }

  void computerCurrencySymbol_data() {
    QTest::addColumn<QLocale>("local");
    QTest::addColumn<QString>("simbolo");
    QTest::newRow("Brasil") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "R$";
    QTest::newRow("no blank after the symbol") << QLocale(QLocale::English, QLocale::UnitedStates) << "$";
    QTest::newRow("symbol after the amount") << QLocale(QLocale::Portuguese, QLocale::Portugal) << "€";
    QTest::newRow("Angola") << QLocale(QLocale::Portuguese, QLocale::Angola) << "Kz";
    QTest::newRow("C locale: none") << QLocale::c() << "";
  }
  void computerCurrencySymbol() {
    QFETCH(QLocale, local);
    QLocale::setDefault(local);
    QTEST(app::SimboloMoedaDoComputador(), "simbolo");
  }

  void aFailedSaveOfThePathIsReported() {
    setup::LojaDeTeste servidor;
    setup::LojaDeTeste estacao;
    shell::ScopedFixedFolders fixas(estacao.dir.filePath("fixas"));
    {
      // the path table in its short shape: 100 characters
      dao::Database aux = estacao.abre(store::Banco::MDBAux);
      aux.Execute("CREATE TABLE Caminho (Cod AUTOINCREMENT, Caminho TEXT(100), UsuRede TEXT(50))");
    }
    ScriptedDialogs caixas;
    forms::Show<app::FPrincipal>();
    auto& rede = forms::Show<store::FRede>();
    const QString longo = servidor.dir.filePath(QString(120, 'x'));
    QDir().mkpath(longo);
    QVERIFY(QFile::copy(servidor.caminho(store::Banco::MDBBusiness), longo + "/MDBBusiness.mdb"));
    rede.Text5->setText(longo);
    rede.Text6->setText("KIBU");
    caixas.Answer(forms::vbOK, "Ocorreu um erro número 00015 Linha 7  O campo 'Caminho' é pequeno demais");
    rede.CAplicarRede->click();
    QVERIFY(forms::IsLoaded<store::FRede>());  // still open to try again, no success claimed
    QCOMPARE(store::PastaDados, estacao.pasta);
  }

  void repairAndPathTableOfTheSetUp() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    ScriptedDialogs caixas;
    forms::Show<app::FPrincipal>();
    auto& rede = forms::Show<store::FRede>();
    rede.MCons->trigger();  // sound files: nothing to say
    QVERIFY(!QFile::exists(loja.caminho(store::Banco::MDBF) + ".danificado"));
    caixas.Answer(forms::vbOK, "OK ");
    rede.Label1->click();  // the table exists already: the message comes all the same
    rede.Text5->setText(loja.pasta);
    caixas.Answer(forms::vbOK, "Conexão Válida !!!");
    rede.CTestar->click();
    rede.Text5->setText(loja.dir.filePath("nada"));
    caixas.Answer(forms::vbOK, "Conexão INVÁLIDA !!!");
    rede.CTestar->click();
    QVERIFY(rede.Label4->text().startsWith("Erro: "));
  }

  void leavingFromTheSetUpEndsTheProgramAtOnce() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    ScriptedDialogs caixas;  // nothing is asked
    forms::Show<app::FPrincipal>();
    auto& rede = forms::Show<store::FRede>();
    int fins = 0;
    const std::function<void()> anterior = app::EncerraPrograma();
    app::EncerraPrograma() = [&] { ++fins; };
    rede.Command4->click();
    app::EncerraPrograma() = anterior;
    QCOMPARE(fins, 1);
    QVERIFY(forms::IsLoaded<store::FRede>());  // no window is unloaded on the way out
  }

  void everyPasswordBoxShowsPlus() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    ScriptedDialogs caixas;
    auto& principal = forms::Show<app::FPrincipal>();
    auto& rede = forms::Show<store::FRede>();
    for (QLineEdit* caixa : {rede.Text6, principal.Text1, principal.Text3, principal.Text4, principal.Text6,
                             principal.Text7, principal.Text8}) {
      QCOMPARE(caixa->echoMode(), QLineEdit::Password);
      QCOMPARE(caixa->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, caixa), int('+'));
    }
  }

  void belowMinimumList() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    store::AtualizaBanco();
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      dao::Recordset rs = db.OpenRecordset("Estoque");
      rs.AddNew();
      rs["Produto"] = "CANETA AZUL";
      rs["Qtde"] = 2;
      rs["QtMinima"] = 5;
      rs.Update();
    }
    ScriptedDialogs caixas;
    auto& principal = forms::Show<app::FPrincipal>();
    QVERIFY(principal.Text2->isVisible());
    QCOMPARE(principal.Text2->toPlainText(), QStringLiteral("\nCANETA AZUL       ->   2"));
    principal.Text2->setPlainText("apagado");
    caixas.Answer(forms::vbOK, " Atualizado com Sucesso!!!");
    principal.CAtualizaQtMin->click();
    QVERIFY(principal.Text2->toPlainText().contains("CANETA AZUL"));

    // its print is the list as the box shows it
    print::ScopedRecording impresso;
    principal.Text2->setPlainText("\nCANETA AZUL       ->   2\nanotado à mão");
    principal.CImpQtMin->click();
    QCOMPARE(impresso.texts(), QStringList({"CANETA AZUL       ->   2", "anotado à mão"}));
  }

  void replenishmentReport() {
    setup::LojaDeTeste loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    reports::RegistraRelatorios();
    store::AtualizaBanco();
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      dao::Recordset rs = db.OpenRecordset("Estoque");
      rs.AddNew();
      rs["Produto"] = "CADERNO";
      rs["Qtde"] = 4;
      rs["QtIdeal"] = 10;
      rs.Update();
    }
    ScriptedDialogs caixas;
    auto& principal = forms::Show<app::FPrincipal>();
    principal.MSugRep->trigger();
    const print::RenderedReport r = print::Reports().Render(store::CaminhoArquivo(loja.pasta, "RptSugRep.rpt"),
                                                            loja.caminho(store::Banco::Relatorios));
    QCOMPARE(r.rows, QList<QStringList>({{"CADERNO", "4", "10", "6"}}));
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().contains("Reposição")) w->close();
  }
};

QTEST_MAIN(TstFPrincipal)
#include "tst_fprincipal.moc"
