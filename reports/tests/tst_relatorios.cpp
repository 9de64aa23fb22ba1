// Every report as printed, read back from its PDF by pdftotext, with the
// longest values a shop has: whatever the page's width, a date, a time, an
// amount, a quantity, a payment form and a caption print whole, and a long
// name prints whole on at most two lines.
#include <QProcess>
#include <functional>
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
  QStringList ausentes = {};  // on no line of the paper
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
             "3224750,00", "500000", "Produto", "Data", "Hora", "Valor Compra", "Valor Venda", "Qt Anterior",
             "Qt Adquirida", "Qt Total", "Data Final: 31/12/2024"},
            {Produto, OutroProduto, QStringLiteral("Fornecedor: ") + Fornecedor},
            {"500000,00"}};  // a quantity's total as its rows print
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

// A word as pdftotext finds it on the paper: its page (from 1), where its
// line is, and its height, which goes with the size it is set in.
struct Palavra {
  QString texto;
  int pagina;
  double y;
  double altura;
};

QList<Palavra> palavras(const QString& pdf) {
  const QString xml = pdftotext(pdf, QStringLiteral("-bbox"));
  static const QRegularExpression marca(
      QStringLiteral("<page |<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  QList<Palavra> out;
  int pagina = 0;
  for (auto it = marca.globalMatch(xml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++pagina;
      continue;
    }
    QString t = m.captured(3);
    t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    out << Palavra{t, pagina, m.captured(1).toDouble(), m.captured(2).toDouble() - m.captured(1).toDouble()};
  }
  return out;
}

int paginas(const QList<Palavra>& p) { return p.isEmpty() ? 0 : p.last().pagina; }

// The heights of a word wherever it is on the paper.
QList<double> alturas(const QList<Palavra>& p, const QString& texto) {
  QList<double> out;
  for (const Palavra& w : p)
    if (w.texto == texto) out << w.altura;
  return out;
}

QString semBrancos(QString t) {
  t.remove(QRegularExpression(QStringLiteral("\\s")));
  return t;
}

// A long name of `n` characters, in words.
QString nomeLongo(int n) {
  QString t = QStringLiteral("KIT EMBREAGEM COMPLETO COM PLATO DISCO E ROLAMENTO PARA CAMINHAO MERCEDES BENZ ATEGO 1719 "
                             "TURBO DIESEL 2012 EM DIANTE ORIGINAL DE FABRICA");
  t = t.left(n).trimmed();
  while (t.size() < n) t += QLatin1Char('X');
  return t;
}

// How each report's window writes one listed line about a product.
struct Folha {
  const char* relatorio;
  store::Banco banco;
  QString insere;
  std::function<dao::Params(const QString& produto)> linha;
  QStringList fixos;  // a date, an amount, a caption: each keeps its size
};

QList<Folha> folhas() {
  return {
      Folha{"Rpt_HistVendas.rpt", store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelHistVendas (Produto, Data, Qtde, ValUnit, Total, Desconto, ValDesc, ValPago, "
                           "FormaPag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            [](const QString& p) {
              return dao::Params{p, Dia, "2", "R$ 12,50", "R$ 25,00", "0", "R$ 0,00", "R$ 25,00", "DINHEIRO"};
            },
            {"31/12/2024", "25,00", "DINHEIRO", "Qtde"}},
      Folha{"RptComprasForn.rpt", store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelHistCompra (Forn, Prod, Data, Hora, ValorCompra, ValorVenda, QtAnterior, "
                           "QtAdquirida, Qtde) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            [](const QString& p) {
              return dao::Params{Fornecedor, p, Dia, "14:32:05", Reais(12), Reais(25), 10, 1000, 1010};
            },
            {"31/12/2024", "14:32:05", "25,00", "Hora"}},
      Folha{"RptEstoque.rpt", store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelEstoque (CodProd, Produto, Qtde, QtMinima, QtIdeal, ValorCompra, Valor, "
                           "Validade, CodBarras) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            [](const QString& p) {
              return dao::Params{"100000", p, "1612375,5", "100000", "250000", "R$ 1612375,00", "R$ 3224750,00",
                                 "31/12/2025", "7891234567890"};
            },
            {"31/12/2025", "7891234567890", "Validade"}},
      Folha{"RptComprasCli.rpt", store::Banco::Relatorios,
            QStringLiteral("INSERT INTO RelVendas (Nome, Data, Produto, Valor, Lucro) VALUES (?, ?, ?, ?, ?)"),
            [](const QString& p) { return dao::Params{QStringLiteral("MARIA JOSÉ"), Dia, p, "25,00", "12,50"}; },
            {"31/12/2024", "25,00", "Lucro"}},
  };
}

}  // namespace

class TstRelatorios : public QObject {
  Q_OBJECT

  std::unique_ptr<setup::LojaDeTeste> loja_;
  int impressos_ = 0;

  // The rows written as the report's window writes them, the report printed
  // to a PDF in the test's folder; returns the PDF's path.
  QString imprime(const char* relatorio, store::Banco qual, const QString& insere, const QList<dao::Params>& linhas,
                  const QString& insereNotas = {}, const dao::Params& notas = {}) {
    const QString banco = loja_->caminho(qual);
    {
      dao::Database db = dao::OpenDatabase(banco);
      for (const QString& tabela : {QStringLiteral("RelHistVendas"), QStringLiteral("RelVendas"), QStringLiteral("Aux"),
                                    QStringLiteral("RelEstoque"), QStringLiteral("RelHistCompra"),
                                    QStringLiteral("HistCompra")})
        if (db.TableExists(tabela)) db.Execute(QStringLiteral("DELETE * FROM ") + tabela);
      db.BeginTrans();
      for (const dao::Params& linha : linhas) db.Execute(insere, linha);
      db.CommitTrans();
      if (!insereNotas.isEmpty()) db.Execute(insereNotas, notas);
    }
    const QString arquivo = store::CaminhoArquivo(loja_->pasta, QString::fromLatin1(relatorio));
    const print::RenderedReport r = print::Reports().Render(arquivo, banco);
    const QString pdf = loja_->pasta + QStringLiteral("/relatorio%1.pdf").arg(++impressos_);
    print::PdfBackend::WriteFile(print::ReportRunner::Paginate(r, print::PrintableTwips(print::DefaultPageLayout())),
                                 pdf);
    return pdf;
  }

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
    const QString pdf = imprime(c.relatorio, c.banco, c.insere, c.linhas, c.insereNotas, c.notas);
    // As laid out on the page: a value whole on its line.
    const QString pagina = pdftotext(pdf, QStringLiteral("-layout"));
    for (const QString& v : c.inteiros) QVERIFY2(pagina.contains(v), qPrintable(v + QStringLiteral("\n") + pagina));
    QVERIFY2(!pagina.contains(QChar(0x2026)), qPrintable(pagina));  // nothing cut short
    for (const QString& v : c.ausentes) QVERIFY2(!pagina.contains(v), qPrintable(v + QStringLiteral("\n") + pagina));
    // In the order it was drawn: a name's words in order, over its lines.
    const QString corrido = pdftotext(pdf, QStringLiteral("-raw")).simplified();
    for (const QString& n : c.nomes) QVERIFY2(corrido.contains(n), qPrintable(n + QStringLiteral("\n") + corrido));
  }
  // One listed name of 100 characters (60 in the stock report) leaves every
  // date, amount, code and caption at the size it has when all names are
  // short; the name itself prints whole.
  void umNomeLongoNaoEncolheOResto_data() {
    QTest::addColumn<int>("folha");
    QTest::addColumn<int>("tamanho");
    const QList<Folha> f = folhas();
    QTest::newRow("vendas, 100") << 0 << 100;
    QTest::newRow("por fornecedor, 100") << 1 << 100;
    QTest::newRow("estoque, 60") << 2 << 60;
    QTest::newRow("estoque, 100") << 2 << 100;
    QTest::newRow("por cliente, 100") << 3 << 100;
  }
  void umNomeLongoNaoEncolheOResto() {
    QFETCH(int, folha);
    QFETCH(int, tamanho);
    const Folha f = folhas().at(folha);
    const QList<Palavra> curto =
        palavras(imprime(f.relatorio, f.banco, f.insere, {f.linha(QStringLiteral("CADERNO")), f.linha(QStringLiteral("LAPIS"))}));
    const QString nome = nomeLongo(tamanho);
    const QString pdf = imprime(f.relatorio, f.banco, f.insere, {f.linha(QStringLiteral("CADERNO")), f.linha(nome)});
    const QList<Palavra> longo = palavras(pdf);
    for (const QString& fixo : f.fixos) {
      const QList<double> antes = alturas(curto, fixo), depois = alturas(longo, fixo);
      QVERIFY2(!antes.isEmpty() && !depois.isEmpty(), qPrintable(fixo));
      for (const double a : depois)
        QVERIFY2(qAbs(a - antes.first()) < 0.05,
                 qPrintable(QStringLiteral("%1: %2 (com nomes curtos %3)").arg(fixo).arg(a).arg(antes.first())));
    }
    QVERIFY(semBrancos(pdftotext(pdf, QStringLiteral("-raw"))).contains(semBrancos(nome)));
    QVERIFY(!pdftotext(pdf, QStringLiteral("-raw")).contains(QChar(0x2026)));
  }

  // A customer's name that the page has room for prints on one line on
  // every row, however long one product's name is: 45 rows stay on one
  // page, and 1,500 rows take the pages they take with short names.
  void umNomeQueCabeNaoQuebra_data() {
    QTest::addColumn<int>("linhas");
    QTest::newRow("45") << 45;
    QTest::newRow("1500") << 1500;
  }
  void umNomeQueCabeNaoQuebra() {
    QFETCH(int, linhas);
    const Folha f = folhas().at(3);
    QList<dao::Params> curtas, umaLonga;
    for (int i = 0; i < linhas; ++i) {
      curtas << f.linha(QStringLiteral("CANETA AZUL %1").arg(i));
      umaLonga << f.linha(i == 7 ? nomeLongo(85) : QStringLiteral("CANETA AZUL %1").arg(i));
    }
    const int semLonga = paginas(palavras(imprime(f.relatorio, f.banco, f.insere, curtas)));
    const QString pdf = imprime(f.relatorio, f.banco, f.insere, umaLonga);
    const int comLonga = paginas(palavras(pdf));
    QVERIFY2(comLonga <= semLonga + (linhas > 100 ? 1 : 0), qPrintable(QStringLiteral("%1 > %2").arg(comLonga).arg(semLonga)));
    if (linhas == 45) QCOMPARE(comLonga, 1);
    QCOMPARE(pdftotext(pdf, QStringLiteral("-layout")).count(QStringLiteral("MARIA JOSÉ")), linhas);
  }

  // A name without blanks too wide for its column is broken (at its
  // hyphens) at the table's size, over two lines, none of them empty;
  // nothing of it is cut.
  void nomeSemBrancosQuebraAntesDeEncolher() {
    const Folha f = folhas().at(0);
    const QString nome = QStringLiteral("PARAFUSO-SEXTAVADO-M12X1,75X80MM-ACO-INOX-A2-DIN93-CAIXA-COM-100-UNIDADES");
    const QString pdf = imprime(f.relatorio, f.banco, f.insere, {f.linha(QStringLiteral("CADERNO")), f.linha(nome)});
    const QList<Palavra> p = palavras(pdf);
    const double tamanho = alturas(p, QStringLiteral("CADERNO")).value(0);
    QList<Palavra> partes;  // the name's lines: nothing else on the paper is part of it
    for (const Palavra& w : p)
      if (w.texto.size() > 3 && nome.contains(w.texto)) partes << w;
    QStringList textos;
    for (const Palavra& w : partes) textos << w.texto;
    QCOMPARE(textos.join(QString()), nome);  // whole, in order, over lines of its own
    QVERIFY2(partes.size() == 2, qPrintable(textos.join(QLatin1Char('|'))));
    for (const Palavra& w : partes) {
      QVERIFY2(qAbs(w.altura - tamanho) < 0.05, qPrintable(w.texto));  // not shrunk
      QVERIFY(!w.texto.isEmpty());
    }
    QVERIFY(partes[0].texto.endsWith(QLatin1Char('-')));  // broken at a hyphen
    QVERIFY(!pdftotext(pdf, QStringLiteral("-raw")).contains(QChar(0x2026)));
  }
};

QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
