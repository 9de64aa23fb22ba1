// Lowers one product's stock a number of times, as a sales counter on its
// own station would: open the file, find the product, Edit, Update, close.
#include <QCoreApplication>
#include <QTextStream>

#include "platform/dao/Database.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) return 2;
  const QString path = args[1];
  const QString barcode = args[2];
  const int times = args[3].toInt();
  try {
    for (int i = 0; i < times; ++i) {
      dao::Database db = dao::OpenDatabase(path);
      dao::Recordset rs = db.OpenRecordset("SELECT * FROM Estoque WHERE CodBarras = ?", {dao::Value(barcode)});
      rs.Edit();
      rs["Qtde"] = rs["Qtde"].toInt() - 1;
      rs.Update();
    }
  } catch (const dao::Error& e) {
    QTextStream(stderr) << e.number() << ' ' << e.description() << '\n';
    return 1;
  }
  return 0;
}
