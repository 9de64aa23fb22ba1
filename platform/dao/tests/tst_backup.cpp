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
    dao::BackupDatabase(f.path, copy);
    writer.CommitTrans();
    QCOMPARE(dao::CheckDatabase(copy), QStringLiteral("ok"));
    QCOMPARE(dao::OpenDatabase(copy).OpenRecordset("T").RecordCount(), 1);
    QVERIFY(!QFile::exists(copy + ".copiando"));
  }

  // A damaged index costs nothing, a damaged table the rows it held; the
  // damaged original is kept beside the rebuilt file, and no damage mark
  // stays behind, neither the file's nor one of the fresh file it was
  // rebuilt in.
  void repairKeepsWhatCanBeRead_data() {
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<int>("ficam");
    QTest::newRow("index root") << "INome" << 2000;
    QTest::newRow("table root") << "T" << 0;
  }
  void repairKeepsWhatCanBeRead() {
    QFETCH(QString, pagina);
    QFETCH(int, ficam);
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
    int root = 0;
    {
      dao::Database db = f.open();
      dao::Recordset master = db.OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = ?", {pagina});
      root = int(master["rootpage"].toInt());
    }
    QVERIFY(dao::RepairDatabase(f.path).damaged.isEmpty());  // a sound file is left alone
    QVERIFY(!QFile::exists(f.path + ".danificado"));

    QFile file(f.path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(qint64(root - 1) * 4096);
    file.write(QByteArray(4096, '\x7f'));
    file.close();
    QVERIFY(dao::CheckDatabase(f.path) != QLatin1String("ok"));
    dao::MarkDamaged(f.path);
    QString guardado;
    try {
      guardado = dao::RepairDatabase(f.path).damaged;
    } catch (const dao::Error& e) {
      QFAIL(qPrintable(e.description()));
    }
    QCOMPARE(guardado, f.path + ".danificado");
    QVERIFY(dao::CheckDatabase(guardado) != QLatin1String("ok"));
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
    QCOMPARE(QDir(f.dir.path()).entryList({"*.consertar"}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(dao::OpenDatabase(f.path).OpenRecordset("T").RecordCount(), ficam);
    if (ficam > 0)
      QCOMPARE(dao::OpenDatabase(f.path)
                   .OpenRecordset("SELECT * FROM T WHERE Nome = ?", {dao::Value("produto numero 7 com um nome comprido")})
                   .RecordCount(),
               1);
  }
};

QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
