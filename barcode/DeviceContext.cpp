/*
 * Implements the font, measuring and painting side of the device contexts. The base keeps a
 * LogFont and turns it into a pixel-sized QFont, which Metrics and TextExtent measure and ImageDC
 * draws with. ImageDC paints through one QPainter scaled so a device unit covers `scale` image
 * pixels. PrinterDC paints into its own white page image and hands it to the printer once, on
 * Place or at destruction.
 */
#include "DeviceContext.h"

#include <QFontMetrics>
#include <cmath>

#include "platform/print/Printer.h"

namespace barcode {

LogFont DeviceContext::SelectFont(const LogFont& font) {
  LogFont before = font_;
  font_ = font;
  return before;
}

QFont DeviceContext::qfont() const {
  QFont f(font_.faceName);
  // The sign of the height is dropped, so -13 gives 13 pixels, and a zero height still gives 1
  // pixel.
  f.setPixelSize(qMax(1, std::abs(font_.height)));
  // Only two weights come out: 700 or more is bold, so 600 draws regular.
  f.setWeight(font_.weight >= 700 ? QFont::Bold : QFont::Normal);
  f.setItalic(font_.italic);
  f.setUnderline(font_.underline);
  f.setStrikeOut(font_.strikeOut);
  f.setLetterSpacing(QFont::AbsoluteSpacing, extra_);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

TextMetric DeviceContext::Metrics() const {
  const QFont f = qfont();
  const QFontMetrics fm(f);
  TextMetric m;
  m.height = fm.height();
  m.internalLeading = qMax(0, fm.height() - f.pixelSize());
  m.externalLeading = qMax(0, fm.leading());
  m.aveCharWidth = fm.averageCharWidth();
  return m;
}

QSize DeviceContext::TextExtent(const QString& text) const {
  const QFontMetrics fm(qfont());
  return QSize(fm.horizontalAdvance(text), fm.height());
}

ImageDC::ImageDC(QImage& image, int pixelsPerInch, int scale)
    : painter_(&image), ppi_(pixelsPerInch), scale_(qMax(1, scale)) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.scale(scale_, scale_);
}

void ImageDC::FillRect(const QRect& units, const QColor& colour) {
  // An empty rectangle, or a painter already ended, paints nothing.
  if (units.isEmpty() || !painter_.isActive()) return;
  painter_.fillRect(units, colour);
}

void ImageDC::DrawText(const QString& text, const QRect& box, TextAlign align) {
  if (!painter_.isActive()) return;
  const Qt::Alignment a = align == TextAlign::Left     ? Qt::AlignLeft
                          : align == TextAlign::Right  ? Qt::AlignRight
                                                       : Qt::AlignHCenter;
  painter_.setFont(qfont());
  painter_.setPen(TextColor());
  painter_.drawText(box, int(a | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), text);
}

namespace {
QImage pageImage(const QRectF& twips, int dpi) {
  // Twips are 1440 to the inch: 2880 twips wide at 600 dpi makes 1200 pixels.
  const int w = qMax(1, qRound(twips.width() * dpi / 1440.0));
  const int h = qMax(1, qRound(twips.height() * dpi / 1440.0));
  QImage img(w, h, QImage::Format_RGB32);
  const int dpm = qRound(dpi / 0.0254);
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  img.fill(Qt::white);
  return img;
}
}  // namespace

// PageImage is the first base, so its image exists before ImageDC opens its painter on it.
PrinterDC::PrinterDC(class print::Printer& printer, const QRectF& areaTwips, int dotsPerInch)
    : detail::PageImage{pageImage(areaTwips, dotsPerInch)},
      ImageDC(detail::PageImage::image, dotsPerInch),
      printer_(printer),
      area_(areaTwips) {}

PrinterDC::~PrinterDC() { Place(); }

void PrinterDC::Place() {
  // The flag lets the destructor call this after an explicit Place without printing twice.
  if (placed_) return;
  placed_ = true;
  // The painter ends first so everything drawn is in the image the printer gets.
  End();
  printer_.PaintPicture(detail::PageImage::image, area_.left(), area_.top(), area_.width(), area_.height());
}

}  // namespace barcode
