#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

#include "barcode/DeviceContext.h"
#include "platform/print/Code39.h"

namespace barcode {

// A picture box that keeps what is drawn on it in an image of its own (its
// persistent image), finer than the screen so that a printed barcode keeps
// exact bars: four dots to the point (288 dots per inch). It is the surface
// DesenhaCodBarras draws labels on.
class PictureBox : public QWidget, public print::Code39Target {
  Q_OBJECT
 public:
  static constexpr int DotsPerPoint = 4;

  explicit PictureBox(QWidget* parent = nullptr);

  QColor ForeColor() const { return fore_; }
  void SetForeColor(const QColor& colour) { fore_ = colour; }

  // The persistent image, at 288 dots per inch; a printer puts it down at
  // the box's size in points.
  const QImage& Image() const { return image_; }
  // The picture as the box shows it on screen, at its own pixel size (96 to
  // the inch): what a copy or a saved file of the box holds.
  QImage ScreenImage() const;

  // A device context on the persistent image, one unit a screen pixel, 96
  // to the inch (as the box shows on screen); it draws while it lives.
  std::unique_ptr<ImageDC> DC();

  void Clear() override;
  QRectF DrawingArea() const override;
  void SetDrawingWidth(double points) override;
  QSizeF MeasureText(const QString& text) const override;
  void Fill(const QRectF& rect, const QColor& colour) override;
  void Write(const QPointF& at, const QString& text) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QImage blank(int width, int height) const;
  QImage image_;
  bool drawn_ = false;  // something was drawn since the last clear
  QColor fore_ = Qt::black;
};

// Draws the Code 39 symbol of `text` on the box (see print::DesenhaCodBarras);
// false, with the box left blank, when the text holds a character the
// symbol cannot carry.
bool DesenhaCodBarras(const QString& text, PictureBox* target);

}  // namespace barcode
