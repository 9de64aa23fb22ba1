#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Backend.h"
#include "purchasing/FCadFuncionarios.h"
#include "purchasing/FVales.h"
#include "purchasing/Funcionarios.h"
#include "purchasing/tests/Janelas.h"
#include "finance/FAbrirCaixa.h"
#include "sales/FReciboSimples.h"
#include "sales/FVendas.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using purchasing::FCadFuncionarios;
using purchasing::FVales;
using purchasing::test::ativa;
using purchasing::test::confereNaTela;
using purchasing::test::digitaNaCelula;
using purchasing::test::editorAberto;

namespace {

const QString MsgSalvo = QStringLiteral("Dados salvos com sucesso!!!");
const QString MsgNumero = QStringLiteral("Este não é um número válido!!!");
const QString MsgData = QStringLiteral("Esta não é uma data válida!!!");
const QString MsgRecibo =
    QStringLiteral("Os dados foram exportados ao módulo financeiro com sucessso!!! Deseja imprimir um recibo?");

dao::Money reais(const char* texto) { return *dao::Money::parse(QString::fromUtf8(texto)); }

// The row of the grid that shows `nome`, -1 when none does.
int linhaDe(FCadFuncionarios& f, const QString& nome) {
  for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
    if (f.DBGrid1->CellText(r, FCadFuncionarios::ColNome) == nome) return r;
  return -1;
}

void escolhe(FVales& v, const QString& nome) {
  const int i = v.Combo1->findText(nome);
  QVERIFY2(i >= 0, qPrintable(nome));
  v.Combo1->setCurrentIndex(i);
}

}  // namespace

class TstFuncionarios : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  dao::Database vendas() { return loja->abre(store::Banco::MDBVendas); }
  dao::Database mdbf() { return loja->abre(store::Banco::MDBF); }

  qint64 pessoa(const dao::Value& nome, const dao::Value& vale = {}) {
    dao::Database db = vendas();
    db.Execute(QStringLiteral("INSERT INTO CadFuncionarios (Nome, Vale) VALUES (?, ?)"), {nome, vale});
    return db.OpenRecordset(QStringLiteral("SELECT Cod FROM CadFuncionarios ORDER BY Cod DESC")).value(0).toInt();
  }
  dao::Value campo(qint64 cod, const QString& coluna) {
    dao::Database db = vendas();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM CadFuncionarios WHERE Cod = ?"), {cod});
    return rs.Eof() ? dao::Value(QStringLiteral("<apagado>")) : rs.value(coluna);
  }
  QList<qint64> codigos() {
    QList<qint64> c;
    dao::Database db = vendas();
    for (dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Cod FROM CadFuncionarios ORDER BY Cod"));
         !rs.Eof(); rs.MoveNext())
      c << rs["Cod"].toInt();
    return c;
  }
  int lancamentos() { return mdbf().OpenRecordset(QStringLiteral("FinHist")).RecordCount(); }

  // Opens the register (load and first activation) with the first row current.
  FCadFuncionarios& abreCadastro() {
    FCadFuncionarios& f = ativa(forms::Instance<FCadFuncionarios>());
    if (f.DBGrid1->model()->rowCount() > 0) f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, 1));
    return f;
  }
  void vaiParaLinha(FCadFuncionarios& f, int linha, int coluna = FCadFuncionarios::ColCargo) {
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(linha, coluna));
  }

 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    store::SimboloMoeda = QStringLiteral("R$");
    store::ModoAbertura = 0;
  }
  void cleanup() {
    ScriptedDialogs caixas;
    forms::DestroyAll();
    loja.reset();
  }

  // A new employee registered, then two vouchers: the balance, the journal
  // rows and the receipt with the amount in words; the register shows the
  // balance and clears it.
  void doCadastroAosVales() {
    pessoa(QStringLiteral("ZULMIRA"));
    FCadFuncionarios& f = abreCadastro();
    QCOMPARE(f.Caption(), QStringLiteral("Cadastro de Funcionários /  Revendedores"));
    QVERIFY(!f.CSalvar->isEnabled());
    QVERIFY(f.Text1->isReadOnly() && f.Text11->isReadOnly());

    f.CAdicionar->click();
    QCOMPARE(codigos().size(), 2);
    QCOMPARE(f.DBGrid1->Row(), 0);  // the nameless row comes first
    QCOMPARE(f.DBGrid1->Col(), int(FCadFuncionarios::ColNome));
    QVERIFY(f.CSalvar->isEnabled() && !f.Text1->isReadOnly());
    const qint64 cod = codigos().last();
    QVERIFY(campo(cod, "Nome").isNull());

    // letters become capitals (à stays), an apostrophe is just a character
    digitaNaCelula(f.DBGrid1, 0, FCadFuncionarios::ColNome, QStringLiteral("josé d'ávila à"));
    digitaNaCelula(f.DBGrid1, 0, FCadFuncionarios::ColCargo, QStringLiteral("Caixa"));
    // a key in the code column changes nothing
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(0, FCadFuncionarios::ColCodigo));
    forms::test::TypeText(f.DBGrid1, QStringLiteral("9"));
    QVERIFY(!editorAberto(f.DBGrid1));
    vaiParaLinha(f, 0);
    f.CEditar->click();
    f.Text1->setText(QStringLiteral("Rua das Flores, 10"));
    f.Text2->setText(QStringLiteral("15/03/1990"));
    f.Text7->setText(QStringLiteral("01/02/2020"));
    f.Text5->setText(QStringLiteral("(11) 5555-0101"));
    f.Text10->setPlainText(QStringLiteral("entra às 8h"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgSalvo);
      f.CSalvar->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbInformation));
    }
    QCOMPARE(campo(cod, "Nome").toString(), QStringLiteral("JOSÉ D'ÁVILA à"));
    QCOMPARE(campo(cod, "Cargo").toString(), QStringLiteral("Caixa"));
    QCOMPARE(campo(cod, "Endereco").toString(), QStringLiteral("Rua das Flores, 10"));
    QCOMPARE(campo(cod, "Nascimento").toString(), QStringLiteral("15/03/1990"));
    QCOMPARE(campo(cod, "Admissao").toString(), QStringLiteral("01/02/2020"));
    QCOMPARE(campo(cod, "Obs").toString(), QStringLiteral("entra às 8h"));
    QVERIFY(campo(cod, "Demissao").isNull());
    QVERIFY(f.Text1->isReadOnly() && f.Text11->isReadOnly());
    QVERIFY(f.CEditar->isEnabled() && f.CSalvar->isEnabled());
    const QString nome = QStringLiteral("JOSÉ D'ÁVILA à");

    // first voucher, typed with a point, with the receipt
    FVales& v = ativa(forms::Instance<FVales>());
    QCOMPARE(v.Caption(), QStringLiteral("Retirada de Vales"));
    QCOMPARE(v.Label2->text(), QStringLiteral("Valor do Vale (R$)"));
    QCOMPARE(v.Combo1->count(), 2);
    escolhe(v, nome);
    v.Text1->setText(QStringLiteral("12.5"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, MsgRecibo);
      v.COk->click();
      QCOMPARE(caixas.Boxes().first().icon, 0);
      QCOMPARE(caixas.Boxes().first().buttons, int(forms::vbYesNo));
    }
    QCOMPARE(campo(cod, "Vale").toMoney(), reais("12,5"));
    QVERIFY(v.isVisible());
    QVERIFY(v.Combo1->currentText().isEmpty() && v.Text1->text().isEmpty());

    auto& r = forms::Get<sales::FReciboSimples>();
    QVERIFY(r.isVisible());
    QCOMPARE(r.Text1->text(), nome);
    QCOMPARE(r.Text8->text(), QStringLiteral("12,50"));
    QCOMPARE(r.Text3->text(), QStringLiteral("Doze Reais e Cinquenta Centavos"));
    QCOMPARE(r.Text4->text(), QStringLiteral("Retirada em vale no valor acima descrito"));
    QVERIFY(r.Label5->isVisibleTo(&r));
    QCOMPARE(r.Label5->text(), QStringLiteral("RETIRADA - VALE"));
    QCOMPARE(r.Label7->text(), QStringLiteral("Valor"));
    QCOMPARE(r.Text5->text(), QStringLiteral("31"));  // the shop's clock
    QCOMPARE(r.Text6->text(), QStringLiteral("Dezembro"));
    QCOMPARE(r.Text7->text(), QStringLiteral("2024"));
    {
      print::ScopedRecording impressora;
      r.CImprimir->click();
      QCOMPARE(impressora.pages().size(), 1);
      QCOMPARE(impressora.pages().first().ofKind(print::Item::Kind::Picture).size(), 1);
      QVERIFY(impressora.texts().isEmpty());
    }
    QVERIFY(r.CImprimir->isVisibleTo(&r) && r.CSair->isVisibleTo(&r));

    // the user corrects the amount on the receipt: the words follow
    r.Text8->setText(QStringLiteral("1234,05"));
    ativa(v);
    ativa(r);
    QCOMPARE(r.Text3->text(), QStringLiteral("Mil Duzentos e Trinta e Quatro Reais e Cinco Centavos"));

    // second voucher, no receipt: the window closes
    ativa(v);
    escolhe(v, nome);
    v.Text1->setText(QStringLiteral("150"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, MsgRecibo);
      v.COk->click();
    }
    QVERIFY(!v.Loaded());
    QCOMPARE(campo(cod, "Vale").toMoney(), reais("162,5"));

    dao::Database fin = mdbf();
    dao::Recordset h = fin.OpenRecordset(QStringLiteral("SELECT * FROM FinHist ORDER BY Valor"));
    QCOMPARE(h.RecordCount(), 2);
    const QList<dao::Money> valores = {reais("12,5"), reais("150")};
    for (const dao::Money& valor : valores) {
      QCOMPARE(h["Valor"].toMoney(), valor);
      QCOMPARE(h["Comentario"].toString(), QStringLiteral("Vale : ") + nome);
      QCOMPARE(h["PagRec"].toBool(), true);
      QCOMPARE(h["DtReceb"].toDate(), setup::MomentoDoTeste().date());
      QCOMPARE(h["DataLiquid"].toDate(), setup::MomentoDoTeste().date());
      QCOMPARE(h["Hora"].toString(), QStringLiteral("23:59:59"));
      QVERIFY(h["CodFin"].isNull() && h["Fin"].isNull() && h["CodCx"].isNull());
      h.MoveNext();
    }

    // back in the register: the balance shows and is cleared
    ativa(f);
    vaiParaLinha(f, linhaDe(f, nome));
    QCOMPARE(f.Label14->text(), QStringLiteral("R$ 162,50"));
    QCOMPARE(f.Text1->text(), QStringLiteral("Rua das Flores, 10"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!'"));
      f.CValeLimpa->click();
      QCOMPARE(caixas.Boxes().first().icon, 0);
    }
    QCOMPARE(campo(cod, "Vale").toMoney(), dao::Money());
    QCOMPARE(f.Label14->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(campo(codigos().first(), "Vale").isNull(), true);  // the other person untouched

    // a second person in the same window: nothing of the first is carried over
    f.CAdicionar->click();
    QVERIFY(f.Text1->text().isEmpty() && f.Text2->text().isEmpty() && !f.Text1->isReadOnly());
    digitaNaCelula(f.DBGrid1, 0, FCadFuncionarios::ColNome, QStringLiteral("tânia"));
    vaiParaLinha(f, 0);
    f.Text5->setText(QStringLiteral("5555-0202"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgSalvo);
      f.CSalvar->click();
    }
    const qint64 segunda = codigos().last();
    QCOMPARE(campo(segunda, "Nome").toString(), QStringLiteral("TÂNIA"));
    QCOMPARE(campo(segunda, "Telefones").toString(), QStringLiteral("5555-0202"));
    QVERIFY(campo(segunda, "Endereco").toString().isEmpty());
    QVERIFY(campo(segunda, "Nascimento").isNull());
    QCOMPARE(campo(cod, "Telefones").toString(), QStringLiteral("(11) 5555-0101"));
  }

  // A reseller's commission percentage: a whole number, halves to even;
  // what is no 16-bit whole number is refused and writes nothing.
  void porcentagemDoRevendedor_data() {
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");  // empty: refused
    QTest::newRow("12,5") << "12,5" << "12";
    QTest::newRow("13,5") << "13,5" << "14";
    QTest::newRow("negativo") << "-3" << "-3";
    QTest::newRow("limite") << "32767" << "32767";
    QTest::newRow("estouro") << "40000" << "";
    QTest::newRow("muito grande") << "99999999999999999999" << "";
    QTest::newRow("texto") << "dez" << "";
  }
  void porcentagemDoRevendedor() {
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    const qint64 cod = pessoa(QStringLiteral("REVENDEDOR UM"));
    {
      dao::Database db = vendas();
      db.Execute(QStringLiteral("UPDATE CadFuncionarios SET Porcentagem = '5', Endereco = 'Rua A' WHERE Cod = ?"), {cod});
    }
    FCadFuncionarios& f = abreCadastro();
    QCOMPARE(f.Text11->text(), QStringLiteral("5"));
    f.CEditar->click();
    f.Text11->setText(digitado);
    f.Text6->setText(QStringLiteral("150"));
    f.Text1->clear();
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, gravado.isEmpty() ? MsgNumero : MsgSalvo);
      f.CSalvar->click();
      QCOMPARE(caixas.Boxes().first().icon, int(gravado.isEmpty() ? forms::vbCritical : forms::vbInformation));
    }
    if (gravado.isEmpty()) {
      QCOMPARE(campo(cod, "Porcentagem").toString(), QStringLiteral("5"));
      QCOMPARE(campo(cod, "Endereco").toString(), QStringLiteral("Rua A"));  // nothing written
      QVERIFY(f.Text11->text().isEmpty());
      QVERIFY(!f.Text11->isReadOnly());
      return;
    }
    QCOMPARE(campo(cod, "Porcentagem").toString(), gravado);
    QCOMPARE(campo(cod, "Comissao").toString(), QStringLiteral("150"));
    QCOMPARE(campo(cod, "Endereco").toString(), QString());  // an empty box empties its column
    // filled again from the stored row
    vaiParaLinha(f, 0, FCadFuncionarios::ColSalario);
    QCOMPARE(f.Text11->text(), gravado);
    QCOMPARE(f.Text6->text(), QStringLiteral("150,00"));
  }

  // Blank boxes of the dates, commission balance and percentage leave their
  // columns; each tested box refuses a wrong text when it is left.
  void caixasTestadas() {
    const qint64 cod = pessoa(QStringLiteral("ANA"));
    {
      dao::Database db = vendas();
      db.Execute(QStringLiteral("UPDATE CadFuncionarios SET Nascimento = '01/01/1980', Comissao = '7,5', "
                                "Porcentagem = '10', NumFaltas = '2' WHERE Cod = ?"),
                 {cod});
    }
    FCadFuncionarios& f = abreCadastro();
    f.CEditar->click();
    for (QLineEdit* t : {f.Text2, f.Text6, f.Text11, f.Text9}) t->clear();
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgSalvo);
      f.CSalvar->click();
    }
    QCOMPARE(campo(cod, "Nascimento").toString(), QStringLiteral("01/01/1980"));
    QCOMPARE(campo(cod, "Comissao").toString(), QStringLiteral("7,5"));
    QCOMPARE(campo(cod, "Porcentagem").toString(), QStringLiteral("10"));
    QCOMPARE(campo(cod, "NumFaltas").toString(), QString());

    f.CEditar->click();
    const struct {
      QLineEdit* caixa;
      const char* errado;
      QString mensagem;
    } casos[] = {{f.Text2, "31/02/2004", MsgData}, {f.Text7, "ontem", MsgData}, {f.Text8, "1/13/2004", MsgData},
                 {f.Text6, "12a", MsgNumero},      {f.Text9, "x", MsgNumero},   {f.Text11, "70000", MsgNumero}};
    for (const auto& c : casos) {
      forms::SetFocus(c.caixa);
      c.caixa->setText(QString::fromUtf8(c.errado));
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, c.mensagem);
      forms::SetFocus(f.Text5);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
      QVERIFY(c.caixa->text().isEmpty());
    }
    // a right date is taken
    forms::SetFocus(f.Text2);
    f.Text2->setText(QStringLiteral("29/02/2004"));
    {
      ScriptedDialogs nenhuma;
      forms::SetFocus(f.Text5);
    }
    QCOMPARE(f.Text2->text(), QStringLiteral("29/02/2004"));
  }

  // Of two people with the same name only the chosen one goes; a name with
  // an apostrophe is deleted like any other.
  void excluiSoOEscolhido() {
    const qint64 a = pessoa(QStringLiteral("MARIA"), reais("10"));
    const qint64 b = pessoa(QStringLiteral("MARIA"), reais("20"));
    const qint64 c = pessoa(QStringLiteral("D'ÁVILA"));
    FCadFuncionarios& f = abreCadastro();
    // the second MARIA
    int linha = -1;
    for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
      if (f.DBGrid1->CellText(r, FCadFuncionarios::ColCodigo) == QString::number(b)) linha = r;
    QVERIFY(linha >= 0);
    vaiParaLinha(f, linha);
    QCOMPARE(f.Label14->text(), QStringLiteral("R$ 20,00"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, QStringLiteral("Tem certeza que deseja deletar este Funcionário?"));
      f.CExcluir->click();
    }
    QCOMPARE(codigos(), (QList<qint64>{a, b, c}));
    vaiParaLinha(f, linha);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("Tem certeza que deseja deletar este Funcionário?"));
      f.CExcluir->click();
      QCOMPARE(caixas.Boxes().first().icon, 0);
    }
    QCOMPARE(codigos(), (QList<qint64>{a, c}));
    QCOMPARE(f.DBGrid1->model()->rowCount(), 2);

    vaiParaLinha(f, linhaDe(f, QStringLiteral("D'ÁVILA")));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes);
      f.CExcluir->click();
    }
    QCOMPARE(codigos(), (QList<qint64>{a}));
  }

  // With nobody registered nothing is written and no success is reported.
  void listaVazia() {
    FCadFuncionarios& f = abreCadastro();
    {
      ScriptedDialogs caixas;  // no box at all
      f.CSalvar_Click();
      f.CValeLimpa->click();
      f.CExcluir->click();
    }
    QCOMPARE(f.Label14->text(), QStringLiteral("R$ 0,00"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Não há funcionário selecionado para editar seus dados!!!"));
      f.CEditar->click();
      QCOMPARE(caixas.Boxes().first().icon, 0);
    }
    QVERIFY(codigos().isEmpty());

    FVales& v = forms::Show<FVales>();
    QCOMPARE(v.Combo1->currentText(), QStringLiteral("Nenhum Funcionário Cadastrado"));
    v.Text1->setText(QStringLiteral("10"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Não há funcionário cadastrado!!!"));
      v.COk->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(lancamentos(), 0);
  }

  // With nobody current, an empty register or one whose chosen person was
  // found deleted at another station, the panel's boxes take no typing and
  // look it: greyed, the tip saying what to do. Each box is named by its
  // caption for a screen reader. A person picked gives them back their
  // look (yellow where they are yellow); they open at "Editar".
  void painelSemNinguem_data() {
    QTest::addColumn<bool>("excluida");
    QTest::newRow("lista vazia") << false;
    QTest::newRow("depois de uma pessoa excluída em outra estação") << true;
  }
  void painelSemNinguem() {
    QFETCH(bool, excluida);
    qint64 beto = 0;
    if (excluida) {
      pessoa(QStringLiteral("ANA"), reais("1234,56"));
      beto = pessoa(QStringLiteral("BETO"));
    }
    FCadFuncionarios& f = abreCadastro();
    const QPalette aberta = QLineEdit().palette();
    const QColor amarela = f.Text11->palette().color(QPalette::Base);
    if (excluida) {
      QVERIFY(amarela != aberta.color(QPalette::Base));
      vaiParaLinha(f, linhaDe(f, QStringLiteral("BETO")));
      vendas().Execute(QStringLiteral("DELETE * FROM CadFuncionarios WHERE Cod = ?"), {beto});
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Este funcionário foi excluído em outra estação: nada foi feito."));
      f.CEditar->click();
    }
    QCoreApplication::processEvents();
    const QString dica = excluida ? QStringLiteral("Escolha um funcionário na lista") : QStringLiteral("pressione \"Novo\"");
    QSet<QString> nomes;
    for (QWidget* w : QList<QWidget*>{f.Text1, f.Text10, f.Text2, f.Text9, f.Text11, f.Text5, f.Text6, f.Text3, f.Text4,
                                      f.Text7, f.Text8}) {
      const bool travada = qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->isReadOnly()
                                                       : static_cast<QPlainTextEdit*>(w)->isReadOnly();
      QVERIFY2(travada, qPrintable(w->objectName()));
      QVERIFY2(w->palette().color(QPalette::Base) == aberta.color(QPalette::Disabled, QPalette::Window),
               qPrintable(w->objectName()));
      QVERIFY2(w->toolTip().contains(dica), qPrintable(w->objectName() + QLatin1Char(' ') + w->toolTip()));
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      QVERIFY(a);
      nomes << a->text(QAccessible::Name);
    }
    QCOMPARE(nomes, (QSet<QString>{QStringLiteral("Endereço"), QStringLiteral("Obs. (255)"), QStringLiteral("Data de Nascimento"),
                                   QStringLiteral("Código"), QStringLiteral("Comissão por Serv."), QStringLiteral("Telefones"),
                                   QStringLiteral("Saldo de Comissões (R$)"), QStringLiteral("CPF"), QStringLiteral("ID"),
                                   QStringLiteral("Data de Admissão"), QStringLiteral("Data de Demissão")}));
    if (const QString pasta = qEnvironmentVariable("BALCORA_IMAGENS"); !pasta.isEmpty())
      f.grab().save(QStringLiteral("%1/FCadFuncionarios-%2.png").arg(pasta, excluida ? "excluida" : "vazia"));
    if (excluida) {
      QCOMPARE(f.DBGrid1->Row(), -1);
      QCOMPARE(f.Label14->text(), QStringLiteral("R$ 0,00"));  // no balance shows for nobody
      vaiParaLinha(f, linhaDe(f, QStringLiteral("ANA")));
      QCOMPARE(f.Label14->text(), QStringLiteral("R$ 1234,56"));
    } else {
      f.CAdicionar->click();
    }
    QVERIFY(f.Text1->palette().color(QPalette::Base) == aberta.color(QPalette::Base));
    QCOMPARE(f.Text11->palette().color(QPalette::Base), QColor(0xff, 0xff, 0xc0));
    QVERIFY(!f.Text1->toolTip().contains(dica));
    if (excluida) {
      QVERIFY(f.Text1->isReadOnly());
      f.CEditar->click();
    }
    QVERIFY(!f.Text1->isReadOnly());
  }

  // The voucher's refusals, in order, each writing nothing; a typed key
  // never reaches the name box.
  void valeRecusado_data() {
    QTest::addColumn<bool>("escolher");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem nome") << false << "10" << "Escolha um Funcionário!!!";
    QTest::newRow("vazio") << true << "  " << "Valor inválido!!!";
    QTest::newRow("texto") << true << "dez" << "Valor inválido!!!";
    QTest::newRow("duas vírgulas") << true << "1,2,3" << "Valor inválido!!!";
    QTest::newRow("além do limite") << true << "922.337.203.685.477,58"
                                    << "O valor digitado passa do maior valor que o sistema pode guardar";
  }
  void valeRecusado() {
    QFETCH(bool, escolher);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    const qint64 cod = pessoa(QStringLiteral("PEDRO"), reais("5"));
    FVales& v = forms::Show<FVales>();
    forms::SetFocus(v.Combo1);
    forms::test::TypeText(v.Combo1, QStringLiteral("x"));
    QVERIFY(v.Combo1->currentText().isEmpty());
    if (escolher) escolhe(v, QStringLiteral("PEDRO"));
    v.Text1->setText(valor);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, mensagem);
      v.COk->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
      QCOMPARE(caixas.Boxes().first().title, QStringLiteral("Balcora"));
    }
    QCOMPARE(campo(cod, "Vale").toMoney(), reais("5"));
    QCOMPARE(lancamentos(), 0);
    QVERIFY(v.Loaded());
  }

  // Amounts as typed are the amounts stored and printed; namesakes: the
  // last one gets the balance; a Null balance becomes the amount.
  void valoresDoVale_data() {
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<QString>("impresso");
    QTest::newRow("ponto") << "12.5" << "12,5" << "12,50";
    QTest::newRow("vírgula") << "12,5" << "12,5" << "12,50";
    QTest::newRow("inteiro") << "50" << "50" << "50,00";
    QTest::newRow("zero") << "0" << "0" << "0,00";
    QTest::newRow("negativo") << "-7,25" << "-7,25" << "-7,25";
    QTest::newRow("centavos cortados") << "3,999" << "3,99" << "3,99";
  }
  void valoresDoVale() {
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    QFETCH(QString, impresso);
    const qint64 primeira = pessoa(QStringLiteral("LUIZA"), reais("100"));
    const qint64 ultima = pessoa(QStringLiteral("LUIZA"));
    FVales& v = forms::Show<FVales>();
    escolhe(v, QStringLiteral("LUIZA"));
    v.Text1->setText(digitado);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, MsgRecibo);
      v.COk->click();
    }
    QCOMPARE(campo(primeira, "Vale").toMoney(), reais("100"));
    QCOMPARE(campo(ultima, "Vale").toMoney(), reais(gravado.toUtf8().constData()));
    dao::Database fin = mdbf();
    dao::Recordset h = fin.OpenRecordset(QStringLiteral("FinHist"));
    QCOMPARE(h.RecordCount(), 1);
    QCOMPARE(h["Valor"].toMoney(), reais(gravado.toUtf8().constData()));
    QCOMPARE(forms::Get<sales::FReciboSimples>().Text8->text(), impresso);
  }

  // A name stored with blanks around it is offered as stored, and the
  // voucher reaches that person's balance.
  void nomeComBrancos_data() {
    QTest::addColumn<QString>("nome");
    QTest::newRow("depois") << "MARIA ";
    QTest::newRow("antes") << " ANA";
    QTest::newRow("dos dois lados") << "  JOÃO  ";
  }
  void nomeComBrancos() {
    QFETCH(QString, nome);
    const qint64 cod = pessoa(nome, reais("10"));
    const qint64 outra = pessoa(QStringLiteral("OUTRA"), reais("1"));
    FVales& v = forms::Show<FVales>();
    escolhe(v, nome);
    v.Text1->setText(QStringLiteral("5"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, MsgRecibo);
      v.COk->click();
    }
    QCOMPARE(campo(cod, "Vale").toMoney(), reais("15"));
    QCOMPARE(campo(outra, "Vale").toMoney(), reais("1"));
    dao::Database fin = mdbf();
    dao::Recordset h = fin.OpenRecordset(QStringLiteral("FinHist"));
    QCOMPARE(h.RecordCount(), 1);
    QCOMPARE(h["Comentario"].toString(), QStringLiteral("Vale : ") + nome);
  }

  // A name with a letter whose capital would be two ("ß") is stored as the
  // register typed it, and a voucher for that name reaches the balance.
  void nomeComLetraSemMaiuscula() {
    FCadFuncionarios& f = abreCadastro();
    f.CAdicionar->click();
    const qint64 cod = codigos().last();
    digitaNaCelula(f.DBGrid1, 0, FCadFuncionarios::ColNome, QStringLiteral("hans straße"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgSalvo);
      f.CSalvar->click();
    }
    const QString nome = QStringLiteral("HANS STRAßE");
    QCOMPARE(campo(cod, "Nome").toString(), nome);
    FVales& v = ativa(forms::Instance<FVales>());
    escolhe(v, nome);
    v.Text1->setText(QStringLiteral("40"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, MsgRecibo);
      v.COk->click();
    }
    QCOMPARE(campo(cod, "Vale").toMoney(), reais("40"));
    QCOMPARE(lancamentos(), 1);
  }

  // A name longer than its column is refused in the grid, and a save
  // reports that instead of success; once mended, the save goes through.
  void nomeLongoDemais() {
    FCadFuncionarios& f = abreCadastro();
    f.CAdicionar->click();
    const qint64 cod = codigos().last();
    const QString longo = QStringLiteral("ANA ").repeated(25) + QStringLiteral("X");  // 101 characters
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("pequeno demais"));
      digitaNaCelula(f.DBGrid1, 0, FCadFuncionarios::ColNome, longo.toLower());
    }
    f.Text5->setText(QStringLiteral("5555-0303"));
    {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      f.CSalvar->click();
      f.CValeLimpa->click();
      QVERIFY(!caixas.Prompts().isEmpty());
      for (const QString& p : caixas.Prompts()) QVERIFY2(p.contains(QStringLiteral("pequeno demais")), qPrintable(p));
    }
    QVERIFY(campo(cod, "Nome").isNull());
    QVERIFY(campo(cod, "Telefones").isNull());
    QVERIFY(!f.Text5->isReadOnly());
    // mended in the cell still open: the save stores name and panel
    QLineEdit* editor = editorAberto(f.DBGrid1);
    QVERIFY(editor);
    QCOMPARE(editor->text(), longo);
    editor->setText(longo.left(99));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgSalvo);
      f.CSalvar->click();
    }
    QCOMPARE(campo(cod, "Nome").toString(), longo.left(99));
    QCOMPARE(campo(cod, "Telefones").toString(), QStringLiteral("5555-0303"));
  }

  // A person removed at another station after the list was read draws no
  // voucher: no journal row, no balance changed, and the user is told;
  // nobody else of that name or any other gets it.
  void pessoaRemovidaEnquantoAberta_data() {
    QTest::addColumn<bool>("xara");  // another person bears the name by then
    QTest::newRow("sozinha") << false;
    QTest::newRow("com outra do mesmo nome") << true;
  }
  void pessoaRemovidaEnquantoAberta() {
    QFETCH(bool, xara);
    const qint64 outra = pessoa(QStringLiteral("ANA"), reais("3"));
    const qint64 cod = pessoa(QStringLiteral("CARLOS"));
    FVales& v = forms::Show<FVales>();
    vendas().Execute(QStringLiteral("DELETE * FROM CadFuncionarios WHERE Cod = ?"), {cod});
    if (xara) vendas().Execute(QStringLiteral("UPDATE CadFuncionarios SET Nome = 'CARLOS' WHERE Cod = ?"), {outra});
    escolhe(v, QStringLiteral("CARLOS"));
    v.Text1->setText(QStringLiteral("30"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("O funcionário escolhido não está mais no arquivo"));
      v.COk->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(lancamentos(), 0);
    QCOMPARE(codigos(), QList<qint64>{outra});
    QCOMPARE(campo(outra, "Vale").toMoney(), reais("3"));
    QVERIFY(v.Loaded());
  }

  // The balance and the journal row go together: when the journal cannot
  // be written the balance is not raised either, and the user is told.
  void semDiarioNaoHaSaldo() {
    const qint64 cod = pessoa(QStringLiteral("CARLOS"), reais("10"));
    mdbf().Execute(QStringLiteral("DROP TABLE FinHist"));
    FVales& v = forms::Show<FVales>();
    escolhe(v, QStringLiteral("CARLOS"));
    v.Text1->setText(QStringLiteral("30"));
    {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      v.COk->click();
      QCOMPARE(caixas.Boxes().size(), 1);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
      QVERIFY(!caixas.Boxes().first().prompt.contains(QStringLiteral("sucess")));
    }
    QCOMPARE(campo(cod, "Vale").toMoney(), reais("10"));
    QVERIFY(v.Loaded());
    QCOMPARE(v.Text1->text(), QStringLiteral("30"));
  }

  // A person deleted at another station while the register shows him:
  // "Salvar" says once that he was deleted there and that what was typed
  // was not stored, whether it was typed in the panel or in the grid; he
  // leaves the list and nobody takes his place: the panel shows nobody,
  // locked, and "Editar" edits nobody, until the user picks a person, whom
  // "Editar" and "Salvar" then store into as ever.
  void pessoaExcluidaEmOutraEstacaoAoSalvar_data() {
    QTest::addColumn<bool>("naGrade");
    QTest::newRow("digitado no painel") << false;
    QTest::newRow("digitado na grade") << true;
  }
  void pessoaExcluidaEmOutraEstacaoAoSalvar() {
    QFETCH(bool, naGrade);
    const qint64 ana = pessoa(QStringLiteral("ANA"));
    const qint64 beto = pessoa(QStringLiteral("BETO"));
    FCadFuncionarios& f = abreCadastro();
    vaiParaLinha(f, linhaDe(f, QStringLiteral("BETO")));
    if (naGrade) digitaNaCelula(f.DBGrid1, linhaDe(f, QStringLiteral("BETO")), FCadFuncionarios::ColCargo, QStringLiteral("CAIXA"));
    f.CEditar->click();
    f.Text1->setText(QStringLiteral("RUA NOVA, 10"));
    vendas().Execute(QStringLiteral("DELETE * FROM CadFuncionarios WHERE Cod = ?"), {beto});
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK,
                    QStringLiteral("Este funcionário foi excluído em outra estação: o que foi digitado não foi gravado."));
      f.CSalvar->click();
      QCOMPARE(caixas.Boxes().size(), 1);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(linhaDe(f, QStringLiteral("BETO")), -1);
    QCOMPARE(f.DBGrid1->model()->rowCount(), 1);
    QCOMPARE(f.DBGrid1->Row(), -1);
    QCOMPARE(f.Text1->text(), QString());
    QVERIFY(f.Text1->isReadOnly() && f.CEditar->isEnabled());
    QCOMPARE(codigos(), QList<qint64>{ana});
    QVERIFY(campo(ana, "Endereco").isNull());
    QVERIFY(campo(ana, "Cargo").isNull());
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Não há funcionário selecionado para editar seus dados!!!"));
      f.CEditar->click();
    }
    QVERIFY(f.Text1->isReadOnly());
    vaiParaLinha(f, linhaDe(f, QStringLiteral("ANA")));
    {
      ScriptedDialogs caixas;  // the next click asks nothing of the gone person
      f.CEditar->click();
      f.Text1->setText(QStringLiteral("RUA DA ANA, 1"));
      caixas.Answer(forms::vbOK, MsgSalvo);
      f.CSalvar->click();
    }
    QCOMPARE(campo(ana, "Endereco").toString(), QStringLiteral("RUA DA ANA, 1"));
  }

  // Every activation drops the rows whose name was blanked; a row never
  // named stays on top, and two clicks on "Novo" leave two of them.
  void linhasSemNome() {
    pessoa(QStringLiteral("BETO"));
    pessoa(QStringLiteral(""));
    pessoa(QStringLiteral(" "));
    pessoa(QStringLiteral("  "));
    FCadFuncionarios& f = abreCadastro();
    QCOMPARE(codigos().size(), 1);
    f.CAdicionar->click();
    f.CAdicionar->click();
    QCOMPARE(codigos().size(), 3);
    ativa(forms::Instance<FVales>());  // elsewhere and back: activation again
    ativa(f);
    QCOMPARE(codigos().size(), 3);
    QCOMPARE(f.DBGrid1->model()->rowCount(), 3);
    QVERIFY(f.DBGrid1->CellText(0, FCadFuncionarios::ColNome).isEmpty());
    QVERIFY(f.DBGrid1->CellText(1, FCadFuncionarios::ColNome).isEmpty());
    QCOMPARE(f.DBGrid1->CellText(2, FCadFuncionarios::ColNome), QStringLiteral("BETO"));
  }

  // A person named in the register is offered as seller at the counter
  // and as responsible person when a cash register is opened.
  void nomeadoApareceNasOutrasJanelas() {
    FCadFuncionarios& f = abreCadastro();
    f.CAdicionar->click();
    digitaNaCelula(f.DBGrid1, 0, FCadFuncionarios::ColNome, QStringLiteral("rita de cássia"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, MsgSalvo);
      f.CSalvar->click();
    }
    const QString nome = QStringLiteral("RITA DE CÁSSIA");
    auto& venda = forms::Show<sales::FVendas>();
    QVERIFY(venda.Combo2->findText(nome) >= 0);
    auto& caixa = forms::Show<finance::FAbrirCaixa>();
    QVERIFY(caixa.Combo1->findText(nome) >= 0);
  }

  // The register's report button opens the reseller tab of the report,
  // once that window exists.
  void relatorioDeRevendedores() {
    FCadFuncionarios& f = abreCadastro();
    const bool existe = forms::IsRegistered(QStringLiteral("FHistCompra"));
    QCOMPARE(f.CRelCompras->isEnabled(), existe);
    int aberturas = 0;
    if (!existe) forms::RegisterWindow(QStringLiteral("FHistCompra"), [&aberturas] { ++aberturas; });
    QVERIFY(f.CRelCompras->isEnabled());
    f.CRelCompras->click();
    QCOMPARE(int(store::ModoAbertura), 1);
    if (!existe) QCOMPARE(aberturas, 1);
    QVERIFY(f.isVisible());
  }

  // The windows at the shop's screen sizes: everything fits, and an image
  // of each is written when BALCORA_IMAGENS names a folder.
  void janelasNaTela() {
    pessoa(QStringLiteral("JOSÉ DA SILVA SAURO"), reais("150"));
    FCadFuncionarios& f = abreCadastro();
    FVales& v = forms::Show<FVales>();
    auto& r = forms::Get<sales::FReciboSimples>();
    r.Label5->setText(QStringLiteral("RETIRADA - VALE"));
    r.Label5->show();
    r.Text8->setText(QStringLiteral("1234,56"));
    r.Show();
    confereNaTela({&f, &v, &r});
  }
};

QTEST_MAIN(TstFuncionarios)
#include "tst_funcionarios.moc"
