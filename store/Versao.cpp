#include "Versao.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "platform/dao/Database.h"
#include "platform/dao/Paths.h"
#include "platform/dao/Text.h"
#include "store/ArquivosVazios.h"
#include "store/Catalogo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

#if !defined(BALCORA_VERSAO_MAIOR) || !defined(BALCORA_VERSAO_MENOR) || !defined(BALCORA_VERSAO_REVISAO)
#error "the build passes the project's version (major, minor, revision) to this file"
#endif

namespace store {

int VersaoMaior() { return BALCORA_VERSAO_MAIOR; }
int VersaoMenor() { return BALCORA_VERSAO_MENOR; }
int VersaoRevisao() { return BALCORA_VERSAO_REVISAO; }

QString TextoVersao() { return QStringLiteral("%1.%2.%3").arg(VersaoMaior()).arg(VersaoMenor()).arg(VersaoRevisao()); }

int NumeroVersao(int maior, int menor, int revisao) {
  return (QString::number(maior) + QString::number(menor) + QString::number(revisao)).toInt();
}

int NumeroVersaoPrograma() { return NumeroVersao(VersaoMaior(), VersaoMenor(), VersaoRevisao()); }

bool FalhaAtualizacao::jaExistia() const { return erro == dao::err::TableExists || erro == dao::err::FieldExists; }

namespace {

// Runs the chain's steps on one file at a time and keeps what was skipped.
//
// The statements of one opening run in one write transaction: far fewer
// disk flushes than one transaction per statement, and a file that another
// station holds locked is waited for once, not once per statement. A failed
// statement leaves the transaction open (SQLite undoes only that statement),
// so skipping it works as it would outside a transaction.
class Cadeia {
 public:
  QList<FalhaAtualizacao> falhas;

  Cadeia() = default;
  Cadeia(const Cadeia&) = delete;
  Cadeia& operator=(const Cadeia&) = delete;
  ~Cadeia() { fecha(); }

  // A file that holds no table at all gets the chain's tables only where
  // the setup delivers it so, and only where the program never ran (the
  // first start's completion gives the others theirs before the chain);
  // elsewhere it is a shop's file emptied: it is skipped, never filled with
  // a new shop's tables, so that it stays told until its copy is put back.
  void abre(Pasta pasta, Banco banco) {
    fecha();
    arquivo_ = CaminhoBanco(pasta, banco);
    try {
      db_ = dao::OpenDatabase(arquivo_);
      if (db_.TableNames().isEmpty() && !completavel(pasta, banco))
        throw dao::Error(dao::err::UnrecognizedFormat, TextoArquivosEsvaziados({db_.path()}), db_.path());
      db_.BeginTrans();
    } catch (const dao::Error& e) {
      db_.Close();
      erroAbertura_ = e;
    }
  }

  void fecha() {
    if (db_.isOpen()) {
      try {
        db_.CommitTrans();
      } catch (const dao::Error& e) {
        registra(QStringLiteral("COMMIT"), e);
        try {
          db_.Rollback();
        } catch (const dao::Error&) {
        }
      }
    }
    db_.Close();
    erroAbertura_.reset();
  }

  // One step on the open file; a failure is recorded and skipped. Every step
  // meant for a file that did not open is skipped with the opening's error.
  template <typename F>
  void passo(const QString& descricao, F&& f) {
    if (!db_.isOpen()) {
      if (erroAbertura_) registra(descricao, *erroAbertura_);
      return;
    }
    try {
      f(db_);
    } catch (const dao::Error& e) {
      registra(descricao, e);
    }
  }

  void executa(const QString& sql) {
    passo(sql, [&](dao::Database& db) { db.Execute(sql); });
  }

  // CREATE TABLE t (Cod AUTOINCREMENT, ..., CONSTRAINT ICod UNIQUE (Cod))
  void cria(const QString& tabela, const QString& colunas) {
    executa(QStringLiteral("CREATE TABLE %1 (Cod AUTOINCREMENT, %2, CONSTRAINT ICod UNIQUE (Cod))").arg(tabela, colunas));
  }
  void criaSemCod(const QString& tabela, const QString& colunas) {
    executa(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabela, colunas));
  }
  // One ALTER TABLE ... ADD COLUMN per column, in the order given.
  void adiciona(const QString& tabela, std::initializer_list<const char*> colunas) {
    for (const char* coluna : colunas)
      executa(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(tabela, QString::fromUtf8(coluna)));
  }

  void registra(const QString& descricao, const dao::Error& e) {
    falhas.append({arquivo_, descricao, e.number(), e.description()});
  }

 private:
  bool completavel(Pasta pasta, Banco banco) {
    if (EntregueComTabelas(banco)) return false;
    if (EstacaoServidor()) pasta = Pasta::Programa;
    std::optional<bool>& rodou = pasta == Pasta::Dados ? servidorRodou_ : pastaRodou_;
    if (!rodou) rodou = ProgramaRodouEm(PastaDe(pasta));
    return !*rodou;
  }

  dao::Database db_;
  QString arquivo_;
  std::optional<dao::Error> erroAbertura_;
  std::optional<bool> pastaRodou_, servidorRodou_;  // the program ran in the program folder, in the server's
};

constexpr Pasta Programa = Pasta::Programa;
constexpr Pasta Dados = Pasta::Dados;

void AtualizaVendasEstoque(Cadeia& c) {
  c.abre(Dados, Banco::MDBEstoque);
  c.adiciona("Estoque", {"ValorCompra CURRENCY"});
  c.adiciona("EstoqueHist", {"ValorCompra CURRENCY"});
  c.adiciona("Estoque", {"CodBarras TEXT(100)", "Codigo TEXT(50)"});
  c.adiciona("EstoqueHist", {"CodBarras TEXT(100)"});
  c.adiciona("Vendas", {"Liquido CURRENCY", "CodBarras TEXT(50)", "Rev TEXT(150)", "Cliente TEXT(150)",
                        "ValUnit CURRENCY", "ValDesc CURRENCY", "Desc BYTE", "PercDesc TEXT(5)", "ComDesc BYTE",
                        "Total TEXT(12)", "Revisado BYTE"});
  c.abre(Dados, Banco::MDBAux);
  c.cria("SF", "SF TEXT(255)");
  c.cria("SF2", "SF2 TEXT(255)");
  c.cria("PS", "PS BYTE");
  c.cria("Moeda", "Nome TEXT(10)");
  c.cria("PrazoTemp", "Parc BYTE, Data DATE, Valor CURRENCY, FormaPag TEXT(50)");
  // The instalment plan being entered at a counter lives in the station's
  // own file, so that two counters entering plans at once never mix them.
  if (!EstacaoServidor()) {
    c.abre(Programa, Banco::MDBAux);
    c.cria("PrazoTemp", "Parc BYTE, Data DATE, Valor CURRENCY, FormaPag TEXT(50)");
    c.abre(Dados, Banco::MDBAux);
  }
  c.fecha();
}

void AtualizaEmpresa(Cadeia& c) {
  c.abre(Dados, Banco::MDBEstoque);
  c.adiciona("Estoque", {"Forn TEXT(100)", "NumSerie TEXT(100)", "Localizacao TEXT(255)"});
  c.abre(Programa, Banco::MDBAux);
  c.cria("Empresa", "Nome TEXT(255), End TEXT(255), Tel TEXT(30), Imp BYTE");
  c.passo(QStringLiteral("linha padrão de Empresa"), [](dao::Database& db) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Empresa"));
    if (rs.RecordCount() > 0) return;
    rs.AddNew();
    rs["Nome"] = "Nome da Empresa";
    rs["End"] = "Endereço da Empresa";
    rs["Tel"] = "Telefone da Empresa";
    rs["Imp"] = 1;
    rs.Update();
  });
  c.abre(Dados, Banco::MDBAux);
  c.cria("Cabecalho", "Nome1 TEXT(255), Nome2 TEXT(255)");
  c.fecha();
}

void AtualizaConfig(Cadeia& c) {
  c.abre(Dados, Banco::MDBAux);
  c.criaSemCod("CadRev", "Nome TEXT(150)");
  c.criaSemCod("Cartao", "Nome TEXT(100)");
  c.abre(Programa, Banco::MDBAux);
  c.criaSemCod("Caminho", "Caminho TEXT(255), UsuRede TEXT(50)");
  c.cria("Idioma", "ID1 BYTE");
  c.fecha();
}

void CriaAux(Cadeia& c) {
  c.cria("Aux", "Total TEXT(100), Aux1 TEXT(255), Aux2 TEXT(255), Aux3 TEXT(255), Aux4 TEXT(255)");
  c.adiciona("Aux", {"ValLiq TEXT(50)", "Comissao TEXT(5)", "ValComissao TEXT(50)"});
}

void CriaRelVendas(Cadeia& c) {
  c.cria("RelVendas", "Nome TEXT(150), Data DATE, Produto TEXT(255), Valor TEXT(50)");
  CriaAux(c);
  c.adiciona("RelVendas", {"Lucro TEXT(50)"});
}

void AtualizaRelatorios(Cadeia& c) {
  c.abre(Dados, Banco::Relatorios);
  CriaRelVendas(c);
  // The reports fill the station's own work tables, so that two stations
  // printing at once never mix their rows; on a network station nothing
  // else would make those copies.
  if (!EstacaoServidor()) {
    c.abre(Programa, Banco::Relatorios);
    CriaRelVendas(c);
  }
  c.fecha();
}

void AtualizaClientes(Cadeia& c) {
  c.abre(Dados, Banco::MDBBusiness);
  c.adiciona("CadPacientes", {"TemFilhos BYTE", "QuantosM BYTE", "QuantosH BYTE", "Pai TEXT(100)", "Mae TEXT(100)",
                              "Tempo TEXT(50)", "Renda TEXT(25)", "RS TEXT(100)", "IE TEXT(50)", "CNPJ TEXT(50)",
                              "NF TEXT(100)"});
  c.fecha();
}

void AtualizaPrazo(Cadeia& c) {
  c.abre(Dados, Banco::MDBVendas);
  c.adiciona("CadFuncionarios", {"Porcentagem TEXT(10)"});
  c.abre(Dados, Banco::MDBF);
  c.cria("VPrazo",
         "Produto TEXT(150), Valor CURRENCY, Qtde INTEGER, Liquido CURRENCY, Hora TEXT(10), Data DATE, "
         "StData TEXT(12), CodBarras TEXT(255), Mes BYTE, Ano INTEGER, Rev BYTE, Cliente TEXT(150), Pag TEXT(30), "
         "ValUnit CURRENCY, Total CURRENCY, ComDesc BYTE, PercDesc CURRENCY, ValDesc CURRENCY");
  c.adiciona("VPrazo", {"ValParc CURRENCY", "ParcLiquido CURRENCY", "CodVenda LONG", "NumDaParc INTEGER",
                        "Vendedor TEXT(150)"});
  c.cria("VPrazoProd", "Produto TEXT(150), CodVenda LONG, Qtde INTEGER");
  c.adiciona("VPrazoProd", {"ValUnit CURRENCY", "Liquido CURRENCY"});
  c.adiciona("VPrazo", {"NumdaParcela BYTE", "Pago TEXT(15)", "DtReceb DATE"});
  c.cria("CodVenda", "Data DATE");
  c.fecha();
}

void AtualizaFornecedores(Cadeia& c) {
  static const char* const historico =
      "Nome TEXT(150), Data DATE, Hora TEXT(15), Forn TEXT(100), CodForn LONG, Prod TEXT(255), "
      "ValorCompra CURRENCY, ValorVenda CURRENCY, QtAnterior LONG, Qtde LONG, QtAdquirida LONG, Obs TEXT(255)";
  c.abre(Dados, Banco::BD25);
  c.cria("CatForn", "Categoria TEXT(100)");
  c.cria("FornAux", "CodForn LONG, CodProd LONG, NomeForn TEXT(150), NomeProd TEXT(150)");
  c.cria("CadFornecedor", "Nome TEXT(100)");
  c.adiciona("CadFornecedor", {"CatForn TEXT(100)", "Num TEXT(5)", "Data DATE", "Razao TEXT(100)", "Bloco TEXT(10)",
                               "Apto TEXT(10)", "Bairro TEXT(100)", "Ref TEXT(100)", "TelRes TEXT(20)",
                               "Celular TEXT(20)", "Produtos TEXT(255)", "Info TEXT(255)"});
  c.abre(Dados, Banco::MDBEstoque);
  c.adiciona("Estoque", {"Forn1 TEXT(150)", "Forn2 TEXT(150)", "Forn3 TEXT(150)", "Forn4 TEXT(150)"});
  c.abre(Dados, Banco::MDBF);
  c.cria("HistCompra", QString::fromUtf8(historico));
  for (Pasta pasta : {Dados, Programa}) {
    // The station's own copy as well (see AtualizaRelatorios).
    if (pasta == Programa && EstacaoServidor()) continue;
    c.abre(pasta, Banco::Relatorios);
    c.cria("RelHistCompra", QString::fromUtf8(historico));
    c.adiciona("RelHistCompra", {"Data1 DATE", "Data2 DATE"});
  }
  c.fecha();
}

void AtualizaGrupos(Cadeia& c) {
  c.abre(Dados, Banco::MDBEstoque);
  c.adiciona("Estoque", {"Grupo TEXT(150)", "CodGrupo LONG", "SubGrupo TEXT(150)", "CodSubGrupo LONG",
                         "QtIdeal CURRENCY", "Validade TEXT(12)"});
  // In the data folder, where the stock windows and the group register use
  // them; a station's own copy would never be read.
  c.abre(Dados, Banco::MDBAux);
  c.cria("Grupo", "Nome TEXT(150)");
  c.cria("SubGrupo", "Nome TEXT(150), Grupo TEXT(150), CodGrupo LONG");
  c.fecha();
}

void AtualizaLocalizacao(Cadeia& c) {
  c.abre(Dados, Banco::MDBEstoque);
  c.adiciona("Estoque", {"Localizacao2 TEXT(150)"});
  c.fecha();
}

void AtualizaCaixa(Cadeia& c) {
  c.abre(Dados, Banco::MDBF);
  c.cria("Cx", "Nome TEXT(100), Data1 DATE, Hora1 TEXT(10), Val1 CURRENCY, Fechou BYTE, Data2 DATE, Hora2 TEXT(10)");
  c.adiciona("Cx", {"ValAc CURRENCY", "NumCli INTEGER"});
  c.adiciona("FinHist", {"CodCx LONG"});
  c.adiciona("Cx", {"ValRet CURRENCY", "ValCol CURRENCY", "ValCx CURRENCY"});
  c.cria("Cxr", "Data DATE, Hora TEXT(20), Valor TEXT(20), Retirada BYTE, Obs TEXT(255)");
  c.cria("Cotacao", "Situacao BYTE, Data DATE, Hora TEXT(10), CodCotacao TEXT(20), Obs TEXT(255)");
  c.cria("CotacaoForn",
         "CodCotacao LONG, Nome TEXT(255), Valor TEXT(15), Condicoes TEXT(255), Obs TEXT(255), Aprovado YESNO");
  c.cria("CotacaoProd", "CodCotacao LONG, Nome TEXT(255), Valor CURRENCY");
  c.adiciona("Cotacao", {"H1 INTEGER"});
  // Older files made CotacaoForn without the price; on a table made by the
  // statement above this one fails, as it should.
  c.adiciona("CotacaoForn", {"Valor TEXT(15)"});
  c.adiciona("CotacaoProd", {"Qtde CURRENCY"});
  c.fecha();
}

void AtualizaCaixaVendas(Cadeia& c) {
  c.abre(Dados, Banco::MDBF);
  c.adiciona("CodVenda", {"Cx LONG", "CxNome TEXT(150)"});
  c.adiciona("FinReceb", {"Cx LONG", "CxNome TEXT(150)"});
  c.adiciona("VPrazo", {"Cx LONG", "CxNome TEXT(150)"});
  c.adiciona("VPrazoProd", {"Cx LONG", "CxNome TEXT(150)"});
  // The register that received each instalment: its closing counts the cash
  // received while it was open, whatever register made the sale.
  c.adiciona("VPrazo", {"CxReceb LONG"});
  c.cria("CxAux", "Data DATE, Hab BYTE");
  c.abre(Dados, Banco::MDBEstoque);
  c.adiciona("Vendas", {"Cx LONG", "CxNome TEXT(150)"});
  c.fecha();
}

// Copies one column of every product into another as money; Null stays Null.
void CopiaQuantidades(dao::Database& db, const QString& de, const QString& para) {
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque"));
  while (!rs.Eof()) {
    const dao::Value v = rs[de];
    bool ok = false;
    const dao::Money quantidade = v.toMoney(&ok);
    if (ok) {
      rs.Edit();
      rs[para] = quantidade;
      rs.Update();
    }
    rs.MoveNext();
  }
  rs.Close();
}

// Turns the delivered whole-number `Estoque.Qtde` into money, once. The
// column has to be dropped and added again, so the quantities wait in
// `QtdeTemp` meanwhile; the whole conversion is one transaction, so an
// interruption anywhere leaves the products as they were, and the next start
// (which finds no `QtdeTemp`) converts again. `QtdeTemp` stays afterwards:
// its presence is what marks the conversion as done.
void ConverteQuantidades(Cadeia& c) {
  c.passo(QStringLiteral("ALTER TABLE Estoque ADD COLUMN QtdeTemp CURRENCY"), [&](dao::Database& db) {
    QString etapa = QStringLiteral("ALTER TABLE Estoque ADD COLUMN QtdeTemp CURRENCY");
    db.BeginTrans();
    try {
      db.Execute(etapa);
      etapa = QStringLiteral("Estoque.QtdeTemp := Estoque.Qtde");
      CopiaQuantidades(db, QStringLiteral("Qtde"), QStringLiteral("QtdeTemp"));
      etapa = QStringLiteral("ALTER TABLE Estoque DROP COLUMN Qtde");
      db.Execute(etapa);
      etapa = QStringLiteral("ALTER TABLE Estoque ADD COLUMN Qtde CURRENCY");
      db.Execute(etapa);
      etapa = QStringLiteral("Estoque.Qtde := Estoque.QtdeTemp");
      CopiaQuantidades(db, QStringLiteral("QtdeTemp"), QStringLiteral("Qtde"));
      db.CommitTrans();
    } catch (const dao::Error& e) {
      try {
        db.Rollback();
      } catch (const dao::Error&) {
      }
      c.registra(etapa, e);
    }
  });
}

void AtualizaTrocas(Cadeia& c) {
  c.abre(Dados, Banco::MDBEstoque);
  c.adiciona("Vendas", {"Troca BYTE", "Vale CURRENCY", "Diferenca CURRENCY", "ProdTroca TEXT(255)",
                        "ProdTrocaVal CURRENCY", "ProdTrocaCod LONG", "CodVenda LONG", "CodProd LONG",
                        "ValeObs TEXT(150)"});
  // The product each exchange handed out, so that a line exchanged again
  // takes that product back.
  c.adiciona("Vendas", {"CodProdNovo LONG"});
  // How many units of the product sold exchanges took back, so that a line
  // never gives back more than it sold.
  c.adiciona("Vendas", {"QtdeDevolvida LONG"});
  c.cria("VCli", "Data DATE, CB TEXT(255), Valor CURRENCY");
  c.adiciona("VCli", {"Ut BYTE", "Cliente TEXT(150)", "Cx LONG", "CxNome TEXT(100)"});
  c.cria("DCli", "Data DATE, CB TEXT(255), Valor CURRENCY");
  c.adiciona("DCli", {"Pg BYTE", "Cliente TEXT(150)", "Cx LONG", "CxNome TEXT(100)"});
  c.abre(Programa, Banco::MDBAux);
  c.cria("ListaUsu", "Nome TEXT(255)");
  c.cria("LastUsu", "Nome TEXT(255)");
  c.abre(Dados, Banco::MDBEstoque);
  c.adiciona("Estoque", {"Medida TEXT(20)"});
  ConverteQuantidades(c);
  c.fecha();
}

void AtualizaPagamentos(Cadeia& c) {
  c.abre(Dados, Banco::MDBAux);
  c.cria("Pag", "Nome TEXT(255)");
  c.passo(QStringLiteral("linhas padrão de Pag"), [](dao::Database& db) {
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Pag"));
    if (rs.RecordCount() > 0) return;
    for (const char* forma : {"CHEQUE", "DINHEIRO", "CARTÃO CRÉDITO", "CARTÃO DÉBITO"}) {
      rs.AddNew();
      rs["Nome"] = forma;
      rs.Update();
    }
  });
  c.cria("AtualizouData", "SIM YESNO");
  c.abre(Dados, Banco::BD25);
  c.adiciona("CadFornecedor", {"InscEst TEXT(50)", "CNPJ TEXT(50)", "End TEXT(50)", "Tel TEXT(50)", "FAX TEXT(50)",
                               "EMail TEXT(150)", "Site TEXT(150)", "Obs TEXT(255)"});
  c.cria("CodBarras", "EspLinha INTEGER, EspCol INTEGER, NumLinha INTEGER, NumCol INTEGER, PriLinha INTEGER");
  c.adiciona("CodBarras", {"TamFonte BYTE"});
  for (Pasta pasta : {Dados, Programa}) {
    // The station's own copy as well (see AtualizaRelatorios).
    if (pasta == Programa && EstacaoServidor()) continue;
    c.abre(pasta, Banco::Relatorios);
    c.cria("RelHistVendas", "Produto TEXT(150)");
    c.adiciona("RelHistVendas", {"ValPago TEXT(25)", "FormaPag TEXT(25)", "ValDesc TEXT(25)", "Data DATE",
                                 "ValUnit TEXT(25)", "Qtde TEXT(15)", "Total TEXT(25)", "Desconto TEXT(25)",
                                 "TotalLiq TEXT(25)", "TotalBruto TEXT(25)", "Dt1 DATE", "Dt2 DATE", "Obs TEXT(255)",
                                 "TB TEXT(25)", "TL TEXT(25)"});
  }
  for (Pasta pasta : {Dados, Programa}) {
    // The station's own copy as well (see AtualizaRelatorios).
    if (pasta == Programa && EstacaoServidor()) continue;
    c.abre(pasta, Banco::Relatorios);
    c.cria("RelEstoque", "CodProd TEXT(10), Produto TEXT(150)");
    c.adiciona("RelEstoque", {"Qtde TEXT(10)", "QtMinima TEXT(10)", "QtIdeal TEXT(10)", "ValorCompra TEXT(25)",
                              "Valor TEXT(25)", "Validade TEXT(25)", "CodBarras TEXT(255)", "Obs TEXT(255)"});
  }
  c.abre(Dados, Banco::MDBAux);
  c.cria("MostraIPI", "Mostra BYTE");
  c.cria("VUEdit", "Edit1 BYTE");
  c.fecha();
}

// Storage only: the searches of products by name and barcode, of sales by
// day, sale number and product, and of customers by name and birth date stay
// fast in a big shop.
//
// The indexes on text columns are then rebuilt: they are kept in the order of
// the text comparison, and one built before names differing by an accent
// became two names holds such names out of that order (a statement reading
// it would miss rows).
void CriaIndices(Cadeia& c) {
  const QString reordena = QStringLiteral("REINDEX ") + QLatin1String(dao::TextCollation);
  for (Banco banco : {Banco::MDBEstoque, Banco::MDBF, Banco::MDBBusiness}) {
    c.abre(Dados, banco);
    for (const Indice& i : Indices())
      if (i.banco == banco) c.executa(i.sql.toString());
    c.executa(reordena);
  }
  c.fecha();
}

// The stored version: the last row of `Vers`, 100 when the table is empty or
// the value is Null. A missing table is made with the row 100.
int LeVersaoGuardada(dao::Database& db) {
  dao::Recordset rs;
  try {
    rs = db.OpenRecordset(QStringLiteral("Vers"));
  } catch (const dao::Error& e) {
    if (e.number() != dao::err::TableNotFound) throw;
    db.Execute(QStringLiteral("CREATE TABLE Vers (Cod AUTOINCREMENT, Versao Integer, Data Date, CONSTRAINT ICod UNIQUE (Cod));"));
    rs = db.OpenRecordset(QStringLiteral("Vers"));
    rs.AddNew();
    rs["Versao"] = VersaoNuncaAtualizada;
    rs["Data"] = store::Hoje();
    rs.Update();
  }
  if (rs.RecordCount() == 0) return VersaoNuncaAtualizada;
  rs.MoveLast();
  return rs["Versao"].isNull() ? VersaoNuncaAtualizada : int(rs["Versao"].toInt());
}

int LeRevisao(dao::Database& db) {
  sqlite3_stmt* s = nullptr;
  int revisao = 0;
  if (sqlite3_prepare_v2(db.handle(), "PRAGMA main.user_version", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    revisao = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  return revisao;
}

// The data folder's files that the program's own additions reach (the
// search indexes, the text indexes kept in the order of the text comparison,
// the columns of the later revisions, the names in one Unicode form). Each
// records in its own user_version the additions it was brought up to: a file
// put back from a copy made before them (a restored backup) is upgraded at
// the next start, whatever the station's own file records.
constexpr Banco ArquivosComAcrescimos[] = {Banco::MDBEstoque, Banco::MDBF, Banco::MDBBusiness, Banco::BD25,
                                           Banco::MDBVendas};

// The columns of names users typed: first those that windows look rows up by
// ("=" on the name typed or chosen): products, their groups and suppliers,
// customers, sellers, payment forms and cards, and the sale lines the reports
// pick by those names; then the others (the exchanged product of a sale
// line, the customer of a voucher or a debt, of a receivable bill, and the
// names of the purchase history). Each column is composed in the files that
// record a revision before its own.
struct NomesDaTabela {
  Banco banco;
  const char* tabela;
  std::vector<const char*> colunas;
  int revisao;  // from which the column is stored composed
};
const std::vector<NomesDaTabela>& ColunasDeNomes() {
  constexpr int R = RevisaoNomesNfc;
  constexpr int O = RevisaoOutrosNomesNfc;
  static const std::vector<NomesDaTabela> colunas = {
      {Banco::MDBEstoque, "Estoque", {"Produto", "Grupo", "SubGrupo", "Forn", "Forn1", "Forn2", "Forn3", "Forn4"}, R},
      {Banco::MDBEstoque, "EstoqueHist", {"Produto"}, R},
      {Banco::MDBEstoque, "Vendas", {"Produto", "Pag", "Cliente", "Rev"}, R},
      {Banco::MDBEstoque, "Vendas", {"ProdTroca"}, O},
      {Banco::MDBEstoque, "VCli", {"Cliente"}, O},
      {Banco::MDBEstoque, "DCli", {"Cliente"}, O},
      {Banco::MDBF, "VPrazo", {"Produto", "Cliente", "Vendedor", "Pag"}, R},
      {Banco::MDBF, "VPrazoProd", {"Produto"}, R},
      {Banco::MDBF, "HistCompra", {"Forn"}, R},
      {Banco::MDBF, "HistCompra", {"Nome", "Prod"}, O},
      {Banco::MDBF, "FinReceb", {"Paciente"}, O},
      {Banco::MDBBusiness, "CadPacientes", {"Nome"}, R},
      {Banco::BD25, "CadFornecedor", {"Nome"}, R},
      {Banco::MDBVendas, "CadFuncionarios", {"Nome"}, R},
      {Banco::MDBAux, "Grupo", {"Nome"}, R},
      {Banco::MDBAux, "SubGrupo", {"Nome", "Grupo"}, R},
      {Banco::MDBAux, "Pag", {"Nome"}, R},
      {Banco::MDBAux, "Cartao", {"Nome"}, R},
  };
  return colunas;
}

// Earlier builds stored a name as it came, an accent also apart from its
// letter ("CAFE" followed by a combining acute), which "=" takes for another
// name than the composed "CAFÉ" that windows store and look up now: the old
// stock window and the purchases made a second product of it and the sales
// report's product filter missed its lines. Each name is stored composed,
// once per file (its user_version tells which columns were done): one UPDATE
// per table, a single scan that rewrites only the rows whose names change.
// Runs after the text indexes are rebuilt, since an update goes through them.
void ComporNomes(Cadeia& c) {
  for (Banco banco : {Banco::MDBEstoque, Banco::MDBF, Banco::MDBBusiness, Banco::BD25, Banco::MDBVendas,
                      Banco::MDBAux}) {
    c.abre(Dados, banco);
    int revisao = 0;  // a file that cannot be opened: each step says so
    c.passo(QStringLiteral("PRAGMA user_version"), [&](dao::Database& db) { revisao = LeRevisao(db); });
    std::map<QString, std::pair<QStringList, QStringList>> porTabela;  // table -> (new values, what changes)
    for (const NomesDaTabela& t : ColunasDeNomes()) {
      if (t.banco != banco || revisao >= t.revisao) continue;
      auto& [novos, mudam] = porTabela[QLatin1String(t.tabela)];
      for (const char* coluna : t.colunas) {
        novos << QStringLiteral("%1 = NFC(%1)").arg(QLatin1String(coluna));
        mudam << QStringLiteral("%1 <> NFC(%1) COLLATE BINARY").arg(QLatin1String(coluna));
      }
    }
    for (const auto& [tabela, colunas] : porTabela)
      c.executa(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(tabela, colunas.first.join(QStringLiteral(", ")), colunas.second.join(QStringLiteral(" OR "))));
  }
  c.fecha();
}

// The oldest additions among those files; one that cannot be opened (not
// there yet, the server out of reach) does not count: the chain could not
// reach it either.
int LeRevisaoDosDados() {
  int revisao = RevisaoEsquema;
  for (Banco banco : ArquivosComAcrescimos) {
    try {
      dao::Database db = AbreBanco(Pasta::Dados, banco);
      revisao = std::min(revisao, LeRevisao(db));
    } catch (const dao::Error&) {
    }
  }
  return revisao;
}

void GravaRevisao() {
  const QString marca = QStringLiteral("PRAGMA main.user_version = %1").arg(RevisaoEsquema);
  {
    dao::Database db = AbreBanco(Pasta::Programa, Banco::MDBAux);
    db.Execute(marca);
  }
  for (Banco banco : ArquivosComAcrescimos) {
    try {
      dao::Database db = AbreBanco(Pasta::Dados, banco);
      db.Execute(marca);
    } catch (const dao::Error&) {
      // left unmarked: the next start brings it up to date again
    }
  }
}

void GravaVersao(int numero) {
  dao::Database db = AbreBanco(Pasta::Programa, Banco::MDBAux);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("Vers"));
  if (rs.RecordCount() == 0) {
    rs.AddNew();
  } else {
    rs.MoveLast();
    rs.Edit();
  }
  rs["Versao"] = numero;
  rs["Data"] = store::Hoje();
  rs.Update();
}

}  // namespace

QList<FalhaAtualizacao> AtualizaBanco() {
  if (PastaDados.trimmed().isEmpty()) PastaDados = PastaPrograma();
  Cadeia c;
  AtualizaVendasEstoque(c);
  AtualizaEmpresa(c);
  AtualizaConfig(c);
  AtualizaRelatorios(c);
  AtualizaClientes(c);
  AtualizaPrazo(c);
  AtualizaFornecedores(c);
  AtualizaGrupos(c);
  AtualizaLocalizacao(c);
  AtualizaCaixa(c);
  AtualizaCaixaVendas(c);
  AtualizaTrocas(c);
  AtualizaPagamentos(c);
  CriaIndices(c);
  ComporNomes(c);
  return c.falhas;
}

Verificacao VerificaVersao() { return VerificaVersao(NumeroVersaoPrograma()); }

Verificacao VerificaVersao(int numeroPrograma) {
  if (PastaDados.trimmed().isEmpty()) PastaDados = PastaPrograma();  // as the chain takes it
  Verificacao v;
  {
    dao::Database db = AbreBanco(Pasta::Programa, Banco::MDBAux);
    v.versaoGuardada = LeVersaoGuardada(db);
    v.revisaoGuardada = LeRevisao(db);
  }
  // The first start in the folder: the files a setup cut short left empty
  // or did not make get their delivered tables before the chain brings them
  // up to date (only in a folder that never held a shop's data, and never
  // the server's files from a network station).
  if (v.versaoGuardada == VersaoNuncaAtualizada) {
    RefazArquivosVazios();
    FazArquivosQueFaltam();
  }
  v.revisaoDosDados = LeRevisaoDosDados();
  if (v.versaoGuardada < numeroPrograma || v.revisaoGuardada < RevisaoEsquema || v.revisaoDosDados < RevisaoEsquema) {
    v.rodouCadeia = true;
    v.falhas = AtualizaBanco();
  }
  const bool completa =
      std::all_of(v.falhas.cbegin(), v.falhas.cend(), [](const FalhaAtualizacao& f) { return f.jaExistia(); });
  if (completa) {
    GravaVersao(numeroPrograma);
    v.versaoGravada = true;
    if (v.rodouCadeia) GravaRevisao();
  }
  return v;
}

}  // namespace store
