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
FontSpec headFont() { return FontSpec{QStringLiteral("Arial"), 9, true}; }
FontSpec bodyFont() { return FontSpec{QStringLiteral("Arial"), 9}; }
constexpr double CellPadding = 60;  // twips between a cell's text and its column's edges

// A report laid out on pages. Where each page's rows, totals and notes go
// is worked out once, from line heights alone; the items of a page are put
// together, measured and cut to their columns, only when it is drawn.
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
      : report_(o.report_), size_(o.size_), left_(o.left_), width_(o.width_), tableRight_(o.tableRight_),
        issued_(o.issued_), plan_(o.plan_) {}

  // One line placed under a page's heading: y is where it starts.
  struct Placed {
    enum What : quint8 { Row, NoRows, Totals, Note };
    What what;
    qsizetype index;  // the row or the note
    double y;
  };

  // The page's heading; returns where the lines under it start. Only
  // measures when `page` is null.
  double heading(Page* page, bool first) const;
  void addText(Page& page, double x, double y, const QString& text, const FontSpec& font, double width) const;
  void addLine(Page& page, double x1, double y, double x2) const;
  void cell(Page& page, qsizetype c, double y, const QString& text, const FontSpec& font) const;

  RenderedReport report_;
  QSizeF size_;
  QList<double> left_, width_;
  double tableRight_ = 0;
  QString issued_;
  QList<QList<Placed>> plan_;
  mutable Metrics metrics_;
};

ReportPages::ReportPages(const RenderedReport& report, QSizeF pageSize) : report_(report), size_(pageSize) {
  const double pageW = pageSize.width();
  // Columns side by side; squeezed in proportion when they don't fit.
  double total = 0;
  for (const ReportColumn& c : report.columns) total += qMax(0.0, c.width);
  const double squeeze = total > pageW && total > 0 ? pageW / total : 1.0;
  double x = 0;
  for (const ReportColumn& c : report.columns) {
    left_ << x;
    width_ << qMax(0.0, c.width) * squeeze;
    x += width_.last();
  }
  tableRight_ = x;
  issued_ = QStringLiteral("Emitido em ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));

  const double rowH = metrics_.lineHeight(bodyFont());
  const double headH = metrics_.lineHeight(headFont());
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

  startPage();
  for (qsizetype r = 0; r < report.rows.size(); ++r) {
    if (y + rowH > bottom) startPage();
    place(Placed::Row, r);
    y += rowH;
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
    for (qsizetype c = 0; c < report_.columns.size(); ++c) cell(*page, c, y, report_.captions.value(c), headFont());
  y += metrics_.lineHeight(headFont()) + 30;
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

void ReportPages::cell(Page& page, qsizetype c, double y, const QString& text, const FontSpec& font) const {
  const double inner = qMax(0.0, width_[c] - 2 * CellPadding);
  double w = 0;
  const QString shown = metrics_.elided(font, text, inner, &w);
  double cx = left_[c] + CellPadding;
  if (report_.columns[c].align == Align::Right) cx = left_[c] + width_[c] - CellPadding - w;
  if (report_.columns[c].align == Align::Center) cx = left_[c] + (width_[c] - w) / 2;
  addText(page, cx, y, shown, font, w);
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
        for (qsizetype c = 0; c < columns; ++c) cell(page, c, p.y, row.value(c), bodyFont());
        break;
      }
      case Placed::NoRows: {
        const QString none = QStringLiteral("Nenhum registro.");
        addText(page, CellPadding, p.y, none, bodyFont(), metrics_.textWidth(bodyFont(), none));
        break;
      }
      case Placed::Totals:
        addLine(page, 0, p.y + 30, tableRight_);
        for (qsizetype c = 0; c < columns; ++c) cell(page, c, p.y + 60, report_.totals.value(c), headFont());
        break;
      case Placed::Note: {
        const QString& note = report_.notes.at(p.index);
        addText(page, CellPadding, p.y, note, headFont(), metrics_.textWidth(headFont(), note));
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
