/*
 * Registers every named report layout with the shared report runner, each naming its database
 * file, table, row order, columns and any notes printed beside them. Small helpers build the
 * columns and notes from UTF-8 literals. The purchase log and the per-supplier purchase report
 * share one column list, built fresh for each, and only the per-supplier one totals columns and
 * shows its supplier and period as notes. The tests call this once at start, before any report is
 * rendered.
 */
#include "Relatorios.h"

#include "platform/print/ReportRunner.h"

namespace reports {

namespace {

// Unless told otherwise a column is left-aligned plain text; captions and field names go through
// fromUtf8 so accented captions such as "Código" keep their letters.
print::ReportColumn coluna(const char* titulo, const char* campo, print::Align alinhamento = print::Align::Left,
                           print::Format formato = print::Format::Text) {
  print::ReportColumn c;
  c.caption = QString::fromUtf8(titulo);
  c.field = QString::fromUtf8(campo);
  c.align = alinhamento;
  c.format = formato;
  return c;
}

// A name or description: it gives way first when the page is short of width.
print::ReportColumn nome(const char* titulo, const char* campo) {
  print::ReportColumn c = coluna(titulo, campo);
  c.wraps = true;
  return c;
}

// A note pairs a caption with one field and a format; the customer report passes empty captions
// for its total and net value.
print::ReportNote nota(const char* legenda, const char* campo, print::Format formato = print::Format::Text) {
  return {QString::fromUtf8(legenda), QString::fromUtf8(campo), formato};
}

}  // namespace

void RegistraRelatorios() {
  print::ReportRunner& runner = print::Reports();
  // Short aliases keep the column lists below readable.
  const auto direita = print::Align::Right;
  const auto esquerda = print::Align::Left;
  const auto data = print::Format::Date;

  // The replenishment suggestion: the products below their ideal stock.
  print::ReportLayout sugestao;
  sugestao.title = QStringLiteral("Sugestão de Reposição de Estoque");
  sugestao.databaseFile = QStringLiteral("Relatorios.mdb");
  sugestao.table = QStringLiteral("Aux");
  sugestao.orderBy = QStringLiteral("Cod");
  sugestao.columns = {nome("Produto", "Aux4"), coluna("Qtde Atual", "Aux1", direita),
                      coluna("Qtde Ideal", "Aux2", direita), coluna("Qtde a Comprar", "Aux3", direita)};
  runner.RegisterLayout(QStringLiteral("RptSugRep.rpt"), sugestao);

  // The sales report's listed lines, with the window's totals and period.
  print::ReportLayout vendas;
  vendas.title = QStringLiteral("Relatório de Vendas");
  vendas.databaseFile = QStringLiteral("Relatorios.mdb");
  vendas.table = QStringLiteral("RelHistVendas");
  vendas.orderBy = QStringLiteral("Cod");
  vendas.columns = {coluna("Data", "Data", esquerda, data),
                    nome("Produto", "Produto"),
                    coluna("Qtde", "Qtde", direita),
                    coluna("Valor Unit.", "ValUnit", direita),
                    coluna("Total", "Total", direita),
                    coluna("(%)", "Desconto", direita),
                    coluna("Val Desc", "ValDesc", direita),
                    coluna("Valor Pago", "ValPago", direita),
                    coluna("Forma Pag.", "FormaPag")};
  // The period ends Dt1 and Dt2 print as dates, while the two profit notes TB and TL print as
  // plain text.
  vendas.notes = {nota("Data Inicial: ", "Dt1", data), nota("Data Final: ", "Dt2", data),
                  nota("LUCRO BRUTO : ", "TB"), nota("LUCRO LÍQUIDO : ", "TL")};
  runner.RegisterLayout(QStringLiteral("Rpt_HistVendas.rpt"), vendas);

  // A customer's purchases or a reseller's sales, with the load's summary.
  print::ReportLayout compras;
  compras.title = QStringLiteral("Relatório de Compras");
  compras.databaseFile = QStringLiteral("Relatorios.mdb");
  compras.table = QStringLiteral("RelVendas");
  compras.orderBy = QStringLiteral("Cod");
  compras.columns = {nome("Nome", "Nome"), coluna("Data", "Data", esquerda, data), nome("Produto", "Produto"),
                     coluna("Valor", "Valor", direita), coluna("Lucro (R$)", "Lucro", direita)};
  // This report's notes are read from the Aux table, not from RelVendas where its rows come from.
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
  estoque.columns = {coluna("Código", "CodProd", direita),
                     nome("Produto", "Produto"),
                     coluna("Qtde", "Qtde", direita),
                     coluna("Qt Mín", "QtMinima", direita),
                     coluna("Qt Prat.", "QtIdeal", direita),
                     coluna("Val Compra", "ValorCompra", direita),
                     coluna("Val Venda", "Valor", direita),
                     coluna("Validade", "Validade"),
                     coluna("Cód. de Barras", "CodBarras")};
  runner.RegisterLayout(QStringLiteral("RptEstoque.rpt"), estoque);
  // The receivable bills as the bills window lists them.
  print::ReportLayout receber;
  receber.title = QStringLiteral("Contas a Receber");
  receber.databaseFile = QStringLiteral("Relatorios.mdb");
  receber.table = QStringLiteral("RelVendas");
  receber.orderBy = QStringLiteral("Cod");
  receber.columns = {nome("Cliente / Conta", "Nome"), coluna("Data", "Data", esquerda, data),
                     coluna("Valor", "Valor", direita)};
  runner.RegisterLayout(QStringLiteral("RptCR.rpt"), receber);

  // The purchase log, by product and date.
  print::ReportLayout historico;
  historico.title = QStringLiteral("Histórico de Compras");
  // Unlike the other layouts, which read tables in Relatorios.mdb, the log reads HistCompra in
  // MDBF.mdb directly, ordered by product, then date, then hour.
  historico.databaseFile = QStringLiteral("MDBF.mdb");
  historico.table = QStringLiteral("HistCompra");
  historico.orderBy = QStringLiteral("Prod, Data, Hora");
  // The lambda returns a new list on each call, so the supplier column prepended to the log's copy
  // never reaches the per-supplier report's columns.
  auto colunasDeCompra = [&] {
    return QList<print::ReportColumn>{
        nome("Produto", "Prod"), coluna("Data", "Data", esquerda, data), coluna("Hora", "Hora"),
        coluna("Valor Compra", "ValorCompra", direita, print::Format::Money),
        coluna("Valor Venda", "ValorVenda", direita, print::Format::Money),
        coluna("Qt Anterior", "QtAnterior", direita), coluna("Qt Adquirida", "QtAdquirida", direita),
        coluna("Qt Total", "Qtde", direita)};
  };
  historico.columns = colunasDeCompra();
  // The supplier is the log's first column; the per-supplier report shows it once, as a note,
  // instead.
  historico.columns.prepend(nome("Fornecedor", "Forn"));
  runner.RegisterLayout(QStringLiteral("RptCompraProd.rpt"), historico);

  // A period's purchases of one supplier or of all, as the window copied
  // them, with the amount bought and the period.
  print::ReportLayout porFornecedor;
  porFornecedor.title = QStringLiteral("Histórico de Compras por Fornecedor");
  porFornecedor.databaseFile = QStringLiteral("Relatorios.mdb");
  porFornecedor.table = QStringLiteral("RelHistCompra");
  porFornecedor.orderBy = QStringLiteral("Cod");
  porFornecedor.columns = colunasDeCompra();
  // Totals are chosen by field name: the purchase price, a money column, and the quantity bought.
  // Purchases of 2,00 and 0,25 with quantities 5 and 10 total "2,25" and "15".
  for (print::ReportColumn& c : porFornecedor.columns)
    if (c.field == QLatin1String("ValorCompra") || c.field == QLatin1String("QtAdquirida")) c.total = true;
  porFornecedor.notes = {nota("Fornecedor: ", "Forn"), nota("Data Inicial: ", "Data1", data),
                         nota("Data Final: ", "Data2", data)};
  // Rendering by this file name, as the purchase tests do, uses this layout with the station's
  // report database.
  runner.RegisterLayout(QStringLiteral("RptComprasForn.rpt"), porFornecedor);
}

}  // namespace reports
