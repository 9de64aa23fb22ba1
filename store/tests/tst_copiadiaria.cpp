#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/dao/Database.h"
#include "store/CopiaDiaria.h"

using namespace store;

class TstCopiaDiaria : public QObject {
  Q_OBJECT

  QTemporaryDir raiz;
  QString programa, copias;
  const QDate hoje{2026, 12, 12};

  void novoBanco(const QString& nome, int linhas) {
    dao::Database db = dao::CreateDatabase(QDir(programa).filePath(nome));
    db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(50))");
    dao::Recordset rs = db.OpenRecordset("Estoque");
    for (int i = 0; i < linhas; ++i) {
      rs.AddNew();
      rs["Produto"] = QStringLiteral("P%1").arg(i);
      rs.Update();
    }
  }
  QString pastaDoDia(int diasAtras) const { return QDir(copias).filePath(TextoDataCopia(hoje.addDays(-diasAtras))); }

 private slots:
  void init() {
    programa = raiz.filePath("programa");
    copias = raiz.filePath("BackSys");
    QDir(programa).removeRecursively();
    QDir(copias).removeRecursively();
    QDir().mkpath(programa);
  }

  void dateText() { QCOMPARE(TextoDataCopia(QDate(2011, 3, 5)), QStringLiteral("05_03_2011")); }

  void firstStartOfTheDayCopiesAndPrunes() {
    novoBanco("MDBEstoque.mdb", 3);
    novoBanco("MDBAUX.MDB", 1);
    for (int dias : {19, 20, 50, 80, 81}) {
      QDir().mkpath(pastaDoDia(dias));
      QFile f(QDir(pastaDoDia(dias)).filePath("MDBF.mdb"));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // a station is writing while the copy is taken: the copy is consistent
    dao::Database aberto = dao::OpenDatabase(QDir(programa).filePath("MDBEstoque.mdb"));
    aberto.BeginTrans();
    aberto.Execute("DELETE * FROM Estoque");

    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QVERIFY(r.copiou);
    QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.join('\n')));
    aberto.Rollback();

    const QDir dia(pastaDoDia(0));
    QCOMPARE(dia.entryList(QDir::Files), QStringList({"MDBAUX.MDB", "MDBEstoque.mdb"}));
    QCOMPARE(dao::OpenDatabase(dia.filePath("MDBEstoque.mdb")).OpenRecordset("Estoque").RecordCount(), 3);
    for (int dias : {20, 50, 80}) QVERIFY(!QDir(pastaDoDia(dias)).exists());
    for (int dias : {19, 81}) QVERIFY(QDir(pastaDoDia(dias)).exists());

    // a second start on the same day copies nothing
    QVERIFY(!BackupDiarioEm(copias, programa, hoje).copiou);
  }

  void emptyFolderOfTodayIsFilledAgain() {
    novoBanco("MDBF.mdb", 1);
    QDir().mkpath(pastaDoDia(0));
    QVERIFY(BackupDiarioEm(copias, programa, hoje).copiou);
    QVERIFY(QFile::exists(QDir(pastaDoDia(0)).filePath("MDBF.mdb")));
  }

  void aFailedCopyKeepsTheOldCopies() {
    novoBanco("MDBF.mdb", 1);
    QFile lixo(QDir(programa).filePath("BD25.mdb"));  // not a database: its copy fails
    QVERIFY(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(2048, 'x'));
    lixo.close();
    QDir().mkpath(pastaDoDia(30));
    const ResultadoCopia r = BackupDiarioEm(copias, programa, hoje);
    QCOMPARE(r.falhas.size(), 1);
    QVERIFY(QDir(pastaDoDia(30)).exists());
    QVERIFY(QFile::exists(QDir(pastaDoDia(0)).filePath("MDBF.mdb")));
    QVERIFY(!QFile::exists(QDir(pastaDoDia(0)).filePath("BD25.mdb")));
  }
};

QTEST_GUILESS_MAIN(TstCopiaDiaria)
#include "tst_copiadiaria.moc"
