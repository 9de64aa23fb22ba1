#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "LojaRelatorios.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Registry.h"
#include "reports/Relatorios.h"
#include "sales/FHistCompra.h"
#include "sales/Registro.h"
#include "sales/RelatorioVendas.h"
#include "setup/RelogioDeTeste.h"

using namespace sales;
using namespace sales::test;

namespace {

const QString Ana = QStringLiteral("ANA");
const QString Joao = QStringLiteral("JOÃO D'ÁVILA");  // a reseller with an apostrophe

// What the reports must show, summed here apart.
struct Somas {
  qint64 brutoAna = 0;
  qint64 brutoJoao = 0, lucroJoao = 0;
  int linhasAna = 0, linhasJoao = 0;
};

// March 2025: cash sales to ANA and by JOÃO, a few outside the month, and
// credit sales whose instalments fall partly in the month.
Somas preenche(LojaVendas& loja) {
  Somas s;
  loja.nomes(store::Banco::MDBBusiness, QStringLiteral("CadPacientes"),
             {QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("ana minúscula")});
  {
    dao::Database v = loja.abre(store::Banco::MDBVendas);
    v.Execute(QStringLiteral("INSERT INTO CadFuncionarios (Nome, Porcentagem) VALUES (?, '7'), ('MARIA', NULL)"), {Joao});
  }
  dao::Database db = loja.abre(store::Banco::MDBEstoque);
  for (int i = 0; i < 62; ++i) {
    Linha l;
    l.data = QDate(2025, 3, 1).addDays(i / 2);
    l.produto = QStringLiteral("PRODUTO %1").arg(i % 4);
    l.valorCent = 200 + (i * 733) % 5000;
    const bool semCusto = i % 13 == 0;
    const qint64 custo = i % 17 == 0 ? l.valorCent + 150 : l.valorCent / 2;  // some sold at a loss
    l.liquido = semCusto ? dao::Value() : dao::Value(Cent(custo));
    l.cliente = i % 2 ? Ana : QStringLiteral("BRUNO");
    l.rev = i % 3 ? Joao : QStringLiteral("MARIA");
    gravaLinha(db, l);
    if (l.cliente == Ana) {
      s.brutoAna += l.valorCent;
      ++s.linhasAna;
    }
    if (l.rev == Joao) {
      s.brutoJoao += l.valorCent;
      if (!semCusto) s.lucroJoao += l.valorCent - custo;
      ++s.linhasJoao;
    }
  }
  for (QDate fora : {QDate(2025, 2, 28), QDate(2025, 4, 1)}) {
    Linha l{QStringLiteral("FORA"), 1, fora, 1, 77777, Cent(1)};
    l.cliente = Ana;
    l.rev = Joao;
    gravaLinha(db, l);
  }
  dao::Database f = loja.abre(store::Banco::MDBF);
  // 3 × 100,00 from 20/02: the 2nd (20/03) is in March; 2 × 50,00 from 15/03: only the 1st.
  vendaPrazo(f, 900, Ana, Joao, QDate(2025, 2, 20), 3, 30000);
  vendaPrazo(f, 901, Ana, QStringLiteral("MARIA"), QDate(2025, 3, 15), 2, 10000);
  vendaPrazo(f, 902, QStringLiteral("BRUNO"), Joao, QDate(2025, 3, 31), 4, 40000);
  s.brutoAna += 10000 + 5000;
  s.linhasAna += 2;
  s.brutoJoao += 10000 + 10000;
  s.linhasJoao += 2;
  return s;
}

QString dinheiro(qint64 cent) { return Cent(cent).toText2(); }

void periodoDeMarco(FHistCompra& f) {
  f.Text2->setText(QStringLiteral("01/03/2025"));
  f.Text3->setText(QStringLiteral("31/03/2025"));
}

void escolhe(forms::DBGrid* g, const QString& nome) {
  for (int r = 0; r < g->Model()->rowCount(); ++r)
    if (g->CellText(r, 0) == nome) {
      g->SetRow(r);
      return;
    }
  QFAIL(qPrintable(QStringLiteral("no row ") + nome));
}

dao::Recordset aux(dao::Database& r) {
  dao::Recordset rs = r.OpenRecordset(QStringLiteral("SELECT * FROM Aux"));
  return rs;
}

}  // namespace

class TstFHistCompra : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    reports::RegistraRelatorios();
    sales::RegistraJanelas();
    setup::ParaORelogio();
  }
  void init() {
    forms::DestroyAll();
    store::ModoAbertura = 0;
  }
  void cleanup() { forms::DestroyAll(); }

  // A customer's month: cash lines and the instalments due in it, each with
  // its own amount; the summary row carries the total and the period.
  void cliente() {
    LojaVendas loja;
    const Somas s = preenche(loja);
    QVERIFY(forms::OpenRegistered(QStringLiteral("FHistCompra")));
    FHistCompra& f = forms::Instance<FHistCompra>();
    QCOMPARE(f.windowTitle(), QStringLiteral("Histórico de Comrpas"));
    QCOMPARE(f.SSTab1->currentIndex(), 0);
    // opening loads nothing, even once the lists settled
    QVERIFY(forms::test::WaitUntilIdle(
        [&] { return !f.DBGrid1->Model()->Counting() && !f.DBGrid2->Model()->Counting(); }));
    QVERIFY(f.Frame3->isVisibleTo(&f));
    QCOMPARE(f.DBGrid3->Model()->rowCount(), 0);
    periodoDeMarco(f);
    for (int vez = 0; vez < 2; ++vez) {
      escolhe(f.DBGrid1, Ana);
      f.CCarregar1->click();
      QCOMPARE(f.Label7->text(), dinheiro(s.brutoAna));
      QCOMPARE(f.DBGrid3->Model()->rowCount(), s.linhasAna);
    }
    QVERIFY(!f.Frame3->isVisibleTo(&f));
    QCOMPARE(f.Label5->text(), QStringLiteral("Relatório de Compras do Cliente: ANA"));
    dao::Database r = dao::OpenDatabase(CaminhoRelatoriosDaEstacao());
    dao::Recordset rs = r.OpenRecordset(QStringLiteral("SELECT * FROM RelVendas ORDER BY Cod"));
    QCOMPARE(rs.RecordCount(), s.linhasAna);
    rs.MoveLast();
    // by due date: 20/03, then 15/03 before it
    QCOMPARE(rs[QStringLiteral("Produto")].toString(), QStringLiteral("VENDA A PRAZO - Parcela 2 de 3"));
    QCOMPARE(rs[QStringLiteral("Valor")].toString(), QStringLiteral("100"));
    rs.MovePrevious();
    QCOMPARE(rs[QStringLiteral("Produto")].toString(), QStringLiteral("VENDA A PRAZO - Parcela 1 de 2"));
    QCOMPARE(rs[QStringLiteral("Valor")].toString(), QStringLiteral("50"));
    QVERIFY(rs[QStringLiteral("Lucro")].isNull());
    dao::Recordset a = aux(r);
    QCOMPARE(a.RecordCount(), 1);
    QCOMPARE(a[QStringLiteral("Total")].toString(), QStringLiteral("TOTAL: R$ ") + dinheiro(s.brutoAna));
    QCOMPARE(a[QStringLiteral("Aux3")].toString(), QStringLiteral("01/03/2025"));
    QCOMPARE(a[QStringLiteral("Aux4")].toString(), QStringLiteral("31/03/2025"));
    QVERIFY(a[QStringLiteral("ValLiq")].isNull());

    // moving to another customer loads it at once
    escolhe(f.DBGrid1, QStringLiteral("BRUNO"));
    QCOMPARE(f.Label5->text(), QStringLiteral("Relatório de Compras do Cliente: BRUNO"));
  }

  // A long name does not widen the window (its buttons and totals would go
  // off a small screen): the heading shows it from its start in the room
  // the window has, whole in its tool tip.
  void umNomeLongoCabeNaJanela() {
    LojaVendas loja;
    const QString longo = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE CAVALCANTI E SOUZA L");
    QCOMPARE(longo.size(), 71);
    loja.nomes(store::Banco::MDBBusiness, QStringLiteral("CadPacientes"), {longo});
    QVERIFY(forms::OpenRegistered(QStringLiteral("FHistCompra")));
    FHistCompra& f = forms::Instance<FHistCompra>();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QSize tamanho = f.size();
    periodoDeMarco(f);
    escolhe(f.DBGrid1, longo);
    f.CCarregar1->click();
    QCoreApplication::processEvents();
    QCOMPARE(f.size(), tamanho);
    QVERIFY(f.rect().contains(QRect(f.Label5->mapTo(&f, QPoint()), f.Label5->size())));
    QVERIFY(f.rect().contains(QRect(f.CSair->mapTo(&f, QPoint()), f.CSair->size())));
    QCOMPARE(f.Label5->toolTip(), QStringLiteral("Relatório de Compras do Cliente: ") + longo);
  }

  // A reseller's month: gross with the instalments, profit of the cash lines
  // (none for a line without its cost), percentage and commission.
  void revendedor() {
    LojaVendas loja;
    const Somas s = preenche(loja);
    store::ModoAbertura = 1;
    FHistCompra& f = forms::Show<FHistCompra>();
    QCOMPARE(f.SSTab1->currentIndex(), 1);
    periodoDeMarco(f);
    escolhe(f.DBGrid2, Joao);
    f.CCarregar2->click();
    const dao::Money comissao = Cent(s.lucroJoao) * dao::Money::fromInt(7) / 100;
    QCOMPARE(f.Label7->text(), dinheiro(s.brutoJoao));
    QCOMPARE(f.Label10->text(), dinheiro(s.lucroJoao));
    QCOMPARE(f.Label12->text(), QStringLiteral("7%"));
    QCOMPARE(f.Label14->text(), comissao.toText2());
    QCOMPARE(f.DBGrid3->Model()->rowCount(), s.linhasJoao);
    dao::Database r = dao::OpenDatabase(CaminhoRelatoriosDaEstacao());
    dao::Recordset a = aux(r);
    QCOMPARE(a[QStringLiteral("ValLiq")].toString(), QStringLiteral("Lucro Líquido: R$ ") + dinheiro(s.lucroJoao));
    QCOMPARE(a[QStringLiteral("Comissao")].toString(), QStringLiteral("7%"));
    QCOMPARE(a[QStringLiteral("ValComissao")].toString(), QStringLiteral("Total Comissão: R$ ") + comissao.toText2());

    // the printed report holds the lines' total and the summary
    const QString texto = textoDoPdf(store::CaminhoArquivo(store::PastaDados, QStringLiteral("RptComprasCli.rpt")),
                                     CaminhoRelatoriosDaEstacao(), loja.pasta);
    QVERIFY2(texto.contains(QStringLiteral("TOTAL: R$ ") + dinheiro(s.brutoJoao)), qPrintable(texto.right(800)));
    QVERIFY(texto.contains(QStringLiteral("Total Comissão: R$ ") + comissao.toText2()));
    QVERIFY(texto.contains(Joao));

    // a reseller without a percentage earns nothing; a click in the list
    // empties the grid but not what prints
    escolhe(f.DBGrid2, QStringLiteral("MARIA"));
    f.CCarregar2->click();
    QCOMPARE(f.Label12->text(), QStringLiteral("0%"));
    QCOMPARE(f.Label14->text(), QStringLiteral("0,00"));
    QVERIFY(f.DBGrid3->Model()->rowCount() > 0);
    QTest::mouseClick(f.DBGrid2->viewport(), Qt::LeftButton, {}, f.DBGrid2->visualRect(f.DBGrid2->model()->index(0, 0)).center());
    QCOMPARE(f.DBGrid3->Model()->rowCount(), 0);
    QVERIFY(f.Frame3->isVisibleTo(&f));
    QVERIFY(loja.linhas(store::Banco::Relatorios, QStringLiteral("RelVendas")) > 0);
  }

  // A customer's purchases and a reseller's sales and commission are their
  // own: a name that differs by an accent is another person.
  void soAsVendasDoProprioNome_data() {
    QTest::addColumn<bool>("revendedor");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("outro");
    QTest::newRow("cliente MARIA JOSE") << false << "MARIA JOSE" << "MARIA JOSÉ";
    QTest::newRow("cliente MARIA JOSÉ") << false << "MARIA JOSÉ" << "MARIA JOSE";
    QTest::newRow("revendedor JOAO") << true << "JOAO" << "JOÃO";
    QTest::newRow("revendedor JOÃO") << true << "JOÃO" << "JOAO";
  }
  void soAsVendasDoProprioNome() {
    QFETCH(bool, revendedor);
    QFETCH(QString, nome);
    QFETCH(QString, outro);
    LojaVendas loja;
    if (revendedor) {
      dao::Database v = loja.abre(store::Banco::MDBVendas);
      v.Execute(QStringLiteral("INSERT INTO CadFuncionarios (Nome, Porcentagem) VALUES (?, '10'), (?, '50')"),
                {nome, outro});
    } else {
      loja.nomes(store::Banco::MDBBusiness, QStringLiteral("CadPacientes"), {nome, outro});
    }
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      for (const auto& [quem, cent] : {std::pair{nome, qint64(1000)}, std::pair{outro, qint64(7000)}}) {
        Linha l{QStringLiteral("PRODUTO"), 1, QDate(2025, 3, 10), 1, cent, Cent(cent / 2)};
        (revendedor ? l.rev : l.cliente) = quem;
        gravaLinha(db, l);
      }
    }
    store::ModoAbertura = revendedor ? 1 : 0;
    FHistCompra& f = forms::Show<FHistCompra>();
    periodoDeMarco(f);
    escolhe(revendedor ? f.DBGrid2 : f.DBGrid1, nome);
    (revendedor ? f.CCarregar2 : f.CCarregar1)->click();
    QCOMPARE(f.DBGrid3->Model()->rowCount(), 1);
    QCOMPARE(f.Label7->text(), dinheiro(1000));
    if (revendedor) {
      QCOMPARE(f.Label10->text(), dinheiro(500));
      QCOMPARE(f.Label12->text(), QStringLiteral("10%"));
      QCOMPARE(f.Label14->text(), dinheiro(50));
    }
  }

  // The commission is the profit times the percentage cut, never rounded, to
  // two decimals: no rounding at four decimals on the way, no floating-point
  // step that makes 0,29 read 0,2899...
  void comissaoCortada_data() {
    QTest::addColumn<qint64>("valorCent");
    QTest::addColumn<QString>("custo");
    QTest::addColumn<QString>("lucro");
    QTest::addColumn<QString>("comissao");
    QTest::newRow("2,599 a 5%") << qint64(1000) << QStringLiteral("7,401") << QStringLiteral("2,59") << QStringLiteral("0,12");
    QTest::newRow("5,80 a 5%") << qint64(1000) << QStringLiteral("4,2") << QStringLiteral("5,80") << QStringLiteral("0,29");
    QTest::newRow("prejuízo") << qint64(100) << QStringLiteral("3,599") << QStringLiteral("-2,59") << QStringLiteral("-0,12");
  }
  void comissaoCortada() {
    QFETCH(qint64, valorCent);
    QFETCH(QString, custo);
    QFETCH(QString, lucro);
    QFETCH(QString, comissao);
    LojaVendas loja;
    loja.abre(store::Banco::MDBVendas)
        .Execute(QStringLiteral("INSERT INTO CadFuncionarios (Nome, Porcentagem) VALUES ('RITA', '5')"));
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      Linha l{QStringLiteral("BLUSA"), 1, QDate(2025, 3, 10), 1, valorCent, *dao::Money::parse(custo)};
      l.rev = QStringLiteral("RITA");
      gravaLinha(db, l);
    }
    store::ModoAbertura = 1;
    FHistCompra& f = forms::Show<FHistCompra>();
    periodoDeMarco(f);
    escolhe(f.DBGrid2, QStringLiteral("RITA"));
    f.CCarregar2->click();
    QCOMPARE(f.Label10->text(), lucro);
    QCOMPARE(f.Label14->text(), comissao);
    dao::Database r = dao::OpenDatabase(CaminhoRelatoriosDaEstacao());
    QCOMPARE(aux(r)[QStringLiteral("ValComissao")].toString(), QStringLiteral("Total Comissão: R$ ") + comissao);
  }

  // Period boxes typed with two-digit years read as the years meant, and
  // keep what was typed.
  void anoDeDoisDigitos() {
    LojaVendas loja;
    const Somas s = preenche(loja);
    FHistCompra& f = forms::Show<FHistCompra>();
    f.Text2->setText(QStringLiteral("1/3/25"));
    f.Text3->setText(QStringLiteral("31/3/25"));
    escolhe(f.DBGrid1, Ana);
    f.CCarregar1->click();
    QCOMPARE(f.Label7->text(), dinheiro(s.brutoAna));
    QCOMPARE(f.DBGrid3->Model()->rowCount(), s.linhasAna);
    QCOMPARE(f.Text2->text(), QStringLiteral("1/3/25"));
    f.CDT2->click();
    QCOMPARE(f.Text3->text(), QStringLiteral("01/04/2025"));
  }

  // Enter searches the list by the start of the name, in capitals (one
  // letter for one: µ, whose capital is the Greek Μ, stays).
  void procuraEDatas() {
    LojaVendas loja;
    preenche(loja);
    loja.nomes(store::Banco::MDBBusiness, QStringLiteral("CadPacientes"), {QStringLiteral("CLÍNICA 50µ")});
    FHistCompra& f = forms::Show<FHistCompra>();
    forms::test::TypeText(f.Text1, QStringLiteral("bru\r"));
    QCOMPARE(f.Text1->text(), QStringLiteral("BRU"));
    QCOMPARE(f.Label5->text(), QStringLiteral("Relatório de Compras do Cliente: BRUNO"));
    {
      forms::ScriptedDialogs semCaixas;  // "Não encontrado!!!" fails
      f.Text1->clear();
      forms::test::TypeText(f.Text1, QStringLiteral("clínica 50µ\r"));
    }
    QCOMPARE(f.Text1->text(), QStringLiteral("CLÍNICA 50µ"));
    QCOMPARE(f.Label5->text(), QStringLiteral("Relatório de Compras do Cliente: CLÍNICA 50µ"));
    {
      forms::ScriptedDialogs d;
      d.Answer(forms::vbOK, QStringLiteral("Não encontrado!!!"));
      f.Text1->clear();
      forms::test::TypeText(f.Text1, QStringLiteral("ana min\r"));
      QCOMPARE(d.Boxes().value(0).icon, int(forms::vbCritical));
    }
    f.Text2->clear();
    f.CDT1->click();
    QCOMPARE(f.Text2->text(), QStringLiteral("01/01/2025"));  // from the shop's today, the last day of a year
    f.Text3->setText(QStringLiteral("não é data"));
    f.CDD2->click();
    QCOMPARE(f.Text3->text(), QStringLiteral("30/12/2024"));
    f.Text2->setText(QStringLiteral("01/03/2025"));
    f.CDD1->click();
    QCOMPARE(f.Text2->text(), QStringLiteral("28/02/2025"));
  }
};

QTEST_MAIN(TstFHistCompra)
#include "tst_fhistcompra.moc"
