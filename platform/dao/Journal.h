#pragma once
#include <QList>
#include <QByteArray>
#include <QString>

namespace dao {

// A rollback journal ("<file>-journal") that a station killed in the middle
// of a write leaves beside a file holds the pages that write changed, as
// they were before it; the engine copies them back into the file at its
// next opening, which is what keeps the file whole after a crash, wherever
// the folder was copied or moved since. When the file was put back from a
// copy of another moment (a backup unzipped, a daily copy restored), that
// journal is not the file's own: copied back, its pages would mix a later
// state of the shop into the copy. Its bytes tell: it holds the count of
// commits the file had when the cut write began (stamped by this program,
// see StampJournalHeader, or in its copy of the file's first page), and the file
// that write was made on holds that count or the next one (every copy the
// program makes counts from a number of its own, so copies of different
// moments never share it). A journal proved another file's is renamed "<file>-journal.antigo"
// (".antigo.2", ... when one is kept already) before the engine opens the
// file, and noted for the program to tell. Any other journal is left to the
// engine: one that cannot tell (another program's, without a copy of the
// first page) is taken for the file's own. Nothing is judged while a station
// writes the file (its journal is then that write's own), nor a journal the
// engine would not copy back (the engine removes it). The file is held
// alone while its journal is judged, as the engine holds it to copy a
// journal back: a station that comes meanwhile waits, and never reads the
// half write.
// A journal of a commit over several files whose super-journal lies beside
// it (the commit was never done) is made a plain one, so the engine copies
// it back wherever the folder went since (see dropSuperJournalName).
// Called on every opening of a file; only one beside which a journal lies
// reads anything more (and removes the file's orphan super-journals).
// Returns the name the journal was kept under, or an empty text.
QString SetAsideStaleJournal(const QString& databaseFile);

// Where a write's journal keeps the count of commits its file had when the
// write began: in its header's unused bytes after the engine's fields, behind
// a mark of this program (the engine reads none of them). The database layer
// writes it as the engine writes the header; a journal without it (written
// by another program) is judged by its copy of the file's first page.
inline constexpr int JournalCounterInFile = 24;  // where the file's header keeps that count
inline constexpr int JournalStampEnd = 36;       // the stamp ends there in the journal's header
// Stamps a journal header about to be written; false when it is no header.
bool StampJournalHeader(QByteArray& header, quint32 counter);

// Whether the engine passes the journal over: its header was never written
// (a write cut before it synced its journal, which had then changed nothing
// in the file). The engine tells so by its first byte.
bool JournalPassedOver(const QString& journalFile);

// Whether a journal was proved written against another state of its file
// than the one that now counts `fileCounter` commits (see above): the
// engine must not copy it back. False when it cannot tell, or when the
// engine would copy nothing of it back anyway.
bool JournalOfAnotherState(const QString& journalFile, quint32 fileCounter);

// Called by a write about to make its journal, holding its file's write
// lock (no station judges or plays a journal back meanwhile): another
// state's journal left there (the engine was told it absent, see the
// database layer) is kept as SetAsideStaleJournal keeps it, not written
// over. Returns the name it was kept under, or an empty text.
QString SetAsideBeforeWrite(const QString& databaseFile, quint32 fileCounter);

// A journal set aside, and the file it was found beside.
struct SetAsideJournal {
  QString database;
  QString kept;
};

// Whether the engine would copy pages of this journal back into its file:
// it begins with a page record that holds, and the super-journal it names,
// if any, is there, at the path named or beside the journal (a commit over
// several files whose super-journal is gone was done).
bool JournalRollsBack(const QString& journalFile);

// A commit over several files (ATTACH) writes a super-journal beside its
// main file ("<name>-mj" and nine hex digits) listing the journals of the
// files it writes, and removes it at its end; a program ended at the wrong
// moment leaves it behind, and the engine never removes one that no journal
// names. Removes those beside `databaseFile` whose commit is surely over
// (one of the files listed is not being written) and that no journal in
// their folders needs (names, and would be copied back by the engine).
// Returns the files removed.
QStringList RemoveOrphanSuperJournals(const QString& databaseFile);

// Whether the super-journal of a commit over several files, found at
// `superJournal` and written at `written` (where its station made it: the
// folder may have travelled since, or be reached by this station under
// another path), is still needed: a journal it lists would still be copied
// back with it (it names it, and finds it there: beside the journal, or at
// the path named; see JournalRollsBack). Each journal it lists is looked
// for where the super-journal stands now, as it stood beside it then, and
// at the path written: that path may lead, for this station, to a file of
// its own, and either may be the commit's. One there that cannot be read
// keeps it: a super-journal left costs a file, one removed while a journal
// still needs it leaves that file's half of the commit in it for good.
// False when it is gone.
bool SuperJournalNeeded(const QString& superJournal, const QString& written);

// The journals set aside since the last call (by any thread), oldest first.
QList<SetAsideJournal> TakeSetAsideJournals();

}  // namespace dao
