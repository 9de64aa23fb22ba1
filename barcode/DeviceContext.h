#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

namespace print {
class Printer;
}

namespace barcode {

// The caption font as a drawing asks for it: the face, a height in device
// units (negative: the em height, as the caller measured it from the
// points and the device's pixels per inch), a turn in tenths of a degree,
// a weight (400 regular, 700 bold) and the three decorations.
struct LogFont {
  QString faceName;
  int height = 0;
  int escapement = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

// The measures of the font in use, in device units.
struct TextMetric {
  int height = 0;           // ascent plus descent
  int internalLeading = 0;  // room for accents inside the height
  int externalLeading = 0;  // room the font asks between lines
  int aveCharWidth = 0;
};

// Where a caption is set in its box.
enum class TextAlign { Left, Center, Right };

// A surface the Code 128 renderer draws on, in whole device units (pixels of
// a screen or an image, dots of a printer), with a font, a text colour and an
// extra spacing between characters of its own.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  virtual int LogPixelsX() const = 0;
  virtual int LogPixelsY() const = 0;

  LogFont Font() const { return font_; }
  // Selects a font and gives back the one it replaces.
  LogFont SelectFont(const LogFont& font);
  TextMetric Metrics() const;
  // The size of a text in the current font (with the extra spacing).
  QSize TextExtent(const QString& text) const;

  QColor TextColor() const { return textColour_; }
  void SetTextColor(const QColor& colour) { textColour_ = colour; }
  int TextCharacterExtra() const { return extra_; }
  void SetTextCharacterExtra(int units) { extra_ = units; }

  // Paints every unit of the rectangle, both edges included, in the colour.
  virtual void FillRect(const QRect& units, const QColor& colour) = 0;
  // Writes a one-line text in its box, at the box's top, in the current font
  // and text colour, over what is there.
  virtual void DrawText(const QString& text, const QRect& box, TextAlign align) = 0;

 protected:
  // The current font, sized in device units.
  QFont qfont() const;

 private:
  LogFont font_{QStringLiteral("Arial"), -13};
  QColor textColour_ = Qt::black;
  int extra_ = 0;
};

// A device context over an image: one device unit is `scale` pixels of the
// image (a label box's image is finer than the screen), and a text of
// `pixelsPerInch` units per inch. It paints while it lives.
class ImageDC : public DeviceContext {
 public:
  explicit ImageDC(QImage& image, int pixelsPerInch = 96, int scale = 1);
  int LogPixelsX() const override { return ppi_; }
  int LogPixelsY() const override { return ppi_; }
  void FillRect(const QRect& units, const QColor& colour) override;
  void DrawText(const QString& text, const QRect& box, TextAlign align) override;
  // Ends the painting (before the image is read while the context lives).
  void End() { if (painter_.isActive()) painter_.end(); }

 private:
  QPainter painter_;
  int ppi_;
  int scale_;
};

namespace detail {
struct PageImage {
  QImage image;
};
}  // namespace detail

// A device context on the default printer: a place of the current page,
// `areaTwips` from the top-left of the printable area, drawn at
// `dotsPerInch` device units to the inch on a white ground. What is drawn
// goes to the page with Place(), or when the context ends.
class PrinterDC : private detail::PageImage, public ImageDC {
 public:
  PrinterDC(class print::Printer& printer, const QRectF& areaTwips, int dotsPerInch = 600);
  ~PrinterDC() override;
  PrinterDC(const PrinterDC&) = delete;
  PrinterDC& operator=(const PrinterDC&) = delete;
  void Place();

 private:
  class print::Printer& printer_;
  QRectF area_;
  bool placed_ = false;
};

}  // namespace barcode
