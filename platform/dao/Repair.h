#pragma once
// Mending a damaged database file: the rows still readable are written into
// a fresh file (read page by page, see Pages.h), which takes the damaged
// one's place while the original is kept beside it; and the damage marks
// that tell every station of a file still to mend.
#include <algorithm>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

namespace dao {

// What a repair did to one table. `kept`: the rows it put back. `lost`: the
// rows it knows were there but could not read (they stay in the kept
// original): cells of its pages that could not be decoded, rows whose bytes
// do not hold what their columns allow (text that is no text, a chain of
// pages that does not match the row's length). `pagesLost`: the pages its
// tree led to that could not be read (outside the file, no table page, or
// another table's page); how many rows they held cannot be told, and rows
// found elsewhere in the file may be theirs. `lostKeys`: where the table's
// key is a column (`key`) and a sound page above a lost one tells them, the
// keys that rows of the lost pages may have had and no row kept has, as
// ranges [first, last] (a last of -1: and every key after the first).
struct RepairedTable {
  QString name;
  qint64 kept = 0;
  qint64 lost = 0;
  qint64 pagesLost = 0;
  QString key;
  QList<std::pair<qint64, qint64>> lostKeys;
};

// Rows read from pages that any of several tables (of the same columns)
// could own, nothing in the file telling which: put in none of them, they
// stay in the kept original only.
struct UnsureRows {
  QStringList tables;
  qint64 rows = 0;
};

// What a repair did to one file. `damaged` is where the damaged original is
// kept (empty when the file was sound and left alone); `unplaced` counts the
// rows read from the file that fit no table (they too stay in the kept
// original only), `unsure` the rows that could be of more than one;
// `tableListLost` tells that the file's list of tables could not be read
// whole, so that its tables were found by the shapes the caller knows (a
// table it does not know is not in the rebuilt file).
struct RepairReport {
  QString damaged;
  QList<RepairedTable> tables;
  qint64 unplaced = 0;
  QList<UnsureRows> unsure;
  bool tableListLost = false;
  bool anythingLost() const {
    return unplaced > 0 || !unsure.isEmpty() || tableListLost ||
           std::any_of(tables.cbegin(), tables.cend(), [](const RepairedTable& t) { return t.lost > 0 || t.pagesLost > 0; });
  }
};

// Repairs a damaged file: when its whole check fails (an index that lost a
// row is damage too), every row that stands on a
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
// `known`: the statements, in the engine's dialect, that make the file's
// tables and indexes as the program knows them (CREATE TABLE, CREATE INDEX).
// Where the file's own list of tables cannot be read (its first page, which
// every commit writes, is lost), its tables are found by these shapes, as
// the leaves of any other lost page are.
//
// A repair cut short leaves the shop its file: the original keeps its name
// until the finished fresh file is renamed over it; where the disk takes no
// second name for a file, the original is renamed first and the next start
// (DamagedFiles) or repair puts the finished fresh file in its place. What
// was left unfinished is thrown away by the next repair.
//
// The caller may hold the file's write lock (WriteHold) for the run, so
// that no station writes meanwhile: the repair keeps it held until the
// rebuilt file stands in the original's place.
RepairReport RepairDatabase(const QString& path, const QStringList& known = {});

// For tests: when set, called with the name of each step a repair reaches
// ("construindo", "pronto", "guardado", "trocado"), so that a test can end
// the program there.
extern void (*RepairStepHook)(const char* step);

// A file found damaged, by any station, is remembered by a mark beside it
// ("<name>.consertar"), so that every station sharing the file hears of it
// again until it is repaired, not only the one that met the damage.
void MarkDamaged(const QString& path);

// What tells this damage of the file from any other: the mark's own words,
// new for each mark (a repair takes the mark away, damage met after it
// makes a new one). Empty when the file carries no mark.
QString DamageMark(const QString& path);

// The files among `paths` that carry the damage mark and are still damaged.
// The mark of a file that is gone, or that passes its check now (a sound
// copy was put back), is removed. A marked file missing beside the finished
// fresh file of a repair cut short (see RepairDatabase) gets it first.
QStringList DamagedFiles(const QStringList& paths);

}  // namespace dao
