// A station killed at one step of a commit over two files, as a power cut
// would end it: opens <first>, attaches <second>, adds <rows> rows to T of
// each in one transaction and commits; the <step>th write, sync, size
// change or removal of a file during the commit is never made: the process
// ends itself with SIGKILL there. A commit with fewer steps ends normally,
// saying "feito". With <share>, the station reaches the shop's folder by
// that path, as a station on another computer reaches it by a share
// mounted where it will: every name the engine gives its files (the
// journals, the super-journal and the list inside it) begins with <share>,
// which no other station can follow.
//
//   dao_commit_worker <first> <second> <rows> <step> [<share>]
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "KilledStation.h"
#include "platform/dao/Database.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5 && args.size() != 6) return 2;
  if (args.size() == 6) dao::test::ReachByShare(QFileInfo(args[1]).path(), args[5]);
  try {
    dao::OpenDatabase(args[1]).Close();  // the program's own layer in place first
    dao::test::KillAtStep(args[4].toInt());

    dao::Database db = dao::OpenDatabase(args[1]);
    db.Attach(args[2]);
    const QString second = QFileInfo(args[2]).completeBaseName();
    db.BeginTrans();
    for (int i = 0; i < args[3].toInt(); ++i) {
      const dao::Value text(QStringLiteral("GRAVADO %1").arg(i).leftJustified(140, QLatin1Char('.')));
      db.Execute(QStringLiteral("INSERT INTO T (Nome) VALUES (?)"), {text});
      db.Execute(QStringLiteral("INSERT INTO %1.T (Nome) VALUES (?)").arg(second), {text});
    }
    dao::test::ArmKilling(true);
    db.CommitTrans();
    dao::test::ArmKilling(false);
  } catch (const dao::Error& e) {
    std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
    return 1;
  }
  std::puts("feito");
  return 0;
}
