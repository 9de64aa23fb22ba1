#include "Journal.h"

#include "Database.h"
#include "Hooks.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <optional>
#include <utility>

namespace dao {

namespace {

// The engine's rollback journal: one or more parts, each a header of one
// sector (its magic, the count of page records, the checksum's start, the
// file's size in pages before the write, the sector size and the page size)
// followed by its records, each a page number, the page as it was and a
// checksum; a commit over several files appends the name of its
// super-journal at the end.
constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr qint64 kHeaderFields = 28;
constexpr int kHeaderBytes = 100;       // the file's own header, on its first page
constexpr int kChangeCounterAt = JournalCounterInFile;  // the count of the file's commits, in that header
constexpr char kStampMark[4] = {'B', 'l', 'c', '1'};

quint32 be32(const char* p) { return qFromBigEndian<quint32>(p); }

// What a journal's bytes say.
struct JournalFacts {
  bool records = false;              // a first page record the engine would copy back
  std::optional<quint32> counter;    // the commit count of the file when the write began (its copy of page 1)
  QByteArray superJournal;           // the super-journal it names, empty when none
};

// The super-journal named at the journal's end, as the engine reads it,
// and where that record begins (its name comes behind a page number of its
// own, and is followed by its length, its checksum and the journal's mark).
struct SuperJournalRecord {
  QByteArray name;  // empty when the journal names none
  qint64 start = -1;
};

SuperJournalRecord superJournalRecord(QFile& f) {
  const qint64 size = f.size();
  if (size < 16 || !f.seek(size - 16)) return {};
  const QByteArray tail = f.read(16);
  if (tail.size() < 16 || memcmp(tail.constData() + 8, kMagic, sizeof kMagic) != 0) return {};
  const quint32 length = be32(tail.constData());
  if (length == 0 || length > size - 20 || length > 65536 || !f.seek(size - 16 - length)) return {};
  const QByteArray name = f.read(length);
  if (name.size() != qsizetype(length)) return {};
  quint32 checksum = be32(tail.constData() + 4);
  for (char c : name) checksum -= quint32(qint32(static_cast<signed char>(c)));
  if (checksum != 0) return {};
  return {name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0')), size - 20 - qint64(length)};
}

QByteArray superJournalNamed(QFile& f) { return superJournalRecord(f).name; }

// `counter`: read on to the count (the first page's copy, in a journal
// without this program's stamp); without it, a first record that holds is
// all that is read.
JournalFacts readRecords(QFile& f, bool counter) {
  JournalFacts facts;
  const qint64 size = f.size();
  QByteArray header = f.read(kHeaderFields);
  if (header.size() < kHeaderFields || memcmp(header.constData(), kMagic, sizeof kMagic) != 0) return facts;
  const quint32 sector = be32(header.constData() + 20);
  const quint32 pageSize = be32(header.constData() + 24);
  if (sector < 32 || sector > 65536 || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) return facts;
  const qint64 record = 8 + qint64(pageSize);
  if (const QByteArray stamp = f.read(JournalStampEnd - kHeaderFields);
      stamp.size() == JournalStampEnd - kHeaderFields && memcmp(stamp.constData(), kStampMark, 4) == 0)
    facts.counter = be32(stamp.constData() + 4);
  // Part after part, as the engine plays them back: it stops at the first
  // header or record that does not hold. The judgement needs a first record
  // that holds and the count: it reads no further once it has both (beside
  // a large journal, the engine itself reads every record next).
  for (qint64 at = 0; at + kHeaderFields <= size;) {
    if (at > 0) {
      if (!f.seek(at)) break;
      header = f.read(kHeaderFields);
      if (header.size() < kHeaderFields || memcmp(header.constData(), kMagic, sizeof kMagic) != 0) break;
    }
    qint64 records = be32(header.constData() + 8);
    const quint32 checksumStart = be32(header.constData() + 12);
    qint64 offset = at + sector;
    if (records == 0xffffffffLL) records = (size - offset) / record;  // written without syncs: as many as there are
    if (records == 0) break;  // a part never synced: the engine copies nothing of it back
    for (qint64 n = 0; n < records; ++n, offset += record) {
      if (!f.seek(offset)) return facts;
      const QByteArray r = f.read(record);
      if (r.size() < record) return facts;
      const quint32 page = be32(r.constData());
      quint32 checksum = checksumStart;
      for (qint64 k = qint64(pageSize) - 200; k > 0; k -= 200) checksum += quint8(r[4 + k]);
      if (page == 0 || checksum != be32(r.constData() + 4 + pageSize)) return facts;
      facts.records = true;
      if (page == 1 && !facts.counter) facts.counter = be32(r.constData() + 4 + kChangeCounterAt);
      if (facts.counter || !counter) return facts;
    }
    at = (offset + sector - 1) / sector * sector;
  }
  return facts;
}

// A journal read whole, to its count of commits, and what it said.
struct WholeRead {
  QString path;
  qint64 size = -1;
  QByteArray header;
  JournalFacts facts;
};

QByteArray headerOf(QFile& f) {
  if (!f.seek(0)) return {};
  const QByteArray header = f.read(JournalStampEnd);
  f.seek(0);
  return header;
}

WholeRead readWhole(QFile& f) {
  WholeRead read{f.fileName(), f.size(), headerOf(f), {}};
  read.facts = readRecords(f, true);
  return read;
}

// The read an opening's judgement made of the journal it leaves to the
// engine: the engine's own test for a hot journal, which follows at that
// opening, takes it in place of a read of its own (a journal without this
// program's stamp is read on to its copy of the first page). It serves
// that test alone: the next look at a journal on this thread takes it, and
// the next judgement drops it. A journal changed since (under the same
// name, size and header) is read anew at every later look.
thread_local std::optional<WholeRead> handedOver;

// What the journal says, from the judgement's read when it was of this
// journal.
JournalFacts readJournalAgain(QFile& f) {
  const std::optional<WholeRead> judged = std::exchange(handedOver, std::nullopt);
  if (judged && judged->size >= JournalStampEnd && judged->path == f.fileName() && judged->size == f.size() &&
      judged->header == headerOf(f))
    return judged->facts;
  return readRecords(f, true);
}

// The super-journal a journal needs, where it is found (beside the journal,
// else at the path written: see rollingBack): only a journal the engine
// would copy back needs one (a journal whose header was never written, cut
// before its commit synced it, is passed over by the engine, and so is the
// name at its end). Empty when none. A copy's journals name their
// original's super-journal, and need the copy's.
QString superJournalNeededBy(const QString& journalFile) {
  // Only a regular file is opened: a FIFO under a journal's name would hold
  // the opening until some writer came.
  if (!QFileInfo(journalFile).isFile() || QFileInfo(journalFile).isSymLink()) return {};
  QFile j(journalFile);
  if (!j.open(QIODevice::ReadOnly) || !readRecords(j, false).records) return {};
  const QString written = QFile::decodeName(superJournalNamed(j));
  if (written.isEmpty()) return {};
  const QString beside = QDir(QFileInfo(journalFile).absolutePath()).filePath(QFileInfo(written).fileName());
  return QDir::cleanPath(QFileInfo(beside).isFile() ? beside : written);
}

// A file opened through the engine's own layer, for its locks and its
// header: a handle of our own, once closed, would end every lock this
// program holds on the file (the system's rule for these locks), those of a
// write under way among them. The engine keeps the file open under locks
// another connection of this program holds, and shares them.
class EngineFile {
 public:
  explicit EngineFile(const QString& path) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK || !file_ || !file_->pMethods)
      file_ = nullptr;
  }
  ~EngineFile() {
    if (file_ && locked_) file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
    sqlite3_close_v2(db_);
  }
  EngineFile(const EngineFile&) = delete;
  EngineFile& operator=(const EngineFile&) = delete;

  // The file held as the engine holds it while it rolls a journal back:
  // alone, no station reading or writing it, and none can begin until this
  // goes (one that comes meanwhile waits, and retries). A write lock would
  // not do: the engine takes a write lock held elsewhere for a live writer
  // whose journal is its own, and reads the file as the dead write left it.
  //  - `Live`: a station is writing the file; its journal is that write's own.
  //  - `Taken`: another holds it alone already (a writer committing, or a
  //    station judging or copying back this journal): the engine's opening
  //    that follows waits for it as for any writer, and then finds the
  //    journal decided.
  //  - `Alone`: held; stations only reading it were waited for as the engine
  //    waits for them, up to BusyTimeoutMs (`Taken` when they never let go).
  enum class Hold { Alone, Live, Taken };
  Hold holdAlone() {
    if (!file_) return Hold::Taken;
    locked_ = true;
    const auto since = std::chrono::steady_clock::now();
    for (bool waited = false;; waited = true) {
      if (file_->pMethods->xLock(file_, SQLITE_LOCK_SHARED) != SQLITE_OK) return Hold::Taken;
      int reserved = 0;
      if (file_->pMethods->xCheckReservedLock(file_, &reserved) != SQLITE_OK || reserved) return Hold::Live;
      if (file_->pMethods->xLock(file_, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK) return Hold::Alone;
      file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
      if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(BusyTimeoutMs)) return Hold::Taken;
      if (!waited && LockWaitHook) LockWaitHook();
      std::this_thread::sleep_for(std::chrono::microseconds(500 + QRandomGenerator::global()->bounded(1000)));
    }
  }
  // Whether a station (this one included) holds the write lock.
  bool beingWritten() {
    int reserved = 1;
    return !file_ || file_->pMethods->xCheckReservedLock(file_, &reserved) != SQLITE_OK || reserved != 0;
  }
  // The commit count in the file's header; none when it is not a database's.
  std::optional<quint32> changeCounter() {
    char head[kHeaderBytes] = {};
    if (!file_ || file_->pMethods->xRead(file_, head, kHeaderBytes, 0) != SQLITE_OK ||
        memcmp(head, "SQLite format 3", 16) != 0)
      return std::nullopt;
    return be32(head + kChangeCounterAt);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_file* file_ = nullptr;
  bool locked_ = false;
};

// A journal is the file's own unless its bytes prove it was written against
// another state of the file: the write it cut began when the file had
// counted some commits (the journal's stamp, or its copy of the first page,
// says how many), and that file now holds that count, or one more where the
// write's first page had already reached it. Any other count is another
// file's (an older copy put back, a later one). A journal that says neither
// cannot tell: the engine's way then.
bool Stale(const JournalFacts& facts, quint32 fileCounter) {
  if (!facts.counter) return false;
  return fileCounter != *facts.counter && fileCounter != *facts.counter + 1;
}

QMutex& setAsideMutex() {
  static QMutex m;
  return m;
}
QList<SetAsideJournal>& setAside() {
  static QList<SetAsideJournal> list;
  return list;
}

// What the engine appends to the main file's name: "-mj", six hex digits,
// a 9 and two hex digits.
const QRegularExpression& superJournalSuffix() {
  static const QRegularExpression re(QStringLiteral("^-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
  return re;
}

// The journals a super-journal lists, each name ended by a zero (one still
// being written ends without it); none when it cannot be read.
std::optional<QList<QByteArray>> listedBy(const QString& superJournal) {
  QFile s(superJournal);
  if (!s.open(QIODevice::ReadOnly) || s.size() > 65536) return std::nullopt;
  QList<QByteArray> listed = s.readAll().split('\0');
  listed.removeLast();  // what follows the last zero: empty, or a name cut short
  return listed;
}

// A child journal listed by a super-journal, where this station finds it:
// under the name written (this station wrote it, or reaches the folder
// alike) or beside the super-journal (another station's path to the folder).
QStringList placesOf(const QByteArray& listed, const QString& folder) {
  const QString written = QFile::decodeName(listed);
  QStringList places{written};
  const QString here = QDir(folder).filePath(QFileInfo(written).fileName());
  if (here != written) places << here;
  return places;
}

}  // namespace

void (*JournalJudgementHook)(const QString&) = nullptr;

bool StampJournalHeader(QByteArray& header, quint32 counter) {
  // The engine writes the header with its magic and count of records
  // zeroed, and fills them in once the records are synced.
  static const char zeros[12] = {};
  if (header.size() < JournalStampEnd ||
      (memcmp(header.constData(), kMagic, sizeof kMagic) != 0 && memcmp(header.constData(), zeros, sizeof zeros) != 0))
    return false;
  const quint32 sector = be32(header.constData() + 20), pageSize = be32(header.constData() + 24);
  if (sector < 32 || sector > 65536 || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) return false;
  for (int i = kHeaderFields; i < JournalStampEnd; ++i)
    if (header[i] != '\0') return false;  // not the engine's header as we know it
  memcpy(header.data() + kHeaderFields, kStampMark, sizeof kStampMark);
  qToBigEndian(counter, header.data() + kHeaderFields + 4);
  return true;
}

namespace {

// A journal the engine would copy pages of back into its file, and the
// super-journal it names.
struct Judged {
  WholeRead read;       // its facts only, unless read whole
  QString super;        // the super-journal as named; empty when none
  QString besideSuper;  // one of that name in the journal's folder, when there is one
};

// What the journal's bytes say, when the engine would copy pages of it back;
// none when it would not.
//
// A commit over several files names its super-journal in each file's
// journal by the path its station had to it, and removing it is what makes
// the commit done. The shop's files travel together, the super-journal with
// them (a folder moved, copied, or reached by another station under another
// path), so it is looked for beside the journal too: one there tells that
// the commit was never done, wherever the path written leads now.
std::optional<Judged> rollingBack(const QString& journalFile, bool counter = true) {
  QFile j(journalFile);
  if (!j.open(QIODevice::ReadOnly)) return std::nullopt;
  Judged judged{counter ? readWhole(j) : WholeRead{{}, -1, {}, readRecords(j, false)}, {}, {}};
  if (!judged.read.facts.records) return std::nullopt;
  const QByteArray super = superJournalNamed(j);
  if (super.isEmpty()) return judged;
  judged.super = QFile::decodeName(super);
  const QString beside = QDir(QFileInfo(journalFile).absolutePath()).filePath(QFileInfo(judged.super).fileName());
  if (QFileInfo(beside).isFile()) judged.besideSuper = beside;
  // Gone from both places: the commit was done, and the engine removes
  // the journal and copies nothing.
  if (judged.besideSuper.isEmpty() && !QFileInfo::exists(judged.super)) return std::nullopt;
  return judged;
}

// Turns a journal that names a super-journal into a plain one, by cutting
// the name off its end: the engine then copies its pages back as after a
// crash in a write over one file. The super-journal beside tells that the
// commit was never done, so each file of it is rolled back so at its own
// opening. The engine, following the path written, would miss one that
// travelled with the folder (it takes the commit for done and keeps the
// half write), or find another commit's (a copy's journal naming its
// original's); and it keeps the super-journal for good while a journal it
// passes over still names it.
bool dropSuperJournalName(const QString& journalFile) {
  QFile j(journalFile);
  if (!j.open(QIODevice::ReadWrite)) return false;
  const SuperJournalRecord record = superJournalRecord(j);
  if (record.name.isEmpty() || record.start < 0 || !j.resize(record.start)) return false;
  return j.flush() && ::fsync(j.handle()) == 0;
}

// The super-journal of a commit never done, once no journal of the files
// it lists needs it any more: nothing will look for it.
void removeIfUnnamed(const QString& superJournal, const QString& written) {
  if (!SuperJournalNeeded(superJournal, written)) QFile::remove(superJournal);
}

// Whether the journal at `place` needs the super-journal `self` (see
// superJournalNeededBy). One there that cannot be read may: what it names
// cannot be told.
bool needs(const QString& place, const QString& self) {
  const QFileInfo info(place);
  if (!info.isFile() || info.isSymLink()) return false;
  if (QFile j(place); !j.open(QIODevice::ReadOnly)) return true;
  return superJournalNeededBy(place) == self;
}

}  // namespace

namespace {

// Keeps another state's journal under a name of its own beside the file,
// and notes it for the program to tell.
QString keepAside(const QString& databaseFile, const QString& journal) {
  QString kept = journal + QStringLiteral(".antigo");
  for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
    kept = journal + QStringLiteral(".antigo.%1").arg(n);
  if (!QFile::rename(journal, kept)) return {};
  QMutexLocker l(&setAsideMutex());
  setAside().append({databaseFile, kept});
  return kept;
}

}  // namespace

QString SetAsideBeforeWrite(const QString& databaseFile, quint32 fileCounter) {
  const QString journal = databaseFile + QStringLiteral("-journal");
  if (QFileInfo(journal).size() < kHeaderFields || !JournalOfAnotherState(journal, fileCounter)) return {};
  return keepAside(databaseFile, journal);
}

bool JournalRollsBack(const QString& journalFile) { return rollingBack(journalFile, false).has_value(); }

bool SuperJournalNeeded(const QString& superJournal, const QString& written) {
  if (!QFileInfo::exists(superJournal)) return false;
  const std::optional<QList<QByteArray>> listed = listedBy(superJournal);
  if (!listed) return true;
  const QDir then(QFileInfo(written).absolutePath()), now(QFileInfo(superJournal).absolutePath());
  const QString self = QDir::cleanPath(QFileInfo(superJournal).absoluteFilePath());
  for (const QByteArray& child : *listed) {
    if (!child.endsWith("-journal")) continue;  // never a journal the engine lists
    const QString named = QDir::cleanPath(QFile::decodeName(child));
    const QString here = QDir::cleanPath(now.filePath(then.relativeFilePath(named)));
    if (needs(here, self) || (here != named && needs(named, self))) return true;
  }
  return false;
}

bool JournalPassedOver(const QString& journalFile) {
  if (!QFileInfo(journalFile).isFile() || QFileInfo(journalFile).isSymLink()) return false;
  QFile j(journalFile);
  char first = 0;
  return j.open(QIODevice::ReadOnly) && (j.read(&first, 1) < 1 || first == 0);
}

bool JournalOfAnotherState(const QString& journalFile, quint32 fileCounter) {
  if (!QFileInfo(journalFile).isFile() || QFileInfo(journalFile).isSymLink()) return false;
  QFile j(journalFile);
  if (!j.open(QIODevice::ReadOnly)) return false;
  const JournalFacts facts = readJournalAgain(j);
  return facts.records && Stale(facts, fileCounter);
}

QString SetAsideStaleJournal(const QString& databaseFile) {
  handedOver.reset();
  const QString journal = databaseFile + QStringLiteral("-journal");
  // Only a crash leaves a journal, and with it a super-journal to remove:
  // an opening without one looks at one name, whatever the folder holds.
  if (QFileInfo(journal).size() < kHeaderFields) return {};
  RemoveOrphanSuperJournals(databaseFile);
  // One the engine would pass over (a write cut before its journal's header
  // was written, which the engine leaves until the file's next write) needs
  // no judgement, and the file is not held for it: holding it would wait
  // for every station reading it.
  if (!rollingBack(journal, false)) return {};
  // Judged holding the file alone, as the engine holds it to copy a
  // journal back: no station reads the half write meanwhile, and a journal
  // beside a file being written is that write's own, whatever it holds.
  EngineFile file(databaseFile);
  if (file.holdAlone() != EngineFile::Hold::Alone) return {};
  if (JournalJudgementHook) JournalJudgementHook(databaseFile);
  const std::optional<Judged> judged = rollingBack(journal);
  if (!judged) return {};
  const std::optional<quint32> counter = file.changeCounter();
  if (counter && Stale(judged->read.facts, *counter)) return keepAside(databaseFile, journal);
  if (!judged->besideSuper.isEmpty() && dropSuperJournalName(journal)) {
    removeIfUnnamed(judged->besideSuper, judged->super);
    return {};
  }
  handedOver = judged->read;
  return {};
}

QList<SetAsideJournal> TakeSetAsideJournals() {
  QMutexLocker l(&setAsideMutex());
  return std::exchange(setAside(), {});
}

QStringList RemoveOrphanSuperJournals(const QString& databaseFile) {
  const QFileInfo main(databaseFile);
  const QString folder = main.absolutePath();
  QStringList removed;
  const QFileInfoList supers = QDir(folder).entryInfoList({main.fileName() + QStringLiteral("-mj*")},
                                                          QDir::Files | QDir::Hidden | QDir::System);
  if (supers.isEmpty()) return removed;
  QStringList namedSupers;  // the super-journals the journals name, read once for every one
  bool journalsRead = false;
  for (const QFileInfo& super : supers) {
    if (!super.fileName().startsWith(main.fileName()) ||
        !superJournalSuffix().match(super.fileName().mid(main.fileName().size())).hasMatch())
      continue;
    const std::optional<QList<QByteArray>> read = listedBy(super.filePath());
    if (!read) continue;
    const QList<QByteArray>& listed = *read;
    // A commit owns its super-journal only while it holds the write lock
    // of every file it lists (taken before the super-journal is made, let
    // go after it is removed): one of them free tells that the commit is
    // over. One whose list was never written is told by this file, which
    // every commit of this program lists.
    bool free = false, reached = false;
    for (const QByteArray& child : std::as_const(listed)) {
      if (free || !child.endsWith("-journal")) continue;
      for (const QString& place : placesOf(child, folder)) {
        const QString db = place.chopped(int(qstrlen("-journal")));
        if (!QFileInfo(db).isFile()) continue;
        reached = true;
        EngineFile f(db);
        free = !f.beingWritten();
        break;
      }
    }
    if (!reached && listed.isEmpty()) {
      EngineFile f(databaseFile);
      free = !f.beingWritten();
    }
    if (!free) continue;
    // A journal that names it needs it to be copied back (the engine
    // removes it then); one that does not was cut before it could, and so
    // was one the engine passes over. The name ends the journal: its end
    // and its first record are all that is read.
    if (!journalsRead) {
      journalsRead = true;
      QStringList folders{folder};
      for (const QByteArray& child : std::as_const(listed))
        for (const QString& place : placesOf(child, folder))
          if (!folders.contains(QFileInfo(place).absolutePath())) folders << QFileInfo(place).absolutePath();
      for (const QString& f : std::as_const(folders))
        for (const QFileInfo& j : QDir(f).entryInfoList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden))
          namedSupers << superJournalNeededBy(j.filePath());
    }
    const bool named = namedSupers.contains(QDir::cleanPath(super.absoluteFilePath()));
    if (!named && QFile::remove(super.filePath())) removed << super.filePath();
  }
  return removed;
}

}  // namespace dao
