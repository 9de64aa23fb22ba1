#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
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

// Pages whose copy for another thread cannot put page 3 together.
struct Failing : Counted {
  bool copy = false;
  Page page(qsizetype index) const override {
    if (copy && index == 2) throw PrintError(QStringLiteral("página 3 ilegível"));
    return Counted::page(index);
  }
  std::unique_ptr<PageSource> forAnotherThread() const override {
    auto c = std::make_unique<Failing>();
    c->count = count;
    c->copy = true;
    return c;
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

  // The preview opens with the whole first page in sight, as tall or as wide
  // as the view lets it be, and keeps it whole when the window changes size;
  // once the user zooms, the zoom stays.
  void opensWithTheWholeFirstPageInSight() {
    auto pages = std::make_shared<Counted>();
    pages->count = 3;
    PagePreview preview(DefaultPageLayout(), [&](QSizeF) {
      Document d;
      d.source = pages;
      return d;
    });
    const QSizeF paper = DefaultPageLayout().fullRect(QPageLayout::Point).size() * TwipsPerPoint;
    const auto inteira = [&] {
      const QSize view = preview.viewport()->size();
      const QSizeF page = paper * preview.zoom();
      // whole, and filling the view one way or the other (but for the gaps)
      return page.width() <= view.width() && page.height() <= view.height() &&
             (page.width() >= view.width() - 40 || page.height() >= view.height() - 40);
    };
    for (const QSize tamanho : {QSize(900, 700), QSize(700, 900), QSize(1300, 500)}) {
      preview.resize(tamanho);
      preview.show();
      QCoreApplication::processEvents();
      QVERIFY2(inteira(), qPrintable(QStringLiteral("%1x%2").arg(tamanho.width()).arg(tamanho.height())));
      QCOMPARE(preview.verticalScrollBar()->value(), 0);
    }
    preview.zoomIn();
    const double ampliada = preview.zoom();
    preview.resize(900, 700);
    QCoreApplication::processEvents();
    QCOMPARE(preview.zoom(), ampliada);
  }

  // A page that cannot be put together while the pages before it are drawn
  // fails the printing with its message; the program goes on.
  void aPageThatFailsFailsThePrinting() {
    auto pages = std::make_shared<Failing>();
    pages->count = 6;
    Document d;
    d.source = pages;
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("f.pdf")));
    try {
      RenderDocument(d, pdf);
      QFAIL("printed");
    } catch (const PrintError& e) {
      QCOMPARE(e.description(), QStringLiteral("página 3 ilegível"));
    }
  }
};

QTEST_MAIN(TstPreview)
#include "tst_preview.moc"
