#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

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

// One thing drawn on a page.
struct Item {
  enum class Kind { Text, Line, Picture };
  Kind kind = Kind::Text;
  // Text: the top-left corner of the line (rect.topLeft()) and its measured
  // size; Picture: where the picture goes, at the size it is drawn.
  QRectF rect;
  QString text;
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

// A whole document: what EndDoc sends and what a report preview paints.
struct Document {
  QString title = QStringLiteral("Balcora");
  QSizeF pageSize;  // printable area, twips
  QList<Page> pages;

  bool isEmpty() const { return pages.isEmpty(); }
};

// Paints one page with `painter` already scaled so that one unit is a twip
// and the origin is the top-left corner of the printable area.
void PaintPage(QPainter& painter, const Page& page);

// Text measurement as every backend does it (in twips).
double TextWidth(const FontSpec& font, const QString& text);
double LineHeight(const FontSpec& font);
double AverageCharWidth(const FontSpec& font);

}  // namespace print
