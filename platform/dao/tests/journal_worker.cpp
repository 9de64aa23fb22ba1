// A station killed in the middle of a write, as a power cut would end it:
// adds <rows> rows to <table> of <file> (T unless named; the text goes to
// <column>, Nome unless named) in one transaction, with a cache
// so small that the changed pages reach the file before the commit, and
// ends itself with SIGKILL before committing. The file is left with the
// write half in it and its journal beside it. With --espera, it says "meio"
// once the pages are in the file and ends itself only when a line comes on
// its input: a station still writing until the test lets it die. With
// --substituido, it first opens the file and keeps that connection, says
// "aberto" and waits for a line (the test replaces the file meanwhile, as a
// repair at another station does), then makes its write over a new
// connection, with the first one still open.
//
//   dao_journal_worker [--espera|--substituido] <file> <rows> [<table> [<column>]]
#include <sqlite3.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "platform/dao/Database.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  const bool waits = args.size() > 1 && args[1] == QLatin1String("--espera");
  const bool replaced = args.size() > 1 && args[1] == QLatin1String("--substituido");
  if (waits || replaced) args.removeAt(1);
  if (args.size() < 3 || args.size() > 5) return 2;
  const QString table = args.value(3, QStringLiteral("T")), column = args.value(4, QStringLiteral("Nome"));
  const auto waitForLine = [](const char* say) {
    std::fputs(say, stdout);
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof line, stdin);
  };
  try {
    dao::Database kept;
    if (replaced) {
      kept = dao::OpenDatabase(args[1]);
      kept.OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table)).Close();
      waitForLine("aberto\n");
    }
    dao::Database db = dao::OpenDatabase(args[1]);
    sqlite3_exec(db.handle(), "PRAGMA cache_size = 2", nullptr, nullptr, nullptr);
    db.BeginTrans();
    for (int i = 0; i < args[2].toInt(); ++i)
      db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column),
                 {dao::Value(QStringLiteral("MEIO %1").arg(i).leftJustified(140, QLatin1Char('.')))});
    if (waits) waitForLine("meio\n");
    std::raise(SIGKILL);  // with the file open and the write under way
  } catch (const dao::Error&) {
    return 1;
  }
  return 3;
}
