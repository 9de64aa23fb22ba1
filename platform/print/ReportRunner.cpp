#include "ReportRunner.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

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

void addText(Page& page, double x, double y, const QString& text, const FontSpec& font) {
  if (text.isEmpty()) return;
  Item item;
  item.kind = Item::Kind::Text;
  item.rect = QRectF(x, y, TextWidth(font, text), LineHeight(font));
  item.text = text;
  item.font = font;
  page.items.append(item);
}

void addLine(Page& page, double x1, double y, double x2) {
  Item item;
  item.kind = Item::Kind::Line;
  item.line = QLineF(x1, y, x2, y);
  page.items.append(item);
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
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList row;
      for (qsizetype c = 0; c < layout.columns.size(); ++c) {
        const dao::Value v = rs.value(index[c]);
        row << formatCell(v, layout.columns[c].format);
        bool ok = false;
        const dao::Money m = v.isNull() ? dao::Money() : v.toMoney(&ok);
        if (layout.columns[c].total && ok) sums[c] += m;
      }
      out.rows << row;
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
  const double pageW = pageSize.width();

  // Columns side by side; squeezed in proportion when they don't fit.
  double total = 0;
  for (const ReportColumn& c : report.columns) total += qMax(0.0, c.width);
  const double squeeze = total > pageW && total > 0 ? pageW / total : 1.0;
  QList<double> left, width;
  double x = 0;
  for (const ReportColumn& c : report.columns) {
    left << x;
    width << qMax(0.0, c.width) * squeeze;
    x += width.last();
  }
  const double tableRight = x;

  auto cell = [&](Page& page, qsizetype c, double y, const QString& text, const FontSpec& font) {
    const double inner = qMax(0.0, width[c] - 2 * CellPadding);
    const QString shown = QFontMetricsF(font.toQFont()).elidedText(text, Qt::ElideRight, inner);
    const double w = TextWidth(font, shown);
    double cx = left[c] + CellPadding;
    if (report.columns[c].align == Align::Right) cx = left[c] + width[c] - CellPadding - w;
    if (report.columns[c].align == Align::Center) cx = left[c] + (width[c] - w) / 2;
    addText(page, cx, y, shown, font);
  };

  const double rowH = LineHeight(bodyFont());
  const double headH = LineHeight(headFont());
  const double footH = LineHeight(smallFont()) + 120;
  const double bottom = pageSize.height() - footH;
  double y = 0;

  auto startPage = [&]() {
    doc.pages.append(Page());
    Page& page = doc.pages.last();
    y = 0;
    if (doc.pages.size() == 1) {
      const FontSpec tf = titleFont();
      addText(page, qMax(0.0, (pageW - TextWidth(tf, report.title)) / 2), y, report.title, tf);
      y += LineHeight(tf);
      const QString when =
          QStringLiteral("Emitido em ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
      addText(page, pageW - TextWidth(smallFont(), when), y, when, smallFont());
      y += LineHeight(smallFont()) + 120;
    }
    for (qsizetype c = 0; c < report.columns.size(); ++c) cell(page, c, y, report.captions.value(c), headFont());
    y += headH + 30;
    addLine(page, 0, y, tableRight);
    y += 60;
  };

  startPage();
  for (const QStringList& row : report.rows) {
    if (y + rowH > bottom) startPage();
    for (qsizetype c = 0; c < report.columns.size(); ++c) cell(doc.pages.last(), c, y, row.value(c), bodyFont());
    y += rowH;
  }
  if (report.rows.isEmpty()) {
    addText(doc.pages.last(), CellPadding, y, QStringLiteral("Nenhum registro."), bodyFont());
    y += rowH;
  }
  if (!report.totals.isEmpty()) {
    if (y + 60 + headH > bottom) startPage();
    addLine(doc.pages.last(), 0, y + 30, tableRight);
    y += 60;
    for (qsizetype c = 0; c < report.columns.size(); ++c) cell(doc.pages.last(), c, y, report.totals.value(c), headFont());
    y += headH;
  }
  if (!report.notes.isEmpty()) {
    y += 120;
    for (const QString& note : report.notes) {
      if (y + headH > bottom) startPage();
      addText(doc.pages.last(), CellPadding, y, note, headFont());
      y += headH;
    }
  }

  const qsizetype n = doc.pages.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QString text = QStringLiteral("Página %1 de %2").arg(i + 1).arg(n);
    addText(doc.pages[i], pageW - TextWidth(smallFont(), text), pageSize.height() - LineHeight(smallFont()), text,
            smallFont());
  }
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

    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("Preview"));
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
      try {
        RenderDocument(ReportRunner::Paginate(report_, PrintableTwips(p->pageLayout())), *p);
      } catch (const PrintError& e) {
        qWarning().noquote() << e.description();
      }
    });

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
  QPrintPreviewWidget* preview_ = nullptr;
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
