#include "FlexGrid.h"

#include <QHeaderView>

namespace forms {

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(2, 2, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  restyle();
}

void FlexGrid::SetRows(int rows) {
  const int before = rowCount();
  setRowCount(std::max(rows, 0));
  for (int r = before; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) styleCell(r, c);
}

void FlexGrid::SetCols(int cols) {
  const int before = columnCount();
  setColumnCount(std::max(cols, 0));
  for (int r = 0; r < rowCount(); ++r)
    for (int c = before; c < columnCount(); ++c) styleCell(r, c);
}

void FlexGrid::SetFixedRows(int rows) {
  fixedRows_ = std::max(rows, 0);
  restyle();
}

void FlexGrid::SetFixedCols(int cols) {
  fixedCols_ = std::max(cols, 0);
  restyle();
}

QTableWidgetItem* FlexGrid::cell(int row, int col) {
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
  if (!fixed && alignments_.contains(col)) it->setTextAlignment(alignments_.value(col) | Qt::AlignVCenter);
}

void FlexGrid::restyle() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) styleCell(r, c);
}

void FlexGrid::SetColAlignment(int col, Qt::Alignment alignment) {
  alignments_[col] = alignment;
  for (int r = fixedRows_; r < rowCount(); ++r) styleCell(r, col);
}

QString FlexGrid::TextMatrix(int row, int col) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
  cell(row, col)->setText(text);
}

void FlexGrid::AddItem(const QString& tabSeparated, int index) {
  const int row = index < 0 || index > rowCount() ? rowCount() : index;
  insertRow(row);
  const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
  for (int c = 0; c < columnCount(); ++c) {
    styleCell(row, c);
    cell(row, c)->setText(parts.value(c));
  }
}

void FlexGrid::RemoveItem(int row) {
  if (row >= 0 && row < rowCount()) removeRow(row);
}

void FlexGrid::Clear() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

}  // namespace forms
