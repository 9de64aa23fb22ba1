#include "DataControl.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include "DBGrid.h"
#include "Dialogs.h"

namespace forms {

// ---- DataField / DataRecordset --------------------------------------------

dao::Value DataField::value() const { return rs_->value(index_); }
DataField& DataField::operator=(const dao::Value& v) {
  rs_->setValue(index_, v);
  return *this;
}

dao::Recordset& DataRecordset::rs() const {
  if (!control_->open_)
    throw dao::Error(dao::err::ObjectClosed, QStringLiteral("O objeto não está aberto."));
  return control_->rs_;
}

int DataRecordset::indexOf(const QString& name) const {
  const int i = rs().FieldIndex(name);
  if (i < 0)
    throw dao::Error(dao::err::ItemNotFound, QStringLiteral("Item não encontrado nesta coleção: campo '%1'.").arg(name));
  return i;
}

template <class F>
void DataRecordset::move(F&& f) {
  rs();
  control_->beforeMove();
  control_->onNewRow_ = false;
  f(control_->rs_);
  control_->afterMove();
}

void DataRecordset::MoveFirst() { move([](dao::Recordset& r) { r.MoveFirst(); }); }
void DataRecordset::MoveLast() { move([](dao::Recordset& r) { r.MoveLast(); }); }
void DataRecordset::MoveNext() {
  // From the row being added, "next" is past the end, as from the last row.
  if (control_->onNewRow_) throw dao::Error(dao::err::NoCurrentRecord, QStringLiteral("Nenhum registro atual."));
  move([](dao::Recordset& r) { r.MoveNext(); });
}
void DataRecordset::MovePrevious() { move([](dao::Recordset& r) { r.MovePrevious(); }); }
void DataRecordset::Move(int rows) { move([rows](dao::Recordset& r) { r.Move(rows); }); }
void DataRecordset::SetAbsolutePosition(int p) { move([p](dao::Recordset& r) { r.SetAbsolutePosition(p); }); }
void DataRecordset::FindFirst(const QString& criteria, const dao::Params& params) {
  move([&](dao::Recordset& r) { r.FindFirst(criteria, params); });
}

void DataRecordset::AddNew() {
  rs();
  control_->beforeMove();
  control_->onNewRow_ = false;
  control_->rs_.AddNew();
  control_->fillBound();
}

void DataRecordset::Edit() {
  dao::Recordset& r = rs();
  try {
    r.Edit();
  } catch (const dao::Error& e) {
    if (e.number() == dao::err::RecordDeleted) control_->DropGoneRow();
    throw;
  }
  // What the grid or the boxes hold for the row goes into this edit.
  for (const auto& [field, v] : control_->pending_) r.setValue(field, v);
  control_->pending_.clear();
}

void DataRecordset::Update() {
  dao::Recordset& r = rs();
  const int before = r.RecordCount();
  r.Update();
  control_->pending_.clear();
  control_->dropped_.clear();
  control_->storedRow(before, r.AbsolutePosition());
  control_->fillBound();
}

void DataRecordset::CancelUpdate() {
  dao::Recordset& r = rs();
  r.CancelUpdate();
  control_->discardPending();
}

void DataRecordset::Delete() {
  dao::Recordset& r = rs();
  const int row = r.AbsolutePosition();
  control_->pending_.clear();
  try {
    r.Delete();
  } catch (const dao::Error& e) {
    if (e.number() == dao::err::RecordDeleted) control_->DropGoneRow();
    throw;
  }
  emit control_->RowRemoved(row);
  control_->fillBound();
}

dao::Value DataRecordset::value(int index) const {
  dao::Recordset& r = rs();
  if (!r.Editing())
    if (const dao::Value* p = control_->Pending(control_->CurrentRow(), index)) return *p;
  if (control_->onNewRow_ && !r.Editing()) {
    r.Column(index);  // a bad index fails as usual
    return {};
  }
  return r.value(index);
}

// ---- DataControl ----------------------------------------------------------

namespace {

// The data controls of each window, for the look at their files below, so
// that a key costs the same whatever other windows hold. Controls are
// filed by their window when a key needs them, and filed anew only after
// a control came or went, or a widget that may hold one changed parent.
class Controls {
 public:
  static Controls& get() {
    static auto* controls = new Controls;  // outlives the controls that static windows hold
    return *controls;
  }
  void add(DataControl* c) {
    all_.append(c);
    filed_ = false;
  }
  void remove(DataControl* c) {
    all_.removeOne(c);
    filed_ = false;
  }
  void moved() { filed_ = false; }
  QList<QPointer<DataControl>> of(const QWidget* window) {
    if (!filed_) {
      byWindow_.clear();
      for (DataControl* c : std::as_const(all_)) byWindow_[c->window()].append(c);
      filed_ = true;
    }
    QList<QPointer<DataControl>> found;
    const auto it = byWindow_.constFind(window);
    if (it != byWindow_.cend())
      for (DataControl* c : *it) found.append(c);
    return found;
  }

 private:
  QList<DataControl*> all_;
  QHash<const QWidget*, QList<DataControl*>> byWindow_;
  bool filed_ = false;
};

// A key that changes what a box or a cell holds (a character, Enter,
// Backspace, Delete), not one that only moves or leaves.
bool typesInto(const QKeyEvent* k) {
  switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: return false;
    default: return !k->text().isEmpty();
  }
}

// A key, a click or the wheel in a window: before the window handles it,
// each data control of that window lists its rows again when its file was
// replaced meanwhile (see FollowReplacedFile). A box or a menu of the
// window is a window of its own, so a search that asks something half way
// never has its rows change under it. A key that would type into a
// control whose current row was lost so is not typed: the user is told
// that the row is gone.
class UserActs : public QObject {
 public:
  static void Watch() {
    static UserActs* watcher = nullptr;
    if (watcher || !qApp) return;
    watcher = new UserActs(qApp);
    qApp->installEventFilter(watcher);
  }

 private:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::ParentChange:
        // A widget holding others may take data controls to another
        // window; one that holds nothing yet (just made) cannot.
        if (o->isWidgetType() && !o->children().isEmpty()) Controls::get().moved();
        return false;
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        break;
      default:
        return false;
    }
    if (!o->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(o);
    const QList<QPointer<DataControl>> controls = Controls::get().of(target->window());
    if (controls.isEmpty()) return false;
    for (const QPointer<DataControl>& c : controls)
      if (c) c->FollowReplacedFile();
    if (e->type() != QEvent::KeyPress || !typesInto(static_cast<QKeyEvent*>(e))) return false;
    QStringList told;
    for (const QPointer<DataControl>& c : controls)
      if (c && c->LostRowUntold() && c->Shows(target)) {
        c->LostRowTold();
        if (!told.contains(c->LostRowText())) told << c->LostRowText();
      }
    if (told.isEmpty()) return false;
    MsgBox(told.join(QLatin1Char('\n')), vbExclamation);
    return true;
  }
};

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

DataControl::DataControl(QWidget* parent) : QWidget(parent) {
  Controls::get().add(this);
  UserActs::Watch();
  auto* bar = new QHBoxLayout(this);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  auto arrow = [&](const QString& text, auto&& go) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, go] {
      if (!open_ || rs_.RecordCount() == 0) return;
      try {
        go();
      } catch (const dao::Error& e) {
        MsgBox(e.description(), vbCritical);
      }
    });
    arrows_ << b;
    return b;
  };
  bar->addWidget(arrow(QStringLiteral("|<"), [this] { proxy_.MoveFirst(); }));
  bar->addWidget(arrow(QStringLiteral("<"), [this] {
    if (CurrentRow() > 0) MoveTo(CurrentRow() - 1);
  }));
  caption_ = new QLabel(this);
  caption_->setAlignment(Qt::AlignCenter);
  bar->addWidget(caption_, 1);
  bar->addWidget(arrow(QStringLiteral(">"), [this] {
    if (CurrentRow() + 1 < rs_.RecordCount()) MoveTo(CurrentRow() + 1);
  }));
  bar->addWidget(arrow(QStringLiteral(">|"), [this] { proxy_.MoveLast(); }));
}

DataControl::~DataControl() {
  Controls::get().remove(this);
  rs_.Close();
  db_.Close();
}

QString DataControl::Caption() const { return caption_->text(); }
void DataControl::SetCaption(const QString& caption) { caption_->setText(caption); }

DataRecordset& DataControl::Recordset() { return proxy_; }

void DataControl::Refresh() {
  if (open_) {
    try {
      UpdateRecord();
    } catch (const dao::Error& e) {
      MsgBox(e.description(), vbCritical);
      discardPending();
      dropped_ = e.description();
    }
  }
  if (!db_.isOpen() || openPath_ != DatabaseName) {
    db_ = dao::OpenDatabase(DatabaseName);
    openPath_ = DatabaseName;
  }
  dao::Recordset fresh = db_.OpenRecordset(RecordSource, Parameters);
  rs_ = std::move(fresh);
  open_ = true;
  onNewRow_ = false;
  pending_.clear();
  emit Reopened();
  afterMove();
}

void DataControl::Reread() {
  if (!open_) {
    Refresh();
    return;
  }
  try {
    UpdateRecord();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), vbCritical);
    discardPending();
    dropped_ = e.description();
  }
  rs_.Reread();
  {
    // back to false even when a listener's reading fails
    const QScopedValueRollback rereading(rereading_, true);
    emit Reopened();
  }
  afterMove();
}

void DataControl::Close() {
  if (open_) {
    try {
      UpdateRecord();
    } catch (const dao::Error& e) {
      MsgBox(e.description(), vbCritical);
    }
  }
  pending_.clear();
  rs_.Close();
  db_.Close();
  db_ = dao::Database();
  openPath_.clear();
  const bool wasOpen = open_;
  open_ = false;
  onNewRow_ = false;
  goneTold_ = false;
  goneDropped_ = false;
  lostRowUntold_ = false;
  dropped_.clear();
  if (wasOpen) {
    emit Reopened();
    fillBound();
  }
}

int DataControl::CurrentRow() const {
  if (!open_) return -1;
  if (onNewRow_) return rs_.RecordCount();
  return rs_.AbsolutePosition();
}

void DataControl::beforeMove() { UpdateRecord(); }

void DataControl::afterMove(bool sameRow, bool goneDropped) {
  goneTold_ = false;
  goneDropped_ = goneDropped;
  lostRowUntold_ = false;
  fillBound(sameRow);
  emit Reposition();
}

void DataControl::MoveTo(int row) {
  if (!open_) return;
  beforeMove();
  const int n = rs_.RecordCount();
  if (row >= n) {
    if (n > 0 && !rs_.Eof()) rs_.MoveEnd();
    onNewRow_ = true;
  } else {
    onNewRow_ = false;
    rs_.SetAbsolutePosition(std::max(row, 0));
  }
  afterMove();
}

DataControl::Followed DataControl::FollowReplacedFile() {
  // What the user is changing stays as it is, under the cursor: it is
  // stored in the same record of the new file when the row is left.
  if (!open_ || EditUnderWay()) return Followed::No;
  bool lost = false;
  try {
    // As often as the recordset's own reads look: a key or a click costs
    // no look at the file (on a share, a round trip) more often than that.
    if (!rs_.ListsReplacedFile(false)) return Followed::No;
    const bool hadRow = !onNewRow_ && rs_.AbsolutePosition() >= 0;
    rs_.Requery();
    lost = hadRow && rs_.AbsolutePosition() < 0;
  } catch (const dao::Error&) {
    // The rows stay as listed, read on in the new file: the window's own
    // reading meets the same failure and tells it (a damaged file is told
    // by the store's listener as it is met).
    return Followed::No;
  }
  const bool told = std::exchange(goneTold_, false);
  emit Reopened();
  afterMove(!lost);
  if (!lost) return Followed::Yes;
  // A refused store of the row said so already.
  lostRowUntold_ = !told;
  return Followed::RowLost;
}

bool DataControl::EditUnderWay() const {
  if (!open_) return false;
  if (!pending_.empty() || rs_.Editing()) return true;
  return std::any_of(views_.cbegin(), views_.cend(),
                     [this](const QPointer<DBGrid>& v) { return v && v->DataSource() == this && v->EditorOpen(); });
}

bool DataControl::Shows(const QWidget* w) const {
  if (!w) return false;
  for (const Binding& b : bindings_)
    if (b.widget && (b.widget == w || b.widget->isAncestorOf(w))) return true;
  for (const QPointer<DBGrid>& v : views_)
    if (v && v->DataSource() == this && (v == w || v->isAncestorOf(w))) return true;
  return false;
}

void DataControl::AddView(DBGrid* view) {
  views_.removeAll(nullptr);
  if (!views_.contains(view)) views_.append(view);
}

QString DataControl::LostRowText() const {
  return QStringLiteral("O registro que estava na tela foi excluído: o conserto do arquivo '%1' não pôde mantê-lo. "
                        "Escolha outro registro.")
      .arg(nativePath(DatabaseName));
}

QString DataControl::goneText(bool typed) const {
  const bool replaced = open_ && const_cast<dao::Recordset&>(rs_).ListsReplacedFile(false);
  QString text;
  if (RecordName.isEmpty()) {
    text = replaced ? QStringLiteral("O registro foi excluído: o conserto do arquivo '%1' não pôde mantê-lo.")
                          .arg(nativePath(DatabaseName))
                    : QStringLiteral("O registro foi excluído.");
    if (typed) text += QStringLiteral("\nO que foi digitado nele não foi gravado.");
    return text;
  }
  // Named as the window's own messages name it.
  text = RecordName.at(0).toUpper() + RecordName.mid(1) + QStringLiteral(" não está mais no arquivo: ");
  text += replaced ? QStringLiteral("o conserto do arquivo '%1' não pôde mantê-lo.").arg(nativePath(DatabaseName))
                   : QStringLiteral("o registro foi excluído depois que a lista foi lida.");
  if (typed) text += QStringLiteral("\nO que foi digitado não foi gravado.");
  return text;
}

void DataControl::UpdateRecord() {
  if (!open_) return;
  emit BeforeStore();
  if (pending_.empty()) return;
  const int before = rs_.RecordCount();
  if (onNewRow_) {
    rs_.AddNew();
  } else {
    if (rs_.AbsolutePosition() < 0) {
      // The row is gone (deleted here meanwhile): nothing holds what was
      // typed, and the user is told so.
      const QString text = goneText(true);
      discardPending();
      dropped_ = text;
      throw dao::Error(dao::err::RecordDeleted, text);
    }
    try {
      rs_.Edit();  // by the row's key, in the file that holds the shop now
    } catch (const dao::Error& e) {
      if (e.number() != dao::err::RecordDeleted) throw;
      // What was typed belongs to that record and to no other: it is
      // dropped, the user is told, and the window goes on (a row kept
      // pending would refuse every later move and search).
      const QString text = goneText(true);
      const bool replaced = rs_.ListsReplacedFile(false);
      discardPending();
      dropped_ = text;
      goneTold_ = true;
      // A row another station deleted leaves the list; one a repair lost
      // leaves it as the window follows the rebuilt file.
      if (!replaced) DropGoneRow();
      throw dao::Error(dao::err::RecordDeleted, text);
    }
  }
  try {
    for (const auto& [field, v] : pending_) rs_.setValue(field, v);
    rs_.Update();
  } catch (...) {
    if (rs_.Editing()) rs_.CancelUpdate();
    throw;
  }
  pending_.clear();
  dropped_.clear();  // what was typed since is stored: a save says so
  if (onNewRow_) {
    // The stored row stays current, where the grid shows it.
    onNewRow_ = false;
    if (rs_.RecordCount() > before) rs_.SetAbsolutePosition(before);
  }
  storedRow(before, rs_.AbsolutePosition());
}

QString DataControl::noRowText() const {
  QString text = QStringLiteral("Nenhum registro está selecionado: nada foi gravado.");
  if (!LockedHint.isEmpty()) text += QLatin1Char('\n') + LockedHint;
  return text;
}

template <class F>
void DataControl::save(F&& store) {
  try {
    store();
  } catch (...) {
    dropped_.clear();
    throw;
  }
  if (!dropped_.isEmpty())
    throw dao::Error(dao::err::RecordDeleted, QStringLiteral("Nada foi gravado.\n") + std::exchange(dropped_, {}));
}

void DataControl::SaveEdits() {
  save([this] { UpdateRecord(); });
}

void DataControl::SaveRecord() {
  save([this] { saveCurrent(); });
}

void DataControl::saveCurrent() {
  if (!open_) throw dao::Error(dao::err::NoCurrentRecord, noRowText());
  emit BeforeStore();  // an open cell editor hands its text over first
  if (!HasRowToType() || (onNewRow_ && pending_.empty())) {
    // What a box or a cell may still show belongs to no record.
    discardPending();
    throw dao::Error(dao::err::NoCurrentRecord, noRowText());
  }
  if (!pending_.empty() || rs_.Editing()) {
    UpdateRecord();
    return;
  }
  // Nothing typed: the row must still be there for the save to be told.
  try {
    rs_.Edit();
    rs_.CancelUpdate();
  } catch (const dao::Error& e) {
    if (rs_.Editing()) rs_.CancelUpdate();
    if (e.number() != dao::err::RecordDeleted) throw;
    const QString text = goneText(false);
    if (!rs_.ListsReplacedFile(false)) DropGoneRow();
    throw dao::Error(dao::err::RecordDeleted, text);
  }
}

bool DataControl::HasRowToType() const { return open_ && (CurrentRow() >= 0 || rs_.Editing()); }

void DataControl::DropGoneRow() {
  if (!open_ || onNewRow_ || rs_.Editing()) return;
  const int row = rs_.AbsolutePosition();
  if (row < 0) return;
  pending_.clear();
  rs_.DropCurrent();
  if (rs_.AbsolutePosition() >= 0) return;  // a marked row stands for lost rows: it stays
  {
    const QScopedValueRollback dropping(dropping_, true);
    emit RowRemoved(row);
  }
  // Before the first row: none is current, and the rows stay readable for
  // the grid (a row deleted under the cursor would stand for none of them).
  if (rs_.RecordCount() > 0) {
    rs_.MoveFirst();
    rs_.MovePrevious();
  }
  afterMove(false, true);
}

void DataControl::storedRow(int countBefore, int row) {
  const int now = rs_.RecordCount();
  if (now > countBefore) emit RowsAdded(countBefore, now - countBefore);
  if (row >= 0) emit RowChanged(row);
}

void DataControl::discardPending() {
  pending_.clear();
  fillBound();
  if (CurrentRow() >= 0) emit RowChanged(CurrentRow());
}

void DataControl::UpdateControls() { discardPending(); }

void DataControl::SetPending(int field, const dao::Value& v) {
  if (!open_ || CurrentRow() < 0) throw dao::Error(dao::err::NoCurrentRecord, QStringLiteral("Nenhum registro atual."));
  pending_[field] = dao::CoerceForColumn(rs_.Column(field), v);
  fillBound();
  emit RowChanged(CurrentRow());
}

const dao::Value* DataControl::Pending(int row, int field) const {
  if (pending_.empty() || row != CurrentRow()) return nullptr;
  auto it = pending_.find(field);
  return it == pending_.end() ? nullptr : &it->second;
}

bool DataControl::ReadRow(int row, std::vector<dao::Value>& out, bool* unreadable) {
  if (unreadable) *unreadable = false;
  if (!open_ || rs_.Editing()) return false;
  // A row among those known is read without waiting for a big table's
  // rows to be counted.
  bool exact = true;
  if (row < 0 || (row >= rs_.RecordCountSoFar(&exact) && (exact || row >= rs_.RecordCount()))) return false;
  const int current = rs_.AbsolutePosition();
  const bool eof = rs_.Eof();
  const bool bof = rs_.Bof();
  if (current < 0 && !eof && !bof) return false;  // just deleted: moving away would lose that
  const int width = rs_.FieldCount();
  out.assign(size_t(width), dao::Value());
  if (current != row) rs_.SetAbsolutePosition(row);
  try {
    for (int i = 0; i < width; ++i) out[size_t(i)] = rs_.value(i);
  } catch (const dao::Error& e) {
    // deleted by another station: shown empty
    if (unreadable) *unreadable = e.number() == dao::err::UnrecognizedFormat;
  }
  if (current >= 0) {
    if (current != row) rs_.SetAbsolutePosition(current);
  } else if (eof) {
    rs_.MoveEnd();
  } else {
    rs_.MoveFirst();
    rs_.MovePrevious();
  }
  return true;
}

// ---- bound boxes ----------------------------------------------------------

void DataControl::Bind(QLineEdit* box, const QString& field) {
  bindings_ << Binding{box, field};
  connect(box, &QLineEdit::textChanged, this, [this, box, field](const QString& text) {
    boundEdited(box, field, dao::Value(text));
  });
  fillBound();
}

void DataControl::Bind(QCheckBox* box, const QString& field) {
  bindings_ << Binding{box, field};
  connect(box, &QCheckBox::toggled, this, [this, box, field](bool on) { boundEdited(box, field, dao::Value(on)); });
  fillBound();
}

void DataControl::Bind(QLabel* label, const QString& field) {
  bindings_ << Binding{label, field};
  fillBound();
}

void DataControl::Bind(QPlainTextEdit* box, const QString& field) {
  bindings_ << Binding{box, field};
  connect(box, &QPlainTextEdit::textChanged, this,
          [this, box, field] { boundEdited(box, field, dao::Value(box->toPlainText())); });
  fillBound();
}

void DataControl::boundEdited(QWidget* w, const QString& field, const dao::Value& typed) {
  Q_UNUSED(w);
  // A box bound to no row holds nothing of a record (it takes no typing
  // then, see lockBound); a save says nothing was stored.
  if (filling_ || !HasRowToType() || (rowUnreadable_ && !rs_.Editing())) return;
  const int i = rs_.FieldIndex(field);
  if (i < 0) return;
  dao::Value v = typed;
  // An emptied box clears a number or a date; a text field keeps "".
  const dao::FieldType type = rs_.Column(i).type;
  if (v.type() == dao::Value::Type::Text && v.toString().isEmpty() && type != dao::FieldType::Text &&
      type != dao::FieldType::Memo && type != dao::FieldType::Unknown)
    v = dao::Value();
  // Checked against the column when the row is stored, not at each key.
  if (rs_.Editing()) {
    rs_.setValue(i, v);
  } else {
    pending_[i] = v;
    emit RowChanged(CurrentRow());
  }
}

void DataControl::fillBound(bool sameRow) {
  if (bindings_.isEmpty()) return;
  filling_ = true;
  const int row = CurrentRow();
  rowUnreadable_ = false;
  for (const Binding& b : bindings_) {
    if (!b.widget) continue;
    dao::Value v;
    if (open_ && row >= 0) {
      const int i = rs_.FieldIndex(b.field);
      if (i >= 0) {
        try {
          v = proxy_.value(i);
        } catch (const dao::Error& e) {
          if (e.number() == dao::err::UnrecognizedFormat) rowUnreadable_ = true;
        }
      }
    }
    if (auto* line = qobject_cast<QLineEdit*>(b.widget)) {
      if (!sameRow || line->text() != v.toString()) {
        line->setText(v.toString());
        line->setCursorPosition(0);
      }
    } else if (auto* check = qobject_cast<QCheckBox*>(b.widget)) {
      check->setChecked(v.toBool());
    } else if (auto* label = qobject_cast<QLabel*>(b.widget)) {
      label->setText(v.toString());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.widget)) {
      // Set only when it differs, so that the caret of a box being typed
      // in stays where it is.
      if (plain->toPlainText() != v.toString()) plain->setPlainText(v.toString());
    }
  }
  filling_ = false;
  lockBound();
}

// A box bound to no row would hold what is typed for no record: it takes
// no typing until a row is current (the list emptied, its row deleted here
// or at another station, a repair lost it). A box the window made read-only
// itself stays so.
void DataControl::lockBound() {
  const bool lock = !HasRowToType() || (rowUnreadable_ && !rs_.Editing());
  for (Binding& b : bindings_) {
    if (!b.widget) continue;
    auto readOnly = [&](auto* box) {
      if (lock && !b.locked && !box->isReadOnly()) {
        box->setReadOnly(true);
        b.look.Lock(box, LockedTip());
        b.locked = true;
      } else if (!lock && b.locked) {
        box->setReadOnly(false);
        b.look.Unlock(box);
        b.locked = false;
      } else if (lock && b.locked) {
        b.look.Lock(box, LockedTip());  // the hint of the moment
      }
    };
    if (auto* line = qobject_cast<QLineEdit*>(b.widget)) readOnly(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.widget)) readOnly(plain);
    else if (auto* check = qobject_cast<QCheckBox*>(b.widget)) {
      if (lock && !b.locked && check->isEnabled()) {
        check->setEnabled(false);
        b.locked = true;
      } else if (!lock && b.locked) {
        check->setEnabled(true);
        b.locked = false;
      }
    }
  }
}

QString DataControl::LockedTip() const {
  QString tip = rowUnreadable_ && open_ && CurrentRow() >= 0
                    ? QStringLiteral("O registro escolhido está danificado: nada do que for digitado aqui seria gravado.")
                    : QStringLiteral("Nenhum registro está escolhido: nada do que for digitado aqui seria gravado.");
  if (!LockedHint.isEmpty()) tip += QLatin1Char('\n') + LockedHint;
  return tip;
}

void LockedLook::Lock(QWidget* box, const QString& tip) {
  if (!locked_) {
    ownPalette_ = box->testAttribute(Qt::WA_SetPalette);
    palette_ = box->palette();
    toolTip_ = box->toolTip();
    QPalette p = box->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
      p.setColor(g, QPalette::Base, p.color(QPalette::Disabled, QPalette::Window));
      p.setColor(g, QPalette::Text, p.color(QPalette::Disabled, QPalette::Text));
    }
    box->setPalette(p);
    locked_ = true;
  }
  box->setToolTip(tip);
}

void LockedLook::Unlock(QWidget* box) {
  if (!locked_) return;
  box->setPalette(ownPalette_ ? palette_ : QPalette());
  box->setToolTip(toolTip_);
  locked_ = false;
}

}  // namespace forms
