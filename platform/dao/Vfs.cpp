#include "Vfs.h"

#include <sqlite3.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <cctype>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Hooks.h"
#include "Journal.h"

namespace dao {

// A file replaced while connections had it open (a repair put a rebuilt file
// in its place, a copy was put back): a station reads on in the file it has
// open until it looks (ReplacedFileLookMs), and its connection still names
// it by the shop's path, so the engine looks for its journal at
// "<path>-journal", where the journal of a station writing into the new
// file now stands. Finding no write lock on the old file, it would take
// that live journal for one a crash left behind: copy its pages into the
// kept original, delete it under the station committing (whose commit then
// fails, or is stored and told as failed). The files the engine opens go
// through this layer over the system's own, which tells the engine that a
// file whose path now leads elsewhere (or nowhere) is held for writing: a
// journal at its path is never its own. Nothing else changes.
//
// The same layer stamps the journal of each write with the count of commits
// its file had when the write began (see StampJournalHeader), read through the
// engine's own open file, so that a journal found after a crash tells by
// its bytes whether it belongs to the file beside it.
namespace {

sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs followingVfs;
const sqlite3_io_methods* systemMethods = nullptr;
const sqlite3_io_methods* systemJournalMethods = nullptr;  // the system's own for journals (they take no locks)
sqlite3_io_methods followingMethods, journalMethods;
std::mutex methodsMutex;
// The journals open now, each with the file of the connection that writes
// it (a file replaced under older connections has several open files of
// one name: only this one is the write's) and its name; under methodsMutex.
struct OpenJournal {
  sqlite3_file* file;
  std::string name;
};
std::unordered_map<sqlite3_file*, OpenJournal> openJournals;
// The files the engine has open, by the name it opened them by; under
// methodsMutex.
std::unordered_multimap<std::string, sqlite3_file*> openFiles;
// Names handed to the system in place of the engine's: it keeps the name of
// an open file for as long as the file is open. Few, and kept for good.
std::set<std::string> givenNames;

// A commit over several files names its super-journal in each file's
// journal, and its files' journals in the super-journal, by the paths its
// station had to them. Another station reaching the shop by another path (the
// server's own folder, a share mounted elsewhere) meets those names when
// its engine plays a dead station's journal back, at any read of a file it
// has open; it would find none of them, take the commit for done, and keep
// the half of it written in that file alone. The shop's files travel
// together, the super-journal with them: named by a path that leads
// nowhere, it is looked for beside the journal being played back, and the
// journals it lists beside it, as the opening's own judgement looks for
// them.
//
// That holds for the one playback only: a journal is the hot journal of its
// own file alone. The same path may lead, for this station, to files of its
// own (two computers installed alike, one reaching the other's shop by a
// share), and the folder written may hold a later state of the same commit
// (a copy rolled back, then its original opened, where the commit was done
// since). So what was found is kept for the engine's steps that follow in
// that playback, in the order the engine takes them, and forgotten at the
// first step that is not one of them:
//  - it copies the journal's pages back, and closes the journal (removing
//    it where it lies, beside its file);
//  - it opens the super-journal, to see whether another journal it lists
//    still needs it: those journals are looked at where they stand now,
//    beside it, never the journal of a file this station has open;
//  - it closes the super-journal, and removes it when none does. The
//    engine looked for each journal in one place, and the path written may
//    lead to a file of this station's own: the super-journal goes only when
//    none of them needs it, looked for where it stands now and at the path
//    written alike (SuperJournalNeeded). Removed while the other file's
//    journal still names it, it would leave that file's half of the commit
//    in it for good.
struct Playback {
  sqlite3_file* journal = nullptr;  // the journal being played back
  std::string journalName;          // and its name
  std::string super;                // its super-journal, as named in it
  std::string then, now;            // the folder written, the folder it stands in
  enum class Stage { Copying, JournalClosed, SuperOpen, SuperClosed } stage = Stage::Copying;
  sqlite3_file* superFile = nullptr;
};
thread_local std::optional<Playback> playback;
thread_local sqlite3_file* journalReadLast = nullptr;

std::string folderOf(const std::string& name) {
  const auto slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}
std::string leafOf(const std::string& name) {
  const auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}
bool superJournalName(const std::string& name) {  // "<file>-mj" and nine hex digits
  const std::string leaf = leafOf(name);
  if (leaf.size() < 12 || leaf.compare(leaf.size() - 12, 3, "-mj") != 0) return false;
  return std::all_of(leaf.end() - 9, leaf.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
bool journalName(const std::string& name) {
  return name.size() > qstrlen("-journal") &&
         name.compare(name.size() - qstrlen("-journal"), std::string::npos, "-journal") == 0;
}
bool existsOnDisk(const std::string& name) {
  int exists = 0;
  return systemVfs->xAccess(systemVfs, name.c_str(), SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists;
}
// The journal of a file this program has open, under the name it opened it
// by.
bool journalOfAnOpenFile(const std::string& name) {
  if (!journalName(name)) return false;
  const std::lock_guard lock(methodsMutex);
  return openFiles.count(name.substr(0, name.size() - qstrlen("-journal"))) > 0;
}

// What the engine is doing with a name of the playback under way.
enum class Step { Look, Open, Remove };

// Where the name stands now, when it names a file of the playback under
// way that travelled; empty otherwise. A step that is not the playback's
// next ends it.
std::string whereNow(const char* name, Step step) {
  if (!name || !playback) return {};
  Playback& p = *playback;
  const std::string written(name);
  const bool super = written == p.super;
  using Stage = Playback::Stage;
  bool next = false;
  switch (p.stage) {
    case Stage::Copying:
      return {};  // its own journal and file only: nothing travelled
    case Stage::JournalClosed:
      // The journal removed beside its file, then the super-journal opened.
      if (step == Step::Remove && written == p.journalName) return {};
      next = step == Step::Open && super;
      break;
    case Stage::SuperOpen:
      next = !super && step != Step::Remove && journalName(written);
      break;
    case Stage::SuperClosed:
      next = step == Step::Remove && super;
      break;
  }
  if (!next) {
    playback.reset();
    return {};
  }
  if (folderOf(written) != p.then || journalOfAnOpenFile(written)) return {};
  const std::string now = p.now + '/' + leafOf(written);
  if (step == Step::Remove) playback.reset();  // the super-journal's removal ends the playback
  return now;
}
const char* given(const std::string& name) {
  const std::lock_guard lock(methodsMutex);
  return givenNames.insert(name).first->c_str();
}

// The file open here under the name, not replaced since; under methodsMutex.
sqlite3_file* openFileNamed(const std::string& name) {
  const auto [from, to] = openFiles.equal_range(name);
  for (auto it = from; it != to; ++it) {
    int moved = 0;
    if (systemMethods->xFileControl(it->second, SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && !moved) return it->second;
  }
  return nullptr;
}

int checkReservedLock(sqlite3_file* f, int* held) {
  const int rc = systemMethods->xCheckReservedLock(f, held);
  if (rc != SQLITE_OK || *held) return rc;
  int moved = 0;
  if (systemMethods->xFileControl(f, SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) *held = 1;
  return SQLITE_OK;
}

int closeFile(sqlite3_file* f) {
  {
    const std::lock_guard lock(methodsMutex);
    for (auto it = openFiles.begin(); it != openFiles.end(); ++it)
      if (it->second == f) {
        openFiles.erase(it);
        break;
      }
  }
  return systemMethods->xClose(f);
}

int closeJournal(sqlite3_file* f) {
  {
    const std::lock_guard lock(methodsMutex);
    openJournals.erase(f);
  }
  if (journalReadLast == f) journalReadLast = nullptr;
  if (playback && playback->journal == f) {
    playback->journal = nullptr;
    if (playback->stage == Playback::Stage::Copying) playback->stage = Playback::Stage::JournalClosed;
  }
  return systemJournalMethods->xClose(f);
}

int readJournal(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  journalReadLast = f;
  return systemJournalMethods->xRead(f, data, amount, offset);
}

// The engine writes a journal's header at its start, in one piece, when the
// write makes its first change, before any page of the file is written.
int writeJournal(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (offset != 0 || amount < JournalStampEnd) return systemJournalMethods->xWrite(f, data, amount, offset);
  std::optional<quint32> counter;
  {
    const std::lock_guard lock(methodsMutex);
    const auto journal = openJournals.find(f);
    unsigned char at[4];
    if (journal != openJournals.end() && journal->second.file && journal->second.file->pMethods &&
        journal->second.file->pMethods->xRead(journal->second.file, at, 4, JournalCounterInFile) == SQLITE_OK)
      counter = qFromBigEndian<quint32>(at);
  }
  if (!counter) return systemJournalMethods->xWrite(f, data, amount, offset);
  QByteArray stamped(static_cast<const char*>(data), amount);
  if (!StampJournalHeader(stamped, *counter)) return systemJournalMethods->xWrite(f, data, amount, offset);
  return systemJournalMethods->xWrite(f, stamped.constData(), amount, offset);
}

// The engine looks whether a file it holds open has a journal a crash left
// (at the start of every read, on every connection, attached files too),
// and, after it played one back that names a super-journal, whether the
// journals that super-journal lists still need it. Told absent:
//  - a journal the engine passes over (its header never written: the cut
//    write had changed nothing in its file). Named by a dead commit's
//    super-journal, it would keep that super-journal for good;
//  - a journal written against another state of the file (a copy put back
//    in place, the journal of the file it replaced left beside): it is not
//    the file's own, is never copied in, and is kept at the file's next
//    write or opening. The file's count of commits is read through the
//    engine's own open file: a handle of our own, once closed, would end the
//    locks this program holds on it.
// A journal beside a file being written is that write's own: left as found.
bool journalToldAbsent(const std::string& journal) {
  const QString path = QFile::decodeName(journal.c_str());
  const std::lock_guard lock(methodsMutex);
  sqlite3_file* file = openFileNamed(journal.substr(0, journal.size() - qstrlen("-journal")));
  if (!file) return JournalPassedOver(path);
  int held = 0;
  if (checkReservedLock(file, &held) != SQLITE_OK || held) return false;
  if (JournalPassedOver(path)) return true;
  unsigned char at[4];
  if (systemMethods->xRead(file, at, 4, JournalCounterInFile) != SQLITE_OK) return false;
  return JournalOfAnotherState(path, qFromBigEndian<quint32>(at));
}

int accessFile(sqlite3_vfs*, const char* name, int flags, int* out) {
  std::string n = name ? name : "";
  if (flags == SQLITE_ACCESS_EXISTS)
    if (std::string now = whereNow(name, Step::Look); !now.empty()) n = std::move(now);
  const int rc = systemVfs->xAccess(systemVfs, name ? n.c_str() : name, flags, out);
  if (rc != SQLITE_OK || flags != SQLITE_ACCESS_EXISTS || !name) return rc;
  if (!*out && n == name && superJournalName(n) && journalReadLast) {
    // The engine asks for the super-journal named at the end of the
    // journal it has just read, to know whether that commit was done.
    std::string beside, journal;
    {
      const std::lock_guard lock(methodsMutex);
      if (const auto j = openJournals.find(journalReadLast); j != openJournals.end()) {
        journal = j->second.name;
        beside = folderOf(journal) + '/' + leafOf(n);
      }
    }
    if (beside.empty() || beside == n || !existsOnDisk(beside)) return rc;
    playback = Playback{journalReadLast, journal, n, folderOf(n), folderOf(beside)};
    *out = 1;
    return rc;
  }
  if (*out && journalName(n) && journalToldAbsent(n)) *out = 0;
  return rc;
}

// A super-journal, or a journal it lists, gone by the time the engine
// opens it to see whether the super-journal is still needed: another
// station rolled the same dead commit back meanwhile, and removed them.
// The engine's own rule for one never there holds: nothing needs it, and
// nothing is left to remove. Read, it is empty.
int goneClose(sqlite3_file* f);
int goneRead(sqlite3_file*, void* data, int amount, sqlite3_int64) {
  std::memset(data, 0, size_t(amount));
  return amount > 0 ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}
int goneWrite(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_IOERR_WRITE; }
int goneTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_OK; }
int goneSync(sqlite3_file*, int) { return SQLITE_OK; }
int goneSize(sqlite3_file*, sqlite3_int64* size) {
  *size = 0;
  return SQLITE_OK;
}
int goneLock(sqlite3_file*, int) { return SQLITE_OK; }
int goneReserved(sqlite3_file*, int* held) {
  *held = 0;
  return SQLITE_OK;
}
int goneControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int goneSector(sqlite3_file*) { return 4096; }
int goneCharacteristics(sqlite3_file*) { return 0; }
const sqlite3_io_methods goneMethods = {1,         goneClose, goneRead,     goneWrite,    goneTruncate,
                                        goneSync,  goneSize,  goneLock,     goneLock,     goneReserved,
                                        goneControl, goneSector, goneCharacteristics};

// The super-journal of the playback under way, closed: its removal comes
// next, or nothing of it.
const sqlite3_io_methods* systemSuperMethods = nullptr;
sqlite3_io_methods superMethods;
void superClosed(sqlite3_file* f) {
  if (playback && playback->superFile == f) {
    playback->superFile = nullptr;
    playback->stage = Playback::Stage::SuperClosed;
  }
}
int closeSuper(sqlite3_file* f) {
  superClosed(f);
  return systemSuperMethods->xClose(f);
}
int goneClose(sqlite3_file* f) {
  superClosed(f);
  return SQLITE_OK;
}

int removeFile(sqlite3_vfs*, const char* name, int syncDir) {
  const std::string now = whereNow(name, Step::Remove);
  if (!now.empty() && SuperJournalNeeded(QFile::decodeName(now.c_str()), QFile::decodeName(name)))
    return SQLITE_OK;  // kept, as the engine keeps one still needed
  const char* target = now.empty() ? name : now.c_str();
  const int rc = systemVfs->xDelete(systemVfs, target, syncDir);
  // Removed by another station rolling the same dead commit back: gone,
  // as the removal wants it.
  if (rc == SQLITE_IOERR_DELETE_NOENT && target && superJournalName(target)) return SQLITE_OK;
  return rc;
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
    // A dead commit's super-journal, or a journal it lists, read to know
    // whether the super-journal is still needed.
    if (SuperJournalOpenHook && name && superJournalName(name)) SuperJournalOpenHook(name);
    const bool super = playback && playback->stage == Playback::Stage::JournalClosed && name && name == playback->super;
    const std::string now = whereNow(name, Step::Open);
    const char* target = now.empty() ? name : given(now);
    int rc = systemVfs->xOpen(systemVfs, target, f, flags, outFlags);
    if ((rc & 0xFF) == SQLITE_CANTOPEN && target && !existsOnDisk(target)) {
      f->pMethods = &goneMethods;
      rc = SQLITE_OK;
    } else if (rc == SQLITE_OK && super && f->pMethods) {
      const std::lock_guard lock(methodsMutex);
      if (!systemSuperMethods) {
        systemSuperMethods = f->pMethods;
        superMethods = *systemSuperMethods;
        superMethods.xClose = closeSuper;
      }
      if (f->pMethods == systemSuperMethods) f->pMethods = &superMethods;
    }
    if (super && playback && rc == SQLITE_OK) {
      playback->stage = Playback::Stage::SuperOpen;
      playback->superFile = f;
    }
    return rc;
  }
  whereNow(name, Step::Open);  // any other file opened: a playback under way is over
  if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) && name) {
    // A write makes its journal, under its file's write lock: another
    // state's journal the engine was told absent is kept, not written over.
    sqlite3_file* file = sqlite3_database_file_object(name);
    unsigned char at[4];
    if (existsOnDisk(name) && file && file->pMethods &&
        file->pMethods->xRead(file, at, 4, JournalCounterInFile) == SQLITE_OK) {
      const std::string journal(name);
      SetAsideBeforeWrite(QFile::decodeName(journal.substr(0, journal.size() - qstrlen("-journal")).c_str()),
                          qFromBigEndian<quint32>(at));
    }
  }
  const int rc = systemVfs->xOpen(systemVfs, name, f, flags, outFlags);
  if (rc != SQLITE_OK || !(flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) || !f->pMethods || !name) return rc;
  const std::lock_guard lock(methodsMutex);
  if (flags & SQLITE_OPEN_MAIN_DB) {
    if (!systemMethods) {
      systemMethods = f->pMethods;
      followingMethods = *systemMethods;
      followingMethods.xCheckReservedLock = checkReservedLock;
      followingMethods.xClose = closeFile;
    }
    if (f->pMethods == systemMethods) {
      f->pMethods = &followingMethods;
      openFiles.emplace(name, f);
    }
    return rc;
  }
  if (!systemJournalMethods) {
    systemJournalMethods = f->pMethods;
    journalMethods = *systemJournalMethods;
    journalMethods.xWrite = writeJournal;
    journalMethods.xRead = readJournal;
    journalMethods.xClose = closeJournal;
  }
  if (f->pMethods != systemJournalMethods) return rc;
  f->pMethods = &journalMethods;
  // The engine names a journal with its file's own open file beside the
  // name it gives.
  openJournals.emplace(f, OpenJournal{sqlite3_database_file_object(name), name});
  return rc;
}

}  // namespace

void (*SuperJournalOpenHook)(const char*) = nullptr;

void UseProgramVfs() {
  static const bool done = [] {
    systemVfs = sqlite3_vfs_find(nullptr);
    followingVfs = *systemVfs;
    followingVfs.zName = "balcora";
    followingVfs.xOpen = openFile;
    followingVfs.xAccess = accessFile;
    followingVfs.xDelete = removeFile;
    return sqlite3_vfs_register(&followingVfs, 1) == SQLITE_OK;
  }();
  Q_UNUSED(done);
}

}  // namespace dao
