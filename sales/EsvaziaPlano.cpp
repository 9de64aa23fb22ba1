#include "EsvaziaPlano.h"

#include <sqlite3.h>

namespace sales {

namespace {

bool executa(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool conclui(sqlite3* db) {
  if (executa(db, "COMMIT")) return true;
  if (!sqlite3_get_autocommit(db)) executa(db, "ROLLBACK");
  return false;
}

}  // namespace

EsvaziaPlano::~EsvaziaPlano() { espera(); }

bool EsvaziaPlano::esvazia(const QString& arquivo, bool emSegundoPlano) {
  if (!espera() && banco_.isOpen()) banco_.Close();  // a failed file is opened afresh
  if (arquivo != arquivo_) banco_.Close();
  try {
    if (!banco_.isOpen()) banco_ = dao::OpenDatabase(arquivo);
  } catch (const dao::Error&) {
    return false;
  }
  arquivo_ = arquivo;
  sqlite3* db = banco_.handle();
  // Exclusive, not just reserved: a reader that comes before the commit
  // waits for it instead of reading the plan being emptied.
  if (!executa(db, "BEGIN EXCLUSIVE")) return false;
  if (!executa(db, "DELETE FROM PrazoTemp")) {
    executa(db, "ROLLBACK");
    return false;
  }
  if (!emSegundoPlano) return conclui(db);
  commit_ = std::async(std::launch::async, [db] { return conclui(db); });
  return true;
}

bool EsvaziaPlano::espera() {
  if (!commit_.valid()) return true;
  return commit_.get();
}

void EsvaziaPlano::fecha() {
  espera();
  banco_.Close();
}

}  // namespace sales
