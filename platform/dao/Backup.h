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

// What a repair did to one table: the rows it put back and the rows it
// knows were there but could not read (they stay in the kept original):
// the cells of its pages that could not be decoded, and the keys that the
// page above a page that could not be read gives it and no row kept has
// (up to the table's counter). For a table whose rows got their keys one
// after the other, as the shop's do, that is the count of the rows lost;
// where rows had been deleted it is at most that.
struct RepairedTable {
  QString name;
  qint64 kept = 0;
  qint64 lost = 0;
};

// What a repair did to one file. `damaged` is where the damaged original is
// kept (empty when the file was sound and left alone); `unplaced` counts the
// rows read from the file whose table could not be told (they too stay in
// the kept original only).
struct RepairReport {
  QString damaged;
  QList<RepairedTable> tables;
  qint64 unplaced = 0;
  bool anythingLost() const {
    return unplaced > 0 || std::any_of(tables.cbegin(), tables.cend(), [](const RepairedTable& t) { return t.lost > 0; });
  }
};

// Repairs a damaged file: when its check fails, every row that stands on a
// page that can still be read (found by reading the file page by page, so
// that a lost page costs its own rows only) is written into a fresh file,
// with the schema and the indexes built anew, and the fresh file takes the
// damaged one's place. The damaged original is kept beside it, never
// replaced: the first repair keeps it as "<name>.danificado", the next ones
// as "<name>.danificado.2", ".3" ... A file that passes its check is left
// alone (the report's `damaged` is empty). Either way its damage mark
// (below) goes. Throws dao::Error when the file cannot be read at all
// (missing, not a database, no schema left).
//
// A repair cut short leaves the shop its file: the original keeps its name
// until the finished fresh file is renamed over it; where the disk takes no
// second name for a file, the original is renamed first and the next start
// (DamagedFiles) or repair puts the finished fresh file in its place. What
// was left unfinished is thrown away by the next repair.
RepairReport RepairDatabase(const QString& path);

// For tests: when set, called with the name of each step a repair reaches
// ("construindo", "pronto", "guardado", "trocado"), so that a test can end
// the program there.
extern void (*RepairStepHook)(const char* step);

// A file found damaged, by any station, is remembered by a mark beside it
// ("<name>.consertar"), so that every station sharing the file hears of it
// again until it is repaired, not only the one that met the damage.
void MarkDamaged(const QString& path);

// The files among `paths` that carry the damage mark and are still damaged.
// The mark of a file that is gone, or that passes its check now (a sound
// copy was put back), is removed. A marked file missing beside the finished
// fresh file of a repair cut short (see RepairDatabase) gets it first.
QStringList DamagedFiles(const QStringList& paths);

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

// A commit over several files (ATTACH) writes a super-journal beside its
// main file ("<name>-mj" and nine hex digits) and removes it at its end; a
// program ended at the wrong moment leaves it behind, and the engine never
// removes one that no journal names. Removes such leftovers of the given
// database files, and of no other file: only while this station holds the
// write lock of every one of those files (so no commit that might own one is
// under way), and only those that no journal in their folders names. Does
// nothing when another station is writing. Returns the files removed.
QStringList RemoveStaleSuperJournals(const QStringList& databaseFiles);

}  // namespace dao
