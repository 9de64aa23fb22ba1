#pragma once
#include <QString>

namespace dao {

// Turns a path written with "\" separators (as stored by stations on other
// systems, or built by old habits) into this platform's form.
QString NativePath(const QString& path);

// Finds an existing file or folder whose name matches `path` without regard
// to case, component by component ("MDBAux.mdb" finds "MDBAUX.MDB").
// Returns the path as it is on disk, or an empty string when nothing matches.
QString ResolvePath(const QString& path);

}  // namespace dao
