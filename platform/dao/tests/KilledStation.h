#pragma once
// For a station's process in a test: the engine's files reached by a share
// (a path no other station can follow), and the station ended by SIGKILL
// at a chosen step of its writes, as a power cut would end it.
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace dao::test {

namespace killed_station {

inline int step = 0, killAt = 0;
inline bool armed = false;

inline void count() {
  if (armed && ++step == killAt) std::raise(SIGKILL);
}

inline sqlite3_vfs* under = nullptr;
inline sqlite3_vfs killing;
// Each kind of file's methods, and ours in their place.
inline std::vector<std::pair<const sqlite3_io_methods*, sqlite3_io_methods*>> methods;

inline const sqlite3_io_methods* original(sqlite3_file* f) {
  for (const auto& [theirs, ours] : methods)
    if (ours == f->pMethods) return theirs;
  return f->pMethods;
}
inline int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  count();
  return original(f)->xWrite(f, data, amount, offset);
}
inline int sync(sqlite3_file* f, int flags) {
  count();
  return original(f)->xSync(f, flags);
}
inline int truncate(sqlite3_file* f, sqlite3_int64 size) {
  count();
  return original(f)->xTruncate(f, size);
}
inline int remove(sqlite3_vfs*, const char* name, int syncDir) {
  count();
  return under->xDelete(under, name, syncDir);
}
inline int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  const int rc = under->xOpen(under, name, f, flags, outFlags);
  if (rc != SQLITE_OK || !f->pMethods) return rc;
  for (const auto& [theirs, ours] : methods)
    if (theirs == f->pMethods) {
      f->pMethods = ours;
      return rc;
    }
  auto* ours = new sqlite3_io_methods(*f->pMethods);
  ours->xWrite = write;
  ours->xSync = sync;
  ours->xTruncate = truncate;
  methods.emplace_back(f->pMethods, ours);
  f->pMethods = ours;
  return rc;
}

// The share: names under `share` stand for the same names under `folder`.
inline sqlite3_vfs* disk = nullptr;
inline sqlite3_vfs sharing;
inline std::string folder, share;
inline std::deque<std::string> names;  // the system keeps the names it opens by

inline const char* onDisk(const char* name) {
  if (!name || std::strncmp(name, share.c_str(), share.size()) != 0) return name;
  return names.emplace_back(folder + (name + share.size())).c_str();
}
inline int fullPath(sqlite3_vfs*, const char* name, int n, char* out) {
  const int rc = disk->xFullPathname(disk, name, n, out);
  if (rc != SQLITE_OK || std::strncmp(out, folder.c_str(), folder.size()) != 0) return rc;
  const std::string shared = share + (out + folder.size());
  if (int(shared.size()) >= n) return SQLITE_CANTOPEN;
  std::memcpy(out, shared.c_str(), shared.size() + 1);
  return rc;
}
inline int openShared(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  return disk->xOpen(disk, onDisk(name), f, flags, outFlags);
}
inline int removeShared(sqlite3_vfs*, const char* name, int syncDir) {
  return disk->xDelete(disk, onDisk(name), syncDir);
}
inline int accessShared(sqlite3_vfs*, const char* name, int flags, int* out) {
  return disk->xAccess(disk, onDisk(name), flags, out);
}

}  // namespace killed_station

// The shop's folder reached by `share`, as a station on another computer
// reaches it by a share mounted where it will: every name the engine gives
// the folder's files (the journals, a super-journal and the list inside
// it) begins with `share`, which no other station can follow. Called
// before the first file is opened: the share lies below the program's own
// layer, as the system's files do.
inline void ReachByShare(const QString& shopFolder, const QString& sharePath) {
  using namespace killed_station;
  disk = sqlite3_vfs_find(nullptr);
  sharing = *disk;
  sharing.zName = "compartilhamento";
  sharing.xFullPathname = fullPath;
  sharing.xOpen = openShared;
  sharing.xDelete = removeShared;
  sharing.xAccess = accessShared;
  folder = QFile::encodeName(QFileInfo(shopFolder).canonicalFilePath()).toStdString();
  share = QFile::encodeName(sharePath).toStdString();
  sqlite3_vfs_register(&sharing, 1);
}

// Once armed, the `at`th write, sync, size change or removal of a file is
// never made: the process ends itself with SIGKILL there. Called after the
// program's own layer is in place (once a file was opened through it).
inline void KillAtStep(int at) {
  using namespace killed_station;
  killAt = at;
  under = sqlite3_vfs_find(nullptr);
  killing = *under;
  killing.zName = "matador";
  killing.xOpen = open;
  killing.xDelete = remove;
  sqlite3_vfs_register(&killing, 1);
}
inline void ArmKilling(bool on) { killed_station::armed = on; }

}  // namespace dao::test
