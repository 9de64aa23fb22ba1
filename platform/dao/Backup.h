#pragma once
#include <QString>

namespace dao {

// Copies a database file that other stations may be writing, as one
// consistent snapshot (SQLite's online backup), into `destination`. The copy
// is written beside the destination under a temporary name, checked, and
// only then renamed over it, so a failed copy never replaces a good one.
// Throws dao::Error when the source cannot be read or the copy fails.
void BackupDatabase(const QString& source, const QString& destination);

// SQLite's own check of a file: "ok", or what is wrong with it.
QString CheckDatabase(const QString& path);

// Repairs what the engine can of a damaged file: when its check fails, the
// readable rows are written into a fresh file that takes its place, and the
// damaged file is kept beside it as "<name>.danificado". A file that passes
// its check is left alone. Throws dao::Error when the file cannot be read at
// all (missing, not a database).
void RepairDatabase(const QString& path);

}  // namespace dao
