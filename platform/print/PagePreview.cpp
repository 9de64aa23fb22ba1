/*
 * Shows a document's pages stacked one under the other in a scroll area, each on a white sheet
 * with a shadow over grey. PagePreview sizes the inner Sheets widget from the zoom and the page
 * count. Sheets' paint event works out which pages cross the repainted strip and asks the owner
 * for them through page(), which keeps a few built pages. Relayouts, resizes and fit or zoom
 * changes all end in setZoom, which keeps the scroll share and calls tellPage, and tellPage emits
 * pageChanged only when something changed.
 */
#include "PagePreview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace print {

namespace {
constexpr int Gap = 16;      // pixels around and between the sheets
// Lookups do not reorder the kept pages, so a seventh new page always drops the one built
// earliest.
constexpr int Kept = 6;      // pages kept put together for repaints
}  // namespace

class PagePreview::Sheets : public QWidget {
 public:
  explicit Sheets(PagePreview* owner) : QWidget(owner), owner_(owner) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), QColor(0x80, 0x80, 0x80));
    const QSizeF paper = owner_->paperPixels();
    const double step = paper.height() + Gap;
    // A step no larger than Gap means a paper height of zero or less; then only the grey is drawn.
    if (step <= Gap || owner_->pageCount() == 0) return;
    const double left = qMax(double(Gap), (width() - paper.width()) / 2);
    // The paper's margin offset, from points to twips to pixels, so page content starts inside the
    // printable area.
    const QPointF printable = owner_->layout_.paintRect(QPageLayout::Point).topLeft() * TwipsPerPoint * owner_->zoom_;
    // With step 500 and a repaint strip from 1200 to 1700, first = (1200-16)/500 = 2 and last =
    // 1700/500 = 3.
    const qsizetype first = qMax<qsizetype>(0, qsizetype((e->rect().top() - Gap) / step));
    const qsizetype last = qMin<qsizetype>(owner_->pageCount() - 1, qsizetype(e->rect().bottom() / step));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype i = first; i <= last; ++i) {
      const QRectF sheet(QPointF(left, Gap + i * step), paper);
      p.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
      p.fillRect(sheet, Qt::white);
      p.save();
      p.setClipRect(sheet);
      p.translate(sheet.topLeft() + printable);
      p.scale(owner_->zoom_, owner_->zoom_);
      PaintPage(p, owner_->page(i));
      p.restore();
    }
  }

 private:
  PagePreview* owner_;
};

PagePreview::PagePreview(QPageLayout layout, Maker make, QWidget* parent)
    : QScrollArea(parent), layout_(std::move(layout)), make_(std::move(make)) {
  setWidgetResizable(false);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  sheets_ = new Sheets(this);
  setWidget(sheets_);
  verticalScrollBar()->setSingleStep(Gap * 2);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { tellPage(); });
  updatePreview();
}

double PagePreview::step() const { return paperPixels().height() + Gap; }

int PagePreview::currentPage() const {
  const int n = pageCount();
  if (n <= 0) return 0;
  const QScrollBar* bar = verticalScrollBar();
  // At the very bottom the last page counts as current, even when the view's middle still falls on
  // an earlier sheet.
  if (bar->maximum() > 0 && bar->value() >= bar->maximum()) return n - 1;
  const double middle = bar->value() + viewport()->height() / 2.0;
  // With the scroll at 1000, a viewport height of 600 and a step of 500, the middle is 1300, and
  // (1300-8)/500 gives page 2.
  return qBound(0, int((middle - Gap / 2.0) / step()), n - 1);
}

void PagePreview::goToPage(int index) {
  const int n = pageCount();
  if (n <= 0) return;
  index = qBound(0, index, n - 1);
  verticalScrollBar()->setValue(int(std::lround(index * step())));
  tellPage();
}

void PagePreview::tellPage() {
  const int current = currentPage(), count = pageCount();
  if (current == shown_ && count == shownOf_) return;
  shown_ = current;
  shownOf_ = count;
  emit pageChanged(current, count);
}

void PagePreview::setFit(Fit fit) {
  // The page is read before the zoom changes, since rescaling moves the scroll value; goToPage
  // then brings that page's top back.
  const int page = currentPage();
  fit_ = fit;
  setZoom(zoom_);
  goToPage(page);
}

void PagePreview::setActualSize() {
  const int page = currentPage();
  fit_ = Fit::None;
  // Pixels per twip at the screen's own resolution.
  setZoom(logicalDpiX() / TwipsPerInch);
  goToPage(page);
}

void PagePreview::updatePreview() {
  doc_ = make_(layout_.paintRect(QPageLayout::Point).size() * TwipsPerPoint);
  // The kept pages belong to the previous document and would draw stale content.
  kept_.clear();
  setZoom(zoom_);
}

QSizeF PagePreview::paperPixels() const {
  return layout_.fullRect(QPageLayout::Point).size() * TwipsPerPoint * zoom_;
}

void PagePreview::setZoom(double zoom) {
  const QSizeF paperTwips = layout_.fullRect(QPageLayout::Point).size() * TwipsPerPoint;
  const double roomW = qMax(1.0, double(viewport()->width() - 2 * Gap));
  if (fit_ == Fit::Page && paperTwips.width() > 0 && paperTwips.height() > 0) {
    // The whole page in sight, as wide or as tall as the view allows.
    zoom = qMin(roomW / paperTwips.width(), qMax(1.0, double(viewport()->height() - 2 * Gap)) / paperTwips.height());
  } else if (fit_ == Fit::Width && paperTwips.width() > 0) {
    zoom = roomW / paperTwips.width();
  }
  // Both the fitted zooms and zoomIn/zoomOut are held within 0.001 to 1 pixel per twip.
  zoom_ = qBound(0.001, zoom, 1.0);
  // Where the view was, as a share of the whole, stays in sight.
  const double at = sheets_->height() > 0 ? double(verticalScrollBar()->value()) / sheets_->height() : 0;
  const QSizeF paper = paperPixels();
  const qsizetype n = doc_.pageCount();
  sheets_->resize(qMax(viewport()->width(), int(std::ceil(paper.width())) + 2 * Gap),
                  int(std::ceil(Gap + n * (paper.height() + Gap))));
  verticalScrollBar()->setValue(int(at * sheets_->height()));
  sheets_->update();
  tellPage();
}

void PagePreview::zoomIn(double factor) {
  fit_ = Fit::None;
  setZoom(zoom_ * factor);
}

void PagePreview::zoomOut(double factor) {
  fit_ = Fit::None;
  setZoom(zoom_ / factor);
}

void PagePreview::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // Under Fit::Page or Fit::Width, the zoom is worked out again for the new view. Under Fit::None,
  // only the sheet's width follows the view.
  setZoom(zoom_);
}

const Page& PagePreview::page(qsizetype index) {
  for (const auto& k : kept_)
    if (k.first == index) return k.second;
  if (kept_.size() >= Kept) kept_.removeFirst();
  kept_.append({index, doc_.page(index)});
  return kept_.last().second;
}

}  // namespace print
