#pragma once
#include <QList>
#include <QStringList>
#include <QString>
#include <memory>

struct sqlite3;

#include "Error.h"
#include "Field.h"
#include "Value.h"

namespace dao {

class Connection;
class Recordset;

// Values for the ? placeholders of a statement, in order. Every value that
// comes from outside (a typed name, a code, a date) goes here, never into
// the statement's text. A Money parameter binds as the currency columns
// store it, so compare it with currency columns only.
using Params = QList<Value>;

// One open database file (and the files attached to it). Copies share the
// same connection; it closes when the last copy and recordset are gone.
//
// Several stations may use one file at once: a write waits for another
// station's lock (up to a busy timeout) instead of failing at once, and an
// edited row is re-read under the write lock, so a read-modify-write of one
// row is never lost between stations.
class Database {
 public:
  Database() = default;

  // Runs a statement in the engine's dialect: DELETE * FROM ..., CREATE
  // TABLE ..., ALTER TABLE ... ADD COLUMN / DROP COLUMN. Returns the number
  // of rows it changed.
  int Execute(const QString& sql, const Params& params = {});

  // A cursor over a table (by name) or a SELECT text, on its first row.
  // "SELECT * FROM t [WHERE ...] [ORDER BY ...]" and table names give
  // updatable recordsets; any other SELECT gives a read-only one.
  Recordset OpenRecordset(const QString& source, const Params& params = {});

  // Makes another file of the same shop reachable through this connection,
  // so that one transaction can span both. Its tables are then found by
  // name as if they were in this file.
  void Attach(const QString& path);

  // All-or-nothing work over this file and its attached files. While a
  // transaction is open the files are locked for writing by this station.
  void BeginTrans();
  // The same for work that changes only the files `changed` (this file's
  // path, or an attached one's) and reads the others: only their write
  // locks are taken, in the shop's order, so that a station reading one of
  // the others (a long report) keeps the commit waiting no more, nor does
  // this transaction keep other stations from writing them before it reads
  // them. What it reads of them stays as first read until it ends: the
  // engine keeps them locked for reading meanwhile. A change to a file not
  // named makes the commit fail, having stored nothing. Two transactions
  // that each only read a file the other changes would wait for each other
  // at their commits: where that can happen, one of them names both.
  void BeginTrans(const QStringList& changed);
  void CommitTrans();
  void Rollback();

  bool TableExists(const QString& table);
  // The tables of this file (not of attached ones), sorted without case.
  QStringList TableNames();
  QList<ColumnInfo> Columns(const QString& table);

  QString path() const;
  bool isOpen() const { return conn_ != nullptr; }
  void Close();

  // For tests and set-up code: the connection as SQLite knows it.
  sqlite3* handle() const;

 private:
  friend Database OpenDatabase(const QString&);
  friend Database CreateDatabase(const QString&);
  friend class Recordset;  // Requery opens the same statement again
  explicit Database(std::shared_ptr<Connection> c) : conn_(std::move(c)) {}
  Connection& conn() const;
  // The connection, taken over by a fresh one first when its file was
  // replaced and no transaction is open: the points where a station
  // starts something new find a repaired file without being restarted.
  // `force` looks at the file now, whenever it was looked at last.
  Connection& live(bool force = false);
  // Runs `work` on the live connection; when a file turns out replaced
  // under it and no transaction of this station's was open, runs it once
  // more on the fresh connection (nothing was written the first time).
  template <class F>
  auto again(F&& work);
  void beginTrans(const QStringList* changed);
  int execute(Connection& c, const QString& sql, const Params& params);
  Recordset openRecordset(Connection& c, const QString& source, const Params& params);
  mutable std::shared_ptr<Connection> conn_;
};

// Opens an existing database file; never creates one. File names match
// without regard to case and "\" separators are accepted. A missing folder
// fails with error 3044, a missing file with 3024, a file that is not a
// database with 3343.
Database OpenDatabase(const QString& path);

// Creates a new empty database file (for the setup programs and tests);
// fails when the file exists.
Database CreateDatabase(const QString& path);

// Between its writes, how long a station reads on in a file it has open
// before it looks again whether the file was replaced (a repair put a
// rebuilt one in its place, a copy was put back): one look costs a stat of
// each file, a round trip on a network share. What it reads meanwhile is
// the shop as it was a moment before. Every write looks under its lock, and
// a failure of a file looks at once, so nothing is written into a replaced
// file and nothing read from one is taken for damage of the new one.
inline constexpr int ReplacedFileLookMs = 250;
// For tests that replace a file and look at once: 0 looks every time.
void SetReplacedFileLookInterval(int ms);
// How many of these looks the program has made (one per file each): for
// the benchmarks.
qint64 ReplacedFileLooks();

// How long a station waits for another station's lock before it reports
// the file as locked.
inline constexpr int BusyTimeoutMs = 15000;

}  // namespace dao

#include "Recordset.h"
