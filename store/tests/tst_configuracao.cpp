/*
 * Checks that a setting is read from the last row of its table: reading an empty table first
 * inserts the default row, a row appended later wins, and GravaConfiguracao changes that last row
 * without adding one.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "store/Configuracao.h"

class TstConfiguracao : public QObject {
  Q_OBJECT
 private slots:
  void lastRowHoldsTheSetting() {
    QTemporaryDir dir;
    dao::Database db = dao::CreateDatabase(dir.filePath("MDBAux.mdb"));
    db.Execute("CREATE TABLE Moeda (Cod AUTOINCREMENT, Nome TEXT(10))");
    // an empty table gets its default row
    QCOMPARE(store::LeConfiguracao(db, "Moeda", "Nome", "R$").toString(), QStringLiteral("R$"));
    QCOMPARE(db.OpenRecordset("Moeda").RecordCount(), 1);
    // a writer changes the last row, the reader finds it there
    dao::Recordset rs = db.OpenRecordset("Moeda");
    rs.AddNew();
    rs["Nome"] = "US$";
    rs.Update();
    QCOMPARE(store::LeConfiguracao(db, "Moeda", "Nome", "R$").toString(), QStringLiteral("US$"));
    store::GravaConfiguracao(db, "Moeda", "Nome", "€");
    QCOMPARE(store::LeConfiguracao(db, "Moeda", "Nome", "R$").toString(), QStringLiteral("€"));
    // The default row and the appended one; the write added none.
    QCOMPARE(db.OpenRecordset("Moeda").RecordCount(), 2);
  }
};

QTEST_GUILESS_MAIN(TstConfiguracao)
#include "tst_configuracao.moc"
