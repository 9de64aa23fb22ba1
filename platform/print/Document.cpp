#include "Document.h"

#include "Code39.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace print {

namespace {

// Text set in the Code 39 face is the symbol of the code between its
// asterisks: blanks around it and the asterisks themselves are the start
// and stop the symbol draws anyway. The symbol grows with the font as a
// font's glyphs would: it is as high as the font's size, a module is a
// fortieth of it, and the code is written under the bars at a quarter of it.
QString code39Content(const QString& text) {
  QString t = text.trimmed();
  if (t.startsWith(QLatin1Char('*'))) t.remove(0, 1);
  if (t.endsWith(QLatin1Char('*'))) t.chop(1);
  return t;
}

QFont code39CaptionFont(const FontSpec& face) {
  FontSpec caption;
  caption.name = QStringLiteral("Arial");
  caption.size = qMax(6.0, face.size / 4);
  return caption.toQFont();
}

// The face's own unit: a module, in twips (the target is 40 of them high).
double code39Unit(const FontSpec& face) { return face.size * TwipsPerPoint / 40; }

double code39Width(const FontSpec& face, const QString& text) {
  Code39PainterTarget measure(nullptr, {}, code39Unit(face), 40, code39CaptionFont(face));
  DesenhaCodBarras(code39Content(text), measure);
  return measure.DrawingArea().width() * code39Unit(face);
}

void paintCode39(QPainter& painter, const Item& item) {
  Code39PainterTarget target(&painter, item.rect.topLeft(), code39Unit(item.font), 40, code39CaptionFont(item.font),
                             item.colour);
  DesenhaCodBarras(code39Content(item.text), target);
}

}  // namespace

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
        if (IsCode39Font(i.font.name)) {
          paintCode39(painter, i);
          break;
        }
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
  if (IsCode39Font(font.name)) return code39Width(font, text);
  const QFontMetricsF fm(font.toQFont());
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = qMax(widest, fm.horizontalAdvance(line));
  return widest;
}

double LineHeight(const FontSpec& font) {
  if (IsCode39Font(font.name)) return font.size * TwipsPerPoint;
  return QFontMetricsF(font.toQFont()).height();
}

double AverageCharWidth(const FontSpec& font) { return QFontMetricsF(font.toQFont()).averageCharWidth(); }

}  // namespace print
