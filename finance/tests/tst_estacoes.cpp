#include <QProcess>
#include <QtTest>

#include "Estacao.h"
#include "Loja.h"
#include "setup/Instalador.h"

// Several stations share the data folder: each process here is a station
// with its own cash-register window.
namespace {

const QString kCaixaAberto =
    QStringLiteral("Há um caixa aberto. Para poder abrir outro caixa você deve antes fechar este!!! ");

}  // namespace

class TstEstacoes : public QObject {
  Q_OBJECT
 private slots:
  // Both windows were loaded while no register was open, and both users
  // click "Abrir" at once.
  void soUmCaixaAbre() {
    LojaCaixa l;
    Estacao a({QStringLiteral("abrir"), l.loja.pasta, QStringLiteral("100")});
    Estacao b({QStringLiteral("abrir"), l.loja.pasta, QStringLiteral("200")});
    QCOMPARE(a.espera(QStringLiteral("PRONTO")), QStringLiteral("PRONTO 00001"));
    QCOMPARE(b.espera(QStringLiteral("PRONTO")), QStringLiteral("PRONTO 00001"));
    a.sinal();
    b.sinal();
    QVERIFY(a.termina());
    QVERIFY(b.termina());

    const QStringList todas = a.caixas() + b.caixas();
    QCOMPARE(todas.size(), 2);
    QCOMPARE(todas.count(QStringLiteral("Efetuado com Sucesso!!!")), 1);
    QCOMPARE(todas.count(kCaixaAberto), 1);
    dao::Database f = l.mdbf();
    dao::Recordset cx = f.OpenRecordset(QStringLiteral("Cx"));
    QCOMPARE(cx.RecordCount(), 1);
    QCOMPARE(cx["Fechou"].toInt(), 0);
    const bool venceuA = a.caixas().first() == QStringLiteral("Efetuado com Sucesso!!!");
    QCOMPARE(cx["Val1"].toMoney(), LojaCaixa::reais(venceuA ? "100" : "200"));
  }

  // A deposit recorded at another station while the closing window stands
  // open is counted by the closing, not deleted unseen.
  void movimentoDuranteOFechamento() {
    LojaCaixa l;
    l.caixa("100");
    l.movimento(QStringLiteral("10,00"), 0);
    Estacao fecha({QStringLiteral("fechar"), l.loja.pasta});
    QCOMPARE(fecha.espera(QStringLiteral("PRONTO")), QStringLiteral("PRONTO 110,00"));
    Estacao coloca({QStringLiteral("colocar"), l.loja.pasta, QStringLiteral("5")});
    QVERIFY(coloca.termina());
    QCOMPARE(l.contaMovimentos(), 2);
    fecha.sinal();
    QVERIFY(fecha.termina());
    QCOMPARE(fecha.caixas(), QStringList{QStringLiteral("Caixa Fechado com Sucesso!!!")});

    dao::Database f = l.mdbf();
    dao::Recordset cx = f.OpenRecordset(QStringLiteral("Cx"));
    QCOMPARE(cx["Fechou"].toInt(), 1);
    QCOMPARE(cx["ValCol"].toMoney(), LojaCaixa::reais("15"));
    QCOMPARE(cx["ValCx"].toMoney(), LojaCaixa::reais("115"));
    QCOMPARE(l.contaMovimentos(), 0);
  }

  // A station reads MDBEstoque.mdb (a long sales report) while another
  // closes the register: the closing, which changes MDBF.mdb only, neither
  // waits for the reader nor fails, and counts the sales stored.
  void oFechamentoNaoEsperaQuemLeAsVendas() {
    LojaCaixa l;
    const qint32 cx = l.caixa("100");
    l.venda(cx, "25");
    Estacao le({QStringLiteral("ler"), l.loja.pasta});
    QCOMPARE(le.espera(QStringLiteral("LENDO")), QStringLiteral("LENDO 1"));
    Estacao fecha({QStringLiteral("fechar"), l.loja.pasta});
    QCOMPARE(fecha.espera(QStringLiteral("PRONTO")), QStringLiteral("PRONTO 125,00"));
    fecha.sinal();
    QVERIFY(fecha.termina());
    QCOMPARE(fecha.caixas(), QStringList{QStringLiteral("Caixa Fechado com Sucesso!!!")});

    dao::Database f = l.mdbf();
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("Cx"));
    QCOMPARE(rs["Fechou"].toInt(), 1);
    QCOMPARE(rs["ValAc"].toMoney(), LojaCaixa::reais("25"));
    QCOMPARE(rs["ValCx"].toMoney(), LojaCaixa::reais("125"));
    le.sinal();
    QVERIFY(le.termina());
  }

  // One station opens and closes registers over and over while another
  // records deposits of 1,00: every deposit ends in exactly one closed
  // register or still waits for the next closing.
  void nenhumMovimentoSePerdeEntreFechamentos() {
    LojaCaixa l;
    const int depositos = 150;
    Estacao ciclos({QStringLiteral("ciclos"), l.loja.pasta, QStringLiteral("25")});
    Estacao coloca({QStringLiteral("colocar"), l.loja.pasta, QStringLiteral("1"), QString::number(depositos)});
    QVERIFY(coloca.termina());
    QVERIFY(ciclos.termina());

    dao::Database f = l.mdbf();
    dao::Money contado;
    int fechados = 0;
    for (dao::Recordset cx = f.OpenRecordset(QStringLiteral("Cx")); !cx.Eof(); cx.MoveNext()) {
      QCOMPARE(cx["Fechou"].toInt(), 1);
      QCOMPARE(cx["ValCx"].toMoney(), cx["ValCol"].toMoney());  // opened with 0, nothing taken out
      contado += cx["ValCol"].toMoney();
      ++fechados;
    }
    QCOMPARE(fechados, 25);
    QCOMPARE(contado + dao::Money::fromInt(l.contaMovimentos()), dao::Money::fromInt(depositos));
  }

  // Two stations build statements of different months at the same time:
  // each lists only the movements it copied.
  void extratosAoMesmoTempo() {
    LojaCaixa l;
    {
      dao::Database f = l.mdbf();
      f.BeginTrans();
      for (int i = 0; i < 300; ++i)
        for (int mes : {3, 4})
          f.Execute(QStringLiteral("INSERT INTO FinHist (DtReceb, Valor, Comentario, PagRec) VALUES (?, ?, ?, ?)"),
                    {QDate(2014, mes, 1 + i % 28), LojaCaixa::reais("1"),
                     QStringLiteral("%1 %2").arg(mes == 3 ? QStringLiteral("MARÇO") : QStringLiteral("ABRIL")).arg(i),
                     i % 2 == 0});
      f.CommitTrans();
    }
    QTemporaryDir outra;
    setup::InstalaPastaEstacao(outra.path());
    Estacao a({QStringLiteral("extrato"), l.loja.pasta, l.loja.pasta, QStringLiteral("Março"), QStringLiteral("15")});
    Estacao b({QStringLiteral("extrato"), l.loja.pasta, outra.path(), QStringLiteral("Abril"), QStringLiteral("15")});
    QVERIFY(a.termina());
    QVERIFY(b.termina());
    for (Estacao* e : {&a, &b}) {
      QStringList extratos;
      for (int i = 0; i < 15; ++i) extratos << QStringLiteral("EXTRATO 300 0");
      QCOMPARE(e->linhasQueComecam(QStringLiteral("EXTRATO")), extratos);
      QVERIFY(e->caixas().isEmpty());
    }
  }
};

QTEST_GUILESS_MAIN(TstEstacoes)
#include "tst_estacoes.moc"
