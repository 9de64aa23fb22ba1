#include <QtTest>

#include "barcode/PictureBox.h"
#include "barcode/tests/Leitor.h"
#include "platform/print/Code39.h"
#include "platform/print/Printer.h"

using barcode::PictureBox;

namespace {

// A text's symbol, drawn on a label box of the ready-made sheet's size.
QImage simbolo(const QString& texto, int alturaTwips = 735) {
  PictureBox box;
  box.setGeometry(0, 0, 4995 / 15, alturaTwips / 15);
  barcode::DesenhaCodBarras(texto, &box);
  return box.Image();
}

int modulos(const QString& padrao) {
  int n = 0;
  for (const QChar c : padrao) n += c == QLatin1Char('1') ? 2 : c == QLatin1Char('2') ? 3 : 1;
  return n;
}

bool tudoBranco(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

// Every character of the set, spread over codes of a label's length.
const QStringList TodosOsCaracteres = {QStringLiteral("0123456789"), QStringLiteral("ABCDEFGHIJ"),
                                       QStringLiteral("KLMNOPQRST"), QStringLiteral("UVWXYZ"),
                                       QStringLiteral("A-B.C D$E/F+G%H")};

}  // namespace

class TstCode39 : public QObject {
  Q_OBJECT
 private slots:
  void tabelaDoPadrao() {
    QCOMPARE(print::Code39Pattern(QLatin1Char('0')), QStringLiteral("11 221"));
    QCOMPARE(print::Code39Pattern(QLatin1Char('A')), QStringLiteral("211 12"));
    QCOMPARE(print::Code39Pattern(QLatin1Char('U')), QStringLiteral("2 1112"));
    QCOMPARE(print::Code39Pattern(QLatin1Char('$')), QStringLiteral("1 1 1 11"));
    QCOMPARE(print::Code39Pattern(QLatin1Char('*')), QStringLiteral("1 1221"));
    // Every character of the set: five bars, three of nine elements wide, 13 modules.
    for (const QChar c : TodosOsCaracteres.join(QString()) + QLatin1Char('*')) {
      const QString p = print::Code39Pattern(c);
      QCOMPARE(modulos(p), 13);
      QCOMPARE(p.count(QLatin1Char('1')) + p.count(QLatin1Char('2')), 5);
    }
  }

  void caracteresRecusados_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("recusados");
    QTest::newRow("the whole set") << TodosOsCaracteres.join(QString()) << QString();
    QTest::newRow("lower case is drawn in capitals") << "abc xyz" << QString();
    QTest::newRow("number and at signs") << "A#B@C" << "#@";
    QTest::newRow("punctuation") << "A!B,C\"D'E(F)G:H;?" << "!,\"'():;?";
    QTest::newRow("accented letters") << QStringLiteral("AÇÃOé") << QStringLiteral("ÇÃÉ");
    QTest::newRow("asterisk inside") << "12*34" << "*";
    QTest::newRow("each once") << "##" << "#";
  }
  void caracteresRecusados() {
    QFETCH(QString, texto);
    QFETCH(QString, recusados);
    QCOMPARE(print::Code39Refused(texto), recusados);
    if (!recusados.isEmpty()) {
      const QString msg = print::Code39RefusalMessage(recusados);
      for (const QChar c : recusados) QVERIFY2(msg.contains(c), qPrintable(msg));
    }
  }

  // The module is a fortieth of the height, rounded to the even neighbour;
  // the box then measures 13 modules a character, start and stop, plus two.
  void larguraDoSimbolo_data() {
    QTest::addColumn<double>("alturaPontos");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("larguraPontos");
    QTest::newRow("36.75 points, m 1") << 36.75 << "123456" << 106.0;
    QTest::newRow("42.75 points, m 1") << 42.75 << "123456" << 106.0;
    QTest::newRow("60 points, m 2 (1.5 to even)") << 60.0 << "123456" << 212.0;
    QTest::newRow("99.75 points, m 2") << 99.75 << "123456" << 212.0;
    QTest::newRow("180 points, m 4 (4.5 to even)") << 180.0 << "123456" << 424.0;
    QTest::newRow("blanks only") << 36.75 << "   " << 67.0;
  }
  void larguraDoSimbolo() {
    QFETCH(double, alturaPontos);
    QFETCH(QString, texto);
    QFETCH(double, larguraPontos);
    PictureBox box;
    box.setGeometry(0, 0, 333, qRound(alturaPontos / 0.75));
    QCOMPARE(box.DrawingArea().height(), alturaPontos);
    QVERIFY(barcode::DesenhaCodBarras(texto, &box));
    QCOMPARE(box.Image().width(), qRound(larguraPontos * PictureBox::DotsPerPoint));
    QCOMPARE(box.DrawingArea().width(), std::ceil(larguraPontos / 0.75) * 0.75);
    // The first module is a space, the second a bar.
    QCOMPARE(box.Image().pixel(1, 2), qRgb(255, 255, 255));
    const int m = int(std::nearbyint(alturaPontos / 40)) * PictureBox::DotsPerPoint;
    QCOMPARE(box.Image().pixel(m + 1, 2), qRgb(0, 0, 0));
  }

  void textoVazioSoLimpa() {
    PictureBox box;
    box.setGeometry(0, 0, 333, 49);
    QVERIFY(barcode::DesenhaCodBarras(QStringLiteral("123456"), &box));
    const int largura = box.width();
    QVERIFY(barcode::DesenhaCodBarras(QString(), &box));
    QCOMPARE(box.width(), largura);
    QVERIFY(tudoBranco(box.Image()));
  }

  // A code with a character the symbol can't carry draws nothing at all:
  // skipping the character would print a label that reads as another code.
  void codigoRecusadoNaoDesenha() {
    PictureBox box;
    box.setGeometry(0, 0, 333, 49);
    QVERIFY(barcode::DesenhaCodBarras(QStringLiteral("123456"), &box));
    const int largura = box.width();
    QVERIFY(!barcode::DesenhaCodBarras(QStringLiteral("12#456"), &box));
    QCOMPARE(box.width(), largura);
    QVERIFY(tudoBranco(box.Image()));
  }

  void leitorLeOSimbolo_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("lido");
    for (const QString& c : TodosOsCaracteres) QTest::newRow(qPrintable(c)) << c << c;
    QTest::newRow("lower case") << "abc-12" << "ABC-12";
    QTest::newRow("sample code") << "036912151821242730" << "036912151821242730";
    QTest::newRow("with the closing period") << "7891234567895." << "7891234567895.";
  }
  void leitorLeOSimbolo() {
    QFETCH(QString, texto);
    QFETCH(QString, lido);
    QCOMPARE(leitor::Decodifica(simbolo(texto)), QStringList{lido});
  }

  // Text set in the barcode face prints as the symbol of the code between
  // its asterisks, as high as the font's size.
  void faceDeCodigoNaImpressora() {
    print::ScopedRecording rec;
    auto& p = print::DefaultPrinter();
    p.SetFontName(print::Code39FontName());
    p.SetFontSize(32);
    const QString texto = QStringLiteral(" *ABC-12.*");
    const double largura = p.TextWidth(texto);
    QCOMPARE(largura, print::Code39Modules(7) * 32 * 20 / 40.0);  // modules of 0.8 point
    QCOMPARE(p.TextHeight(texto), 640.0);
    p.SetCurrentX(100);
    p.SetCurrentY(200);
    p.Print(texto);
    p.EndDoc();
    QCOMPARE(rec.texts(), QStringList{texto});
    QCOMPARE(rec.pages().at(0).items.at(0).rect, QRectF(100, 200, largura, 640));

    // Rendered at a printer's resolution, it reads as the code.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("face.pdf"));
    print::PdfBackend::WriteFile(rec.documents().at(0), pdf);
    const QList<QImage> paginas = leitor::Paginas(pdf, 300);
    QCOMPARE(paginas.size(), 1);
    QCOMPARE(leitor::Decodifica(paginas.at(0).copy(leitor::NaPagina(QRectF(100, 200, largura, 640), 300))),
             QStringList{QStringLiteral("ABC-12.")});
  }
};

QTEST_MAIN(TstCode39)
#include "tst_code39.moc"
