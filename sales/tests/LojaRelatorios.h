#pragma once
// A shop with a month of cash and credit sales for the report windows'
// tests, and the sums those reports must show, computed here apart.
#include <QDate>
#include <QProcess>
#include <QString>

#include "LojaVendas.h"
#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"

namespace sales::test {

// One cash-sale line as the counter stores it.
struct Linha {
  QString produto;
  qint64 codProd = 0;
  QDate data;
  int qtde = 1;
  qint64 valorCent = 0;  // amount paid, cents
  dao::Value liquido;    // cost
  QString pag = QStringLiteral("DINHEIRO");
  QString cliente;
  QString rev;
  QString perc = QStringLiteral("0");
};

inline dao::Money Cent(qint64 c) { return dao::Money::fromUnits(c * 100); }

inline void gravaLinha(dao::Database& db, const Linha& l) {
  const dao::Money valor = Cent(l.valorCent);
  db.Execute(QStringLiteral("INSERT INTO Vendas (Produto, CodProd, Valor, Qtde, Liquido, Hora, Data, StData, CodBarras, "
                            "Mes, Ano, Rev, Cliente, CodVenda, Cx, CxNome, Pag, ValUnit, Total, ComDesc, ValDesc, "
                            "PercDesc) VALUES (?, ?, ?, ?, ?, '10:00:00', ?, ?, ?, ?, ?, ?, ?, 1, 0, '', ?, ?, ?, 0, 0, ?)"),
             {l.produto, l.codProd, valor, l.qtde, l.liquido, l.data, l.data.toString(QStringLiteral("dd/MM/yyyy")),
              QString::number(l.codProd), l.data.month(), l.data.year(), l.rev, l.cliente, l.pag,
              valor / l.qtde, valor.toPlainText(), l.perc});
}

// A credit sale of `parcelas` instalments, the first due on `primeira` and
// one a month after; each row carries the sale's total in `Valor` and its
// own amount in `ValParc`, as the counter writes them.
inline void vendaPrazo(dao::Database& f, qint64 codVenda, const QString& cliente, const QString& vendedor,
                       QDate primeira, int parcelas, qint64 totalCent) {
  const qint64 parcela = totalCent / parcelas;
  for (int i = 1; i <= parcelas; ++i) {
    const qint64 esta = i == parcelas ? totalCent - parcela * (parcelas - 1) : parcela;
    const QDate d = primeira.addMonths(i - 1);
    f.Execute(QStringLiteral("INSERT INTO VPrazo (Produto, Valor, Data, StData, Cliente, Vendedor, ValParc, CodVenda, "
                             "NumDaParc, NumdaParcela, Pago, Cx, CxNome) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'NÃO', 0, '')"),
              {QStringLiteral("VENDA A PRAZO - Parcela %1 de %2").arg(i).arg(parcelas), Cent(totalCent), d,
               d.toString(QStringLiteral("dd/MM/yyyy")), cliente, vendedor, Cent(esta), codVenda, parcelas, i});
  }
  f.Execute(QStringLiteral("INSERT INTO VPrazoProd (Produto, CodVenda, Qtde, ValUnit, Liquido, Cx, CxNome) "
                           "VALUES ('CAMISETA AZUL', ?, 1, ?, ?, 0, '')"),
            {codVenda, Cent(totalCent), Cent(totalCent / 2)});
}

// The text of a printed report's PDF, read by pdftotext.
inline QString textoDoPdf(const QString& relatorio, const QString& banco, const QString& pasta) {
  const print::RenderedReport r = print::Reports().Render(relatorio, banco);
  const QString pdf = pasta + QStringLiteral("/relatorio.pdf");
  print::PdfBackend::WriteFile(print::ReportRunner::Paginate(r, print::PrintableTwips(print::DefaultPageLayout())), pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(300000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace sales::test
