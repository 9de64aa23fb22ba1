#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "LojaVendas.h"
#include "platform/forms/DBGrid.h"
#include "platform/print/Backend.h"
#include "sales/FRecibo.h"
#include "store/Funcoes.h"

using namespace sales;
using namespace sales::test;

namespace {

const QString Hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
const QString T28 = QString(28, QLatin1Char('-'));

QStringList linhasDe(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

QStringList linhasDe(const QPlainTextEdit* t) { return t->toPlainText().split(QLatin1Char('\n')); }

// The three products of the road of one sale, stock 10 each.
void tresProdutos(LojaVendas& loja) {
  loja.produtos({{QStringLiteral("CAMISETA AZUL"), QStringLiteral("7891000000011"), M("12,50"), M("6"), M("10")},
                 {QStringLiteral("BONÉ VERMELHO"), QStringLiteral("7891000000028"), M("5"), M("2,25"), M("10")},
                 {QStringLiteral("CAFÉ TORRADO 500G"), QStringLiteral("7891000000035"), M("7,90"), M("4,10"), M("10")},
                 {QStringLiteral("CADERNO"), QStringLiteral("7891000000042"), M("9,99"), M("5"), M("10")}});
}

// Scans two products, scans the first again (one item of quantity 2),
// types the third by name with quantity 3: a gross total of 53,70.
void listaDaVenda(FVendas& f) {
  bipa(f, QStringLiteral("7891000000011"));
  bipa(f, QStringLiteral("7891000000028."));  // a reader that ends with a point
  bipa(f, QStringLiteral("7891000000011"));
  adicionaPorNome(f, QStringLiteral("caf"), QStringLiteral("3"));
}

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
    store::CaixaHabilitado = 1;
    store::CodCaixa = 7;
    store::NomeCaixa = QStringLiteral("ANA");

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
      QCOMPARE(cv["Data"].toDate(), QDate::currentDate());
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
      QVERIFY(QTime::fromString(v["Hora"].toString(), QStringLiteral("HH:mm:ss")).isValid());
      QCOMPARE(v["Data"].toDate(), QDate::currentDate());
      QCOMPARE(v["StData"].toString(), Hoje);
      QCOMPARE(v["CodBarras"].toString(), QString::number(e.codProd));
      QCOMPARE(v["Mes"].toInt(), qint64(QDate::currentDate().month()));
      QCOMPARE(v["Ano"].toInt(), qint64(QDate::currentDate().year()));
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
};

QTEST_MAIN(TstFVendas)
#include "tst_fvendas.moc"
