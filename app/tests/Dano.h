#pragma once
// Damage written into a database file's bytes, as a failing disk writes it.
#include <sqlite3.h>

#include <QFile>
#include <QList>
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

// The pages of a table or an index (its leaves, or its root) in the order
// the engine reads them, as the file's own page statistics give them.
inline QList<int> PaginasDe(const QString& arquivo, const QString& nome, const char* tipo) {
  QList<int> paginas;
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_busy_timeout(db, 10000);  // stations may be committing
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY path", -1, &s, nullptr);
  const QByteArray n = nome.toUtf8();
  sqlite3_bind_text(s, 1, n.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, tipo, -1, SQLITE_STATIC);
  while (sqlite3_step(s) == SQLITE_ROW) paginas << sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return paginas;
}

// Overwrites one page of a file, as a failing disk would.
inline void DanificaPagina(const QString& arquivo, int pagina) {
  QVERIFY(pagina > 1);
  QFile f(arquivo);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek(qint64(pagina - 1) * 4096));
  f.write(QByteArray(4096, '\x7f'));
}

// Overwrites the file's header, its first 100 bytes.
inline void DanificaCabecalho(const QString& arquivo) {
  QFile f(arquivo);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QCOMPARE(f.write(QByteArray(100, '\x7f')), qint64(100));
}

// The numbers 1..n for which `sql`, given the number, meets the damage.
inline QList<int> Ilegiveis(const QString& arquivo, const char* sql, int n) {
  QList<int> numeros;
  dao::Database db = dao::OpenDatabase(arquivo);  // with the program's collation of names
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db.handle(), sql, -1, &s, nullptr);
  for (int i = 1; i <= n; ++i) {
    sqlite3_bind_int(s, 1, i);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if ((rc & 0xFF) == SQLITE_CORRUPT) numeros << i;
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  return numeros;
}

}  // namespace dano
