#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "Field.h"
#include "Value.h"

namespace dao {

class Recordset;

// A field of the current row, read and written by name: rs["Qtde"].
class FieldRef {
 public:
  FieldRef(Recordset* rs, int index) : rs_(rs), index_(index) {}
  Value value() const;
  operator Value() const { return value(); }
  FieldRef& operator=(const Value& v);
  FieldRef& operator=(const FieldRef& other) { return *this = other.value(); }

  bool isNull() const { return value().isNull(); }
  QString toString() const { return value().toString(); }
  qint64 toInt() const { return value().toInt(); }
  double toDouble() const { return value().toDouble(); }
  Money toMoney() const { return value().toMoney(); }
  bool toBool() const { return value().toBool(); }
  QDateTime toDateTime() const { return value().toDateTime(); }
  QDate toDate() const { return value().toDate(); }

 private:
  Recordset* rs_;
  int index_;
};

// A keyset cursor: the keys of the rows are read when it opens, each row is
// fetched when the cursor reaches it, so a recordset over a big table opens
// at once and stays small. Rows added through it join its end; rows changed
// by other stations show their new values when the cursor reaches them.
class Recordset {
 public:
  Recordset();
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;
  ~Recordset();

  // Past the last row / before the first (both on an empty recordset).
  bool Eof() const;
  bool Bof() const;
  // The number of rows; 0 when empty.
  int RecordCount() const;
  // The number of rows, without waiting for a big table's rows to be
  // counted: until they are, the rows known so far (fewer), and *exact is
  // set false.
  int RecordCountSoFar(bool* exact = nullptr) const;
  // The number of rows, or while a big table's rows are being counted, as
  // many as its counters leave room for (never fewer): known at once.
  int ExpectedCount() const;
  // Whether it opened with the first keys of a big table, the others read
  // meanwhile (see SetKeysReadAheadFrom).
  bool ReadsAhead() const;

  void MoveFirst();
  void MoveLast();
  // A walk that reaches the end past rows whose keys could not be read (a
  // lost page of the table) fails there with the damage: what it summed is
  // not the whole. The cursor is past the end all the same.
  void MoveNext();
  // Throws the damage that kept rows it selects out of it (rows on a
  // damaged page of its table, as MoveNext does at the end of a walk), even
  // when it holds no row at all; nothing when it holds every one.
  void RequireEveryRow() const;
  // Past the last row, where Eof() is true: a place to stand, not a walk,
  // so it never fails for rows left out.
  void MoveEnd();
  void MovePrevious();
  void Move(int rows);
  // 0-based position of the current row, -1 when there is none.
  int AbsolutePosition() const;
  void SetAbsolutePosition(int position);

  // Moves to the first row that meets the condition ("CodBarras = ?");
  // NoMatch() tells when there is none, and the cursor then stays put.
  void FindFirst(const QString& criteria, const QList<Value>& params = {});
  bool NoMatch() const;

  // AddNew: a new row, whose AutoNumber can be read at once; Edit: the
  // current row, re-read under a write lock; Update stores either one.
  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();
  // Takes the current row out of the list without touching the file, where
  // it is gone already (another station deleted it): the cursor then
  // stands as after a Delete. Nothing happens while a row is being changed
  // or when no row is current.
  void DropCurrent();
  bool Editing() const;

  // true (default): the row is locked from Edit to Update. false: Edit
  // takes no lock and Update fails when another station changed the row.
  bool LockEdits() const;
  void SetLockEdits(bool pessimistic);

  bool Updatable() const;
  int FieldCount() const;
  QString FieldName(int index) const;
  ColumnInfo Column(int index) const;
  // -1 when the recordset has no such field.
  int FieldIndex(const QString& name) const;

  FieldRef operator[](const QString& name);
  // A name written in the code ("Qtde") is looked up as it stands, with
  // no text made for it on each read.
  FieldRef operator[](const char* name);
  FieldRef operator[](int index) { return FieldRef(this, index); }
  Value value(const QString& name) const;
  Value value(const char* name) const;
  Value value(int index) const;
  void setValue(const QString& name, const Value& v);
  void setValue(int index, const Value& v);

  // Drops the rows fetched so far, so that each row is read again from the
  // file when the cursor reaches it; the keys and the position stay.
  void Reread();

  // Whether the file it reads was replaced since its rows were listed (a
  // repair, here or at another station, put a rebuilt file in its place):
  // it reads on in the new file, but its list is the old file's, whose rows
  // the new one may lack (a row the repair could not keep reads as gone)
  // and whose order a search may lean on. `lookNow` looks at the file now,
  // else as its reads look (see ReplacedFileLookMs). False for a recordset
  // whose rows were read whole when it opened.
  bool ListsReplacedFile(bool lookNow);
  // Lists the rows again from the file as it is now, with the statement
  // and values it was opened with; the current row stays current where the
  // new list holds it. A current row the new list lacks leaves none
  // current, as after a Delete: the cursor stands where it stood, before
  // the next row of the old list that the new one holds (AbsolutePosition
  // -1, a read says the row was deleted, MoveNext goes to that row), never
  // on another row that code or a user would then take for it. A place
  // past the end stays there. Not while a row is being changed.
  void Requery();

  void Close();

  struct Impl;

 private:
  friend class Database;
  explicit Recordset(std::unique_ptr<Impl> impl);
  int indexOf(const QString& name) const;
  int indexOf(const char* name) const;
  std::unique_ptr<Impl> d;
};

// A recordset over every row of a table of at least this many rows, in an
// order of its columns, opens with its first keys and reads the others
// meanwhile on a second connection to the file. Tests lower it to take
// that path on small tables.
void SetKeysReadAheadFrom(qint64 rows);

inline Value FieldRef::value() const { return rs_->value(index_); }
inline FieldRef& FieldRef::operator=(const Value& v) {
  rs_->setValue(index_, v);
  return *this;
}

}  // namespace dao
