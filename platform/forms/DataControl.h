#pragma once
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/dao/Database.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace forms {

class DataControl;
class DataRecordset;
class DBGrid;

// The look of a box that takes no typing for want of a record: greyed (the
// window's colour in place of the white of a box, the text greyed, as a
// disabled box, which could take no focus and would show nothing of the
// row it stands for), its tool tip saying why and what to press. The box's
// own look and tip come back when it is unlocked.
class LockedLook {
 public:
  // Shows `box` locked with `tip`; over a box shown locked already, the tip
  // of the moment.
  void Lock(QWidget* box, const QString& tip);
  void Unlock(QWidget* box);
  bool Locked() const { return locked_; }

 private:
  bool locked_ = false;
  bool ownPalette_ = false;
  QPalette palette_;
  QString toolTip_;
};

// A field of the data control's current row: rs["Nome"]. Reads see what
// the bound grid or boxes hold for the row before it is stored.
class DataField {
 public:
  DataField(DataRecordset* rs, int index) : rs_(rs), index_(index) {}
  dao::Value value() const;
  operator dao::Value() const { return value(); }
  DataField& operator=(const dao::Value& v);
  DataField& operator=(const DataField& other) { return *this = other.value(); }

  bool isNull() const { return value().isNull(); }
  QString toString() const { return value().toString(); }
  qint64 toInt() const { return value().toInt(); }
  double toDouble() const { return value().toDouble(); }
  dao::Money toMoney() const { return value().toMoney(); }
  bool toBool() const { return value().toBool(); }
  QDateTime toDateTime() const { return value().toDateTime(); }
  QDate toDate() const { return value().toDate(); }

 private:
  DataRecordset* rs_;
  int index_;
};

// The data control's recordset as the window's code uses it. Same calls as
// dao::Recordset; moves store the current row's pending edits first and
// then tell the bound grid and boxes, and changes of rows reach them too.
class DataRecordset {
 public:
  bool Eof() const { return rs().Eof(); }
  bool Bof() const { return rs().Bof(); }
  int RecordCount() const { return rs().RecordCount(); }

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  void Move(int rows);
  int AbsolutePosition() const { return rs().AbsolutePosition(); }
  void SetAbsolutePosition(int position);
  void FindFirst(const QString& criteria, const dao::Params& params = {});
  bool NoMatch() const { return rs().NoMatch(); }

  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();
  bool Editing() const { return rs().Editing(); }
  bool Updatable() const { return rs().Updatable(); }

  int FieldCount() const { return rs().FieldCount(); }
  QString FieldName(int index) const { return rs().FieldName(index); }
  dao::ColumnInfo Column(int index) const { return rs().Column(index); }
  int FieldIndex(const QString& name) const { return rs().FieldIndex(name); }

  DataField operator[](const QString& name) { return DataField(this, indexOf(name)); }
  DataField operator[](int index) { return DataField(this, index); }
  dao::Value value(const QString& name) const { return value(indexOf(name)); }
  dao::Value value(int index) const;
  void setValue(const QString& name, const dao::Value& v) { setValue(indexOf(name), v); }
  void setValue(int index, const dao::Value& v) { rs().setValue(index, v); }

  // The cursor itself, bypassing the bound controls.
  dao::Recordset& raw() { return rs(); }

 private:
  friend class DataControl;
  explicit DataRecordset(DataControl* control) : control_(control) {}
  dao::Recordset& rs() const;
  int indexOf(const QString& name) const;
  template <class F>
  void move(F&& f);
  DataControl* control_;
};

// A cursor on a table or a SELECT of one database file, shown by the
// controls bound to it. It keeps its file open while its window is loaded.
//
// Edits made in bound boxes and grids wait as the current row's pending
// values and are stored (Edit/Update, or AddNew/Update on the new row) when
// the row is left, the control is refreshed or its window closes.
class DataControl : public QWidget {
  Q_OBJECT
 public:
  explicit DataControl(QWidget* parent = nullptr);
  ~DataControl() override;

  // Path of the database file.
  QString DatabaseName;
  // A table name or a SELECT text, with values for its ? placeholders.
  QString RecordSource;
  dao::Params Parameters;

  // Stores pending edits, opens the file if needed and reads RecordSource
  // again; the first row becomes current.
  void Refresh();
  // Shows the rows again as the file holds them now, without reading the
  // query again: the rows and the current row stay, their values are read
  // anew (a sale's lowered stock shows without re-reading a big product
  // list). Rows other stations added or removed show at the next Refresh.
  void Reread();
  // While Reread tells its listeners: the recordset is the same one, its
  // rows' values only are to be read again.
  bool Rereading() const { return rereading_; }
  bool IsOpen() const { return open_; }
  DataRecordset& Recordset();
  dao::Database& Database() { return db_; }

  // When the file was replaced under the rows shown (a repair, here or at
  // another station, put a rebuilt file in its place), lists them again
  // from the new file, as Refresh does, the current row kept by its key:
  // the window's searches and lists then go by the rebuilt file's rows, not
  // by the old file's (rows the repair could not keep, an order a search
  // leans on). Looked at whenever the user acts in the control's window (a
  // key, a click, the wheel), before the window's own handling, so that
  // nothing the window is doing has its rows change under it.
  //
  // Never while the user changes the current row (EditUnderWay): the row
  // and its boxes stay as they are, the key goes where it was typed, and
  // the row is stored in the same record of the new file when it is left
  // (or said to be gone, see UpdateRecord); the rows follow at the next
  // act after that. A current row the new file lacks leaves no row
  // current, as after a delete: nothing shown or typed belongs to another
  // record (see LostRowUntold).
  enum class Followed { No, Yes, RowLost };
  Followed FollowReplacedFile();
  // Values typed for the current row and not yet stored, a cell editor
  // open in a bound grid, or the recordset's own AddNew or Edit.
  bool EditUnderWay() const;
  // The current row was lost by following a replaced file and the user was
  // not told yet: a key that would type into one of the controls showing
  // it (Shows) tells it instead. Until the user moves to a row.
  bool LostRowUntold() const { return lostRowUntold_; }
  void LostRowTold() { lostRowUntold_ = false; }
  // Whether `w` shows or edits the current row: a bound box, or a bound
  // grid and what it holds (its cell editors).
  bool Shows(const QWidget* w) const;
  // A bound grid: its open cell editor is an edit under way of the
  // current row, and its keys are for it.
  void AddView(DBGrid* view);
  // What the user is told of a current row that a replaced file no
  // longer holds.
  QString LostRowText() const;

  // Stores the pending edits of the current row now (throws dao::Error).
  // A row that is gone from the file (another station deleted it, a repair
  // could not keep it) takes nothing: its pending edits are dropped and
  // the error says so, and nothing is stored anywhere else. The gone row
  // then leaves the list (see DropGoneRow).
  void UpdateRecord();
  // For a window's save button: stores the current row as UpdateRecord
  // does, and throws where nothing could be stored, so that the window
  // never says it saved: no row is current (NoCurrentRecord: the list is
  // empty, its row was deleted here, a repair lost it), or the row is gone
  // from the file though nothing was typed in it (RecordDeleted).
  void SaveRecord();
  // For a window's save button that stores whatever was typed, with a row
  // current or none: stores the current row as UpdateRecord does. Both
  // throw (RecordDeleted) where what was typed since the last save was
  // refused and dropped (its row gone, told when the row was left or the
  // list read again) and nothing typed was stored since: a save button
  // never says it saved after the window said nothing was stored.
  void SaveEdits();
  // A row the user can type into: one is current (or being added or
  // edited by code). Bound boxes take no typing while there is none.
  bool HasRowToType() const;
  // The current row was found gone from the file (another station deleted
  // it) by a store, an Edit or a Delete, which say so: it leaves the list,
  // as after a delete here, so that no blank row stays selected for the
  // user to act on again, and no other row takes its place: the user was
  // told of the record acted on, and an act on a record now would land on
  // one never chosen. None is current (the bound boxes locked, as in an
  // empty list; the grid shows no current cell) until the user picks a row
  // or the list is read again. Done by the layer itself where it finds it;
  // a window whose own reading finds it calls it.
  void DropGoneRow();
  // While DropGoneRow takes the row out: the row the grid moves to is the
  // control's to choose.
  bool Dropping() const { return dropping_; }
  // No row is current because DropGoneRow took the current one out, and
  // none was picked nor the list read again since.
  bool GoneRowDropped() const { return goneDropped_; }
  // Drops the pending edits and shows the current row again.
  void UpdateControls();
  // Stores pending edits (a failure is shown, not thrown) and releases the
  // recordset and the file.
  void Close();

  // Boxes showing a field of the current row; what is typed in them is
  // stored with the row.
  void Bind(QLineEdit* box, const QString& field);
  void Bind(QCheckBox* box, const QString& field);
  void Bind(QLabel* label, const QString& field);
  void Bind(QPlainTextEdit* box, const QString& field);

  QString Caption() const;
  void SetCaption(const QString& caption);

  // The record of the current row as the user knows it, for what the user
  // is told when it is found gone from the file ("a conta escolhida", "o
  // fornecedor escolhido"); empty, "o registro".
  QString RecordName;

  // What a bound box locked for want of a row says in its tool tip, after
  // that no record is chosen: what to press to have one ("Para incluir um
  // fornecedor, pressione \"Novo Fornecedor\"."). A locked box is also
  // shown greyed, so that it does not look as if it took typing.
  QString LockedHint;
  // The tool tip of a box locked for want of a row.
  QString LockedTip() const;

  // ---- for bound grids ----
  // The current row: a position, RecordCount() on the row being added,
  // -1 when there is none.
  int CurrentRow() const;
  // Stores pending edits and makes `row` current; RecordCount() enters the
  // row being added. Throws dao::Error when the edits cannot be stored.
  void MoveTo(int row);
  // A value typed for a field of the current row; checked against the
  // column at once (throws dao::Error).
  void SetPending(int field, const dao::Value& v);
  bool HasPending() const { return !pending_.empty(); }
  // The pending value of a field of `row`, when there is one.
  const dao::Value* Pending(int row, int field) const;
  // Reads a whole row for display without disturbing the current row;
  // false when the cursor cannot move now (an Edit under way). A row that
  // stands on a damaged part of the file comes back empty, with
  // *unreadable set (the damage is told by the store's damage listener).
  bool ReadRow(int row, std::vector<dao::Value>& out, bool* unreadable = nullptr);

 signals:
  // The current row changed (by the user or by code) or was re-read.
  void Reposition();
  // Pending edits are about to be stored: editors still open hand over
  // what they hold.
  void BeforeStore();
  // A new recordset replaced the old one.
  void Reopened();
  // Rows joined the end / a row was removed / a row's values changed.
  void RowsAdded(int first, int count);
  void RowRemoved(int row);
  void RowChanged(int row);

 private:
  friend class DataRecordset;
  struct Binding {
    QPointer<QWidget> widget;
    QString field;
    // Made read-only here while no row is current; the box's own state
    // (its palette and tool tip too) comes back with a row.
    bool locked = false;
    LockedLook look;
  };
  void beforeMove();
  // `goneDropped`: none is current after DropGoneRow (GoneRowDropped).
  void afterMove(bool sameRow = false, bool goneDropped = false);
  // `sameRow`: the row shown already (read again): a box whose text is the
  // same keeps its cursor, so a key typed now lands where it was aimed.
  void fillBound(bool sameRow = false);
  void boundEdited(QWidget* w, const QString& field, const dao::Value& v);
  void storedRow(int countBefore, int row);
  void discardPending();
  // Locks the bound boxes while there is no row to type into.
  void lockBound();
  // The text of the error told when the current row is gone from the file.
  QString goneText(bool typed) const;
  // A save button's store: what was dropped before it (dropped_) is
  // thrown when this store stored nothing itself; a store that throws
  // tells the user itself that nothing was stored.
  template <class F>
  void save(F&& store);
  // SaveRecord's store of the current row.
  void saveCurrent();
  // What a save with no row current says, with the window's hint.
  QString noRowText() const;

  dao::Database db_;
  QString openPath_;
  dao::Recordset rs_;
  DataRecordset proxy_{this};
  bool open_ = false;
  bool onNewRow_ = false;
  std::map<int, dao::Value> pending_;
  QList<Binding> bindings_;
  bool filling_ = false;
  bool rereading_ = false;
  bool dropping_ = false;
  bool goneDropped_ = false;
  // The current row stands on a damaged part of the file: the boxes show
  // nothing of it and take no typing.
  bool rowUnreadable_ = false;
  // A refused store told the user that the current row is gone.
  bool goneTold_ = false;
  // What the user was told when what was typed was dropped (its row gone,
  // or a store that failed as the list was read again), while nothing
  // typed was stored since; empty otherwise. A save button's store says it
  // again in place of a success (see SaveEdits).
  QString dropped_;
  bool lostRowUntold_ = false;
  QList<QPointer<DBGrid>> views_;
  QLabel* caption_ = nullptr;
  QList<QToolButton*> arrows_;
};

}  // namespace forms
