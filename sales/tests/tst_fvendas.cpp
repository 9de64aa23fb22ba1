#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QtTest>

#include "LojaVendas.h"
#include "Ocr.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Events.h"
#include "platform/print/Backend.h"
#include "sales/FRecibo.h"
#include "setup/RelogioDeTeste.h"
#include "store/Funcoes.h"

using namespace sales;
using namespace sales::test;

namespace {

// The day of the shop's clock, stopped for the tests.
const QString Hoje = QStringLiteral("31/12/2024");
const QString T28 = QString(28, QLatin1Char('-'));

QStringList linhasDe(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

QStringList linhasDe(const QPlainTextEdit* t) { return t->toPlainText().split(QLatin1Char('\n')); }

struct LinhaVenda {
  QString produto;
  qint64 codProd;
  QString valor;
  int qtde;
  QString liquido;
  QString valUnit;
  QString total;
};

}  // namespace

class TstFVendas : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void cleanup() { forms::DestroyAll(); }

  // The road of one cash sale, from the first scan to the printed ticket,
  // with the discount given once as a percentage and once as an amount.
  void aCashSaleFromTheFirstItemToTheTicket_data() {
    QTest::addColumn<bool>("comoPercentual");
    QTest::addColumn<QString>("percentual");   // Text11 after the discount is given
    QTest::addColumn<QString>("desconto");     // Text12
    QTest::addColumn<QString>("liquido");      // net total
    QTest::addColumn<QString>("troco");        // paid 50
    QTest::addColumn<QString>("percGuardada");
    QTest::addColumn<QStringList>("valores");  // Vendas.Valor of the three lines
    QTest::addColumn<QString>("faixa");        // the receipt's discount banner
    QTest::newRow("10 %") << true << "10" << "5,37" << "48,33" << "1,67" << "10"
                          << QStringList{"22,5", "4,5", "21,33"} << " DESCONTO UTILIZADO: 10%";
    // 100 × 10 ÷ 53,70 is 18,622 to four decimals, which gives back 10,00.
    QTest::newRow("R$ 10") << false << "18,622" << "10,00" << "43,70" << "6,30" << "18,62"
                           << QStringList{"20,3445", "4,0689", "19,2866"} << " DESCONTO UTILIZADO: 18,622%";
  }
  void aCashSaleFromTheFirstItemToTheTicket() {
    QFETCH(bool, comoPercentual);
    QFETCH(QString, percentual);
    QFETCH(QString, desconto);
    QFETCH(QString, liquido);
    QFETCH(QString, troco);
    QFETCH(QString, percGuardada);
    QFETCH(QStringList, valores);
    QFETCH(QString, faixa);

    LojaVendas loja;
    tresProdutos(loja);
    loja.cabecalho(QStringLiteral("LOJA DA ESQUINA"), QStringLiteral("RUA DAS FLORES, 12"), QStringLiteral("3333-4444"), 1);
    loja.nomes(store::Banco::MDBBusiness, QStringLiteral("CadPacientes"), {QStringLiteral("MARIA DA SILVA"), dao::Value()});
    loja.nomes(store::Banco::MDBVendas, QStringLiteral("CadFuncionarios"), {QStringLiteral("JOÃO")});
    loja.caixaAberto(7, QStringLiteral("ANA"));

    FVendas& f = forms::Show<FVendas>();
    QCOMPARE(f.Label41->text(), QStringLiteral("00007"));
    QCOMPARE(f.Label40->text(), QStringLiteral("ANA"));
    QCOMPARE(f.Combo1->count(), 1);  // the customer without a name is left out
    QCOMPARE(f.Combo6->currentText(), QStringLiteral("DINHEIRO"));
    QVERIFY(f.Check1->isChecked());

    listaDaVenda(f);
    QCOMPARE(f.ProximoItem, qint16(4));
    QCOMPARE(f.ItemQtde[1], qint16(2));
    QCOMPARE(f.Label7->text(), QStringLiteral("53,70"));
    QCOMPARE(linhasDe(f.List1),
             (QStringList{"Produto        : CAMISETA AZUL", "Valor Unit.    : R$ 12,50", "Quantidade  : 2",
                          "Valor Total   : R$ 25,00", T28, "Produto        : BONÉ VERMELHO", "Valor Unit.    : R$ 5,00",
                          "Quantidade  : 1", "Valor Total   : R$ 5,00", T28, "Produto        : CAFÉ TORRADO 500G",
                          "Valor Unit.    : R$ 7,90", "Quantidade  : 3", "Valor Total   : R$ 23,70", T28}));

    f.MPagar->trigger();
    QVERIFY(f.Frame4->isVisibleTo(&f));
    QCOMPARE(f.Label23->text(), QStringLiteral("53,70"));
    if (comoPercentual) {
      digita(f.Text11, QStringLiteral("1a0"));  // the letter does not get in
    } else {
      digita(f.Text12, QStringLiteral("10"));
      forms::SetFocus(f.Text6);  // leaving the amount works the percentage out
    }
    QCOMPARE(f.Text11->text(), percentual);
    QCOMPARE(f.Text12->text(), desconto);
    QCOMPARE(f.Label8->text(), liquido);
    f.Combo1->setCurrentIndex(0);
    f.Combo2->setCurrentIndex(0);
    digita(f.Text6, QStringLiteral("50"));
    QCOMPARE(f.Label10->text(), troco);

    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbYes, QStringLiteral("Deseja imprimir recibo?"));
      f.MConcluir->trigger();
      QCOMPARE(dialogs.Boxes().first().buttons, int(forms::vbYesNo));
      QCOMPARE(dialogs.Boxes().first().icon, 0);
    }
    QCOMPARE(f.Label42->text(), QStringLiteral("Cód. da Venda: 1"));
    QCOMPARE(f.ProximoItem, qint16(1));
    QVERIFY(!f.Frame4->isVisibleTo(&f));

    // What was stored.
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      dao::Recordset cv = fdb.OpenRecordset(QStringLiteral("CodVenda"));
      QCOMPARE(cv.RecordCount(), 1);
      QCOMPARE(cv["Cod"].toInt(), 1);
      QCOMPARE(cv["Data"].toDate(), QDate(2024, 12, 31));
      QCOMPARE(cv["Cx"].toInt(), 7);
      QCOMPARE(cv["CxNome"].toString(), QStringLiteral("ANA"));
    }
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("8"));
    QCOMPARE(loja.estoque(QStringLiteral("BONÉ VERMELHO")).toMoney(), M("9"));
    QCOMPARE(loja.estoque(QStringLiteral("CAFÉ TORRADO 500G")).toMoney(), M("7"));
    QCOMPARE(loja.estoque(QStringLiteral("CADERNO")).toMoney(), M("10"));

    const QList<LinhaVenda> esperadas = {
        {"CAMISETA AZUL", loja.cod("CAMISETA AZUL"), valores[0], 2, "12", "12,5", "25"},
        {"BONÉ VERMELHO", loja.cod("BONÉ VERMELHO"), valores[1], 1, "2,25", "5", "5"},
        {"CAFÉ TORRADO 500G", loja.cod("CAFÉ TORRADO 500G"), valores[2], 3, "12,3", "7,9", "23,7"}};
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    QCOMPARE(v.RecordCount(), 3);
    for (const LinhaVenda& e : esperadas) {
      QCOMPARE(v["Produto"].toString(), e.produto);
      QCOMPARE(v["CodProd"].toInt(), e.codProd);
      QCOMPARE(v["Valor"].toMoney().toPlainText(), e.valor);
      QCOMPARE(v["Qtde"].toInt(), qint64(e.qtde));
      QCOMPARE(v["Liquido"].toMoney().toPlainText(), e.liquido);
      QCOMPARE(v["Hora"].toString(), QStringLiteral("23:59:59"));
      QCOMPARE(v["Data"].toDate(), QDate(2024, 12, 31));
      QCOMPARE(v["StData"].toString(), Hoje);
      QCOMPARE(v["CodBarras"].toString(), QString::number(e.codProd));
      QCOMPARE(v["Mes"].toInt(), qint64(12));
      QCOMPARE(v["Ano"].toInt(), qint64(2024));
      QCOMPARE(v["Rev"].toString(), QStringLiteral("JOÃO"));
      QCOMPARE(v["Cliente"].toString(), QStringLiteral("MARIA DA SILVA"));
      QCOMPARE(v["CodVenda"].toInt(), 1);
      QCOMPARE(v["Cx"].toInt(), 7);
      QCOMPARE(v["CxNome"].toString(), QStringLiteral("ANA"));
      QCOMPARE(v["Pag"].toString(), QStringLiteral("DINHEIRO"));
      QCOMPARE(v["ValUnit"].toMoney().toPlainText(), e.valUnit);
      QCOMPARE(v["Total"].toString(), e.total);
      QCOMPARE(v["ComDesc"].toInt(), 1);
      QCOMPARE(v["ValDesc"].toMoney(), *dao::Money::parse(desconto));
      QCOMPARE(v["PercDesc"].toString(), percGuardada);
      QVERIFY(v["ValeObs"].isNull());
      for (const char* outro : {"Revisado", "Troca", "Vale", "Diferenca", "ProdTroca", "ProdTrocaVal", "ProdTrocaCod", "Desc"})
        QVERIFY2(v[QString::fromLatin1(outro)].isNull(), outro);
      v.MoveNext();
    }

    // The receipt, as the counter filled it.
    QVERIFY(forms::IsLoaded<FRecibo>());
    FRecibo& r = forms::Instance<FRecibo>();
    QVERIFY(r.isVisible());
    QCOMPARE(linhasDe(r.Text1), (QStringList{"LOJA DA ESQUINA", "RUA DAS FLORES, 12", "3333-4444", "Data: " + Hoje,
                                             "Cliente: MARIA DA SILVA", ""}));
    QCOMPARE(linhasDe(r.TProduto), (QStringList{"CAMISETA AZUL", "BONÉ VERMELHO", "CAFÉ TORRADO 500G", ""}));
    QCOMPARE(linhasDe(r.TQtde), (QStringList{"2", "1", "3", ""}));
    QCOMPARE(linhasDe(r.TValor), (QStringList{"12,50", "5,00", "7,90", ""}));
    QCOMPARE(linhasDe(r.TTotal), (QStringList{"25,00", "5,00", "23,70", ""}));
    QCOMPARE(r.Label7->text(), "TOTAL FINAL: R$ " + liquido);
    QVERIFY(r.Label8->isVisibleTo(&r));
    QCOMPARE(r.Label8->text(), faixa);
    QCOMPARE(r.Label10->text(), QStringLiteral("000001"));
    QVERIFY(!r.Frame2->isVisibleTo(&r));
    QCOMPARE(linhasDe(r.Text3), (QStringList{"Forma de Pagamento: DINHEIRO", "Desconto: R$ " + desconto,
                                             "Vendedor: JOÃO", ""}));
    QCOMPARE(r.Label5->text(), QStringLiteral("UNID. (R$)"));

    // The ticket, once.
    print::ScopedRecording impressora;
    QTest::mouseClick(r.CImprimeVendas, Qt::LeftButton);
    QVERIFY(!r.CImprimeVendas->isEnabled());
    QCOMPARE(impressora.documents().size(), 1);
    // (the empty line that each block's closing line break leaves prints no text)
    const QStringList ticket = impressora.texts();
    QStringList esperado{" ", "Cód. da Venda: 000001", "RECIBO DE VENDA", "LOJA DA ESQUINA", "RUA DAS FLORES, 12",
                         "3333-4444", "Data: " + Hoje, "Cliente: MARIA DA SILVA", " "};
    esperado << linhasDe(f.List1) << ("TOTAL: R$ " + liquido) << " " << ("TOTAL FINAL: R$ " + liquido)
             << QString(20, QLatin1Char('-')) << "Forma de Pagamento: DINHEIRO" << ("Desconto: R$ " + desconto)
             << "Vendedor: JOÃO" << QString(20, QLatin1Char('-'));
    QCOMPARE(ticket, esperado);
    QCOMPARE(r.LProduto->count(), 0);
  }

  // The product name, the payment form and the stock of a stored line.
  void whatASaleLineKeeps_data() {
    QTest::addColumn<QString>("nome");          // in the stock
    QTest::addColumn<int>("leituras");          // scans of its barcode
    QTest::addColumn<QString>("estoqueNaVenda");  // set by another station before concluding; "" none
    QTest::addColumn<QString>("forma");         // the payment form's text
    QTest::addColumn<QString>("produto");       // Vendas.Produto
    QTest::addColumn<QString>("pag");           // Vendas.Pag and the combo afterwards
    QTest::addColumn<QString>("estoque");       // Estoque.Qtde afterwards
    const QString longo = QStringLiteral("bolsa de couro legítimo com alça regulável e fivelas douradas");  // 61 letters
    QTest::newRow("mais de 50 letras") << longo << 1 << "" << "DINHEIRO" << longo.left(50).toUpper() << "DINHEIRO" << "9";
    // Cut first, then trimmed: the blanks in front take up room.
    QTest::newRow("brancos à frente") << "    " + longo << 1 << "" << "CHEQUE" << longo.left(46).toUpper() << "CHEQUE"
                                      << "9";
    // Cut on a whole character: an emoji across the width is left out whole.
    const QString emoji = QString(49, QLatin1Char('a')) + QString::fromUtf8("😀") + QStringLiteral("b");
    QTest::newRow("emoji na largura") << emoji << 1 << "" << "DINHEIRO" << QString(49, QLatin1Char('A')) << "DINHEIRO"
                                      << "9";
    // In capitals as the register keeps names, one letter for one: ß stays.
    const QString esse = QString(49, QLatin1Char('a')) + QString::fromUtf8("ß");
    QTest::newRow("ß em maiúsculas") << esse << 1 << "" << "DINHEIRO" << QString(49, QLatin1Char('A')) + QString::fromUtf8("ß")
                                     << "DINHEIRO" << "9";
    QTest::newRow("estoque negativo") << "PILHA AA" << 3 << "1" << "DINHEIRO" << "PILHA AA" << "DINHEIRO" << "-2";
    QTest::newRow("forma em branco") << "PILHA AA" << 1 << "" << "  " << "PILHA AA" << "DINHEIRO" << "9";
  }
  void whatASaleLineKeeps() {
    QFETCH(QString, nome);
    QFETCH(int, leituras);
    QFETCH(QString, estoqueNaVenda);
    QFETCH(QString, forma);
    QFETCH(QString, produto);
    QFETCH(QString, pag);
    QFETCH(QString, estoque);
    LojaVendas loja;
    loja.produtos({{nome, QStringLiteral("555"), M("4"), M("2"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    for (int i = 0; i < leituras; ++i) bipa(f, QStringLiteral("555"));
    QCOMPARE(f.ItemQtde[1], qint16(leituras));
    if (!estoqueNaVenda.isEmpty()) {
      dao::Database outra = loja.abre(store::Banco::MDBEstoque);
      outra.Execute(QStringLiteral("UPDATE Estoque SET Qtde = ?"), {M(qPrintable(estoqueNaVenda))});
    }
    f.MPagar->trigger();
    f.Combo6->setEditText(forma);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      f.MConcluir->trigger();
    }
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("Vendas"));
    QCOMPARE(v.RecordCount(), 1);
    QCOMPARE(v["Produto"].toString(), produto);
    QCOMPARE(v["Pag"].toString(), pag);
    QCOMPARE(f.Combo6->currentText(), pag);
    QCOMPARE(loja.estoque(nome).toMoney(), M(qPrintable(estoque)));
  }

  // The register strip, and the refusal to sell when the register is in
  // use and none is open.
  void theCashRegisterAtEveryActivation_data() {
    QTest::addColumn<int>("habilitado");
    QTest::addColumn<int>("codCaixa");
    QTest::addColumn<QString>("codigo");  // Label41; empty: refused
    QTest::addColumn<QString>("nome");    // Label40
    QTest::newRow("caixa 7 aberto") << 1 << 7 << "00007" << "ANA";
    QTest::newRow("caixa 123456") << 1 << 123456 << "123456" << "ANA";
    QTest::newRow("uso desligado") << 0 << 7 << "------" << "Caixa Desabilitado";
    QTest::newRow("nenhum aberto") << 1 << 0 << "" << "";
  }
  void theCashRegisterAtEveryActivation() {
    QFETCH(int, habilitado);
    QFETCH(int, codCaixa);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    LojaVendas loja;
    tresProdutos(loja);
    if (codCaixa != 0) loja.caixaAberto(codCaixa, QStringLiteral("ANA"));
    store::CaixaHabilitado = quint8(habilitado);
    store::CodCaixa = codCaixa;
    store::NomeCaixa = QStringLiteral("ANA");
    forms::ScriptedDialogs dialogs;
    if (codigo.isEmpty())
      dialogs.Answer(forms::vbOK, QStringLiteral("Caixa não Aberto!!! Favor abrir um caixa para efetuar as vendas!!!"));
    FVendas& f = forms::Show<FVendas>();
    if (codigo.isEmpty()) {
      QCOMPARE(dialogs.Boxes().size(), 1);
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
      QVERIFY(!f.Loaded());
      QVERIFY(!f.isVisible());
      return;
    }
    QCOMPARE(f.Label41->text(), codigo);
    QCOMPARE(f.Label40->text(), nome);
    QVERIFY(f.Loaded());
  }

  // Every activation starts an empty list; the next item goes into the slot
  // after the last one used.
  void anotherActivationEmptiesTheList() {
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000011"));
    bipa(f, QStringLiteral("7891000000028"));
    forms::Show<FRecibo>();
    forms::Show<FVendas>();
    QCOMPARE(f.List1->count(), 0);
    QCOMPARE(f.Label7->text(), QStringLiteral("0,00"));
    bipa(f, QStringLiteral("7891000000011"));
    QCOMPARE(f.ProximoItem, qint16(4));
    QCOMPARE(f.ItemProduto[3], QStringLiteral("CAMISETA AZUL"));
    QCOMPARE(f.ItemQtde[3], qint16(1));  // not merged into the emptied slot 1
  }

  // A long customer's or seller's name, chosen or typed, shows from its
  // start once the cashier moves on, and whole in the box's tool tip; the
  // two boxes share the room the window gives beyond its design.
  void longNamesShowFromTheirStart() {
    LojaVendas loja;
    tresProdutos(loja);
    const QString cliente = QStringLiteral("JOSEFA MOREIRA DE SOUZA IRA ALBUQUERQUE CAVALCA");
    const QString vendedor = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA DE ALBUQUERQUE");
    loja.nomes(store::Banco::MDBBusiness, QStringLiteral("CadPacientes"), {cliente});
    loja.nomes(store::Banco::MDBVendas, QStringLiteral("CadFuncionarios"), {vendedor});
    FVendas& f = forms::Show<FVendas>();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const int largura1 = f.Combo1->width(), largura2 = f.Combo2->width();
    f.resize(f.width() + 200, f.height());
    QCoreApplication::processEvents();
    QCOMPARE(f.Combo1->width() - largura1, f.Combo2->width() - largura2);
    QVERIFY(f.Combo1->width() > largura1);
    QVERIFY(f.Combo1->geometry().right() < f.Label29->x() && f.Label29->x() < f.Combo2->x());

    f.Combo1->setCurrentIndex(f.Combo1->findText(cliente));
    f.Combo2->setCurrentIndex(f.Combo2->findText(vendedor));
    for (QComboBox* c : {f.Combo1, f.Combo2}) {
      QCOMPARE(c->lineEdit()->cursorPosition(), 0);
      QCOMPARE(c->toolTip(), c->currentText());
    }
    // typed: the end is in sight while typing, the start once left
    forms::SetFocus(f.Combo1);
    f.Combo1->lineEdit()->clear();
    QTest::keyClicks(f.Combo1->lineEdit(), QStringLiteral("ANTONIO CARLOS BENEDITO DE ALMEIDA PRADO JUNIOR"));
    QCOMPARE(f.Combo1->lineEdit()->cursorPosition(), 47);
    forms::SetFocus(f.Combo2);
    QCOMPARE(f.Combo1->lineEdit()->cursorPosition(), 0);
  }

  // F5 with nothing listed uses up no sale number and offers no receipt.
  void anEmptySaleTakesNoNumber() {
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Não há itens na lista de compras!!!"));
      f.MConcluir->trigger();
    }
    // Items listed and then cancelled leave an empty sale too.
    bipa(f, QStringLiteral("7891000000011"));
    f.List1->setCurrentRow(0);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja excluir Produto        : CAMISETA AZUL ?"))
          .Answer(forms::vbOK, QStringLiteral("Não há itens na lista de compras!!!"));
      f.MCancItem->trigger();
      f.MConcluir->trigger();
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
    QVERIFY(!f.Label42->isVisibleTo(&f));
    QVERIFY(!forms::Instance<FRecibo>().isVisible());
  }

  // Cancelar Item with no item chosen says to choose one first, and takes
  // nothing out; with the item's line chosen it takes that item out.
  void cancellingAnItemNeedsOneChosen_data() {
    QTest::addColumn<bool>("comItem");
    QTest::newRow("lista vazia") << false;
    QTest::newRow("nenhum escolhido") << true;
  }
  void cancellingAnItemNeedsOneChosen() {
    QFETCH(bool, comItem);
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    if (comItem) bipa(f, QStringLiteral("7891000000011"));
    const QStringList lista = linhasDe(f.List1);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Nenhum item está selecionado!!! Selecione na lista de compras o item "
                                                 "que deseja excluir!!!"));
      f.MCancItem->trigger();
    }
    QCOMPARE(linhasDe(f.List1), lista);
    if (!comItem) return;
    f.List1->setCurrentRow(0);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja excluir Produto        : CAMISETA AZUL ?"));
      f.MCancItem->trigger();
    }
    QCOMPARE(f.List1->count(), 0);
  }

  // Concluding without the panel's totals for the list as it stands: the
  // totals are worked out first, keeping a discount given as a percentage.
  void concludingWorksTheTotalsOutFirst_data() {
    QTest::addColumn<bool>("abriuPainel");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("valores");
    QTest::newRow("painel nunca aberto") << false << "30,00" << QStringList{"25", "5"};
    // 10 % given on 25,00, then another item added: 10 % of 30,00.
    QTest::newRow("item depois do desconto") << true << "27,00" << QStringList{"22,5", "4,5"};
  }
  void concludingWorksTheTotalsOutFirst() {
    QFETCH(bool, abriuPainel);
    QFETCH(QString, total);
    QFETCH(QStringList, valores);
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000011"));
    bipa(f, QStringLiteral("7891000000011"));
    if (abriuPainel) {
      f.MPagar->trigger();
      digita(f.Text11, QStringLiteral("10"));
      QCOMPARE(f.Label8->text(), QStringLiteral("22,50"));
      f.CCancelar->click();
    }
    bipa(f, QStringLiteral("7891000000028"));
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbYes, QStringLiteral("Deseja imprimir recibo?"));
      f.MConcluir->trigger();
    }
    QCOMPARE(forms::Instance<FRecibo>().Label7->text(), "TOTAL FINAL: R$ " + total);
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    QCOMPARE(v["Valor"].toMoney().toPlainText(), valores[0]);
    v.MoveNext();
    QCOMPARE(v["Valor"].toMoney().toPlainText(), valores[1]);
  }

  // A voucher accepted for a purchase that is then given up (cancelled, or
  // its items taken out one by one) goes with it, unused: the next
  // customer's sale, of the same item or of another, opens its payment
  // with no discount and is stored at its full price, and the voucher is
  // still there for its owner.
  void aCancelledPurchaseKeepsNoVoucher_data() {
    QTest::addColumn<bool>("itemAItem");  // the items taken out one by one, not Cancelar Compra
    QTest::addColumn<QString>("proximo");  // the next customer's item
    QTest::addColumn<QString>("preco");
    QTest::addColumn<bool>("abrePagamento");  // the next sale is concluded from the payment panel
    QTest::newRow("o mesmo item") << false << "7891000000011" << "12,50" << true;
    QTest::newRow("outro item") << false << "7891000000059" << "30,00" << true;
    QTest::newRow("itens retirados, o mesmo item") << true << "7891000000011" << "12,50" << true;
    // Concluded by its key, the panel never opened: the voucher's discount
    // is not worked out again over the next customer's item.
    QTest::newRow("itens retirados, concluída sem abrir o pagamento") << true << "7891000000059" << "30,00" << false;
  }
  void aCancelledPurchaseKeepsNoVoucher() {
    QFETCH(bool, itemAItem);
    QFETCH(QString, proximo);
    QFETCH(QString, preco);
    QFETCH(bool, abrePagamento);
    LojaVendas loja;
    tresProdutos(loja);
    loja.produtos({{QStringLiteral("CALÇA JEANS"), QStringLiteral("7891000000059"), M("30"), M("15"), M("10")}});
    {
      dao::Database est = loja.abre(store::Banco::MDBEstoque);
      est.Execute(QStringLiteral("INSERT INTO VCli (CB, Valor, Ut) VALUES ('000002', ?, 0)"), {M("10")});
    }
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000011"));
    {
      forms::ScriptedDialogs aceito;  // taken without a word
      f.MPagar->trigger();
      f.CValeCli->click();
      f.Text21->setText(QStringLiteral("000002"));
      f.Text22->setText(QStringLiteral("10"));
      f.CValeOk->click();
    }
    QCOMPARE(f.Text12->text(), QStringLiteral("10,00"));  // the voucher taken as the discount
    {
      forms::ScriptedDialogs dialogs;
      if (itemAItem) {
        dialogs.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja excluir Produto"));
        f.List1->setCurrentRow(0);
        f.MCancItem->trigger();
      } else {
        dialogs.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja cancelar a compra?"));
        f.MCancCompra->trigger();
      }
    }
    QCOMPARE(f.List1->count(), 0);

    // The next customer.
    bipa(f, proximo);
    if (abrePagamento) {
      {
        forms::ScriptedDialogs nenhuma;  // nothing to say of a voucher
        f.MPagar->trigger();
      }
      QCOMPARE(f.Text12->text(), QString());
      QCOMPARE(f.Label8->text(), preco);
      f.CValeCli->click();
      QVERIFY(f.Text21->text().isEmpty() && f.Text22->text().isEmpty());  // nothing left typed in the entry
      f.CValeCanc->click();
    }
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      f.MConcluir->trigger();
    }
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas"));
    QCOMPARE(v.RecordCount(), 1);
    QCOMPARE(v["Valor"].toMoney(), M(qPrintable(preco)));
    QVERIFY(v["ValeObs"].isNull());
    QCOMPARE(est.OpenRecordset(QStringLiteral("SELECT Ut FROM VCli WHERE CB = '000002'"))["Ut"].toInt(), 0);
  }

  // A write that fails half-way leaves no trace in any table, tells the
  // user, and keeps the items so the sale can be concluded again.
  void aFailingWriteLeavesNoTrace() {
    LojaVendas loja;
    tresProdutos(loja);
    {
      dao::Database est = loja.abre(store::Banco::MDBEstoque);
      dao::Recordset vale = est.OpenRecordset(QStringLiteral("VCli"));
      vale.AddNew();
      vale["CB"] = QStringLiteral("000123");
      vale["Valor"] = M("10");
      vale["Ut"] = 0;
      vale.Update();
      // The third line of the sale cannot be written.
      QCOMPARE(sqlite3_exec(est.handle(),
                            "CREATE TRIGGER Falha BEFORE INSERT ON Vendas WHEN NEW.Produto = 'CAFÉ TORRADO 500G' "
                            "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END",
                            nullptr, nullptr, nullptr),
               SQLITE_OK);
    }
    FVendas& f = forms::Show<FVendas>();
    listaDaVenda(f);
    f.MPagar->trigger();
    f.ValeCodigo = QStringLiteral("000123");  // a voucher accepted for this sale
    f.ValeValor = M("10");
    f.ValeAceito = 1;
    f.Text12->setText(QStringLiteral("10,00"));  // its value as the discount, as accepting it leaves it
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Não foi possível gravar a venda!!!"));
      f.MConcluir->trigger();
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
    for (const char* p : {"CAMISETA AZUL", "BONÉ VERMELHO", "CAFÉ TORRADO 500G"})
      QCOMPARE(loja.estoque(QString::fromUtf8(p)).toMoney(), M("10"));
    {
      dao::Database est = loja.abre(store::Banco::MDBEstoque);
      QCOMPARE(est.OpenRecordset(QStringLiteral("VCli"))["Ut"].toInt(), 0);
    }
    QCOMPARE(f.ProximoItem, qint16(4));
    QCOMPARE(f.List1->count(), 15);
    QVERIFY(!f.Label42->isVisibleTo(&f));
    QCOMPARE(f.ValeAceito, quint8(1));

    // Once the file takes writes again, the same sale goes through, with
    // the number that the failed attempt did not use up.
    {
      dao::Database est = loja.abre(store::Banco::MDBEstoque);
      est.Execute(QStringLiteral("DROP TRIGGER Falha"));
    }
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      f.MConcluir->trigger();
    }
    QCOMPARE(f.Label42->text(), QStringLiteral("Cód. da Venda: 1"));
    QCOMPARE(f.List1->count(), 0);
    QCOMPARE(loja.estoque(QStringLiteral("CAFÉ TORRADO 500G")).toMoney(), M("7"));
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    QCOMPARE(est.OpenRecordset(QStringLiteral("VCli"))["Ut"].toInt(), 1);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    QCOMPARE(v.RecordCount(), 3);
    QCOMPARE(v["ValeObs"].toString(), QStringLiteral("Pago com vale no valor de R$ 10. Código do Vale = 000123"));
    v.MoveNext();
    QVERIFY(v["ValeObs"].isNull());
    QCOMPARE(f.ValeAceito, quint8(0));
  }

  // The sale numbers' file damaged while the counter is open: the message
  // names that file, not the stock file whose connection carries it.
  void aDamagedSaleNumberFileIsTheOneNamed() {
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      bipa(f, QStringLiteral("7891000000011"));
      f.MConcluir->trigger();
    }
    {
      QFile mdbf(loja.caminho(store::Banco::MDBF));
      QVERIFY(mdbf.open(QIODevice::ReadWrite));
      mdbf.write(QByteArray(100, 'x'));
    }
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK, QStringLiteral("Não foi possível gravar a venda!!!"));
    bipa(f, QStringLiteral("7891000000028"));
    f.MConcluir->trigger();
    const QString texto = dialogs.Boxes().first().prompt;
    QVERIFY2(texto.contains(QStringLiteral("MDBF.mdb"), Qt::CaseInsensitive), qPrintable(texto));
    QVERIFY2(!texto.contains(QStringLiteral("MDBEstoque"), Qt::CaseInsensitive), qPrintable(texto));
    QCOMPARE(loja.estoque(QStringLiteral("BONÉ VERMELHO")).toMoney(), M("10"));
  }

  // The register was closed at another station after this counter read it:
  // a sale stamped with it would never be counted, so it is refused whole.
  void aRegisterClosedElsewhereTakesNoSale() {
    LojaVendas loja;
    tresProdutos(loja);
    const qint32 caixa = 3;
    loja.caixaAberto(caixa, QStringLiteral("ANA"));
    FVendas& f = forms::Show<FVendas>();
    listaDaVenda(f);
    {
      dao::Database outra = loja.abre(store::Banco::MDBF);
      outra.Execute(QStringLiteral("UPDATE Cx SET Fechou = 1 WHERE Cod = ?"), {caixa});
    }
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("foi fechado em outra estação"));
      f.MConcluir->trigger();
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
    QCOMPARE(f.List1->count(), 15);  // the items stay for another try
  }

  // A product deleted at another station after it was listed refuses the
  // whole sale, cash or credit: no line, instalment, item row or sale
  // number is stored and no stock moves; the product is named, and the
  // list stays as it was, so that the cashier takes the item out (F11) and
  // concludes the rest.
  void aProductDeletedElsewhereRefusesTheSale_data() {
    QTest::addColumn<QStringList>("codigos");  // scanned, the last one deleted
    QTest::addColumn<bool>("aPrazo");
    QTest::newRow("à vista, um item") << QStringList{"7891000000028"} << false;
    QTest::newRow("à vista, dois itens") << QStringList{"7891000000011", "7891000000028"} << false;
    QTest::newRow("a prazo") << QStringList{"7891000000011", "7891000000028"} << true;
  }
  void aProductDeletedElsewhereRefusesTheSale() {
    QFETCH(QStringList, codigos);
    QFETCH(bool, aPrazo);
    LojaVendas loja;
    tresProdutos(loja);
    FVendas& f = forms::Show<FVendas>();
    for (const QString& c : codigos) bipa(f, c);
    if (aPrazo) {
      f.MPagar->trigger();
      f.Check2->click();
      const int n = f.Combo3->findText(QStringLiteral("2"));
      f.Combo3->setCurrentIndex(n);
      emit f.Combo3->activated(n);
    }
    const QStringList lista = linhasDe(f.List1);
    const qint16 proximo = f.ProximoItem;
    loja.abre(store::Banco::MDBEstoque)
        .Execute(QStringLiteral("DELETE FROM Estoque WHERE Cod = ?"), {loja.cod(QStringLiteral("BONÉ VERMELHO"))});
    const auto conclui = [&f, aPrazo] { aPrazo ? f.CFinalizarPrazo->click() : f.MConcluir->trigger(); };
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("O produto \"BONÉ VERMELHO\" não está mais no arquivo"));
      conclui();
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazoProd")), 0);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("10"));
    QCOMPARE(linhasDe(f.List1), lista);
    QCOMPARE(f.ProximoItem, proximo);
    QVERIFY(!f.Label42->isVisibleTo(&f));

    // The item taken out, the rest concluded (a list left empty gets the
    // shirt scanned).
    f.List1->setCurrentRow(lista.indexOf(QStringLiteral("Produto        : BONÉ VERMELHO")));
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja excluir Produto        : BONÉ VERMELHO ?"));
      f.MCancItem->trigger();
    }
    if (f.List1->count() == 0) bipa(f, QStringLiteral("7891000000011"));
    {
      forms::ScriptedDialogs dialogs;
      // The plan follows the total without the item, shown before it is
      // stored, and the sale is concluded again.
      if (aPrazo) dialogs.Answer(forms::vbOK, QStringLiteral("O total da venda mudou"));
      dialogs.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      conclui();
      if (aPrazo) conclui();
    }
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("9"));
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 1);
    dao::Database fdb = loja.abre(store::Banco::MDBF);
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset itens = aPrazo ? fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazoProd"))
                                  : est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas"));
    QCOMPARE(itens.RecordCount(), 1);
    QCOMPARE(itens["Produto"].toString(), QStringLiteral("CAMISETA AZUL"));
    QCOMPARE(itens["ValUnit"].toMoney(), M("12,50"));
    if (aPrazo) {
      dao::Recordset p = fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo"));
      QCOMPARE(p.RecordCount(), 2);
      for (; !p.Eof(); p.MoveNext()) QCOMPARE(p["ValParc"].toMoney(), M("6,25"));
    }
  }

  // What the item slots refuse, each with a message and nothing changed.
  void itemsTheSlotsRefuse_data() {
    QTest::addColumn<QString>("estoque");  // "" : unknown (Null)
    QTest::addColumn<QStringList>("quantidades");  // added one after the other
    QTest::addColumn<QString>("mensagem");         // of the last add; "" accepted
    QTest::addColumn<int>("qtdeFinal");
    QTest::addColumn<QString>("pago");  // the amount paid 50 after the last add
    QTest::newRow("sem estoque para 6") << "5" << QStringList{"6"} << "Este produto não possui estoque para esta venda!!!" << 0 << "50";
    // The amount paid is emptied before the merge is checked.
    QTest::newRow("3 e mais 3") << "5" << QStringList{"3", "3"} << "Este produto não pode mais ser adicionado!!!" << 3 << "";
    QTest::newRow("3 e mais 2") << "5" << QStringList{"3", "2"} << "" << 5 << "";
    QTest::newRow("2,5 não dá 3") << "2,5" << QStringList{"3"} << "Este produto não possui estoque para esta venda!!!" << 0 << "50";
    QTest::newRow("3,5 dá 4") << "3,5" << QStringList{"4"} << "" << 4 << "";
    QTest::newRow("estoque desconhecido") << "" << QStringList{"500"} << "" << 500 << "";
    QTest::newRow("fração") << "" << QStringList{"2,5"} << "Quantidade inválida!!!" << 0 << "50";
    QTest::newRow("zero") << "" << QStringList{"0"} << "Quantidade inválida!!!" << 0 << "50";
    QTest::newRow("negativa") << "" << QStringList{"-2"} << "Quantidade inválida!!!" << 0 << "50";
    QTest::newRow("letras") << "" << QStringList{"dois"} << "Quantidade inválida!!!" << 0 << "50";
    QTest::newRow("além de 32767") << "" << QStringList{"40000"} << "Quantidade inválida!!!" << 0 << "50";
    QTest::newRow("soma além de 32767") << "" << QStringList{"30000", "3000"} << "Quantidade inválida!!!" << 30000 << "";
  }
  void itemsTheSlotsRefuse() {
    QFETCH(QString, estoque);
    QFETCH(QStringList, quantidades);
    QFETCH(QString, mensagem);
    QFETCH(int, qtdeFinal);
    QFETCH(QString, pago);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("PILHA AA"), QStringLiteral("111"), M("3"), M("1"),
                    estoque.isEmpty() ? dao::Value() : dao::Value(M(qPrintable(estoque)))}});
    FVendas& f = forms::Show<FVendas>();
    forms::ScriptedDialogs dialogs;
    if (!mensagem.isEmpty()) dialogs.Answer(forms::vbOK, mensagem);
    for (const QString& q : quantidades) {
      if (&q == &quantidades.last()) f.Text6->setText(QStringLiteral("50"));
      if (!estoque.isEmpty()) {
        adicionaPorNome(f, QStringLiteral("pilha"), q);
        continue;
      }
      // F2 takes no product of unknown stock; Enter in the grid does.
      forms::test::TypeText(f.Text1, QStringLiteral("pilha\r"));
      forms::test::TypeText(f.DBGrid1, QStringLiteral("\r"));
      digita(f.Text4, q);
      f.MAddLista->trigger();
    }
    QCOMPARE(f.ItemQtde[1], qint16(qtdeFinal));
    QCOMPARE(f.ProximoItem, qint16(qtdeFinal > 0 ? 2 : 1));
    QCOMPARE(f.List1->count(), qtdeFinal > 0 ? 5 : 0);
    QCOMPARE(f.Text6->text(), pago);
  }

  // A sale holds 100 items; the 101st is refused rather than written past
  // the slots, and the 100 are sold.
  void theHundredAndFirstItemIsRefused() {
    LojaVendas loja;
    QList<Produto> produtos;
    for (int i = 1; i <= 101; ++i)
      produtos << Produto{QStringLiteral("ITEM %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("B%1").arg(i), M("1"),
                          M("0,5"), M("5")};
    loja.produtos(produtos);
    FVendas& f = forms::Show<FVendas>();
    for (int i = 1; i <= 100; ++i) bipa(f, QStringLiteral("B%1").arg(i));
    QCOMPARE(f.ProximoItem, qint16(101));
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("A lista de compras está cheia!!!"));
      bipa(f, QStringLiteral("B101"));
    }
    QCOMPARE(f.ProximoItem, qint16(101));
    QCOMPARE(f.List1->count(), 500);
    bipa(f, QStringLiteral("B100"));  // a product already listed still merges
    QCOMPARE(f.ItemQtde[100], qint16(2));
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      f.MConcluir->trigger();
    }
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 100);
    QCOMPARE(loja.estoque(QStringLiteral("ITEM 100")).toMoney(), M("3"));
  }

  // Typed text is a value of the lookup, never a part of its statement.
  void lookupsTakeTheTypedTextAsItIs() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("ÁGUA D'OESTE"), QStringLiteral("12'3"), M("2"), M("1"), M("10")},
                   {QStringLiteral("ARROZ 5KG"), QStringLiteral("789"), M("20"), M("12"), M("10")},
                   {QStringLiteral("ARROZ* INTEGRAL"), QStringLiteral("7890"), M("25"), M("15"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("12'3"));
    QCOMPARE(f.ItemProduto[1], QStringLiteral("ÁGUA D'OESTE"));
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Produto não encontrado!!!"))
          .Answer(forms::vbOK, QStringLiteral("Produto não encontrado!!!"));
      bipa(f, QStringLiteral("' OR ''='"));
      bipa(f, QStringLiteral("78*"));
    }
    QCOMPARE(f.ProximoItem, qint16(2));
    forms::test::TypeText(f.Text1, QStringLiteral("água d'o\r"));
    QCOMPARE(f.Data1->Recordset()["Produto"].toString(), QStringLiteral("ÁGUA D'OESTE"));
    forms::test::TypeText(f.Text1, QStringLiteral("arroz*\r"));  // the star is a letter of the name
    QCOMPARE(f.Data1->Recordset()["Produto"].toString(), QStringLiteral("ARROZ* INTEGRAL"));
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Produto não encontrado!!!"));
      forms::test::TypeText(f.Text1, QStringLiteral("feij\r"));
    }
    QCOMPARE(f.Text1->text(), QString());

    // Only looking: the grid goes to the product, nothing is added.
    f.Op1[1]->click();
    bipa(f, QStringLiteral("7890"));
    QCOMPARE(f.Data1->Recordset()["Produto"].toString(), QStringLiteral("ARROZ* INTEGRAL"));
    QCOMPARE(f.Text7->text(), QStringLiteral("7890"));
    QCOMPARE(f.ProximoItem, qint16(2));
  }

  // The payment panel's totals stand whole for any total the counter
  // takes, on a screen of 1024 pixels too: read back from the panel's image.
  void thePanelsTotalsStandWhole_data() {
    QTest::addColumn<QString>("preco");
    QTest::addColumn<QString>("total");
    QTest::newRow("cem milhões") << "100000000" << "100000000,00";
    QTest::newRow("o maior") << "922337203685477" << "922337203685477,00";
  }
  void thePanelsTotalsStandWhole() {
    QFETCH(QString, preco);
    QFETCH(QString, total);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("TRATOR"), QStringLiteral("1"), M(qPrintable(preco)), M("1"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    f.resize(1024, 740);
    bipa(f, QStringLiteral("1"));
    f.MPagar->trigger();
    QVERIFY(f.Frame4->isVisibleTo(&f));
    for (QLabel* l : {f.Label23, f.Label8}) {
      QCOMPARE(l->text(), total);
      const QImage imagem = l->grab().toImage();
      QCOMPARE(Simples(Ocr(imagem, "7")).trimmed(), total);
      // no ink on the label's edges: nothing cut
      for (int y = 0; y < imagem.height(); ++y)
        for (int x : {0, imagem.width() - 1}) QVERIFY(qGray(imagem.pixel(x, y)) > 96);
    }
  }

  // The amount paid stands whole in its box, typed or put there by a card
  // payment, on a screen of 1024 pixels and on a wider one, and so does the
  // discount amount below it: read back from the box's image, and its text
  // no wider than the box's room.
  void theAmountPaidStandsWhole_data() {
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("cartao");
    for (int largura : {1024, 1366}) {
      QTest::addRow("%d bilhões digitados", largura) << largura << "7767222423,00" << false;
      QTest::addRow("%d bilhões do cartão", largura) << largura << "7767222423,00" << true;
      QTest::addRow("%d o maior digitado", largura) << largura << "922337203685477,00" << false;
      QTest::addRow("%d o maior do cartão", largura) << largura << "922337203685477,00" << true;
    }
  }
  void theAmountPaidStandsWhole() {
    QFETCH(int, largura);
    QFETCH(QString, valor);
    QFETCH(bool, cartao);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("TRATOR"), QStringLiteral("1"), M(qPrintable(valor)), M("1"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    f.resize(largura, 740);
    bipa(f, QStringLiteral("1"));
    f.MPagar->trigger();
    if (cartao) {
      const int i = f.Combo6->findText(QStringLiteral("CARTÃO CRÉDITO"));
      QVERIFY(i >= 0);
      f.Combo6->setCurrentIndex(i);
      emit f.Combo6->activated(i);
    } else {
      digita(f.Text6, valor);
    }
    QCOMPARE(f.Text6->text(), valor);
    QCOMPARE(f.Label10->text(), QStringLiteral("0,00"));
    // The box as it stands, without its text cursor: its text no wider than
    // its room, and read back whole.
    const auto inteiro = [&f](QLineEdit* caixa) {
      forms::SetFocus(f.CCancelar);
      const QMargins m = caixa->textMargins();
      const int texto = caixa->fontMetrics().horizontalAdvance(caixa->text());
      const int espaco = caixa->contentsRect().width() - m.left() - m.right() - 4;
      if (texto > espaco) return QStringLiteral("%1 px em %2 px").arg(texto).arg(espaco);
      // inside its frame, which the reader would take for a letter, with a
      // margin of the box's own colour
      const QImage dentro = caixa->grab(caixa->rect().adjusted(2, 2, -2, -2)).toImage();
      QImage folha(dentro.size() + QSize(20, 20), QImage::Format_RGB32);
      folha.fill(caixa->palette().color(QPalette::Base));
      QPainter(&folha).drawImage(10, 10, dentro);
      return Simples(Ocr(folha, "7")).trimmed();
    };
    QCOMPARE(inteiro(f.Text6), valor);
    // the discount amount below it, the whole amount typed
    digita(f.Text12, valor);
    QCOMPARE(inteiro(f.Text12), valor);
  }

  // A product is found by its name typed, in whichever form a window stored
  // it: the stock grid's capitals key by key ("PÃO à MODA üBER", ß, ﬁ and ı
  // as typed), the capitals of every letter, a sign such as ÷, an accent
  // composed or combined. The sale line keeps the name in capitals of every
  // letter, one letter for one, in one Unicode form.
  void namesFoundAsTypedAndSold_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("vendido");  // Vendas.Produto
    QTest::newRow("ß") << "MEIA ßPORT" << "meia ßp" << "MEIA ßPORT";
    QTest::newRow("ﬁ") << "ﬁLTRO DE CAFÉ" << "ﬁltro" << "ﬁLTRO DE CAFÉ";
    QTest::newRow("ı") << "KıLıM" << "kıl" << "KıLıM";
    QTest::newRow("÷") << "1÷2 PIZZA" << "1÷2 piz" << "1÷2 PIZZA";
    QTest::newRow("maiúsculas de grade") << "PÃO à MODA üBER" << "pão à moda ü" << "PÃO À MODA ÜBER";
    QTest::newRow("todas maiúsculas") << "PÃO À MODA ÜBER" << "pão à moda ü" << "PÃO À MODA ÜBER";
    QTest::newRow("acento combinado digitado") << "CAFÉ" << QString::fromUtf8("cafe\u0301") << "CAFÉ";
    QTest::newRow("acento combinado guardado") << QString::fromUtf8("CAFE\u0301") << "café" << "CAFÉ";
  }
  void namesFoundAsTypedAndSold() {
    QFETCH(QString, nome);
    QFETCH(QString, digitado);
    QFETCH(QString, vendido);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("AAA"), QStringLiteral("1"), M("1"), M("1"), M("10")},
                   {nome, QStringLiteral("2"), M("7,50"), M("3"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    forms::ScriptedDialogs semCaixas;  // "Produto não encontrado!!!" fails
    forms::test::TypeText(f.Text1, digitado + QLatin1Char('\r'));
    QCOMPARE(f.Data1->Recordset()["Produto"].toString(), nome);
    bipa(f, QStringLiteral("2"));
    QCOMPARE(f.ItemProduto[1], nome);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      f.MConcluir->trigger();
    }
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    QCOMPARE(db.OpenRecordset(QStringLiteral("SELECT Produto FROM Vendas")).value(0).toString(), vendido);
  }

  // A code that finds no product, read while the first product in name
  // order has no barcode at all, or an empty one.
  void aBarcodeThatFindsNothing_data() {
    QTest::addColumn<bool>("semCodigo");  // the first product's barcode: Null, else empty text
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("resta");  // left in the barcode box
    QTest::newRow("sem código") << true << "Cód de Barras não encontrado!!!" << "999";
    QTest::newRow("código vazio") << false << "Produto não encontrado!!!" << "";
  }
  void aBarcodeThatFindsNothing() {
    QFETCH(bool, semCodigo);
    QFETCH(QString, mensagem);
    QFETCH(QString, resta);
    LojaVendas loja;
    loja.produtos({{QStringLiteral("ABACAXI"), QString(), M("6"), M("3"), M("10")},
                   {QStringLiteral("BANANA"), QStringLiteral("10"), M("4"), M("2"), M("10")}});
    {
      dao::Database est = loja.abre(store::Banco::MDBEstoque);
      est.Execute(QStringLiteral("UPDATE Estoque SET CodBarras = ? WHERE Produto = 'ABACAXI'"),
                  {semCodigo ? dao::Value() : dao::Value(QStringLiteral(""))});
    }
    FVendas& f = forms::Show<FVendas>();
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, mensagem);
      bipa(f, QStringLiteral("999"));
      QCOMPARE(dialogs.Boxes().size(), 1);
      QCOMPARE(dialogs.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(f.Text7->text(), resta);
    QCOMPARE(f.ProximoItem, qint16(1));
    QVERIFY(store::FormPronto);
  }

  // The chains of the payment panel, from a list of 25,00.
  void thePaymentPanelChains() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("CAMISETA"), QStringLiteral("1"), M("12,50"), M("6"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Não há itens na lista de compras!!!"));
      f.MPagar->trigger();
    }
    QVERIFY(!f.Frame4->isVisibleTo(&f));
    bipa(f, QStringLiteral("1"));
    bipa(f, QStringLiteral("1"));
    f.MPagar->trigger();
    QCOMPARE(f.Label23->text(), QStringLiteral("25,00"));
    QCOMPARE(f.Text11->text(), QStringLiteral("0"));
    QCOMPARE(f.Text12->text(), QString());
    QCOMPARE(f.Label8->text(), QStringLiteral("25,00"));
    digita(f.Text11, QStringLiteral("10"));
    QCOMPARE(f.Text12->text(), QStringLiteral("2,50"));
    QCOMPARE(f.Label8->text(), QStringLiteral("22,50"));
    digita(f.Text6, QStringLiteral("30"));
    QCOMPARE(f.Label10->text(), QStringLiteral("7,50"));
    f.Text23->setText(QStringLiteral("1,50"));
    QCOMPARE(f.Label8->text(), QStringLiteral("24,00"));
    QCOMPARE(f.Label10->text(), QStringLiteral("6,00"));
    f.Text6->clear();
    QCOMPARE(f.Label10->text(), QStringLiteral("-24,00"));
    f.Text12->setText(QStringLiteral("3"));  // a discount change keeps the IPI
    QCOMPARE(f.Label8->text(), QStringLiteral("23,50"));
    QCOMPARE(f.Label10->text(), QStringLiteral("0,00"));

    // A card form pays the net total exactly; another form is typed.
    const int cartao = f.Combo6->findText(QStringLiteral("CARTÃO DÉBITO"));
    QVERIFY(cartao >= 0);
    f.Combo6->setCurrentIndex(cartao);
    emit f.Combo6->activated(cartao);
    QCOMPARE(f.Text6->text(), QStringLiteral("23,50"));
    QCOMPARE(f.Label10->text(), QStringLiteral("0,00"));
    const int cheque = f.Combo6->findText(QStringLiteral("CHEQUE"));
    f.Combo6->setCurrentIndex(cheque);
    emit f.Combo6->activated(cheque);
    QCOMPARE(f.Text6->text(), QString());
    QCOMPARE(f.Label10->text(), QStringLiteral("-23,50"));

    // Closing and opening again keeps the paid amount and the IPI, which
    // stays in the net total.
    digita(f.Text6, QStringLiteral("40"));
    f.CCancelar->click();
    f.MPagar->trigger();
    QCOMPARE(f.Text6->text(), QStringLiteral("40"));
    QCOMPARE(f.Text23->text(), QStringLiteral("1,50"));
    QCOMPARE(f.Text11->text(), QStringLiteral("0"));
    QCOMPARE(f.Text12->text(), QString());
    QCOMPARE(f.Label8->text(), QStringLiteral("26,50"));
    QCOMPARE(f.Label10->text(), QStringLiteral("13,50"));
  }

  // The payment forms are saved trimmed and in capitals; a name with an
  // apostrophe can still be deleted.
  void thePaymentFormRegister() {
    LojaVendas loja;
    loja.nomes(store::Banco::MDBAux, QStringLiteral("Pag"), {QStringLiteral("  cartão presente "), QStringLiteral("VALE D'ÁGUA")});
    FVendas& f = forms::Show<FVendas>();
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
      f.CPagAdd->click();
      QCOMPARE(f.Frame12->pos(), QPoint(6960 * 2 / 25, 5880 * 2 / 25));  // its top left at 6960, 5880 twips
      f.CPagAdd2->click();  // an empty form, never named, goes away on saving
      f.CPagSalvar->click();
    }
    QStringList lista;
    for (int i = 0; i < f.Combo6->count(); ++i) lista << f.Combo6->itemText(i);
    QCOMPARE(lista, (QStringList{"CARTÃO CRÉDITO", "CARTÃO DÉBITO", "CARTÃO PRESENTE", "CHEQUE", "DINHEIRO", "VALE D'ÁGUA"}));
    f.Data4->Recordset().MoveLast();
    f.DBGrid3->SetCol(0);
    {
      forms::ScriptedDialogs dialogs;
      dialogs.Answer(forms::vbYes, QStringLiteral("'VALE D'ÁGUA'?"));
      f.CPagDel->click();
    }
    QCOMPARE(f.Combo6->findText(QStringLiteral("VALE D'ÁGUA")), -1);
    QCOMPARE(f.Combo6->count(), 5);
  }
};

QTEST_MAIN(TstFVendas)
#include "tst_fvendas.moc"
