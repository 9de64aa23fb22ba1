// A record chosen in a window's list and acted on (deleted, opened, a line
// or a subgroup added under it, a voucher drawn, a save) after another
// station deleted or renamed it, or where its row is one marked damaged:
// the window acts on that record by the key read from its row, or on none
// and says why. Nothing else is deleted, changed or added, and nothing is
// reported as done when it was not. The other station is a second
// connection to the shop's files, as the stations share them.
//
// "Longe": the chosen row was not among the rows read with the one looked
// at before; "Perto": it was, and shows what was read then; "Renomeado":
// another station renamed it, and gave its old name to another record;
// "Danificado": the row stands on a damaged page and is marked; "Depois":
// the user chose it, then another station deleted it, then the act.
#include <sqlite3.h>

#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "Dano.h"
#include "Historia.h"
#include "customers/Clientes.h"
#include "customers/FCadCli.h"
#include "customers/FListaClientes.h"
#include "finance/FPagar.h"
#include "finance/FReceb.h"
#include "finance/tests/Contas.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/Backend.h"
#include "purchasing/Cotacoes.h"
#include "purchasing/FCadForn.h"
#include "purchasing/FCadFuncionarios.h"
#include "purchasing/FCotAddForn.h"
#include "purchasing/FCotAddProd.h"
#include "purchasing/FCotacao.h"
#include "purchasing/FHistCompras.h"
#include "purchasing/FVales.h"
#include "sales/FRelVendas.h"
#include "sales/FTroca2.h"
#include "sales/FVendas.h"
#include "sales/FVendasPrazo.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "stock/FCadGrupos.h"
#include "stock/FEstoque.h"
#include "stock/FEstoque2.h"
#include "store/Modulo.h"
#include "store/Relogio.h"
#include "store/Versao.h"

using historia::EscolheNaGrade;
using historia::Respostas;
using store::Banco;

namespace {

enum class Caso { Longe, Perto, Renomeado, Danificado, Depois };

const char* NomeDoCaso(Caso c) {
  switch (c) {
    case Caso::Longe: return "longe";
    case Caso::Perto: return "perto";
    case Caso::Renomeado: return "renomeado";
    case Caso::Danificado: return "danificado";
    case Caso::Depois: return "depois";
  }
  return "";
}

// Every row of every table of the shop's files, one text a row: "file
// table#rowid|values". A table on a damaged page is read row by row, its
// readable rows only.
QStringList Retrato(const setup::LojaDeTeste& loja) {
  QStringList linhas;
  for (int b = 0; b <= int(Banco::MDBVendas); ++b) {
    const QString caminho = loja.caminho(Banco(b));
    if (!QFile::exists(caminho)) continue;
    dao::Database db = dao::OpenDatabase(caminho);  // with the program's collation of names
    sqlite3* h = db.handle();
    QStringList tabelas;
    {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1, &s,
                         nullptr);
      while (sqlite3_step(s) == SQLITE_ROW) tabelas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      sqlite3_finalize(s);
    }
    const auto linha = [&](sqlite3_stmt* s, const QString& tabela) {
      QStringList campos{QStringLiteral("%1 %2#%3").arg(store::NomeArquivo(Banco(b)), tabela).arg(sqlite3_column_int64(s, 0))};
      for (int i = 1; i < sqlite3_column_count(s); ++i) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        campos << (t ? QString::fromUtf8(t) : QStringLiteral("<nulo>"));
      }
      return campos.join(QLatin1Char('|'));
    };
    for (const QString& tabela : tabelas) {
      QStringList desta;
      sqlite3_stmt* s = nullptr;
      const QByteArray todas = QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(tabela).toUtf8();
      sqlite3_prepare_v2(h, todas.constData(), -1, &s, nullptr);
      int rc;
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) desta << linha(s, tabela);
      sqlite3_finalize(s);
      if (rc != SQLITE_DONE) {
        desta.clear();
        const QByteArray uma = QStringLiteral("SELECT rowid, * FROM \"%1\" WHERE rowid = ?").arg(tabela).toUtf8();
        sqlite3_prepare_v2(h, uma.constData(), -1, &s, nullptr);
        for (int r = 1; r <= 5000; ++r) {
          sqlite3_bind_int(s, 1, r);
          if (sqlite3_step(s) == SQLITE_ROW) desta << linha(s, tabela);
          sqlite3_reset(s);
        }
        sqlite3_finalize(s);
      }
      linhas << desta;
    }
  }
  return linhas;
}

// What one picture holds that the other does not.
QStringList Diferenca(const QStringList& a, const QStringList& b) {
  QSet<QString> outra(b.begin(), b.end());
  QStringList d;
  for (const QString& l : a)
    if (!outra.contains(l)) d << l;
  return d;
}

QString Nome(const char* prefixo, int i) {
  return QStringLiteral("%1 %2 DA LOJA DE TESTE COM UM NOME BEM LONGO").arg(QLatin1String(prefixo)).arg(i, 4, 10, QLatin1Char('0'));
}

forms::DBGrid* Grade(forms::Form* f, const char* nome) { return f->findChild<forms::DBGrid*>(QLatin1String(nome)); }

void Clica(forms::Form* f, const char* botao) {
  auto* b = f->findChild<QPushButton*>(QLatin1String(botao));
  QVERIFY2(b, botao);
  b->click();
  QCoreApplication::processEvents();
}

// The first row of a bound grid marked as unreadable, -1 when none.
int Marcada(forms::DBGrid* g) {
  for (int r = 0; r < g->Model()->rowCount(); ++r)
    for (int c = 0; c < g->Model()->columnCount(); ++c)
      if (g->CellText(r, c) == forms::UnreadableRowText()) return r;
  return -1;
}

// One window and one act on the record chosen in its list.
struct Cenario {
  Banco banco;
  QString tabela;  // the chosen record's table, its key the row's rowid
  QString nome;    // the column of its name
  int registros;   // rows made, codes 1 to registros
  QList<Caso> casos;
  std::function<void(const setup::LojaDeTeste&)> preenche;  // the records and what they need
  std::function<forms::Form*()> abre;
  std::function<qint64(int posicao)> codigo;  // the record at a place of the list, as its order puts it
  std::function<void(forms::Form*, int posicao)> escolhe;  // places count from 0, the list's first row
  std::function<int(forms::Form*)> marcada;  // the place of the row marked damaged
  std::function<void(forms::Form*)> age;
  // Renamed: what shows that the act reached the chosen record `b`; empty
  // when it did.
  std::function<QString(const setup::LojaDeTeste&, qint64 b)> feitoEmB;
  // Renamed: tables where the act adds rows of its own.
  QStringList acrescenta;
  // Gone: what shows that nothing of another record was taken for it
  // where the act keeps it in the window, or that the chosen record `b`
  // is still listed where the window takes it out; empty when neither.
  std::function<QString(forms::Form*, qint64 b)> nadaLembrado;
  // Gone: words of the box that tells it; empty for the chosen-record
  // helper's ("… não está mais no arquivo …").
  QString dito;
};

// A record's name as the file holds it, "<apagado>" when it is gone.
QString NomeGuardado(const setup::LojaDeTeste& loja, const Cenario& c, qint64 cod) {
  dao::Database db = loja.abre(c.banco);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(c.nome, c.tabela), {cod});
  return rs.Eof() ? QStringLiteral("<apagado>") : rs.value(0).toString();
}

// The i-th of n records (1 to n) has the code 5 i and the name of number
// n + 1 - i: neither a list by name nor one by code holds keys that follow
// each other, so a list reads its rows a window at a time, as a shop's do,
// and never the whole table at its first row.
qint64 Codigo(int i) { return 5 * qint64(i); }

void Insere(const setup::LojaDeTeste& loja, Banco banco, const QString& sql, int n,
            const std::function<dao::Params(qint64 cod, int numero)>& valores) {
  dao::Database db = loja.abre(banco);
  db.BeginTrans();
  for (int i = 1; i <= n; ++i) db.Execute(sql, valores(Codigo(i), n + 1 - i));
  db.CommitTrans();
}

// The chosen record `b` of a window that takes a gone record out of its
// grid DBGrid1: "" once no row shows its name (records made by Insere, in
// the order they were stored or by name: the name of code b is the same).
std::function<QString(forms::Form*, qint64)> SaiDaLista(const char* prefixo, int registros) {
  return [prefixo, registros](forms::Form* f, qint64 b) -> QString {
    const QString nome = Nome(prefixo, registros + 1 - int(b / 5));
    forms::DBGrid* g = Grade(f, "DBGrid1");
    for (int r = 0; r < g->Model()->rowCount(); ++r)
      for (int c = 0; c < g->Model()->columnCount(); ++c)
        if (g->CellText(r, c) == nome) return QStringLiteral("row %1 still lists %2").arg(r).arg(nome);
    return QString();
  };
}

// ---- the windows ----------------------------------------------------------------

// The places of a list by name, whose names run against the codes, and of
// one in the order rows were stored.
std::function<qint64(int)> PorNome(int registros) {
  return [registros](int posicao) { return Codigo(registros - posicao); };
}
qint64 ComoGuardadas(int posicao) { return Codigo(posicao + 1); }

// The chosen records' table: `registros` rows filled by `preenche`.
Cenario Registros(Banco banco, const QString& tabela, const QString& nome, int registros,
                  std::function<void(const setup::LojaDeTeste&)> preenche) {
  Cenario c;
  c.banco = banco;
  c.tabela = tabela;
  c.nome = nome;
  c.registros = registros;
  c.preenche = std::move(preenche);
  return c;
}

// A window whose list is its bound grid DBGrid1, clicked in `coluna`.
Cenario NaGrade(Banco banco, const QString& tabela, const QString& nome, int registros, std::function<qint64(int)> codigo,
                std::function<void(const setup::LojaDeTeste&)> preenche, std::function<forms::Form*()> abre,
                std::function<void(forms::Form*)> age, int coluna = 0) {
  Cenario c = Registros(banco, tabela, nome, registros, std::move(preenche));
  c.abre = std::move(abre);
  c.codigo = std::move(codigo);
  // A row found gone as it is clicked is told, and none is current then.
  c.escolhe = [coluna](forms::Form* f, int posicao) { historia::ClicaLinha(Grade(f, "DBGrid1"), posicao, coluna); };
  c.marcada = [](forms::Form* f) { return Marcada(Grade(f, "DBGrid1")); };
  c.age = std::move(age);
  return c;
}

Cenario Clientes(std::function<void(forms::Form*)> age) {
  return NaGrade(
      Banco::MDBBusiness, QStringLiteral("CadPacientes"), QStringLiteral("Nome"), 600, PorNome(600),
      [](const setup::LojaDeTeste& loja) {
        Insere(loja, Banco::MDBBusiness,
               QStringLiteral("INSERT INTO CadPacientes (CodCli, Nome, Nascimento) VALUES (?, ?, '1/1/1990')"), 600,
               [](qint64 cod, int n) { return dao::Params{cod, Nome("CLIENTE", n)}; });
      },
      [] { return &forms::Show<customers::FListaClientes>(); }, std::move(age), 1);
}

Cenario Cotacoes(std::function<void(forms::Form*)> age) {
  return NaGrade(
      Banco::MDBF, QStringLiteral("Cotacao"), QStringLiteral("CodCotacao"), 900,
      [](int posicao) { return Codigo(900 - posicao); },  // newest first
      [](const setup::LojaDeTeste& loja) {
        Insere(loja, Banco::MDBF,
               QStringLiteral("INSERT INTO Cotacao (Cod, CodCotacao, Data, Hora, Situacao) VALUES (?, ?, ?, '10:00:00', 0)"),
               900, [](qint64 cod, int) {
                 return dao::Params{cod, QStringLiteral("%1").arg(cod, 6, 10, QLatin1Char('0')), store::Hoje()};
               });
        // Each with its offer: choosing it moves nothing to its offer box.
        Insere(loja, Banco::MDBF,
               QStringLiteral("INSERT INTO CotacaoForn (Nome, CodCotacao, Aprovado, Valor) VALUES (?, ?, 0, '10,00')"), 900,
               [](qint64 cod, int) { return dao::Params{QStringLiteral("FORNECEDOR DA %1").arg(cod), cod}; });
        loja.abre(Banco::MDBEstoque).Execute(QStringLiteral("INSERT INTO Estoque (Produto, Qtde, Valor) VALUES ('PARAFUSO', 5, 2)"));
        loja.abre(Banco::BD25).Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome) VALUES ('ALFA')"));
      },
      [] { return &forms::Show<purchasing::FCotacao>(); }, std::move(age));
}

Cenario Grupos(std::function<void(forms::Form*)> age) {
  return NaGrade(
      Banco::MDBAux, QStringLiteral("Grupo"), QStringLiteral("Nome"), 600, ComoGuardadas,
      [](const setup::LojaDeTeste& loja) {
        Insere(loja, Banco::MDBAux, QStringLiteral("INSERT INTO Grupo (Cod, Nome) VALUES (?, ?)"), 600,
               [](qint64 cod, int n) { return dao::Params{cod, Nome("GRUPO", n)}; });
        Insere(loja, Banco::MDBAux, QStringLiteral("INSERT INTO SubGrupo (Nome, Grupo, CodGrupo) VALUES ('SUB', ?, ?)"), 600,
               [](qint64 cod, int n) { return dao::Params{Nome("GRUPO", n), cod}; });
      },
      [] { return &forms::Show<stock::FCadGrupos>(); }, std::move(age));
}

Cenario Produtos(std::function<forms::Form*()> abre, std::function<void(forms::Form*, int)> escolhe,
                 std::function<void(forms::Form*)> age) {
  Cenario c = Registros(Banco::MDBEstoque, QStringLiteral("Estoque"), QStringLiteral("Produto"), 600,
                        [](const setup::LojaDeTeste& loja) {
                          Insere(loja, Banco::MDBEstoque,
                                 QStringLiteral("INSERT INTO Estoque (Cod, Codigo, Produto, Qtde, Valor) VALUES (?, ?, ?, 5, 2)"),
                                 600, [](qint64 cod, int n) { return dao::Params{cod, QString::number(cod), Nome("PRODUTO", n)}; });
                          Insere(loja, Banco::MDBEstoque, QStringLiteral("INSERT INTO EstoqueHist (Produto, Qtde) VALUES (?, 1)"),
                                 600, [](qint64, int n) { return dao::Params{Nome("PRODUTO", n)}; });
                        });
  c.abre = std::move(abre);
  c.codigo = PorNome(600);
  c.escolhe = std::move(escolhe);
  c.age = std::move(age);
  return c;
}

// A list of one table's lines, deleted from by a button.
Cenario Linhas(Banco banco, const QString& tabela, const QString& nome, const QString& insere,
               std::function<dao::Params(qint64, int)> valores, std::function<forms::Form*()> abre, const char* botao,
               std::function<qint64(int)> codigo = PorNome(600)) {
  return NaGrade(
      banco, tabela, nome, 600, std::move(codigo),
      [banco, insere, valores](const setup::LojaDeTeste& loja) { Insere(loja, banco, insere, 600, valores); },
      std::move(abre), [botao](forms::Form* f) { Clica(f, botao); });
}

// The product picker of a quotation: the first product, a quantity.
void AdicionaProduto(forms::Form* f) {
  Clica(f, "CProdAdd");
  if (!forms::IsLoaded<purchasing::FCotAddProd>()) return;
  auto& p = forms::Instance<purchasing::FCotAddProd>();
  if (!p.isVisible()) return;
  p.Show();
  EscolheNaGrade(p.DBGrid1, 0);
  p.CAdd->click();
  p.Text2->setText(QStringLiteral("2"));
  p.CQtdeOk->click();
}

void AdicionaFornecedor(forms::Form* f) {
  Clica(f, "CFornAdd");
  if (!forms::IsLoaded<purchasing::FCotAddForn>()) return;
  auto& p = forms::Instance<purchasing::FCotAddForn>();
  if (!p.isVisible()) return;
  p.Show();
  EscolheNaGrade(p.DBGrid1, 0);
  p.CAdd->click();
}

const QMap<QString, Cenario>& Cenarios() {
  static const QMap<QString, Cenario> todos = [] {
    QMap<QString, Cenario> m;
    const QList<Caso> todosOsCasos{Caso::Longe, Caso::Perto, Caso::Danificado};

    // ---- the customer list
    Cenario deletar = Clientes([](forms::Form* f) { Clica(f, "CDeletar"); });
    deletar.casos = todosOsCasos;
    m[QStringLiteral("lista de clientes, Deletar")] = deletar;
    Cenario tecla = Clientes([](forms::Form* f) { QTest::keyClick(Grade(f, "DBGrid1"), Qt::Key_Delete); });
    tecla.casos = todosOsCasos;
    m[QStringLiteral("lista de clientes, tecla Delete")] = tecla;
    const auto abriu = [](const setup::LojaDeTeste&, qint64 b) -> QString {
      if (!forms::IsLoaded<customers::FCadCli>()) return QStringLiteral("no record window");
      const QString aberto = forms::Instance<customers::FCadCli>().Text21->text();
      return aberto == QString::number(b) ? QString() : QStringLiteral("the record window shows %1").arg(aberto);
    };
    Cenario visualizar = Clientes([](forms::Form* f) { Clica(f, "CVisualizar"); });
    visualizar.casos = {Caso::Longe, Caso::Perto, Caso::Renomeado, Caso::Danificado};
    visualizar.feitoEmB = abriu;
    m[QStringLiteral("lista de clientes, Visualizar")] = visualizar;
    Cenario duplo = Clientes([](forms::Form* f) {
      forms::DBGrid* g = Grade(f, "DBGrid1");
      const QModelIndex i = g->currentIndex();
      const QPoint ponto = g->visualRect(i).center();
      // A double click as the window system sends it: a click, then the
      // second press as a double click.
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
      QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
      QCoreApplication::processEvents();
    });
    duplo.casos = {Caso::Longe, Caso::Perto, Caso::Renomeado, Caso::Danificado};
    duplo.feitoEmB = abriu;
    m[QStringLiteral("lista de clientes, duplo clique")] = duplo;

    // ---- quotations
    Cenario produto = Cotacoes(AdicionaProduto);
    produto.casos = todosOsCasos;
    m[QStringLiteral("cotações, Adicionar Produto")] = produto;
    Cenario fornecedor = Cotacoes(AdicionaFornecedor);
    fornecedor.casos = todosOsCasos;
    m[QStringLiteral("cotações, Adicionar Fornecedor")] = fornecedor;
    Cenario apagaCotacao = Cotacoes([](forms::Form* f) { Clica(f, "CCotDel"); });
    apagaCotacao.casos = {Caso::Perto};
    m[QStringLiteral("cotações, Deletar Cotação")] = apagaCotacao;

    // ---- groups
    Cenario subgrupo = Grupos([](forms::Form* f) { Clica(f, "CAddSub"); });
    subgrupo.casos = todosOsCasos;
    m[QStringLiteral("grupos, Adicionar SubGrupo")] = subgrupo;

    // ---- vouchers: the list of names is read whole when the window opens
    {
      Cenario v = Registros(Banco::MDBVendas, QStringLiteral("CadFuncionarios"), QStringLiteral("Nome"), 5,
                            [](const setup::LojaDeTeste& loja) {
                              Insere(loja, Banco::MDBVendas,
                                     QStringLiteral("INSERT INTO CadFuncionarios (Cod, Nome, Vale) VALUES (?, ?, 0)"), 5,
                                     [](qint64 cod, int n) { return dao::Params{cod, Nome("FUNCIONARIO", n)}; });
                            });
      v.casos = {Caso::Perto, Caso::Renomeado};
      v.abre = [] { return &forms::Show<purchasing::FVales>(); };
      v.codigo = PorNome(5);
      v.escolhe = [](forms::Form* f, int linha) { static_cast<purchasing::FVales*>(f)->Combo1->setCurrentIndex(linha); };
      v.age = [](forms::Form* f) {
        auto* vales = static_cast<purchasing::FVales*>(f);
        vales->Text1->setText(QStringLiteral("25"));
        vales->COk->click();
      };
      v.feitoEmB = [](const setup::LojaDeTeste& loja, qint64 b) -> QString {
        dao::Database db = loja.abre(Banco::MDBVendas);
        const dao::Money vale = db.OpenRecordset(QStringLiteral("SELECT Vale FROM CadFuncionarios WHERE Cod = ?"), {b})
                                    .value(0)
                                    .toMoney();
        return vale == dao::Money::fromInt(25) ? QString() : QStringLiteral("its balance is %1").arg(vale.toPlainText());
      };
      v.acrescenta = {QStringLiteral("FinHist")};
      m[QStringLiteral("vales, OK")] = v;
    }

    // ---- the old stock window, a grid of texts over its own cursor
    {
      Cenario p = Produtos([] { return &forms::Show<stock::FEstoque>(); },
                           [](forms::Form* f, int posicao) {  // below the heading row
                             static_cast<stock::FEstoque*>(f)->MS1->setCurrentCell(posicao + 1, stock::FEstoque::ColProduto);
                             QCoreApplication::processEvents();
                           },
                           [](forms::Form* f) { Clica(f, "CDeletar"); });
      p.casos = {Caso::Longe, Caso::Perto, Caso::Renomeado, Caso::Danificado};
      p.marcada = [](forms::Form* f) {
        forms::FlexGrid* g = static_cast<stock::FEstoque*>(f)->MS1;
        for (int r = 1; r < g->Rows(); ++r)
          if (g->TextMatrix(r, stock::FEstoque::ColProduto) == forms::UnreadableRowText()) return r - 1;
        return -1;
      };
      p.feitoEmB = [](const setup::LojaDeTeste& loja, qint64 b) -> QString {
        dao::Database db = loja.abre(Banco::MDBEstoque);
        return db.OpenRecordset(QStringLiteral("SELECT Cod FROM Estoque WHERE Cod = ?"), {b}).Eof()
                   ? QString()
                   : QStringLiteral("the product chosen is still there");
      };
      m[QStringLiteral("estoque, Deletar")] = p;
      Cenario alterar = p;
      alterar.age = [](forms::Form* f) { Clica(f, "CAlterar"); };
      alterar.casos = {Caso::Longe};
      m[QStringLiteral("estoque, Alterar")] = alterar;
    }
    // ---- the counter's product list: a product chosen (Enter), then added
    {
      Cenario p = Produtos([] { return &forms::Show<sales::FVendas>(); },
                           [](forms::Form* f, int posicao) {
                             forms::DBGrid* g = Grade(f, "DBGrid1");
                             EscolheNaGrade(g, posicao);
                             QTest::keyClick(g, Qt::Key_Return);
                             QCoreApplication::processEvents();
                           },
                           [](forms::Form* f) { static_cast<sales::FVendas*>(f)->CAdicionar->click(); });
      p.casos = {Caso::Longe, Caso::Perto};
      p.nadaLembrado = [](forms::Form* f, qint64) {
        auto* v = static_cast<sales::FVendas*>(f);
        return v->List1->count() == 0 && v->Text2->text().isEmpty()
                   ? QString()
                   : QStringLiteral("the sale lists \"%1\"; the item box holds \"%2\"")
                         .arg(v->List1->count() ? v->List1->item(0)->text() : QString(), v->Text2->text());
      };
      m[QStringLiteral("balcão, produto escolhido e adicionado")] = p;
    }
    // ---- the stock grid: a save of a row with nothing typed on it
    {
      Cenario p = Produtos([] { return &forms::Show<stock::FEstoque2>(); },
                           [](forms::Form* f, int linha) { EscolheNaGrade(Grade(f, "DBGrid1"), linha, stock::FEstoque2::ColProduto); },
                           [](forms::Form* f) { static_cast<stock::FEstoque2*>(f)->CSalvar_Click(); });
      p.casos = todosOsCasos;
      p.marcada = [](forms::Form* f) { return Marcada(Grade(f, "DBGrid1")); };
      m[QStringLiteral("grade do estoque, Salvar")] = p;
      // The group bar's save asks about the product of the row first.
      Cenario grupo = p;
      grupo.age = [](forms::Form* f) {
        auto* g = static_cast<stock::FEstoque2*>(f);
        g->Combo1->setEditText(QStringLiteral("FERRAGENS"));
        g->CSalvaGrupo->click();
      };
      grupo.casos = {Caso::Longe, Caso::Danificado};
      m[QStringLiteral("grade do estoque, Salvar Grupo")] = grupo;
    }

    // ---- the exchange: the product to hand out, chosen in its picker (OK),
    // for the line of sale 7, then Finalizar
    {
      Cenario p = Produtos(
          [] {
            auto& t = forms::Show<sales::FTroca2>();
            forms::test::TypeText(t.Text1, QStringLiteral("7\r"));
            t.CProx1->click();
            return &t;
          },
          [](forms::Form* f, int posicao) {
            auto* t = static_cast<sales::FTroca2*>(f);
            t->CProdLocalizar->click();
            EscolheNaGrade(t->DBGrid2, posicao);
            t->CProdOk->click();
          },
          [](forms::Form* f) { static_cast<sales::FTroca2*>(f)->CFinalizar->click(); });
      p.preenche = [produtos = p.preenche](const setup::LojaDeTeste& loja) {
        produtos(loja);
        loja.abre(Banco::MDBEstoque)
            .Execute(QStringLiteral("INSERT INTO Vendas (CodVenda, Produto, ValUnit, Qtde, Valor, Data, StData) "
                                    "VALUES (7, 'CAMISA VENDIDA', 2, 1, 2, ?, ?)"),
                     {store::Hoje(), store::Hoje().toString(QStringLiteral("dd/MM/yyyy"))});
      };
      p.casos = {Caso::Longe, Caso::Perto, Caso::Depois};
      p.nadaLembrado = [](forms::Form* f, qint64) {
        auto* t = static_cast<sales::FTroca2*>(f);
        return t->Text7->text().isEmpty() && t->Text8->text().isEmpty()
                   ? QString()
                   : QStringLiteral("the product to hand out is still \"%1\" (%2)").arg(t->Text7->text(), t->Text8->text());
      };
      m[QStringLiteral("troca, produto a entregar")] = p;
    }

    // ---- the employees' register: a click on the row, Excluir. Its Limpar
    // (the voucher balance) tells a person gone since the row was read as
    // Salvar does; a row read as it is clicked is told by the click.
    {
      const auto funcionarios = [](std::function<void(forms::Form*)> age) {
        Cenario c = NaGrade(
            Banco::MDBVendas, QStringLiteral("CadFuncionarios"), QStringLiteral("Nome"), 600, PorNome(600),
            [](const setup::LojaDeTeste& loja) {
              Insere(loja, Banco::MDBVendas, QStringLiteral("INSERT INTO CadFuncionarios (Cod, Nome, Vale) VALUES (?, ?, 10)"),
                     600, [](qint64 cod, int n) { return dao::Params{cod, Nome("FUNCIONARIO", n)}; });
            },
            [] { return &forms::Show<purchasing::FCadFuncionarios>(); }, std::move(age),
            purchasing::FCadFuncionarios::ColNome);
        c.dito = QStringLiteral("Este funcionário foi excluído em outra estação");
        c.nadaLembrado = SaiDaLista("FUNCIONARIO", 600);
        return c;
      };
      // Clicked far down, the row is read as it is chosen: the click tells
      // it. A row read before shows what was read then, until an act.
      Cenario clique = funcionarios([](forms::Form*) {});
      clique.casos = {Caso::Longe};
      m[QStringLiteral("funcionários, clique na linha")] = clique;
      Cenario excluir = funcionarios([](forms::Form* f) { Clica(f, "CExcluir"); });
      excluir.casos = {Caso::Perto, Caso::Depois};
      m[QStringLiteral("funcionários, Excluir")] = excluir;
    }

    // ---- the bills: paid, received, printed over what was typed in one
    {
      const auto contas = [](const QString& tabela, const QString& data, std::function<forms::Form*()> abre,
                             std::function<void(forms::Form*)> age) {
        Cenario c = NaGrade(
            Banco::MDBF, tabela, QStringLiteral("Comentario"), 600, ComoGuardadas,
            [tabela, data](const setup::LojaDeTeste& loja) {
              Insere(loja, Banco::MDBF,
                     QStringLiteral("INSERT INTO %1 (Cod, %2, Valor, Comentario) VALUES (?, ?, 10, ?)").arg(tabela, data), 600,
                     [](qint64 cod, int n) { return dao::Params{cod, store::Hoje().addDays(10), Nome("CONTA", n)}; });
            },
            std::move(abre), std::move(age));
        c.nadaLembrado = SaiDaLista("CONTA", 600);
        return c;
      };
      const auto aPagar = [] { return &forms::Show<finance::FPagar>(); };
      Cenario pagar = contas(QStringLiteral("FinPagar"), QStringLiteral("Data"), aPagar,
                             [](forms::Form* f) { Clica(f, "CPagar"); });
      pagar.casos = {Caso::Longe, Caso::Perto, Caso::Depois};
      m[QStringLiteral("contas a pagar, Pagar")] = pagar;
      Cenario receber = contas(QStringLiteral("FinReceb"), QStringLiteral("DataParcela"),
                               [] { return &forms::Show<finance::FReceb>(); }, [](forms::Form* f) { Clica(f, "CReceber"); });
      receber.casos = {Caso::Longe, Caso::Perto};
      m[QStringLiteral("contas a receber, Receber")] = receber;
      // A comment typed on the chosen bill (not on the first one looked
      // at), the row not left.
      const auto imprimir = [&contas](const QString& tabela, const QString& data, int colunaComentario,
                                      std::function<forms::Form*()> abre) {
        Cenario c = contas(tabela, data, std::move(abre), [](forms::Form* f) {
          print::ScopedRecording papel;
          Clica(f, "CImprimir");
        });
        c.escolhe = [colunaComentario](forms::Form* f, int posicao) {
          forms::DBGrid* g = Grade(f, "DBGrid1");
          EscolheNaGrade(g, posicao);
          if (posicao > 0) QVERIFY(teste::digitaCelula(g, posicao, colunaComentario, QStringLiteral("CONTA MUDADA")));
        };
        c.casos = {Caso::Perto, Caso::Depois};
        c.dito = QStringLiteral("A conta escolhida não está mais no arquivo");
        return c;
      };
      m[QStringLiteral("contas a pagar, Imprimir com o digitado")] =
          imprimir(QStringLiteral("FinPagar"), QStringLiteral("Data"), 2, aPagar);
      m[QStringLiteral("contas a receber, Imprimir com o digitado")] = imprimir(
          QStringLiteral("FinReceb"), QStringLiteral("DataParcela"), 1, [] { return &forms::Show<finance::FReceb>(); });
    }

    // ---- lists of lines, each deleted by its button
    {
      Cenario r = Linhas(Banco::MDBEstoque, QStringLiteral("Vendas"), QStringLiteral("Produto"),
                         QStringLiteral("INSERT INTO Vendas (Cod, Produto, Data, StData, Valor, Liquido) VALUES (?, ?, ?, ?, 10, 5)"),
                         [](qint64 cod, int n) {
                           return dao::Params{cod, Nome("PRODUTO", n), store::Hoje(),
                                              store::Hoje().toString(QStringLiteral("dd/MM/yyyy"))};
                         },
                         [] { return &forms::Show<sales::FRelVendas>(); }, "CDel", ComoGuardadas);  // a day's lines
      r.casos = {Caso::Perto, Caso::Danificado};
      m[QStringLiteral("relatório de vendas, Excluir")] = r;
    }
    {
      Cenario h = Linhas(Banco::MDBF, QStringLiteral("HistCompra"), QStringLiteral("Prod"),
                         QStringLiteral("INSERT INTO HistCompra (Cod, Prod, Forn, Data) VALUES (?, ?, 'ALFA', ?)"),
                         [](qint64 cod, int n) { return dao::Params{cod, Nome("PRODUTO", n), store::Hoje()}; },
                         [] { return &forms::Show<purchasing::FHistCompras>(); }, "CDel");
      h.casos = {Caso::Perto};
      m[QStringLiteral("histórico de compras, Deletar Linha")] = h;
      // Clicked far down, the line is read as it is chosen: the click
      // tells it gone.
      Cenario clique = h;
      clique.age = [](forms::Form*) {};
      clique.casos = {Caso::Longe};
      m[QStringLiteral("histórico de compras, clique na linha")] = clique;
    }
    {
      Cenario p = Linhas(Banco::MDBF, QStringLiteral("VPrazo"), QStringLiteral("Cliente"),
                         QStringLiteral("INSERT INTO VPrazo (Cod, Produto, Cliente, CodVenda, NumdaParcela, Pago, ValParc, Data) "
                                        "VALUES (?, 'VENDA A PRAZO', ?, ?, 1, 'NÃO', 10, ?)"),
                         [](qint64 cod, int n) { return dao::Params{cod, Nome("CLIENTE", n), cod, store::Hoje()}; },
                         [] { return &forms::Show<sales::FVendasPrazo>(); }, "CDel");
      p.casos = {Caso::Perto};
      m[QStringLiteral("vendas a prazo, Deletar Linha")] = p;
    }
    {
      Cenario f = Linhas(Banco::BD25, QStringLiteral("CadFornecedor"), QStringLiteral("Nome"),
                         QStringLiteral("INSERT INTO CadFornecedor (Cod, Nome) VALUES (?, ?)"),
                         [](qint64 cod, int n) { return dao::Params{cod, Nome("FORNECEDOR", n)}; },
                         [] { return &forms::Show<purchasing::FCadForn>(); }, "CDeletar");
      f.casos = {Caso::Perto};
      m[QStringLiteral("fornecedores, Deletar")] = f;
    }
    // ---- the counter's payment forms, deleted by the name in the cell
    {
      Cenario p = Registros(Banco::MDBAux, QStringLiteral("Pag"), QStringLiteral("Nome"), 20, [](const setup::LojaDeTeste& loja) {
        loja.abre(Banco::MDBAux).Execute(QStringLiteral("DELETE * FROM Pag"));
        Insere(loja, Banco::MDBAux, QStringLiteral("INSERT INTO Pag (Cod, Nome) VALUES (?, ?)"), 20,
               [](qint64 cod, int n) { return dao::Params{cod, Nome("FORMA", n)}; });
      });
      p.casos = {Caso::Perto, Caso::Renomeado};
      p.abre = [] {
        auto& v = forms::Show<sales::FVendas>();
        v.CPagAdd->click();
        return &v;
      };
      p.codigo = PorNome(20);
      p.escolhe = [](forms::Form* f, int linha) { EscolheNaGrade(static_cast<sales::FVendas*>(f)->DBGrid3, linha); };
      p.age = [](forms::Form* f) { static_cast<sales::FVendas*>(f)->CPagDel->click(); };
      p.feitoEmB = [](const setup::LojaDeTeste& loja, qint64 b) -> QString {
        dao::Database db = loja.abre(Banco::MDBAux);
        return db.OpenRecordset(QStringLiteral("SELECT Cod FROM Pag WHERE Cod = ?"), {b}).Eof()
                   ? QString()
                   : QStringLiteral("the form chosen is still there");
      };
      m[QStringLiteral("balcão, Deletar forma de pagamento")] = p;
    }
    return m;
  }();
  return todos;
}

// ---- after a record gone is told ---------------------------------------------

// A window told that the record the user acted on is gone; then the user
// acts again, without choosing another record first.
struct Depois {
  std::function<void(const setup::LojaDeTeste&)> preenche;
  // Up to the word that the record is gone; the window.
  std::function<forms::Form*(const setup::LojaDeTeste&)> ate;
  QString dito;     // what that word says
  const char* age;  // the button pressed next
  QString recusa;   // what that act says instead of acting
  // What else must hold once the act refused: what is wrong, empty when
  // nothing is.
  std::function<QString(forms::Form*)> confere;
  const char* grade = "DBGrid1";  // the list the record was chosen in
};

// The grid shows no record chosen: no current cell, nothing selected, no
// current row in its data control.
QString NadaEscolhido(forms::Form* f, const char* grade) {
  forms::DBGrid* g = Grade(f, grade);
  if (g->currentIndex().isValid())
    return QStringLiteral("row %1 is current: %2").arg(g->currentIndex().row()).arg(g->currentIndex().data().toString());
  if (!g->selectionModel()->selectedIndexes().isEmpty())
    return QStringLiteral("row %1 is selected").arg(g->selectionModel()->selectedIndexes().first().row());
  if (g->DataSource()->CurrentRow() >= 0) return QStringLiteral("the control's row %1 is current").arg(g->DataSource()->CurrentRow());
  return {};
}

// Up to the word: the window `abre` opened, the first row of its grid
// `grade` clicked (in `coluna`), the record at `posicao` deleted at the
// other station (the row of `tabela` of the code `codigo` gives that
// place), that row clicked and `botao` pressed, when one is given.
std::function<forms::Form*(const setup::LojaDeTeste&)> ExcluidaNaGrade(std::function<forms::Form*()> abre, Banco banco,
                                                                      const QString& tabela, int posicao, int coluna = 0,
                                                                      const char* botao = nullptr,
                                                                      std::function<qint64(int)> codigo = PorNome(600),
                                                                      const char* grade = "DBGrid1") {
  return [=](const setup::LojaDeTeste& loja) {
    forms::Form* f = abre();
    forms::DBGrid* g = Grade(f, grade);
    EscolheNaGrade(g, 0, coluna);
    loja.abre(banco).Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabela), {codigo(posicao)});
    historia::ClicaLinha(g, posicao, coluna);
    if (botao) Clica(f, botao);
    return f;
  };
}

// A story up to the word `dito` that the record is gone (`ate`), then
// `age` pressed, refused with `recusa`.
Depois Recusado(std::function<void(const setup::LojaDeTeste&)> preenche,
                std::function<forms::Form*(const setup::LojaDeTeste&)> ate, const QString& dito, const char* age,
                const QString& recusa, const char* grade = "DBGrid1") {
  Depois d;
  d.preenche = std::move(preenche);
  d.ate = std::move(ate);
  d.dito = dito;
  d.age = age;
  d.recusa = recusa;
  d.grade = grade;
  return d;
}

// The grid `grade` lists nothing (of the record gone).
std::function<QString(forms::Form*)> SemLinhas(const char* grade) {
  return [grade](forms::Form* f) -> QString {
    const int n = Grade(f, grade)->Model()->rowCount();
    return n == 0 ? QString() : QStringLiteral("%1 lists %2 rows").arg(QLatin1String(grade)).arg(n);
  };
}

const QMap<QString, Depois>& HistoriasDepois() {
  static const QMap<QString, Depois> todas = [] {
    QMap<QString, Depois> m;
    const QString escolhaUm = QStringLiteral("escolha um, clicando na sua linha");

    // ---- employees: A clicked, B deleted at the other station far down the
    // list, B clicked: told. The person after B holds a voucher balance.
    {
      const auto funcionarios = [](const char* botao, const QString& recusa) {
        Depois d;
        d.preenche = [](const setup::LojaDeTeste& loja) {
          Insere(loja, Banco::MDBVendas,
                 QStringLiteral("INSERT INTO CadFuncionarios (Cod, Nome, Vale) VALUES (?, ?, '1234,56')"), 600,
                 [](qint64 cod, int n) { return dao::Params{cod, Nome("FUNCIONARIO", n)}; });
        };
        d.ate = ExcluidaNaGrade([] { return &forms::Show<purchasing::FCadFuncionarios>(); }, Banco::MDBVendas,
                                QStringLiteral("CadFuncionarios"), 400, purchasing::FCadFuncionarios::ColNome);
        d.dito = QStringLiteral("Este funcionário foi excluído em outra estação: ele saiu da lista.");
        d.age = botao;
        d.recusa = recusa;
        d.confere = [](forms::Form* janela) -> QString {
          auto* f = static_cast<purchasing::FCadFuncionarios*>(janela);
          if (!f->Text1->isReadOnly()) return QStringLiteral("the panel takes typing");
          if (!f->Text1->text().isEmpty()) return QStringLiteral("the panel shows ") + f->Text1->text();
          if (f->Label14->text() != QStringLiteral("R$ 0,00")) return QStringLiteral("the balance shows ") + f->Label14->text();
          return {};
        };
        return d;
      };
      m[QStringLiteral("funcionários, Excluir")] = funcionarios("CExcluir", escolhaUm);
      m[QStringLiteral("funcionários, << Limpar")] = funcionarios("CValeLimpa", escolhaUm);
      m[QStringLiteral("funcionários, Editar")] =
          funcionarios("CEditar", QStringLiteral("Não há funcionário selecionado para editar seus dados!!!"));
    }

    // ---- bills: a comment typed on the second bill, deleted at the other
    // station, then Imprimir: told, named; then Pagar or Receber.
    {
      const auto contas = [](const QString& tabela, const QString& data, int colunaComentario,
                             std::function<forms::Form*()> abre, const char* botao, const QString& recusa) {
        Depois d;
        d.preenche = [tabela, data](const setup::LojaDeTeste& loja) {
          Insere(loja, Banco::MDBF,
                 QStringLiteral("INSERT INTO %1 (Cod, %2, Valor, Comentario) VALUES (?, ?, 10, ?)").arg(tabela, data), 600,
                 [](qint64 cod, int n) { return dao::Params{cod, store::Hoje().addDays(10), Nome("CONTA", n)}; });
        };
        d.ate = [tabela, colunaComentario, abre](const setup::LojaDeTeste& loja) -> forms::Form* {
          forms::Form* f = abre();
          forms::DBGrid* g = Grade(f, "DBGrid1");
          EscolheNaGrade(g, 0);
          EscolheNaGrade(g, 1);
          if (!teste::digitaCelula(g, 1, colunaComentario, QStringLiteral("CONTA MUDADA"))) return f;
          loja.abre(Banco::MDBF).Execute(QStringLiteral("DELETE FROM %1 WHERE Cod = ?").arg(tabela), {ComoGuardadas(1)});
          print::ScopedRecording papel;
          Clica(f, "CImprimir");
          return f;
        };
        d.dito = QStringLiteral("A conta escolhida não está mais no arquivo: o registro foi excluído depois que a lista foi lida.\n"
                                "O que foi digitado não foi gravado.");
        d.age = botao;
        d.recusa = recusa;
        return d;
      };
      m[QStringLiteral("contas a pagar, Imprimir, Pagar")] =
          contas(QStringLiteral("FinPagar"), QStringLiteral("Data"), 2, [] { return &forms::Show<finance::FPagar>(); },
                 "CPagar", QStringLiteral("Você deve selecionar uma conta a ser paga!!!"));
      m[QStringLiteral("contas a receber, Imprimir, Receber")] =
          contas(QStringLiteral("FinReceb"), QStringLiteral("DataParcela"), 1, [] { return &forms::Show<finance::FReceb>(); },
                 "CReceber", QStringLiteral("Você deve selecionar uma conta a ser recebida!!!"));
    }

    // ---- suppliers: a name typed in the box of the second one, deleted at
    // the other station, the third clicked: told, named; then Deletar.
    const auto fornecedores = [](const char* botao, const QString& recusa) {
      Depois d;
      d.preenche = [](const setup::LojaDeTeste& loja) {
        Insere(loja, Banco::BD25, QStringLiteral("INSERT INTO CadFornecedor (Cod, Nome) VALUES (?, ?)"), 3,
               [](qint64 cod, int n) { return dao::Params{cod, Nome("FORNECEDOR", n)}; });
      };
      d.ate = [](const setup::LojaDeTeste& loja) -> forms::Form* {
        auto& f = forms::Show<purchasing::FCadForn>();
        EscolheNaGrade(f.DBGrid1, 1);
        f.Text11->setText(QStringLiteral("RAZÃO NOVA"));
        loja.abre(Banco::BD25).Execute(QStringLiteral("DELETE FROM CadFornecedor WHERE Cod = ?"), {PorNome(3)(1)});
        historia::ClicaLinha(f.DBGrid1, 2);
        return &f;
      };
      d.dito = QStringLiteral("O fornecedor escolhido não está mais no arquivo: o registro foi excluído depois que a lista foi "
                              "lida.\nO que foi digitado não foi gravado.");
      d.age = botao;
      d.recusa = recusa;
      return d;
    };
    m[QStringLiteral("fornecedores, Deletar")] = fornecedores("CDeletar", escolhaUm);
    m[QStringLiteral("fornecedores, Salvar Fornecedor")] =
        fornecedores("CSalvar", QStringLiteral("Nenhum fornecedor está selecionado: nada foi salvo."));

    // ---- the purchase history: a line clicked far down, gone: told; then
    // Deletar Linha.
    {
      Depois d;
      d.preenche = [](const setup::LojaDeTeste& loja) {
        Insere(loja, Banco::MDBF, QStringLiteral("INSERT INTO HistCompra (Cod, Prod, Forn, Data) VALUES (?, ?, 'ALFA', ?)"), 600,
               [](qint64 cod, int n) { return dao::Params{cod, Nome("PRODUTO", n), store::Hoje()}; });
      };
      d.ate = ExcluidaNaGrade([] { return &forms::Show<purchasing::FHistCompras>(); }, Banco::MDBF, QStringLiteral("HistCompra"),
                              400);
      d.dito = QStringLiteral("A linha escolhida do histórico de compras não está mais no arquivo");
      d.age = "CDel";
      d.recusa = escolhaUm;
      m[QStringLiteral("histórico de compras, Deletar Linha")] = d;
    }

    // ---- the customer list: Visualizar over a customer gone; then Deletar.
    {
      Depois d;
      d.preenche = Clientes({}).preenche;
      d.ate = ExcluidaNaGrade([] { return &forms::Show<customers::FListaClientes>(); }, Banco::MDBBusiness,
                              QStringLiteral("CadPacientes"), 1, 1, "CVisualizar");
      d.dito = QStringLiteral("O cliente escolhido não está mais no arquivo");
      d.age = "CDeletar";
      d.recusa = escolhaUm;
      m[QStringLiteral("lista de clientes, Deletar")] = d;
    }

    // ---- groups: the group of a row read with the first, deleted at the
    // other station, then Remover Grupo or Adicionar SubGrupo: told; then
    // either again. No subgroups stand for the group gone.
    for (const auto& [botao, rotulo] : {std::pair{"CDelGrupo", "Remover Grupo"}, std::pair{"CAddSub", "Adicionar SubGrupo"}}) {
      Depois d = Recusado(Grupos({}).preenche,
                          ExcluidaNaGrade([] { return &forms::Show<stock::FCadGrupos>(); }, Banco::MDBAux,
                                          QStringLiteral("Grupo"), 1, 0, botao, ComoGuardadas),
                          QStringLiteral("O grupo escolhido não está mais no arquivo"), botao, escolhaUm);
      d.confere = SemLinhas("DBGrid2");
      m[QStringLiteral("grupos, %1, %1").arg(QLatin1String(rotulo))] = d;
    }
    // ---- a group's subgroups: the second, deleted at the other station,
    // chosen, then removed: told; then Remover SubGrupo again.
    m[QStringLiteral("grupos, Remover SubGrupo, Remover SubGrupo")] = Recusado(
        [](const setup::LojaDeTeste& loja) {
          loja.abre(Banco::MDBAux).Execute(QStringLiteral("INSERT INTO Grupo (Cod, Nome) VALUES (5, 'FERRAGENS')"));
          Insere(loja, Banco::MDBAux,
                 QStringLiteral("INSERT INTO SubGrupo (Cod, Nome, Grupo, CodGrupo) VALUES (?, ?, 'FERRAGENS', 5)"), 3,
                 [](qint64 cod, int n) { return dao::Params{cod, Nome("SUBGRUPO", n)}; });
        },
        [](const setup::LojaDeTeste& loja) -> forms::Form* {
          auto& f = forms::Show<stock::FCadGrupos>();
          EscolheNaGrade(f.DBGrid1, 0);  // its subgroups listed by name
          EscolheNaGrade(f.DBGrid2, 0);
          loja.abre(Banco::MDBAux).Execute(QStringLiteral("DELETE FROM SubGrupo WHERE Cod = ?"), {PorNome(3)(1)});
          historia::ClicaLinha(f.DBGrid2, 1);
          Clica(&f, "CDelSub");
          return &f;
        },
        QStringLiteral("O subgrupo escolhido não está mais no arquivo"), "CDelSub", escolhaUm, "DBGrid2");

    // ---- the stock grid: a product read with the first, deleted at the
    // other station, then Salvar: told; then Deletar, or Salvar again.
    for (const auto& [botao, rotulo] : {std::pair{"CDel", "Deletar"}, std::pair{"CSalvar", "Salvar"}})
      m[QStringLiteral("grade do estoque, Salvar, %1").arg(QLatin1String(rotulo))] =
          Recusado(Produtos({}, {}, {}).preenche,
                   ExcluidaNaGrade([] { return &forms::Show<stock::FEstoque2>(); }, Banco::MDBEstoque, QStringLiteral("Estoque"),
                                   1, stock::FEstoque2::ColProduto, "CSalvar"),
                   QStringLiteral("O produto escolhido não está mais no arquivo"), botao, escolhaUm);

    // ---- quotations: one read with the first, deleted at the other
    // station, then Deletar Cotação: told; then a delete, a product added.
    // No supplier stays listed for it.
    for (const auto& [botao, rotulo] : {std::pair{"CCotDel", "Deletar Cotação"}, std::pair{"CProdAdd", "Adicionar Produto"}}) {
      Depois d = Recusado(Cotacoes({}).preenche,
                          ExcluidaNaGrade([] { return &forms::Show<purchasing::FCotacao>(); }, Banco::MDBF,
                                          QStringLiteral("Cotacao"), 1, 0, "CCotDel",
                                          [](int posicao) { return Codigo(900 - posicao); }),
                          QStringLiteral("A cotação escolhida não está mais no arquivo"), botao, escolhaUm);
      d.confere = SemLinhas("DBGrid3");
      m[QStringLiteral("cotações, Deletar Cotação, %1").arg(QString::fromUtf8(rotulo))] = d;
    }
    // ---- a quotation's suppliers: the second, deleted at the other
    // station, chosen, then removed or approved: told; then the same again.
    {
      const auto fornecedores = [&escolhaUm](const char* botao, const QString& dito) {
        const auto preenche = [](const setup::LojaDeTeste& loja) {
          loja.abre(Banco::MDBF)
              .Execute(QStringLiteral("INSERT INTO Cotacao (Cod, CodCotacao, Data, Hora, Situacao) VALUES (5, '000005', ?, "
                                      "'10:00:00', 0)"),
                       {store::Hoje()});
          Insere(loja, Banco::MDBF, QStringLiteral("INSERT INTO CotacaoForn (Cod, Nome, CodCotacao, Aprovado) VALUES (?, ?, 5, 0)"),
                 3, [](qint64 cod, int n) { return dao::Params{cod, Nome("FORNECEDOR", n)}; });
        };
        const auto ate = [botao](const setup::LojaDeTeste& loja) -> forms::Form* {
          auto& f = forms::Show<purchasing::FCotacao>();
          EscolheNaGrade(f.DBGrid1, 0);  // its suppliers listed by name
          EscolheNaGrade(f.DBGrid3, 0);
          loja.abre(Banco::MDBF).Execute(QStringLiteral("DELETE FROM CotacaoForn WHERE Cod = ?"), {PorNome(3)(1)});
          historia::ClicaLinha(f.DBGrid3, 1);
          Clica(&f, botao);
          return &f;
        };
        return Recusado(preenche, ate, dito, botao, escolhaUm, "DBGrid3");
      };
      m[QStringLiteral("cotações, Deletar Fornecedor, Deletar Fornecedor")] =
          fornecedores("CFornDel", QStringLiteral("O fornecedor escolhido não está mais no arquivo"));
      m[QStringLiteral("cotações, Finalizar, Finalizar")] =
          fornecedores("CFornFinalizar", QStringLiteral("Este fornecedor foi excluído em outra estação!!!"));
    }

    // ---- lists of lines: one read with the first, deleted at the other
    // station, then deleted or received here: told; then the same again.
    {
      const auto linhas = [&escolhaUm](const QString& cenario, const char* botao, const QString& dito,
                                       const char* grade = "DBGrid1") {
        const Cenario& c = Cenarios()[cenario];
        return Recusado(c.preenche, ExcluidaNaGrade(c.abre, c.banco, c.tabela, 1, 0, botao, c.codigo, grade), dito, botao,
                        escolhaUm, grade);
      };
      m[QStringLiteral("vendas a prazo, Deletar Linha, Deletar Linha")] =
          linhas(QStringLiteral("vendas a prazo, Deletar Linha"), "CDel", QStringLiteral("A parcela escolhida não está mais no arquivo"));
      m[QStringLiteral("vendas a prazo, Receber, Receber")] =
          linhas(QStringLiteral("vendas a prazo, Deletar Linha"), "CReceb",
                 QStringLiteral("A parcela escolhida não está mais no arquivo"));
      m[QStringLiteral("relatório de vendas, Excluir, Excluir")] =
          linhas(QStringLiteral("relatório de vendas, Excluir"), "CDel", QStringLiteral("A venda escolhida não está mais no arquivo"));
      m[QStringLiteral("balcão, Deletar forma de pagamento, Deletar")] =
          linhas(QStringLiteral("balcão, Deletar forma de pagamento"), "CPagDel",
                 QStringLiteral("A forma de pagamento escolhida não está mais no arquivo"), "DBGrid3");
    }
    return m;
  }();
  return todas;
}

}  // namespace

class TstEscolhido : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void cleanup() {
    Respostas quaisquer;
    forms::DestroyAll();
  }

  void aRecordGoneFromUnderTheUsersChoice_data() {
    QTest::addColumn<QString>("cenario");
    QTest::addColumn<int>("caso");
    for (auto it = Cenarios().cbegin(); it != Cenarios().cend(); ++it)
      for (Caso caso : it.value().casos)
        QTest::newRow(qPrintable(it.key() + QStringLiteral(", ") + QLatin1String(NomeDoCaso(caso)))) << it.key() << int(caso);
  }
  void aRecordGoneFromUnderTheUsersChoice() {
    QFETCH(QString, cenario);
    QFETCH(int, caso);
    const Cenario& c = Cenarios()[cenario];
    const Caso k = Caso(caso);
    setup::LojaDeTeste loja;
    historia::NovaExecucao();
    c.preenche(loja);
    if (QTest::currentTestFailed()) return;

    // The one looked at first, at the list's top, and the one chosen next.
    const int posicaoA = 0;
    int posicaoB = k == Caso::Longe ? c.registros * 2 / 3 : 1;
    const qint64 b = c.codigo(posicaoB);
    const qint64 outro = c.codigo(c.registros - 1);  // given the chosen one's name when it is renamed
    if (k == Caso::Danificado) {
      const QString arquivo = loja.caminho(c.banco);
      const QList<int> folhas = dano::PaginasDe(arquivo, c.tabela, "leaf");
      QVERIFY2(folhas.size() >= 3, qPrintable(c.tabela));
      dano::DanificaPagina(arquivo, folhas[folhas.size() / 2]);
    }

    Respostas respostas;
    forms::Form* janela = c.abre();
    QVERIFY(janela);
    const QString nomeB = k == Caso::Danificado ? QString() : NomeGuardado(loja, c, b);
    if (k == Caso::Danificado) {
      QVERIFY(c.marcada);
      posicaoB = c.marcada(janela);
      QVERIFY2(posicaoB > posicaoA, "no row marked damaged below the first");
    }
    c.escolhe(janela, posicaoA);
    if (k == Caso::Depois) c.escolhe(janela, posicaoB);
    if (k != Caso::Danificado) {
      dao::Database outra = loja.abre(c.banco);
      if (k == Caso::Renomeado) {
        outra.Execute(QStringLiteral("UPDATE %1 SET %2 = 'OUTRO NOME' WHERE rowid = ?").arg(c.tabela, c.nome), {b});
        outra.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(c.tabela, c.nome), {nomeB, outro});
      } else {
        outra.Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(c.tabela), {b});
      }
    }
    const QStringList antes = Retrato(loja);
    const qsizetype caixasAntes = respostas.caixas.size();
    if (k != Caso::Depois) c.escolhe(janela, posicaoB);
    c.age(janela);
    QCoreApplication::processEvents();
    const QStringList depois = Retrato(loja);
    const QStringList ditas = respostas.caixas.mid(caixasAntes);
    const QString todas = ditas.join(QStringLiteral("\n---\n"));
    const QStringList sumiram = Diferenca(antes, depois);
    const QStringList surgiram = Diferenca(depois, antes);

    if (k == Caso::Renomeado) {
      // The act reached the chosen record, by its key, and no other.
      const QString feito = c.feitoEmB(loja, b);
      QVERIFY2(feito.isEmpty(), qPrintable(feito + QStringLiteral("\n") + todas));
      const QString deB = QStringLiteral("%1 %2#%3|").arg(store::NomeArquivo(c.banco), c.tabela).arg(b);
      for (const QString& l : sumiram) QVERIFY2(l.startsWith(deB), qPrintable(QStringLiteral("gone: ") + l));
      for (const QString& l : surgiram) {
        bool acrescentada = false;
        for (const QString& t : c.acrescenta) acrescentada |= l.contains(QStringLiteral(" %1#").arg(t));
        QVERIFY2(l.startsWith(deB) || acrescentada, qPrintable(QStringLiteral("changed: ") + l));
      }
      QCOMPARE(NomeGuardado(loja, c, outro), nomeB);
      return;
    }
    // Nothing done, nor shown as done, nor asked about.
    QVERIFY2(ditas.filter(QStringLiteral("Deseja salvar")).isEmpty(), qPrintable(todas));
    for (const QString& dita : ditas)
      QVERIFY2(!dita.contains(QStringLiteral("sucesso"), Qt::CaseInsensitive) && !dita.contains(QStringLiteral("exportados")),
               qPrintable(todas));
    QVERIFY2(sumiram.isEmpty() && surgiram.isEmpty(),
             qPrintable(QStringLiteral("gone:\n%1\nadded:\n%2\nboxes:\n%3")
                            .arg(sumiram.mid(0, 5).join('\n'), surgiram.mid(0, 5).join('\n'), todas)));
    // The user is told why nothing was done.
    const QString porque = k == Caso::Danificado ? QStringLiteral("o arquivo está danificado")
                           : c.dito.isEmpty()    ? QStringLiteral("não está mais no arquivo")
                                                 : c.dito;
    QVERIFY2(!ditas.filter(porque).isEmpty(), qPrintable(todas));
    if (c.nadaLembrado) {
      const QString lembrado = c.nadaLembrado(janela, b);
      QVERIFY2(lembrado.isEmpty(), qPrintable(lembrado + QStringLiteral("\n") + todas));
    }
    // No record window opened on another customer.
    if (forms::IsLoaded<customers::FCadCli>())
      QVERIFY2(forms::Instance<customers::FCadCli>().Text21->text() == QString::number(b),
               qPrintable(forms::Instance<customers::FCadCli>().Text21->text()));
  }

  // Once a window told that the record acted on is gone, no other record
  // is chosen in its place: none shows chosen, and the next act, before
  // the user picks a row, says to choose one and changes nothing.
  void nothingChosenAfterAGoneRecordIsTold_data() {
    QTest::addColumn<QString>("historia");
    for (auto it = HistoriasDepois().cbegin(); it != HistoriasDepois().cend(); ++it)
      QTest::newRow(qPrintable(it.key())) << it.key();
  }
  void nothingChosenAfterAGoneRecordIsTold() {
    QFETCH(QString, historia);
    const Depois& d = HistoriasDepois()[historia];
    setup::LojaDeTeste loja;
    historia::NovaExecucao();
    d.preenche(loja);
    Respostas respostas;
    forms::Form* janela = d.ate(loja);
    QCoreApplication::processEvents();
    if (QTest::currentTestFailed()) return;
    // Every fault is listed, the act's too.
    QStringList errado;
    if (respostas.caixas.filter(d.dito).isEmpty())
      errado << QStringLiteral("not told \"%1\", but:\n%2").arg(d.dito, respostas.caixas.join(QStringLiteral("\n---\n")));
    if (const QString visto = NadaEscolhido(janela, d.grade); !visto.isEmpty()) errado << QStringLiteral("once told, ") + visto;

    const QStringList antes = Retrato(loja);
    const qsizetype caixasAntes = respostas.caixas.size();
    {
      print::ScopedRecording papel;
      Clica(janela, d.age);
    }
    const QStringList depois = Retrato(loja);
    const QStringList ditas = respostas.caixas.mid(caixasAntes);
    const QString todas = ditas.join(QStringLiteral("\n---\n"));
    if (ditas.filter(d.recusa).isEmpty() || ditas.size() > 1)
      errado << QStringLiteral("the act did not say only \"%1\", but:\n%2").arg(d.recusa, todas);
    if (!ditas.filter(QStringLiteral("sucesso"), Qt::CaseInsensitive).isEmpty()) errado << QStringLiteral("the act said ") + todas;
    if (antes != depois)
      errado << QStringLiteral("the act changed the files; gone:\n%1\nadded:\n%2")
                    .arg(Diferenca(antes, depois).mid(0, 5).join('\n'), Diferenca(depois, antes).mid(0, 5).join('\n'));
    if (const QString visto = NadaEscolhido(janela, d.grade); !visto.isEmpty()) errado << QStringLiteral("after the act, ") + visto;
    if (d.confere)
      if (const QString visto = d.confere(janela); !visto.isEmpty()) errado << visto;
    // How the window looks then, with nothing chosen, when BALCORA_IMAGENS
    // names a folder.
    if (const QString pasta = qEnvironmentVariable("BALCORA_IMAGENS"); !pasta.isEmpty())
      janela->grab().save(QStringLiteral("%1/escolhido-%2.png")
                              .arg(pasta, QString(historia).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-"))));
    QVERIFY2(errado.isEmpty(), qPrintable(errado.join(QStringLiteral("\n"))));
  }
};

QTEST_MAIN(TstEscolhido)
#include "tst_escolhido.moc"
