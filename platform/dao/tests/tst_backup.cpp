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
    dao::BackupDatabase(f.path, copy);
    writer.CommitTrans();
    QCOMPARE(dao::CheckDatabase(copy), QStringLiteral("ok"));
    QCOMPARE(dao::OpenDatabase(copy).OpenRecordset("T").RecordCount(), 1);
    QVERIFY(!QFile::exists(copy + ".copiando"));
  }

  void repairKeepsWhatCanBeRead() {
    DbFixture f;
    {
      dao::Database db = f.open();
      db.Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(200))");
      db.Execute("CREATE INDEX INome ON T (Nome)");
      db.BeginTrans();
      dao::Recordset rs = db.OpenRecordset("T");
      for (int i = 0; i < 2000; ++i) {
        rs.AddNew();
        rs["Nome"] = QStringLiteral("PRODUTO NUMERO %1 COM UM NOME COMPRIDO").arg(i);
        rs.Update();
      }
      db.CommitTrans();
    }
    int indexRoot = 0;
    {
      dao::Database db = f.open();
      dao::Recordset master = db.OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = 'INome'");
      indexRoot = int(master["rootpage"].toInt());
    }
    dao::RepairDatabase(f.path);  // a sound file is left alone
    QVERIFY(!QFile::exists(f.path + ".danificado"));

    // damage the root of the index: the rows themselves stay readable
    QFile file(f.path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(qint64(indexRoot - 1) * 4096);
    file.write(QByteArray(4096, '\x7f'));
    file.close();
    QVERIFY(dao::CheckDatabase(f.path) != QLatin1String("ok"));
    try {
      dao::RepairDatabase(f.path);
    } catch (const dao::Error& e) {
      QFAIL(qPrintable(e.description()));
    }
    QVERIFY(QFile::exists(f.path + ".danificado"));
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
    QCOMPARE(dao::OpenDatabase(f.path).OpenRecordset("SELECT * FROM T WHERE Nome = ?", {dao::Value("produto numero 7 com um nome comprido")}).RecordCount(), 1);
  }
};

QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
