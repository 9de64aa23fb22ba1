#pragma once
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "Backend.h"
#include "Document.h"

class QWidget;

namespace print {

// How a column shows its field.
enum class Align { Left, Center, Right };
enum class Format {
  Text,   // the field as text
  Money,  // two decimals with a comma ("1234,50"); a text that is no number stays as it is
  Date,   // dd/MM/yyyy
};

// A column is as wide as what it holds (its caption, its widest value, its
// total), measured in the font it prints in; the table's size comes down a
// step at a time only when the columns that are not names, with a little
// room for each name, would not fit the page's width.
struct ReportColumn {
  QString caption;
  QString field;
  Align align = Align::Left;
  Format format = Format::Text;
  // Summed on the totals line: with two decimals in a Money column, as its
  // rows print (1000, 2,5) in any other.
  bool total = false;
  // A name or description: the only column that gives way when the page is
  // short of width, its long values taking a second line (broken at blanks,
  // a word without them at a hyphen or anywhere), then a smaller size, then
  // more lines; never cut. Every other column (dates, times, amounts,
  // quantities, codes, payment forms) prints its values whole on one line in
  // the table's size, whatever the names hold, and every caption prints whole.
  bool wraps = false;
};

// A line printed under the totals: a caption and one field of a single row
// (the period, totals that the window computed and stored with the rows).
struct ReportNote {
  QString caption;
  QString field;
  Format format = Format::Text;
};

// What a report file stands for: its title, where its rows come from and
// how each column shows them.
struct ReportLayout {
  QString title;
  // The database file the rows come from when the caller names none: a
  // file name looked for beside the report file ("Relatorios.mdb").
  QString databaseFile;
  QString table;
  QString orderBy;  // optional ORDER BY text, e.g. "Cod"
  QList<ReportColumn> columns;
  QString totalsCaption = QStringLiteral("Total");
  // The notes come from the last row of `notesTable` (the layout's own
  // table when empty); a note whose field is empty is left out.
  QString notesTable;
  QList<ReportNote> notes;
};

// A report with its rows read and formatted, before it is laid out on pages.
struct RenderedReport {
  QString title;
  QStringList captions;
  QList<QStringList> rows;
  QStringList totals;  // empty when no column is totalled
  QList<ReportColumn> columns;
  QStringList notes;  // caption and value, one line each
};

// Runs report files the way every window starts them (preview window as the
// destination, the report file's path, run). The file name picks one of our
// layouts; nothing of the file itself is read, so it need not exist.
//
// Every failure (unknown report, missing database, table or field) throws
// PrintError with a Portuguese description naming the report.
class ReportRunner {
 public:
  // `name` is the report file's name ("RptSugRep.rpt"), matched without
  // regard to case.
  void RegisterLayout(const QString& name, const ReportLayout& layout);
  bool HasLayout(const QString& reportFile) const;
  ReportLayout Layout(const QString& reportFile) const;

  // Reads the rows and opens the preview window over the active window (the
  // one the report was asked from), from which the user goes through the
  // pages, zooms, prints or saves a PDF. Returns the window (deleted when
  // closed) without waiting.
  // `databasePath` empty: the layout's databaseFile beside the report file.
  QWidget* Run(const QString& reportFilePath, const QString& databasePath = {});

  // Sends the report straight to the global printer (no preview).
  void Print(const QString& reportFilePath, const QString& databasePath = {});

  // The rows read and formatted, without any window.
  RenderedReport Render(const QString& reportFilePath, const QString& databasePath = {}) const;

  // Lays a rendered report out on pages of the given printable size (twips):
  // title and date on the first page, column captions on every page, page
  // numbers at the foot, totals after the last row. The page breaks are
  // settled here; each page's items are put together when it is drawn or
  // read (Document::page()), so the document's `pages` list stays empty.
  static Document Paginate(const RenderedReport& report, QSizeF pageSize);

 private:
  QHash<QString, ReportLayout> layouts_;
};

// The runner the windows use; reports/ registers its layouts into it.
ReportRunner& Reports();

}  // namespace print
