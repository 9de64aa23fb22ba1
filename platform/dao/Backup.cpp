#include "Backup.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "Connection.h"
#include "Database.h"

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

QString CheckDatabase(const QString& path) {
  Database db = OpenDatabase(path);
  return quickCheck(db.handle());
}

}  // namespace dao
