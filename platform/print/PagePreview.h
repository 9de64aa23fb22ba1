#pragma once
#include <QList>
#include <QPageLayout>
#include <QScrollArea>
#include <functional>

#include "Document.h"

namespace print {

// The pages of a document one under the other on grey, each on its sheet
// of paper, as a preview shows them before printing. A page is put together
// and drawn only when it scrolls into sight: a report of a thousand pages
// opens as fast as one of a single page.
class PagePreview : public QScrollArea {
  Q_OBJECT

 public:
  // `make` lays the document out on the printable area of `layout` (in
  // twips); it is called now and again by updatePreview().
  using Maker = std::function<Document(QSizeF printable)>;
  PagePreview(QPageLayout layout, Maker make, QWidget* parent = nullptr);

  int pageCount() const { return int(doc_.pageCount()); }
  // Lays the document out again and redraws what is in sight.
  void updatePreview();
  void zoomIn(double factor = 1.1);
  void zoomOut(double factor = 1.1);
  // Pixels per twip; the preview opens with a whole page in its view, and
  // keeps it so as the view changes size until the user zooms.
  double zoom() const { return zoom_; }
  // How the zoom follows the view: a whole page in sight, the page's width
  // filling the view, or a zoom of its own (zoomIn, zoomOut, setActualSize).
  enum class Fit { Page, Width, None };
  Fit fit() const { return fit_; }
  void setFit(Fit fit);
  // The paper at its own size on the screen (100 %).
  void setActualSize();

  // The page in sight (from 0): the one across the middle of the view, the
  // last one when the view is at the document's end.
  int currentPage() const;
  // Brings the top of a page (from 0, within the document) to the top of the view.
  void goToPage(int index);

 signals:
  // The page in sight or the number of pages changed.
  void pageChanged(int current, int count);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  class Sheets;
  friend class Sheets;
  QSizeF paperPixels() const;
  void setZoom(double zoom);
  double step() const;  // from the top of a sheet to the top of the next
  void tellPage();
  const Page& page(qsizetype index);

  QPageLayout layout_;
  Maker make_;
  Document doc_;
  Sheets* sheets_ = nullptr;
  double zoom_ = 0;
  Fit fit_ = Fit::Page;
  int shown_ = -1, shownOf_ = -1;  // what pageChanged last told
  // The pages last drawn, kept while they are near the view.
  QList<QPair<qsizetype, Page>> kept_;
};

}  // namespace print
