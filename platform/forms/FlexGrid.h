#pragma once
#include <QTableWidget>
#include <functional>
#include <vector>

namespace forms {

// A grid of texts filled from code. Rows and Cols count the fixed (title)
// rows and columns too, which are drawn apart and cannot be selected.
//
// With a cell source, a row's cells are made when the row is first shown or
// read through this class, their texts asked of the source then, so a grid
// of a hundred thousand rows opens at once. Without one, rows are made as
// they are added.
class FlexGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit FlexGrid(QWidget* parent = nullptr);

  int Rows() const { return rowCount(); }
  void SetRows(int rows);
  int Cols() const { return columnCount(); }
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int rows);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int cols);

  QString TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);

  int ColWidth(int col) const { return columnWidth(col); }
  void SetColWidth(int col, int width) { setColumnWidth(col, width); }
  int RowHeight(int row) const { return rowHeight(row); }
  void SetRowHeight(int row, int height) { setRowHeight(row, height); }
  void SetColAlignment(int col, Qt::Alignment alignment);

  int Row() const { return currentRow(); }
  void SetRow(int row) { setCurrentCell(row, std::max(currentColumn(), fixedCols_)); }
  int Col() const { return currentColumn(); }
  void SetCol(int col) { setCurrentCell(std::max(currentRow(), fixedRows_), col); }
  // Text of the current cell.
  QString Text() const { return TextMatrix(Row(), Col()); }
  void SetText(const QString& text) { SetTextMatrix(Row(), Col(), text); }

  // A row from tab-separated texts, at the end or at `index`.
  void AddItem(const QString& tabSeparated, int index = -1);
  void RemoveItem(int row);
  // Empties every cell, keeping the rows and columns, and drops the cell
  // source.
  void Clear();

  // Gives the texts of every row from now on, asked once per cell when its
  // row is next shown or read; texts set before are dropped, texts set
  // after are kept. Rows added while it is set are made on demand too.
  using CellSource = std::function<QString(int row, int col)>;
  void SetCellSource(CellSource source);
  // Rows made so far (shown or read), for tests and measurements.
  int RowsMade() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool viewportEvent(QEvent* e) override;

 private:
  // Makes the row's cells (from the source, when there is one).
  void ensureRow(int row) const;
  void ensureRows(int first, int last) const;
  QTableWidgetItem* cell(int row, int col);
  void styleCell(int row, int col);
  void restyle();
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  QHash<int, Qt::Alignment> alignments_;
  CellSource source_;
  mutable std::vector<bool> made_;
};

}  // namespace forms
