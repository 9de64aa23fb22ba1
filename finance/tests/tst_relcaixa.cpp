/*
 * Tests the cash-register report window. Each case seeds a fresh shop's Cx table through fechado,
 * opens FRelCaixa, and checks the listed rows, the four total labels and the password-gated
 * correction flow. The shop clock is set once to hoje at 10:00. The Brazilian Portuguese locale is
 * set before each case, so money reads like "R$ 1234,50". cleanup destroys every window while
 * recording any dialog they raise.
 */
#include <QtTest>

#include "Contas.h"
#include "Loja.h"
#include "finance/FRelCaixa.h"
#include "platform/forms/Events.h"
#include "store/Senha.h"
#include "store/Relogio.h"

using finance::FRelCaixa;
using forms::ScriptedDialogs;
using teste::clica;
using teste::digitaCelula;
using teste::reais;

namespace {

// The shop's clock stands still on this day, so that a run across
// midnight sees one day.
const QDate hoje(2025, 3, 14);

// Adds one register opened by ANA with 50 in Val1. A valid fechamento closes it on that day at
// 18:00; an invalid QDate leaves it open, dated hoje. A null amount leaves that field unset.
// Returns Cod as read before Update.
qint64 fechado(const LojaCaixa& l, const QDate& fechamento, const char* ac, const char* ret, const char* col,
               const char* cx) {
  dao::Database f = l.mdbf();
  dao::Recordset rs = f.OpenRecordset(QStringLiteral("Cx"));
  rs.AddNew();
  rs["Nome"] = QStringLiteral("ANA");
  rs["Data1"] = fechamento.isValid() ? fechamento : hoje;
  rs["Val1"] = reais("50");
  rs["Fechou"] = fechamento.isValid() ? 1 : 0;
  if (fechamento.isValid()) {
    rs["Data2"] = fechamento;
    rs["Hora2"] = QStringLiteral("18:00:00");
  }
  auto poe = [&rs](const char* campo, const char* v) {
    if (v) rs[QLatin1String(campo)] = reais(v);
  };
  poe("ValAc", ac);
  poe("ValRet", ret);
  poe("ValCol", col);
  poe("ValCx", cx);
  const qint64 cod = rs["Cod"].toInt();
  rs.Update();
  return cod;
}

// Totals in the order ValAc, ValRet, ValCol, ValCx, as the numbers traced below bear out.
QStringList totais(FRelCaixa& w) { return {w.Label4->text(), w.Label6->text(), w.Label8->text(), w.Label10->text()}; }

// Opens the password panel through CEditar, types the text and submits it with Return.
void senha(FRelCaixa& w, const QString& texto) {
  clica(w.CEditar);
  QVERIFY(w.Frame4->isVisible());
  w.Text3->setText(texto);
  QTest::keyClick(w.Text3, Qt::Key_Return);
}

}  // namespace

class TstRelCaixa : public QObject {
  Q_OBJECT
 private slots:
  // Fixing the clock makes the report's default range today only, whatever the real date.
  void initTestCase() { store::AcertaRelogio(QDateTime(hoje, QTime(10, 0))); }
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() {
    // a correction left unstored is told again when the window closes
    ScriptedDialogs fecho(ScriptedDialogs::RecordOnly);
    forms::DestroyAll();
  }

  // The registers closed in the range, their totals, and a correction
  // after the access password.
  void relatorioComCorrecao() {
    LojaCaixa l;
    // Of these four, only deHoje is closed today, so the first list holds one row; tomorrow's and
    // the open register stay out.
    const qint64 ontem = fechado(l, hoje.addDays(-1), "1000", "100,5", "20", "969,5");
    const qint64 deHoje = fechado(l, hoje, "234,5", nullptr, "0", "-10,129");
    fechado(l, hoje.addDays(1), "1", "1", "1", "1");
    fechado(l, QDate(), "7", "7", "7", "7");  // still open

    auto& w = forms::Show<FRelCaixa>();
    QVERIFY(!w.Cal1->isVisible());
    QVERIFY(!w.findChild<QLabel*>(QStringLiteral("Label64")));
    for (QLabel* rotulo : w.findChildren<QLabel*>()) QVERIFY(!rotulo->text().contains(QStringLiteral("PORTEIRA")));
    QCOMPARE(w.Data1->Recordset().RecordCount(), 1);
    QCOMPARE(w.DBGrid1->CellText(0, 0), QString::number(deHoje));
    // Only deHoje counts: 234,5; an unset ValRet shows as zero; 0; -10,129 shows as -10,12.
    QCOMPARE(totais(w), QStringList({QStringLiteral("R$ 234,50"), QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"),
                                     QStringLiteral("R$ -10,12")}));

    // Picking the start day in the calendar rebuilds the list at once.
    forms::SetFocus(w.Text1);
    QVERIFY(w.Cal1->isVisible());
    // Focusing Text1 opens the calendar and marks the start-date field as its target.
    QCOMPARE(w.CampoDataAtivo, 1);
    w.Cal1->setSelectedDate(hoje.addDays(-1));
    emit w.Cal1->clicked(hoje.addDays(-1));
    QVERIFY(!w.Cal1->isVisible());
    QCOMPARE(w.Text1->text(), hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(w.Data1->Recordset().RecordCount(), 2);
    // Adding ontem: 1000+234,5=1234,50, 100,5+0=100,50, 20+0=20,00, 969,5-10,129 gives 959,37.
    QCOMPARE(totais(w), QStringList({QStringLiteral("R$ 1234,50"), QStringLiteral("R$ 100,50"),
                                     QStringLiteral("R$ 20,00"), QStringLiteral("R$ 959,37")}));

    // Read-only until the password.
    QVERIFY(!(w.DBGrid1->model()->flags(w.DBGrid1->model()->index(0, 10)) & Qt::ItemIsEditable));
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Senha Inválida!!!"));
      senha(w, QStringLiteral("errada"));
      QCOMPARE(boxes.Boxes().at(0).icon, int(forms::vbCritical));
    }
    QVERIFY(w.Frame4->isVisible());
    QCOMPARE(w.Text3->text(), QString());
    QVERIFY(!w.Editando());
    senha(w, QStringLiteral("  porteirafecho "));
    QVERIFY(!w.Frame4->isVisible());
    QVERIFY(w.Editando());
    QVERIFY(w.CSalvar->isVisible());
    QCOMPARE(w.DBGrid1->Col(), 8);

    // With ontem listed first, row 0 column 10 is its ValCx; the thousands dot is accepted.
    QVERIFY(digitaCelula(w.DBGrid1, 0, 10, QStringLiteral("1.500,25")));
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!"));
      clica(w.CSalvar);
    }
    QVERIFY(!w.Editando());
    QVERIFY(!w.CSalvar->isVisible());
    QCOMPARE(l.mdbf().OpenRecordset(QStringLiteral("SELECT * FROM Cx WHERE Cod = ?"), {ontem})["ValCx"].toMoney(),
             reais("1500,25"));
    // Saving stores the value but does not recompute the totals.
    QCOMPARE(w.Label10->text(), QStringLiteral("R$ 959,37"));  // until the list is built again

    // A correction the file refuses is reported, not called saved.
    senha(w, QStringLiteral("PORTEIRAFECHO"));
    QVERIFY(digitaCelula(w.DBGrid1, 1, 1, QStringLiteral("BEATRIZ")));
    // Deleting the row under the grid makes the save fail.
    l.mdbf().Execute(QStringLiteral("DELETE * FROM Cx WHERE Cod = ?"), {deHoje});  // by another station
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Os dados não foram salvos!!!"));
      clica(w.CSalvar);
    }
    // A failed save leaves editing and CSalvar on.
    QVERIFY(w.Editando());
    QVERIFY(w.CSalvar->isVisible());
  }

  // A total past what money holds says so, and only that total.
  void estouroSoNoTotalQueEstoura() {
    LojaCaixa l;
    // The two ValAc sum to 1.8e15, past what the money type holds. The other columns fit: 1+3,
    // 2+4, 9e14+5.
    fechado(l, hoje, "900000000000000", "1", "2", "900000000000000");
    fechado(l, hoje, "900000000000000", "3", "4", "5");
    auto& w = forms::Show<FRelCaixa>();
    QCOMPARE(totais(w), QStringList({QStringLiteral("Estouro de capacidade"), QStringLiteral("R$ 4,00"),
                                     QStringLiteral("R$ 6,00"), QStringLiteral("R$ 900000000000005,00")}));
  }

  void senhaGuardadaComHash() {
    LojaCaixa l;
    {
      dao::Database aux = l.loja.abre(store::Banco::MDBAux);
      aux.Execute(QStringLiteral("DELETE * FROM SF"));
      // The stored password becomes a hash of "Nova Ç". The old word then fails, and "nova ç"
      // passes, ignoring case.
      aux.Execute(QStringLiteral("INSERT INTO SF (SF) VALUES (?)"), {store::HashSenha(QStringLiteral("Nova Ç"))});
    }
    auto& w = forms::Show<FRelCaixa>();
    {
      ScriptedDialogs boxes;
      boxes.Answer(forms::vbOK, QStringLiteral("Senha Inválida!!!"));
      senha(w, QStringLiteral("PORTEIRAFECHO"));
    }
    senha(w, QStringLiteral("nova ç"));
    QVERIFY(w.Editando());
    clica(w.CCancelar);
    QVERIFY(w.Editando());  // cancelling the panel keeps editing on
  }

  void dataQueNaoExiste() {
    LojaCaixa l;
    auto& w = forms::Show<FRelCaixa>();
    // 31 February doesn't exist, so CMostrar must raise the scripted "Data inválida!!!" box.
    w.Text2->setText(QStringLiteral("31/02/2026"));
    ScriptedDialogs boxes;
    boxes.Answer(forms::vbOK, QStringLiteral("Data inválida!!!"));
    clica(w.CMostrar);
  }
};

QTEST_MAIN(TstRelCaixa)
#include "tst_relcaixa.moc"
