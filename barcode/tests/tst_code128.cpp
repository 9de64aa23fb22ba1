/*
 * Tests the Code 128 drawer. It checks the pattern table, the order and codes of refusals and
 * their error texts, character values and the check value, and the exact bar and space runs drawn
 * on a grey canvas. It also checks caption placement, alignment and centring, and the rotated
 * case, and reads symbols back with zbarimg, both from images and from the recorded printer
 * output. registro builds the baseline record that every test changes; corridas and larguras turn
 * a drawn row and an expected symbol into comparable width lists. Each test ends its ImageDC, by
 * closing its scope or calling End, before it reads pixels.
 */
#include <QtTest>
#include <functional>

#include "barcode/DeviceContext.h"
#include "barcode/Code128.h"
#include "barcode/tests/Leitor.h"
#include "platform/print/Printer.h"

using namespace barcode;

namespace {

// The record the label window fills, with no caption.
BarCodeParams registro(const QString& text = QStringLiteral("A")) {
  // Every field set here passes the drawer's checks, as the "valid" row returning 0 shows; each
  // refusal row changes only one or two fields from this record.
  BarCodeParams p;
  p.Text = text;
  p.FontName = QStringLiteral("Courier New");
  p.Symbology = 16;
  p.CaptionAlignment = 1;
  p.CaptionPosition = 1;
  p.FontSize = 10;
  p.FontStyle = 1;
  p.BarHeight = 40;
  p.Left = 20;
  p.Top = 1;
  p.BarWidth = 2;
  p.CaptionGap = 4;
  p.Reserved3 = p.Reserved4 = 1;
  // Black bars, white background and blue caption let tests tell ink apart by exact colour or by a
  // blue-over-red test.
  p.BarColor = Rgb(0, 0, 0);
  p.BackColor = Rgb(255, 255, 255);
  p.CaptionColor = Rgb(0, 0, 255);
  p.CheckSymbol = 1;
  return p;
}

QImage tela(int w = 900, int h = 120) {
  QImage img(w, h, QImage::Format_RGB32);
  // The drawer paints white, so any pixel left at this grey was never touched.
  img.fill(qRgb(200, 200, 200));  // grey: the background rectangle shows on it
  return img;
}

// Widths of the alternating black and non-black runs of a row from x, in
// pixels, starting with a black run.
QList<int> corridas(const QImage& img, int y, int from, int to) {
  // The count starts with black, so a row whose first pixel is not pure black gives a first run of
  // 0; for example black, black, white, black gives {2, 1, 1}. Anti-aliased greys count as
  // non-black.
  QList<int> runs;
  bool preto = true;
  int n = 0;
  for (int x = from; x < to; ++x) {
    const bool p = img.pixel(x, y) == qRgb(0, 0, 0);
    if (p == preto) {
      ++n;
    } else {
      runs << n;
      n = 1;
      preto = p;
    }
  }
  runs << n;
  return runs;
}

// Each pattern digit times the module gives pixels: with module 2, a '3' becomes 6. Joining all
// values' patterns gives bar, space, bar... starting with a bar, which matches corridas.
QList<int> larguras(const QList<int>& symbol, int modulo) {
  QList<int> w;
  for (int v : symbol)
    for (const char* p = Code128Pattern(v); *p; ++p) w << (*p - '0') * modulo;
  return w;
}

using Muda = std::function<void(BarCodeParams&)>;

}  // namespace

// Needed so QTest data columns can carry the std::function.
Q_DECLARE_METATYPE(Muda)

class TstCode128 : public QObject {
  Q_OBJECT

 private slots:
  void tabelaDoPadrao() {
    // Every character takes 11 modules, Stop 13; bars and spaces 1 to 4.
    for (int v = 0; v <= 106; ++v) {
      int soma = 0;
      for (const char* p = Code128Pattern(v); *p; ++p) {
        QVERIFY(*p >= '1' && *p <= '4');
        soma += *p - '0';
      }
      QCOMPARE(soma, v == 106 ? 13 : 11);
    }
  }

  // Pairs of changes show which check wins: width before height, alignment before font, font
  // before symbology, and symbology before position. An illegal character is reported even when
  // the width is also 0.
  void recusas_data() {
    QTest::addColumn<Muda>("muda");
    QTest::addColumn<int>("esperado");
    QTest::newRow("valid") << Muda([](BarCodeParams&) {}) << 0;
    QTest::newRow("width 0") << Muda([](BarCodeParams& p) { p.BarWidth = 0; }) << 54541;
    QTest::newRow("width and height 0") << Muda([](BarCodeParams& p) { p.BarWidth = 0; p.BarHeight = 0; }) << 54541;
    QTest::newRow("height -1") << Muda([](BarCodeParams& p) { p.BarHeight = -1; }) << 54542;
    QTest::newRow("alignment 0 and font size 0")
        << Muda([](BarCodeParams& p) { p.CaptionAlignment = 0; p.FontSize = 0; }) << 54546;
    QTest::newRow("alignment 5") << Muda([](BarCodeParams& p) { p.CaptionAlignment = 5; }) << 54546;
    QTest::newRow("font size 0") << Muda([](BarCodeParams& p) { p.FontSize = 0; }) << 54544;
    QTest::newRow("no font name") << Muda([](BarCodeParams& p) { p.FontName.clear(); }) << 54544;
    QTest::newRow("style 16") << Muda([](BarCodeParams& p) { p.FontStyle = 16; }) << 54544;
    QTest::newRow("style -1") << Muda([](BarCodeParams& p) { p.FontStyle = -1; }) << 54544;
    QTest::newRow("rotation 4") << Muda([](BarCodeParams& p) { p.Rotation = 4; }) << 54544;
    QTest::newRow("font before symbology")
        << Muda([](BarCodeParams& p) { p.Rotation = -1; p.Symbology = 15; }) << 54544;
    QTest::newRow("symbology 15 and position 3")
        << Muda([](BarCodeParams& p) { p.Symbology = 15; p.CaptionPosition = 3; }) << 54543;
    QTest::newRow("position 3") << Muda([](BarCodeParams& p) { p.CaptionPosition = 3; }) << 54547;
    QTest::newRow("empty text, width 0") << Muda([](BarCodeParams& p) { p.Text.clear(); p.BarWidth = 0; }) << 54541;
    QTest::newRow("empty text") << Muda([](BarCodeParams& p) { p.Text.clear(); }) << 0;
    QTest::newRow("character overrides width")
        << Muda([](BarCodeParams& p) { p.BarWidth = 0; p.Text = QStringLiteral("AB") + QChar(233); }) << 54548;
    QTest::newRow("code 31") << Muda([](BarCodeParams& p) { p.Text = QString(QChar(31)); }) << 54548;
    QTest::newRow("code 128 (euro)") << Muda([](BarCodeParams& p) { p.Text = QStringLiteral("1\u20AC"); }) << 54548;
    QTest::newRow("functions and DEL accepted") << Muda([](BarCodeParams& p) {
      p.Text = QString(QChar(16)) + QChar(127) + QChar(178) + QChar(179) + QChar(185) + QChar(188);
    }) << 0;
  }

  // Each refusal in its order; a refusal draws nothing and keeps the record.
  void recusas() {
    QFETCH(Muda, muda);
    QFETCH(int, esperado);
    BarCodeParams p = registro();
    // Odd sizes make any write to OutWidth or OutHeight on refusal show up in the comparison with
    // antes.
    p.OutWidth = 7;
    p.OutHeight = 9;
    muda(p);
    const BarCodeParams antes = p;
    QImage img = tela();
    const QImage limpa = img;
    qint32 r;
    {
      ImageDC dc(img);
      r = DrawBarCode128(p, dc);
    }
    QCOMPARE(r, esperado);
    // Empty text returns 0 but, like a refusal, paints nothing and keeps the record.
    if (r != 0 || p.Text.isEmpty()) {
      QCOMPARE(p, antes);
      QVERIFY(img == limpa);
    } else {
      QVERIFY(img != limpa);
    }
  }

  void textosDosErros() {
    QCOMPARE(BarCodeErrorText(54540), QStringLiteral("Error(54540):Invalid Device Context specified."));
    QCOMPARE(BarCodeErrorText(54541), QStringLiteral("Error(54541):Invalid Width specified."));
    QCOMPARE(BarCodeErrorText(54542), QStringLiteral("Error(54542):Invalid Height specified."));
    QCOMPARE(BarCodeErrorText(54543), QStringLiteral("Error(54543):Unknown Symbology encountered."));
    QCOMPARE(BarCodeErrorText(54544), QStringLiteral("Error(54544):An Error occured while creating Font."));
    QCOMPARE(BarCodeErrorText(54545), QStringLiteral("Error(54545):Out Of Memory."));
    QCOMPARE(BarCodeErrorText(54546), QStringLiteral("Error(54546):Invalid Caption alignment specified"));
    QCOMPARE(BarCodeErrorText(54547), QStringLiteral("Error(54547):Invalid Caption display position specified."));
    QCOMPARE(BarCodeErrorText(54548), QStringLiteral("Error(54548):Illegal character for this symbology specified."));
    // Only 54540 to 54548 have texts; 0 and both neighbours give an empty string.
    QCOMPARE(BarCodeErrorText(0), QString());
    QCOMPARE(BarCodeErrorText(54549), QString());
    QCOMPARE(BarCodeErrorText(54539), QString());
  }

  void valoresDosCaracteres() {
    // Start B is 104, 'A' is 65 - 32 = 33, the check is (104 + 33) % 103 = 34 and Stop is 106. For
    // "AB" the check is (104 + 33*1 + 34*2) % 103 = 205 % 103 = 102.
    QCOMPARE(Code128Symbol(QStringLiteral("A"), true), QList<int>({104, 33, 34, 106}));
    QCOMPARE(Code128Symbol(QStringLiteral("A"), false), QList<int>({104, 33, 106}));
    QCOMPARE(Code128Check(QStringLiteral("AB")), 102);
    QCOMPARE(Code128Value(QChar(96)), 64);
    // Set B values by the standard: DEL is 95; the codes 179, 178, 16, 188 and 185 stand for FNC3,
    // FNC2, SHIFT, FNC4 and FNC1.
    QCOMPARE(Code128Value(QChar(127)), 95);
    QCOMPARE(Code128Value(QChar(179)), 96);
    QCOMPARE(Code128Value(QChar(178)), 97);
    QCOMPARE(Code128Value(QChar(16)), 98);
    QCOMPARE(Code128Value(QChar(188)), 100);
    QCOMPARE(Code128Value(QChar(185)), 102);
    // SHIFT is one character, weighted by its place; it changes nothing after it.
    const QString comShift = QStringLiteral("A") + QChar(16) + QStringLiteral("a");
    // 'a' keeps its set B value 65 after SHIFT; the check is (104 + 33 + 196 + 195) % 103 = 528 %
    // 103 = 13.
    QCOMPARE(Code128Symbol(comShift, true),
             QList<int>({104, 33, 98, 65, (104 + 33 + 2 * 98 + 3 * 65) % 103, 106}));
  }

  void exemploA_data() {
    QTest::addColumn<int>("check");
    QTest::addColumn<int>("largura");
    // With check: start, A, check (11 modules each) and Stop (13) give 46 modules, 92 pixels at
    // module 2; without check 35 modules give 70.
    QTest::newRow("with check") << 1 << 92;
    QTest::newRow("without check") << 0 << 70;
  }

  // "A", module 2, 40 high from (20, 1): bars and spaces of the standard,
  // from x = 20; the record gets the covered size back.
  void exemploA() {
    QFETCH(int, check);
    QFETCH(int, largura);
    BarCodeParams p = registro();
    p.CheckSymbol = check;
    QImage img = tela();
    {
      ImageDC dc(img);
      const QImage antes = img;
      // Measuring on the same DC must leave the image untouched; scannerLe relies on this to size
      // its canvas.
      const BarCodeSize m = MeasureBarCode128(p, dc);
      QCOMPARE(m.Width, largura);
      QCOMPARE(m.Height, 40);
      QVERIFY(img == antes);  // measuring paints nothing
      QCOMPARE(DrawBarCode128(p, dc), 0);
    }
    QCOMPARE(p.OutWidth, largura);
    QCOMPARE(p.OutHeight, 41);
    const QList<int> symbol = Code128Symbol(QStringLiteral("A"), check == 1);
    // Row 20 from Left must match the standard's widths exactly, the last run being Stop's final
    // bar.
    QCOMPARE(corridas(img, 20, 20, 20 + largura), larguras(symbol, 2));
    QCOMPARE(img.pixel(19, 20), qRgb(200, 200, 200));  // nothing left of Left
    QCOMPARE(img.pixel(20, 0), qRgb(200, 200, 200));   // nothing above Top
    QCOMPARE(img.pixel(20, 1), qRgb(0, 0, 0));         // Start B's first bar from Top
    QCOMPARE(img.pixel(20, 40), qRgb(0, 0, 0));
    QCOMPARE(img.pixel(20, 41), qRgb(200, 200, 200));  // 40 rows of bars
    // The white background reaches one column past the last bar, and no further.
    QCOMPARE(img.pixel(20 + largura, 20), qRgb(255, 255, 255));  // background one past the end
    QCOMPARE(img.pixel(21 + largura, 20), qRgb(200, 200, 200));
  }

  void moduloUm() {
    BarCodeParams p = registro(QStringLiteral("Zz9"));
    p.BarWidth = 1;
    QImage img = tela();
    {
      ImageDC dc(img);
      QCOMPARE(DrawBarCode128(p, dc), 0);
    }
    // Start and three characters take 11 modules each; 24 is the check (11) plus Stop (13); at
    // module 1 that gives 68.
    QCOMPARE(p.OutWidth, 11 * 4 + 24);
    QCOMPARE(corridas(img, 10, 20, 20 + p.OutWidth), larguras(Code128Symbol(p.Text, true), 1));
  }

  // Long symbols measure and check beyond what 16-bit counters hold.
  void textoLongo() {
    QString texto;
    // Because 7 and 96 share no factor, the text cycles through codes 32 to 127, DEL included;
    // DEL's value 95 equals 127 - 32, so the plain sum formula holds.
    for (int i = 0; i < 5000; ++i) texto += QChar(32 + (i * 7) % 96);
    qint64 soma = 104;
    for (int i = 0; i < texto.size(); ++i) soma += qint64(i + 1) * (texto[i].unicode() - 32);
    QCOMPARE(Code128Check(texto), int(soma % 103));
    BarCodeParams p = registro(texto);
    QImage img = tela(10, 10);
    ImageDC dc(img);
    // 5001 values plus check and Stop give 110070 pixels, beyond 65535.
    QCOMPARE(MeasureBarCode128(p, dc).Width, 2 * (11 * 5001 + 24));
  }

  void legendaAbaixoEAcima() {
    for (int posicao : {1, 2}) {
      BarCodeParams p = registro(QStringLiteral("036912151821242730"));
      p.Caption = p.Text;
      p.CaptionPosition = posicao;
      QImage img = tela(1000, 200);
      TextMetric tm;
      QSize ext;
      {
        ImageDC dc(img);
        QCOMPARE(DrawBarCode128(p, dc), 0);
        LogFont f;
        f.faceName = p.FontName;
        // Rebuilds the caption font to measure it: 10 points at 96 dots per inch, rounded by
        // adding half of 72 ((960 + 36) / 72 = 13), at weight 700.
        f.height = -((10 * 96 + 36) / 72);
        f.weight = 700;
        dc.SelectFont(f);
        tm = dc.Metrics();
        ext = dc.TextExtent(p.Caption);
      }
      const int mw = 2 * (11 * 19 + 24);
      QVERIFY(ext.width() < mw);
      QCOMPARE(p.OutWidth, mw);
      if (posicao == 1) {
        // The caption below adds the gap and the font's full height plus 2; the caption above uses
        // the caption's extent height instead, and pushes the bars down.
        QCOMPARE(p.OutHeight, 40 + 4 + tm.height + 2);
        QCOMPARE(img.pixel(20, 1), qRgb(0, 0, 0));  // bars from Top
      } else {
        QCOMPARE(p.OutHeight, 40 + 4 + ext.height() + 2);
        // Top 1, then the caption, the 4-pixel gap and one more row.
        const int y = 1 + ext.height() + 4 + 1;  // bars below the caption
        QCOMPARE(img.pixel(20, y - 1), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(20, y), qRgb(0, 0, 0));
        QCOMPARE(img.pixel(20, y + 39), qRgb(0, 0, 0));
      }
      // The caption is drawn in its colour, left-aligned from Left.
      bool azul = false;
      for (int y = 0; y < img.height() && !azul; ++y)
        for (int x = 20; x < 24 && !azul; ++x) azul = qBlue(img.pixel(x, y)) > 150 && qRed(img.pixel(x, y)) < 100;
      QVERIFY(azul);
    }
  }

  // A caption wider than the symbol widens the background to the caption
  // plus twice the internal leading and centres the bars, a half to even.
  void legendaLarga() {
    QImage img = tela(1600, 200);
    ImageDC dc(img);
    for (int n = 1; n < 60; ++n) {
      BarCodeParams p = registro(QStringLiteral("1"));
      p.CheckSymbol = 0;
      p.BarWidth = 1;
      p.Caption = QString(n, QLatin1Char('W'));
      LogFont f;
      f.faceName = p.FontName;
      f.height = -((10 * 96 + 36) / 72);
      f.weight = 700;
      const LogFont antes = dc.SelectFont(f);
      const int cx = dc.TextExtent(p.Caption).width();
      const int il = dc.Metrics().internalLeading;
      // Restores the previous font so each width's measurement starts from the same DC state.
      dc.SelectFont(antes);
      // "1" without check at module 1 is start, 1 and Stop: 11 + 24 = 35.
      const int mw = 11 + 24;
      const int dif = cx + 2 * il - mw;
      // Only an odd difference leaves a half pixel to round; nearbyint's default mode sends 23.5
      // (left 20, dif 7) and 24.5 (left 21) both to 24.
      if (cx <= mw || dif % 2 == 0) continue;
      for (int left : {20, 21}) {
        p.Left = left;
        QImage desenho = tela(1600, 200);
        ImageDC d2(desenho);
        QCOMPARE(DrawBarCode128(p, d2), 0);
        d2.End();
        QCOMPARE(p.OutWidth, cx + 2 * il);
        const int x0 = int(std::nearbyint(dif / 2.0 + left));
        QCOMPARE(x0 % 2, 0);  // the half went to the even neighbour
        QCOMPARE(desenho.pixel(x0, 20), qRgb(0, 0, 0));
        QCOMPARE(desenho.pixel(x0 - 1, 20), qRgb(255, 255, 255));
      }
      // One caption with an odd difference is enough.
      return;
    }
    QFAIL("no caption gave an odd difference");
  }

  // Where the caption's ink falls in its box for each alignment: left from
  // Left, right up to the symbol's end, centred between, and a justified
  // caption spread wider than a plain one, all in the caption colour.
  void alinhamentos() {
    // A yellow background lets tinta treat anything not yellow, not grey and not leaning yellow as
    // caption ink; it scans from the row after bars and gap (1 + 40 + 4).
    auto tinta = [](int alinhamento, int& primeira, int& ultima) {
      BarCodeParams p = registro(QStringLiteral("0123456789"));
      p.Caption = QStringLiteral("1234");
      p.CaptionAlignment = alinhamento;
      p.BackColor = Rgb(255, 255, 0);
      QImage img = tela(600, 120);
      {
        ImageDC dc(img);
        if (DrawBarCode128(p, dc) != 0) return false;
      }
      primeira = img.width();
      ultima = -1;
      for (int y = 1 + 40 + 4; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
          const QRgb c = img.pixel(x, y);
          if (c == qRgb(255, 255, 0) || c == qRgb(200, 200, 200)) continue;
          // Only the caption colour, blended over the background, is there.
          if (qRed(c) > qBlue(c) + 10 && qGreen(c) > qBlue(c) + 10 && qBlue(c) > 0) continue;
          primeira = qMin(primeira, x);
          ultima = qMax(ultima, x);
        }
      return ultima >= 0;
    };
    // Ten characters plus start make 11 values; with check and Stop that is 290 pixels at module
    // 2, ending at 310.
    const int fim = 20 + 2 * (11 * 11 + 24);
    int e1, d1, e2, d2, e3, d3, e4, d4;
    QVERIFY(tinta(1, e1, d1));
    QVERIFY(tinta(2, e2, d2));
    QVERIFY(tinta(3, e3, d3));
    QVERIFY(tinta(4, e4, d4));
    // Left starts within 6 pixels of Left; right ends within 8 of the end; centred margins differ
    // by at most 3; justified spans over twice the left span.
    QVERIFY(e1 >= 20 && e1 < 26);
    QVERIFY(d3 < fim && d3 > fim - 8);
    QVERIFY(qAbs((e2 - 20) - (fim - 1 - d2)) <= 3);
    QVERIFY(d4 - e4 > 2 * (d1 - e1));
  }

  // With Rotation 2 only white background is painted, and OutWidth and OutHeight keep their
  // values.
  void giradoSoPintaOFundo() {
    BarCodeParams p = registro();
    p.Rotation = 2;
    p.Caption = QStringLiteral("ABC");  // gives the background its size
    p.OutWidth = 5;
    p.OutHeight = 6;
    QImage img = tela();
    {
      ImageDC dc(img);
      QCOMPARE(DrawBarCode128(p, dc), 0);
    }
    QCOMPARE(p.OutWidth, 5);
    QCOMPARE(p.OutHeight, 6);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        QVERIFY(img.pixel(x, y) == qRgb(255, 255, 255) || img.pixel(x, y) == qRgb(200, 200, 200));
    QCOMPARE(img.pixel(20, 10), qRgb(255, 255, 255));
  }

  // A scanner reads every symbol back as its text: digit runs, capitals,
  // small letters and punctuation, alone and mixed (what other encoders
  // would put in code sets C, A and B and switch between), all in set B.
  void scannerLe_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modulo");
    QTest::newRow("sample code") << QStringLiteral("036912151821242730") << 2;
    QTest::newRow("two digits") << QStringLiteral("00") << 2;
    QTest::newRow("odd digit run") << QStringLiteral("1234567") << 1;
    QTest::newRow("capitals") << QStringLiteral("BALCORA") << 2;
    QTest::newRow("small letters") << QStringLiteral("etiqueta") << 2;
    QTest::newRow("digits then letters") << QStringLiteral("123456ABC") << 2;
    QTest::newRow("letters then digits") << QStringLiteral("abc123456") << 2;
    QTest::newRow("alternating") << QStringLiteral("A1b2C3d4") << 2;
    QTest::newRow("digits inside") << QStringLiteral("X12345678y") << 3;
    QTest::newRow("punctuation") << QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~") << 2;
    QTest::newRow("blank") << QStringLiteral("PROD 0042") << 2;
    QTest::newRow("one character") << QStringLiteral("A") << 2;
  }

  void scannerLe() {
    QFETCH(QString, texto);
    QFETCH(int, modulo);
    BarCodeParams p = registro(texto);
    p.BarWidth = modulo;
    p.BarHeight = 60;
    p.Caption = texto;
    QImage medida = tela(1, 1);
    ImageDC medidor(medida);
    // A 1 by 1 canvas is enough to measure, since measuring paints nothing; 40 extra pixels leave
    // room at the side.
    QImage img(40 + MeasureBarCode128(p, medidor).Width, 110, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      ImageDC dc(img);
      QCOMPARE(DrawBarCode128(p, dc), 0);
    }
    QCOMPARE(leitor::Decodifica(img, "code128"), QStringList{texto});
  }

  // The same drawing on our printer: at 600 dots to the inch, read back.
  void naImpressora() {
    // The recording captures printed pages; the DC's rectangle is in twips, starting half an inch
    // in, 3 by 1 inch.
    print::ScopedRecording gravacao;
    BarCodeParams p = registro(QStringLiteral("Lj-2024/abc"));
    p.BarWidth = 4;
    p.BarHeight = 300;
    p.Caption = p.Text;
    p.Left = 0;
    p.Top = 0;
    {
      PrinterDC dc(print::DefaultPrinter(), QRectF(720, 720, 1440 * 3, 1440));
      QCOMPARE(dc.LogPixelsY(), 600);
      QCOMPARE(DrawBarCode128(p, dc), 0);
    }
    // Eleven characters plus start make 12 values, plus 24 for check and Stop, at module 4: 624.
    QCOMPARE(p.OutWidth, 4 * (11 * 12 + 24));
    print::DefaultPrinter().EndDoc();
    QCOMPARE(gravacao.pages().size(), 1);
    const print::Item item = gravacao.pages().first().items.first();
    QCOMPARE(item.rect, QRectF(720, 720, 1440 * 3, 1440));
    QCOMPARE(leitor::Decodifica(item.image, "code128"), QStringList{p.Text});
  }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstCode128)
#include "tst_code128.moc"
