#include "Journal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QtEndian>
#include <optional>
#include <utility>

namespace dao {

namespace {

// The engine's rollback journal: a header of one sector (its magic, the
// count of page records, the checksum's start, the file's size in pages
// before the write, the sector size and the page size), then the records,
// each a page number, the page as it was and a checksum; a journal may
// hold several such segments, each starting on a sector boundary.
constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr qint64 kHeaderFields = 28;

quint32 be32(const char* p) { return qFromBigEndian<quint32>(p); }

struct Journal {
  quint32 pageSize = 0;
  std::optional<quint32> firstPageCount;  // the change count of page 1 before the write, when journaled
  bool rollsBack = false;                 // holds a page the engine would copy back
};

// What the engine would read of the journal: segment after segment, each
// record whose checksum holds, stopping where it stops.
std::optional<Journal> ReadJournal(QFile& f) {
  const qint64 size = f.size();
  QByteArray header = f.read(kHeaderFields);
  if (header.size() < kHeaderFields || memcmp(header.constData(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  Journal j;
  const quint32 sector = be32(header.constData() + 20);
  j.pageSize = be32(header.constData() + 24);
  if (sector < 32 || sector > 65536 || j.pageSize < 512 || j.pageSize > 65536 || (j.pageSize & (j.pageSize - 1)))
    return std::nullopt;
  const qint64 record = 8 + qint64(j.pageSize);
  qint64 at = 0;
  while (at + kHeaderFields <= size) {
    if (!f.seek(at)) break;
    header = f.read(kHeaderFields);
    if (header.size() < kHeaderFields || memcmp(header.constData(), kMagic, sizeof kMagic) != 0) break;
    qint64 records = be32(header.constData() + 8);
    const quint32 checksumStart = be32(header.constData() + 12);
    at += sector;
    if (records == 0xffffffffLL) records = (size - at) / record;  // written without syncs: as many as there are
    if (records == 0) break;  // never synced: the engine copies nothing back
    for (qint64 i = 0; i < records && at + record <= size; ++i, at += record) {
      if (!f.seek(at)) return j;
      const QByteArray r = f.read(record);
      if (r.size() < record) return j;
      const quint32 page = be32(r.constData());
      quint32 checksum = checksumStart;
      for (qint64 k = qint64(j.pageSize) - 200; k > 0; k -= 200) checksum += quint8(r[4 + k]);
      if (page == 0 || checksum != be32(r.constData() + 4 + j.pageSize)) return j;
      j.rollsBack = true;
      if (page == 1 && !j.firstPageCount) j.firstPageCount = be32(r.constData() + 4 + 24);
    }
    at = (at + sector - 1) / sector * sector;
  }
  return j;
}

bool Stale(const QString& databaseFile, const QString& journalFile) {
  const QFileInfo db(databaseFile), journal(journalFile);
  if (!journal.isFile() || journal.size() < kHeaderFields || !db.isFile()) return false;
  // A journal written after the file's last change is the file's own (the
  // write that was cut had not reached the file, or wrote it before).
  if (db.metadataChangeTime() < journal.lastModified()) return false;
  QFile j(journalFile), d(databaseFile);
  if (!j.open(QIODevice::ReadOnly) || !d.open(QIODevice::ReadOnly)) return false;
  const std::optional<Journal> read = ReadJournal(j);
  const QByteArray first = d.read(100);
  if (!read || !read->rollsBack || first.size() < 100) return false;
  // The file was made after the journal's last write: put there after the
  // write was cut (a file moved aside and a copy put in its place), it is
  // not the file the journal was written for.
  const QDateTime made = db.birthTime();
  if (made.isValid() && made > journal.lastModified()) return true;
  const quint32 size = qFromBigEndian<quint16>(first.constData() + 16);
  const quint32 pageSize = size == 1 ? 65536 : size;
  if (pageSize != read->pageSize) return true;
  if (!read->firstPageCount) return false;  // nothing tells: the engine's way
  // The write that was cut counts one more at its commit: the file holds
  // the count from before it, or that one.
  const quint32 count = be32(first.constData() + 24);
  return count != *read->firstPageCount && count != *read->firstPageCount + 1;
}

QMutex& setAsideMutex() {
  static QMutex m;
  return m;
}
QList<SetAsideJournal>& setAside() {
  static QList<SetAsideJournal> list;
  return list;
}

}  // namespace

QString SetAsideStaleJournal(const QString& databaseFile) {
  const QString journal = databaseFile + QStringLiteral("-journal");
  if (!QFileInfo::exists(journal) || !Stale(databaseFile, journal)) return {};
  QString kept = journal + QStringLiteral(".antigo");
  for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
    kept = journal + QStringLiteral(".antigo.%1").arg(n);
  if (!QFile::rename(journal, kept)) return {};  // another station set it aside first
  QMutexLocker l(&setAsideMutex());
  setAside().append({databaseFile, kept});
  return kept;
}

QList<SetAsideJournal> TakeSetAsideJournals() {
  QMutexLocker l(&setAsideMutex());
  return std::exchange(setAside(), {});
}

}  // namespace dao
