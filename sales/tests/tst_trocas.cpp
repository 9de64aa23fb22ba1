#include <QProcess>
#include <QSet>
#include <QtTest>
#include <sqlite3.h>

#include "AoMostrar.h"
#include "LojaVendas.h"
#include "Troca.h"
#include "app/tests/Dano.h"
#include "barcode/tests/Leitor.h"
#include "platform/dao/Text.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Later.h"
#include "platform/print/Printer.h"
#include "sales/FReciboSimples.h"
#include "sales/FTroca2.h"
#include "sales/FTrocaVale.h"
#include "sales/FVendas.h"
#include "sales/FValeCli.h"
#include "setup/RelogioDeTeste.h"
#include "store/Extenso.h"
#include "store/FRede.h"
#include "store/Funcoes.h"

using namespace sales::test;
using sales::FTroca2;
using sales::FValeCli;

namespace {

// A sale line as the counter stores a cash sale.
void linhaVendida(LojaVendas& loja, qint64 codVenda, const QString& produto, dao::Money unit, int qtde) {
  dao::Database db = loja.abre(store::Banco::MDBEstoque);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("Vendas"));
  const qint64 codProd = loja.cod(produto);
  rs.AddNew();
  rs["CodVenda"] = codVenda;
  rs["Produto"] = produto;
  rs["CodProd"] = codProd;
  rs["CodBarras"] = QString::number(codProd);
  rs["ValUnit"] = unit;
  rs["Qtde"] = qtde;
  rs["Valor"] = unit * qtde;
  rs["Data"] = setup::MomentoDoTeste().date();
  rs["StData"] = setup::MomentoDoTeste().date().toString(QStringLiteral("dd/MM/yyyy"));
  rs.Update();
}

// A shop with one sale line of quantity 3.
struct LojaTrocas : LojaVendas {
  qint64 venda = 7;
  LojaTrocas(const char* devolvido = "30", const char* novo = "25", const QString& nomeNovo = QStringLiteral("CALÇA")) {
    produtos({{QStringLiteral("BERMUDA"), QStringLiteral("111"), M(devolvido), M("10"), M("10")},
              {nomeNovo, QStringLiteral("222"), M(novo), M("10"), M("10")}});
    linhaVendida(*this, venda, QStringLiteral("BERMUDA"), M(devolvido), 3);
  }
  dao::Recordset linha() const {
    dao::Database db = abre(store::Banco::MDBEstoque);
    return db.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE CodVenda = ?"), {venda});
  }
  dao::Recordset tabela(const QString& nome) const {
    dao::Database db = abre(store::Banco::MDBEstoque);
    return db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY Cod").arg(nome));
  }
};

// Today by the shop's clock, stopped for the tests, as the receipts write it.
QString hojeDia() { return QStringLiteral("31"); }
QString hojeMes() { return QStringLiteral("Dezembro"); }
QString hojeAno() { return QStringLiteral("2024"); }

}  // namespace

class TstTrocas : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void cleanup() { forms::DestroyAll(); }

  // One unit back, one unit out, whatever the line's quantity; the
  // difference settled by a voucher or an amount owed, never both.
  void exchangeSettlesTheDifference_data() {
    QTest::addColumn<QString>("devolvido");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("diferenca");
    QTest::addColumn<int>("vales");
    QTest::addColumn<int>("dividas");
    QTest::newRow("cheaper: a voucher") << "30" << "25" << "Valor do Vale (R$)" << "5,00" << 1 << 0;
    QTest::newRow("dearer: an amount owed") << "25" << "30" << "Valor a ser Pago (R$)" << "5,00" << 0 << 1;
    QTest::newRow("same price: neither") << "25" << "25" << "Valor a ser Pago (R$)" << "0,00" << 0 << 0;
  }
  void exchangeSettlesTheDifference() {
    QFETCH(QString, devolvido);
    QFETCH(QString, novo);
    QFETCH(QString, legenda);
    QFETCH(QString, diferenca);
    QFETCH(int, vales);
    QFETCH(int, dividas);
    LojaTrocas loja(qPrintable(devolvido), qPrintable(novo));
    forms::ScriptedDialogs caixas;
    FTroca2& t = forms::Show<FTroca2>();
    escolheTroca(t, loja.venda, QStringLiteral("cal"));
    QCOMPARE(t.Text5->text(), QStringLiteral("BERMUDA"));
    QCOMPARE(t.Text7->text(), QStringLiteral("CALÇA"));
    QCOMPARE(t.Label12->text(), legenda);
    QCOMPARE(t.Text11->text(), diferenca);
    QVERIFY(!t.Frame1->isEnabled());
    t.CFinalizar->click();
    QVERIFY(t.Frame1->isEnabled());
    QVERIFY(t.Text5->text().isEmpty() && t.Frame3->isHidden());

    dao::Recordset l = loja.linha();
    QCOMPARE(l["Produto"].toString(), QStringLiteral("CALÇA"));
    QCOMPARE(l["Qtde"].toInt(), 3);
    QCOMPARE(l["ValUnit"].toMoney(), M(qPrintable(devolvido)));
    QCOMPARE(l["Troca"].toInt(), 1);
    QCOMPARE(l["ProdTroca"].toString(), QStringLiteral("BERMUDA"));
    QCOMPARE(l["ProdTrocaVal"].toMoney(), M(qPrintable(devolvido)));
    QCOMPARE(l["ProdTrocaCod"].toInt(), loja.cod(QStringLiteral("BERMUDA")));
    QCOMPARE(l["Vale"].toMoney(), vales ? M("5") : M("0"));
    QCOMPARE(l["Diferenca"].toMoney(), dividas ? M("5") : M("0"));
    QCOMPARE(loja.estoque(QStringLiteral("BERMUDA")).toMoney(), M("11"));
    QCOMPARE(loja.estoque(QStringLiteral("CALÇA")).toMoney(), M("9"));

    QCOMPARE(loja.tabela(QStringLiteral("VCli")).RecordCount(), vales);
    QCOMPARE(loja.tabela(QStringLiteral("DCli")).RecordCount(), dividas);
    QCOMPARE(forms::IsLoaded<FValeCli>(), vales == 1);
    QCOMPARE(t.Frame4->isVisible(), dividas == 1);
    if (vales) {
      // The row exactly as the counter's voucher check reads it: by the
      // code as printed, the last row counting, unused, of this value.
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      dao::Recordset v = db.OpenRecordset(QStringLiteral("SELECT * FROM VCli WHERE CB = ?"), {QStringLiteral("000001")});
      QCOMPARE(v.RecordCount(), 1);
      v.MoveLast();
      QCOMPARE(v["Ut"].toInt(), 0);
      QVERIFY(!v["Ut"].isNull());
      QCOMPARE(v["Valor"].toMoney(), M("5"));
      QCOMPARE(v["Data"].toDate(), setup::MomentoDoTeste().date());
      FValeCli& vale = forms::Get<FValeCli>();
      QCOMPARE(vale.LBarCode->text(), QStringLiteral("000001"));
      QCOMPARE(vale.Label2->text(), QStringLiteral("5,00"));
      QCOMPARE(vale.Text5->text(), hojeDia());
      QCOMPARE(vale.Text6->text(), hojeMes());
      QCOMPARE(vale.Text7->text(), hojeAno());
    }
    if (dividas) {
      QCOMPARE(t.Text14->text(), QStringLiteral("000001"));
      QCOMPARE(t.Text13->text(), QStringLiteral("5,00"));
      dao::Recordset d = loja.tabela(QStringLiteral("DCli"));
      QCOMPARE(d["Pg"].toInt(), 0);
      QCOMPARE(d["Valor"].toMoney(), M("5"));
      QCOMPARE(d["CB"].toString(), QStringLiteral("000001"));
    }
  }

  // A line exchanged before comes back as what the customer took home, at
  // the price it went out for: BERMUDA 30,00 went for a CALÇA 25,00 and a
  // voucher of 5,00; that CALÇA now goes for a CAMISA 25,00, even (the
  // cashier says it is the CALÇA that comes back). A line stored before the
  // product handed out was kept with it goes back to its own product, still
  // valued from its exchange.
  void aLineExchangedAgainReturnsWhatWasHandedOut_data() {
    QTest::addColumn<bool>("antiga");     // the first exchange as an older program stored it
    QTest::addColumn<QString>("volta");   // the product whose stock the second exchange raises
    QTest::newRow("trocada aqui") << false << "CALÇA";
    QTest::newRow("trocada antes") << true << "BERMUDA";
  }
  void aLineExchangedAgainReturnsWhatWasHandedOut() {
    QFETCH(bool, antiga);
    QFETCH(QString, volta);
    LojaTrocas loja;
    loja.produtos({{QStringLiteral("CAMISA"), QStringLiteral("333"), M("25"), M("10"), M("10")}});
    forms::ScriptedDialogs caixas;
    FTroca2& t = forms::Show<FTroca2>();
    if (antiga) {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.Execute(QStringLiteral("UPDATE Vendas SET Produto = 'CALÇA', Troca = 1, Vale = ?, Diferenca = ?, "
                                "ProdTroca = 'BERMUDA', ProdTrocaVal = ?, ProdTrocaCod = CodProd"),
                 {M("5"), M("0"), M("30")});
      db.Execute(QStringLiteral("UPDATE Estoque SET Qtde = ? WHERE Produto = 'BERMUDA'"), {M("11")});
      db.Execute(QStringLiteral("UPDATE Estoque SET Qtde = ? WHERE Produto = 'CALÇA'"), {M("9")});
      db.Execute(QStringLiteral("INSERT INTO VCli (CB, Valor, Ut) VALUES ('000001', ?, 0)"), {M("5")});
    } else {
      troca(t, loja.venda, QStringLiteral("CAL"));
      QCOMPARE(loja.linha()["CodProdNovo"].toInt(), loja.cod(QStringLiteral("CALÇA")));
      forms::Show<FTroca2>();  // back from the voucher window
    }
    caixas.Answer(forms::vbYes, QStringLiteral("Sim = CALÇA (entregue na última troca, R$ 25,00)"));
    escolheTroca(t, loja.venda, QStringLiteral("CAM"));
    QCOMPARE(t.Text5->text(), QStringLiteral("CALÇA"));
    QCOMPARE(t.Text9->text(), QStringLiteral("25,00"));
    QCOMPARE(t.Text11->text(), QStringLiteral("0,00"));
    t.CFinalizar->click();

    dao::Recordset l = loja.linha();
    QCOMPARE(l["Produto"].toString(), QStringLiteral("CAMISA"));
    QCOMPARE(l["ProdTroca"].toString(), QStringLiteral("CALÇA"));
    QCOMPARE(l["ProdTrocaVal"].toMoney(), M("25"));
    QCOMPARE(l["ProdTrocaCod"].toInt(), loja.cod(volta));
    QCOMPARE(l["CodProdNovo"].toInt(), loja.cod(QStringLiteral("CAMISA")));
    QCOMPARE(l["Vale"].toMoney(), M("0"));
    QCOMPARE(l["Diferenca"].toMoney(), M("0"));
    QCOMPARE(l["ValUnit"].toMoney(), M("30"));  // the sale as it was made
    QCOMPARE(loja.tabela(QStringLiteral("VCli")).RecordCount(), 1);
    QCOMPARE(loja.tabela(QStringLiteral("DCli")).RecordCount(), 0);
    QCOMPARE(loja.estoque(QStringLiteral("BERMUDA")).toMoney(), volta == QStringLiteral("BERMUDA") ? M("12") : M("11"));
    QCOMPARE(loja.estoque(QStringLiteral("CALÇA")).toMoney(), volta == QStringLiteral("CALÇA") ? M("10") : M("9"));
    QCOMPARE(loja.estoque(QStringLiteral("CAMISA")).toMoney(), M("9"));
  }

  // A line of more than one unit exchanged before can give back either
  // product: the one its last exchange handed out, or one more unit of its
  // own. Two CAMISA POLO sold at 49,90, one exchanged for a MEIA 12,35; the
  // customer brings the other POLO for a BONÉ 49,90. The cashier is asked
  // which comes back, and it is valued and put back in stock as itself. A
  // line of one unit can only give back what it handed out: nothing asked.
  void aLineOfSeveralUnitsAsksWhatComesBack_data() {
    QTest::addColumn<int>("qtde");
    QTest::addColumn<int>("resposta");  // 0: no question
    QTest::addColumn<QString>("volta");  // the product taken back; "" none (Cancelar)
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("diferenca");
    QTest::newRow("two units, the second POLO") << 2 << int(forms::vbNo) << "CAMISA POLO" << "49,90" << "0,00";
    QTest::newRow("two units, the MEIA") << 2 << int(forms::vbYes) << "MEIA" << "12,35" << "37,55";
    QTest::newRow("two units, Cancelar") << 2 << int(forms::vbCancel) << "" << "" << "";
    QTest::newRow("one unit") << 1 << 0 << "MEIA" << "12,35" << "37,55";
  }
  void aLineOfSeveralUnitsAsksWhatComesBack() {
    QFETCH(int, qtde);
    QFETCH(int, resposta);
    QFETCH(QString, volta);
    QFETCH(QString, valor);
    QFETCH(QString, diferenca);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("CAMISA POLO"), QStringLiteral("1"), M("49,90"), M("20"), M("10")},
                   {QStringLiteral("MEIA"), QStringLiteral("2"), M("12,35"), M("5"), M("10")},
                   {QStringLiteral("BONÉ"), QStringLiteral("3"), M("49,90"), M("20"), M("10")}});
    const qint64 venda = 5;
    linhaVendida(loja, venda, QStringLiteral("CAMISA POLO"), M("49,90"), qtde);
    FTroca2& t = forms::Show<FTroca2>();
    {
      forms::ScriptedDialogs caixas;
      troca(t, venda, QStringLiteral("MEI"));  // a voucher of 37,55
    }
    forms::Show<FTroca2>();  // back from the voucher window
    {
      forms::ScriptedDialogs caixas;
      if (resposta) caixas.Answer(resposta, QStringLiteral("Qual produto o cliente está devolvendo?"));
      forms::test::TypeText(t.Text1, QString::number(venda) + QLatin1Char('\r'));
      t.CProx1->click();
      QCOMPARE(caixas.Boxes().size(), resposta ? 1 : 0);
      if (resposta) {
        const forms::ShownBox pergunta = caixas.Boxes().first();
        QCOMPARE(pergunta.buttons, int(forms::vbYesNoCancel));
        QVERIFY2(pergunta.prompt.contains(QStringLiteral("Sim = MEIA")), qPrintable(pergunta.prompt));
        QVERIFY2(pergunta.prompt.contains(QStringLiteral("Não = CAMISA POLO")), qPrintable(pergunta.prompt));
      }
    }
    if (volta.isEmpty()) {  // back to the sale lines, nothing taken
      QVERIFY(t.Frame3->isHidden());
      QVERIFY(t.Frame1->isEnabled());
      QCOMPARE(loja.estoque(QStringLiteral("CAMISA POLO")).toMoney(), M("11"));
      return;
    }
    QCOMPARE(t.Text5->text(), volta);
    QCOMPARE(t.Text9->text(), valor);
    t.CProdLocalizar->click();
    t.Text2->setText(QStringLiteral("BON"));
    t.CLocalizar6->click();
    t.CProdOk->click();
    QCOMPARE(t.Text11->text(), diferenca);
    {
      forms::ScriptedDialogs caixas;
      t.CFinalizar->click();
    }
    QCOMPARE(t.Frame4->isVisible(), diferenca != QLatin1String("0,00"));
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset l = db.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE CodVenda = ?"), {venda});
    QCOMPARE(l["Produto"].toString(), QStringLiteral("BONÉ"));
    QCOMPARE(l["ProdTroca"].toString(), volta);
    QCOMPARE(l["ProdTrocaVal"].toMoney(), M(qPrintable(valor)));
    QCOMPARE(l["ProdTrocaCod"].toInt(), loja.cod(volta));
    QCOMPARE(l["CodProdNovo"].toInt(), loja.cod(QStringLiteral("BONÉ")));
    QCOMPARE(l["Diferenca"].toMoney(), M(qPrintable(diferenca)));
    QCOMPARE(db.OpenRecordset(QStringLiteral("SELECT * FROM DCli")).RecordCount(), diferenca == QLatin1String("0,00") ? 0 : 1);
    const bool polo = volta == QLatin1String("CAMISA POLO");
    QCOMPARE(loja.estoque(QStringLiteral("CAMISA POLO")).toMoney(), polo ? M("12") : M("11"));
    QCOMPARE(loja.estoque(QStringLiteral("MEIA")).toMoney(), polo ? M("9") : M("10"));
    QCOMPARE(loja.estoque(QStringLiteral("BONÉ")).toMoney(), M("9"));
  }

  // A line gives back at most the units it sold, counting its earlier
  // exchanges. Three BERMUDA sold: the first exchange and two "Não" give
  // the three back (a "Sim" between them gives back what was handed out);
  // a fourth "Não" is refused with a message and nothing stored. A line of
  // no unit is refused at once.
  void aLineNeverGivesBackMoreThanItSold() {
    LojaTrocas loja("30", "25");
    FTroca2& t = forms::Show<FTroca2>();
    const auto passo = [&](int resposta) {
      forms::Show<FTroca2>();  // back from the voucher window
      t.Text1->clear();
      forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
      if (resposta) caixas.Answer(resposta, QStringLiteral("Qual produto o cliente está devolvendo?"));
      forms::test::TypeText(t.Text1, QString::number(loja.venda) + QLatin1Char('\r'));
      t.CProx1->click();
      if (t.Frame3->isHidden()) return caixas.Boxes();
      t.CProdLocalizar->click();
      t.Text2->setText(QStringLiteral("CAL"));
      t.CLocalizar6->click();
      t.CProdOk->click();
      t.CFinalizar->click();
      return caixas.Boxes();
    };
    passo(0);
    passo(forms::vbNo);
    passo(forms::vbYes);
    passo(forms::vbNo);
    QCOMPARE(loja.estoque(QStringLiteral("BERMUDA")).toMoney(), M("13"));
    QCOMPARE(loja.estoque(QStringLiteral("CALÇA")).toMoney(), M("7"));
    const int vales = loja.tabela(QStringLiteral("VCli")).RecordCount();
    const QList<forms::ShownBox> caixas = passo(forms::vbNo);
    QCOMPARE(caixas.size(), 2);
    QVERIFY2(caixas.last().prompt.contains(QStringLiteral("Todas as 3 unidades vendidas neste item já foram devolvidas")),
             qPrintable(caixas.last().prompt));
    QCOMPARE(caixas.last().icon, int(forms::vbCritical));
    QVERIFY(t.Frame3->isHidden());
    QCOMPARE(loja.estoque(QStringLiteral("BERMUDA")).toMoney(), M("13"));
    QCOMPARE(loja.tabela(QStringLiteral("VCli")).RecordCount(), vales);
    QCOMPARE(loja.linha()["QtdeDevolvida"].toInt(), 3);
    // What was handed out last can still come back.
    QCOMPARE(passo(forms::vbYes).size(), 1);
    QCOMPARE(loja.estoque(QStringLiteral("CALÇA")).toMoney(), M("7"));
    QCOMPARE(loja.estoque(QStringLiteral("BERMUDA")).toMoney(), M("13"));
  }
  void aLineOfNoUnitGivesNothingBack() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("MEIA"), QStringLiteral("2"), M("12,35"), M("5"), M("10")}});
    linhaVendida(loja, 9, QStringLiteral("MEIA"), M("12,35"), 0);
    FTroca2& t = forms::Show<FTroca2>();
    forms::ScriptedDialogs caixa;
    caixa.Answer(forms::vbOK, QStringLiteral("não tem unidades vendidas para trocar"));
    forms::test::TypeText(t.Text1, QStringLiteral("9\r"));
    t.CProx1->click();
    QVERIFY(t.Frame3->isHidden());
  }

  // The voucher an exchange hands out pays at the counter, and only once.
  void theVoucherPaysAtTheCounter() {
    LojaTrocas loja("30", "25");
    loja.caixaAberto(3, QStringLiteral("ANA"));
    {
      forms::ScriptedDialogs caixas;
      FTroca2& t = forms::Show<FTroca2>();
      troca(t, loja.venda, QStringLiteral("cal"));
    }
    forms::DestroyAll();

    sales::FVendas& f = forms::Show<sales::FVendas>();
    bipa(f, QStringLiteral("222"));  // a CALÇA at 25,00
    f.MPagar->trigger();
    QTest::mouseClick(f.CValeCli, Qt::LeftButton);
    forms::test::TypeText(f.Text21, QStringLiteral("000001\r"));
    forms::test::TypeText(f.Text22, QStringLiteral("5\r"));
    QCOMPARE(f.ValeAceito, quint8(1));
    QCOMPARE(f.Label8->text(), QStringLiteral("20,00"));
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      f.MConcluir->trigger();
    }
    dao::Recordset v = loja.tabela(QStringLiteral("VCli"));
    QCOMPARE(v["CB"].toString(), QStringLiteral("000001"));
    QCOMPARE(v["Ut"].toInt(), 1);
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset venda = db.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE CodVenda <> ?"), {loja.venda});
    QCOMPARE(venda.RecordCount(), 1);
    QCOMPARE(venda["Valor"].toMoney(), M("20"));

    // Presented again, it is refused and the next sale pays in full.
    bipa(f, QStringLiteral("222"));
    f.MPagar->trigger();
    forms::ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Este vale já foi utilizado"));
    QTest::mouseClick(f.CValeCli, Qt::LeftButton);
    forms::test::TypeText(f.Text21, QStringLiteral("000001\r"));
    forms::test::TypeText(f.Text22, QStringLiteral("5\r"));
    QCOMPARE(f.ValeAceito, quint8(0));
  }

  // The customer pays at once or leaves it owed.
  void amountOwedPaidOrNot_data() {
    QTest::addColumn<bool>("paga");
    QTest::newRow("paid") << true;
    QTest::newRow("not paid") << false;
  }
  void amountOwedPaidOrNot() {
    QFETCH(bool, paga);
    LojaTrocas loja("25", "30");
    forms::ScriptedDialogs caixas;
    FTroca2& t = forms::Show<FTroca2>();
    troca(t, loja.venda, QStringLiteral("CAL"));
    (paga ? t.CDifPag : t.CDifCanc)->click();
    QVERIFY(t.Frame4->isHidden());
    QCOMPARE(t.Text13->text(), QStringLiteral("0,00"));
    QCOMPARE(t.Text14->text(), QStringLiteral("0"));
    QCOMPARE(loja.tabela(QStringLiteral("DCli"))["Pg"].toInt(), paga ? 1 : 0);
  }

  // The next code is the last row's Cod plus one, however many rows there
  // are; vouchers and amounts owed count apart.
  void nextVoucherCodeFollowsTheLastRow() {
    LojaTrocas loja;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.Execute(QStringLiteral("INSERT INTO VCli (Cod, CB, Valor, Ut) VALUES (3, '000003', 1, 1)"));
      db.Execute(QStringLiteral("INSERT INTO VCli (Cod, CB, Valor, Ut) VALUES (41, '000041', 1, 0)"));
      db.Execute(QStringLiteral("INSERT INTO DCli (Cod, CB, Valor, Pg) VALUES (99, '000099', 1, 0)"));
    }
    forms::ScriptedDialogs caixas;
    troca(forms::Show<FTroca2>(), loja.venda, QStringLiteral("CAL"));
    dao::Recordset v = loja.tabela(QStringLiteral("VCli"));
    v.MoveLast();
    QCOMPARE(v["CB"].toString(), QStringLiteral("000042"));
    QCOMPARE(loja.tabela(QStringLiteral("DCli")).RecordCount(), 1);
  }

  // A failing write leaves the sale line, the stock and the voucher as they
  // were, and says so.
  void failedExchangeLeavesNothing() {
    LojaTrocas loja;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      QCOMPARE(sqlite3_exec(db.handle(), "ALTER TABLE VCli RENAME TO VCliGuardada", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    forms::ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível gravar a troca!!!"));
    FTroca2& t = forms::Show<FTroca2>();
    troca(t, loja.venda, QStringLiteral("CAL"));
    dao::Recordset l = loja.linha();
    QCOMPARE(l["Produto"].toString(), QStringLiteral("BERMUDA"));
    QVERIFY(l["Troca"].isNull() || l["Troca"].toInt() == 0);
    QCOMPARE(loja.estoque(QStringLiteral("BERMUDA")).toMoney(), M("10"));
    QCOMPARE(loja.estoque(QStringLiteral("CALÇA")).toMoney(), M("10"));
    QVERIFY(!forms::IsLoaded<FValeCli>());
    // The exchange stays on screen for another try.
    QCOMPARE(t.Text7->text(), QStringLiteral("CALÇA"));
  }

  // A product name longer than the sale line's column is cut to it on a
  // whole character, and the exchange is stored.
  void longProductNameIsCutToTheLine() {
    const QString longo = QStringLiteral("CAMISA ") + QString(42, QLatin1Char('X')) + QStringLiteral("ÉÉÉÉ");
    LojaTrocas loja("30", "25", longo);
    forms::ScriptedDialogs caixas;
    troca(forms::Show<FTroca2>(), loja.venda, QStringLiteral("CAMISA"));
    QCOMPARE(loja.linha()["Produto"].toString(), dao::CutToWidth(longo, 50));
    QCOMPARE(loja.tabela(QStringLiteral("VCli")).RecordCount(), 1);
  }

  // Typed search texts are values, never part of the query.
  void searchesTakeQuotesAndWildcardsLiterally() {
    LojaTrocas loja;
    loja.produtos({{QStringLiteral("COPO D'ÁGUA*"), QStringLiteral("333"), M("2"), M("1"), M("5")},
                   {QStringLiteral("COPO DUPLO"), QStringLiteral("444"), M("2"), M("1"), M("5")}});
    linhaVendida(loja, 8, QStringLiteral("COPO D'ÁGUA*"), M("2"), 1);
    linhaVendida(loja, 9, QStringLiteral("COPO DUPLO"), M("2"), 1);
    forms::ScriptedDialogs caixas;
    FTroca2& t = forms::Show<FTroca2>();
    forms::test::TypeText(t.Text3, QStringLiteral("copo d'água*\r"));
    QCOMPARE(t.Data1->Recordset().RecordCount(), 1);
    QCOMPARE(t.Data1->Recordset()["CodVenda"].toInt(), 8);
    forms::test::TypeText(t.Text3, QStringLiteral("\r"));
    t.Text3->clear();
    forms::test::TypeText(t.Text3, QStringLiteral("COPO D*\r"));
    QCOMPARE(t.Data1->Recordset().RecordCount(), 0);
    forms::test::TypeText(t.Text4, QStringLiteral("1' OR '1'='1\r"));
    QCOMPARE(t.Data1->Recordset().RecordCount(), 0);
    forms::test::TypeText(t.Text4, QString());
    t.Text4->setText(QString::number(loja.cod(QStringLiteral("COPO DUPLO"))));
    t.CLocalizar3->click();
    QCOMPARE(t.Data1->Recordset().RecordCount(), 1);
    t.Text1->setText(QStringLiteral("8 OR 1=1"));
    t.CLocalizar1->click();
    QCOMPARE(t.Data1->Recordset().RecordCount(), 0);
    // "Próximo Passo >>" on an empty list does nothing.
    t.CProx1->click();
    QVERIFY(t.Frame1->isEnabled() && t.Frame3->isHidden());
    t.CProdLocalizar->click();
    t.Text2->setText(QStringLiteral("COPO D'"));
    t.CLocalizar6->click();
    QCOMPARE(t.Data2->Recordset()["Produto"].toString(), QStringLiteral("COPO D'ÁGUA*"));
  }

  // Without an open register, when selling needs one, the window refuses;
  // a register closed at another station meanwhile stops the exchange.
  void exchangeNeedsAnOpenRegister() {
    LojaTrocas loja;
    store::CaixaHabilitado = 1;
    store::CodCaixa = 0;
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Caixa não Aberto!!! Favor abrir um caixa para efetuar troca!!!"));
      forms::Show<FTroca2>();
      QVERIFY(!forms::IsLoaded<FTroca2>());
    }
    loja.caixaAberto(4, QStringLiteral("ANA"));
    forms::ScriptedDialogs caixas;
    FTroca2& t = forms::Show<FTroca2>();
    escolheTroca(t, loja.venda, QStringLiteral("CAL"));
    loja.abre(store::Banco::MDBF).Execute(QStringLiteral("UPDATE Cx SET Fechou = 1 WHERE Cod = 4"));
    caixas.Answer(forms::vbOK, QStringLiteral("Caixa não Aberto!!!"));
    t.CFinalizar->click();
    QCOMPARE(loja.linha()["Produto"].toString(), QStringLiteral("BERMUDA"));
    QCOMPARE(loja.tabela(QStringLiteral("VCli")).RecordCount(), 0);
    loja.abre(store::Banco::MDBF).Execute(QStringLiteral("UPDATE Cx SET Fechou = 0 WHERE Cod = 4"));
    t.CFinalizar->click();
    dao::Recordset v = loja.tabela(QStringLiteral("VCli"));
    QCOMPARE(v["Cx"].toInt(), 4);
    QCOMPARE(v["CxNome"].toString(), QStringLiteral("ANA"));
  }

  // The printed voucher: its barcode read by a scanner at the printer's
  // resolution gives the voucher's code, and the amount is written out.
  void printedVoucherScansToItsCode_data() {
    QTest::addColumn<QString>("devolvido");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QString>("valor");
    QTest::newRow("5,00") << "30" << "25" << "5";
    QTest::newRow("12,50") << "37,50" << "25" << "12,50";
  }
  void printedVoucherScansToItsCode() {
    QFETCH(QString, devolvido);
    QFETCH(QString, novo);
    QFETCH(QString, valor);
    LojaTrocas loja(qPrintable(devolvido), qPrintable(novo));
    loja.abre(store::Banco::MDBEstoque).Execute(QStringLiteral("INSERT INTO VCli (Cod, CB, Valor, Ut) VALUES (41, '000041', 1, 0)"));
    forms::ScriptedDialogs caixas;
    troca(forms::Show<FTroca2>(), loja.venda, QStringLiteral("CAL"));
    FValeCli& v = forms::Get<FValeCli>();
    forms::NoteActivated(&v);
    QCOMPARE(v.Text3->text(), store::ValorExtenso(M(qPrintable(valor))));
    QVERIFY(v.Text3->text().contains(valor == QLatin1String("5") ? QStringLiteral("Cinco Reais")
                                                                   : QStringLiteral("Doze Reais e Cinquenta Centavos")));

    print::ScopedRecording rec(QSizeF(11906 - 1440, 16838 - 1440));
    v.CImprimir->click();
    QVERIFY(v.CImprimir->isVisible() && v.CSair->isVisible());
    QCOMPARE(rec.documents().size(), 1);
    const QList<print::Item> figuras = rec.pages().at(0).ofKind(print::Item::Kind::Picture);
    QCOMPARE(figuras.size(), 2);  // the window, and the barcode over it at its own resolution
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vale.pdf"));
    print::PdfBackend::WriteFile(rec.documents().at(0), pdf);
    const QList<QImage> paginas = leitor::Paginas(pdf, 300);
    QCOMPARE(paginas.size(), 1);
    QCOMPARE(leitor::Decodifica(paginas.at(0).copy(leitor::NaPagina(figuras.at(1).rect, 300))),
             QStringList{QStringLiteral("000042")});
    v.CSair->click();
    QVERIFY(!forms::IsLoaded<FValeCli>());
  }

  // Both lists by state: all at activation, then used / not used, paid /
  // not paid, in the order the exchanges stored them.
  void listsShowRowsByState() {
    LojaTrocas loja;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.Execute(QStringLiteral("INSERT INTO VCli (Cod, CB, Valor, Ut) VALUES (1, '000001', 3, 1)"));
      db.Execute(QStringLiteral("INSERT INTO VCli (Cod, CB, Valor, Ut) VALUES (2, '000002', 4, NULL)"));
      db.Execute(QStringLiteral("INSERT INTO DCli (Cod, CB, Valor, Pg) VALUES (1, '000001', 6, 0)"));
      db.Execute(QStringLiteral("INSERT INTO DCli (Cod, CB, Valor, Pg) VALUES (2, '000002', 7, 1)"));
    }
    forms::ScriptedDialogs caixas;
    troca(forms::Show<FTroca2>(), loja.venda, QStringLiteral("CAL"));  // voucher 000003, unused
    forms::Unload<FValeCli>();

    const auto codigos = [](sales::ListaTrocas& w) {
      QStringList cb;
      for (int r = 0; r < w.DBGrid1->model()->rowCount(); ++r) cb << w.DBGrid1->CellText(r, 2) + "=" + w.DBGrid1->CellText(r, 3);
      return cb;
    };
    sales::FTrocaVale& vales = forms::Show<sales::FTrocaVale>();
    forms::NoteActivated(&vales);
    QCOMPARE(codigos(vales), (QStringList{"000001=Sim", "000002=", "000003=Não"}));
    vales.Option1->click();
    QCOMPARE(codigos(vales), QStringList{"000001=Sim"});
    vales.Option2->click();
    QCOMPARE(codigos(vales), (QStringList{"000002=", "000003=Não"}));
    // The counter spends voucher 000003.
    loja.abre(store::Banco::MDBEstoque).Execute(QStringLiteral("UPDATE VCli SET Ut = 1 WHERE CB = '000003'"));
    vales.Option1->click();
    QCOMPARE(codigos(vales), (QStringList{"000001=Sim", "000003=Sim"}));
    QVERIFY(!vales.DBGrid1->AllowUpdate() && !vales.DBGrid1->AllowAddNew() && !vales.DBGrid1->AllowDelete());

    sales::FTrocaDif& difs = forms::Show<sales::FTrocaDif>();
    forms::NoteActivated(&difs);
    QCOMPARE(difs.DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Pago"));
    QCOMPARE(codigos(difs), (QStringList{"000001=Não", "000002=Sim"}));
    difs.Option1->click();
    QCOMPARE(codigos(difs), QStringList{"000002=Sim"});
    difs.Option2->click();
    QCOMPARE(codigos(difs), QStringList{"000001=Não"});
    // Coming back shows every row again, the option kept.
    forms::NoteActivated(&vales);
    forms::NoteActivated(&difs);
    QCOMPARE(codigos(difs).size(), 2);
    QVERIFY(difs.Option2->isChecked());
  }

  // The simple receipt bears the day it is printed; a date typed by the
  // user is printed as typed.
  void simpleReceiptIsDatedTheDayItIsPrinted() {
    setup::LojaDeTeste loja;
    forms::ScriptedDialogs caixas;
    sales::FReciboSimples& r = forms::Get<sales::FReciboSimples>();
    QCOMPARE(r.Text5->text(), hojeDia());
    QCOMPARE(r.Text6->text(), hojeMes());
    QCOMPARE(r.Text7->text(), hojeAno());
    // Filled by its caller on another day and printed today.
    r.Text5->setText(QStringLiteral("30"));
    r.Text6->setText(QStringLiteral("Outubro"));
    r.Text7->setText(QStringLiteral("2003"));
    r.Text8->setText(QStringLiteral("150,50"));
    r.Show();
    forms::NoteActivated(&r);
    QCOMPARE(r.Text3->text(), store::ValorExtenso(M("150,50")));
    print::ScopedRecording rec;
    r.CImprimir->click();
    QCOMPARE(rec.documents().size(), 1);
    QCOMPARE(r.Text5->text(), hojeDia());
    QCOMPARE(r.Text6->text(), hojeMes());
    QCOMPARE(r.Text7->text(), hojeAno());
    // The user writes the year himself.
    r.Text7->selectAll();
    forms::test::TypeText(r.Text7, QStringLiteral("2030"));
    r.Text5->setText(QStringLiteral("1"));
    r.CImprimir->click();
    QCOMPARE(r.Text7->text(), QStringLiteral("2030"));
    QCOMPARE(r.Text5->text(), hojeDia());
  }

  // Another station exchanges the line shown here between this window's
  // reading and its write: the write finds the line changed and stores
  // nothing, no second voucher and no stock moved twice, and says so.
  // Station B is a process of its own that finishes its whole exchange
  // while this one has the line on screen, ready to finalize.
  void aLineExchangedElsewhereMeanwhileIsLeftAlone_data() {
    QTest::addColumn<bool>("trocadaAntes");  // the one-unit line was exchanged (for a CALÇA) before both
    QTest::newRow("nunca trocada") << false;
    QTest::newRow("trocada antes") << true;
  }
  void aLineExchangedElsewhereMeanwhileIsLeftAlone() {
    QFETCH(bool, trocadaAntes);
    LojaTrocas loja("30", "25");
    loja.produtos({{QStringLiteral("MEIA"), QStringLiteral("333"), M("20"), M("5"), M("10")}});
    const qint64 venda = 8;
    linhaVendida(loja, venda, QStringLiteral("BERMUDA"), M("30"), 1);
    FTroca2& t = forms::Show<FTroca2>();
    if (trocadaAntes) {
      forms::ScriptedDialogs caixas;
      troca(t, venda, QStringLiteral("CAL"));
      forms::Show<FTroca2>();  // back from the voucher window
    }
    const auto linha = [&] {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      return db.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE CodVenda = ?"), {venda});
    };
    const QString produtoAntes = linha()["Produto"].toString();

    escolheTroca(t, venda, QStringLiteral("MEI"));
    QCOMPARE(t.Text5->text(), produtoAntes);

    QProcess b;
    b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    b.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sales_troca_estacao"),
            {loja.pasta, QString::number(venda), QStringLiteral("MEI"), QStringLiteral("1")});
    QVERIFY(b.waitForFinished(60000));
    QCOMPARE(b.exitCode(), 0);
    dao::Recordset depoisDeB = linha();
    const QString produtoB = depoisDeB["Produto"].toString();
    const qint64 devolvidasB = depoisDeB["QtdeDevolvida"].toInt();
    const dao::Money bermuda = loja.estoque(QStringLiteral("BERMUDA")).toMoney();
    const dao::Money calca = loja.estoque(QStringLiteral("CALÇA")).toMoney();
    const dao::Money meia = loja.estoque(QStringLiteral("MEIA")).toMoney();
    const int vales = loja.tabela(QStringLiteral("VCli")).RecordCount();
    QCOMPARE(produtoB, QStringLiteral("MEIA"));

    QList<forms::ShownBox> mostradas;
    {
      forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
      caixas.Answer(forms::vbOK, QStringLiteral("foi alterado em outra estação"));
      t.CFinalizar->click();
      mostradas = caixas.Boxes();
    }
    QCOMPARE(loja.tabela(QStringLiteral("VCli")).RecordCount(), vales);
    QCOMPARE(loja.tabela(QStringLiteral("DCli")).RecordCount(), 0);
    QCOMPARE(loja.estoque(QStringLiteral("BERMUDA")).toMoney(), bermuda);
    QCOMPARE(loja.estoque(QStringLiteral("CALÇA")).toMoney(), calca);
    QCOMPARE(loja.estoque(QStringLiteral("MEIA")).toMoney(), meia);
    dao::Recordset l = linha();
    QCOMPARE(l["Produto"].toString(), produtoB);
    QCOMPARE(l["QtdeDevolvida"].toInt(), devolvidasB);
    QCOMPARE(mostradas.size(), 1);
    QCOMPARE(mostradas.first().icon, int(forms::vbCritical));
    QVERIFY(mostradas.first().prompt.contains(QStringLiteral("Nada foi gravado")));
    // Back at step one, the search kept: the list shows the line as B left it.
    QVERIFY(t.Frame3->isHidden());
    QVERIFY(t.Frame1->isEnabled());
    QCOMPARE(t.Data1->Recordset()["Produto"].toString(), produtoB);
    QVERIFY(t.Text5->text().isEmpty());

    // Taken again, the line gives back what B handed out.
    t.CProx1->click();
    QCOMPARE(t.Text5->text(), produtoB);
  }

  // A search whose sale cannot be read says so and leaves no lines of the
  // search before on the screen, even when the file no longer lets the
  // grid be emptied by a search for nothing.
  void aSearchThatCannotBeReadLeavesNoEarlierLines() {
    LojaTrocas loja;
    linhaVendida(loja, 8, QStringLiteral("CALÇA"), M("25"), 1);
    store::LigaAvisoConserto();
    FTroca2& t = forms::Show<FTroca2>();
    forms::test::TypeText(t.Text1, QString::number(loja.venda) + QLatin1Char('\r'));
    QCOMPARE(t.DBGrid1->Model()->rowCount(), 1);
    dano::DanificaCabecalho(loja.caminho(store::Banco::MDBEstoque));
    if (QTest::currentTestFailed()) return;
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, QStringLiteral("Não foi possível ler a venda 8"));
      t.Text1->clear();
      forms::test::TypeText(t.Text1, QStringLiteral("8\r"));
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
    QCOMPARE(t.DBGrid1->Model()->rowCount(), 0);
  }

  // The write finds its line changed elsewhere and the list, read again to
  // show the line as it stands, meets a file damaged meanwhile: it says it
  // could not read the sale (the question the first time) and shows no
  // line, never an empty list with no word nor the lines read before.
  void theLineShownAgainOverDamageIsTold() {
    LojaTrocas loja;
    store::LigaAvisoConserto();
    FTroca2& t = forms::Show<FTroca2>();
    escolheTroca(t, loja.venda, QStringLiteral("CAL"));
    QVERIFY(!t.Frame3->isHidden());
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.Execute(QStringLiteral("UPDATE Vendas SET QtdeDevolvida = 1 WHERE CodVenda = ?"), {loja.venda});
    }
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("foi alterado em outra estação"));
      caixas.Answer(forms::vbNo, QStringLiteral("Não foi possível ler a venda %1").arg(loja.venda));
      AoMostrar disco(QStringLiteral("foi alterado em outra estação"),
                      [&] { dano::DanificaCabecalho(loja.caminho(store::Banco::MDBEstoque)); });
      t.CFinalizar->click();
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
    QVERIFY(t.Frame3->isHidden());
    QCOMPARE(t.DBGrid1->Model()->rowCount(), 0);
    t.grab().save(QDir::temp().filePath("balcora-troca-linha-ilegivel.png"));
  }

  // Stations exchanging at once never hand out the same voucher code. Each
  // exchange takes a BERMUDA sold on a sale of its own back for a CALÇA.
  void stationsExchangingAtOnceNeverShareACode() {
    LojaTrocas loja;
    const int Estacoes = 3;
    const int Trocas = 15;
    const qint64 primeira = 100;  // station i exchanges sales primeira + i * Trocas onwards
    for (int i = 0; i < Estacoes * Trocas; ++i)
      linhaVendida(loja, primeira + i, QStringLiteral("BERMUDA"), M("30"), 1);
    const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/sales_troca_estacao");
    QList<QProcess*> estacoes;
    for (int i = 0; i < Estacoes; ++i) {
      auto* p = new QProcess(this);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(worker, {loja.pasta, QString::number(primeira + i * Trocas), QStringLiteral("CAL"), QString::number(Trocas)});
      estacoes << p;
    }
    for (QProcess* p : estacoes) {
      QVERIFY(p->waitForFinished(300000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
    dao::Recordset v = loja.tabela(QStringLiteral("VCli"));
    QCOMPARE(v.RecordCount(), Estacoes * Trocas);
    QSet<QString> codigos;
    for (; !v.Eof(); v.MoveNext()) codigos.insert(v["CB"].toString());
    QCOMPARE(codigos.size(), Estacoes * Trocas);
    QCOMPARE(loja.estoque(QStringLiteral("BERMUDA")).toMoney(), M("10") + dao::Money::fromInt(Estacoes * Trocas));
    QCOMPARE(loja.estoque(QStringLiteral("CALÇA")).toMoney(), M("10") - dao::Money::fromInt(Estacoes * Trocas));
  }
};

QTEST_MAIN(TstTrocas)
#include "tst_trocas.moc"
