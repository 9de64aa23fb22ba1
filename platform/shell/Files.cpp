/*
 * Tells whether a path names a regular file, and reads a small regular file without ever blocking
 * on it. On Unix the check uses lstat, so a link is reported as a link. The reader opens the path
 * non-blocking and then judges the open descriptor with fstat. On other platforms both functions
 * look at the path through QFileInfo before opening it. Kind supplies the Portuguese noun phrase
 * used by both functions, and Size formats byte counts for the size message. The reader's outcome
 * is returned in SmallFile as content, the missing flag or an error.
 */
#include "Files.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace shell {

namespace {

#ifdef Q_OS_UNIX
// Character and block devices share one phrase. A link can only be reported here through lstat,
// because fstat on an opened descriptor sees the link's target.
QString Kind(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("uma pasta");
  if (S_ISFIFO(mode)) return QStringLiteral("um FIFO (pipe com nome)");
  if (S_ISLNK(mode)) return QStringLiteral("um link simbólico");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("um dispositivo");
  if (S_ISSOCK(mode)) return QStringLiteral("um socket");
  return QStringLiteral("algo que não é um arquivo comum");
}
#endif

// Sizes are in 1024-based units with one decimal and the Brazilian decimal comma.
QString Size(qint64 bytes) { return QLocale(QLocale::Portuguese, QLocale::Brazil).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat); }

}  // namespace

QString NotARegularFile(const QString& path) {
#ifdef Q_OS_UNIX
  struct stat st {};
  // A failed lstat (nothing there, or the path cannot be examined) returns empty, just as a
  // regular file does.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return Kind(st.st_mode);
#else
  const QFileInfo info(path);
  // Checked before isFile, because isFile follows a link to its target.
  if (info.isSymLink()) return QStringLiteral("um link simbólico");
  if (!info.exists() || info.isFile()) return {};
  return info.isDir() ? QStringLiteral("uma pasta") : QStringLiteral("algo que não é um arquivo comum");
#endif
}

SmallFile ReadSmallFile(const QString& path, qint64 maxBytes) {
  SmallFile r;
  // Only sets the error; the caller decides whether content is cleared.
  auto tooBig = [&](qint64 size) {
    r.error = QStringLiteral("tem %1, e um arquivo destes não passa de %2").arg(Size(size), Size(maxBytes));
  };
#ifdef Q_OS_UNIX
  // Opened without blocking and judged by what was opened, not by a look
  // taken before: the name may be replaced in between.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // Only ENOENT counts as missing (this includes a link whose target is gone); any other failure,
  // such as a denied permission, becomes an error.
  if (fd < 0) {
    if (errno == ENOENT) r.missing = true;
    else r.error = QStringLiteral("não pôde ser aberto (%1)").arg(QString::fromLocal8Bit(::strerror(errno)));
    return r;
  }
  // Declared before the chain so the branch that reads can use it. Opened on the descriptor with
  // Qt's default of not closing the handle, so ::close below still owns the descriptor.
  QFile f;
  struct stat st {};
  // Judges the object actually opened; a FIFO opened non-blocking is rejected here without any
  // read.
  if (::fstat(fd, &st) != 0) {
    r.error = QStringLiteral("não pôde ser examinado (%1)").arg(QString::fromLocal8Bit(::strerror(errno)));
  } else if (!S_ISREG(st.st_mode)) {
    r.error = QStringLiteral("não é um arquivo comum: é %1").arg(Kind(st.st_mode));
  } else if (st.st_size > maxBytes) {
    // The size reported is the one fstat saw, before anything is read.
    tooBig(st.st_size);
  } else if (!f.open(fd, QIODevice::ReadOnly)) {
    r.error = QStringLiteral("não pôde ser lido (%1)").arg(f.errorString());
  } else {
    // A file still growing is cut where a settings file would end.
    r.content = f.read(maxBytes + 1);
    // Reading one byte past the limit detects a file that grew after fstat. For example, with
    // maxBytes 4096 and a file now 5000 bytes long, the read returns 4097 bytes, the error reports
    // 4097 and the content is dropped.
    if (r.content.size() > maxBytes) {
      tooBig(r.content.size());
      r.content.clear();
    }
    // Only releases the QFile; the descriptor is closed by ::close after the chain, on every
    // branch.
    f.close();
  }
  ::close(fd);
#else
  // Here the path is judged by a look taken before opening, and it is then opened by name.
  const QFileInfo info(path);
  if (!info.exists()) {
    r.missing = true;
    return r;
  }
  if (!info.isFile()) {
    r.error = QStringLiteral("não é um arquivo comum");
    return r;
  }
  if (info.size() > maxBytes) {
    tooBig(info.size());
    return r;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    r.error = QStringLiteral("não pôde ser lido (%1)").arg(f.errorString());
    return r;
  }
  r.content = f.read(maxBytes + 1);
  if (r.content.size() > maxBytes) {
    tooBig(r.content.size());
    r.content.clear();
  }
#endif
  return r;
}

}  // namespace shell
