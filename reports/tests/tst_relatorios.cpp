// Every report as printed, read back from its PDF by pdftotext, with the
// longest values a shop has: whatever the page's width, a date, a time, an
// amount, a quantity, a payment form and a caption print whole, and a long
// name prints whole on at most two lines.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "platform/dao/Database.h"
#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"
#include "reports/Relatorios.h"
#include "setup/LojaDeTeste.h"
#include "store/Versao.h"

namespace {

const QString Produto = QStringLiteral("FILTRO DE ÓLEO PARA MOTOR DIESEL 4 CILINDROS 2.8 L");
const QString OutroProduto = QStringLiteral("JOGO DE PASTILHAS DE FREIO DIANTEIRAS CERÂMICAS XL");
const QString Cliente = QStringLiteral("JOSÉ CARLOS DE OLIVEIRA SANTOS PEREIRA DA ASSUNÇÃO");
const QString Fornecedor = QStringLiteral("DISTRIBUIDORAS MAGALHÃES DE AUTOPEÇAS E ACESSÓRIOS");
const QString Credito = QStringLiteral("CARTÃO DE CRÉDITO");
const QString Debito = QStringLiteral("CARTÃO DE DÉBITO");
const QDate Dia(2024, 12, 31);

dao::Money Reais(qint64 r) { return dao::Money::fromInt(r); }

// One report: the rows its window writes, in the words it writes them, and
// what the paper must show.
struct Caso {
  const char* relatorio;
  store::Banco banco;
  QString insere;  // INSERT text with ? for each value
  QList<dao::Params> linhas;
  QString insereNotas;  // the summary row some reports read their notes from
  dao::Params notas;
  QStringList inteiros;  // each on one line, whole
  QStringList nomes;     // whole, on one line or two
};

QList<Caso> casos() {
  QList<Caso> c;
  c << Caso{"Rpt_HistVendas.rpt",
            store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelHistVendas (Produto, Data, Qtde, ValUnit, Total, Desconto, ValDesc, ValPago, "
                           "FormaPag, TL, TB, Dt1, Dt2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {{Produto, Dia, "1000", "R$ 1612,37", "R$ 1612375,00", "105,7672", "R$ 1612375,00", "R$ 1612375,00", Credito,
              "R$ 3224750,00", "R$ 3224750,00", QDate(2024, 12, 1), Dia},
             {OutroProduto, Dia, "1000", "R$ 1612,37", "R$ 1612375,00", "0", "R$ 0,00", "R$ 1612375,00", Debito,
              "R$ 3224750,00", "R$ 3224750,00", QDate(2024, 12, 1), Dia}},
            {},
            {},
            {"31/12/2024", "1000", "R$ 1612,37", "R$ 1612375,00", "105,7672", Credito, Debito, "Data", "Produto", "Qtde",
             "Valor Unit.", "Total", "(%)", "Val Desc", "Valor Pago", "Forma Pag.", "Data Inicial: 01/12/2024",
             "LUCRO BRUTO : R$ 3224750,00"},
            {Produto, OutroProduto}};
  c << Caso{"RptComprasCli.rpt",
            store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelVendas (Nome, Data, Produto, Valor, Lucro) VALUES (?, ?, ?, ?, ?)"),
            {{Cliente, Dia, Produto, "1612375,00", "806187,50"},
             {Cliente, Dia, QStringLiteral("VENDA A PRAZO - Parcela 12 de 12"), "134364,58", dao::Value()}},
            QStringLiteral("INSERT INTO Aux (Aux3, Aux4, Total, ValLiq, Comissao, ValComissao) VALUES (?, ?, ?, ?, ?, ?)"),
            {"01/12/2024", "31/12/2024", "Total: R$ 1746739,58", "Lucro Líquido: R$ 806187,50", "10%",
             "Valor Comissão: R$ 80618,75"},
            {"31/12/2024", "1612375,00", "806187,50", "134364,58", "Nome", "Data", "Produto", "Valor", "Lucro (R$)",
             "VENDA A PRAZO - Parcela 12 de 12", "Total: R$ 1746739,58"},
            {Cliente, Produto}};
  c << Caso{"RptEstoque.rpt",
            store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelEstoque (CodProd, Produto, Qtde, QtMinima, QtIdeal, ValorCompra, Valor, "
                           "Validade, CodBarras) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {{"100000", Produto, "1612375,5", "100000", "250000", "R$ 1612375,00", "R$ 3224750,00", "31/12/2025",
              "7891234567890"}},
            {},
            {},
            {"100000", "1612375,5", "250000", "R$ 1612375,00", "R$ 3224750,00", "31/12/2025", "7891234567890", "Código",
             "Produto", "Qtde", "Qt Mín", "Qt Prat.", "Val Compra", "Val Venda", "Validade", "Cód. de Barras"},
            {Produto}};
  c << Caso{"RptCompraProd.rpt",
            store::Banco::MDBF,
            QStringLiteral("INSERT INTO HistCompra (Forn, Prod, Data, Hora, ValorCompra, ValorVenda, QtAnterior, "
                           "QtAdquirida, Qtde) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {{Fornecedor, Produto, Dia, "14:32:05", Reais(1612375), Reais(3224750), 100000, 250000, 350000}},
            {},
            {},
            {"31/12/2024", "14:32:05", "1612375,00", "3224750,00", "100000", "250000", "350000", "Fornecedor", "Produto",
             "Data", "Hora", "Valor Compra", "Valor Venda", "Qt Anterior", "Qt Adquirida", "Qt Total"},
            {Fornecedor, Produto}};
  c << Caso{"RptComprasForn.rpt",
            store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelHistCompra (Forn, Prod, Data, Hora, ValorCompra, ValorVenda, QtAnterior, "
                           "QtAdquirida, Qtde, Data1, Data2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {{Fornecedor, Produto, Dia, "14:32:05", Reais(1612375), Reais(3224750), 100000, 250000, 350000,
              QDate(2024, 12, 1), Dia},
             {Fornecedor, OutroProduto, Dia, "09:05:59", Reais(1612375), Reais(3224750), 100000, 250000, 350000,
              QDate(2024, 12, 1), Dia}},
            {},
            {},
            {"31/12/2024", "14:32:05", "09:05:59", "1612375,00", "3224750,00", "100000", "250000", "350000",
             "3224750,00", "500000,00", "Produto", "Data", "Hora", "Valor Compra", "Valor Venda", "Qt Anterior",
             "Qt Adquirida", "Qt Total", "Data Final: 31/12/2024"},
            {Produto, OutroProduto, QStringLiteral("Fornecedor: ") + Fornecedor}};
  c << Caso{"RptCR.rpt",
            store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelVendas (Nome, Data, Valor) VALUES (?, ?, ?)"),
            {{Cliente, Dia, "R$ 1612375,00"}},
            {},
            {},
            {"31/12/2024", "R$ 1612375,00", "Cliente / Conta", "Data", "Valor"},
            {Cliente}};
  c << Caso{"RptSugRep.rpt",
            store::Banco::Relatorios,
            QStringLiteral("INSERT INTO Aux (Aux4, Aux1, Aux2, Aux3) VALUES (?, ?, ?, ?)"),
            {{Produto, "1612375", "3224750", "1612375"}},
            {},
            {},
            {"1612375", "3224750", "Produto", "Qtde Atual", "Qtde Ideal", "Qtde a Comprar"},
            {Produto}};
  return c;
}

QString pdftotext(const QString& pdf, const QString& modo) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {modo, pdf, QStringLiteral("-")});
  if (!p.waitForFinished(300000) || p.exitCode() != 0) qFatal("pdftotext failed: install poppler-utils (tools/deps.sh)");
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TstRelatorios : public QObject {
  Q_OBJECT

  std::unique_ptr<setup::LojaDeTeste> loja_;

 private slots:
  void initTestCase() {
    loja_ = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    reports::RegistraRelatorios();
  }

  void cadaValorSaiInteiro_data() {
    QTest::addColumn<int>("caso");
    const QList<Caso> c = casos();
    for (int i = 0; i < c.size(); ++i) QTest::newRow(c[i].relatorio) << i;
  }
  void cadaValorSaiInteiro() {
    QFETCH(int, caso);
    const Caso c = casos().at(caso);
    const QString banco = loja_->caminho(c.banco);
    {
      dao::Database db = dao::OpenDatabase(banco);
      for (const QString& tabela : {QStringLiteral("RelHistVendas"), QStringLiteral("RelVendas"), QStringLiteral("Aux"),
                                    QStringLiteral("RelEstoque"), QStringLiteral("RelHistCompra"),
                                    QStringLiteral("HistCompra")})
        if (db.TableExists(tabela)) db.Execute(QStringLiteral("DELETE * FROM ") + tabela);
      for (const dao::Params& linha : c.linhas) db.Execute(c.insere, linha);
      if (!c.insereNotas.isEmpty()) db.Execute(c.insereNotas, c.notas);
    }
    const QString relatorio = store::CaminhoArquivo(loja_->pasta, QString::fromLatin1(c.relatorio));
    const print::RenderedReport r = print::Reports().Render(relatorio, banco);
    const QString pdf = loja_->pasta + QStringLiteral("/relatorio.pdf");
    print::PdfBackend::WriteFile(print::ReportRunner::Paginate(r, print::PrintableTwips(print::DefaultPageLayout())),
                                 pdf);

    QFile::remove(QStringLiteral("/tmp/papel-") + QString::fromLatin1(c.relatorio) + ".pdf"); QFile::copy(pdf, QStringLiteral("/tmp/papel-") + QString::fromLatin1(c.relatorio) + ".pdf");
    // As laid out on the page: a value whole on its line.
    const QString pagina = pdftotext(pdf, QStringLiteral("-layout"));
    for (const QString& v : c.inteiros) QVERIFY2(pagina.contains(v), qPrintable(v + QStringLiteral("\n") + pagina));
    QVERIFY2(!pagina.contains(QChar(0x2026)), qPrintable(pagina));  // nothing cut short
    // In the order it was drawn: a name's words in order, over its lines.
    const QString corrido = pdftotext(pdf, QStringLiteral("-raw")).simplified();
    for (const QString& n : c.nomes) QVERIFY2(corrido.contains(n), qPrintable(n + QStringLiteral("\n") + corrido));
  }
};

QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
