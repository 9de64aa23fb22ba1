/*
 * Carries out desktop-side operations: copying files by wildcard, starting a program detached,
 * opening a document or address, creating an owner-only folder, and naming the fixed folders.
 * Paths from callers go through onDisk, so a name that differs only in case finds the existing
 * entry. Messages pass paths through shown. Every failure comes back as a Result holding
 * Portuguese text. The fixed folders read one process-wide override root. ScopedFixedFolders sets
 * that root and restores the old one, so nested scopes must end in reverse order.
 */
#include "Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "platform/dao/Paths.h"

namespace shell {

namespace {

// Used only to format paths inside messages.
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The path as it is on disk when a name differing only in case exists,
// else the path as given (in this platform's form).
QString onDisk(const QString& path) {
  // An empty result from ResolvePath falls back to the native form, so a path that does not exist
  // yet, such as a destination to create, is still usable.
  const QString native = dao::NativePath(path);
  const QString found = dao::ResolvePath(native);
  return found.isEmpty() ? native : found;
}

// Copies one file, replacing `target`. Returns an empty text or the reason.
QString copyOne(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return in.errorString();
  // Writes to a temporary file; the target is replaced only at commit.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return out.errorString();
  QByteArray chunk;
  // Reads 1 MiB chunks. An empty read ends the loop both at end of file and on a read error, which
  // is why the error is checked after the loop.
  while (!(chunk = in.read(1 << 20)).isEmpty()) {
    // A short write also counts as a failure. cancelWriting makes sure the temporary file is
    // thrown away.
    if (out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      return out.errorString();
    }
  }
  if (in.error() != QFile::NoError) {
    out.cancelWriting();
    return in.errorString();
  }
  if (!out.commit()) return out.errorString();
  // A copy keeps the original's modification time, as copies made by hand do.
  QFile done(target);
  // Reopened after commit because commit replaced the file. If setting the time fails, the copy
  // still counts as done.
  if (done.open(QIODevice::ReadWrite)) done.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
  return {};
}

// Function-local static shared by the whole process; empty means no override.
QString& fixedRootOverride() {
  static QString root;
  return root;
}

}  // namespace

bool CreatePrivateFolder(const QString& path) {
  // mkpath also succeeds for an existing folder, so an existing folder is narrowed to owner-only
  // too. setPermissions replaces every permission bit.
  if (!QDir().mkpath(path)) return false;
#ifdef Q_OS_UNIX
  return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#else
  return true;  // access is the folder's ACL, inherited from where it lies
#endif
}

Result CopyFiles(const QString& pattern, const QString& destinationFolder) {
  const QFileInfo patternInfo(dao::NativePath(pattern));
  const QString sourceDir = onDisk(patternInfo.path());
  const QString namePattern = patternInfo.fileName();
  // A pattern ending in a separator, such as "/loja/", has no file name part.
  if (namePattern.isEmpty()) return Result::Failure(QStringLiteral("Nenhum arquivo indicado em %1.").arg(shown(pattern)));
  if (!QFileInfo(sourceDir).isDir())
    return Result::Failure(QStringLiteral("A pasta %1 não foi encontrada.").arg(shown(patternInfo.path())));

  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(namePattern),
                                 QRegularExpression::CaseInsensitiveOption);
  QStringList sources;
  const QDir from(sourceDir);
  // Only files are listed, so a folder named "Pasta.MDB" is skipped; dot files are included.
  // Sorting by name makes both the copy order and the order of the failure list stable.
  for (const QString& name : from.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    if (match.match(name).hasMatch()) sources << name;
  if (sources.isEmpty())
    return Result::Failure(QStringLiteral("Nenhum arquivo corresponde a %1.").arg(shown(pattern)));

  const QString destination = onDisk(destinationFolder);
  if (!QDir().mkpath(destination))
    return Result::Failure(QStringLiteral("Não foi possível criar a pasta %1.").arg(shown(destination)));
  const QDir to(destination);
  // On this file system "BD.MDB" and "bd.mdb" are two files; the copy
  // replaces the one already there, whatever the case of its name.
  const QStringList existing = to.entryList(QDir::Files | QDir::Hidden | QDir::System);

  QStringList failures;
  for (const QString& name : sources) {
    QString targetName = name;
    // If several existing names differ only in case, the last one in the listing is used.
    for (const QString& e : existing)
      if (e.compare(name, Qt::CaseInsensitive) == 0) targetName = e;
    const QString source = from.filePath(name);
    const QString target = to.filePath(targetName);
    // Skips a file that would be copied onto itself, for example when the destination is the
    // source folder. A target that does not exist yet has an empty canonical path, so it never
    // matches.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) continue;  // itself
    const QString why = copyOne(source, target);
    // Copying goes on after a failure, so a failure result can still leave the other files copied.
    if (!why.isEmpty()) failures << QStringLiteral("%1 (%2)").arg(name, why);
  }
  if (!failures.isEmpty())
    return Result::Failure(QStringLiteral("Falha na cópia para %1: %2.").arg(shown(destination), failures.join(QStringLiteral("; "))));
  return Result::Success();
}

Result StartProgram(const QString& path, const QStringList& arguments) {
  QString program = onDisk(path);
#ifndef Q_OS_WIN
  // Programs named for Windows ("SETUP.EXE") are built here without the
  // suffix: the same name without it is the same program.
  if (!QFileInfo::exists(program) && program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
    // chopped(4) removes the four-character ".exe", so "SETUP.EXE" becomes "SETUP", which is then
    // looked up on disk by case. Only a file is accepted.
    const QString semSufixo = onDisk(program.chopped(4));
    if (QFileInfo(semSufixo).isFile()) program = semSufixo;
  }
#endif
  const QFileInfo info(program);
  if (!info.exists()) return Result::Failure(QStringLiteral("O programa %1 não foi encontrado.").arg(shown(path)));
  // The working folder is the program's own folder.
  if (!QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath()))
    return Result::Failure(QStringLiteral("Não foi possível iniciar o programa %1.").arg(shown(path)));
  return Result::Success();
}

Result OpenDocument(const QString& pathOrUrl) {
  const QString text = pathOrUrl.trimmed();
  if (text.isEmpty()) return Result::Failure(QStringLiteral("Nenhum documento ou endereço indicado."));
  QUrl url;
  // A scheme of two letters or more ("http:", "mailto:"); one letter is a drive.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  if (scheme.match(text).hasMatch()) {
    url = QUrl(text, QUrl::TolerantMode);
  } else if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
    url = QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode);
  } else {
    const QString file = onDisk(text);
    if (!QFileInfo::exists(file)) return Result::Failure(QStringLiteral("O arquivo %1 não foi encontrado.").arg(shown(text)));
    // Made absolute, so a relative path is resolved against the current folder.
    url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
  }
  if (!url.isValid()) return Result::Failure(QStringLiteral("O endereço %1 não é válido.").arg(text));
  // Fails when no handler or desktop program takes the URL.
  if (!QDesktopServices::openUrl(url))
    return Result::Failure(QStringLiteral("Não foi possível abrir %1: não há programa disponível para ele.").arg(text));
  return Result::Success();
}

QString FixedFolder(Folder folder) {
  // Read on every call, so an override active at call time applies.
  const QString& root = fixedRootOverride();
  switch (folder) {
    case Folder::DailyCopies:
      // AppDataLocation depends on the application's organization and application names, which
      // FixedFolderOf relies on.
      return (root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : root) +
             QStringLiteral("/BackSys");
    case Folder::Setup:
      return (root.isEmpty() ? QCoreApplication::applicationDirPath() : root) + QStringLiteral("/SETUP");
  }
  // Reached only for a value outside the enumerators.
  return {};
}

QString FixedFolderOf(Folder folder, const QString& organization, const QString& application) {
  // The names are switched only when they differ, and they are restored before returning. While
  // they are switched, they apply to the whole process. An active override root takes precedence
  // over the names.
  const QString organizacao = QCoreApplication::organizationName(), aplicacao = QCoreApplication::applicationName();
  if (organizacao == organization && aplicacao == application) return FixedFolder(folder);
  QCoreApplication::setOrganizationName(organization);
  QCoreApplication::setApplicationName(application);
  const QString pasta = FixedFolder(folder);
  QCoreApplication::setOrganizationName(organizacao);
  QCoreApplication::setApplicationName(aplicacao);
  return pasta;
}

// previous_ keeps the prior override, empty or not. The new root is made absolute at construction,
// so a relative root resolves against the current folder at that moment.
ScopedFixedFolders::ScopedFixedFolders(const QString& root) : previous_(fixedRootOverride()) {
  fixedRootOverride() = QDir::cleanPath(QDir(root).absolutePath());
}

ScopedFixedFolders::~ScopedFixedFolders() { fixedRootOverride() = previous_; }

}  // namespace shell
