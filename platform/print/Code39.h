#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace print {

// Code 39 symbols, drawn as filled rectangles. The labels name a barcode
// printer face for them; no such font exists here, so the printer draws
// text set in that face as the symbol this routine draws.

// The face the label sheets print their codes in.
QString Code39FontName();
bool IsCode39Font(const QString& faceName);

// The bars of one character, read left to right: "1" is a one-module space
// and a narrow bar, "2" a one-module space and a wide (two-module) bar, " "
// one more module of space. Empty for a character the symbol cannot carry.
// '*' has its pattern (start and stop) though a text may not hold it.
QString Code39Pattern(QChar c);

// The text in capitals, character for character.
QString Code39Capitals(const QString& text);

// The characters of `text`, taken in capitals, that a Code 39 symbol cannot
// carry (each once, in order of appearance); empty when all can.
QString Code39Refused(const QString& text);
// What to tell the user about those characters.
QString Code39RefusalMessage(const QString& refused);

// The module DesenhaCodBarras uses on a target `height` points high: a
// fortieth of it, rounded to the even neighbour on a half, at least 1.
double Code39Module(double height);

// How many modules wide DesenhaCodBarras makes the symbol of a text of
// `characters` characters (start, stop and the closing module included).
inline int Code39Modules(qsizetype characters) { return int(13 * (characters + 2) + 2); }

// A surface to draw on, in points (1/72 inch).
class Code39Target {
 public:
  virtual ~Code39Target() = default;
  // Wipes the drawing (and any background picture).
  virtual void Clear() = 0;
  // The drawing area in points.
  virtual QRectF DrawingArea() const = 0;
  // Makes the drawing area `points` wide, keeping its left edge.
  virtual void SetDrawingWidth(double points) = 0;
  // The size of a text in the surface's own font, in points.
  virtual QSizeF MeasureText(const QString& text) const = 0;
  virtual void Fill(const QRectF& rect, const QColor& colour) = 0;
  // Writes a text with its top-left corner at `at`, in the surface's own
  // font and fore colour.
  virtual void Write(const QPointF& at, const QString& text) = 0;
};

// Draws the symbol of `text` (in capitals, between start and stop) from the
// left edge of the target, one module = a fortieth of the target's height,
// with the text centred under the bars, and fits the target's width to the
// symbol plus one module. An empty text only clears the target. A text the
// symbol cannot carry (see Code39Refused) clears the target, draws nothing
// and gives false: a scanner must never read another code off a label.
bool DesenhaCodBarras(const QString& text, Code39Target& target);

// A target painting through a painter at `origin` (in the painter's units).
// It measures in a unit of its own, `unitsPerPoint` painter units each (a
// point, or whatever the caller scales the symbol by); it is `height` of
// them high and as wide as the symbol needs. With no painter it only measures.
class Code39PainterTarget : public Code39Target {
 public:
  Code39PainterTarget(QPainter* painter, QPointF origin, double unitsPerPoint, double height, QFont font,
                      QColor foreColour = Qt::black);
  void Clear() override {}
  QRectF DrawingArea() const override { return QRectF(0, 0, width_, height_); }
  void SetDrawingWidth(double points) override { width_ = points; }
  QSizeF MeasureText(const QString& text) const override;
  void Fill(const QRectF& rect, const QColor& colour) override;
  void Write(const QPointF& at, const QString& text) override;

 private:
  QRectF toUnits(const QRectF& r) const;
  QPainter* painter_;
  QPointF origin_;
  double scale_;
  double height_;
  double width_ = 0;
  QFont font_;  // sized in the painter's units
  QColor fore_;
};

}  // namespace print
