#pragma once
// Internal to the store layer: one SQLite connection and what it caches.
#include <sqlite3.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

#include "Database.h"
#include "Dialect.h"
#include "Error.h"
#include "Field.h"
#include "Value.h"

namespace dao {

struct TableInfo {
  QString schema;  // "main" or an attached file's alias
  QString name;    // as the file spells it
  std::vector<ColumnInfo> columns;
  int autoColumn = -1;
  QString qualified() const;  // "schema"."name"

  // Made for the table on first need and kept with it, for every
  // recordset over it (a sale opens one for each product it lowers): the
  // columns' names as bytes, and the statements that read a row, store
  // the fields an Edit changed and add a row with the fields an AddNew
  // filled. The statements are the connection's (kept by `cached`); they
  // go with the table's description when a change of definitions drops it.
  std::vector<QByteArray> spelt;
  sqlite3_stmt* fetch = nullptr;
  struct Kept {
    std::vector<bool> fields;
    sqlite3_stmt* stmt = nullptr;
  };
  std::vector<Kept> updates, inserts;
};

// A prepared statement that is reset (not finalized) when it goes out of
// scope, so cached statements release their read lock at once.
class Stmt {
 public:
  Stmt(sqlite3_stmt* s, bool owned) : s_(s), owned_(owned) {}
  Stmt(Stmt&& o) noexcept : s_(o.s_), owned_(o.owned_) { o.s_ = nullptr; }
  ~Stmt();
  sqlite3_stmt* get() const { return s_; }
  void bind(int index, const Value& v);
  void bindAll(const QList<Value>& params);

 private:
  sqlite3_stmt* s_;
  bool owned_;
};

class Connection {
 public:
  Connection(sqlite3* db, QString path) : db(db), path(std::move(path)) {}
  ~Connection();

  sqlite3* db;
  QString path;
  QStringList schemas{QStringLiteral("main")};
  // The attached files' paths as the shop names them (a link stays the
  // link: its damage mark belongs in the shop's folder, not beside the
  // file it leads to), by schema.
  QHash<QString, QString> attachedPaths;
  // The path of the file that holds `schema`, as the shop names it; empty
  // for a memory database.
  QString fileOf(const QString& schema) const;
  int transactionDepth = 0;  // BeginTrans nesting
  int implicitWrites = 0;    // recordsets holding the write lock for Edit/AddNew
  qint64 changes = 0;        // grows with every write made through this connection
  qint64 locksTaken = 0;     // grows each time this station takes the write lock anew
  bool commitUndone = false; // the last transaction's commit failed and was undone
  // Set once the file (or an attached one) was replaced under this
  // connection (a repair put a rebuilt file in its place) and a fresh
  // connection to the path took over: every copy of the Database follows
  // it; recordsets opened before stay on this one, whose writes fail.
  std::shared_ptr<Connection> replacedBy;

  // No transaction and no write under way: the connection may be swapped.
  bool idle() const { return transactionDepth == 0 && implicitWrites == 0 && sqlite3_get_autocommit(db); }
  // Whether the path of this file or of an attached one now leads to
  // another file than the one open (a stat of each file); the path of the
  // first such file, empty when none.
  QString replacedFile() const;
  bool fileReplaced() const { return !replacedFile().isEmpty(); }
  // The same, looked at no more often than ReplacedFileLookMs while no
  // write is under way (see there).
  bool fileReplacedByNow();
  // A fresh connection to the same path, with the same files attached.
  std::shared_ptr<Connection> reopen() const;
  // The connection now in use in place of `c`: the one that took its place,
  // or a fresh one when `c` is idle and its file was replaced (looked at
  // now with `force`, else as fileReplacedByNow). `c` itself when neither.
  static std::shared_ptr<Connection> Successor(const std::shared_ptr<Connection>& c, bool force);

  // Prepared once per connection and kept.
  Stmt cached(const QString& sql);
  // Prepared for one use.
  Stmt prepare(const QString& sql);
  // For the texts callers give (Execute, OpenRecordset): a text with ?
  // parameters is usually run again with other values, so it is kept
  // prepared, among a bounded number of such texts; other texts are
  // prepared for one use.
  Stmt reusable(const QString& sql);
  // The translation of a text of the engine's dialect, kept for the texts
  // run again.
  const Statement& translated(const QString& sql);
  void exec(const QString& sql);
  // For the few texts that begin and end transactions: kept prepared.
  void execKept(const QString& sql);

  std::shared_ptr<TableInfo> table(const QString& name);  // null when missing
  void forgetTables() { tables_.clear(); }

  // Begins a write transaction holding the write lock of every file of the
  // connection, taken in the shop's one order of files (LockOrderKey): a
  // station that waits for a file holds none that comes after it, so two
  // stations writing the same files never wait for each other. The engine
  // takes main's lock first and then the attached files' as attached; where
  // that is not the order, the transaction begins deferred and each file's
  // lock is taken on its own, in order, before anything is read.
  // With `only` (schemas), just those files' locks are taken, in the same
  // order; the others are only read (see Database::BeginTrans).
  void beginLocked(const QStringList& only = {});
  // Where a file stands in that order: its name without case (every station
  // names the shop's files alike, wherever it reaches the folder), then its
  // path.
  static QString LockOrderKey(const QString& file);
  // Sets lockOrder_ after the files attached changed.
  void orderLocks();
  // The files the transaction under way may not change (schemas): those a
  // BeginTrans naming its files left out. Empty when it may change all.
  QStringList readOnly;
  // The schema of a file of the connection named by its path (as the shop
  // names it, or however it resolves to the same file); empty when none.
  QString schemaOf(const QString& file) const;
  // Fails, with the transaction undone, where the transaction changed a
  // file it did not name.
  void requireNamedWrites();

  // Takes and releases this station's write lock around one change. The
  // lock may have been waited for while a repair held the file and put a
  // rebuilt one in its place: then nothing is begun and ReplacedFileError
  // is thrown, for the work to be begun again on the new file.
  void beginWrite();
  void endWrite(bool commit);
  // Commits the engine's transaction; one that fails is undone at once,
  // letting go of every file, and its failure thrown.
  void commitOrUndo();

  [[noreturn]] void fail(int rc, const QString& sql) const;

  // Waits for another station's lock in short steps, up to BusyTimeoutMs.
  static int busyWait(void* self, int attempt);
  // The file (this one or an attached one) a file-level failure comes from.
  QString failingFile(int rc) const;

  // A second connection to the file that holds `schema`, for reading on
  // another thread while this one goes on; null when the file has no name
  // (a memory database). Opened on first need by the reading thread
  // itself (OpenSecond), handed back when done and kept (two of them) for
  // the next reading.
  std::shared_ptr<Connection> takeSecond(const QString& schema, QString& file);
  void giveBackSecond(std::shared_ptr<Connection> second);
  static std::shared_ptr<Connection> OpenSecond(const QString& file);

 private:
  Stmt keep(QHash<QString, sqlite3_stmt*>& kept, const QString& sql);
  std::chrono::steady_clock::time_point busySince_;  // when the current wait for a lock began
  mutable std::chrono::steady_clock::time_point lookedAt_{};  // when the files were last looked at
  mutable quint64 lookedRound_ = 0;  // see LookForReplacedFilesNow
  QHash<QString, sqlite3_stmt*> stmts_;
  QHash<QString, sqlite3_stmt*> reusable_;
  QHash<QString, Statement> translations_;
  QHash<QString, std::shared_ptr<TableInfo>> tables_;
  std::vector<std::shared_ptr<Connection>> seconds_;
  // Every schema, in the order their write locks are taken; and whether
  // that is the engine's own order (BEGIN IMMEDIATE then takes them all).
  QStringList lockOrder_;
  bool engineOrder_ = true;
  // The statement that takes a file's write lock, by schema, looked up on
  // first need (see lockStatement).
  QHash<QString, QString> lockStatements_;
  QString lockStatement(const QString& schema);
};

template <class F>
auto Database::again(F&& work) {
  Connection* c = &live();
  const bool idle = c->idle();
  try {
    return work(*c);
  } catch (const ReplacedFileError&) {
    if (!idle) throw;
    Connection* fresh = &live(true);
    if (fresh == c) throw;
    return work(*fresh);
  }
}

// The function through which a recordset reads a window of rows (see
// Recordset.cpp), registered on every connection.
inline constexpr const char* WindowReaderFunction = "balcora_janela";
void RegisterWindowReader(sqlite3* db);

// Reads a column of a result row as the column's type says.
Value ReadColumn(sqlite3_stmt* s, int col, FieldType type);
// Inline: a walk decodes a few numbers on every row.
inline Value DecodeInteger(qint64 v, FieldType type) {
  switch (type) {
    case FieldType::Currency: return Money::fromUnits(v);
    case FieldType::YesNo: return v != 0;
    case FieldType::Double: return double(v);
    case FieldType::Text:
    case FieldType::Memo: return QString::number(v);
    default: return v;
  }
}

inline Value DecodeFloat(double v, FieldType type) {
  switch (type) {
    case FieldType::Currency: return Money::fromDouble(v);
    case FieldType::YesNo: return v != 0;
    case FieldType::AutoNumber:
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::Long: return Value(v).toInt();
    case FieldType::Text:
    case FieldType::Memo: return DoubleText(v);
    default: return v;
  }
}
Value DecodeText(const char* text, int length, FieldType type);

// The engine's check of an open file: "ok", or what is wrong with it. The
// quick one reads every page; the whole one (`whole`) also holds every index
// against its table. `most`: the check stops at that many problems (0: it
// tells them all).
QString CheckFile(sqlite3* db, bool whole, int most = 0);

}  // namespace dao
