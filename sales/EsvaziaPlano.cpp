#include "EsvaziaPlano.h"

#include <sqlite3.h>

namespace sales {

namespace {

bool executa(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Inside the exclusive transaction: the rows deleted and the transaction
// committed, or (on any failure) rolled back with the plan kept. A plan
// already empty is left as it is: deleting nothing would still rewrite the
// table's page and wait for the disk.
bool conclui(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT EXISTS (SELECT 1 FROM PrazoTemp)", -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  const bool temLinhas = rc == SQLITE_ROW && sqlite3_column_int(s, 0) != 0;
  sqlite3_finalize(s);
  if (rc == SQLITE_ROW && (!temLinhas || executa(db, "DELETE FROM PrazoTemp")) && executa(db, "COMMIT")) return true;
  if (!sqlite3_get_autocommit(db)) executa(db, "ROLLBACK");
  return false;
}

}  // namespace

EsvaziaPlano::~EsvaziaPlano() {
  espera();
  fechaBanco();
  if (fio_.joinable()) {
    {
      std::lock_guard trava(m_);
      fim_ = true;
    }
    cv_.notify_all();
    fio_.join();
  }
}

void EsvaziaPlano::fechaBanco() {
  sqlite3_finalize(comeca_);
  comeca_ = nullptr;
  banco_.Close();
}

bool EsvaziaPlano::esvazia(const QString& arquivo, bool emSegundoPlano) {
  if (!espera() || arquivo != arquivo_) fechaBanco();  // a file that failed is opened afresh
  try {
    if (!banco_.isOpen()) banco_ = dao::OpenDatabase(arquivo);
  } catch (const dao::Error&) {
    return false;
  }
  arquivo_ = arquivo;
  sqlite3* db = banco_.handle();
  // Exclusive, not just reserved: from here on a reader waits for the
  // emptying to end instead of reading the plan being emptied.
  if (!comeca_ && sqlite3_prepare_v2(db, "BEGIN EXCLUSIVE", -1, &comeca_, nullptr) != SQLITE_OK) {
    fechaBanco();
    return false;
  }
  const int rc = sqlite3_step(comeca_);
  sqlite3_reset(comeca_);
  if (rc != SQLITE_DONE) return false;
  if (!emSegundoPlano) return conclui(db);
  if (!fio_.joinable()) fio_ = std::thread([this] { trabalha(); });
  {
    std::lock_guard trava(m_);
    aConcluir_ = db;
  }
  cv_.notify_all();
  return true;
}

void EsvaziaPlano::trabalha() {
  std::unique_lock trava(m_);
  for (;;) {
    cv_.wait(trava, [this] { return fim_ || aConcluir_; });
    if (!aConcluir_) return;
    sqlite3* db = aConcluir_;
    trava.unlock();
    const bool ok = conclui(db);
    trava.lock();
    concluiu_ = ok;
    aConcluir_ = nullptr;
    cv_.notify_all();
  }
}

bool EsvaziaPlano::espera() {
  std::unique_lock trava(m_);
  cv_.wait(trava, [this] { return !aConcluir_; });
  const bool ok = concluiu_;
  concluiu_ = true;
  return ok;
}

void EsvaziaPlano::fecha() {
  espera();
  fechaBanco();
}

}  // namespace sales
