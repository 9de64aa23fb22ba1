#include "DBGrid.h"

#include <QHelpEvent>
#include <QToolTip>
#include <utility>

#include <QTime>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaProperty>

#include <QApplication>
#include <QColor>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "DataControl.h"
#include "Dialogs.h"
#include "RowWindow.h"
#include "TextList.h"

namespace forms {

// ---- display formats ------------------------------------------------------

namespace {

// What an editor holds, through the property that its delegate commits.
QVariant editorText(const QWidget* editor) {
  const QMetaProperty p = editor->metaObject()->userProperty();
  return p.isValid() ? p.read(editor) : QVariant();
}

bool isDateFormat(const QString& lower) {
  return lower == QLatin1String("short date") || lower == QLatin1String("long date") ||
         lower == QLatin1String("general date") || lower == QLatin1String("short time") || lower.contains(QLatin1String("dd")) ||
         lower.contains(QLatin1String("yy")) || lower.contains(QLatin1String("hh")) || lower.contains(QLatin1String("nn"));
}

// The date letters of the old formats in Qt's: "mm" is minutes after an
// hour or before seconds, the month elsewhere; "nn" is minutes.
QString qtDateFormat(const QString& format) {
  const QString lower = format.toLower();
  if (lower == QLatin1String("short date") || lower == QLatin1String("long date")) return QStringLiteral("dd/MM/yyyy");
  if (lower == QLatin1String("short time")) return QStringLiteral("HH:mm");
  QString out;
  QChar lastLetter;
  for (int i = 0; i < format.size();) {
    const QChar c = format[i].toLower();
    int run = 1;
    while (i + run < format.size() && format[i + run].toLower() == c) ++run;
    if (c == QLatin1Char('m')) {
      int j = i + run;
      while (j < format.size() && !format[j].isLetter()) ++j;
      const bool minutes = lastLetter == QLatin1Char('h') || (j < format.size() && format[j].toLower() == QLatin1Char('s'));
      out += QString(run, minutes ? QLatin1Char('m') : QLatin1Char('M'));
    } else if (c == QLatin1Char('n')) {
      out += QString(run, QLatin1Char('m'));
    } else if (c == QLatin1Char('h')) {
      out += QString(run, QLatin1Char('H'));
    } else if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('s')) {
      out += QString(run, c);
    } else if (c.isLetter()) {
      out += QLatin1Char('\'') + format.mid(i, run) + QLatin1Char('\'');
    } else {
      out += format.mid(i, run);
    }
    if (c.isLetter()) lastLetter = c;
    i += run;
  }
  return out;
}

QString numberText(dao::Money m, int decimals, bool thousands) {
  decimals = std::clamp(decimals, 0, 4);
  qint64 scale = 1;
  for (int i = decimals; i < 4; ++i) scale *= 10;
  const bool negative = m.units() < 0;
  const qint64 magnitude = negative ? -m.units() : m.units();
  const qint64 rounded = (magnitude + scale / 2) / scale;  // half away from zero
  qint64 unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  QString whole = QString::number(rounded / unit);
  if (thousands)
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char('.'));
  QString text = whole;
  if (decimals > 0) text += QLatin1Char(',') + QString::number(rounded % unit).rightJustified(decimals, QLatin1Char('0'));
  if (negative && rounded != 0) text.prepend(QLatin1Char('-'));
  return text;
}

}  // namespace

QString FormatValue(const dao::Value& v, const QString& format) {
  if (v.isNull()) return {};
  const QString f = format.trimmed();
  if (f.isEmpty()) return v.toString();
  const QString lower = f.toLower();
  if (lower == QLatin1String("general date")) return v.toString();
  if (lower == QLatin1String("yes/no")) {
    if (v.type() == dao::Value::Type::Bool) return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    bool ok = false;
    const qint64 n = v.toInt(&ok);
    if (!ok) return v.toString();
    return n != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
  }
  if (lower == QLatin1String("short time") && v.type() == dao::Value::Type::Text) {
    // A time kept as text ("14:35:10") shows its hours and minutes.
    const QTime t = QTime::fromString(v.toString().trimmed(), QStringLiteral("H:mm:ss"));
    if (t.isValid()) return t.toString(QStringLiteral("HH:mm"));
  }
  if (isDateFormat(lower)) {
    bool ok = true;
    const QDateTime d = v.toDateTime(&ok);
    if (!ok || !d.isValid()) return v.toString();
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, qtDateFormat(f));
  }
  int decimals = -1;
  bool thousands = false;
  QString prefix;
  if (lower == QLatin1String("currency")) {
    decimals = 2;
    thousands = true;
    prefix = QStringLiteral("R$ ");
  } else if (lower == QLatin1String("fixed")) {
    decimals = 2;
  } else if (lower == QLatin1String("standard")) {
    decimals = 2;
    thousands = true;
  } else if (f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#'))) {
    const int point = f.indexOf(QLatin1Char('.'));
    decimals = 0;
    if (point >= 0)
      for (int i = point + 1; i < f.size() && (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#')); ++i) ++decimals;
    thousands = f.left(point < 0 ? f.size() : point).contains(QLatin1Char(','));
  }
  if (decimals < 0) return v.toString();
  bool ok = true;
  const dao::Money m = v.toMoney(&ok);
  if (!ok) return v.toString();
  return prefix + numberText(m, decimals, thousands);
}

// ---- model ----------------------------------------------------------------

RecordsetModel::RecordsetModel(DBGrid* grid, DataControl* data) : QAbstractTableModel(grid), grid_(grid), data_(data) {
  if (data) {
    connect(data, &DataControl::Reopened, this, &RecordsetModel::reopened);
    connect(data, &DataControl::RowsAdded, this, &RecordsetModel::rowsAdded);
    connect(data, &DataControl::RowRemoved, this, &RecordsetModel::rowRemoved);
    connect(data, &DataControl::RowChanged, this, &RecordsetModel::rowChanged);
    connect(data, &DataControl::Reposition, this, [this] {
      // rows asked for while the cursor could not move are shown now
      if (missed_ && count_ > 0 && columnCount() > 0) {
        missed_ = false;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
      }
    });
  }
  Reset();
}

void RecordsetModel::Reset() {
  beginResetModel();
  cache_.clear();
  fields_.clear();
  count_ = 0;
  counting_ = false;
  missed_ = false;
  if (data_ && data_->IsOpen()) {
    DataRecordset& rs = data_->Recordset();
    bool exact = true;
    count_ = grid_->windowed_ ? rs.raw().RecordCountSoFar(&exact) : rs.RecordCount();
    counting_ = !exact;
    if (grid_->columns_.isEmpty()) {
      for (int i = 0; i < rs.FieldCount(); ++i) fields_.push_back(i);
    } else {
      for (const GridColumn& c : grid_->columns_) fields_.push_back(rs.FieldIndex(c.DataField));
    }
  }
  endResetModel();
}

// The same rows read again (a sale lowered their stock): the view is told
// that their values changed, and keeps its current cell, its scroll and its
// header as they are; a reset would lay all of them out again. Anything
// else, or rows that came or went meanwhile, resets.
void RecordsetModel::reopened() {
  if (!data_ || !data_->Rereading() || counting_ || !data_->IsOpen()) return Reset();
  DataRecordset& rs = data_->Recordset();
  bool exact = true;
  const int n = grid_->windowed_ ? rs.raw().RecordCountSoFar(&exact) : rs.RecordCount();
  if (!exact || n != count_) return Reset();
  cache_.clear();
  missed_ = false;
  if (count_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1));
}

void RecordsetModel::resync() const {
  if (resyncQueued_) return;
  resyncQueued_ = true;
  QMetaObject::invokeMethod(
      const_cast<RecordsetModel*>(this),
      [this] {
        auto* self = const_cast<RecordsetModel*>(this);
        self->resyncQueued_ = false;
        // The same list caught up with: the cursor keeps its column, the one
        // the window may have chosen meanwhile (a row added, the cursor put
        // in its name).
        const int col = self->grid_->lastCol_;
        self->Reset();
        self->grid_->followControlKeeping(col);
      },
      Qt::QueuedConnection);
}

int RecordsetModel::NewRow() const {
  if (!grid_->allowAddNew_ || !data_ || !data_->IsOpen() || !data_->Recordset().Updatable()) return -1;
  return count_;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !data_ || !data_->IsOpen()) return 0;
  // Rows added or deleted behind the control's back (through the raw
  // cursor) are caught up with on the next turn of the event loop.
  if (!counting_ && data_->Recordset().RecordCount() != count_) resync();
  return count_ + (NewRow() >= 0 ? 1 : 0);
}

void RecordsetModel::Recount() {
  if (!counting_ || !data_ || !data_->IsOpen()) return;
  bool exact = false;
  const int n = data_->Recordset().raw().RecordCountSoFar(&exact);
  if (!exact) return;
  counting_ = false;
  if (n > count_) {
    beginInsertRows({}, count_, n - 1);
    count_ = n;
    endInsertRows();
  }
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return grid_->columns_.isEmpty() ? int(fields_.size()) : grid_->columns_.size();
}

int RecordsetModel::FieldOf(int column) const {
  return column >= 0 && column < int(fields_.size()) ? fields_[size_t(column)] : -1;
}

const std::vector<dao::Value>* RecordsetModel::row(int r) const {
  auto it = cache_.constFind(r);
  if (it != cache_.constEnd()) return &it.value();
  std::vector<dao::Value> values;
  bool unreadable = false;
  if (!data_->ReadRow(r, values, &unreadable)) {
    missed_ = true;
    return nullptr;
  }
  ++rowsRead_;
  if (unreadable) values.clear();  // kept without values: the row is marked
  if (cache_.size() > 4096) cache_.clear();  // a view shows a few dozen rows; keep the cache small
  return &cache_.insert(r, std::move(values)).value();
}

bool RecordsetModel::Marked(int r) const {
  if (!data_ || !data_->IsOpen() || r < 0 || r >= count_) return false;
  const std::vector<dao::Value>* values = row(r);
  return values && values->empty();
}

// The column that says a row cannot be read: the first one shown.
int RecordsetModel::markColumn() const {
  if (grid_->markColumn_ >= 0 && grid_->markColumn_ < columnCount() && !grid_->isColumnHidden(grid_->markColumn_))
    return grid_->markColumn_;
  for (int c = 0; c < columnCount(); ++c)
    if (!grid_->isColumnHidden(c)) return c;
  return 0;
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !data_ || !data_->IsOpen()) return {};
  const int field = FieldOf(index.column());
  if (field < 0) return {};
  if (role == Qt::TextAlignmentRole) {
    // a yes/no shows a word, whatever number holds it
    if (!grid_->columns_.isEmpty() &&
        grid_->columns_[index.column()].NumberFormat.compare(QLatin1String("yes/no"), Qt::CaseInsensitive) == 0)
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    switch (data_->Recordset().Column(field).type) {
      case dao::FieldType::AutoNumber:
      case dao::FieldType::Byte:
      case dao::FieldType::Short:
      case dao::FieldType::Long:
      case dao::FieldType::Currency:
      case dao::FieldType::Double: return int(Qt::AlignRight | Qt::AlignVCenter);
      default: return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
  }
  if (role == Qt::ForegroundRole) {
    // a row on a damaged part of the file shows as such, greyed
    const std::vector<dao::Value>* values = index.row() < count_ ? row(index.row()) : nullptr;
    if (values && values->empty() && !data_->Pending(index.row(), field)) return QColor(Qt::darkGray);
    return {};
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  dao::Value v;
  if (const dao::Value* pending = data_->Pending(index.row(), field)) {
    v = *pending;
  } else if (index.row() >= count_) {
    return {};  // the row being added
  } else {
    const std::vector<dao::Value>* values = row(index.row());
    if (!values) return {};
    if (values->empty()) {
      // It stands on a damaged part of the file: the rows around it show,
      // and it says why it shows nothing.
      if (role == Qt::DisplayRole && index.column() == markColumn()) return UnreadableRowText();
      return {};
    }
    v = (*values)[size_t(field)];
  }
  if (role == Qt::EditRole) return v.toString();
  const QString format = grid_->columns_.isEmpty() ? QString() : grid_->columns_[index.column()].NumberFormat;
  return FormatValue(v, format);
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section == NewRow() ? QVariant(QStringLiteral("*")) : QVariant(QString());
  if (!grid_->columns_.isEmpty()) return section < grid_->columns_.size() ? grid_->columns_[section].Caption : QString();
  const int field = FieldOf(section);
  return field >= 0 ? data_->Recordset().FieldName(field) : QString();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int field = FieldOf(index.column());
  if (field < 0 || !data_ || !data_->IsOpen() || !data_->Recordset().Updatable()) return f;
  if (!grid_->columns_.isEmpty() && grid_->columns_[index.column()].Locked) return f;
  if (data_->Recordset().Column(field).type == dao::FieldType::AutoNumber) return f;
  if (Marked(index.row())) return f;  // what is typed there could be stored nowhere
  const bool newRow = index.row() == NewRow();
  if (newRow || grid_->allowUpdate_) f |= Qt::ItemIsEditable;
  return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int field = FieldOf(index.column());
  try {
    if (index.row() != data_->CurrentRow()) data_->MoveTo(index.row());
    // Text typed in one Unicode form (NFC): an accent typed or pasted apart
    // from its letter is stored with it, as the same text typed at once.
    dao::Value v(value.toString().normalized(QString::NormalizationForm_C));
    const dao::FieldType type = data_->Recordset().Column(field).type;
    if (value.toString().isEmpty() && type != dao::FieldType::Text && type != dao::FieldType::Memo) v = dao::Value();
    data_->SetPending(field, v);
  } catch (const dao::Error& e) {
    grid_->refused_ = true;
    MsgBox(refusal(e, index.column(), field, value.toString()), vbCritical);
    return false;
  }
  return true;
}

// What the shopkeeper is told when a cell refuses what was typed: for
// letters in a number, money or date column, and for an amount beyond what
// a money column holds, what the column takes, named by its caption;
// otherwise the store's own description.
QString RecordsetModel::refusal(const dao::Error& e, int column, int field, const QString& typed) const {
  const dao::FieldType type = data_->Recordset().Column(field).type;
  const bool money = type == dao::FieldType::Currency && e.number() == dao::err::Overflow;
  if (e.number() != dao::err::ConversionError && !money) return e.description();
  const QString caption =
      column < grid_->columns_.size() ? grid_->columns_[column].Caption : data_->Recordset().FieldName(field);
  const QString numbers =
      QStringLiteral("A coluna \"%1\" aceita somente números, como 10 ou 12,50. Corrija o que foi digitado!!!").arg(caption);
  switch (type) {
    case dao::FieldType::Currency: return numbers;  // letters, or an amount money does not hold
    case dao::FieldType::Byte:
    case dao::FieldType::Short:
    case dao::FieldType::Long:
    case dao::FieldType::Double: {
      bool number = false;
      dao::Value(typed).toDouble(&number);
      if (number) return e.description();  // a number too big for the column
      return numbers;
    }
    case dao::FieldType::Date:
      return QStringLiteral("A coluna \"%1\" aceita somente datas, como 31/12/2024. Corrija o que foi digitado!!!")
          .arg(caption);
    default: return e.description();
  }
}

void RecordsetModel::rowsAdded(int first, int count) {
  cache_.clear();
  if (NewRow() >= 0 && first == count_) {
    // The row being added became a stored row; a new empty one follows it.
    beginInsertRows({}, count_ + 1, count_ + count);
    count_ += count;
    endInsertRows();
    emit dataChanged(index(first, 0), index(first + count - 1, std::max(0, columnCount() - 1)));
    emit headerDataChanged(Qt::Vertical, first, count_);
  } else {
    beginInsertRows({}, count_, count_ + count - 1);
    count_ += count;
    endInsertRows();
  }
}

void RecordsetModel::rowRemoved(int r) {
  if (r < 0 || r >= count_) {
    Reset();
    return;
  }
  cache_.clear();
  beginRemoveRows({}, r, r);
  --count_;
  endRemoveRows();
}

void RecordsetModel::rowChanged(int r) {
  cache_.remove(r);
  if (r >= 0 && r < rowCount() && columnCount() > 0) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

// ---- grid -----------------------------------------------------------------

void SetSingleLineCells(QAbstractItemView* view) {
  if (auto* table = qobject_cast<QTableView*>(view)) table->setWordWrap(false);
  view->setTextElideMode(Qt::ElideRight);
}

bool CellShowsWhole(const QAbstractItemView* view, const QModelIndex& index) {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return true;
  QFont font = view->font();
  if (const QVariant f = index.data(Qt::FontRole); f.canConvert<QFont>()) font = f.value<QFont>();
  // the style's text margin on either side of a cell
  const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
  return QFontMetrics(font).horizontalAdvance(text) + margin <= view->visualRect(index).width();
}

bool ShowCutCellTip(QAbstractItemView* view, QEvent* e) {
  if (e->type() != QEvent::ToolTip) return false;
  auto* help = static_cast<QHelpEvent*>(e);
  const QModelIndex index = view->indexAt(help->pos());
  if (!index.isValid() || CellShowsWhole(view, index)) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(), view->visualRect(index));
  return true;
}

namespace {

// Cells drawn as the style draws them, the picture of each text kept from
// one paint to the next: a scan moves the grid to another stretch of rows,
// repainting every cell, and the prices and quantities there repeat.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* w = opt.widget;
    const QStyle* style = w ? w->style() : QApplication::style();
    auto draw = [&](QPainter* p) { style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w); };
    // an icon, a check box, wrapped text or a cell's own background: in place
    constexpr auto plain = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator |
                           QStyleOptionViewItem::WrapText;
    if ((opt.features & plain) || opt.backgroundBrush.style() != Qt::NoBrush) {
      draw(painter);
      return;
    }
    const QString key = QString::number(int(opt.displayAlignment)) + QLatin1Char('/') +
                        QString::number(int(opt.textElideMode)) + QLatin1Char('/') + QString::number(int(opt.direction)) +
                        QLatin1Char('/') + opt.text;
    kept_.paint(painter, opt, key, draw);
  }

 private:
  KeptPictures kept_;
};

}  // namespace

bool DBGrid::viewportEvent(QEvent* e) {
  if (ShowCutCellTip(this, e)) return true;
  return QTableView::viewportEvent(e);
}

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  // Fixed row heights: the view never measures rows it does not show.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setMinimumWidth(16);
  SetSingleLineCells(this);
  setItemDelegate(new CellDelegate(this));
  PaintInBands(verticalScrollBar());
  model_ = new RecordsetModel(this, nullptr);
  setModel(model_);
  // The record selectors select their row whole (the view's own selection
  // of a row is off for a grid that selects single cells).
  connect(verticalHeader(), &QHeaderView::sectionPressed, this, &DBGrid::selectWholeRow);
}

void DBGrid::selectWholeRow(int section) {
  if (section < 0 || section >= model()->rowCount() || model()->columnCount() == 0) return;
  if (state() == QAbstractItemView::EditingState && !CommitEdit()) return;  // a refused cell stays open
  const int col = currentIndex().isValid() ? currentIndex().column() : edgeCol(false);
  setCurrentIndex(model()->index(section, col));
  // A move the row being left refused keeps the cursor there.
  if (!currentIndex().isValid() || currentIndex().row() != section) return;
  const QScopedValueRollback selecting(selectingRow_, true);
  selectionModel()->select(QItemSelection(model()->index(section, 0), model()->index(section, model()->columnCount() - 1)),
                           QItemSelectionModel::ClearAndSelect);
  wholeRow_ = section;
  wholeRecord_ = data_ ? data_->CurrentRow() : section;
  setFocus(Qt::MouseFocusReason);
}

int DBGrid::WholeRowSelected() const {
  if (wholeRow_ < 0 || !currentIndex().isValid() || currentIndex().row() != wholeRow_) return -1;
  if (data_ && data_->CurrentRow() != wholeRecord_) return -1;  // the control went to another row
  return selectionModel()->isRowSelected(wholeRow_, QModelIndex()) ? wholeRow_ : -1;
}

void DBGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (!selectingRow_) wholeRow_ = -1;  // a cell chosen, or the rows laid out anew
}

void DBGrid::SetDataSource(DataControl* data) {
  if (data_) disconnect(data_, nullptr, this, nullptr);
  data_ = data;
  // Before the model reads a new recordset: the view knows first whether
  // it shows all its rows or a window of them.
  if (data) connect(data, &DataControl::Reopened, this, [this] {
    windowed_ = wantsWindow();
    pickView();
    if (!data_->Rereading()) rowReplaced_ = true;
    wholeRow_ = -1;
  });
  windowed_ = wantsWindow();
  auto* old = model_;
  auto* oldWindow = window_;
  model_ = new RecordsetModel(this, data);
  cellDropped_ = true;
  // A whole grid's view loses its current cell when its rows are laid out
  // anew, and takes the first column again; a windowed one keeps the column
  // of a row out of sight, but not across that. Values read again keep it.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    if (!data_ || !data_->Rereading()) cellDropped_ = true;
  });
  window_ = nullptr;
  pickView();
  delete oldWindow;
  delete old;
  if (data) {
    // The current row taken out of the list (deleted here, or found gone):
    // the row that takes its place is another record, even at the same
    // place, and an emptied list leaves none.
    connect(data, &DataControl::RowRemoved, this, [this](int r) {
      if (r == lastRow_) rowReplaced_ = true;
      wholeRow_ = -1;  // the rows shown moved
      // A row found gone as the user clicked it: the click goes on to
      // select the cell now under the mouse, another record. Once the
      // click is done, none is shown chosen while none is current.
      if (data_->Dropping())
        QMetaObject::invokeMethod(
            this,
            [this] {
              if (data_ && data_->IsOpen() && data_->GoneRowDropped()) showNoCurrent();
            },
            Qt::QueuedConnection);
    });
    // an open cell editor is an edit of the current row under way
    data->AddView(this);
    connect(data, &DataControl::Reposition, this, &DBGrid::followControl);
    // an open cell editor hands its text over before the row is stored
    connect(data, &DataControl::BeforeStore, this, &DBGrid::closeEditors);
  }
  applyWidths();
  followControl();
}

void DBGrid::rebuild() {
  model_->Reset();
  applyWidths();
  followControl();
}

void DBGrid::SetColumns(const QList<GridColumn>& columns) {
  columns_ = columns;
  rebuild();
}

void DBGrid::SetAllowAddNew(bool allow) {
  allowAddNew_ = allow;
  rebuild();
}

void DBGrid::applyWidths() {
  // A column is never narrower than its caption, whatever font the screen
  // gives the header.
  const QFontMetrics fh(horizontalHeader()->font());
  const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
  for (int i = 0; i < columns_.size(); ++i) {
    // A column the window fits to the view (QHeaderView::Stretch) keeps the
    // view's width: a fixed one wider than the view would cut its texts
    // at the view's edge, without the "…" that shows a cell was cut.
    const bool fitted = i < horizontalHeader()->count() && horizontalHeader()->sectionResizeMode(i) == QHeaderView::Stretch;
    if (columns_[i].Width > 0 && !fitted)
      setColumnWidth(i, std::max(columns_[i].Width, fh.horizontalAdvance(columns_[i].Caption) + margin));
    setColumnHidden(i, columns_[i].Hidden);
  }
}

void DBGrid::followControlKeeping(int keep) {
  if (!data_ || !data_->IsOpen() || model_->columnCount() == 0) return;
  model_->Recount();
  const int row = data_->CurrentRow();
  if (row < 0 && rowReplaced_ && lastRow_ >= 0) {
    // The current row left the list and none took its place (the last row
    // went, or a row found gone was dropped): no cell is current, and the
    // window hears it.
    showNoCurrent();
    noteCurrent(-1, lastCol_);
    return;
  }
  if (row < 0 || row >= model_->rowCount()) return;  // past either end: the grid keeps its cell
  const QModelIndex current = currentIndex();
  const int col = current.isValid() ? current.column() : keep >= 0 ? keep : windowed_ ? keptCol() : 0;
  if (windowed_ && !current.isValid() && row == lastRow_ && !cellDropped_) {
    // still the current row, scrolled out of sight: the rows shown stay
    syncCurrent(row, col);
  } else if (!current.isValid() || shownRow(current) != row) {
    syncing_ = true;
    const QModelIndex target = shownIndex(row, col);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
    scrollTo(target);
  }
  noteCurrent(row, col);
}

void DBGrid::showNoCurrent() {
  const QScopedValueRollback syncing(syncing_, true);
  selectionModel()->clearSelection();
  selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// A move to another row or column is told; so is the same place in rows
// read anew, which holds another row now.
void DBGrid::noteCurrent(int row, int col) {
  cellDropped_ = false;
  const bool replaced = std::exchange(rowReplaced_, false);
  if (row == lastRow_ && col == lastCol_ && !replaced) return;
  const int lastRow = lastRow_;
  const int lastCol = lastCol_;
  lastRow_ = row;
  lastCol_ = col;
  emit RowColChange(lastRow, lastCol);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  const int row = shownRow(current);  // before the view scrolls to it, which may move its window
  QTableView::currentChanged(current, previous);
  // A refused cell took the cursor back to itself meanwhile.
  if (shownRow(currentIndex()) != row || currentIndex().column() != current.column()) return;
  if (syncing_ || !current.isValid()) return;
  if (data_ && data_->Dropping()) return;  // the control chooses the row that follows
  if (data_ && data_->IsOpen() && row != data_->CurrentRow()) {
    try {
      data_->MoveTo(row);
    } catch (const dao::Error& e) {
      MsgBox(e.description(), vbCritical);
      // The row that could not be stored stays current.
      QMetaObject::invokeMethod(this, &DBGrid::followControl, Qt::QueuedConnection);
      return;
    }
  }
  noteCurrent(row, current.column());
}

void DBGrid::keyPressEvent(QKeyEvent* e) {
  const bool editing = state() == QAbstractItemView::EditingState;
  if (e->key() == Qt::Key_Delete && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !editing) {
    // Only a row selected whole by its record selector goes; a cell merely
    // current keeps its row and its text (a Delete opens no cell to clear).
    e->accept();
    if (WholeRowSelected() < 0 || !allowDelete_ || !data_ || !data_->IsOpen() || !data_->Recordset().Updatable()) return;
    const int row = data_->CurrentRow();
    if (row < 0 || row >= data_->Recordset().RecordCount()) return;
    // The record as the row shows it, for the user to know which one a
    // refusal is about: once found gone, the row leaves the list.
    QString shown;
    for (int c = 0; c < model_->columnCount() && shown.isEmpty(); ++c)
      shown = CellText(currentIndex().row(), c).trimmed();
    try {
      syncing_ = true;
      data_->Recordset().Delete();
      syncing_ = false;
      const int n = data_->Recordset().RecordCount();
      if (n > 0) data_->MoveTo(std::min(row, n - 1));
    } catch (const dao::Error& err) {
      syncing_ = false;
      if (err.number() != dao::err::RecordDeleted) {
        MsgBox(err.description(), vbCritical);
      } else {
        const QString which = shown.isEmpty() ? QStringLiteral("O registro escolhido")
                                              : QStringLiteral("O registro \"%1\"").arg(shown);
        MsgBox(which + QStringLiteral(" não está mais no arquivo: foi excluído depois que a lista foi lida. Nada foi feito."),
               vbCritical);
      }
    }
    return;
  }
  if (!editing && currentIndex().isValid() && model_->Marked(shownRow(currentIndex())) && !e->text().isEmpty() &&
      e->key() != Qt::Key_Escape && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
    // The row marked as unreadable takes no typing, and a letter typed
    // there looks for no other row either.
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape && !editing && data_ && data_->IsOpen() && data_->HasPending()) {
    data_->UpdateControls();  // the row's edits are dropped
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool opened = QTableView::edit(index, trigger, event);
  if (opened) editingCell_ = index;
  return opened;
}

void DBGrid::commitData(QWidget* editor) {
  // The message box of a refusal takes the focus from the editor, which
  // would commit it again: one try per commit.
  if (committing_) return;
  committing_ = true;
  refused_ = false;
  QTableView::commitData(editor);
  committing_ = false;
  if (refused_) refusedEditor_ = editor;
  lastRefused_ = refused_ ? editor : nullptr;
  lastRefusedText_ = refused_ ? editorText(editor) : QVariant();
  refused_ = false;
}

bool DBGrid::CommitEdit() {
  QWidget* editor = editingCell_.isValid() ? indexWidget(editingCell_) : nullptr;
  if (!editor) return true;
  if (editor == lastRefused_ && editorText(editor) == lastRefusedText_) {
    editor->setFocus();
    return false;
  }
  commitData(editor);
  if (editor == refusedEditor_) {
    refusedEditor_ = nullptr;  // it stays open: nothing closes it now
    editor->setFocus();
    return false;
  }
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (committing_) return;
  if (editor && editor == refusedEditor_) {
    refusedEditor_ = nullptr;
    if (editingCell_.isValid() && editingCell_ != currentIndex()) setCurrentIndex(editingCell_);
    editor->setFocus();
    return;
  }
  QTableView::closeEditor(editor, hint);
}

// A windowed grid scrolled away from its current row keeps it.
int DBGrid::Row() const {
  if (currentIndex().isValid()) return shownRow(currentIndex());
  return windowed_ && lastRow_ < model_->rowCount() ? lastRow_ : -1;
}
void DBGrid::SetRow(int row) {
  if (data_) data_->MoveTo(row);
}
int DBGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : windowed_ ? lastCol_ : -1; }
void DBGrid::SetCol(int col) {
  // After a row found gone no row is current until the user picks one: a
  // column set by code picks none either.
  if (Row() < 0 && data_ && data_->IsOpen() && data_->GoneRowDropped()) return;
  const int row = Row() >= 0 ? Row() : 0;
  setCurrentIndex(shownIndex(row, col));
}
QString DBGrid::Text() const {
  if (windowed_ && !currentIndex().isValid()) return CellText(Row(), Col());
  return currentIndex().data(Qt::DisplayRole).toString();
}
QString DBGrid::CellText(int row, int col) const { return model_->index(row, col).data(Qt::DisplayRole).toString(); }

}  // namespace forms
