/*
 * Tests the folder helpers: cutting one trailing separator, joining a folder and a file name with
 * a single slash, and opening databases in the program or data folder. The folder test sets the
 * program folder and PastaDados before any database is opened. It expects FileNotFound for a
 * missing file, InvalidPath for a missing folder, and EstacaoServidor to be true only once
 * PastaDados names the program folder.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "store/Pastas.h"

using namespace store;

class TstPastas : public QObject {
  Q_OBJECT
 private slots:
  // Only one trailing separator is cut, whichever kind it is, so "/dados//" keeps one slash; empty
  // input stays empty.
  void trailingSeparatorIsCut_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("used");
    QTest::newRow("backslash") << "\\\\SERVIDOR\\Balcora\\" << "\\\\SERVIDOR\\Balcora";
    QTest::newRow("slash") << "/mnt/servidor/balcora/" << "/mnt/servidor/balcora";
    QTest::newRow("only one is cut") << "/dados//" << "/dados/";
    QTest::newRow("none") << "/dados" << "/dados";
    QTest::newRow("empty") << "" << "";
  }
  void trailingSeparatorIsCut() {
    QFETCH(QString, stored);
    QTEST(SemSeparadorFinal(stored), "used");
  }

  void pathsJoinWithOneSeparator() {
    QCOMPARE(CaminhoArquivo("/dados", "MDBF.mdb"), QStringLiteral("/dados/MDBF.mdb"));
    QCOMPARE(CaminhoArquivo("/dados/", "MDBF.mdb"), QStringLiteral("/dados/MDBF.mdb"));
    // Backslashes in the folder come out as forward slashes, and a trailing one is not doubled.
    QCOMPARE(CaminhoArquivo("\\dados\\", "MDBF.mdb"), QStringLiteral("/dados/MDBF.mdb"));
  }

  void filesOpenInTheirFolders() {
    QTemporaryDir programa, dados;
    DefinePastaPrograma(programa.path() + "/");
    PastaDados = dados.path();
    // The file is created as "MDBAUX.MDB" while CaminhoBanco is expected to give "MDBAux.mdb", so
    // opening has to find the file whatever the case of its name.
    dao::CreateDatabase(programa.filePath("MDBAUX.MDB")).Close();
    dao::CreateDatabase(dados.filePath("MDBEstoque.mdb")).Close();
    QCOMPARE(CaminhoBanco(Pasta::Programa, Banco::MDBAux), programa.path() + "/MDBAux.mdb");
    QVERIFY(AbreBanco(Pasta::Programa, Banco::MDBAux).isOpen());  // names match without case
    QVERIFY(AbreBanco(Pasta::Dados, Banco::MDBEstoque).isOpen());
    // PastaDados still differs from the program folder here.
    QVERIFY(!EstacaoServidor());
    try {
      AbreBanco(Pasta::Dados, Banco::MDBF);
      QFAIL("opened a missing file");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::FileNotFound);
    }
    // a network station whose server cannot be reached
    PastaDados = dados.filePath("servidor-fora");
    try {
      AbreBanco(Pasta::Dados, Banco::MDBEstoque);
      QFAIL("opened through a missing folder");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::InvalidPath);
    }
    // Even with a trailing slash added, PastaDados is taken as the program folder.
    PastaDados = programa.path() + "/";
    QVERIFY(EstacaoServidor());
  }
};

QTEST_GUILESS_MAIN(TstPastas)
#include "tst_pastas.moc"
