/*
 * Checks that a backup taken while another connection holds an uncommitted delete yields a sound
 * copy with the committed row, and leaves no temporary file behind.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include "Fixture.h"
#include "platform/dao/Backup.h"

class TstBackup : public QObject {
  Q_OBJECT
 private slots:
  void snapshotOfAFileBeingWritten() {
    DbFixture f;
    {
      dao::Database db = f.open();
      db.Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(50))");
      db.Execute("CREATE INDEX INome ON T (Nome)");  // an index in the shop's collation
      dao::Recordset rs = db.OpenRecordset("T");
      rs.AddNew();
      rs["Nome"] = "ANTES";
      rs.Update();
    }
    dao::Database writer = f.open();
    writer.BeginTrans();
    writer.Execute("DELETE * FROM T");
    const QString copy = f.dir.filePath("copia.mdb");
    // The copy is taken between BeginTrans and CommitTrans, so the delete is still pending while
    // it runs.
    dao::BackupDatabase(f.path, copy);
    writer.CommitTrans();
    QCOMPARE(dao::CheckDatabase(copy), QStringLiteral("ok"));
    // One row means the copy holds the state from before the pending delete.
    QCOMPARE(dao::OpenDatabase(copy).OpenRecordset("T").RecordCount(), 1);
    QVERIFY(!QFile::exists(copy + ".copiando"));
  }
};

QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
