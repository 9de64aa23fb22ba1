#pragma once
// Damage written into a database file's bytes, as a failing disk writes it.
#include <sqlite3.h>

#include <QFile>
#include <QTest>

#include "platform/dao/Database.h"

namespace dano {

// Overwrites the first page of a table or an index of a database file.
inline void Danifica(const QString& arquivo, const QString& tabela) {
  qint64 pagina = 0, tamanho = 0;
  {
    dao::Database db = dao::OpenDatabase(arquivo);
    dao::Recordset m = db.OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = ?", {tabela});
    pagina = m["rootpage"].toInt();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db.handle(), "PRAGMA page_size", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) tamanho = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  QVERIFY(pagina > 1 && tamanho > 0);
  QFile f(arquivo);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek((pagina - 1) * tamanho));
  f.write(QByteArray(tamanho, '\x7f'));
}

}  // namespace dano
