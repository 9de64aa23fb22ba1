#include "Backup.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <limits>

#include "Connection.h"
#include "Database.h"
#include "Text.h"

namespace dao {

namespace {

QString quickCheck(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) != SQLITE_OK)
    return QString::fromUtf8(sqlite3_errmsg(db));
  QStringList problems;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  if (rc != SQLITE_DONE) problems << QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(s);
  return problems.join(QLatin1Char('\n'));
}

Error copyError(const QString& destination, const QString& why) {
  return Error(err::CannotOpen, QStringLiteral("Não foi possível copiar o banco de dados para '%1': %2").arg(destination, why));
}

}  // namespace

void BackupDatabase(const QString& source, const QString& destination) {
  Database from = OpenDatabase(source);
  const QString temp = destination + QStringLiteral(".copiando");
  QFile::remove(temp);
  sqlite3* to = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const QString why = QString::fromUtf8(sqlite3_errmsg(to));
    sqlite3_close(to);
    throw copyError(destination, why);
  }
  RegisterTextFunctions(to);  // the copy's check reads its indexes, which use our collation
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from.handle(), "main");
  int rc = SQLITE_ERROR;
  if (b) {
    // Whole file in one step: a consistent snapshot under one read lock;
    // the source's busy timeout makes it wait for a writer to finish.
    rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
  }
  QString problem;
  if (rc != SQLITE_DONE) problem = QString::fromUtf8(sqlite3_errmsg(to));
  else if (const QString check = quickCheck(to); check != QLatin1String("ok")) problem = check;
  sqlite3_close(to);
  if (!problem.isEmpty()) {
    QFile::remove(temp);
    throw copyError(destination, problem);
  }
  QFile::remove(destination);
  if (!QFile::rename(temp, destination)) {
    QFile::remove(temp);
    throw copyError(destination, QStringLiteral("o arquivo não pôde ser gravado."));
  }
}

namespace {

QStringList texts(Connection& c, const QString& sql) {
  QStringList out;
  Stmt s = c.prepare(sql);
  while (sqlite3_step(s.get()) == SQLITE_ROW)
    out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
  return out;
}

bool tryExec(Connection& c, const QString& sql) {
  try {
    c.exec(sql);
    return true;
  } catch (const Error&) {
    return false;
  }
}

// Copies the rows of one table that can still be read: all at once, or,
// when that fails, row by row in key order up to the first unreadable spot.
void salvageRows(Connection& c, const QString& table) {
  const QString quoted = QStringLiteral("\"%1\"").arg(QString(table).replace('"', QLatin1String("\"\"")));
  if (tryExec(c, QStringLiteral("INSERT INTO main.%1 SELECT * FROM velho.%1").arg(quoted))) return;
  tryExec(c, QStringLiteral("DELETE FROM main.%1").arg(quoted));
  qint64 last = std::numeric_limits<qint64>::min();
  for (;;) {
    qint64 next = 0;
    {
      Stmt s = c.prepare(QStringLiteral("SELECT rowid FROM velho.%1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(quoted));
      sqlite3_bind_int64(s.get(), 1, last);
      if (sqlite3_step(s.get()) != SQLITE_ROW) return;
      next = sqlite3_column_int64(s.get(), 0);
    }
    Stmt copy = c.prepare(QStringLiteral("INSERT INTO main.%1 SELECT * FROM velho.%1 WHERE rowid = ?").arg(quoted));
    sqlite3_bind_int64(copy.get(), 1, next);
    sqlite3_step(copy.get());
    last = next;
  }
}

}  // namespace

void RepairDatabase(const QString& path) {
  QString file;
  {
    Database db = OpenDatabase(path);
    file = db.path();
    if (quickCheck(db.handle()) == QLatin1String("ok")) return;
  }
  // A fresh file gets the schema and every row that can be read; its
  // indexes are built anew from the rows, so a damaged index costs nothing.
  const QString fresh = file + QStringLiteral(".reparando");
  QFile::remove(fresh);
  {
    Database db = CreateDatabase(fresh);
    Connection& c = db.conn();
    Stmt attach = c.prepare(QStringLiteral("ATTACH DATABASE ? AS velho"));
    attach.bind(1, Value(file));
    if (sqlite3_step(attach.get()) != SQLITE_DONE) c.fail(sqlite3_errcode(c.db), QStringLiteral("ATTACH"));
    const QStringList tables = texts(c, QStringLiteral("SELECT name FROM velho.sqlite_master WHERE type = 'table' AND "
                                                       "name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
    for (const QString& sql : texts(c, QStringLiteral("SELECT sql FROM velho.sqlite_master WHERE type = 'table' AND "
                                                      "name NOT LIKE 'sqlite!_%' ESCAPE '!'")))
      tryExec(c, sql);
    c.exec(QStringLiteral("BEGIN"));
    for (const QString& t : tables) salvageRows(c, t);
    if (tryExec(c, QStringLiteral("DELETE FROM main.sqlite_sequence")))
      tryExec(c, QStringLiteral("INSERT INTO main.sqlite_sequence SELECT * FROM velho.sqlite_sequence"));
    c.exec(QStringLiteral("COMMIT"));
    for (const QString& sql : texts(c, QStringLiteral("SELECT sql FROM velho.sqlite_master WHERE type = 'index' AND "
                                                      "sql IS NOT NULL")))
      tryExec(c, sql);
    c.exec(QStringLiteral("DETACH DATABASE velho"));
  }
  const QString damaged = file + QStringLiteral(".danificado");
  QFile::remove(damaged);
  if (!QFile::rename(file, damaged) || !QFile::rename(fresh, file))
    throw Error(err::CannotOpen, QStringLiteral("O arquivo reparado '%1' não pôde ser gravado.").arg(path));
}

QString CheckDatabase(const QString& path) {
  Database db = OpenDatabase(path);
  return quickCheck(db.handle());
}

}  // namespace dao
