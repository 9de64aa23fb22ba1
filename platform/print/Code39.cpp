/*
 * Turns a text into a Code 39 symbol. It capitalises the text, then refuses any character the
 * table lacks, and the asterisk. Then it walks each character's bar pattern between asterisk start
 * and stop, filling one-module white and one- or two-module black rectangles left to right on a
 * Code39Target. The target is widened before drawing, trimmed to the exact width after, and the
 * text is written centred under the bars. Code39PainterTarget maps that drawing onto a QPainter,
 * scaling every coordinate by its unit.
 */
#include "Code39.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

namespace print {

namespace {

// The published Code 39 table: for each character its nine elements
// (bar, space, bar, space, bar, space, bar, space, bar), 1 for wide.
struct Entry {
  char c;
  const char* elements;
};
// Even indexes are bars, odd indexes the spaces between them.
constexpr Entry Table[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
};

// The elements turned into bars: each bar written as "1" or "2", a blank
// after each bar whose following space is wide.
QHash<QChar, QString> buildPatterns() {
  QHash<QChar, QString> patterns;
  for (const Entry& e : Table) {
    QString p;
    // Steps over the five bars only, reading the space after bar i at i + 1. The last bar (index
    // 8) has none, hence the guard. For example, 'A' "100001001" becomes "211 12".
    for (int i = 0; i < 9; i += 2) {
      p += e.elements[i] == '1' ? QLatin1Char('2') : QLatin1Char('1');
      if (i + 1 < 9 && e.elements[i + 1] == '1') p += QLatin1Char(' ');
    }
    patterns.insert(QLatin1Char(e.c), p);
  }
  return patterns;
}

const QHash<QChar, QString>& patterns() {
  // Built on the first call and shared by every later lookup.
  static const QHash<QChar, QString> p = buildPatterns();
  return p;
}

}  // namespace

QString Code39FontName() { return QStringLiteral("C39HrP36DlTt"); }

bool IsCode39Font(const QString& faceName) { return faceName.compare(Code39FontName(), Qt::CaseInsensitive) == 0; }

QString Code39Pattern(QChar c) { return patterns().value(c); }

// Capitals one character for one, so that no letter turns into others.
QString Code39Capitals(const QString& text) {
  QString upper = text;
  // Works per QChar, so the length never changes: a character with no single-character capital
  // stays as it is.
  for (QChar& c : upper) c = c.toUpper();
  return upper;
}

QString Code39Refused(const QString& text) {
  QString refused;
  for (const QChar c : Code39Capitals(text))
    if ((c == QLatin1Char('*') || Code39Pattern(c).isEmpty()) && !refused.contains(c)) refused += c;
  return refused;
}

QString Code39RefusalMessage(const QString& refused) {
  QStringList shown;
  // A double quote is shown between single quotes, every other character between double quotes.
  for (const QChar c : refused) shown << (c == QLatin1Char('"') ? QStringLiteral("'\"'") : QStringLiteral("\"%1\"").arg(c));
  return QStringLiteral("O código de barras não pode conter %1!!! Use somente letras sem acento, números, espaço e os "
                        "sinais - . $ / + %.")
      .arg(shown.join(QStringLiteral(", ")));
}

// For example, height 60 gives 1.5, rounded to 2; height 20 gives 0.5, rounded to 0 and raised to
// 1.
double Code39Module(double height) { return qMax(1.0, std::nearbyint(height / 40.0)); }

bool DesenhaCodBarras(const QString& text, Code39Target& target) {
  if (text.isEmpty()) {
    target.Clear();
    return true;
  }
  const QString upper = Code39Capitals(text);
  // Cleared before the refusal check, so a refused text leaves the target blank.
  target.Clear();
  if (!Code39Refused(upper).isEmpty()) return false;

  const QRectF area = target.DrawingArea();
  const double m = Code39Module(area.height());
  const QSizeF measured = target.MeasureText(upper);
  const double th = measured.height(), tw = measured.width();
  const QString symbol = QLatin1Char('*') + upper + QLatin1Char('*');
  const double y1 = area.top();
  // The bars stop one and a half text heights above the bottom, leaving room for the caption
  // written a quarter height below them.
  const double y2 = area.top() + area.height() - 1.5 * th;
  // Room for the whole symbol before drawing it.
  target.SetDrawingWidth(double(symbol.size()) * 1.1 * (15 * m));

  const QColor white(255, 255, 255), black(0, 0, 0);
  double x = area.left();
  // Each fill advances x by its own width, so the calls must come in the symbol's left-to-right
  // order.
  auto fill = [&](double modules, const QColor& colour) {
    target.Fill(QRectF(x, y1, modules * m, y2 - y1), colour);
    x += modules * m;
  };
  // For example, 'A' ("211 12") fills 3+2+2+1+2+3 = 13 modules.
  for (const QChar c : symbol) {
    for (const QChar e : Code39Pattern(c)) {
      if (e == QLatin1Char(' ')) {
        fill(1, white);
      } else {
        fill(1, white);
        fill(e == QLatin1Char('2') ? 2 : 1, black);
      }
    }
  }
  fill(1, white);
  // The trailing white fill plus one more module: "AB" with m = 1 ends at 53 and gets width 54,
  // matching Code39Modules(2).
  const double width = x - area.left() + m;
  target.SetDrawingWidth(width);
  // For example, a 54-point symbol with a 30-point caption starts the caption 12 points in.
  target.Write(QPointF(area.left() + (width - tw) / 2, y2 + 0.25 * th), upper);
  return true;
}

// ---- painter target ----------------------------------------------------------

Code39PainterTarget::Code39PainterTarget(QPainter* painter, QPointF origin, double unitsPerPoint, double height,
                                         QFont font, QColor foreColour)
    : painter_(painter), origin_(origin), scale_(unitsPerPoint), height_(height), font_(std::move(font)),
      fore_(std::move(foreColour)) {}

QRectF Code39PainterTarget::toUnits(const QRectF& r) const {
  // Target points become painter units: the origin plus the value times the scale.
  return QRectF(origin_.x() + r.left() * scale_, origin_.y() + r.top() * scale_, r.width() * scale_,
                r.height() * scale_);
}

QSizeF Code39PainterTarget::MeasureText(const QString& text) const {
  const QFontMetricsF fm(font_);
  // The font is sized in painter units, so dividing by the scale gives target units.
  return QSizeF(fm.horizontalAdvance(text) / scale_, fm.height() / scale_);
}

void Code39PainterTarget::Fill(const QRectF& rect, const QColor& colour) {
  // With no painter the target only measures: fills are dropped while DesenhaCodBarras still sets
  // the width.
  if (painter_) painter_->fillRect(toUnits(rect), colour);
}

void Code39PainterTarget::Write(const QPointF& at, const QString& text) {
  if (!painter_) return;
  painter_->save();
  painter_->setFont(font_);
  painter_->setPen(fore_);
  const QFontMetricsF fm(font_);
  // Write takes a top-left corner but drawText a baseline, hence the added ascent; save and
  // restore keep the caller's font and pen.
  painter_->drawText(QPointF(origin_.x() + at.x() * scale_, origin_.y() + at.y() * scale_ + fm.ascent()), text);
  painter_->restore();
}

}  // namespace print
