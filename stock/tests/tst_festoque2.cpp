#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>

#include "platform/dao/Text.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "setup/LojaDeTeste.h"
#include "stock/FEstoque2.h"
#include "stock/Registro.h"
#include "store/Funcoes.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Senha.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using stock::FEstoque2;

namespace {

const QString MsgEditar = QStringLiteral("Para editar esta tabela você deve clicar em EDITAR ou  ADICIONAR PRODUTO.");
const QString MsgRepor = QStringLiteral("Para alterar este ítem você deve entrar em Reposição de Mercadorias. Deseja entrar agora?");
const QString MsgBarrasRepetido = QStringLiteral("Esta código de barras já existe!!!");

// The cell editor open now (closed ones linger until deleted).
QLineEdit* editorAberto(forms::DBGrid* grade) {
  for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) return e;
  return nullptr;
}

// Goes to a cell and types there as the user does: the first key on the
// grid (which opens the cell), the rest in the cell, then Enter.
void digitaNaCelula(FEstoque2& f, int linha, int coluna, const QString& texto) {
  f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linha, coluna));
  forms::test::TypeText(f.DBGrid1, texto.left(1));
  QLineEdit* editor = editorAberto(f.DBGrid1);
  if (!editor) return;
  forms::test::TypeText(editor, texto.mid(1) + QLatin1Char('\r'));
  QCoreApplication::processEvents();  // the view commits an editor on the next turn
}

}  // namespace

class TstFEstoque2 : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  dao::Database estoque() { return loja->abre(store::Banco::MDBEstoque); }

  qint64 insere(const dao::Value& nome, const dao::Value& codBarras = {}) {
    dao::Database db = estoque();
    db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, CodBarras) VALUES (?, ?)"), {nome, codBarras});
    return db.OpenRecordset(QStringLiteral("SELECT Cod FROM Estoque ORDER BY Cod DESC")).value(0).toInt();
  }
  dao::Value lido(qint64 cod, const QString& campo) {
    dao::Database db = estoque();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Cod = ?"), {cod});
    return rs.Eof() ? dao::Value(QStringLiteral("<apagado>")) : rs.value(campo);
  }
  int quantos() { return estoque().OpenRecordset(QStringLiteral("Estoque")).RecordCount(); }
  void gravaSenha(const dao::Value& armazenada) {
    dao::Database db = loja->abre(store::Banco::MDBAux);
    db.Execute(QStringLiteral("DELETE * FROM SF"));
    db.Execute(QStringLiteral("INSERT INTO SF (SF) VALUES (?)"), {armazenada});
  }

  static QString atual(FEstoque2& f) { return f.Data2->Recordset()["Produto"].toString(); }
  static qint64 codAtual(FEstoque2& f) { return f.Data2->Recordset()["Cod"].toInt(); }

  // Confirms the password panel with `senha`.
  static void confirmaSenha(FEstoque2& f, const QString& senha) {
    f.Text2->setText(senha);
    f.COk_Click();
  }

 private slots:
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    store::FormPronto = false;
  }
  void cleanup() {
    ScriptedDialogs caixas;  // closing stores the rows without a word
    forms::DestroyAll();
    loja.reset();
  }

  void adicionaNomeiaEGuardaAoDeixarALinha() {
    insere(QStringLiteral("ZINCO"));
    FEstoque2& f = forms::Show<FEstoque2>();
    QVERIFY(store::FormPronto);
    f.CAdd_Click();
    // stored at once, with its code as text, and current with the name column
    QCOMPARE(quantos(), 2);
    const qint64 cod = codAtual(f);
    QCOMPARE(lido(cod, "Codigo").toString(), QString::number(cod));
    QVERIFY(lido(cod, "Produto").isNull());
    QCOMPARE(f.DBGrid1->Col(), int(FEstoque2::ColProduto));
    QVERIFY(!f.CAdd->isEnabled() && !f.CDel->isEnabled() && !f.CEdit->isEnabled() && !f.CRep->isEnabled());

    // letters become capitals, "à" stays small; an apostrophe is just a character
    digitaNaCelula(f, 0, FEstoque2::ColProduto, QStringLiteral("d'água à cão"));
    digitaNaCelula(f, 0, FEstoque2::ColValor, QStringLiteral("12,5"));
    QVERIFY(lido(cod, "Produto").isNull());  // still on the row
    {
      ScriptedDialogs caixas;  // leaving the row asks nothing
      QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    }
    QCOMPARE(lido(cod, "Produto").toString(), QStringLiteral("D'ÁGUA à CÃO"));
    QCOMPARE(lido(cod, "Valor").toMoney(), dao::Money::fromUnits(125000));

    // a key in the code column while adding changes nothing and asks nothing
    {
      ScriptedDialogs caixas;
      f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, FEstoque2::ColCodigo));
      forms::test::TypeText(f.DBGrid1, QStringLiteral("9"));
    }
    QCOMPARE(lido(cod, "Cod").toInt(), cod);

    // "Salvar" re-reads the list and comes back to the product saved
    digitaNaCelula(f, f.DBGrid1->Row(), FEstoque2::ColObs, QStringLiteral("frágil"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
      f.CSalvar_Click();
      QCOMPARE(caixas.Boxes().first().icon, 0);
      QCOMPARE(caixas.Boxes().first().title, QStringLiteral("Balcora"));
    }
    QCOMPARE(codAtual(f), cod);
    QCOMPARE(lido(cod, "Obs").toString(), QStringLiteral("FRÁGIL"));
    QCOMPARE(f.Label3->text(), QStringLiteral(" D'ÁGUA à CÃO"));
    QVERIFY(f.CAdd->isEnabled() && f.CDel->isEnabled() && f.CEdit->isEnabled());
    QCOMPARE(f.PermiteEditarGrade, quint8(0));
    QCOMPARE(f.IncluindoProduto, quint8(0));

    // browsing again: typing is refused and leaves the row as it was
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgEditar);
      f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(f.DBGrid1->Row(), FEstoque2::ColProduto));
      forms::test::TypeText(f.DBGrid1, QStringLiteral("x"));
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QVERIFY(!editorAberto(f.DBGrid1));
    QVERIFY(!f.Data2->HasPending());
  }

  // Prices typed as a shopkeeper writes them; what a column cannot hold is
  // refused with a message and stays in its cell to be mended.
  void oQueSeDigitaNaGrade() {
    const qint64 cod = insere(QStringLiteral("PREGO"));
    FEstoque2& f = forms::Show<FEstoque2>();
    f.PermiteEditarGrade = 1;
    digitaNaCelula(f, 0, FEstoque2::ColValor, QStringLiteral("1.234,56"));
    digitaNaCelula(f, 0, FEstoque2::ColValorCompra, QStringLiteral("1.000"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("aceita somente números"));
      digitaNaCelula(f, 0, FEstoque2::ColValor, QStringLiteral("9223372036854776"));
    }
    QLineEdit* editor = editorAberto(f.DBGrid1);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("9223372036854776"));
    QTest::keyClick(editor, Qt::Key_Escape);
    const QString longo = QString(155, QLatin1Char('X'));  // the name holds 150
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("pequeno demais"));
      digitaNaCelula(f, 0, FEstoque2::ColProduto, longo);
    }
    editor = editorAberto(f.DBGrid1);
    QVERIFY(editor);
    QCOMPARE(editor->text(), longo);
    for (int i = 0; i < 5; ++i) QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    {
      ScriptedDialogs caixas;
      QTest::keyClick(f.DBGrid1, Qt::Key_Down);
      f.Data2->UpdateRecord();
    }
    QCOMPARE(lido(cod, "Valor").toMoney(), *dao::Money::parse(u"1234,56"));
    QCOMPARE(lido(cod, "ValorCompra").toMoney(), dao::Money::fromInt(1));  // one separator: the decimal one
    QCOMPARE(lido(cod, "Produto").toString(), longo.left(150));

    // Capitals key by key (÷ too, as the name column makes them), in one
    // Unicode form: an accent typed apart from its letter is stored with it.
    digitaNaCelula(f, 0, FEstoque2::ColProduto, QString::fromUtf8("cafe\u0301 1÷2"));
    {
      ScriptedDialogs caixas;
      QTest::keyClick(f.DBGrid1, Qt::Key_Down);
      f.Data2->UpdateRecord();
    }
    QCOMPARE(lido(cod, "Produto").toString(), QStringLiteral("CAFÉ 1×2"));
  }

  // A cell the row refused was not written: "Salvar" does not tell the
  // user it saved, and the product being added stays open to be mended.
  void celulaRecusadaNaoDizQueSalvou_data() {
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("recusa");
    QTest::newRow("nome longo demais") << int(FEstoque2::ColProduto) << QString(155, QLatin1Char('X'))
                                       << "pequeno demais";
    QTest::newRow("preço que não cabe") << int(FEstoque2::ColValor) << "9223372036854776" << "aceita somente números";
  }
  void celulaRecusadaNaoDizQueSalvou() {
    QFETCH(int, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, recusa);
    FEstoque2& f = forms::Show<FEstoque2>();
    f.CAdd_Click();
    const qint64 cod = codAtual(f);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, recusa);
      digitaNaCelula(f, 0, coluna, texto);
    }
    {
      ScriptedDialogs caixas;  // no "Salvo com Sucesso!!!"
      f.CSalvar_Click();
    }
    QCOMPARE(f.IncluindoProduto, quint8(1));
    QCOMPARE(f.PermiteEditarGrade, quint8(1));
    QVERIFY(!f.CAdd->isEnabled());
    QLineEdit* editor = editorAberto(f.DBGrid1);
    QVERIFY(editor);
    QCOMPARE(editor->text(), texto);
    // mended, the cell is written by the save, which then says so
    editor->setText(coluna == FEstoque2::ColProduto ? QStringLiteral("PREGO") : QStringLiteral("2,5"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
      f.CSalvar_Click();
    }
    QCOMPARE(f.IncluindoProduto, quint8(0));
    if (coluna == FEstoque2::ColProduto) QCOMPARE(lido(cod, "Produto").toString(), QStringLiteral("PREGO"));
    else QCOMPARE(lido(cod, "Valor").toMoney(), *dao::Money::parse(u"2,5"));
  }

  void salvarQueFalhaNaoDizQueSalvou() {
    const qint64 cod = insere(QStringLiteral("PREGO"));
    FEstoque2& f = forms::Show<FEstoque2>();
    f.PermiteEditarGrade = 1;
    digitaNaCelula(f, 0, FEstoque2::ColProduto, QStringLiteral("parafuso"));
    estoque().Execute(QStringLiteral("DELETE * FROM Estoque WHERE Cod = ?"), {cod});  // another station
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível salvar o produto!!!"));
    f.CSalvar_Click();
    QCOMPARE(caixas.Boxes().size(), 1);
    QCOMPARE(f.PermiteEditarGrade, quint8(1));  // still editing: nothing was saved
    QVERIFY2(caixas.Boxes().first().prompt.endsWith(QStringLiteral("O que foi digitado nele não foi gravado.")),
             qPrintable(caixas.Boxes().first().prompt));
    f.Unload();  // told once: closing has nothing left to store, and says nothing more
    QCOMPARE(quantos(), 0);
  }

  void localizacaoAcompanhaALinha() {
    const qint64 a = insere(QStringLiteral("A"));
    const qint64 b = insere(QStringLiteral("B"));
    estoque().Execute(QStringLiteral("UPDATE Estoque SET Localizacao2 = ? WHERE Cod = ?"), {QStringLiteral("Prateleira 2"), b});
    FEstoque2& f = forms::Show<FEstoque2>();
    QCOMPARE(f.Text6->toPlainText(), QString());
    f.Text6->setPlainText(QStringLiteral("Corredor 1") + QString(200, QLatin1Char('x')));
    QCOMPARE(f.Text6->toPlainText().size(), 150);
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    QCOMPARE(f.Text6->toPlainText(), QStringLiteral("Prateleira 2"));
    QCOMPARE(lido(a, "Localizacao2").toString().left(10), QStringLiteral("Corredor 1"));
    QCOMPARE(lido(a, "Localizacao2").toString().size(), 150);

    // an emoji across the width is left out whole, never halved
    QTest::keyClick(f.DBGrid1, Qt::Key_Up);
    f.Text6->setPlainText(QString(149, QLatin1Char('y')) + QString::fromUtf8("😀"));
    QCOMPARE(f.Text6->toPlainText(), QString(149, QLatin1Char('y')));
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    QCOMPARE(lido(a, "Localizacao2").toString(), QString(149, QLatin1Char('y')));
  }

  void senhaDeEdicao_data() {
    QTest::addColumn<int>("armazenada");  // 0 none (default row), 1 hashed, 2 old scrambled form, 3 blank, 4 PBKDF2
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<bool>("libera");
    QTest::newRow("padrão, minúsculas e brancos") << 0 << QStringLiteral("  porteirafecho ") << true;
    QTest::newRow("padrão errada") << 0 << QStringLiteral("PORTEIRA") << false;
    QTest::newRow("hash") << 1 << QStringLiteral("loja") << true;
    QTest::newRow("hash errada") << 1 << QStringLiteral("lojas") << false;
    QTest::newRow("forma antiga") << 2 << QStringLiteral("Balcao") << true;
    QTest::newRow("forma antiga errada") << 2 << QStringLiteral("") << false;
    QTest::newRow("em branco: nada acontece") << 3 << QStringLiteral("qualquer") << false;
    QTest::newRow("PBKDF2") << 4 << QStringLiteral(" Loja ") << true;
    QTest::newRow("PBKDF2 errada") << 4 << QStringLiteral("Lojas") << false;
  }
  void senhaDeEdicao() {
    QFETCH(int, armazenada);
    QFETCH(QString, digitada);
    QFETCH(bool, libera);
    if (armazenada == 1) gravaSenha(store::HashSenha(QStringLiteral("LOJA")));
    if (armazenada == 2) gravaSenha(store::CodificaSenha(QStringLiteral("BALCAO")));
    if (armazenada == 3) gravaSenha(QStringLiteral("   "));
    if (armazenada == 4) gravaSenha(store::HashSenhaPbkdf2(QStringLiteral("LOJA")));
    QString antes;
    if (armazenada != 0) antes = loja->abre(store::Banco::MDBAux).OpenRecordset(QStringLiteral("SF")).value("SF").toString();
    insere(QStringLiteral("SABÃO"));
    FEstoque2& f = forms::Show<FEstoque2>();
    f.CEdit_Click();
    QVERIFY(f.Frame2->isVisible());
    QCOMPARE(f.Frame2->title(), QStringLiteral(" Senha para Editar"));
    QCOMPARE(f.Text2->echoMode(), QLineEdit::Password);
    {
      ScriptedDialogs caixas;
      if (!libera && armazenada != 3) caixas.Answer(forms::vbOK, QStringLiteral("Senha inválida!!!"));
      confirmaSenha(f, digitada);
    }
    QCOMPARE(f.PermiteEditarGrade, quint8(libera ? 1 : 0));
    QCOMPARE(f.Frame2->isVisible(), !libera);
    QCOMPARE(f.Text2->text(), armazenada == 3 ? digitada : QString());  // a blank stored field does nothing at all
    if (libera) QCOMPARE(f.DBGrid1->Col(), int(FEstoque2::ColProduto));

    // the default is written hashed, never as readable text
    dao::Database aux = loja->abre(store::Banco::MDBAux);
    dao::Recordset sf = aux.OpenRecordset(QStringLiteral("SF"));
    QCOMPARE(sf.RecordCount(), 1);
    if (armazenada == 0) {
      QVERIFY(sf.value("SF").toString().startsWith(QStringLiteral("$argon2id$")));
      QVERIFY(!sf.value("SF").toString().contains(store::SenhaPadrao()));
    } else if (libera) {
      // an older form typed correctly is stored again as Argon2id
      QVERIFY(sf.value("SF").toString().startsWith(QStringLiteral("$argon2id$")));
      QVERIFY(store::ConfereSenha(digitada, sf.value("SF").toString()));
    } else {
      QCOMPARE(sf.value("SF").toString(), antes);
    }
  }

  void codigoDeBarrasUnico() {
    const qint64 arroz = insere(QStringLiteral("ARROZ"), QStringLiteral("7891"));
    const qint64 feijao = insere(QStringLiteral("FEIJÃO"), QStringLiteral(" 7892 "));  // stored with blanks long ago
    const qint64 sal = insere(QStringLiteral("SAL"));
    FEstoque2& f = forms::Show<FEstoque2>();
    QCOMPARE(codAtual(f), arroz);

    // reaching the barcode column opens the panel, in any state
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, FEstoque2::ColCodBarras));
    QVERIFY(f.Frame1->isVisible());
    for (const QString& repetido : {QStringLiteral("7891"), QStringLiteral("7892"), QStringLiteral(" 7892")}) {
      ScriptedDialogs caixas;  // its own barcode, and one stored with blanks, are taken
      caixas.Answer(forms::vbOK, MsgBarrasRepetido);
      f.Text5->setText(repetido);
      QTest::keyClick(f.Text5, Qt::Key_Return);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
      QVERIFY(f.Frame1->isVisible());
      QCOMPARE(f.Text5->text(), QString());
    }
    // a new one goes into the row, trimmed, stored when the row is left
    f.Text5->setText(QStringLiteral(" 555x "));
    {
      ScriptedDialogs caixas;
      f.CBarrasOK_Click();
    }
    QVERIFY(!f.Frame1->isVisible());
    QCOMPARE(f.DBGrid1->Col(), int(FEstoque2::ColValidade));
    QCOMPARE(f.DBGrid1->CellText(0, FEstoque2::ColCodBarras), QStringLiteral("555x"));
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    QCOMPARE(lido(arroz, "CodBarras").toString(), QStringLiteral("555x"));

    // the store compares without case: "555X" is taken now
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, FEstoque2::ColCodBarras));
    QCOMPARE(codAtual(f), sal);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgBarrasRepetido);
      f.Text5->setText(QStringLiteral("555X"));
      f.CBarrasOK_Click();
    }
    // "Fechar" leaves the column on the barcode: the panel comes back with the focus
    f.CBarrasCanc_Click();
    QVERIFY(!f.Frame1->isVisible());
    forms::SetFocus(f.Text1);
    forms::SetFocus(f.DBGrid1);
    QVERIFY(f.Frame1->isVisible());
    // a key typed on the barcode column opens the panel instead of typing
    f.CBarrasCanc_Click();
    f.PermiteEditarGrade = 1;
    forms::test::TypeText(f.DBGrid1, QStringLiteral("7"));
    QVERIFY(f.Frame1->isVisible());
    QVERIFY(!f.Data2->HasPending());

    // an emptied barcode is no barcode, for as many products as need it
    for (int linha : {1, 0}) {
      f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linha, FEstoque2::ColCodBarras));
      ScriptedDialogs caixas;
      f.Text5->setText(QStringLiteral("  "));
      f.CBarrasOK_Click();
      QVERIFY(!f.Frame1->isVisible());
    }
    QTest::keyClick(f.DBGrid1, Qt::Key_Down);
    QVERIFY(lido(arroz, "CodBarras").isNull());
    QVERIFY(lido(feijao, "CodBarras").isNull());
  }

  void localiza_data() {
    QTest::addColumn<bool>("porCodigo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("achado");  // empty: "Não há itens contendo"
    QTest::newRow("início do nome") << false << "arroz" << "ARROZ";
    QTest::newRow("nome inteiro, acentos") << false << "açúcar união" << "AÇÚCAR UNIÃO";
    QTest::newRow("apóstrofo") << false << "d'águ" << "D'ÁGUA MINERAL";
    QTest::newRow("branco no fim conta na largura") << false << "feijão " << "FEIJÃO PRETO";
    QTest::newRow("branco no fim não casa com letra") << false << "caf " << "";
    QTest::newRow("sem o branco casa") << false << "caf" << "CAFÉ";
    QTest::newRow("brancos à frente") << false << "  sal" << " SAL GROSSO";
    QTest::newRow("nome com branco à frente") << false << "sal" << "";
    QTest::newRow("vazio: o primeiro com nome") << false << "" << " SAL GROSSO";
    QTest::newRow("sem acentos nem caixa") << false << "acucar" << "AÇÚCAR UNIÃO";
    QTest::newRow("pão sem til") << false << "pao" << "PÃO DE AÇÚCAR";
    QTest::newRow("curinga não amplia") << false << "*" << "";
    QTest::newRow("aspas não ampliam") << false << "x' OR 'a'='a" << "";
    QTest::newRow("código") << true << "7892" << "ARROZ";
    QTest::newRow("código guardado com brancos") << true << " 7895" << "FEIJÃO PRETO";
    QTest::newRow("código sem caixa") << true << "abc1" << " SAL GROSSO";
    QTest::newRow("código vazio") << true << "" << "CAFÉ";
    QTest::newRow("código curinga") << true << "789*" << "";
    QTest::newRow("código aspas") << true << "' OR ''='" << "";
  }
  void localiza() {
    QFETCH(bool, porCodigo);
    QFETCH(QString, texto);
    QFETCH(QString, achado);
    insere(QStringLiteral("ARROZ TIO JOÃO"), QStringLiteral("7891"));
    insere(QStringLiteral("ARROZ"), QStringLiteral("7892"));
    insere(QStringLiteral("AÇÚCAR UNIÃO"), QStringLiteral("7893"));
    insere(QStringLiteral("D'ÁGUA MINERAL"), QStringLiteral("7894"));
    insere(QStringLiteral("FEIJÃO PRETO"), QStringLiteral("  7895 "));
    insere(QStringLiteral(" SAL GROSSO"), QStringLiteral("ABC1"));
    insere(QStringLiteral("FEIJÃOZINHO"));
    insere(QStringLiteral("CAFÉ"), QString(""));
    insere(QStringLiteral("PÃO DE AÇÚCAR"), QStringLiteral("7896"));
    FEstoque2& f = forms::Show<FEstoque2>();
    f.DBGrid1->SetRow(3);
    f.Op1[porCodigo ? 1 : 0]->setChecked(true);
    f.Text1->setText(texto);
    ScriptedDialogs caixas;
    if (achado.isEmpty())
      caixas.Answer(forms::vbOK, QStringLiteral("Não há itens contendo ") + texto.toUpper() + QStringLiteral(" !!!"));
    QTest::keyClick(f.Text1, Qt::Key_Return);
    if (achado.isEmpty()) {
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbInformation));
      QCOMPARE(f.Data2->CurrentRow(), 0);
      QCOMPARE(f.Text1->text(), QString());
    } else {
      QCOMPARE(atual(f), achado);
      QCOMPARE(f.DBGrid1->CellText(f.DBGrid1->Row(), FEstoque2::ColProduto), achado);
      QCOMPARE(f.Label3->text(), QLatin1Char(' ') + achado);
      QCOMPARE(f.Text1->text(), texto);
    }
    QVERIFY(store::FormPronto);
  }

  // The search moves the cursor by code: the barcode column being current
  // does not open the barcode panel, found or not, and the name box still
  // follows the row reached.
  void localizaNaColunaDoCodigoDeBarras() {
    insere(QStringLiteral("ARROZ"), QStringLiteral("7891"));
    insere(QStringLiteral("FEIJÃO"), QStringLiteral("7892"));
    FEstoque2& f = forms::Show<FEstoque2>();
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, FEstoque2::ColCodBarras));
    QVERIFY(f.Frame1->isVisible());
    f.CBarrasCanc_Click();
    for (const QString& texto : {QStringLiteral("feij"), QStringLiteral("nada")}) {
      ScriptedDialogs caixas;
      if (texto == QStringLiteral("nada"))
        caixas.Answer(forms::vbOK, QStringLiteral("Não há itens contendo NADA !!!"));
      f.Text1->setText(texto);
      QTest::keyClick(f.Text1, Qt::Key_Return);
      QVERIFY(!f.Frame1->isVisible());
      QCOMPARE(f.DBGrid1->Col(), int(FEstoque2::ColCodBarras));
      QCOMPARE(f.Label3->text(), texto == QStringLiteral("nada") ? QStringLiteral(" ARROZ") : QStringLiteral(" FEIJÃO"));
      QVERIFY(store::FormPronto);
    }
  }

  // The search looks only where names sort; it must find what reading
  // every row of the list in order finds, also after rows were renamed in
  // the grid and not yet re-read.
  void localizaComoLeituraDeTodaALista() {
    const QStringList partes = {QStringLiteral("PÃO"), QStringLiteral("PAO"), QStringLiteral("pão"), QStringLiteral("PÃ"),
                                QStringLiteral(" "),   QStringLiteral("  "),  QStringLiteral("A"),   QStringLiteral("Á"),
                                QStringLiteral("B"),   QStringLiteral("'"),   QStringLiteral("X")};
    QRandomGenerator g(42);
    auto nomeAleatorio = [&] {
      QString s;
      const int n = 1 + g.bounded(4);
      for (int i = 0; i < n; ++i) s += partes[g.bounded(int(partes.size()))];
      return s;
    };
    QStringList nomes;
    for (int i = 0; i < 300; ++i) nomes << nomeAleatorio();
    {
      dao::Database db = estoque();
      db.BeginTrans();
      for (const QString& n : nomes) db.Execute(QStringLiteral("INSERT INTO Estoque (Produto) VALUES (?)"), {n});
      db.CommitTrans();
    }
    FEstoque2& f = forms::Show<FEstoque2>();
    const int total = f.Data2->Recordset().RecordCount();
    f.PermiteEditarGrade = 1;
    for (int rodada = 0; rodada < 2; ++rodada) {
      if (rodada == 1)  // renamed in the grid: stored, but where the list read them
        for (int i = 0; i < 12; ++i) {
          f.Data2->Recordset().SetAbsolutePosition(g.bounded(total));
          f.Data2->SetPending(f.Data2->Recordset().FieldIndex(QStringLiteral("Produto")), nomeAleatorio());
          f.Data2->UpdateRecord();
        }
      QStringList lista;
      std::vector<dao::Value> linha;
      const int campo = f.Data2->Recordset().FieldIndex(QStringLiteral("Produto"));
      for (int p = 0; p < total; ++p) {
        QVERIFY(f.Data2->ReadRow(p, linha));
        lista << (linha[size_t(campo)].isNull() ? QString() : linha[size_t(campo)].toString());
      }
      for (int i = 0; i < 150; ++i) {
        QString texto = nomeAleatorio().left(1 + g.bounded(5));
        if (g.bounded(3) == 0) texto = texto.toLower();
        if (g.bounded(4) == 0) texto += QLatin1Char(' ');
        int esperado = -1;
        for (int p = 0; p < total && esperado < 0; ++p)
          if (dao::CompareFoldedText(store::AparaEspacos(lista[p].left(texto.size())), store::AparaEspacos(texto)) == 0)
            esperado = p;
        f.Text1->setText(texto);
        ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
        caixas.AllowOkBoxes();
        f.CLocalizar_Click();
        QCOMPARE(caixas.Boxes().isEmpty() ? f.Data2->CurrentRow() : -1, esperado);
      }
    }
  }

  void deletar() {
    insere(QStringLiteral("ARROZ"));
    const qint64 feijao = insere(QStringLiteral("FEIJÃO"));
    FEstoque2& f = forms::Show<FEstoque2>();
    f.DBGrid1->SetRow(1);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, QStringLiteral("Tem Certeza? "));
      f.CDel_Click();
      QCOMPARE(caixas.Boxes().first().buttons, int(forms::vbYesNo));
    }
    QCOMPARE(quantos(), 2);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("Tem Certeza? "));
      f.CDel_Click();
    }
    QCOMPARE(lido(feijao, "Produto").toString(), QStringLiteral("<apagado>"));
    QCOMPARE(f.Data2->Recordset().RecordCount(), 1);
    QCOMPARE(atual(f), QStringLiteral("ARROZ"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes);
      f.CDel_Click();
    }
    ScriptedDialogs nenhuma;  // an empty list asks nothing
    f.CDel_Click();
    QCOMPARE(quantos(), 0);
  }

  void semNomeSomeAoAbrir() {
    insere({});
    insere(QString(""));
    insere(QStringLiteral(" "));
    const qint64 doisBrancos = insere(QStringLiteral("  "));
    const qint64 arroz = insere(QStringLiteral("ARROZ"));
    FEstoque2& f = forms::Show<FEstoque2>();
    QCOMPARE(quantos(), 2);
    QCOMPARE(lido(doisBrancos, "Produto").toString(), QStringLiteral("  "));
    QCOMPARE(lido(arroz, "Produto").toString(), QStringLiteral("ARROZ"));
    QCOMPARE(f.Data2->Recordset().RecordCount(), 2);
    // a product added and left without a name is gone at the next opening
    f.CAdd_Click();
    QCOMPARE(quantos(), 3);
    f.Unload();
    forms::Show<FEstoque2>();
    QCOMPARE(quantos(), 2);
  }

  void semBancoAvisaENaoQuebra() {
    store::PastaDados = loja->pasta + QStringLiteral("/nao-existe");
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível abrir o cadastro de produtos!!!"));
    FEstoque2& f = forms::Show<FEstoque2>();
    QVERIFY(!f.CAdd->isEnabled() && !f.CSalvar->isEnabled() && !f.CLocalizar->isEnabled());
    f.CAdd_Click();  // nothing to do, nothing shown
    f.CLocalizar_Click();
    f.CDel_Click();
    QCOMPARE(caixas.Boxes().size(), 1);
  }

  void reposicaoECotacao() {
    insere(QStringLiteral("ARROZ"));
    FEstoque2& f = forms::Show<FEstoque2>();
    // without the replenishment window: said so, nothing else
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("ainda não está disponível"));
      f.CRep_Click();
    }
    {
      ScriptedDialogs caixas;  // the code column is never typed; no question without the window
      caixas.Answer(forms::vbOK, MsgEditar);
      f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, FEstoque2::ColCodigo));
      forms::test::TypeText(f.DBGrid1, QStringLiteral("5"));
    }
    QVERIFY(f.Loaded());

    static int compras = 0;
    static int cotacao = 0;
    forms::RegisterWindow(QStringLiteral("FCompras"), [] { ++compras; });
    forms::RegisterWindow(QStringLiteral("FCotAddProd"), [] { ++cotacao; });

    // a key in the code column offers the replenishment; No goes on to the refusal
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, MsgRepor).Answer(forms::vbOK, MsgEditar);
      forms::test::TypeText(f.DBGrid1, QStringLiteral("5"));
    }
    // Yes shows the replenishment window at once and closes this one: the
    // grid was opened behind the stock password already
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, MsgRepor);
      forms::test::TypeText(f.DBGrid1, QStringLiteral("5"));
    }
    QVERIFY(!f.Frame2->isVisible());
    QCOMPARE(compras, 1);
    QVERIFY(!f.Loaded());

    // the button shows the replenishment window at once, without a password
    forms::Show<FEstoque2>().CRep_Click();
    QCOMPARE(compras, 2);
    QVERIFY(!forms::IsLoaded<FEstoque2>());

    // from the quotation's product picker: the way back stands over "Sair"
    stock::RegistraJanelas();
    QVERIFY(forms::OpenRegistered(QStringLiteral("FEstoque2Cotacao")));
    FEstoque2& c = forms::Get<FEstoque2>();
    QVERIFY(c.CCotProdRet->isVisible());
    c.CCotProdRet_Click();
    QCOMPARE(cotacao, 1);
    QVERIFY(!c.Loaded());
    QVERIFY(forms::OpenRegistered(QStringLiteral("FEstoque2")));
    QVERIFY(!forms::Get<FEstoque2>().CCotProdRet->isVisible());
  }
};

QTEST_MAIN(TstFEstoque2)
#include "tst_festoque2.moc"
