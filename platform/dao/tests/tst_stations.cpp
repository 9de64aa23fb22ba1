#include <QProcess>
#include <sqlite3.h>
#include <cstdio>
#include <functional>
#include <limits>
#include <thread>
#include <QtTest>

#include "Fixture.h"
#include "LockWaits.h"
#include "platform/dao/Backup.h"
#include "platform/dao/Hooks.h"
#include "platform/dao/Repair.h"

namespace {

// Puts a copy of the file, with one more row in T, in the file's place, as
// a repair does with the file it rebuilt.
void replaceWithCopy(const QString& path, const QString& row) {
  const QString copy = path + ".novo";
  QFile::remove(copy);
  QVERIFY(QFile::copy(path, copy));
  dao::OpenDatabase(copy).Execute("INSERT INTO T (Nome) VALUES (?)", {row});
  QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0);
}

QStringList names(dao::Recordset rs) {
  QStringList out;
  for (; !rs.Eof(); rs.MoveNext()) out << rs["Nome"].toString();
  return out;
}

int named(const QString& path, const QString& name) {
  return dao::OpenDatabase(path).OpenRecordset("SELECT * FROM T WHERE Nome = ?", {name}).RecordCount();
}

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table T (or `table`) of many rows with one page in the middle garbled:
// a file for the repair to rebuild.
void damagedTable(const DbFixture& f, const QString& table = QStringLiteral("T")) {
  {
    dao::Database db = f.open();
    db.Execute(QStringLiteral("CREATE TABLE %1 (Cod AUTOINCREMENT, Nome TEXT(200))").arg(table));
    db.BeginTrans();
    for (int i = 0; i < 3000; ++i)
      db.Execute(QStringLiteral("INSERT INTO %1 (Nome) VALUES (?)").arg(table),
                 {QStringLiteral("NOME NUMERO %1 DE UM CLIENTE DA LOJA").arg(i)});
    db.CommitTrans();
  }
  QFile file(f.path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
  file.write(QByteArray(4096, '\x7f'));
}

// The engine's files as the system gives them, with one moment of a commit
// at which a test acts: "gravado", when the pages of a file MDBEstoque.mdb
// are on the disk (and a commit over several files has not yet written the
// next one), or, when a file whose name holds the text is deleted: its
// journal ("MDBEstoque.mdb-journal", the end of a commit of that file
// alone) or the journal of a commit over several files
// ("MDBEstoque.mdb-mj", whose deletion is that commit).
// A write at another station (a process of its own: the locks of one
// program are its own) that does not wait: "gravado" or "bloqueado".
QByteArray writeAtAnotherStation(const QString& file, const QString& name) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationDirPath() + "/dao_write_worker", {file, name});
  return p.waitForFinished(120000) && p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray("falhou");
}

namespace moment {
sqlite3_vfs* inner = nullptr;
sqlite3_vfs vfs;
const sqlite3_io_methods* innerMethods = nullptr;
sqlite3_io_methods methods;
QByteArray when;
std::function<void()> act;  // done once, at that moment

void reached(bool now) {
  if (now && act) std::exchange(act, {})();
}
int sync(sqlite3_file* f, int flags) {
  const int rc = innerMethods->xSync(f, flags);
  reached(when == "gravado");
  return rc;
}
int remove(sqlite3_vfs*, const char* name, int syncDir) {
  reached(when != "gravado" && QByteArray(name).contains(when));
  return inner->xDelete(inner, name, syncDir);
}
int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  const int rc = inner->xOpen(inner, name, f, flags, outFlags);
  if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && f->pMethods && name &&
      QByteArray(name).endsWith("MDBEstoque.mdb")) {
    if (!innerMethods) {
      innerMethods = f->pMethods;
      methods = *innerMethods;
      methods.xSync = sync;
    }
    if (f->pMethods == innerMethods) f->pMethods = &methods;
  }
  return rc;
}
// Over whatever the program made the engine's default.
void install() {
  if (inner) return;
  inner = sqlite3_vfs_find(nullptr);
  vfs = *inner;
  vfs.zName = "momento";
  vfs.xOpen = open;
  vfs.xDelete = remove;
  sqlite3_vfs_register(&vfs, 1);
}
}  // namespace moment

}  // namespace

// Several stations share one data folder: each process here is a station.
class TstStations : public QObject {
  Q_OBJECT
 private slots:
  void twoStationsLoweringOneStockLoseNothing() {
    DbFixture f(QStringLiteral("MDBEstoque.mdb"));
    {
      dao::Database db = f.open();
      db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(50), CodBarras TEXT(20), Qtde LONG)");
      dao::Recordset rs = db.OpenRecordset("Estoque");
      for (const char* code : {"111", "789"}) {
        rs.AddNew();
        rs["Produto"] = "ÁGUA MINERAL D'OESTE";
        rs["CodBarras"] = code;
        rs["Qtde"] = 2000;
        rs.Update();
      }
    }
    const QString worker = QCoreApplication::applicationDirPath() + "/dao_stock_worker";
    QList<QProcess*> stations;
    for (int i = 0; i < 2; ++i) {
      auto* p = new QProcess(this);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(worker, {f.path, "789", "500"});
      stations << p;
    }
    for (QProcess* p : stations) {
      QVERIFY(p->waitForFinished(120000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
    dao::Database db = f.open();
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY CodBarras");
    QCOMPARE(rs["Qtde"].toInt(), 2000);  // the other product is untouched
    rs.MoveNext();
    QCOMPARE(rs["Qtde"].toInt(), 1000);
  }

  // A station that had a file open when it was replaced (a repair put the
  // rebuilt file in its place) goes on in the new file from its next
  // transaction or recordset, for the files attached to it too; every copy
  // of its Database follows. A write already under way in the old file is
  // refused, as a failure that says nothing was stored.
  void aStationFindsTheFileThatReplacedTheOneItHadOpen() {
    DbFixture f(QStringLiteral("MDBEstoque.mdb"));
    DbFixture g(QStringLiteral("MDBF.mdb"));
    for (const DbFixture* x : {&f, &g}) {
      dao::Database db = x->open();
      db.Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(50))");
      db.Execute("INSERT INTO T (Nome) VALUES ('ANTES')");
    }
    dao::Database db = f.open();
    db.Attach(g.path);
    const dao::Database copia = db;
    QCOMPARE(names(db.OpenRecordset("SELECT * FROM main.T")), QStringList{"ANTES"});

    // in the middle of a transaction: refused, nothing stored anywhere
    db.BeginTrans();
    db.Execute("INSERT INTO MDBF.T (Nome) VALUES ('NA VENDA')");
    replaceWithCopy(f.path, "CONSERTADO");
    try {
      db.Execute("INSERT INTO main.T (Nome) VALUES ('PERDIDA')");
      db.CommitTrans();
      QFAIL("a write into the replaced file was taken");
    } catch (const dao::Error& e) {
      QVERIFY2(e.description().contains("nada foi gravado") && e.description().contains(f.path),
               qPrintable(e.description()));
      db.Rollback();
    }
    QCOMPARE(names(g.open().OpenRecordset("T")), QStringList{"ANTES"});

    // the next transaction goes to the new files
    replaceWithCopy(g.path, "CONSERTADO");
    db.BeginTrans();
    db.Execute("INSERT INTO main.T (Nome) VALUES ('DEPOIS')");
    db.Execute("INSERT INTO MDBF.T (Nome) VALUES ('DEPOIS')");
    db.CommitTrans();
    for (const DbFixture* x : {&f, &g})
      QCOMPARE(names(x->open().OpenRecordset("T")), (QStringList{"ANTES", "CONSERTADO", "DEPOIS"}));
    dao::Database outra = copia;
    QCOMPARE(names(outra.OpenRecordset("SELECT * FROM MDBF.T")), (QStringList{"ANTES", "CONSERTADO", "DEPOIS"}));

    // a recordset on its own finds it at its next look (reading on in the
    // old file meanwhile); a write on its own finds it at once
    replaceWithCopy(f.path, "OUTRA VEZ");
    dao::LookForReplacedFilesNow();
    QCOMPARE(names(db.OpenRecordset("SELECT * FROM main.T")), (QStringList{"ANTES", "CONSERTADO", "DEPOIS", "OUTRA VEZ"}));
    replaceWithCopy(f.path, "E MAIS");
    QCOMPARE(db.Execute("UPDATE main.T SET Nome = 'X' WHERE Nome = 'E MAIS'"), 1);
    // and so does a change through a recordset opened before
    dao::Recordset rs = db.OpenRecordset("T");
    rs.MoveLast();
    replaceWithCopy(f.path, "E OUTRA");
    rs.Edit();
    rs["Nome"] = "Y";
    rs.Update();
    QCOMPARE(names(f.open().OpenRecordset("T")).mid(3), (QStringList{"OUTRA VEZ", "Y", "E OUTRA"}));
  }

  // A cursor opened before its file was repaired (a grid's, kept open for
  // the window's life) goes on in the rebuilt file: a search for a row the
  // repair could not keep finds nothing, other rows are found and changed
  // in the new file, and the damage left in the kept original is never
  // taken for damage of the new file (no mark, no damage told).
  void aCursorOpenBeforeARepairGoesOnInTheRebuiltFile() {
    DbFixture f(QStringLiteral("MDBEstoque.mdb"));
    constexpr int Rows = 600;
    {
      dao::Database db = f.open();
      db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(50), CodBarras TEXT(20), Qtde LONG, "
                 "CONSTRAINT ICod UNIQUE (Cod))");
      db.Execute("CREATE INDEX IProduto ON Estoque (Produto)");
      db.BeginTrans();
      for (int i = 1; i <= Rows; ++i)
        db.Execute("INSERT INTO Estoque (Produto, CodBarras, Qtde) VALUES (?, ?, 100)",
                   {QStringLiteral("PRODUTO %1 COM UM NOME LONGO O BASTANTE").arg(i, 4, 10, QLatin1Char('0')),
                    QStringLiteral("789%1").arg(i, 6, 10, QLatin1Char('0'))});
      db.CommitTrans();
    }
    // A leaf in the middle of the table's rows, garbled.
    QList<int> leaves;
    {
      sqlite3* raw = nullptr;
      sqlite3_open_v2(QFile::encodeName(f.path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(raw, "SELECT pageno FROM dbstat WHERE name = 'Estoque' AND pagetype = 'leaf' ORDER BY path", -1,
                         &s, nullptr);
      while (sqlite3_step(s) == SQLITE_ROW) leaves << sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
      sqlite3_close(raw);
    }
    QVERIFY(leaves.size() >= 5);
    QStringList told;
    dao::SetDamageListener([&](const QString& file) { told << file; });
    dao::Database station = f.open();
    dao::Recordset grid = station.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    QCOMPARE(grid.RecordCount(), Rows);
    QCOMPARE(grid["Cod"].toInt(), 1);
    {
      QFile file(f.path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.seek(qint64(leaves[leaves.size() / 2] - 1) * 4096));
      file.write(QByteArray(4096, '\x7f'));
    }
    const dao::RepairReport report = dao::RepairDatabase(f.path);  // at another station
    // The station reads on in the file it has open for a moment at most
    // (what it read there was the shop a moment before); then it looks.
    dao::LookForReplacedFilesNow();
    QList<int> lost;
    {
      dao::Database after = f.open();
      for (int cod = 1; cod <= Rows; ++cod)
        if (after.OpenRecordset("SELECT Cod FROM Estoque WHERE Cod = ?", {cod}).Eof()) lost << cod;
    }
    QVERIFY(!lost.isEmpty() && lost.size() < 100);
    const int kept = lost.first() > 300 ? 1 : Rows;

    grid.FindFirst("CodBarras = ?", {QStringLiteral("789%1").arg(lost.first(), 6, 10, QLatin1Char('0'))});
    QVERIFY(grid.NoMatch());
    grid.FindFirst("CodBarras = ?", {QStringLiteral("789%1").arg(kept, 6, 10, QLatin1Char('0'))});
    QVERIFY(!grid.NoMatch());
    QCOMPARE(grid["Cod"].toInt(), kept);
    station.BeginTrans();  // a sale lowering the stock through the grid's cursor
    grid.Edit();
    grid["Qtde"] = grid["Qtde"].toInt() - 3;
    grid.Update();
    station.CommitTrans();
    QCOMPARE(f.open().OpenRecordset("SELECT Qtde FROM Estoque WHERE Cod = ?", {kept})["Qtde"].toInt(), 97);
    int gone = 0;  // the grid walks on: the rows the repair lost read as gone
    for (grid.MoveFirst(); !grid.Eof(); grid.MoveNext()) try {
        grid["Produto"].toString();
      } catch (const dao::Error& e) {
        QCOMPARE(e.number(), dao::err::RecordDeleted);
        ++gone;
      }
    QCOMPARE(gone, lost.size());
    dao::SetDamageListener({});
    QVERIFY2(told.isEmpty(), qPrintable(told.join(", ")));
    QVERIFY(!QFile::exists(f.path + ".consertar"));
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
    QVERIFY(QFile::exists(report.damaged));
  }

  // A station that has not yet looked whether its file was replaced reads
  // on in the kept original (the shop as it stood at the repair), also at
  // the moment another station commits a sale into the rebuilt file: it
  // never takes that commit's journal (of the same name) for one its own
  // file was left with. The sale is stored and told as stored, once, and
  // the kept original stays as the repair left it.
  void aStationOnTheKeptOriginalLeavesTheRebuiltFilesCommitsAlone_data() {
    QTest::addColumn<bool>("sale");  // over both files, as a sale; or a stock change alone
    QTest::addColumn<QByteArray>("when");
    QTest::newRow("a sale, between its two files") << true << QByteArray("gravado");
    QTest::newRow("a sale, as it commits") << true << QByteArray("MDBEstoque.mdb-mj");
    QTest::newRow("a stock change, as it commits") << false << QByteArray("MDBEstoque.mdb-journal");
  }
  void aStationOnTheKeptOriginalLeavesTheRebuiltFilesCommitsAlone() {
    QFETCH(bool, sale);
    QFETCH(QByteArray, when);
    DbFixture f(QStringLiteral("MDBEstoque.mdb"));
    DbFixture g(QStringLiteral("MDBF.mdb"));
    damagedTable(f);
    g.open().Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(200))");
    moment::install();
    dao::SetReplacedFileLookInterval(std::numeric_limits<int>::max());  // it does not look again on its own
    struct LookAgain {
      ~LookAgain() { dao::SetReplacedFileLookInterval(dao::ReplacedFileLookMs); }
    } lookAgain;
    dao::Database before = f.open();
    auto first = [&] { return before.OpenRecordset("SELECT Nome FROM T WHERE Cod = 1")["Nome"].toString(); };
    const QString shop = first();
    const dao::RepairReport report = dao::RepairDatabase(f.path);  // at another station
    QVERIFY(!report.damaged.isEmpty());
    const QByteArray kept = bytesOf(report.damaged);

    dao::Database counter = f.open();
    if (sale) counter.Attach(g.path);
    counter.BeginTrans();
    counter.Execute("INSERT INTO main.T (Nome) VALUES ('VENDIDO')");
    if (sale) counter.Execute("INSERT INTO MDBF.T (Nome) VALUES ('VENDIDO')");
    QString read;
    moment::when = when;
    moment::act = [&] {
      try {
        read = first();
      } catch (const dao::Error& e) {
        read = e.description();
      }
    };
    try {
      counter.CommitTrans();
    } catch (const dao::Error& e) {
      moment::act = {};
      QFAIL(qPrintable(e.description()));
    }
    QVERIFY(!moment::act);  // the other station read at that moment
    QCOMPARE(read, shop);
    QCOMPARE(named(f.path, "VENDIDO"), 1);
    if (sale) QCOMPARE(named(g.path, "VENDIDO"), 1);
    QVERIFY(bytesOf(report.damaged) == kept);
    // its next write goes into the rebuilt file
    QCOMPARE(before.Execute("UPDATE T SET Nome = 'DEPOIS' WHERE Nome = 'VENDIDO'"), 1);
    QCOMPARE(named(f.path, "DEPOIS"), 1);
  }

  // The repair holds the file it rebuilds until the rebuilt one stands in
  // its place: a write another station makes at any step of the swap
  // waits for it (here, one that does not wait is refused as locked, and
  // made again after the repair) or goes into the rebuilt file, never into
  // the original whose pages were read already.
  void theRepairHoldsItsFileUntilTheRebuiltOneIsInPlace_data() {
    QTest::addColumn<QByteArray>("step");
    QTest::newRow("rebuilt file finished") << QByteArray("pronto");
    QTest::newRow("original kept") << QByteArray("guardado");
    QTest::newRow("rebuilt file in place") << QByteArray("trocado");
  }
  void theRepairHoldsItsFileUntilTheRebuiltOneIsInPlace() {
    QFETCH(QByteArray, step);
    DbFixture f(QStringLiteral("MDBEstoque.mdb"));
    damagedTable(f);
    static QByteArray at;
    static QStringList args;
    static QByteArray told;
    at = step;
    args = QStringList{f.path, QStringLiteral("OUTRA ESTAÇÃO")};
    told.clear();
    auto write = [] { return writeAtAnotherStation(args[0], args[1]); };
    static QByteArray (*writeNow)() = write;
    dao::RepairStepHook = [](const char* name) {
      if (at == name) told = writeNow();
    };
    {
      dao::WriteHold hold = dao::WriteHold::Take({f.path}, 0);
      dao::RepairDatabase(f.path);
    }
    dao::RepairStepHook = nullptr;
    QVERIFY2(told == "gravado" || told == "bloqueado", told.constData());
    if (told == "bloqueado") QCOMPARE(write(), QByteArray("gravado"));
    QCOMPARE(named(f.path, args[1]), 1);
  }

  // The repair's hold: every file's write lock at once, or none; a file
  // that another station is writing is named. Damaged and missing files
  // are passed over.
  void aHoldTakesEveryFileOrNone() {
    DbFixture f(QStringLiteral("MDBEstoque.mdb"));
    DbFixture g(QStringLiteral("MDBF.mdb"));
    const QString naoBanco = f.dir.filePath("MDBAux.mdb");
    {
      QFile x(naoBanco);
      QVERIFY(x.open(QIODevice::WriteOnly));
      x.write(QByteArray(4096, 'x'));
    }
    const QStringList files{f.path, g.path, naoBanco, f.dir.filePath("Falta.mdb")};
    dao::Database outra = g.open();
    outra.BeginTrans();
    try {
      dao::WriteHold::Take(files, 300);
      QFAIL("held a file another station writes");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::Locked);
      QVERIFY2(e.description().contains(QDir::toNativeSeparators(g.path)), qPrintable(e.description()));
    }
    f.open().Execute("CREATE TABLE T (Nome TEXT(5))");  // nothing was left held
    outra.Rollback();

    dao::WriteHold hold = dao::WriteHold::Take(files, 0);
    dao::Database escreve = f.open();
    QVERIFY(failsWith(dao::err::Locked, [&] {
      sqlite3_busy_timeout(escreve.handle(), 0);
      escreve.Execute("INSERT INTO T (Nome) VALUES ('A')");
    }));
    hold.Release();
    escreve.Execute("INSERT INTO T (Nome) VALUES ('A')");
  }

  // Two stations' writes over the same files, each through a connection
  // that has them in its own layout (the register's closing opens MDBF.mdb
  // with MDBEstoque.mdb attached, the counter the other way round), both
  // come to wait behind a third station's write, which then ends: both are
  // stored, one after the other, whichever takes the freed file first (the
  // second one here is slow to look again). Neither may hold a file the
  // other waits for while it waits for one the other holds.
  void writesOverTheSameFilesInAnyLayoutNeverWaitForEachOther_data() {
    QTest::addColumn<QStringList>("first");   // main file, then the files attached, in that order
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("held");        // the file the third station is writing
    QTest::newRow("the closing's files beside a sale's")
        << QStringList{"MDBF.mdb", "MDBEstoque.mdb"} << QStringList{"MDBEstoque.mdb", "MDBF.mdb"} << "MDBF.mdb";
    QTest::newRow("the sale's files beside the closing's")
        << QStringList{"MDBEstoque.mdb", "MDBF.mdb"} << QStringList{"MDBF.mdb", "MDBEstoque.mdb"} << "MDBEstoque.mdb";
    QTest::newRow("three files, attached out of their order")
        << QStringList{"MDBAux.mdb", "MDBF.mdb", "MDBEstoque.mdb"} << QStringList{"MDBEstoque.mdb", "MDBF.mdb"}
        << "MDBF.mdb";
  }
  void writesOverTheSameFilesInAnyLayoutNeverWaitForEachOther() {
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, held);
    QTemporaryDir dir;
    const auto table = [](const QString& file) { return "T" + QFileInfo(file).completeBaseName(); };
    for (const QString& file : {"MDBAux.mdb", "MDBEstoque.mdb", "MDBF.mdb"}) {
      dao::Database db = dao::CreateDatabase(dir.filePath(file));
      db.Execute(QStringLiteral("CREATE TABLE %1 (Cod AUTOINCREMENT, Nome TEXT(20))").arg(table(file)));
    }
    lockwaits::Watch watch;
    sqlite3* third = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(dir.filePath(held)).constData(), &third), SQLITE_OK);
    const auto closeThird = qScopeGuard([&] { sqlite3_close(third); });
    sqlite3_busy_timeout(third, 120000);  // its commit waits for a station's passing look at the file
    QCOMPARE(sqlite3_exec(third, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    QString failure[2];
    const auto station = [&](int who, const QStringList& files) {
      lockwaits::station = who;
      try {
        dao::Database db = dao::OpenDatabase(dir.filePath(files[0]));
        for (const QString& file : files.mid(1)) db.Attach(dir.filePath(file));
        db.BeginTrans();
        for (const QString& file : files)
          db.Execute(QStringLiteral("INSERT INTO %1 (Nome) VALUES (?)").arg(table(file)), {QString::number(who)});
        db.CommitTrans();
      } catch (const dao::Error& e) {
        failure[who] = e.description();
      }
      watch.finished(who);
    };
    std::thread one(station, 0, first);
    const bool firstWaiting = watch.until([](auto& s) { return s.count[0] >= 1 || s.done[0]; });
    std::thread two(station, 1, second);
    const bool bothWaiting = watch.until([](auto& s) { return s.count[1] >= 1 || s.done[1]; });
    const bool thirdDone = sqlite3_exec(third, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The first goes on with the file freed, until it is done or waits
    // again; only then does the second look again.
    const bool firstMoved = watch.until([](auto& s) { return s.done[0] || s.count[0] >= 2; });
    watch.letGo();
    one.join();
    two.join();
    QVERIFY(firstWaiting && bothWaiting && thirdDone);
    QVERIFY(firstMoved);
    QVERIFY2(failure[0].isEmpty(), qPrintable(failure[0]));
    QVERIFY2(failure[1].isEmpty(), qPrintable(failure[1]));
    for (const QString& file : {"MDBAux.mdb", "MDBEstoque.mdb", "MDBF.mdb"}) {
      dao::Database db = dao::OpenDatabase(dir.filePath(file));
      const int expected = int(first.contains(file)) + int(second.contains(file));
      QCOMPARE(db.OpenRecordset("SELECT * FROM " + table(file)).RecordCount(), expected);
    }
  }

  // A commit refused because another station reads one of the files past
  // the wait (as a backup holds the shop's files while it copies them) ends
  // its transaction at once: the caller's undoing, as a sale's cleanup
  // calls it, is harmless; every other station reads and writes both files
  // again as soon as the reader is done; and this station writes again.
  void aCommitRefusedLetsGoOfEveryFile_data() {
    QTest::addColumn<bool>("transaction");  // else a recordset's change, as a window's grid makes it
    QTest::newRow("a transaction") << true;
    QTest::newRow("a recordset's change") << false;
  }
  void aCommitRefusedLetsGoOfEveryFile() {
    QFETCH(bool, transaction);
    QTemporaryDir dir;
    const QString estoque = dir.filePath("MDBEstoque.mdb"), f = dir.filePath("MDBF.mdb");
    for (const QString& file : {estoque, f}) dao::CreateDatabase(file).Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(20))");
    dao::OpenDatabase(f).Execute("CREATE TABLE Contas (Cod AUTOINCREMENT, Nome TEXT(20))");
    dao::Database db = dao::OpenDatabase(estoque);
    db.Attach(f);
    sqlite3_busy_timeout(db.handle(), 0);  // refused at once: what follows the wait is the same

    sqlite3* reader = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(f).constData(), &reader), SQLITE_OK);
    const auto closeReader = qScopeGuard([&] { sqlite3_close(reader); });
    QCOMPARE(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto write = [&](const QString& name) {
      if (transaction) {
        db.BeginTrans();
        db.Execute("INSERT INTO main.T (Nome) VALUES (?)", {name});
        db.Execute("INSERT INTO MDBF.T (Nome) VALUES (?)", {name});
        db.CommitTrans();
      } else {
        dao::Recordset rs = db.OpenRecordset("Contas");
        rs.AddNew();
        rs["Nome"] = name;
        rs.Update();
      }
    };
    try {
      write("RECUSADA");
      QFAIL("the commit was not refused");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::Locked);
      QVERIFY2(e.description().contains("bloqueados"), qPrintable(e.description()));
    }
    if (transaction) {
      try {
        db.Rollback();  // as the sale's cleanup calls it
      } catch (const dao::Error& e) {
        QFAIL(qPrintable("the undoing failed: " + e.description()));
      }
    }
    QVERIFY(sqlite3_get_autocommit(db.handle()));
    QCOMPARE(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    QCOMPARE(writeAtAnotherStation(estoque, "OUTRA ESTACAO"), QByteArray("gravado"));
    QCOMPARE(writeAtAnotherStation(f, "OUTRA ESTACAO"), QByteArray("gravado"));
    write("DEPOIS");
    const QString table = transaction ? "T" : "Contas";
    QCOMPARE(dao::OpenDatabase(f).OpenRecordset("SELECT * FROM " + table + " WHERE Nome = 'RECUSADA'").RecordCount(), 0);
    QCOMPARE(dao::OpenDatabase(f).OpenRecordset("SELECT * FROM " + table + " WHERE Nome = 'DEPOIS'").RecordCount(), 1);
    if (transaction) QVERIFY(failsWith(3034, [&] { db.Rollback(); }));  // once only: nothing else was begun
  }

  // A transaction that names the files it changes takes only their locks:
  // the files it only reads stay free for other stations to write until it
  // reads them, and a station reading one of them keeps its commit waiting
  // no more (busy timeout 0: it would be refused at once). A change to a
  // file it did not name is refused at the commit, nothing stored in
  // either file and neither left held; a file that is not the connection's
  // cannot be named.
  void aTransactionNamingItsFilesLeavesTheOthersAlone_data() {
    QTest::addColumn<QString>("mainFile");  // the other is attached
    QTest::addColumn<bool>("changesBoth");
    QTest::newRow("the closing's layout") << "MDBF.mdb" << false;
    QTest::newRow("the counter's layout") << "MDBEstoque.mdb" << false;
    QTest::newRow("a change to the file read") << "MDBF.mdb" << true;
  }
  void aTransactionNamingItsFilesLeavesTheOthersAlone() {
    QFETCH(QString, mainFile);
    QFETCH(bool, changesBoth);
    QTemporaryDir dir;
    const QString estoque = dir.filePath("MDBEstoque.mdb"), f = dir.filePath("MDBF.mdb");
    for (const QString& file : {estoque, f, dir.filePath("MDBAux.mdb")})
      dao::CreateDatabase(file).Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(20))");
    const QString written = f, read = estoque;
    const QString writtenSchema = mainFile == "MDBF.mdb" ? "main" : "MDBF";
    const QString readSchema = mainFile == "MDBEstoque.mdb" ? "main" : "MDBEstoque";
    dao::Database db = dao::OpenDatabase(dir.filePath(mainFile));
    db.Attach(mainFile == "MDBF.mdb" ? estoque : f);
    sqlite3_busy_timeout(db.handle(), 0);
    QVERIFY(failsWith(dao::err::Generic, [&] { db.BeginTrans({dir.filePath("MDBAux.mdb")}); }));
    QVERIFY(sqlite3_get_autocommit(db.handle()));

    db.BeginTrans({written});
    QCOMPARE(writeAtAnotherStation(read, "ANTES DA LEITURA"), QByteArray("gravado"));
    QCOMPARE(writeAtAnotherStation(written, "OUTRA ESTACAO"), QByteArray("bloqueado"));
    sqlite3* reader = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(read).constData(), &reader), SQLITE_OK);
    const auto closeReader = qScopeGuard([&] { sqlite3_close(reader); });
    QCOMPARE(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
    const int seen = db.OpenRecordset("SELECT * FROM " + readSchema + ".T").RecordCount();
    db.Execute("INSERT INTO " + writtenSchema + ".T (Nome) VALUES ('ESTA ESTACAO')");
    if (changesBoth) db.Execute("INSERT INTO " + readSchema + ".T (Nome) VALUES ('ESTA ESTACAO')");
    try {
      db.CommitTrans();
      QVERIFY2(!changesBoth, "a change to a file not named was stored");
    } catch (const dao::Error& e) {
      QVERIFY2(changesBoth, qPrintable(e.description()));
      QVERIFY2(e.description().contains(QDir::toNativeSeparators(read)), qPrintable(e.description()));
      db.Rollback();  // as a caller's cleanup calls it
    }
    QVERIFY(sqlite3_get_autocommit(db.handle()));
    QCOMPARE(seen, 1);
    QCOMPARE(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(named(written, "ESTA ESTACAO"), changesBoth ? 0 : 1);
    QCOMPARE(named(read, "ESTA ESTACAO"), 0);
    QCOMPARE(writeAtAnotherStation(read, "DEPOIS"), QByteArray("gravado"));
    QCOMPARE(writeAtAnotherStation(written, "DEPOIS"), QByteArray("gravado"));
  }

  // Taking each file's write lock in the shop's order changes nothing in
  // any file: one copied in from elsewhere, made to hand back its free
  // pages on request, keeps them when another file is written.
  void takingTheLocksInOrderChangesNoFile() {
    QTemporaryDir dir;
    const QString estoque = dir.filePath("MDBEstoque.mdb"), f = dir.filePath("MDBF.mdb");
    {
      dao::Database e = dao::CreateDatabase(estoque);
      e.Execute("PRAGMA auto_vacuum = 2");
      e.Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(200))");
      e.BeginTrans();
      for (int i = 0; i < 2000; ++i) e.Execute("INSERT INTO T (Nome) VALUES (?)", {QString(150, QChar('x'))});
      e.CommitTrans();
      e.Execute("DELETE FROM T");
    }
    dao::CreateDatabase(f).Execute("CREATE TABLE Caixa (Cod AUTOINCREMENT, Nome TEXT(20))");
    const QByteArray before = bytesOf(estoque);
    // The closing's layout: MDBF.mdb first, MDBEstoque.mdb attached after
    // it, out of the shop's order.
    dao::Database db = dao::OpenDatabase(f);
    db.Attach(estoque);
    db.BeginTrans();
    db.Execute("INSERT INTO Caixa (Nome) VALUES ('FECHAMENTO')");
    db.CommitTrans();
    QVERIFY(bytesOf(estoque) == before);
  }

  // A transaction that meets a damaged file keeps this station's locks on
  // every file of its connection until it is rolled back: no other station
  // writes in between (into a file whose pages this one holds in memory,
  // or with a journal this one's rollback would take for its own). And
  // the failure names, and marks, the damaged file only.
  void aTransactionThatMeetsDamageKeepsItsLocksAndNamesTheDamagedFile_data() {
    QTest::addColumn<QString>("mainFile");
    QTest::addColumn<QString>("attachedFile");
    QTest::addColumn<bool>("mainDamaged");
    QTest::addColumn<bool>("header");  // the file's first page, else a page of a table
    QTest::newRow("a page of the main file") << "MDBEstoque.mdb" << "MDBF.mdb" << true << false;
    QTest::newRow("a page of the attached file") << "MDBEstoque.mdb" << "MDBF.mdb" << false << false;
    QTest::newRow("a page of the main file, attached before it") << "MDBF.mdb" << "MDBEstoque.mdb" << true << false;
    QTest::newRow("a page of the attached file, attached before main") << "MDBF.mdb" << "MDBEstoque.mdb" << false << false;
    QTest::newRow("the header of the attached file") << "MDBEstoque.mdb" << "MDBF.mdb" << false << true;
    QTest::newRow("the header of the main file, attached before it") << "MDBF.mdb" << "MDBEstoque.mdb" << true << true;
  }
  void aTransactionThatMeetsDamageKeepsItsLocksAndNamesTheDamagedFile() {
    QFETCH(QString, mainFile);
    QFETCH(QString, attachedFile);
    QFETCH(bool, mainDamaged);
    QFETCH(bool, header);
    DbFixture main(mainFile), attached(attachedFile);
    const DbFixture& damaged = mainDamaged ? main : attached;
    const DbFixture& sound = mainDamaged ? attached : main;
    for (const DbFixture* f : {&main, &attached}) f->open().Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(200))");
    damagedTable(damaged, "Dano");
    dao::Database db = main.open();
    db.Attach(attached.path);
    if (header) {
      QFile file(damaged.path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      file.write(QByteArray(100, 'x'));
    }
    try {
      db.BeginTrans();
      db.Execute("INSERT INTO T (Nome) VALUES ('ESTA ESTACAO')");
      for (dao::Recordset rs = db.OpenRecordset("SELECT * FROM Dano ORDER BY Nome"); !rs.Eof(); rs.MoveNext())
        rs["Nome"].value();
      QFAIL("the damage was not met");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::UnrecognizedFormat);
      QVERIFY2(e.file() == damaged.path, qPrintable(e.description()));
    }
    if (!header) {
      // Still in the transaction: no other station writes either file.
      QVERIFY(!sqlite3_get_autocommit(db.handle()));
      QCOMPARE(writeAtAnotherStation(sound.path, "OUTRA ESTACAO"), QByteArray("bloqueado"));
      QCOMPARE(writeAtAnotherStation(damaged.path, "OUTRA ESTACAO"), QByteArray("bloqueado"));
      db.Rollback();
    } else {
      // The lock of the header's file was never had: nothing is left held.
      QVERIFY(sqlite3_get_autocommit(db.handle()));
    }
    QCOMPARE(writeAtAnotherStation(sound.path, "OUTRA ESTACAO"), QByteArray("gravado"));
    QVERIFY(QFile::exists(damaged.path + ".consertar"));
    QVERIFY(!QFile::exists(sound.path + ".consertar"));
    QCOMPARE(named(sound.path, "ESTA ESTACAO"), 0);
  }

  // A shop file that is a link to a file elsewhere is marked damaged in the
  // shop's folder, beside the link, also when the damage is met by a grid's
  // reading on a second connection, and the mark is read back from there.
  void aDamagedFileBehindALinkIsMarkedInTheShopsFolder() {
    const bool anexado = false;
    DbFixture alvo(QStringLiteral("Longe.mdb"));
    DbFixture loja(QStringLiteral("MDBEstoque.mdb"));
    const QString link = loja.dir.filePath("MDBBusiness.mdb");
    QVERIFY(QFile::link(alvo.path, link));
    damagedTable(alvo);
    dao::SetKeysReadAheadFrom(anexado ? 20000 : 1);
    try {
      dao::Database db = dao::OpenDatabase(anexado ? loja.path : link);
      if (anexado) db.Attach(link);
      for (dao::Recordset rs = db.OpenRecordset("SELECT * FROM T ORDER BY Nome"); !rs.Eof(); rs.MoveNext()) rs["Nome"].value();
      QFAIL("the damage was not met");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::UnrecognizedFormat);
      QVERIFY2(e.file() == link, qPrintable(e.description()));
    }
    dao::SetKeysReadAheadFrom(20000);
    QVERIFY(QFile::exists(link + ".consertar"));
    QCOMPARE(QDir(alvo.dir.path()).entryList({"*.consertar"}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(dao::DamagedFiles({link}), QStringList{link});
  }
};

QTEST_GUILESS_MAIN(TstStations)
#include "tst_stations.moc"
