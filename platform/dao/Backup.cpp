#include "Backup.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <vector>

#include "Connection.h"
#include "Database.h"
#include "Journal.h"
#include "Paths.h"
#include "Repair.h"
#include "Text.h"

namespace dao {

QString CheckFile(sqlite3* db, bool whole, int most) {
  sqlite3_stmt* s = nullptr;
  const QByteArray pragma = whole ? "PRAGMA integrity_check" : "PRAGMA quick_check";
  const QByteArray sql = most > 0 ? pragma + "(" + QByteArray::number(most) + ")" : pragma;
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

namespace {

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

// A copy counts its commits from a number of its own. The opening of a file
// tells by that count whether a crash's journal beside it was written on it
// (see SetAsideStaleJournal); copies of different moments put back one
// after the other must never share it, as they would if each counted from
// the start. The engine's header keeps the count twice: as the count, and
// as the count its size was written at (the size is trusted while the two
// agree).
bool countApart(const QString& file) {
  quint32 counter;
  do counter = QRandomGenerator::global()->generate();
  while (counter < 0x10000u || counter > 0xFFFF0000u);
  QFile f(file);
  if (!f.open(QIODevice::ReadWrite) || f.read(16) != QByteArray("SQLite format 3", 16)) return false;
  QByteArray be(4, '\0');
  qToBigEndian(counter, be.data());
  return f.seek(JournalCounterInFile) && f.write(be) == 4 && f.seek(92) && f.write(be) == 4 && f.flush();
}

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
  if (!s.failure && !countApart(s.temp))
    s.failure = copyError(s.order.source, SQLITE_CANTOPEN,
                          QStringLiteral("a cópia %1 não pôde ser gravada.").arg(shown(s.temp)));
  if (s.failure) QFile::remove(s.temp);
}

// Checks a finished copy and puts it in place.
void checkAndPlace(Source& s) {
  sqlite3* to = nullptr;
  QString problem;
  int rc = sqlite3_open_v2(QFile::encodeName(s.temp).constData(), &to, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    RegisterTextFunctions(to);  // the check reads the indexes, which use our collation
    problem = CheckFile(to, false);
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

QString CheckDatabase(const QString& path) {
  Database db = OpenDatabase(path);
  return CheckFile(db.handle(), false);
}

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
  QStringList removed, seen;
  QHash<QString, QStringList> supersIn;  // each folder listed once, for all its files
  for (const QString& path : databaseFiles) {
    const QString file = ResolvePath(NativePath(path));
    if (file.isEmpty() || !QFileInfo(file).isFile() || seen.contains(file)) continue;
    seen << file;
    const QString folder = QFileInfo(file).absolutePath();
    if (!supersIn.contains(folder))
      supersIn.insert(folder, QDir(folder).entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden | QDir::System));
    const QString prefix = QFileInfo(file).fileName() + QStringLiteral("-mj");
    const QStringList& supers = supersIn[folder];
    if (std::any_of(supers.cbegin(), supers.cend(), [&](const QString& n) { return n.startsWith(prefix); }))
      removed << RemoveOrphanSuperJournals(file);
  }
  return removed;
}

}  // namespace dao
