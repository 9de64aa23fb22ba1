#include "Relatorios.h"

#include "platform/print/ReportRunner.h"

namespace reports {

namespace {

print::ReportColumn coluna(const char* titulo, const char* campo, double largura,
                           print::Align alinhamento = print::Align::Left,
                           print::Format formato = print::Format::Text) {
  print::ReportColumn c;
  c.caption = QString::fromUtf8(titulo);
  c.field = QString::fromUtf8(campo);
  c.width = largura;
  c.align = alinhamento;
  c.format = formato;
  return c;
}

print::ReportNote nota(const char* legenda, const char* campo, print::Format formato = print::Format::Text) {
  return {QString::fromUtf8(legenda), QString::fromUtf8(campo), formato};
}

}  // namespace

void RegistraRelatorios() {
  print::ReportRunner& runner = print::Reports();

  // The replenishment suggestion: the products below their ideal stock.
  print::ReportLayout sugestao;
  sugestao.title = QStringLiteral("Sugestão de Reposição de Estoque");
  sugestao.databaseFile = QStringLiteral("Relatorios.mdb");
  sugestao.table = QStringLiteral("Aux");
  sugestao.orderBy = QStringLiteral("Cod");
  sugestao.columns = {coluna("Produto", "Aux4", 6000), coluna("Qtde Atual", "Aux1", 1500, print::Align::Right),
                      coluna("Qtde Ideal", "Aux2", 1500, print::Align::Right),
                      coluna("Qtde a Comprar", "Aux3", 1800, print::Align::Right)};
  runner.RegisterLayout(QStringLiteral("RptSugRep.rpt"), sugestao);

  // The sales report's listed lines, with the window's totals and period.
  print::ReportLayout vendas;
  vendas.title = QStringLiteral("Relatório de Vendas");
  vendas.databaseFile = QStringLiteral("Relatorios.mdb");
  vendas.table = QStringLiteral("RelHistVendas");
  vendas.orderBy = QStringLiteral("Cod");
  const auto direita = print::Align::Right;
  // Every column holds its widest value whole on an A4 page without being
  // squeezed: a full date, amounts in the thousands, a discount percentage
  // with its four decimals (105,7672).
  vendas.columns = {coluna("Data", "Data", 1250, print::Align::Left, print::Format::Date),
                    coluna("Produto", "Produto", 2200),
                    coluna("Qtde", "Qtde", 600, direita),
                    coluna("Valor Unit.", "ValUnit", 1200, direita),
                    coluna("Total", "Total", 1200, direita),
                    coluna("(%)", "Desconto", 1100, direita),
                    coluna("Val Desc", "ValDesc", 1200, direita),
                    coluna("Valor Pago", "ValPago", 1200, direita),
                    coluna("Forma Pag.", "FormaPag", 1230)};
  vendas.notes = {nota("Data Inicial: ", "Dt1", print::Format::Date), nota("Data Final: ", "Dt2", print::Format::Date),
                  nota("LUCRO BRUTO : ", "TB"), nota("LUCRO LÍQUIDO : ", "TL")};
  runner.RegisterLayout(QStringLiteral("Rpt_HistVendas.rpt"), vendas);

  // A customer's purchases or a reseller's sales, with the load's summary.
  print::ReportLayout compras;
  compras.title = QStringLiteral("Relatório de Compras");
  compras.databaseFile = QStringLiteral("Relatorios.mdb");
  compras.table = QStringLiteral("RelVendas");
  compras.orderBy = QStringLiteral("Cod");
  compras.columns = {coluna("Nome", "Nome", 2600), coluna("Data", "Data", 1100, print::Align::Left, print::Format::Date),
                     coluna("Produto", "Produto", 3800), coluna("Valor", "Valor", 1400, direita),
                     coluna("Lucro (R$)", "Lucro", 1400, direita)};
  compras.notesTable = QStringLiteral("Aux");
  compras.notes = {nota("Data Inicial: ", "Aux3"), nota("Data Final: ", "Aux4"), nota("", "Total"),
                   nota("", "ValLiq"), nota("Comissão: ", "Comissao"), nota("", "ValComissao")};
  runner.RegisterLayout(QStringLiteral("RptComprasCli.rpt"), compras);

  // The product list as the stock grid lists it (all, a group or a subgroup).
  print::ReportLayout estoque;
  estoque.title = QStringLiteral("Relatório de Estoque");
  estoque.databaseFile = QStringLiteral("Relatorios.mdb");
  estoque.table = QStringLiteral("RelEstoque");
  estoque.orderBy = QStringLiteral("Cod");
  estoque.columns = {coluna("Código", "CodProd", 700, direita),
                     coluna("Produto", "Produto", 3400),
                     coluna("Qtde", "Qtde", 700, direita),
                     coluna("Qt Mín", "QtMinima", 700, direita),
                     coluna("Qt Prat.", "QtIdeal", 800, direita),
                     coluna("Val Compra", "ValorCompra", 1300, direita),
                     coluna("Val Venda", "Valor", 1300, direita),
                     coluna("Validade", "Validade", 1000),
                     coluna("Cód. de Barras", "CodBarras", 1600)};
  runner.RegisterLayout(QStringLiteral("RptEstoque.rpt"), estoque);
  // The receivable bills as the bills window lists them.
  print::ReportLayout receber;
  receber.title = QStringLiteral("Contas a Receber");
  receber.databaseFile = QStringLiteral("Relatorios.mdb");
  receber.table = QStringLiteral("RelVendas");
  receber.orderBy = QStringLiteral("Cod");
  print::ReportColumn data = coluna("Data", "Data", 1500);
  data.format = print::Format::Date;
  receber.columns = {coluna("Cliente / Conta", "Nome", 6000), data, coluna("Valor", "Valor", 1800, print::Align::Right)};
  runner.RegisterLayout(QStringLiteral("RptCR.rpt"), receber);

  // The purchase log, by product and date.
  print::ReportLayout historico;
  historico.title = QStringLiteral("Histórico de Compras");
  historico.databaseFile = QStringLiteral("MDBF.mdb");
  historico.table = QStringLiteral("HistCompra");
  historico.orderBy = QStringLiteral("Prod, Data, Hora");
  print::ReportColumn dataCompra = coluna("Data", "Data", 1100, print::Align::Left, print::Format::Date);
  auto colunasDeCompra = [&] {
    return QList<print::ReportColumn>{
        coluna("Produto", "Prod", 3200), dataCompra, coluna("Hora", "Hora", 800),
        coluna("Valor Compra", "ValorCompra", 1300, direita, print::Format::Money),
        coluna("Valor Venda", "ValorVenda", 1300, direita, print::Format::Money),
        coluna("Qt Anterior", "QtAnterior", 1000, direita), coluna("Qt Adquirida", "QtAdquirida", 1100, direita),
        coluna("Qt Total", "Qtde", 900, direita)};
  };
  historico.columns = colunasDeCompra();
  historico.columns.prepend(coluna("Fornecedor", "Forn", 2000));
  runner.RegisterLayout(QStringLiteral("RptCompraProd.rpt"), historico);

  // A period's purchases of one supplier or of all, as the window copied
  // them, with the amount bought and the period.
  print::ReportLayout porFornecedor;
  porFornecedor.title = QStringLiteral("Histórico de Compras por Fornecedor");
  porFornecedor.databaseFile = QStringLiteral("Relatorios.mdb");
  porFornecedor.table = QStringLiteral("RelHistCompra");
  porFornecedor.orderBy = QStringLiteral("Cod");
  porFornecedor.columns = colunasDeCompra();
  for (print::ReportColumn& c : porFornecedor.columns)
    if (c.field == QLatin1String("ValorCompra") || c.field == QLatin1String("QtAdquirida")) c.total = true;
  porFornecedor.notes = {nota("Fornecedor: ", "Forn"), nota("Data Inicial: ", "Data1", print::Format::Date),
                         nota("Data Final: ", "Data2", print::Format::Date)};
  runner.RegisterLayout(QStringLiteral("RptComprasForn.rpt"), porFornecedor);
}

}  // namespace reports
