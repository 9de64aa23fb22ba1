#include "Backup.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "Connection.h"
#include "Database.h"
#include "Field.h"
#include "Pages.h"
#include "Paths.h"
#include "Text.h"

namespace dao {

namespace {

// `most`: the check stops at that many problems (0: it tells them all).
QString quickCheck(sqlite3* db, int most = 0) {
  sqlite3_stmt* s = nullptr;
  const QByteArray sql = most > 0 ? "PRAGMA quick_check(" + QByteArray::number(most) + ")" : QByteArray("PRAGMA quick_check");
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
    return QString::fromUtf8(sqlite3_errmsg(db));
  QStringList problems;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  if (rc != SQLITE_DONE) problems << QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(s);
  return problems.join(QLatin1Char('\n'));
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The engine's own words ("*** in database main ***", "malformed") say
// nothing to a shopkeeper: the file is named, and what to do about it.
Error damaged(const QString& source) {
  MarkDamaged(source);
  return Error(err::UnrecognizedFormat,
               QStringLiteral("O banco de dados '%1' está danificado: partes dele não podem ser lidas.").arg(shown(source)) +
                   DamagedFileAdvice(),
               source);
}

Error copyError(const QString& source, int rc, const QString& why) {
  const int primary = rc & 0xFF;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return damaged(source);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return Error(err::Locked, QStringLiteral("Não foi possível copiar o banco de dados '%1': ele ficou bloqueado por "
                                             "outra estação. Tente novamente em instantes.")
                                  .arg(shown(source)));
  return Error(err::CannotOpen, QStringLiteral("Não foi possível copiar o banco de dados '%1': %2").arg(shown(source), why));
}

// Opens a read transaction on the file and reads its schema, which takes
// the file's shared lock and keeps it until the transaction ends: no
// station can commit to the file meanwhile. SQLITE_OK or the failing code.
int holdRead(sqlite3* db) {
  int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s) == SQLITE_ROW ? SQLITE_OK : sqlite3_extended_errcode(db);
  sqlite3_finalize(s);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

void releaseRead(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

struct Source {
  CopyOrder order;
  Database db;
  QString temp;
  std::optional<Error> failure;
};

// Writes the copy of a held source under its temporary name, owner-only
// from the first byte on.
void copyHeld(Source& s) {
  s.temp = s.order.destination + QStringLiteral(".copiando");
  QFile::remove(s.temp);
  {
    QFile f(s.temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      s.failure = copyError(s.order.source, SQLITE_CANTOPEN,
                            QStringLiteral("a pasta %1 não aceita gravação.").arg(shown(QFileInfo(s.temp).path())));
      QFile::remove(s.temp);
      return;
    }
  }
  sqlite3* to = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(s.temp).constData(), &to, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", s.db.handle(), "main");
    if (!b) {
      rc = sqlite3_extended_errcode(to);
    } else {
      // Whole file in one step, inside the read transaction already held.
      rc = sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) {
    const QString why = to ? QString::fromUtf8(sqlite3_errmsg(to)) : QString::fromUtf8(sqlite3_errstr(rc));
    s.failure = (rc & 0xFF) == SQLITE_FULL
                    ? Error(err::DiskFull, QStringLiteral("Não foi possível copiar o banco de dados '%1' para a pasta %2: "
                                                          "espaço insuficiente no disco.")
                                               .arg(shown(s.order.source), shown(QFileInfo(s.temp).path())))
                    : copyError(s.order.source, rc, why);
  }
  sqlite3_close(to);
  if (s.failure) QFile::remove(s.temp);
}

// Checks a finished copy and puts it in place.
void checkAndPlace(Source& s) {
  sqlite3* to = nullptr;
  QString problem;
  int rc = sqlite3_open_v2(QFile::encodeName(s.temp).constData(), &to, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    RegisterTextFunctions(to);  // the check reads the indexes, which use our collation
    problem = quickCheck(to);
  } else {
    problem = QString::fromUtf8(sqlite3_errmsg(to));
  }
  sqlite3_close(to);
  if (problem != QLatin1String("ok")) {
    // The pages were copied as they are: a copy that fails its check comes
    // from a damaged file.
    s.failure = damaged(s.order.source);
  } else {
    QFile::remove(s.order.destination);
    if (!QFile::rename(s.temp, s.order.destination))
      s.failure = copyError(s.order.source, SQLITE_CANTOPEN,
                            QStringLiteral("a cópia %1 não pôde ser gravada.").arg(shown(s.order.destination)));
  }
  if (s.failure) QFile::remove(s.temp);
}

}  // namespace

QList<CopyFailure> BackupDatabases(const QList<CopyOrder>& orders) {
  std::vector<Source> sources;
  for (const CopyOrder& o : orders) {
    Source s{o, {}, {}, {}};
    try {
      s.db = OpenDatabase(o.source);
      // Short waits of our own: a station that commits to two files may
      // hold one of them while it waits for another this copy holds, so
      // the copy lets go of everything and starts again instead.
      sqlite3_busy_timeout(s.db.handle(), 20);
    } catch (const Error& e) {
      s.failure = e.number() == err::UnrecognizedFormat ? damaged(o.source) : e;
    }
    sources.push_back(std::move(s));
  }

  // All the files read-locked at once: from then on no commit can reach any
  // of them, so they stand as of one moment.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    bool busy = false;
    for (Source& s : sources) {
      if (s.failure) continue;
      const int rc = holdRead(s.db.handle());
      if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
        busy = true;
        break;
      }
      if (rc != SQLITE_OK) s.failure = copyError(s.order.source, rc, QString::fromUtf8(sqlite3_errmsg(s.db.handle())));
    }
    if (!busy) break;
    for (Source& s : sources)
      if (s.db.isOpen()) releaseRead(s.db.handle());
    if (waited.elapsed() > BusyTimeoutMs) {
      for (Source& s : sources)
        if (!s.failure) s.failure = copyError(s.order.source, SQLITE_BUSY, {});
      break;
    }
    QThread::msleep(1 + QRandomGenerator::global()->bounded(10));
  }
  for (Source& s : sources)
    if (!s.failure) copyHeld(s);
  for (Source& s : sources)
    if (s.db.isOpen()) {
      releaseRead(s.db.handle());
      s.db.Close();
    }
  for (Source& s : sources)
    if (!s.failure) checkAndPlace(s);

  QList<CopyFailure> failures;
  for (const Source& s : sources)
    if (s.failure) failures.append({s.order.source, *s.failure});
  return failures;
}

void BackupDatabase(const QString& source, const QString& destination) {
  const QList<CopyFailure> failures = BackupDatabases({{source, destination}});
  if (!failures.isEmpty()) throw failures.first().error;
}

namespace {

QString markOf(const QString& file) { return file + QStringLiteral(".consertar"); }

// A repair builds its fresh file under a name of its own and gives it the
// name ".reparando" only once it is finished and on the disk: a
// ".reparando" is always whole, anything else is a leftover to throw away.
QString partialOf(const QString& file) { return file + QStringLiteral(".reparando.parcial"); }
QString freshOf(const QString& file) { return file + QStringLiteral(".reparando"); }

std::filesystem::path fsPath(const QString& p) {
  return std::filesystem::path(reinterpret_cast<const char16_t*>(p.utf16()));
}

void step(const char* name) {
  if (RepairStepHook) RepairStepHook(name);
}

// Where a swap was cut short between keeping the original under its new
// name and putting the fresh file in its place (only where the disk takes
// no second name for a file, see keepOriginal), the fresh file is finished:
// it takes its place now. The file's path as on disk, or empty.
QString finishInterruptedSwap(const QString& path) {
  const QString native = NativePath(path);
  const QString file = ResolvePath(native);
  if (!file.isEmpty()) return file;
  const QString fresh = ResolvePath(freshOf(native));
  if (fresh.isEmpty()) return {};
  const QString target = fresh.chopped(freshOf(QString()).size());
  std::error_code ec;
  std::filesystem::rename(fsPath(fresh), fsPath(target), ec);
  return ec ? QString() : target;
}

// Gives the damaged original its kept name, the first of "<name>.danificado",
// "<name>.danificado.2", ... that is free: one never replaces another, each
// holds what its repair could not read. A second name for the same file
// (a hard link) leaves no moment without the file under its own name; a
// kept name that already is this very file (a repair stopped before its
// end) is taken again.
QString keepOriginal(const QString& file) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    const QString kept = file + QStringLiteral(".danificado") + (n > 1 ? QStringLiteral(".%1").arg(n) : QString());
    if (std::filesystem::exists(std::filesystem::symlink_status(fsPath(kept), ec))) {
      if (std::filesystem::equivalent(fsPath(kept), fsPath(file), ec)) return kept;
      continue;
    }
    std::filesystem::create_hard_link(fsPath(file), fsPath(kept), ec);
    if (!ec) return kept;
    if (ec == std::errc::file_exists) continue;
    // A disk without hard links: renamed. Until the fresh file takes its
    // place, the next start or repair finds it and puts it there.
    if (QFile::rename(file, kept)) return kept;
    throw Error(err::CannotOpen,
                QStringLiteral("O arquivo danificado '%1' não pôde ser guardado como '%2'.").arg(shown(file), shown(kept)));
  }
}

bool tryExec(sqlite3* db, const QString& sql) {
  return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace('"', QLatin1String("\"\"")) + QLatin1Char('"'); }

// What a column of the fresh file may hold, from its declaration.
pages::Column columnShape(const QString& name, const QString& declared, bool rowidAlias) {
  if (rowidAlias) return {pages::Holds::RowidAlias, 0};
  const ColumnInfo c = ColumnFromDeclared(name, declared, false);
  switch (c.type) {
    case FieldType::Text: return {pages::Holds::Text, c.width};
    case FieldType::Memo: return {pages::Holds::Text, 0};
    case FieldType::Byte:
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoNumber:
    case FieldType::YesNo: return {pages::Holds::Integer, 0};
    case FieldType::Currency:
    case FieldType::Double: return {pages::Holds::Number, 0};
    case FieldType::Date: return {pages::Holds::Date, 0};
    default: return {pages::Holds::Anything, 0};
  }
}

// One table of the fresh file being filled: its shape for the reader and
// its insert statements, one for each number of values a row brings (a row
// written before a column was added has fewer).
struct Target {
  QString name;
  pages::Shape shape;
  QStringList columns;  // quoted, in order
  int alias = -1;       // the column that is the row's key, when there is one
  std::vector<sqlite3_stmt*> inserts;
};

class FreshFile {
 public:
  FreshFile(sqlite3* db, int encoding) : db_(db), encoding_(encoding) {}
  ~FreshFile() {
    for (Target& t : targets)
      for (sqlite3_stmt* s : t.inserts) sqlite3_finalize(s);
  }
  std::vector<Target> targets;

  // Creates the table in the fresh file; false when its definition fails.
  bool add(const pages::SchemaEntry& e) {
    if (!tryExec(db_, e.sql)) return false;
    Target t;
    t.name = e.name;
    t.shape.name = e.name;
    t.shape.root = e.root;
    const bool withoutRowid = e.sql.contains(QRegularExpression(QStringLiteral("\\bWITHOUT\\s+ROWID\\b"),
                                                                QRegularExpression::CaseInsensitiveOption));
    struct Col {
      QString name, type;
      int pk;
    };
    std::vector<Col> cols;
    sqlite3_stmt* s = nullptr;
    const QByteArray info = QStringLiteral("PRAGMA main.table_info(%1)").arg(quoted(e.name)).toUtf8();
    if (sqlite3_prepare_v2(db_, info.constData(), -1, &s, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(s) == SQLITE_ROW)
      cols.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))),
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))),
                      sqlite3_column_int(s, 5)});
    sqlite3_finalize(s);
    if (withoutRowid) return false;  // its rows live in an index tree: none of the shop's tables
    const int keys = int(std::count_if(cols.begin(), cols.end(), [](const Col& c) { return c.pk > 0; }));
    for (size_t i = 0; i < cols.size(); ++i) {
      const bool alias = keys == 1 && cols[i].pk > 0 && cols[i].type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
      if (alias) t.alias = int(i);
      t.shape.columns.push_back(columnShape(cols[i].name, cols[i].type, alias));
      t.columns << quoted(cols[i].name);
    }
    t.inserts.assign(cols.size() + 1, nullptr);
    targets.push_back(std::move(t));
    return true;
  }

  void insert(Target& t, qint64 rowid, const std::vector<pages::Value>& values) {
    const size_t n = std::min(values.size(), size_t(t.columns.size()));
    sqlite3_stmt*& s = t.inserts[n];
    if (!s) {
      QStringList names{t.alias >= 0 ? t.columns[t.alias] : QStringLiteral("rowid")};
      for (size_t i = 0; i < n; ++i)
        if (int(i) != t.alias) names << t.columns[qsizetype(i)];
      const QString sql = QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) VALUES (%3)")
                              .arg(quoted(t.name), names.join(QLatin1Char(',')),
                                   QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
      if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        throw Error(err::CannotOpen, QStringLiteral("O arquivo reparado não pôde ser gravado: %1")
                                         .arg(QString::fromUtf8(sqlite3_errmsg(db_))));
    }
    int at = 1;
    sqlite3_bind_int64(s, at++, rowid);
    for (size_t i = 0; i < n; ++i)
      if (int(i) != t.alias) bind(s, at++, values[i]);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE && (rc & 0xFF) != SQLITE_CONSTRAINT && (rc & 0xFF) != SQLITE_MISMATCH)
      throw Error((rc & 0xFF) == SQLITE_FULL ? err::DiskFull : err::CannotOpen,
                  QStringLiteral("O arquivo reparado não pôde ser gravado: %1").arg(QString::fromUtf8(sqlite3_errmsg(db_))));
  }

 private:
  void bind(sqlite3_stmt* s, int i, const pages::Value& v) {
    switch (v.kind) {
      case pages::Value::Null: sqlite3_bind_null(s, i); break;
      case pages::Value::Integer: sqlite3_bind_int64(s, i, v.integer); break;
      case pages::Value::Real: sqlite3_bind_double(s, i, v.real); break;
      // The bytes stay where they are (the file, or the row put together
      // from its pages) until the row is stored.
      case pages::Value::Blob: sqlite3_bind_blob(s, i, v.size ? v.bytes : "", v.size, SQLITE_STATIC); break;
      case pages::Value::Text:
        if (encoding_ == 1) {
          sqlite3_bind_text(s, i, v.size ? v.bytes : "", v.size, SQLITE_STATIC);
        } else {
          const QString t = pages::TextOf(v, encoding_);
          sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        }
        break;
    }
  }
  sqlite3* db_;
  int encoding_;
};

// Writes into `fresh` (a new file) the schema of the damaged file and every
// row its pages still hold; fills the report's tables.
void rebuild(pages::File& raw, const std::vector<pages::SchemaEntry>& schema, const QString& fresh, RepairReport& report) {
  Database db = CreateDatabase(fresh);
  sqlite3* h = db.handle();
  tryExec(h, QStringLiteral("PRAGMA page_size = %1").arg(raw.pageSize()));  // as the file had it
  // A fresh file that a crash leaves unfinished is thrown away anyway: no
  // journal; one commit, made durable, at the end.
  tryExec(h, QStringLiteral("PRAGMA journal_mode = OFF"));
  tryExec(h, QStringLiteral("PRAGMA synchronous = FULL"));
  tryExec(h, QStringLiteral("PRAGMA cache_size = -65536"));
  if (!tryExec(h, QStringLiteral("BEGIN")))
    throw Error(err::CannotOpen, QStringLiteral("O arquivo reparado '%1' não pôde ser criado.").arg(shown(fresh)));
  FreshFile out(h, raw.textEncoding());
  auto internal = [](const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); };
  // The counters of the AUTOINCREMENT tables come first: they close the key
  // ranges of the rows lost at a table's end.
  std::vector<pages::Shape> shapes;
  qint64 sequenceRoot = 0;
  for (const pages::SchemaEntry& e : schema)
    if (e.type == QLatin1String("table") && e.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0)
      sequenceRoot = e.root;
  shapes.push_back({QStringLiteral("sqlite_sequence"), sequenceRoot, {{pages::Holds::Text, 0}, {pages::Holds::Integer, 0}}});
  std::vector<int> targetOf{-1};  // for each shape, its table in the fresh file
  for (const pages::SchemaEntry& e : schema)
    if (e.type == QLatin1String("table") && !internal(e.name) && out.add(e)) {
      shapes.push_back(out.targets.back().shape);
      targetOf.push_back(int(out.targets.size()) - 1);
    }
  // The engine's other tables (statistics) are not copied, but walked all
  // the same: their pages are no one's lost leaves.
  for (const pages::SchemaEntry& e : schema)
    if (e.type == QLatin1String("table") && internal(e.name) && e.root != sequenceRoot) {
      shapes.push_back({e.name, e.root, {}});
      targetOf.push_back(-1);
    }
  QHash<QString, qint64> counters;  // by table name, without case
  const int encoding = raw.textEncoding();
  step("construindo");
  const pages::File::Result found = raw.read(shapes, [&](int table, qint64 rowid, const std::vector<pages::Value>& v) {
    if (targetOf[size_t(table)] >= 0) {
      out.insert(out.targets[size_t(targetOf[size_t(table)])], rowid, v);
    } else if (table == 0 && v.size() == 2 && v[0].kind == pages::Value::Text && v[1].kind == pages::Value::Integer) {
      const QString name = pages::TextOf(v[0], encoding).toLower();
      counters[name] = std::max(counters.value(name), v[1].integer);
    }
  });
  // Indexes are built anew from the rows, so a damaged index costs nothing.
  for (const QString type : {QStringLiteral("index"), QStringLiteral("view"), QStringLiteral("trigger")})
    for (const pages::SchemaEntry& e : schema)
      if (e.type == type && !e.sql.isEmpty()) tryExec(h, e.sql);
  // A counter never goes back: a key given once (to a row lost since, or
  // deleted) is not given again.
  for (const Target& t : out.targets) {
    const qint64 counter = counters.value(t.name.toLower());
    if (counter <= 0) continue;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, "UPDATE main.sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2", -1, &s, nullptr) !=
        SQLITE_OK)
      break;  // no AUTOINCREMENT table in the file
    const QByteArray name = t.name.toUtf8();
    sqlite3_bind_int64(s, 1, counter);
    sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_finalize(s);
    if (sqlite3_changes(h) == 0 &&
        sqlite3_prepare_v2(h, "INSERT INTO main.sqlite_sequence (name, seq) VALUES (?2, ?1)", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(s, 1, counter);
      sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_step(s);
      sqlite3_finalize(s);
    }
  }
  for (size_t t = 0; t < out.targets.size(); ++t) {
    const pages::TableFound& f = found.tables[t + 1];  // the shapes of the fresh tables follow the counters' one
    report.tables.append({out.targets[t].name, qint64(f.kept.size()), raw.lost(f, counters.value(out.targets[t].name.toLower()))});
  }
  report.unplaced = found.unplaced;
  if (!tryExec(h, QStringLiteral("COMMIT")))
    throw Error(err::CannotOpen, QStringLiteral("O arquivo reparado '%1' não pôde ser gravado: %2")
                                     .arg(shown(fresh), QString::fromUtf8(sqlite3_errmsg(h))));
}

}  // namespace

void (*RepairStepHook)(const char* step) = nullptr;

void MarkDamaged(const QString& path) {
  const QString file = ResolvePath(NativePath(path));
  if (file.isEmpty()) return;
  QFile mark(markOf(file));
  if (!mark.exists() && mark.open(QIODevice::WriteOnly))
    mark.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8());
  mark.close();
  NoteDamagedFile(file);
}

QStringList DamagedFiles(const QStringList& paths) {
  QStringList found;
  for (const QString& path : paths) {
    const QString mark = ResolvePath(markOf(NativePath(path)));
    if (mark.isEmpty()) continue;
    const QString file = finishInterruptedSwap(path);
    if (file.isEmpty()) {
      QFile::remove(mark);
      continue;
    }
    QString check;
    try {
      check = CheckDatabase(file);
    } catch (const Error& e) {
      check = e.description();
    }
    if (check == QLatin1String("ok")) QFile::remove(mark);
    else if (!found.contains(file)) found << file;
  }
  return found;
}

RepairReport RepairDatabase(const QString& path) {
  RepairReport report;
  QString file = finishInterruptedSwap(path);
  std::optional<Error> unreadable;
  try {
    Database db = OpenDatabase(file.isEmpty() ? path : file);
    file = db.path();
    // Whether it is damaged, not how: the first problem ends the check.
    if (quickCheck(db.handle(), 1) == QLatin1String("ok")) {
      QFile::remove(partialOf(file));
      QFile::remove(freshOf(file));
      QFile::remove(markOf(file));
      return report;
    }
  } catch (const Error& e) {
    // A damaged header or schema page: the engine cannot open the file, but
    // its pages may still be read.
    if (e.number() != err::UnrecognizedFormat) throw;
    unreadable = e;
  }
  const QString partial = partialOf(file), fresh = freshOf(file);
  for (const QString& leftover : {partial, partial + QStringLiteral("-journal"), fresh}) QFile::remove(leftover);
  {
    pages::File raw(file);
    const std::vector<pages::SchemaEntry> schema = raw.schema();
    if (std::none_of(schema.cbegin(), schema.cend(), [](const pages::SchemaEntry& e) { return e.type == QLatin1String("table"); }))
      throw unreadable ? *unreadable
                       : Error(err::UnrecognizedFormat, QStringLiteral("O banco de dados '%1' não pode mais ser lido.").arg(shown(file)));
    try {
      rebuild(raw, schema, partial, report);
    } catch (...) {
      QFile::remove(partial);
      throw;
    }
  }
  std::error_code ec;
  std::filesystem::rename(fsPath(partial), fsPath(fresh), ec);
  if (ec) throw Error(err::CannotOpen, QStringLiteral("O arquivo reparado '%1' não pôde ser gravado.").arg(shown(fresh)));
  step("pronto");
  report.damaged = keepOriginal(file);
  step("guardado");
  // Over the original's name at once: the name never stands empty.
  std::filesystem::rename(fsPath(fresh), fsPath(file), ec);
  if (ec) throw Error(err::CannotOpen, QStringLiteral("O arquivo reparado '%1' não pôde ser gravado.").arg(shown(path)));
  step("trocado");
  QFile::remove(markOf(file));
  return report;
}

QString CheckDatabase(const QString& path) {
  Database db = OpenDatabase(path);
  return quickCheck(db.handle());
}

namespace {

// What the engine appends to the main file's name: "-mj", six hex digits,
// a 9 and two hex digits.
const QRegularExpression kSuperJournalSuffix(QStringLiteral("^-mj[0-9A-F]{6}9[0-9A-F]{2}$"));

// The super-journals left beside the given files.
QStringList superJournalsOf(const QStringList& files) {
  QStringList found;
  for (const QString& file : files) {
    const QFileInfo main(file);
    const QString prefix = main.fileName() + QStringLiteral("-mj");
    for (const QFileInfo& f : QDir(main.path()).entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
      if (f.fileName().startsWith(main.fileName()) &&
          kSuperJournalSuffix.match(f.fileName().mid(main.fileName().size())).hasMatch())
        found << f.filePath();
  }
  return found;
}

}  // namespace

WriteHold::~WriteHold() { Release(); }

void WriteHold::Release() {
  for (Database& db : held_)
    if (db.isOpen() && !sqlite3_get_autocommit(db.handle())) sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  held_.clear();
}

WriteHold WriteHold::Take(const QStringList& files, int waitMs) {
  WriteHold hold;
  QStringList seen;
  for (const QString& path : files) {
    const QString file = ResolvePath(NativePath(path));
    if (file.isEmpty() || !QFileInfo(file).isFile()) continue;
    const QString same = QFileInfo(file).canonicalFilePath();
    if (seen.contains(same)) continue;
    seen << same;
    try {
      hold.held_.push_back(OpenDatabase(file));
    } catch (const Error& e) {
      if (e.number() == err::UnrecognizedFormat) continue;
      throw;
    }
    // Our own short tries below, not the engine's wait.
    sqlite3_busy_timeout(hold.held_.back().handle(), 0);
  }
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    QString busy;
    for (auto it = hold.held_.begin(); it != hold.held_.end();) {
      const int rc = sqlite3_exec(it->handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      const int primary = rc & 0xFF;
      if (rc == SQLITE_OK) {
        ++it;
      } else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        it = hold.held_.erase(it);  // damaged where its lock is kept: no station writes it
      } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        busy = it->path();
        break;
      } else {
        const Error e = copyError(it->path(), rc, QString::fromUtf8(sqlite3_errmsg(it->handle())));
        hold.Release();
        throw e;
      }
    }
    if (busy.isEmpty()) return hold;
    for (Database& db : hold.held_)
      if (!sqlite3_get_autocommit(db.handle())) sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (waited.elapsed() >= waitMs) {
      hold.held_.clear();
      throw Error(err::Locked, QStringLiteral("O banco de dados '%1' está sendo gravado por outra estação.").arg(shown(busy)),
                  busy);
    }
    QThread::msleep(1 + QRandomGenerator::global()->bounded(10));
  }
}

QStringList RemoveStaleSuperJournals(const QStringList& databaseFiles) {
  QStringList files, folders;
  for (const QString& path : databaseFiles) {
    const QString file = ResolvePath(NativePath(path));
    if (file.isEmpty() || !QFileInfo(file).isFile() || files.contains(file)) continue;
    files << file;
    const QString folder = QFileInfo(file).absolutePath();
    if (!folders.contains(folder)) folders << folder;
  }
  if (superJournalsOf(files).isEmpty()) return {};

  // A commit owns its super-journal only while it holds the write lock of
  // each file it writes; holding them all, this station knows that none is
  // under way. Taking a lock also rolls back a file's hot journal, which
  // removes the super-journal it named when nothing else names it.
  WriteHold hold;
  try {
    hold = WriteHold::Take(files, 0);
  } catch (const Error&) {
    return {};  // another station is writing: another start will do it
  }

  QList<QByteArray> journals;
  for (const QString& folder : std::as_const(folders))
    for (const QFileInfo& j : QDir(folder).entryInfoList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden)) {
      QFile f(j.filePath());
      if (f.open(QIODevice::ReadOnly)) journals << f.readAll();
    }
  QStringList removed;
  for (const QString& super : superJournalsOf(files)) {
    const QByteArray name = QFile::encodeName(QFileInfo(super).fileName());
    const bool named = std::any_of(journals.cbegin(), journals.cend(),
                                   [&](const QByteArray& j) { return j.contains(name); });
    if (!named && QFile::remove(super)) removed << super;
  }
  return removed;
}

}  // namespace dao
