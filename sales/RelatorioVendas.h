#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "platform/dao/Database.h"
#include "platform/dao/Money.h"

// What the sales report and the purchases-by-customer report compute, apart
// from their windows: the listing's query and totals, the revision of sale
// values, and the report work tables they fill.
namespace sales {

// The date a period box stands for when its text is no date.
inline const QDate DataZero(1899, 12, 30);

// Day, month and year boxes read as one date; the zero date when they do
// not form a valid date.
QDate DataDasCaixas(const QString& dia, const QString& mes, const QString& ano);

// The first and last year the period lists offer.
constexpr int PrimeiroAnoDasListas = 2003;

// A SELECT text and the values of its ? placeholders.
struct Consulta {
  QString sql;
  dao::Params params;
};

// The cash-sale lines of a period, optionally of one product and of one
// payment form ("TODOS" for any), in date order. The product is compared in
// capitals, the payment form as given.
Consulta ConsultaVendas(const QString& produto, const QString& pagamento, QDate inicio, QDate fim);

// The gross (amounts paid, each rounded to the cent) and the cost of the
// lines a query lists, summed wider than money: whatever the order of the
// lines, only a total that does not fit money at the end is too large.
struct TotaisVendas {
  dao::MoneySum bruto;
  dao::MoneySum custo;
  // What the report shows for the gross and for the gross less the cost:
  // the currency symbol and the amount, or "Estouro de capacidade" for a
  // total past what money holds (each total judged on its own).
  QString TextoBruto() const;
  QString TextoLiquido() const;
};
TotaisVendas SomaVendas(dao::Database& estoque, const Consulta& consulta);

// The revision of sale values: every chosen line re-priced from its
// product's current price.
struct Revisao {
  int revisadas = 0;   // lines re-priced and marked
  int semProduto = 0;  // product found neither by code nor by name, or without a price
  int invalidas = 0;   // quantity or discount missing or no number: left as they were
  bool parou = false;  // `continua` said stop
};
// The lines chosen: every stored line, or the not yet revised lines of one
// product (more than one unit, with a unit price).
Consulta ConsultaRevisao(bool todas, const QString& produto);
// `continua` runs after the first line, then every few milliseconds and
// after the last (the window yields there), and ends the run when it
// returns false; the lines done by then stay revised.
Revisao RevisaValores(dao::Database& estoque, const Consulta& escolhidas, const std::function<bool()>& continua);

// The station's own report file (program folder), whose work tables no
// other station empties or fills.
QString CaminhoRelatoriosDaEstacao();
dao::Database AbreRelatoriosDaEstacao();

// Copies the listed lines into RelHistVendas with the two totals' captions
// and the period (an invalid date is left empty). Returns the rows written.
int PreencheRelHistVendas(dao::Database& estoque, const Consulta& listagem, dao::Database& relatorios,
                          const QString& totalBruto, const QString& totalLiquido, QDate inicio, QDate fim);

// One load of the purchases-by-customer (or sales-by-reseller) report: the
// lines go into RelVendas, the summary into Aux, both emptied first. A
// damaged file leaves out the rows it could not read and puts no total in
// Aux; any other failure is thrown.
struct Historico {
  dao::Money bruto;
  dao::Money lucro;       // reseller: amounts less costs of the cash-sale lines
  dao::Money percentual;  // reseller: commission percentage
  dao::Money comissao;
  int linhas = 0;
  // The damage that left rows unread: the lines that read are listed, and
  // no total stands for them (the figures above are not the whole).
  std::optional<dao::Error> falha;
  QString TextoPercentual() const { return percentual.toPlainText() + QLatin1Char('%'); }
};
Historico CarregaHistorico(dao::Database& relatorios, const QString& nome, QDate inicio, QDate fim, bool revendedor,
                           const QString& textoInicio, const QString& textoFim);

}  // namespace sales
