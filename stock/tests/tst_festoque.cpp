/*
 * Tests the FEstoque stock window by driving its buttons and boxes the way a clerk would, then
 * checking both the grid and the stored rows. Each test gets a fresh shop from init and loses it
 * in cleanup, after every window has been destroyed. Helpers insert rows straight into Estoque and
 * read them back by Cod or by name. ScriptedDialogs objects answer the message boxes raised inside
 * their scope. One test starts two station processes that work on the same shop at once.
 */
#include <QProcess>
#include <QtTest>

#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Backend.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "stock/FEstoque.h"
#include "stock/Registro.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using stock::FEstoque;

namespace {

// The title expected on the boxes raised by the window's own input checks.
const QString Titulo = QStringLiteral("Software Malverin");
// The refusal shown for a bad count, trailing space included.
const QString MsgInvalido = QStringLiteral("Este valor é inválido!!! ");

// Parses comma-decimal text such as "12,5". The parse result is dereferenced directly, so only
// well-formed literals may be passed.
dao::Money M(const char* texto) { return *dao::Money::parse(QString::fromUtf8(texto)); }

}  // namespace

class TstFEstoque : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  dao::Database estoque() { return loja->abre(store::Banco::MDBEstoque); }

  qint64 insere(const QString& nome, const dao::Value& qtde, const dao::Value& valor = {},
                const dao::Value& codBarras = {}) {
    dao::Database db = estoque();
    // Only name, quantity, price and barcode vary. The other columns are fixed: QtMinima 2, Forn
    // ACME, NumSerie S1, Localizacao A1, ES and ESQt 0, and Obs "frágil". ValorCompra is 1 when a
    // price is given and null when not, so ARROZ at 12,5 shows a purchase value of R$ 1,00.
    db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Qtde, Valor, ValorCompra, CodBarras, QtMinima, Forn, "
                              "NumSerie, Localizacao, ES, ESQt, Obs) VALUES (?, ?, ?, ?, ?, 2, 'ACME', 'S1', 'A1', 0, "
                              "0, 'frágil')"),
               {nome, qtde, valor, valor.isNull() ? dao::Value() : dao::Value(M("1")), codBarras});
    // Takes the highest Cod as the row just inserted.
    return db.OpenRecordset(QStringLiteral("SELECT Cod FROM Estoque ORDER BY Cod DESC")).value(0).toInt();
  }
  dao::Value lido(qint64 cod, const QString& campo) {
    dao::Database db = estoque();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Cod = ?"), {cod});
    // A vanished row reads as "<apagado>" rather than null, so a toString comparison shows the
    // deletion.
    return rs.Eof() ? dao::Value(QStringLiteral("<apagado>")) : rs.value(campo);
  }
  qint64 codDe(const QString& nome) {
    dao::Database db = estoque();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Produto = ?"), {nome});
    // Returns 0 when no row has the name. With namesakes it returns whichever row the query yields
    // first.
    return rs.Eof() ? 0 : rs.value(QStringLiteral("Cod")).toInt();
  }
  int contaLinhas(const QString& tabela) { return estoque().OpenRecordset(tabela).RecordCount(); }
  // The archived states, oldest first: "name qtde es esqt".
  QStringList historico() {
    QStringList out;
    dao::Database db = estoque();
    // Opens the history table by name and relies on its own row order being oldest first.
    for (dao::Recordset rs = db.OpenRecordset(QStringLiteral("EstoqueHist")); !rs.Eof(); rs.MoveNext())
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(rs.value(QStringLiteral("Produto")).toString(), rs.value(QStringLiteral("Qtde")).toString(),
                      rs.value(QStringLiteral("ES")).toString(), rs.value(QStringLiteral("ESQt")).toString());
    return out;
  }

  // Row 0 is the header, so the search starts at 1. It returns -1 when the name is absent, and the
  // first match wins.
  static int linhaDe(FEstoque& f, const QString& nome) {
    for (int r = 1; r < f.MS1->Rows(); ++r)
      if (f.MS1->TextMatrix(r, FEstoque::ColProduto) == nome) return r;
    return -1;
  }
  static void escolhe(FEstoque& f, const QString& nome) {
    const int r = linhaDe(f, nome);
    // On failure QVERIFY returns from this helper only. The test is marked failed, but its caller
    // goes on.
    QVERIFY2(r > 0, qPrintable(nome));
    f.MS1->setCurrentCell(r, FEstoque::ColProduto);
  }
  // Types into a box as the user does, then leaves it for `proxima`.
  static void digita(QLineEdit* box, const QString& texto, QWidget* proxima) {
    forms::SetFocus(box);
    box->selectAll();
    forms::test::TypeText(box, texto);
    // Moving focus away is what fires the box's leave-time work, such as uppercasing the name or
    // formatting prices. That is why every typed value is followed by a move.
    forms::SetFocus(proxima);
  }
  // Opens the movement panel on `nome`, picks the kind and types the count.
  static void movimento(FEstoque& f, const QString& nome, bool entrada, const QString& qtde) {
    escolhe(f, nome);
    f.CAlterar->click();
    QVERIFY(f.Frame3->isVisible());
    QVERIFY(f.ModoMovimento);
    (entrada ? f.Option1 : f.Option2)->click();
    // setText sends no keys, so nothing is stored until the caller clicks Ok or types Enter.
    f.Text3->setText(qtde);
  }

 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void init() {
    // A fresh shop for each test. The currency symbol is set because grid and panel texts are
    // compared with "R$".
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    store::SimboloMoeda = QStringLiteral("R$");
  }
  void cleanup() {
    // Windows go first and the shop after them.
    forms::DestroyAll();
    loja.reset();
  }

  void menuOpensTheWindowByName() {
    stock::RegistraJanelas();
    QVERIFY(forms::IsRegistered(QStringLiteral("FEstoque")));
    QVERIFY(forms::OpenRegistered(QStringLiteral("FEstoque")));
    QVERIFY(forms::IsLoaded<FEstoque>());
    FEstoque& f = forms::Instance<FEstoque>();
    QCOMPARE(f.Caption(), QStringLiteral("Controle de Estoque"));
    QVERIFY(f.CHistorico->isHidden());
    QVERIFY(f.Frame3->isHidden());
  }

  // A new product, an entry, an exit refused above the stock and one of the
  // whole stock, and a view, run twice in a row on one window instance.
  void theDayOfAClerkTwice() {
    // Inserted once before the loop, so the second pass sees what the first one changed on it.
    insere(QStringLiteral("ARROZ"), M("10"), M("12,5"), QStringLiteral("789"));
    for (int vez = 0; vez < 2; ++vez) {
      const QString nome = vez == 0 ? QStringLiteral("FEIJÃO D'ÁGUA") : QStringLiteral("SAL D'ÁGUA");
      FEstoque& f = forms::Show<FEstoque>();
      QCOMPARE(f.MS1->TextMatrix(0, FEstoque::ColProduto), QStringLiteral("Produto"));
      QCOMPARE(f.MS1->TextMatrix(0, FEstoque::ColValor), QStringLiteral("Valor Venda"));
      const int produtos = contaLinhas(QStringLiteral("Estoque"));
      // One header row plus one row per stored product.
      QCOMPARE(f.MS1->Rows(), produtos + 1);
      QCOMPARE(f.LinhasGrade, produtos + 1);
      const int arroz = linhaDe(f, QStringLiteral("ARROZ"));
      // the first pass changes the price to 14
      const QString preco = vez == 0 ? QStringLiteral("R$ 12,50") : QStringLiteral("R$ 14,00");
      QCOMPARE(f.MS1->TextMatrix(arroz, FEstoque::ColValor), preco);
      QCOMPARE(f.MS1->TextMatrix(arroz, FEstoque::ColValorCompra), QStringLiteral("R$ 1,00"));
      // The number column holds the row's own index.
      QCOMPARE(f.MS1->TextMatrix(arroz, FEstoque::ColNumero), QString::number(arroz));

      // -- a new product: a numbered row, the clock, the input rules
      f.CNovo->click();
      QVERIFY(f.ModoNovo);
      QCOMPARE(f.MS1->Rows(), produtos + 2);
      // The new product's row is appended at the end and numbered after the last product.
      QCOMPARE(f.MS1->TextMatrix(produtos + 1, 0), QString::number(produtos + 1));
      QVERIFY(!f.MS1->isEnabled() && !f.Frame2->isEnabled() && f.Timer1->isActive());
      QVERIFY(f.Text3->isHidden() && f.Option1->isHidden());
      QCOMPARE(f.Label2->text(), QStringLiteral("31/12/2024"));
      // Lowercase with trailing spaces in, uppercase and trimmed out once focus leaves.
      digita(f.Text1, nome.toLower() + QStringLiteral("  "), f.Text2);
      QCOMPARE(f.Text1->text(), nome);
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, QStringLiteral("Caractere inválido!!!"));
        // The letter is refused with a box and the digit typed before it is kept.
        digita(f.Text2, QStringLiteral("5x"), f.Text4);
        QCOMPARE(caixas.Boxes().first().title, Titulo);
        QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
      }
      QCOMPARE(f.Text2->text(), QStringLiteral("5"));
      forms::SetFocus(f.Text4);
      forms::test::TypeText(f.Text4, QStringLiteral("12.5"));
      // The dot becomes a comma as it is typed, before the box is left.
      QCOMPARE(f.Text4->text(), QStringLiteral("12,5"));
      digita(f.Text6, QStringLiteral("10"), f.Text9);
      QCOMPARE(f.Text4->text(), QStringLiteral("12,50"));
      // Leaving the cost box formats the sale price to two decimals and fills Text8 with sale
      // minus cost: 12,50 - 10,00 = 2,50.
      QCOMPARE(f.Text8->text(), QStringLiteral("2,50"));
      digita(f.Text9, QStringLiteral(" casa bahia"), f.Text7);
      QCOMPARE(f.Text9->text(), QStringLiteral("CASA BAHIA"));
      f.COk2->click();
      QVERIFY(f.Frame3->isHidden() && f.MS1->isEnabled() && f.Frame2->isEnabled() && !f.Timer1->isActive());
      QVERIFY(!f.ModoNovo);
      const qint64 cod = codDe(nome);
      QVERIFY(cod > 0);
      QCOMPARE(lido(cod, "Qtde").toMoney(), M("5"));
      QCOMPARE(lido(cod, "Valor").toMoney(), M("12,5"));
      QCOMPARE(lido(cod, "ValorCompra").toMoney(), M("10"));
      // Nothing was typed for minimum quantity or movement kind, so both are stored as 0.
      QCOMPARE(lido(cod, "QtMinima").toInt(), 0);
      QCOMPARE(lido(cod, "ES").toInt(), 0);
      QCOMPARE(lido(cod, "Forn").toString(), QStringLiteral("CASA BAHIA"));
      QCOMPARE(lido(cod, "Data").toDate(), setup::MomentoDoTeste().date());
      QVERIFY(linhaDe(f, nome) > 0);  // in its place by name

      // the same name again is refused and the panel stays
      f.CNovo->click();
      // Set directly rather than typed, so the duplicate name is caught by CNovo2 and not by a
      // leave-time check.
      f.Text1->setText(nome);
      f.Text2->setText(QStringLiteral("1"));
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, QStringLiteral("Este produto já está cadastrado!!!"));
        f.CNovo2->click();
      }
      QVERIFY(f.ModoNovo && f.Frame3->isVisible());
      f.CCancelar2->click();
      QVERIFY(!f.ModoNovo && f.Frame3->isHidden());
      // Cancel removes only the row this CNovo appended. The product stored a moment ago keeps its
      // row.
      QCOMPARE(f.MS1->Rows(), produtos + 2);  // the appended row is gone

      // -- an entry of 3: the state before is archived, then the stock moves
      const int antes = historico().size();
      movimento(f, nome, true, QString());
      // The panel shows the stored quantity, 5, before any count is typed.
      QCOMPARE(f.Text2->text(), QStringLiteral("5"));
      QCOMPARE(f.Label7->text(), QStringLiteral("Qtde a ser adicionada"));
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbYes, QStringLiteral("Você deseja adicionar 3 unidades do produto ") + nome +
                                        QStringLiteral(" ao estoque?"));
        forms::test::TypeText(f.Text3, QStringLiteral("3\r"));  // Enter stores
      }
      QVERIFY(f.Frame3->isHidden());
      QCOMPARE(lido(cod, "Qtde").toMoney(), M("8"));
      QCOMPARE(lido(cod, "ES").toInt(), 1);
      QCOMPARE(lido(cod, "ESQt").toInt(), 3);
      // The archived line is the state before the entry (qtde 5, ES 0, ESQt 0). The row itself now
      // reads 8, with ES 1 for an entry and ESQt 3.
      QCOMPARE(historico().mid(antes), QStringList{nome + QStringLiteral(" 5 0 0")});

      // -- an exit above the stock is refused; answering No stores nothing
      movimento(f, nome, false, QStringLiteral("9"));
      QCOMPARE(f.Label7->text(), QStringLiteral("Qtde a ser retirada"));
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, MsgInvalido);
        f.COk2->click();
      }
      QVERIFY(f.ModoMovimento && f.Frame3->isVisible());
      f.Text3->setText(QStringLiteral("8"));
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbNo, QStringLiteral("Você deseja diminuir 8 unidades"));
        f.COk2->click();
      }
      QVERIFY(f.ModoMovimento && f.Frame3->isVisible());
      // Answering No archived nothing; the only new history line is still the one from the entry.
      QCOMPARE(historico().size(), antes + 1);
      {
        ScriptedDialogs caixas;  // a second Ok asks again: the whole stock goes
        caixas.Answer(forms::vbYes, QStringLiteral("Você deseja diminuir 8 unidades"));
        f.COk2->click();
      }
      QCOMPARE(lido(cod, "Qtde").toMoney(), M("0"));
      QCOMPARE(lido(cod, "ES").toInt(), 2);
      // The exit of 8 leaves 0 and ES 2. It archives the state before it: 8 with the entry's ES 1
      // and ESQt 3.
      QCOMPARE(historico().mid(antes), (QStringList{nome + QStringLiteral(" 5 0 0"), nome + QStringLiteral(" 8 1 3")}));

      // -- a view: prices and data changed, quantity left alone
      escolhe(f, QStringLiteral("ARROZ"));
      f.CVisualizar->click();
      QVERIFY(f.ModoVisualizar);
      QCOMPARE(f.Text1->text(), QStringLiteral("ARROZ"));
      QCOMPARE(f.Text4->text(), preco);
      QCOMPARE(f.Text5->text(), QStringLiteral("2"));
      // Text5 shows the stored minimum of 2. Text8 shows sale minus the purchase value of 1: 12,50
      // - 1 = 11,50, or 14 - 1 = 13,00 on the second pass.
      QCOMPARE(f.Text8->text(), vez == 0 ? QStringLiteral("11,50") : QStringLiteral("13,00"));
      QVERIFY(!f.Text1->isEnabled());
      const qint64 arrozCod = codDe(QStringLiteral("ARROZ"));
      {
        ScriptedDialogs caixas;  // its own barcode is no duplicate
        digita(f.Text7, QStringLiteral("789"), f.Text4);
      }
      QCOMPARE(f.Text7->text(), QStringLiteral("789"));
      digita(f.Text4, QStringLiteral("14"), f.Text11);
      digita(f.Text11, QStringLiteral("B2"), f.Text10);
      f.COk2->click();
      QVERIFY(f.Frame3->isHidden() && !f.ModoVisualizar);
      QCOMPARE(lido(arrozCod, "Valor").toMoney(), M("14"));
      QCOMPARE(lido(arrozCod, "Localizacao").toString(), QStringLiteral("B2"));
      // A view leaves quantity, barcode and notes as stored, even though the panel wrote price and
      // location.
      QCOMPARE(lido(arrozCod, "Qtde").toMoney(), M("10"));
      QCOMPARE(lido(arrozCod, "CodBarras").toString(), QStringLiteral("789"));
      QCOMPARE(lido(arrozCod, "Obs").toString(), QStringLiteral("frágil"));
      QCOMPARE(f.MS1->TextMatrix(linhaDe(f, QStringLiteral("ARROZ")), FEstoque::ColValor), QStringLiteral("R$ 14,00"));

      f.CSair->click();
      // Sair unloads the window, so the next pass's Show builds a new one.
      QVERIFY(!forms::IsLoaded<FEstoque>());
    }
  }

  // Anything but a positive whole number is refused before the question,
  // and nothing is stored or archived.
  void countsThatAreRefused_data() {
    QTest::addColumn<bool>("entrada");
    QTest::addColumn<QString>("qtde");
    QTest::newRow("saída negativa") << false << QStringLiteral("-2");
    QTest::newRow("entrada negativa") << true << QStringLiteral("-5");
    QTest::newRow("letras") << true << QStringLiteral("abc");
    QTest::newRow("zero") << true << QStringLiteral("0");
    QTest::newRow("fração") << true << QStringLiteral("1,5");
    // Two spaces, not an empty box.
    QTest::newRow("em branco") << false << QStringLiteral("  ");
  }
  void countsThatAreRefused() {
    QFETCH(bool, entrada);
    QFETCH(QString, qtde);
    const qint64 cod = insere(QStringLiteral("PILHA"), M("3"), M("2"));
    FEstoque& f = forms::Show<FEstoque>();
    movimento(f, QStringLiteral("PILHA"), entrada, qtde);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgInvalido);
      f.COk2->click();
      QCOMPARE(caixas.Boxes().first().title, Titulo);
    }
    // A refusal keeps the panel open in movement mode, with nothing stored and nothing archived.
    QVERIFY(f.ModoMovimento && f.Frame3->isVisible());
    QCOMPARE(lido(cod, "Qtde").toMoney(), M("3"));
    QCOMPARE(lido(cod, "ES").toInt(), 0);
    QVERIFY(historico().isEmpty());
  }

  // A movement without a kind is refused and stays pending: the next Ok
  // stores it. A product above 32767 units or with a fractional quantity
  // moves too.
  void movementWithoutKindStaysPending() {
    // 40000,5 is above 32767 and has a fraction. Only the typed count must be whole, not the
    // stored quantity.
    const qint64 cod = insere(QStringLiteral("PARAFUSO"), M("40000,5"), M("0,1"));
    FEstoque& f = forms::Show<FEstoque>();
    movimento(f, QStringLiteral("PARAFUSO"), true, QStringLiteral("2"));
    QCOMPARE(f.Text2->text(), QStringLiteral("40000,5"));
    // Auto-exclusive radio buttons cannot be unchecked by setChecked(false), so exclusivity is
    // switched off first to leave no kind chosen.
    f.Option1->setAutoExclusive(false);
    f.Option1->setChecked(false);
    f.Option2->setAutoExclusive(false);
    f.Option2->setChecked(false);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Você deve informar se esta operação é de entrada ou de saída!!!"));
      f.COk2->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbExclamation));
    }
    QVERIFY(f.ModoMovimento);
    f.Option1->setChecked(true);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("adicionar 2 unidades"));
      f.COk2->click();
    }
    QVERIFY(!f.ModoMovimento && f.Frame3->isHidden());
    // 40000,5 + 2 = 40002,5.
    QCOMPARE(lido(cod, "Qtde").toMoney(), M("40002,5"));
    QCOMPARE(historico(), QStringList{QStringLiteral("PARAFUSO 40000,5 0 0")});
  }

  // "Novo Produto" in the movement panel stores the movement without the
  // serial number and location, then opens an empty new-product panel.
  void novoProdutoAfterAMovement() {
    const qint64 cod = insere(QStringLiteral("VELA"), M("3"), M("2"));
    FEstoque& f = forms::Show<FEstoque>();
    movimento(f, QStringLiteral("VELA"), true, QStringLiteral("2"));
    // Typed into the serial number box, which the movement must not store: NumSerie stays S1.
    f.Text10->setText(QStringLiteral("NOVO"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes);
      f.CNovo2->click();
    }
    QCOMPARE(lido(cod, "Qtde").toMoney(), M("5"));
    QCOMPARE(lido(cod, "NumSerie").toString(), QStringLiteral("S1"));
    QVERIFY(f.ModoNovo && !f.ModoMovimento && f.Frame3->isVisible());
    // One product plus the appended new row, numbered 2.
    QCOMPARE(f.MS1->Rows(), 3);
    QCOMPARE(f.MS1->TextMatrix(2, 0), QStringLiteral("2"));
    QVERIFY(f.Text1->text().isEmpty() && f.Text1->isEnabled() && f.Text3->isHidden());
  }

  // A new product's name is stored in capitals, every letter, accented ones
  // included, one character for one and in one Unicode form; a name already
  // stored in any such form (a grid's "PÃO à MODA", a composed "É") is
  // refused.
  void novoProdutoEmMaiusculas_data() {
    QTest::addColumn<QString>("existente");  // stored before; "" none
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");    // "" refused
    QTest::newRow("acentos e sinais") << "" << "novo à ü ÿ ÷ œ" << "NOVO À Ü Ÿ ÷ Œ";
    QTest::newRow("ß fica") << "" << "meia straße" << "MEIA STRAßE";
    QTest::newRow("µ, ſ e ς ficam") << "" << "vitamina d 50µg ſ ς" << "VITAMINA D 50µG ſ ς";
    QTest::newRow("acento combinado") << "" << QString::fromUtf8("cafe\u0301 com leite") << "CAFÉ COM LEITE";
    // The stored name mixes capitals with a lowercase à. It still blocks the typed name, so the
    // comparison does not rely on exact case.
    QTest::newRow("existe em maiúsculas de grade") << "PÃO à MODA" << "pão à moda" << "";
    QTest::newRow("existe com acento composto") << "CAFÉ" << QString::fromUtf8("cafe\u0301") << "";
    QTest::newRow("existe com acento à parte, de antes") << QString::fromUtf8("CAFE\u0301") << "café" << "";
  }
  void novoProdutoEmMaiusculas() {
    QFETCH(QString, existente);
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    if (!existente.isEmpty()) insere(existente, M("1"));
    // A name in another Unicode form than windows store was left by an
    // earlier build: the upgrade runs over it first.
    if (existente != existente.normalized(QString::NormalizationForm_C)) {
      loja->marcaRevisao(store::RevisaoNomesNfc - 1);
      QVERIFY(store::VerificaVersao().versaoGravada);
    }
    const int produtos = contaLinhas(QStringLiteral("Estoque"));
    FEstoque& f = forms::Show<FEstoque>();
    f.CNovo->click();
    digita(f.Text1, digitado, f.Text2);
    // A quantity is given so that only the name decides whether the row is stored.
    digita(f.Text2, QStringLiteral("4"), f.Text4);
    {
      ScriptedDialogs caixas;
      if (gravado.isEmpty()) caixas.Answer(forms::vbOK, QStringLiteral("Este produto já está cadastrado!!!"));
      f.COk2->click();
    }
    if (gravado.isEmpty()) {
      QVERIFY(f.ModoNovo && f.Frame3->isVisible());
      QCOMPARE(contaLinhas(QStringLiteral("Estoque")), produtos);
      return;
    }
    QCOMPARE(contaLinhas(QStringLiteral("Estoque")), produtos + 1);
    dao::Database db = estoque();
    QCOMPARE(db.OpenRecordset(QStringLiteral("SELECT Produto FROM Estoque ORDER BY Cod DESC")).value(0).toString(),
             gravado);
    QVERIFY(linhaDe(f, gravado) > 0);
  }

  // The movement changes the stored quantity itself: a sale made at another
  // station while the panel is open still counts, and an exit that the sale
  // left without stock is refused with what is left shown.
  void movementKeepsASaleMadeMeanwhile() {
    const qint64 cod = insere(QStringLiteral("CAFÉ"), M("10"), M("8"));
    FEstoque& f = forms::Show<FEstoque>();
    movimento(f, QStringLiteral("CAFÉ"), true, QStringLiteral("3"));
    // Four units are sold behind the open panel, which still shows 10. The entry then adds to the
    // stored 6, giving 9, and archives 6.
    estoque().Execute(QStringLiteral("UPDATE Estoque SET Qtde = Qtde - ? WHERE Cod = ?"), {M("4"), cod});  // a sale
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes);
      f.COk2->click();
    }
    QCOMPARE(lido(cod, "Qtde").toMoney(), M("9"));
    QCOMPARE(historico(), QStringList{QStringLiteral("CAFÉ 6 0 0")});  // the state just before

    movimento(f, QStringLiteral("CAFÉ"), false, QStringLiteral("8"));
    // Stock drops to 7 behind an exit of 8. The exit is asked, then refused, and the panel shows
    // the stored 7.
    estoque().Execute(QStringLiteral("UPDATE Estoque SET Qtde = ? WHERE Cod = ?"), {M("7"), cod});
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes).Answer(forms::vbOK, MsgInvalido);
      f.COk2->click();
    }
    QVERIFY(f.ModoMovimento && f.Frame3->isVisible());
    QCOMPARE(f.Text2->text(), QStringLiteral("7"));
    QCOMPARE(lido(cod, "Qtde").toMoney(), M("7"));
    // The refused exit archived nothing.
    QCOMPARE(historico().size(), 1);
  }

  // A product deleted at another station: the view and the movement say
  // so instead of closing as if stored.
  void productGoneMeanwhileIsSaid() {
    const qint64 cod = insere(QStringLiteral("LÂMPADA"), M("4"), M("3"));
    insere(QStringLiteral("MEIA"), M("4"), M("3"));
    FEstoque& f = forms::Show<FEstoque>();
    escolhe(f, QStringLiteral("LÂMPADA"));
    f.CVisualizar->click();
    // The row is deleted while the view panel is open on it.
    estoque().Execute(QStringLiteral("DELETE * FROM Estoque WHERE Cod = ?"), {cod});
    f.Text4->setText(QStringLiteral("9"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("não foi encontrado"));
      f.COk2->click();
    }
    // The panel closes and the grid loses the row instead of reporting a save.
    QVERIFY(f.Frame3->isHidden());
    QCOMPARE(contaLinhas(QStringLiteral("Estoque")), 1);
    QCOMPARE(linhaDe(f, QStringLiteral("LÂMPADA")), -1);

    const qint64 meia = codDe(QStringLiteral("MEIA"));
    movimento(f, QStringLiteral("MEIA"), true, QStringLiteral("1"));
    estoque().Execute(QStringLiteral("DELETE * FROM Estoque WHERE Cod = ?"), {meia});
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes).Answer(forms::vbOK, QStringLiteral("não foi encontrado"));
      f.COk2->click();
    }
    // A movement on a deleted product archives nothing.
    QVERIFY(historico().isEmpty());
    QCOMPARE(contaLinhas(QStringLiteral("Estoque")), 0);
  }

  void duplicateBarcodeIsRefused() {
    insere(QStringLiteral("ARROZ"), M("1"), M("1"), QStringLiteral("0012345"));
    FEstoque& f = forms::Show<FEstoque>();
    f.CNovo->click();
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Esta código de barras já existe!!!"));
      // The surrounding spaces are trimmed before the barcode comparison, and the box is emptied
      // after the refusal.
      digita(f.Text7, QStringLiteral(" 0012345 "), f.Text9);
      QCOMPARE(caixas.Boxes().first().title, QStringLiteral("Balcora"));
    }
    QCOMPARE(f.Text7->text(), QString());
    {
      ScriptedDialogs caixas;  // a new code or a blank box passes
      digita(f.Text7, QStringLiteral("0012346"), f.Text9);
      f.Text7->clear();
      // An empty box is checked on focus in and out and raises no box.
      forms::SetFocus(f.Text7);
      forms::SetFocus(f.Text9);
    }
    f.Text1->setText(QStringLiteral("FEIJÃO"));
    f.Text2->setText(QStringLiteral("2"));
    f.Text7->setText(QStringLiteral("0012346"));
    f.COk2->click();
    QCOMPARE(lido(codDe(QStringLiteral("FEIJÃO")), "CodBarras").toString(), QStringLiteral("0012346"));
  }

  // The chosen product goes, by its code: a namesake is another product and
  // stays, with the archived states of the name; the last product of the
  // name takes them with it, in one transaction. No deletes nothing; an
  // empty list says so.
  void deleteTakesTheArchiveWithIt() {
    const qint64 primeiro = insere(QStringLiteral("ZÉ D'ÁGUA"), M("1"));
    // Two products of one name with different codes.
    const qint64 segundo = insere(QStringLiteral("ZÉ D'ÁGUA"), M("2"));
    insere(QStringLiteral("OUTRO"), M("2"));
    {
      dao::Database db = estoque();
      db.Execute(QStringLiteral("INSERT INTO EstoqueHist (Produto, Qtde) VALUES (?, 1)"), {QStringLiteral("ZÉ D'ÁGUA")});
      // History rows are tied to a product only by name.
      db.Execute(QStringLiteral("INSERT INTO EstoqueHist (Produto, Qtde) VALUES (?, 1)"), {QStringLiteral("OUTRO")});
    }
    FEstoque& f = forms::Show<FEstoque>();
    escolhe(f, QStringLiteral("ZÉ D'ÁGUA"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, QStringLiteral("Tem certeza que deseja deletar o produto ZÉ D'ÁGUA do estoque?"));
      f.CDeletar->click();
    }
    QCOMPARE(contaLinhas(QStringLiteral("Estoque")), 3);
    // The grid lists namesakes next to each other, so the next row is the other one.
    f.MS1->setCurrentCell(linhaDe(f, QStringLiteral("ZÉ D'ÁGUA")) + 1, FEstoque::ColProduto);  // the second of the name
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes);
      f.CDeletar->click();
    }
    QCOMPARE(contaLinhas(QStringLiteral("Estoque")), 2);
    QCOMPARE(lido(segundo, "Produto").toString(), QStringLiteral("<apagado>"));
    QCOMPARE(lido(primeiro, "Produto").toString(), QStringLiteral("ZÉ D'ÁGUA"));
    // A product of the name remains, so both history rows stay.
    QCOMPARE(historico().size(), 2);
    escolhe(f, QStringLiteral("ZÉ D'ÁGUA"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes);
      f.CDeletar->click();
    }
    QCOMPARE(contaLinhas(QStringLiteral("Estoque")), 1);
    // The last product of the name takes its history row with it, and the grid is rebuilt with
    // OUTRO in row 1.
    QCOMPARE(historico().size(), 1);
    QVERIFY(historico().first().startsWith(QStringLiteral("OUTRO ")));
    QCOMPARE(f.MS1->TextMatrix(1, FEstoque::ColProduto), QStringLiteral("OUTRO"));

    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes);
      // Deletes OUTRO, leaving the table empty for the two boxes below.
      f.CDeletar->click();
    }
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Não há produtos para serem deletados!!!"));
      f.CDeletar->click();
      caixas.Answer(forms::vbOK, QStringLiteral("Não há produtos a serem visualizados!!!"));
      f.CVisualizar->click();
      QCOMPARE(caixas.Boxes().last().icon, int(forms::vbInformation));
    }
  }

  void printedList() {
    // Records the printed documents instead of sending them to a printer.
    print::ScopedRecording impresso;
    insere(QStringLiteral("PARAFUSO SEXTAVADO 3/8"), M("40"), M("0,35"), QStringLiteral("111"));
    insere(QStringLiteral("ABRAÇADEIRA"), M("2,5"));
    FEstoque& f = forms::Show<FEstoque>();
    f.CImprimir->click();
    QCOMPARE(impresso.documents().size(), 1);
    const QStringList t = impresso.texts();
    QCOMPARE(t.mid(0, 5), (QStringList{QStringLiteral(" "), QStringLiteral(" "),
                                       QStringLiteral("RELAÇÃO DE PRODUTOS EM ESTOQUE "), QStringLiteral(" "),
                                       QStringLiteral(" ")}));
    // Products print in name order, and the name is cut to 15 characters: "PARAFUSO SEXTAV". A
    // null price prints as R$ 0,00 and a null barcode prints as blank.
    QCOMPARE(t.mid(5), (QStringList{QStringLiteral("Produto"), QStringLiteral("Quantidade - Valor   - Cod Barras"),
                                    QStringLiteral("ABRAÇADEIRA"),
                                    QStringLiteral("   2,5         R$ 0,00         "), QStringLiteral("PARAFUSO SEXTAV"),
                                    QStringLiteral("   40         R$ 0,35         111")}));

    // an empty table prints the five title lines
    estoque().Execute(QStringLiteral("DELETE * FROM Estoque"));
    impresso.clear();
    f.CImprimir->click();
    // Only the five title lines, with no column heading.
    QCOMPARE(impresso.texts().size(), 5);
  }

  void clockRunsWhileThePanelIsOpen() {
    FEstoque& f = forms::Show<FEstoque>();
    f.CNovo->click();
    // With an empty table the new row is row 1.
    QCOMPARE(f.MS1->TextMatrix(1, 0), QStringLiteral("1"));  // an empty table: row 1
    f.Label4->setText(QStringLiteral("--"));
    // Label4 was reset to "--", so this waits until the timer writes the time again.
    QTRY_COMPARE_WITH_TIMEOUT(f.Label4->text(), QStringLiteral("23:59:59"), 60000);  // the shop's clock
    f.CCancelar2->click();
    QVERIFY(!f.Timer1->isActive());
  }

  // A movement at one station and sales at another lose no unit.
  void movementsAndSalesAtTwoStations() {
    insere(QStringLiteral("CAMISETA"), M("500"), M("12,5"), QStringLiteral("111"));
    insere(QStringLiteral("BONÉ"), M("500"), M("5"), QStringLiteral("222"));
    constexpr int Entradas = 40, Vendas = 60;
    const QString pasta = QCoreApplication::applicationDirPath();
    QProcess estoquista, caixa;
    // Forwarded so that each station's failure lines on stderr reach the test log.
    estoquista.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    caixa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    estoquista.start(pasta + QStringLiteral("/stock_estoque_estacao"),
                     {loja->pasta, QStringLiteral("CAMISETA"), QString::number(Entradas)});
    // The sales station gets the two barcodes inserted above and sells from both.
    caixa.start(pasta + QStringLiteral("/../sales/sales_venda_estacao"),
                {loja->pasta, QStringLiteral("111"), QStringLiteral("222"), QString::number(Vendas)});
    for (QProcess* p : {&estoquista, &caixa}) {
      QVERIFY(p->waitForFinished(300000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
    // 500 + 40 - 60 = 480 for CAMISETA and 500 - 60 = 440 for BONÉ, so no unit is lost. One
    // history row per entry means sales archive nothing.
    QCOMPARE(lido(codDe(QStringLiteral("CAMISETA")), "Qtde").toMoney(), dao::Money::fromInt(500 + Entradas - Vendas));
    QCOMPARE(lido(codDe(QStringLiteral("BONÉ")), "Qtde").toMoney(), dao::Money::fromInt(500 - Vendas));
    QCOMPARE(contaLinhas(QStringLiteral("EstoqueHist")), Entradas);
  }

  // The window fits the two common screens with its captions whole, with
  // the panel closed and open; an image of each is written when
  // BALCORA_IMAGENS names a folder.
  void janelaNaTela() {
    // A long name and a 13-digit barcode to stress column and caption widths.
    insere(QStringLiteral("CAMISETA GOLA POLO AZUL MARINHO TAMANHO GG"), M("12"), M("49,9"), QStringLiteral("7891234567890"));
    insere(QStringLiteral("BONÉ"), M("3"), M("15"));
    FEstoque& f = forms::Show<FEstoque>();
    const QString pasta = qEnvironmentVariable("BALCORA_IMAGENS");
    for (const QSize tela : {QSize(1366, 768), QSize(1024, 768)}) {
      for (int modo = 0; modo < 3; ++modo) {
        // Mode 0 has the panel closed, mode 1 the new-product panel, and mode 2 the movement
        // panel.
        if (modo == 1) f.CNovo->click();
        if (modo == 2) {
          f.CCancelar2->click();
          escolhe(f, QStringLiteral("CAMISETA GOLA POLO AZUL MARINHO TAMANHO GG"));
          f.CAlterar->click();
        }
        // The window must fit the screen with 40 pixels of height to spare.
        QVERIFY(f.width() <= tela.width() && f.height() <= tela.height() - 40);
        QCoreApplication::processEvents();
        for (QLabel* l : f.findChildren<QLabel*>())
          if (l->isVisibleTo(&f) && !l->text().isEmpty())
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                     qPrintable(l->objectName()));
        for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
          if (b->isVisibleTo(&f))
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) < b->width(),
                     qPrintable(b->objectName()));
        if (f.Frame3->isVisible()) QVERIFY(f.MS1->geometry().contains(f.Frame3->geometry()));
        if (!pasta.isEmpty())
          f.grab().save(QStringLiteral("%1/FEstoque-%2-%3x%4.png").arg(pasta).arg(modo).arg(tela.width()).arg(tela.height()));
      }
      // Closes the panel so the next screen size starts in mode 0 with it closed.
      f.CCancelar2->click();
    }
  }

  // Only the rows shown are read: a big list opens without reading it all.
  void gridReadsOnlyTheRowsShown() {
    {
      dao::Database db = estoque();
      // One transaction for the 3000 inserts. The zero-padded names make name order equal
      // insertion order, so row 3000 is P02999 with 2999 units.
      db.BeginTrans();
      for (int i = 0; i < 3000; ++i)
        db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Qtde) VALUES (?, ?)"),
                   {QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), dao::Money::fromInt(i)});
      db.CommitTrans();
    }
    FEstoque& f = forms::Show<FEstoque>();
    // Painting the window makes the grid build the rows it shows.
    f.grab();
    QCOMPARE(f.MS1->Rows(), 3001);
    QVERIFY2(f.MS1->RowsMade() < 100, qPrintable(QString::number(f.MS1->RowsMade())));
    // A row far below the view is still read correctly on demand.
    QCOMPARE(f.MS1->TextMatrix(3000, FEstoque::ColProduto), QStringLiteral("P02999"));
    QCOMPARE(f.MS1->TextMatrix(3000, FEstoque::ColQtde), QStringLiteral("2999"));
  }
};

QTEST_MAIN(TstFEstoque)
#include "tst_festoque.moc"
