#pragma once
// For tests of several stations: what a station does meanwhile another one
// holds its file, or until it looks again at it, told or steered by the
// test instead of left to time. Apart from Database.h so that a test (or a
// station program of one) takes them in without rebuilding its callers.
namespace dao {

// When set, called each time this program begins to wait for a lock that
// another station (or another connection) holds, on the thread that waits,
// before its first pause: a test knows by it that the station is waiting,
// neither done nor refused.
extern void (*LockWaitHook)();

// Makes the next look of every open connection for a replaced file (see
// ReplacedFileLookMs) due now, as if that time had passed since each one's
// last look; the looks after it come at their usual pace.
void LookForReplacedFilesNow();

}  // namespace dao
