/*
 * A widget that draws into a backing image finer than the screen and paints a reduced copy of it.
 * Drawing calls (DC, Fill, Write) take positions in points, scale them by DotsPerPoint and set
 * drawn_. Clear, and any resize while nothing is drawn, remake a blank image sized to the widget.
 * ScreenImage gives the 96-dpi picture used for painting, the clipboard and saved files.
 */
#include "PictureBox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace barcode {

namespace {
// The screen shows forms at 96 pixels to the inch: three quarters of a point a pixel.
constexpr double PointsPerPixel = 0.75;
constexpr double DotsPerPixel = PictureBox::DotsPerPoint * PointsPerPixel;  // 3
// The stored resolution is DotsPerPoint × 72 dots an inch, converted to dots a metre.
const int DotsPerMeter = qRound(PictureBox::DotsPerPoint * 72 / 0.0254);
}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  image_ = blank(1, 1);
}

QImage PictureBox::blank(int width, int height) const {
  QImage img(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  img.setDotsPerMeterX(DotsPerMeter);
  img.setDotsPerMeterY(DotsPerMeter);
  img.fill(Qt::white);
  return img;
}

QImage PictureBox::ScreenImage() const {
  QImage tela(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
  const int pontosPorMetro = qRound(96 / 0.0254);
  tela.setDotsPerMeterX(pontosPorMetro);
  tela.setDotsPerMeterY(pontosPorMetro);
  tela.fill(Qt::white);
  QPainter p(&tela);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(0, 0, image_.width() / DotsPerPixel, image_.height() / DotsPerPixel), image_);
  return tela;
}

std::unique_ptr<ImageDC> PictureBox::DC() {
  drawn_ = true;
  update();
  // drawn_ is set before the surface is handed out, so a later resize keeps what is drawn through
  // it.
  return std::make_unique<ImageDC>(image_, 96, int(DotsPerPixel));
}

void PictureBox::Clear() {
  image_ = blank(qRound(width() * DotsPerPixel), qRound(height() * DotsPerPixel));
  drawn_ = false;
  update();
}

// A blank box follows its size, so that printing it puts down a blank of that size.
void PictureBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!drawn_) image_ = blank(qRound(width() * DotsPerPixel), qRound(height() * DotsPerPixel));
}

QRectF PictureBox::DrawingArea() const {
  return QRectF(0, 0, width() * PointsPerPixel, height() * PointsPerPixel);
}

void PictureBox::SetDrawingWidth(double points) {
  // Sizes round up, less a 1e-6 tolerance so that an exact product is not pushed up a step. For
  // example, 100 points give a widget width of 134 pixels (133.33 rounded up).
  const int dots = qMax(1, int(std::ceil(points * DotsPerPoint - 1e-6)));
  QImage wider = blank(dots, image_.height());
  QPainter p(&wider);
  p.drawImage(0, 0, image_);
  p.end();
  image_ = wider;
  // The flag is restored after the resize, so a box that was still blank keeps following later
  // resizes.
  const bool drawn = drawn_;
  drawn_ = true;  // the width is set: a resize must not wipe it
  resize(qMax(1, int(std::ceil(points / PointsPerPixel - 1e-6))), height());
  drawn_ = drawn;
  update();
}

QSizeF PictureBox::MeasureText(const QString& text) const {
  const QFontMetricsF fm(font(), &image_);
  return QSizeF(fm.horizontalAdvance(text) / DotsPerPoint, fm.height() / DotsPerPoint);
}

void PictureBox::Fill(const QRectF& rect, const QColor& colour) {
  QPainter p(&image_);
  p.fillRect(QRectF(rect.left() * DotsPerPoint, rect.top() * DotsPerPoint, rect.width() * DotsPerPoint,
                    rect.height() * DotsPerPoint),
             colour);
  drawn_ = true;
  update();
}

void PictureBox::Write(const QPointF& at, const QString& text) {
  QPainter p(&image_);
  p.setFont(font());
  p.setPen(fore_);
  const QFontMetricsF fm(p.font(), &image_);
  p.drawText(QPointF(at.x() * DotsPerPoint, at.y() * DotsPerPoint + fm.ascent()), text);
  drawn_ = true;
  update();
}

// Each paint rebuilds the reduced picture from the full image.
void PictureBox::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, ScreenImage()); }

bool DesenhaCodBarras(const QString& text, PictureBox* target) { return print::DesenhaCodBarras(text, *target); }

}  // namespace barcode
