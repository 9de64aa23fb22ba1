#include "Printer.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

namespace print {

namespace {

NoticeHandler& noticeHandler() {
  static NoticeHandler handler;
  return handler;
}

Backend& systemBackend() {
  static SystemBackend backend;
  return backend;
}

// Screen forms are measured at 96 pixels to the inch.
constexpr double TwipsPerScreenPixel = TwipsPerInch / 96.0;

// While it lives, the window shows nothing of the work in progress on it:
// no focused control (no focus mark, no text cursor) and no selected text.
// Paper carries none of these. Everything is put back as it was: the window
// is made inactive for Qt alone (the window system is not told), so the
// focus leaves and comes back without any handler taking it as a move.
class CleanSheet {
 public:
  explicit CleanSheet(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
      if (!box->hasSelectedText()) continue;
      const int start = box->selectionStart();
      const int length = int(box->selectedText().size());
      // The end the cursor stood at is where the selection grows from.
      lines_.append({box, box->cursorPosition() == start ? start + length : start,
                     box->cursorPosition() == start ? -length : length});
      box->deselect();
    }
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) keep(box);
    for (QTextEdit* box : window->findChildren<QTextEdit*>()) keep(box);
    if (QApplication::activeWindow() == window) {
      active_ = window;
      QApplication::setActiveWindow(nullptr);
    }
  }
  ~CleanSheet() {
    for (const auto& [box, start, length] : lines_)
      if (box) box->setSelection(start, length);
    for (const auto& [box, cursor] : texts_) {
      if (auto* plain = qobject_cast<QPlainTextEdit*>(box.data())) plain->setTextCursor(cursor);
      if (auto* rich = qobject_cast<QTextEdit*>(box.data())) rich->setTextCursor(cursor);
    }
    if (active_) QApplication::setActiveWindow(active_);
  }
  CleanSheet(const CleanSheet&) = delete;
  CleanSheet& operator=(const CleanSheet&) = delete;

 private:
  template <class Box>
  void keep(Box* box) {
    QTextCursor cursor = box->textCursor();
    if (!cursor.hasSelection()) return;
    texts_.append({box, cursor});
    cursor.clearSelection();
    box->setTextCursor(cursor);
  }

  struct LineSelection {
    QPointer<QLineEdit> box;
    int start;
    int length;
  };
  struct TextSelection {
    QPointer<QWidget> box;
    QTextCursor cursor;
  };
  QPointer<QWidget> active_;
  QList<LineSelection> lines_;
  QList<TextSelection> texts_;
};

// The part of the window that holds its content: from the top-left corner
// to its visible controls' far edges, with the same margin there as they
// leave at the left and the top. A maximised window thus prints its
// controls, not the empty screen around them.
QRect ContentOf(QWidget* window) {
  // A window not shown yet has its controls placed by its layout first.
  window->ensurePolished();
  if (QLayout* layout = window->layout(); layout && !window->isVisible()) {
    layout->invalidate();
    layout->activate();
  }
  const QRect controls = window->childrenRect();
  if (controls.isEmpty()) return window->rect();
  const QPoint margin(qMax(0, controls.left()), qMax(0, controls.top()));
  return QRect(QPoint(0, 0), controls.bottomRight() + margin).intersected(window->rect());
}

}  // namespace

void SetNoticeHandler(NoticeHandler handler) { noticeHandler() = std::move(handler); }

Printer::Printer(Backend* backend) : backend_(backend ? backend : &systemBackend()) {}

void Printer::SetFontSize(double points) {
  if (points > 0) font_.size = points;
}

Backend& Printer::backend() const { return *backend_; }

void Printer::SetBackend(Backend* backend) {
  backend_ = backend ? backend : &systemBackend();
  reset();
}

void Printer::reset() {
  doc_ = Document();
  font_ = FontSpec();
  colour_ = Qt::black;
  drawWidth_ = 1;
  x_ = y_ = 0;
}

double Printer::ScaleWidth() const { return doc_.pages.isEmpty() ? backend_->pageSize().width() : doc_.pageSize.width(); }

double Printer::ScaleHeight() const {
  return doc_.pages.isEmpty() ? backend_->pageSize().height() : doc_.pageSize.height();
}

double Printer::TextWidth(const QString& text) const {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return print::TextWidth(font_, t);
}

double Printer::TextHeight(const QString& text) const {
  const qsizetype lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))).size();
  return LineHeight(font_) * double(lines);
}

void Printer::ensurePage() {
  if (!doc_.pages.isEmpty()) return;
  doc_.pageSize = backend_->pageSize();
  doc_.pages.append(print::Page());
}

void Printer::newLine() {
  x_ = 0;
  y_ += LineHeight(font_);
}

void Printer::PrintPart(const QString& text) {
  ensurePage();
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  const double h = LineHeight(font_);
  const double right = ScaleWidth();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) newLine();
    // A line too long for the rest of the page's width goes on over the
    // next lines, broken at blanks (a word wider than the page anywhere),
    // from where it started, or from the margin when that leaves too
    // little room: nothing runs off the paper's edge.
    const double from = right - x_ >= right / 3 ? x_ : 0;
    QString rest = lines[i];
    for (;;) {
      // A line that would cross the bottom of the page starts the next page,
      // unless it is the first line of its page (a font taller than the page).
      if (y_ + h > ScaleHeight() && y_ > 0) {
        const double x = x_;
        NewPage();
        x_ = x;
      }
      QString piece = rest;
      double w = print::TextWidth(font_, piece);
      if (x_ + w > right + 0.5) {
        qsizetype cut = -1;  // the longest start that ends before a blank and fits
        for (qsizetype at = rest.indexOf(QLatin1Char(' '), 1); at > 0; at = rest.indexOf(QLatin1Char(' '), at + 1)) {
          if (x_ + print::TextWidth(font_, rest.left(at)) > right + 0.5) break;
          cut = at;
        }
        if (cut < 0 && x_ > from) {
          newLine();
          x_ = from;
          rest = rest.trimmed();
          continue;
        }
        if (cut < 0) {
          // A word wider than the whole line: as much of it as fits.
          cut = 1;
          while (cut < rest.size() && x_ + print::TextWidth(font_, rest.left(cut + 1)) <= right + 0.5) ++cut;
        }
        piece = rest.left(cut);
        w = print::TextWidth(font_, piece);
      }
      if (!piece.isEmpty()) {
        Item item;
        item.kind = Item::Kind::Text;
        item.rect = QRectF(x_, y_, w, h);
        item.text = piece;
        item.font = font_;
        item.colour = colour_;
        doc_.pages.last().items.append(item);
      }
      x_ += w;
      if (piece.size() == rest.size()) break;
      rest = rest.mid(piece.size()).trimmed();
      if (rest.isEmpty()) break;
      newLine();
      x_ = from;
    }
  }
}

void Printer::Print(const QString& text) {
  PrintPart(text);
  newLine();
}

void Printer::Tab(int column) {
  ensurePage();
  const double target = qMax(0, column - 1) * AverageCharWidth(font_);
  if (x_ > target + 0.5) newLine();
  x_ = target;
}

void Printer::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, colour_); }

void Printer::Line(double x1, double y1, double x2, double y2, const QColor& colour) {
  ensurePage();
  Item item;
  item.kind = Item::Kind::Line;
  item.line = QLineF(x1, y1, x2, y2);
  item.colour = colour;
  item.lineWidth = drawWidth_;
  doc_.pages.last().items.append(item);
  x_ = x2;
  y_ = y2;
}

void Printer::PaintPicture(const QImage& image, double x, double y, double width, double height) {
  ensurePage();
  if (image.isNull()) return;
  // Resolutions are kept in dots per metre; 96 dpi comes back as 3780, so
  // round to a tenth of a dot per inch before turning pixels into twips.
  auto dpi = [](int dotsPerMeter) { return dotsPerMeter > 0 ? qRound(dotsPerMeter * 0.254) / 10.0 : 96.0; };
  const double ownW = image.width() * TwipsPerInch / dpi(image.dotsPerMeterX());
  const double ownH = image.height() * TwipsPerInch / dpi(image.dotsPerMeterY());
  Item item;
  item.kind = Item::Kind::Picture;
  item.rect = QRectF(x, y, width > 0 ? width : ownW, height > 0 ? height : ownH);
  item.image = image;
  doc_.pages.last().items.append(item);
}

void Printer::NewPage() {
  ensurePage();
  doc_.pages.append(print::Page());
  x_ = y_ = 0;
}

void Printer::KillDoc() {
  doc_ = Document();
  x_ = y_ = 0;
}

void Printer::EndDoc() {
  if (doc_.pages.isEmpty()) return;
  const Document doc = std::exchange(doc_, Document());
  x_ = y_ = 0;
  send(doc);
}

void Printer::send(const Document& doc) {
  backend_->Send(doc);
  const QString notice = backend_->lastNotice();
  if (notice.isEmpty()) return;
  if (noticeHandler())
    noticeHandler()(notice);
  else
    qInfo().noquote() << notice;
}

void Printer::PrintForm(QWidget* window, const QList<QPair<QWidget*, QImage>>& finer) {
  if (!window) throw PrintError(QStringLiteral("Não há janela para imprimir."));
  const QRect content = ContentOf(window);
  QImage image;
  {
    CleanSheet sheet(window);
    image = window->grab(content).toImage();
  }
  if (image.isNull()) throw PrintError(QStringLiteral("Não foi possível obter a imagem da janela."));
  Document doc;
  doc.title = window->windowTitle().isEmpty() ? QStringLiteral("Balcora") : window->windowTitle();
  doc.pageSize = backend_->pageSize();
  // A screen pixel is 1/96 inch on paper too; only what would not fit the
  // page is made smaller.
  const double w = content.width() * TwipsPerScreenPixel;
  const double h = content.height() * TwipsPerScreenPixel;
  const double fit = qMin(1.0, qMin(doc.pageSize.width() / w, doc.pageSize.height() / h));
  Item item;
  item.kind = Item::Kind::Picture;
  item.rect = QRectF(0, 0, w * fit, h * fit);
  item.image = image;
  doc.pages.append(print::Page());
  doc.pages.last().items.append(item);
  for (const auto& [widget, picture] : finer) {
    if (!widget || picture.isNull()) continue;
    const QRect place(widget->mapTo(window, QPoint(0, 0)) - content.topLeft(), widget->size());
    Item over;
    over.kind = Item::Kind::Picture;
    over.rect = QRectF(place.x() * TwipsPerScreenPixel * fit, place.y() * TwipsPerScreenPixel * fit,
                       place.width() * TwipsPerScreenPixel * fit, place.height() * TwipsPerScreenPixel * fit);
    over.image = picture;
    doc.pages.last().items.append(over);
  }
  send(doc);
}

namespace {

// The rows of the image where some text of a text box or label stands: dark
// pixels inside its content area.
QList<bool> RowsWithText(QWidget* window, const QRect& content, const QImage& image) {
  QList<bool> text(image.height(), false);
  QList<QRect> areas;
  for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
    if (box->isVisibleTo(window)) areas.append(QRect(box->viewport()->mapTo(window, QPoint(0, 0)), box->viewport()->size()));
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->isVisibleTo(window)) areas.append(label->contentsRect().translated(label->mapTo(window, QPoint(0, 0))));
  for (QRect area : areas) {
    area = area.translated(-content.topLeft()).intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (text[y]) continue;
      const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(row[x]) < 160) {
          text[y] = true;
          break;
        }
    }
  }
  return text;
}

}  // namespace

void Printer::PrintFormPages(QWidget* window, const PageTable& table) {
  if (!window) throw PrintError(QStringLiteral("Não há janela para imprimir."));
  const QRect content = ContentOf(window);
  QImage image;
  {
    CleanSheet sheet(window->window());  // the focus is the whole window's
    image = window->grab(content).toImage().convertToFormat(QImage::Format_RGB32);
  }
  if (image.isNull()) throw PrintError(QStringLiteral("Não foi possível obter a imagem da janela."));
  Document doc;
  doc.title = window->window()->windowTitle().isEmpty() ? QStringLiteral("Balcora") : window->window()->windowTitle();
  doc.pageSize = backend_->pageSize();
  const double fit = qMin(1.0, doc.pageSize.width() / (image.width() * TwipsPerScreenPixel));
  const double twips = TwipsPerScreenPixel * fit;  // one image row on paper
  const int rowsPerPage = qMax(1, int(doc.pageSize.height() / twips));
  const QList<bool> text = RowsWithText(window, content, image);

  // The table's rows and headings, in the image's rows.
  QList<QPair<int, int>> rows;
  for (const auto& [first, last] : table.rows) rows.append({first - content.top(), last - content.top()});
  const QRect headings = table.headings.translated(-content.topLeft()).intersected(image.rect());
  const QImage heading = rows.isEmpty() || headings.isEmpty() ? QImage() : image.copy(headings);
  // A page ending before `y` would cut a row of the table in two.
  const auto cutsARow = [&rows](int y) {
    for (const auto& [first, last] : rows)
      if (first < y && y <= last) return true;
    return false;
  };

  for (int top = 0; top < image.height();) {
    // A page that goes on with the table's rows starts with its headings.
    const bool repeat = !heading.isNull() && top > headings.bottom() && top <= rows.last().second;
    const int head = repeat ? heading.height() : 0;
    const int room = qMax(1, rowsPerPage - head);
    int end = qMin(image.height(), top + room);
    if (end < image.height()) {
      // The next page starts on a row without text, between two rows of the
      // table, found going back never more than half a page; else on a row
      // without text alone.
      const auto back = [&](auto fits) {
        int cut = end;
        while (cut > top + room / 2 && !fits(cut)) --cut;
        return cut > top + room / 2 ? cut : -1;
      };
      int cut = back([&](int y) { return !text[y] && !cutsARow(y); });
      if (cut < 0) cut = back([&](int y) { return !text[y]; });
      if (cut > 0) end = cut;
    }
    QImage part = image.copy(0, top, image.width(), end - top);
    if (repeat) {
      QImage page(image.width(), head + part.height(), QImage::Format_RGB32);
      page.fill(Qt::white);
      QPainter painter(&page);
      painter.drawImage(headings.left(), 0, heading);
      painter.drawImage(0, head, part);
      painter.end();
      part = page;
    }
    Item item;
    item.kind = Item::Kind::Picture;
    item.image = part;
    item.rect = QRectF(0, 0, part.width() * twips, part.height() * twips);
    doc.pages.append(print::Page());
    doc.pages.last().items.append(item);
    top = end;
  }
  send(doc);
}

QString Printer::LastOutputPath() const { return backend_->lastOutputPath(); }
QString Printer::LastNotice() const { return backend_->lastNotice(); }

class Printer& DefaultPrinter() {
  static class Printer printer;
  return printer;
}

}  // namespace print
