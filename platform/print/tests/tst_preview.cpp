#include <QScrollBar>
#include <QSet>
#include <QtTest>

#include "platform/print/Backend.h"
#include "platform/print/PagePreview.h"

using namespace print;

namespace {

// Pages that note which of them were put together.
struct Counted : PageSource {
  qsizetype count = 0;
  mutable QSet<qsizetype> built;
  qsizetype pageCount() const override { return count; }
  Page page(qsizetype index) const override {
    built.insert(index);
    Item item;
    item.text = QStringLiteral("Página %1").arg(index + 1);
    item.rect = QRectF(0, 0, 1440, 240);
    Page p;
    p.items << item;
    return p;
  }
};

}  // namespace

class TstPreview : public QObject {
  Q_OBJECT

 private slots:
  // A long document opens with only the pages in sight put together; the
  // last page is put together when the view scrolls to it.
  void onlyThePagesInSightAreDrawn() {
    auto pages = std::make_shared<Counted>();
    pages->count = 500;
    PagePreview preview(DefaultPageLayout(), [&](QSizeF) {
      Document d;
      d.source = pages;
      return d;
    });
    preview.resize(600, 800);
    preview.show();
    preview.grab();
    QCOMPARE(preview.pageCount(), 500);
    QVERIFY(pages->built.contains(0));
    QVERIFY2(pages->built.size() <= 3, qPrintable(QString::number(pages->built.size())));

    preview.verticalScrollBar()->setValue(preview.verticalScrollBar()->maximum());
    preview.grab();
    QVERIFY(pages->built.contains(499));
    QVERIFY(pages->built.size() <= 6);

    const double fit = preview.zoom();
    preview.zoomIn();
    QVERIFY(preview.zoom() > fit);
    preview.zoomOut();
    preview.zoomOut();
    QVERIFY(preview.zoom() < fit);
  }
};

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
