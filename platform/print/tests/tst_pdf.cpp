// What a report's PDF holds: page streams any reader inflates, drawn the
// same whichever way the renderer takes.
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <zlib.h>

#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"

using print::Align;
using print::ReportColumn;

class TstPdf : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // A stock-style report: codes, names with accents, money and a total.
  static print::RenderedReport report(int rows) {
    print::RenderedReport r;
    r.title = QStringLiteral("Relatório de Estoque");
    r.columns = {ReportColumn{"Código", "C", Align::Right}, ReportColumn{.caption = "Produto", .field = "P", .wraps = true},
                 ReportColumn{"Valor", "V", Align::Right, print::Format::Money, true}};
    for (const ReportColumn& c : r.columns) r.captions << c.caption;
    for (int i = 1; i <= rows; ++i)
      r.rows << QStringList{QString::number(i), QStringLiteral("AÇÚCAR CRISTAL Nº %1").arg(i),
                            QStringLiteral("R$ %1,99").arg(i % 300)};
    r.totals = {QStringLiteral("Total"), QString(), QStringLiteral("R$ 1.234,56")};
    return r;
  }

  // Every stream of the file, as stored (still deflated).
  static QList<QByteArray> streams(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray pdf = f.readAll();
    QList<QByteArray> out;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
      at += 7;
      const qsizetype end = pdf.indexOf("endstream", at);
      if (end < 0) break;
      out << pdf.mid(at, end - at);
      at = end + 9;
    }
    return out;
  }

  static QByteArray inflated(const QByteArray& deflated) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    QByteArray out;
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.constData()));
    z.avail_in = uInt(deflated.size());
    int r = Z_OK;
    while (r == Z_OK) {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      r = inflate(&z, Z_NO_FLUSH);
      out.append(buf, qsizetype(sizeof buf - z.avail_out));
    }
    inflateEnd(&z);
    return r == Z_STREAM_END ? out : QByteArray();
  }

  // The inflated page contents of a PDF file, in order.
  static QList<QByteArray> pageContents(const QString& path) {
    QList<QByteArray> out;
    for (const QByteArray& s : streams(path)) {
      if (s.size() < 2 || uchar(s.at(0)) != 0x78) continue;
      const QByteArray content = inflated(s);
      if (content.contains(" Tj\n")) out << content;
    }
    return out;
  }

  static QString pdfText(const QString& path) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) qFatal("pdftotext is missing: install poppler-utils (tools/deps.sh)");
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // Each glyph a page's content writes: its font and size, where it goes
  // (the text moves summed from the start of its text object) and which.
  struct Glyph {
    QByteArray font, id;
    double x = 0, y = 0;
  };
  static QList<Glyph> glyphsOf(const QByteArray& content) {
    QList<Glyph> out;
    QByteArray font;
    double x = 0, y = 0;
    for (const QByteArray& line : content.split('\n')) {
      const QList<QByteArray> t = line.simplified().split(' ');
      if (t.value(0) == "BT") {
        x = y = 0;
      } else if (t.size() >= 3 && t[2] == "Tf") {
        font = t[0] + ' ' + t[1];
      } else if (t.size() == 5 && t[2] == "Td" && t[4] == "Tj") {
        x += t[0].toDouble();
        y += t[1].toDouble();
        out << Glyph{font, t[3], x, y};
      }
    }
    return out;
  }

  // The same pages with nothing shaped ahead: each text goes to drawText().
  static print::Document unshaped(const print::Document& doc) {
    print::Document out = doc.whole();
    for (print::Page& page : out.pages)
      for (print::Item& item : page.items) item.shaped.reset();
    return out;
  }

  // zlib's header names the level class a stream was packed at: 1 for
  // levels 2 to 5, 2 for the default level 6.
  static int levelClass(const QByteArray& zlibStream) { return (uchar(zlibStream.at(1)) >> 6) & 3; }

 private slots:
  void pageStreamsInflateAndArePackedFaster() {
    const QString path = dir_.filePath(QStringLiteral("estoque.pdf"));
    const print::Document doc = print::ReportRunner::Paginate(report(200), print::PrintableTwips(print::DefaultPageLayout()));
    QCOMPARE(doc.pageCount(), 3);
    print::PdfBackend::WriteFile(doc, path);
    int pages = 0;
    for (const QByteArray& s : streams(path)) {
      if (s.size() < 2 || uchar(s.at(0)) != 0x78) continue;  // not deflated (small ones are left plain)
      QCOMPARE(levelClass(s), 1);
      const QByteArray content = inflated(s);
      QVERIFY(!content.isEmpty());
      if (content.contains(" Tj\n")) ++pages;
    }
    QCOMPARE(pages, 3);
  }

  void compressionOutsideTheDrawingKeepsItsLevel() {
    const QByteArray data = QByteArray("0 0 Td <0010> Tj\n").repeated(2000);
    // qCompress puts the length before the zlib stream.
    QCOMPARE(levelClass(qCompress(data).mid(4)), 2);
    // Another thread compressing while this one draws keeps its level too.
    int otherThread = -1;
    std::unique_ptr<QThread> other(QThread::create([&] {
      for (int i = 0; i < 200; ++i) otherThread = qMax(otherThread, levelClass(qCompress(data).mid(4)));
    }));
    other->start();
    print::PdfBackend::WriteFile(print::ReportRunner::Paginate(report(300), print::PrintableTwips(print::DefaultPageLayout())),
                                 dir_.filePath(QStringLiteral("outra.pdf")));
    other->wait();
    QCOMPARE(otherThread, 2);
    QCOMPARE(levelClass(qCompress(data).mid(4)), 2);
  }

  // Text shaped on the threads that put the pages together is drawn as
  // drawText() draws it: the same glyphs of the same fonts at the same
  // places, and the same text read back, for accents, kerned pairs, blanks
  // at either end, a name on two lines, texts only drawText() draws (other
  // scripts) and bold captions and totals. A row's cells go in one text
  // object, not one each.
  void shapedTextIsDrawnAsDrawTextDrawsIt() {
    print::RenderedReport r = report(150);
    r.rows[3] = {QStringLiteral("  7"), QStringLiteral("AVÔ WAVE Tô Yü  "), QStringLiteral("R$ 1.234,56")};
    r.rows[4] = {QStringLiteral("8"), QStringLiteral("Ωμέγα 中文 ação"), QStringLiteral(" ")};
    r.rows[5] = {QStringLiteral("9"),
                 QStringLiteral("PRODUTO COM NOME LONGO DEMAIS PARA A COLUNA DO RELATÓRIO ").repeated(2).trimmed(),
                 QStringLiteral("R$ 0,01")};
    r.notes = {QStringLiteral("Observação: fim")};
    const print::Document doc = print::ReportRunner::Paginate(r, print::PrintableTwips(print::DefaultPageLayout()));
    int shaped = 0, notShaped = 0;
    for (const print::Item& i : doc.page(0).items) (i.shaped ? shaped : notShaped)++;
    QVERIFY(shaped > 100);
    QCOMPARE(notShaped, 2);  // the line under the captions and the row in other scripts

    const QString ahead = dir_.filePath(QStringLiteral("ahead.pdf"));
    const QString drawn = dir_.filePath(QStringLiteral("drawn.pdf"));
    print::PdfBackend::WriteFile(doc, ahead);
    print::PdfBackend::WriteFile(unshaped(doc), drawn);
    const QList<QByteArray> a = pageContents(ahead), b = pageContents(drawn);
    QCOMPARE(a.size(), doc.pageCount());
    QCOMPARE(a.size(), b.size());
    for (qsizetype p = 0; p < a.size(); ++p) {
      const QList<Glyph> ga = glyphsOf(a[p]), gb = glyphsOf(b[p]);
      QVERIFY(!ga.isEmpty());
      QCOMPARE(ga.size(), gb.size());
      for (qsizetype g = 0; g < ga.size(); ++g) {
        QCOMPARE(ga[g].font, gb[g].font);
        QCOMPARE(ga[g].id, gb[g].id);
        QVERIFY2(qAbs(ga[g].x - gb[g].x) < 0.01 && qAbs(ga[g].y - gb[g].y) < 0.01,
                 qPrintable(QStringLiteral("page %1 glyph %2: %3,%4 against %5,%6")
                                .arg(p).arg(g).arg(ga[g].x).arg(ga[g].y).arg(gb[g].x).arg(gb[g].y)));
      }
    }
    QVERIFY(a.join().count("BT\n") * 2 < b.join().count("BT\n"));
    QCOMPARE(pdfText(ahead), pdfText(drawn));
    QVERIFY(pdfText(ahead).contains(QStringLiteral("AVÔ WAVE Tô Yü")));
  }

  // A cell's text measured by the shaping it is drawn from measures what
  // QFontMetricsF::horizontalAdvance() does, so cells stand where they did.
  void shapedTextMeasuresAsTheFontMetrics_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    for (const bool bold : {false, true})
      for (const char* t : {"Val Compra", "AVÔ WAVE Tô Yü  ", "  7", " ", "R$ 1.234,56", "Cód. de Barras", "100…",
                            "Ação “pão” – 12€ • fim", "7890000027284", "AÇÚCAR AÇÚCAR 27284 COM NOME MAIS LONGO"})
        QTest::addRow("%s%s", bold ? "bold " : "", t) << QString::fromUtf8(t) << bold;
  }
  void shapedTextMeasuresAsTheFontMetrics() {
    QFETCH(QString, text);
    QFETCH(bool, bold);
    const print::FontSpec font{QStringLiteral("Arial"), 9, bold};
    print::Metrics metrics;
    double w = -1;
    QCOMPARE(metrics.elided(font, text, 1e6, &w), text);
    QVERIFY(metrics.shaped(font, text));
    const double expected = QFontMetricsF(font.toQFont()).horizontalAdvance(text);
    QVERIFY2(w == expected, qPrintable(QStringLiteral("%1 against %2").arg(w, 0, 'f', 6).arg(expected, 0, 'f', 6)));
    QVERIFY(metrics.shaped(font, text)->advance == w);
  }

  // Pages put together by several threads are drawn once each, in order.
  void pagesComeInOrder() {
    struct Numbered : print::PageSource {
      qsizetype pageCount() const override { return 40; }
      print::Page page(qsizetype index) const override {
        print::Item item;
        item.text = QStringLiteral("Folha %1").arg(index + 1);
        item.rect = QRectF(0, 0, 1440, 240);
        print::Page p;
        p.items << item;
        return p;
      }
      std::unique_ptr<print::PageSource> forAnotherThread() const override { return std::make_unique<Numbered>(); }
    };
    print::Document doc;
    doc.source = std::make_shared<Numbered>();
    const QString path = dir_.filePath(QStringLiteral("ordem.pdf"));
    {
      QPdfWriter pdf(path);
      print::RenderDocument(doc, pdf);
    }
    QStringList pages = pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (QString& p : pages) p = p.trimmed();
    pages.removeAll(QString());
    QStringList expected;
    for (int i = 1; i <= 40; ++i) expected << QStringLiteral("Folha %1").arg(i);
    QCOMPARE(pages, expected);
  }
};

QTEST_MAIN(TstPdf)
#include "tst_pdf.moc"
