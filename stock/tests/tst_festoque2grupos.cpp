// The stock grid's companions driven as a shopkeeper does: the group bar,
// the filter, the price adjustment, the return of goods and the stock report.
#include <sqlite3.h>

#include <QProcess>
#include <QtTest>

#include "platform/dao/Recordset.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"
#include "reports/Relatorios.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "stock/FEstoque2.h"
#include "stock/Registro.h"
#include "store/Modulo.h"
#include "store/Instalacao.h"
#include "store/Senha.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using stock::FEstoque2;

namespace {
dao::Money M(const char* t) { return *dao::Money::parse(QString::fromUtf8(t)); }

// The product grid shown as over a shop of hundreds of thousands of
// products: a window of the rows in sight, opened before they are counted.
struct GradeEmJanela {
  explicit GradeEmJanela(bool ligada) : ligada_(ligada) {
    if (!ligada_) return;
    forms::SetRowWindowFrom(0);
    dao::SetKeysReadAheadFrom(0);
  }
  ~GradeEmJanela() {
    if (!ligada_) return;
    forms::SetRowWindowFrom(200000);
    dao::SetKeysReadAheadFrom(20000);
  }
  bool ligada_;
};
}  // namespace

class TstFEstoque2Grupos : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  dao::Database estoque() { return loja->abre(store::Banco::MDBEstoque); }
  dao::Database aux() { return loja->abre(store::Banco::MDBAux); }
  dao::Database fin() { return loja->abre(store::Banco::MDBF); }

  qint64 insere(const QString& nome, const dao::Value& valor = {}, const dao::Value& qtde = {},
                const dao::Value& grupo = {}, const dao::Value& sub = {}) {
    dao::Database db = estoque();
    db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Valor, Qtde, Grupo, SubGrupo) VALUES (?, ?, ?, ?, ?)"),
               {nome.isNull() ? dao::Value() : dao::Value(nome), valor, qtde, grupo, sub});
    return db.OpenRecordset(QStringLiteral("SELECT Cod FROM Estoque ORDER BY Cod DESC")).value(0).toInt();
  }
  dao::Value campo(qint64 cod, const QString& nome) {
    dao::Database db = estoque();
    return db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Cod = ?"), {cod}).value(nome);
  }
  int linhas(dao::Database db, const QString& tabela) { return db.OpenRecordset(tabela).RecordCount(); }

  static void vaiPara(FEstoque2& f, const QString& nome) {
    f.Data2->Recordset().FindFirst(QStringLiteral("Produto = ?"), {nome});
    QVERIFY(!f.Data2->Recordset().NoMatch());
  }
  // "&Devolução" and the access password.
  static void abreDevolucao(FEstoque2& f, const QString& senha = store::SenhaPadrao()) {
    f.CDevolucao->click();
    QVERIFY(f.Frame2->isVisible());
    f.Text2->setText(senha);
    f.COk->click();
  }
  // Types into a box and leaves it for the search box.
  static void digitaESai(FEstoque2& f, QComboBox* caixa, const QString& texto) {
    forms::SetFocus(caixa);
    caixa->setEditText(texto);
    forms::SetFocus(f.Text1);
  }
  static void escolhe(QComboBox* caixa, const QString& texto) {
    const int i = caixa->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    caixa->setCurrentIndex(i);
    emit caixa->activated(i);
  }

 private slots:
  void initTestCase() {
    stock::RegistraJanelas();
    reports::RegistraRelatorios();
    setup::ParaORelogio();  // here and in the other station
  }
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    store::FormPronto = false;
  }
  void cleanup() {
    ScriptedDialogs caixas;
    forms::DestroyAll();
    loja.reset();
  }

  // ---- return of goods ---------------------------------------------------

  // The return goes to the product current when its panel opened, whatever
  // row is current at OK; stock and FinHist change together. Twice in a row.
  void devolucaoDoProdutoEscolhido() {
    const qint64 a = insere(QStringLiteral("ARROZ"), M("4"), M("10"));
    const qint64 b = insere(QStringLiteral("FEIJÃO"), M("7"), M("3"));
    aux().Execute(QStringLiteral("DELETE * FROM SF"));
    FEstoque2& f = forms::Show<FEstoque2>();
    for (int vez = 1; vez <= 2; ++vez) {
      vaiPara(f, QStringLiteral("ARROZ"));
      // the default password, in any case and with blanks, on an empty SF
      abreDevolucao(f, QStringLiteral("  ") + store::SenhaPadrao().toLower() + QStringLiteral(" "));
      QVERIFY(f.Frame7->isVisible());
      QCOMPARE(f.Label10->text(), QStringLiteral("ARROZ"));
      QCOMPARE(f.Label12->text(), QStringLiteral("Valor Unitário: R$ 4,00"));
      QCOMPARE(f.Combo5->count(), 100);
      vaiPara(f, QStringLiteral("FEIJÃO"));  // the grid moves meanwhile
      f.Combo5->setEditText(QStringLiteral("2,5"));
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
        f.CDevOk->click();
        QCOMPARE(caixas.Boxes().first().icon, 0);
      }
      QVERIFY(!f.Frame7->isVisible());
      QCOMPARE(campo(a, "Qtde").toMoney(), M("10") + M("2,5") * vez);
      QCOMPARE(campo(b, "Qtde").toMoney(), M("3"));
    }
    dao::Recordset h = fin().OpenRecordset(QStringLiteral("SELECT * FROM FinHist ORDER BY Hora"));
    QCOMPARE(h.RecordCount(), 2);
    QCOMPARE(h["Valor"].toMoney(), M("10"));
    QCOMPARE(h["Comentario"].toString(), QStringLiteral("Devolução: ARROZ"));
    QCOMPARE(h["Fin"].toInt(), 2);
    QVERIFY(h["PagRec"].toBool());
    QCOMPARE(h["DataLiquid"].toDate(), setup::MomentoDoTeste().date());
    QCOMPARE(h["DtReceb"].toDate(), setup::MomentoDoTeste().date());
    QVERIFY(h["CodFin"].isNull());
    // the password is kept hashed, and no panel shows it
    const QString guardada = aux().OpenRecordset(QStringLiteral("SF")).value("SF").toString();
    QVERIFY(!guardada.contains(store::SenhaPadrao()));
    for (QLabel* l : f.findChildren<QLabel*>()) QVERIFY2(!l->text().contains(QStringLiteral("Senha Inicial")), qPrintable(l->text()));
  }

  // Refusals write nothing: a wrong password, a quantity that is no number,
  // a product without name or price, an empty list.
  void devolucaoRecusada_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("senha errada") << "ARROZ" << "4" << "errada" << "1" << "Senha inválida!!!";
    QTest::newRow("quantidade vazia") << "ARROZ" << "4" << "" << " " << "Digite a quantidade";
    QTest::newRow("não é número") << "ARROZ" << "4" << "" << "dois" << "Digite a quantidade";
    QTest::newRow("sem preço") << "ARROZ" << "" << "" << "1" << "não tem valor de venda";
    QTest::newRow("sem nome") << " " << "4" << "" << "1" << "não tem nome";
    QTest::newRow("lista vazia") << "" << "" << "" << "1" << "Nenhum produtos selecinado!!!";
  }
  void devolucaoRecusada() {
    QFETCH(QString, nome);
    QFETCH(QString, valor);
    QFETCH(QString, senha);
    QFETCH(QString, qtde);
    QFETCH(QString, mensagem);
    qint64 cod = -1;
    if (!nome.isEmpty())
      cod = insere(QStringLiteral("ARROZ"), valor.isEmpty() ? dao::Value() : dao::Value(M(valor.toUtf8())), M("5"));
    FEstoque2& f = forms::Show<FEstoque2>();
    if (nome == QStringLiteral(" ")) {
      // a row left unnamed in this opening (the purge runs at the next)
      estoque().Execute(QStringLiteral("UPDATE Estoque SET Produto = NULL"));
      f.Data2->Reread();
    }
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, mensagem);
      abreDevolucao(f, senha.isEmpty() ? store::SenhaPadrao() : senha);
      if (f.Frame7->isVisible()) {
        f.Combo5->setEditText(qtde);
        f.CDevOk->click();
      }
    }
    QCOMPARE(linhas(fin(), QStringLiteral("FinHist")), 0);
    if (cod >= 0) QCOMPARE(campo(cod, "Qtde").toMoney(), M("5"));
  }

  // The stock change and the FinHist row are one: when the row cannot be
  // written, the stock stays as it was.
  void devolucaoTudoOuNada() {
    const qint64 cod = insere(QStringLiteral("ARROZ"), M("4"), M("5"));
    FEstoque2& f = forms::Show<FEstoque2>();
    abreDevolucao(f);
    fin().Execute(QStringLiteral("DROP TABLE FinHist"));
    f.Combo5->setEditText(QStringLiteral("3"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Nada foi gravado"));
      f.CDevOk->click();
    }
    QCOMPARE(campo(cod, "Qtde").toMoney(), M("5"));
    // a product removed by another station meanwhile: nothing written
    estoque().Execute(QStringLiteral("DELETE * FROM Estoque"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("não existe mais"));
      f.CDevOk->click();
    }
  }

  // Two stations taking goods back at once on one data folder, while this
  // one has the same product on its grid: every unit and every FinHist row
  // counts.
  void devolucaoEmDuasEstacoes() {
    constexpr int Vezes = 15;
    const qint64 cod = insere(QStringLiteral("CAMISETA"), M("20"), M("500"));
    FEstoque2& f = forms::Show<FEstoque2>();
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/stock_devolucao_estacao");
    QProcess a, b;
    for (QProcess* p : {&a, &b}) {
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(programa, {loja->pasta, QStringLiteral("CAMISETA"), QString::number(Vezes)});
    }
    for (QProcess* p : {&a, &b}) {
      QVERIFY(p->waitForFinished(300000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
    abreDevolucao(f);
    f.Combo5->setEditText(QStringLiteral("1"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      f.CDevOk->click();
    }
    QCOMPARE(campo(cod, "Qtde").toMoney(), M("500") + dao::Money::fromInt(2 * Vezes + 1));
    QCOMPARE(f.Data2->Recordset()["Qtde"].toMoney(), M("500") + dao::Money::fromInt(2 * Vezes + 1));
    dao::Recordset h = fin().OpenRecordset(QStringLiteral("SELECT Count(*), Sum(Valor) FROM FinHist"));
    QCOMPARE(h.value(0).toInt(), 2 * Vezes + 1);
  }

  // ---- price adjustment --------------------------------------------------

  void reajusteDoGrupo() {
    const QString grupo = QStringLiteral("D'ÁGUA");
    const qint64 a = insere(QStringLiteral("A"), M("1,99"), {}, grupo, QStringLiteral("X"));
    const qint64 b = insere(QStringLiteral("B"), {}, {}, grupo);
    const qint64 c = insere(QStringLiteral("C"), M("10"), {}, QStringLiteral("OUTRO"));
    const qint64 d = insere(QStringLiteral("D"), M("5"), {}, grupo, QStringLiteral("Y"));
    aux().Execute(QStringLiteral("INSERT INTO Grupo (Nome) VALUES (?)"), {grupo});
    FEstoque2& f = forms::Show<FEstoque2>();
    // the grid lists only group OUTRO: the group is adjusted all the same
    f.CLocGrupo->click();
    escolhe(f.Combo3, QStringLiteral("VER TODOS"));
    f.Combo3->setEditText(QStringLiteral("OUTRO"));
    f.CVisualizar->click();
    QCOMPARE(f.Data2->Recordset().RecordCount(), 1);
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("OUTRO"));  // the group bar shows the product listed

    f.CReajustar->click();
    QVERIFY(f.Frame6->isVisible());
    QCOMPARE(f.Text3->text(), QStringLiteral("0"));
    escolhe(f.Combo6, grupo);
    f.Text3->setText(QStringLiteral("10"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      f.CReajuste_Fechar->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbInformation));
    }
    QVERIFY(!f.Frame6->isVisible());
    QCOMPARE(campo(a, "Valor").toMoney(), M("2,189"));  // four decimals, not cents
    QVERIFY(campo(b, "Valor").isNull());
    QCOMPARE(campo(c, "Valor").toMoney(), M("10"));
    QCOMPARE(campo(d, "Valor").toMoney(), M("5,5"));
    QVERIFY(f.Combo6->currentText().isEmpty() && f.Text3->text().isEmpty());

    // a subgroup alone, lowering by a percentage with decimals
    f.CReajustar->click();
    f.Combo6->setEditText(QString());
    f.Combo7->setEditText(QStringLiteral("Y"));
    f.Text3->setText(QStringLiteral("-12,5"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      f.CReajuste_Fechar->click();
    }
    QCOMPARE(campo(d, "Valor").toMoney(), M("4,8125"));
    QCOMPARE(campo(a, "Valor").toMoney(), M("2,189"));
  }

  // A group's adjustment changes its own products only: a group whose name
  // differs by an accent is another group.
  void reajusteSoDoProprioGrupo_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("outro");
    QTest::newRow("AGUA e ÁGUA") << "AGUA" << "ÁGUA";
    QTest::newRow("ÁGUA e AGUA") << "ÁGUA" << "AGUA";
    QTest::newRow("CAFE e CAFÉ") << "CAFE" << "CAFÉ";
    QTest::newRow("ACAO e AÇÃO") << "ACAO" << "AÇÃO";
  }
  void reajusteSoDoProprioGrupo() {
    QFETCH(QString, grupo);
    QFETCH(QString, outro);
    const qint64 a = insere(QStringLiteral("A"), M("10"), {}, grupo, QStringLiteral("SÚB"));
    const qint64 b = insere(QStringLiteral("B"), M("10"), {}, outro, QStringLiteral("SUB"));
    const qint64 c = insere(QStringLiteral("C"), M("10"), {}, grupo.toLower(), QStringLiteral("súb"));
    aux().Execute(QStringLiteral("INSERT INTO Grupo (Nome) VALUES (?), (?)"), {grupo, outro});
    FEstoque2& f = forms::Show<FEstoque2>();
    f.CReajustar->click();
    escolhe(f.Combo6, grupo);
    f.Text3->setText(QStringLiteral("10"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      f.CReajuste_Fechar->click();
    }
    QCOMPARE(campo(a, "Valor").toMoney(), M("11"));
    QCOMPARE(campo(b, "Valor").toMoney(), M("10"));
    QCOMPARE(campo(c, "Valor").toMoney(), M("11"));  // the same group in lower case
    // and by subgroup alone
    f.CReajustar->click();
    f.Combo6->setEditText(QString());
    f.Combo7->setEditText(QStringLiteral("SUB"));
    f.Text3->setText(QStringLiteral("10"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      f.CReajuste_Fechar->click();
    }
    QCOMPARE(campo(a, "Valor").toMoney(), M("11"));
    QCOMPARE(campo(b, "Valor").toMoney(), M("11"));
  }

  void reajusteRecusado_data() {
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("percentual");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem grupo") << " " << "10" << "Você deve selecionar um SubGrupo e/ou um Grupo";
    QTest::newRow("grupo sem produtos") << "NENHUM" << "10" << "Nenhum produto encontrado";
    QTest::newRow("percentual inválido") << "G" << "dez" << "não é um número válido";
    // one price would leave what the column holds: no price changes
    QTest::newRow("estouro") << "G" << "900000000000" << "Nenhum preço foi alterado";
  }
  void reajusteRecusado() {
    QFETCH(QString, grupo);
    QFETCH(QString, percentual);
    QFETCH(QString, mensagem);
    const qint64 a = insere(QStringLiteral("A"), M("3"), {}, QStringLiteral("G"));
    const qint64 b = insere(QStringLiteral("B"), M("90000"), {}, QStringLiteral("G"));
    FEstoque2& f = forms::Show<FEstoque2>();
    f.CReajustar->click();
    // the panel starts from the group bar's group
    QCOMPARE(f.Combo6->currentText(), QStringLiteral("G"));
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("G"));
    f.Combo6->setEditText(grupo);
    f.Text3->setText(percentual);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, mensagem);
      f.CReajuste_Fechar->click();
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(campo(a, "Valor").toMoney(), M("3"));
    QCOMPARE(campo(b, "Valor").toMoney(), M("90000"));
  }

  // ---- group bar and filter ----------------------------------------------

  void barraDeGrupos() {
    const qint64 a = insere(QStringLiteral("ARROZ"), M("4"), {}, QStringLiteral("GRÃOS"), QStringLiteral("TIPO 1"));
    const qint64 b = insere(QStringLiteral("BALA"), M("1"));
    FEstoque2& f = forms::Show<FEstoque2>();
    vaiPara(f, QStringLiteral("ARROZ"));
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("GRÃOS"));
    QCOMPARE(f.Combo2->currentText(), QStringLiteral("TIPO 1"));
    vaiPara(f, QStringLiteral("BALA"));
    QVERIFY(f.Combo1->currentText().isEmpty() && f.Combo2->currentText().isEmpty());

    // a new group typed in small letters, left twice: stored once, in capitals
    digitaESai(f, f.Combo1, QStringLiteral(" doce's "));
    digitaESai(f, f.Combo1, QStringLiteral("DOCE'S"));
    dao::Recordset g = aux().OpenRecordset(QStringLiteral("SELECT * FROM Grupo"));
    QCOMPARE(g.RecordCount(), 1);
    QCOMPARE(g["Nome"].toString(), QStringLiteral("DOCE'S"));
    digitaESai(f, f.Combo2, QString());  // an empty box adds nothing
    digitaESai(f, f.Combo2, QStringLiteral("goma"));
    dao::Recordset s = aux().OpenRecordset(QStringLiteral("SELECT * FROM SubGrupo"));
    QCOMPARE(s.RecordCount(), 1);
    QCOMPARE(s["Grupo"].toString(), QStringLiteral("DOCE'S"));
    QCOMPARE(s["Nome"].toString(), QStringLiteral("GOMA"));
    QCOMPARE(s["CodGrupo"].toInt(), g["Cod"].toInt());  // under the group's code, as the group register lists it

    // No stores nothing; Yes stores both boxes in the current row
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, QStringLiteral("Deseja salvar o Grupo = [DOCE'S] e o SubGrupo = [GOMA] para o produto [BALA]?"));
      f.CSalvaGrupo->click();
    }
    QVERIFY(campo(b, "Grupo").isNull());
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("DOCE'S"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("para o produto [BALA]"));
      f.CSalvaGrupo->click();
    }
    QCOMPARE(campo(b, "Grupo").toString(), QStringLiteral("DOCE'S"));
    QCOMPARE(campo(b, "SubGrupo").toString(), QStringLiteral("GOMA"));
    QCOMPARE(campo(a, "Grupo").toString(), QStringLiteral("GRÃOS"));

    // the filter: a group with an apostrophe, a subgroup, all again, a blank box
    f.CLocGrupo->click();
    QCOMPARE(f.Combo3->itemText(f.Combo3->count() - 1), QStringLiteral("VER TODOS"));
    escolhe(f.Combo3, QStringLiteral("DOCE'S"));
    QCOMPARE(f.Data2->Recordset().RecordCount(), 1);
    QCOMPARE(f.Data2->Recordset()["Produto"].toString(), QStringLiteral("BALA"));
    f.Combo3->setEditText(QStringLiteral("GRÃOS"));
    f.Combo4->setEditText(QStringLiteral("TIPO 2"));
    f.CVisualizar->click();
    QCOMPARE(f.Data2->Recordset().RecordCount(), 0);
    escolhe(f.Combo3, QStringLiteral("VER TODOS"));
    QCOMPARE(f.Data2->Recordset().RecordCount(), 2);
    f.Combo3->setEditText(QStringLiteral("  "));
    f.Combo3->setEditText(QStringLiteral("DOCE'S"));
    f.CVisualizar->click();
    f.Combo3->setEditText(QStringLiteral("  "));
    f.CVisualizar->click();  // nothing changes
    QCOMPARE(f.Data2->Recordset().RecordCount(), 1);
    f.CLocCanc->click();
    QVERIFY(!f.Frame5->isVisible() && f.Combo3->count() == 0);
    QCOMPARE(f.Data2->Recordset().RecordCount(), 1);  // the filter stays
  }

  // A product just added has no name nor group: the name box and the group
  // bar show the new row, not the product that was current before it, and
  // the product named and saved keeps no group. The same with the grid over
  // a big shop.
  void adicionarMostraOProdutoNovo_data() {
    QTest::addColumn<bool>("emJanela");
    QTest::addColumn<int>("outros");  // more products, after these two in name order
    QTest::newRow("lista inteira") << false << 0;
    QTest::newRow("grade em janela") << true << 0;
    QTest::newRow("lista inteira, muitos produtos") << false << 30000;
    QTest::newRow("grade em janela, muitos produtos") << true << 30000;
  }
  void adicionarMostraOProdutoNovo() {
    QFETCH(bool, emJanela);
    QFETCH(int, outros);
    GradeEmJanela janela(emJanela);
    const qint64 a = insere(QStringLiteral("ITEM 000001"), M("4"), {}, QStringLiteral("PAR"), QStringLiteral("A"));
    insere(QStringLiteral("ITEM 000002"), M("5"), {}, QStringLiteral("IMPAR"));
    if (outros > 0) {
      dao::Database db = estoque();
      db.BeginTrans();
      for (int i = 0; i < outros; ++i)
        db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Valor) VALUES (?, ?)"),
                   {QStringLiteral("OUTRO %1").arg(i, 6, 10, QLatin1Char('0')), M("1")});
      db.CommitTrans();
    }
    FEstoque2& f = forms::Show<FEstoque2>();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.DBGrid1->model() != f.DBGrid1->Model(), emJanela);
    // the user picks the first product's name, then adds one
    const QModelIndex nome = f.DBGrid1->model()->index(0, FEstoque2::ColProduto);
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, f.DBGrid1->visualRect(nome).center());
    QCOMPARE(f.Label3->text(), QStringLiteral(" ITEM 000001"));
    QCOMPARE(f.Combo1->currentText(), QStringLiteral("PAR"));
    f.CAdd->click();
    // What the window and the grid do once the click is over (the rows read
    // again, counted) keeps the cursor in the name.
    QVERIFY(forms::test::WaitUntilIdle([&] { return !f.DBGrid1->Model()->Counting(); }));
    const qint64 novo = f.Data2->Recordset()["Cod"].toInt();
    QVERIFY(novo != a);
    QCOMPARE(f.DBGrid1->Row(), 0);
    QCOMPARE(f.DBGrid1->Col(), int(FEstoque2::ColProduto));
    QCOMPARE(f.Label3->text(), QStringLiteral(" "));
    QCOMPARE(f.Combo1->currentText(), QString());
    QCOMPARE(f.Combo2->currentText(), QString());
    QTest::keyClick(f.DBGrid1, Qt::Key_N);  // opens the cell with the key typed
    QLineEdit* editor = f.DBGrid1->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("ovo"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
      f.CSalvar->click();
    }
    QCOMPARE(campo(novo, "Produto").toString(), QStringLiteral("NOVO"));
    QCOMPARE(f.Label3->text(), QStringLiteral(" NOVO"));
    QVERIFY(campo(novo, "Grupo").toString().isEmpty());
    QCOMPARE(campo(a, "Grupo").toString(), QStringLiteral("PAR"));
  }

  // "Salvar" leaves the saved product with the group it has: the group bar
  // shows the row reached, whatever was typed in it before.
  void salvarMantemOGrupo() {
    const qint64 a = insere(QStringLiteral("ARROZ"), M("4"), {}, QStringLiteral("GRÃOS"), QStringLiteral("TIPO 1"));
    const qint64 b = insere(QStringLiteral("BALA"), M("1"));
    FEstoque2& f = forms::Show<FEstoque2>();
    for (const QString& nome : {QStringLiteral("ARROZ"), QStringLiteral("BALA")}) {
      vaiPara(f, nome);
      f.Combo1->setEditText(QStringLiteral("OUTRO"));
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
      f.CSalvar->click();
    }
    QCOMPARE(campo(a, "Grupo").toString(), QStringLiteral("GRÃOS"));
    QCOMPARE(campo(a, "SubGrupo").toString(), QStringLiteral("TIPO 1"));
    QVERIFY(campo(b, "Grupo").isNull());
    QCOMPARE(f.Combo1->currentText(), QString());
  }

  // ---- stock report ------------------------------------------------------

  void relatorioDeEstoque() {
    {
      // another station's rows in the shared file stay untouched
      dao::Database r = loja->abre(store::Banco::Relatorios);
      r.Execute(QStringLiteral("INSERT INTO RelEstoque (Produto) VALUES ('OUTRA ESTAÇÃO')"));
    }
    QTemporaryDir estacao;
    setup::InstalaPastaEstacao(estacao.path());
    store::DefinePastaPrograma(estacao.path());
    store::VerificaVersao();
    QStringList nomes;
    for (int i = 0; i < 120; ++i) {
      nomes << QStringLiteral("PRODUTO %1 D'ÁGUA").arg(i, 3, 10, QLatin1Char('0'));
      insere(nomes.last(), M("2,189"), M("1,5"), i % 2 ? QStringLiteral("G") : QStringLiteral("H"));
    }
    FEstoque2& f = forms::Show<FEstoque2>();
    const QString banco = stock::CaminhoRelatoriosDaEstacao();
    QVERIFY(banco.startsWith(estacao.path()));
    for (int vez = 0; vez < 2; ++vez) {
      f.CImprimir->click();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("ReportPreview")) w->close();
      dao::Database r = dao::OpenDatabase(banco);
      dao::Recordset rs = r.OpenRecordset(QStringLiteral("SELECT * FROM RelEstoque ORDER BY Cod"));
      QCOMPARE(rs.RecordCount(), 120);
      QCOMPARE(rs["Produto"].toString(), nomes.first());
      QCOMPARE(rs["Valor"].toString(), QStringLiteral("R$ 2,18"));  // cut, not rounded
      QCOMPARE(rs["Qtde"].toString(), QStringLiteral("1,5"));
      QVERIFY(rs["ValorCompra"].isNull());
    }
    QCOMPARE(linhas(loja->abre(store::Banco::Relatorios), QStringLiteral("RelEstoque")), 1);

    // every listed product is in the PDF
    const print::RenderedReport rel = print::Reports().Render(
        store::CaminhoArquivo(store::PastaPrograma(), QStringLiteral("RptEstoque.rpt")), banco);
    const QString pdf = estacao.path() + QStringLiteral("/estoque.pdf");
    print::PdfBackend::WriteFile(print::ReportRunner::Paginate(rel, print::PrintableTwips(print::DefaultPageLayout())), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(300000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& n : nomes) QVERIFY2(texto.contains(n), qPrintable(n));
    QVERIFY(texto.contains(QStringLiteral("R$ 2,18")));

    // with the filter only the listed products, in name order
    f.CLocGrupo->click();
    f.Combo3->setEditText(QStringLiteral("G"));
    f.CVisualizar->click();
    f.CImprimir->click();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("ReportPreview")) w->close();
    dao::Database r = dao::OpenDatabase(banco);
    dao::Recordset rs = r.OpenRecordset(QStringLiteral("SELECT Produto FROM RelEstoque ORDER BY Cod"));
    QCOMPARE(rs.RecordCount(), 60);
    QCOMPARE(rs.value(0).toString(), nomes[1]);
    QCOMPARE(f.Data2->CurrentRow(), 0);
  }

  // A quantity longer than its column prints cut with "…" at its end, never
  // as another number; one that fits prints whole. Read back from the PDF.
  void relatorioDeEstoqueMarcaOCorte_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("impresso");
    QTest::newRow("doze algarismos") << "Qtde" << "987654325000" << QStringLiteral("987654325…");
    QTest::newRow("dez algarismos") << "Qtde" << "9876543250" << "9876543250";
    QTest::newRow("decimais") << "Qtde" << "1234567,125" << QStringLiteral("1234567,1…");
    QTest::newRow("prateleira negativa") << "QtIdeal" << "-98765432100" << QStringLiteral("-98765432…");
  }
  void relatorioDeEstoqueMarcaOCorte() {
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, impresso);
    const qint64 cod = insere(QStringLiteral("PREGO"), M("1"), M("1"));
    estoque().Execute(QStringLiteral("UPDATE Estoque SET %1 = ? WHERE Cod = ?").arg(campo), {M(qPrintable(valor)), cod});
    FEstoque2& f = forms::Show<FEstoque2>();
    {
      ScriptedDialogs caixas;  // no message
      f.CImprimir->click();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("ReportPreview")) w->close();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("estoque.pdf"));
    const print::RenderedReport rel = print::Reports().Render(
        store::CaminhoArquivo(store::PastaPrograma(), QStringLiteral("RptEstoque.rpt")), stock::CaminhoRelatoriosDaEstacao());
    print::PdfBackend::WriteFile(print::ReportRunner::Paginate(rel, print::PrintableTwips(print::DefaultPageLayout())), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(300000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    QString linha;
    for (const QString& l : texto.split(QLatin1Char('\n')))
      if (l.contains(QStringLiteral("PREGO"))) linha = l;
    QVERIFY2(linha.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(impresso), qPrintable(texto));
    // the first ten characters alone, a number the shop never had, are nowhere
    if (impresso.endsWith(QChar(0x2026))) QVERIFY2(!texto.contains(valor.left(10)), qPrintable(texto));
  }

  // The work table gets each product's texts as the report shows them, from
  // whatever form the fields were stored in, in the listing's order.
  void relatorioDeEstoqueCopiaCadaForma() {
    dao::Database db = estoque();
    QVERIFY(setup::GuardaLinhasCruas(db, "Estoque (Cod, Produto, Qtde, QtMinima, QtIdeal, ValorCompra, Valor, Validade, CodBarras, Obs, Grupo)",
                                     {
        "7, 'CAFÉ D''OURO', 15000, 2, 100000, 12345, 21890, '12/2026', '789', 'obs', 'G'",
        "8, 'AÇÚCAR', -2.5, 'x', '3,25', 1.5, '7,1', NULL, NULL, NULL, 'G'",
        "9, NULL, NULL, NULL, 123456789012345, 9223372036854775807, -9999, 'VALIDADE MUITO MAIS LONGA QUE O CAMPO', "
        "'1', '', 'G'",
        "10, 'ÁGUA', 1, 1, 1, 1, 1, '', '', '', 'OUTRO'",
        "11, 'AÇÚCAR', 0, 0, 0, 0, 0, '', '', '', 'G'",
                                     }));
    dao::Database rel = loja->abre(store::Banco::Relatorios);
    rel.Execute(QStringLiteral("INSERT INTO RelEstoque (Produto) VALUES ('ANTIGA')"));
    QCOMPARE(stock::PreencheRelEstoque(db, QStringLiteral("SELECT * FROM Estoque WHERE Grupo = ? ORDER BY Produto"),
                                       {QStringLiteral("G")}, rel),
             4);
    const QStringList obtidas = setup::LinhasGuardadas(rel, "RelEstoque");
    const QStringList esperadas = {
        QStringLiteral("CodProd=3:9|Produto=5:|Qtde=5:|QtMinima=5:|QtIdeal=3:123456789…|ValorCompra=3:R$ 922337203685477,58|Valor=3:R$ -0,99|Validade=3:VALIDADE MUITO MAIS LONG…|CodBarras=3:1|Obs=3:"),
        QStringLiteral("CodProd=3:8|Produto=3:AÇÚCAR|Qtde=3:-2,5|QtMinima=3:0|QtIdeal=3:3,25|ValorCompra=3:R$ 1,50|Valor=3:R$ 7,10|Validade=5:|CodBarras=5:|Obs=5:"),
        QStringLiteral("CodProd=3:11|Produto=3:AÇÚCAR|Qtde=3:0|QtMinima=3:0|QtIdeal=3:0|ValorCompra=3:R$ 0,00|Valor=3:R$ 0,00|Validade=3:|CodBarras=3:|Obs=3:"),
        QStringLiteral("CodProd=3:7|Produto=3:CAFÉ D'OURO|Qtde=3:1,5|QtMinima=3:2|QtIdeal=3:10|ValorCompra=3:R$ 1,23|Valor=3:R$ 2,18|Validade=3:12/2026|CodBarras=3:789|Obs=3:obs")};
    QCOMPARE(obtidas, esperadas);
  }
};

QTEST_MAIN(TstFEstoque2Grupos)
#include "tst_festoque2grupos.moc"
