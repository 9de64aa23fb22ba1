#include "ReportRunner.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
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
// How small a long name may be set, half a point at a time, before it is cut.
constexpr double SmallestNameSize = 6;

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

  // The narrowest width that holds the text on two lines broken at a blank
  // (its whole width when it has none).
  double twoLines(const QString& text) {
    bool inTable = true;
    for (const QChar ch : text) inTable = inTable && of(ch.unicode()) >= 0;
    const double whole = width(text);
    double best = whole, before = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] == QLatin1Char(' ')) {
        const double first = inTable ? before : metrics_.textWidth(font_, text.left(i));
        const double second = inTable ? whole - before - of(u' ') : metrics_.textWidth(font_, text.mid(i + 1));
        best = qMin(best, qMax(first, second));
      }
      if (inTable) before += of(text[i].unicode());
    }
    return best;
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
    quint8 lines;  // a row with a name on two lines takes two
    qsizetype index;  // the row or the note
    double y;
  };

  void sizeColumns();
  // The page's heading; returns where the lines under it start. Only
  // measures when `page` is null.
  double heading(Page* page, bool first) const;
  void addText(Page& page, double x, double y, const QString& text, const FontSpec& font, double width) const;
  void addLine(Page& page, double x1, double y, double x2) const;
  void cell(Page& page, qsizetype c, double y, const QString& text, const FontSpec& font) const;
  void nameCell(Page& page, qsizetype c, double y, const QString& text, int lines) const;
  QStringList brokenInto(const FontSpec& font, const QString& text, double width, int lines, bool cut) const;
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
  auto place = [&](Placed::What what, qsizetype index, quint8 lines = 1) {
    plan_.last().append(Placed{what, lines, index, y});
  };

  QList<qsizetype> names;
  for (qsizetype c = 0; c < report.columns.size(); ++c)
    if (report.columns[c].wraps) names << c;
  Advances advances(metrics_, body_);

  startPage();
  for (qsizetype r = 0; r < report.rows.size(); ++r) {
    // A row takes a second line when one of its names is wider than its column.
    quint8 lines = 1;
    for (const qsizetype c : names) {
      const QString text = report.rows[r].value(c);
      const double inner = width_[c] - 2 * CellPadding;
      if (!text.isEmpty() && advances.width(text) > inner && metrics_.textWidth(body_, text) > inner) {
        lines = 2;
        break;
      }
    }
    // A row of two lines keeps a little apart from the next.
    const double height = lines == 1 ? rowH : 2 * rowH + rowH / 4;
    if (y + height > bottom) startPage();
    place(Placed::Row, r, lines);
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

// Each column as wide as what it must hold whole, in the largest size at
// which that leaves the names room enough on two lines; the names share the
// rest. Only a page too narrow for the captions themselves squeezes every
// column.
void ReportPages::sizeColumns() {
  const qsizetype n = report_.columns.size();
  const double pageW = size_.width();
  // Measured at the full size, the other sizes in proportion: what must be
  // on one line (the caption, the total, and every value of a column that
  // doesn't wrap), the widest value, and the narrowest width that holds
  // every value on two lines.
  QList<double> whole(n, 0), oneLine(n, 0), twoLines(n, 0);
  Advances head(metrics_, headFont(FullSize)), body(metrics_, bodyFont(FullSize));
  for (qsizetype c = 0; c < n; ++c) {
    whole[c] = head.width(report_.captions.value(c));
    if (!report_.totals.isEmpty()) whole[c] = qMax(whole[c], head.width(report_.totals.value(c)));
  }
  for (const QStringList& row : report_.rows) {
    for (qsizetype c = 0; c < n && c < row.size(); ++c) {
      const QString& text = row.at(c);
      if (text.isEmpty()) continue;
      const double w = body.width(text);
      oneLine[c] = qMax(oneLine[c], w);
      if (report_.columns[c].wraps && w > twoLines[c]) twoLines[c] = qMax(twoLines[c], body.twoLines(text));
    }
  }
  for (qsizetype c = 0; c < n; ++c)
    if (!report_.columns[c].wraps) whole[c] = qMax(whole[c], oneLine[c]);

  double size = TableSizes[std::size(TableSizes) - 1];
  for (const double s : TableSizes) {
    double need = 0;
    for (qsizetype c = 0; c < n; ++c)
      need += qMax(whole[c], report_.columns[c].wraps ? twoLines[c] : 0.0) * s / FullSize + 2 * CellPadding;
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
  // The names: on one line when the room holds them so (sharing what is
  // left over), else between one line and two, else between two lines and
  // their captions alone, each in proportion to what it asks.
  QList<double> floor, lo, hi;
  for (const qsizetype c : names) {
    floor << whole[c] * k + 2 * CellPadding;
    lo << qMax(whole[c], twoLines[c]) * k + 2 * CellPadding;
    hi << qMax(whole[c], oneLine[c]) * k + 2 * CellPadding;
  }
  auto sum = [](const QList<double>& l) { return std::accumulate(l.begin(), l.end(), 0.0); };
  auto between = [&](const QList<double>& from, const QList<double>& to) {
    const double spare = (room - sum(from)) / (sum(to) - sum(from));
    for (qsizetype i = 0; i < names.size(); ++i) width_[names[i]] = from[i] + (to[i] - from[i]) * spare;
  };
  if (sum(hi) <= room) {
    for (qsizetype i = 0; i < names.size(); ++i) width_[names[i]] = hi[i] + (room - sum(hi)) * hi[i] / sum(hi);
  } else if (sum(lo) <= room) {
    between(lo, hi);
  } else if (sum(floor) <= room) {
    between(floor, lo);
  } else {
    for (qsizetype i = 0; i < names.size(); ++i) width_[names[i]] = floor[i];
    const double squeeze = pageW / sum(width_);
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

// A name on the lines its row has: in the table's size or, when that does
// not hold it, smaller, its first line on the row's baseline; cut at the end
// of its last line only when the smallest size does not hold it either.
void ReportPages::nameCell(Page& page, qsizetype c, double y, const QString& text, int lines) const {
  if (text.isEmpty()) return;
  const double inner = qMax(0.0, width_[c] - 2 * CellPadding);
  const double smallest = qMin(body_.size, SmallestNameSize);
  FontSpec font = body_;
  QStringList shown = brokenInto(font, text, inner, lines, false);
  while (shown.isEmpty() && font.size > smallest) {
    font.size = qMax(smallest, font.size - 0.5);
    shown = brokenInto(font, text, inner, lines, false);
  }
  if (shown.isEmpty()) shown = brokenInto(font, text, inner, lines, true);
  const double lineH = metrics_.lineHeight(font);
  double ly = y + metrics_.of(body_).ascent() - metrics_.of(font).ascent();
  for (const QString& line : shown) {
    const double w = drawnWidth(font, line);
    double cx = left_[c] + CellPadding;
    if (report_.columns[c].align == Align::Right) cx = left_[c] + width_[c] - CellPadding - w;
    if (report_.columns[c].align == Align::Center) cx = left_[c] + (width_[c] - w) / 2;
    addText(page, qMax(left_[c], cx), ly, line, font, w);
    ly += lineH;
  }
}

// A text's width as the shaping it is then drawn from measures it (the same
// as the font's metrics, without laying it out twice).
double ReportPages::drawnWidth(const FontSpec& font, const QString& text) const {
  const std::shared_ptr<const ShapedText> shaped = metrics_.shaped(font, text);
  return shaped ? shaped->advance : metrics_.textWidth(font, text);
}

// The text broken at blanks into at most `lines` lines of `width`; empty
// when it takes more, or a word is wider, unless `cut`: then what does not
// fit is cut short with an ellipsis.
QStringList ReportPages::brokenInto(const FontSpec& font, const QString& text, double width, int lines,
                                    bool cut) const {
  if (drawnWidth(font, text) <= width) return {text};
  QStringList out;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (line.isEmpty() || metrics_.textWidth(font, longer) <= width) {
      line = longer;
    } else {
      out << line;
      line = word;
    }
  }
  if (!line.isEmpty()) out << line;
  bool fits = out.size() <= lines;
  for (const QString& l : out) fits = fits && metrics_.textWidth(font, l) <= width;
  if (fits) return out;
  if (!cut) return {};
  const qsizetype kept = qMax(0, lines - 1);
  QStringList shown;
  for (qsizetype i = 0; i < kept && i < out.size(); ++i) shown << metrics_.elided(font, out[i], width);
  if (out.size() > kept) shown << metrics_.elided(font, out.mid(kept).join(QLatin1Char(' ')), width);
  return shown;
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
            nameCell(page, c, p.y, row.value(c), p.lines);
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
      if (layout.columns[c].total)
        out.totals << moneyText(sums[c]);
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

// The preview window: the report's pages, and buttons to print it on the
// default printer (or its PDF fallback), save it as a PDF, zoom and close.
class ReportPreview : public QWidget {
 public:
  explicit ReportPreview(RenderedReport report) : report_(std::move(report)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report_.title);
    resize(900, 700);

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      printer_.setOutputFormat(QPrinter::PdfFormat);
      printer_.setPageLayout(DefaultPageLayout());
    } else {
      printer_.setPrinterName(info.printerName());
    }

    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& caption) {
      auto* b = new QPushButton(caption, this);
      b->setObjectName(name);
      bar->addWidget(b);
      return b;
    };
    QPushButton* print = button(QStringLiteral("CImprimir"), QStringLiteral("&Imprimir"));
    QPushButton* save = button(QStringLiteral("CSalvarPdf"), QStringLiteral("Salvar &PDF..."));
    QPushButton* zoomIn = button(QStringLiteral("CAmpliar"), QStringLiteral("&Ampliar"));
    QPushButton* zoomOut = button(QStringLiteral("CReduzir"), QStringLiteral("&Reduzir"));
    bar->addStretch();
    QPushButton* close = button(QStringLiteral("CFechar"), QStringLiteral("&Fechar"));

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
    connect(zoomIn, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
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

  RenderedReport report_;
  QPrinter printer_{QPrinter::HighResolution};
  PagePreview* preview_ = nullptr;
};

}  // namespace

QWidget* ReportRunner::Run(const QString& reportFilePath, const QString& databasePath) {
  auto* window = new ReportPreview(Render(reportFilePath, databasePath));
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

ReportRunner& Reports() {
  static ReportRunner runner;
  return runner;
}

}  // namespace print
