#pragma once
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/dao/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sales {

// Empties the table of the instalment plan being entered (PrazoTemp) in a
// station's own file. The file is locked against every reader at once; the
// deleting and the commit, which waits for the disk, may then go on on a
// thread of its own while the counter serves the next customer. Until they
// end, any connection reading the plan waits for them, so nobody ever sees
// the old plan once the emptying has begun. The commit is as durable as any
// other: only the waiting moves.
class EsvaziaPlano {
 public:
  EsvaziaPlano() = default;
  EsvaziaPlano(const EsvaziaPlano&) = delete;
  EsvaziaPlano& operator=(const EsvaziaPlano&) = delete;
  ~EsvaziaPlano();

  // Empties the plan in `arquivo`: finished before it returns unless
  // `emSegundoPlano`. False when it could not even begin (the file could
  // not be opened or locked) or, when finished here, failed: the plan is
  // kept.
  bool esvazia(const QString& arquivo, bool emSegundoPlano);
  // Waits for an emptying under way; false when it failed (then it was
  // rolled back and the plan kept).
  bool espera();
  // Lets go of the file; waits first.
  void fecha();

 private:
  void trabalha();

  dao::Database banco_;  // kept open between sales; no lock held between them
  // Its BEGIN EXCLUSIVE, prepared once for the connection.
  sqlite3_stmt* comeca_ = nullptr;
  void fechaBanco();
  QString arquivo_;
  // The thread that finishes the commits, started with the first one and
  // kept, so that handing a commit over costs no thread's start.
  std::thread fio_;
  std::mutex m_;
  std::condition_variable cv_;
  sqlite3* aConcluir_ = nullptr;  // the connection whose emptying is under way
  bool concluiu_ = true;          // how the last one ended
  bool fim_ = false;
};

}  // namespace sales
