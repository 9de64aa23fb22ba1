#pragma once
// What the benchmark programs share to fill a big shop quickly with bare
// SQLite inserts: product names and barcodes, the products themselves, a
// bare connection and a check of each call.
#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>

#include "platform/dao/Text.h"

namespace bench {

// BALCORA_BENCH_LOJA=pequena runs every step over a small shop (a thousandth
// of each count), so that a broken benchmark shows in the test run; its
// figures mean nothing.
inline bool lojaPequena() {
  static const bool pequena = qgetenv("BALCORA_BENCH_LOJA") == "pequena";
  return pequena;
}
inline int tamanho(int grande) { return lojaPequena() ? std::max(1, grande / 1000) : grande; }

// The number of products: the program's first argument when it is given
// ("balcora_bench_vendas 1000000" measures a shop of a million products),
// else `normal`; scaled down as tamanho() for the small shop.
inline int produtos(int argc, char** argv, int normal) {
  const int pedido = argc > 1 ? std::atoi(argv[1]) : 0;
  return tamanho(pedido > 0 ? pedido : normal);
}

inline void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    QTextStream(stderr) << "sqlite: " << sqlite3_errmsg(db) << Qt::endl;
    std::exit(1);
  }
}

// A product name of two words (some accented) and the number: varied
// enough that the name order is not the insertion order.
inline QString productName(int i) {
  static const char* words[] = {"CAMISETA", "BERMUDA", "ÁGUA", "CAFÉ", "AÇÚCAR", "SABÃO", "CANETA", "CADERNO",
                                "PILHA", "LÂMPADA", "MEIA", "TÊNIS", "BONÉ", "PRATO", "COPO", "TOALHA"};
  const quint32 h = quint32(i) * 2654435761u;
  return QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(words[h % 16]), QString::fromUtf8(words[(h >> 8) % 16])).arg(i);
}

inline QString barcode(int i) { return QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')); }

// A database file of the shop opened with the bare SQLite API, with the
// text functions the program's queries use.
struct Bare {
  sqlite3* db = nullptr;
  explicit Bare(const QString& path) {
    check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    dao::RegisterTextFunctions(db);
  }
  ~Bare() { sqlite3_close(db); }
  Bare(const Bare&) = delete;
  Bare& operator=(const Bare&) = delete;
  void exec(const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db);
    return s;
  }
};

// `count` products into the table Estoque of an upgraded MDBEstoque.mdb:
// product i is productName(i) with barcode(i), code i + 1, a price of
// 1,99 to 500,99, a cost of 1 to 300 and a stock of 1,000,000.
inline void fillProducts(Bare& b, int count) {
  sqlite3_stmt* s = b.prepare("INSERT INTO Estoque (Produto, QtMinima, Valor, ValorCompra, CodBarras, Qtde) "
                              "VALUES (?,?,?,?,?,?)");
  for (int i = 0; i < count; ++i) {
    const QByteArray name = productName(i).toUtf8();
    const QByteArray code = barcode(i).toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, 5);
    sqlite3_bind_int64(s, 3, 10000LL * (1 + i % 500) + 9900);
    sqlite3_bind_int64(s, 4, 10000LL * (1 + i % 300));
    sqlite3_bind_text(s, 5, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 6, 10000LL * 1000000);
    check(sqlite3_step(s), b.db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
}

// `lines` cash-sale lines of `products` products spread evenly over `days`
// days from `firstDay`, inserted into an open transaction of `db`, whose
// Vendas has at least the columns bound here.
inline void fillSaleLines(sqlite3* db, int lines, int products, const QDate& firstDay, int days) {
  sqlite3_stmt* s = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT INTO Vendas (Produto, Valor, Qtde, Liquido, Hora, Data, Pag, CodBarras, "
                               "ValUnit, CodVenda, Cx, CxNome) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &s, nullptr), db);
  for (int i = 0; i < lines; ++i) {
    const int p = int((quint32(i) * 2246822519u) % quint32(products));
    const QByteArray name = productName(p).toUtf8();
    const QByteArray code = barcode(p).toUtf8();
    const QByteArray day = QDateTime(firstDay.addDays(qint64(i) * days / lines), QTime(0, 0))
                               .toString(QLatin1String(dao::StoredDateFormat)).toUtf8();
    const qint64 price = 10000LL * (1 + p % 500) + 9900;
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, price);
    sqlite3_bind_int(s, 3, 1 + i % 3);
    sqlite3_bind_int64(s, 4, price * (1 + i % 3));
    sqlite3_bind_text(s, 5, "14:32", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 6, day.constData(), int(day.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 7, "DINHEIRO", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 8, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 9, price);
    sqlite3_bind_int(s, 10, 1 + i / 3);
    sqlite3_bind_int(s, 11, 1 + i / 5000);
    sqlite3_bind_text(s, 12, "MARIA", -1, SQLITE_STATIC);
    check(sqlite3_step(s), db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
}

}  // namespace bench
