#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

#include "Fixture.h"
#include "platform/dao/Backup.h"
#include "platform/dao/Hooks.h"
#include "platform/dao/Journal.h"

// The journal a station killed in the middle of a write leaves beside a
// file: rolled back into the file it was written for, and set aside when
// the file was put back from a copy since.
class TstJournal : public QObject {
  Q_OBJECT

  // Another station started while the judgement of a journal holds its
  // file, and the first thing it says.
  static inline QProcess* beside = nullptr;
  static inline QStringList besideArgs;
  static inline QByteArray besideFirst;
  static void startBeside(const QString&) {
    beside->start(QCoreApplication::applicationDirPath() + "/dao_beside_worker", besideArgs);
    if (beside->waitForReadyRead(120000)) besideFirst = beside->readLine().trimmed();
  }

  // A shop's folder of two files, each with rows A, B and C in T.
  static QString twoFiles(const QString& folder) {
    QDir().mkpath(folder);
    for (const char* name : {"MDBEstoque.mdb", "MDBF.mdb"}) {
      const QString path = folder + "/" + name;
      dao::CreateDatabase(path).Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(255))");
      add(path, {"A", "B", "C"});
    }
    return folder;
  }
  static int rowsOf(const QString& path) {
    dao::Database db = dao::OpenDatabase(path);
    return db.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt();
  }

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
  static bool replaceFile(const QString& with, const QString& path) {
    return std::rename(QFile::encodeName(with).constData(), QFile::encodeName(path).constData()) == 0;
  }
  // A commit of 20 rows over the two files of a shop's folder, killed by
  // a station reaching the folder at `share` (at its own path when empty)
  // just before it removes its super-journal: both journals and the
  // super-journal are written and synced, and removing the super-journal is
  // all that is left to make the commit done. The folder is `loja` under
  // the folder returned.
  static inline int commitPoint = 0;  // the step found, once found
  static std::unique_ptr<QTemporaryDir> killedAtTheCommitPoint(const QString& share = {}) {
    const QString worker = QCoreApplication::applicationDirPath() + "/dao_commit_worker";
    const auto whole = [](std::unique_ptr<QTemporaryDir> base) {
      const QDir folder(base->filePath("loja"));
      const bool ready = folder.entryList({"*-mj*"}, QDir::Files | QDir::Hidden).size() == 1 &&
                         folder.entryList({"*-journal"}, QDir::Files | QDir::Hidden).size() == 2;
      return ready ? std::move(base) : nullptr;
    };
    // The step is the same by whatever path the station reaches the
    // folder: it is looked for once, killing the commit at each step until
    // the super-journal is gone, and then known.
    std::unique_ptr<QTemporaryDir> before;
    for (int step = std::max(commitPoint, 1); step < 1000; ++step) {
      auto base = std::make_unique<QTemporaryDir>();
      const QString folder = twoFiles(base->filePath("loja"));
      QStringList args{folder + "/MDBEstoque.mdb", folder + "/MDBF.mdb", "20", QString::number(step)};
      if (!share.isEmpty()) args << share;
      QProcess p;
      p.start(worker, args);
      if (!p.waitForFinished(120000) || p.exitStatus() == QProcess::NormalExit) return nullptr;
      if (commitPoint) return whole(std::move(base));
      if (QDir(folder).entryList({"*-mj*"}, QDir::Files | QDir::Hidden).isEmpty() && before) {
        // Killed past the removal: the step before was the removal itself.
        commitPoint = step - 1;
        return whole(std::move(before));
      }
      before = std::move(base);
    }
    return nullptr;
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

  // A journal as another program writes it, without this program's count
  // of commits in its header, its copy of the file's first page counting
  // `more` commits more than the file had when the write began (another
  // state's journal, when `more` is above 1): the same size and header.
  static QByteArray unstampedJournal(QByteArray j, quint32 more = 0) {
    const auto be32 = [&j](qint64 at) { return qFromBigEndian<quint32>(j.constData() + at); };
    j.replace(28, 8, QByteArray(8, '\0'));
    const qint64 sector = be32(20), record = 8 + qint64(be32(24));
    for (qint64 at = 0; at + 28 <= j.size() && j.mid(at, 4) == QByteArray("\xd9\xd5\x05\xf9", 4);) {
      qint64 n = be32(at + 8), r = at + sector;
      if (n == 0xffffffffLL) n = (j.size() - r) / record;
      for (; n > 0 && r + record <= j.size(); --n, r += record)
        if (be32(r) == 1) {
          qToBigEndian(be32(r + 4 + 24) + more, j.data() + r + 4 + 24);
          quint32 checksum = be32(at + 12);  // the record's checksum, as the engine sums it
          for (qint64 k = record - 8 - 200; k > 0; k -= 200) checksum += quint8(j[r + 4 + k]);
          qToBigEndian(checksum, j.data() + r + record - 4);
          return j;
        }
      at = (r + sector - 1) / sector * sector;
    }
    return {};
  }
  static bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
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

  // While one station decides whether the journal a dead station left is
  // the file's own, no other station reads the file: it waits, as it waits
  // while the engine itself rolls a journal back, and then reads the file
  // without the dead write; its own write keeps nothing of it. Another
  // program over the file and this program's opening alike.
  void anotherStationWaitsWhileACrashsJournalIsJudged_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the engine alone") << "sqlite";
    QTest::newRow("this program's opening") << "programa";
  }
  void anotherStationWaitsWhileACrashsJournalIsJudged() {
    QFETCH(QString, how);
    DbFixture f;
    shop(f);
    QVERIFY(killedMidWrite(f.path, "3000"));
    QProcess other;
    beside = &other;
    besideArgs = {how, f.path};
    besideFirst.clear();
    dao::JournalJudgementHook = startBeside;
    const QStringList judged = names(f.path);
    dao::JournalJudgementHook = nullptr;
    QVERIFY(other.waitForFinished(120000));
    const QByteArray rest = other.readAll();
    QCOMPARE(other.exitCode(), 0);
    QCOMPARE(besideFirst, QByteArray("esperando"));
    QVERIFY2(rest.contains("lido 3\n") && rest.contains("gravado"), rest.constData());
    QVERIFY(judged == (QStringList{"A", "B", "C"}) || judged == (QStringList{"A", "B", "C", "DEPOIS"}));
    QCOMPARE(names(f.path), (QStringList{"A", "B", "C", "DEPOIS"}));
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // A journal the engine passes over (a write cut before its header was
  // written: the engine leaves it until the file's next write) beside a
  // file another station is reading: the opening neither waits for that
  // station nor changes anything.
  void aJournalTheEnginePassesOverWaitsForNoReader() {
    DbFixture f;
    shop(f);
    {
      QFile j(f.path + "-journal");
      QVERIFY(j.open(QIODevice::WriteOnly));
      j.write(QByteArray(4096, '\0'));
    }
    dao::Database reader = f.open();
    QCOMPARE(sqlite3_exec(reader.handle(), "BEGIN; SELECT count(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
    static bool waited;
    waited = false;
    dao::LockWaitHook = [] { waited = true; };
    const QStringList n = names(f.path);
    dao::LockWaitHook = nullptr;
    sqlite3_exec(reader.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(n, (QStringList{"A", "B", "C"}));
    QVERIFY(!waited);
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // A write made over a new connection while an older one still has the
  // file that a repair replaced since: its journal tells the count of the
  // file it was made on, so a crash in it is rolled back, not set aside.
  void aWriteBesideAConnectionToAReplacedFileIsRolledBack() {
    DbFixture f;
    shop(f);
    add(f.path, {"D", "E", "F", "G", "H"});
    QProcess writer;
    writer.start(QCoreApplication::applicationDirPath() + "/dao_journal_worker", {"--substituido", f.path, "3000"});
    QVERIFY(writer.waitForReadyRead(120000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("aberto"));
    // The rebuilt file counts its commits anew.
    const QString rebuilt = f.dir.filePath("refeito.mdb");
    {
      dao::Database db = f.open();
      QCOMPARE(sqlite3_exec(db.handle(), QByteArray("VACUUM INTO '" + QFile::encodeName(rebuilt) + "'").constData(), nullptr,
                            nullptr, nullptr),
               SQLITE_OK);
    }
    QVERIFY(replaceFile(rebuilt, f.path));
    writer.write("\n");
    QVERIFY(writer.waitForFinished(120000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo(f.path + "-journal").size() > 0);
    QCOMPARE(names(f.path), (QStringList{"A", "B", "C", "D", "E", "F", "G", "H"}));
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
    QCOMPARE(QDir(f.dir.path()).entryList({"*antigo*"}), QStringList());
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // A commit over two files cut at each of its steps, the shop's folder
  // then moved or copied as people do it: both files hold the write or
  // neither does, none is damaged, and no super-journal stays behind,
  // wherever the folder went and whichever copy is opened first. (A journal
  // cut before its header was written holds nothing, and the engine leaves
  // it until the file's next write.)
  void aCommitOverTwoFilesEndsWholeWhereverTheFolderWent_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("moved on the same disk") << "mv";
    QTest::newRow("moved to another disk") << "disco";
    QTest::newRow("moved file by file") << "arquivos";
    QTest::newRow("copied, the original opened first") << "copia";
    QTest::newRow("copied, the copy opened first") << "copia-antes";
  }
  void aCommitOverTwoFilesEndsWholeWhereverTheFolderWent() {
    QFETCH(QString, how);
    const QString worker = QCoreApplication::applicationDirPath() + "/dao_commit_worker";
    int steps = 0;
    for (int step = 1;; ++step) {
      QTemporaryDir base;
      const QString folder = twoFiles(base.filePath("loja"));
      QProcess p;
      p.start(worker, {folder + "/MDBEstoque.mdb", folder + "/MDBF.mdb", "20", QString::number(step)});
      QVERIFY(p.waitForFinished(120000));
      if (p.exitStatus() == QProcess::NormalExit) {
        QCOMPARE(p.readAll().trimmed(), QByteArray("feito"));
        break;
      }
      ++steps;
      const QString moved = base.filePath("nova");
      QStringList opened;  // in the order they are opened
      if (how == "mv") {
        QVERIFY(QDir().rename(folder, moved));
        opened << moved;
      } else if (how == "disco" || how == "arquivos") {
        QVERIFY(QDir().mkpath(moved));
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
          QVERIFY(how == "disco" ? QFile::copy(folder + "/" + name, moved + "/" + name)
                                 : QFile::rename(folder + "/" + name, moved + "/" + name));
        QVERIFY(QDir(folder).removeRecursively());
        opened << moved;
      } else {
        QVERIFY(run("cp", {"-a", folder, moved}));
        opened = how == "copia" ? QStringList{folder, moved} : QStringList{moved, folder};
      }
      for (const QString& at : opened) {
        const QString where = QStringLiteral("step %1, %2").arg(step).arg(at == folder ? "original" : "moved/copy");
        const int f = rowsOf(at + "/MDBF.mdb"), e = rowsOf(at + "/MDBEstoque.mdb");
        QVERIFY2((e == 3 || e == 23) && e == f, qPrintable(QStringLiteral("%1: %2 and %3 rows").arg(where).arg(e).arg(f)));
        for (const char* name : {"MDBEstoque.mdb", "MDBF.mdb"})
          QVERIFY2(dao::CheckDatabase(at + "/" + name) == "ok", qPrintable(where));
      }
      for (const QString& at : opened)
        QVERIFY2(QDir(at).entryList({"*-mj*"}, QDir::Files | QDir::Hidden).isEmpty(),
                 qPrintable(QStringLiteral("step %1: %2").arg(step).arg(QDir(at).entryList(QDir::Files).join(' '))));
    }
    QVERIFY(steps > 5);
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // A commit over two files cut at each of its steps by a station that
  // reaches the shop by another path (a share mounted where this station
  // cannot follow), while this station keeps both files open from before
  // the crash, as every window keeps its connection: its next read meets
  // the journals through the engine alone, in the order it reads the
  // files. Both files end with the write or without it, and the dead
  // commit's super-journal does not stay.
  void aStationOpenAtAnotherPathKeepsNoHalfCommit_data() {
    QTest::addColumn<QString>("reads");
    QTest::newRow("MDBEstoque first") << "SELECT count(*) AS n FROM T";
    QTest::newRow("MDBF first") << "SELECT count(*) AS n FROM MDBF.T";
    QTest::newRow("both at once") << "SELECT (SELECT count(*) FROM T) + (SELECT count(*) FROM MDBF.T) AS n";
  }
  void aStationOpenAtAnotherPathKeepsNoHalfCommit() {
    QFETCH(QString, reads);
    const QString worker = QCoreApplication::applicationDirPath() + "/dao_commit_worker";
    int steps = 0;
    for (int step = 1;; ++step) {
      QTemporaryDir base;
      const QString folder = twoFiles(base.filePath("loja"));
      dao::Database open = dao::OpenDatabase(folder + "/MDBEstoque.mdb");
      open.Attach(folder + "/MDBF.mdb");
      QCOMPARE(open.OpenRecordset(reads)["n"].toInt() % 3, 0);
      QProcess p;
      p.start(worker, {folder + "/MDBEstoque.mdb", folder + "/MDBF.mdb", "20", QString::number(step),
                       base.filePath("compartilhamento")});
      QVERIFY(p.waitForFinished(120000));
      if (p.exitStatus() == QProcess::NormalExit) {
        QCOMPARE(p.readAll().trimmed(), QByteArray("feito"));
        break;
      }
      ++steps;
      const QString where = QStringLiteral("step %1").arg(step);
      open.OpenRecordset(reads);
      const int e = open.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt();
      const int f = open.OpenRecordset("SELECT count(*) AS n FROM MDBF.T")["n"].toInt();
      open.Close();
      QVERIFY2((e == 3 || e == 23) && e == f, qPrintable(QStringLiteral("%1: read %2 and %3 rows").arg(where).arg(e).arg(f)));
      const int freshE = rowsOf(folder + "/MDBEstoque.mdb"), freshF = rowsOf(folder + "/MDBF.mdb");
      QVERIFY2(freshE == e && freshF == f,
               qPrintable(QStringLiteral("%1: %2 and %3 rows opened fresh").arg(where).arg(freshE).arg(freshF)));
      for (const char* name : {"MDBEstoque.mdb", "MDBF.mdb"})
        QVERIFY2(dao::CheckDatabase(folder + "/" + name) == "ok", qPrintable(where));
      QVERIFY2(QDir(folder).entryList({"*-mj*"}, QDir::Files | QDir::Hidden).isEmpty(),
               qPrintable(QStringLiteral("%1: %2").arg(where).arg(QDir(folder).entryList(QDir::Files).join(' '))));
    }
    QVERIFY(steps > 5);
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // A dead commit whose super-journal this station found beside its
  // journal, not at the path written, is looked for there for that one
  // playback: a journal is the hot journal of its own file only.
  //  - "a done commit": the crash state copied into a copy of the shop this
  //    station keeps open, then the commit done at the original (its
  //    super-journal removed). The copy rolls back; the original, opened
  //    next by the same station, keeps the commit.
  //  In the other rows the crash state lands in the shop this station
  //  keeps open.
  //  - "own file with rows", "own file empty": the dead commit was the
  //    server's, at its own path to the shop; this station reaches the shop
  //    by a share and keeps its own files at that same path on its own disk.
  //    After it rolled the dead commit back, it opens its own file while the
  //    server writes the file of that name in the shop: it reads its own,
  //    and the server's live journal stays.
  void aDeadCommitsPlaceLastsForItsPlaybackOnly_data() {
    QTest::addColumn<QString>("case_");
    QTest::newRow("a done commit") << "feito";
    QTest::newRow("own file with rows") << "proprio";
    QTest::newRow("own file empty") << "vazio";
  }
  void aDeadCommitsPlaceLastsForItsPlaybackOnly() {
    QFETCH(QString, case_);
    QTemporaryDir here;
    const QString own = here.filePath("estacao");  // the server's path to the shop, and this station's own folder
    const bool done = case_ == "feito";
    if (!done) {
      QVERIFY(QDir().mkpath(own));
      dao::Database aux = dao::CreateDatabase(own + "/MDBAux.mdb");
      if (case_ == "proprio") {
        aux.Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(255))");
        aux.Execute("INSERT INTO T (Nome) VALUES ('DA ESTACAO')");
      }
    }
    const std::unique_ptr<QTemporaryDir> crashed = killedAtTheCommitPoint(done ? QString() : own);
    QVERIFY(crashed);
    const QString original = crashed->filePath("loja");
    // The shop as this station reaches it, open from before the crash
    // state lands there, as every window keeps its connection: its next
    // read meets the journals through the engine alone.
    const QString shop = twoFiles(here.filePath("loja"));
    dao::Database open = dao::OpenDatabase(shop + "/MDBEstoque.mdb");
    open.Attach(shop + "/MDBF.mdb");
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM MDBF.T")["n"].toInt(), 3);
    for (const QString& name : QDir(original).entryList(QDir::Files | QDir::Hidden))
      QVERIFY(run("cp", {original + "/" + name, shop + "/" + name}));
    if (done) {
      const QStringList supers = QDir(original).entryList({"*-mj*"}, QDir::Files | QDir::Hidden);
      QCOMPARE(supers.size(), 1);
      QVERIFY(QFile::remove(original + "/" + supers[0]));  // the commit done, at the original
    }
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt(), 3);
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM MDBF.T")["n"].toInt(), 3);
    QCOMPARE(QDir(shop).entryList({"*-mj*"}, QDir::Files | QDir::Hidden), QStringList());
    if (done) {
      dao::Database later = dao::OpenDatabase(original + "/MDBEstoque.mdb");
      later.Attach(original + "/MDBF.mdb");
      QCOMPARE(later.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt(), 23);
      QCOMPARE(later.OpenRecordset("SELECT count(*) AS n FROM MDBF.T")["n"].toInt(), 23);
      later.Close();
      QCOMPARE(rowsOf(original + "/MDBEstoque.mdb"), 23);
      QCOMPARE(rowsOf(original + "/MDBF.mdb"), 23);
      return;
    }
    // The server's write into the shop's MDBAux, under way.
    const QString serverAux = shop + "/MDBAux.mdb";
    dao::CreateDatabase(serverAux).Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(255))");
    QProcess server;
    server.start(QCoreApplication::applicationDirPath() + "/dao_journal_worker", {"--espera", serverAux, "300"});
    QVERIFY(server.waitForReadyRead(120000));
    QCOMPARE(server.readLine().trimmed(), QByteArray("meio"));
    const QByteArray journal = bytesOf(serverAux + "-journal");
    QVERIFY(!journal.isEmpty());
    try {
      dao::Database mine = dao::OpenDatabase(own + "/MDBAux.mdb");
      if (case_ == "proprio")
        QCOMPARE(mine.OpenRecordset("SELECT Nome FROM T")["Nome"].toString(), QStringLiteral("DA ESTACAO"));
      else
        QCOMPARE(mine.TableNames(), QStringList());
    } catch (const dao::Error& e) {
      QFAIL(qPrintable(QStringLiteral("%1 %2").arg(e.number()).arg(e.description())));
    }
    QCOMPARE(bytesOf(serverAux + "-journal"), journal);
    server.write("\n");
    QVERIFY(server.waitForFinished(120000));
  }

  // The server's commit over the shop's two files, cut just before it
  // removed its super-journal, at its own path to the shop; this station
  // reaches the shop by a share and has files of its own at that same
  // path, open when it meets the commit. It rolls MDBEstoque back: the
  // super-journal stays while MDBF's journal still names it, so the server
  // (another station) opening MDBF next rolls it back too, and neither file
  // keeps the commit. The station's own files are left as they were.
  //  - "own MDBF open", "own files open": by connections of their own;
  //  - "own MDBF attached, one statement": to the connection that reads
  //    the shop, by the statement that reads all three files;
  //  - "own files with a dead commit of their own": both open, and cut at
  //    the same step of a commit over them (another super-journal of the
  //    same pattern stands beside them).
  void aSuperJournalStaysWhileAJournalItListsNeedsIt_data() {
    QTest::addColumn<QString>("case_");
    QTest::newRow("own MDBF open") << "mdbf";
    QTest::newRow("own files open") << "ambos";
    QTest::newRow("own MDBF attached, one statement") << "anexado";
    QTest::newRow("own files with a dead commit of their own") << "morto";
  }
  void aSuperJournalStaysWhileAJournalItListsNeedsIt() {
    QFETCH(QString, case_);
    QTemporaryDir here;
    const QString own = twoFiles(here.filePath("estacao"));  // the server's path to the shop, and this station's folder
    add(own + "/MDBF.mdb", {"DA ESTACAO"});
    const std::unique_ptr<QTemporaryDir> crashed = killedAtTheCommitPoint(own);
    QVERIFY(crashed);
    const QString shop = twoFiles(here.filePath("loja"));
    dao::Database open = dao::OpenDatabase(shop + "/MDBEstoque.mdb");  // a window's, from before the crash
    open.Attach(shop + "/MDBF.mdb");
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM MDBF.T")["n"].toInt(), 3);
    dao::Database ownE, ownF;
    if (case_ == "anexado") {
      const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(own + "/MDBF.mdb") + "' AS Proprio";
      QCOMPARE(sqlite3_exec(open.handle(), attach.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
      ownF = dao::OpenDatabase(own + "/MDBF.mdb");
      QCOMPARE(ownF.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt(), 4);
      if (case_ != "mdbf") {
        ownE = dao::OpenDatabase(own + "/MDBEstoque.mdb");
        QCOMPARE(ownE.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt(), 3);
      }
    }
    if (case_ == "morto") {
      QProcess p;
      p.start(QCoreApplication::applicationDirPath() + "/dao_commit_worker",
              {own + "/MDBEstoque.mdb", own + "/MDBF.mdb", "20", QString::number(commitPoint)});
      QVERIFY(p.waitForFinished(120000));
      QCOMPARE(p.exitStatus(), QProcess::CrashExit);
      QCOMPARE(QDir(own).entryList({"*-mj*", "*-journal"}, QDir::Files | QDir::Hidden).size(), 3);
    }
    const QString original = crashed->filePath("loja");
    for (const QString& name : QDir(original).entryList(QDir::Files | QDir::Hidden))
      QVERIFY(run("cp", {original + "/" + name, shop + "/" + name}));
    if (case_ == "anexado") {
      dao::Recordset rs = open.OpenRecordset(
          "SELECT (SELECT count(*) FROM T) AS e, (SELECT count(*) FROM MDBF.T) AS f, (SELECT count(*) FROM Proprio.T) AS p");
      QCOMPARE(QStringList({rs["e"].toString(), rs["f"].toString(), rs["p"].toString()}), (QStringList{"3", "3", "4"}));
    } else {
      QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt(), 3);
    }
    QProcess server;
    server.start(QCoreApplication::applicationDirPath() + "/dao_beside_worker", {"programa", shop + "/MDBF.mdb"});
    QVERIFY(server.waitForFinished(120000));
    const QByteArray said = server.readAll();
    QVERIFY2(said.contains("lido 3\n") && said.contains("gravado"), said.constData());
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt(), 3);
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM MDBF.T")["n"].toInt(), 4);
    open.Close();
    for (const char* name : {"MDBEstoque.mdb", "MDBF.mdb"})
      QCOMPARE(dao::CheckDatabase(shop + "/" + name), QStringLiteral("ok"));
    QCOMPARE(QDir(shop).entryList({"*-mj*", "*-journal"}, QDir::Files | QDir::Hidden), QStringList());
    ownE.Close();
    ownF.Close();
    QCOMPARE(names(own + "/MDBF.mdb"), (QStringList{"A", "B", "C", "DA ESTACAO"}));
    QCOMPARE(rowsOf(own + "/MDBEstoque.mdb"), 3);
    QCOMPARE(QDir(own).entryList({"*-mj*", "*-journal"}, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(dao::TakeSetAsideJournals().isEmpty());
  }

  // Two stations roll one dead commit back together, each the journal of
  // one of its files: this one has copied its file's pages back and is
  // about to see whether the commit's super-journal is still needed, when
  // the other rolls the other file back and, needing it no more, removes
  // it. This station's read goes on as if the super-journal was never
  // there, with no error: the commit is rolled back in both files, and
  // nothing of it stays. The other station is the engine alone, or this
  // program.
  void aSuperJournalRemovedByAnotherStationMidPlaybackIsNoError_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the engine alone") << "sqlite";
    QTest::newRow("this program") << "programa";
  }
  void aSuperJournalRemovedByAnotherStationMidPlaybackIsNoError() {
    QFETCH(QString, how);
    if (!commitPoint) QVERIFY(killedAtTheCommitPoint());
    QTemporaryDir base;
    const QString folder = twoFiles(base.filePath("loja"));
    dao::Database open = dao::OpenDatabase(folder + "/MDBEstoque.mdb");  // a window's, from before the crash
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt(), 3);
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + "/dao_commit_worker",
            {folder + "/MDBEstoque.mdb", folder + "/MDBF.mdb", "20", QString::number(commitPoint)});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    QCOMPARE(QDir(folder).entryList({"*-mj*"}, QDir::Files | QDir::Hidden).size(), 1);
    QProcess other;
    beside = &other;
    besideArgs = {how, folder + "/MDBF.mdb"};
    dao::SuperJournalOpenHook = [](const char*) {
      dao::SuperJournalOpenHook = nullptr;
      beside->start(QCoreApplication::applicationDirPath() + "/dao_beside_worker", besideArgs);
      beside->waitForFinished(120000);
    };
    int read = -1;
    try {
      read = open.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt();
    } catch (const dao::Error& e) {
      dao::SuperJournalOpenHook = nullptr;
      QFAIL(qPrintable(QStringLiteral("%1 %2").arg(e.number()).arg(e.description())));
    }
    QVERIFY2(!dao::SuperJournalOpenHook, "the engine never looked for the super-journal");
    QCOMPARE(read, 3);
    const QByteArray said = other.readAll();
    QVERIFY2(said.contains("lido 3\n") && said.contains("gravado"), said.constData());
    open.Close();
    QCOMPARE(names(folder + "/MDBF.mdb"), (QStringList{"A", "B", "C", "DEPOIS"}));
    QCOMPARE(rowsOf(folder + "/MDBEstoque.mdb"), 3);
    for (const char* name : {"MDBEstoque.mdb", "MDBF.mdb"})
      QCOMPARE(dao::CheckDatabase(folder + "/" + name), QStringLiteral("ok"));
    QCOMPARE(QDir(folder).entryList({"*-mj*", "*-journal"}, QDir::Files | QDir::Hidden), QStringList());
  }

  // Two copies of the file made at different moments, put back one after
  // the other (the file in their place moved aside) with the journal of a
  // write cut on the first left beside it: that journal is not the second
  // copy's, which opens exactly as it was made.
  void aJournalOfOneCopyIsNeverCopiedIntoAnother_data() {
    QTest::addColumn<bool>("olderLast");
    QTest::newRow("the older copy put back last") << true;
    QTest::newRow("the later copy put back last") << false;
  }
  void aJournalOfOneCopyIsNeverCopiedIntoAnother() {
    QFETCH(bool, olderLast);
    DbFixture f;
    shop(f);
    const QString older = f.dir.filePath("copia-1.mdb"), later = f.dir.filePath("copia-2.mdb");
    dao::BackupDatabase(f.path, older);
    add(f.path, {"D"});
    dao::BackupDatabase(f.path, later);
    const QString first = olderLast ? later : older, second = olderLast ? older : later;
    const QByteArray made = bytesOf(second);
    QVERIFY(QFile::rename(f.path, f.dir.filePath("posto-de-lado-1.mdb")));
    QVERIFY(QFile::copy(first, f.path));
    QVERIFY(killedMidWrite(f.path, "300"));
    QVERIFY(QFile::rename(f.path, f.dir.filePath("posto-de-lado-2.mdb")));
    QVERIFY(QFile::copy(second, f.path));
    QCOMPARE(names(f.path), olderLast ? (QStringList{"A", "B", "C"}) : (QStringList{"A", "B", "C", "D"}));
    QCOMPARE(bytesOf(f.path), made);
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
  }

  // The engine's own look for a hot journal, which follows the opening's
  // judgement of it, takes that judgement's read. A journal changed in
  // place since, keeping its name, its size and its header (the journal of
  // another program, whose count of commits is in its copy of the file's
  // first page), is read anew by a station that keeps the file open:
  //  - the file's own put where another state's was judged (and set
  //    aside): rolled back;
  //  - another state's put where the file's own was judged (and rolled
  //    back): never copied into the file, and kept.
  void aJournalChangedInPlaceIsReadAnew_data() {
    QTest::addColumn<bool>("ownLast");
    QTest::newRow("the file's own after another state's") << true;
    QTest::newRow("another state's after the file's own") << false;
  }
  void aJournalChangedInPlaceIsReadAnew() {
    QFETCH(bool, ownLast);
    DbFixture f;
    // No counter table: the cut write's copy of the first page lands in a
    // part of its journal the engine synced, and so reads back.
    f.open().Execute("CREATE TABLE T (Cod LONG, Nome TEXT(255))");
    add(f.path, {"A", "B", "C"});
    dao::Database open = f.open();  // a window's, from before the crash
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM T")["n"].toInt(), 3);
    QVERIFY(killedMidWrite(f.path));
    const QString journal = f.path + "-journal";
    const QByteArray own = unstampedJournal(bytesOf(journal)), other = unstampedJournal(bytesOf(journal), 50);
    QVERIFY(!own.isEmpty() && own.size() == other.size() && own.left(36) == other.left(36) && own != other);
    QVERIFY(writeFile(journal, ownLast ? other : own));
    if (ownLast) QCOMPARE(dao::SetAsideStaleJournal(f.path), journal + ".antigo");
    else QCOMPARE(names(f.path), (QStringList{"A", "B", "C"}));
    const QByteArray file = bytesOf(f.path);
    QVERIFY(writeFile(journal, ownLast ? own : other));
    QStringList read;
    try {
      for (dao::Recordset rs = open.OpenRecordset("SELECT Nome FROM T ORDER BY rowid"); !rs.Eof(); rs.MoveNext())
        read << rs["Nome"].toString();
    } catch (const dao::Error& e) {
      QFAIL(qPrintable(QStringLiteral("%1 %2").arg(e.number()).arg(e.description())));
    }
    QCOMPARE(read, (QStringList{"A", "B", "C"}));
    if (ownLast) {
      QVERIFY(!QFile::exists(journal));
    } else {
      QCOMPARE(bytesOf(f.path), file);
      QCOMPARE(bytesOf(journal), other);
    }
    open.Close();
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
    QCOMPARE(bytesOf(journal + ".antigo"), other);
  }

  // Super-journals a commit over several files left when its station was
  // killed (its journals beside the files): the opening of the file removes
  // those that no journal names and whose commit is surely over; the others
  // stay.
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
    if (!live) QVERIFY(killedMidWrite(f.path));
    const QString super = f.path + "-mj0A1B2C93D";
    {
      QFile s(super);
      QVERIFY(s.open(QIODevice::WriteOnly));
      if (case_ != "vazio")
        s.write(QFile::encodeName(f.path + "-journal") + '\0' + QFile::encodeName(otherHere + "-journal") + '\0');
    }
    if (case_ == "nomeado") {
      QVERIFY(killedMidWrite(otherHere));
      QVERIFY(namesSuperJournal(otherHere + "-journal", QFile::encodeName(super)));
    }
    if (live) QCOMPARE(dao::RemoveOrphanSuperJournals(f.path), QStringList());
    else dao::OpenDatabase(f.path).Close();
    QCOMPARE(!QFile::exists(super), removed);
    if (writing.isOpen()) writing.Rollback();
    if (writingOther.isOpen()) writingOther.Rollback();
  }

  // A copy of MDBF put back (copied over the file, or moved in its place)
  // beside the journal of a later write cut short, while a station keeps
  // both files open from before, as a window keeps its connection: it
  // reads the copy as it was made, never the journal's pages of the later
  // file, and its next write leaves the file whole.
  void aCopyPutBackUnderAnOpenStationTakesNoOtherJournal_data() {
    QTest::addColumn<bool>("copiedOver");
    QTest::newRow("copied over the file") << true;
    QTest::newRow("moved in its place") << false;
  }
  void aCopyPutBackUnderAnOpenStationTakesNoOtherJournal() {
    QFETCH(bool, copiedOver);
    QTemporaryDir base;
    const QString folder = twoFiles(base.filePath("loja"));
    const QString file = folder + "/MDBF.mdb", copy = base.filePath("MDBF-copia.mdb");
    dao::BackupDatabase(file, copy);
    add(file, {"D", "E"});
    dao::Database open = dao::OpenDatabase(folder + "/MDBEstoque.mdb");
    open.Attach(file);
    QCOMPARE(open.OpenRecordset("SELECT count(*) AS n FROM MDBF.T")["n"].toInt(), 5);
    QVERIFY(killedMidWrite(file, "3000"));
    if (copiedOver) {
      QVERIFY(run("cp", {copy, file}));
    } else {
      QVERIFY(QFile::rename(file, base.filePath("posto-de-lado.mdb")));
      QVERIFY(QFile::copy(copy, file));
      dao::LookForReplacedFilesNow();
    }
    QStringList read;
    for (dao::Recordset rs = open.OpenRecordset("SELECT Nome FROM MDBF.T ORDER BY Cod"); !rs.Eof(); rs.MoveNext())
      read << rs["Nome"].toString();
    QCOMPARE(read, (QStringList{"A", "B", "C"}));
    open.Execute("INSERT INTO MDBF.T (Nome) VALUES ('VENDA')");
    open.Close();
    QCOMPARE(names(file), (QStringList{"A", "B", "C", "VENDA"}));
    QCOMPARE(dao::CheckDatabase(file), QStringLiteral("ok"));
    QVERIFY(QFile::exists(file + "-journal.antigo"));
    QCOMPARE(dao::TakeSetAsideJournals().size(), 1);
  }

  // A crashed shop's folder copied, the copy's journals then rolled back:
  // the copy's super-journal goes at its next sweep although the original's
  // journals, not opened yet, name a super-journal of the same name (their
  // own, beside them), which stays.
  void aCopysSuperJournalGoesWhileItsOriginalsIsNeeded() {
    DbFixture f;
    shop(f);
    const QString other = f.dir.filePath("Outro.mdb");
    dao::CreateDatabase(other).Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(255))");
    QVERIFY(killedMidWrite(f.path));
    QVERIFY(killedMidWrite(other));
    const QString super = f.path + "-mj0A1B2C93D";
    {
      QFile s(super);
      QVERIFY(s.open(QIODevice::WriteOnly));
      s.write(QFile::encodeName(f.path + "-journal") + '\0' + QFile::encodeName(other + "-journal") + '\0');
    }
    for (const QString& journal : {f.path + "-journal", other + "-journal"})
      QVERIFY(namesSuperJournal(journal, QFile::encodeName(super)));
    QTemporaryDir base;
    const QString copy = base.filePath("copia");
    QVERIFY(run("cp", {"-a", f.dir.path(), copy}));
    for (const char* journal : {"/Teste.mdb-journal", "/Outro.mdb-journal"}) QVERIFY(QFile::remove(copy + journal));
    QCOMPARE(dao::RemoveOrphanSuperJournals(copy + "/Teste.mdb"), QStringList{copy + "/Teste.mdb-mj0A1B2C93D"});
    QCOMPARE(dao::RemoveOrphanSuperJournals(f.path), QStringList());
    QVERIFY(QFile::exists(super));
  }
};

QTEST_GUILESS_MAIN(TstJournal)
#include "tst_journal.moc"
