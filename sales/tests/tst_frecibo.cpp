// The receipt's total, whatever the sale's amount: whole on screen and in
// the printed image of the window.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "LojaVendas.h"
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

// "Imprimir Tela", one copy: the image printed.
QImage imprimeTela(FRecibo& r) {
  print::ScopedRecording impressora;
  QTest::mouseClick(r.CImprimir, Qt::LeftButton);
  r.Combo1->setEditText(QStringLiteral("1"));
  QTest::mouseClick(r.CImprimir2, Qt::LeftButton);
  if (impressora.documents().size() != 1) return {};
  const QList<print::Item> figuras = impressora.pages().first().ofKind(print::Item::Kind::Picture);
  return figuras.isEmpty() ? QImage() : figuras.first().image.convertToFormat(QImage::Format_RGB32);
}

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
};

QTEST_MAIN(TstFRecibo)
#include "tst_frecibo.moc"
