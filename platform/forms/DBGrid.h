#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <vector>

#include "platform/dao/Error.h"
#include "platform/dao/Value.h"
#include "platform/forms/DataControl.h"

namespace forms {

class DataControl;
class DBGrid;
class RowWindow;

// A grid over a recordset of at least this many rows shows it through a
// window of the rows that fit (see RowWindow.h). Tests lower it.
void SetRowWindowFrom(int rows);

// Text of a value in a display format: "" (as the value reads),
// "0.00" / "#,##0.00" / "Currency" (numbers: decimals, thousands with "."),
// "dd/mm/yyyy", "hh:mm", "Short Date", ... (dates; "mm" is the month unless
// it follows hours), "Yes/No" (a yes/no or a number: "Sim" / "Não").
QString FormatValue(const dao::Value& v, const QString& format);

// Grid cells show their text on one line: a text wider than its column ends
// in "…", and resting the mouse on the cell shows the whole text in a tool
// tip. Rows keep one fixed height, so a wrapped second line would be hidden
// under the next row.
void SetSingleLineCells(QAbstractItemView* view);
// Whether the cell's column is wide enough for its text.
bool CellShowsWhole(const QAbstractItemView* view, const QModelIndex& index);
// Answers a tool-tip event on the view's viewport: the whole text of a cell
// its column cuts, nothing for one shown whole. False for other events.
bool ShowCutCellTip(QAbstractItemView* view, QEvent* e);

// What a bound grid shows, in its first column, for a row that stands on a
// damaged part of its file and cannot be read.
inline QString UnreadableRowText() { return QStringLiteral("(registro danificado)"); }

// One column of a bound grid.
struct GridColumn {
  QString Caption;
  QString DataField;
  QString NumberFormat;
  int Width = 0;        // pixels; 0 keeps the default
  bool Locked = false;  // shown, not editable
  bool Hidden = false;  // kept in the grid, not shown
};

// The rows of a data control's recordset for a view. Nothing is read up
// front: the row count comes from the recordset, and each row is read when
// the view asks for it (the recordset itself fetches rows in windows).
class RecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  RecordsetModel(DBGrid* grid, DataControl* data);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Rows read from the recordset so far (each read once while cached).
  int RowsRead() const { return rowsRead_; }
  // The row being added, below the stored ones; -1 when the grid adds none.
  int NewRow() const;
  // The recordset field of a grid column, -1 when it has none.
  int FieldOf(int column) const;
  // Whether the row stands on a damaged part of the file and is marked as
  // unreadable (UnreadableRowText): it takes no editing.
  bool Marked(int row) const;
  void Reset();
  // A grid shown through a window opens before a big table's rows are
  // counted, with the rows known so far; the others join when counted.
  bool Counting() const { return counting_; }
  void Recount();

 private:
  const std::vector<dao::Value>* row(int r) const;
  int markColumn() const;
  void rowsAdded(int first, int count);
  void rowRemoved(int r);
  void rowChanged(int r);
  void reopened();
  void resync() const;
  QString refusal(const dao::Error& e, int column, int field, const QString& typed) const;

  DBGrid* grid_;
  QPointer<DataControl> data_;
  int count_ = 0;
  bool counting_ = false;
  std::vector<int> fields_;  // field index of each grid column
  mutable QHash<int, std::vector<dao::Value>> cache_;
  mutable int rowsRead_ = 0;
  mutable bool missed_ = false;
  mutable bool resyncQueued_ = false;
};

// A grid bound to a data control: the grid and the control share the
// current row, rows edited in the grid are stored when the user or code
// leaves them, the control refreshes or the window closes, and RowColChange
// follows every move of the current cell, by the user or by code.
class DBGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DBGrid(QWidget* parent = nullptr);

  void SetDataSource(DataControl* data);
  DataControl* DataSource() const { return data_; }

  // The columns shown; none set shows every field under its own name.
  void SetColumns(const QList<GridColumn>& columns);
  const QList<GridColumn>& Columns() const { return columns_; }

  bool AllowUpdate() const { return allowUpdate_; }
  void SetAllowUpdate(bool allow) { allowUpdate_ = allow; }
  // The column where a row that cannot be read says so (UnreadableRowText):
  // by default the first one shown; a window whose first column is too
  // narrow for the words names a wider one.
  void SetUnreadableMarkColumn(int column) { markColumn_ = column; }
  bool AllowAddNew() const { return allowAddNew_; }
  void SetAllowAddNew(bool allow);
  // A grid that allows deleting deletes a row the user selected whole by
  // its record selector (the row header), with Delete; a Delete on a cell
  // that is merely current deletes nothing and clears nothing (in a cell
  // being edited it is the editor's key).
  bool AllowDelete() const { return allowDelete_; }
  void SetAllowDelete(bool allow) { allowDelete_ = allow; }
  // The row (of the view) that the user selected whole by its record
  // selector, -1 when none is.
  int WholeRowSelected() const;

  // Current row and column; setting the row moves the data control.
  // Setting the column with no current row makes the first row current,
  // except after a row found gone (DataControl::GoneRowDropped).
  int Row() const;
  void SetRow(int row);
  int Col() const;
  void SetCol(int col);
  // Text of the current cell / of any cell, as shown.
  QString Text() const;
  QString CellText(int row, int col) const;

  RecordsetModel* Model() const { return model_; }
  using QTableView::edit;

  // Writes the text of the cell being edited into its row, as leaving the
  // cell does. False when the row refuses it: the cell stays open with the
  // text, after the refusal's message (not shown again for a text it was
  // shown for already), so a save does not go on as if it were written.
  bool CommitEdit();
  // A cell editor is open: the user is changing the current row.
  bool EditorOpen() const { return state() == QAbstractItemView::EditingState; }

 signals:
  void RowColChange(int LastRow, int LastCol);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void keyPressEvent(QKeyEvent* e) override;
  // A cell whose text the row refuses (too long for its column, no number
  // for a number column) keeps its editor open with the text typed, after
  // the message, so that the user can mend it instead of typing it again.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool viewportEvent(QEvent* e) override;
  // Over a big recordset the view holds a window of the rows that fit, and
  // the vertical scroll bar stands for the first row shown (RowWindow.cpp).
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;

 private:
  friend class RecordsetModel;
  bool wantsWindow() const;
  void pickView();
  int rowsThatFit() const;
  // The first row shown whole: the scroll bar's value.
  int topRow() const;
  // The column the current cell keeps while the window shows other rows.
  int keptCol() const;
  // The first or last column shown.
  int edgeCol(bool last) const;
  void placeWindow(int top);
  void syncCurrent(int row, int col);
  void closeEditors();
  // A recordset row in the view, and back: the window moves to show it.
  QModelIndex shownIndex(int row, int col);
  int shownRow(const QModelIndex& index) const;
  void followControl() { followControlKeeping(-1); }
  // As followControl; a current cell lost meanwhile comes back in column
  // `col` (when not -1) rather than the one the grid would take.
  void followControlKeeping(int col);
  void noteCurrent(int row, int col);
  // No cell current nor selected: the control has no current row.
  void showNoCurrent();
  void rebuild();
  void applyWidths();
  // The record selector of a row pressed: the row becomes current and is
  // selected whole.
  void selectWholeRow(int section);

  QPointer<DataControl> data_;
  RecordsetModel* model_ = nullptr;
  RowWindow* window_ = nullptr;  // the view's model when windowed_
  bool windowed_ = false;
  bool placing_ = false;
  bool awaitingCount_ = false;
  // At the end of the list the last row sits on the bottom edge, as in a
  // whole grid, and the row above the first whole one shows cut by this
  // many pixels at the top.
  int cutAtTop_ = 0;
  QList<GridColumn> columns_;
  bool allowUpdate_ = true;
  int markColumn_ = -1;  // -1: the first column shown
  bool allowAddNew_ = false;
  bool allowDelete_ = false;
  int wholeRow_ = -1;  // the view's row selected whole by its record selector
  int wholeRecord_ = -1;  // and the control's row it showed then
  bool selectingRow_ = false;
  bool syncing_ = false;
  bool committing_ = false;
  bool refused_ = false;
  QPointer<QWidget> refusedEditor_;
  QPointer<QWidget> lastRefused_;  // the open editor whose text the row refused, and that text
  QVariant lastRefusedText_;
  QPersistentModelIndex editingCell_;
  int lastRow_ = -1;
  int lastCol_ = -1;
  // The rows were laid out anew (the list read again): the current cell
  // starts again from the first column, as the view's own would.
  bool cellDropped_ = false;
  // Another recordset replaced the rows: the current row is another one,
  // even at the same place.
  bool rowReplaced_ = false;
};

}  // namespace forms
