#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "setup/Instalador.h"

// The installation disc's two setup programs, run from a disc of their own
// with the program beside them, as the launcher starts them.
class TstProgramas : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;
  QString disco;

  int roda(const QString& programa, const QString& pasta, QString* saida = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QDir(disco).filePath(programa), {pasta});
    if (!p.waitForFinished(30000)) return -1;
    if (saida) *saida = QString::fromLocal8Bit(p.readAll());
    return p.exitCode();
  }

 private slots:
  void initTestCase() {
    disco = tmp.filePath("disco/SETUP");
    QDir().mkpath(disco);
    for (const auto& [de, para] : {std::pair{QStringLiteral(BALCORA_SERVIDOR), QStringLiteral("Servidor")},
                                   std::pair{QStringLiteral(BALCORA_SETUP), QStringLiteral("SETUP")}})
      QVERIFY(QFile::copy(de, QDir(disco).filePath(para)));
    QFile programa(QDir(disco).filePath("Balcora"));
    QVERIFY(programa.open(QIODevice::WriteOnly));
    programa.write("o programa");
  }

  // The first computer: the server's setup writes the shop's files and the
  // program; the station's setup, run after it into the same folder, only
  // puts the program there again.
  void firstComputer() {
    const QString pasta = tmp.filePath("loja");
    QCOMPARE(roda("Servidor", pasta), 0);
    QCOMPARE(setup::ArquivosDeBanco(pasta).size(), 8);
    QVERIFY(QFile::exists(QDir(pasta).filePath("Balcora")));
    QCOMPARE(roda("SETUP", pasta), 0);
    QCOMPARE(setup::ArquivosDeBanco(pasta).size(), 8);

    // A second server setup over a shop's data changes nothing.
    QString saida;
    QCOMPARE(roda("Servidor", pasta, &saida), 1);
    QVERIFY2(saida.contains("nada foi alterado"), qPrintable(saida));
  }

  void furtherStation() {
    const QString pasta = tmp.filePath("estacao");
    QCOMPARE(roda("SETUP", pasta), 0);
    QCOMPARE(setup::ArquivosDeBanco(pasta), QStringList({"MDBAux.mdb", "Relatorios.mdb"}));
    QFile programa(QDir(pasta).filePath("Balcora"));
    QVERIFY(programa.open(QIODevice::ReadOnly));
    QCOMPARE(programa.readAll(), QByteArray("o programa"));
  }
};

QTEST_GUILESS_MAIN(TstProgramas)
#include "tst_programas.moc"
