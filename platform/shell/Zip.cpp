/*
 * Builds a zip archive of the given files with libzip and replaces the target only with a finished
 * archive. First every input is validated: each must resolve to a file, no two entry names may
 * collide ignoring case, and the target's folder must exist. A temporary archive beside the target
 * is then opened exclusively, each file is added under its file name in UTF-8, and zip_close
 * writes it out. std::filesystem::rename then moves it onto the target. Each failure after the
 * temporary is opened discards the archive and removes the temporary file.
 */
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <filesystem>
#include <system_error>

#include "Shell.h"
#include "platform/dao/Paths.h"

namespace shell {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString zipErrorText(zip_error_t* error) { return QString::fromLocal8Bit(zip_error_strerror(error)); }

// Gives std::filesystem the same bytes QFile::encodeName passes to libzip, or the wide string on
// Windows.
std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace

Result ZipFiles(const QStringList& files, const QString& archivePath) {
  if (files.isEmpty()) return Result::Failure(QStringLiteral("Nenhum arquivo para compactar."));
  const QString target = QFileInfo(dao::NativePath(archivePath)).absoluteFilePath();
  auto failure = [&](const QString& why) {
    return Result::Failure(QStringLiteral("Não foi possível criar o arquivo compactado %1: %2").arg(shown(target), why));
  };

  // Every file must be there, and no two may share an entry name, before
  // anything is written.
  QStringList sources;
  QSet<QString> names;
  for (const QString& f : files) {
    // An empty result from ResolvePath counts as not found. The message shows the path as given.
    const QString resolved = dao::ResolvePath(f);
    const QFileInfo info(resolved);
    if (resolved.isEmpty() || !info.isFile())
      return failure(QStringLiteral("o arquivo %1 não foi encontrado.").arg(shown(dao::NativePath(f))));
    // Keys are lowercased, so "a/MDBF.MDB" and "b/mdbf.mdb" collide, because both become the entry
    // "MDBF.MDB".
    if (names.contains(info.fileName().toLower()))
      return failure(QStringLiteral("há mais de um arquivo com o nome %1.").arg(info.fileName()));
    names.insert(info.fileName().toLower());
    // Stored as an absolute path, so later steps do not depend on the current folder.
    sources << info.absoluteFilePath();
  }
  if (!QFileInfo(QFileInfo(target).path()).isDir())
    return failure(QStringLiteral("a pasta %1 não existe.").arg(shown(QFileInfo(target).path())));

  // libzip builds the archive at zip_close; it goes under a temporary name
  // of ours and takes the target's name only once it is whole.
  const QString temporary =
      target + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
  // The name is the target plus twelve hex digits of a fresh UUID and ".tmp", for example
  // "BackUp.zip.<12 hex>.tmp".
  const QByteArray temporaryName = QFile::encodeName(temporary);
  int code = 0;
  // ZIP_EXCL refuses an existing name instead of overwriting it. On failure only the numeric code
  // is returned, so it is wrapped in a temporary zip_error_t to get text.
  zip_t* archive = zip_open(temporaryName.constData(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString why = zipErrorText(&error);
    zip_error_fini(&error);
    return failure(QStringLiteral("a pasta não aceita gravação (%1).").arg(why));
  }

  for (const QString& source : sources) {
    const QByteArray sourceName = QFile::encodeName(source);
    zip_source_t* data = zip_source_file(archive, sourceName.constData(), 0, -1);  // -1: to the end of the file
    const QByteArray entry = QFileInfo(source).fileName().toUtf8();
    // When zip_file_add fails, the source still belongs to the caller and must be freed; once
    // added, it belongs to the archive.
    if (!data || zip_file_add(archive, entry.constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
      const QString why = zipErrorText(zip_get_error(archive));
      if (data) zip_source_free(data);
      // Closes without writing anything. Removing a temporary that was never created is harmless.
      zip_discard(archive);
      QFile::remove(temporary);
      return failure(QStringLiteral("falha ao incluir %1 (%2).").arg(shown(source), why));
    }
  }

  // A failed zip_close leaves the archive open, so it still has to be discarded.
  if (zip_close(archive) < 0) {
    const QString why = zipErrorText(zip_get_error(archive));
    zip_discard(archive);
    QFile::remove(temporary);
    return failure(QStringLiteral("falha ao gravar (%1).").arg(why));
  }

  // rename() replaces the old archive in one step on every platform we build for.
  std::error_code ec;
  // The error_code overload reports failure instead of throwing. It fails, for example, when a
  // folder holds the target's name.
  std::filesystem::rename(fsPath(temporary), fsPath(target), ec);
  if (ec) {
    QFile::remove(temporary);
    return failure(QStringLiteral("não foi possível substituir o arquivo anterior (%1).").arg(QString::fromStdString(ec.message())));
  }
  return Result::Success();
}

}  // namespace shell
