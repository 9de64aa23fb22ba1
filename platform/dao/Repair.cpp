#include "Repair.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "Backup.h"
#include "Connection.h"
#include "Database.h"
#include "Field.h"
#include "Pages.h"
#include "Paths.h"
#include "Text.h"

namespace dao {
namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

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
  QString key;          // its name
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
      if (alias) {
        t.alias = int(i);
        t.key = cols[i].name;
      }
      t.shape.columns.push_back(columnShape(cols[i].name, cols[i].type, alias));
      t.columns << quoted(cols[i].name);
    }
    t.inserts.assign(cols.size() + 1, nullptr);
    targets.push_back(std::move(t));
    return true;
  }

  // Whether the row was stored (one the file's constraints refuse is not).
  bool insert(Target& t, qint64 rowid, const std::vector<pages::Value>& values) {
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
    return rc == SQLITE_DONE && sqlite3_changes(db_) > 0;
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
  // Its rows name the file's tables: a table of a name and a number is not
  // taken for it.
  QStringList tables;
  for (const pages::SchemaEntry& e : schema)
    if (e.type == QLatin1String("table")) tables << e.name;
  shapes.push_back({QStringLiteral("sqlite_sequence"), sequenceRoot, {{pages::Holds::Text, 0, tables}, {pages::Holds::Integer, 0, {}}}});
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
    if (targetOf[size_t(table)] >= 0) return out.insert(out.targets[size_t(targetOf[size_t(table)])], rowid, v);
    if (table == 0 && v.size() == 2 && v[0].kind == pages::Value::Text && v[1].kind == pages::Value::Integer) {
      const QString name = pages::TextOf(v[0], encoding).toLower();
      counters[name] = std::max(counters.value(name), v[1].integer);
    }
    return true;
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
    RepairedTable r{out.targets[t].name, qint64(f.kept.size()), f.undecoded, qint64(f.lostRanges.size()), out.targets[t].key, {}};
    if (!r.key.isEmpty())
      for (const auto& keys : raw.lostKeys(f, counters.value(r.name.toLower()))) r.lostKeys.append(keys);
    report.tables.append(r);
  }
  report.unplaced = found.unplaced;
  for (const pages::File::Unsure& u : found.unsure) {
    UnsureRows r{{}, u.rows};
    for (int t : u.tables) r.tables << shapes[size_t(t)].name;
    report.unsure.append(r);
  }
  if (!tryExec(h, QStringLiteral("COMMIT")))
    throw Error(err::CannotOpen, QStringLiteral("O arquivo reparado '%1' não pôde ser gravado: %2")
                                     .arg(shown(fresh), QString::fromUtf8(sqlite3_errmsg(h))));
}

// The tables and indexes that the caller's statements (in the engine's
// dialect) make, as the file's own list would give them, with no root known.
std::vector<pages::SchemaEntry> knownSchema(const QStringList& definitions) {
  std::vector<pages::SchemaEntry> entries;
  if (definitions.isEmpty()) return entries;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
    RegisterTextFunctions(db);  // the collation the text columns name
    for (const QString& sql : definitions) {
      try {
        tryExec(db, Translate(sql).sql);
      } catch (const Error&) {
      }
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &s, nullptr) == SQLITE_OK) {
      auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); };
      while (sqlite3_step(s) == SQLITE_ROW) entries.push_back({text(0), text(1), text(2), -1, text(3)});
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return entries;
}

}  // namespace

void (*RepairStepHook)(const char* step) = nullptr;

void MarkDamaged(const QString& path) {
  const QString file = ResolvePath(NativePath(path));
  if (file.isEmpty()) return;
  QFile mark(markOf(file));
  // Made only where there is none (the first station to meet the damage
  // writes it), with words no other mark has: stations that told this
  // damage know a mark made after a repair as new damage.
  if (!mark.exists() && mark.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    mark.write(QStringLiteral("%1 %2")
                   .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
                   .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                   .toUtf8());
  mark.close();
  NoteDamagedFile(file);
}

QString DamageMark(const QString& path) {
  const QString mark = ResolvePath(markOf(NativePath(path)));
  if (mark.isEmpty()) return {};
  QFile f(mark);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.read(256));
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

RepairReport RepairDatabase(const QString& path, const QStringList& known) {
  RepairReport report;
  // The file as it is named on disk, found once: every step below names it so.
  const QString file = finishInterruptedSwap(path);
  if (file.isEmpty()) {
    OpenDatabase(path);  // fails as the engine fails a missing file or folder
    throw Error(err::FileNotFound, QStringLiteral("O arquivo '%1' não foi encontrado.").arg(shown(path)), path);
  }
  std::optional<Error> unreadable;
  try {
    Database db = OpenDatabase(file);
    // Whether it is damaged, not how: the first problem ends the check. The
    // whole check, not the quick one: an index that lost a row is damage
    // to mend too.
    if (CheckFile(db.handle(), true, 1) == QLatin1String("ok")) {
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
  // The pages are read through a handle of the reader's own, and closing a
  // handle on a file ends every lock this program holds on it (the
  // system's rule for these locks), the caller's hold too: it stays open
  // until the rebuilt file stands in the original's place, or another
  // station could write into the original after its pages were read, and
  // its write would be in the kept original only.
  std::optional<pages::File> reader;
  {
    pages::File& raw = reader.emplace(file);
    std::vector<pages::SchemaEntry> schema = raw.schema();
    if (raw.schemaDamaged()) {
      // Tables (and indexes) the list lost: those the caller knows, their
      // rows found by their shape.
      report.tableListLost = true;
      for (pages::SchemaEntry& k : knownSchema(known))
        if (std::none_of(schema.cbegin(), schema.cend(), [&](const pages::SchemaEntry& e) {
              return e.type == k.type && e.name.compare(k.name, Qt::CaseInsensitive) == 0;
            }))
          schema.push_back(std::move(k));
    }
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
  if (ec) throw Error(err::CannotOpen, QStringLiteral("O arquivo reparado '%1' não pôde ser gravado.").arg(shown(file)));
  step("trocado");
  reader.reset();
  QFile::remove(markOf(file));
  return report;
}

}  // namespace dao
