#pragma once
// What the benchmark programs share to fill a big shop quickly with bare
// SQLite inserts: product names and barcodes, and a check of each call.
#include <sqlite3.h>

#include <QString>
#include <QTextStream>
#include <cstdlib>

namespace bench {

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

}  // namespace bench
