// What a report's PDF holds: page streams any reader inflates, drawn the
// same whichever way the renderer takes.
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
    r.columns = {ReportColumn{"Código", "C", 900, Align::Right}, ReportColumn{"Produto", "P", 3400},
                 ReportColumn{"Valor", "V", 1400, Align::Right, print::Format::Money, true}};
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
};

QTEST_MAIN(TstPdf)
#include "tst_pdf.moc"
