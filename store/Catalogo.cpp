/*
 * Describes every table of the program's Access database files as constant arrays. Each table
 * entry gives its file kind, its folder (program or data), whether it comes delivered or is made
 * by an upgrade procedure, and each column with its final type and the procedure that adds it.
 * Name lookups search this catalog, prefer the data-folder entry when a name is listed for both
 * folders, and map a name to the database to open. Builders walk the same catalog to emit CREATE
 * TABLE statements: either the delivered columns in their delivered types, or the full final
 * layout plus indexes. InfoDoTipo turns the catalog's type strings into dao::ColumnInfo.
 */
#include "Catalogo.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/dao/Error.h"
#include "platform/dao/Paths.h"
#include "store/ArquivosVazios.h"

namespace store {

namespace {

// Shorthand for a column that is already in the file as delivered; it names no upgrade procedure.
constexpr Coluna E(QStringView nome, QStringView tipo) { return {nome, tipo, Origem::Entregue}; }
// Shorthand for a column written in the CREATE statement of a table that an upgrade procedure
// makes.
constexpr Coluna C(QStringView nome, QStringView tipo) { return {nome, tipo, Origem::Criada}; }
// Shorthand for a column that the named procedure appends to a table that already exists.
constexpr Coluna A(QStringView nome, QStringView tipo, QStringView procedimento) {
  return {nome, tipo, Origem::Adicionada, procedimento};
}
// Most created tables open with this counter; Definicao adds a unique constraint on it when it
// comes first in a table that is not delivered.
constexpr Coluna Cod() { return C(u"Cod", u"AUTOINCREMENT"); }

// The upgrade procedures, in the order the chain runs them.
namespace proc {
// Only the Vers table names this procedure; the others below are shared by several tables and
// columns.
constexpr QStringView VerificaVersao = u"VerificaVersao";
constexpr QStringView VendasEstoque = u"AtualizaVendasEstoque";
constexpr QStringView Empresa = u"AtualizaEmpresa";
constexpr QStringView Config = u"AtualizaConfig";
constexpr QStringView Relatorios = u"AtualizaRelatorios";
constexpr QStringView Clientes = u"AtualizaClientes";
constexpr QStringView Prazo = u"AtualizaPrazo";
constexpr QStringView Fornecedores = u"AtualizaFornecedores";
constexpr QStringView Grupos = u"AtualizaGrupos";
constexpr QStringView Localizacao = u"AtualizaLocalizacao";
constexpr QStringView Caixa = u"AtualizaCaixa";
constexpr QStringView CaixaVendas = u"AtualizaCaixaVendas";
constexpr QStringView Trocas = u"AtualizaTrocas";
constexpr QStringView Pagamentos = u"AtualizaPagamentos";
}  // namespace proc

// Delivered text columns whose width no statement fixes are 255 wide, except
// where the value is copied into (or from) a narrower column of a created
// table: a product name (150), a customer name (150), an employee name
// (100, the cash register's responsible person), a time, a date text, a
// state code.

// ---- MDBAux.mdb of the program folder ----
constexpr Coluna vers[] = {Cod(), C(u"Versao", u"INTEGER"), C(u"Data", u"DATE")};
// Each array lists its columns in the order they end up in the table, and that order is the order
// of the CREATE statements built below.
constexpr Coluna empresa[] = {Cod(), C(u"Nome", u"TEXT(255)"), C(u"End", u"TEXT(255)"), C(u"Tel", u"TEXT(30)"),
                              C(u"Imp", u"BYTE")};
// This table and CadRev, Cartao and the Estado/Cidade lists have no Cod counter, so Definicao
// gives them no unique constraint.
constexpr Coluna caminho[] = {C(u"Caminho", u"TEXT(255)"), C(u"UsuRede", u"TEXT(50)")};
constexpr Coluna idioma[] = {Cod(), C(u"ID1", u"BYTE")};
constexpr Coluna listaUsu[] = {Cod(), C(u"Nome", u"TEXT(255)")};
constexpr Coluna lastUsu[] = {Cod(), C(u"Nome", u"TEXT(255)")};
// The four lookup lists of the program folder are delivered, so CriaTabelasEntregues builds them
// from these E columns alone.
constexpr Coluna grauInstrucao[] = {E(u"Nome", u"TEXT(255)")};
constexpr Coluna profissoes[] = {E(u"Nome", u"TEXT(255)")};
constexpr Coluna estado[] = {E(u"Nome", u"TEXT(2)")};
constexpr Coluna cidade[] = {E(u"Nome", u"TEXT(255)"), E(u"Estado", u"TEXT(2)")};

// ---- MDBAux.mdb of the data folder ----
constexpr Coluna sf[] = {Cod(), C(u"SF", u"TEXT(255)")};
// Same shape as SF, with its own column name; both come with the VendasEstoque procedure.
constexpr Coluna sf2[] = {Cod(), C(u"SF2", u"TEXT(255)")};
constexpr Coluna ps[] = {Cod(), C(u"PS", u"BYTE")};
constexpr Coluna moeda[] = {Cod(), C(u"Nome", u"TEXT(10)")};
// Also listed for the program folder further down, with this same column array, so both copies of
// PrazoTemp always share one layout.
constexpr Coluna prazoTemp[] = {Cod(), C(u"Parc", u"BYTE"), C(u"Data", u"DATE"), C(u"Valor", u"CURRENCY"),
                                C(u"FormaPag", u"TEXT(50)")};
constexpr Coluna cabecalho[] = {Cod(), C(u"Nome1", u"TEXT(255)"), C(u"Nome2", u"TEXT(255)")};
constexpr Coluna cadRev[] = {C(u"Nome", u"TEXT(150)")};
constexpr Coluna cartao[] = {C(u"Nome", u"TEXT(100)")};
constexpr Coluna grupo[] = {Cod(), C(u"Nome", u"TEXT(150)")};
// Keeps the group both as text and as a LONG code, matching the Grupo, CodGrupo pair that Grupos
// adds to Estoque.
constexpr Coluna subGrupo[] = {Cod(), C(u"Nome", u"TEXT(150)"), C(u"Grupo", u"TEXT(150)"), C(u"CodGrupo", u"LONG")};
constexpr Coluna pag[] = {Cod(), C(u"Nome", u"TEXT(255)")};
constexpr Coluna atualizouData[] = {Cod(), C(u"SIM", u"YESNO")};
constexpr Coluna mostraIPI[] = {Cod(), C(u"Mostra", u"BYTE")};
// Holds the unit-price switch; the note above the catalog explains why it sits in the data folder.
constexpr Coluna vuEdit[] = {Cod(), C(u"Edit1", u"BYTE")};

// ---- MDBEstoque.mdb ----
constexpr Coluna estoque[] = {
    E(u"Cod", u"AUTOINCREMENT"),
    E(u"Produto", u"TEXT(150)"),
    E(u"QtMinima", u"INTEGER"),
    E(u"Valor", u"CURRENCY"),
    E(u"Data", u"DATE"),
    E(u"ES", u"BYTE"),
    E(u"ESQt", u"INTEGER"),
    E(u"Obs", u"TEXT(255)"),
    A(u"ValorCompra", u"CURRENCY", proc::VendasEstoque),
    A(u"CodBarras", u"TEXT(100)", proc::VendasEstoque),
    A(u"Codigo", u"TEXT(50)", proc::VendasEstoque),
    A(u"Forn", u"TEXT(100)", proc::Empresa),
    A(u"NumSerie", u"TEXT(100)", proc::Empresa),
    A(u"Localizacao", u"TEXT(255)", proc::Empresa),
    A(u"Forn1", u"TEXT(150)", proc::Fornecedores),
    A(u"Forn2", u"TEXT(150)", proc::Fornecedores),
    A(u"Forn3", u"TEXT(150)", proc::Fornecedores),
    A(u"Forn4", u"TEXT(150)", proc::Fornecedores),
    A(u"Grupo", u"TEXT(150)", proc::Grupos),
    A(u"CodGrupo", u"LONG", proc::Grupos),
    A(u"SubGrupo", u"TEXT(150)", proc::Grupos),
    A(u"CodSubGrupo", u"LONG", proc::Grupos),
    A(u"QtIdeal", u"CURRENCY", proc::Grupos),
    A(u"Validade", u"TEXT(12)", proc::Grupos),
    A(u"Localizacao2", u"TEXT(150)", proc::Localizacao),
    A(u"Medida", u"TEXT(20)", proc::Trocas),
    A(u"QtdeTemp", u"CURRENCY", proc::Trocas),
    // Delivered as a whole number; the one-time conversion re-creates it as
    // money, which leaves it the last column.
    {u"Qtde", u"CURRENCY", Origem::Entregue, proc::Trocas, u"INTEGER"},
};
// Unlike Estoque, its Qtde is delivered already as CURRENCY, so this table needs no conversion
// step.
constexpr Coluna estoqueHist[] = {
    E(u"Produto", u"TEXT(150)"), E(u"Qtde", u"CURRENCY"),      E(u"Data", u"DATE"),
    E(u"Valor", u"CURRENCY"),    E(u"ES", u"BYTE"),            E(u"ESQt", u"INTEGER"),
    E(u"NumSerie", u"TEXT(100)"), E(u"Localizacao", u"TEXT(255)"),
    A(u"ValorCompra", u"CURRENCY", proc::VendasEstoque),
    A(u"CodBarras", u"TEXT(100)", proc::VendasEstoque),
};
// Delivered with a whole-number Qtde that stays INTEGER. The exchange columns that Trocas adds are
// at the end, after the cash-register pair from CaixaVendas.
constexpr Coluna vendas[] = {
    E(u"Cod", u"AUTOINCREMENT"),
    E(u"Produto", u"TEXT(150)"),
    E(u"Valor", u"CURRENCY"),
    E(u"Qtde", u"INTEGER"),
    E(u"Hora", u"TEXT(10)"),
    E(u"Data", u"DATE"),
    E(u"StData", u"TEXT(12)"),
    E(u"Mes", u"BYTE"),
    E(u"Ano", u"INTEGER"),
    E(u"Pag", u"TEXT(255)"),
    A(u"Liquido", u"CURRENCY", proc::VendasEstoque),
    A(u"CodBarras", u"TEXT(50)", proc::VendasEstoque),
    A(u"Rev", u"TEXT(150)", proc::VendasEstoque),
    A(u"Cliente", u"TEXT(150)", proc::VendasEstoque),
    A(u"ValUnit", u"CURRENCY", proc::VendasEstoque),
    A(u"ValDesc", u"CURRENCY", proc::VendasEstoque),
    A(u"Desc", u"BYTE", proc::VendasEstoque),
    A(u"PercDesc", u"TEXT(5)", proc::VendasEstoque),
    A(u"ComDesc", u"BYTE", proc::VendasEstoque),
    A(u"Total", u"TEXT(12)", proc::VendasEstoque),
    A(u"Revisado", u"BYTE", proc::VendasEstoque),
    A(u"Cx", u"LONG", proc::CaixaVendas),
    A(u"CxNome", u"TEXT(150)", proc::CaixaVendas),
    A(u"Troca", u"BYTE", proc::Trocas),
    A(u"Vale", u"CURRENCY", proc::Trocas),
    A(u"Diferenca", u"CURRENCY", proc::Trocas),
    A(u"ProdTroca", u"TEXT(255)", proc::Trocas),
    A(u"ProdTrocaVal", u"CURRENCY", proc::Trocas),
    A(u"ProdTrocaCod", u"LONG", proc::Trocas),
    A(u"CodVenda", u"LONG", proc::Trocas),
    A(u"CodProd", u"LONG", proc::Trocas),
    A(u"ValeObs", u"TEXT(150)", proc::Trocas),
    A(u"CodProdNovo", u"LONG", proc::Trocas),  // the product the line's last exchange handed out
    A(u"QtdeDevolvida", u"LONG", proc::Trocas),  // units of the product sold that exchanges took back
};
// VCli and DCli share one layout and differ only in the flag column the Trocas procedure adds, Ut
// here and Pg in DCli.
constexpr Coluna vCli[] = {Cod(),
                           C(u"Data", u"DATE"),
                           C(u"CB", u"TEXT(255)"),
                           C(u"Valor", u"CURRENCY"),
                           A(u"Ut", u"BYTE", proc::Trocas),
                           A(u"Cliente", u"TEXT(150)", proc::Trocas),
                           A(u"Cx", u"LONG", proc::Trocas),
                           A(u"CxNome", u"TEXT(100)", proc::Trocas)};
constexpr Coluna dCli[] = {Cod(),
                           C(u"Data", u"DATE"),
                           C(u"CB", u"TEXT(255)"),
                           C(u"Valor", u"CURRENCY"),
                           A(u"Pg", u"BYTE", proc::Trocas),
                           A(u"Cliente", u"TEXT(150)", proc::Trocas),
                           A(u"Cx", u"LONG", proc::Trocas),
                           A(u"CxNome", u"TEXT(100)", proc::Trocas)};

// ---- MDBF.mdb ----
constexpr Coluna codVenda[] = {Cod(), C(u"Data", u"DATE"), A(u"Cx", u"LONG", proc::CaixaVendas),
                               A(u"CxNome", u"TEXT(150)", proc::CaixaVendas)};
// The C columns make up the table as Prazo creates it. The A columns are appended afterwards,
// first by Prazo and then, last, by CaixaVendas.
constexpr Coluna vPrazo[] = {
    Cod(),
    C(u"Produto", u"TEXT(150)"),
    C(u"Valor", u"CURRENCY"),
    C(u"Qtde", u"INTEGER"),
    C(u"Liquido", u"CURRENCY"),
    C(u"Hora", u"TEXT(10)"),
    C(u"Data", u"DATE"),
    C(u"StData", u"TEXT(12)"),
    C(u"CodBarras", u"TEXT(255)"),
    C(u"Mes", u"BYTE"),
    C(u"Ano", u"INTEGER"),
    C(u"Rev", u"BYTE"),
    C(u"Cliente", u"TEXT(150)"),
    C(u"Pag", u"TEXT(30)"),
    C(u"ValUnit", u"CURRENCY"),
    C(u"Total", u"CURRENCY"),
    C(u"ComDesc", u"BYTE"),
    C(u"PercDesc", u"CURRENCY"),
    C(u"ValDesc", u"CURRENCY"),
    A(u"ValParc", u"CURRENCY", proc::Prazo),
    A(u"ParcLiquido", u"CURRENCY", proc::Prazo),
    A(u"CodVenda", u"LONG", proc::Prazo),
    A(u"NumDaParc", u"INTEGER", proc::Prazo),
    A(u"Vendedor", u"TEXT(150)", proc::Prazo),
    A(u"NumdaParcela", u"BYTE", proc::Prazo),
    A(u"Pago", u"TEXT(15)", proc::Prazo),
    A(u"DtReceb", u"DATE", proc::Prazo),
    A(u"Cx", u"LONG", proc::CaixaVendas),
    A(u"CxNome", u"TEXT(150)", proc::CaixaVendas),
    A(u"CxReceb", u"LONG", proc::CaixaVendas),
};
// Linked to a VPrazo sale through CodVenda; an index on that column appears in the index list
// below.
constexpr Coluna vPrazoProd[] = {Cod(),
                                 C(u"Produto", u"TEXT(150)"),
                                 C(u"CodVenda", u"LONG"),
                                 C(u"Qtde", u"INTEGER"),
                                 A(u"ValUnit", u"CURRENCY", proc::Prazo),
                                 A(u"Liquido", u"CURRENCY", proc::Prazo),
                                 A(u"Cx", u"LONG", proc::CaixaVendas),
                                 A(u"CxNome", u"TEXT(150)", proc::CaixaVendas)};
// Delivered and never extended by any procedure, so its delivered and final definitions are the
// same.
constexpr Coluna finPagar[] = {E(u"Cod", u"AUTOINCREMENT"), E(u"Data", u"DATE"), E(u"Valor", u"CURRENCY"),
                               E(u"Comentario", u"TEXT(255)"), E(u"Atrasada", u"TEXT(1)")};
constexpr Coluna finReceb[] = {E(u"Cod", u"AUTOINCREMENT"),
                               E(u"Data", u"DATE"),
                               E(u"DataVenc", u"DATE"),
                               E(u"DataParcela", u"DATE"),
                               E(u"Comentario", u"TEXT(255)"),
                               E(u"Valor", u"CURRENCY"),
                               E(u"Paciente", u"TEXT(150)"),
                               E(u"Atrasada", u"TEXT(1)"),
                               A(u"Cx", u"LONG", proc::CaixaVendas),
                               A(u"CxNome", u"TEXT(150)", proc::CaixaVendas)};
// Times come in from the cash-register movements (20 characters wide).
constexpr Coluna finHist[] = {E(u"CodFin", u"LONG"),      E(u"Fin", u"INTEGER"),
                              E(u"DataLiquid", u"DATE"),  E(u"DtReceb", u"DATE"),
                              E(u"Valor", u"CURRENCY"),   E(u"Comentario", u"TEXT(255)"),
                              E(u"Hora", u"TEXT(20)"),    E(u"PagRec", u"YESNO"),
                              A(u"CodCx", u"LONG", proc::Caixa)};
// Created by Caixa with the opening (Data1, Hora1, Val1) and closing (Fechou, Data2, Hora2) of a
// register; Caixa then adds the totals columns.
constexpr Coluna cx[] = {Cod(),
                         C(u"Nome", u"TEXT(100)"),
                         C(u"Data1", u"DATE"),
                         C(u"Hora1", u"TEXT(10)"),
                         C(u"Val1", u"CURRENCY"),
                         C(u"Fechou", u"BYTE"),
                         C(u"Data2", u"DATE"),
                         C(u"Hora2", u"TEXT(10)"),
                         A(u"ValAc", u"CURRENCY", proc::Caixa),
                         A(u"NumCli", u"INTEGER", proc::Caixa),
                         A(u"ValRet", u"CURRENCY", proc::Caixa),
                         A(u"ValCol", u"CURRENCY", proc::Caixa),
                         A(u"ValCx", u"CURRENCY", proc::Caixa)};
// Stores Valor as TEXT(20), not CURRENCY, so any code reading it must parse the text.
constexpr Coluna cxr[] = {Cod(),
                          C(u"Data", u"DATE"),
                          C(u"Hora", u"TEXT(20)"),
                          C(u"Valor", u"TEXT(20)"),
                          C(u"Retirada", u"BYTE"),
                          C(u"Obs", u"TEXT(255)")};
// Holds the cash-register switch; like VUEdit it lives in the data folder so every station sees
// one value.
constexpr Coluna cxAux[] = {Cod(), C(u"Data", u"DATE"), C(u"Hab", u"BYTE")};
// Cotacao, CotacaoProd and CotacaoForn are linked by CodCotacao, which is TEXT(20) here but LONG
// in the two child tables.
constexpr Coluna cotacao[] = {Cod(),
                              C(u"Situacao", u"BYTE"),
                              C(u"Data", u"DATE"),
                              C(u"Hora", u"TEXT(10)"),
                              C(u"CodCotacao", u"TEXT(20)"),
                              C(u"Obs", u"TEXT(255)"),
                              A(u"H1", u"INTEGER", proc::Caixa)};
// Its Qtde is added by Caixa as CURRENCY, after the table was created.
constexpr Coluna cotacaoProd[] = {Cod(), C(u"CodCotacao", u"LONG"), C(u"Nome", u"TEXT(255)"), C(u"Valor", u"CURRENCY"),
                                  A(u"Qtde", u"CURRENCY", proc::Caixa)};
constexpr Coluna cotacaoForn[] = {Cod(),
                                  C(u"CodCotacao", u"LONG"),
                                  C(u"Nome", u"TEXT(255)"),
                                  C(u"Valor", u"TEXT(15)"),
                                  C(u"Condicoes", u"TEXT(255)"),
                                  C(u"Obs", u"TEXT(255)"),
                                  C(u"Aprovado", u"YESNO")};
// Column for column, this matches the first thirteen columns of RelHistCompra in Relatorios.mdb.
constexpr Coluna histCompra[] = {Cod(),
                                 C(u"Nome", u"TEXT(150)"),
                                 C(u"Data", u"DATE"),
                                 C(u"Hora", u"TEXT(15)"),
                                 C(u"Forn", u"TEXT(100)"),
                                 C(u"CodForn", u"LONG"),
                                 C(u"Prod", u"TEXT(255)"),
                                 C(u"ValorCompra", u"CURRENCY"),
                                 C(u"ValorVenda", u"CURRENCY"),
                                 C(u"QtAnterior", u"LONG"),
                                 C(u"Qtde", u"LONG"),
                                 C(u"QtAdquirida", u"LONG"),
                                 C(u"Obs", u"TEXT(255)")};

// ---- BD25.mdb ----
constexpr Coluna cadFornecedor[] = {
    Cod(),
    C(u"Nome", u"TEXT(100)"),
    A(u"CatForn", u"TEXT(100)", proc::Fornecedores),
    A(u"Num", u"TEXT(5)", proc::Fornecedores),
    A(u"Data", u"DATE", proc::Fornecedores),
    A(u"Razao", u"TEXT(100)", proc::Fornecedores),
    A(u"Bloco", u"TEXT(10)", proc::Fornecedores),
    A(u"Apto", u"TEXT(10)", proc::Fornecedores),
    A(u"Bairro", u"TEXT(100)", proc::Fornecedores),
    A(u"Ref", u"TEXT(100)", proc::Fornecedores),
    A(u"TelRes", u"TEXT(20)", proc::Fornecedores),
    A(u"Celular", u"TEXT(20)", proc::Fornecedores),
    A(u"Produtos", u"TEXT(255)", proc::Fornecedores),
    A(u"Info", u"TEXT(255)", proc::Fornecedores),
    A(u"InscEst", u"TEXT(50)", proc::Pagamentos),
    A(u"CNPJ", u"TEXT(50)", proc::Pagamentos),
    A(u"End", u"TEXT(50)", proc::Pagamentos),
    A(u"Tel", u"TEXT(50)", proc::Pagamentos),
    A(u"FAX", u"TEXT(50)", proc::Pagamentos),
    A(u"EMail", u"TEXT(150)", proc::Pagamentos),
    A(u"Site", u"TEXT(150)", proc::Pagamentos),
    A(u"Obs", u"TEXT(255)", proc::Pagamentos),
};
// Supplier categories; CadFornecedor holds the chosen category as text in CatForn, not as a code.
constexpr Coluna catForn[] = {Cod(), C(u"Categoria", u"TEXT(100)")};
// Links suppliers to products by both code and name, 150 wide like the product names of Estoque.
constexpr Coluna fornAux[] = {Cod(), C(u"CodForn", u"LONG"), C(u"CodProd", u"LONG"), C(u"NomeForn", u"TEXT(150)"),
                              C(u"NomeProd", u"TEXT(150)")};
// Label layout settings; only TamFonte arrives later, with the Pagamentos procedure.
constexpr Coluna codBarras[] = {Cod(),
                                C(u"EspLinha", u"INTEGER"),
                                C(u"EspCol", u"INTEGER"),
                                C(u"NumLinha", u"INTEGER"),
                                C(u"NumCol", u"INTEGER"),
                                C(u"PriLinha", u"INTEGER"),
                                A(u"TamFonte", u"BYTE", proc::Pagamentos)};

// ---- BD30.mdb ----
constexpr Coluna extrato[] = {E(u"Data", u"DATE"),      E(u"Dt", u"DATE"),          E(u"NomeCli", u"TEXT(255)"),
                              E(u"Hora", u"TEXT(20)"),  E(u"Valor", u"CURRENCY"),   E(u"Status", u"YESNO")};
// Delivered with no counter, so rows can only be told apart by their values.
constexpr Coluna debitos[] = {E(u"Data", u"DATE"), E(u"NomeCli", u"TEXT(255)"), E(u"Hora", u"TEXT(20)"),
                              E(u"Valor", u"CURRENCY")};

// ---- Relatorios.mdb ----
constexpr Coluna relVendas[] = {Cod(),
                                C(u"Nome", u"TEXT(150)"),
                                C(u"Data", u"DATE"),
                                C(u"Produto", u"TEXT(255)"),
                                C(u"Valor", u"TEXT(50)"),
                                A(u"Lucro", u"TEXT(50)", proc::Relatorios)};
// Almost every column is text, including the money ones added by Relatorios, so the report's
// values are stored already formatted.
constexpr Coluna aux[] = {Cod(),
                          C(u"Total", u"TEXT(100)"),
                          C(u"Aux1", u"TEXT(255)"),
                          C(u"Aux2", u"TEXT(255)"),
                          C(u"Aux3", u"TEXT(255)"),
                          C(u"Aux4", u"TEXT(255)"),
                          A(u"ValLiq", u"TEXT(50)", proc::Relatorios),
                          A(u"Comissao", u"TEXT(5)", proc::Relatorios),
                          A(u"ValComissao", u"TEXT(50)", proc::Relatorios)};
// Equals HistCompra plus the Data1/Data2 pair that Fornecedores appends.
constexpr Coluna relHistCompra[] = {Cod(),
                                    C(u"Nome", u"TEXT(150)"),
                                    C(u"Data", u"DATE"),
                                    C(u"Hora", u"TEXT(15)"),
                                    C(u"Forn", u"TEXT(100)"),
                                    C(u"CodForn", u"LONG"),
                                    C(u"Prod", u"TEXT(255)"),
                                    C(u"ValorCompra", u"CURRENCY"),
                                    C(u"ValorVenda", u"CURRENCY"),
                                    C(u"QtAnterior", u"LONG"),
                                    C(u"Qtde", u"LONG"),
                                    C(u"QtAdquirida", u"LONG"),
                                    C(u"Obs", u"TEXT(255)"),
                                    A(u"Data1", u"DATE", proc::Fornecedores),
                                    A(u"Data2", u"DATE", proc::Fornecedores)};
// Created by Pagamentos with only Cod and Produto, then widened by that same procedure with report
// fields that are nearly all TEXT(25).
constexpr Coluna relHistVendas[] = {Cod(),
                                    C(u"Produto", u"TEXT(150)"),
                                    A(u"ValPago", u"TEXT(25)", proc::Pagamentos),
                                    A(u"FormaPag", u"TEXT(25)", proc::Pagamentos),
                                    A(u"ValDesc", u"TEXT(25)", proc::Pagamentos),
                                    A(u"Data", u"DATE", proc::Pagamentos),
                                    A(u"ValUnit", u"TEXT(25)", proc::Pagamentos),
                                    A(u"Qtde", u"TEXT(15)", proc::Pagamentos),
                                    A(u"Total", u"TEXT(25)", proc::Pagamentos),
                                    A(u"Desconto", u"TEXT(25)", proc::Pagamentos),
                                    A(u"TotalLiq", u"TEXT(25)", proc::Pagamentos),
                                    A(u"TotalBruto", u"TEXT(25)", proc::Pagamentos),
                                    A(u"Dt1", u"DATE", proc::Pagamentos),
                                    A(u"Dt2", u"DATE", proc::Pagamentos),
                                    A(u"Obs", u"TEXT(255)", proc::Pagamentos),
                                    A(u"TB", u"TEXT(25)", proc::Pagamentos),
                                    A(u"TL", u"TEXT(25)", proc::Pagamentos)};
// CodProd and the quantities are text here even though Estoque keeps them as numbers.
constexpr Coluna relEstoque[] = {Cod(),
                                 C(u"CodProd", u"TEXT(10)"),
                                 C(u"Produto", u"TEXT(150)"),
                                 A(u"Qtde", u"TEXT(10)", proc::Pagamentos),
                                 A(u"QtMinima", u"TEXT(10)", proc::Pagamentos),
                                 A(u"QtIdeal", u"TEXT(10)", proc::Pagamentos),
                                 A(u"ValorCompra", u"TEXT(25)", proc::Pagamentos),
                                 A(u"Valor", u"TEXT(25)", proc::Pagamentos),
                                 A(u"Validade", u"TEXT(25)", proc::Pagamentos),
                                 A(u"CodBarras", u"TEXT(255)", proc::Pagamentos),
                                 A(u"Obs", u"TEXT(255)", proc::Pagamentos)};

// ---- MDBBusiness.mdb ----
constexpr Coluna cadPacientes[] = {
    E(u"CodCli", u"AUTOINCREMENT"),
    E(u"Nome", u"TEXT(150)"),
    E(u"Nascimento", u"TEXT(255)"),
    E(u"Natural", u"TEXT(255)"),
    E(u"RG", u"TEXT(255)"),
    E(u"CPF", u"TEXT(255)"),
    E(u"Curso", u"TEXT(255)"),
    E(u"Empresa", u"TEXT(255)"),
    E(u"Endereco", u"TEXT(255)"),
    E(u"Bairro", u"TEXT(255)"),
    E(u"CEP", u"TEXT(255)"),
    E(u"TelResidencial", u"TEXT(255)"),
    E(u"TelCelular", u"TEXT(255)"),
    E(u"TelComercial", u"TEXT(255)"),
    E(u"FAX", u"TEXT(255)"),
    E(u"Outro", u"TEXT(255)"),
    E(u"Email", u"TEXT(255)"),
    E(u"Pagina", u"TEXT(255)"),
    E(u"RespPag", u"TEXT(255)"),
    E(u"ProxConsulta", u"TEXT(255)"),
    E(u"Atendido", u"TEXT(255)"),
    E(u"Obs", u"TEXT(255)"),
    E(u"Instrucao", u"TEXT(255)"),
    E(u"Profissao", u"TEXT(255)"),
    E(u"Estado", u"TEXT(2)"),
    E(u"Cidade", u"TEXT(255)"),
    E(u"Usuario", u"TEXT(255)"),
    E(u"Convenio", u"TEXT(255)"),
    E(u"Indicado", u"TEXT(255)"),
    E(u"Foto", u"TEXT(255)"),
    E(u"Pediatria", u"INTEGER"),
    // The customer record writes the day as the system's short date text.
    E(u"Data", u"TEXT(20)"),
    E(u"Sexo", u"INTEGER"),
    E(u"EstCivil", u"INTEGER"),
    A(u"TemFilhos", u"BYTE", proc::Clientes),
    A(u"QuantosM", u"BYTE", proc::Clientes),
    A(u"QuantosH", u"BYTE", proc::Clientes),
    A(u"Pai", u"TEXT(100)", proc::Clientes),
    A(u"Mae", u"TEXT(100)", proc::Clientes),
    A(u"Tempo", u"TEXT(50)", proc::Clientes),
    A(u"Renda", u"TEXT(25)", proc::Clientes),
    A(u"RS", u"TEXT(100)", proc::Clientes),
    A(u"IE", u"TEXT(50)", proc::Clientes),
    A(u"CNPJ", u"TEXT(50)", proc::Clientes),
    A(u"NF", u"TEXT(100)", proc::Clientes),
};

// ---- MDBVendas.mdb ----
constexpr Coluna cadFuncionarios[] = {
    E(u"Cod", u"AUTOINCREMENT"), E(u"Nome", u"TEXT(100)"),      E(u"Cargo", u"TEXT(255)"),
    E(u"Salário", u"CURRENCY"),  E(u"Vale", u"CURRENCY"),       E(u"Endereco", u"TEXT(255)"),
    E(u"Nascimento", u"TEXT(255)"), E(u"RG", u"TEXT(255)"),     E(u"CPF", u"TEXT(255)"),
    E(u"Telefones", u"TEXT(255)"), E(u"Comissao", u"TEXT(255)"), E(u"Admissao", u"TEXT(255)"),
    E(u"Demissao", u"TEXT(255)"), E(u"NumFaltas", u"TEXT(255)"), E(u"Obs", u"TEXT(255)"),
    A(u"Porcentagem", u"TEXT(10)", proc::Prazo),
};

using enum Banco;
// One-letter aliases keep each catalog row on one line; P is the station's own program folder and
// D is the shared data folder.
constexpr Pasta P = Pasta::Programa;
constexpr Pasta D = Pasta::Dados;

// The switches VUEdit (unit price) and CxAux (cash register) and the product
// groups live in the data folder for readers and writers alike, so that every
// station of a shop sees one setting and one list of groups.
const Tabela catalogo[] = {
    {u"Vers", MDBAux, P, false, proc::VerificaVersao, vers},
    {u"Empresa", MDBAux, P, false, proc::Empresa, empresa},
    {u"Caminho", MDBAux, P, false, proc::Config, caminho},
    {u"Idioma", MDBAux, P, false, proc::Config, idioma},
    {u"ListaUsu", MDBAux, P, false, proc::Trocas, listaUsu},
    {u"LastUsu", MDBAux, P, false, proc::Trocas, lastUsu},
    {u"Grau_Instrucao", MDBAux, P, true, {}, grauInstrucao},
    {u"Profissoes", MDBAux, P, true, {}, profissoes},
    {u"Estado", MDBAux, P, true, {}, estado},
    {u"Cidade", MDBAux, P, true, {}, cidade},

    {u"SF", MDBAux, D, false, proc::VendasEstoque, sf},
    {u"SF2", MDBAux, D, false, proc::VendasEstoque, sf2},
    {u"PS", MDBAux, D, false, proc::VendasEstoque, ps},
    {u"Moeda", MDBAux, D, false, proc::VendasEstoque, moeda},
    {u"PrazoTemp", MDBAux, D, false, proc::VendasEstoque, prazoTemp},
    {u"Cabecalho", MDBAux, D, false, proc::Empresa, cabecalho},
    {u"CadRev", MDBAux, D, false, proc::Config, cadRev},
    {u"Cartao", MDBAux, D, false, proc::Config, cartao},
    {u"Grupo", MDBAux, D, false, proc::Grupos, grupo},
    {u"SubGrupo", MDBAux, D, false, proc::Grupos, subGrupo},
    {u"Pag", MDBAux, D, false, proc::Pagamentos, pag},
    {u"AtualizouData", MDBAux, D, false, proc::Pagamentos, atualizouData},
    {u"MostraIPI", MDBAux, D, false, proc::Pagamentos, mostraIPI},
    {u"VUEdit", MDBAux, D, false, proc::Pagamentos, vuEdit},

    {u"Estoque", MDBEstoque, D, true, {}, estoque},
    {u"EstoqueHist", MDBEstoque, D, true, {}, estoqueHist},
    {u"Vendas", MDBEstoque, D, true, {}, vendas},
    {u"VCli", MDBEstoque, D, false, proc::Trocas, vCli},
    {u"DCli", MDBEstoque, D, false, proc::Trocas, dCli},

    {u"CodVenda", MDBF, D, false, proc::Prazo, codVenda},
    {u"VPrazo", MDBF, D, false, proc::Prazo, vPrazo},
    {u"VPrazoProd", MDBF, D, false, proc::Prazo, vPrazoProd},
    {u"FinPagar", MDBF, D, true, {}, finPagar},
    {u"FinReceb", MDBF, D, true, {}, finReceb},
    {u"FinHist", MDBF, D, true, {}, finHist},
    {u"Cx", MDBF, D, false, proc::Caixa, cx},
    {u"Cxr", MDBF, D, false, proc::Caixa, cxr},
    {u"CxAux", MDBF, D, false, proc::CaixaVendas, cxAux},
    {u"Cotacao", MDBF, D, false, proc::Caixa, cotacao},
    {u"CotacaoProd", MDBF, D, false, proc::Caixa, cotacaoProd},
    {u"CotacaoForn", MDBF, D, false, proc::Caixa, cotacaoForn},
    {u"HistCompra", MDBF, D, false, proc::Fornecedores, histCompra},

    {u"CadFornecedor", BD25, D, false, proc::Fornecedores, cadFornecedor},
    {u"CatForn", BD25, D, false, proc::Fornecedores, catForn},
    {u"FornAux", BD25, D, false, proc::Fornecedores, fornAux},
    {u"CodBarras", BD25, D, false, proc::Pagamentos, codBarras},

    {u"Extrato", BD30, D, true, {}, extrato},
    {u"Debitos", BD30, D, true, {}, debitos},

    {u"RelVendas", Banco::Relatorios, D, false, proc::Relatorios, relVendas},
    {u"Aux", Banco::Relatorios, D, false, proc::Relatorios, aux},
    {u"RelHistCompra", Banco::Relatorios, D, false, proc::Fornecedores, relHistCompra},
    {u"RelHistVendas", Banco::Relatorios, D, false, proc::Pagamentos, relHistVendas},
    {u"RelEstoque", Banco::Relatorios, D, false, proc::Pagamentos, relEstoque},
    // The work tables each station fills in its program folder, so that the
    // reports of two stations never mix; on a server station they are the
    // tables above.
    {u"RelVendas", Banco::Relatorios, P, false, proc::Relatorios, relVendas},
    {u"Aux", Banco::Relatorios, P, false, proc::Relatorios, aux},
    {u"RelHistVendas", Banco::Relatorios, P, false, proc::Pagamentos, relHistVendas},
    {u"RelHistCompra", Banco::Relatorios, P, false, proc::Fornecedores, relHistCompra},
    {u"RelEstoque", Banco::Relatorios, P, false, proc::Pagamentos, relEstoque},
    // The instalment plan being entered at this station's counter.
    {u"PrazoTemp", MDBAux, P, false, proc::VendasEstoque, prazoTemp},

    {u"CadPacientes", MDBBusiness, D, true, {}, cadPacientes},
    {u"CadFuncionarios", MDBVendas, D, true, {}, cadFuncionarios},
};

}  // namespace

// Linear search with a case-insensitive name match. It returns the first column of that name, or
// nullptr when there is none.
const Coluna* Tabela::coluna(QStringView procurada) const {
  for (const Coluna& c : colunas)
    if (c.nome.compare(procurada, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// Gives the final column names in catalog order, including the ones that are added later.
QStringList Tabela::nomesDasColunas() const {
  QStringList nomes;
  for (const Coluna& c : colunas) nomes << c.nome.toString();
  return nomes;
}

// The span covers the whole static array, so a name listed for both folders (RelVendas, Aux,
// RelHistVendas, RelHistCompra, RelEstoque, PrazoTemp) appears twice.
std::span<const Tabela> Catalogo() { return catalogo; }

// Finds a match by case-insensitive name, and a data-folder match wins at once. Otherwise it keeps
// the first program-folder match, so "RelVendas" gives the Dados entry while "Vers" gives the
// Programa one. It returns nullptr when no entry has that name.
const Tabela* BuscaTabela(QStringView nome) {
  const Tabela* achada = nullptr;
  for (const Tabela& t : catalogo) {
    if (t.nome.compare(nome, Qt::CaseInsensitive) != 0) continue;
    if (t.pasta == Pasta::Dados) return &t;
    if (!achada) achada = &t;
  }
  return achada;
}

// For callers that need the copy of a duplicated name in one folder, such as the program-folder
// RelVendas, which the one-argument lookup never returns.
const Tabela* BuscaTabela(QStringView nome, Pasta pasta) {
  for (const Tabela& t : catalogo)
    if (t.pasta == pasta && t.nome.compare(nome, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

// Uses the data-folder preference of BuscaTabela and throws dao::Error TableNotFound, with the
// name in a Portuguese message, rather than returning an empty location.
Local LocalDaTabela(QStringView nome) {
  const Tabela* t = BuscaTabela(nome);
  if (!t)
    throw dao::Error(dao::err::TableNotFound,
                     QStringLiteral("A tabela '%1' não foi encontrada.").arg(nome.toString()));
  return {t->pasta, t->banco};
}

// Throws when the name is unknown, before any file is opened.
dao::Database AbreBancoDaTabela(QStringView nome) {
  const Local l = LocalDaTabela(nome);
  return AbreBanco(l.pasta, l.banco);
}

// Opens the file and, when the catalog says this folder and file kind should hold delivered
// tables, treats a file with no tables at all as emptied. It then throws UnrecognizedFormat with
// the text TextoArquivosEsvaziados builds for the path. Files with no delivered tables, such as
// BD25, pass even when empty.
dao::Database AbreBancoEntregue(Pasta pasta, Banco banco) {
  dao::Database db = AbreBanco(pasta, banco);
  const bool temEntregues = std::any_of(std::begin(catalogo), std::end(catalogo), [&](const Tabela& t) {
    return t.entregue && t.banco == banco && t.pasta == pasta;
  });
  if (temEntregues && db.TableNames().isEmpty())
    throw dao::Error(dao::err::UnrecognizedFormat, TextoArquivosEsvaziados({db.path()}), db.path());
  return db;
}

namespace {

// Every statement uses IF NOT EXISTS, so running the list again on a file that already has the
// indexes does no harm. Each index is tied to a file kind, and DefinicoesDoArquivo counts it only
// for that kind's data-folder file.
constexpr Indice indices[] = {
    {Banco::MDBEstoque, u"CREATE INDEX IF NOT EXISTS IEstoqueProduto ON Estoque (Produto)"},
    {Banco::MDBEstoque, u"CREATE INDEX IF NOT EXISTS IEstoqueCodBarras ON Estoque (CodBarras)"},
    {Banco::MDBEstoque, u"CREATE INDEX IF NOT EXISTS IVendasData ON Vendas (Data)"},
    {Banco::MDBEstoque, u"CREATE INDEX IF NOT EXISTS IVendasProduto ON Vendas (Produto)"},
    {Banco::MDBEstoque, u"CREATE INDEX IF NOT EXISTS IVendasCodVenda ON Vendas (CodVenda)"},
    {Banco::MDBF, u"CREATE INDEX IF NOT EXISTS IVPrazoCodVenda ON VPrazo (CodVenda)"},
    {Banco::MDBF, u"CREATE INDEX IF NOT EXISTS IVPrazoProdCodVenda ON VPrazoProd (CodVenda)"},
    {Banco::MDBBusiness, u"CREATE INDEX IF NOT EXISTS ICadPacientesNome ON CadPacientes (Nome)"},
    {Banco::MDBBusiness, u"CREATE INDEX IF NOT EXISTS ICadPacientesNascimento ON CadPacientes (Nascimento)"},
};

// CREATE TABLE as the upgrade leaves the table: every column in its order
// and final type, and the unique index of `Cod` on the tables the upgrade
// creates.
QString Definicao(const Tabela& t) {
  QStringList colunas;
  for (const Coluna& c : t.colunas) colunas << c.nome.toString() + QLatin1Char(' ') + c.tipo.toString();
  // Only created tables get the constraint. Vers becomes "CREATE TABLE Vers (Cod AUTOINCREMENT,
  // Versao INTEGER, Data DATE, CONSTRAINT ICod UNIQUE (Cod))", while delivered Estoque also starts
  // with Cod AUTOINCREMENT but gets none.
  if (!t.entregue && !t.colunas.empty() && t.colunas.front().nome == u"Cod" && t.colunas.front().tipo == u"AUTOINCREMENT")
    colunas << QStringLiteral("CONSTRAINT ICod UNIQUE (Cod)");
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.nome.toString(), colunas.join(QStringLiteral(", ")));
}

}  // namespace

// Exposes the index list in this order, which is the order CriaTabelasDaPartida runs it.
std::span<const Indice> Indices() { return indices; }

// Lists the final CREATE statements of every catalog table whose database resolves to the given
// file, then the indexes when that file is the data-folder database of their kind. A path that
// does not resolve gives an empty list.
QStringList DefinicoesDoArquivo(const QString& arquivo) {
  const QString real = dao::ResolvePath(dao::NativePath(arquivo));
  if (real.isEmpty()) return {};
  const QFileInfo este(real);
  // Compares the resolved catalog path with the given file through QFileInfo equality, so two
  // spellings of one file path still match; an unresolvable catalog path never matches.
  auto mesmo = [&](Pasta pasta, Banco banco) {
    const QString caminho = dao::ResolvePath(dao::NativePath(CaminhoBanco(pasta, banco)));
    return !caminho.isEmpty() && QFileInfo(caminho) == este;
  };
  QStringList definicoes;
  for (const Tabela& t : catalogo)
    if (mesmo(t.pasta, t.banco)) definicoes << Definicao(t);
  for (const Indice& i : indices)
    if (mesmo(Pasta::Dados, i.banco)) definicoes << i.sql.toString();
  return definicoes;
}

// Rebuilds the delivered tables of one file kind from their E columns only, from either folder,
// skipping columns that a procedure adds or creates. It uses tipoNaEntrega() rather than the final
// type, so Estoque's Qtde, whose entry carries INTEGER as a fifth field, can come out as
// delivered.
void CriaTabelasEntregues(dao::Database& db, Banco banco) {
  for (const Tabela& t : catalogo) {
    if (!t.entregue || t.banco != banco) continue;
    QStringList colunas;
    for (const Coluna& c : t.colunas)
      if (c.origem == Origem::Entregue) colunas << c.nome.toString() + QLatin1Char(' ') + c.tipoNaEntrega().toString();
    db.Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.nome.toString(), colunas.join(QStringLiteral(", "))));
  }
}

// Builds a fresh file of one kind in its final layout: every table of that kind from both folders,
// then its indexes. For MDBAux this puts the program-folder and data-folder tables into the one
// database it is given.
void CriaTabelasDaPartida(dao::Database& db, Banco banco) {
  QStringList feitas;
  for (const Tabela& t : catalogo) {
    // Names listed for both folders share one column array, so the second RelVendas (or PrazoTemp,
    // Aux and so on) is skipped instead of issuing a second CREATE TABLE for a name that already
    // exists.
    if (t.banco != banco || feitas.contains(t.nome.toString(), Qt::CaseInsensitive)) continue;
    db.Execute(Definicao(t));
    feitas << t.nome.toString();
  }
  for (const Indice& i : indices)
    if (i.banco == banco) db.Execute(i.sql.toString());
}

// Gives each database path once, in the order its first table appears in the catalog. The
// duplicate check is an exact string match, so two folders that yield the same path string add one
// entry.
QStringList ArquivosDosBancos() {
  QStringList arquivos;
  for (const Tabela& t : catalogo) {
    const QString caminho = CaminhoBanco(t.pasta, t.banco);
    if (!arquivos.contains(caminho)) arquivos << caminho;
  }
  return arquivos;
}

// Parses a catalog type string. "TEXT(150)" takes the digits between the parentheses, "150" (mid
// gives "150)" and chopped drops the ")"), as the width and leaves "TEXT" as the base.
dao::ColumnInfo InfoDoTipo(QStringView nome, QStringView tipo) {
  dao::ColumnInfo info;
  info.name = nome.toString();
  QStringView base = tipo.trimmed();
  if (const auto abre = base.indexOf(u'('); abre >= 0) {
    info.width = base.mid(abre + 1).chopped(1).trimmed().toInt();
    base = base.left(abre).trimmed();
  }
  auto e = [&](QStringView t) { return base.compare(t, Qt::CaseInsensitive) == 0; };
  using dao::FieldType;
  if (e(u"AUTOINCREMENT")) info.type = FieldType::AutoNumber;
  else if (e(u"TEXT")) {
    info.type = FieldType::Text;
    // A TEXT type with no width, or a zero or unparsable one, is taken as 255, the widest Access
    // text column.
    if (info.width <= 0) info.width = 255;
  } else if (e(u"CURRENCY")) info.type = FieldType::Currency;
  else if (e(u"DATE")) info.type = FieldType::Date;
  else if (e(u"BYTE")) info.type = FieldType::Byte;
  else if (e(u"INTEGER") || e(u"LONG")) info.type = FieldType::Long;
  else if (e(u"YESNO")) info.type = FieldType::YesNo;
  else if (e(u"DOUBLE")) info.type = FieldType::Double;
  else if (e(u"MEMO")) info.type = FieldType::Memo;
  // INTEGER and LONG both map to FieldType::Long. An unknown base leaves info.type at its default,
  // and a width parsed for a non-text type is kept as it is.
  return info;
}

}  // namespace store
