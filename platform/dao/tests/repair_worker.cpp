// A repair that ends itself with SIGKILL at a named step, as a power cut or
// a killed program would end it there.
//
//   dao_repair_worker <file> <step>
#include <csignal>
#include <cstring>

#include <QString>

#include "platform/dao/Backup.h"
#include "platform/dao/Repair.h"

namespace {
const char* stopAt = "";
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  stopAt = argv[2];
  dao::RepairStepHook = [](const char* step) {
    if (std::strcmp(step, stopAt) == 0) std::raise(SIGKILL);
  };
  try {
    dao::RepairDatabase(QString::fromLocal8Bit(argv[1]));
  } catch (const dao::Error&) {
    return 1;
  }
  return 0;
}
