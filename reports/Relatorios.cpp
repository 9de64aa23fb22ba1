#include "Relatorios.h"

#include "platform/print/ReportRunner.h"

namespace reports {

namespace {

print::ReportColumn coluna(const char* titulo, const char* campo, double largura,
                           print::Align alinhamento = print::Align::Left) {
  print::ReportColumn c;
  c.caption = QString::fromUtf8(titulo);
  c.field = QString::fromUtf8(campo);
  c.width = largura;
  c.align = alinhamento;
  return c;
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
}

}  // namespace reports
