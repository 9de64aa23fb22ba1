/*
 * Tests the financial statement window FMovimentacao. Each test builds its own LojaExtrato, seeds
 * bills, debits, instalments and cash sales across its databases, fills the six period combos
 * through periodo, clicks CVerMov and checks the grid rows, the paid, received and balance labels
 * and, in one test, the printed text. The clock is fixed once in initTestCase, so the date in the
 * printed heading is predictable. init resets the locale and currency symbol before every test,
 * and cleanup destroys all forms so that no window carries over into the next test.
 */
#include <QtTest>

#include "Contas.h"
#include "Loja.h"
#include "finance/Contas.h"
#include "finance/FFinHist.h"
#include "finance/FMovimentacao.h"
#include "platform/print/Backend.h"
#include "setup/Instalador.h"
#include "store/Modulo.h"
#include "store/Relogio.h"

using finance::FMovimentacao;
using forms::ScriptedDialogs;
using teste::clica;
using teste::reais;

namespace {

// One FinHist row to seed; pago decides whether extratoDoMes adds its amount to the paid total or
// to the received total.
struct Movimento {
  QDate data;
  const char* valor;  // nullptr: no amount
  QString conta;
  bool pago;
};

// The statement's shop: settled bills, debits, instalments and cash sales,
// some inside March 2014 and some outside.
struct LojaExtrato : LojaCaixa {
  // Adds one FinHist row through a recordset; an invalid date or a null valor leaves that field
  // unset, which is how extratoDoMes seeds a row the statement must skip and a row it must list
  // without an amount.
  void hist(const QDate& dia, const char* valor, const QString& conta, bool pago) const {
    dao::Database f = mdbf();
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("FinHist"));
    rs.AddNew();
    if (dia.isValid()) rs["DtReceb"] = dia;
    if (valor) rs["Valor"] = reais(valor);
    rs["Comentario"] = conta;
    rs["Hora"] = QStringLiteral("09:30:00");
    rs["PagRec"] = pago;
    rs.Update();
  }
  // Debits go to the Debitos table in BD30, not to the finance file, and extratoDoMes counts them
  // as received.
  void debito(const QDate& dia, const char* valor, const QString& nome) const {
    dao::Database b = loja.abre(store::Banco::BD30);
    b.Execute(QStringLiteral("INSERT INTO Debitos (Data, NomeCli, Hora, Valor) VALUES (?, ?, ?, ?)"),
              {dia, nome, QStringLiteral("14:00"), reais(valor)});
  }
  // An instalment of a credit sale, written as the catalogue has it (the
  // counter does not write credit sales yet).
  void parcela(const QDate& vence, const char* valParc, const QString& cliente, bool paga) const {
    // Valor is always 999 while ValParc varies, so the expected totals, which use ValParc, show
    // which column the statement adds up; Pago is the text SIM or NÃO, and DtReceb is filled only
    // when paid.
    dao::Database f = mdbf();
    f.Execute(QStringLiteral("INSERT INTO VPrazo (Data, Cliente, Hora, Valor, ValParc, Pago, DtReceb) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {vence, cliente, QStringLiteral("11:00"), reais("999"), reais(valParc),
               paga ? QStringLiteral("SIM") : QStringLiteral("NÃO"), paga ? dao::Value(QDate(2020, 1, 1)) : dao::Value()});
  }
  // Cash sales live in MDBEstoque's Vendas table, so the statement has to read a third database
  // file.
  void vendaEm(const QDate& dia, const char* valor, const QString& produto) const {
    dao::Database e = loja.abre(store::Banco::MDBEstoque);
    e.Execute(QStringLiteral("INSERT INTO Vendas (Data, Produto, Valor, Hora, Pag) VALUES (?, ?, ?, ?, ?)"),
              {dia, produto, reais(valor), QStringLiteral("16:45"), QStringLiteral("Cartão")});
  }
  // Replaces whatever header row exists with a single one; the print test expects Nome1 near the
  // top of the paper and Nome2 as its last line.
  void cabecalho(const QString& topo, const QString& rodape) const {
    dao::Database a = loja.abre(store::Banco::MDBAux);
    a.Execute(QStringLiteral("DELETE * FROM Cabecalho"));
    a.Execute(QStringLiteral("INSERT INTO Cabecalho (Nome1, Nome2) VALUES (?, ?)"), {topo, rodape});
  }
};

// The combos are start day, month and year, then end day, month and year; setting the edit text
// mimics typing, so lowercase months and two-digit years reach the window as a user would enter
// them.
void periodo(FMovimentacao& w, const QString& d1, const QString& m1, const QString& a1, const QString& d2,
             const QString& m2, const QString& a2) {
  w.Combo1->setEditText(d1);
  w.Combo2->setEditText(m1);
  w.Combo3->setEditText(a1);
  w.Combo4->setEditText(d2);
  w.Combo5->setEditText(m2);
  w.Combo6->setEditText(a2);
}

// The cell at (r, c) must hold an item, because its foreground is read without a check.
QColor corDe(forms::FlexGrid* g, int r, int c) { return g->item(r, c)->foreground().color(); }

// Builds the label text a total should show, for example 12,5 gives "R$ 12,50".
QString moeda(dao::Money m) { return QStringLiteral("R$ ") + m.toText2(); }

}  // namespace

class TstExtrato : public QObject {
  Q_OBJECT
 private slots:
  // The shop's clock stands still, so that a run across midnight sees one day.
  void initTestCase() { store::AcertaRelogio(QDateTime(QDate(2025, 3, 14), QTime(10, 0))); }
  void init() {
    // Set before every test because month names and the decimal comma in the expected strings
    // depend on the Brazilian locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    store::SimboloMoeda = QStringLiteral("R$");
  }
  void cleanup() { forms::DestroyAll(); }

  // The totals are those of the bills, instalments and cash sales of the
  // period, added up here on their own.
  void extratoDoMes() {
    LojaExtrato l;
    const QDate d = QDate(2014, 3, 1);
    // Only the first three rows fall in March 2014. The 28 February row and the undated row must
    // be left out, and the row without a value is listed but adds nothing.
    const Movimento contas[] = {{d.addDays(4), "100", QStringLiteral("LUZ"), true},
                                {d.addDays(9), "40", QStringLiteral("CLIENTE D'ÁVILA"), false},
                                {d.addDays(6), nullptr, QStringLiteral("SEM VALOR"), true},
                                {QDate(2014, 2, 28), "999", QStringLiteral("FORA"), true},
                                {QDate(), "555", QStringLiteral("SEM DATA"), true}};
    dao::Money pago, recebido;
    const QDate fim(2014, 3, 31);
    auto dentro = [&](const QDate& x) { return x.isValid() && x >= d && x <= fim; };
    for (const Movimento& m : contas) {
      l.hist(m.data, m.valor, m.conta, m.pago);
      // After this loop, pago holds 100 and recebido holds 40.
      if (dentro(m.data) && m.valor) (m.pago ? pago : recebido) += reais(m.valor);
    }
    l.debito(d.addDays(2), "15", QStringLiteral("DÉBITO"));
    recebido += reais("15");
    l.parcela(d.addDays(11), "30", QStringLiteral("ANA"), true);
    recebido += reais("30");
    // The unpaid instalment and the April one are both left out, so only the 30 is received.
    l.parcela(d.addDays(11), "31", QStringLiteral("ANA"), false);
    l.parcela(QDate(2014, 4, 1), "32", QStringLiteral("ANA"), true);
    l.vendaEm(d, "25,5", QStringLiteral("CANETA"));
    l.vendaEm(fim, "10", QStringLiteral("LÁPIS"));
    l.vendaEm(QDate(2014, 4, 1), "77", QStringLiteral("FORA"));
    // Sales of 25,5 and 10 fall inside the period and the April 77 does not, so recebido = 40 + 15
    // + 30 + 35,5 = 120,5 and the balance is 120,5 - 100 = 20,5, which is positive and shown in
    // green.
    recebido += reais("35,5");
    l.cabecalho(QStringLiteral("LOJA DA ESQUINA"), QStringLiteral("Obrigado"));

    auto& w = forms::Show<FMovimentacao>();
    QCOMPARE(w.windowTitle(), QStringLiteral("Extrato da Movimentação Financeira"));
    // Before any query, the window starts at day 1 with 13 years to choose from and zero paid.
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("1"));
    QCOMPARE(w.Combo3->count(), 13);
    QCOMPARE(w.Label9->text(), QStringLiteral("R$ 0,00"));
    // The end month is typed in lowercase and must still be accepted.
    periodo(w, "1", QStringLiteral("Março"), "2014", "31", QStringLiteral("março"), "2014");
    clica(w.CVerMov);

    QCOMPARE(w.Label9->text(), moeda(pago));
    QCOMPARE(w.Label10->text(), moeda(recebido));
    QCOMPARE(w.Label11->text(), moeda(recebido - pago));
    QCOMPARE(w.Label11->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    // The seven rows are the debit, three March bills, the paid instalment and two sales.
    QCOMPARE(w.Movimentos(), 7);
    // Rows are grouped by source (debits, bills, instalments, sales) and the bills come in date
    // order, which is why CANETA, dated 1 March, follows the instalment of 12 March.
    const QStringList contasNaOrdem = {QStringLiteral("DÉBITO"),        QStringLiteral("LUZ"),
                                       QStringLiteral("SEM VALOR"),     QStringLiteral("CLIENTE D'ÁVILA"),
                                       QStringLiteral("RECEB. PARCELA - ANA"), QStringLiteral("CANETA"),
                                       QStringLiteral("LÁPIS")};
    for (int r = 0; r < contasNaOrdem.size(); ++r) QCOMPARE(w.MS1->TextMatrix(r + 1, 2), contasNaOrdem[r]);
    QCOMPARE(w.MS1->TextMatrix(0, 5), QStringLiteral("STATUS"));
    QCOMPARE(w.MS1->TextMatrix(2, 1), QStringLiteral("05/03/2014"));
    QCOMPARE(w.MS1->TextMatrix(2, 3), QStringLiteral("R$ 100,00"));
    QCOMPARE(w.MS1->TextMatrix(2, 5), QStringLiteral("PAGAMENTO"));
    // A payment's account is shown in red; a receipt's, in row 6, in green.
    QCOMPARE(corDe(w.MS1, 2, 2), QColor(0xFF, 0, 0));
    QCOMPARE(w.MS1->TextMatrix(3, 3), QString());  // no amount
    QCOMPARE(w.MS1->TextMatrix(5, 3), QStringLiteral("R$ 30,00"));
    QCOMPARE(w.MS1->TextMatrix(6, 5), QStringLiteral("RECEBIMENTO"));
    QCOMPARE(corDe(w.MS1, 6, 2), QColor(0, 0x80, 0));

    // To another window and back (or back from a box): the statement keeps
    // its totals, on screen and on the paper below.
    forms::NoteActivated(&forms::Show<finance::FFinHist>());
    forms::NoteActivated(&w);
    QCOMPARE(w.Label9->text(), moeda(pago));
    QCOMPARE(w.Label11->text(), moeda(recebido - pago));

    {
      // Captures each printed string, so the test can compare the paper line by line without a
      // printer.
      print::ScopedRecording impresso;
      clica(w.CImprimir);
      const QStringList t = impresso.texts();
      QCOMPARE(t.mid(0, 6), QStringList({QStringLiteral(" "), QStringLiteral("LOJA DA ESQUINA"),
                                         QStringLiteral("----------------------------"), QStringLiteral(" "),
                                         QStringLiteral("EXTRATO FINANCEIRO --- ") + finance::TextoData(QDate(2025, 3, 14)),
                                         QStringLiteral(" ")}));
      // The label and the value are printed with no separator between them.
      QVERIFY(t.contains(QStringLiteral("Data: 05/03/2014Cliente/Conta: LUZ")));
      QVERIFY(t.contains(QStringLiteral("Valor: R$ 100,00Status: PAGAMENTO")));
      QVERIFY(t.contains(QStringLiteral("Valor Total Pago : ") + moeda(pago)));
      QCOMPARE(t.last(), QStringLiteral("Obrigado"));
    }

    // A second statement in the same window: a start after the end lists nothing.
    periodo(w, "20", QStringLiteral("Março"), "2014", "10", QStringLiteral("Março"), "2014");
    clica(w.CVerMov);
    QCOMPARE(w.Movimentos(), 0);
    // The grid shrinks to two rows and the balance label goes back to zero.
    QCOMPARE(w.MS1->Rows(), 2);
    QCOMPARE(w.Label11->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(w.Label11->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));  // colour of before
  }

  // A total past what money holds says so, and only that total: the
  // payments still add up; the balance of an overflowed total is none.
  void estouroSoNoTotalQueEstoura() {
    LojaExtrato l;
    const QDate d = QDate(2014, 3, 1);
    l.hist(d.addDays(1), "12,5", QStringLiteral("LUZ"), true);
    // Two sales of 900000000000000 each; their sum is the total that overflows.
    l.vendaEm(d, "900000000000000", QStringLiteral("TRATOR"));
    l.vendaEm(d, "900000000000000", QStringLiteral("TRATOR"));
    auto& w = forms::Show<FMovimentacao>();
    periodo(w, "1", QStringLiteral("Março"), "2014", "31", QStringLiteral("março"), "2014");
    clica(w.CVerMov);
    // The paid total does not overflow, so it still shows 12,50, while the received total and the
    // balance built from it show only the overflow message.
    QCOMPARE(w.Label9->text(), QStringLiteral("R$ 12,50"));
    QCOMPARE(w.Label10->text(), QStringLiteral("Estouro de capacidade"));
    QCOMPARE(w.Label11->text(), QStringLiteral("Estouro de capacidade"));
    // All three rows are still listed even though a total overflowed.
    QCOMPARE(w.Movimentos(), 3);
  }

  // The end day runs past February's last day: in 2024 both the 28th and the 29th are listed, and
  // in 2023 the 28th is listed without an error box.
  void fimDeFevereiro_data() {
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("dia");
    QTest::addColumn<int>("movimentos");
    QTest::newRow("bissexto, 31") << "2024" << "31" << 2;
    QTest::newRow("bissexto, 29") << "2024" << "29" << 2;
    QTest::newRow("comum, 30") << "2023" << "30" << 1;
  }
  void fimDeFevereiro() {
    QFETCH(QString, ano);
    QFETCH(QString, dia);
    QFETCH(int, movimentos);
    LojaExtrato l;
    const int a = ano.toInt();
    l.hist(QDate(a, 2, 28), "5", QStringLiteral("DIA 28"), false);
    // A 29 February row can exist only in a leap year, which is why the common-year case expects
    // one row.
    if (QDate::isLeapYear(a)) l.hist(QDate(a, 2, 29), "7", QStringLiteral("DIA 29"), false);
    auto& w = forms::Show<FMovimentacao>();
    periodo(w, "1", QStringLiteral("Fevereiro"), ano, dia, QStringLiteral("Fevereiro"), ano);
    clica(w.CVerMov);
    QCOMPARE(w.Movimentos(), movimentos);
  }

  // An instalment received without a customer leaves its account cell
  // empty; one with a customer is named after it.
  void parcelaSemCliente() {
    LojaExtrato l;
    // QString() and "" give two empty customers; the UPDATE below then makes the first one NULL in
    // the file, so row 1 covers NULL and row 2 covers an empty string.
    l.parcela(QDate(2014, 3, 10), "30", QString(), true);
    l.parcela(QDate(2014, 3, 11), "31", QStringLiteral(""), true);
    l.parcela(QDate(2014, 3, 12), "32", QStringLiteral("ANA"), true);
    {
      dao::Database f = l.mdbf();
      f.Execute(QStringLiteral("UPDATE VPrazo SET Cliente = NULL WHERE ValParc = ?"), {reais("30")});
    }
    auto& w = forms::Show<FMovimentacao>();
    periodo(w, "1", QStringLiteral("Março"), "2014", "31", QStringLiteral("Março"), "2014");
    clica(w.CVerMov);
    QCOMPARE(w.Movimentos(), 3);
    // Neither an empty nor a NULL customer gets the "RECEB. PARCELA - " prefix; the cell stays
    // empty.
    QCOMPARE(w.MS1->TextMatrix(1, 2), QString());
    QCOMPARE(w.MS1->TextMatrix(1, 3), QStringLiteral("R$ 30,00"));
    QCOMPARE(w.MS1->TextMatrix(2, 2), QString());
    QCOMPARE(w.MS1->TextMatrix(3, 2), QStringLiteral("RECEB. PARCELA - ANA"));
  }

  // Years typed with two digits are the years meant.
  void anoDeDoisDigitos() {
    LojaExtrato l;
    l.hist(QDate(2014, 3, 5), "10", QStringLiteral("MARÇO"), true);
    l.hist(QDate(1914, 3, 5), "20", QStringLiteral("SÉCULO PASSADO"), true);
    auto& w = forms::Show<FMovimentacao>();
    // "14" must mean 2014, so the 1914 row falls outside the period.
    periodo(w, "1", QStringLiteral("Março"), "14", "31", QStringLiteral("Março"), "14");
    clica(w.CVerMov);
    QCOMPARE(w.Movimentos(), 1);
    QCOMPARE(w.MS1->TextMatrix(1, 2), QStringLiteral("MARÇO"));
  }

  void dataInvalida() {
    LojaExtrato l;
    auto& w = forms::Show<FMovimentacao>();
    periodo(w, "30", QStringLiteral("Fevereiro"), "2014", "31", QStringLiteral("Marco"), "2014");
    // The box is answered before the click, because otherwise it would wait for the user.
    ScriptedDialogs boxes;
    boxes.Answer(forms::vbOK, QStringLiteral("Data inválida!!! Verifique a data e tente novamente!!!"));
    clica(w.CVerMov);
    QCOMPARE(boxes.Boxes().at(0).title, QStringLiteral("Plimsor"));
    // After the rejected date, the grid keeps the four rows of a new window and lists nothing.
    QCOMPARE(w.MS1->Rows(), 4);
    QCOMPARE(w.Movimentos(), 0);
  }

  // Each station builds its statement in a work table of its own: the
  // shared file's copy is left alone and two stations never mix rows.
  void cadaEstacaoComSeuExtrato() {
    LojaExtrato l;
    {
      // This row sits in the shared BD30's Extrato table and must still be its only row at the end
      // of the test.
      dao::Database b = l.loja.abre(store::Banco::BD30);
      b.Execute(QStringLiteral("INSERT INTO Extrato (Data, Dt, NomeCli, Valor, Status) VALUES (?, ?, ?, ?, ?)"),
                {QDate(2014, 3, 2), QDate(2014, 3, 2), QStringLiteral("DE OUTRA ESTAÇÃO"), reais("1"), false});
    }
    l.hist(QDate(2014, 3, 5), "10", QStringLiteral("MARÇO"), true);
    l.hist(QDate(2014, 4, 5), "20", QStringLiteral("ABRIL"), true);
    QTemporaryDir outra;
    setup::InstalaPastaEstacao(outra.path());

    // Builds one month's statement and then destroys all forms, so the next call opens a new
    // window under whatever program folder is current.
    auto monta = [](const QString& mes) {
      auto& w = forms::Show<FMovimentacao>();
      periodo(w, "1", mes, "2014", "30", mes, "2014");
      clica(w.CVerMov);
      QCOMPARE(w.Movimentos(), 1);
      forms::DestroyAll();
    };
    monta(QStringLiteral("Março"));
    // Switching the program folder makes ArquivoTrabalhoDaEstacao point at the other station's
    // work file.
    store::DefinePastaPrograma(outra.path());
    monta(QStringLiteral("Abril"));
    auto contas = [](const QString& arquivo) {
      dao::Database db = dao::OpenDatabase(arquivo);
      QStringList nomes;
      for (dao::Recordset rs = db.OpenRecordset(QStringLiteral("Extrato")); !rs.Eof(); rs.MoveNext())
        nomes << rs["NomeCli"].toString();
      return nomes;
    };
    // Each station's work table holds only its own month; the March rows built in the shop folder
    // stay apart from the April rows.
    QCOMPARE(contas(finance::ArquivoTrabalhoDaEstacao()), QStringList{QStringLiteral("ABRIL")});
    store::DefinePastaPrograma(l.loja.pasta);
    QCOMPARE(contas(finance::ArquivoTrabalhoDaEstacao()), QStringList{QStringLiteral("MARÇO")});
    QCOMPARE(contas(l.loja.caminho(store::Banco::BD30)), QStringList{QStringLiteral("DE OUTRA ESTAÇÃO")});
  }
};

// This test shows widgets, so it uses QTEST_MAIN rather than the GUI-less variant the station test
// uses.
QTEST_MAIN(TstExtrato)
#include "tst_extrato.moc"
