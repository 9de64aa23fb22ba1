/*
 * Tests the configurable barcode printing window FBarCode2 against a fresh store database built
 * for each test. Each test fills the product list, the code box and the five layout boxes, then
 * clicks Gerar, Salvar or Sair. It then checks the boxes ScriptedDialogs answered, the items
 * print::ScopedRecording captured and the rows the CodBarras table holds. Printed sheets are also
 * written to PDF, rasterised at 300 dpi and decoded by the leitor helpers, so a label passes only
 * when a scanner reads it. init builds the store and runs store::AtualizaBanco before any window
 * opens; cleanup destroys every form before the store is dropped.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "barcode/FBarCode2.h"
#include "barcode/PictureBox.h"
#include "barcode/Registro.h"
#include "barcode/tests/Leitor.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Printer.h"
#include "setup/LojaDeTeste.h"
#include "store/Versao.h"

using barcode::FBarCode2;
using forms::ScriptedDialogs;

namespace {

// Text of the box expected when Gerar meets a code that is empty or only blanks;
// codigoVazioOuRecusado and the deleted-product case both script it.
const QString MsgVazio = QStringLiteral("O campo Cód. de Barras não pode estar vazio!!!");
// The box that Salvar shows for a refused layout must end with this sentence; layoutRecusado
// checks it on the second box shown.
const QString NaoSalva = QStringLiteral("A configuração não foi salva.");

// The five layout values in the order digitaLayout types them into Text2 to Text6: row count, row
// step, column count, column step and the first row's top. Steps and top are in the units of the
// recorded item positions.
struct Layout {
  int numLinha, espLinha, numCol, espCol, priLinha;
};

// Fills Text2 to Text6 from caixas in Layout's order; caixas must hold at least five strings.
// Values are typed as text, so the window's own parsing and refusals are what get tested.
void digitaLayout(FBarCode2& f, const QStringList& caixas) {
  QLineEdit* boxes[] = {f.Text2, f.Text3, f.Text4, f.Text5, f.Text6};
  for (int i = 0; i < 5; ++i) boxes[i]->setText(caixas.at(i));
}

}  // namespace

// Owns one store per test; bd25 and linhasGuardadas read the same database the window writes, so a
// test can compare the stored layout before and after an action.
class TstFBarCode2 : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  dao::Database bd25() { return loja->abre(store::Banco::BD25); }
  // The stored layout rows: NumLinha, EspLinha, NumCol, EspCol, PriLinha, TamFonte.
  QList<QList<qint64>> linhasGuardadas() {
    dao::Database db = bd25();
    // Ordered by Cod so that the comparison does not depend on the order the engine returns rows
    // in. Each row becomes six integers in the column order the comparisons expect.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM CodBarras ORDER BY Cod"));
    QList<QList<qint64>> linhas;
    for (; !rs.Eof(); rs.MoveNext()) {
      QList<qint64> l;
      for (const char* c : {"NumLinha", "EspLinha", "NumCol", "EspCol", "PriLinha", "TamFonte"})
        l << rs.value(QString::fromLatin1(c)).toInt();
      linhas << l;
    }
    return linhas;
  }
  // Inserts a stock row through its own MDBEstoque handle, apart from the window's. A
  // default-constructed dao::Value is how the tests store a Null name or code.
  void produto(const dao::Value& nome, const dao::Value& codigo) {
    dao::Database db = loja->abre(store::Banco::MDBEstoque);
    db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, CodBarras) VALUES (?, ?)"), {nome, codigo});
  }
  // Selects by text and then emits activated, as a user's pick does; setCurrentIndex alone does
  // not emit activated. findText returns the first match, so among namesakes this always picks the
  // first. A failing QVERIFY here records the failure and returns from this helper only.
  static void escolheProduto(FBarCode2& f, const QString& nome) {
    const int i = f.Combo1->findText(nome);
    QVERIFY(i >= 0);
    f.Combo1->setCurrentIndex(i);
    emit f.Combo1->activated(i);
  }

 private slots:
  // Forms go first so that no window still holds the previous store; the new store then gets
  // store::AtualizaBanco before any test opens a window on it.
  void init() {
    forms::DestroyAll();
    loja = std::make_unique<setup::LojaDeTeste>();
    store::AtualizaBanco();
  }
  // Windows are destroyed before loja.reset() drops the store they read.
  void cleanup() {
    forms::DestroyAll();
    loja.reset();
  }

  // RegistraJanelas must run before OpenRegistered can find the window by the name "FBarCode2".
  void registradaPeloNome() {
    barcode::RegistraJanelas();
    QVERIFY(forms::OpenRegistered(QStringLiteral("FBarCode2")));
    QVERIFY(forms::IsLoaded<FBarCode2>());
    QCOMPARE(forms::Instance<FBarCode2>().Caption(), QStringLiteral("Imprimir Código de Barras"));
  }

  // On an empty CodBarras, opening inserts the one default row 5,1500,2,4000,350,8 and fills the
  // boxes from it. After the row is changed to 3 rows, a second open must show the single changed
  // row and add none.
  void linhaPadraoNaTabelaVazia() {
    FBarCode2& f = forms::Show<FBarCode2>();
    QCOMPARE(linhasGuardadas(), (QList<QList<qint64>>{{5, 1500, 2, 4000, 350, 8}}));
    QCOMPARE(f.Text2->text(), QStringLiteral("5"));
    QCOMPARE(f.Text6->text(), QStringLiteral("350"));
    QVERIFY(f.Combo2->isHidden() && f.CImprimir->isHidden() && !f.CImprimir->isEnabled());
    QCOMPARE(f.Combo2->count(), 11);
    f.Unload();
    // A table that holds a row is left as it is.
    bd25().Execute(QStringLiteral("UPDATE CodBarras SET NumLinha = 3"));
    forms::Show<FBarCode2>();
    QCOMPARE(linhasGuardadas(), (QList<QList<qint64>>{{3, 1500, 2, 4000, 350, 8}}));
  }

  // Four stock rows give three entries: both CAFÉ D'OURO rows are kept and the row with a Null
  // name is dropped. Picking by index is what tells namesakes apart: index 0 gives 7891 and index
  // 1 gives 7892.
  void produtoEscolhido() {
    produto(QStringLiteral("CAFÉ D'OURO"), QStringLiteral("7891"));
    produto(QStringLiteral("CAFÉ D'OURO"), QStringLiteral("7892"));
    produto(QStringLiteral("SEM CODIGO"), dao::Value());
    produto(dao::Value(), QStringLiteral("999"));
    FBarCode2& f = forms::Show<FBarCode2>();
    QCOMPARE(f.Combo1->count(), 3);  // names in order, a repeated one twice, none for a Null
    QCOMPARE(f.Combo1->itemText(2), QStringLiteral("SEM CODIGO"));
    escolheProduto(f, QStringLiteral("CAFÉ D'OURO"));
    QCOMPARE(f.Text1->text(), QStringLiteral("7891"));  // each namesake gives its own code
    QVERIFY(f.Picture1->isVisible());
    f.Combo1->setCurrentIndex(1);
    emit f.Combo1->activated(1);
    QCOMPARE(f.Text1->text(), QStringLiteral("7892"));
    // SEM CODIGO has a Null code, so its pick leaves the previous 7892 in Text1 instead of
    // clearing it.
    escolheProduto(f, QStringLiteral("SEM CODIGO"));
    QCOMPARE(f.Text1->text(), QStringLiteral("7892"));
  }

  // A product deleted or renamed at another station after the list was
  // read, picked after another one: the code of the product picked before
  // never stays to be printed under it. A deleted one is told, its code
  // box emptied and nothing printed; a renamed one (its old name given to
  // another product, too) gives its own code and shows its name now.
  void produtoMudadoEmOutraEstacao_data() {
    QTest::addColumn<QStringList>("mudancas");  // the other station's statements
    QTest::addColumn<QString>("codigo");        // the code taken; "" : the product is told gone
    QTest::addColumn<QString>("nome");          // the picked entry's name afterwards
    QTest::newRow("excluído") << QStringList{"DELETE FROM Estoque WHERE Produto = 'FEIJÃO'"} << "" << "";
    QTest::newRow("renomeado") << QStringList{"UPDATE Estoque SET Produto = 'FEIJÃO PRETO' WHERE Produto = 'FEIJÃO'"}
                               << "222" << "FEIJÃO PRETO";
    // The statements run in order, so MILHO ends up named FEIJÃO. The entry picked by its old
    // index must still give 222 and show FEIJÃO PRETO, not MILHO's 333.
    QTest::newRow("renomeado, o nome dado a outro")
        << QStringList{"UPDATE Estoque SET Produto = 'FEIJÃO PRETO' WHERE Produto = 'FEIJÃO'",
                       "UPDATE Estoque SET Produto = 'FEIJÃO' WHERE Produto = 'MILHO'"}
        << "222" << "FEIJÃO PRETO";
  }
  // ARROZ is picked first so that Text1 holds 111; the other station's edits then run through a
  // separate handle that is closed before FEIJÃO is picked.
  void produtoMudadoEmOutraEstacao() {
    QFETCH(QStringList, mudancas);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    produto(QStringLiteral("ARROZ"), QStringLiteral("111"));
    produto(QStringLiteral("FEIJÃO"), QStringLiteral("222"));
    produto(QStringLiteral("MILHO"), QStringLiteral("333"));
    FBarCode2& f = forms::Show<FBarCode2>();
    escolheProduto(f, QStringLiteral("ARROZ"));
    QCOMPARE(f.Text1->text(), QStringLiteral("111"));
    {
      dao::Database outra = loja->abre(store::Banco::MDBEstoque);
      for (const QString& m : mudancas) outra.Execute(m);
    }
    // The index is taken before the pick, because the pick renames a renamed entry and removes a
    // deleted one.
    const int i = f.Combo1->findText(QStringLiteral("FEIJÃO"));
    print::ScopedRecording rec;
    // Deleted case: the pick must warn, empty Text1 and drop the entry, leaving ARROZ and MILHO.
    // Gerar then shows the empty-code message and prints nothing, so 111 is never printed under
    // FEIJÃO.
    if (codigo.isEmpty()) {
      {
        ScriptedDialogs d;
        d.Answer(forms::vbOK, QStringLiteral("O produto escolhido não está mais no arquivo"));
        escolheProduto(f, QStringLiteral("FEIJÃO"));
      }
      QCOMPARE(f.Text1->text(), QString());
      QCOMPARE(f.Combo1->findText(QStringLiteral("FEIJÃO")), -1);  // not offered again
      QCOMPARE(f.Combo1->count(), 2);
      ScriptedDialogs d;
      d.Answer(forms::vbOK, MsgVazio);
      f.CGerar->click();
      QVERIFY(rec.documents().isEmpty());
      return;
    }
    {
      // No answer is scripted, because no box is expected when the product was only renamed.
      ScriptedDialogs nenhuma;
      escolheProduto(f, QStringLiteral("FEIJÃO"));
    }
    QCOMPARE(f.Text1->text(), codigo);
    QCOMPARE(f.Combo1->itemText(i), nome);
    f.CGerar->click();
    // Ten texts for the default 5-by-2 grid, each being a blank, an asterisk, the code, a period
    // and a closing asterisk.
    QCOMPARE(rec.texts(), QStringList(10, QStringLiteral(" *") + codigo + QStringLiteral(".*")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));
    print::PdfBackend::WriteFile(rec.documents().at(0), pdf);
    const QList<QImage> paginas = leitor::Paginas(pdf, 300);
    QCOMPARE(paginas.size(), 1);
    // Only the first label is decoded; the scanner reads the period as data, so 222 reads back as
    // 222 followed by a period.
    const print::Item& primeira = rec.pages().at(0).items.at(0);
    QCOMPARE(leitor::Decodifica(paginas.at(0).copy(leitor::NaPagina(primeira.rect, 300))),
             QStringList{codigo + QLatin1Char('.')});
  }

  // Default grid: 5 rows 1500 apart from 350 and 2 columns 4000 apart from 50, so k=3 lands at
  // (4050, 1850). Each item uses the Code 39 font at 32 points, not bold, and afterwards the
  // default printer no longer uses a Code 39 font.
  void padraoImprimeDezCodigos() {
    FBarCode2& f = forms::Show<FBarCode2>();
    f.Text1->setText(QStringLiteral("ABC"));
    print::ScopedRecording rec;
    f.CGerar->click();
    QVERIFY(f.CGerar->isEnabled());
    QCOMPARE(rec.texts(), QStringList(10, QStringLiteral(" *ABC.*")));
    const QList<print::Item> itens = rec.pages().at(0).items;
    for (int k = 0; k < 10; ++k) {
      const print::Item& i = itens.at(k);
      QCOMPARE(i.rect.topLeft(), QPointF(k % 2 ? 4050 : 50, 350 + (k / 2) * 1500));
      QCOMPARE(i.font.name, print::Code39FontName());
      QCOMPARE(i.font.size, 32.0);
      QVERIFY(!i.font.bold);
    }
    // The printer's own font is as it was before.
    QVERIFY(!print::IsCode39Font(print::DefaultPrinter().FontName()));
  }

  // Empty and all-blank codes give the same message. Refused characters are each named in quotes,
  // as AÇÃO names Ç and Ã.
  void codigoVazioOuRecusado_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("empty") << "" << MsgVazio;
    QTest::newRow("blanks") << "   " << MsgVazio;
    QTest::newRow("number sign") << "12#3" << "\"#\"";
    QTest::newRow("accented") << QStringLiteral("AÇÃO") << QStringLiteral("\"Ç\", \"Ã\"");
  }
  // Each case expects one critical box, no document recorded and Gerar still enabled.
  void codigoVazioOuRecusado() {
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    FBarCode2& f = forms::Show<FBarCode2>();
    f.Text1->setText(codigo);
    print::ScopedRecording rec;
    {
      ScriptedDialogs d;
      d.Answer(forms::vbOK, mensagem);
      f.CGerar->click();
      QCOMPARE(d.Boxes().at(0).icon, int(forms::vbCritical));
    }
    QVERIFY(rec.documents().isEmpty());
    QVERIFY(f.CGerar->isEnabled());
  }

  // A row count of zero prints no document at all, not an empty page.
  void semLinhasNadaImpresso() {
    FBarCode2& f = forms::Show<FBarCode2>();
    f.Text1->setText(QStringLiteral("ABC"));
    f.Text2->setText(QStringLiteral("0"));
    print::ScopedRecording rec;
    f.CGerar->click();
    QVERIFY(rec.documents().isEmpty());
  }

  // Boxes that hold no whole number, or a grid that leaves the page or lays
  // labels over each other: a message, nothing printed, nothing stored.
  void layoutRecusado_data() {
    QTest::addColumn<QStringList>("caixas");
    QTest::addColumn<QString>("mensagem");
    const QString naoCabe = QStringLiteral("não cabem na página");
    // Non-numeric boxes are named in the message. 40000 in the row step is refused as beyond 16
    // bits. With 12 rows 1500 apart from 350 the last row starts at 350+11*1500=16850, below the
    // page. A column step of 1000 is narrower than a label.
    QTest::newRow("letters in rows") << QStringList{"cinco", "1500", "2", "4000", "350"} << "\"Número de Linhas\"";
    QTest::newRow("empty column step") << QStringList{"5", "1500", "2", "", "350"}
                                       << QStringLiteral("\"Espaçamento entre as Colunas\"");
    QTest::newRow("beyond 16 bits") << QStringList{"5", "40000", "2", "4000", "350"}
                                    << QStringLiteral("\"Espaçamento entre as Linhas\"");
    QTest::newRow("number and letters") << QStringList{"5", "1500", "2x", "4000", "350"}
                                        << QStringLiteral("\"Número de Colunas\"");
    QTest::newRow("rows below the page") << QStringList{"12", "1500", "2", "4000", "350"} << naoCabe;
    QTest::newRow("columns past the edge") << QStringList{"5", "1500", "4", "4000", "350"} << naoCabe;
    QTest::newRow("first row above the page") << QStringList{"5", "1500", "2", "4000", "-100"} << naoCabe;
    QTest::newRow("rows upward off the page") << QStringList{"5", "-1500", "2", "4000", "350"} << naoCabe;
    QTest::newRow("labels on each other") << QStringList{"5", "1500", "2", "1000", "350"}
                                          << QStringLiteral("umas sobre as outras");
  }
  // Gerar and Salvar are each answered with the same message, and the second box, from Salvar,
  // must end in NaoSalva. The stored rows must equal those read before. Sair then meets the
  // message again and still stores nothing.
  void layoutRecusado() {
    QFETCH(QStringList, caixas);
    QFETCH(QString, mensagem);
    const auto guardadas = [this] { return linhasGuardadas(); };
    FBarCode2& f = forms::Show<FBarCode2>();
    const auto antes = guardadas();
    f.Text1->setText(QStringLiteral("7891234567895"));
    digitaLayout(f, caixas);
    print::ScopedRecording rec;
    {
      ScriptedDialogs d;
      d.Answer(forms::vbOK, mensagem);
      f.CGerar->click();
      d.Answer(forms::vbOK, mensagem);
      f.CSalvar->click();
      QVERIFY(d.Boxes().at(1).prompt.endsWith(NaoSalva));
    }
    QVERIFY(rec.documents().isEmpty());
    QVERIFY(f.CGerar->isEnabled());
    QCOMPARE(guardadas(), antes);
    // Closing does not store it either.
    {
      ScriptedDialogs d;
      d.Answer(forms::vbOK, mensagem);
      f.CSair->click();
    }
    QVERIFY(!forms::IsLoaded<FBarCode2>());
    QCOMPARE(guardadas(), antes);
  }

  // A value typed with a decimal comma is accepted and shown back rounded. The success box has no
  // icon and Balcora as its title. Sair then stores the unsaved row count of 4.
  void salvarGuarda() {
    FBarCode2& f = forms::Show<FBarCode2>();
    digitaLayout(f, {"3", "2000,5", "2", "5000", "700"});
    {
      ScriptedDialogs d;
      d.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!"));
      f.CSalvar->click();
      QCOMPARE(d.Boxes().at(0).icon, 0);
      QCOMPARE(d.Boxes().at(0).title, QStringLiteral("Balcora"));
    }
    QCOMPARE(linhasGuardadas(), (QList<QList<qint64>>{{3, 2000, 2, 5000, 700, 8}}));  // 2000.5 to the even 2000
    QCOMPARE(f.Text3->text(), QStringLiteral("2000"));
    // Edits kept when the window closes.
    f.Text2->setText(QStringLiteral("4"));
    f.CSair->click();
    QCOMPARE(linhasGuardadas().at(0).at(0), 4);
  }

  // A configured sheet on paper: every label at its place on the page,
  // read by a scanner as the code with its closing period; in the barcode
  // face and as the preview's picture.
  void folhaConfiguradaLida_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("imagem");
    QTest::newRow("digits") << "0123456789" << false;
    QTest::newRow("letters A-J") << "ABCDEFGHIJ" << false;
    QTest::newRow("letters K-T") << "KLMNOPQRST" << false;
    QTest::newRow("letters U-Z, lower case") << "uvwxyz" << false;
    QTest::newRow("signs and blank") << "A-B.C D$E/F+G%H" << false;
    QTest::newRow("product code as picture") << "7891234567895" << true;
    QTest::newRow("signs as picture") << "A-B.C D$E/F+G%H" << true;
  }
  // 4 rows 2000 apart from 700 and 2 columns 5200 apart: item r*2+c sits at (50+5200c, 700+2000r),
  // so r=3, c=1 is at (5250, 6700). Text labels are Code39Modules(length+1)*16 wide, the +1
  // counting the period, and 640 high. Picture labels are the preview image scaled by
  // 20/DotsPerPoint, 975 high.
  void folhaConfiguradaLida() {
    QFETCH(QString, codigo);
    QFETCH(bool, imagem);
    FBarCode2& f = forms::Show<FBarCode2>();
    const Layout l{4, 2000, 2, 5200, 700};
    digitaLayout(f, {QString::number(l.numLinha), QString::number(l.espLinha), QString::number(l.numCol),
                     QString::number(l.espCol), QString::number(l.priLinha)});
    f.Text1->setText(codigo);
    f.Check1->setChecked(imagem);
    print::ScopedRecording rec;
    f.CGerar->click();
    QCOMPARE(rec.documents().size(), 1);
    const QList<print::Item> itens = rec.pages().at(0).items;
    QCOMPARE(itens.size(), l.numLinha * l.numCol);
    const double ladoTwips = 20.0 / barcode::PictureBox::DotsPerPoint;
    const QSizeF tamanho = imagem ? QSizeF(f.Picture1->Image().size()) * ladoTwips
                                  : QSizeF(print::Code39Modules(codigo.size() + 1) * 16.0, 640);
    if (imagem) QCOMPARE(tamanho.height(), 975.0);
    for (int r = 0; r < l.numLinha; ++r)
      for (int c = 0; c < l.numCol; ++c)
        QCOMPARE(itens.at(r * l.numCol + c).rect,
                 QRectF(QPointF(50 + c * l.espCol, l.priLinha + r * l.espLinha), tamanho));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("folha.pdf"));
    print::PdfBackend::WriteFile(rec.documents().at(0), pdf);
    QCOMPARE(leitor::Info(pdf).value(QStringLiteral("Pages")), QStringLiteral("1"));
    const QList<QImage> paginas = leitor::Paginas(pdf, 300);
    QCOMPARE(paginas.size(), 1);
    // Text labels read back with the period. Picture labels read back as the preview's symbol
    // without it. Both read upper-case, so the lower-case row reads UVWXYZ.
    const QStringList lido{codigo.toUpper() + QLatin1Char('.')};
    const QStringList previa{codigo.toUpper()};
    for (const print::Item& i : itens)
      QCOMPARE(leitor::Decodifica(paginas.at(0).copy(leitor::NaPagina(i.rect, 300))), imagem ? previa : lido);
  }
};

QTEST_MAIN(TstFBarCode2)
#include "tst_fbarcode2.moc"
