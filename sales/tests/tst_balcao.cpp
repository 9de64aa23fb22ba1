// The counter as a cashier meets it through a day: one sale after another,
// discounts, IPI, lookups of products registered meanwhile, refusals, and
// the receipt of the sale just made.
#include <sqlite3.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QtTest>

#include "LojaVendas.h"
#include "platform/forms/DBGrid.h"
#include "platform/print/Backend.h"
#include "sales/FRecibo.h"

using namespace sales;
using namespace sales::test;

namespace {

// F5, answering the receipt question.
void conclui(FVendas& f, bool recibo) {
  forms::ScriptedDialogs dialogs;
  dialogs.Answer(recibo ? forms::vbYes : forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
  f.MConcluir->trigger();
}

struct VendaGravada {
  dao::Money soma;  // of the lines' Valor
  int linhas = 0;
  int comDesc = 0;
  QString percDesc;
  dao::Money valDesc;
  qint64 cx = -1;
};

VendaGravada venda(const LojaVendas& loja, qint64 numero) {
  VendaGravada v;
  dao::Database est = loja.abre(store::Banco::MDBEstoque);
  dao::Recordset rs = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE CodVenda = ? ORDER BY Cod"), {numero});
  for (; !rs.Eof(); rs.MoveNext()) {
    v.soma += rs["Valor"].toMoney();
    ++v.linhas;
    v.comDesc = int(rs["ComDesc"].toInt());
    v.percDesc = rs["PercDesc"].toString();
    v.valDesc = rs["ValDesc"].toMoney();
    v.cx = rs["Cx"].toInt();
  }
  return v;
}

// The receipt's "TOTAL FINAL: R$ x" read as money.
dao::Money totalDoRecibo() {
  const QString t = forms::Instance<FRecibo>().Label7->text();
  return *dao::Money::parse(t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1));
}

// Whether a box shows its whole text: the text is no wider than the room
// its frame and margins leave.
bool mostraInteiro(QLineEdit* caixa) {
  QStyleOptionFrame opcao;
  opcao.initFrom(caixa);
  opcao.lineWidth = caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, caixa);
  const QRect area = caixa->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, caixa);
  const QMargins m = caixa->textMargins();
  const int sobra = area.width() - m.left() - m.right() - 4;  // the box keeps 2 pixels each side
  return caixa->fontMetrics().horizontalAdvance(caixa->text()) <= sobra;
}

}  // namespace

class TstBalcao : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { forms::DestroyAll(); }

  // Whatever the first sale carried, the next one, concluded with F5
  // without opening the payment panel, has no discount, IPI or amount paid.
  void theNextSaleStartsWithNoDiscount_data() {
    QTest::addColumn<QString>("como");
    QTest::addColumn<QString>("troco");  // Label10 once the boxes are emptied
    QTest::newRow("percentual") << "percentual" << "-25,00";
    QTest::newRow("valor confirmado") << "valor confirmado" << "-25,00";
    QTest::newRow("valor no campo") << "valor no campo" << "-25,00";
    QTest::newRow("compra cancelada") << "compra cancelada" << "-25,00";
    // Only the amount paid typed and taken back: the percentage's "0" is
    // all that empties, and the change is worked out from the empty boxes.
    QTest::newRow("pago apagado") << "pago apagado" << "0,00";
  }
  void theNextSaleStartsWithNoDiscount() {
    QFETCH(QString, como);
    QFETCH(QString, troco);
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000011"));
    bipa(f, QStringLiteral("7891000000011"));
    f.MPagar->trigger();
    if (!f.Check3->isChecked()) f.Check3->click();
    const bool soPago = como == QLatin1String("pago apagado");
    if (soPago) {
      digita(f.Text6, QStringLiteral("50"));
      digita(f.Text6, QString());
      QCOMPARE(f.Label10->text(), QStringLiteral("-25,00"));
    } else {
      if (como == QLatin1String("percentual") || como == QLatin1String("compra cancelada")) {
        digita(f.Text11, QStringLiteral("10"));
      } else {
        digita(f.Text12, QStringLiteral("5"));
        if (como == QLatin1String("valor confirmado")) forms::SetFocus(f.Text6);
      }
      digita(f.Text23, QStringLiteral("1,50"));
      digita(f.Text6, QStringLiteral("50"));
    }
    if (como == QLatin1String("compra cancelada")) {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja cancelar a compra?"));
      f.MCancCompra->trigger();
    } else {
      conclui(f, false);
      QCOMPARE(venda(loja, 1).comDesc, soPago ? 0 : 1);
    }
    for (QLineEdit* b : {f.Text11, f.Text12, f.Text23, f.Text6}) QCOMPARE(b->text(), QString());
    // The totals follow the emptied boxes: the items' whole value, nothing paid.
    QCOMPARE(f.Label8->text(), QStringLiteral("25,00"));
    QCOMPARE(f.Label10->text(), troco);

    // The second sale: one item, straight to F5.
    bipa(f, QStringLiteral("7891000000028"));
    conclui(f, true);
    const qint64 numero = como == QLatin1String("compra cancelada") ? 1 : 2;
    const VendaGravada v = venda(loja, numero);
    QCOMPARE(v.linhas, 1);
    QCOMPARE(v.soma, M("5"));
    QCOMPARE(v.comDesc, 0);
    QCOMPARE(v.percDesc, QStringLiteral("0"));
    QCOMPARE(v.valDesc, dao::Money());
    FRecibo& r = forms::Instance<FRecibo>();
    QCOMPARE(r.Label7->text(), QStringLiteral("TOTAL FINAL: R$ 5,00"));
    QVERIFY(!r.Label8->isVisibleTo(&r));
    QVERIFY(!r.Frame2->isVisibleTo(&r));
    QCOMPARE(r.Text3->toPlainText(), QStringLiteral("Forma de Pagamento: DINHEIRO\n"));
  }

  // What a sale stores adds up to what its receipt shows, however the
  // discount was given and with IPI; two sales in a row, the same way, the
  // first concluded from the menu, the second with the button.
  void theLinesAddUpToTheReceipt_data() {
    QTest::addColumn<QString>("percentual");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("confirmaValor");
    QTest::addColumn<QString>("ipi");
    QTest::addColumn<QString>("total");  // the receipt's
    QTest::newRow("percentual") << "10" << "" << false << "" << "48,33";
    QTest::newRow("valor deixado no campo") << "" << "7" << false << "" << "46,70";
    QTest::newRow("valor confirmado") << "" << "7" << true << "" << "46,70";
    QTest::newRow("valor que divide mal") << "" << "10" << true << "" << "43,70";
    QTest::newRow("ipi") << "" << "" << false << "2,35" << "56,05";
    QTest::newRow("percentual e ipi") << "15" << "" << false << "1,11" << "46,76";
  }
  void theLinesAddUpToTheReceipt() {
    QFETCH(QString, percentual);
    QFETCH(QString, valor);
    QFETCH(bool, confirmaValor);
    QFETCH(QString, ipi);
    QFETCH(QString, total);
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    for (qint64 numero = 1; numero <= 2; ++numero) {
      listaDaVenda(f);
      f.MPagar->trigger();
      if (!ipi.isEmpty()) {
        if (!f.Check3->isChecked()) f.Check3->click();
        digita(f.Text23, ipi);
      }
      if (!percentual.isEmpty()) digita(f.Text11, percentual);
      if (!valor.isEmpty()) {
        digita(f.Text12, valor);
        if (confirmaValor) forms::SetFocus(f.Text6);
      }
      if (numero == 1) {
        conclui(f, true);  // the menu's F5
      } else {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbYes, QStringLiteral("Deseja imprimir recibo?"));
        QTest::mouseClick(f.CConcluir, Qt::LeftButton);
      }
      QCOMPARE(f.Label42->text(), QStringLiteral("Cód. da Venda: %1").arg(numero));
      const VendaGravada v = venda(loja, numero);
      QCOMPARE(v.linhas, 3);
      QCOMPARE(totalDoRecibo(), M(qPrintable(total)));
      QCOMPARE(v.soma, totalDoRecibo());
      forms::Show<FVendas>();  // back at the counter, as closing the receipt would
    }
  }

  // The panel shows the net total and the change that the sale stores and
  // prints, the IPI included, whichever box was typed last: an IPI of 2,35
  // and then 10 % off 11,10 shows 12,34, not 9,99.
  void thePanelShowsWhatTheSaleStores_data() {
    QTest::addColumn<QStringList>("ordem");  // the boxes as the cashier types them
    QTest::addColumn<QString>("liquido");
    QTest::addColumn<QString>("troco");
    QTest::newRow("IPI, then the percentage") << QStringList{"ipi", "percentual", "pago"} << "12,34" << "2,66";
    QTest::newRow("IPI, then the amount, left") << QStringList{"ipi", "valor", "pago"} << "12,34" << "2,66";
    QTest::newRow("amount paid first") << QStringList{"pago", "ipi", "percentual"} << "12,34" << "2,66";
    // Opening the panel again keeps the IPI, and the net total with it.
    QTest::newRow("IPI, the panel opened again") << QStringList{"ipi", "pago", "reabre"} << "13,45" << "1,55";
  }
  void thePanelShowsWhatTheSaleStores() {
    QFETCH(QStringList, ordem);
    QFETCH(QString, liquido);
    QFETCH(QString, troco);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("LENÇO"), QStringLiteral("555"), M("11,10"), M("5"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("555"));
    f.MPagar->trigger();
    if (!f.Check3->isChecked()) f.Check3->click();
    for (const QString& caixa : ordem) {
      if (caixa == QLatin1String("ipi")) digita(f.Text23, QStringLiteral("2,35"));
      if (caixa == QLatin1String("percentual")) digita(f.Text11, QStringLiteral("10"));
      if (caixa == QLatin1String("valor")) digita(f.Text12, QStringLiteral("1,11"));
      if (caixa == QLatin1String("pago")) digita(f.Text6, QStringLiteral("15"));
      if (caixa == QLatin1String("reabre")) {
        f.CCancelar->click();
        f.MPagar->trigger();
      }
    }
    QCOMPARE(f.Label8->text(), liquido);
    QCOMPARE(f.Label10->text(), troco);
    conclui(f, true);
    QCOMPARE(totalDoRecibo(), M(qPrintable(liquido)));
    QCOMPARE(venda(loja, 1).soma, M(qPrintable(liquido)));
  }

  // A discount above the gross total is refused; the sale waits to be mended.
  void aDiscountAboveTheTotalIsRefused_data() {
    QTest::addColumn<QString>("percentual");
    QTest::addColumn<QString>("valor");
    QTest::newRow("150 %") << "150" << "";
    QTest::newRow("valor acima do total") << "" << "40";
  }
  void aDiscountAboveTheTotalIsRefused() {
    QFETCH(QString, percentual);
    QFETCH(QString, valor);
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000011"));
    bipa(f, QStringLiteral("7891000000028"));
    bipa(f, QStringLiteral("7891000000028"));
    f.MPagar->trigger();
    if (!percentual.isEmpty()) digita(f.Text11, percentual);
    if (!valor.isEmpty()) digita(f.Text12, valor);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("O desconto não pode ser maior que o total da compra!!!"));
      f.MConcluir->trigger();
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
    QCOMPARE(f.List1->count(), 10);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("10"));
    digita(f.Text11, QStringLiteral("20"));
    conclui(f, false);
    QCOMPARE(venda(loja, 1).soma, M("18"));
  }

  // A discount or an IPI below zero would raise the sale above its items:
  // refused with a message, nothing stored, until it is mended.
  void aNegativeDiscountOrIpiIsRefused_data() {
    QTest::addColumn<bool>("ipi");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("mendada");  // the sale once 1 is typed instead
    QTest::newRow("discount") << false << "O desconto não pode ser negativo!!!" << "9";
    QTest::newRow("IPI") << true << "O valor do IPI não pode ser negativo!!!" << "11";
  }
  void aNegativeDiscountOrIpiIsRefused() {
    QFETCH(bool, ipi);
    QFETCH(QString, mensagem);
    QFETCH(QString, mendada);
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000028"));
    bipa(f, QStringLiteral("7891000000028"));
    f.MPagar->trigger();
    if (!f.Check3->isChecked()) f.Check3->click();
    QLineEdit* campo = ipi ? f.Text23 : f.Text12;
    digita(campo, QStringLiteral("-50"));
    forms::SetFocus(f.Text6);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, mensagem);
      f.MConcluir->trigger();
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
    QCOMPARE(loja.estoque(QStringLiteral("BONÉ VERMELHO")).toMoney(), M("10"));
    digita(campo, QStringLiteral("1"));
    forms::SetFocus(f.Text6);
    conclui(f, false);
    QCOMPARE(venda(loja, 1).soma, M(qPrintable(mendada)));
  }

  // A price the list's total cannot hold is refused with a message instead
  // of turning into a small or negative sale.
  void anAmountBeyondTheCurrencyIsRefused() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("IATE"), QStringLiteral("111"), M("922337203685477"), M("1"), M("10")},
                   {QStringLiteral("BALA"), QStringLiteral("222"), M("1"), M("0,05"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("111"));
    QCOMPARE(f.Label7->text(), QStringLiteral("922337203685477,00"));
    for (const char* codigo : {"111", "222"}) {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Valor alto demais!!!"));
      bipa(f, QString::fromLatin1(codigo));
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(f.ProximoItem, qint16(2));
    QCOMPARE(f.ItemQtde[1], qint16(1));
    QCOMPARE(f.List1->count(), 5);
    QCOMPARE(f.Label7->text(), QStringLiteral("922337203685477,00"));
    // Its line total does not fit the sale line's 12-character text column
    // either: the sale is refused whole, nothing stored.
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Não foi possível gravar a venda!!!"));
      f.MConcluir->trigger();
    }
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
    QCOMPARE(f.List1->count(), 5);
  }

  // Names compare as the shop's files do, case and accents ignored: the
  // lookup and the check after it agree.
  void aNameIsFoundWithoutItsAccents() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("ÁGUA MINERAL"), QStringLiteral("1"), M("2"), M("1"), M("10")},
                   {QStringLiteral("AGUA TONICA"), QStringLiteral("2"), M("4"), M("2"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    {
      forms::ScriptedDialogs nenhuma;
      forms::test::TypeText(f.Text1, QStringLiteral("AGUA\r"));
      f.CAdd->trigger();
    }
    QCOMPARE(f.Text2->text(), QStringLiteral("ÁGUA MINERAL"));
    {
      forms::ScriptedDialogs nenhuma;
      forms::test::TypeText(f.Text1, QStringLiteral("água t\r"));
      f.CAdd->trigger();
    }
    QCOMPARE(f.Text2->text(), QStringLiteral("AGUA TONICA"));
    // A card written without its tilde pays the whole net total too.
    loja.nomes(store::Banco::MDBAux, QStringLiteral("Pag"), {QStringLiteral("CARTAO DA LOJA")});
    digita(f.Text4, QStringLiteral("2"));
    f.MAddLista->trigger();
    f.MPagar->trigger();
    f.CarregaCombo6();
    const int cartao = f.Combo6->findText(QStringLiteral("CARTAO DA LOJA"));
    QVERIFY(cartao >= 0);
    f.Combo6->setCurrentIndex(cartao);
    emit f.Combo6->activated(cartao);
    QCOMPARE(f.Text6->text(), QStringLiteral("8,00"));
  }

  // The stock check reads the product being added, wherever the grid's
  // cursor went meanwhile.
  void theStockCheckReadsTheProductAdded_data() {
    QTest::addColumn<QString>("estoqueDoItem");
    QTest::addColumn<QString>("estoqueDaGrade");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("item com estoque, grade sem") << "10" << "0" << true;
    QTest::newRow("item sem estoque, grade com") << "1" << "50" << false;
  }
  void theStockCheckReadsTheProductAdded() {
    QFETCH(QString, estoqueDoItem);
    QFETCH(QString, estoqueDaGrade);
    QFETCH(bool, aceito);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("ARROZ"), QStringLiteral("1"), M("20"), M("10"), M(qPrintable(estoqueDoItem))},
                   {QStringLiteral("FEIJÃO"), QStringLiteral("2"), M("8"), M("4"), M(qPrintable(estoqueDaGrade))}});
    FVendas& f = forms::Show<FVendas>();
    forms::test::TypeText(f.Text1, QStringLiteral("arroz\r"));
    f.CAdd->trigger();
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));  // the cashier clicks the next row
    QCOMPARE(f.Data1->Recordset()["Produto"].toString(), QStringLiteral("FEIJÃO"));
    digita(f.Text4, QStringLiteral("3"));
    {
      forms::ScriptedDialogs dialogs;
      if (!aceito) dialogs.Answer(forms::vbOK, QStringLiteral("Este produto não possui estoque para esta venda!!!"));
      f.MAddLista->trigger();
    }
    QCOMPARE(f.ProximoItem, qint16(aceito ? 2 : 1));
    if (aceito) QCOMPARE(f.ItemProduto[1], QStringLiteral("ARROZ"));
  }

  // Products registered while the counter is open, at another station, are
  // found by barcode and by name at the next lookup.
  void productsRegisteredMeanwhileAreFound() {
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000011"));
    loja.produtos({{QStringLiteral("PÃO DE QUEIJO"), QStringLiteral("7899999999999"), M("3,50"), M("1"), M("20")},
                   {QStringLiteral("QUEIJO MINAS"), QStringLiteral("7898888888888"), M("25"), M("15"), M("5")}});
    {
      forms::ScriptedDialogs nenhuma;
      bipa(f, QStringLiteral("7899999999999"));
    }
    QCOMPARE(f.ProximoItem, qint16(3));
    QCOMPARE(f.ItemProduto[2], QStringLiteral("PÃO DE QUEIJO"));
    QCOMPARE(f.ItemQtde[2], qint16(1));
    {
      forms::ScriptedDialogs nenhuma;
      adicionaPorNome(f, QStringLiteral("queijo m"), QStringLiteral("2"));
    }
    QCOMPARE(f.ItemProduto[3], QStringLiteral("QUEIJO MINAS"));
    QCOMPARE(f.Label7->text(), QStringLiteral("66,00"));
  }

  // A sale refused because its register was closed at another station keeps
  // its items, through the counter's activations, and is concluded under the
  // register opened next.
  void aSaleRefusedForItsRegisterIsConcludedUnderTheNextOne() {
    LojaVendas loja;
    tresProdutos(loja);
    loja.caixaAberto(3, QStringLiteral("ANA"));
    FVendas& f = forms::Show<FVendas>();
    listaDaVenda(f);
    {
      dao::Database outra = loja.abre(store::Banco::MDBF);
      outra.Execute(QStringLiteral("UPDATE Cx SET Fechou = 1 WHERE Cod = 3"));
    }
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("O caixa 00003 foi fechado em outra estação"));
      f.MConcluir->trigger();
    }
    // The main window, active again, finds no register open; so does the counter.
    store::CodCaixa = 0;
    store::NomeCaixa.clear();
    forms::Show<FRecibo>();
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Caixa não Aberto!!!"));
      forms::Show<FVendas>();
    }
    QVERIFY(f.Loaded());
    QCOMPARE(f.List1->count(), 15);
    QCOMPARE(f.Label7->text(), QStringLiteral("53,70"));
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Não há caixa aberto"));
      f.MConcluir->trigger();
    }
    // Another station opens register 4.
    {
      dao::Database outra = loja.abre(store::Banco::MDBF);
      outra.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Fechou) VALUES (4, 'BIA', 0)"));
    }
    conclui(f, false);
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 1);
    const VendaGravada v = venda(loja, 1);
    QCOMPARE(v.linhas, 3);
    QCOMPARE(v.cx, 4);
    QCOMPARE(v.soma, M("53,70"));
    QCOMPARE(store::CodCaixa, 4);
    QCOMPARE(f.Label41->text(), QStringLiteral("00004"));
    QCOMPARE(f.Label40->text(), QStringLiteral("BIA"));
    QCOMPARE(f.List1->count(), 0);
    // The next activation starts an empty list again.
    bipa(f, QStringLiteral("7891000000028"));
    forms::Show<FRecibo>();
    forms::Show<FVendas>();
    QCOMPARE(f.List1->count(), 0);
  }

  // The amount paid: thousands separators read as a shopkeeper types them,
  // letters refused at concluding, an empty box concludes.
  void theAmountPaid() {
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    listaDaVenda(f);
    f.MPagar->trigger();
    digita(f.Text6, QStringLiteral("1.234,56"));
    QCOMPARE(f.Label10->text(), QStringLiteral("1180,86"));
    digita(f.Text6, QStringLiteral("5O"));  // a letter O for a zero
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("O valor pago não é um valor válido!!!"));
      f.MConcluir->trigger();
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(f.List1->count(), 15);
    digita(f.Text6, QString());
    conclui(f, false);
    QCOMPARE(venda(loja, 1).soma, M("53,70"));
  }

  // Only a save that went through says so.
  void aFailedSaveOfThePaymentFormsIsNoSuccess() {
    LojaVendas loja;
    {
      dao::Database aux = loja.abre(store::Banco::MDBAux);
      QCOMPARE(sqlite3_exec(aux.handle(),
                            "CREATE TRIGGER Falha BEFORE UPDATE ON Pag BEGIN SELECT RAISE(ABORT, 'disco cheio'); END",
                            nullptr, nullptr, nullptr),
               SQLITE_OK);
    }
    FVendas& f = forms::Show<FVendas>();
    f.CPagAdd->click();
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK, QStringLiteral("disco cheio"));
    f.CPagSalvar->click();
    QCOMPARE(dialogs.Boxes().size(), 1);
    QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
  }

  // The discount percentage that a discount amount gives shows whole in
  // its box, with all its decimals.
  void theDiscountPercentageShowsWhole_data() {
    QTest::addColumn<QString>("desconto");
    QTest::addColumn<QString>("percentual");
    QTest::newRow("vale de 14,90") << "14,90" << "78,836";
    QTest::newRow("quatro decimais") << "6,30" << "33,3333";
    QTest::newRow("tudo") << "18,90" << "100";
    QTest::newRow("mais que o total") << "19,99" << "105,7672";
  }
  void theDiscountPercentageShowsWhole() {
    QFETCH(QString, desconto);
    QFETCH(QString, percentual);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("CHINELO"), QStringLiteral("7891000000059"), M("18,90"), M("9"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000059"));
    f.MPagar->trigger();
    digita(f.Text12, desconto);
    forms::SetFocus(f.Text6);
    QCOMPARE(f.Text11->text(), percentual);
    QVERIFY(f.Text11->isVisible());
    QVERIFY(mostraInteiro(f.Text11));
    QVERIFY(f.Text11->geometry().right() < f.Label19->geometry().left());  // the "%" stands after it
  }

  // The receipt keeps the sale it shows while the counter goes on: its
  // ticket prints that sale; the copies panel never shows in its image, and
  // an empty copies box is told as such.
  void theReceiptPrintsTheSaleItShows() {
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    listaDaVenda(f);
    conclui(f, true);
    FRecibo& r = forms::Instance<FRecibo>();
    const int linhas = r.LProduto->count();
    QCOMPARE(linhas, 16);  // five lines per item and the total
    // The cashier goes back to the counter, presses F5 and starts the next sale.
    forms::Show<FVendas>();
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Não há itens na lista de compras!!!"));
      f.MConcluir->trigger();
    }
    bipa(f, QStringLiteral("7891000000028"));
    forms::Show<FRecibo>();

    print::ScopedRecording impressora;
    QTest::mouseClick(r.CImprimeVendas, Qt::LeftButton);
    const QStringList ticket = impressora.texts();
    QVERIFY(ticket.contains(QStringLiteral("Produto        : CAMISETA AZUL")));
    QVERIFY(ticket.contains(QStringLiteral("Produto        : CAFÉ TORRADO 500G")));
    QCOMPARE(ticket.count(QStringLiteral("Produto        : BONÉ VERMELHO")), 1);
    QVERIFY(ticket.contains(QStringLiteral("TOTAL: R$ 53,70")));

    impressora.clear();
    QTest::mouseClick(r.CImprimir, Qt::LeftButton);
    QVERIFY(r.Frame1->isVisibleTo(&r));
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Escolha o número de cópias que deseja imprimir!!!"));
      QTest::mouseClick(r.CImprimir2, Qt::LeftButton);
    }
    QVERIFY(impressora.documents().isEmpty());
    QVERIFY(r.Frame1->isVisibleTo(&r));
    r.Combo1->setEditText(QStringLiteral("1"));
    QTest::mouseClick(r.CImprimir2, Qt::LeftButton);
    QCOMPARE(impressora.documents().size(), 1);
    const QList<print::Item> figuras = impressora.pages().first().ofKind(print::Item::Kind::Picture);
    QCOMPARE(figuras.size(), 1);
    const QImage imagem = figuras.first().image.convertToFormat(QImage::Format_RGB32);
    int verdes = 0;  // the copies panel's background
    for (int y = 0; y < imagem.height(); ++y)
      for (int x = 0; x < imagem.width(); ++x)
        if (imagem.pixel(x, y) == qRgb(0xc0, 0xff, 0xc0)) ++verdes;
    QCOMPARE(verdes, 0);
    QVERIFY(r.CImprimir->isVisibleTo(&r));
    QVERIFY(!r.Frame1->isVisibleTo(&r));
  }
};

QTEST_MAIN(TstBalcao)
#include "tst_balcao.moc"
