#include "Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "Backup.h"
#include "Repair.h"
#include "Connection.h"
#include "Hooks.h"
#include "Journal.h"
#include "Dialect.h"
#include "Paths.h"
#include "Text.h"
#include "Vfs.h"

namespace dao {

// ---- errors ---------------------------------------------------------------

namespace {

QString captured(const QString& msg, const char* pattern) {
  const auto m = QRegularExpression(QLatin1String(pattern)).match(msg);
  return m.hasMatch() ? m.captured(1) : QString();
}

// A failure that comes from a database file itself rather than from the
// statement: the file is named in the message.
bool fileFailure(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_READONLY ||
         primary == SQLITE_PERM || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR;
}

// A write refused because its file was replaced under it.
QString replacedText(const QString& file) {
  return QStringLiteral("O arquivo '%1' foi substituído (consertado ou recolocado de uma cópia) enquanto estava em uso: "
                        "nada foi gravado. Tente novamente.")
      .arg(file);
}

Error mapError(int rc, const QString& msg, const QString& path, const QString& sql) {
  const int primary = rc & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return Error(err::Locked, QStringLiteral("Não foi possível atualizar: os dados estão bloqueados por outra "
                                             "estação. Tente novamente em instantes."));
  if (primary == SQLITE_FULL) return Error(err::DiskFull, QStringLiteral("Espaço insuficiente no disco."));
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
    MarkDamaged(path);
    return Error(err::UnrecognizedFormat, QStringLiteral("Não foi possível ler o banco de dados '%1': o arquivo está danificado.").arg(path) +
                     DamagedFileAdvice(),
                 path);
  }
  // The file was replaced (repaired, or a copy put back) while a write was
  // under way on it: the engine refused the write, the work is undone.
  if (rc == SQLITE_READONLY_DBMOVED && !path.isEmpty() && QFileInfo::exists(path))
    return Error(err::FileNotFound, replacedText(path), path);
  // The file was removed while it was open: what is written now would go
  // nowhere.
  if (rc == SQLITE_READONLY_DBMOVED || (fileFailure(rc) && !path.isEmpty() && !QFileInfo::exists(path)))
    return Error(err::FileNotFound,
                 QStringLiteral("Não foi possível localizar o arquivo '%1': ele foi removido ou substituído enquanto "
                                "estava em uso.")
                     .arg(path),
                 path);
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)
    return Error(err::CannotOpen, QStringLiteral("O arquivo '%1' não pode ser aberto ou gravado: falta permissão ou "
                                                 "ele está em uso exclusivo.")
                                      .arg(path),
                 path);
  if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
    return Error(err::DuplicateValue, QStringLiteral("As alterações não foram feitas porque criariam valores "
                                                     "duplicados num campo que não os admite."));
  if (QString t = captured(msg, "table \"?([^\" ]+)\"? already exists"); !t.isEmpty())
    return Error(err::TableExists, QStringLiteral("A tabela '%1' já existe.").arg(t));
  if (QString f = captured(msg, "duplicate column name: (\\S+)"); !f.isEmpty())
    return Error(err::FieldExists, QStringLiteral("O campo '%1' já existe na tabela.").arg(f));
  if (QString t = captured(msg, "no such table: (\\S+)"); !t.isEmpty())
    return Error(err::TableNotFound, QStringLiteral("A tabela '%1' não foi encontrada.").arg(t.section('.', -1)));
  if (QString f = captured(msg, "no such column: (\\S+)"); !f.isEmpty())
    return Error(err::TooFewParameters, QStringLiteral("Parâmetros insuficientes: o campo '%1' não existe.").arg(f));
  if (msg.contains(QLatin1String("DateValue")))
    return Error(err::CriteriaMismatch, QStringLiteral("Tipo de dados incompatível na expressão de critério: data "
                                                       "inválida."));
  if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input")))
    return Error(err::SyntaxError, QStringLiteral("Erro de sintaxe na instrução SQL: %1").arg(sql));
  return Error(err::Generic, QStringLiteral("Erro do banco de dados: %1").arg(msg));
}

}  // namespace

// ---- statements ---------------------------------------------------------

Stmt::~Stmt() {
  if (!s_) return;
  if (owned_) sqlite3_finalize(s_);
  else {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
}

void Stmt::bind(int i, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null: sqlite3_bind_null(s_, i); break;
    case Value::Type::Bool: sqlite3_bind_int(s_, i, v.toBool() ? 1 : 0); break;
    case Value::Type::Int: sqlite3_bind_int64(s_, i, v.toInt()); break;
    case Value::Type::Double: sqlite3_bind_double(s_, i, v.toDouble()); break;
    case Value::Type::Money: sqlite3_bind_int64(s_, i, v.toMoney().units()); break;
    case Value::Type::Text: {
      const QByteArray u = v.toString().toUtf8();
      sqlite3_bind_text(s_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
      break;
    }
    case Value::Type::Date: {
      const QByteArray u = StoredDateText(v.toDate(), v.toTime()).toUtf8();
      sqlite3_bind_text(s_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

void Stmt::bindAll(const QList<Value>& params) {
  const int expected = sqlite3_bind_parameter_count(s_);
  if (expected != params.size())
    throw Error(err::TooFewParameters,
                QStringLiteral("Parâmetros incorretos: eram esperados %1, foram dados %2.").arg(expected).arg(params.size()));
  for (int i = 0; i < params.size(); ++i) bind(i + 1, params[i]);
}

Value DecodeText(const char* text, int length, FieldType type) {
  switch (type) {
    case FieldType::Date: return ParseStoredDate(text, length);
    case FieldType::Currency: return Money::parse(QString::fromUtf8(text, length)).value_or(Money());
    case FieldType::AutoNumber:
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::Long: return Value(QString::fromUtf8(text, length)).toInt();
    case FieldType::Double: return Value(QString::fromUtf8(text, length)).toDouble();
    case FieldType::YesNo: return Value(QString::fromUtf8(text, length)).toBool();
    default: return QString::fromUtf8(text, length);
  }
}

Value ReadColumn(sqlite3_stmt* s, int col, FieldType type) {
  switch (sqlite3_column_type(s, col)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return DecodeInteger(sqlite3_column_int64(s, col), type);
    case SQLITE_FLOAT: return DecodeFloat(sqlite3_column_double(s, col), type);
    default:
      return DecodeText(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col), type);
  }
}

// ---- connection ---------------------------------------------------------

QString TableInfo::qualified() const {
  return QStringLiteral("\"%1\".\"%2\"").arg(schema, QString(name).replace('"', QLatin1String("\"\"")));
}

Connection::~Connection() {
  for (sqlite3_stmt* s : std::as_const(stmts_)) sqlite3_finalize(s);
  for (sqlite3_stmt* s : std::as_const(reusable_)) sqlite3_finalize(s);
  if (transactionDepth > 0 || implicitWrites > 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
}

namespace {
ReplacedFileError replacedError(const QString& file) { return ReplacedFileError(err::FileNotFound, replacedText(file), file); }
}  // namespace

void Connection::fail(int rc, const QString& sql) const {
  const int code = sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc;
  const QString msg = QString::fromUtf8(sqlite3_errmsg(db));  // before the file checks run statements
  // A file replaced under the connection (a repair swapped in the rebuilt
  // one) is read on as it was: damage met in it is the old file's, never
  // the new one's, and what failed is to be done again on the new file.
  if (fileFailure(code) || code == SQLITE_READONLY_DBMOVED) {
    const QString moved = replacedFile();
    if (!moved.isEmpty() && QFileInfo::exists(moved))
      throw replacedError(moved);
  }
  throw mapError(code, msg, fileFailure(code) ? failingFile(code) : path, sql);
}

namespace {

// Read through the engine's own handle on the file: opening and closing
// another handle would end every lock this program holds on the file (the
// system's rule for these locks), those of the transaction under way among
// them, and another station could then write into it, or take this one's
// stale pages for damage.
bool startsAsDatabase(sqlite3* db, const QByteArray& schema) {
  sqlite3_file* f = nullptr;
  if (sqlite3_file_control(db, schema.constData(), SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
    return false;
  char head[16] = {};
  return f->pMethods->xRead(f, head, int(sizeof head), 0) == SQLITE_OK && memcmp(head, "SQLite format 3", 16) == 0;
}

}  // namespace

// With files attached, the engine does not say which of them failed, and a
// user who restores the wrong file from a backup loses data. Each attached
// file is looked at first (removed or replaced while open, no longer a
// database, not writable), then checked page by page; the main file is the
// one left when none of them is at fault.
QString Connection::failingFile(int rc) const {
  if (schemas.size() < 2) return path;
  const int primary = rc & 0xFF;
  QList<QPair<QByteArray, QString>> attached;
  for (const QString& schema : schemas) {
    if (schema == QLatin1String("main")) continue;
    const QString file = fileOf(schema);
    if (!file.isEmpty()) attached.append({schema.toUtf8(), file});
  }
  for (const auto& [schema, file] : std::as_const(attached)) {
    int moved = 0;
    sqlite3_file_control(db, schema.constData(), SQLITE_FCNTL_HAS_MOVED, &moved);
    if (moved || !QFileInfo::exists(file) || !startsAsDatabase(db, schema)) return file;
    if ((primary == SQLITE_READONLY || primary == SQLITE_PERM) && !QFileInfo(file).isWritable()) return file;
  }
  int moved = 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  if (moved || !QFileInfo::exists(path) || !startsAsDatabase(db, "main")) return path;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR) {
    for (const auto& [schema, file] : std::as_const(attached)) {
      sqlite3_stmt* s = nullptr;
      const QByteArray sql = "PRAGMA \"" + schema + "\".quick_check(1)";
      bool sound = sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK &&
                   sqlite3_step(s) == SQLITE_ROW &&
                   qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok") == 0;
      sqlite3_finalize(s);
      if (!sound) return file;
    }
  }
  return path;
}

Stmt Connection::prepare(const QString& sql) {
  sqlite3_stmt* s = nullptr;
  const QByteArray u = sql.toUtf8();
  const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &s, nullptr);
  if (rc != SQLITE_OK) fail(rc, sql);
  return Stmt(s, true);
}

// Prepared to be run many times, into `kept`.
Stmt Connection::keep(QHash<QString, sqlite3_stmt*>& kept, const QString& sql) {
  sqlite3_stmt* s = nullptr;
  const QByteArray u = sql.toUtf8();
  const int rc = sqlite3_prepare_v3(db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) fail(rc, sql);
  kept.insert(sql, s);
  return Stmt(s, false);
}

Stmt Connection::cached(const QString& sql) {
  if (sqlite3_stmt* s = stmts_.value(sql)) return Stmt(s, false);
  return keep(stmts_, sql);
}

namespace {
// Enough for every text a window runs again; texts made with their values
// written in never fill the memory.
constexpr qsizetype KeptTexts = 256;
}  // namespace

Stmt Connection::reusable(const QString& sql) {
  if (sqlite3_stmt* s = reusable_.value(sql)) return Stmt(s, false);
  if (!sql.contains(QLatin1Char('?'))) return prepare(sql);
  if (reusable_.size() >= KeptTexts) {
    // None of them is in use: each use runs to its end before another
    // text is asked for.
    for (sqlite3_stmt* s : std::as_const(reusable_)) sqlite3_finalize(s);
    reusable_.clear();
  }
  return keep(reusable_, sql);
}

const Statement& Connection::translated(const QString& sql) {
  auto it = translations_.constFind(sql);
  if (it != translations_.cend()) return *it;
  Statement st = Translate(sql);
  if (translations_.size() >= KeptTexts) translations_.clear();
  return *translations_.insert(sql, std::move(st));
}

void Connection::exec(const QString& sql) {
  Stmt s = prepare(sql);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail(rc, sql);
}

void Connection::execKept(const QString& sql) {
  Stmt s = cached(sql);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail(rc, sql);
}

QString Connection::LockOrderKey(const QString& file) {
  if (file.isEmpty()) return {};  // a memory database: no other station has it
  return QFileInfo(file).fileName().toCaseFolded() + QChar(1) + file;
}

void Connection::orderLocks() {
  lockOrder_ = schemas;
  std::stable_sort(lockOrder_.begin(), lockOrder_.end(), [this](const QString& a, const QString& b) {
    return LockOrderKey(fileOf(a)) < LockOrderKey(fileOf(b));
  });
  engineOrder_ = lockOrder_ == schemas;
  lockStatements_.clear();
}

// A statement for a file that begins a write on it and changes nothing in
// any file: a delete of no row from one of its tables. Looked up before the
// transaction begins: read inside it, the table's name would hold a read
// lock that the engine refuses at once to turn into a write lock, where it
// waits for a free lock.
QString Connection::lockStatement(const QString& schema) {
  if (const auto it = lockStatements_.constFind(schema); it != lockStatements_.cend()) return *it;
  QString table;
  sqlite3_stmt* s = nullptr;
  const QByteArray sql = QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' ORDER BY "
                                        "name LIMIT 1").arg(schema).toUtf8();
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  // A file without a table: nothing in it for a statement to change.
  const QString lock = table.isEmpty() ? QStringLiteral("PRAGMA \"%1\".incremental_vacuum").arg(schema)
                                       : QStringLiteral("DELETE FROM \"%1\".\"%2\" WHERE 0")
                                             .arg(schema, table.replace('"', QLatin1String("\"\"")));
  lockStatements_.insert(schema, lock);
  return lock;
}

void Connection::beginLocked(const QStringList& only) {
  commitUndone = false;  // a transaction of its own from now on
  const bool all = only.isEmpty() || std::all_of(schemas.cbegin(), schemas.cend(), [&](const QString& s) {
                     return only.contains(s);
                   });
  readOnly.clear();
  if (!all)
    for (const QString& schema : std::as_const(schemas))
      if (!only.contains(schema)) readOnly << schema;
  if (all && engineOrder_) {
    execKept(QStringLiteral("BEGIN IMMEDIATE"));
    return;
  }
  for (int tries = 0;; ++tries) {
    QStringList locks;
    for (const QString& schema : std::as_const(lockOrder_))
      if (all || only.contains(schema)) locks << lockStatement(schema);
    execKept(QStringLiteral("BEGIN"));
    try {
      // Each runs while its file has no read under way in this transaction,
      // so the engine waits for another station's lock.
      for (const QString& lock : std::as_const(locks)) execKept(lock);
      return;
    } catch (const Error& e) {
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      // The table looked up was dropped since: look again.
      if (e.number() != err::TableNotFound || tries > 0) throw;
      orderLocks();
    } catch (...) {
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

QString Connection::schemaOf(const QString& file) const {
  const QFileInfo named(file);
  for (const QString& schema : schemas) {
    const QString own = fileOf(schema);
    if (!own.isEmpty() && (own == file || QFileInfo(own) == named)) return schema;
  }
  return {};
}

void Connection::requireNamedWrites() {
  for (const QString& schema : std::as_const(readOnly)) {
    if (sqlite3_txn_state(db, schema.toUtf8().constData()) != SQLITE_TXN_WRITE) continue;
    // Its write lock was taken out of the shop's order, where another
    // station may hold it waiting for one of this transaction's files.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw Error(err::Generic, QStringLiteral("A transação alterou '%1', que não estava entre os arquivos que ela "
                                             "disse alterar. Nada foi gravado.")
                                  .arg(QDir::toNativeSeparators(fileOf(schema))));
  }
}

void Connection::commitOrUndo() {
  try {
    execKept(QStringLiteral("COMMIT"));
  } catch (...) {
    // A commit refused (another station reading the file past the wait, a
    // full disk) leaves the engine's transaction open, holding every file
    // of the connection: no other station could read or write them until
    // it ends, nor this one begin another write. It ends here, undone.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void Connection::beginWrite() {
  if (transactionDepth == 0 && implicitWrites == 0) {
    beginLocked();
    if (const QString moved = replacedFile(); !moved.isEmpty()) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw replacedError(moved);
    }
    ++locksTaken;
  }
  ++implicitWrites;
}

void Connection::endWrite(bool commit) {
  if (implicitWrites == 0) return;
  ++changes;
  if (--implicitWrites > 0 || transactionDepth > 0) return;
  if (commit) {
    commitOrUndo();
  } else if (!sqlite3_get_autocommit(db)) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

std::shared_ptr<TableInfo> Connection::table(const QString& name) {
  const QString key = name.toLower();
  if (auto t = tables_.value(key)) return t;
  for (const QString& schema : std::as_const(schemas)) {
    QString actual;
    {
      Stmt s = cached(QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' AND name = ? "
                                     "COLLATE NOCASE")
                          .arg(schema));
      s.bind(1, name);
      if (sqlite3_step(s.get()) == SQLITE_ROW)
        actual = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    }
    if (actual.isEmpty()) continue;
    auto info = std::make_shared<TableInfo>();
    info->schema = schema;
    info->name = actual;
    Stmt s = prepare(QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, QString(actual).replace('"', "\"\"")));
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
      const QString col = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
      const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 2)));
      const bool pk = sqlite3_column_int(s.get(), 5) != 0;
      ColumnInfo c = ColumnFromDeclared(col, type, pk);
      if (c.type == FieldType::AutoNumber) info->autoColumn = int(info->columns.size());
      info->columns.push_back(c);
    }
    tables_.insert(key, info);
    return info;
  }
  return nullptr;
}

// The engine's own wait sleeps in growing steps (up to 100 ms each), so a
// station often slept on long after the writes ahead of it were done. It
// looks again about every millisecond instead; the jitter keeps stations
// that woke together from colliding again. It gives up after the same
// total as before.
int Connection::busyWait(void* self, int attempt) {
  auto* c = static_cast<Connection*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) {
    c->busySince_ = now;
    if (LockWaitHook) LockWaitHook();
  }
  if (now - c->busySince_ >= std::chrono::milliseconds(BusyTimeoutMs)) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(500 + QRandomGenerator::global()->bounded(1000)));
  return 1;
}

// ---- opening ------------------------------------------------------------

namespace {

QString resolveExisting(const QString& path) {
  const QString native = NativePath(path);
  const QString resolved = ResolvePath(native);
  if (!resolved.isEmpty() && QFileInfo(resolved).isFile()) return resolved;
  const QString folder = QFileInfo(native).path();
  const QString resolvedFolder = ResolvePath(folder);
  if (resolvedFolder.isEmpty() || !QFileInfo(resolvedFolder).isDir())
    throw Error(err::InvalidPath, QStringLiteral("'%1' não é um caminho válido. Verifique se o nome do caminho está "
                                                 "escrito corretamente e se você está conectado ao servidor no qual "
                                                 "o arquivo se encontra.")
                                      .arg(path));
  throw Error(err::FileNotFound, QStringLiteral("Não foi possível localizar o arquivo '%1'.").arg(path));
}

std::shared_ptr<Connection> openConnection(const QString& file, int flags, const QString& shownPath) {
  UseProgramVfs();
  SetAsideStaleJournal(file);  // before the engine rolls it into the file
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close_v2(db);
    throw mapError(rc, msg, shownPath, {});
  }
  auto conn = std::make_shared<Connection>(db, file);
  sqlite3_busy_handler(db, &Connection::busyWait, conn.get());
  sqlite3_extended_result_codes(db, 1);
  // What a delete frees is zeroed, whatever the engine's default: rows
  // deleted (or pages freed) must never come back in a repair that finds
  // pages by their contents.
  sqlite3_exec(db, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
  RegisterTextFunctions(db);
  RegisterWindowReader(db);
  // Reading the schema proves it is a database and not some other file.
  sqlite3_stmt* s = nullptr;
  int check = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
  if (check == SQLITE_OK) check = sqlite3_step(s) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
  sqlite3_finalize(s);
  if (check != SQLITE_OK) throw mapError(check, QString::fromUtf8(sqlite3_errmsg(db)), shownPath, {});
  return conn;
}

}  // namespace

QString Connection::fileOf(const QString& schema) const {
  if (schema == QLatin1String("main")) {
    const char* name = sqlite3_db_filename(db, "main");
    return name && *name ? path : QString();
  }
  if (const auto it = attachedPaths.constFind(schema); it != attachedPaths.cend()) return *it;
  const char* name = sqlite3_db_filename(db, schema.toUtf8().constData());
  return name ? QString::fromUtf8(name) : QString();
}

std::shared_ptr<Connection> Connection::takeSecond(const QString& schema, QString& file) {
  file = fileOf(schema);
  for (auto it = seconds_.begin(); it != seconds_.end(); ++it)
    if ((*it)->path == file) {
      std::shared_ptr<Connection> kept = std::move(*it);
      seconds_.erase(it);
      return kept;
    }
  return nullptr;
}

void Connection::giveBackSecond(std::shared_ptr<Connection> second) {
  if (!second) return;
  if (seconds_.size() >= 2) seconds_.erase(seconds_.begin());
  seconds_.push_back(std::move(second));
}

std::shared_ptr<Connection> Connection::OpenSecond(const QString& file) {
  return openConnection(file, SQLITE_OPEN_READWRITE, file);
}

void (*LockWaitHook)() = nullptr;

namespace {
std::atomic<int> lookInterval{ReplacedFileLookMs};
std::atomic<qint64> looks{0};
std::atomic<quint64> lookRound{0};  // grows when a test makes every connection's next look due
}  // namespace

void SetReplacedFileLookInterval(int ms) { lookInterval = ms; }
void LookForReplacedFilesNow() { lookRound.fetch_add(1, std::memory_order_relaxed); }
qint64 ReplacedFileLooks() { return looks; }

QString Connection::replacedFile() const {
  lookedAt_ = std::chrono::steady_clock::now();
  lookedRound_ = lookRound.load(std::memory_order_relaxed);
  for (const QString& schema : schemas) {
    int moved = 0;
    const QByteArray name = schema.toUtf8();
    const char* file = sqlite3_db_filename(db, name.constData());
    if (!file || !*file) continue;  // a memory database is never replaced
    looks.fetch_add(1, std::memory_order_relaxed);
    if (sqlite3_file_control(db, name.constData(), SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
      return fileOf(schema);
  }
  return {};
}

bool Connection::fileReplacedByNow() {
  const auto now = std::chrono::steady_clock::now();
  if (lookedAt_ != std::chrono::steady_clock::time_point{} &&
      lookedRound_ == lookRound.load(std::memory_order_relaxed) &&
      now - lookedAt_ < std::chrono::milliseconds(lookInterval.load(std::memory_order_relaxed)))
    return false;
  return fileReplaced();
}

std::shared_ptr<Connection> Connection::Successor(const std::shared_ptr<Connection>& c, bool force) {
  std::shared_ptr<Connection> now = c;
  while (now->replacedBy) now = now->replacedBy;
  if (!now->idle() || !(force ? now->fileReplaced() : now->fileReplacedByNow())) return now;
  auto fresh = now->reopen();
  now->replacedBy = fresh;
  return fresh;
}

std::shared_ptr<Connection> Connection::reopen() const {
  auto fresh = openConnection(path, SQLITE_OPEN_READWRITE, path);
  for (const QString& schema : schemas) {
    if (schema == QLatin1String("main")) continue;
    const QString file = fileOf(schema);
    if (file.isEmpty()) continue;
    SetAsideStaleJournal(file);  // as at every attaching: the file may have been put back beside a journal
    Stmt s = fresh->prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(schema));
    s.bind(1, Value(file));
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) {
      const int code = sqlite3_extended_errcode(fresh->db) ? sqlite3_extended_errcode(fresh->db) : rc;
      throw mapError(code, QString::fromUtf8(sqlite3_errmsg(fresh->db)), file, QStringLiteral("ATTACH"));
    }
    fresh->schemas.append(schema);
    fresh->attachedPaths.insert(schema, file);
  }
  fresh->orderLocks();
  // Whatever compares these counters sees a change.
  fresh->changes = changes + 1;
  fresh->locksTaken = locksTaken + 1;
  return fresh;
}

Database OpenDatabase(const QString& path) {
  const QString file = resolveExisting(path);
  return Database(openConnection(file, SQLITE_OPEN_READWRITE, path));
}

Database CreateDatabase(const QString& path) {
  const QString native = NativePath(path);
  if (!ResolvePath(native).isEmpty())
    throw Error(err::CannotOpen, QStringLiteral("O arquivo '%1' já existe.").arg(path));
  if (!QFileInfo(QFileInfo(native).path()).isDir())
    throw Error(err::InvalidPath, QStringLiteral("'%1' não é um caminho válido.").arg(path));
  Database db(openConnection(native, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path));
  // Rollback journal: stations on other computers share the file, and WAL
  // needs shared memory on one host.
  db.conn().exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
  return db;
}

// ---- database -----------------------------------------------------------

Connection& Database::conn() const {
  if (!conn_) throw Error(err::ObjectClosed, QStringLiteral("O banco de dados não está aberto."));
  while (conn_->replacedBy) conn_ = conn_->replacedBy;
  return *conn_;
}

Connection& Database::live(bool force) {
  conn();
  conn_ = Connection::Successor(conn_, force);
  return *conn_;
}

sqlite3* Database::handle() const { return conn().db; }

QString Database::path() const { return conn_ ? conn_->path : QString(); }

void Database::Close() { conn_.reset(); }

int Database::Execute(const QString& sql, const Params& params) {
  return again([&](Connection& c) { return execute(c, sql, params); });
}

int Database::execute(Connection& c, const QString& sql, const Params& params) {
  const Statement st = c.translated(sql);
  // Statements that change rows only leave the tables' definitions known;
  // any other may have changed a table's columns.
  const auto opens = [&](const char* word) {
    const qsizetype n = qsizetype(qstrlen(word));
    return st.sql.startsWith(QLatin1String(word), Qt::CaseInsensitive) && st.sql.size() > n && !st.sql[n].isLetterOrNumber() &&
           st.sql[n] != QLatin1Char('_');
  };
  const bool keepsTables = st.kind == Statement::Kind::Delete || st.kind == Statement::Kind::Select ||
                           (st.kind == Statement::Kind::Other && (opens("INSERT") || opens("UPDATE") || opens("REPLACE")));
  Stmt s = c.reusable(st.sql);
  s.bindAll(params);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  ++c.changes;
  if (rc != SQLITE_DONE) c.fail(rc, sql);
  if (!keepsTables) c.forgetTables();
  return sqlite3_changes(c.db);
}

void Database::Attach(const QString& path) {
  Connection& c = live();
  const QString file = resolveExisting(path);
  QString alias = QFileInfo(file).completeBaseName();
  alias.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
  for (const QString& s : std::as_const(c.schemas))
    if (s.compare(alias, Qt::CaseInsensitive) == 0) return;  // already there
  SetAsideStaleJournal(file);
  Stmt s = c.prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(alias));
  s.bind(1, Value(file));
  const int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE) {
    // The file being attached is not among the connection's files yet: a
    // failure of a file here is this one's, not the file already open.
    const int code = sqlite3_extended_errcode(c.db) ? sqlite3_extended_errcode(c.db) : rc;
    if (fileFailure(code)) throw mapError(code, QString::fromUtf8(sqlite3_errmsg(c.db)), path, QStringLiteral("ATTACH"));
    c.fail(rc, QStringLiteral("ATTACH"));
  }
  c.schemas.append(alias);
  c.attachedPaths.insert(alias, file);
  c.orderLocks();
  c.forgetTables();
}

void Database::BeginTrans() { beginTrans(nullptr); }

void Database::BeginTrans(const QStringList& changed) { beginTrans(&changed); }

void Database::beginTrans(const QStringList* changed) {
  Connection* c = &live();
  if (c->transactionDepth == 0 && c->implicitWrites == 0) {
    // Named by schema, which a fresh connection to the same files keeps.
    QStringList only;
    if (changed)
      for (const QString& file : *changed) {
        const QString schema = c->schemaOf(resolveExisting(file));
        if (schema.isEmpty())
          throw Error(err::Generic, QStringLiteral("O arquivo '%1' não está entre os arquivos abertos nesta conexão.")
                                        .arg(QDir::toNativeSeparators(file)));
        only << schema;
      }
    c->beginLocked(only);
    // The lock may have been waited for while a repair held the file and
    // put a rebuilt one in its place: the work goes to the file now there.
    for (int tries = 0; c->fileReplaced() && tries < 3; ++tries) {
      sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
      c = &live(true);
      c->beginLocked(only);
    }
    ++c->locksTaken;
  } else {
    c->execKept(QStringLiteral("SAVEPOINT t%1").arg(c->transactionDepth));
  }
  ++c->transactionDepth;
}

void Database::CommitTrans() {
  Connection& c = conn();
  if (c.transactionDepth == 0)
    throw Error(3034, QStringLiteral("Foi tentado confirmar ou reverter uma transação sem iniciá-la."));
  --c.transactionDepth;
  if (sqlite3_get_autocommit(c.db)) return;  // already ended by a failure
  if (c.transactionDepth == 0 && c.implicitWrites == 0) {
    try {
      c.requireNamedWrites();
      c.commitOrUndo();
    } catch (...) {
      c.commitUndone = true;
      throw;
    }
  } else {
    c.execKept(QStringLiteral("RELEASE t%1").arg(c.transactionDepth));
  }
}

void Database::Rollback() {
  Connection& c = conn();
  ++c.changes;
  // The caller's undoing of a transaction whose commit failed, and was
  // undone then: nothing is left to undo.
  if (c.transactionDepth == 0 && std::exchange(c.commitUndone, false)) return;
  if (c.transactionDepth == 0)
    throw Error(3034, QStringLiteral("Foi tentado confirmar ou reverter uma transação sem iniciá-la."));
  --c.transactionDepth;
  if (sqlite3_get_autocommit(c.db)) return;
  if (c.transactionDepth == 0 && c.implicitWrites == 0) {
    c.exec(QStringLiteral("ROLLBACK"));
  } else {
    c.exec(QStringLiteral("ROLLBACK TO t%1").arg(c.transactionDepth));
    c.exec(QStringLiteral("RELEASE t%1").arg(c.transactionDepth));
  }
}

bool Database::TableExists(const QString& table) { return live().table(table) != nullptr; }

QStringList Database::TableNames() {
  Connection& c = live();
  QStringList names;
  Stmt s = c.prepare(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                    "'sqlite!_%' ESCAPE '!' ORDER BY name COLLATE NOCASE"));
  while (sqlite3_step(s.get()) == SQLITE_ROW)
    names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
  return names;
}

QList<ColumnInfo> Database::Columns(const QString& table) {
  auto info = live().table(table);
  if (!info) throw Error(err::TableNotFound, QStringLiteral("A tabela '%1' não foi encontrada.").arg(table));
  return QList<ColumnInfo>(info->columns.begin(), info->columns.end());
}

}  // namespace dao
