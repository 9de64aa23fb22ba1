#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;

namespace print {

// Positions and sizes on the page are in twips (1440 to the inch, 20 to the
// point), measured from the top-left corner of the printable area.
inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double TwipsPerPoint = 20.0;

// A printer font as the windows set it: face, size in points and style.
struct FontSpec {
  QString name = QStringLiteral("Arial");
  double size = 10.0;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  // The font with its size in twips, so that measuring and drawing agree on
  // every device once the painter works in twips.
  QFont toQFont() const;
  bool operator==(const FontSpec&) const = default;
};

// A line of text shaped ahead of its drawing, on the thread that put its
// page together: the glyphs of its font's own face and where each goes,
// from the start of the text on its baseline. The PDF writer draws these
// as they are, where it would otherwise shape the text again as it draws.
struct ShapedText {
  QList<quint32> glyphs;
  QList<QPointF> positions;
  double advance = 0;  // as QFontMetricsF::horizontalAdvance() measures the text
};

// One thing drawn on a page.
struct Item {
  enum class Kind { Text, Line, Picture };
  Kind kind = Kind::Text;
  // Text: the top-left corner of the line (rect.topLeft()) and its measured
  // size; Picture: where the picture goes, at the size it is drawn.
  QRectF rect;
  QString text;
  // Text: `text` already shaped in `font`, when it could be (see
  // Metrics::shaped()); drawn the same as `text` is.
  std::shared_ptr<const ShapedText> shaped;
  FontSpec font;
  QColor colour = Qt::black;
  QLineF line;
  int lineWidth = 1;  // twips; 1 draws the thinnest line the device has
  QImage image;
};

struct Page {
  QList<Item> items;

  // The texts of the page in the order they were printed.
  QStringList texts() const;
  QList<Item> ofKind(Item::Kind kind) const;
};

// Pages laid out elsewhere and put together one at a time as they are
// drawn: a report of thousands of pages never holds them all at once.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual qsizetype pageCount() const = 0;
  virtual Page page(qsizetype index) const = 0;
  // A source of the same pages that shares nothing tied to the thread that
  // made this one (fonts and their caches), so that another thread can put
  // pages together while this one draws; null when there is none. It is
  // made, used and destroyed on that other thread.
  virtual std::unique_ptr<PageSource> forAnotherThread() const { return nullptr; }
};

// A whole document: what EndDoc sends and what a report preview paints.
// Its pages are either held whole (`pages`, what the printer's pen drew) or
// come from `source` (a laid-out report); pageCount() and page() read both.
struct Document {
  QString title = QStringLiteral("Balcora");
  QSizeF pageSize;  // printable area, twips
  QList<Page> pages;
  std::shared_ptr<const PageSource> source;

  qsizetype pageCount() const { return source ? source->pageCount() : pages.size(); }
  Page page(qsizetype index) const { return source ? source->page(index) : pages.at(index); }
  bool isEmpty() const { return pageCount() == 0; }
  // The same document with every page held in `pages`.
  Document whole() const;
};

// Measures text as TextWidth(), LineHeight() and AverageCharWidth() do, but
// builds each font once: a report measures every cell, in three or four
// fonts. Keep one for a piece of work (a layout, a page drawn), as fonts
// installed later are not seen by the fonts it already built.
class Metrics {
 public:
  const QFont& font(const FontSpec& wanted) { return entry(wanted).font; }
  const QFontMetricsF& of(const FontSpec& wanted) { return entry(wanted).metrics; }
  double textWidth(const FontSpec& font, const QString& text);
  double lineHeight(const FontSpec& font);
  double averageCharWidth(const FontSpec& font) { return of(font).averageCharWidth(); }
  // The text cut short at the right with an ellipsis to fit `width`, as
  // QFontMetricsF::elidedText() cuts it (a text that fits stays whole).
  // `shownWidth`, when given, receives textWidth() of what is returned.
  QString elided(const FontSpec& font, const QString& text, double width, double* shownWidth = nullptr);
  // The text shaped in the font, as QPainter::drawText() would shape it to
  // draw it at the same place; null for what only drawText() draws right
  // (other scripts, glyphs from a fallback face, underlining, the Code 39
  // face).
  std::shared_ptr<const ShapedText> shaped(const FontSpec& font, const QString& text);

 private:
  struct Entry {
    FontSpec key;
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> advances;  // short texts already measured
    QHash<QString, std::shared_ptr<const ShapedText>> shapes;  // and shaped
    QRawFont face;  // the font's own face, made when first shaping
    QString lastShaped;
    std::shared_ptr<const ShapedText> lastShape;
  };
  Entry& entry(const FontSpec& wanted);
  static double advance(Entry& e, const QString& text);
  static std::shared_ptr<const ShapedText> shape(Entry& e, const QString& text);
  static std::shared_ptr<const ShapedText> shapedIn(Entry& e, const QString& text);
  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* last_ = nullptr;
};

// Paints one page with `painter` already scaled so that one unit is a twip
// and the origin is the top-left corner of the printable area.
void PaintPage(QPainter& painter, const Page& page);

// Text measurement as every backend does it (in twips).
double TextWidth(const FontSpec& font, const QString& text);
double LineHeight(const FontSpec& font);
double AverageCharWidth(const FontSpec& font);

}  // namespace print
