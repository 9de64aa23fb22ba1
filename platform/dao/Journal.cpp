#include "Journal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QtEndian>
#include <cstring>
#include <utility>

namespace dao {

namespace {

// The engine's rollback journal: a header of one sector (its magic, the
// count of page records, the checksum's start, the file's size in pages
// before the write, the sector size and the page size), then the records,
// each a page number, the page as it was and a checksum.
constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr qint64 kHeaderFields = 28;

quint32 be32(const char* p) { return qFromBigEndian<quint32>(p); }

// Whether the engine would copy a page of the journal back into the file:
// the journal's first record is whole (its checksum holds) in a part of it
// that was synced (the engine copies nothing of a part that was not).
bool RollsBack(QFile& f) {
  const qint64 size = f.size();
  QByteArray header = f.read(kHeaderFields);
  if (header.size() < kHeaderFields || memcmp(header.constData(), kMagic, sizeof kMagic) != 0) return false;
  const quint32 sector = be32(header.constData() + 20);
  const quint32 pageSize = be32(header.constData() + 24);
  if (sector < 32 || sector > 65536 || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) return false;
  const qint64 record = 8 + qint64(pageSize);
  qint64 records = be32(header.constData() + 8);
  const quint32 checksumStart = be32(header.constData() + 12);
  if (records == 0xffffffffLL) records = (size - sector) / record;  // written without syncs: as many as there are
  if (records == 0 || !f.seek(sector)) return false;  // never synced: the engine copies nothing back
  const QByteArray r = f.read(record);
  if (r.size() < record || be32(r.constData()) == 0) return false;
  quint32 checksum = checksumStart;
  for (qint64 k = qint64(pageSize) - 200; k > 0; k -= 200) checksum += quint8(r[4 + k]);
  return checksum == be32(r.constData() + 4 + pageSize);
}

// A journal is the file's own when the file was there before the journal's
// last write: the write that was cut began in that file.
bool Stale(const QString& databaseFile, const QString& journalFile) {
  const QFileInfo db(databaseFile), journal(journalFile);
  if (!journal.isFile() || journal.size() < kHeaderFields || !db.isFile()) return false;
  const QDateTime made = db.birthTime();  // not known on every file system: the engine's way then
  if (!made.isValid() || made <= journal.lastModified()) return false;
  QFile j(journalFile);
  return j.open(QIODevice::ReadOnly) && RollsBack(j);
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
