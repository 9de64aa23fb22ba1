#include "ReportRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <numeric>

#include "PagePreview.h"
#include "Printer.h"
#include "platform/dao/Database.h"

namespace print {

namespace {

QString fileNameOf(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(p).fileName();
}

QString folderOf(const QString& path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(p).path();
}

// Two decimals, rounded half away from zero, as amounts are shown on paper.
QString moneyText(dao::Money m) {
  qint64 u = m.units();
  const qint64 step = dao::Money::Scale / 100;
  const qint64 r = u % step;
  u -= r;
  if (2 * qAbs(r) >= step) u += (r < 0 ? -step : step);
  return dao::Money::fromUnits(u).toText2();
}

QString formatCell(const dao::Value& v, Format format) {
  if (v.isNull()) return {};
  bool ok = false;
  switch (format) {
    case Format::Text:
      break;
    case Format::Money: {
      const dao::Money m = v.toMoney(&ok);
      if (ok) return moneyText(m);
      break;
    }
    case Format::Date: {
      const QDate d = v.toDate(&ok);
      if (ok && d.isValid()) return d.toString(QStringLiteral("dd/MM/yyyy"));
      break;
    }
  }
  return v.toString();
}

// Page furniture.
FontSpec titleFont() { return FontSpec{QStringLiteral("Arial"), 14, true}; }
FontSpec smallFont() { return FontSpec{QStringLiteral("Arial"), 8}; }
// The table: captions and totals in bold, rows plain, at the table's size.
FontSpec headFont(double size) { return FontSpec{QStringLiteral("Arial"), size, true}; }
FontSpec bodyFont(double size) { return FontSpec{QStringLiteral("Arial"), size}; }
constexpr double CellPadding = 60;  // twips between a cell's text and its column's edges
// The sizes a table is set in, largest first: it takes the first at which
// its columns hold what they must on the page's width.
constexpr double TableSizes[] = {9, 8.5, 8, 7.5, 7};
constexpr double FullSize = TableSizes[0];
// How small a long name may be set, half a point at a time, before it takes
// a third line.
constexpr double SmallestNameSize = 6;
// The room a name column asks for before the table's size comes down (at
// the full size, in twips; less when its values are all shorter): a long
// name gives up lines and size, never the dates and amounts beside it.
constexpr double NameRoom = 1800;

// The width of texts from the advance of each of their characters in one
// font, without laying them out: sizing a report's columns reads every cell
// of it, a hundred thousand rows and more. Kerning is left out (the few
// twips it moves are within a cell's padding); a text with characters
// beyond the table is measured whole.
class Advances {
 public:
  Advances(Metrics& metrics, FontSpec font) : metrics_(metrics), font_(std::move(font)) { table_.fill(-1); }

  double width(const QString& text) {
    double w = 0;
    for (const QChar ch : text) {
      const double a = of(ch.unicode());
      if (a < 0) return metrics_.textWidth(font_, text);
      w += a;
    }
    return w;
  }

 private:
  // -1 for what the table leaves to the whole text's measure (controls, the
  // soft hyphen, other scripts).
  double of(char16_t u) {
    if (u >= table_.size() || u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad) return -1;
    double& a = table_[u];
    if (a < 0) a = metrics_.of(font_).horizontalAdvance(QChar(u));
    return a;
  }

  Metrics& metrics_;
  FontSpec font_;
  std::array<double, 0x180> table_;
};

// A report laid out on pages. The table's size, its columns' widths and
// where each page's rows, totals and notes go are worked out once; the items
// of a page are put together, measured and broken into lines, only when it
// is drawn.
class ReportPages : public PageSource {
 public:
  ReportPages(const RenderedReport& report, QSizeF pageSize);
  qsizetype pageCount() const override { return plan_.size(); }
  Page page(qsizetype index) const override;
  std::unique_ptr<PageSource> forAnotherThread() const override {
    return std::unique_ptr<PageSource>(new ReportPages(*this));
  }

 private:
  // The same plan, texts and date, with fonts of its own.
  ReportPages(const ReportPages& o)
      : report_(o.report_), size_(o.size_), body_(o.body_), head_(o.head_), left_(o.left_), width_(o.width_),
        tableRight_(o.tableRight_), issued_(o.issued_), plan_(o.plan_) {}

  // One line placed under a page's heading: y is where it starts.
  struct Placed {
    enum What : quint8 { Row, NoRows, Totals, Note };
    What what;
    qsizetype index;  // the row or the note
    double y;
  };

  // A name as it prints in its column: in a size and on as many lines as
  // it takes.
  struct NameLines {
    FontSpec font;
    QStringList lines;
  };

  void sizeColumns();
  // The page's heading; returns where the lines under it start. Only
  // measures when `page` is null.
  double heading(Page* page, bool first) const;
  void addText(Page& page, double x, double y, const QString& text, const FontSpec& font, double width) const;
  void addLine(Page& page, double x1, double y, double x2) const;
  void cell(Page& page, qsizetype c, double y, const QString& text, const FontSpec& font) const;
  void nameCell(Page& page, qsizetype c, double y, const QString& text) const;
  NameLines nameLines(const QString& text, double width) const;
  QStringList brokenInto(const FontSpec& font, const QString& text, double width) const;
  double nameHeight(const NameLines& name) const;
  double drawnWidth(const FontSpec& font, const QString& text) const;

  RenderedReport report_;
  QSizeF size_;
  FontSpec body_, head_;
  QList<double> left_, width_;
  double tableRight_ = 0;
  QString issued_;
  QList<QList<Placed>> plan_;
  mutable Metrics metrics_;
};

ReportPages::ReportPages(const RenderedReport& report, QSizeF pageSize) : report_(report), size_(pageSize) {
  sizeColumns();
  issued_ = QStringLiteral("Emitido em ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));

  const double rowH = metrics_.lineHeight(body_);
  const double headH = metrics_.lineHeight(head_);
  const double footH = metrics_.lineHeight(smallFont()) + 120;
  const double bottom = pageSize.height() - footH;
  const double firstTop = heading(nullptr, true);
  const double otherTop = heading(nullptr, false);
  double y = 0;
  auto startPage = [&]() {
    plan_.append(QList<Placed>());
    y = plan_.size() == 1 ? firstTop : otherTop;
  };
  auto place = [&](Placed::What what, qsizetype index) { plan_.last().append(Placed{what, index, y}); };

  QList<qsizetype> names;
  for (qsizetype c = 0; c < report.columns.size(); ++c)
    if (report.columns[c].wraps) names << c;
  Advances advances(metrics_, body_);

  startPage();
  for (qsizetype r = 0; r < report.rows.size(); ++r) {
    // A row is as tall as its tallest name; a row of more than one line
    // keeps a little apart from the next.
    double height = rowH;
    for (const qsizetype c : names) {
      const QString text = report.rows[r].value(c);
      const double inner = width_[c] - 2 * CellPadding;
      if (text.isEmpty() || advances.width(text) <= inner) continue;
      const NameLines name = nameLines(text, inner);
      if (name.lines.size() > 1) height = qMax(height, nameHeight(name) + rowH / 4);
    }
    if (y + height > bottom && !plan_.last().isEmpty()) startPage();
    place(Placed::Row, r);
    y += height;
  }
  if (report.rows.isEmpty()) {
    place(Placed::NoRows, 0);
    y += rowH;
  }
  if (!report.totals.isEmpty()) {
    if (y + 60 + headH > bottom) startPage();
    place(Placed::Totals, 0);  // the line 30 below y, the amounts 60 below
    y += 60;
    y += headH;
  }
  if (!report.notes.isEmpty()) {
    y += 120;
    for (qsizetype n = 0; n < report.notes.size(); ++n) {
      if (y + headH > bottom) startPage();
      place(Placed::Note, n);
      y += headH;
    }
  }
}

// Every column but the names as wide as what it holds (caption, values,
// total), in the largest size at which that leaves each name its own room;
// a long name never makes the table smaller. The names share the rest, each
// as wide as its widest value when the rest holds it, and no column wider
// than another while one of them is short of room: a value that fits the
// room the page can give its column is never broken. Only a page too
// narrow for the captions themselves squeezes every column.
void ReportPages::sizeColumns() {
  const qsizetype n = report_.columns.size();
  const double pageW = size_.width();
  // Measured at the full size, the other sizes in proportion: what must be
  // on one line (the caption, the total, and every value of a column that
  // isn't a name) and the widest value.
  QList<double> whole(n, 0), oneLine(n, 0);
  Advances head(metrics_, headFont(FullSize)), body(metrics_, bodyFont(FullSize));
  for (qsizetype c = 0; c < n; ++c) {
    whole[c] = head.width(report_.captions.value(c));
    if (!report_.totals.isEmpty()) whole[c] = qMax(whole[c], head.width(report_.totals.value(c)));
  }
  for (const QStringList& row : report_.rows) {
    for (qsizetype c = 0; c < n && c < row.size(); ++c) {
      const QString& text = row.at(c);
      if (!text.isEmpty()) oneLine[c] = qMax(oneLine[c], body.width(text));
    }
  }
  QList<double> floor(n, 0);  // the least each column takes, at the full size
  for (qsizetype c = 0; c < n; ++c) {
    if (report_.columns[c].wraps) {
      floor[c] = qMax(whole[c], qMin(oneLine[c], NameRoom));
    } else {
      whole[c] = qMax(whole[c], oneLine[c]);
      floor[c] = whole[c];
    }
  }

  double size = TableSizes[std::size(TableSizes) - 1];
  for (const double s : TableSizes) {
    double need = 0;
    for (qsizetype c = 0; c < n; ++c) need += floor[c] * s / FullSize + 2 * CellPadding;
    if (need <= pageW) {
      size = s;
      break;
    }
  }
  body_ = bodyFont(size);
  head_ = headFont(size);
  const double k = size / FullSize;

  width_ = QList<double>(n, 0);
  double room = pageW;
  QList<qsizetype> names;
  for (qsizetype c = 0; c < n; ++c) {
    if (report_.columns[c].wraps) {
      names << c;
    } else {
      width_[c] = whole[c] * k + 2 * CellPadding;
      room -= width_[c];
    }
  }
  QList<double> lo, hi;
  for (const qsizetype c : names) {
    lo << floor[c] * k + 2 * CellPadding;
    hi << qMax(floor[c], oneLine[c]) * k + 2 * CellPadding;
  }
  auto sum = [](const QList<double>& l) { return std::accumulate(l.begin(), l.end(), 0.0); };
  if (sum(hi) <= room) {
    // All on one line; what is left over goes to them in proportion.
    for (qsizetype i = 0; i < names.size(); ++i) width_[names[i]] = hi[i] + (room - sum(hi)) * hi[i] / sum(hi);
  } else if (sum(lo) <= room) {
    // One level for all: a name column is as wide as the level, or as its
    // widest value when that is less, or as its own least room when that
    // is more. The level is found by bisection: the sum grows with it.
    auto at = [&](double level) {
      double total = 0;
      for (qsizetype i = 0; i < names.size(); ++i) total += qBound(lo[i], level, hi[i]);
      return total;
    };
    double a = 0, b = *std::max_element(hi.begin(), hi.end());
    for (int step = 0; step < 60; ++step) {
      const double m = (a + b) / 2;
      (at(m) <= room ? a : b) = m;
    }
    for (qsizetype i = 0; i < names.size(); ++i) width_[names[i]] = qBound(lo[i], a, hi[i]);
  } else {
    for (qsizetype i = 0; i < names.size(); ++i) width_[names[i]] = lo[i];
    const double squeeze = pageW / sum(width_);
    if (squeeze < 1)
      for (double& w : width_) w *= squeeze;
  }

  double x = 0;
  left_.clear();
  for (qsizetype c = 0; c < n; ++c) {
    left_ << x;
    x += width_[c];
  }
  tableRight_ = x;
}

// Title and date on the first page, column captions on every page.
double ReportPages::heading(Page* page, bool first) const {
  const double pageW = size_.width();
  double y = 0;
  if (first) {
    const FontSpec tf = titleFont();
    const double tw = metrics_.textWidth(tf, report_.title);
    if (page) addText(*page, qMax(0.0, (pageW - tw) / 2), y, report_.title, tf, tw);
    y += metrics_.lineHeight(tf);
    const double ww = metrics_.textWidth(smallFont(), issued_);
    if (page) addText(*page, pageW - ww, y, issued_, smallFont(), ww);
    y += metrics_.lineHeight(smallFont()) + 120;
  }
  if (page)
    for (qsizetype c = 0; c < report_.columns.size(); ++c) cell(*page, c, y, report_.captions.value(c), head_);
  y += metrics_.lineHeight(head_) + 30;
  if (page) addLine(*page, 0, y, tableRight_);
  y += 60;
  return y;
}

void ReportPages::addText(Page& page, double x, double y, const QString& text, const FontSpec& font,
                          double width) const {
  if (text.isEmpty()) return;
  Item item;
  item.kind = Item::Kind::Text;
  item.rect = QRectF(x, y, width, metrics_.lineHeight(font));
  item.text = text;
  item.shaped = metrics_.shaped(font, text);
  item.font = font;
  page.items.append(std::move(item));
}

void ReportPages::addLine(Page& page, double x1, double y, double x2) const {
  Item item;
  item.kind = Item::Kind::Line;
  item.line = QLineF(x1, y, x2, y);
  page.items.append(std::move(item));
}

// A text that prints whole: its column was made to hold it. What the
// measure left out (kerning) may take some of the padding; only a page too
// narrow for the captions cuts it.
void ReportPages::cell(Page& page, qsizetype c, double y, const QString& text, const FontSpec& font) const {
  if (text.isEmpty()) return;
  double w = 0;
  const QString shown = metrics_.elided(font, text, qMax(0.0, width_[c] - CellPadding), &w);
  double cx = left_[c] + CellPadding;
  if (report_.columns[c].align == Align::Right) cx = left_[c] + width_[c] - CellPadding - w;
  if (report_.columns[c].align == Align::Center) cx = left_[c] + (width_[c] - w) / 2;
  addText(page, qMax(left_[c], cx), y, shown, font, w);
}

// A name on its row, its first line on the row's baseline.
void ReportPages::nameCell(Page& page, qsizetype c, double y, const QString& text) const {
  if (text.isEmpty()) return;
  const NameLines name = nameLines(text, qMax(0.0, width_[c] - 2 * CellPadding));
  const double lineH = metrics_.lineHeight(name.font);
  double ly = y + metrics_.of(body_).ascent() - metrics_.of(name.font).ascent();
  for (const QString& line : name.lines) {
    const double w = drawnWidth(name.font, line);
    double cx = left_[c] + CellPadding;
    if (report_.columns[c].align == Align::Right) cx = left_[c] + width_[c] - CellPadding - w;
    if (report_.columns[c].align == Align::Center) cx = left_[c] + (width_[c] - w) / 2;
    addText(page, qMax(left_[c], cx), ly, line, name.font, w);
    ly += lineH;
  }
}

// A name in the table's size on one line or two; when two do not hold it,
// smaller, half a point at a time; at the smallest size, on as many lines
// as it takes. Never cut.
ReportPages::NameLines ReportPages::nameLines(const QString& text, double width) const {
  FontSpec font = body_;
  const double smallest = qMin(body_.size, SmallestNameSize);
  for (;;) {
    QStringList lines = brokenInto(font, text, width);
    if (lines.size() <= 2 || font.size <= smallest) return {font, lines};
    font.size = qMax(smallest, font.size - 0.5);
  }
}

// How far below the row's top the name's last line ends.
double ReportPages::nameHeight(const NameLines& name) const {
  return metrics_.of(body_).ascent() - metrics_.of(name.font).ascent() +
         name.lines.size() * metrics_.lineHeight(name.font);
}

// A text's width as the shaping it is then drawn from measures it (the same
// as the font's metrics, without laying it out twice).
double ReportPages::drawnWidth(const FontSpec& font, const QString& text) const {
  const std::shared_ptr<const ShapedText> shaped = metrics_.shaped(font, text);
  return shaped ? shaped->advance : metrics_.textWidth(font, text);
}

// The text in lines of `width`, broken at blanks; a word wider than a line
// is broken after a hyphen (or a slash), and where it has none that fits,
// after the last character that fits. No line is empty, no character lost.
QStringList ReportPages::brokenInto(const FontSpec& font, const QString& text, double width) const {
  if (drawnWidth(font, text) <= width) return {text};
  QStringList out;
  QString line;
  auto fits = [&](const QString& t) { return metrics_.textWidth(font, t) <= width; };
  for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!line.isEmpty()) {
      const QString longer = line + QLatin1Char(' ') + word;
      if (fits(longer)) {
        line = longer;
        continue;
      }
      out << line;
      line.clear();
    }
    while (!fits(word)) {
      // The longest start of the word that fits, then the last break
      // after a hyphen within it.
      qsizetype lo = 1, hi = word.size() - 1;
      while (lo < hi) {
        const qsizetype m = (lo + hi + 1) / 2;
        if (fits(word.left(m))) lo = m;
        else hi = m - 1;
      }
      qsizetype cut = lo;
      for (qsizetype i = lo; i > 1; --i) {
        const QChar ch = word[i - 1];
        if (ch == QLatin1Char('-') || ch == QLatin1Char('/')) {
          cut = i;
          break;
        }
      }
      out << word.left(cut);
      word = word.mid(cut);
    }
    line = word;
  }
  if (!line.isEmpty()) out << line;
  return out;
}

Page ReportPages::page(qsizetype index) const {
  const QList<Placed>& placed = plan_.at(index);
  const qsizetype columns = report_.columns.size();
  Page page;
  page.items.reserve(2 * (columns + 1) + placed.size() * columns + 4);
  heading(&page, index == 0);
  for (const Placed& p : placed) {
    switch (p.what) {
      case Placed::Row: {
        const QStringList& row = report_.rows.at(p.index);
        for (qsizetype c = 0; c < columns; ++c) {
          if (report_.columns[c].wraps)
            nameCell(page, c, p.y, row.value(c));
          else
            cell(page, c, p.y, row.value(c), body_);
        }
        break;
      }
      case Placed::NoRows: {
        const QString none = QStringLiteral("Nenhum registro.");
        addText(page, CellPadding, p.y, none, body_, metrics_.textWidth(body_, none));
        break;
      }
      case Placed::Totals:
        addLine(page, 0, p.y + 30, tableRight_);
        for (qsizetype c = 0; c < columns; ++c) cell(page, c, p.y + 60, report_.totals.value(c), head_);
        break;
      case Placed::Note: {
        const QString& note = report_.notes.at(p.index);
        addText(page, CellPadding, p.y, note, head_, metrics_.textWidth(head_, note));
        break;
      }
    }
  }
  const QString text = QStringLiteral("Página %1 de %2").arg(index + 1).arg(plan_.size());
  const double w = metrics_.textWidth(smallFont(), text);
  addText(page, size_.width() - w, size_.height() - metrics_.lineHeight(smallFont()), text, smallFont(), w);
  return page;
}

}  // namespace

// ---- layouts ----------------------------------------------------------------

void ReportRunner::RegisterLayout(const QString& name, const ReportLayout& layout) {
  layouts_.insert(fileNameOf(name).toLower(), layout);
}

bool ReportRunner::HasLayout(const QString& reportFile) const {
  return layouts_.contains(fileNameOf(reportFile).toLower());
}

ReportLayout ReportRunner::Layout(const QString& reportFile) const {
  const auto it = layouts_.constFind(fileNameOf(reportFile).toLower());
  if (it == layouts_.constEnd())
    throw PrintError(QStringLiteral("O relatório \"%1\" não pode ser aberto: não há modelo de relatório com esse nome.")
                         .arg(fileNameOf(reportFile)));
  return *it;
}

// ---- rows -------------------------------------------------------------------

RenderedReport ReportRunner::Render(const QString& reportFilePath, const QString& databasePath) const {
  const ReportLayout layout = Layout(reportFilePath);
  const QString report = fileNameOf(reportFilePath);
  auto fail = [&](const QString& why) {
    return PrintError(QStringLiteral("Relatório \"%1\": %2").arg(report, why));
  };

  QString dbPath = databasePath;
  if (dbPath.isEmpty() && !layout.databaseFile.isEmpty())
    dbPath = folderOf(reportFilePath) + QLatin1Char('/') + layout.databaseFile;
  if (dbPath.isEmpty()) throw fail(QStringLiteral("não foi indicado o banco de dados de onde vêm os dados."));
  if (layout.table.isEmpty()) throw fail(QStringLiteral("o modelo não indica a tabela de onde vêm os dados."));

  RenderedReport out;
  out.title = layout.title.isEmpty() ? report : layout.title;
  out.columns = layout.columns;
  for (const ReportColumn& c : layout.columns) out.captions << c.caption;

  QList<dao::Money> sums(layout.columns.size());
  try {
    dao::Database db = dao::OpenDatabase(dbPath);
    if (!db.TableExists(layout.table))
      throw fail(QStringLiteral("a tabela %1 não existe em %2.").arg(layout.table, QDir::toNativeSeparators(dbPath)));
    QString sql = QStringLiteral("SELECT * FROM ") + layout.table;
    if (!layout.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + layout.orderBy;
    dao::Recordset rs = db.OpenRecordset(sql);
    QList<int> index;
    for (const ReportColumn& c : layout.columns) {
      const int i = rs.FieldIndex(c.field);
      if (i < 0) throw fail(QStringLiteral("o campo %1 não existe na tabela %2.").arg(c.field, layout.table));
      index << i;
    }
    // Columns repeat their short values (quantities, prices, dates) row
    // after row: the rows share one copy of each such text.
    QList<QSet<QString>> shared(layout.columns.size());
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList row;
      row.reserve(layout.columns.size());
      for (qsizetype c = 0; c < layout.columns.size(); ++c) {
        const dao::Value v = rs.value(index[c]);
        QString text = formatCell(v, layout.columns[c].format);
        if (!text.isEmpty() && text.size() <= 16) {
          if (const auto it = shared[c].constFind(text); it != shared[c].constEnd())
            text = *it;
          else if (shared[c].size() < 4096)
            shared[c].insert(text);
        }
        row << std::move(text);
        if (layout.columns[c].total && !v.isNull()) {
          bool ok = false;
          const dao::Money m = v.toMoney(&ok);
          if (ok) sums[c] += m;
        }
      }
      out.rows << std::move(row);
    }
    if (!layout.notes.isEmpty()) {
      const QString from = layout.notesTable.isEmpty() ? layout.table : layout.notesTable;
      if (!db.TableExists(from))
        throw fail(QStringLiteral("a tabela %1 não existe em %2.").arg(from, QDir::toNativeSeparators(dbPath)));
      dao::Recordset last = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + from);
      if (!last.Eof()) {
        last.MoveLast();
        for (const ReportNote& n : layout.notes) {
          const int i = last.FieldIndex(n.field);
          if (i < 0) throw fail(QStringLiteral("o campo %1 não existe na tabela %2.").arg(n.field, from));
          const QString value = formatCell(last.value(i), n.format);
          if (!value.trimmed().isEmpty()) out.notes << n.caption + value;
        }
      }
    }
  } catch (const dao::Error& e) {
    throw fail(QStringLiteral("não foi possível ler os dados de %1 em %2 (%3).")
                   .arg(layout.table, QDir::toNativeSeparators(dbPath), e.description()));
  }

  bool anyTotal = false;
  for (const ReportColumn& c : layout.columns) anyTotal = anyTotal || c.total;
  if (anyTotal) {
    for (qsizetype c = 0; c < layout.columns.size(); ++c) {
      // An amount with its two decimals; a quantity as its rows print it.
      if (layout.columns[c].total)
        out.totals << (layout.columns[c].format == Format::Money ? moneyText(sums[c]) : sums[c].toPlainText());
      else
        out.totals << (c == 0 ? layout.totalsCaption : QString());
    }
  }
  return out;
}

// ---- pages ------------------------------------------------------------------

Document ReportRunner::Paginate(const RenderedReport& report, QSizeF pageSize) {
  Document doc;
  doc.title = report.title;
  doc.pageSize = pageSize;
  doc.source = std::make_shared<ReportPages>(report, pageSize);
  return doc;
}

// ---- running ----------------------------------------------------------------

void ReportRunner::Print(const QString& reportFilePath, const QString& databasePath) {
  const RenderedReport report = Render(reportFilePath, databasePath);
  Printer().SendDocument(ReportRunner::Paginate(report, Printer().backend().pageSize()));
}

namespace {

// "Ir para:", the page to go to. A number past the last page goes to the
// last one (before the first, to the first) rather than being cut off as
// it is typed; and the keys that go to the first and the last page act on
// the preview as everywhere in the window, not on the cursor in the box.
class PageBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& text, int& pos) const override {
    const QValidator::State state = QSpinBox::validate(text, pos);
    return state == QValidator::Invalid && allDigits(text) ? QValidator::Intermediate : state;
  }

  void fixup(QString& text) const override {
    QSpinBox::fixup(text);
    if (!allDigits(text)) return;
    bool ok = false;
    const qlonglong page = text.trimmed().toLongLong(&ok);
    text = textFromValue(ok ? int(qBound(qlonglong(minimum()), page, qlonglong(maximum()))) : maximum());
  }

  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      const QKeyCombination keys = static_cast<QKeyEvent*>(e)->keyCombination();
      if (keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Home) ||
          keys == QKeyCombination(Qt::ControlModifier, Qt::Key_End)) {
        e->ignore();
        return true;
      }
    }
    return QSpinBox::event(e);
  }

 private:
  static bool allDigits(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  }
};

// The preview window: the report's pages, and buttons to print it on the
// default printer (or its PDF fallback), save it as a PDF, go through its
// pages, zoom and close. It stands over the window it was asked from.
class ReportPreview : public QWidget {
 public:
  explicit ReportPreview(RenderedReport report) : report_(std::move(report)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report_.title);

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      printer_.setOutputFormat(QPrinter::PdfFormat);
      printer_.setPageLayout(DefaultPageLayout());
    } else {
      printer_.setPrinterName(info.printerName());
    }

    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& caption, const QString& tip = {}) {
      auto* b = new QPushButton(caption, this);
      b->setObjectName(name);
      b->setToolTip(tip);
      bar->addWidget(b);
      return b;
    };
    QPushButton* print = button(QStringLiteral("CImprimir"), QStringLiteral("&Imprimir"));
    QPushButton* save = button(QStringLiteral("CSalvarPdf"), QStringLiteral("Salvar &PDF..."));
    QPushButton* first = button(QStringLiteral("CPrimeira"), QStringLiteral("|<"), QStringLiteral("Primeira página (Ctrl+Home)"));
    QPushButton* previous = button(QStringLiteral("CAnterior"), QStringLiteral("<"), QStringLiteral("Página anterior"));
    page_ = new QLabel(this);
    page_->setObjectName(QStringLiteral("LPagina"));
    bar->addWidget(page_);
    QPushButton* next = button(QStringLiteral("CProxima"), QStringLiteral(">"), QStringLiteral("Próxima página"));
    QPushButton* last = button(QStringLiteral("CUltima"), QStringLiteral(">|"), QStringLiteral("Última página (Ctrl+End)"));
    auto* goLabel = new QLabel(QStringLiteral("Ir pa&ra:"), this);
    goLabel->setObjectName(QStringLiteral("LIrPara"));
    bar->addWidget(goLabel);
    goTo_ = new PageBox(this);
    goTo_->setObjectName(QStringLiteral("IrPara"));
    goTo_->setKeyboardTracking(false);
    goLabel->setBuddy(goTo_);
    bar->addWidget(goTo_);
    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("CZoom"));
    zoom_->addItems({QStringLiteral("Página inteira"), QStringLiteral("Largura da página"), QStringLiteral("100 %")});
    zoom_->setToolTip(QStringLiteral("Tamanho da página na tela"));
    bar->addWidget(zoom_);
    QPushButton* zoomIn = button(QStringLiteral("CAmpliar"), QStringLiteral("+"), QStringLiteral("Ampliar (Ctrl++)"));
    QPushButton* zoomOut = button(QStringLiteral("CReduzir"), QStringLiteral("−"), QStringLiteral("Reduzir (Ctrl+-)"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    for (QPushButton* b : {first, previous, next, last, zoomIn, zoomOut})
      b->setFixedWidth(qMax(b->sizeHint().height(), b->fontMetrics().horizontalAdvance(b->text()) + 16));
    bar->addStretch();
    QPushButton* close = button(QStringLiteral("CFechar"), QStringLiteral("&Fechar"), QStringLiteral("Fechar (Esc)"));

    // The report laid out on the pages of the printer it would go to; only
    // the pages in sight are put together and drawn.
    preview_ = new PagePreview(
        printer_.pageLayout(), [this](QSizeF printable) { return ReportRunner::Paginate(report_, printable); }, this);
    preview_->setObjectName(QStringLiteral("Preview"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(preview_, 1);

    connect(print, &QPushButton::clicked, this, [this] { printNow(); });
    connect(save, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(first, &QPushButton::clicked, this, [this] { goToPage(0); });
    connect(previous, &QPushButton::clicked, this, [this] { goToPage(preview_->currentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goToPage(preview_->currentPage() + 1); });
    connect(last, &QPushButton::clicked, this, [this] { goToPage(preview_->pageCount() - 1); });
    connect(goTo_, &QSpinBox::valueChanged, this, [this](int page) {
      if (page - 1 != preview_->currentPage()) preview_->goToPage(page - 1);
    });
    connect(zoom_, &QComboBox::activated, this, [this](int choice) {
      if (choice == 0) preview_->setFit(PagePreview::Fit::Page);
      if (choice == 1) preview_->setFit(PagePreview::Fit::Width);
      if (choice == 2) preview_->setActualSize();
    });
    connect(zoomIn, &QPushButton::clicked, this, [this] {
      preview_->zoomIn(1.25);
      zoom_->setCurrentIndex(-1);
    });
    connect(zoomOut, &QPushButton::clicked, this, [this] {
      preview_->zoomOut(1.25);
      zoom_->setCurrentIndex(-1);
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(preview_, &PagePreview::pageChanged, this, [this](int current, int count) { showPage(current, count); });
    auto key = [this](QKeySequence keys, auto what) {
      auto* s = new QShortcut(keys, this);
      connect(s, &QShortcut::activated, this, what);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { goToPage(0); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { goToPage(preview_->pageCount() - 1); });
    key(QKeySequence(Qt::Key_Escape), [this] { QWidget::close(); });
    showPage(preview_->currentPage(), preview_->pageCount());
  }

  // Over the window it came from (the screen's middle when none), as large
  // as fits the screen up to 900 × 700, frame and all.
  void placeOver(QWidget* over) {
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    resize(QSize(900, 700).boundedTo(room.size() - frame));
    QRect r(QPoint(), size() + frame);
    r.moveCenter(over && over->isVisible() ? over->frameGeometry().center() : room.center());
    r.moveLeft(qBound(room.left(), r.left(), room.right() + 1 - r.width()));
    r.moveTop(qBound(room.top(), r.top(), room.bottom() + 1 - r.height()));
    if (r.topLeft() != frameGeometry().topLeft()) move(r.topLeft());
  }

 private:
  void printNow() {
    try {
      Printer().SendDocument(ReportRunner::Paginate(report_, Printer().backend().pageSize()));
    } catch (const PrintError& e) {
      QMessageBox::critical(this, QStringLiteral("Balcora"), e.description());
    }
  }

  void saveAs() {
    QDir().mkpath(PdfFolder());
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório em PDF"),
                                                      QDir(PdfFolder()).filePath(report_.title + QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    try {
      PdfBackend::WriteFile(ReportRunner::Paginate(report_, PrintableTwips(DefaultPageLayout())), path);
    } catch (const PrintError& e) {
      QMessageBox::critical(this, QStringLiteral("Balcora"), e.description());
    }
  }

  // A key or button that goes to a page: "Ir para:" then shows the page in
  // sight also when it was that page already (the preview tells only a
  // change), so a number typed there and not confirmed is dropped rather
  // than taken when the box is left.
  void goToPage(int page) {
    preview_->goToPage(page);
    showPage(preview_->currentPage(), preview_->pageCount());
  }

  void showPage(int current, int count) {
    page_->setText(QStringLiteral("Página %1 de %2").arg(count > 0 ? current + 1 : 0).arg(count));
    const QSignalBlocker quiet(goTo_);
    goTo_->setRange(count > 0 ? 1 : 0, qMax(count, 0));
    goTo_->setValue(current + 1);
  }

  RenderedReport report_;
  QPrinter printer_{QPrinter::HighResolution};
  PagePreview* preview_ = nullptr;
  QLabel* page_ = nullptr;     // "Página n de m"
  QSpinBox* goTo_ = nullptr;   // a page to go to
  QComboBox* zoom_ = nullptr;  // whole page, page width, 100 %
};

// A window manager frames a window, and may place it where it likes, only
// once it is on the screen: for a moment after showing, the preview is put
// back over its window.
class KeepOver : public QObject {
 public:
  KeepOver(ReportPreview* preview, QWidget* over) : QObject(preview), preview_(preview), over_(over) {
    preview->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      if (preview_) preview_->placeOver(over_);  // framed by now where nothing else frames it
    });
    QTimer::singleShot(1500, this, [this] { deleteLater(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) && ++times_ < 8)
      QTimer::singleShot(0, this, [this] {
        if (preview_) preview_->placeOver(over_);
      });
    return false;
  }

 private:
  QPointer<ReportPreview> preview_;
  QPointer<QWidget> over_;
  int times_ = 0;
};

}  // namespace

QWidget* ReportRunner::Run(const QString& reportFilePath, const QString& databasePath) {
  RenderedReport report = Render(reportFilePath, databasePath);
  // The window the report was asked from; a message box answered on the
  // way hands the activation back to it.
  QWidget* over = QApplication::activeWindow();
  auto* window = new ReportPreview(std::move(report));
  window->placeOver(over);
  window->show();
  new KeepOver(window, over);
  window->raise();
  window->activateWindow();
  return window;
}

ReportRunner& Reports() {
  static ReportRunner runner;
  return runner;
}

}  // namespace print
