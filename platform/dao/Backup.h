#pragma once
#include <algorithm>
#include <vector>

#include <QList>
#include <QStringList>
#include <QString>

#include "Database.h"
#include "Error.h"

namespace dao {

// One file to copy and where its copy goes.
struct CopyOrder {
  QString source;
  QString destination;
};

// A copy that could not be made: which source file, and why. Its error
// number tells a damaged source (err::UnrecognizedFormat) from a full disk
// (err::DiskFull) and from anything else (err::CannotOpen, err::Locked).
struct CopyFailure {
  QString source;
  Error error;
};

// Copies database files that other stations may be writing as they all
// stood at one moment: a transaction that writes several of them (a sale
// writes its number in one file and its lines in another) is in every copy
// or in none. Each file is opened on its own and read-locked until all of
// them are held together; only then are the copies taken (SQLite's online
// backup), so no commit can fall between two files. Each copy is written
// under a temporary name ("<destination>.copiando") readable by its owner
// only, checked, and only then renamed over the destination, so a failed
// copy never replaces a good one. Files that fail are returned, the others
// are copied all the same.
QList<CopyFailure> BackupDatabases(const QList<CopyOrder>& orders);

// One file, as above; throws the failure as dao::Error.
void BackupDatabase(const QString& source, const QString& destination);

// SQLite's own check of a file: "ok", or what is wrong with it.
QString CheckDatabase(const QString& path);

// The write locks of a set of database files, held together: while held, no
// other station can commit to any of them (they can still read). Taken all
// or none: a station that commits to two files may hold one while it waits
// for another, so a failed try lets go of everything and tries again, up to
// `waitMs`. Files that are missing, or that no longer read as databases (no
// station can write those), are passed over. Released when it goes.
class WriteHold {
 public:
  WriteHold() = default;
  WriteHold(WriteHold&&) = default;
  WriteHold& operator=(WriteHold&&) = default;
  ~WriteHold();
  // Throws dao::Error err::Locked, naming the file another station holds,
  // when the locks could not all be had in time.
  static WriteHold Take(const QStringList& files, int waitMs);
  void Release();

 private:
  std::vector<Database> held_;
};

// The super-journals left beside each of the given files that no commit
// needs any more (see RemoveOrphanSuperJournals, which every opening of a
// file also runs). Returns the files removed.
QStringList RemoveStaleSuperJournals(const QStringList& databaseFiles);

}  // namespace dao
