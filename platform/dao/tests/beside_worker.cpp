// Another station beside a file whose crash journal is being judged: reads
// how many rows T holds, then adds one row ("DEPOIS"), either through the
// engine alone ("sqlite", as any program over the file would) or as this
// program opens a file ("programa"). It says "esperando" the first time it
// has to wait for the file, "lido <n>" once it has read, and "gravado" once
// its row is stored.
//
//   dao_beside_worker sqlite|programa <file>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <thread>

#include "platform/dao/Database.h"
#include "platform/dao/Hooks.h"
#include "platform/dao/Recordset.h"

namespace {

bool told = false;
void say(const char* what) {
  std::fputs(what, stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}
void waiting() {
  if (!std::exchange(told, true)) say("esperando");
}

int busy(void*, int attempt) {
  waiting();
  if (attempt > 600000) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(200));
  return 1;
}

int plain(const QByteArray& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK) return 1;
  sqlite3_busy_handler(db, busy, nullptr);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &s, nullptr) != SQLITE_OK || sqlite3_step(s) != SQLITE_ROW) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  say(QByteArray("lido " + QByteArray::number(sqlite3_column_int(s, 0))).constData());
  sqlite3_finalize(s);
  if (sqlite3_exec(db, "INSERT INTO T (Nome) VALUES ('DEPOIS')", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  say("gravado");
  sqlite3_close(db);
  return 0;
}

int program(const QString& file) {
  dao::LockWaitHook = waiting;
  try {
    dao::Database db = dao::OpenDatabase(file);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM T"));
    say(QByteArray("lido " + QByteArray::number(rs["n"].toInt())).constData());
    rs.Close();
    db.Execute(QStringLiteral("INSERT INTO T (Nome) VALUES (?)"), {dao::Value(QStringLiteral("DEPOIS"))});
    say("gravado");
  } catch (const dao::Error& e) {
    std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) return 2;
  return args[1] == QLatin1String("sqlite") ? plain(QFile::encodeName(args[2])) : program(args[2]);
}
