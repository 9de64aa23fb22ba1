#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QSize>
#include <QStyledItemDelegate>
#include <functional>

class QListView;

namespace forms {

// Pictures of a view's items, each drawn on the screen once per key into a
// picture of the item's size kept in the pixmap cache, then copied at each
// paint after it: a view repaints every item in sight whenever a row joins
// it or it scrolls, and laying out an item's text is the cost of a paint.
// A key is kept from its second paint on: a text painted once (a row passed
// by) is drawn in place, as it would cost a picture never used again.
class KeptPictures {
 public:
  KeptPictures();
  // Paints an item through `draw`. The key names all that the drawing
  // depends on besides the item's size, state, palette, font and the view's
  // background, which this adds; `draw` sets its own pen and font. Where the
  // copy could differ from drawing in place (printing, a scaled or rotated
  // painter, a view's background that is not one plain colour, rows in
  // alternate colours, no pixmap cache) `draw` paints in place.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QString& key,
             const std::function<void(QPainter*)>& draw) const;

 private:
  // The looks the kept pictures were last drawn with, and their name.
  struct Looks {
    QFont font;
    qint64 palette = 0;
    QColor background;
    qreal ratio = 0;
    const QStyle* style = nullptr;
    qint64 dpi = 0;
    QString name;
  };
  mutable Looks looks_;
  mutable QSet<size_t> seen_;  // keys painted once
  quint64 serial_ = 0;
};

// Items of a list of plain text lines (no icons, no check boxes) measured
// once per text: a list view lays out every row again whenever rows join it
// or it scrolls to a new row, and measuring a line shapes its whole text.
// Lines repeat (a ticket's separators, "Quantidade  : 1"), and a measure
// depends only on the text and the font, so each row keeps the size the
// style gives it. A new font or style measures anew.
class TextLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  // Paints an item through `draw` as KeptPictures does.
  void paintKept(QPainter* painter, const QStyleOptionViewItem& option, const QString& key,
                 const std::function<void(QPainter*)>& draw) const {
    kept_.paint(painter, option, key, draw);
  }

 private:
  mutable QHash<QString, QSize> sizes_;
  mutable QFont font_;
  mutable QSize decoration_;
  mutable const QStyle* style_ = nullptr;
  KeptPictures kept_;
};

// Gives `list` a TextLineDelegate.
void SetTextLines(QListView* list);

// Has the style paint a scroll bar or a group box's frame in bands of fewer
// lines than Qt's raster engine hands to its thread pool: one as tall as a
// list is otherwise filled by several threads woken at each paint (a group
// box's frame at each repaint of a box inside it), and waking them costs
// more than the whole of it takes to paint here. It looks exactly the same.
void PaintInBands(QWidget* widget);

}  // namespace forms
