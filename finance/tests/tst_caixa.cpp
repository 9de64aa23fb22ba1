/*
 * Drives the cash-register windows (opening, deposits and withdrawals, closing) the way a user
 * does, over a fresh LojaCaixa fixture in each test. Every test scripts the message boxes it
 * expects with ScriptedDialogs, then checks the window labels, the grid cells, the Cx and Cxr rows
 * and the globals store::CodCaixa and store::NomeCaixa. init sets the Brazilian locale and a
 * stopped clock before each test, and cleanup destroys every form and releases the clock. The
 * helpers digita and clica stand in for keyboard and mouse, and ultimoCaixa reads back the
 * register row with the highest Cod.
 */
#include <QStyledItemDelegate>
#include <QtTest>

#include "Loja.h"
#include "finance/FAbrirCaixa.h"
#include "finance/FCaixaRetiradas.h"
#include "finance/FFecharCaixa.h"
#include "finance/Registro.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"

using finance::FAbrirCaixa;
using finance::FCaixaRetiradas;
using finance::FFecharCaixa;
using forms::ScriptedDialogs;

namespace {

// The prompt must match character for character, including the trailing space, because two tests
// compare it with the recorded box.
const QString kCaixaAberto =
    QStringLiteral("Há um caixa aberto. Para poder abrir outro caixa você deve antes fechar este!!! ");

// Types into a box the way a user does: into it, the text, and on to the
// next control.
void digita(QWidget* box, const QString& texto, QWidget* depois) {
  // Focus goes into the box first so its focus handlers run as they would for a user.
  forms::SetFocus(box);
  // Only line edits are cleared, so a combo box keeps its text and receives the typed characters
  // after it.
  if (auto* e = qobject_cast<QLineEdit*>(box)) e->clear();
  forms::test::TypeText(box, texto);
  // Leaving the box runs its formatting and checks: "100" only becomes "100,00" once focus moves
  // on. With a null target the box keeps focus and nothing is formatted.
  if (depois) forms::SetFocus(depois);
}

// Clicks with the real mouse path instead of calling the slot, so focus changes and any
// leave-the-box checks happen first.
void clica(QPushButton* b) {
  QTest::mouseClick(b, Qt::LeftButton);
  // Windows that close themselves are deleted late, so pending deferred deletes are flushed before
  // callers check Loaded().
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The rows are ordered by Cod and the cursor moves to the last one, so the highest code is
// current. On an empty table the recordset stays at Eof.
dao::Recordset ultimoCaixa(const LojaCaixa& l) {
  dao::Database f = l.mdbf();
  dao::Recordset rs = f.OpenRecordset(QStringLiteral("SELECT * FROM Cx ORDER BY Cod"));
  if (!rs.Eof()) rs.MoveLast();
  return rs;
}

// Turns a stored money field into text with two decimals, e.g. Val1 of 100 gives "100,00", so
// tests compare the strings shown to the user.
QString texto(const dao::Value& v) { return v.toMoney().toText2(); }

// The shop's clock, stopped: each test sets the moments its windows read.
const QDateTime kManha(QDate(2025, 3, 14), QTime(8, 1, 13));

// A cell as the grid draws it.
QString mostrado(forms::DBGrid* grid, int row, int col) {
  // The delegate's displayText gives what the grid paints, such as "R$ 20,50" or "Sim". The raw
  // data string is used only when the column has no styled delegate.
  const QModelIndex i = grid->model()->index(row, col);
  if (auto* d = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(i)))
    return d->displayText(i.data(), QLocale());
  return i.data().toString();
}

}  // namespace

// Each private slot is one scenario, and Qt Test runs init before it and cleanup after it.
class TstCaixa : public QObject {
  Q_OBJECT
 private slots:
  // The windows format money and dates with the default locale, so it is set before every test.
  // The clock is fixed at kManha so shown and stored times can be compared exactly.
  void init() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    store::AcertaRelogio(kManha);
  }
  // Destroying all forms keeps a window loaded in one test out of the next. An empty QDateTime
  // hands the clock back.
  void cleanup() {
    forms::DestroyAll();
    store::AcertaRelogio({});
  }

  // A day at the till: open, two cash sales, money out and in, close.
  void umDiaDeCaixa() {
    LojaCaixa l;
    l.funcionario(QStringLiteral("PEDRO"));
    l.funcionario(QStringLiteral("MARIA"));
    {
      // Each block scripts only the boxes expected within it.
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      auto& abrir = forms::Show<FAbrirCaixa>();
      QCOMPARE(abrir.Label7->text(), QStringLiteral("00001"));
      QCOMPARE(abrir.Label2->text(), QStringLiteral("14/03/2025"));
      QCOMPARE(abrir.Combo1->count(), 2);
      // Names are listed in order, so MARIA comes before PEDRO although PEDRO was added first. No
      // name is preselected.
      QCOMPARE(abrir.Combo1->itemText(0), QStringLiteral("MARIA"));
      QCOMPARE(abrir.Combo1->currentText(), QString());
      QCOMPARE(abrir.Label4->text(), QStringLiteral("08:01:13"));
      abrir.Combo1->setEditText(QStringLiteral("maria "));
      digita(abrir.Text1, QStringLiteral("100"), abrir.CAbrir);
      QCOMPARE(abrir.Text1->text(), QStringLiteral("100,00"));
      // The success box carries icon 0 (none), and the window closes after it.
      clica(abrir.CAbrir);
      QCOMPARE(caixas.Boxes().last().icon, 0);
      QVERIFY(!abrir.Loaded());
      dao::Recordset cx = ultimoCaixa(l);
      QCOMPARE(cx["Cod"].toInt(), 1);
      // The row keeps the name as typed, trailing space and case included, while NomeCaixa holds
      // "MARIA".
      QCOMPARE(cx["Nome"].toString(), QStringLiteral("maria "));  // as typed
      QCOMPARE(cx["Data1"].toDate(), kManha.date());
      QCOMPARE(cx["Hora1"].toString(), QStringLiteral("08:01:13"));
      QCOMPARE(texto(cx["Val1"]), QStringLiteral("100,00"));
      QCOMPARE(cx["Fechou"].toInt(), 0);
      QCOMPARE(store::CodCaixa, 1);
      QCOMPARE(store::NomeCaixa, QStringLiteral("MARIA"));
    }
    {
      // While it is open, another opening is refused at once.
      ScriptedDialogs caixas;
      // With a register already open, Show itself reports the refusal and the window never stays
      // loaded. The row count stays 1.
      caixas.Answer(forms::vbOK, kCaixaAberto);
      forms::Show<FAbrirCaixa>();
      QVERIFY(!forms::IsLoaded<FAbrirCaixa>());
      QCOMPARE(caixas.Boxes().first().prompt, kCaixaAberto);
      QCOMPARE(caixas.Boxes().first().icon, 0);
      QCOMPARE(l.contaCaixas(), 1);
    }

    // The counter sells twice for cash; nothing else comes in.
    l.venda(store::CodCaixa, "150");
    l.venda(store::CodCaixa, "99,90", QStringLiteral("CADERNO"));
    // An instalment not yet received adds nothing, so the entries at closing are 150 + 99,90 =
    // 249,90.
    l.parcela(store::CodCaixa, "40", "120", false);  // a credit sale, nothing received yet

    // Four hours after kManha the clock reads 12:01:13. Cxr.Hora keeps only "12:01".
    store::AcertaRelogio(kManha.addSecs(4 * 3600));
    {
      ScriptedDialogs caixas;  // no box
      auto& ret = forms::Show<FCaixaRetiradas>();
      QCOMPARE(ret.Label3->text(), QStringLiteral("MARIA"));
      QCOMPARE(ret.Label5->text(), QStringLiteral("0,00"));
      QCOMPARE(ret.Label7->text(), QStringLiteral("0,00"));
      // The entry frame stays hidden until CRetirar or CColocar is clicked. CRetirar2 stores the
      // amount, hides the frame and resets Text1 to "0,00".
      QVERIFY(ret.Frame1->isHidden());
      clica(ret.CRetirar);
      QVERIFY(!ret.Frame1->isHidden());
      QCOMPARE(ret.Frame1->title(), QStringLiteral("Retirar Dinheiro"));
      digita(ret.Text1, QStringLiteral("70"), ret.Text2);
      QCOMPARE(ret.Text1->text(), QStringLiteral("70,00"));
      forms::test::TypeText(ret.Text2, QStringLiteral("pagamento do entregador"));
      clica(ret.CRetirar2);
      QVERIFY(ret.Frame1->isHidden());
      QCOMPARE(ret.Text1->text(), QStringLiteral("0,00"));
      clica(ret.CColocar);
      QCOMPARE(ret.Frame1->title(), QStringLiteral("Colocar Dinheiro"));
      // A dot is taken as the decimal separator, so "20.5" is stored as 20,50.
      digita(ret.Text1, QStringLiteral("20.5"), ret.Text2);
      clica(ret.CRetirar2);
      QCOMPARE(ret.Label5->text(), QStringLiteral("70,00"));
      QCOMPARE(ret.Label7->text(), QStringLiteral("20,50"));
      // deposits first, then withdrawals
      QCOMPARE(ret.DBGrid1->Model()->rowCount(), 2);
      QCOMPARE(mostrado(ret.DBGrid1, 0, 0), QStringLiteral("Não"));
      QCOMPARE(mostrado(ret.DBGrid1, 0, 3), QStringLiteral("R$ 20,50"));
      QCOMPARE(mostrado(ret.DBGrid1, 1, 0), QStringLiteral("Sim"));
      QCOMPARE(mostrado(ret.DBGrid1, 1, 4), QStringLiteral("pagamento do entregador"));
      dao::Database f = l.mdbf();
      dao::Recordset rs = f.OpenRecordset(QStringLiteral("SELECT * FROM Cxr WHERE Retirada = 1"));
      // Cxr.Valor is text, compared as "70,00".
      QCOMPARE(rs["Valor"].toString(), QStringLiteral("70,00"));
      QCOMPARE(rs["Hora"].toString(), QStringLiteral("12:01"));
      QCOMPARE(rs["Data"].toDate(), kManha.date());
      clica(ret.CSair);
      QVERIFY(!ret.Loaded());
    }
    store::AcertaRelogio(QDateTime(kManha.date(), QTime(18, 30, 5)));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Caixa Fechado com Sucesso!!!"));
      auto& fechar = forms::Show<FFecharCaixa>();
      QCOMPARE(fechar.Label20->text(), QStringLiteral("00001"));
      QCOMPARE(fechar.Label7->text(), QStringLiteral("maria "));
      QCOMPARE(fechar.Label8->text(), QStringLiteral("100,00"));
      // Worked total: opening 100,00 + entries 249,90 − withdrawals 70,00 + deposits 20,50 =
      // 300,40.
      QCOMPARE(fechar.Label10->text(), QStringLiteral("249,90"));
      QCOMPARE(fechar.Label15->text(), QStringLiteral("70,00"));
      QCOMPARE(fechar.Label14->text(), QStringLiteral("20,50"));
      QCOMPARE(fechar.Label17->text(), QStringLiteral("300,40"));
      QCOMPARE(fechar.DBGrid1->Model()->rowCount(), 2);
      clica(fechar.CFechar);
      QCOMPARE(caixas.Boxes().last().icon, 0);
      QVERIFY(!fechar.Loaded());
    }
    dao::Recordset cx = ultimoCaixa(l);
    QCOMPARE(cx["Fechou"].toInt(), 1);
    QCOMPARE(texto(cx["ValAc"]), QStringLiteral("249,90"));
    QCOMPARE(texto(cx["ValRet"]), QStringLiteral("70,00"));
    QCOMPARE(texto(cx["ValCol"]), QStringLiteral("20,50"));
    QCOMPARE(texto(cx["ValCx"]), QStringLiteral("300,40"));
    QCOMPARE(cx["Data2"].toDate(), kManha.date());
    QCOMPARE(cx["Hora2"].toString(), QStringLiteral("18:30:05"));
    // Closing empties the movements table and clears CodCaixa, but NomeCaixa keeps the last name.
    QCOMPARE(l.contaMovimentos(), 0);
    QCOMPARE(store::CodCaixa, 0);
    QCOMPARE(store::NomeCaixa, QStringLiteral("MARIA"));

    // The next opening offers the next number.
    ScriptedDialogs caixas;
    auto& abrir = forms::Show<FAbrirCaixa>();
    // The number offered is the last Cod plus one, padded to five digits.
    QCOMPARE(abrir.Label7->text(), QStringLiteral("00002"));
  }

  // What entered a register: its cash-sale lines and its credit-sale
  // instalments received, whenever they were received.
  void totaisDoFechamento() {
    LojaCaixa l;
    // The second argument marks the register closed, so antigo is not the register shown for
    // closing.
    const qint32 antigo = l.caixa("50", 1);
    const qint32 cod = l.caixa("100");
    l.venda(cod, "200");
    l.venda(cod, "50");
    l.venda(cod, nullptr);                   // a line without amount
    l.venda(antigo, "999");                  // another register's sale
    l.parcela(cod, "50", "150", true);       // received
    l.parcela(cod, "50", "150", false);      // still unpaid
    l.parcela(antigo, "30", "90", true);     // an earlier register's sale, received now
    l.parcela(cod, "25", nullptr, true);     // no sale total: not counted
    l.movimento(QStringLiteral("20,00"), 0);
    l.movimento(QStringLiteral("30,00"), 1);
    l.movimento(QStringLiteral("40,00"), 1);

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Caixa Fechado com Sucesso!!!"));
    auto& fechar = forms::Show<FFecharCaixa>();
    // Entries count 200 + 50 from cod's cash sales plus its one received 50 instalment, which
    // makes 300. The unpaid one, the one without a sale total and antigo's sales are left out.
    // Total: 100 + 300 − (30 + 40) + 20 = 350.
    QCOMPARE(fechar.Label10->text(), QStringLiteral("300,00"));
    QCOMPARE(fechar.Label17->text(), QStringLiteral("350,00"));
    clica(fechar.CFechar);
    dao::Recordset cx = ultimoCaixa(l);
    QCOMPARE(texto(cx["ValAc"]), QStringLiteral("300,00"));
    QCOMPARE(texto(cx["ValRet"]), QStringLiteral("70,00"));
    QCOMPARE(texto(cx["ValCol"]), QStringLiteral("20,00"));
    QCOMPARE(texto(cx["ValCx"]), QStringLiteral("350,00"));
  }

  // A sum past what money holds is told, and only that sum; the register
  // still closes, the sums that hold stored, the one that overflows left
  // empty. Opened at the largest amount, a sale of 1,00 overflows the total.
  void fechamentoComEstouro_data() {
    // Each row gives the opening amount, the sale amounts, the expected entries label and the
    // expected total label.
    QTest::addColumn<QString>("abertura");
    QTest::addColumn<QStringList>("vendas");
    QTest::addColumn<QString>("entradas");
    QTest::addColumn<QString>("total");
    const QString estouro = QStringLiteral("Estouro de capacidade");
    // 922337203685477 is the largest whole amount these tests use. The entries hold 1,00, but
    // opening plus entries overflows, so only the total reports it.
    QTest::newRow("aberto no maior valor") << "922337203685477" << QStringList{"1"} << "1,00" << estouro;
    // 900000000000000 twice already overflows the entries, so the total built on them overflows
    // too.
    QTest::newRow("vendas que estouram") << "10" << QStringList{"900000000000000", "900000000000000"} << estouro
                                         << estouro;
    // Entries 1 − 30 = −29,00, and the total 922337203685477 − 29 + 20 = 922337203685468,00 fits
    // again.
    QTest::newRow("volta ao limite") << "922337203685477" << QStringList{"1", "-30"} << "-29,00"
                                     << "922337203685468,00";
  }
  void fechamentoComEstouro() {
    QFETCH(QString, abertura);
    QFETCH(QStringList, vendas);
    QFETCH(QString, entradas);
    QFETCH(QString, total);
    LojaCaixa l;
    const qint32 cod = l.caixa(qPrintable(abertura));
    for (const QString& v : vendas) l.venda(cod, qPrintable(v));
    l.movimento(QStringLiteral("20,00"), 0);
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Caixa Fechado com Sucesso!!!"));
    auto& fechar = forms::Show<FFecharCaixa>();
    QVERIFY(fechar.Loaded());
    QCOMPARE(fechar.Label10->text(), entradas);
    QCOMPARE(fechar.Label14->text(), QStringLiteral("20,00"));
    QCOMPARE(fechar.Label17->text(), total);
    clica(fechar.CFechar);
    QVERIFY(!fechar.Loaded());
    dao::Recordset cx = ultimoCaixa(l);
    QCOMPARE(cx["Fechou"].toInt(), 1);
    // A null ValAc stands for the overflowed sum, so a single comparison covers both stored and
    // overflow rows.
    QCOMPARE(cx["ValAc"].isNull() ? QStringLiteral("Estouro de capacidade") : texto(cx["ValAc"]), entradas);
    QCOMPARE(texto(cx["ValCol"]), QStringLiteral("20,00"));
    QCOMPARE(cx["ValCx"].isNull() ? QStringLiteral("Estouro de capacidade") : texto(cx["ValCx"]), total);
  }

  // The figures stored are those of the moment of the click: what another
  // station sold or recorded while the window stood open is counted, and
  // only what was counted leaves the table of movements.
  void fechamentoContaNoClique() {
    LojaCaixa l;
    const qint32 cod = l.caixa("100");
    l.movimento(QStringLiteral("10,00"), 0);
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Caixa Fechado com Sucesso!!!"));
    auto& fechar = forms::Show<FFecharCaixa>();
    // Shown at load: 100 + 10 deposited = 110,00.
    QCOMPARE(fechar.Label17->text(), QStringLiteral("110,00"));

    // These rows arrive after the window loaded and before the click, and the click counts them.
    l.venda(cod, "35,5");
    l.movimento(QStringLiteral("5,00"), 0);
    l.movimento(QStringLiteral("12,00"), 1);
    l.movimento(QStringLiteral("doze"), 1);  // no amount: neither counted nor lost
    clica(fechar.CFechar);

    dao::Recordset cx = ultimoCaixa(l);
    // Stored from the click: deposits 10 + 5 = 15, withdrawal 12, total 100 + 35,50 + 15 − 12 =
    // 138,50.
    QCOMPARE(texto(cx["ValAc"]), QStringLiteral("35,50"));
    QCOMPARE(texto(cx["ValCol"]), QStringLiteral("15,00"));
    QCOMPARE(texto(cx["ValRet"]), QStringLiteral("12,00"));
    QCOMPARE(texto(cx["ValCx"]), QStringLiteral("138,50"));
    dao::Database f = l.mdbf();
    dao::Recordset resto = f.OpenRecordset(QStringLiteral("Cxr"));
    // Only the row whose amount cannot be read stays behind in Cxr.
    QCOMPARE(resto.RecordCount(), 1);
    QCOMPARE(resto["Valor"].toString(), QStringLiteral("doze"));
  }

  void fechamentoRecusado_data() {
    QTest::addColumn<QString>("situacao");
    QTest::newRow("último caixa já fechado") << "fechado";
    QTest::newRow("fechado e reaberto em outra estação") << "reaberto";
  }
  // "Fechar Caixa" stores nothing unless the register shown is still open.
  void fechamentoRecusado() {
    QFETCH(QString, situacao);
    LojaCaixa l;
    // "fechado" creates the register already closed. "reaberto" creates it open and closes it only
    // after the window has loaded.
    const qint32 cod = l.caixa("100", situacao == "fechado" ? 1 : 0);
    l.venda(cod, "80");
    l.movimento(QStringLiteral("5,00"), 0);
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Este caixa já foi fechado!!!"));
    auto& fechar = forms::Show<FFecharCaixa>();
    QCOMPARE(fechar.Label20->text(), QStringLiteral("00001"));
    // The sums are still computed from sales and movements when the register shown is closed.
    QCOMPARE(fechar.Label10->text(), QStringLiteral("80,00"));  // computed again
    QCOMPARE(fechar.Label14->text(), QStringLiteral("5,00"));
    qint32 novo = 0;
    if (situacao == "reaberto") {
      dao::Database f = l.mdbf();
      f.Execute(QStringLiteral("UPDATE Cx SET Fechou = 1 WHERE Cod = ?"), {cod});
      // Another station's new open register becomes the last Cx row before the click.
      novo = l.caixa("40", 0, QStringLiteral("JOSÉ"));
    }
    // The click must refuse with a critical box, keep the window, keep the movement and store no
    // ValCx on the last row.
    clica(fechar.CFechar);
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QVERIFY(fechar.Loaded());
    QCOMPARE(l.contaMovimentos(), 1);
    dao::Recordset cx = ultimoCaixa(l);
    if (novo) {
      QCOMPARE(cx["Cod"].toInt(), novo);
      QCOMPARE(cx["Fechou"].toInt(), 0);
    }
    QVERIFY(cx["ValCx"].isNull());
  }

  // With no Cx rows the window reports there is no register open and does not stay loaded.
  void semCaixaNenhum() {
    LojaCaixa l;
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Não há caixa aberto!!!"));
    forms::Show<FFecharCaixa>();
    QVERIFY(!forms::IsLoaded<FFecharCaixa>());
    QCOMPARE(caixas.Boxes().first().icon, 0);
  }

  void numeroDoCaixa_data() {
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<QString>("previsto");
    QTest::addColumn<QString>("noFechamento");
    // The opening window offers ultimo + 1, and the closing window shows ultimo, both padded to
    // five digits.
    QTest::newRow("7") << 7 << "00008" << "00007";
    QTest::newRow("41") << 41 << "00042" << "00041";
    // 99999 + 1 gives six digits, "100000", and is not cut to five.
    QTest::newRow("seis dígitos") << 99999 << "100000" << "99999";
  }
  void numeroDoCaixa() {
    QFETCH(int, ultimo);
    QFETCH(QString, previsto);
    QFETCH(QString, noFechamento);
    LojaCaixa l;
    {
      dao::Database f = l.mdbf();
      // The row is inserted already closed, so the opening window loads and offers the next
      // number.
      f.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Val1, Fechou) VALUES (?, 'ANA', 10, 1)"), {ultimo});
    }
    ScriptedDialogs caixas;
    QCOMPARE(forms::Show<FAbrirCaixa>().Label7->text(), previsto);
    QCOMPARE(forms::Show<FFecharCaixa>().Label20->text(), noFechamento);
  }

  void valorDeAbertura_data() {
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("naCaixa");  // after leaving the box
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("inteiro") << "10" << "10,00" << "Efetuado com Sucesso!!!" << "10,00";
    // Extra decimals are cut, not rounded: 12,345 becomes 12,34.
    QTest::newRow("decimais cortados") << "12,345" << "12,34" << "Efetuado com Sucesso!!!" << "12,34";
    QTest::newRow("ponto") << "7.5" << "7,50" << "Efetuado com Sucesso!!!" << "7,50";
    // The thousands dot is dropped: "1.234,56" becomes "1234,56".
    QTest::newRow("milhar") << "1.234,56" << "1234,56" << "Efetuado com Sucesso!!!" << "1234,56";
    QTest::newRow("zero") << "0" << "0,00" << "Efetuado com Sucesso!!!" << "0,00";
    QTest::newRow("vazio") << "" << "" << "Insira o valor de abertura do caixa!!!" << "";
    // Leaving the box appends ",00" even to letters, and the click then refuses the value.
    QTest::newRow("texto") << "abc" << "abc,00" << "Insira um valor numérico de abertura do caixa!!!" << "";
    QTest::newRow("o maior") << "922337203685477" << "922337203685477,00" << "Efetuado com Sucesso!!!"
                             << "922337203685477,00";
    // Above the largest amount, the value is kept in the box as typed and refused at the click.
    QTest::newRow("além do limite") << "922337203685477,58" << "922337203685477,58"
                                    << "passa do maior valor que o sistema pode guardar" << "";
  }
  void valorDeAbertura() {
    QFETCH(QString, digitado);
    QFETCH(QString, naCaixa);
    QFETCH(QString, mensagem);
    QFETCH(QString, guardado);
    LojaCaixa l;
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, mensagem);
    auto& abrir = forms::Show<FAbrirCaixa>();
    digita(abrir.Text1, digitado, abrir.CAbrir);
    QCOMPARE(abrir.Text1->text(), naCaixa);
    clica(abrir.CAbrir);
    const forms::ShownBox box = caixas.Boxes().last();
    // An empty expected value marks a refused opening: critical box, window still loaded, no Cx
    // row, CodCaixa still 0.
    if (guardado.isEmpty()) {
      QCOMPARE(box.icon, int(forms::vbCritical));
      QVERIFY(abrir.Loaded());
      QCOMPARE(l.contaCaixas(), 0);
      QCOMPARE(store::CodCaixa, 0);
    } else {
      QCOMPARE(box.icon, 0);
      QCOMPARE(texto(ultimoCaixa(l)["Val1"]), guardado);
      // With no name chosen the register still opens, with an empty Nome.
      QCOMPARE(ultimoCaixa(l)["Nome"].toString(), QString());  // no one chosen: opened all the same
      QCOMPARE(store::NomeCaixa, QString());
    }
  }

  // The window stood open a while before the click: the register opens
  // at the click, and the window shows that moment.
  void aberturaGuardaOMomentoDoClique() {
    LojaCaixa l;
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
    auto& abrir = forms::Show<FAbrirCaixa>();
    QCOMPARE(abrir.Label4->text(), QStringLiteral("08:01:13"));
    digita(abrir.Text1, QStringLiteral("10"), abrir.CAbrir);
    // The clock moves past midnight after the window loaded. The row takes the date and time of
    // the click, not of the load.
    store::AcertaRelogio(QDateTime(kManha.date().addDays(1), QTime(0, 0, 2)));  // past midnight
    clica(abrir.CAbrir);
    dao::Recordset cx = ultimoCaixa(l);
    QCOMPARE(cx["Hora1"].toString(), QStringLiteral("00:00:02"));
    QCOMPARE(cx["Data1"].toDate(), QDate(2025, 3, 15));
  }

  // The window was loaded with no register open; another station opened
  // one before the click.
  void aberturaReleOsCaixasNoClique() {
    LojaCaixa l;
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, kCaixaAberto);
    auto& abrir = forms::Show<FAbrirCaixa>();
    QCOMPARE(abrir.Label7->text(), QStringLiteral("00001"));
    // Another register is opened behind the loaded window, so the click must look at the registers
    // again.
    const qint32 outro = l.caixa("50");
    digita(abrir.Text1, QStringLiteral("10"), abrir.CAbrir);
    clica(abrir.CAbrir);
    QCOMPARE(caixas.Boxes().last().icon, 0);
    // Refused at the click, the window stays loaded and no second row is written.
    QVERIFY(abrir.Loaded());  // the window stays open
    QCOMPARE(l.contaCaixas(), 1);
    QCOMPARE(store::CodCaixa, 0);
    QCOMPARE(ultimoCaixa(l)["Cod"].toInt(), outro);
  }

  // A name the register row cannot hold is reported, not taken for an opening.
  void nomeLongoDemaisNaoAbre() {
    LojaCaixa l;
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    auto& abrir = forms::Show<FAbrirCaixa>();
    // A 101-character name, longer than the register row holds.
    abrir.Combo1->setEditText(QString(101, QLatin1Char('A')));
    digita(abrir.Text1, QStringLiteral("10"), abrir.CAbrir);
    clica(abrir.CAbrir);
    // Exactly one box is expected: the critical error, never the success message.
    QCOMPARE(caixas.Boxes().size(), 1);
    QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    QVERIFY(!caixas.Boxes().first().prompt.contains(QStringLiteral("Sucesso")));
    QCOMPARE(l.contaCaixas(), 0);
    QCOMPARE(store::CodCaixa, 0);
  }

  void movimentosTotaisEOrdem() {
    LojaCaixa l;
    // The fourth argument is the Hora text. Deposits total 10 + 5 + 2,50 = 17,50 in Label7, and
    // the single withdrawal of 30,00 goes to Label5.
    l.movimento(QStringLiteral("10,00"), 0, QStringLiteral("09:05"));
    l.movimento(QStringLiteral("5,00"), 0, QStringLiteral("17:40"));
    l.movimento(QStringLiteral("2,50"), 0, QStringLiteral("12:00"));
    l.movimento(QStringLiteral("30,00"), 1, QStringLiteral("08:00"));
    ScriptedDialogs caixas;
    auto& ret = forms::Show<FCaixaRetiradas>();
    QCOMPARE(ret.Label7->text(), QStringLiteral("17,50"));
    QCOMPARE(ret.Label5->text(), QStringLiteral("30,00"));
    // Deposits are listed by Hora from latest to earliest, then the withdrawal in row 3.
    QCOMPARE(mostrado(ret.DBGrid1, 0, 2), QStringLiteral("17:40"));
    QCOMPARE(mostrado(ret.DBGrid1, 1, 2), QStringLiteral("12:00"));
    QCOMPARE(mostrado(ret.DBGrid1, 2, 2), QStringLiteral("09:05"));
    QCOMPARE(mostrado(ret.DBGrid1, 3, 0), QStringLiteral("Sim"));
    // Nothing set NomeCaixa in this test, so the name label is empty.
    QCOMPARE(ret.Label3->text(), QString());  // no register opened on this station
  }

  void valorDoMovimento_data() {
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("guardado");  // empty: refused
    QTest::newRow("inteiro") << "7" << "7,00";
    // Unlike the opening value, an empty movement amount is stored as 0,00.
    QTest::newRow("vazio") << "" << "0,00";
    // Cut, not rounded: 3,999 is stored as 3,99.
    QTest::newRow("decimais cortados") << "3,999" << "3,99";
    QTest::newRow("milhar") << "1.234,56" << "1234,56";
  }
  void valorDoMovimento() {
    QFETCH(QString, digitado);
    QFETCH(QString, guardado);
    LojaCaixa l;
    ScriptedDialogs caixas;
    auto& ret = forms::Show<FCaixaRetiradas>();
    clica(ret.CColocar);
    digita(ret.Text1, digitado, ret.Text2);
    clica(ret.CRetirar2);
    dao::Database f = l.mdbf();
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("Cxr"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs["Valor"].toString(), guardado);
    QCOMPARE(rs["Retirada"].toInt(), 0);
  }

  // An amount that is no number is refused when the box is left and again
  // when "Efetuar Orperação" is clicked straight from the box.
  void movimentoInvalidoNaoEGuardado() {
    LojaCaixa l;
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Este não é um valor válido!!!"));
    auto& ret = forms::Show<FCaixaRetiradas>();
    clica(ret.CRetirar);
    // Leaving the box with "abc" shows the critical box once and puts focus back in the box.
    digita(ret.Text1, QStringLiteral("abc"), ret.Text2);
    QCOMPARE(caixas.Boxes().size(), 1);
    QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    // the focus went back to the box: leaving it again tells again
    caixas.Answer(forms::vbOK, QStringLiteral("Este não é um valor válido!!!"));
    // Leaving the box again shows the same box again.
    forms::SetFocus(ret.Text2);
    QCOMPARE(caixas.Boxes().size(), 2);

    caixas.Answer(forms::vbOK, QStringLiteral("Este não é um valor válido!!!"));
    // The slot is called directly, as a click made straight from the box; it checks the amount a
    // third time and stores nothing.
    ret.CRetirar2_Click();
    QCOMPARE(caixas.Boxes().size(), 3);
    QCOMPARE(l.contaMovimentos(), 0);
    QVERIFY(!ret.Frame1->isHidden());
    // Cancelling hides the frame and also stores nothing.
    ret.CCancelar_Click();
    QVERIFY(ret.Frame1->isHidden());
    QCOMPARE(l.contaMovimentos(), 0);
  }

  void janelasAbertasPeloNome() {
    LojaCaixa l;
    // The windows must be registered before they can be looked up or opened by name.
    finance::RegistraJanelas();
    ScriptedDialogs caixas;
    for (const char* nome : {"FAbrirCaixa", "FCaixaRetiradas"}) QVERIFY(forms::IsRegistered(nome));
    QVERIFY(forms::IsRegistered("FFecharCaixa"));
    QVERIFY(forms::OpenRegistered("FCaixaRetiradas"));
    QVERIFY(forms::IsLoaded<FCaixaRetiradas>());
    QVERIFY(forms::OpenRegistered("FAbrirCaixa"));
    QVERIFY(forms::IsLoaded<FAbrirCaixa>());
  }
};

// Creates the application object and runs every private slot with init and cleanup around it. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstCaixa)
#include "tst_caixa.moc"
