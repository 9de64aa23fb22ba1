#pragma once
#include <QList>
#include <QString>

namespace dao {

// A rollback journal ("<file>-journal") that a station killed in the middle
// of a write leaves beside a file holds the pages that write changed, as
// they were before it; the engine copies them back into the file at its
// next opening, which is what keeps the file whole after a crash. When the
// file was put back from a copy since (a backup unzipped, a daily copy
// restored), that journal is not the file's own: copied back, its pages
// would mix a later state of the shop into the copy (rows the copy never
// had, lines without their sale). Such a journal is known when the file
// was made after the journal's last write (the file moved aside and a copy
// put in its place): it is renamed "<file>-journal.antigo" (".antigo.2",
// ... when one is kept already) before the engine opens the file, and
// noted for the program to tell. Any other journal is left to the engine,
// which rolls it back: a file system that does not tell when a file was
// made, or a copy written over the file itself, cannot be told apart from
// a crash's own journal. A journal that would copy nothing back is the
// engine's to remove.
// Called on every opening of a file; returns the name the journal was kept
// under, or an empty text.
QString SetAsideStaleJournal(const QString& databaseFile);

// A journal set aside, and the file it was found beside.
struct SetAsideJournal {
  QString database;
  QString kept;
};

// The journals set aside since the last call (by any thread), oldest first.
QList<SetAsideJournal> TakeSetAsideJournals();

}  // namespace dao
