// The receipt's total, whatever the sale's amount: whole on screen and in
// the printed image of the window.
#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QtTest>

#include "LojaVendas.h"
#include "Ocr.h"
#include "platform/print/Backend.h"
#include "sales/FRecibo.h"

using namespace sales;
using namespace sales::test;

namespace {

// F5, answering Yes to the receipt question.
void concluiComRecibo(FVendas& f) {
  forms::ScriptedDialogs dialogs;
  dialogs.Answer(forms::vbYes, QStringLiteral("Deseja imprimir recibo?"));
  f.MConcluir->trigger();
}

// The label's text fits inside its border.
bool cabe(QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(); }

// In the printed image, the label's text stands whole inside its border:
// grey on both sides of the ink, and the ink as wide as the text.
QString inteiroNaImagem(const QImage& imagem, QLabel* l) {
  const QRect dentro = l->contentsRect().translated(l->mapTo(l->window(), QPoint(0, 0)));
  int primeira = -1, ultima = -1;
  for (int x = dentro.left(); x <= dentro.right(); ++x)
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
      if (qGray(imagem.pixel(x, y)) < 96) {
        if (primeira < 0) primeira = x;
        ultima = x;
        break;
      }
  const int largura = ultima - primeira + 1;
  if (primeira <= dentro.left() + 1 || ultima >= dentro.right() - 1 ||
      largura < l->fontMetrics().horizontalAdvance(l->text()) - 4)
    return QStringLiteral("tinta de %1 a %2 em %3..%4, texto de %5").arg(primeira).arg(ultima).arg(dentro.left())
        .arg(dentro.right()).arg(l->fontMetrics().horizontalAdvance(l->text()));
  return {};
}

// "Imprimir Tela", one copy: the image of each page printed.
QList<QImage> imprimeTelaPaginas(FRecibo& r) {
  print::ScopedRecording impressora;
  QTest::mouseClick(r.CImprimir, Qt::LeftButton);
  r.Combo1->setEditText(QStringLiteral("1"));
  QTest::mouseClick(r.CImprimir2, Qt::LeftButton);
  if (impressora.documents().size() != 1) return {};
  QList<QImage> paginas;
  for (const print::Page& pagina : impressora.pages()) {
    const QList<print::Item> figuras = pagina.ofKind(print::Item::Kind::Picture);
    if (figuras.size() != 1) return {};
    paginas.append(figuras.first().image.convertToFormat(QImage::Format_RGB32));
  }
  return paginas;
}
QImage imprimeTela(FRecibo& r) {
  const QList<QImage> paginas = imprimeTelaPaginas(r);
  return paginas.isEmpty() ? QImage() : paginas.first();
}

// The text tesseract finds in the strip of the printed pages between
// `esquerda` and `direita` (pixels of the window), page after page.
QString leNoPapel(const QList<QImage>& paginas, int esquerda, int direita, const char* psm = "6") {
  QString texto;
  for (const QImage& pagina : paginas)
    texto += Ocr(pagina.copy(esquerda, 0, direita - esquerda, pagina.height()), psm) + QLatin1Char('\n');
  return texto;
}

QString simples(const QString& t) { return Simples(t); }

}  // namespace

class TstFRecibo : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { forms::DestroyAll(); }

  // A sale in the millions at the counter: its receipt shows the total whole.
  void umaVendaDeMilhoes() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("TRATOR"), QStringLiteral("7891000000011"), M("1612375"), M("1000000"), M("3")}});
    FVendas& f = forms::Show<FVendas>();
    bipa(f, QStringLiteral("7891000000011"));
    concluiComRecibo(f);
    FRecibo& r = forms::Instance<FRecibo>();
    QVERIFY(r.isVisible());
    QCOMPARE(r.Label7->text(), QStringLiteral("TOTAL FINAL: R$ 1612375,00"));
    QVERIFY(cabe(r.Label7));
    const QImage imagem = imprimeTela(r);
    QVERIFY(!imagem.isNull());
    const QString falha = inteiroNaImagem(imagem, r.Label7);
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
  }

  // Any total, beside the discount banner or alone: whole on screen and on
  // paper, and the banner's text whole beside it.
  void qualquerTotal_data() {
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("desconto");
    QTest::newRow("cem") << "100,00" << "";
    QTest::newRow("milhões") << "1.612.375,00" << "";
    QTest::newRow("milhões com desconto") << "1.612.375,00" << " DESCONTO UTILIZADO: 105,7672%";
    QTest::newRow("o maior") << "922337203685477,58" << "";
    QTest::newRow("o maior com desconto") << "922337203685477,58" << " DESCONTO: R$ 922337203685477,58";
  }
  void qualquerTotal() {
    QFETCH(QString, total);
    QFETCH(QString, desconto);
    LojaVendas loja;
    for (int vez = 0; vez < 2; ++vez) {
      // What the counter writes into the receipt before showing it.
      FRecibo& r = forms::Get<FRecibo>();
      r.Label7->setText(QStringLiteral("TOTAL FINAL: R$ ") + total);
      r.Label8->setText(desconto);
      r.Label8->setVisible(!desconto.isEmpty());
      forms::Show<FRecibo>();
      QVERIFY(cabe(r.Label7));
      if (!desconto.isEmpty()) {
        QVERIFY(cabe(r.Label8));
        QVERIFY(r.Label8->geometry().right() <= r.Label7->geometry().left());
      }
      const QImage imagem = imprimeTela(r);
      QVERIFY(!imagem.isNull());
      const QString falha = inteiroNaImagem(imagem, r.Label7);
      QVERIFY2(falha.isEmpty(), qPrintable(falha));
      // The next sale's small total goes back to the label as designed.
      total = QStringLiteral("5,00");
      desconto.clear();
    }
    QCOMPARE(forms::Instance<FRecibo>().Label7->width(), 2415 / 15);
  }

  // Every instalment of a credit sale, 1 to 50, is on the paper, on the
  // pages it takes, with its amount and its due date; on the screen the
  // details box scrolls to each one. Read back from the printed image.
  void todasAsParcelasNoPapel_data() {
    QTest::addColumn<int>("parcelas");
    QTest::newRow("12") << 12;
    QTest::newRow("24") << 24;
    QTest::newRow("50") << 50;
  }
  void todasAsParcelasNoPapel() {
    QFETCH(int, parcelas);
    LojaVendas loja;
    FRecibo& r = forms::Get<FRecibo>();
    QString detalhes = QStringLiteral("Forma de Pagamento: CARNÊ\nVendedor: ANA\n");
    QStringList esperadas;
    const QDate primeira(2031, 1, 10);
    for (int i = 1; i <= parcelas; ++i) {
      const QString valor = QStringLiteral("%1,%2").arg(1000 + i).arg(i % 100, 2, 10, QLatin1Char('0'));
      const QString linha = QStringLiteral("Parcela: %1 - Valor: R$ %2 Venc.: %3")
                                .arg(i)
                                .arg(valor, primeira.addMonths(i - 1).toString(QStringLiteral("dd/MM/yyyy")));
      detalhes += linha + QLatin1Char('\n');
      esperadas << linha;
    }
    r.Text3->setPlainText(detalhes);
    r.LimpaItens();
    r.AcrescentaItem(QStringLiteral("CADERNO"), QStringLiteral("2"), QStringLiteral("10,00"), QStringLiteral("20,00"));
    forms::Show<FRecibo>();
    // On the screen: the box scrolls down to the last instalment.
    QVERIFY(r.Text3->verticalScrollBar()->maximum() > 0);
    const QList<QImage> paginas = imprimeTelaPaginas(r);
    QVERIFY(!paginas.isEmpty());
    if (parcelas == 12) QCOMPARE(paginas.size(), 1);
    if (parcelas == 50) QVERIFY(paginas.size() > 1);
    const QRect caixa(r.Text3->mapTo(&r, QPoint(0, 0)), r.Text3->size());
    const QString lido = simples(leNoPapel(paginas, caixa.left(), caixa.right()));
    // Each instalment wraps over two lines, which the reader joins with a line break.
    const QString corrido = simples(QString(lido).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    QStringList faltam;
    for (const QString& e : esperadas)
      if (!corrido.contains(e)) faltam << e;
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(QLatin1Char('\n')) + QStringLiteral("\n--- lido:\n") + lido));
    // The screen is as it was: the box keeps its size and its scroll bar.
    QCOMPARE(r.Text3->height(), 5535 / 15);
    QCOMPARE(r.Folha->height(), 9000 / 15);
  }

  // Amounts in the millions stand whole on their own item's line, beside
  // the right product; a name too long for its column is whole, wrapped,
  // and the amounts under it stay with their items. Read back from the
  // printed image.
  void cadaValorNaLinhaDoSeuItem() {
    LojaVendas loja;
    FRecibo& r = forms::Get<FRecibo>();
    const QString longo = QStringLiteral("PARAFUSO SEXTAVADO M12 ACO INOX DIN933 COM PORCA E ARRUELA PACOTE COM CEM UNIDADES");
    r.LimpaItens();
    r.AcrescentaItem(QStringLiteral("CADERNO"), QStringLiteral("9"), QStringLiteral("1234567,89"), QStringLiteral("11111111,01"));
    r.AcrescentaItem(longo, QStringLiteral("3"), QStringLiteral("4,25"), QStringLiteral("12,75"));
    r.AcrescentaItem(QStringLiteral("BORRACHA"), QStringLiteral("1"), QStringLiteral("12,50"), QStringLiteral("12,50"));
    r.AcrescentaItem(QStringLiteral("TRATOR"), QStringLiteral("1"), QStringLiteral("922337203685477,58"),
                     QStringLiteral("922337203685477,58"));
    forms::Show<FRecibo>();
    const QList<QImage> paginas = imprimeTelaPaginas(r);
    QCOMPARE(paginas.size(), 1);
    const int esquerda = r.TProduto->mapTo(&r, QPoint(0, 0)).x(), direita = r.TTotal->mapTo(&r, QPoint(r.TTotal->width(), 0)).x();
    QCOMPARE(direita, (5640 + 1215) / 15);
    // Read as columns of text, so a lone digit in its column is kept.
    const QString lido = simples(leNoPapel(paginas, esquerda, direita, "4"));
    const QStringList linhas = lido.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto linhaCom = [&linhas](const QString& inicio) {
      for (const QString& l : linhas)
        if (l.trimmed().startsWith(inicio)) return l.trimmed();
      return QString();
    };
    QCOMPARE(linhaCom(QStringLiteral("CADERNO")), QStringLiteral("CADERNO 9 1234567,89 11111111,01"));
    QCOMPARE(linhaCom(QStringLiteral("BORRACHA")), QStringLiteral("BORRACHA 1 12,50 12,50"));
    QCOMPARE(linhaCom(QStringLiteral("TRATOR")), QStringLiteral("TRATOR 1 922337203685477,58 922337203685477,58"));
    QVERIFY2(linhaCom(QStringLiteral("PARAFUSO")).endsWith(QStringLiteral(" 3 4,25 12,75")), qPrintable(lido));
    // every word of the long name, in order, over the lines it takes
    QString corrido = QString(lido).replace(QLatin1Char('\n'), QLatin1Char(' '));
    corrido.remove(QRegularExpression(QStringLiteral(" 3 4,25 12,75")));
    QVERIFY2(simples(corrido).contains(longo), qPrintable(lido));
  }

  // A receipt of many items with long names, over several pages: each item
  // stands whole on one page (its wrapped name is never split by a page
  // break), and every further page that goes on with the items starts with
  // the column headings. Read back from the printed pages.
  void cadaItemInteiroNumaPagina_data() {
    QTest::addColumn<int>("itens");
    QTest::newRow("30") << 30;
    QTest::newRow("45") << 45;
    QTest::newRow("70") << 70;
  }
  void cadaItemInteiroNumaPagina() {
    QFETCH(int, itens);
    LojaVendas loja;
    FRecibo& r = forms::Get<FRecibo>();
    r.LimpaItens();
    QStringList nomes;
    for (int i = 1; i <= itens; ++i) {
      nomes << QStringLiteral("ITEM %1 PARAFUSO SEXTAVADO ACO INOX COM PORCA E ARRUELA PACOTE FINAL %1").arg(i);
      r.AcrescentaItem(nomes.last(), QStringLiteral("2"), QStringLiteral("10,00"), QStringLiteral("20,00"));
    }
    forms::Show<FRecibo>();
    const QList<QImage> paginas = imprimeTelaPaginas(r);
    QVERIFY(paginas.size() > 1);
    const int esquerda = r.TProduto->mapTo(&r, QPoint(0, 0)).x(), direita = r.TTotal->mapTo(&r, QPoint(r.TTotal->width(), 0)).x();
    const int fimProduto = r.TProduto->mapTo(&r, QPoint(r.TProduto->width(), 0)).x();
    const int alturaTitulos = r.Label3->height() + 4;
    QStringList lidas, semTitulos;
    for (int p = 0; p < paginas.size(); ++p) {
      const QImage& pagina = paginas[p];
      const QString produtos = Ocr(pagina.copy(esquerda, 0, fimProduto - esquerda, pagina.height()));
      lidas << simples(QString(produtos).replace(QLatin1Char('\n'), QLatin1Char(' ')));
      if (p == 0 || !produtos.contains(QStringLiteral("ITEM"))) continue;
      const QString titulos = simples(Ocr(pagina.copy(esquerda, 0, direita - esquerda, alturaTitulos), "7"));
      for (const char* t : {"PRODUTO", "QTDE", "UNID. (R$)", "TOTAL (R$)"})
        if (!titulos.contains(QString::fromUtf8(t))) {
          semTitulos << QStringLiteral("página %1: %2").arg(p + 1).arg(titulos.trimmed());
          break;
        }
    }
    QStringList partidos;
    for (const QString& nome : nomes)
      if (std::none_of(lidas.begin(), lidas.end(), [&nome](const QString& l) { return l.contains(nome); })) partidos << nome;
    QVERIFY2(partidos.isEmpty(), qPrintable(partidos.join(QLatin1Char('\n')) + QStringLiteral("\n--- lido:\n") +
                                            lidas.join(QStringLiteral("\n---\n"))));
    QVERIFY2(semTitulos.isEmpty(), qPrintable(semTitulos.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TstFRecibo)
#include "tst_frecibo.moc"
