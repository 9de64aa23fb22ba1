#include <QProcess>
#include <QtTest>

#include "Fixture.h"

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
};

QTEST_GUILESS_MAIN(TstStations)
#include "tst_stations.moc"
