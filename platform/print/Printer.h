#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

#include "Backend.h"
#include "Document.h"

class QWidget;

namespace print {

// The default printer as the windows use it: a pen that writes lines of
// text, lines and pictures at a current position on the current page, in
// twips. The document starts with the first thing drawn and goes out with
// EndDoc(); a line that doesn't fit at the bottom goes to a new page.
class Printer {
 public:
  explicit Printer(Backend* backend = nullptr);

  // Position of the next output, twips from the top-left of the printable area.
  double CurrentX() const { return x_; }
  double CurrentY() const { return y_; }
  void SetCurrentX(double x) { x_ = x; }
  void SetCurrentY(double y) { y_ = y; }

  QString FontName() const { return font_.name; }
  double FontSize() const { return font_.size; }
  bool FontBold() const { return font_.bold; }
  bool FontItalic() const { return font_.italic; }
  bool FontUnderline() const { return font_.underline; }
  void SetFontName(const QString& name) { font_.name = name; }
  void SetFontSize(double points);
  void SetFontBold(bool on) { font_.bold = on; }
  void SetFontItalic(bool on) { font_.italic = on; }
  void SetFontUnderline(bool on) { font_.underline = on; }
  const FontSpec& Font() const { return font_; }
  void SetFont(const FontSpec& font) { font_ = font; }

  QColor ForeColor() const { return colour_; }
  void SetForeColor(const QColor& colour) { colour_ = colour; }

  // Prints the text at the current position and moves to the start of the
  // next line. Line breaks in the text ("\r\n", "\n" or "\r") make several
  // lines; an empty text makes an empty line.
  void Print(const QString& text = {});
  // Prints without ending the line: the position moves right by the text's
  // width, so the next output continues on the same line.
  void PrintPart(const QString& text);
  // Moves to print column `column` (1 is the left margin; a column is the
  // width of an average character of the current font). When the position
  // is already past it, the column is taken on the next line.
  void Tab(int column);

  // A line in the fore colour (or the given one); the position ends at (x2, y2).
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, const QColor& colour);
  int DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int twips) { drawWidth_ = qMax(1, twips); }

  // A picture with its top-left corner at (x, y), at its own size (from the
  // image's resolution, 96 dpi when it has none) or scaled to width × height.
  void PaintPicture(const QImage& image, double x, double y, double width = -1, double height = -1);

  // Measured with the current font, in twips.
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text = QStringLiteral("X")) const;

  // The printable area of the page, in twips.
  double ScaleWidth() const;
  double ScaleHeight() const;

  // The page being drawn (1 for the first), 0 before anything is drawn.
  int Page() const { return int(doc_.pages.size()); }
  void NewPage();
  // Ends the document and sends it. Throws PrintError when the backend
  // fails (the document is dropped then). Does nothing when nothing was drawn.
  void EndDoc();
  // Drops the document in progress without sending it.
  void KillDoc();

  // Prints the image of a window as a document of one page: the part that
  // holds its controls (a maximised window leaves the empty screen out), at
  // its size on screen, a pixel to 1/96 inch (scaled down only to fit the
  // page), without focus mark, text cursor or selected text. Independent of
  // any document in progress. Throws PrintError.
  // `finer` pictures are put over the places of their widgets at their own
  // resolution (a barcode drawn finer than the screen keeps exact bars).
  void PrintForm(QWidget* window, const QList<QPair<QWidget*, QImage>>& finer = {});
  // A table that stands in a window printed over several pages, in the
  // window's pixels: the strip of its column headings and the rows of
  // pixels each of its rows (an item with its wrapped lines) takes, first
  // and last, top to bottom.
  struct PageTable {
    QRect headings;
    QList<QPair<int, int>> rows;
  };
  // As PrintForm, for a window (or a part of one) that may be taller than a
  // page: the image is made smaller only to fit the page's width and goes on
  // to further pages, each page ending on a row where no text of its text
  // boxes and labels stands, so that no line is cut in two. With a `table`,
  // a page ends only between two of its rows, so that each row stands
  // whole on one page, and every further page that goes on with its rows
  // starts with its headings again.
  void PrintFormPages(QWidget* window, const PageTable& table = {});

  // Sends a document laid out elsewhere (a report) as its own job,
  // independent of any document in progress. Throws PrintError.
  void SendDocument(const Document& doc) { send(doc); }

  // About the last document sent: the file it was saved to (empty when it
  // went to a printer) and what to tell the user, e.g. "Nenhuma impressora
  // encontrada. O documento foi salvo em: <path>".
  QString LastOutputPath() const;
  QString LastNotice() const;

  Backend& backend() const;
  // Replaces the backend; the document in progress is dropped and the pen
  // goes back to its defaults. Prefer ScopedBackend in tests.
  void SetBackend(Backend* backend);

 private:
  void ensurePage();
  void newLine();
  void send(const Document& doc);
  void reset();

  Backend* backend_;
  Document doc_;
  FontSpec font_;
  QColor colour_ = Qt::black;
  int drawWidth_ = 1;
  double x_ = 0;
  double y_ = 0;
};

// The printer every window prints on.
Printer& DefaultPrinter();
inline Printer& Printer() { return DefaultPrinter(); }

}  // namespace print
