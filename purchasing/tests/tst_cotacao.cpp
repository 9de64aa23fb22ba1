// Price quotations driven as the user does: a quotation opened, products and
// suppliers picked, an offer typed and a supplier approved; deletion of a
// quotation with everything it holds; buttons with nothing to act on.
#include <sqlite3.h>

#include <QtTest>

#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "purchasing/Cotacoes.h"
#include "purchasing/FCotAddForn.h"
#include "purchasing/FCotAddProd.h"
#include "purchasing/FCotacao.h"
#include "purchasing/Registro.h"
#include "purchasing/tests/Janelas.h"
#include "setup/LojaDeTeste.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using purchasing::CodCotacaoAtual;
using purchasing::FCotacao;
using purchasing::FCotAddForn;
using purchasing::FCotAddProd;
using purchasing::test::ativa;

namespace {

void escolhe(forms::DBGrid* g, int linha) {
  g->setCurrentIndex(g->model()->index(linha, 0));
  QCoreApplication::processEvents();
}

int linhaDe(forms::DBGrid* g, const QString& texto) {
  for (int r = 0; r < g->model()->rowCount(); ++r)
    if (g->CellText(r, 0) == texto) return r;
  return -1;
}

QStringList coluna(forms::DBGrid* g, int c = 0) {
  QStringList l;
  for (int r = 0; r < g->model()->rowCount(); ++r) l << g->CellText(r, c);
  return l;
}

void sqlBruto(const dao::Database& db, const char* sql) { QCOMPARE(sqlite3_exec(db.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK); }

}  // namespace

class TstCotacao : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;

  dao::Database mdbf() { return loja->abre(store::Banco::MDBF); }
  qint64 conta(const QString& sql, const dao::Params& p = {}) {
    dao::Database db = mdbf();
    return db.OpenRecordset(sql, p).value(0).toInt();
  }
  FCotacao& abre() { return ativa(forms::Instance<FCotacao>()); }

 private slots:
  void initTestCase() { purchasing::RegistraJanelas(); }
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    CodCotacaoAtual = 0;
    dao::Database e = loja->abre(store::Banco::MDBEstoque);
    for (const char* p : {"PARAFUSO", "PORCA D'AÇO", "ARRUELA"})
      e.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Qtde, Valor) VALUES (?, ?, ?)"),
                {QString::fromUtf8(p), dao::Money::fromInt(5), dao::Money::fromInt(2)});
    dao::Database b = loja->abre(store::Banco::BD25);
    for (const char* f : {"ALFA", "BETA D'OURO"})
      b.Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome) VALUES (?)"), {QString::fromUtf8(f)});
  }
  void cleanup() {
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    forms::DestroyAll();
    loja.reset();
  }

  // From a new quotation to an approved supplier, twice in a row. Another
  // station's quotation stored just after ours never takes our number.
  void daNovaCotacaoAoFornecedorAprovado() {
    {
      // Every quotation this station opens is followed at once by one of
      // another station, so ours is never the newest.
      dao::Database db = mdbf();
      sqlBruto(db,
               "CREATE TRIGGER outra AFTER INSERT ON Cotacao WHEN NEW.Situacao = 0 BEGIN "
               "INSERT INTO Cotacao (Situacao, Data, Hora) VALUES (9, NEW.Data, '23:59:59'); END");
    }
    for (int vez = 0; vez < 2; ++vez) {
      FCotacao& c = abre();
      ScriptedDialogs caixas;
      c.COrgSit->click();
      c.CCotadd->click();
      const qint64 nossa = conta(QStringLiteral("SELECT max(Cod) FROM Cotacao WHERE Situacao = 0"));
      QCOMPARE(qint64(CodCotacaoAtual), nossa);
      QCOMPARE(c.DBGrid1->CellText(c.DBGrid1->Row(), 0), QStringLiteral("%1").arg(nossa, 6, 10, QLatin1Char('0')));
      QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM Cotacao WHERE Situacao = 9 AND CodCotacao IS NULL")), vez + 1);
      QCOMPARE(c.Label5->text(), QStringLiteral("EM ABERTO"));
      QCOMPARE(c.DBGrid2->model()->rowCount(), 0);
      QCOMPARE(c.DBGrid3->model()->rowCount(), 0);
      QVERIFY(c.CProdAdd->styleSheet().contains("192, 255, 255"));

      // products: one with a quantity, a duplicate refused, a bad quantity,
      // an empty one that counts 1 and returns to the quotation
      c.CProdAdd->click();
      FCotAddProd& p = forms::Instance<FCotAddProd>();
      QVERIFY(p.isVisible());
      QCOMPARE(p.Label4->text(), QStringLiteral("Código da Cotação: %1").arg(nossa, 6, 10, QLatin1Char('0')));
      QVERIFY(c.CFornAdd->styleSheet().contains("192, 255, 255") && c.CProdAdd->styleSheet().isEmpty());
      ativa(p);
      escolhe(p.DBGrid1, linhaDe(p.DBGrid1, QStringLiteral("PORCA D'AÇO")));
      p.CAdd->click();
      QVERIFY(p.Frame1->isVisible());
      forms::test::TypeText(p.Text2, QStringLiteral("2,5"));
      p.CQtdeOk->click();
      QVERIFY(!p.Frame1->isVisible());
      QCOMPARE(coluna(c.DBGrid2), QStringList{QStringLiteral("PORCA D'AÇO")});
      caixas.Answer(forms::vbOK, QStringLiteral("Este produto já está na lista deste fornecedor!!!"));
      p.CAdd->click();
      QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
      QVERIFY(!p.Frame1->isVisible());
      escolhe(p.DBGrid1, linhaDe(p.DBGrid1, QStringLiteral("PARAFUSO")));
      p.CAdicionar->click();
      forms::test::TypeText(p.Text2, QStringLiteral("abc"));
      caixas.Answer(forms::vbOK, QStringLiteral("Caractere inválido!!!"));
      p.CQtdeOk->click();
      QVERIFY(p.Frame1->isVisible() && p.isVisible());
      p.Text2->clear();
      p.CQtdeOk->click();
      QVERIFY(!p.Loaded());
      QCOMPARE(conta(QStringLiteral("SELECT Qtde FROM CotacaoProd WHERE CodCotacao = ? AND Nome = 'PARAFUSO'"), {nossa}), 1);
      {
        dao::Database db = mdbf();
        QCOMPARE(db.OpenRecordset(QStringLiteral("SELECT Qtde FROM CotacaoProd WHERE CodCotacao = ? AND Nome = ?"),
                                  {nossa, QStringLiteral("PORCA D'AÇO")})
                     .value(0)
                     .toMoney()
                     .toPlainText(),
                 QStringLiteral("2,5"));
      }
      QCOMPARE(c.DBGrid2->model()->rowCount(), 2);

      // suppliers: one added, the same refused, another added and back
      c.CFornAdd->click();
      FCotAddForn& f = ativa(forms::Instance<FCotAddForn>());
      QVERIFY(c.CFornAdd->styleSheet().isEmpty());
      escolhe(f.DBGrid1, linhaDe(f.DBGrid1, QStringLiteral("ALFA")));
      caixas.Answer(forms::vbOK, QStringLiteral("Adicionado com Sucesso!!!"));
      f.CAdd->click();
      QCOMPARE(caixas.Boxes().last().icon, int(forms::vbInformation));
      caixas.Answer(forms::vbOK, QStringLiteral("Este Fornecedor já consta na lista!!!"));
      f.CAdd->click();
      escolhe(f.DBGrid1, linhaDe(f.DBGrid1, QStringLiteral("BETA D'OURO")));
      caixas.Answer(forms::vbOK, QStringLiteral("Adicionado com Sucesso!!!"));
      f.CAdicionar->click();
      QVERIFY(!f.Loaded());
      ativa(c);
      QCOMPARE(coluna(c.DBGrid3), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA D'OURO")}));

      // the offer of the second supplier, typed as 12.5, then approved
      escolhe(c.DBGrid3, 1);
      QCOMPARE(QApplication::focusWidget(), c.Text1);
      c.Text1->selectAll();
      forms::test::TypeText(c.Text1, QStringLiteral("12.5"));
      forms::SetFocus(c.Text2);
      QCOMPARE(c.Text1->text(), QStringLiteral("12,50"));
      forms::test::TypeText(c.Text2, QStringLiteral("30 dias"));
      caixas.Answer(forms::vbOK, QStringLiteral("Finalizado com Sucesso!!!"));
      c.CFornFinalizar->click();
      QCOMPARE(c.Label5->text(), QStringLiteral("FINALIZADO"));
      QVERIFY(!c.Label8->isVisible());  // until the current quotation changes
      QCOMPARE(conta(QStringLiteral("SELECT Situacao FROM Cotacao WHERE Cod = ?"), {nossa}), 1);
      {
        dao::Database db = mdbf();
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Nome, Valor, Condicoes FROM CotacaoForn WHERE CodCotacao = ? AND Aprovado <> 0"), {nossa});
        QCOMPARE(rs["Nome"].toString(), QStringLiteral("BETA D'OURO"));
        QCOMPARE(rs["Valor"].toString(), QStringLiteral("12,50"));
        QCOMPARE(rs["Condicoes"].toString(), QStringLiteral("30 dias"));
      }
      QVERIFY(c.Unload());
      // Opened again, the approved supplier shows on the quotation.
      FCotacao& d = abre();
      escolhe(d.DBGrid1, linhaDe(d.DBGrid1, QStringLiteral("%1").arg(nossa, 6, 10, QLatin1Char('0'))));
      QCOMPARE(d.Label5->text(), QStringLiteral("FINALIZADO"));
      QVERIFY(d.Label8->isVisible());
      QCOMPARE(d.Label8->text(), QStringLiteral("FORNECEDOR APROVADO - BETA D'OURO"));
      QVERIFY(d.Unload());
    }
  }

  // "Cad. Produtos..." shows the stock window with its way back at once,
  // without a password; the picker stays open.
  void cadastroDeProdutosSemSenha() {
    static QStringList abertas;
    abertas.clear();
    forms::RegisterWindow(QStringLiteral("FEstoque2Cotacao"), [] { abertas << QStringLiteral("FEstoque2Cotacao"); });
    forms::RegisterWindow(QStringLiteral("FEstoque2CotacaoSenha"), [] { abertas << QStringLiteral("FEstoque2CotacaoSenha"); });
    FCotAddProd& p = ativa(forms::Instance<FCotAddProd>());
    p.Command1->click();
    QCOMPARE(abertas, QStringList{QStringLiteral("FEstoque2Cotacao")});
    QVERIFY(p.isVisible());
  }

  // Deleting asks first; Yes takes the quotation's products and suppliers,
  // and another quotation keeps its own. A failure midway leaves all.
  void apagarLevaProdutosEFornecedores() {
    dao::Database db = mdbf();
    const qint64 a = purchasing::CriaCotacao(db);
    const qint64 b = purchasing::CriaCotacao(db);
    for (qint64 cod : {a, b}) {
      db.Execute(QStringLiteral("INSERT INTO CotacaoProd (CodCotacao, Nome, Qtde) VALUES (?, 'PARAFUSO', 1)"), {cod});
      purchasing::AdicionaFornecedorCotacao(db, cod, QStringLiteral("ALFA"));
    }
    auto linhas = [&](qint64 cod) {
      return conta(QStringLiteral("SELECT count(*) FROM Cotacao WHERE Cod = ?"), {cod}) +
             conta(QStringLiteral("SELECT count(*) FROM CotacaoProd WHERE CodCotacao = ?"), {cod}) +
             conta(QStringLiteral("SELECT count(*) FROM CotacaoForn WHERE CodCotacao = ?"), {cod});
    };
    FCotacao& c = abre();
    QCOMPARE(qint64(CodCotacaoAtual), b);  // newest first
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbNo, QStringLiteral("Tem Certeza?"));
    c.CCotDel->click();
    QCOMPARE(linhas(b), 3);

    sqlBruto(db, "CREATE TRIGGER trava BEFORE DELETE ON Cotacao BEGIN SELECT RAISE(ABORT, 'travado'); END");
    caixas.Answer(forms::vbYes, QStringLiteral("Tem Certeza?"));
    caixas.Answer(forms::vbOK);
    c.CCotDel->click();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QCOMPARE(linhas(b), 3);

    sqlBruto(db, "DROP TRIGGER trava");
    caixas.Answer(forms::vbYes, QStringLiteral("Tem Certeza?"));
    caixas.Answer(forms::vbOK, QStringLiteral("Deletado com Sucesso!!!"));
    c.CCotDel->click();
    QCOMPARE(linhas(b), 0);
    QCOMPARE(linhas(a), 3);
    QCOMPARE(coluna(c.DBGrid1), QStringList{QStringLiteral("%1").arg(a, 6, 10, QLatin1Char('0'))});
  }

  // With nothing to act on, the buttons do nothing: no quotation, no
  // supplier, empty picker lists.
  void botoesSemLinhaNaoFazemNada() {
    {
      dao::Database e = loja->abre(store::Banco::MDBEstoque);
      e.Execute(QStringLiteral("DELETE * FROM Estoque"));
      dao::Database b = loja->abre(store::Banco::BD25);
      b.Execute(QStringLiteral("DELETE * FROM CadFornecedor"));
    }
    FCotacao& c = abre();
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbYes, QStringLiteral("Tem Certeza?"));
    c.CCotDel->click();
    c.CFornDel->click();
    c.CFornFinalizar->click();
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM Cotacao")), 0);
    // The pickers still open, on number 0 before any quotation was current.
    c.CProdAdd->click();
    FCotAddProd& p = ativa(forms::Instance<FCotAddProd>());
    QCOMPARE(p.Label4->text(), QStringLiteral("Código da Cotação: 000000"));
    p.CAdd->click();
    p.CAdicionar->click();
    QVERIFY(!p.Frame1->isVisible());
    p.CQtdeOk->click();
    p.CTerminar->click();
    c.CFornAdd->click();
    FCotAddForn& f = ativa(forms::Instance<FCotAddForn>());
    f.CAdd->click();
    f.CAdicionar->click();
    QVERIFY(!f.Loaded());
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM CotacaoProd")) + conta(QStringLiteral("SELECT count(*) FROM CotacaoForn")),
             0);
    // "Finalizar" with a quotation but no supplier leaves it open.
    c.CCotadd->click();
    c.CFornFinalizar->click();
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM Cotacao WHERE Situacao = 1")), 0);
  }

  // Finalising stores the state and the approval together or not at all;
  // the offer box takes no more than its column holds, so an offer typed
  // too long still finalises with its supplier approved.
  void finalizarGravaTudoOuNada() {
    dao::Database db = mdbf();
    const qint64 a = purchasing::CriaCotacao(db);
    purchasing::AdicionaFornecedorCotacao(db, a, QStringLiteral("ALFA"));
    FCotacao& c = abre();
    escolhe(c.DBGrid1, linhaDe(c.DBGrid1, QStringLiteral("%1").arg(a, 6, 10, QLatin1Char('0'))));
    escolhe(c.DBGrid3, 0);
    auto aprovados = [&] { return conta(QStringLiteral("SELECT count(*) FROM CotacaoForn WHERE Aprovado <> 0")); };
    sqlBruto(db, "CREATE TRIGGER trava BEFORE UPDATE ON CotacaoForn BEGIN SELECT RAISE(ABORT, 'ocupada'); END");
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("ocupada"));
      c.CFornFinalizar->click();
    }
    QCOMPARE(conta(QStringLiteral("SELECT Situacao FROM Cotacao WHERE Cod = ?"), {a}), 0);
    QCOMPARE(aprovados(), 0);
    sqlBruto(db, "DROP TRIGGER trava");

    c.Text1->selectAll();
    forms::test::TypeText(c.Text1, QStringLiteral("12345678901234567"));
    QCOMPARE(c.Text1->text(), QStringLiteral("123456789012345"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Finalizado com Sucesso!!!"));
      c.CFornFinalizar->click();
    }
    QCOMPARE(conta(QStringLiteral("SELECT Situacao FROM Cotacao WHERE Cod = ?"), {a}), 1);
    QCOMPARE(aprovados(), 1);
  }

  // A quotation or its supplier deleted at another station after this one
  // read them: finalising says which of them is gone and stores nothing,
  // whether or not an offer was typed for the supplier; the list that held
  // the row is read again without it.
  void finalizarLinhaApagadaEmOutraEstacao_data() {
    QTest::addColumn<QString>("apaga");     // what the other station does
    QTest::addColumn<QString>("oferta");    // typed for the supplier first, if any
    QTest::addColumn<QString>("mensagem");
    const QString fornecedor = QStringLiteral("Este fornecedor foi excluído em outra estação!!!");
    const QString cotacao = QStringLiteral("Esta cotação foi excluída em outra estação!!!");
    QTest::newRow("fornecedor") << "DELETE FROM CotacaoForn WHERE Nome = 'ALFA'" << "" << fornecedor;
    QTest::newRow("fornecedor com oferta") << "DELETE FROM CotacaoForn WHERE Nome = 'ALFA'" << "12,50" << fornecedor;
    QTest::newRow("só a cotação") << "DELETE FROM Cotacao" << "" << cotacao;
    QTest::newRow("cotação com tudo")
        << "DELETE FROM CotacaoForn; DELETE FROM CotacaoProd; DELETE FROM Cotacao" << "12,50" << cotacao;
  }
  void finalizarLinhaApagadaEmOutraEstacao() {
    QFETCH(QString, apaga);
    QFETCH(QString, oferta);
    QFETCH(QString, mensagem);
    dao::Database db = mdbf();
    const qint64 a = purchasing::CriaCotacao(db);
    purchasing::AdicionaFornecedorCotacao(db, a, QStringLiteral("ALFA"));
    purchasing::AdicionaFornecedorCotacao(db, a, QStringLiteral("BETA D'OURO"));
    const QString numero = QStringLiteral("%1").arg(a, 6, 10, QLatin1Char('0'));
    FCotacao& c = abre();
    escolhe(c.DBGrid1, linhaDe(c.DBGrid1, numero));
    escolhe(c.DBGrid3, linhaDe(c.DBGrid3, QStringLiteral("ALFA")));
    if (!oferta.isEmpty()) {
      c.Text1->selectAll();
      forms::test::TypeText(c.Text1, oferta);
    }
    sqlBruto(db, apaga.toUtf8().constData());
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, mensagem);
      c.CFornFinalizar->click();
      QCOMPARE(caixas.Boxes().size(), 1);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(c.Label5->text(), QStringLiteral("EM ABERTO"));
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM Cotacao WHERE Situacao <> 0")), 0);
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM CotacaoForn WHERE Aprovado <> 0 OR Valor Is Not Null")), 0);
    if (mensagem.contains(QStringLiteral("cotação"))) QVERIFY(!coluna(c.DBGrid1).contains(numero));
    else QCOMPARE(coluna(c.DBGrid3), QStringList{QStringLiteral("BETA D'OURO")});
  }

  // The supplier whose offer was typed is deleted at another station and
  // Salvar refuses it: the list goes on to the next supplier, whose offer
  // box nobody typed in. Leaving that box and saving again stores nothing
  // over that supplier's row, nor says it saved; an offer typed for it
  // then is stored.
  void ofertaRecusadaNaoPassaAoProximo() {
    dao::Database db = mdbf();
    const qint64 a = purchasing::CriaCotacao(db);
    for (const char* f : {"ALFA", "BETA D'OURO", "GAMA"})
      purchasing::AdicionaFornecedorCotacao(db, a, QString::fromUtf8(f));
    FCotacao& c = abre();
    escolhe(c.DBGrid1, linhaDe(c.DBGrid1, QStringLiteral("%1").arg(a, 6, 10, QLatin1Char('0'))));
    escolhe(c.DBGrid3, linhaDe(c.DBGrid3, QStringLiteral("ALFA")));
    c.Text1->selectAll();
    forms::test::TypeText(c.Text1, QStringLiteral("50"));
    db.Execute(QStringLiteral("DELETE FROM CotacaoForn WHERE Nome = 'ALFA'"));
    const auto salva = [&c] {
      forms::SetFocus(c.CSalvar);  // the offer box is left as the button is pressed
      c.CSalvar->click();
    };
    const auto valores = [this] {
      QStringList l;
      dao::Database d = mdbf();
      for (dao::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Nome, Valor FROM CotacaoForn ORDER BY Nome"));
           !rs.Eof(); rs.MoveNext())
        l << rs["Nome"].toString() + QLatin1Char('=') + (rs["Valor"].isNull() ? QStringLiteral("Null") : rs["Valor"].toString());
      return l;
    };
    const QStringList intocados{QStringLiteral("BETA D'OURO=Null"), QStringLiteral("GAMA=Null")};
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("A cotação do fornecedor não foi salva!!!"));
      salva();
    }
    QCOMPARE(coluna(c.DBGrid3), (QStringList{QStringLiteral("BETA D'OURO"), QStringLiteral("GAMA")}));
    QCOMPARE(c.Text1->text(), QString());  // the next supplier's offer, as nobody typed it
    for (int vez = 0; vez < 2; ++vez) {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Nada foi gravado: nenhum fornecedor foi escolhido."));
      forms::SetFocus(c.Text1);
      salva();
      QCOMPARE(valores(), intocados);
    }
    // No supplier took the refused one's place: none is chosen until the
    // user picks one. Typed for the one picked, it is stored.
    QVERIFY(!c.DBGrid3->currentIndex().isValid());
    escolhe(c.DBGrid3, linhaDe(c.DBGrid3, QStringLiteral("BETA D'OURO")));
    forms::SetFocus(c.Text1);
    c.Text1->selectAll();
    forms::test::TypeText(c.Text1, QStringLiteral("30"));
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
      salva();
    }
    QCOMPARE(valores(), (QStringList{QStringLiteral("BETA D'OURO=30,00"), QStringLiteral("GAMA=Null")}));
  }

  // Suppliers by offered total order the texts: 100,00 before 20,00.
  void fornecedoresPorValorOrdenamOTexto() {
    dao::Database db = mdbf();
    const qint64 a = purchasing::CriaCotacao(db);
    db.Execute(QStringLiteral("INSERT INTO CotacaoForn (CodCotacao, Nome, Valor, Aprovado) VALUES (?, 'ALFA', '20,00', 0)"), {a});
    db.Execute(QStringLiteral("INSERT INTO CotacaoForn (CodCotacao, Nome, Valor, Aprovado) VALUES (?, 'BETA', '100,00', 0)"), {a});
    FCotacao& c = abre();
    c.COrgVal->click();
    QCOMPARE(coluna(c.DBGrid3), (QStringList{QStringLiteral("BETA"), QStringLiteral("ALFA")}));
    c.COrgNome->click();
    QCOMPARE(coluna(c.DBGrid3), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA")}));
  }

  // A supplier's name longer than the list shows is marked cut and shows
  // whole in its tool tip; a short one is whole, without a tip; the column
  // stays inside the list at the window's sizes.
  void nomeLongoDoFornecedorMostraQueFoiCortado() {
    const QString longo = QStringLiteral("DISTRIBUIDORA DE MATERIAIS DE CONSTRUÇÃO E FERRAGENS SÃO JOÃO BATISTA LTDA ME");
    dao::Database db = mdbf();
    const qint64 a = purchasing::CriaCotacao(db);
    db.Execute(QStringLiteral("INSERT INTO CotacaoForn (CodCotacao, Nome, Aprovado) VALUES (?, ?, 0)"), {a, longo});
    db.Execute(QStringLiteral("INSERT INTO CotacaoForn (CodCotacao, Nome, Aprovado) VALUES (?, 'ALFA', 0)"), {a});
    FCotacao& c = abre();
    c.COrgNome->click();
    for (const int largura : {1366, 1024, 800}) {
      c.resize(qMin(largura, c.width()), c.height());
      QCoreApplication::processEvents();

      const int linhaLonga = linhaDe(c.DBGrid3, longo);
      QVERIFY(linhaLonga >= 0);
      const QModelIndex celula = c.DBGrid3->model()->index(linhaLonga, 0);
      QVERIFY2(c.DBGrid3->visualRect(celula).right() < c.DBGrid3->viewport()->width(),
               qPrintable(QStringLiteral("%1: %2 > %3")
                              .arg(largura)
                              .arg(c.DBGrid3->visualRect(celula).right())
                              .arg(c.DBGrid3->viewport()->width())));
      QToolTip::hideText();
      QTRY_VERIFY(!QToolTip::isVisible());
      QCOMPARE(forms::test::CellTip(c.DBGrid3, c.DBGrid3->model()->index(linhaDe(c.DBGrid3, QStringLiteral("ALFA")), 0)),
               QString());
      QCOMPARE(forms::test::CellTip(c.DBGrid3, celula), longo);
    }
  }

  void naTela() {
    FCotacao& c = abre();
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    c.CCotadd->click();
    c.CProdAdd->click();
    FCotAddProd& p = ativa(forms::Instance<FCotAddProd>());
    p.Frame1->show();
    c.CFornAdd->click();
    FCotAddForn& f = ativa(forms::Instance<FCotAddForn>());
    purchasing::test::confereNaTela({&c, &p, &f});
  }
};

QTEST_MAIN(TstCotacao)
#include "tst_cotacao.moc"
