#include "Document.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace print {

QFont FontSpec::toQFont() const {
  QFont f(name);
  f.setPixelSize(qMax(1, qRound(size * TwipsPerPoint)));
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  // Layout is computed in twips and must not move with the screen's hinting.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QStringList Page::texts() const {
  QStringList out;
  for (const Item& i : items)
    if (i.kind == Item::Kind::Text) out << i.text;
  return out;
}

QList<Item> Page::ofKind(Item::Kind kind) const {
  QList<Item> out;
  for (const Item& i : items)
    if (i.kind == kind) out << i;
  return out;
}

void PaintPage(QPainter& painter, const Page& page) {
  for (const Item& i : page.items) {
    switch (i.kind) {
      case Item::Kind::Text: {
        painter.setFont(i.font.toQFont());
        painter.setPen(i.colour);
        const QFontMetricsF fm(painter.font());
        painter.drawText(QPointF(i.rect.left(), i.rect.top() + fm.ascent()), i.text);
        break;
      }
      case Item::Kind::Line: {
        QPen pen(i.colour);
        pen.setWidthF(i.lineWidth <= 1 ? 0.0 : double(i.lineWidth));  // 0: cosmetic hairline
        painter.setPen(pen);
        painter.drawLine(i.line);
        break;
      }
      case Item::Kind::Picture:
        painter.drawImage(i.rect, i.image);
        break;
    }
  }
}

double TextWidth(const FontSpec& font, const QString& text) {
  const QFontMetricsF fm(font.toQFont());
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = qMax(widest, fm.horizontalAdvance(line));
  return widest;
}

double LineHeight(const FontSpec& font) { return QFontMetricsF(font.toQFont()).height(); }

double AverageCharWidth(const FontSpec& font) { return QFontMetricsF(font.toQFont()).averageCharWidth(); }

}  // namespace print
