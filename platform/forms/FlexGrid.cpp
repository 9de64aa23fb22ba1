/*
 * Runs a QTableWidget whose rows get their items lazily: made_ holds, per row, whether its cells
 * have been created, styled and (when a cell source is set) filled from it. ensureRow is the one
 * place a row is made; paintEvent makes the rows in the painted area, and TextMatrix and cell()
 * make the row they touch. Styling follows fixedRows_, fixedCols_ and alignments_, and SetCols,
 * SetFixedRows, SetFixedCols and SetColAlignment reapply it only to rows already made. A row made
 * later takes the style current at that moment, so made_ must stay as long as rowCount() and in
 * step with inserted and removed rows.
 */
#include "FlexGrid.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <algorithm>

#include "DBGrid.h"

namespace forms {

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(2, 2, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  SetSingleLineCells(this);
  // Starts with no source, so both initial rows are made and styled here, the first as a fixed
  // row.
  made_.assign(size_t(rowCount()), false);
  ensureRows(0, rowCount() - 1);
}

void FlexGrid::SetRows(int rows) {
  const int before = rowCount();
  setRowCount(std::max(rows, 0));
  // Rows kept keep their flags; new rows start unmade, and only with a source are they left so.
  made_.resize(size_t(rowCount()), false);
  // Without a source, rows are made at once, as the code filling them expects.
  if (!source_) ensureRows(before, rowCount() - 1);
}

void FlexGrid::SetCols(int cols) {
  const int before = columnCount();
  setColumnCount(std::max(cols, 0));
  // Unmade rows get every column styled when they are made, so only made rows need the new columns
  // now.
  for (int r = 0; r < rowCount(); ++r)
    if (made_[size_t(r)])
      for (int c = before; c < columnCount(); ++c) styleCell(r, c);
}

void FlexGrid::ensureRow(int row) const {
  if (row < 0 || row >= rowCount()) return;
  if (made_.size() < size_t(rowCount())) made_.resize(size_t(rowCount()), false);
  if (made_[size_t(row)]) return;
  // Marked before the loop because styleCell goes through cell(), which calls ensureRow again; the
  // mark ends that recursion.
  made_[size_t(row)] = true;
  auto* self = const_cast<FlexGrid*>(this);
  for (int c = 0; c < columnCount(); ++c) {
    self->styleCell(row, c);
    if (source_) self->cell(row, c)->setText(source_(row, c));
  }
}

void FlexGrid::ensureRows(int first, int last) const {
  for (int r = std::max(first, 0); r <= last && r < rowCount(); ++r) ensureRow(r);
}

void FlexGrid::paintEvent(QPaintEvent* e) {
  const int first = rowAt(e->rect().top());
  if (first >= 0) {
    const int last = rowAt(e->rect().bottom());
    // rowAt gives -1 below the last row, so an area reaching past the end makes every row from
    // `first` to the last one.
    ensureRows(first, last < 0 ? rowCount() - 1 : last);
  }
  QTableWidget::paintEvent(e);
}

bool FlexGrid::viewportEvent(QEvent* e) {
  if (ShowCutCellTip(this, e)) return true;
  return QTableWidget::viewportEvent(e);
}

void FlexGrid::SetCellSource(CellSource source) {
  source_ = std::move(source);
  // Every row is remade when next shown or read, and the source's text then overwrites whatever
  // the cell held.
  made_.assign(size_t(rowCount()), false);
  viewport()->update();
}

int FlexGrid::RowsMade() const { return int(std::count(made_.begin(), made_.end(), true)); }


void FlexGrid::SetFixedRows(int rows) {
  fixedRows_ = std::max(rows, 0);
  restyle();
}

void FlexGrid::SetFixedCols(int cols) {
  fixedCols_ = std::max(cols, 0);
  restyle();
}

QTableWidgetItem* FlexGrid::cell(int row, int col) {
  ensureRow(row);
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
  }
  return it;
}

void FlexGrid::styleCell(int row, int col) {
  QTableWidgetItem* it = cell(row, col);
  const bool fixed = row < fixedRows_ || col < fixedCols_;
  it->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  it->setBackground(fixed ? palette().button() : QBrush());
  // Fixed cells keep the alignment they had; a column alignment reaches only selectable cells.
  if (!fixed && alignments_.contains(col)) it->setTextAlignment(alignments_.value(col) | Qt::AlignVCenter);
}

void FlexGrid::restyle() {
  for (int r = 0; r < rowCount(); ++r)
    if (r < int(made_.size()) && made_[size_t(r)])
      for (int c = 0; c < columnCount(); ++c) styleCell(r, c);
}

void FlexGrid::SetColAlignment(int col, Qt::Alignment alignment) {
  alignments_[col] = alignment;
  for (int r = fixedRows_; r < rowCount(); ++r)
    if (r < int(made_.size()) && made_[size_t(r)]) styleCell(r, col);
}

QString FlexGrid::TextMatrix(int row, int col) const {
  ensureRow(row);
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
  cell(row, col)->setText(text);
}

void FlexGrid::AddItem(const QString& tabSeparated, int index) {
  // An index below 0 or past the end appends: with 5 rows, index 9 gives row 5.
  const int row = index < 0 || index > rowCount() ? rowCount() : index;
  insertRow(row);
  // The new row is made now, so its mark is true and a later paint does not ask the source for it.
  made_.insert(made_.begin() + std::min<size_t>(size_t(row), made_.size()), true);
  const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
  for (int c = 0; c < columnCount(); ++c) {
    styleCell(row, c);
    // Missing parts give empty texts, and parts beyond the column count are dropped.
    cell(row, c)->setText(parts.value(c));
  }
}

void FlexGrid::RemoveItem(int row) {
  if (row >= 0 && row < rowCount()) {
    removeRow(row);
    if (size_t(row) < made_.size()) made_.erase(made_.begin() + row);
  }
}

void FlexGrid::Clear() {
  // Unmade rows have no items, and with the source gone they are made empty when next shown or
  // read.
  source_ = nullptr;
  for (int r = 0; r < rowCount(); ++r)
    if (r < int(made_.size()) && made_[size_t(r)])
      for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

}  // namespace forms
