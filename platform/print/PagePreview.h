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

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  class Sheets;
  friend class Sheets;
  QSizeF paperPixels() const;
  void setZoom(double zoom);
  const Page& page(qsizetype index);

  QPageLayout layout_;
  Maker make_;
  Document doc_;
  Sheets* sheets_ = nullptr;
  double zoom_ = 0;
  bool fitPage_ = true;
  // The pages last drawn, kept while they are near the view.
  QList<QPair<qsizetype, Page>> kept_;
};

}  // namespace print
