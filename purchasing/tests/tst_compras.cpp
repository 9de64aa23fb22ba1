/*
 * Drives the purchase window as a user would, against a test shop that is built before each test
 * and dropped after it, and checks what a booking leaves in the stock table and in the purchase
 * log. The helpers at the top select list items, type into boxes and leave them, and switch to
 * another window. The class's private helpers seed suppliers and products and read single columns
 * back. Each test opens the window through abre, walks it from the supplier step to the
 * information step, and books with finaliza. Tests that expect message boxes answer them through a
 * ScriptedDialogs held in a nested scope.
 */
#include <QProcess>
#include <QtTest>

#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "purchasing/Compras.h"
#include "purchasing/FCadForn.h"
#include "purchasing/FCompras.h"
#include "purchasing/Registro.h"
#include "purchasing/tests/Janelas.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "stock/FEstoque2.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using purchasing::FCadForn;
using purchasing::FCompras;
using purchasing::test::ativa;

namespace {

// The text finaliza expects in the box after a successful booking.
const QString MsgFinalizado = QStringLiteral("Finalizado com Sucesso!!!");
// Shown when the chosen supplier has no product in stock; listas expects it with the critical
// icon.
const QString MsgSemProduto =
    QStringLiteral("Não há nenhum produto cadastrado no estoque para o fornecedor selecionado!!!");

// The parse result is dereferenced unchecked, so each literal passed here must be one that
// Money::parse accepts, such as "5,5".
dao::Money M(const char* texto) { return *dao::Money::parse(QString::fromUtf8(texto)); }

// Matches the whole text, and with several matches the first is taken; a missing item fails the
// test and returns before anything is selected.
void escolhe(QListWidget* lista, const QString& texto) {
  const QList<QListWidgetItem*> achados = lista->findItems(texto, Qt::MatchExactly);
  QVERIFY2(!achados.isEmpty(), qPrintable(texto));
  lista->setCurrentItem(achados.first());
}

// Texts in list order, so a comparison also checks the order the window gives them.
QStringList linhas(const QListWidget* lista) {
  QStringList l;
  for (int i = 0; i < lista->count(); ++i) l << lista->item(i)->text();
  return l;
}

// Types into a box and leaves it, as the user does with Tab.
void digita(QLineEdit* caixa, const QString& texto, QWidget* depois) {
  // Focus goes in and out through forms::SetFocus so the box's leave handling runs; that is where
  // the window reformats a price, e.g. "2,999" comes back as "2,99".
  forms::SetFocus(caixa);
  caixa->setText(texto);
  forms::SetFocus(depois);
}

// Another window of the program becomes the active one.
void outraJanela() {
  // One plain Form, created on the first call and kept for the whole run; showing it takes
  // activation away from the purchase window, so the next ativa on that window is a real
  // activation.
  static forms::Form* outra = nullptr;
  if (!outra) outra = new forms::Form;
  outra->Show();
  QCoreApplication::processEvents();
}

}  // namespace

class TstCompras : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;
  std::unique_ptr<ScriptedDialogs> semCaixas;  // a box nobody expects fails the test

  // Each call opens the stock database of the current test shop anew.
  dao::Database estoque() { return loja->abre(store::Banco::MDBEstoque); }

  // Only the name is set; the window's List1 shows the names found in this table.
  void fornecedor(const QString& nome) {
    loja->abre(store::Banco::BD25).Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome) VALUES (?)"), {nome});
  }
  // A product with its stock and supplier columns (Forn, Forn1 .. Forn4).
  void produto(const QString& nome, const dao::Value& qtde, const QStringList& forn = {},
               const QString& codBarras = {}) {
    dao::Database db = estoque();
    // Purchase price 2 and sale price 3 are fixed, which is why a seeded product shows 2,00 and
    // 3,00 and why blank prices leave ValorCompra at 2 after a booking.
    dao::Params v{nome, qtde, codBarras.isEmpty() ? dao::Value() : dao::Value(codBarras), M("2"), M("3")};
    // There are always five supplier values: names past the list's end and empty names become
    // Null, so {{}, {}, {}, {}, "OUTRO"} fills Forn4 only.
    for (int i = 0; i < 5; ++i) v << (i < forn.size() && !forn[i].isEmpty() ? dao::Value(forn[i]) : dao::Value());
    db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Qtde, CodBarras, ValorCompra, Valor, Forn, Forn1, Forn2, "
                              "Forn3, Forn4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               v);
  }
  // A missing product yields the text "<nenhum>", so a comparison fails and shows it instead of
  // reading an empty recordset.
  dao::Value campo(const QString& nome, const QString& coluna) {
    dao::Database db = estoque();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Produto = ?"), {nome});
    return rs.Eof() ? dao::Value(QStringLiteral("<nenhum>")) : rs.value(coluna);
  }
  // Rows of HistCompra in MDBF; the tests expect one more after each successful booking.
  int historicos() { return loja->abre(store::Banco::MDBF).OpenRecordset(QStringLiteral("HistCompra")).RecordCount(); }
  dao::Value ultimoHistorico(const QString& coluna) {
    dao::Database db = loja->abre(store::Banco::MDBF);
    // Descending Cod puts the row of the last booking first.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM HistCompra ORDER BY Cod DESC"));
    return rs.Eof() ? dao::Value(QStringLiteral("<nenhum>")) : rs.value(coluna);
  }

  // Another window is made active first, so ativa reaches the purchase window through a fresh
  // activation. Tests rely on getting the same instance back while it stays loaded, and keep using
  // an earlier reference after calling this again.
  FCompras& abre() {
    outraJanela();
    return ativa(forms::Instance<FCompras>());
  }
  // From the supplier step to the product's information.
  void ateInformacao(FCompras& f, const QString& forn, const QString& prod) {
    escolhe(f.List1, forn);
    f.CPros1->click();
    escolhe(f.List2, prod);
    f.CPros2->click();
    // Frame4 showing marks the information step, the one finaliza books from.
    QVERIFY(f.Frame4->isVisible());
  }
  // The success box is answered with OK; its icon of 0 differs from the int(forms::vbCritical)
  // that refusals carry.
  void finaliza(FCompras& f) {
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, MsgFinalizado);
    f.CFinalizar->click();
    QCOMPARE(caixas.Boxes().first().icon, 0);
  }

 private slots:
  // Runs once before any test; bookings then log the date of setup::MomentoDoTeste and the time
  // 23:59:59, as fornecedorNovoEDuasCompras checks.
  void initTestCase() { setup::ParaORelogio(); }
  // Every test starts from a new shop, and VerificaVersao runs against it before any window opens.
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    store::FormPronto = true;
    semCaixas = std::make_unique<ScriptedDialogs>();
  }
  // semCaixas is released before another ScriptedDialogs is set up for the time DestroyAll runs,
  // and the shop is dropped last, once no window is left.
  void cleanup() {
    semCaixas.reset();
    ScriptedDialogs caixas;
    forms::DestroyAll();
    loja.reset();
  }

  // A supplier registered, then two purchases from it: a product of the
  // stock, and one typed in on the spot.
  void fornecedorNovoEDuasCompras() {
    // ARROZ 5KG belongs to OUTRO through Forn4 only and FEIJÃO through Forn; neither belongs to
    // the new supplier yet.
    produto(QStringLiteral("ARROZ 5KG"), M("10"), {{}, {}, {}, {}, QStringLiteral("OUTRO")});
    produto(QStringLiteral("FEIJÃO"), M("4"), {QStringLiteral("OUTRO")});
    fornecedor(QStringLiteral("OUTRO"));
    {
      // The name is typed in lower case in the register's grid; the supplier list below shows it
      // in capitals.
      FCadForn& c = ativa(forms::Instance<FCadForn>());
      c.CAdicionar->click();
      purchasing::test::digitaNaCelula(c.DBGrid1, 0, FCadForn::ColNome, QStringLiteral("cereais d'oeste"));
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
      c.CSalvar->click();
    }
    const QString forn = QStringLiteral("CEREAIS D'OESTE");
    // the product is linked to the new supplier through its last column
    estoque().Execute(QStringLiteral("UPDATE Estoque SET Forn4 = ? WHERE Produto = 'ARROZ 5KG'"), {forn});

    FCompras& f = abre();
    QCOMPARE(f.Caption(), QStringLiteral("Compras de Mercadorias"));
    QCOMPARE(linhas(f.List1), (QStringList{forn, QStringLiteral("OUTRO"), QStringLiteral("TODOS")}));
    QCOMPARE(f.size(), f.TamanhoDoPasso(FCompras::Passo::Fornecedor));
    QVERIFY(!f.CPros1->isEnabled());
    escolhe(f.List1, forn);
    QVERIFY(f.CPros1->isEnabled());
    f.CPros1->click();
    QCOMPARE(f.size(), f.TamanhoDoPasso(FCompras::Passo::Produto));
    QVERIFY(f.width() > f.TamanhoDoPasso(FCompras::Passo::Fornecedor).width());
    QCOMPARE(linhas(f.List2), QStringList{QStringLiteral("ARROZ 5KG")});
    QVERIFY(!f.CPros1->isEnabled() && f.CAddProd->isEnabled() && f.CListarTodos->isEnabled());
    escolhe(f.List2, QStringLiteral("ARROZ 5KG"));
    f.CPros2->click();
    QCOMPARE(f.size(), f.TamanhoDoPasso(FCompras::Passo::Informacao));
    QVERIFY(f.height() > f.TamanhoDoPasso(FCompras::Passo::Produto).height());
    // Label7 shows the stock before the purchase, and the price boxes show the product's stored
    // prices.
    QCOMPARE(f.Label7->text(), QStringLiteral("10"));
    QCOMPARE(f.Text3->text(), QStringLiteral("2,00"));
    QCOMPARE(f.Text4->text(), QStringLiteral("3,00"));
    QVERIFY(!f.CPros2->isEnabled() && !f.CAddProd->isEnabled() && !f.CListarTodos->isEnabled());
    // The check also passes when nothing has focus yet; otherwise focus must be on the quantity
    // box Text2.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget() : f.Text2, f.Text2);

    f.Text2->setText(QStringLiteral("3"));
    // Extra decimals are cut rather than rounded, so 2,999 becomes 2,99; 5.5 with no comma is read
    // as five and a half and shows 5,50.
    digita(f.Text3, QStringLiteral("2,999"), f.Text4);
    QCOMPARE(f.Text3->text(), QStringLiteral("2,99"));
    digita(f.Text3, QStringLiteral("5.5"), f.Text4);
    QCOMPARE(f.Text3->text(), QStringLiteral("5,50"));
    digita(f.Text4, QStringLiteral("8"), f.Text2);
    QCOMPARE(f.Text4->text(), QStringLiteral("8,00"));
    f.Text5->setText(QStringLiteral("4"));
    f.Text6->setPlainText(QStringLiteral("lote 12"));
    finaliza(f);
    // Stock 10 plus the 3 bought gives 13, and both prices are replaced. Forn takes the supplier
    // while Forn4 keeps it; Text5 goes to QtMinima and Text6 to Obs.
    QCOMPARE(campo("ARROZ 5KG", "Qtde").toMoney(), M("13"));
    QCOMPARE(campo("ARROZ 5KG", "ValorCompra").toMoney(), M("5,5"));
    QCOMPARE(campo("ARROZ 5KG", "Valor").toMoney(), M("8"));
    QCOMPARE(campo("ARROZ 5KG", "Forn").toString(), forn);
    QCOMPARE(campo("ARROZ 5KG", "Forn4").toString(), forn);
    QCOMPARE(campo("ARROZ 5KG", "QtMinima").toInt(), 4);
    QCOMPARE(campo("ARROZ 5KG", "Obs").toString(), QStringLiteral("lote 12"));
    QCOMPARE(historicos(), 1);
    QCOMPARE(ultimoHistorico("Data").toDate(), setup::MomentoDoTeste().date());
    QCOMPARE(ultimoHistorico("Hora").toString(), QStringLiteral("23:59:59"));
    QCOMPARE(ultimoHistorico("Forn").toString(), forn);
    QCOMPARE(ultimoHistorico("Prod").toString(), QStringLiteral("ARROZ 5KG"));
    QCOMPARE(ultimoHistorico("ValorCompra").toMoney(), M("5,5"));
    QCOMPARE(ultimoHistorico("ValorVenda").toMoney(), M("8"));
    // The log keeps the stock before, the amount bought and the stock after (10, 3, 13), and
    // leaves Nome and CodForn Null.
    QCOMPARE(ultimoHistorico("QtAnterior").toInt(), 10);
    QCOMPARE(ultimoHistorico("QtAdquirida").toInt(), 3);
    QCOMPARE(ultimoHistorico("Qtde").toInt(), 13);
    QCOMPARE(ultimoHistorico("Obs").toString(), QStringLiteral("lote 12"));
    QVERIFY(ultimoHistorico("Nome").isNull() && ultimoHistorico("CodForn").isNull());
    // back on the product step, at full size, ready for the next line
    QVERIFY(!f.Frame4->isVisible());
    QVERIFY(f.CPros2->isEnabled() && f.CAddProd->isEnabled() && f.CListarTodos->isEnabled() && f.CPros1->isEnabled());
    QCOMPARE(f.size(), f.TamanhoDoPasso(FCompras::Passo::Informacao));

    // a product typed in: trimmed, in capitals, linked to the supplier
    f.CAddProd->click();
    // Frame3 showing marks the entry for a new product's name.
    QVERIFY(f.Frame3->isVisible());
    {
      // A blank name is refused, and so is a name that matches a stored product once trimmed and
      // in capitals (" feijão " against FEIJÃO); each gets its own box and Frame3 stays open.
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Digite o nome do produto!!!"));
      f.Text1->setText(QStringLiteral("   "));
      f.CProdOk->click();
      caixas.Answer(forms::vbOK, QStringLiteral("Este produto já está cadastrado!!!"));
      f.Text1->setText(QStringLiteral(" feijão "));
      f.CProdOk->click();
    }
    QVERIFY(f.Frame3->isVisible());
    f.Text1->clear();
    // Enter in the name box confirms as CProdOk does. The product is stored trimmed and in
    // capitals, linked through Forn1, and chosen at once, so the information step opens with a
    // stock of 0.
    forms::test::TypeText(f.Text1, QStringLiteral("  farinha d'água \r"));
    QVERIFY(!f.Frame3->isVisible());
    const QString nova = QStringLiteral("FARINHA D'ÁGUA");
    QCOMPARE(campo(nova, "Forn1").toString(), forn);
    QCOMPARE(campo(nova, "Obs").toString(), QStringLiteral("Prod. cadastrado pelo módulo Cadastro de Compras."));
    QCOMPARE(linhas(f.List2), (QStringList{QStringLiteral("ARROZ 5KG"), nova}));
    QVERIFY(f.Frame4->isVisible());
    QCOMPARE(f.Label7->text(), QStringLiteral("0"));
    QCOMPARE(f.Text3->text(), QStringLiteral("0,00"));
    // 2,5 is booked as 2 into the empty stock, since halves go to the even neighbour as in
    // quantidades; the log's Qtde reads 2 as well.
    f.Text2->setText(QStringLiteral("2,5"));
    f.Text3->setText(QStringLiteral("1,99"));
    // A blank sale price leaves this new product with a sale price of 0.
    f.Text4->clear();
    finaliza(f);
    QCOMPARE(campo(nova, "Qtde").toMoney(), M("2"));
    QCOMPARE(campo(nova, "Forn").toString(), forn);  // its first booking writes Forn too
    QCOMPARE(campo(nova, "Valor").toMoney(), M("0"));
    QCOMPARE(ultimoHistorico("QtAdquirida").toInt(), 2);
    QCOMPARE(ultimoHistorico("Qtde").toInt(), 2);
    QCOMPARE(ultimoHistorico("ValorVenda").toMoney(), M("0"));
    QCOMPARE(historicos(), 2);

    // coming back to the window shows the supplier step again
    f.CSair->click();
    QVERIFY(!f.Loaded());
    FCompras& g = abre();
    QCOMPARE(g.size(), g.TamanhoDoPasso(FCompras::Passo::Fornecedor));
    ateInformacao(g, QStringLiteral("TODOS"), QStringLiteral("FEIJÃO"));
    g.Text2->setText(QStringLiteral("1"));
    finaliza(g);
    QCOMPARE(campo("FEIJÃO", "Forn2").toString(), QStringLiteral("TODOS"));
    QCOMPARE(ultimoHistorico("Forn").toString(), QStringLiteral("TODOS"));
  }

  // Stock and log after a booking, with the roundings of whole numbers
  // ("-": Null).
  void quantidades_data() {
    QTest::addColumn<QString>("estoque");
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<QString>("depois");
    QTest::addColumn<int>("anterior");
    QTest::addColumn<int>("adquirida");
    QTest::addColumn<QString>("total");
    QTest::newRow("10 + 3") << "10" << "3" << "13" << 10 << 3 << "13";
    QTest::newRow("nulo + 5") << "-" << "5" << "5" << 0 << 5 << "5";
    QTest::newRow("11 + 2,5") << "11" << "2,5" << "13" << 11 << 2 << "14";
    QTest::newRow("10 + 2.5") << "10" << "2.5" << "12" << 10 << 2 << "12";
    QTest::newRow("10 + 3,5") << "10" << "3,5" << "14" << 10 << 4 << "14";
    QTest::newRow("2,5 mostra 2") << "2,5" << "1" << "3,5" << 2 << 1 << "3";
    QTest::newRow("3,5 mostra 4") << "3,5" << "1" << "4,5" << 4 << 1 << "5";
    QTest::newRow("em branco") << "10" << "" << "10" << 10 << 0 << "-";
    // The log holds whole numbers past 16 bits: 100000 bought over 40000.
    QTest::newRow("acima de 16 bits") << "40000" << "100000" << "140000" << 40000 << 100000 << "140000";
    // A negative quantity works as a correction: 10 - 3 leaves 7.
    QTest::newRow("correção negativa") << "10" << "-3" << "7" << 10 << -3 << "7";
  }
  void quantidades() {
    QFETCH(QString, estoque);
    QFETCH(QString, digitada);
    QFETCH(QString, depois);
    QFETCH(int, anterior);
    QFETCH(int, adquirida);
    QFETCH(QString, total);
    produto(QStringLiteral("SAL"), estoque == "-" ? dao::Value() : dao::Value(*dao::Money::parse(estoque)));
    fornecedor(QStringLiteral("F"));
    FCompras& f = abre();
    ateInformacao(f, QStringLiteral("TODOS"), QStringLiteral("SAL"));
    QCOMPARE(f.Label7->text(), QString::number(anterior));
    f.Text2->setText(digitada);
    // Blank price boxes keep the product's seeded prices, while the log records a purchase price
    // of 0.
    f.Text3->clear();
    f.Text4->clear();
    finaliza(f);
    QCOMPARE(campo("SAL", "Qtde").toMoney(), *dao::Money::parse(depois));
    QCOMPARE(campo("SAL", "ValorCompra").toMoney(), M("2"));  // blank prices keep the product's
    QCOMPARE(ultimoHistorico("QtAnterior").toInt(), qint64(anterior));
    QCOMPARE(ultimoHistorico("QtAdquirida").toInt(), qint64(adquirida));
    if (total == "-") QVERIFY(ultimoHistorico("Qtde").isNull());
    else QCOMPARE(ultimoHistorico("Qtde").toInt(), total.toLongLong());
    QCOMPARE(ultimoHistorico("ValorCompra").toMoney(), M("0"));
  }

  // Leaving a price box cuts further decimals of what was typed, never
  // rounding them.
  void precoCortado_data() {
    // When a comma is present, points are thousands separators, so 1.234,56789 is cut to 1234,56.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("cinco decimais") << "2,99999" << "2,99";
    QTest::newRow("milhares") << "1.234,56789" << "1234,56";
    QTest::newRow("menos de um centavo") << "0,0099999" << "0,00";
  }
  void precoCortado() {
    QFETCH(QString, digitado);
    QFETCH(QString, mostrado);
    produto(QStringLiteral("SAL"), M("10"));
    fornecedor(QStringLiteral("F"));
    FCompras& f = abre();
    ateInformacao(f, QStringLiteral("TODOS"), QStringLiteral("SAL"));
    // The same text goes into both price boxes and leaving each one runs the cut; the purchase
    // price stored is the cut value, not the text that was typed.
    digita(f.Text3, digitado, f.Text4);
    digita(f.Text4, digitado, f.Text2);
    QCOMPARE(f.Text3->text(), mostrado);
    QCOMPARE(f.Text4->text(), mostrado);
    f.Text2->setText(QStringLiteral("1"));
    finaliza(f);
    QCOMPARE(campo("SAL", "ValorCompra").toMoney(), *dao::Money::parse(mostrado));
  }

  // A new product's name is stored in capitals, every letter, accented ones
  // included, one character for one and in one Unicode form; a name already
  // stored in any such form is refused and no second product made.
  void produtoNovoEmMaiusculas_data() {
    // µ, ſ and ς stay as typed, while ÿ and œ gain their capitals and signs such as ÷ are kept.
    QTest::addColumn<QString>("existente");  // stored before; "" none
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");    // "" refused
    QTest::newRow("à e ü") << "" << "pão à moda über" << "PÃO À MODA ÜBER";
    QTest::newRow("sinais ficam") << "" << "pizza 1÷2 ÿ œ" << "PIZZA 1÷2 Ÿ Œ";
    QTest::newRow("µ, ſ e ς ficam") << "" << "vitamina d 50µg ſ ς" << "VITAMINA D 50µG ſ ς";
    // The combining acute is composed, so CAFÉ is stored with a single É and the spaces around it
    // go.
    QTest::newRow("acento combinado") << "" << QString::fromUtf8(" cafe\u0301 ") << "CAFÉ";
    QTest::newRow("existe em maiúsculas de grade") << "PÃO à MODA üBER" << "pão à moda über" << "";
    QTest::newRow("existe com acento composto") << "CAFÉ" << QString::fromUtf8("cafe\u0301") << "";
    QTest::newRow("existe com acento à parte, de antes") << QString::fromUtf8("CAFE\u0301") << "café" << "";
  }
  void produtoNovoEmMaiusculas() {
    QFETCH(QString, existente);
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    if (!existente.isEmpty()) produto(existente, M("1"));
    // A name in another Unicode form than windows store was left by an
    // earlier build: the upgrade runs over it first.
    if (existente != existente.normalized(QString::NormalizationForm_C)) {
      // Marks the shop one revision before store::RevisaoNomesNfc, so VerificaVersao runs that
      // upgrade over the decomposed name; its versaoGravada must come back set.
      loja->marcaRevisao(store::RevisaoNomesNfc - 1);
      QVERIFY(store::VerificaVersao().versaoGravada);
    }
    produto(QStringLiteral("SAL"), M("1"), {QStringLiteral("F")});
    fornecedor(QStringLiteral("F"));
    // The count is taken before the attempt: a refusal must leave it unchanged, and a success must
    // raise it by exactly one.
    const int produtos = estoque().OpenRecordset(QStringLiteral("Estoque")).RecordCount();
    FCompras& f = abre();
    escolhe(f.List1, QStringLiteral("F"));
    f.CPros1->click();
    f.CAddProd->click();
    {
      ScriptedDialogs caixas;
      if (gravado.isEmpty()) caixas.Answer(forms::vbOK, QStringLiteral("Este produto já está cadastrado!!!"));
      f.Text1->setText(digitado);
      f.CProdOk->click();
    }
    dao::Database db = estoque();
    if (gravado.isEmpty()) {
      QVERIFY(f.Frame3->isVisible());
      QCOMPARE(db.OpenRecordset(QStringLiteral("Estoque")).RecordCount(), produtos);
      return;
    }
    QCOMPARE(db.OpenRecordset(QStringLiteral("Estoque")).RecordCount(), produtos + 1);
    // The newest row by Cod is the one just inserted, and it is also left chosen in List2.
    QCOMPARE(db.OpenRecordset(QStringLiteral("SELECT Produto FROM Estoque ORDER BY Cod DESC")).value(0).toString(),
             gravado);
    QCOMPARE(f.List2->currentItem()->text(), gravado);
  }

  // A bad quantity, price or minimum is refused before anything is written.
  void recusados_data() {
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("compra");
    QTest::addColumn<QString>("venda");
    QTest::addColumn<QString>("minima");
    QTest::addColumn<QString>("mensagem");
    const QString qtd = QStringLiteral("Quantidade adquirida inválida!!!");
    QTest::newRow("letras") << "dez" << "1" << "2" << "" << qtd;
    QTest::newRow("acima de 32 bits") << "3000000000" << "1" << "2" << "" << qtd;
    // A quantity of 3000000000 passes 32 bits on its own, and 2147483647 passes 32 bits only once
    // added to the stock of 10; a minimum of 40000 is refused as well.
    QTest::newRow("total acima de 32 bits") << "2147483647" << "1" << "2" << "" << qtd;
    QTest::newRow("compra em letras") << "1" << "abc" << "2" << ""
                                      << QStringLiteral("Valor unitário pago ao fornecedor inválido!!!");
    QTest::newRow("venda negativa") << "1" << "1" << "-2" << ""
                                    << QStringLiteral("Valor unitário para venda inválido!!!");
    QTest::newRow("minima grande") << "1" << "1" << "2" << "40000" << QStringLiteral("Quantidade mínima inválida!!!");
  }
  void recusados() {
    QFETCH(QString, quantidade);
    QFETCH(QString, compra);
    QFETCH(QString, venda);
    QFETCH(QString, minima);
    QFETCH(QString, mensagem);
    produto(QStringLiteral("SAL"), M("10"));
    fornecedor(QStringLiteral("F"));
    FCompras& f = abre();
    ateInformacao(f, QStringLiteral("TODOS"), QStringLiteral("SAL"));
    f.Text2->setText(quantidade);
    f.Text3->setText(compra);
    f.Text4->setText(venda);
    f.Text5->setText(minima);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, mensagem);
      f.CFinalizar->click();
      // Every refusal carries the critical icon and writes nothing, as the checks below show.
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(campo("SAL", "Qtde").toMoney(), M("10"));
    QCOMPARE(campo("SAL", "ValorCompra").toMoney(), M("2"));
    QVERIFY(campo("SAL", "Forn").isNull());
    QCOMPARE(historicos(), 0);
    QVERIFY(f.Frame4->isVisible());  // the user corrects and books again
    f.Text2->setText(QStringLiteral("1"));
    f.Text3->setText(QStringLiteral("1"));
    f.Text4->setText(QStringLiteral("2"));
    f.Text5->setText(QStringLiteral("3"));
    finaliza(f);
    QCOMPARE(campo("SAL", "Qtde").toMoney(), M("11"));
  }

  // Only the product chosen, found by name, is ever opened or changed.
  void semProdutoNadaMuda() {
    produto(QStringLiteral("AÇÚCAR"), M("7"));
    produto(QStringLiteral("CAFÉ"), M("5"));
    fornecedor(QStringLiteral("F"));
    FCompras& f = abre();
    escolhe(f.List1, QStringLiteral("TODOS"));
    f.CPros1->click();
    {
      ScriptedDialogs caixas;  // nothing chosen in the list
      caixas.Answer(forms::vbOK, QStringLiteral("Selecione um produto na lista!!!"));
      f.CPros2->click();
    }
    QVERIFY(!f.Frame4->isVisible() && f.CPros2->isEnabled());
    escolhe(f.List2, QStringLiteral("CAFÉ"));
    f.CPros2->click();
    f.Text2->setText(QStringLiteral("4"));
    // renamed at another station meanwhile
    estoque().Execute(QStringLiteral("UPDATE Estoque SET Produto = 'CAFÉ MOÍDO' WHERE Produto = 'CAFÉ'"));
    {
      ScriptedDialogs caixas;
      // Answer takes only part of the box's text; the box names the product that can no longer be
      // found.
      caixas.Answer(forms::vbOK, QStringLiteral("não foi encontrado"));
      f.CFinalizar->click();
    }
    // The booking looks the product up by the name chosen, so neither the renamed product nor any
    // other gains the 4 units, and nothing is logged.
    QCOMPARE(campo("AÇÚCAR", "Qtde").toMoney(), M("7"));
    QCOMPARE(campo("CAFÉ MOÍDO", "Qtde").toMoney(), M("5"));
    QCOMPARE(historicos(), 0);
  }

  // The supplier chosen is deleted or renamed at another station before the
  // purchase is booked: the booking names it and stores nothing, neither
  // the log's row nor the product's stock, prices or supplier column.
  void fornecedorSumiuNadaGrava_data() {
    QTest::addColumn<QString>("outraEstacao");
    QTest::newRow("excluído") << "DELETE FROM CadFornecedor WHERE Nome = 'DISTRIBUIDORA'";
    QTest::newRow("renomeado") << "UPDATE CadFornecedor SET Nome = 'DISTRIBUIDORA NOVA' WHERE Nome = 'DISTRIBUIDORA'";
  }
  void fornecedorSumiuNadaGrava() {
    QFETCH(QString, outraEstacao);
    produto(QStringLiteral("CAFÉ"), M("5"), {QStringLiteral("DISTRIBUIDORA")});
    fornecedor(QStringLiteral("DISTRIBUIDORA"));
    fornecedor(QStringLiteral("OUTRO"));
    FCompras& f = abre();
    ateInformacao(f, QStringLiteral("DISTRIBUIDORA"), QStringLiteral("CAFÉ"));
    f.Text2->setText(QStringLiteral("4"));
    f.Text3->setText(QStringLiteral("9,00"));
    // The change runs on BD25 between choosing and booking, as another station would make it.
    loja->abre(store::Banco::BD25).Execute(outraEstacao);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("O fornecedor \"DISTRIBUIDORA\" não foi encontrado no cadastro!!!"));
      f.CFinalizar->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(historicos(), 0);
    QCOMPARE(campo("CAFÉ", "Qtde").toMoney(), M("5"));
    QCOMPARE(campo("CAFÉ", "ValorCompra").toMoney(), M("2"));
    QVERIFY(campo("CAFÉ", "Forn2").isNull());
    // Under "TODOS", which no station deletes, the purchase is booked.
    FCompras& g = abre();
    ateInformacao(g, QStringLiteral("TODOS"), QStringLiteral("CAFÉ"));
    g.Text2->setText(QStringLiteral("4"));
    finaliza(g);
    QCOMPARE(campo("CAFÉ", "Qtde").toMoney(), M("9"));
    QCOMPARE(historicos(), 1);
  }

  // Coming back to the window in the middle of a purchase shows the
  // supplier step with nothing chosen: "Prosseguir" lists every product,
  // and a booking without a supplier is refused.
  void semFornecedorEscolhido() {
    produto(QStringLiteral("MEL"), M("3"), {QStringLiteral("F")});
    fornecedor(QStringLiteral("F"));
    FCompras& f = abre();
    ateInformacao(f, QStringLiteral("F"), QStringLiteral("MEL"));
    f.Text2->setText(QStringLiteral("1"));
    finaliza(f);
    // The result is dropped because it is the same window as f, now activated again.
    abre();
    QCOMPARE(f.size(), f.TamanhoDoPasso(FCompras::Passo::Fornecedor));
    QVERIFY(f.List1->selectedItems().isEmpty() && f.CPros1->isEnabled());
    f.CPros1->click();
    QCOMPARE(f.size(), f.TamanhoDoPasso(FCompras::Passo::Produto));
    escolhe(f.List2, QStringLiteral("MEL"));
    f.CPros2->click();
    // 3 seeded plus the 1 booked before gives 4.
    QCOMPARE(f.Label7->text(), QStringLiteral("4"));
    f.Text2->setText(QStringLiteral("5"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Selecione o fornecedor na lista!!!"));
      f.CFinalizar->click();
    }
    // Without a supplier the booking is refused, so the stock stays at 4 and the log keeps its
    // single row.
    QCOMPARE(campo("MEL", "Qtde").toMoney(), M("4"));
    QCOMPARE(historicos(), 1);
  }

  // The supplier columns a booking fills.
  void colunasDoFornecedor() {
    produto(QStringLiteral("A"), M("1"), {QStringLiteral("F")});
    // B's supplier columns hold X, Y, Z and W, with Forn1 empty, so B is not listed under F until
    // it has been booked.
    produto(QStringLiteral("B"), M("1"), {QStringLiteral("X"), {}, QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("W")});
    fornecedor(QStringLiteral("F"));
    FCompras& f = abre();
    // A is booked once and B twice; each pass books 1 unit under F and activates the window again,
    // which puts it back at the supplier step.
    for (const char* p : {"A", "B", "B"}) {
      escolhe(f.List1, QStringLiteral("F"));
      f.CPros1->click();
      f.CListarTodos->click();  // B is not F's until its first booking
      escolhe(f.List2, QString::fromLatin1(p));
      f.CPros2->click();
      f.Text2->setText(QStringLiteral("1"));
      finaliza(f);
      abre();
    }
    escolhe(f.List1, QStringLiteral("F"));
    f.CPros1->click();
    // After the bookings B is listed under F too. A keeps F in Forn and has gained it in Forn2;
    // B's booking put F into Forn4 and left X in Forn.
    QCOMPARE(linhas(f.List2), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(campo("A", "Forn").toString(), QStringLiteral("F"));
    QCOMPARE(campo("A", "Forn2").toString(), QStringLiteral("F"));
    QCOMPARE(campo("B", "Forn4").toString(), QStringLiteral("F"));
    QCOMPARE(campo("B", "Forn").toString(), QStringLiteral("X"));
  }

  // What the two lists show.
  void listas() {
    fornecedor(QStringLiteral("BETA"));
    fornecedor(QStringLiteral("ALFA"));
    // The Forn4 name is in lower case yet the product is listed under ALFA, so names in supplier
    // columns are matched without regard to case.
    produto(QStringLiteral("SÓ NA QUARTA"), M("1"), {{}, {}, {}, {}, QStringLiteral("alfa")});
    produto(QStringLiteral("DE NINGUÉM"), M("1"));
    FCompras& f = abre();
    QCOMPARE(linhas(f.List1), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("TODOS")}));
    // "Prosseguir" before choosing: every product
    escolhe(f.List1, QStringLiteral("ALFA"));
    f.CPros1->click();
    QCOMPARE(linhas(f.List2), QStringList{QStringLiteral("SÓ NA QUARTA")});
    // CListarTodos lists every product in name order, including one that has no supplier.
    f.CListarTodos->click();
    QCOMPARE(linhas(f.List2), (QStringList{QStringLiteral("DE NINGUÉM"), QStringLiteral("SÓ NA QUARTA")}));
    // a supplier with nothing in stock
    abre();
    escolhe(f.List1, QStringLiteral("BETA"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgSemProduto);
      f.CPros1->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    // After the refusal no product can be chosen; only adding one is offered, and CAddProd carries
    // a style sheet mark until it is clicked.
    QVERIFY(!f.CPros2->isEnabled());
    QVERIFY(f.CAddProd->styleSheet().contains(QStringLiteral("192, 255, 255")));
    f.CAddProd->click();
    QVERIFY(f.CAddProd->styleSheet().isEmpty() && f.CPros2->isEnabled());
    // COkCanc closes the new-product entry and hides Frame3.
    f.COkCanc->click();
    QVERIFY(!f.Frame3->isVisible());
  }

  // With no supplier registered every activation offers the register.
  void semFornecedores() {
    {
      ScriptedDialogs caixas;
      // The question comes with Yes and No buttons; No leaves the window open with an empty
      // supplier list.
      caixas.Answer(forms::vbNo, QStringLiteral("Não há nenhum fornecedor cadastrado. Deseja cadastrá-los agora?"));
      FCompras& f = abre();
      QCOMPARE(caixas.Boxes().first().buttons, int(forms::vbYesNo));
      QCOMPARE(f.List1->count(), 0);
    }
    ScriptedDialogs caixas;
    // Yes opens the supplier register over the purchase window.
    caixas.Answer(forms::vbYes, QStringLiteral("Deseja cadastrá-los agora?"));
    abre();
    QVERIFY(forms::IsLoaded<FCadForn>() && forms::Instance<FCadForn>().isVisible());
    // back from the register, still without suppliers, and after it closed
    ativa(forms::Instance<FCompras>());
    forms::Instance<FCadForn>().CSair->click();
    caixas.Answer(forms::vbNo, QStringLiteral("Deseja cadastrá-los agora?"));
    abre();
  }

  // The main window's entries and the stock grid reach the window by name.
  void abertaPeloEstoque() {
    // The names must be registered first, since the stock window reaches the purchase window only
    // through its name.
    purchasing::RegistraJanelas();
    fornecedor(QStringLiteral("F"));
    QVERIFY(forms::IsRegistered(QStringLiteral("FCompras")) && forms::IsRegistered(QStringLiteral("FCadForn")));
    stock::FEstoque2& e = forms::Show<stock::FEstoque2>();
    e.CRep->click();
    // The stock window asks for store::SenhaPadrao; once it is accepted the stock window unloads
    // and the purchase window shows.
    e.Text2->setText(store::SenhaPadrao());
    e.COk->click();
    QVERIFY(!forms::IsLoaded<stock::FEstoque2>());
    FCompras& f = forms::Instance<FCompras>();
    QVERIFY(f.isVisible());
    QCOMPARE(linhas(f.List1), (QStringList{QStringLiteral("F"), QStringLiteral("TODOS")}));
  }

  // A purchase booked while a sales counter on another process sells the
  // same product: every unit counts.
  void compraEnquantoOutraEstacaoVende() {
    // Both products carry bar codes for the selling process. PÃO has no supplier and is never
    // booked, so its count shows the sales alone.
    produto(QStringLiteral("LEITE"), M("1000"), {QStringLiteral("F")}, QStringLiteral("789001"));
    produto(QStringLiteral("PÃO"), M("1000"), {}, QStringLiteral("789002"));
    fornecedor(QStringLiteral("F"));
    const int vendas = 200;
    QProcess outra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process runs without a display, on Qt's offscreen platform.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    outra.setProcessEnvironment(env);
    // The selling program is given the shop's folder, the two bar codes and the number of sales.
    outra.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../sales/sales_venda_estacao"),
                {loja->pasta, QStringLiteral("789001"), QStringLiteral("789002"), QString::number(vendas)});
    QVERIFY(outra.waitForStarted());
    // book from the first sale on, until the counter is done
    auto vendidas = [this] { return loja->abre(store::Banco::MDBF).OpenRecordset(QStringLiteral("CodVenda")).RecordCount(); };
    QElapsedTimer relogio;
    relogio.start();
    while (vendidas() == 0 && relogio.elapsed() < 60000) QTest::qWait(20);
    QVERIFY(vendidas() > 0);
    FCompras& f = abre();
    int compras = 0;
    int durante = 0;  // booked while the counter was still selling
    // Keeps booking 2 units of LEITE while the counter runs, and at least three times in all;
    // durante shows that at least one booking overlapped the sales.
    while (outra.state() != QProcess::NotRunning || compras < 3) {
      ateInformacao(f, QStringLiteral("F"), QStringLiteral("LEITE"));
      f.Text2->setText(QStringLiteral("2"));
      finaliza(f);
      ++compras;
      if (outra.state() != QProcess::NotRunning) ++durante;
      // Sair followed by Show starts the window again at the supplier step for the next pass.
      f.CSair->click();
      f.Show();
    }
    QCOMPARE(outra.exitStatus(), QProcess::NormalExit);
    QVERIFY2(outra.exitCode() == 0, outra.readAllStandardError().constData());
    QVERIFY2(durante >= 1, "the counter finished before the first booking");
    QCOMPARE(vendidas(), vendas);
    // Each booking adds 2 and each sale takes 1: with 200 sales and, say, 5 bookings, LEITE ends
    // at 1000 - 200 + 10 = 810 and PÃO at 800, so any unit lost on either side shows here.
    QCOMPARE(campo("LEITE", "Qtde").toMoney(), dao::Money::fromInt(1000 - vendas + 2 * compras));
    QCOMPARE(campo("PÃO", "Qtde").toMoney(), dao::Money::fromInt(1000 - vendas));
    QCOMPARE(historicos(), compras);
  }

  // Runs the checks of confereNaTela at the supplier, new-product and information steps with long
  // names, and saves a picture of each step when BALCORA_IMAGENS is set.
  void naTela() {
    fornecedor(QStringLiteral("DISTRIBUIDORA DE ALIMENTOS BOA VISTA LTDA"));
    produto(QStringLiteral("ARROZ TIPO 1 PACOTE 5 KG"), M("12"), {QStringLiteral("DISTRIBUIDORA DE ALIMENTOS BOA VISTA LTDA")});
    FCompras& f = abre();
    const QString pasta = qEnvironmentVariable("BALCORA_IMAGENS");
    auto foto = [&](const char* passo) {
      if (!pasta.isEmpty()) f.grab().save(QStringLiteral("%1/FCompras-%2.png").arg(pasta, QLatin1String(passo)));
    };
    purchasing::test::confereNaTela({&f});
    foto("fornecedor");
    escolhe(f.List1, QStringLiteral("DISTRIBUIDORA DE ALIMENTOS BOA VISTA LTDA"));
    f.CPros1->click();
    // The new-product entry is checked as a step of its own and then closed before the walk goes
    // on to the information step.
    f.CAddProd->click();
    purchasing::test::confereNaTela({&f});
    foto("novo");
    f.COkCanc->click();
    ateInformacao(f, QStringLiteral("DISTRIBUIDORA DE ALIMENTOS BOA VISTA LTDA"), QStringLiteral("ARROZ TIPO 1 PACOTE 5 KG"));
    purchasing::test::confereNaTela({&f});
    foto("informacao");
  }
};

// QTEST_MAIN supplies main and runs every private slot of TstCompras, calling init and cleanup
// around each one.
QTEST_MAIN(TstCompras)
#include "tst_compras.moc"
