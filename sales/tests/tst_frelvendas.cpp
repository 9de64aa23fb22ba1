#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include <QComboBox>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "LojaRelatorios.h"
#include "platform/forms/DBGrid.h"
#include "reports/Relatorios.h"
#include "sales/FHistCompra.h"
#include "sales/FRelVendas.h"
#include "setup/RelogioDeTeste.h"

using namespace sales;
using namespace sales::test;

namespace {

const QDate Marco(2025, 3, 1);

void periodo(FRelVendas& f, QDate inicio, QDate fim) {
  f.Combo4->setEditText(QString::number(inicio.day()));
  f.Combo2->setEditText(QString::number(inicio.month()));
  f.Combo3->setEditText(QString::number(inicio.year()));
  f.Combo5->setEditText(QString::number(fim.day()));
  f.Combo6->setEditText(QString::number(fim.month()));
  f.Combo7->setEditText(QString::number(fim.year()));
}

QStringList itens(const QComboBox* c) {
  QStringList l;
  for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
  return l;
}

QString reais(qint64 cent) { return QStringLiteral("R$ ") + Cent(cent).toText2(); }

// A month of cash sales in March 2025 (and a few lines just outside it),
// with credit sales of the same days, which the report leaves out.
struct Mes {
  qint64 bruto = 0, custo = 0;             // every line of the month
  qint64 brutoCartao = 0, custoCartao = 0;  // paid by card
  qint64 brutoCafe = 0;                    // of the product with an apostrophe
  int linhas = 0, linhasCafe = 0;
};

Mes preencheMes(LojaVendas& loja) {
  Mes m;
  dao::Database db = loja.abre(store::Banco::MDBEstoque);
  db.BeginTrans();
  for (int i = 0; i < 93; ++i) {
    Linha l;
    l.data = Marco.addDays(i % 31);
    l.produto = i % 7 == 0 ? QStringLiteral("CAFÉ D'OURO") : QStringLiteral("CAMISETA %1").arg(i % 5);
    l.codProd = 1 + i % 5;
    l.qtde = 1 + i % 3;
    l.valorCent = 150 + (i * 1379) % 9000;
    l.pag = i % 3 == 0 ? QStringLiteral("CARTÃO CRÉDITO") : QStringLiteral("DINHEIRO");
    // a line without its cost counts in the gross only
    l.liquido = i % 11 == 0 ? dao::Value() : dao::Value(Cent(l.valorCent * 6 / 10));
    gravaLinha(db, l);
    ++m.linhas;
    m.bruto += l.valorCent;
    const qint64 custo = l.liquido.isNull() ? 0 : l.valorCent * 6 / 10;
    m.custo += custo;
    if (i % 3 == 0) {
      m.brutoCartao += l.valorCent;
      m.custoCartao += custo;
    }
    if (i % 7 == 0) {
      m.brutoCafe += l.valorCent;
      ++m.linhasCafe;
    }
  }
  for (QDate fora : {QDate(2025, 2, 28), QDate(2025, 4, 1)}) {
    Linha l{QStringLiteral("CAMISETA 1"), 2, fora, 1, 99999};
    l.liquido = Cent(1);
    gravaLinha(db, l);
  }
  db.CommitTrans();
  dao::Database f = loja.abre(store::Banco::MDBF);
  vendaPrazo(f, 500, QStringLiteral("ANA"), QStringLiteral("JOÃO"), Marco.addDays(3), 3, 30000);
  return m;
}

}  // namespace

class TstFRelVendas : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    reports::RegistraRelatorios();
    setup::ParaORelogio();
  }
  void init() { forms::DestroyAll(); }
  void cleanup() { forms::DestroyAll(); }

  // The window opens on this month up to today, both ends included, with the
  // years 2003 up to this one in both year lists.
  void abreNoMesCorrente() {
    LojaVendas loja;
    const QDate hoje = setup::MomentoDoTeste().date();  // the shop's clock
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      gravaLinha(db, {QStringLiteral("HOJE"), 1, hoje, 1, 1000, Cent(400)});
      gravaLinha(db, {QStringLiteral("PRIMEIRO"), 1, QDate(hoje.year(), hoje.month(), 1), 1, 500, Cent(100)});
      gravaLinha(db, {QStringLiteral("ANTES"), 1, QDate(hoje.year(), hoje.month(), 1).addDays(-1), 1, 700, {}});
      gravaLinha(db, {QString(), 1, hoje, 1, 100, {}});
      gravaLinha(db, {QStringLiteral(" "), 1, hoje, 1, 100, {}});
    }
    FRelVendas& f = forms::Show<FRelVendas>();
    QCOMPARE(f.windowTitle(), QStringLiteral("Relatório de Vendas"));
    QStringList anos;
    for (int a = 2003; a <= hoje.year(); ++a) anos << QString::number(a);
    QCOMPARE(itens(f.Combo3), anos);
    QCOMPARE(itens(f.Combo7), anos);
    QCOMPARE(f.Combo3->currentText(), QString::number(hoje.year()));
    QVERIFY(f.Combo3->lineEdit()->isReadOnly());
    QVERIFY(!f.Combo7->lineEdit()->isReadOnly());
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("TODOS"));
    QCOMPARE(f.Combo8->currentText(), QStringLiteral("TODOS"));
    QCOMPARE(f.DBGrid1->Model()->rowCount(), 2);  // the first day and today
    QCOMPARE(f.Label5->text(), QStringLiteral("R$ 15,00"));
    QCOMPARE(f.Label6->text(), QStringLiteral("R$ 10,00"));
    // lines without a product name are gone
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 3);
  }

  // Every total of a month, by product and by payment form, against the sums
  // of the lines written; credit sales stay out.
  void totaisDoMes_data() {
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("pagamento");
    QTest::addColumn<int>("qual");  // 0 all, 1 card, 2 the product
    QTest::newRow("tudo") << "TODOS" << "TODOS" << 0;
    QTest::newRow("cartão") << "TODOS" << "CARTÃO CRÉDITO" << 1;
    QTest::newRow("produto com apóstrofo") << "café d'ouro" << "TODOS" << 2;
  }
  void totaisDoMes() {
    QFETCH(QString, produto);
    QFETCH(QString, pagamento);
    QFETCH(int, qual);
    LojaVendas loja;
    const Mes m = preencheMes(loja);
    FRelVendas& f = forms::Show<FRelVendas>();
    for (int vez = 0; vez < 2; ++vez) {  // twice: nothing of the first listing stays
      periodo(f, Marco, QDate(2025, 3, 31));
      f.Combo1->setEditText(produto);
      f.Combo8->setEditText(pagamento);
      f.CVisualizar->click();
      if (qual == 0) {
        QCOMPARE(f.DBGrid1->Model()->rowCount(), m.linhas);
        QCOMPARE(f.Label5->text(), reais(m.bruto));
        QCOMPARE(f.Label6->text(), reais(m.bruto - m.custo));
      } else if (qual == 1) {
        QCOMPARE(f.Label5->text(), reais(m.brutoCartao));
        QCOMPARE(f.Label6->text(), reais(m.brutoCartao - m.custoCartao));
      } else {
        QCOMPARE(f.DBGrid1->Model()->rowCount(), m.linhasCafe);
        QCOMPARE(f.Label5->text(), reais(m.brutoCafe));
      }
    }
    // in date order
    QString anterior;
    for (int r = 0; r < f.DBGrid1->Model()->rowCount(); ++r) {
      const QString d = QDate::fromString(f.DBGrid1->CellText(r, 1), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
      QVERIFY(d >= anterior);
      anterior = d;
    }
  }

  // The report of a product lists that product only: a name that differs
  // by an accent, or by a sign (÷ is not ×), is another product. The name
  // chosen or typed meets the lines in whichever form the windows stored it:
  // in capitals key by key ("PÃO à MODA üBER", the stock grid's), of every
  // letter, with an accent composed or combined.
  void soOProprioProduto_data() {
    QTest::addColumn<QString>("produto");   // the lines of the product
    QTest::addColumn<QString>("outro");     // the lines of another one
    QTest::addColumn<QString>("escolhido");  // the product box's text
    QTest::newRow("CAFE") << "CAFE" << "CAFÉ" << "cafe";
    QTest::newRow("CAFÉ") << "CAFÉ" << "CAFE" << "café";
    QTest::newRow("AGUA") << "AGUA" << "ÁGUA" << "agua";
    QTest::newRow("÷") << "1÷2 PIZZA" << "1×2 PIZZA" << "1÷2 PIZZA";
    QTest::newRow("maiúsculas de grade") << "PÃO À MODA ÜBER" << "PAO A MODA UBER" << "PÃO à MODA üBER";
    QTest::newRow("acento combinado") << "CAFÉ" << "CAFE" << QString::fromUtf8("cafe\u0301");
    QTest::newRow("acento à parte, de antes") << QString::fromUtf8("CAFE\u0301") << "CAFE" << "café";
  }
  void soOProprioProduto() {
    QFETCH(QString, produto);
    QFETCH(QString, outro);
    QFETCH(QString, escolhido);
    LojaVendas loja;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      for (const auto& [nome, cent] : {std::pair{produto, qint64(1000)}, std::pair{outro, qint64(7000)}})
        gravaLinha(db, Linha{nome, 1, Marco.addDays(3), 1, cent, Cent(cent / 2)});
    }
    // Lines in another Unicode form than windows store were left by an
    // earlier build: the upgrade runs over them first.
    if (produto != produto.normalized(QString::NormalizationForm_C)) {
      loja.marcaRevisao(store::RevisaoNomesNfc - 1);
      QVERIFY(store::VerificaVersao().versaoGravada);
    }
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.Combo1->setEditText(escolhido);
    f.Combo8->setEditText(QStringLiteral("TODOS"));
    f.CVisualizar->click();
    QCOMPARE(f.DBGrid1->Model()->rowCount(), 1);
    QCOMPARE(f.Label5->text(), reais(1000));
  }

  // An end year typed with two digits is the year the user means, not the
  // year 25.
  void anoFinalDeDoisDigitos() {
    LojaVendas loja;
    const Mes m = preencheMes(loja);
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.Combo7->setEditText(QStringLiteral("25"));
    f.CVisualizar->click();
    QCOMPARE(f.DBGrid1->Model()->rowCount(), m.linhas);
    QCOMPARE(f.Label5->text(), reais(m.bruto));
  }

  // Amounts paid are rounded to the cent (half to even) before summing; the
  // net keeps the cost's decimals and is cut to two.
  void arredondamento() {
    LojaVendas loja;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, Data, StData, Valor, Liquido) VALUES "
                                "('A', ?, '10/03/2025', ?, ?), ('B', ?, '10/03/2025', ?, NULL), "
                                "('C', ?, '10/03/2025', NULL, ?)"),
                 {QDate(2025, 3, 10), M("10,125"), M("5"), QDate(2025, 3, 10), M("10,375"), QDate(2025, 3, 10),
                  M("0,0001")});
    }
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.CVisualizar->click();
    QCOMPARE(f.Label5->text(), QStringLiteral("R$ 20,50"));
    QCOMPARE(f.Label6->text(), QStringLiteral("R$ 15,49"));
    // an impossible start date lists from the zero date; such an end, nothing
    periodo(f, QDate(2025, 2, 1), QDate(2025, 3, 31));
    f.Combo4->setEditText(QStringLiteral("31"));
    f.CVisualizar->click();
    QCOMPARE(f.DBGrid1->Model()->rowCount(), 3);
    f.Combo5->setEditText(QStringLiteral("31"));
    f.Combo6->setEditText(QStringLiteral("2"));
    f.CVisualizar->click();
    QCOMPARE(f.DBGrid1->Model()->rowCount(), 0);
    QCOMPARE(f.Label5->text(), QStringLiteral("R$ 0,00"));
    // what is typed in a day box is a date or nothing, never part of the query
    periodo(f, Marco, QDate(2025, 3, 31));
    f.Combo4->setEditText(QStringLiteral("1') OR 1=1 OR ('"));
    f.Combo8->setEditText(QStringLiteral("X' OR Pag <> '"));
    f.CVisualizar->click();
    QCOMPARE(f.DBGrid1->Model()->rowCount(), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 3);
  }

  // A sum past what money holds says so, and only that sum: the other is
  // still summed.
  void estouroSoNaSomaQueEstoura_data() {
    QTest::addColumn<QString>("valorA");
    QTest::addColumn<QString>("custoA");
    QTest::addColumn<QString>("custoB");
    QTest::addColumn<QString>("bruto");
    QTest::addColumn<QString>("liquido");
    QTest::newRow("as vendas") << "900000000000000" << "1" << "1" << "Estouro de capacidade" << "Estouro de capacidade";
    QTest::newRow("os custos") << "1" << "900000000000000" << "900000000000000" << "R$ 100000000000001,00"
                               << "Estouro de capacidade";
    QTest::newRow("o lucro") << "100000000000000" << "-800000000000000" << "0" << "R$ 200000000000000,00"
                             << "Estouro de capacidade";
    QTest::newRow("nenhuma") << "100000000000000" << "50000000000000" << "0" << "R$ 200000000000000,00"
                             << "R$ 150000000000000,00";
  }
  void estouroSoNaSomaQueEstoura() {
    QFETCH(QString, valorA);
    QFETCH(QString, custoA);
    QFETCH(QString, custoB);
    QFETCH(QString, bruto);
    QFETCH(QString, liquido);
    LojaVendas loja;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, Data, StData, Valor, Liquido) VALUES "
                                "('A', ?, '10/03/2025', ?, ?), ('B', ?, '10/03/2025', ?, ?)"),
                 {QDate(2025, 3, 10), M(qPrintable(valorA)), M(qPrintable(custoA)), QDate(2025, 3, 11),
                  M("100000000000000"), M(qPrintable(custoB))});
    }
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.CVisualizar->click();
    QCOMPARE(f.Label5->text(), bruto);
    QCOMPARE(f.Label6->text(), liquido);
  }

  // Lines at the limit of money, one more and one less: the true totals fit,
  // and the report shows them whatever the order of the lines; only a total
  // that does not fit at the end says "Estouro de capacidade".
  void totaisNoLimiteEmQualquerOrdem_data() {
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<QStringList>("custos");
    QTest::addColumn<QString>("bruto");
    QTest::addColumn<QString>("liquido");
    const QString maximo = QStringLiteral("922337203685477,58");
    QStringList ordem = {QStringLiteral("-1"), QStringLiteral("1"), maximo};
    std::sort(ordem.begin(), ordem.end());
    do {
      const QString nome = ordem.join(QStringLiteral(", "));
      QTest::addRow("vendas %s", qPrintable(nome)) << ordem << QStringList{"0", "0", "0"} << "R$ " + maximo << "R$ " + maximo;
      QTest::addRow("custos %s", qPrintable(nome)) << QStringList{"0", "0", "0"} << ordem << QStringLiteral("R$ 0,00")
                                                   << "R$ -" + maximo;
    } while (std::next_permutation(ordem.begin(), ordem.end()));
    // the gross is past money, the gross less the cost is not
    QTest::newRow("só o lucro cabe") << QStringList{maximo, maximo, "0"} << QStringList{maximo, "0", "0"}
                                     << QStringLiteral("Estouro de capacidade") << "R$ " + maximo;
    QTest::newRow("nenhum cabe") << QStringList{maximo, maximo, "-1"} << QStringList{"-1", "0", "0"}
                                 << QStringLiteral("Estouro de capacidade") << QStringLiteral("Estouro de capacidade");
  }
  void totaisNoLimiteEmQualquerOrdem() {
    QFETCH(QStringList, valores);
    QFETCH(QStringList, custos);
    QFETCH(QString, bruto);
    QFETCH(QString, liquido);
    LojaVendas loja;
    {
      // one day: the lines are read in the order they were stored
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      for (int i = 0; i < valores.size(); ++i)
        db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, Data, StData, Valor, Liquido) VALUES (?, ?, '10/03/2025', ?, ?)"),
                   {QStringLiteral("L%1").arg(i), QDate(2025, 3, 10), M(qPrintable(valores[i])), M(qPrintable(custos[i]))});
    }
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.CVisualizar->click();
    QCOMPARE(f.DBGrid1->Model()->rowCount(), int(valores.size()));
    QCOMPARE(f.Label5->text(), bruto);
    QCOMPARE(f.Label6->text(), liquido);
  }

  // "Tem Certeza?" deletes the selected line; the totals wait for the next
  // listing.
  void deletaLinha() {
    LojaVendas loja;
    const Mes m = preencheMes(loja);
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.CVisualizar->click();
    {
      forms::ScriptedDialogs d;
      d.Answer(forms::vbNo, QStringLiteral("Tem Certeza?"));
      f.CDel->click();
    }
    QCOMPARE(f.DBGrid1->Model()->rowCount(), m.linhas);
    const QString totalAntes = f.Label5->text();
    {
      forms::ScriptedDialogs d;
      d.Answer(forms::vbYes, QStringLiteral("Tem Certeza?"));
      f.CDel->click();
    }
    QCOMPARE(f.DBGrid1->Model()->rowCount(), m.linhas - 1);
    QCOMPARE(f.Label5->text(), totalAntes);
  }

  // Each line re-priced from its product's current price, the product found
  // by the code the counter stored (the product's number) before its name;
  // lines that cannot be priced stay as they were.
  void revisaValores() {
    LojaVendas loja;
    // Cod 1 "A" at 10,00; Cod 2 "B" whose barcode is the text "1"; Cod 3 "C".
    loja.produtos({{QStringLiteral("A"), QStringLiteral("789"), M("10"), M("4"), M("5")},
                   {QStringLiteral("B"), QStringLiteral("1"), M("99"), M("4"), M("5")},
                   {QStringLiteral("C'S"), QStringLiteral("790"), M("2,5"), M("1"), M("5")}});
    struct Caso {
      QString produto, codigo;
      dao::Value qtde, perc;
    };
    const QList<Caso> casos = {
        {QStringLiteral("A"), QStringLiteral("1"), 3, QStringLiteral("10")},     // by code, not B's barcode
        {QStringLiteral("C'S"), QStringLiteral("77"), 2, QStringLiteral("0")},   // by name
        {QStringLiteral("Z"), QStringLiteral("77"), 2, QStringLiteral("0")},     // found nowhere
        {QStringLiteral("A"), QStringLiteral("1"), 2, dao::Value()},             // no discount
        {QStringLiteral("A"), QStringLiteral("1"), dao::Value(), QStringLiteral("5")},  // no quantity
        {QStringLiteral("A"), QStringLiteral("1"), 2, QStringLiteral("dez")},    // no number
    };
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      for (const Caso& c : casos)
        db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, CodBarras, Qtde, PercDesc, ValUnit, Total, ValDesc, "
                                  "Valor, Liquido, Data, StData) VALUES (?, ?, ?, ?, ?, '1', ?, ?, ?, ?, '10/03/2025')"),
                   {c.produto, c.codigo, c.qtde, c.perc, M("1"), M("0"), M("1"), M("7"), QDate(2025, 3, 10)});
    }
    FRelVendas& f = forms::Show<FRelVendas>();
    {
      forms::ScriptedDialogs d;
      d.Answer(forms::vbYes, QStringLiteral("back up")).Answer(forms::vbYes, QStringLiteral("Sim - Todas"));
      d.Answer(forms::vbOK, QStringLiteral("Finalizado com Sucesso"));
      d.Answer(forms::vbOK, QStringLiteral("3 venda(s)"));
      f.CCorrigir->click();
      QCOMPARE(d.Boxes()[0].icon, int(forms::vbCritical));
      QCOMPARE(d.Boxes()[1].buttons, int(forms::vbYesNoCancel));
      QCOMPARE(d.Boxes()[2].icon, int(forms::vbExclamation));
    }
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    struct Esperado {
      const char* unit;
      const char* total;
      const char* desc;
      const char* valor;
      bool revisado;
    };
    const QList<Esperado> esperados = {{"10", "30", "3", "27", true}, {"2,5", "5", "0", "5", true},
                                       {"1", "1", "0", "1", false},   {"1", "1", "0", "1", false},
                                       {"1", "1", "0", "1", false},   {"1", "1", "0", "1", false}};
    for (const Esperado& e : esperados) {
      QCOMPARE(rs[QStringLiteral("ValUnit")].toMoney(), M(e.unit));
      QCOMPARE(rs[QStringLiteral("Total")].toString(), QString::fromUtf8(e.total));
      QCOMPARE(rs[QStringLiteral("ValDesc")].toMoney(), M(e.desc));
      QCOMPARE(rs[QStringLiteral("Valor")].toMoney(), M(e.valor));
      QCOMPARE(rs[QStringLiteral("Revisado")].toInt() == 1, e.revisado);
      QCOMPARE(rs[QStringLiteral("Liquido")].toMoney(), M("7"));
      rs.MoveNext();
    }
  }

  // "Não" revises the product of the box only, its lines of more than one
  // unit not yet revised; Cancel changes nothing; "PARAR" keeps what was done.
  void revisaUmProdutoEPara() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("A"), QStringLiteral("789"), M("10"), M("4"), M("5")}});
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      for (int i = 0; i < 40; ++i)
        db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, CodBarras, Qtde, PercDesc, ValUnit, Total, ValDesc, "
                                  "Valor, Data, StData, Revisado) VALUES (?, '1', ?, '0', ?, '1', 0, ?, ?, '10/03/2025', ?)"),
                   {i < 30 ? QStringLiteral("A") : QStringLiteral("B"), i % 10 == 0 ? 1 : 2, M("1"), M("1"), QDate(2025, 3, 10),
                    i == 5 ? dao::Value(1) : dao::Value()});
    }
    auto revisadas = [&] {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      return db.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE ValUnit = ?"), {M("10")}).RecordCount();
    };
    FRelVendas& f = forms::Show<FRelVendas>();
    f.Combo1->setEditText(QStringLiteral("a"));
    {
      forms::ScriptedDialogs d;
      d.Answer(forms::vbNo);
      f.CCorrigir->click();
      d.Answer(forms::vbYes).Answer(forms::vbCancel);
      f.CCorrigir->click();
    }
    QCOMPARE(revisadas(), 0);
    {
      forms::ScriptedDialogs d;
      d.Answer(forms::vbYes).Answer(forms::vbNo).Answer(forms::vbOK, QStringLiteral("Finalizado com Sucesso"));
      QTimer::singleShot(0, f.CParar, [&f] { f.CParar->click(); });
      f.CCorrigir->click();
    }
    QCOMPARE(revisadas(), 1);  // stopped after the first line
    QVERIFY(!f.Frame4->isVisible());
    {
      forms::ScriptedDialogs d;
      d.Answer(forms::vbYes).Answer(forms::vbNo).Answer(forms::vbOK, QStringLiteral("Finalizado com Sucesso"));
      f.CCorrigir->click();
    }
    QCOMPARE(revisadas(), 26);  // 30 of A less 3 single units, less the one revised before
  }

  // Many products, read a bundle at a time: each line gets its own
  // product's price, whichever bundle holds it, and a code that names no
  // product still finds it by name.
  void revisaMuitosProdutos() {
    LojaVendas loja;
    QList<Produto> lista;
    for (int i = 1; i <= 1200; ++i)
      lista.append({QStringLiteral("P%1").arg(i), QString(), dao::Money::fromInt(i), M("1"), M("5")});
    const qint64 ultimo = loja.produtos(lista);
    const qint64 primeiro = ultimo - 1199;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.BeginTrans();
      for (qint64 cod = ultimo; cod >= primeiro; --cod)
        db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, CodBarras, Qtde, PercDesc, Data, StData) "
                                  "VALUES (?, ?, 2, '0', ?, '10/03/2025')"),
                   {QStringLiteral("P%1").arg(cod - primeiro + 1), QString::number(cod), QDate(2025, 3, 10)});
      db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, CodBarras, Qtde, PercDesc, Data, StData) "
                                "VALUES ('P7', ?, 2, '0', ?, '10/03/2025')"),
                 {QString::number(ultimo + 5), QDate(2025, 3, 10)});
      db.CommitTrans();
    }
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    const Revisao r = RevisaValores(db, ConsultaRevisao(true, QString()), [] { return true; });
    QCOMPARE(r.revisadas, 1201);
    QCOMPARE(r.semProduto, 0);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString produto = rs[QStringLiteral("Produto")].toString();
      const dao::Money preco = dao::Money::fromInt(produto.mid(1).toInt());
      QCOMPARE(rs[QStringLiteral("ValUnit")].toMoney(), preco);
      QCOMPARE(rs[QStringLiteral("Valor")].toMoney(), preco * dao::Money::fromInt(2));
    }
  }

  // A line that cannot be written because its page of the file is damaged
  // stops the revision with the damage: it is no line "without a valid
  // quantity", and nothing says the revision was done.
  void revisaoParaNoDano() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("P1"), QString(), dao::Money::fromInt(3), M("1"), M("5")}});
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.BeginTrans();
      for (int i = 0; i < 300; ++i)
        db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, Qtde, PercDesc, Data, StData, Pag) "
                                  "VALUES ('P1', 2, '0', ?, '10/03/2025', ?)"),
                   {QDate(2025, 3, 10), QString(200, QLatin1Char('x'))});
      db.CommitTrans();
    }
    const QString arquivo = loja.caminho(store::Banco::MDBEstoque);
    QList<int> folhas;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db.handle(), "SELECT pageno FROM dbstat WHERE name = 'Vendas' AND pagetype = 'leaf' ORDER BY path",
                         -1, &s, nullptr);
      while (sqlite3_step(s) == SQLITE_ROW) folhas << sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
    }
    QVERIFY(folhas.size() >= 3);
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    bool danificou = false;
    std::optional<Revisao> r;
    try {
      r = RevisaValores(db, ConsultaRevisao(true, QString()), [&] {
        // After the first line a page of the lines further on is lost, as a
        // failing disk loses it; the engine forgets the pages it keeps.
        if (!danificou) {
          QFile f(arquivo);
          if (f.open(QIODevice::ReadWrite) && f.seek(qint64(folhas[folhas.size() / 2] - 1) * 4096)) f.write(QByteArray(4096, '\x7f'));
          sqlite3_db_release_memory(db.handle());
          danificou = true;
        }
        return true;
      });
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::UnrecognizedFormat);
    }
    QVERIFY2(!r, qPrintable(QStringLiteral("%1 revised, %2 counted invalid").arg(r->revisadas).arg(r->invalidas)));
  }

  // The listed lines go into the station's own RelHistVendas with the totals
  // and the period; the printed report holds them all.
  void imprime() {
    LojaVendas loja;
    const Mes m = preencheMes(loja);
    {
      // another station's rows in the shared file stay untouched
      dao::Database r = loja.abre(store::Banco::Relatorios);
      r.Execute(QStringLiteral("INSERT INTO RelHistVendas (Produto) VALUES ('OUTRA ESTAÇÃO')"));
    }
    QTemporaryDir estacao;
    setup::InstalaPastaEstacao(estacao.path());
    store::DefinePastaPrograma(estacao.path());
    store::VerificaVersao();
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.CVisualizar->click();
    f.CImprimir->click();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("ReportPreview")) w->close();

    const QString banco = CaminhoRelatoriosDaEstacao();
    QVERIFY(banco.startsWith(estacao.path()));
    dao::Database r = dao::OpenDatabase(banco);
    dao::Recordset rs = r.OpenRecordset(QStringLiteral("SELECT * FROM RelHistVendas ORDER BY Cod"));
    QCOMPARE(rs.RecordCount(), m.linhas);
    qint64 soma = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      QCOMPARE(rs[QStringLiteral("TB")].toString(), reais(m.bruto));
      QCOMPARE(rs[QStringLiteral("TL")].toString(), reais(m.bruto - m.custo));
      QCOMPARE(rs[QStringLiteral("Dt1")].toDate(), Marco);
      QCOMPARE(rs[QStringLiteral("Dt2")].toDate(), QDate(2025, 3, 31));
      QVERIFY(rs[QStringLiteral("Data")].toDate().month() == 3);
      const QString pago = rs[QStringLiteral("ValPago")].toString();
      QVERIFY(pago.startsWith(QStringLiteral("R$ ")));
      soma += M(pago.mid(3).toUtf8().constData()).units() / 100;
    }
    QCOMPARE(soma, m.bruto);
    QCOMPARE(loja.linhas(store::Banco::Relatorios, QStringLiteral("RelHistVendas")), 1);

    const QString texto = textoDoPdf(store::CaminhoArquivo(store::PastaDados, QStringLiteral("Rpt_HistVendas.rpt")),
                                     banco, estacao.path());
    QVERIFY2(texto.contains(QStringLiteral("LUCRO BRUTO : ") + reais(m.bruto)), qPrintable(texto.right(600)));
    QVERIFY(texto.contains(QStringLiteral("LUCRO LÍQUIDO : ") + reais(m.bruto - m.custo)));
    QVERIFY(texto.contains(QStringLiteral("Data Inicial: 01/03/2025")));
    QVERIFY(texto.contains(QStringLiteral("CAFÉ D'OURO")));
  }

  // The work table gets each line's texts as the report shows them, from
  // whatever form the line was stored in, in the listing's order; a text
  // longer than its column ends in "…", so the paper shows it was cut.
  void copiaParaTabelaDeTrabalho() {
    LojaVendas loja;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      QVERIFY(setup::GuardaLinhasCruas(db, "Vendas (Cod, Data, StData, Qtde, ValUnit, Total, PercDesc, ValDesc, Valor, Pag, Produto)",
                                       {
          "1, '2025-03-10 00:00:00', '10/03/2025', 2, 125000, '10,129', '0', NULL, 270000, 'DINHEIRO', 'CAFÉ D''OURO'",
          "2, '2025-03-09 00:00:00', '9-3-25', NULL, 12.5, 'abc', '33,3333', 9999, -5000, NULL, NULL",
          "3, '2025-03-10 00:00:00', 'xx', 3.5, '7,25', '1.234,5', NULL, 0, 1, 'CARTÃO DE CRÉDITO PARCELADO LONGO', "
          "'NOME DE PRODUTO COMPRIDO QUE PASSA DE CENTO E CINQUENTA LETRAS NOME DE PRODUTO COMPRIDO QUE PASSA DE CENTO "
          "E CINQUENTA LETRAS NOME DE PRODUTO COMPRIDO QUE PASSA'",
          "4, '2025-03-11 00:00:00', NULL, 1000000000000, 9223372036854775807, '', '', 10000, 123456789, '', ''",
          "5, '2025-04-11 00:00:00', '11/04/2025', 1, 10000, '1', '0', 0, 10000, 'FORA', 'FORA DO MÊS'",
                                       }));
    }
    dao::Database estoque = loja.abre(store::Banco::MDBEstoque);
    dao::Database rel = AbreRelatoriosDaEstacao();
    rel.Execute(QStringLiteral("INSERT INTO RelHistVendas (Produto) VALUES ('ANTIGA')"));
    const Consulta c = ConsultaVendas(QStringLiteral("TODOS"), QStringLiteral("TODOS"), Marco, QDate(2025, 3, 31));
    QCOMPARE(PreencheRelHistVendas(estoque, c, rel, QStringLiteral("R$ 1'2"), QStringLiteral("R$ 3"), Marco, QDate()), 4);
    const QStringList linhas = setup::LinhasGuardadas(rel, "RelHistVendas");
    const QStringList esperadas = {
        QStringLiteral("Produto=5:|ValPago=3:R$ -0,50|FormaPag=5:|ValDesc=3:R$ 0,99|Data=3:2025-03-09 00:00:00|ValUnit=3:R$ 12,50|Qtde=5:|Total=3:R$ abc,00|Desconto=3:33,3333|TotalLiq=5:|TotalBruto=5:|Dt1=3:2025-03-01 00:00:00|Dt2=5:|Obs=5:|TB=3:R$ 1'2|TL=3:R$ 3"),
        QStringLiteral("Produto=3:CAFÉ D'OURO|ValPago=3:R$ 27,00|FormaPag=3:DINHEIRO|ValDesc=5:|Data=3:2025-03-10 00:00:00|ValUnit=3:R$ 12,50|Qtde=3:2|Total=3:R$ 10,12|Desconto=3:0|TotalLiq=5:|TotalBruto=5:|Dt1=3:2025-03-01 00:00:00|Dt2=5:|Obs=5:|TB=3:R$ 1'2|TL=3:R$ 3"),
        QStringLiteral("Produto=3:NOME DE PRODUTO COMPRIDO QUE PASSA DE CENTO E CINQUENTA LETRAS NOME DE PRODUTO COMPRIDO QUE PASSA DE CENTO E CINQUENTA LETRAS NOME DE PRODUTO COMPRID…|ValPago=3:R$ 0,00|FormaPag=3:CARTÃO DE CRÉDITO PARCEL…|ValDesc=3:R$ 0,00|Data=5:|ValUnit=3:R$ 7,25|Qtde=3:4|Total=3:R$ 1234,50|Desconto=5:|TotalLiq=5:|TotalBruto=5:|Dt1=3:2025-03-01 00:00:00|Dt2=5:|Obs=5:|TB=3:R$ 1'2|TL=3:R$ 3"),
        QStringLiteral("Produto=3:|ValPago=3:R$ 12345,67|FormaPag=3:|ValDesc=3:R$ 1,00|Data=5:|ValUnit=3:R$ 922337203685477,58|Qtde=3:1000000000000|Total=3:R$ 0,00|Desconto=3:|TotalLiq=5:|TotalBruto=5:|Dt1=3:2025-03-01 00:00:00|Dt2=5:|Obs=5:|TB=3:R$ 1'2|TL=3:R$ 3")};
    QCOMPARE(linhas, esperadas);
  }

  // A cell changed in the grid prints as changed; a line without its
  // discount amount prints the rest of its fields.
  void imprimeCelulaEditada() {
    LojaVendas loja;
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, Data, StData, Qtde, ValUnit, Total, PercDesc, ValDesc, "
                                "Valor, Pag) VALUES ('A', ?, '10/03/2025', 2, ?, '10,129', '0', NULL, ?, 'DINHEIRO')"),
                 {QDate(2025, 3, 10), M("12,5"), M("27")});
    }
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.CVisualizar->click();
    QVERIFY(f.DBGrid1->model()->setData(f.DBGrid1->model()->index(0, 9), QStringLiteral("PIX")));
    f.CImprimir->click();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("ReportPreview")) w->close();
    dao::Database r = dao::OpenDatabase(CaminhoRelatoriosDaEstacao());
    dao::Recordset rs = r.OpenRecordset(QStringLiteral("SELECT * FROM RelHistVendas"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs[QStringLiteral("FormaPag")].toString(), QStringLiteral("PIX"));
    QCOMPARE(rs[QStringLiteral("ValUnit")].toString(), QStringLiteral("R$ 12,50"));
    QCOMPARE(rs[QStringLiteral("Total")].toString(), QStringLiteral("R$ 10,12"));
    QCOMPARE(rs[QStringLiteral("ValPago")].toString(), QStringLiteral("R$ 27,00"));
    QVERIFY(rs[QStringLiteral("ValDesc")].isNull());
    QCOMPARE(rs[QStringLiteral("Qtde")].toString(), QStringLiteral("2"));
    QCOMPARE(rs[QStringLiteral("Data")].toDate(), QDate(2025, 3, 10));
  }

  // A discount percentage shows whole, with every decimal stored, in the
  // grid and on paper; so does the sale day on paper.
  void percentualInteiro() {
    LojaVendas loja;
    const QStringList percentuais{QStringLiteral("78,836"), QStringLiteral("33,3333"), QStringLiteral("105,7672")};
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      for (const QString& p : percentuais)
        db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, Data, StData, Qtde, ValUnit, Total, ComDesc, PercDesc, "
                                  "ValDesc, Valor, Pag) VALUES ('CHINELO', ?, '10/03/2025', 1, ?, '18,9', 1, ?, ?, ?, "
                                  "'DINHEIRO')"),
                   {QDate(2025, 3, 10), M("18,90"), p, M("14,90"), M("4")});
    }
    QTemporaryDir estacao;
    setup::InstalaPastaEstacao(estacao.path());
    store::DefinePastaPrograma(estacao.path());
    store::VerificaVersao();
    FRelVendas& f = forms::Show<FRelVendas>();
    periodo(f, Marco, QDate(2025, 3, 31));
    f.CVisualizar->click();
    QCOMPARE(f.DBGrid1->model()->rowCount(), 3);
    const int coluna = 6;
    QCOMPARE(f.DBGrid1->model()->headerData(coluna, Qt::Horizontal).toString(), QStringLiteral("(%)"));
    // the room a cell leaves its text: the column less a margin each side
    const int margem = f.DBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.DBGrid1) + 1;
    for (int linha = 0; linha < 3; ++linha) {
      const QString texto = f.DBGrid1->CellText(linha, coluna);
      QVERIFY(percentuais.contains(texto));
      QVERIFY2(f.DBGrid1->fontMetrics().horizontalAdvance(texto) <= f.DBGrid1->columnWidth(coluna) - 2 * margem,
               qPrintable(texto));
    }

    f.CImprimir->click();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("ReportPreview")) w->close();
    const QString texto = textoDoPdf(store::CaminhoArquivo(store::PastaDados, QStringLiteral("Rpt_HistVendas.rpt")),
                                     CaminhoRelatoriosDaEstacao(), estacao.path());
    for (const QString& p : percentuais) QVERIFY2(texto.contains(p), qPrintable(p + QStringLiteral("\n") + texto));
    QVERIFY(texto.contains(QStringLiteral("10/03/2025")));  // the sale day, whole too
  }

  // Both report windows fit a 1024x768 screen with every caption whole, the
  // result lines and totals of a busy month included.
  void legendasCabem() {
    LojaVendas loja;
    preencheMes(loja);
    loja.nomes(store::Banco::MDBBusiness, QStringLiteral("CadPacientes"), {QStringLiteral("ANA")});
    FRelVendas& f = forms::Show<FRelVendas>();
    FHistCompra& h = forms::Show<FHistCompra>();
    h.Text2->setText(QStringLiteral("01/01/2025"));
    h.CCarregar1->click();
    h.Label7->setText(QStringLiteral("99999999,99"));
    f.Label5->setText(QStringLiteral("R$ 99999999,99"));
    for (QWidget* w : QList<QWidget*>{&f, &h}) {
      QVERIFY2(w->width() <= 1024 && w->height() <= 768 - 40, qPrintable(w->objectName()));
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().isEmpty())
          QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                   qPrintable(w->objectName() + QLatin1Char('.') + l->objectName()));
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisibleTo(w))
          QVERIFY2(b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) < b->width(),
                   qPrintable(w->objectName() + QLatin1Char('.') + b->objectName()));
    }
  }

  // Two stations printing at once on one data folder: each station's work
  // table holds its own listing, whole, after every print.
  void duasEstacoesImprimem() {
    LojaVendas loja;
    preencheMes(loja);
    QTemporaryDir pastas[2];
    for (QTemporaryDir& p : pastas) {
      setup::InstalaPastaEstacao(p.path());
      store::DefinePastaPrograma(p.path());
      store::VerificaVersao();
    }
    store::DefinePastaPrograma(loja.pasta);
    const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/sales_relatorio_estacao");
    const QStringList produtos = {QStringLiteral("CAMISETA 1"), QStringLiteral("CAMISETA 2")};
    QList<QProcess*> estacoes;
    for (int i = 0; i < 2; ++i) {
      auto* p = new QProcess(this);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(worker, {pastas[i].path(), loja.pasta, produtos[i], QStringLiteral("25")});
      estacoes << p;
    }
    for (QProcess* p : estacoes) {
      QVERIFY(p->waitForFinished(300000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
  }
};

QTEST_MAIN(TstFRelVendas)
#include "tst_frelvendas.moc"
