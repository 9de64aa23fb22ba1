/*
 * Runs two child processes as stations paying vouchers to one employee over a shared data folder,
 * and checks that none is lost. Each Estacao starts the child offscreen, sends it a voucher count
 * as a line on standard input, and waits for marker lines on its standard output. The test first
 * holds a third connection's transaction open so both stations must wait, then sends many vouchers
 * at once. Last, it checks the employee's total and the count of history rows.
 */
#include <QProcess>
#include <QtTest>

#include "setup/LojaDeTeste.h"
#include "store/Versao.h"

// Two stations pay vouchers to the same employee at the same moment: each
// process is a station with its own voucher window on one data folder.
namespace {

class Estacao {
 public:
  // The first argument is the data folder; the offscreen platform lets the child's window run
  // without a display.
  explicit Estacao(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p_.setProcessEnvironment(env);
    p_.setReadChannel(QProcess::StandardOutput);
    p_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/purchasing_vale_estacao"), args);
  }
  // Kills a child still running, so a check that fails early leaves no process behind.
  ~Estacao() {
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished();
    }
  }
  // Waits for the `vez`-th line `linha` (1 for the first).
  bool espera(const QString& linha, int vez = 1) {
    // Output accumulates across calls, so an earlier marker still counts; only whole lines match.
    // Times out after 120 s without new output, printing both streams.
    while (saida_.split(QLatin1Char('\n')).count(linha) < vez) {
      if (!p_.waitForReadyRead(120000)) {
        qWarning().noquote() << saida_ << QString::fromUtf8(p_.readAllStandardError());
        return false;
      }
      saida_ += QString::fromUtf8(p_.readAllStandardOutput());
    }
    return true;
  }
  void pede(int vales) { p_.write(QByteArray::number(vales) + '\n'); }
  bool termina() {
    // Succeeds only if the child echoes FIM and then exits normally with code 0.
    p_.write("FIM\n");
    return espera(QStringLiteral("FIM")) && p_.waitForFinished(120000) && p_.exitStatus() == QProcess::NormalExit &&
           p_.exitCode() == 0;
  }
  QString saida() const { return saida_; }

 private:
  QProcess p_;
  QString saida_;
};

}  // namespace

class TstEstacoes : public QObject {
  Q_OBJECT
 private slots:
  void valesAoMesmoTempoNaoSePerdem() {
    setup::LojaDeTeste loja;
    store::VerificaVersao();
    {
      dao::Database db = loja.abre(store::Banco::MDBVendas);
      db.Execute(QStringLiteral("INSERT INTO CadFuncionarios (Nome, Vale) VALUES (?, ?)"),
                 {QStringLiteral("JOÃO"), dao::Money::fromInt(1000)});
      db.Execute(QStringLiteral("INSERT INTO CadFuncionarios (Nome) VALUES (?)"), {QStringLiteral("MARTA")});
    }
    Estacao a({loja.pasta, QStringLiteral("JOÃO"), QStringLiteral("1,25")});
    Estacao b({loja.pasta, QStringLiteral("JOÃO"), QStringLiteral("2")});
    QVERIFY(a.espera(QStringLiteral("PRONTO")));
    QVERIFY(b.espera(QStringLiteral("PRONTO")));

    // Both users click while a third station is writing to the register:
    // both wait, then both vouchers count.
    {
      dao::Database outra = loja.abre(store::Banco::MDBVendas);
      // While this transaction is open, both stations must report ESPERA and neither FEITO until
      // CommitTrans.
      outra.BeginTrans();
      outra.Execute(QStringLiteral("UPDATE CadFuncionarios SET Cargo = 'Caixa' WHERE Nome = 'MARTA'"));
      a.pede(1);
      b.pede(1);
      QVERIFY(a.espera(QStringLiteral("ESPERA")));
      QVERIFY(b.espera(QStringLiteral("ESPERA")));
      QVERIFY(!a.saida().contains(QStringLiteral("FEITO")) && !b.saida().contains(QStringLiteral("FEITO")));
      outra.CommitTrans();
    }
    QVERIFY(a.espera(QStringLiteral("FEITO")));
    QVERIFY(b.espera(QStringLiteral("FEITO")));

    // Then many vouchers at once from both.
    const int vezes = 40;
    a.pede(vezes);
    b.pede(vezes);
    // 2 because the first round's FEITO is still in the output.
    QVERIFY(a.espera(QStringLiteral("FEITO"), 2));
    QVERIFY(b.espera(QStringLiteral("FEITO"), 2));
    QVERIFY(a.termina());
    QVERIFY(b.termina());
    QVERIFY2(!a.saida().contains(QStringLiteral("CAIXA")), qPrintable(a.saida()));
    QVERIFY2(!b.saida().contains(QStringLiteral("CAIXA")), qPrintable(b.saida()));

    dao::Database vendas = loja.abre(store::Banco::MDBVendas);
    dao::Recordset rs = vendas.OpenRecordset(QStringLiteral("SELECT * FROM CadFuncionarios ORDER BY Cod"));
    // Each round pays 1,25 + 2 = 3,25; 41 rounds give 1000 + 133,25 = 1133,25.
    const dao::Money esperado = dao::Money::fromInt(1000) + *dao::Money::parse(u"3,25") * (vezes + 1);
    QCOMPARE(rs["Vale"].toMoney(), esperado);
    rs.MoveNext();
    QVERIFY(rs["Vale"].isNull());
    dao::Database f = loja.abre(store::Banco::MDBF);
    // One row per voucher: 2 stations × 41 = 82.
    QCOMPARE(f.OpenRecordset(QStringLiteral("FinHist")).RecordCount(), 2 * (vezes + 1));
  }
};

QTEST_GUILESS_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
