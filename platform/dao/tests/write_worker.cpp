// One write at another station that does not wait for a lock: adds a row
// named <name> to the table T of <file> and prints "gravado", or prints
// "bloqueado" when another station holds the file.
//
//   dao_write_worker <file> <name>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTextStream>

#include "platform/dao/Database.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) return 2;
  try {
    dao::Database db = dao::OpenDatabase(args[1]);
    sqlite3_busy_timeout(db.handle(), 0);
    db.Execute("INSERT INTO T (Nome) VALUES (?)", {dao::Value(args[2])});
    QTextStream(stdout) << "gravado";
  } catch (const dao::Error& e) {
    if (e.number() != dao::err::Locked) {
      QTextStream(stderr) << e.number() << ' ' << e.description() << '\n';
      return 1;
    }
    QTextStream(stdout) << "bloqueado";
  }
  return 0;
}
