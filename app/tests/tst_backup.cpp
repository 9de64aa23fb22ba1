#include <sqlite3.h>

#include <QLockFile>
#include "platform/shell/FifoRescue.h"
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include "Bancada.h"
#include "app/CopiaSeguranca.h"
#include "app/Interacao.h"
#include "platform/forms/Later.h"
#include "platform/forms/TestSupport.h"
#include "store/FRede.h"
#include "store/ArquivosVazios.h"
#include "store/Instalacao.h"

using forms::ScriptedDialogs;

namespace {

const char* kConfirmacao = "Clique em OK para iniciar o processo de Back Up dos dados!!!";

// The folder the user "chooses" while it lives.
struct PastaEscolhida {
  app::EscolhaDePasta anterior = app::EscolhePasta();
  QStringList propostas;
  explicit PastaEscolhida(const QString& pasta) {
    app::EscolhePasta() = [this, pasta](const QString&, const QString& proposta) {
      propostas << proposta;
      return pasta;
    };
  }
  ~PastaEscolhida() { app::EscolhePasta() = anterior; }
};

QByteArray Conteudo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escreve(const QString& arquivo, const QByteArray& conteudo) {
  QFile f(arquivo);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(conteudo);
}

constexpr auto kDosOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QStringList Arquivos(const QString& pasta) {
  return QDir(pasta).entryList({"*.mdb"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Starts the backup from its tool button and waits for its end message.
bool FazBackup(app::FPrincipal& p) {
  QSignalSpy fim(&p, &app::FPrincipal::BackupTerminado);
  p.CBackUp->click();
  // the click returned with the work still under way: the window answers
  if (!p.BackupEmAndamento() || !p.LabelBackup->isVisibleTo(&p) || p.MRealizarBack->isEnabled()) return false;
  if (!fim.wait(60000)) return false;
  return !p.BackupEmAndamento() && !p.LabelBackup->isVisibleTo(&p) && fim.first().first().toBool();
}

}  // namespace

class TstBackup : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() { forms::DestroyAll(); }

  void backupZipsSnapshotsOfTheDatabases() {
    bancada::Loja loja;
    auto& p = bancada::Inicia();
    {
      dao::Database db = loja.loja.abre(store::Banco::MDBEstoque);
      dao::Recordset rs = db.OpenRecordset("Estoque");
      rs.AddNew();
      rs["Produto"] = "CANETA AZUL";
      rs.Update();
    }
    // Read by every station, one also written by the group: each comes
    // back as it was.
    const QFile::Permissions todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther;
    for (const QString& nome : Arquivos(loja.loja.pasta))
      QVERIFY(QFile::setPermissions(QDir(loja.loja.pasta).filePath(nome),
                                    nome == "MDBF.mdb" ? todos | QFileDevice::WriteGroup : todos));
    QTemporaryDir destino;
    PastaEscolhida escolha(destino.path() + "/");
    ScriptedDialogs caixas;
    const QString arquivo = QDir::toNativeSeparators(destino.filePath(app::kArquivoBackup));
    caixas.Answer(forms::vbOK, "O nome do arquivo de Back Up será '" + arquivo + "'. " + kConfirmacao);
    caixas.Answer(forms::vbOK, "A operação foi realizada com sucesso!!!");
    QVERIFY(FazBackup(p));

    if (QStandardPaths::findExecutable("unzip").isEmpty()) QSKIP("no unzip program on this computer");
    QProcess lista;
    lista.start("unzip", {"-Z1", arquivo});
    QVERIFY(lista.waitForFinished());
    QCOMPARE(lista.exitCode(), 0);
    QStringList entradas = QString::fromUtf8(lista.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    entradas.sort(Qt::CaseInsensitive);
    QCOMPARE(entradas, Arquivos(loja.loja.pasta));
    QVERIFY(entradas.contains("MDBEstoque.mdb"));
    // each entry is a database that opens, with the shop's rows
    QTemporaryDir aberto;
    QCOMPARE(QProcess::execute("unzip", {"-q", arquivo, "-d", aberto.path()}), 0);
    for (const QString& nome : std::as_const(entradas))
      QCOMPARE(QFileInfo(aberto.filePath(nome)).permissions(), QFileInfo(QDir(loja.loja.pasta).filePath(nome)).permissions());
    dao::Database copia = dao::OpenDatabase(aberto.filePath("MDBEstoque.mdb"));
    dao::Recordset rs = copia.OpenRecordset("SELECT * FROM Estoque WHERE Produto = ?", {"CANETA AZUL"});
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(escolha.propostas.size(), 1);
  }

  void aCancelledOrFailedBackupLeavesThePreviousArchive() {
    bancada::Loja loja;
    auto& p = bancada::Inicia();
    QTemporaryDir destino;
    const QString arquivo = destino.filePath(app::kArquivoBackup);
    Escreve(arquivo, "o Back Up anterior");

    {  // the folder choice cancelled: nothing asked, nothing written
      PastaEscolhida escolha("");
      ScriptedDialogs caixas;
      p.MRealizarBack->trigger();
      QVERIFY(!p.BackupEmAndamento());
    }
    {  // cancelled at the confirmation
      PastaEscolhida escolha(destino.path());
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbCancel, kConfirmacao);
      p.MRealizarBack->trigger();
      QVERIFY(!p.BackupEmAndamento());
    }
    QCOMPARE(Conteudo(arquivo), QByteArray("o Back Up anterior"));

    {  // a file that is not a database fails the whole backup
      Escreve(QDir(loja.loja.pasta).filePath("Estragado.MDB"), "isto não é um banco de dados");
      PastaEscolhida escolha(destino.path());
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, kConfirmacao);
      caixas.Answer(forms::vbOK, "A operação não foi realizada com sucesso!!! Tente novamente!!!");
      QVERIFY(!FazBackup(p));
      QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
      QVERIFY(caixas.Boxes().last().prompt.contains("Estragado.MDB"));
    }
    QCOMPARE(Conteudo(arquivo), QByteArray("o Back Up anterior"));
    QCOMPARE(QDir(destino.path()).entryList(QDir::Files), QStringList{app::kArquivoBackup});  // no leftovers

    {  // once the folder is sound, a new archive replaces the old one
      QVERIFY(QFile::remove(QDir(loja.loja.pasta).filePath("Estragado.MDB")));
      PastaEscolhida escolha(destino.path());
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, kConfirmacao);
      caixas.Answer(forms::vbOK, "A operação foi realizada com sucesso!!!");
      QVERIFY(FazBackup(p));
      QVERIFY(Conteudo(arquivo).startsWith("PK"));
    }
  }

  // A shop at work that lost one of its files (missing, emptied, the
  // engine's header alone, a folder, a FIFO or a link to nothing in its
  // place), or all six of its data files: "Realizar Back Up" names each as
  // the daily copy does, with what to do, calls nothing a success, and the
  // archive made before in that folder, which still holds it, stays byte
  // for byte as it was.
  void aBackupOverALostFileKeepsThePreviousArchive_data() {
    QTest::addColumn<QStringList>("arquivos");
    QTest::addColumn<QString>("como");
    const QStringList kinds = {"missing", "emptied", "header only", "a folder", "a FIFO", "a link to nothing"};
    for (const char* arquivo : {"MDBF.mdb", "BD25.mdb", "MDBEstoque.mdb", "MDBAux.mdb"})
      for (const QString& como : kinds)
        QTest::addRow("%s %s", arquivo, qPrintable(como)) << QStringList{arquivo} << como;
    QTest::newRow("all six data files missing")
        << QStringList{"BD25.mdb", "BD30.mdb", "MDBBusiness.mdb", "MDBEstoque.mdb", "MDBF.mdb", "MDBVendas.mdb"}
        << "missing";
  }
  void aBackupOverALostFileKeepsThePreviousArchive() {
    QFETCH(QStringList, arquivos);
    QFETCH(QString, como);
    bancada::Loja loja;
    auto& p = bancada::Inicia();  // the program ran here: its files bear its mark
    QTemporaryDir destino;
    const app::ResultadoBackup anterior = app::FazBackup(loja.loja.pasta, destino.path());
    QVERIFY2(anterior.ok, qPrintable(anterior.erro));
    const QByteArray arquivoAnterior = Conteudo(anterior.arquivo);
    QVERIFY(arquivoAnterior.startsWith("PK"));

    QStringList porques;
    for (const QString& nome : std::as_const(arquivos)) {
      const QString perdido = QDir(loja.loja.pasta).filePath(nome);
      QString porque;
      if (como == "emptied") {
        QVERIFY(QFile::resize(perdido, 0));
        porque = "ele está vazio, sem nenhuma tabela da loja";
      } else {
        QVERIFY(QFile::remove(perdido));
        if (como == "missing") {
          porque = "ele não está na pasta";
        } else if (como == "header only") {
          sqlite3* db = nullptr;
          QCOMPARE(sqlite3_open(QFile::encodeName(perdido).constData(), &db), SQLITE_OK);
          QCOMPARE(sqlite3_exec(db, "PRAGMA user_version = 1; PRAGMA user_version = 0", nullptr, nullptr, nullptr),
                   SQLITE_OK);
          sqlite3_close(db);
          QVERIFY(QFileInfo(perdido).size() > 0);
          porque = "ele está vazio, sem nenhuma tabela da loja";
        } else if (como == "a folder") {
          QVERIFY(QDir().mkdir(perdido));
          porque = "ali há uma pasta, não um arquivo de banco de dados";
        } else if (como == "a FIFO") {
          QVERIFY(shell::test::MakeFifo(perdido));
          porque = "ali há um FIFO (pipe com nome), não um arquivo de banco de dados";
        } else {
          const QString alvo = QDir(loja.loja.pasta).filePath("copia-que-se-foi.mdb");
          QVERIFY(QFile::link(alvo, perdido));
          porque = "ele é só um link para " + alvo + ", que não existe mais";
        }
      }
      porques << (como == "a folder" || como == "a FIFO"
                      ? store::TextoArquivoIlegivel(perdido, porque)
                      : QStringLiteral("O banco de dados %1 não foi copiado: %2.").arg(perdido, porque));
    }
    shell::test::FifoRescue socorro(QDir(loja.loja.pasta).filePath(arquivos.first()));

    PastaEscolhida escolha(destino.path());
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, kConfirmacao);
    caixas.Answer(forms::vbOK, "A operação não foi realizada com sucesso!!! Tente novamente!!!");
    QVERIFY(!FazBackup(p));
    QVERIFY2(!socorro.rescued(), "the backup blocked on the FIFO");
    const forms::ShownBox& falha = caixas.Boxes().last();
    QCOMPARE(falha.icon, int(forms::vbCritical));
    for (const QString& porque : std::as_const(porques)) QVERIFY2(falha.prompt.contains(porque), qPrintable(falha.prompt));
    const QString oQueFazer =
        como == "a folder" || como == "a FIFO"
            ? QStringLiteral("Nenhum Back Up foi gravado: sem esse banco de dados ele não guardaria a loja inteira, e o "
                             "Back Up anterior desta pasta ficou como estava. Faça o Back Up novamente depois disso.")
            : QStringLiteral("Nenhum Back Up foi gravado: sem %1 ele não guardaria a loja inteira, e o Back Up anterior "
                             "desta pasta ficou como estava. Recoloque em seu lugar a cópia mais recente %2 (a cópia "
                             "diária ou o Back Up) e faça o Back Up novamente.")
                  .arg(arquivos.size() == 1 ? "esse banco de dados" : "esses bancos de dados",
                       arquivos.size() == 1 ? "desse banco de dados" : "de cada um desses bancos de dados");
    QVERIFY2(falha.prompt.endsWith(oQueFazer), qPrintable(falha.prompt));
    QVERIFY(!falha.prompt.contains("sucesso!!!\n") && !falha.prompt.startsWith("A operação foi realizada"));
    // the archive made before, as it was, and nothing else left there
    QCOMPARE(Conteudo(anterior.arquivo), arquivoAnterior);
    QCOMPARE(QDir(destino.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{app::kArquivoBackup});
  }

  // A backup that meets a file that is not a database says so in its own
  // failure message, with the repair's question, however long it works on
  // after meeting it (a slow disk, here the backup held between its copies
  // and its archive): the damage notice, which would ask the same, waits
  // for the backup's end and is then let go. Nothing comes up meanwhile.
  void aBackupThatMeetsDamageTellsItOnceAtItsEnd() {
    bancada::Loja loja;
    auto& p = bancada::Inicia();
    QTemporaryDir destino;
    Escreve(QDir(loja.loja.pasta).filePath("Estragado.MDB"), "isto não é um banco de dados");
    QSemaphore copiou, segue;
    app::DepoisDasCopias() = [&] {
      copiou.release();
      segue.acquire();
    };
    const auto solta = qScopeGuard([&] {
      segue.release();
      app::DepoisDasCopias() = nullptr;
    });
    PastaEscolhida escolha(destino.path());
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, kConfirmacao);
    QSignalSpy fim(&p, &app::FPrincipal::BackupTerminado);
    p.CBackUp->click();
    QVERIFY(copiou.tryAcquire(1, 300000));  // the damage met, the backup still at work
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QCOMPARE(caixas.Boxes().size(), 1);
    QVERIFY(p.BackupEmAndamento());

    caixas.Answer(forms::vbNo, "A operação não foi realizada com sucesso!!! Tente novamente!!!");
    segue.release();
    QVERIFY(fim.wait(300000));
    QCOMPARE(fim.first().first().toBool(), false);
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QCOMPARE(caixas.Boxes().size(), 2);
    const forms::ShownBox& falha = caixas.Boxes().last();
    QVERIFY2(falha.prompt.contains("Estragado.MDB") && falha.prompt.endsWith("Deseja abrir a Configuração de Rede agora?"),
             qPrintable(falha.prompt));
    QCOMPARE(falha.icon, int(forms::vbCritical));
  }

  // What a backup that died left beside the archive goes at the next one;
  // the journals of the engine are its own business. The archive is the
  // owner's alone.
  void leftoversOfADeadBackupGoAndTheArchiveIsTheOwners() {
    bancada::Loja loja;
    QTemporaryDir destino;
    Escreve(destino.filePath("BackUp_Balcora.zip.0a1b2c3d4e5f.tmp"), "PK metade");
    QVERIFY(QDir().mkpath(destino.filePath("BackUp_Balcora.copiando")));
    Escreve(destino.filePath("BackUp_Balcora.copiando/MDBF.mdb.copiando"), "metade");
    Escreve(destino.filePath("outro.tmp"), "do usuário");
    const QString superJournal = QDir(loja.loja.pasta).filePath("MDBEstoque.mdb-mj0A1B2C3D");
    Escreve(superJournal, "");

    const app::ResultadoBackup r = app::FazBackup(loja.loja.pasta, destino.path());
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(QDir(destino.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({app::kArquivoBackup, "outro.tmp"}));
    QCOMPARE(QFileInfo(r.arquivo).permissions() & (kDosOutros | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(QFile::exists(superJournal));
  }

  // A lock left empty by a backup killed as it made it does not hold the
  // folder: the next backup takes it over at once. One naming a live owner
  // still holds it.
  void aLockWithoutItsOwnerIsTakenOver() {
    bancada::Loja loja;
    QTemporaryDir destino;
    const QString trava = destino.filePath("BackUp_Balcora.zip.lock");
    Escreve(trava, "");
    app::ResultadoBackup r = app::FazBackup(loja.loja.pasta, destino.path());
    QVERIFY2(r.ok, qPrintable(r.erro));
    QVERIFY(!QFile::exists(trava));

    QLockFile outro(trava);  // another backup under way (this program's own lock)
    QVERIFY(outro.tryLock(0));
    r = app::FazBackup(loja.loja.pasta, destino.path());
    QVERIFY(!r.ok);
    QVERIFY2(r.erro.startsWith("Outro Back Up está sendo gravado"), qPrintable(r.erro));
    QVERIFY(QFile::exists(trava));
  }

  // A lock that is not a regular file is named as such at once: it is
  // never opened (a FIFO blocks whoever opens it) nor waited on (a folder
  // never goes away by itself), and nothing is written.
  void aLockThatIsNotAFileIsNamedAtOnce_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("nome");
    QTest::newRow("FIFO") << "fifo" << "um FIFO (pipe com nome)";
    QTest::newRow("folder") << "pasta" << "uma pasta";
    QTest::newRow("link to a file") << "link" << "um link simbólico";
  }
  void aLockThatIsNotAFileIsNamedAtOnce() {
    QFETCH(QString, tipo);
    QFETCH(QString, nome);
    bancada::Loja loja;
    QTemporaryDir destino;
    const QString trava = destino.filePath("BackUp_Balcora.zip.lock");
    if (tipo == "fifo") QVERIFY(shell::test::MakeFifo(trava));
    if (tipo == "pasta") QVERIFY(QDir().mkpath(trava));
    if (tipo == "link") {
      Escreve(destino.filePath("alvo"), "");
      QVERIFY(QFile::link(destino.filePath("alvo"), trava));
    }
    const QStringList antes = QDir(destino.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    shell::test::FifoRescue socorro(trava);
    const app::ResultadoBackup r = app::FazBackup(loja.loja.pasta, destino.path());
    QVERIFY2(!socorro.rescued(), "the backup blocked on the FIFO");
    QVERIFY(!r.ok);
    QCOMPARE(r.erro, QStringLiteral("A trava %1 não é um arquivo comum: é %2. Nenhum Back Up pode ser gravado nesta "
                                    "pasta enquanto ela estiver lá: apague-a e tente novamente.")
                         .arg(trava, nome));
    QCOMPARE(QDir(destino.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), antes);
  }

  void conversionDeletesExactlyTheShopsDatabases() {
    bancada::Loja loja;
    auto& p = bancada::Inicia();
    int fins = 0;
    const std::function<void()> anterior = app::EncerraPrograma();
    app::EncerraPrograma() = [&] { ++fins; };
    const QStringList antes = QDir(loja.loja.pasta).entryList(QDir::Files);
    ScriptedDialogs caixas;

    // the code is an installation setting
    {
      QSettings ini(store::ArquivoInstalacao(), QSettings::IniFormat);
      ini.setValue("Instalacao/CodigoConversao", "OUTRO");
    }
    caixas.AnswerInput("KARPELO", "Por Favor digite a senha!!!");
    caixas.Answer(forms::vbOK, "Senha Inválida!!!");
    p.MTransRede->trigger();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QVERIFY(QFile::remove(store::ArquivoInstalacao()));

    // a server station is told that its data goes
    caixas.AnswerInput(" karpelo ");
    caixas.Answer(forms::vbNo, "serão apagados definitivamente. Deseja continuar?");
    p.MTransRede->trigger();
    QCOMPARE(fins, 0);
    QCOMPARE(QDir(loja.loja.pasta).entryList(QDir::Files), antes);

    caixas.AnswerInput("karpelo");
    caixas.Answer(forms::vbYes, "Deseja continuar?");
    caixas.Answer(forms::vbOK, "Efetuado com Sucesso!!! Reinicie o sistema.");
    p.MTransRede->trigger();
    app::EncerraPrograma() = anterior;
    QCOMPARE(fins, 1);
    QStringList esperados = antes;
    for (const QString& f : {"BD25.mdb", "BD30.mdb", "MDBBusiness.mdb", "MDBEstoque.mdb", "MDBF.mdb", "MDBVendas.mdb"})
      QVERIFY2(esperados.removeAll(f) == 1, qPrintable(f));
    QCOMPARE(QDir(loja.loja.pasta).entryList(QDir::Files), esperados);
    QVERIFY(esperados.contains("MDBAux.mdb") && esperados.contains("Relatorios.mdb"));

    // the next start finds no data and sends the user to the set-up
    forms::DestroyAll();
    caixas.Answer(forms::vbOK, "Você deve configurar o caminho da rede !!!");
    bancada::Inicia();
    QVERIFY(forms::IsLoaded<store::FRede>());
  }
};

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
