// A station killed at one step of a commit over two files, as a power cut
// would end it: opens <first>, attaches <second>, adds <rows> rows to T of
// each in one transaction and commits; the <step>th write, sync, size
// change or removal of a file during the commit is never made: the process
// ends itself with SIGKILL there. A commit with fewer steps ends normally,
// saying "feito".
//
//   dao_commit_worker <first> <second> <rows> <step>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/dao/Database.h"

namespace {

int step = 0, killAt = 0;
bool armed = false;

void count() {
  if (armed && ++step == killAt) std::raise(SIGKILL);
}

sqlite3_vfs* under = nullptr;
sqlite3_vfs killing;
// Each kind of file's methods, and ours in their place.
std::vector<std::pair<const sqlite3_io_methods*, sqlite3_io_methods*>> methods;

const sqlite3_io_methods* original(sqlite3_file* f) {
  for (const auto& [theirs, ours] : methods)
    if (ours == f->pMethods) return theirs;
  return f->pMethods;
}
int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  count();
  return original(f)->xWrite(f, data, amount, offset);
}
int sync(sqlite3_file* f, int flags) {
  count();
  return original(f)->xSync(f, flags);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
  count();
  return original(f)->xTruncate(f, size);
}
int remove(sqlite3_vfs*, const char* name, int syncDir) {
  count();
  return under->xDelete(under, name, syncDir);
}
int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  const int rc = under->xOpen(under, name, f, flags, outFlags);
  if (rc != SQLITE_OK || !f->pMethods) return rc;
  for (const auto& [theirs, ours] : methods)
    if (theirs == f->pMethods) {
      f->pMethods = ours;
      return rc;
    }
  auto* ours = new sqlite3_io_methods(*f->pMethods);
  ours->xWrite = write;
  ours->xSync = sync;
  ours->xTruncate = truncate;
  methods.emplace_back(f->pMethods, ours);
  f->pMethods = ours;
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5) return 2;
  killAt = args[4].toInt();
  try {
    dao::OpenDatabase(args[1]).Close();  // the program's own layer in place first
    under = sqlite3_vfs_find(nullptr);
    killing = *under;
    killing.zName = "matador";
    killing.xOpen = open;
    killing.xDelete = remove;
    sqlite3_vfs_register(&killing, 1);

    dao::Database db = dao::OpenDatabase(args[1]);
    db.Attach(args[2]);
    const QString second = QFileInfo(args[2]).completeBaseName();
    db.BeginTrans();
    for (int i = 0; i < args[3].toInt(); ++i) {
      const dao::Value text(QStringLiteral("GRAVADO %1").arg(i).leftJustified(140, QLatin1Char('.')));
      db.Execute(QStringLiteral("INSERT INTO T (Nome) VALUES (?)"), {text});
      db.Execute(QStringLiteral("INSERT INTO %1.T (Nome) VALUES (?)").arg(second), {text});
    }
    armed = true;
    db.CommitTrans();
    armed = false;
  } catch (const dao::Error& e) {
    std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
    return 1;
  }
  std::puts("feito");
  return 0;
}
