#include <sqlite3.h>

#include <QDir>
#include <QLockFile>
#include "platform/shell/FifoRescue.h"
#include <QTemporaryDir>
#include <QtTest>

#include "platform/dao/Backup.h"
#include "platform/dao/Database.h"
#include "platform/shell/Shell.h"
#include "setup/Instalador.h"
#include "store/ArquivosVazios.h"
#include "store/CopiaDiaria.h"
#include "store/tests/AberturasSoDeLeitura.h"
#include "store/Versao.h"

using namespace store;

namespace {

// A disk that fills up: once `livres` bytes were written into files under
// `pasta` (those whose name holds `arquivo`, when given), every further
// write there fails as on a full disk. Stands in for the engine's own file
// system while it lives.
class DiscoCheio {
 public:
  DiscoCheio(const QString& pasta, qint64 livres, const QByteArray& arquivo = {})
      : pasta_(QFile::encodeName(QFileInfo(pasta).canonicalFilePath())),
        arquivo_(arquivo),
        livres_(livres),
        base_(sqlite3_vfs_find(nullptr)) {
    vfs_ = *base_;
    vfs_.zName = "disco_cheio";
    vfs_.szOsFile = int(sizeof(Arquivo)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Abre;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~DiscoCheio() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }

 private:
  struct Arquivo {
    sqlite3_file f;
    DiscoCheio* disco;
    bool limitado;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static Arquivo* A(sqlite3_file* f) { return reinterpret_cast<Arquivo*>(f); }

  static int Abre(sqlite3_vfs* vfs, const char* nome, sqlite3_file* f, int flags, int* saida) {
    auto* disco = static_cast<DiscoCheio*>(vfs->pAppData);
    Arquivo* a = A(f);
    a->f.pMethods = nullptr;
    const int rc = disco->base_->xOpen(disco->base_, nome, a->real(), flags, saida);
    if (rc != SQLITE_OK) return rc;
    a->f.pMethods = &kMetodos;
    a->disco = disco;
    a->limitado = nome && QByteArray(nome).startsWith(disco->pasta_) && QByteArray(nome).contains(disco->arquivo_);
    return rc;
  }
  static int Grava(sqlite3_file* f, const void* dados, int n, sqlite3_int64 pos) {
    Arquivo* a = A(f);
    if (a->limitado) {
      if (a->disco->livres_ < n) return SQLITE_FULL;
      a->disco->livres_ -= n;
    }
    return a->real()->pMethods->xWrite(a->real(), dados, n, pos);
  }
  static int Fecha(sqlite3_file* f) { return A(f)->real()->pMethods->xClose(A(f)->real()); }
  static int Le(sqlite3_file* f, void* d, int n, sqlite3_int64 p) { return A(f)->real()->pMethods->xRead(A(f)->real(), d, n, p); }
  static int Corta(sqlite3_file* f, sqlite3_int64 t) { return A(f)->real()->pMethods->xTruncate(A(f)->real(), t); }
  static int Sincroniza(sqlite3_file* f, int fl) { return A(f)->real()->pMethods->xSync(A(f)->real(), fl); }
  static int Tamanho(sqlite3_file* f, sqlite3_int64* t) { return A(f)->real()->pMethods->xFileSize(A(f)->real(), t); }
  static int Trava(sqlite3_file* f, int l) { return A(f)->real()->pMethods->xLock(A(f)->real(), l); }
  static int Solta(sqlite3_file* f, int l) { return A(f)->real()->pMethods->xUnlock(A(f)->real(), l); }
  static int Reservado(sqlite3_file* f, int* r) { return A(f)->real()->pMethods->xCheckReservedLock(A(f)->real(), r); }
  static int Controle(sqlite3_file* f, int op, void* arg) { return A(f)->real()->pMethods->xFileControl(A(f)->real(), op, arg); }
  static int Setor(sqlite3_file* f) { return A(f)->real()->pMethods->xSectorSize(A(f)->real()); }
  static int Caracteristicas(sqlite3_file* f) { return A(f)->real()->pMethods->xDeviceCharacteristics(A(f)->real()); }
  static constexpr sqlite3_io_methods kMetodos = {1,     &Fecha,      &Le,    &Grava,      &Corta,
                                                  &Sincroniza, &Tamanho, &Trava, &Solta, &Reservado,
                                                  &Controle,   &Setor,   &Caracteristicas};

  QByteArray pasta_, arquivo_;
  qint64 livres_;
  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
};

constexpr auto kSoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kDosOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

class TstCopiaDiaria : public QObject {
  Q_OBJECT

  QTemporaryDir raiz;
  QString programa, copias;
  const QDate hoje{2026, 12, 12};

  // One of the shop's files (its name in any case) made anew, holding
  // `linhas` products.
  void novoBanco(const QString& nome, int linhas) {
    for (const QString& outro : QDir(programa).entryList({nome}, QDir::Files))  // the filter ignores case
      QVERIFY(QFile::remove(QDir(programa).filePath(outro)));
    dao::Database db = dao::CreateDatabase(QDir(programa).filePath(nome));
    db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(50))");
    db.BeginTrans();
    dao::Recordset rs = db.OpenRecordset("Estoque");
    for (int i = 0; i < linhas; ++i) {
      rs.AddNew();
      rs["Produto"] = QStringLiteral("PRODUTO NUMERO %1 DA LOJA").arg(i);
      rs.Update();
    }
    rs.Close();
    db.CommitTrans();
  }
  QString pastaDoDia(int diasAtras) const { return QDir(copias).filePath(TextoDataCopia(hoje.addDays(-diasAtras))); }

  // The installed folder started once (the program's revision marks its
  // files), with a customer entered (`comDados`): a shop at work.
  void IniciaLoja(bool comDados = true) {
    store::DefinePastaPrograma(programa);
    store::PastaDados = programa;
    QVERIFY(store::VerificaVersao().versaoGravada);
    if (comDados)
      dao::OpenDatabase(QDir(programa).filePath("MDBBusiness.mdb")).Execute("INSERT INTO CadPacientes (Nome) VALUES ('MARIA')");
  }

 private slots:
  void init() {
    programa = raiz.filePath("programa");
    copias = raiz.filePath("BackSys");
    QDir(programa).removeRecursively();
    QDir(copias).removeRecursively();
    QDir().mkpath(programa);
    // A shop's folder: a day's copy is whole only with each of its files.
    setup::InstalaPastaPrograma(programa);
  }

  void dateText() { QCOMPARE(TextoDataCopia(QDate(2011, 3, 5)), QStringLiteral("05_03_2011")); }

  void firstStartOfTheDayCopiesAndPrunes() {
    novoBanco("MDBEstoque.mdb", 3);
    novoBanco("MDBAUX.MDB", 1);
    for (int dias : {19, 20, 50, 80, 81}) {
      QDir().mkpath(pastaDoDia(dias));
      QFile f(QDir(pastaDoDia(dias)).filePath("MDBF.mdb"));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // a station is writing while the copy is taken: the copy is consistent
    dao::Database aberto = dao::OpenDatabase(QDir(programa).filePath("MDBEstoque.mdb"));
    aberto.BeginTrans();
    aberto.Execute("DELETE * FROM Estoque");

    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QVERIFY(r.copiou);
    QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
    aberto.Rollback();

    const QDir dia(pastaDoDia(0));
    // (the files the setup delivers with no table hold nothing to copy)
    QCOMPARE(dia.entryList(QDir::Files),
             QStringList({"BD30.mdb", "MDBAUX.MDB", "MDBBusiness.mdb", "MDBEstoque.mdb", "MDBF.mdb", "MDBVendas.mdb"}));
    QCOMPARE(dao::OpenDatabase(dia.filePath("MDBEstoque.mdb")).OpenRecordset("Estoque").RecordCount(), 3);
    for (int dias : {20, 50, 80}) QVERIFY(!QDir(pastaDoDia(dias)).exists());
    for (int dias : {19, 81}) QVERIFY(QDir(pastaDoDia(dias)).exists());

    // a second start on the same day copies nothing
    QVERIFY(!BackupDiarioEm(copias, programa, hoje).copiou);

    // the copies are the owner's alone
    for (const QString& pasta : {copias, dia.path()})
      QCOMPARE(QFileInfo(pasta).permissions() & (kDosOutros | QFileDevice::ExeOwner), QFileDevice::ExeOwner);
    for (const QString& nome : dia.entryList(QDir::Files)) {
      const QFileInfo copia(dia.filePath(nome));
      QCOMPARE(copia.permissions() & (kDosOutros | kSoDono), kSoDono);
    }
  }

  // The day's copy of a shop at work looks into each file once: the
  // judgement of the files the shop lost looks again only at those the copy
  // found with no table, not at every file at every day's first start.
  void theCopyLooksIntoEachFileOnce() {
    DefinePastaPrograma(programa);
    PastaDados = programa;
    QVERIFY(VerificaVersao().versaoGravada);  // its first start
    AberturasSoDeLeitura aberturas;
    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QVERIFY(r.copiou);
    QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
    // (each copy made is opened to be checked: not the shop's files)
    const QStringList daLoja = aberturas.arquivos.filter(QRegularExpression(
        "^" + QRegularExpression::escape(QFileInfo(programa).canonicalFilePath() + "/") + "[^/]+$"));
    QVERIFY2(daLoja.size() <= 8, qPrintable(daLoja.join('\n')));
  }

  // A day cut short counts as not done: the next start copies it whole.
  void aDayCutShortIsCompletedAtTheNextStart_data() {
    QTest::addColumn<bool>("discoCheio");
    QTest::newRow("disk full") << true;
    QTest::newRow("program ended half-way") << false;
  }
  void aDayCutShortIsCompletedAtTheNextStart() {
    QFETCH(bool, discoCheio);
    novoBanco("MDBAux.mdb", 1);
    novoBanco("MDBEstoque.mdb", 3000);
    QDir().mkpath(pastaDoDia(30));
    QDir().mkpath(pastaDoDia(0));
    const QDir dia(pastaDoDia(0));
    if (discoCheio) {
      DiscoCheio disco(copias, 64 * 1024, "MDBEstoque");  // room for a small file only
      const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
      QVERIFY(r.copiou);
      QCOMPARE(r.falhas.size(), 1);
      QVERIFY2(r.falhas.first().contains(QDir::toNativeSeparators(QDir(programa).filePath("MDBEstoque.mdb"))),
               qPrintable(r.falhas.first()));
      QVERIFY2(r.falhas.first().contains("espaço insuficiente no disco"), qPrintable(r.falhas.first()));
      QVERIFY(r.danificados.isEmpty());
      QVERIFY(QDir(pastaDoDia(30)).exists());  // nothing old goes while today's copy is not whole
      QVERIFY(!QFile::exists(dia.filePath("MDBEstoque.mdb")));
    } else {
      // what a copy ended half-way leaves: one file copied, one half-written
      QVERIFY(QFile::copy(QDir(programa).filePath("MDBAux.mdb"), dia.filePath("MDBAux.mdb")));
      QFile metade(dia.filePath("MDBEstoque.mdb.copiando"));
      QVERIFY(metade.open(QIODevice::WriteOnly));
      metade.write(QByteArray(4096, '\0'));
    }

    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QVERIFY(r.copiou);
    QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
    QCOMPARE(dia.entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({".copia_completa", "BD30.mdb", "MDBAux.mdb", "MDBBusiness.mdb", "MDBEstoque.mdb", "MDBF.mdb",
                          "MDBVendas.mdb"}));
    QCOMPARE(dao::OpenDatabase(dia.filePath("MDBEstoque.mdb")).OpenRecordset("Estoque").RecordCount(), 3000);
    QVERIFY(!QDir(pastaDoDia(30)).exists());
    QVERIFY(!BackupDiarioEm(copias, programa, hoje).copiou);
  }

  void emptyFolderOfTodayIsFilledAgain() {
    novoBanco("MDBF.mdb", 1);
    QDir().mkpath(pastaDoDia(0));
    QVERIFY(BackupDiarioEm(copias, programa, hoje).copiou);
    QVERIFY(QFile::exists(QDir(pastaDoDia(0)).filePath("MDBF.mdb")));
  }

  // The lock of the copies: one left by a start that was killed is taken
  // over; one whose owner still copies makes this start skip the copy and
  // say why.
  void aLockWhoseOwnerIsGoneIsTakenOver_data() {
    QTest::addColumn<bool>("donoVivo");
    QTest::newRow("left empty by a killed start") << false;
    QTest::newRow("held by a copy under way") << true;
  }
  void aLockWhoseOwnerIsGoneIsTakenOver() {
    QFETCH(bool, donoVivo);
    novoBanco("MDBF.mdb", 1);
    QVERIFY(QDir().mkpath(copias));
    const QString arquivoTrava = QDir(copias).filePath("copia_diaria.lock");
    QLockFile outra(arquivoTrava);
    if (donoVivo) {
      QVERIFY(outra.tryLock(0));
    } else {
      QFile vazia(arquivoTrava);
      QVERIFY(vazia.open(QIODevice::WriteOnly));
    }
    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QCOMPARE(r.copiou, !donoVivo);
    QCOMPARE(QFile::exists(QDir(pastaDoDia(0)).filePath("MDBF.mdb")), !donoVivo);
    QCOMPARE(r.pulada.isEmpty(), !donoVivo);
    if (donoVivo) {
      QVERIFY2(r.pulada.contains("outra cópia está em andamento"), qPrintable(r.pulada));
      outra.unlock();
      QVERIFY(BackupDiarioEm(copias, programa, hoje).copiou);  // the next start copies
    }
  }

  // A lock that is not a regular file is never opened nor waited on: the
  // copy is left out at once, the lock named.
  void aLockThatIsNotAFileIsNamedAtOnce_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("nome");
    QTest::newRow("FIFO") << "fifo" << "um FIFO (pipe com nome)";
    QTest::newRow("folder") << "pasta" << "uma pasta";
  }
  void aLockThatIsNotAFileIsNamedAtOnce() {
    QFETCH(QString, tipo);
    QFETCH(QString, nome);
    novoBanco("MDBF.mdb", 1);
    QVERIFY(QDir().mkpath(copias));
    const QString arquivoTrava = QDir(copias).filePath("copia_diaria.lock");
    QVERIFY(tipo == "fifo" ? shell::test::MakeFifo(arquivoTrava) : QDir().mkpath(arquivoTrava));
    shell::test::FifoRescue socorro(arquivoTrava);
    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QVERIFY2(!socorro.rescued(), "the daily copy blocked on the FIFO");
    QVERIFY(!r.copiou);
    QCOMPARE(r.pulada, QStringLiteral("A cópia diária dos bancos de dados não foi feita: a trava %1 não é um arquivo "
                                      "comum, é %2. Apague-a para que a cópia volte a ser feita.")
                           .arg(arquivoTrava, nome));
    QVERIFY(!QDir(pastaDoDia(0)).exists());
  }

  // A shop at work (installed, started: the program's revision marks its
  // files) that lost one of its files, missing or emptied, is copied day
  // after day, the date driven: from the day of the loss every day tells
  // the file was not copied, and the copies made before it, which hold it,
  // stay past the days the copies are kept for. A network station's folder
  // (the station's own files, never started) misses none of the server's:
  // its days are whole and the old ones go.
  void aLostFileKeepsTheCopiesThatHoldIt_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("como");  // "falta", "vazio" (no byte), "cabecalho" (the engine's header alone), "link" (to nothing)
    for (const char* arquivo : {"MDBF.mdb", "MDBVendas.mdb"})
      for (const char* como : {"falta", "vazio"}) QTest::addRow("%s %s", arquivo, como) << QString(arquivo) << QString(como);
    for (const char* como : {"vazio", "cabecalho"}) QTest::addRow("BD25.mdb %s", como) << "BD25.mdb" << QString(como);
    QTest::newRow("MDBF.mdb a link to nothing") << "MDBF.mdb" << "link";
    QTest::newRow("a station's folder") << "" << "";
  }
  void aLostFileKeepsTheCopiesThatHoldIt() {
    QFETCH(QString, arquivo);
    QFETCH(QString, como);
    const QDate primeiro = hoje.addDays(-40);
    const int diaDaPerda = 2;
    if (arquivo.isEmpty()) {
      QVERIFY(QDir(programa).removeRecursively());
      setup::InstalaPastaEstacao(programa);
    } else {
      store::DefinePastaPrograma(programa);
      store::PastaDados = programa;
      QVERIFY(store::VerificaVersao().versaoGravada);  // its first start
      dao::Database c = dao::OpenDatabase(QDir(programa).filePath("MDBBusiness.mdb"));
      c.Execute("INSERT INTO CadPacientes (Nome) VALUES ('MARIA')");
    }
    const QString perdido = QDir(programa).filePath(arquivo);
    for (int d = 0; d <= 40; ++d) {
      const QDate dia = primeiro.addDays(d);
      if (d == diaDaPerda && !arquivo.isEmpty()) {
        if (como == "falta") {
          QVERIFY(QFile::remove(perdido));
        } else if (como == "vazio") {
          QVERIFY(QFile::resize(perdido, 0));
        } else if (como == "link") {
          QVERIFY(QFile::remove(perdido));
          QVERIFY(QFile::link(raiz.filePath("em-outro-disco.mdb"), perdido));
        } else {
          QVERIFY(QFile::remove(perdido));
          sqlite3* db = nullptr;
          QCOMPARE(sqlite3_open(QFile::encodeName(perdido).constData(), &db), SQLITE_OK);
          QCOMPARE(sqlite3_exec(db, "PRAGMA user_version = 1; PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
          sqlite3_close(db);
          QVERIFY(QFileInfo(perdido).size() > 0);
          QVERIFY(store::ArquivoSemTabelas(perdido));
        }
      }
      const ResultadoCopia r = BackupDiarioEm(copias, programa, dia);
      QVERIFY(r.copiou);
      const bool perdidoJa = !arquivo.isEmpty() && d >= diaDaPerda;
      if (!perdidoJa) {
        QVERIFY2(r.falhas.isEmpty(), qPrintable(dia.toString() + ": " + r.falhas.join('\n')));
        continue;
      }
      QCOMPARE(r.falhas.size(), 1);
      QVERIFY2(r.falhas.first().startsWith(QStringLiteral("O banco de dados %1 não foi copiado: ").arg(perdido)),
               qPrintable(r.falhas.first()));
      if (como == "link")  // told as what it is
        QVERIFY2(r.falhas.first().contains(QStringLiteral("não foi copiado: ele é só um link para %1, que não existe mais.")
                                               .arg(raiz.filePath("em-outro-disco.mdb"))),
                 qPrintable(r.falhas.first()));
      QVERIFY2(r.falhas.first().endsWith("As cópias dos dias anteriores, que ainda o guardam, ficam na pasta " + copias +
                                         " e são mantidas até que ele seja recolocado."),
               qPrintable(r.falhas.first()));
      QVERIFY(!QFile::exists(QDir(copias).filePath(TextoDataCopia(dia) + "/.copia_completa")));
      // what could be copied was
      QVERIFY(QFile::exists(QDir(copias).filePath(TextoDataCopia(dia) + "/MDBAux.mdb")));
    }
    if (arquivo.isEmpty()) {
      for (int d = 0; d <= 20; ++d) QVERIFY(!QDir(copias).exists(TextoDataCopia(primeiro.addDays(d))));
      QVERIFY(QDir(copias).exists(TextoDataCopia(primeiro.addDays(21))));
      return;
    }
    // The copies made before the loss are all there, holding the file.
    for (int d = 0; d < diaDaPerda; ++d) {
      const QString copia = QDir(copias).filePath(TextoDataCopia(primeiro.addDays(d)) + "/" + arquivo);
      QVERIFY2(QFileInfo(copia).size() > 0, qPrintable(copia));
      QVERIFY2(!dao::OpenDatabase(copia).TableNames().isEmpty(), qPrintable(copia));
    }
  }

  // A day whose copy was made without a file the shop lost is copied once:
  // a later start that day copies nothing again (the start names the file
  // at every start) and the day stays not whole, until the file is put
  // back: then the day is copied whole.
  void aDayWithALostFileIsCopiedOnce() {
    IniciaLoja();
    const QString perdido = QDir(programa).filePath("MDBF.mdb");
    const QString guardado = raiz.filePath("MDBF.guardado");
    QFile::remove(guardado);
    QVERIFY(QFile::rename(perdido, guardado));
    ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QVERIFY(r.copiou);
    QCOMPARE(r.falhas.size(), 1);
    const QDir dia(pastaDoDia(0));
    // the copy made, marked with a moment of its own: a copy made again shows
    const QDateTime marcada = QFileInfo(dia.filePath("MDBAux.mdb")).lastModified().addSecs(-3600);
    {
      QFile copia(dia.filePath("MDBAux.mdb"));
      QVERIFY(copia.open(QIODevice::ReadOnly));
      QVERIFY(copia.setFileTime(marcada, QFileDevice::FileModificationTime));
    }

    for (int vez = 0; vez < 2; ++vez) {
      r = BackupDiarioEm(copias, programa, hoje);
      QVERIFY(!r.copiou);
      QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
      QVERIFY(!QFile::exists(dia.filePath(".copia_completa")));
      QCOMPARE(QFileInfo(dia.filePath("MDBAux.mdb")).lastModified(), marcada);  // not copied again
    }

    QVERIFY(QFile::rename(guardado, perdido));
    r = BackupDiarioEm(copias, programa, hoje);
    QVERIFY(r.copiou);
    QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
    QVERIFY(QFile::exists(dia.filePath(".copia_completa")));
    QVERIFY(QFile::exists(dia.filePath("MDBF.mdb")));
    QVERIFY(!BackupDiarioEm(copias, programa, hoje).copiou);
  }

  // Something else under the name of the copies' own marks (a FIFO, a link
  // to a device): the day with a lost file and the whole day after it end.
  void aMarkThatIsNotAFileHoldsNothingUp_data() {
    QTest::addColumn<QString>("tipo");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "link";
  }
  void aMarkThatIsNotAFileHoldsNothingUp() {
    QFETCH(QString, tipo);
    IniciaLoja();
    QVERIFY(QDir().mkpath(copias));
    const QString marca = QDir(copias).filePath(".limpeza_adiada");
    QVERIFY(tipo == "fifo" ? shell::test::MakeFifo(marca) : QFile::link("/dev/zero", marca));
    shell::test::FifoRescue socorro(marca);
    const QString perdido = QDir(programa).filePath("MDBF.mdb");
    const QString guardado = raiz.filePath("MDBF.guardado");
    QFile::remove(guardado);
    QVERIFY(QFile::rename(perdido, guardado));
    ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QVERIFY(r.copiou);
    QCOMPARE(r.falhas.size(), 1);
    QVERIFY(QFile::rename(guardado, perdido));
    r = BackupDiarioEm(copias, programa, hoje.addDays(1));
    QVERIFY(r.copiou);
    QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
    QVERIFY2(!socorro.rescued(), "the daily copy blocked on the FIFO");
  }

  // A loss longer than the days copies are kept for: while it lasts every
  // copy stays; once the file is back and a day is whole, every copy that
  // passed through those days goes, those older than 80 days too.
  void aLossLongerThanTheKeptDaysIsPrunedOnceOver() {
    IniciaLoja();
    const QString perdido = QDir(programa).filePath("MDBVendas.mdb");
    const QString guardado = raiz.filePath("MDBVendas.guardado");
    QFile::remove(guardado);
    const QDate primeiro = hoje.addDays(-110);
    const int perda = 2, volta = 105;
    for (int d = 0; d <= 110; ++d) {
      if (d == perda) QVERIFY(QFile::rename(perdido, guardado));
      if (d == volta) QVERIFY(QFile::rename(guardado, perdido));
      const ResultadoCopia r = BackupDiarioEm(copias, programa, primeiro.addDays(d));
      QVERIFY(r.copiou);
      QCOMPARE(r.falhas.isEmpty(), d < perda || d >= volta);
      if (d == volta - 1)  // every copy kept while the file was lost
        for (int k = 0; k < d; ++k) QVERIFY2(QDir(copias).exists(TextoDataCopia(primeiro.addDays(k))), qPrintable(QString::number(k)));
    }
    for (int d = 0; d <= 110; ++d)
      QVERIFY2(QDir(copias).exists(TextoDataCopia(primeiro.addDays(d))) == (d > 110 - 20),
               qPrintable(primeiro.addDays(d).toString()));
  }

  // A file the shop lost, remade by a setup where the program ran (its
  // only data stood in it: a supplier, a sale), makes the copies whole
  // again: the copy that last held its data stays, past the days copies
  // are kept for, until a file holding data is put back in its place.
  void aRemadeFileKeepsTheShopsLastCopyOfIt_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("dado");
    QTest::newRow("a supplier in BD25.mdb") << "BD25.mdb" << "INSERT INTO CadFornecedor (Nome) VALUES ('FORNECEDOR')";
    QTest::newRow("a sale in MDBEstoque.mdb") << "MDBEstoque.mdb" << "INSERT INTO Vendas (Produto, Valor) VALUES ('CAMISA', 10)";
    QTest::newRow("a register in MDBF.mdb") << "MDBF.mdb" << "INSERT INTO Cx (Nome, Fechou) VALUES ('ANA', 0)";
  }
  void aRemadeFileKeepsTheShopsLastCopyOfIt() {
    QFETCH(QString, arquivo);
    QFETCH(QString, dado);
    IniciaLoja(false);
    const QString caminho = QDir(programa).filePath(arquivo);
    dao::OpenDatabase(caminho).Execute(dado);
    const QDate primeiro = hoje.addDays(-70);
    const int perda = 4, volta = 66;
    for (int d = 0; d <= 68; ++d) {
      if (d == perda) {
        QVERIFY(QFile::remove(caminho));
        // made again by a setup that sees none of these copies (those of
        // another account's, or a setup run before they were made)
        const shell::ScopedFixedFolders outraConta(raiz.filePath("outra-conta"));
        const setup::Instalacao feita = setup::InstalaPastaDoServidor(programa);
        QCOMPARE(feita.faltavam, QStringList{caminho});
        QVERIFY(!store::ArquivosParaCopiar(programa).perdidos.size());
      }
      if (d == volta) {  // the user puts back the copy that holds it
        QVERIFY(QFile::remove(caminho));
        QVERIFY(QFile::copy(QDir(copias).filePath(TextoDataCopia(primeiro.addDays(perda - 1)) + "/" + arquivo), caminho));
        QVERIFY(QFile::setPermissions(caminho, kSoDono));
      }
      const ResultadoCopia r = BackupDiarioEm(copias, programa, primeiro.addDays(d));
      QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
      const QString ultima = QDir(copias).filePath(TextoDataCopia(primeiro.addDays(perda - 1)) + "/" + arquivo);
      if (d < perda - 1) continue;
      if (d < volta) {
        QVERIFY2(QFile::exists(ultima), qPrintable(primeiro.addDays(d).toString()));
        QCOMPARE(store::ConteudoDoArquivo(ultima, *store::BancoDoNome(arquivo)), store::Conteudo::Dados);
      } else {
        QVERIFY2(!QFile::exists(ultima), qPrintable(primeiro.addDays(d).toString()));  // held again, pruning resumes
      }
    }
    // the copies of the other days went as they always do
    QVERIFY(!QDir(copias).exists(TextoDataCopia(primeiro.addDays(perda - 2))));
    QVERIFY(!QDir(copias).exists(TextoDataCopia(primeiro.addDays(perda + 1))));
  }

  void aFailedCopyKeepsTheOldCopies() {
    novoBanco("MDBF.mdb", 1);
    QFile lixo(QDir(programa).filePath("BD25.mdb"));  // not a database: its copy fails
    QVERIFY(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(2048, 'x'));
    lixo.close();
    QDir().mkpath(pastaDoDia(30));
    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QCOMPARE(r.falhas.size(), 1);
    QVERIFY(r.falhas.first().contains(QDir::toNativeSeparators(lixo.fileName())));
    QCOMPARE(r.danificados, QStringList{lixo.fileName()});
    QVERIFY(QDir(pastaDoDia(30)).exists());
    QVERIFY(QFile::exists(QDir(pastaDoDia(0)).filePath("MDBF.mdb")));
    QVERIFY(!QFile::exists(QDir(pastaDoDia(0)).filePath("BD25.mdb")));
  }

  // A file with a damaged page copies page by page all the same: its copy
  // is checked, told at once in plain words and never put where a sound
  // copy of it lies; the day stays incomplete, so no older copy goes.
  void aDamagedFileIsToldAndItsCopyNeverPassesForSound() {
    novoBanco("MDBEstoque.mdb", 2000);
    const QString estoque = QDir(programa).filePath("MDBEstoque.mdb");
    QVERIFY(BackupDiarioEm(copias, programa, hoje.addDays(-1)).falhas.isEmpty());
    QDir().mkpath(pastaDoDia(30));
    const QString ontem = QDir(pastaDoDia(1)).filePath("MDBEstoque.mdb");
    QFile f(estoque);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(f.size() / 2 / 4096 * 4096));
    f.write(QByteArray(4096, '\x7f'));
    f.close();

    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QCOMPARE(r.danificados, QStringList{estoque});
    QCOMPARE(r.falhas.size(), 1);
    QVERIFY2(r.falhas.first().contains(QDir::toNativeSeparators(estoque)) && r.falhas.first().contains("danificado") &&
                 !r.falhas.first().contains("***") && !r.falhas.first().contains("database"),
             qPrintable(r.falhas.first()));
    QVERIFY(!QFile::exists(QDir(pastaDoDia(0)).filePath("MDBEstoque.mdb")));
    QVERIFY(!QFile::exists(QDir(pastaDoDia(0)).filePath(".copia_completa")));
    QCOMPARE(dao::CheckDatabase(ontem), QStringLiteral("ok"));
    QVERIFY(QDir(pastaDoDia(30)).exists());
    QVERIFY(QFile::exists(estoque + ".consertar"));
  }
};

QTEST_GUILESS_MAIN(TstCopiaDiaria)
#include "tst_copiadiaria.moc"
