/*
 * Turns a path written with backslashes into this platform's form and, when it does not exist as
 * written, finds it on disk one component at a time, matching each missing name without case.
 */
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace dao {

QString NativePath(const QString& path) {
#ifdef Q_OS_WIN
  return path;
#else
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
#endif
}

QString ResolvePath(const QString& path) {
  const QString p = NativePath(path);
  if (p.isEmpty()) return {};
  // A path that exists as written comes back unchanged, without listing any folder.
  if (QFileInfo::exists(p)) return p;

  // Walk down from the root, matching each missing component without case.
  const bool absolute = p.startsWith(QLatin1Char('/'));
  const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // A relative path starts from ".", so each joined component reads "./part"; that prefix is
  // stripped at the end.
  QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
  for (const QString& part : parts) {
    const QString direct = QDir(current).filePath(part);
    if (QFileInfo::exists(direct)) {
      current = direct;
      continue;
    }
    const QStringList entries =
        QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString found;
    for (const QString& e : entries) {
      if (e.compare(part, Qt::CaseInsensitive) == 0) {
        found = e;
        break;
      }
    }
    // Any component that matches no entry ends the search with an empty string.
    if (found.isEmpty()) return {};
    current = QDir(current).filePath(found);
  }
  if (!absolute && current.startsWith(QLatin1String("./"))) current = current.mid(2);
  return current;
}

}  // namespace dao
