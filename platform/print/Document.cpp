#include "Document.h"

#include "Code39.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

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

Document Document::whole() const {
  if (!source) return *this;
  Document out = *this;
  out.source.reset();
  out.pages.clear();
  out.pages.reserve(pageCount());
  for (qsizetype i = 0; i < pageCount(); ++i) out.pages.append(page(i));
  return out;
}

Metrics::Entry& Metrics::entry(const FontSpec& wanted) {
  if (last_ && last_->key == wanted) return *last_;
  for (const auto& e : entries_)
    if (e->key == wanted) return *(last_ = e.get());
  const QFont f = wanted.toQFont();
  entries_.push_back(std::make_unique<Entry>(Entry{wanted, f, QFontMetricsF(f)}));
  return *(last_ = entries_.back().get());
}

// Report columns repeat the same short texts (quantities, prices, dates)
// thousands of times: each is shaped once. Long texts are seldom repeated,
// and the repeated ones turn up in the first pages, so the store stops
// growing after a few thousand texts.
double Metrics::advance(Entry& e, const QString& text) {
  if (text.size() > 24) return e.metrics.horizontalAdvance(text);
  if (const auto it = e.advances.constFind(text); it != e.advances.constEnd()) return *it;
  const double w = e.metrics.horizontalAdvance(text);
  if (e.advances.size() < 4096) e.advances.insert(text, w);
  return w;
}

namespace {

// Characters that shape left to right with nothing the drawing skips
// (controls, soft hyphen): what report cells in Portuguese hold, with the
// dashes, quotes, bullet, euro and the ellipsis of a text cut short.
// Anything else is left to drawText().
bool plainLatin(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7f) continue;
    if (u >= 0xa0 && u <= 0x17f && u != 0xad) continue;
    switch (u) {
      case 0x2013: case 0x2014: case 0x2018: case 0x2019: case 0x201c: case 0x201d:
      case 0x2022: case 0x2026: case 0x20ac:
        continue;
      default:
        return false;
    }
  }
  return !text.isEmpty();
}

}  // namespace

std::shared_ptr<const ShapedText> Metrics::shape(Entry& e, const QString& text) {
  if (e.key.underline || IsCode39Font(e.key.name) || !plainLatin(text)) return nullptr;
  // The same shaping drawText() does: the text as one left-to-right line.
  QTextLayout layout(text, e.font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e6);
  layout.endLayout();
  if (!line.isValid() || line.textLength() != text.size()) return nullptr;
  const QList<QGlyphRun> runs = line.glyphRuns();
  if (runs.size() != 1 || runs.first().isRightToLeft()) return nullptr;
  // Glyphs of a fallback face would be drawn from the wrong one.
  if (!e.face.isValid()) e.face = QRawFont::fromFont(e.font);
  const QGlyphRun& run = runs.first();
  if (!(run.rawFont() == e.face)) return nullptr;
  // The line's advance is the sum of its glyphs' advances, blanks at the
  // end included: what horizontalAdvance() measures.
  auto out = std::make_shared<ShapedText>(ShapedText{run.glyphIndexes(), run.positions(), line.horizontalAdvance()});
  const double baseline = line.y() + line.ascent();
  for (QPointF& p : out->positions) {
    if (p.y() != baseline) return nullptr;
    p.setY(0);
  }
  return out;
}

// Short texts repeat and are kept as advance() keeps them; a long one is
// kept until the next, as a cell is measured, then laid out.
std::shared_ptr<const ShapedText> Metrics::shapedIn(Entry& e, const QString& text) {
  if (text == e.lastShaped) return e.lastShape;
  std::shared_ptr<const ShapedText> s;
  if (text.size() > 24) {
    s = shape(e, text);
  } else if (const auto it = e.shapes.constFind(text); it != e.shapes.constEnd()) {
    s = *it;
  } else {
    s = shape(e, text);
    if (e.shapes.size() < 4096) e.shapes.insert(text, s);
  }
  e.lastShaped = text;
  e.lastShape = s;
  return s;
}

std::shared_ptr<const ShapedText> Metrics::shaped(const FontSpec& font, const QString& text) {
  return shapedIn(entry(font), text);
}

double Metrics::textWidth(const FontSpec& font, const QString& text) {
  if (IsCode39Font(font.name)) return code39Width(font, text);
  Entry& e = entry(font);
  if (!text.contains(QLatin1Char('\n'))) return qMax(0.0, advance(e, text));
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = qMax(widest, advance(e, line));
  return widest;
}

double Metrics::lineHeight(const FontSpec& font) {
  if (IsCode39Font(font.name)) return font.size * TwipsPerPoint;
  return of(font).height();
}

QString Metrics::elided(const FontSpec& font, const QString& text, double width, double* shownWidth) {
  Entry& e = entry(font);
  const QFontMetricsF& fm = e.metrics;
  // Most cells fit: their advance (the same shaping elidedText() measures
  // with, on the same 1/64 grid) answers without the eliding machinery.
  // Texts with the variant separator go the whole way.
  if (!text.contains(QChar(0x9c))) {
    // Text the drawing will take shaped is measured by that shaping.
    const std::shared_ptr<const ShapedText> s = shapedIn(e, text);
    const double w = s ? s->advance : advance(e, text);
    if (w <= width) {
      if (shownWidth)
        *shownWidth = IsCode39Font(font.name) || text.contains(QLatin1Char('\n')) ? textWidth(font, text) : qMax(0.0, w);
      return text;
    }
  }
  QString shown = fm.elidedText(text, Qt::ElideRight, width);
  if (shownWidth) *shownWidth = textWidth(font, shown);
  return shown;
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

namespace {

// Whether `next` can be written in one run with the shaped text `first`
// starts: shaped too, in the same font and colour, on the same baseline.
bool sameRun(const Item& first, const Item& next) {
  return next.kind == Item::Kind::Text && next.shaped && next.font == first.font && next.colour == first.colour &&
         next.rect.top() == first.rect.top();
}

}  // namespace

void PaintPage(QPainter& painter, const Page& page) {
  // Items in a row mostly share their font: it is set, and its ascent
  // measured, only when it changes.
  const FontSpec* current = nullptr;
  double ascent = 0;
  // The PDF writer (and the printer, which writes PDF for the system) is
  // given text shaped ahead where there is some: the same glyphs at the
  // same places as drawText() gives it, without shaping each text again on
  // this thread. The cells of a row, one after another in one font on one
  // baseline, go as one run of glyphs, each glyph at its own place: the
  // writer sets up its text state once a row instead of once a cell.
  // Screens keep drawText() and their own rendering.
  const bool toPdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
  QRawFont face;
  QGlyphRun run;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  const QList<Item>& items = page.items;
  for (qsizetype n = 0; n < items.size(); ++n) {
    const Item& i = items[n];
    switch (i.kind) {
      case Item::Kind::Text: {
        if (IsCode39Font(i.font.name)) {
          paintCode39(painter, i);
          current = nullptr;  // the symbol's caption took the painter's font
          break;
        }
        if (!current || !(*current == i.font)) {
          painter.setFont(i.font.toQFont());
          ascent = QFontMetricsF(painter.font()).ascent();
          current = &i.font;
          // The face drawText() would draw this font's own glyphs from.
          if (toPdf) {
            face = QRawFont::fromFont(painter.font());
            run.setRawFont(face);
          }
        }
        painter.setPen(i.colour);
        if (!toPdf || !i.shaped || !face.isValid()) {
          painter.drawText(QPointF(i.rect.left(), i.rect.top() + ascent), i.text);
          break;
        }
        // Each glyph's place is the text's start plus the glyph's own
        // offset, summed as drawGlyphRun() would sum them for the one text.
        glyphs.clear();
        positions.clear();
        qsizetype last = n;
        for (qsizetype k = n; k < items.size() && (k == n || sameRun(i, items[k])); ++k) {
          const Item& t = items[k];
          glyphs.append(t.shaped->glyphs);
          for (const QPointF& p : t.shaped->positions) positions.append(QPointF(t.rect.left() + p.x(), p.y()));
          last = k;
        }
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, i.rect.top() + ascent), run);
        n = last;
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

double TextWidth(const FontSpec& font, const QString& text) { return Metrics().textWidth(font, text); }

double LineHeight(const FontSpec& font) { return Metrics().lineHeight(font); }

double AverageCharWidth(const FontSpec& font) { return Metrics().averageCharWidth(font); }

}  // namespace print
