/*
 * Runs a second station as a child process that holds a new customer with a nameless placeholder
 * row. It then shows the customer list here and checks that the list's purge of nameless rows
 * keeps that placeholder but removes a nameless row inserted with no station behind it. The test
 * expects the child to print a line starting with PRONTO and the placeholder's code, to wait for
 * VAI on its input, and then to save and print SALVO before exiting with 0.
 */
#include <QProcess>
#include <QtTest>

#include "customers/FListaClientes.h"
#include "platform/forms/TestSupport.h"
#include "setup/LojaDeTeste.h"
#include "store/Modulo.h"
#include "store/Versao.h"

// Stations share the customers' file: each process here is one of them.
class TstEstacoes : public QObject {
  Q_OBJECT
 private slots:
  // Runs after each test slot: the customer list shown by the test is destroyed so that no form
  // carries into the next test.
  void cleanup() { forms::DestroyAll(); }

  // Another station is typing a new customer: the purge of nameless rows at
  // this station's list spares its placeholder and removes an abandoned one.
  void thePurgeSparesAnotherStationsNewCustomer() {
    setup::LojaDeTeste loja;
    store::VerificaVersao();
    store::FormPronto = true;
    QProcess estacao;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child station shows forms, so it needs a platform that works without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    estacao.setProcessEnvironment(env);
    // The child's errors appear in this test's output, and only its standard output is read, which
    // keeps the PRONTO/SALVO lines apart from diagnostics.
    estacao.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    estacao.start(QCoreApplication::applicationDirPath() + QStringLiteral("/customers_cliente_estacao"),
                  {loja.pasta, QStringLiteral("maria d'ávila")});
    QString pronto;
    // Lines before the PRONTO line are skipped, and each wait gives up after 60 s, which fails the
    // test.
    while (!pronto.startsWith(QStringLiteral("PRONTO"))) {
      QVERIFY(estacao.canReadLine() || estacao.waitForReadyRead(60000));
      pronto = QString::fromUtf8(estacao.readLine()).trimmed();
    }
    // The code is the second space-separated field: "PRONTO 42" gives 42, and anything unparsable
    // gives 0, which the next check rejects.
    const qint64 cod = pronto.section(QLatin1Char(' '), 1).toLongLong();
    QVERIFY(cod > 0);
    dao::Database db = loja.abre(store::Banco::MDBBusiness);
    // The abandoned row: nameless, and with a code no running station holds.
    db.Execute(QStringLiteral("INSERT INTO CadPacientes (CodCli, Nome) VALUES (?, Null)"), {cod + 100});
    auto existe = [&](qint64 c) {
      return !db.OpenRecordset(QStringLiteral("SELECT CodCli FROM CadPacientes WHERE CodCli = ?"), {c}).Eof();
    };

    forms::ScriptedDialogs caixas;
    // Showing the list runs the purge, so both existence checks below see its result.
    forms::Show<customers::FListaClientes>();
    QVERIFY(existe(cod));
    QVERIFY(!existe(cod + 100));

    // Releases the child, which finishes its customer and saves over the placeholder.
    estacao.write("VAI\n");
    QVERIFY(estacao.waitForFinished(60000));
    QCOMPARE(estacao.exitCode(), 0);
    const QString saida = QString::fromUtf8(estacao.readAll());
    QVERIFY2(saida.contains(QStringLiteral("SALVO")), qPrintable(saida));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM CadPacientes WHERE CodCli = ?"), {cod});
    QCOMPARE(rs["Nome"].toString(), QStringLiteral("MARIA D'ÁVILA"));
    QCOMPARE(rs["Usuario"].toString(), QString());
  }
};

QTEST_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
