#include <QProcess>
#include <sqlite3.h>
#include <cstdio>
#include <QtTest>

#include "Fixture.h"
#include "platform/dao/Backup.h"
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

    // a recordset on its own finds it a moment later (reading on in the
    // old file meanwhile); a write on its own finds it at once
    replaceWithCopy(f.path, "OUTRA VEZ");
    QTest::qWait(dao::ReplacedFileLookMs + 50);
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
    QTest::qWait(dao::ReplacedFileLookMs + 50);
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
    QElapsedTimer t;
    t.start();
    try {
      dao::WriteHold::Take(files, 300);
      QFAIL("held a file another station writes");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::Locked);
      QVERIFY2(e.description().contains(QDir::toNativeSeparators(g.path)), qPrintable(e.description()));
    }
    QVERIFY(t.elapsed() >= 300);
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

  // A shop file that is a link to a file elsewhere is marked damaged in the
  // shop's folder, beside the link, also when the damage is met by a grid's
  // reading on a second connection, and the mark is read back from there.
  void aDamagedFileBehindALinkIsMarkedInTheShopsFolder() {
    const bool anexado = false;
    DbFixture alvo(QStringLiteral("Longe.mdb"));
    DbFixture loja(QStringLiteral("MDBEstoque.mdb"));
    const QString link = loja.dir.filePath("MDBBusiness.mdb");
    QVERIFY(QFile::link(alvo.path, link));
    {
      dao::Database db = alvo.open();
      db.Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(200))");
      db.BeginTrans();
      for (int i = 0; i < 3000; ++i)
        db.Execute("INSERT INTO T (Nome) VALUES (?)", {QStringLiteral("NOME NUMERO %1 DE UM CLIENTE DA LOJA").arg(i)});
      db.CommitTrans();
    }
    {
      QFile f(alvo.path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.seek(f.size() / 2 / 4096 * 4096));
      f.write(QByteArray(4096, '\x7f'));
    }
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
