#pragma once
// For tests of several stations: the moments a station would otherwise
// leave to time (while another one holds its file, until it looks again at
// it), told to the test or brought on by it. Kept out of Database.h, which
// most of the program takes in.
#include <QString>

namespace dao {

// When set, called each time this program begins to wait for a lock that
// another station (or another connection) holds, on the thread that waits,
// before its first pause: a test knows by it that the station is waiting,
// neither done nor refused.
extern void (*LockWaitHook)();

// When set, called while the opening of a file judges the journal a
// crash left beside it (see SetAsideStaleJournal), holding the file as
// the judgement holds it: a test brings another station in at that moment.
extern void (*JournalJudgementHook)(const QString& databaseFile);

// When set, called as the engine, having rolled back the journal of one
// file of a commit over several that a crash cut, is about to open that
// commit's super-journal (named `superJournal` in the journal) to see
// whether another file's journal still needs it: a test brings another
// station in at that moment.
extern void (*SuperJournalOpenHook)(const char* superJournal);

// Makes the next look of every open connection for a replaced file (see
// ReplacedFileLookMs) due now, as if that time had passed since each one's
// last look; the looks after it come at their usual pace.
void LookForReplacedFilesNow();

}  // namespace dao
