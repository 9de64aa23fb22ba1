#include <QDir>
#include <QFile>
#include <QProcess>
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
  static bool killedMidWrite(const QString& path) {
    QProcess worker;
    worker.start(QCoreApplication::applicationDirPath() + "/dao_journal_worker", {path, "300"});
    if (!worker.waitForFinished(120000) || worker.exitStatus() != QProcess::CrashExit) {
      qWarning() << "the worker was not killed:" << worker.exitCode() << worker.readAllStandardError();
      return false;
    }
    return QFileInfo(path + "-journal").size() > 0;
  }
  // The station died a while before the copy is put back (a shop notices,
  // finds its backup): the journal was last written a minute ago.
  static bool aWhileAgo(const QString& journal) {
    QFile f(journal);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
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
};

QTEST_GUILESS_MAIN(TstJournal)
#include "tst_journal.moc"
