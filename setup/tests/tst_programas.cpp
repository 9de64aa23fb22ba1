#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QAbstractItemView>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QProgressDialog>
#include <QSysInfo>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/FPrincipal.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/shell/Shell.h"
#include "setup/Instalador.h"
#include "setup/LojaDeTeste.h"
#include "setup/Programa.h"
#include "setup/TravaDaPasta.h"
#include "store/ArquivosVazios.h"
#include "store/Configuracao.h"
#include "store/CopiaDiaria.h"
#include "store/FRede.h"
#include "store/Pastas.h"
#include "store/Relogio.h"
#include "store/Versao.h"

// The installation disc's two setup programs, run from a disc of their own
// with the program beside them, as the launcher starts them.
class TstProgramas : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;
  QString disco;

  // What a setup says when it completed what one cut short had left.
  static QString Retomada() {
    return "Uma instalação anterior nesta pasta não tinha terminado: ela foi completada, e o que já estava gravado "
           "foi mantido.";
  }

  // The program started in `pasta` as the first computer's, as the user
  // starts it there: the boxes it shows, and what its strip says.
  static QStringList Abre(const QString& pasta, QString* estacao = nullptr) {
    store::DefinePastaPrograma(pasta);
    shell::ScopedFixedFolders fixas(pasta + "-fixas");
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    auto fim = qScopeGuard([] { forms::DestroyAll(); });
    auto& principal = forms::Show<app::FPrincipal>();
    if (estacao) *estacao = principal.Label23->text();
    QStringList textos;
    for (const forms::ShownBox& caixa : caixas.Boxes()) textos << caixa.prompt;
    if (forms::IsLoaded<store::FRede>()) textos << "FRede";
    return textos;
  }

  // The program on the disc: a stand-in that bears the program's mark.
  static QByteArray kPrograma() { return "o programa " + setup::MarcaDoPrograma(); }

  // (The program's daily copies, for the setup, where Abre keeps them.)
  int roda(const QString& programa, const QString& pasta, QString* saida = nullptr) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("BALCORA_SETUP_PASTAS_FIXAS", pasta + "-fixas");
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QDir(disco).filePath(programa), {pasta});
    if (!p.waitForFinished(300000)) return -1;
    if (saida) *saida = QString::fromLocal8Bit(p.readAll());
    return p.exitCode();
  }

  // What a setup said, without the steps the test build tells and the
  // system's notes.
  static QStringList Dito(const QString& saida) {
    QStringList linhas;
    for (const QString& linha : saida.trimmed().split('\n'))
      if (!linha.startsWith("passo ") && !linha.startsWith("QStandardPaths:")) linhas << linha;
    return linhas;
  }

  static QStringList Conteudo(const QString& pasta) {
    QStringList achados = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    achados.sort();
    return achados;
  }

  // What a whole first computer's folder holds: the program and the shop's
  // eight files.
  static QStringList LojaInteira() {
    QStringList arquivos{"Balcora"};
    for (int i = 0; i <= int(store::Banco::MDBVendas); ++i) arquivos << store::NomeArquivo(store::Banco(i));
    arquivos.sort();
    return arquivos;
  }

  // A setup program of the disc started on a folder with its steps told
  // (see setup::Passo), held at the step `pausa` (or nowhere) until segue().
  struct Conduzido {
    QProcess p;
    QString saida;
    // `morte`: the step ("criou#3": its third arrival) where the program
    // ends at once, as killed.
    // `recusas`: what the folder's file system refuses: "LINKS" (hard links,
    // as FAT's), "TRAVAS" (locks, as a share mounted without them),
    // "RENOMEAR_EXCLUSIVO" (a rename that must not replace a file).
    Conduzido(const QString& programa, const QString& pasta, const QString& pausa, const QString& morte = {},
              const QStringList& recusas = {}) {
      QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
      ambiente.insert("BALCORA_SETUP_PASSOS", pausa);
      ambiente.insert("BALCORA_SETUP_MORRE", morte);
      for (const QString& recusa : recusas) ambiente.insert("BALCORA_SETUP_SEM_" + recusa, "1");
      p.setProcessEnvironment(ambiente);
      p.setProcessChannelMode(QProcess::MergedChannels);
      QObject::connect(&p, &QProcess::readyRead, [this] { saida += QString::fromLocal8Bit(p.readAll()); });
      p.start(programa, {pasta});
    }
    bool chegou(const QString& passo) const { return saida.contains("passo " + passo + "\n"); }
    QString ultima() {
      saida += QString::fromLocal8Bit(p.readAll());
      return saida.trimmed().split('\n').last();
    }
    bool terminou() const { return p.state() == QProcess::NotRunning; }
    void segue() {
      p.write("\n");
      p.closeWriteChannel();
    }
  };

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    disco = tmp.filePath("disco/SETUP");
    QDir().mkpath(disco);
    for (const auto& [de, para] : {std::pair{QStringLiteral(BALCORA_SERVIDOR), QStringLiteral("Servidor")},
                                   std::pair{QStringLiteral(BALCORA_SETUP), QStringLiteral("SETUP")}})
      QVERIFY(QFile::copy(de, QDir(disco).filePath(para)));
    QFile programa(QDir(disco).filePath("Balcora"));
    QVERIFY(programa.open(QIODevice::WriteOnly));
    programa.write(kPrograma());
    programa.close();
    QVERIFY(programa.setPermissions(programa.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
  }

  // The first computer: the launcher starts both setup programs at once and
  // the user answers their two folder dialogs in either order, with one
  // folder. Either way the folder holds a whole shop and the program, and
  // the program starts there as the server station.
  void firstComputer_data() {
    QTest::addColumn<QStringList>("ordem");
    QTest::newRow("Servidor, depois SETUP") << QStringList{"Servidor", "SETUP"};
    QTest::newRow("SETUP, depois Servidor") << QStringList{"SETUP", "Servidor"};
  }
  void firstComputer() {
    QFETCH(QStringList, ordem);
    const QString pasta = tmp.filePath("loja-" + ordem.join('-'));
    for (const QString& programa : std::as_const(ordem)) {
      QString saida;
      QVERIFY2(roda(programa, pasta, &saida) == 0, qPrintable(programa + ": " + saida));
      QVERIFY2(!saida.contains(Retomada()), qPrintable(programa + ": " + saida));  // nothing was cut short
    }
    QCOMPARE(setup::ArquivosDeBanco(pasta).size(), 8);
    QVERIFY(QFile::exists(QDir(pasta).filePath("Balcora")));

    {
      store::DefinePastaPrograma(pasta);
      shell::ScopedFixedFolders fixas(pasta + "-fixas");
      forms::ScriptedDialogs caixas;  // no box at all: neither an error nor the network set-up
      auto fim = qScopeGuard([] { forms::DestroyAll(); });
      auto& principal = forms::Show<app::FPrincipal>();
      QVERIFY(!forms::IsLoaded<store::FRede>());
      QCOMPARE(principal.Label23->text(), QStringLiteral("Estação: SERVIDOR"));
      QCOMPARE(store::PastaDados, pasta);
    }

    // A second server setup over a shop's data (an update) keeps it as it
    // is, and says so.
    QString saida;
    QCOMPARE(roda("Servidor", pasta, &saida), 0);
    QVERIFY2(saida.contains("foram mantidos como estavam"), qPrintable(saida));
  }

  // A folder a setup cut short left with a database file of no byte (as
  // an earlier setup, which made a file before writing it, could leave):
  // the program's first start there gives it its delivered tables and
  // starts as the server station, with nothing to say.
  void theFirstStartRebuildsAnEmptyFileOfTheInstall_data() {
    QTest::addColumn<store::Banco>("banco");
    QTest::newRow("MDBAux.mdb") << store::Banco::MDBAux;
    QTest::newRow("MDBVendas.mdb") << store::Banco::MDBVendas;
  }
  void theFirstStartRebuildsAnEmptyFileOfTheInstall() {
    QFETCH(store::Banco, banco);
    const QString pasta = tmp.filePath(QStringLiteral("vazio-%1").arg(int(banco)));
    setup::InstalaPastaPrograma(pasta);
    QVERIFY(QFile::resize(store::CaminhoArquivo(pasta, store::NomeArquivo(banco)), 0));
    {
      store::DefinePastaPrograma(pasta);
      shell::ScopedFixedFolders fixas(pasta + "-fixas");
      forms::ScriptedDialogs caixas;  // no box at all
      auto fim = qScopeGuard([] { forms::DestroyAll(); });
      auto& principal = forms::Show<app::FPrincipal>();
      QVERIFY(!forms::IsLoaded<store::FRede>());
      QCOMPARE(principal.Label23->text(), QStringLiteral("Estação: SERVIDOR"));
    }
    dao::Database db = dao::OpenDatabase(store::CaminhoArquivo(pasta, store::NomeArquivo(banco)));
    for (const QString& tabela : setup::TabelasEntregues(banco)) QVERIFY2(db.TableExists(tabela), qPrintable(tabela));
  }

  // The first computer's two setup programs given one folder at the same
  // moment: one is held at a step of its work while the other runs (right
  // through, or until it has to wait for the folder), then goes on.
  // Whatever the meeting, the folder ends with the program and a whole
  // shop and nothing else, and both say they installed there, neither that
  // it completed an installation cut short.
  void bothAtOnce_data() {
    QTest::addColumn<QString>("detido");
    QTest::addColumn<QString>("passo");
    QTest::addColumn<QString>("outro");
    for (const auto& [detido, outro] : {std::pair{"Servidor", "SETUP"}, std::pair{"SETUP", "Servidor"}})
      for (const char* passo : {"olhou", "criou", "copiou"})
        QTest::addRow("%s held at '%s', %s meanwhile", detido, passo, outro) << detido << passo << outro;
  }
  void bothAtOnce() {
    QFETCH(QString, detido);
    QFETCH(QString, passo);
    QFETCH(QString, outro);
    const QString pasta = tmp.filePath("juntos-" + detido + "-" + passo);

    Conduzido primeiro(QDir(disco).filePath(detido), pasta, passo);
    QTRY_VERIFY_WITH_TIMEOUT(primeiro.chegou(passo) || primeiro.terminou(), 300000);
    QVERIFY2(primeiro.chegou(passo), qPrintable(primeiro.saida));
    Conduzido segundo(QDir(disco).filePath(outro), pasta, {});
    QTRY_VERIFY_WITH_TIMEOUT(segundo.terminou() || segundo.chegou("espera"), 300000);
    primeiro.segue();
    QTRY_VERIFY_WITH_TIMEOUT(primeiro.terminou() && segundo.terminou(), 300000);

    // What each program says and what the folder holds, told together.
    QStringList desfecho, esperado;
    for (const auto& [nome, c] : {std::pair{detido, &primeiro}, std::pair{outro, &segundo}}) {
      c->saida += QString::fromLocal8Bit(c->p.readAll());
      const QString ultima = c->saida.trimmed().split('\n').last();
      desfecho << QStringLiteral("%1 (%2): %3").arg(nome).arg(c->p.exitCode()).arg(ultima);
      if (c->saida.contains(Retomada())) desfecho << nome + ": " + Retomada();
      esperado << QStringLiteral("%1 (0): Instalado em %2").arg(nome, pasta);
    }
    esperado << LojaInteira().join(", ");
    desfecho << Conteudo(pasta).join(", ") << setup::FaltasDaEntrega(pasta);
    QVERIFY2(desfecho == esperado, qPrintable("\n" + desfecho.join('\n')));
    QFile programa(QDir(pasta).filePath("Balcora"));
    QVERIFY(programa.open(QIODevice::ReadOnly));
    QCOMPARE(programa.readAll(), kPrograma());
    QVERIFY(QFileInfo(programa).isExecutable());
  }

  // The setup programs of the disc take no test's step: whatever the
  // variables the test build reads say, they neither tell steps nor stop,
  // and they do not even know those variables' names.
  void theDiscsSetupsReadNoTestVariable_data() {
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("doDisco");
    QTest::newRow("Servidor") << "Servidor" << QStringLiteral(BALCORA_DISCO_SERVIDOR);
    QTest::newRow("SETUP") << "SETUP" << QStringLiteral(BALCORA_DISCO_SETUP);
  }
  void theDiscsSetupsReadNoTestVariable() {
    QFETCH(QString, programa);
    QFETCH(QString, doDisco);
    QFile binario(doDisco);
    QVERIFY(binario.open(QIODevice::ReadOnly));
    const QByteArray bytes = binario.readAll();
    for (const char* variavel : {"BALCORA_SETUP_PASSOS", "BALCORA_SETUP_MORRE", "BALCORA_SETUP_SEM_LINKS",
                                 "BALCORA_SETUP_SEM_TRAVAS", "BALCORA_SETUP_SEM_RENOMEAR_EXCLUSIVO"})
      QVERIFY2(!bytes.contains(variavel), variavel);

    const QString real = tmp.filePath("disco-real/SETUP");
    QVERIFY(QDir().mkpath(real));
    QFile::remove(QDir(real).filePath(programa));
    QVERIFY(QFile::copy(doDisco, QDir(real).filePath(programa)));
    QFile::remove(QDir(real).filePath("Balcora"));
    QVERIFY(QFile::copy(QDir(disco).filePath("Balcora"), QDir(real).filePath("Balcora")));
    const QString pasta = tmp.filePath("sem-passos-" + programa);
    Conduzido c(QDir(real).filePath(programa), pasta, "espera,aguarda,olhou,criou,gravou,copia,copiou", "olhou");
    QTRY_VERIFY_WITH_TIMEOUT(c.terminou() || c.saida.contains("passo "), 300000);
    QVERIFY2(!c.saida.contains("passo "), qPrintable(c.saida));
    QCOMPARE(c.p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(c.ultima(), "Instalado em " + pasta);
  }

  // A lock already in the folder that no live setup of this computer
  // holds. One that holds no setup at all (an empty file, as a setup killed
  // while it made its lock leaves, or text that is no lock's) or the lock
  // of this account's setup that died is taken over, and the setup
  // installs. One that cannot be judged from here, another computer's (a
  // shop folder shared over the network) or another account's, is named
  // with its path and whose it is, and the setup stops at once, having
  // written nothing, for the user to remove it once that setup is surely
  // gone. Never a wait without end. Where the folder has no locks (and
  // makes no hard links), the process a lock names tells whether its setup
  // died.
  void aLockLeftInTheFolder_data() {
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("trava");
    QTest::addColumn<QString>("quem");  // as the refusal names whose it is; empty when taken over
    QTest::addColumn<bool>("semTravas");
    for (const QString programa : {"Servidor", "SETUP"}) {
      QTest::addRow("%s, an empty file", qPrintable(programa)) << programa << "vazia" << "" << false;
      QTest::addRow("%s, text that is no lock's", qPrintable(programa)) << programa << "xyz" << "" << false;
      QTest::addRow("%s, this account's setup that died", qPrintable(programa)) << programa << "morta" << "" << false;
      QTest::addRow("%s, this account's setup that died, no locks", qPrintable(programa))
          << programa << "morta" << "" << true;
      QTest::addRow("%s, another computer's setup", qPrintable(programa))
          << programa << "outro computador" << "diz que o computador \"outra-loja\" está instalando nesta pasta (Servidor, processo 4242)"
          << false;
      QTest::addRow("%s, another computer's, known by its name only", qPrintable(programa))
          << programa << "outro nome" << "diz que o computador \"outra-loja\" está instalando nesta pasta (SETUP, processo 4242)"
          << false;
      QTest::addRow("%s, another account's setup that died", qPrintable(programa))
          << programa << "outra conta" << "é de uma instalação da conta \"nobody\" neste computador (Servidor, processo %1)"
          << false;
    }
  }
  void aLockLeftInTheFolder() {
    QFETCH(QString, programa);
    QFETCH(QString, trava);
    QFETCH(QString, quem);
    QFETCH(bool, semTravas);
    if (trava == "outra conta" && ::geteuid() != 0) QSKIP("a file of another account needs the tests run as root");
    const QString pasta = tmp.filePath("deixada-" + QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(pasta));
    const QString caminho = QDir(pasta).filePath(".Balcora.instalacao.lock");
    const pid_t morto = [] {  // a process that ran and ended
      const pid_t filho = ::fork();
      if (filho == 0) ::_exit(0);
      ::waitpid(filho, nullptr, 0);
      return filho;
    }();
    const QByteArray daqui = QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                             QSysInfo::bootUniqueId() + '\n';
    QByteArray texto;
    if (trava == "xyz") texto = "xyz";
    else if (trava == "morta" || trava == "outra conta") texto = QByteArray::number(morto) + "\nServidor\n" + daqui;
    else if (trava == "outro computador") texto = "4242\nServidor\noutra-loja\n0123456789abcdef0123456789abcdef\nboot\n";
    else if (trava == "outro nome") texto = "4242\nSETUP\noutra-loja\n";
    {
      QFile f(caminho);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(texto);
    }
    if (trava == "outra conta") QCOMPARE(::chown(QFile::encodeName(caminho).constData(), 65534, 65534), 0);
    if (semTravas) {
      const struct timespec antes[2] = {{0, UTIME_OMIT}, {::time(nullptr) - setup::TravaVelhaSegundos - 60, 0}};
      QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), antes, 0), 0);
    }

    Conduzido c(QDir(disco).filePath(programa), pasta, {}, {},
                semTravas ? QStringList{"LINKS", "TRAVAS"} : QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(c.terminou(), 90000);  // a setup that waits here waits for ever
    if (quem.isEmpty()) {
      QCOMPARE(c.p.exitCode(), 0);
      QCOMPARE(c.ultima(), "Instalado em " + pasta);
      QVERIFY2(!c.saida.contains("Outra instalação"), qPrintable(c.saida));
      QVERIFY(!QFileInfo::exists(caminho));
      QVERIFY(Conteudo(pasta).contains("Balcora"));
      return;
    }
    QCOMPARE(c.p.exitCode(), 1);
    QCOMPARE(c.ultima(), QStringLiteral("Não é possível instalar em %1: a trava %2 %3").arg(pasta, caminho, quem.contains("%1") ? quem.arg(morto) : quem) +
                             (trava == "outra conta"
                                  ? QStringLiteral(", que esta conta não pode verificar. Se essa instalação já terminou, "
                                                   "apague a trava e tente novamente. Nada foi gravado.")
                                  : QStringLiteral(". Se nenhuma instalação está em andamento naquele computador, apague a "
                                                   "trava e tente novamente. Nada foi gravado.")));
    QCOMPARE(Conteudo(pasta), QStringList{".Balcora.instalacao.lock"});
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), texto);
  }

  // While the other setup of this computer holds the folder, the one
  // answered second says that it waits, for what, and in which folder, and
  // can be cancelled: then it writes nothing, and says nothing more. Left
  // to wait, it goes on when the other is done.
  void theWaitForTheOtherSetupIsShown_data() {
    QTest::addColumn<bool>("cancela");
    QTest::newRow("cancelled") << true;
    QTest::newRow("until the other is done") << false;
  }
  void theWaitForTheOtherSetupIsShown() {
    QFETCH(bool, cancela);
    const QString pasta = tmp.filePath(cancela ? "espera-cancelada" : "espera-ate-o-fim");
    Conduzido outro(QDir(disco).filePath("Servidor"), pasta, "olhou");
    QTRY_VERIFY_WITH_TIMEOUT(outro.chegou("olhou") || outro.terminou(), 300000);
    QVERIFY2(outro.chegou("olhou"), qPrintable(outro.saida));

    // Should the wait never be shown (a setup waiting in silence, blocked),
    // the other setup is ended after a while, so that this one goes on and
    // the test ends, failing.
    struct Vigia {
      std::mutex m;
      std::condition_variable cv;
      bool viu = false;
      std::thread t;
      explicit Vigia(qint64 pid)
          : t([this, pid] {
              std::unique_lock l(m);
              if (!cv.wait_for(l, std::chrono::minutes(2), [this] { return viu; })) ::kill(pid_t(pid), SIGKILL);
            }) {}
      void viuAEspera() {
        std::lock_guard l(m);
        viu = true;
        cv.notify_all();
      }
      ~Vigia() {
        viuAEspera();
        t.join();
      }
    };
    const qint64 pidDoOutro = outro.p.processId();
    Vigia vigia(pidDoOutro);
    bool viu = false;
    QString texto, titulo, naPasta;
    forms::test::WhenShown<QFileDialog>([&](QFileDialog* d) {
      auto* nome = d->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(nome);
      nome->setText(pasta);
      forms::test::WhenShown<QProgressDialog>([&](QProgressDialog* espera) {
        vigia.viuAEspera();
        viu = true;
        texto = espera->labelText();
        titulo = espera->windowTitle();
        if (qEnvironmentVariableIsSet("BALCORA_GUARDA_TELA"))
          espera->grab().save(qEnvironmentVariable("BALCORA_GUARDA_TELA"));
        naPasta = Conteudo(pasta).join(", ");
        if (cancela) {
          auto* cancelar = espera->findChild<QPushButton*>();
          QVERIFY(cancelar);
          QCOMPARE(cancelar->text(), QStringLiteral("Cancelar"));
          QTest::mouseClick(cancelar, Qt::LeftButton);
        } else {
          outro.segue();
        }
      });
      QTest::keyClick(nome, Qt::Key_Return);
    });
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    if (!cancela) caixas.Answer(forms::vbOK, "Instalação concluída em " + pasta);
    const int fim = setup::Executa(setup::Programa::Estacao, {"SETUP"}, disco);

    QVERIFY2(viu, "the setup waited for the other without a word");
    QCOMPARE(titulo, QStringLiteral("Ponto de Rede - Instalação do Balcora"));
    QCOMPARE(texto, QStringLiteral("Outra instalação do Balcora (Servidor, processo %1) está gravando em %2 neste "
                                   "computador. Esta instalação continua assim que ela terminar.")
                        .arg(pidDoOutro)
                        .arg(pasta));
    QCOMPARE(naPasta, QStringLiteral(".Balcora.instalacao.lock"));  // the other's lock, nothing of this one's
    QVERIFY2(caixas.Failures().isEmpty(), qPrintable(caixas.Failures().join('\n')));
    if (cancela) {
      QCOMPARE(fim, 1);
      QCOMPARE(caixas.Boxes().size(), 0);
      QCOMPARE(Conteudo(pasta), QStringList{".Balcora.instalacao.lock"});
      outro.segue();
    }
    QTRY_VERIFY_WITH_TIMEOUT(outro.terminou(), 300000);
    QCOMPARE(outro.ultima(), "Instalado em " + pasta);
    if (!cancela) {
      QCOMPARE(fim, 0);
      QCOMPARE(caixas.Boxes().size(), 1);
    }
    QCOMPARE(Conteudo(pasta), LojaInteira());
    QCOMPARE(setup::FaltasDaEntrega(pasta), QStringList());
  }

  // A setup ended at once (kill -9, a power cut) at a step of its work, and
  // then "Instalar o Software" run again on the folder, the two setups in
  // either order: the first to come completes what was left, keeping the
  // whole files, removes the dead setup's temporary copies, and says so;
  // the folder ends with the program and a whole shop and nothing else.
  void anInstallCutShortIsCompleted_data() {
    QTest::addColumn<QString>("morto");
    QTest::addColumn<QString>("passo");
    QTest::addColumn<QStringList>("ordem");
    const QStringList servidorPrimeiro{"Servidor", "SETUP"}, setupPrimeiro{"SETUP", "Servidor"};
    QTest::newRow("Servidor, its first file made") << "Servidor" << "criou#1" << servidorPrimeiro;
    QTest::newRow("Servidor, its first file whole, not in place") << "Servidor" << "gravou#1" << setupPrimeiro;
    QTest::newRow("Servidor, its fourth file made") << "Servidor" << "criou#4" << servidorPrimeiro;
    QTest::newRow("Servidor, its fourth file made, SETUP first") << "Servidor" << "criou#4" << setupPrimeiro;
    QTest::newRow("Servidor, its last file not in place") << "Servidor" << "gravou#8" << servidorPrimeiro;
    QTest::newRow("Servidor, the program's copy not in place") << "Servidor" << "copiou" << servidorPrimeiro;
    QTest::newRow("SETUP, its second file made") << "SETUP" << "criou#2" << setupPrimeiro;
    QTest::newRow("SETUP, its second file made, Servidor first") << "SETUP" << "criou#2" << servidorPrimeiro;
    QTest::newRow("SETUP, the program's copy not in place") << "SETUP" << "copiou" << servidorPrimeiro;
    QTest::newRow("SETUP, before the program's copy") << "SETUP" << "copia" << setupPrimeiro;
  }
  void anInstallCutShortIsCompleted() {
    QFETCH(QString, morto);
    QFETCH(QString, passo);
    QFETCH(QStringList, ordem);
    const QString pasta = tmp.filePath("interrompida-" + QString(QTest::currentDataTag()).replace(' ', '_'));
    {
      Conduzido c(QDir(disco).filePath(morto), pasta, {}, passo);
      QTRY_VERIFY_WITH_TIMEOUT(c.terminou(), 300000);
      QVERIFY2(c.p.exitStatus() == QProcess::CrashExit, qPrintable(c.saida));
    }
    for (int i = 0; i < ordem.size(); ++i) {
      QString saida;
      QVERIFY2(roda(ordem[i], pasta, &saida) == 0, qPrintable(ordem[i] + ": " + saida));
      QVERIFY2(saida.trimmed().endsWith("Instalado em " + pasta), qPrintable(saida));
      if (i == 0) QVERIFY2(saida.contains(Retomada()), qPrintable(ordem[i] + ": " + saida));
      if (ordem[i] == "SETUP")  // a station's own files, whatever else the folder holds
        for (const char* nome : {"MDBAux.mdb", "Relatorios.mdb"})
          QVERIFY2(QFileInfo(QDir(pasta).filePath(nome)).size() > 0, nome);
    }
    QCOMPARE(Conteudo(pasta), LojaInteira());
    QCOMPARE(setup::FaltasDaEntrega(pasta), QStringList());
    QFile programa(QDir(pasta).filePath("Balcora"));
    QVERIFY(programa.open(QIODevice::ReadOnly));
    QCOMPARE(programa.readAll(), kPrograma());
    QVERIFY(QFileInfo(programa).isExecutable());
  }

  // A further station; "SETUP" run there again (an update) completes
  // nothing, and says nothing of it.
  void furtherStation() {
    const QString pasta = tmp.filePath("estacao");
    for (int vez = 0; vez < 2; ++vez) {
      QString saida;
      QVERIFY2(roda("SETUP", pasta, &saida) == 0, qPrintable(saida));
      QVERIFY2(!saida.contains(Retomada()), qPrintable(saida));
      QCOMPARE(setup::ArquivosDeBanco(pasta), QStringList({"MDBAux.mdb", "Relatorios.mdb"}));
      QFile programa(QDir(pasta).filePath("Balcora"));
      QVERIFY(programa.open(QIODevice::ReadOnly));
      QCOMPARE(programa.readAll(), kPrograma());
    }
  }

  // Either setup run again over a folder where the program has run, which
  // lost one of the shop's files (missing, emptied, or holding the engine's
  // header alone), keeps the start's word: the start names the file, and so
  // does the setup, never taking it for an installation cut short. Where
  // the shop holds data (the company's name, a sale, a customer), the setup
  // makes nothing again and says to put the copy back, or what to do
  // without one, and the next start names the file as before; where the
  // program only started there (nothing entered), it makes the file again
  // (with the tables the start gave it) and says so, and the next start has
  // nothing to say. "SETUP" comes to the first computer's folder with
  // "Servidor": it judges the server's files there as "Servidor" does. A
  // file the setup delivers with no table (BD25.mdb, Relatorios.mdb) was
  // given its tables by the start: found without any, it was emptied too.
  // What stands under a file's name and cannot be used (a FIFO, a folder, a
  // file this account may not read, a file cut short) is named by either
  // setup as the start names it, with nothing changed: the program is not
  // replaced, the shop's data is not called kept.
  void theSetupsKeepTheStartsWord_data() {
    QTest::addColumn<QString>("programa");
    QTest::addColumn<int>("banco");
    QTest::addColumn<QString>("como");   // "missing", "emptied" (no byte), "header only" (the engine's header alone),
                                         // or what stands in its place: "a FIFO", "a folder", "unreadable", "cut short"
    QTest::addColumn<bool>("comDados");  // the shop holds data, else the program only started there
    for (const QString programa : {"Servidor", "SETUP"})
      for (int i = 0; i <= int(store::Banco::MDBVendas); ++i) {
        const auto banco = store::Banco(i);
        const bool semTabelas = banco == store::Banco::BD25 || banco == store::Banco::Relatorios;
        for (const char* como : {"missing", "emptied", "header only"}) {
          // (MDBF.mdb: where a sale was all the shop held)
          if (QByteArray(como) == "header only" && !semTabelas && banco != store::Banco::MDBF) continue;
          for (const bool comDados : {true, false})
            QTest::addRow("%s, %s %s, %s", qPrintable(programa), qPrintable(store::NomeArquivo(banco)), como,
                          comDados ? "a shop at work" : "started once")
                << programa << i << QString(como) << comDados;
        }
        if (banco == store::Banco::MDBAux || banco == store::Banco::MDBEstoque || banco == store::Banco::Relatorios)
          for (const char* como : {"a FIFO", "a folder", "unreadable", "cut short"})
            QTest::addRow("%s, %s %s, a shop at work", qPrintable(programa), qPrintable(store::NomeArquivo(banco)), como)
                << programa << i << QString(como) << true;
      }
  }
  void theSetupsKeepTheStartsWord() {
    QFETCH(QString, programa);
    QFETCH(int, banco);
    QFETCH(QString, como);
    QFETCH(bool, comDados);
    using store::Banco;
    const QString pasta = tmp.filePath("palavra-" + QString(QTest::currentDataTag()).replace(' ', '_').remove(','));
    const auto caminho = [&](Banco b) { return store::CaminhoArquivo(pasta, store::NomeArquivo(b)); };
    // What the start says, or why it refuses to start.
    const auto abre = [&] {
      try {
        return Abre(pasta).join('\n');
      } catch (const dao::Error& e) {
        return e.description();
      }
    };
    QString saida;
    QVERIFY2(roda("Servidor", pasta, &saida) == 0, qPrintable(saida));
    QVERIFY2(Abre(pasta).isEmpty(), "the first start");
    if (comDados) {
      dao::Database aux = dao::OpenDatabase(caminho(Banco::MDBAux));
      aux.Execute("UPDATE Empresa SET Nome = 'LOJA DO TESTE'");
      dao::Database e = dao::OpenDatabase(caminho(Banco::MDBEstoque));
      e.Execute("INSERT INTO Vendas (Produto, Valor) VALUES ('CAMISA', 10)");
      dao::Database c = dao::OpenDatabase(caminho(Banco::MDBBusiness));
      c.Execute("INSERT INTO CadPacientes (Nome) VALUES ('MARIA')");
    }
    const QString perdido = caminho(Banco(banco));
    const bool inutilizavel = como == "a FIFO" || como == "a folder" || como == "unreadable" || como == "cut short";
    if (como == "unreadable" && ::geteuid() == 0) QSKIP("the system lets root read any file");
    const auto devolve = qScopeGuard([&] { QFile::setPermissions(perdido, QFile::ReadOwner | QFile::WriteOwner); });
    QString porque;  // what the start says of what stands there, and what to do
    if (como == "emptied") {
      QVERIFY(QFile::resize(perdido, 0));
    } else if (como == "a FIFO" || como == "a folder") {
      QVERIFY(QFile::remove(perdido));
      QVERIFY(como == "a folder" ? QDir().mkdir(perdido) : ::mkfifo(QFile::encodeName(perdido).constData(), 0644) == 0);
      porque = QStringLiteral("O banco de dados '%1' não pode ser usado: ali há %2, não um arquivo de banco de dados. Sem "
                              "ele, o que guarda não pode ser lido nem gravado. Tire dali o que está no lugar dele e "
                              "recoloque nesse lugar a cópia mais recente do banco de dados (a cópia diária ou o Back Up).")
                   .arg(perdido, como == "a folder" ? QStringLiteral("uma pasta") : QStringLiteral("um FIFO (pipe com nome)"));
    } else if (como == "unreadable") {
      QVERIFY(QFile::setPermissions(perdido, QFile::WriteOwner));
      porque = QStringLiteral("O banco de dados '%1' não pode ser usado: ele não pode ser lido (Permission denied). Sem "
                              "ele, o que guarda não pode ser lido nem gravado. Dê a esta conta permissão para ler e gravar "
                              "nele, ou recoloque nele a cópia mais recente (a cópia diária ou o Back Up).")
                   .arg(perdido);
    } else if (como == "cut short") {
      QVERIFY(QFile::resize(perdido, QFileInfo(perdido).size() / 2));
      porque = store::TextoDanificados({perdido});
    } else {
      QVERIFY(QFile::remove(perdido));
      if (como == "header only") {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(perdido).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "PRAGMA user_version = 1; PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(QFileInfo(perdido).size() > 0);
      }
    }
    // the start names it (its daily copy, which checks each file, as on
    // the next day)
    QVERIFY(QDir(pasta + "-fixas").removeRecursively());
    QString dito = abre();
    QVERIFY2(dito.contains(perdido), qPrintable(dito));
    if (como == "cut short") QVERIFY2(dito.contains("danificado"), qPrintable(dito));
    else if (!porque.isEmpty()) QVERIFY2(dito.contains(porque), qPrintable(dito));
    QVERIFY2(inutilizavel || como == "missing" || QFileInfo(perdido).size() == 0 || store::ArquivoSemTabelas(perdido),
             "given tables");
    QMap<QString, QByteArray> antes;
    for (const QString& arquivo : Conteudo(pasta)) {
      QFile f(QDir(pasta).filePath(arquivo));
      if (!QFileInfo(f).isFile() || !QFileInfo(f).isReadable()) {
        antes.insert(arquivo, {});
        continue;
      }
      QVERIFY(f.open(QIODevice::ReadOnly));
      antes.insert(arquivo, f.readAll());
    }
    struct stat programaAntes {};
    QCOMPARE(::stat(QFile::encodeName(QDir(pasta).filePath("Balcora")).constData(), &programaAntes), 0);

    const int fim = roda(programa, pasta, &saida);
    QVERIFY2(!saida.contains("não tinha terminado"), qPrintable(saida));  // never an installation cut short
    const QString comoEsta = como == "missing" ? QStringLiteral("falta o banco de dados %1").arg(perdido)
                                               : QStringLiteral("o banco de dados %1 está vazio").arg(perdido);
    const QString semCopia =
        QStringLiteral("Se não houver cópia nenhuma, não apague nada: procure o suporte técnico. Uma loja que ainda "
                       "guarda poucos dados pode recomeçar: mova todos os arquivos desta pasta para outra pasta, onde "
                       "eles ficam guardados como estão, e execute a instalação de novo nesta pasta, vazia.");
    if (inutilizavel) {
      QCOMPARE(fim, 1);
      QCOMPARE(Dito(saida).join('\n'),
               QStringList({QStringLiteral("Não é possível instalar em %1: nada foi gravado.").arg(pasta), porque, semCopia})
                   .join("\r\n"));
    } else if (comDados) {
      QCOMPARE(fim, 1);
      QCOMPARE(Dito(saida).join('\n'),
               QStringLiteral("Não é possível instalar em %1: a loja desta pasta já guarda dados, e %2. A instalação não "
                              "faz de novo um banco de dados da loja que se perdeu: recoloque-o em seu lugar a partir da "
                              "cópia mais recente (a cópia diária ou o Back Up), e execute a instalação novamente. Nada "
                              "foi gravado. ")
                       .arg(pasta, comoEsta) +
                   semCopia);
    }
    if (inutilizavel || comDados) {
      // nothing changed, the program not replaced
      struct stat programaDepois {};
      QCOMPARE(::stat(QFile::encodeName(QDir(pasta).filePath("Balcora")).constData(), &programaDepois), 0);
      QCOMPARE(programaDepois.st_ino, programaAntes.st_ino);
      QCOMPARE(Conteudo(pasta), antes.keys());
      for (auto a = antes.cbegin(); a != antes.cend(); ++a) {
        QFile f(QDir(pasta).filePath(a.key()));
        if (!QFileInfo(f).isFile() || !QFileInfo(f).isReadable()) continue;
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll() == a.value(), qPrintable(a.key()));
      }
      // and the start names it, as before
      dito = abre();
      QVERIFY2(dito.contains(perdido), qPrintable(dito));
      return;
    }
    QCOMPARE(fim, 0);
    QCOMPARE(Dito(saida).last(), "Instalado em " + pasta);
    QCOMPARE(Dito(saida).first(),
             QStringLiteral("Nesta pasta, onde o programa já foi aberto, %1: ele foi feito de novo como a instalação o "
                            "entrega. A loja não guarda dados nos outros bancos de dados; se guardava algum nele, "
                            "recoloque nele a cópia mais recente (a cópia diária ou o Back Up). As cópias diárias deste "
                            "computador ficam na pasta %2: a última que guarda dados nele é mantida até que ele volte a "
                            "guardar dados.")
                 .arg(como == "missing" ? QStringLiteral("faltava o banco de dados %1").arg(perdido)
                                        : QStringLiteral("o banco de dados %1 estava vazio").arg(perdido),
                      pasta + "-fixas/BackSys"));
    QVERIFY(QFileInfo(perdido).size() > 0);
    QCOMPARE(Conteudo(pasta), LojaInteira());
    const QStringList caixas = Abre(pasta);
    QVERIFY2(caixas.isEmpty(), qPrintable(caixas.join('\n')));
  }

  // A young shop whose only entered data stood in the file it lost (a
  // supplier, a sale, a register opened), held by this computer's daily
  // copy: the shop held data, whatever its other files hold. Neither setup
  // makes the file again (it would pass for the shop's own, its data
  // forgotten): each names it and the copy that holds its data, and
  // changes nothing; the start names it as before.
  void aCopyHoldingTheLostFilesDataKeepsItTheShops_data() {
    QTest::addColumn<QString>("programa");
    QTest::addColumn<int>("banco");
    QTest::addColumn<QString>("dado");
    for (const QString programa : {"Servidor", "SETUP"}) {
      QTest::addRow("%s, a supplier in BD25.mdb", qPrintable(programa))
          << programa << int(store::Banco::BD25) << "INSERT INTO CadFornecedor (Nome) VALUES ('FORNECEDOR')";
      QTest::addRow("%s, a sale in MDBEstoque.mdb", qPrintable(programa))
          << programa << int(store::Banco::MDBEstoque) << "INSERT INTO Vendas (Produto, Valor) VALUES ('CAMISA', 10)";
      QTest::addRow("%s, a register in MDBF.mdb", qPrintable(programa))
          << programa << int(store::Banco::MDBF) << "INSERT INTO Cx (Nome, Fechou) VALUES ('ANA', 0)";
    }
  }
  void aCopyHoldingTheLostFilesDataKeepsItTheShops() {
    QFETCH(QString, programa);
    QFETCH(int, banco);
    QFETCH(QString, dado);
    const QString pasta = tmp.filePath("copia-" + QString(QTest::currentDataTag()).replace(' ', '_').remove(','));
    const QString perdido = store::CaminhoArquivo(pasta, store::NomeArquivo(store::Banco(banco)));
    QString saida;
    QVERIFY2(roda("Servidor", pasta, &saida) == 0, qPrintable(saida));
    QVERIFY2(Abre(pasta).isEmpty(), "the first start");
    dao::OpenDatabase(perdido).Execute(dado);
    QVERIFY(QDir(pasta + "-fixas").removeRecursively());
    QVERIFY2(Abre(pasta).isEmpty(), "the day's copy");  // its copy holds the data
    const QString copia = QDir(pasta + "-fixas/BackSys").filePath(store::TextoDataCopia(store::Hoje()) + "/" +
                                                                  store::NomeArquivo(store::Banco(banco)));
    QVERIFY(QFile::exists(copia));
    QVERIFY(QFile::remove(perdido));
    const QStringList antes = Conteudo(pasta);

    QCOMPARE(roda(programa, pasta, &saida), 1);
    QCOMPARE(Dito(saida).join('\n'),
             QStringLiteral("Não é possível instalar em %1: falta o banco de dados %2, e a loja guardava dados nele: a "
                            "cópia diária %3 ainda os guarda. A instalação não faz de novo um banco de dados da loja que "
                            "se perdeu: recoloque-o em seu lugar a partir da cópia mais recente (a cópia diária ou o "
                            "Back Up), e execute a instalação novamente. Nada foi gravado.")
                 .arg(pasta, perdido, copia));
    QCOMPARE(Conteudo(pasta), antes);
    const QString dito = Abre(pasta).join('\n');
    QVERIFY2(dito.contains(perdido), qPrintable(dito));
  }

  // A new folder, and one a setup cut short left, are completed in
  // silence, as the start completes them: nothing is named as lost.
  void aNewOrCutInstallNamesNoFile_data() {
    QTest::addColumn<QString>("passo");  // where the first setup was cut short; none: a new folder
    QTest::newRow("a new folder") << "";
    QTest::newRow("cut short at its third file") << "criou#3";
    QTest::newRow("cut short before the program's copy") << "copia";
  }
  void aNewOrCutInstallNamesNoFile() {
    QFETCH(QString, passo);
    const QString pasta = tmp.filePath("sem-perdidos-" + QString(QTest::currentDataTag()).replace(' ', '_'));
    if (!passo.isEmpty()) {
      Conduzido c(QDir(disco).filePath("Servidor"), pasta, {}, passo);
      QTRY_VERIFY_WITH_TIMEOUT(c.terminou(), 300000);
      QVERIFY2(c.p.exitStatus() == QProcess::CrashExit, qPrintable(c.saida));
    }
    for (const QString& programa : {"Servidor", "SETUP"}) {
      QString saida;
      QVERIFY2(roda(programa, pasta, &saida) == 0, qPrintable(programa + ": " + saida));
      QVERIFY2(!saida.contains("já foi aberto") && !saida.contains("Não é possível"), qPrintable(programa + ": " + saida));
      QCOMPARE(saida.contains(Retomada()), !passo.isEmpty() && programa == "Servidor");
    }
    QCOMPARE(Conteudo(pasta), LojaInteira());
    const QStringList caixas = Abre(pasta);
    QVERIFY2(caixas.isEmpty(), qPrintable(caixas.join('\n')));
  }

  // A shop's files brought into a new folder (a new computer), and
  // "Instalar o Software" run there to put the program beside them: the
  // program is put in place and the data kept, and neither setup takes the
  // shop for an installation cut short.
  void aShopBroughtIntoANewFolder() {
    const QString antiga = tmp.filePath("loja-antiga"), nova = tmp.filePath("loja-nova");
    QCOMPARE(roda("Servidor", antiga), 0);
    {
      dao::Database db = dao::OpenDatabase(QDir(antiga).filePath("MDBEstoque.mdb"));
      QVERIFY(setup::GuardaLinhasCruas(db, "Estoque (Produto)", {"'CAMISA'"}));
    }
    QVERIFY(QDir().mkpath(nova));
    for (const QString& arquivo : setup::ArquivosDeBanco(antiga))
      QVERIFY(QFile::copy(QDir(antiga).filePath(arquivo), QDir(nova).filePath(arquivo)));
    for (const QString& programa : {"SETUP", "Servidor"}) {
      QString saida;
      QVERIFY2(roda(programa, nova, &saida) == 0, qPrintable(programa + ": " + saida));
      QVERIFY2(!saida.contains(Retomada()), qPrintable(programa + ": " + saida));
    }
    QCOMPARE(Conteudo(nova), LojaInteira());
    dao::Database db = dao::OpenDatabase(QDir(nova).filePath("MDBEstoque.mdb"));
    QCOMPARE(db.OpenRecordset("Estoque").RecordCount(), 1);
  }

  // What lies under the program's name and is not an earlier copy of it
  // (the user's own file, a link, a script) is never written over: the
  // setup says why and writes nothing at all.
  void notAnEarlierCopyOfTheProgram_data() {
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QString>("oQue");
    QTest::addColumn<QString>("haAli");  // as the message names it
    const QString arquivo = "um arquivo com esse nome que não é o programa Balcora";
    const QString link = "um link simbólico com esse nome";
    for (const QString programa : {"Servidor", "SETUP"}) {
      QTest::addRow("%s, a text file", qPrintable(programa)) << programa << "texto" << arquivo;
      QTest::addRow("%s, an executable script", qPrintable(programa)) << programa << "script" << arquivo;
      QTest::addRow("%s, a link to a text file", qPrintable(programa)) << programa << "link" << link;
      QTest::addRow("%s, a link to the program", qPrintable(programa)) << programa << "link ao programa" << link;
    }
  }
  void notAnEarlierCopyOfTheProgram() {
    QFETCH(QString, programa);
    QFETCH(QString, oQue);
    QFETCH(QString, haAli);
    QTemporaryDir fora;
    const QString pasta = tmp.filePath("ocupada-" + QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(pasta));
    const QString nome = QDir(pasta).filePath("Balcora");
    const QString alvo = oQue == "link ao programa" ? QDir(disco).filePath("Balcora") : fora.filePath("notas.txt");
    const QByteArray conteudo = oQue == "script" ? QByteArray("#!/bin/sh\necho minhas notas\n") : QByteArray("minhas notas\n");
    if (oQue != "link ao programa") {
      QFile f(oQue == "link" ? alvo : nome);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(conteudo);
      f.close();
      if (oQue == "script") QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    }
    if (oQue.startsWith("link")) QVERIFY(QFile::link(alvo, nome));
    const QFileInfo antes(nome);
    const QByteArray lidoAntes = [&] {
      QFile f(nome);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QString saida;
    QCOMPARE(roda(programa, pasta, &saida), 1);
    QCOMPARE(saida.trimmed().split('\n').last(),  // after what Qt may have to say about the session
             QStringLiteral("Não é possível instalar em %1: o programa seria gravado como %2, mas ali já há %3. "
                            "Mova-o ou renomeie-o, ou escolha outra pasta. Nada foi gravado.")
                 .arg(pasta, nome, haAli));
    QCOMPARE(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"Balcora"});
    const QFileInfo depois(nome);
    QCOMPARE(depois.isSymLink(), antes.isSymLink());
    QCOMPARE(depois.symLinkTarget(), antes.symLinkTarget());
    QCOMPARE(depois.permissions(), antes.permissions());
    QFile f(nome);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), lidoAntes);
  }

  // An earlier copy of the real program (an installation made before) is
  // updated: the setup knows it for the program by its mark, whether or not
  // it may still be run, and writes the new one over it, ready to run.
  void anEarlierInstallIsUpdated_data() {
    QTest::addColumn<bool>("executavel");
    QTest::newRow("as installed") << true;
    QTest::newRow("that lost its execute permission") << false;
  }
  void anEarlierInstallIsUpdated() {
    QFETCH(bool, executavel);
    const QString pasta = tmp.filePath(QStringLiteral("anterior-%1").arg(executavel));
    QVERIFY(QDir().mkpath(pasta));
    QFile anterior(QDir(pasta).filePath("Balcora"));
    QVERIFY(QFile::copy(QStringLiteral(BALCORA_PROGRAMA), anterior.fileName()));
    if (!executavel)
      QVERIFY(anterior.setPermissions(anterior.permissions() &
                                      ~(QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)));
    QString saida;
    QVERIFY2(roda("SETUP", pasta, &saida) == 0, qPrintable(saida));
    QFile programa(QDir(pasta).filePath("Balcora"));
    QVERIFY(programa.open(QIODevice::ReadOnly));
    QCOMPARE(programa.readAll(), kPrograma());
    QVERIFY(QFileInfo(programa).isExecutable());
  }

  // A failure once the database files are written (here the program's
  // copy, first made under a name of its own, cannot be written) takes
  // them away again and says why.
  void aFailedCopyLeavesNothingBehind() {
    const QString pasta = tmp.filePath("copia-falha");
    Conduzido servidor(QDir(disco).filePath("Servidor"), pasta, "copia");
    QTRY_VERIFY_WITH_TIMEOUT(servidor.chegou("copia") || servidor.terminou(), 300000);
    QVERIFY2(servidor.chegou("copia"), qPrintable(servidor.saida));
    const QString ocupado = QStringLiteral("Balcora.instalando-%1").arg(servidor.p.processId());
    QVERIFY(QDir().mkpath(QDir(pasta).filePath(ocupado)));
    servidor.segue();
    QTRY_VERIFY_WITH_TIMEOUT(servidor.terminou(), 300000);
    servidor.saida += QString::fromLocal8Bit(servidor.p.readAll());
    QCOMPARE(servidor.p.exitCode(), 1);
    QVERIFY2(servidor.saida.contains("Não foi possível copiar o programa para " + pasta + ": "), qPrintable(servidor.saida));
    QVERIFY2(servidor.saida.trimmed().endsWith("Nada ficou gravado."), qPrintable(servidor.saida));
    QCOMPARE(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{ocupado});
  }

  // The lock the setup takes in the folder is taken only when its name is
  // free or a regular file: anything else there (a folder, a pipe) would be
  // waited on for ever. The setup says so and writes nothing.
  void aLockThatIsNotAFile_data() {
    QTest::addColumn<QString>("programa");
    QTest::newRow("Servidor") << "Servidor";
    QTest::newRow("SETUP") << "SETUP";
  }
  void aLockThatIsNotAFile() {
    QFETCH(QString, programa);
    const QString pasta = tmp.filePath("trava-" + programa);
    const QString trava = QDir(pasta).filePath(".Balcora.instalacao.lock");
    QVERIFY(QDir().mkpath(trava));
    QString saida;
    QCOMPARE(roda(programa, pasta, &saida), 1);
    QCOMPARE(saida.trimmed().split('\n').last(),
             QStringLiteral("Não é possível instalar em %1: a trava %2, que impede duas instalações ao mesmo tempo "
                            "nesta pasta, não é um arquivo comum: é uma pasta. Apague-a e tente novamente. "
                            "Nada foi gravado.")
                 .arg(pasta, trava));
    QCOMPARE(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{".Balcora.instalacao.lock"});
    QVERIFY(QDir(trava).isEmpty());
  }

  // Started without a folder, a setup program asks for one in Qt's own
  // folder dialog: in Portuguese, and proposing a folder that can be
  // chosen as it is.
  void folderDialog_data() {
    QTest::addColumn<setup::Programa>("programa");
    QTest::addColumn<int>("bancos");
    QTest::newRow("Servidor") << setup::Programa::Servidor << 8;
    QTest::newRow("SETUP") << setup::Programa::Estacao << 2;
  }
  void folderDialog() {
    QFETCH(setup::Programa, programa);
    QFETCH(int, bancos);
    QTemporaryDir casa;
    const QByteArray antes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    auto volta = qScopeGuard([&] { qputenv("HOME", antes); });

    QStringList rotulos;
    QString escolher, proposta;
    bool podeEscolher = false;
    forms::test::WhenShown<QFileDialog>([&](QFileDialog* d) {
      for (const QLabel* l : d->findChildren<QLabel*>())
        if (l->isVisible()) rotulos << l->text();
      proposta = d->directory().absolutePath();
      QPushButton* ok = nullptr;
      const auto* botoes = d->findChild<QDialogButtonBox*>();
      for (QAbstractButton* b : botoes->buttons())
        if (botoes->buttonRole(b) == QDialogButtonBox::AcceptRole) ok = qobject_cast<QPushButton*>(b);
      escolher = ok ? ok->text() : QString();
      podeEscolher = ok && ok->isEnabled();
      if (podeEscolher) QTest::mouseClick(ok, Qt::LeftButton);
      else d->reject();
    });
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    caixas.Answer(forms::vbOK, "Instalação concluída em");
    const int fim = setup::Executa(programa, {"SETUP"}, disco);

    QVERIFY2(rotulos.contains("Procurar em:"), qPrintable(rotulos.join(" | ")));
    QVERIFY2(rotulos.contains("Pasta:"), qPrintable(rotulos.join(" | ")));
    QCOMPARE(escolher, QStringLiteral("Es&colher"));
    QCOMPARE(proposta, casa.filePath("Balcora"));
    QVERIFY(podeEscolher);
    QCOMPARE(fim, 0);
    QVERIFY2(caixas.Failures().isEmpty(), qPrintable(caixas.Failures().join('\n')));
    QCOMPARE(setup::ArquivosDeBanco(casa.filePath("Balcora")).size(), bancos);
    QVERIFY(QFile::exists(casa.filePath("Balcora/Balcora")));
    // The end says where the program is and how to start it.
    QVERIFY2(caixas.Boxes().last().prompt.contains(
                 QStringLiteral("O programa é %1: para abrir o sistema, dê um duplo clique nele")
                     .arg(casa.filePath("Balcora/Balcora"))),
             qPrintable(caixas.Boxes().last().prompt));
  }

  // A folder typed by hand is the one chosen, even when a folder its path
  // passed through is still selected in the dialog's list (as typing
  // leaves it when the name field does not have the focus yet, as on a
  // loaded computer), and Enter takes it. A typed folder that does not
  // exist is refused by the dialog, and nothing is installed.
  void typedFolderIsTheChoice_data() {
    QTest::addColumn<bool>("existe");
    QTest::newRow("existing folder") << true;
    QTest::newRow("new folder") << false;
  }
  void typedFolderIsTheChoice() {
    QFETCH(bool, existe);
    QTemporaryDir casa;
    const QByteArray antes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    auto volta = qScopeGuard([&] { qputenv("HOME", antes); });
    const QString digitada = casa.filePath("Loja");
    if (existe) QVERIFY(QDir().mkpath(digitada));

    QString aviso;
    forms::test::WhenShown<QFileDialog>([&](QFileDialog* d) {
      auto* nome = d->findChild<QLineEdit*>("fileNameEdit");
      auto* lista = d->findChild<QAbstractItemView*>("listView");
      QVERIFY(nome && lista);
      auto* modelo = qobject_cast<QFileSystemModel*>(lista->model());
      QVERIFY(modelo);
      QVERIFY(nome->hasFocus());
      nome->setText(digitada);
      // What typing left behind: the folder the path passed through, selected.
      lista->selectionModel()->select(modelo->index(casa.path()),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      QCOMPARE(nome->text(), digitada);
      if (!existe)
        forms::test::WhenShown<QMessageBox>([&aviso, d](QMessageBox* m) {
          aviso = m->text();
          m->accept();
          QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
        });
      QTest::keyClick(nome, Qt::Key_Return);
    });
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    if (existe) caixas.Answer(forms::vbOK, "Instalação concluída em " + digitada);
    QCOMPARE(setup::Executa(setup::Programa::Estacao, {"SETUP"}, disco), existe ? 0 : 1);

    QVERIFY2(caixas.Failures().isEmpty(), qPrintable(caixas.Failures().join('\n')));
    QCOMPARE(setup::ArquivosDeBanco(casa.path()), QStringList());
    QCOMPARE(setup::ArquivosDeBanco(digitada).size(), existe ? 2 : 0);
    if (!existe) QVERIFY2(aviso.contains("Loja"), qPrintable(aviso));
  }

  // Going up from the proposal to the home folder and choosing it: the
  // proposed folder Balcora stands where the program would be written. The
  // setup says so before writing anything, and leaves the home folder as
  // it was.
  void homeFolderHoldingTheProposal_data() {
    QTest::addColumn<setup::Programa>("programa");
    QTest::newRow("Servidor") << setup::Programa::Servidor;
    QTest::newRow("SETUP") << setup::Programa::Estacao;
  }
  void homeFolderHoldingTheProposal() {
    QFETCH(setup::Programa, programa);
    QTemporaryDir casa;
    const QByteArray antes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    auto volta = qScopeGuard([&] { qputenv("HOME", antes); });

    QString escolhida;
    forms::test::WhenShown<QFileDialog>([&](QFileDialog* d) {
      d->findChild<QAbstractButton*>("toParentButton")->click();
      if (auto* nome = d->findChild<QLineEdit*>("fileNameEdit")) nome->clear();
      d->findChild<QAbstractItemView*>("listView")->clearSelection();
      escolhida = d->directory().absolutePath();
      QMetaObject::invokeMethod(d, "accept");
    });
    forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
    caixas.Answer(forms::vbOK);
    QCOMPARE(setup::Executa(programa, {"SETUP"}, disco), 1);

    QCOMPARE(escolhida, casa.path());
    QCOMPARE(caixas.Boxes().size(), 1);
    QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    QCOMPARE(caixas.Boxes().first().prompt,
             QStringLiteral("Não é possível instalar em %1: o programa seria gravado como %2, mas ali já há uma pasta "
                            "com esse nome. Para instalar nessa pasta, escolha-a: %2. Nada foi gravado.")
                 .arg(casa.path(), casa.filePath("Balcora")));
    QCOMPARE(QDir(casa.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),  // Qt keeps its dialog's settings hidden
             QStringList{"Balcora"});
    QVERIFY(QDir(casa.filePath("Balcora")).isEmpty());
  }

  // "Instalar o Software" run again over a folder: where it holds a whole
  // shop (an update), the server's setup keeps the data and says so as
  // what it is, beside the station's setup, which puts the program there;
  // any other database file in the folder is not a shop's and is refused.
  // Neither writes a database file.
  void anInstallOverAShop_data() {
    QTest::addColumn<QStringList>("outros");  // database files beside a whole shop
    QTest::addColumn<int>("icone");
    QTest::addColumn<QString>("texto");
    QTest::newRow("a whole shop: an update")
        << QStringList{} << int(forms::vbInformation)
        << "Os dados da loja na pasta %1 (BD25.mdb, BD30.mdb, MDBAux.mdb, MDBBusiness.mdb, MDBEstoque.mdb, MDBF.mdb, "
           "MDBVendas.mdb, Relatorios.mdb) foram mantidos como estavam. O programa nessa pasta é atualizado pela "
           "instalação \"SETUP\", que \"Instalar o Software\" inicia junto com esta.";
    QTest::newRow("another database beside it")
        << QStringList{"Clientes.mdb"} << int(forms::vbCritical)
        << "A pasta '%1' já contém bancos de dados (BD25.mdb, BD30.mdb, Clientes.mdb, MDBAux.mdb, MDBBusiness.mdb, "
           "MDBEstoque.mdb, MDBF.mdb, MDBVendas.mdb, Relatorios.mdb); nada foi alterado.";
  }
  void anInstallOverAShop() {
    QFETCH(QStringList, outros);
    QFETCH(int, icone);
    QFETCH(QString, texto);
    QTemporaryDir casa;
    const QByteArray antes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    auto volta = qScopeGuard([&] { qputenv("HOME", antes); });
    const QString pasta = casa.filePath("Balcora");
    QCOMPARE(roda("Servidor", pasta), 0);
    for (const QString& outro : outros) QVERIFY(QFile::copy(QDir(pasta).filePath("BD25.mdb"), QDir(pasta).filePath(outro)));
    QMap<QString, QByteArray> dados;
    for (const QString& arquivo : setup::ArquivosDeBanco(pasta)) {
      QFile f(QDir(pasta).filePath(arquivo));
      QVERIFY(f.open(QIODevice::ReadOnly));
      dados.insert(arquivo, f.readAll());
    }

    for (const auto programa : {setup::Programa::Servidor, setup::Programa::Estacao}) {
      forms::test::WhenShown<QFileDialog>([&](QFileDialog* d) {
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open), Qt::LeftButton);
      });
      forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
      caixas.Answer(forms::vbOK);
      const int fim = setup::Executa(programa, {programa == setup::Programa::Servidor ? "Servidor" : "SETUP"}, disco);
      QCOMPARE(caixas.Boxes().size(), 1);
      const forms::ShownBox caixa = caixas.Boxes().first();
      if (programa == setup::Programa::Servidor) {
        QCOMPARE(caixa.prompt, texto.arg(pasta));
        QCOMPARE(caixa.icon, icone);
        QCOMPARE(fim, icone == int(forms::vbCritical) ? 1 : 0);
      } else {
        QVERIFY2(caixa.prompt.startsWith(QStringLiteral("Instalação concluída em %1.").arg(pasta)), qPrintable(caixa.prompt));
        QCOMPARE(fim, 0);
      }
    }
    for (auto d = dados.cbegin(); d != dados.cend(); ++d) {
      QFile f(QDir(pasta).filePath(d.key()));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY2(f.readAll() == d.value(), qPrintable(d.key()));
    }
    QCOMPARE(setup::ArquivosDeBanco(pasta).size(), dados.size());
  }

  // "Servidor" ended at once while the shop's files were being put in
  // place (the stock file among them: a folder without it is a network
  // station's), "SETUP" run beside it to its end ("Instalação concluída", the
  // program in place), and the program perhaps opened there then: this
  // program, or one of before, which brought the files there up to date
  // and wrote its first start's rows, but made none of the missing ones.
  // "Servidor" run again ends with a whole shop, on which the program
  // starts as the server station with nothing to say.
  void anInstallCutShortAndThenOpened_data() {
    QTest::addColumn<QString>("passo");
    QTest::addColumn<QString>("aberto");
    for (const char* passo : {"criou#3", "criou#5", "gravou#8"})
      for (const char* aberto : {"not opened", "opened", "opened by a program of before"})
        QTest::addRow("cut at %s, %s", passo, aberto) << passo << aberto;
  }
  void anInstallCutShortAndThenOpened() {
    QFETCH(QString, passo);
    QFETCH(QString, aberto);
    const QString pasta = tmp.filePath("aberta-" + QString(QTest::currentDataTag()).replace(' ', '_'));
    {
      Conduzido c(QDir(disco).filePath("Servidor"), pasta, {}, passo);
      QTRY_VERIFY_WITH_TIMEOUT(c.terminou(), 300000);
      QVERIFY2(c.p.exitStatus() == QProcess::CrashExit, qPrintable(c.saida));
    }
    QString saida;
    QVERIFY2(roda("SETUP", pasta, &saida) == 0, qPrintable(saida));
    QVERIFY(setup::ArquivosDeBanco(pasta).size() < 8);

    if (aberto == "opened") {
      QString estacao;
      const QStringList caixas = Abre(pasta, &estacao);
      QVERIFY2(caixas.isEmpty(), qPrintable(caixas.join('\n')));  // the files it lacked made as delivered
      QCOMPARE(estacao, QStringLiteral("Estação: SERVIDOR"));
    } else if (aberto == "opened by a program of before") {
      store::DefinePastaPrograma(pasta);
      store::PastaDados = pasta;
      store::AtualizaBanco();
      for (const auto& [banco, tabela, campo, padrao] :
           {std::tuple{store::Banco::MDBAux, "Moeda", "Nome", dao::Value("R$")},
            std::tuple{store::Banco::MDBAux, "VUEdit", "Edit1", dao::Value(0)},
            std::tuple{store::Banco::MDBF, "CxAux", "Hab", dao::Value(0)}}) {
        if (!QFile::exists(store::CaminhoBanco(store::Pasta::Dados, banco))) continue;
        dao::Database db = store::AbreBanco(store::Pasta::Dados, banco);
        store::LeConfiguracao(db, tabela, campo, padrao);
      }
    }

    QVERIFY2(roda("Servidor", pasta, &saida) == 0, qPrintable(saida));
    QCOMPARE(Conteudo(pasta), LojaInteira());
    QString estacao;
    const QStringList caixas = Abre(pasta, &estacao);
    QVERIFY2(caixas.isEmpty(), qPrintable(caixas.join('\n')));
    QCOMPARE(estacao, QStringLiteral("Estação: SERVIDOR"));
    for (int i = 0; i <= int(store::Banco::MDBVendas); ++i) {
      const auto banco = store::Banco(i);
      dao::Database db = dao::OpenDatabase(store::CaminhoArquivo(pasta, store::NomeArquivo(banco)));
      for (const QString& tabela : setup::TabelasEntregues(banco))
        QVERIFY2(db.TableExists(tabela), qPrintable(store::NomeArquivo(banco) + ": " + tabela));
    }
  }

  // A file under the name of one of a station's own files that is no
  // database at all (a text) is not taken for installed: either setup says
  // what is wrong and writes nothing.
  void aStationFileThatIsNoDatabase_data() {
    QTest::addColumn<QString>("programa");
    QTest::addColumn<QStringList>("textos");
    for (const QString programa : {"Servidor", "SETUP"})
      for (const QStringList& textos : {QStringList{"MDBAux.mdb"}, QStringList{"Relatorios.mdb"}})
        QTest::addRow("%s, %s", qPrintable(programa), qPrintable(textos.join(", "))) << programa << textos;
    QTest::newRow("SETUP, both") << "SETUP" << QStringList{"MDBAux.mdb", "Relatorios.mdb"};
  }
  void aStationFileThatIsNoDatabase() {
    QFETCH(QString, programa);
    QFETCH(QStringList, textos);
    const QString pasta = tmp.filePath("texto-" + QString(QTest::currentDataTag()).replace(' ', '_').remove(','));
    QVERIFY(QDir().mkpath(pasta));
    QStringList caminhos;
    for (const QString& nome : std::as_const(textos)) {
      QFile f(QDir(pasta).filePath(nome));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("minhas anotações\n");
      caminhos << f.fileName();
    }
    QString saida;
    QCOMPARE(roda(programa, pasta, &saida), 1);
    QCOMPARE(saida.trimmed().split('\n').last(),
             textos.size() == 1
                 ? QStringLiteral("Não é possível instalar em %1: %2 não é um banco de dados (é um arquivo de outro tipo "
                                  "com esse nome). Mova-o ou renomeie-o, ou escolha outra pasta. Nada foi gravado.")
                       .arg(pasta, caminhos.join(" e "))
                 : QStringLiteral("Não é possível instalar em %1: %2 não são bancos de dados (são arquivos de outro "
                                  "tipo com esses nomes). Mova-os ou renomeie-os, ou escolha outra pasta. Nada foi "
                                  "gravado.")
                       .arg(pasta, caminhos.join(" e ")));
    QCOMPARE(Conteudo(pasta), textos);
    for (const QString& caminho : std::as_const(caminhos)) {
      QFile f(caminho);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), QByteArray("minhas anotações\n"));
    }
  }

  // A folder whose file system makes no hard links (a FAT or exFAT disk),
  // and may have no locks either (a share mounted without them), nor rename
  // without replacing: the setups install there, and still take turns.
  // Alone, each installs; together, the one that comes second waits while
  // the first holds the folder, whether it comes once the first's lock is
  // whole or in the moment the first has made it and not yet written it
  // (where no rename can leave a file alone, the lock is made empty under
  // its name first). Where there are locks, it then takes it over as one
  // left behind, and the first, finding that, waits for it; where there are
  // none, it waits for it.
  void aFolderWithoutHardLinks_data() {
    QTest::addColumn<QString>("primeiro");
    QTest::addColumn<QString>("passo");  // where the first is held while the second comes; none: alone
    QTest::addColumn<QString>("segundo");
    QTest::addColumn<QStringList>("recusas");  // besides hard links
    const QStringList semTravas{"TRAVAS"}, semRenomear{"RENOMEAR_EXCLUSIVO"}, semNada{"TRAVAS", "RENOMEAR_EXCLUSIVO"};
    QTest::newRow("Servidor alone") << "Servidor" << "" << "" << QStringList();
    QTest::newRow("SETUP alone") << "SETUP" << "" << "" << QStringList();
    QTest::newRow("Servidor alone, no locks, no exclusive rename") << "Servidor" << "" << "" << semNada;
    QTest::newRow("SETUP while Servidor works") << "Servidor" << "olhou" << "SETUP" << QStringList();
    QTest::newRow("Servidor while SETUP works") << "SETUP" << "criou" << "Servidor" << QStringList();
    QTest::newRow("SETUP while Servidor works, no locks") << "Servidor" << "olhou" << "SETUP" << semTravas;
    QTest::newRow("SETUP while Servidor makes its lock") << "Servidor" << "travando" << "SETUP" << semRenomear;
    QTest::newRow("SETUP while Servidor makes its lock, no locks") << "Servidor" << "travando" << "SETUP" << semNada;
    QTest::newRow("Servidor while SETUP makes its lock, no locks") << "SETUP" << "travando" << "Servidor" << semNada;
  }
  void aFolderWithoutHardLinks() {
    QFETCH(QString, primeiro);
    QFETCH(QString, passo);
    QFETCH(QString, segundo);
    QFETCH(QStringList, recusas);
    recusas << "LINKS";
    const QString pasta = tmp.filePath("sem-links-" + QString(QTest::currentDataTag()).replace(' ', '_').replace(',', ""));
    const QString trava = QDir(pasta).filePath(".Balcora.instalacao.lock");
    Conduzido um(QDir(disco).filePath(primeiro), pasta, passo, {}, recusas);
    if (!segundo.isEmpty()) {
      QTRY_VERIFY_WITH_TIMEOUT(um.chegou(passo) || um.terminou(), 300000);
      QVERIFY2(um.chegou(passo), qPrintable(um.saida));
      // The second is held once it holds the folder, if it ever does
      // while the first is held.
      Conduzido dois(QDir(disco).filePath(segundo), pasta, "olhou", {}, recusas);
      QTRY_VERIFY_WITH_TIMEOUT(dois.chegou("aguarda") || dois.chegou("olhou") || dois.terminou(), 300000);
      if (passo == "travando" && !recusas.contains("TRAVAS")) {
        // The first's lock, empty and not locked, taken for one left behind.
        QVERIFY2(dois.chegou("olhou"), qPrintable(dois.saida));
        um.segue();
        QTRY_VERIFY_WITH_TIMEOUT(um.chegou("aguarda") || um.chegou("olhou") || um.terminou(), 300000);
        QVERIFY2(um.chegou("aguarda") && !um.chegou("olhou"), qPrintable(um.saida));
        dois.segue();
      } else {
        QVERIFY2(dois.chegou("aguarda") && !dois.chegou("olhou"), qPrintable(dois.saida));
        um.segue();
        QTRY_VERIFY_WITH_TIMEOUT(dois.chegou("olhou") || dois.terminou(), 300000);
        dois.segue();
      }
      QTRY_VERIFY_WITH_TIMEOUT(dois.terminou(), 300000);
      QCOMPARE(dois.p.exitCode(), 0);
      QCOMPARE(dois.ultima(), "Instalado em " + pasta);
      QVERIFY2(!dois.saida.contains(Retomada()), qPrintable(dois.saida));
    }
    QTRY_VERIFY_WITH_TIMEOUT(um.terminou(), 300000);
    QCOMPARE(um.p.exitCode(), 0);
    QCOMPARE(um.ultima(), "Instalado em " + pasta);
    QVERIFY2(!um.saida.contains(Retomada()), qPrintable(um.saida));
    QVERIFY(!QFileInfo::exists(trava));
    if (segundo.isEmpty() && primeiro == "SETUP")
      QCOMPARE(Conteudo(pasta), QStringList({"Balcora", "MDBAux.mdb", "Relatorios.mdb"}));
    else
      QCOMPARE(Conteudo(pasta), LojaInteira());
  }

  // An empty lock (or text that is no lock's) in a folder where no lock can
  // be had and no hard link made: it may be another setup's, made and not
  // yet written, so the setup waits for it, in sight, until it is surely
  // old by the folder's clock; then it takes it for one left behind and
  // installs.
  void anUnreadableLockWhereNoLockCanBeHad_data() {
    QTest::addColumn<QByteArray>("texto");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("half written") << QByteArray("4242\nSer");
  }
  void anUnreadableLockWhereNoLockCanBeHad() {
    QFETCH(QByteArray, texto);
    const QString pasta = tmp.filePath("ilegivel-sem-travas-" + QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(pasta));
    const QString caminho = QDir(pasta).filePath(".Balcora.instalacao.lock");
    {
      QFile f(caminho);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(texto);
    }
    Conduzido c(QDir(disco).filePath("Servidor"), pasta, {}, {}, {"LINKS", "TRAVAS"});
    QTRY_VERIFY_WITH_TIMEOUT(c.chegou("aguarda") || c.terminou(), 300000);
    QVERIFY2(c.chegou("aguarda") && !c.terminou(), qPrintable(c.saida));
    QVERIFY(c.saida.contains("Outra instalação do Balcora (processo desconhecido) está gravando em " + pasta));
    {
      QFile f(caminho);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), texto);
    }
    // Made old: as one whose setup was cut short long ago.
    const struct timespec antes[2] = {{0, UTIME_OMIT}, {::time(nullptr) - setup::TravaVelhaSegundos - 60, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(caminho).constData(), antes, 0), 0);
    QTRY_VERIFY_WITH_TIMEOUT(c.terminou(), 300000);
    QCOMPARE(c.p.exitCode(), 0);
    QCOMPARE(c.ultima(), "Instalado em " + pasta);
    QCOMPARE(Conteudo(pasta), LojaInteira());
  }

  // A setup killed in the moment between making its own lock
  // (".Balcora.instalacao.lock.<process>", empty) and locking it leaves it
  // in a shop's folder; the next setup there removes it, whether it writes
  // there or not (over a whole shop the server's writes nothing), on any
  // file system: with hard links or without (FAT, exFAT), with or without
  // locks or a rename that never replaces.
  void aLockLeftByASetupKilledAtItsOwnLockIsRemoved_data() {
    QTest::addColumn<QString>("morto");
    QTest::addColumn<QString>("seguinte");
    QTest::addColumn<QStringList>("recusas");
    const QList<std::pair<const char*, QStringList>> sistemas = {
        {"links", {}},
        {"no links", {"LINKS"}},
        {"no links, no exclusive rename", {"LINKS", "RENOMEAR_EXCLUSIVO"}},
        {"no links, no locks", {"LINKS", "TRAVAS"}},
    };
    for (const auto& [sistema, recusas] : sistemas)
      for (const auto& [morto, seguinte] : {std::pair{"SETUP", "Servidor"}, std::pair{"Servidor", "SETUP"}})
        QTest::addRow("%s killed, then %s, %s", morto, seguinte, sistema) << morto << seguinte << recusas;
  }
  void aLockLeftByASetupKilledAtItsOwnLockIsRemoved() {
    QFETCH(QString, morto);
    QFETCH(QString, seguinte);
    QFETCH(QStringList, recusas);
    const QString pasta = tmp.filePath("propria-deixada-" + QString(QTest::currentDataTag()).replace(' ', '_').remove(','));
    QString saida;
    QVERIFY2(roda("Servidor", pasta, &saida) == 0, qPrintable(saida));
    {
      Conduzido c(QDir(disco).filePath(morto), pasta, {}, "propria", recusas);
      QTRY_VERIFY_WITH_TIMEOUT(c.terminou(), 300000);
      QVERIFY2(c.p.exitStatus() == QProcess::CrashExit, qPrintable(c.saida));
    }
    const QStringList sobras = Conteudo(pasta).filter(QRegularExpression("^\\.Balcora\\.instalacao\\.lock\\.[0-9]+$"));
    QCOMPARE(sobras.size(), 1);
    QCOMPARE(QFileInfo(QDir(pasta).filePath(sobras.first())).size(), 0);
    Conduzido c(QDir(disco).filePath(seguinte), pasta, {}, {}, recusas);
    QTRY_VERIFY_WITH_TIMEOUT(c.terminou(), 300000);
    QCOMPARE(c.p.exitCode(), 0);
    QVERIFY2(!c.saida.contains(Retomada()), qPrintable(c.saida));
    QCOMPARE(Conteudo(pasta), LojaInteira());
  }

  // The other setup's own lock, made while it tries to take the folder
  // (empty, not yet locked), is no sign of an installation cut short: the
  // setup holding the folder neither removes it nor says it completed an
  // earlier installation, and the other goes on and installs after it.
  void theOtherSetupsOwnLockIsNoLeftover_data() {
    QTest::addColumn<QStringList>("recusas");
    QTest::newRow("a folder with locks") << QStringList();
    QTest::newRow("a folder without locks") << QStringList{"TRAVAS"};
  }
  void theOtherSetupsOwnLockIsNoLeftover() {
    QFETCH(QStringList, recusas);
    const QString pasta = tmp.filePath("trava-propria-" + QString(QTest::currentDataTag()).replace(' ', '_'));
    Conduzido servidor(QDir(disco).filePath("Servidor"), pasta, "olhou", {}, recusas);
    QTRY_VERIFY_WITH_TIMEOUT(servidor.chegou("olhou") || servidor.terminou(), 300000);
    QVERIFY2(servidor.chegou("olhou"), qPrintable(servidor.saida));
    Conduzido estacao(QDir(disco).filePath("SETUP"), pasta, "propria", {}, recusas);
    QTRY_VERIFY_WITH_TIMEOUT(estacao.chegou("propria") || estacao.terminou(), 300000);
    QVERIFY2(estacao.chegou("propria"), qPrintable(estacao.saida));
    const QString propria = QDir(pasta).filePath(".Balcora.instalacao.lock.%1").arg(estacao.p.processId());
    QVERIFY(QFileInfo::exists(propria));
    servidor.segue();
    QTRY_VERIFY_WITH_TIMEOUT(servidor.terminou(), 300000);
    QCOMPARE(servidor.ultima(), "Instalado em " + pasta);
    QVERIFY2(!servidor.saida.contains(Retomada()), qPrintable(servidor.saida));
    QVERIFY(QFileInfo::exists(propria));
    estacao.segue();
    QTRY_VERIFY_WITH_TIMEOUT(estacao.terminou(), 300000);
    QCOMPARE(estacao.ultima(), "Instalado em " + pasta);
    QVERIFY2(!estacao.saida.contains(Retomada()), qPrintable(estacao.saida));
    QCOMPARE(Conteudo(pasta), LojaInteira());
  }
};

QTEST_MAIN(TstProgramas)
#include "tst_programas.moc"
