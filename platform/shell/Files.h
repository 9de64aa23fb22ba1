#pragma once
#include <QByteArray>
#include <QString>

// Files that the program reads or locks by a fixed name in a folder others
// can write to (the settings file, the lock files). Whatever lies under such
// a name is taken only when it is a regular file: a FIFO blocks whoever opens
// it until someone opens its other end, a device such as /dev/zero never
// ends, and a folder can never be taken or removed as a file.
namespace shell {

// What lies at `path` when it is something other than a regular file, as
// the messages name it ("uma pasta", "um FIFO (pipe com nome)", "um link
// simbólico", ...); empty when it is a regular file or nothing is there. A
// link is named as a link, not followed: a lock is never taken through one.
QString NotARegularFile(const QString& path);

// The whole content of a regular file of at most `maxBytes`, reached
// through links. Never blocks on a FIFO and never reads a device: such a
// path, a folder or a larger file gives `error` (a Portuguese sentence
// saying why, without the path) and no content. A missing file gives
// `missing` and no error.
struct SmallFile {
  QByteArray content;
  bool missing = false;
  QString error;
};
SmallFile ReadSmallFile(const QString& path, qint64 maxBytes);

}  // namespace shell
