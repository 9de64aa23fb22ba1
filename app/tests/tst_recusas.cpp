// What a window says it stored, and where, when another station deleted
// the row being typed on, the quotation a picker adds to, or when the
// boxes take no typing. Each case is a story told as a user drives the
// windows; the other station is a second connection to the shop's files.
// Each checks the tables, the boxes shown (never "sucesso" after the
// window said that nothing was stored) and, where boxes are locked, that
// they look it.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "Historia.h"
#include "finance/FRelCaixa.h"
#include "finance/tests/Contas.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "purchasing/Cotacoes.h"
#include "purchasing/FCadForn.h"
#include "purchasing/FCotAddForn.h"
#include "purchasing/FCotAddProd.h"
#include "purchasing/FCotacao.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "stock/FCadGrupos.h"
#include "stock/FEstoque2.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Relogio.h"
#include "store/Versao.h"

using historia::ClicaLinha;
using historia::Respostas;
using store::Banco;
using teste::digitaCelula;

namespace {

// One story and what must hold after it.
struct Caso {
  // Fills the fresh shop before any window is shown. It runs before box recording starts, so boxes
  // it raises are not checked.
  std::function<void(const setup::LojaDeTeste&)> preenche;
  // The user's actions. A QVERIFY inside it returns only from the lambda; the caller then checks
  // QTest::currentTestFailed.
  std::function<void(const setup::LojaDeTeste&)> historia;
  // Matched with QStringList::filter, so any box containing it as a substring counts,
  // case-sensitively.
  QString dito;          // a text one of the boxes holds; none needed when empty
  bool sucesso = false;  // a box may say "sucesso"
  // The tables, or the windows, as they must be: what is wrong, empty when
  // nothing is.
  std::function<QString(const setup::LojaDeTeste&)> confere;
};

// Opens its own connection, separate from any window's, and returns the first column of the first
// row as an integer. It is meant for count(*) queries.
qint64 Conta(const setup::LojaDeTeste& loja, Banco banco, const QString& sql, const dao::Params& params = {}) {
  dao::Database db = loja.abre(banco);
  return db.OpenRecordset(sql, params).value(0).toInt();
}

// Returns empty when the values agree, otherwise a line such as "offers: 2, not 1" for Espera(2,
// 1, "offers"). Results are concatenated, so an empty sum means every expectation held.
QString Espera(qint64 visto, qint64 esperado, const char* oQue) {
  return visto == esperado ? QString() : QStringLiteral("%1: %2, not %3").arg(QLatin1String(oQue)).arg(visto).arg(esperado);
}

// A box bound to no row: read-only, greyed, its tool tip saying what to press.
QString Travada(QLineEdit* t, const QString& dica) {
  // The reference colour comes from a fresh QLineEdit, the style's default base. The checks run in
  // order, read-only, then colour, then tip, and only the first failure is reported.
  const QColor branca = QLineEdit().palette().color(QPalette::Base);
  if (!t->isReadOnly()) return t->objectName() + QStringLiteral(" takes typing");
  if (t->palette().color(QPalette::Base) == branca) return t->objectName() + QStringLiteral(" looks as if it took typing");
  if (!t->toolTip().contains(dica)) return t->objectName() + QStringLiteral(" tells \"") + t->toolTip() + QLatin1Char('"');
  return {};
}
// The reverse of Travada: writable and back to the default base colour. The tool tip is not
// checked.
QString Livre(QLineEdit* t) {
  if (t->isReadOnly()) return t->objectName() + QStringLiteral(" is still locked");
  if (t->palette().color(QPalette::Base) != QLineEdit().palette().color(QPalette::Base))
    return t->objectName() + QStringLiteral(" still looks locked");
  return {};
}

// ---- the shops of the stories ----------------------------------------------------

void Grupos(const setup::LojaDeTeste& loja) {
  // Group 1 is ALFA, group 2 is BETA; subgroup 1 belongs to ALFA by both name and code.
  dao::Database aux = loja.abre(Banco::MDBAux);
  aux.Execute(QStringLiteral("INSERT INTO Grupo (Cod, Nome) VALUES (1, 'ALFA'), (2, 'BETA')"));
  aux.Execute(QStringLiteral("INSERT INTO SubGrupo (Cod, Nome, Grupo, CodGrupo) VALUES (1, 'PARAFUSOS', 'ALFA', 1)"));
}

// Two registers closed today.
void Caixas(const setup::LojaDeTeste& loja) {
  // The four placeholders bind store::Hoje() as both the opening and the closing date of each
  // register.
  loja.abre(Banco::MDBF).Execute(
      QStringLiteral("INSERT INTO Cx (Cod, Nome, Data1, Val1, Fechou, Data2, Hora2, ValCx) VALUES "
                     "(1, 'ANA', ?, 50, 1, ?, '18:00:00', 10), (2, 'BIA', ?, 50, 1, ?, '18:00:00', 20)"),
      {store::Hoje(), store::Hoje(), store::Hoje(), store::Hoje()});
}

// `n` products "PRODUTO 0001" to n, the one at place r of the list by name
// of code 5 (n - r): neither order holds keys that follow each other, so a
// list reads its rows a window at a time, as a shop's do.
void Produtos(const setup::LojaDeTeste& loja, int n) {
  // One transaction holds every insert, as stories use up to 600 products. With n = 2: i = 1 gives
  // Cod 5 "PRODUTO 0002", and i = 2 gives Cod 10 "PRODUTO 0001". By name, Cod 10 comes first.
  dao::Database e = loja.abre(Banco::MDBEstoque);
  e.BeginTrans();
  for (int i = 1; i <= n; ++i)
    e.Execute(QStringLiteral("INSERT INTO Estoque (Cod, Codigo, Produto, Qtde, Valor) VALUES (?, ?, ?, 5, 2)"),
              {5 * i, QString::number(5 * i), QStringLiteral("PRODUTO %1").arg(n + 1 - i, 4, 10, QLatin1Char('0'))});
  e.CommitTrans();
}

// Quotations 1 to 4 (listed newest first), a supplier in the register and
// `n` products.
void Cotacoes(const setup::LojaDeTeste& loja, int n = 3) {
  dao::Database f = loja.abre(Banco::MDBF);
  // Four quotations created in turn, so the newest-first list reads 4, 3, 2, 1.
  for (int i = 0; i < 4; ++i) purchasing::CriaCotacao(f);
  loja.abre(Banco::BD25).Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome) VALUES ('ALFA')"));
  Produtos(loja, n);
}

// Quotation 1 alone, with supplier ALFA.
void CotacaoComFornecedor(const setup::LojaDeTeste& loja) {
  dao::Database f = loja.abre(Banco::MDBF);
  // The code returned by CriaCotacao is the quotation the supplier is attached to.
  purchasing::AdicionaFornecedorCotacao(f, purchasing::CriaCotacao(f), QStringLiteral("ALFA"));
}

// ---- what the user does ------------------------------------------------------------

// Quotation 2 chosen (the third row, newest first) and its picker shown.
purchasing::FCotacao& PickerDa2(const char* botao) {
  // In the newest-first list 4, 3, 2, 1, row 2 is quotation 2. Processing events lets the picker
  // come up before the helpers check that it is visible.
  auto& c = forms::Show<purchasing::FCotacao>();
  ClicaLinha(c.DBGrid1, 2);
  c.findChild<QPushButton*>(QLatin1String(botao))->click();
  QCoreApplication::processEvents();
  return c;
}

// The picker's heading must name quotation 2 even when another row was clicked behind it. If the
// quantity frame Frame1 does not show after CAdd, the add stopped there; otherwise quantity 2 is
// confirmed.
void AdicionaProduto(int linha = 0) {
  auto& p = forms::Instance<purchasing::FCotAddProd>();
  // A failing QVERIFY here returns only from this helper; the case stops because
  // whatAWindowSaysItStored checks the failure flag after the story.
  QVERIFY(p.isVisible());
  QCOMPARE(p.Label4->text(), QStringLiteral("Código da Cotação: 000002"));
  ClicaLinha(p.DBGrid1, linha);
  p.CAdd->click();
  if (!p.Frame1->isVisible()) return;
  p.Text2->setText(QStringLiteral("2"));
  p.CQtdeOk->click();
}

// Takes the picker's first row, ALFA, the only supplier in these shops.
void AdicionaFornecedor() {
  auto& p = forms::Instance<purchasing::FCotAddForn>();
  QVERIFY(p.isVisible());
  QCOMPARE(p.Label4->text(), QStringLiteral("Código da Cotação: 000002"));
  ClicaLinha(p.DBGrid1, 0);
  p.CAdd->click();
}

// The lines of the quotations: "quotation:name" each.
QString Linhas(const setup::LojaDeTeste& loja, const QString& tabela) {
  // Ordered by Cod, for example "2:PRODUTO 0001 2:PRODUTO 0002"; an empty table gives an empty
  // string.
  dao::Database f = loja.abre(Banco::MDBF);
  QStringList l;
  for (dao::Recordset rs = f.OpenRecordset(QStringLiteral("SELECT CodCotacao, Nome FROM %1 ORDER BY Cod").arg(tabela));
       !rs.Eof(); rs.MoveNext())
    l << rs.value(0).toString() + QLatin1Char(':') + rs.value(1).toString();
  return l.join(QLatin1Char(' '));
}

// Holds only when the table has exactly one line, on quotation 2, with that name.
QString SoNa2(const setup::LojaDeTeste& loja, const QString& tabela, const QString& nome) {
  const QString linhas = Linhas(loja, tabela);
  return linhas == QStringLiteral("2:") + nome ? QString() : tabela + QStringLiteral(" holds ") + linhas;
}

// Built once on first call. Being a QMap, it yields the rows in key order. Each Caso is filled in
// field order: preenche, historia, dito, sucesso, confere.
const QMap<QString, Caso>& Casos() {
  static const QMap<QString, Caso> todos = [] {
    QMap<QString, Caso> m;
    const QString naoGravado = QStringLiteral("não foi gravado");

    // ---- groups: a save over a row another station deleted
    m[QStringLiteral("grupos, Salvar Grupo sobre o grupo novo excluído")] = {
        Grupos,
        [](const setup::LojaDeTeste& loja) {
          // The new group starts at row 0. Another station then deletes every group with an empty
          // name, so the save targets a row that no longer exists.
          auto& g = forms::Show<stock::FCadGrupos>();
          g.CAddGrupo->click();
          QVERIFY(digitaCelula(g.DBGrid1, 0, 0, QStringLiteral("FERRAGENS")));  // the new, nameless group
          loja.abre(Banco::MDBAux).Execute(QStringLiteral("DELETE FROM Grupo WHERE Nome = ''"));
          g.CSalvarGrupo->click();
        },
        naoGravado, false,
        [](const setup::LojaDeTeste& loja) {
          return Espera(Conta(loja, Banco::MDBAux, QStringLiteral("SELECT count(*) FROM Grupo WHERE Nome = 'FERRAGENS'")), 0,
                        "groups FERRAGENS");
        }};
    m[QStringLiteral("grupos, Salvar SubGrupo sobre o subgrupo excluído")] = {
        Grupos,
        [](const setup::LojaDeTeste& loja) {
          auto& g = forms::Show<stock::FCadGrupos>();
          QVERIFY(digitaCelula(g.DBGrid2, 0, 0, QStringLiteral("PREGOS")));
          // The subgroup renamed in the grid is deleted elsewhere. Afterwards the table must be
          // empty: the save must not insert it again.
          loja.abre(Banco::MDBAux).Execute(QStringLiteral("DELETE FROM SubGrupo WHERE Cod = 1"));
          g.CSalvaSub->click();
        },
        naoGravado, false,
        [](const setup::LojaDeTeste& loja) {
          return Espera(Conta(loja, Banco::MDBAux, QStringLiteral("SELECT count(*) FROM SubGrupo")), 0, "subgroups");
        }};
    m[QStringLiteral("grupos, Salvar Grupo depois de deixar o grupo excluído")] = {
        Grupos,
        [](const setup::LojaDeTeste& loja) {
          auto& g = forms::Show<stock::FCadGrupos>();
          g.CAddGrupo->click();  // the list may be typed in: "", ALFA, BETA
          // Row 1 is ALFA, code 1. It is renamed in the grid and then deleted elsewhere before the
          // row is left.
          QVERIFY(digitaCelula(g.DBGrid1, 1, 0, QStringLiteral("ALFAX")));
          loja.abre(Banco::MDBAux).Execute(QStringLiteral("DELETE FROM Grupo WHERE Cod = 1"));
          ClicaLinha(g.DBGrid1, 2);  // told that what was typed was not stored
          g.CSalvarGrupo->click();
        },
        QStringLiteral("Nada foi gravado"), false,
        [](const setup::LojaDeTeste& loja) {
          return Espera(Conta(loja, Banco::MDBAux, QStringLiteral("SELECT count(*) FROM Grupo WHERE Nome = 'ALFAX'")), 0,
                        "groups ALFAX");
        }};
    // A store the file refuses (another station holding it) is told once;
    // what was typed stays, and is stored by the next Salvar.
    m[QStringLiteral("grupos, Salvar Grupo recusado pelo arquivo, depois aceito")] = {
        Grupos,
        [](const setup::LojaDeTeste& loja) {
          auto& g = forms::Show<stock::FCadGrupos>();
          g.CAddGrupo->click();  // the list may be typed in: "", ALFA, BETA
          QVERIFY(digitaCelula(g.DBGrid1, 1, 0, QStringLiteral("ALFAX")));
          // The trigger aborts every UPDATE on Grupo, imitating a file held by another station. A
          // separate Respostas inside the block collects only this save's boxes, of which there
          // must be exactly one.
          loja.abre(Banco::MDBAux).Execute(
              QStringLiteral("CREATE TRIGGER trava BEFORE UPDATE ON Grupo BEGIN SELECT RAISE(ABORT, 'ocupado'); END"));
          {
            Respostas recusa;
            g.CSalvarGrupo->click();
            QCOMPARE(recusa.caixas.size(), 1);
            QVERIFY2(recusa.caixas.first().startsWith(QStringLiteral("Não foi possível salvar o grupo!!!")),
                     qPrintable(recusa.caixas.first()));
          }
          // The refused text stays in the cell; once the trigger is dropped, the next Salvar
          // stores it on group 1.
          QCOMPARE(g.DBGrid1->CellText(1, 0), QStringLiteral("ALFAX"));
          loja.abre(Banco::MDBAux).Execute(QStringLiteral("DROP TRIGGER trava"));
          g.CSalvarGrupo->click();
        },
        QStringLiteral("Salvo com Sucesso!!!"), true,
        [](const setup::LojaDeTeste& loja) {
          return Espera(Conta(loja, Banco::MDBAux, QStringLiteral("SELECT count(*) FROM Grupo WHERE Cod = 1 AND Nome = 'ALFAX'")),
                        1, "group 1 named ALFAX");
        }};
    // Namesakes: each group with its own subgroup, by its code.
    m[QStringLiteral("grupos homônimos, Remover Grupo")] = {
        [](const setup::LojaDeTeste& loja) {
          dao::Database aux = loja.abre(Banco::MDBAux);
          // Two groups with the same name, each owning its own subgroup by code.
          aux.Execute(QStringLiteral("INSERT INTO Grupo (Cod, Nome) VALUES (1, 'FERRAGENS'), (2, 'FERRAGENS')"));
          aux.Execute(QStringLiteral("INSERT INTO SubGrupo (Cod, Nome, Grupo, CodGrupo) VALUES "
                                     "(1, 'PREGOS', 'FERRAGENS', 1), (2, 'PARAFUSOS', 'FERRAGENS', 2)"));
        },
        [](const setup::LojaDeTeste&) {
          auto& g = forms::Show<stock::FCadGrupos>();
          ClicaLinha(g.DBGrid1, 0);
          g.CDelGrupo->click();
        },
        {}, false,
        [](const setup::LojaDeTeste& loja) {
          // Removing row 0 must delete group 1 and the subgroup of code 1 only. The namesake's
          // subgroup 2 stays, so deletion goes by the group's code and not its name.
          QString errado = Espera(Conta(loja, Banco::MDBAux, QStringLiteral("SELECT count(*) FROM Grupo WHERE Cod = 1")), 0,
                                  "group 1");
          errado += Espera(Conta(loja, Banco::MDBAux, QStringLiteral("SELECT count(*) FROM SubGrupo WHERE Cod = 1")), 0,
                           "its subgroup");
          errado += Espera(Conta(loja, Banco::MDBAux, QStringLiteral("SELECT count(*) FROM SubGrupo WHERE Cod = 2")), 1,
                           "the namesake's subgroup");
          return errado;
        }};

    // ---- the register report and the stock grid: a row left, then Salvar
    m[QStringLiteral("relatório de caixa, Salvar depois de deixar o caixa excluído")] = {
        Caixas,
        [](const setup::LojaDeTeste& loja) {
          auto& w = forms::Show<finance::FRelCaixa>();
          // Editing sits behind a password, typed in Text3 and confirmed with Return; Editando()
          // must then report edit mode.
          w.CEditar->click();
          w.Text3->setText(store::SenhaPadrao());
          QTest::keyClick(w.Text3, Qt::Key_Return);
          QVERIFY(w.Editando());
          // Register 1's name is changed, then it is deleted elsewhere, then the grid moves to row
          // 1 before Salvar. Nothing may be stored, and BIA must be left as it was.
          QVERIFY(digitaCelula(w.DBGrid1, 0, 1, QStringLiteral("BEATRIZ")));
          loja.abre(Banco::MDBF).Execute(QStringLiteral("DELETE FROM Cx WHERE Cod = 1"));
          ClicaLinha(w.DBGrid1, 1, 1);
          w.CSalvar->click();
        },
        QStringLiteral("Nada foi gravado"), false,
        [](const setup::LojaDeTeste& loja) {
          return Espera(Conta(loja, Banco::MDBF, QStringLiteral("SELECT count(*) FROM Cx WHERE Nome = 'BEATRIZ'")), 0,
                        "registers of BEATRIZ") +
                 Espera(Conta(loja, Banco::MDBF, QStringLiteral("SELECT count(*) FROM Cx WHERE Nome = 'BIA'")), 1,
                        "registers of BIA");
        }};
    m[QStringLiteral("grade do estoque, Salvar depois de deixar o produto excluído")] = {
        [](const setup::LojaDeTeste& loja) { Produtos(loja, 2); },
        [](const setup::LojaDeTeste& loja) {
          auto& f = forms::Show<stock::FEstoque2>();
          f.PermiteEditarGrade = 1;  // past its password
          // Row 0 of the name-ordered grid is PRODUTO 0001, Cod 10, the product deleted just after
          // being edited; Cod 5 must keep its name.
          QVERIFY(digitaCelula(f.DBGrid1, 0, stock::FEstoque2::ColProduto, QStringLiteral("ARRUELA")));
          loja.abre(Banco::MDBEstoque).Execute(QStringLiteral("DELETE FROM Estoque WHERE Cod = 10"));
          ClicaLinha(f.DBGrid1, 1, stock::FEstoque2::ColProduto);
          f.CSalvar->click();
        },
        QStringLiteral("Nada foi gravado"), false,
        [](const setup::LojaDeTeste& loja) {
          return Espera(Conta(loja, Banco::MDBEstoque, QStringLiteral("SELECT count(*) FROM Estoque WHERE Produto = 'ARRUELA'")),
                        0, "products ARRUELA") +
                 Espera(Conta(loja, Banco::MDBEstoque, QStringLiteral("SELECT count(*) FROM Estoque WHERE Cod = 5 AND "
                                                                     "Produto = 'PRODUTO 0002'")),
                        1, "the other product");
        }};

    // ---- the quotation's offer: stored at Salvar, or told why not
    m[QStringLiteral("cotação, Salvar grava a oferta")] = {
        CotacaoComFornecedor,
        [](const setup::LojaDeTeste&) {
          auto& c = forms::Show<purchasing::FCotacao>();
          // The offer's conditions typed in Text2 must land in CotacaoForn.Condicoes.
          QTest::keyClicks(c.Text2, QStringLiteral("30 DIAS"));
          c.CSalvar->click();
        },
        QStringLiteral("Salvo com Sucesso!!!"), true,
        [](const setup::LojaDeTeste& loja) {
          // read while the window is still open
          return Espera(Conta(loja, Banco::MDBF, QStringLiteral("SELECT count(*) FROM CotacaoForn WHERE Condicoes = '30 DIAS'")),
                        1, "offers of 30 DIAS");
        }};
    m[QStringLiteral("cotação, Salvar com o fornecedor removido em outra estação")] = {
        CotacaoComFornecedor,
        [](const setup::LojaDeTeste& loja) {
          auto& c = forms::Show<purchasing::FCotacao>();
          QTest::keyClicks(c.Text2, QStringLiteral("30 DIAS"));
          // Every offer row is deleted before Salvar, so the save must say nothing was stored and
          // must not create a row.
          loja.abre(Banco::MDBF).Execute(QStringLiteral("DELETE FROM CotacaoForn"));
          c.CSalvar->click();
        },
        naoGravado, false,
        [](const setup::LojaDeTeste& loja) {
          return Espera(Conta(loja, Banco::MDBF, QStringLiteral("SELECT count(*) FROM CotacaoForn")), 0, "offers");
        }};

    // ---- the pickers add to the quotation their heading names
    m[QStringLiteral("cotação, Adicionar Produto com outra cotação clicada atrás")] = {
        [](const setup::LojaDeTeste& loja) { Cotacoes(loja); },
        [](const setup::LojaDeTeste&) {
          // The picker is opened for quotation 2, then row 0 (quotation 4) is clicked on the list
          // behind it; the product must still go to quotation 2.
          auto& c = PickerDa2("CProdAdd");
          ClicaLinha(c.DBGrid1, 0);  // quotation 4
          AdicionaProduto();
        },
        {}, false, [](const setup::LojaDeTeste& loja) { return SoNa2(loja, QStringLiteral("CotacaoProd"), QStringLiteral("PRODUTO 0001")); }};
    m[QStringLiteral("cotação, Adicionar Produto com a lista atrás ordenada Por Data")] = {
        [](const setup::LojaDeTeste& loja) { Cotacoes(loja); },
        [](const setup::LojaDeTeste&) {
          // Re-sorting the list behind by date must not change which quotation the picker adds to.
          PickerDa2("CProdAdd").COrgData->click();
          AdicionaProduto();
        },
        {}, false, [](const setup::LojaDeTeste& loja) { return SoNa2(loja, QStringLiteral("CotacaoProd"), QStringLiteral("PRODUTO 0001")); }};
    m[QStringLiteral("cotação, Adicionar Fornecedor com outra cotação clicada atrás")] = {
        [](const setup::LojaDeTeste& loja) { Cotacoes(loja); },
        [](const setup::LojaDeTeste&) {
          auto& c = PickerDa2("CFornAdd");
          ClicaLinha(c.DBGrid1, 0);
          AdicionaFornecedor();
        },
        QStringLiteral("Adicionado com Sucesso!!!"), true,
        [](const setup::LojaDeTeste& loja) { return SoNa2(loja, QStringLiteral("CotacaoForn"), QStringLiteral("ALFA")); }};
    // Quotation 2 deleted at another station while its picker is shown,
    // another quotation clicked behind it.
    const auto excluida = [](const char* botao, void (*adiciona)(), const QString& tabela) {
      // Builds one Caso per picker. botao points at a string literal and adiciona at a plain
      // function, so capturing both by value stays valid for the life of the cached map.
      return Caso{[](const setup::LojaDeTeste& loja) { Cotacoes(loja); },
                  [botao, adiciona](const setup::LojaDeTeste& loja) {
                    ClicaLinha(PickerDa2(botao).DBGrid1, 0);
                    // Quotation 2 disappears while its picker is shown, with quotation 4 clicked
                    // behind it. The add must say the quotation is gone and leave the table empty.
                    loja.abre(Banco::MDBF).Execute(QStringLiteral("DELETE FROM Cotacao WHERE Cod = 2"));
                    adiciona();
                  },
                  QStringLiteral("A cotação 000002 não está mais no arquivo"), false,
                  [tabela](const setup::LojaDeTeste& loja) {
                    const QString linhas = Linhas(loja, tabela);
                    return linhas.isEmpty() ? QString() : tabela + QStringLiteral(" holds ") + linhas;
                  }};
    };
    m[QStringLiteral("cotação, Adicionar Produto à cotação excluída em outra estação")] =
        excluida("CProdAdd", [] { AdicionaProduto(); }, QStringLiteral("CotacaoProd"));
    m[QStringLiteral("cotação, Adicionar Fornecedor à cotação excluída em outra estação")] =
        excluida("CFornAdd", AdicionaFornecedor, QStringLiteral("CotacaoForn"));
    // A product deleted after the picker's list was read, far down it.
    m[QStringLiteral("cotação, Adicionar Produto excluído em outra estação")] = {
        [](const setup::LojaDeTeste& loja) { Cotacoes(loja, 600); },
        [](const setup::LojaDeTeste& loja) {
          PickerDa2("CProdAdd");
          loja.abre(Banco::MDBEstoque).Execute(QStringLiteral("DELETE FROM Estoque WHERE Cod = 1005"));  // PRODUTO 0400
          // Row 399, counting from 0, is PRODUTO 0400: name 400 comes from i = 600 + 1 - 400 =
          // 201, so Cod is 5 × 201 = 1005, the product just deleted, far enough down that the list
          // reads it a window at a time.
          AdicionaProduto(399);
        },
        QStringLiteral("O produto escolhido não está mais no arquivo"), false,
        [](const setup::LojaDeTeste& loja) {
          return Espera(Conta(loja, Banco::MDBF, QStringLiteral("SELECT count(*) FROM CotacaoProd")), 0, "products quoted");
        }};

    // ---- boxes locked for want of a row look it, and say what to press
    m[QStringLiteral("fornecedores sem nenhum, caixas travadas")] = {
        [](const setup::LojaDeTeste&) {},
        [](const setup::LojaDeTeste&) { forms::Show<purchasing::FCadForn>(); },
        {}, false,
        [](const setup::LojaDeTeste&) {
          // With no supplier at all, every QLineEdit that Data1 reports it shows must be locked,
          // with a tip naming "Novo Fornecedor".
          auto& f = forms::Instance<purchasing::FCadForn>();
          QString errado;
          for (QLineEdit* t : f.findChildren<QLineEdit*>())
            if (f.Data1->Shows(t)) errado += Travada(t, QStringLiteral("\"Novo Fornecedor\""));
          return errado;
        }};
    m[QStringLiteral("cotação nova, caixas da oferta travadas até o fornecedor")] = {
        [](const setup::LojaDeTeste& loja) {
          loja.abre(Banco::BD25).Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome) VALUES ('ALFA')"));
        },
        [](const setup::LojaDeTeste&) {
          auto& c = forms::Show<purchasing::FCotacao>();
          // In a new quotation the offer boxes Text1 to Text3 stay locked until a supplier is
          // added through the picker. confere then checks that adding one unlocks them.
          c.CCotadd->click();
          QString errado;
          for (QLineEdit* t : {c.Text1, c.Text2, c.Text3}) errado += Travada(t, QStringLiteral("\"Adicionar Fornecedor\""));
          QVERIFY2(errado.isEmpty(), qPrintable(errado));
          c.CFornAdd->click();
          auto& p = forms::Instance<purchasing::FCotAddForn>();
          ClicaLinha(p.DBGrid1, 0);
          p.CAdicionar->click();
        },
        QStringLiteral("Adicionado com Sucesso!!!"), true,
        [](const setup::LojaDeTeste&) {
          auto& c = forms::Instance<purchasing::FCotacao>();
          QString errado;
          for (QLineEdit* t : {c.Text1, c.Text2, c.Text3}) errado += Livre(t);
          return errado;
        }};
    return m;
  }();
  return todos;
}

}  // namespace

class TstRecusas : public QObject {
  Q_OBJECT
 private slots:
  // Runs once, before any case.
  void initTestCase() { setup::ParaORelogio(); }
  // Runs after every row. A Respostas is live while the windows are destroyed, so any box raised
  // while closing is handled, and the next case starts with no windows.
  void cleanup() {
    Respostas quaisquer;
    forms::DestroyAll();
  }

  void whatAWindowSaysItStored_data() {
    QTest::addColumn<QString>("caso");
    // One row per case, tagged with its key; newRow takes a C string, hence qPrintable.
    for (auto it = Casos().cbegin(); it != Casos().cend(); ++it) QTest::newRow(qPrintable(it.key())) << it.key();
  }
  void whatAWindowSaysItStored() {
    QFETCH(QString, caso);
    const Caso& c = Casos()[caso];
    // Every row gets a fresh test shop and a new run, so no case sees another's tables.
    setup::LojaDeTeste loja;
    historia::NovaExecucao();
    c.preenche(loja);
    // A QVERIFY inside preenche or historia returns only from that lambda, so the failure flag is
    // checked here to stop the case.
    if (QTest::currentTestFailed()) return;

    Respostas respostas;
    c.historia(loja);
    // Processing events lets any work the story left queued run before the boxes and tables are
    // read.
    QCoreApplication::processEvents();
    if (QTest::currentTestFailed()) return;
    // All recorded boxes, joined with a separator, go into every failure message so the whole
    // exchange is visible.
    const QString todas = respostas.caixas.join(QStringLiteral("\n---\n"));
    // Unless the case allows it, no box may contain "sucesso" in any letter case, for example
    // after a box said nothing was stored.
    if (!c.sucesso)
      for (const QString& dita : respostas.caixas)
        QVERIFY2(!dita.contains(QStringLiteral("sucesso"), Qt::CaseInsensitive), qPrintable(todas));
    if (!c.dito.isEmpty()) QVERIFY2(!respostas.caixas.filter(c.dito).isEmpty(), qPrintable(todas));
    const QString errado = c.confere(loja);
    QVERIFY2(errado.isEmpty(), qPrintable(errado + QStringLiteral("\nboxes:\n") + todas));
  }
};

// Runs the rows of whatAWindowSaysItStored, one per entry of Casos(), in key order.
QTEST_MAIN(TstRecusas)
#include "tst_recusas.moc"
