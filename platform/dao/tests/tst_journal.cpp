#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <QtTest>

#include "Fixture.h"
#include "platform/dao/Backup.h"
#include "platform/dao/Journal.h"

// The journal a station killed in the middle of a write leaves beside a
// file: rolled back into the file it was written for, and set aside when
// the file was put back from a copy since.
class TstJournal : public QObject {
  Q_OBJECT

  // The rows of T, read by the first opening of the file: its own, or its
  // attaching to another file (the engine rolls a journal back either way).
  static QStringList names(const QString& path, bool attached = false) {
    DbFixture other(QStringLiteral("Outro.mdb"));
    dao::Database db = attached ? other.open() : dao::OpenDatabase(path);
    if (attached) db.Attach(path);
    QStringList n;
    for (dao::Recordset rs = db.OpenRecordset(attached ? "SELECT Nome FROM Teste.T ORDER BY Cod" : "SELECT Nome FROM T ORDER BY Cod");
         !rs.Eof(); rs.MoveNext())
      n << rs["Nome"].toString();
    return n;
  }
  static void openedOrAttached() {
    QTest::addColumn<bool>("attached");
    QTest::newRow("opened") << false;
    QTest::newRow("attached") << true;
  }
  static void add(const QString& path, const QStringList& rows) {
    dao::Database db = dao::OpenDatabase(path);
    for (const QString& r : rows) db.Execute("INSERT INTO T (Nome) VALUES (?)", {dao::Value(r)});
  }
  static QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The station's write, cut: its journal is left beside the file, and the
  // file holds part of the write.
  static bool killedMidWrite(const QString& path, const QString& rows = QStringLiteral("300")) {
    QProcess worker;
    worker.start(QCoreApplication::applicationDirPath() + "/dao_journal_worker", {path, rows});
    if (!worker.waitForFinished(120000) || worker.exitStatus() != QProcess::CrashExit) {
      qWarning() << "the worker was not killed:" << worker.exitCode() << worker.readAllStandardError();
      return false;
    }
    return QFileInfo(path + "-journal").size() > 0;
  }
  // The station died a while before the copy is put back (a shop notices,
  // finds its backup): the journal was last written a minute ago.
  static bool aWhileAgo(const QString& journal, int seconds = 60) {
    QFile f(journal);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
  }
  // A file of rows A, B and C.
  static void shop(const DbFixture& f) {
    f.open().Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(255))");
    add(f.path, {"A", "B", "C"});
  }
  static bool run(const QString& program, const QStringList& args, const QString& in = {}) {
    QProcess p;
    if (!in.isEmpty()) p.setWorkingDirectory(in);
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // The name of a super-journal appended to a journal as a commit over
  // several files writes it there.
  static bool namesSuperJournal(const QString& journal, const QByteArray& super) {
    QFile f(journal);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(f.size())) return false;
    const auto be32 = [](quint32 v) {
      QByteArray b(4, '\0');
      qToBigEndian(v, b.data());
      return b;
    };
    quint32 checksum = 0;
    for (char c : super) checksum += quint32(qint32(static_cast<signed char>(c)));
    const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return f.write(be32(0x40000000 / 4096 + 1) + super + be32(quint32(super.size())) + be32(checksum) + magic) > 0;
  }

 private slots:
  void init() { dao::TakeSetAsideJournals(); }

  // A crash's journal is what keeps the file whole: the engine copies the
  // pages back, whoever opens the file (here opening it, or attaching it
  // to another), and nothing is set aside.
  void aCrashsJournalIsRolledBack_data() { openedOrAttached(); }
  void aCrashsJournalIsRolledBack() {
    QFETCH(bool, attached);
    DbFixture f;
    f.open().Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(255))");
    add(f.path, {"A", "B", "C"});
    QVERIFY(killedMidWrite(f.path));
    QCOMPARE(names(f.path, attached), (QStringList{"A", "B", "C"}));
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
    QVERIFY(!QFile::exists(f.path + "-journal"));
    QCOMPARE(QDir(f.dir.path()).entryList({"*antigo*"}), QStringList());
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // A copy of the file put back after the crash (a backup unzipped in its
  // place, the file it replaced moved aside), the journal left: its pages
  // are of the later file and are not copied into the copy, which stays as
  // it was. The journal is kept under a name of its own, never lost, and
  // the program is told; a second one is kept beside the first.
  void aJournalOlderThanTheFilePutBackIsSetAside_data() { openedOrAttached(); }
  void aJournalOlderThanTheFilePutBackIsSetAside() {
    QFETCH(bool, attached);
    DbFixture f;
    f.open().Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(255))");
    add(f.path, {"A", "B", "C"});
    const QString backup = f.dir.filePath("BackUp.mdb");
    QVERIFY(QFile::copy(f.path, backup));
    for (int vez = 1; vez <= 2; ++vez) {
      add(f.path, {"D", "E"});  // two sales after the backup
      QVERIFY(killedMidWrite(f.path));
      QVERIFY(aWhileAgo(f.path + "-journal"));
      const QByteArray journal = bytesOf(f.path + "-journal");
      QVERIFY(QFile::rename(f.path, f.dir.filePath(QStringLiteral("posto-de-lado-%1.mdb").arg(vez))));
      QVERIFY(QFile::copy(backup, f.path));

      QCOMPARE(names(f.path, attached), (QStringList{"A", "B", "C"}));
      QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
      QCOMPARE(bytesOf(f.path), bytesOf(backup));
      QVERIFY(!QFile::exists(f.path + "-journal"));
      const QString kept = f.path + (vez == 1 ? "-journal.antigo" : "-journal.antigo.2");
      QCOMPARE(bytesOf(kept), journal);
      const QList<dao::SetAsideJournal> told = dao::TakeSetAsideJournals();
      QCOMPARE(told.size(), 1);
      QCOMPARE(told[0].database, f.path);
      QCOMPARE(told[0].kept, kept);
    }
  }

  // A crash's journal goes with its file wherever the folder is copied as
  // people copy it, with the files' times kept: it is the file's own and is
  // rolled back, and nothing is set aside nor told.
  void aCrashsJournalIsTheFilesOwnWhereverTheFolderWasCopied_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cp -a") << "cp";
    QTest::newRow("a copy keeping the times") << "times";
    QTest::newRow("zip, then unzip") << "zip";
  }
  void aCrashsJournalIsTheFilesOwnWhereverTheFolderWasCopied() {
    QFETCH(QString, how);
    QTemporaryDir from, to;
    DbFixture f;
    shop(f);
    QVERIFY(killedMidWrite(f.path, "3000"));
    QVERIFY(aWhileAgo(f.path + "-journal"));  // the crash came a while before the move
    const QStringList files{"Teste.mdb", "Teste.mdb-journal"};
    const QString copied = to.filePath("loja");
    if (how == "cp") {
      QVERIFY(run("cp", {"-a", f.dir.path(), copied}));
    } else if (how == "times") {
      QVERIFY(QDir().mkpath(copied));
      for (const QString& name : files) {
        QVERIFY(QFile::copy(f.dir.filePath(name), copied + "/" + name));
        QFile c(copied + "/" + name);
        QVERIFY(c.open(QIODevice::ReadWrite));
        QVERIFY(c.setFileTime(QFileInfo(f.dir.filePath(name)).lastModified(), QFileDevice::FileModificationTime));
      }
    } else {
      QVERIFY(run("zip", QStringList{"-q", from.filePath("loja.zip")} + files, f.dir.path()));
      QVERIFY(QDir().mkpath(copied));
      QVERIFY(run("unzip", {"-q", from.filePath("loja.zip"), "-d", copied}));
    }
    const QString path = copied + "/Teste.mdb";
    QVERIFY(QFileInfo(path + "-journal").lastModified() < QFileInfo(path).birthTime() || !QFileInfo(path).birthTime().isValid());
    QCOMPARE(names(path), (QStringList{"A", "B", "C"}));
    QCOMPARE(dao::CheckDatabase(path), QStringLiteral("ok"));
    QCOMPARE(QDir(copied).entryList({"*antigo*"}), QStringList());
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // An older copy of the file moved into its place on the same disk keeps
  // the time it was made, from before the cut write: the later file's
  // journal is still set aside, never copied into it.
  void aJournalOfALaterStateIsSetAsideFromAnOlderCopyMovedIn() {
    DbFixture f;
    shop(f);
    const QString backup = f.dir.filePath("BackUp.mdb");
    QVERIFY(QFile::copy(f.path, backup));
    const QByteArray before = bytesOf(backup);
    add(f.path, {"D", "E"});
    QVERIFY(killedMidWrite(f.path));
    QVERIFY(QFile::rename(f.path, f.dir.filePath("posto-de-lado.mdb")));
    QVERIFY(QFile::rename(backup, f.path));
    QCOMPARE(names(f.path), (QStringList{"A", "B", "C"}));
    QCOMPARE(bytesOf(f.path), before);
    QVERIFY(QFile::exists(f.path + "-journal.antigo"));
    QCOMPARE(dao::TakeSetAsideJournals().size(), 1);
  }

  // A station writing now, whose clock runs an hour behind (on a share
  // where each computer sets the times): its journal is its write's own,
  // and stays where the engine finds it when that station dies.
  void theJournalOfAStationWritingNowIsNeverMoved() {
    DbFixture f;
    shop(f);
    QProcess writer;
    writer.start(QCoreApplication::applicationDirPath() + "/dao_journal_worker", {"--espera", f.path, "300"});
    QVERIFY(writer.waitForReadyRead(120000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("meio"));
    QVERIFY(aWhileAgo(f.path + "-journal", 3600));
    QCOMPARE(dao::SetAsideStaleJournal(f.path), QString());
    QVERIFY(QFile::exists(f.path + "-journal"));
    writer.write("\n");
    QVERIFY(writer.waitForFinished(120000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    QCOMPARE(names(f.path), (QStringList{"A", "B", "C"}));
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // The journal of a commit over several files that was done (its
  // super-journal gone), beside a backup put back: the engine copies
  // nothing from it, so it is no cut write to tell of.
  void aJournalOfADoneCommitIsNotToldOf() {
    DbFixture f;
    shop(f);
    const QString backup = f.dir.filePath("BackUp.mdb");
    QVERIFY(QFile::copy(f.path, backup));
    add(f.path, {"D", "E"});
    QVERIFY(killedMidWrite(f.path));
    QVERIFY(namesSuperJournal(f.path + "-journal", QFile::encodeName(f.path + "-mj0A1B2C93D")));
    QVERIFY(aWhileAgo(f.path + "-journal"));
    QVERIFY(!dao::JournalRollsBack(f.path + "-journal"));
    QVERIFY(QFile::rename(f.path, f.dir.filePath("posto-de-lado.mdb")));
    QVERIFY(QFile::copy(backup, f.path));
    QCOMPARE(names(f.path), (QStringList{"A", "B", "C"}));
    QCOMPARE(bytesOf(f.path), bytesOf(backup));
    QCOMPARE(QDir(f.dir.path()).entryList({"*antigo*"}), QStringList());
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // Super-journals a commit over several files left when its station was
  // killed: the opening of the file removes those that no journal names
  // and whose commit is surely over; the others stay.
  void anOrphanSuperJournalGoesAtTheOpening_data() {
    QTest::addColumn<QString>("case_");
    QTest::addColumn<bool>("removed");
    QTest::newRow("no journal names it") << "orfao" << true;
    QTest::newRow("a journal names it") << "nomeado" << false;
    QTest::newRow("its files are being written") << "gravando" << false;
    QTest::newRow("its list not written yet, its file being written") << "vazio" << false;
  }
  void anOrphanSuperJournalGoesAtTheOpening() {
    QFETCH(QString, case_);
    QFETCH(bool, removed);
    DbFixture f;
    shop(f);
    const QString otherHere = f.dir.filePath("Outro.mdb");
    dao::CreateDatabase(otherHere).Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(255))");
    // A station in the middle of that commit holds both files' locks
    // (taken before it makes its super-journal).
    dao::Database writing, writingOther;
    const bool live = case_ == "gravando" || case_ == "vazio";
    if (live) {
      writing = f.open();
      writing.BeginTrans();
      writingOther = dao::OpenDatabase(otherHere);
      writingOther.BeginTrans();
    }
    const QString super = f.path + "-mj0A1B2C93D";
    {
      QFile s(super);
      QVERIFY(s.open(QIODevice::WriteOnly));
      if (case_ != "vazio")
        s.write(QFile::encodeName(f.path + "-journal") + '\0' + QFile::encodeName(otherHere + "-journal") + '\0');
    }
    if (case_ == "nomeado") {
      QFile j(otherHere + "-journal");
      QVERIFY(j.open(QIODevice::WriteOnly));
      j.write(QByteArray(512, '\0') + QFile::encodeName(super) + '\0');
    }
    if (live) QCOMPARE(dao::RemoveOrphanSuperJournals(f.path), QStringList());
    else dao::OpenDatabase(f.path).Close();
    QCOMPARE(!QFile::exists(super), removed);
    if (writing.isOpen()) writing.Rollback();
    if (writingOther.isOpen()) writingOther.Rollback();
  }
};

QTEST_GUILESS_MAIN(TstJournal)
#include "tst_journal.moc"
