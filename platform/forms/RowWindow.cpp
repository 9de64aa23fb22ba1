#include "RowWindow.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <limits>

#include "DBGrid.h"
#include "DataControl.h"

namespace forms {

namespace {
std::atomic<int> windowFrom{200000};
}  // namespace

void SetRowWindowFrom(int rows) { windowFrom = rows; }

// ---- the window ------------------------------------------------------------

RowWindow::RowWindow(QAbstractItemModel* source, QObject* parent) : QAbstractTableModel(parent), source_(source) {
  connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    resetting_ = true;
    beginResetModel();
  });
  connect(source, &QAbstractItemModel::modelReset, this, [this] {
    top_ = std::clamp(top_, 0, std::max(0, source_->rowCount() - 1));
    shown_ = std::clamp(source_->rowCount() - top_, 0, wanted_);
    resetting_ = false;
    endResetModel();
  });
  // Rows joining or leaving the source move those after them: the window
  // shows what stands at its rows now.
  connect(source, &QAbstractItemModel::rowsInserted, this, [this] { refit(true); });
  connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { refit(true); });
  connect(source, &QAbstractItemModel::layoutChanged, this, [this] { refit(true); });
  connect(source, &QAbstractItemModel::dataChanged, this, &RowWindow::sourceDataChanged);
  connect(source, &QAbstractItemModel::headerDataChanged, this, &RowWindow::sourceHeaderChanged);
}

int RowWindow::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }
int RowWindow::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : source_->columnCount(); }

QModelIndex RowWindow::toSource(const QModelIndex& index) const {
  return index.isValid() ? source_->index(top_ + index.row(), index.column()) : QModelIndex();
}

QVariant RowWindow::data(const QModelIndex& index, int role) const { return source_->data(toSource(index), role); }
bool RowWindow::setData(const QModelIndex& index, const QVariant& value, int role) {
  return source_->setData(toSource(index), value, role);
}
Qt::ItemFlags RowWindow::flags(const QModelIndex& index) const { return source_->flags(toSource(index)); }
QVariant RowWindow::headerData(int section, Qt::Orientation orientation, int role) const {
  return source_->headerData(orientation == Qt::Vertical ? top_ + section : section, orientation, role);
}

void RowWindow::Show(int top, int rows) {
  wanted_ = std::max(0, rows);
  const int total = source_->rowCount();
  top = std::clamp(top, 0, std::max(0, total - 1));
  const bool moved = top != top_;
  top_ = top;
  refit(moved);
}

void RowWindow::refit(bool moved) {
  if (resetting_) return;
  const int shown = std::clamp(source_->rowCount() - top_, 0, wanted_);
  if (top_ > 0 && shown == 0) {  // the source shrank under the window
    top_ = std::max(0, source_->rowCount() - wanted_);
    return refit(true);
  }
  if (shown > shown_) {
    beginInsertRows({}, shown_, shown - 1);
    shown_ = shown;
    endInsertRows();
  } else if (shown < shown_) {
    beginRemoveRows({}, shown, shown_ - 1);
    shown_ = shown;
    endRemoveRows();
  }
  if (moved && shown_ > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, shown_ - 1);
  }
}

void RowWindow::sourceDataChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
  const int from = std::max(first.row() - top_, 0), to = std::min(last.row() - top_, shown_ - 1);
  if (from <= to) emit dataChanged(index(from, first.column()), index(to, last.column()), roles);
}

void RowWindow::sourceHeaderChanged(Qt::Orientation orientation, int first, int last) {
  if (orientation == Qt::Horizontal) return emit headerDataChanged(orientation, first, last);
  const int from = std::max(first - top_, 0), to = std::min(last - top_, shown_ - 1);
  if (from <= to) emit headerDataChanged(orientation, from, to);
}

// ---- the grid shown through it ---------------------------------------------

bool DBGrid::wantsWindow() const {
  // the lists of a whole big table, read ahead as they open
  return data_ && data_->IsOpen() && data_->Recordset().raw().ReadsAhead() &&
         data_->Recordset().raw().ExpectedCount() >= windowFrom;
}

void DBGrid::pickView() {
  if (windowed_ && !window_) window_ = new RowWindow(model_, this);
  QAbstractItemModel* shown = windowed_ ? static_cast<QAbstractItemModel*>(window_) : model_;
  if (model() != shown) setModel(shown);
}

int DBGrid::rowsThatFit() const {
  return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

int DBGrid::topRow() const { return window_ ? window_->Top() + (cutAtTop_ > 0 ? 1 : 0) : 0; }

int DBGrid::keptCol() const { return cellDropped_ ? 0 : std::max(lastCol_, 0); }

int DBGrid::edgeCol(bool last) const {
  const QHeaderView* header = horizontalHeader();
  const int n = header->count();
  for (int i = 0; i < n; ++i) {
    const int col = header->logicalIndex(last ? n - 1 - i : i);
    if (!isColumnHidden(col)) return col;
  }
  return -1;
}

int DBGrid::shownRow(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  return windowed_ && index.model() == window_ ? window_->Top() + index.row() : index.row();
}

QModelIndex DBGrid::shownIndex(int row, int col) {
  if (!windowed_) return model_->index(row, col);
  if (row < 0 || row >= model_->rowCount()) return {};
  const int fit = rowsThatFit();
  int top = topRow();
  if (row < top) top = row;
  else if (row >= top + fit) top = row - fit + 1;
  placeWindow(top);
  return window_->index(row - window_->Top(), col);
}

void DBGrid::closeEditors() {
  if (state() != QAbstractItemView::EditingState) return;
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// The window shows the rows that fit (one more, cut by the bottom edge)
// from `top`; the scroll bar runs over every row. At the end of the list,
// as in a whole grid, the last row sits on the bottom edge, and the row
// above `top` shows cut at the top instead.
void DBGrid::placeWindow(int top) {
  if (!windowed_ || !window_) return;
  const int total = model_->rowCount();
  const int fit = rowsThatFit();
  top = std::clamp(top, 0, std::max(0, total - fit));
  const int rowHeight = verticalHeader()->defaultSectionSize();
  const int cut = total > fit && top == total - fit ? std::max(0, (fit + 1) * rowHeight - viewport()->height()) : 0;
  const int first = cut > 0 ? top - 1 : top;
  if (first != window_->Top()) closeEditors();  // an editor stays over its own row only
  // The current cell stays on its recordset row, wherever the window shows it.
  const QModelIndex current = currentIndex();
  const int keepRow = current.isValid() ? shownRow(current) : lastRow_;
  const int keepCol = current.isValid() ? current.column() : keptCol();
  const bool wasPlacing = placing_, wasSyncing = syncing_;
  placing_ = syncing_ = true;
  window_->Show(first, fit + 1);
  cutAtTop_ = window_->Top() == first ? cut : 0;
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, total - fit));
  bar->setPageStep(fit);
  bar->setSingleStep(1);
  bar->setValue(topRow());
  verticalHeader()->setOffset(cutAtTop_);
  placing_ = wasPlacing;
  syncing_ = wasSyncing;
  syncCurrent(keepRow, keepCol);
  viewport()->update();
  if (model_->Counting() && !awaitingCount_) {
    // the rows counted meanwhile join the scroll bar's range
    awaitingCount_ = true;
    QTimer::singleShot(10, this, [this] {
      awaitingCount_ = false;
      if (!windowed_ || !model_->Counting()) return;
      model_->Recount();
      placeWindow(topRow());
    });
  }
}

// A row's cell current where the window shows it, none when it shows
// other rows.
void DBGrid::syncCurrent(int row, int col) {
  const int at = row - window_->Top();
  const QModelIndex want = row >= 0 && at >= 0 && at < window_->rowCount() ? window_->index(at, col) : QModelIndex();
  if (currentIndex() == want) return;
  const bool wasSyncing = syncing_, wasPlacing = placing_;
  syncing_ = placing_ = true;
  if (want.isValid()) {
    selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect);
  } else {
    selectionModel()->clearSelection();
    selectionModel()->clearCurrentIndex();
  }
  syncing_ = wasSyncing;
  placing_ = wasPlacing;
}

void DBGrid::scrollContentsBy(int dx, int dy) {
  if (!windowed_) return QTableView::scrollContentsBy(dx, dy);
  if (dx) QTableView::scrollContentsBy(dx, 0);
  if (dy && !placing_) placeWindow(verticalScrollBar()->value());
}

void DBGrid::updateGeometries() {
  if (!windowed_ || !window_) return QTableView::updateGeometries();
  // The range the view gives its scroll bar for the window's rows is not
  // the grid's: set in silence and taken back, it neither shows nor hides
  // the bar (which would lay the grid out again, and again).
  QScrollBar* bar = verticalScrollBar();
  const int min = bar->minimum(), max = bar->maximum(), value = bar->value();
  const bool wasPlacing = placing_;
  placing_ = true;
  {
    const QSignalBlocker quiet(bar);
    QTableView::updateGeometries();
    bar->setRange(min, max);
    bar->setValue(value);
  }
  placing_ = wasPlacing;
  placeWindow(topRow());
}

void DBGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!windowed_ || !index.isValid() || index.model() != window_) return QTableView::scrollTo(index, hint);
  if (placing_) return;
  const int row = shownRow(index);
  const int fit = rowsThatFit();
  int top = topRow();
  switch (hint) {
    case PositionAtTop: top = row; break;
    case PositionAtBottom: top = row - fit + 1; break;
    case PositionAtCenter: top = row - fit / 2; break;
    default:
      if (row < top) top = row;
      else if (row >= top + fit) top = row - fit + 1;
  }
  placeWindow(top);
  // across, as the view scrolls to any cell
  const QModelIndex now = window_->index(row - window_->Top(), index.column());
  placing_ = true;
  QTableView::scrollTo(now, EnsureVisible);
  verticalScrollBar()->setValue(topRow());
  verticalHeader()->setOffset(cutAtTop_);
  placing_ = false;
}

QModelIndex DBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (!windowed_) return QTableView::moveCursor(action, modifiers);
  const int total = model_->rowCount();
  if (total == 0 || model_->columnCount() == 0) return {};
  const QModelIndex current = currentIndex();
  int row = current.isValid() ? shownRow(current) : std::max(lastRow_, 0);
  int col = current.isValid() ? current.column() : keptCol();
  const int fit = rowsThatFit();
  switch (action) {
    case MoveUp: row -= 1; break;
    case MoveDown: row = std::min(row, total) + 1; break;
    case MovePageUp: row -= fit; break;
    case MovePageDown: row = std::min(row, total) + fit; break;
    case MoveHome:
    case MoveEnd: {
      // the first or last column shown, also from a row out of sight;
      // with Ctrl the first or last row too
      if (const int edge = edgeCol(action == MoveEnd); edge >= 0) col = edge;
      if (modifiers & Qt::ControlModifier) row = action == MoveHome ? 0 : std::numeric_limits<int>::max();
      break;
    }
    default:
      // along the row, as the view moves
      if (current.isValid()) return QTableView::moveCursor(action, modifiers);
      break;
  }
  if (row >= total - 1 && model_->Counting()) {
    data_->Recordset().RecordCount();  // a move past the rows known so far waits for them all to be counted
    model_->Recount();
  }
  return shownIndex(std::clamp(row, 0, model_->rowCount() - 1), col);
}

}  // namespace forms
