/*
 * Qt Test suite for the shell operations. Each test works inside its own QTemporaryDir, so nothing
 * outlives it. UrlRecorder is installed as the URL handler so OpenDocument reaches no real
 * desktop. Several tests assume Unix: geteuid, a /bin/sh script, and the unzip tool (the entry
 * check is skipped when it is absent). The fixed-folder test checks that nested overrides restore
 * in reverse order.
 */
#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <unistd.h>

#include "platform/shell/Shell.h"

// Stands in for the desktop: records what would have been opened.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // Every URL handed to the handler, in order; tests compare the last one.
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

class TstShell : public QObject {
  Q_OBJECT

  static void write(const QString& path, const QByteArray& content) {
    // Parent folders are created first, so nested paths can be written in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  static QByteArray read(const QString& path) {
    QFile f(path);
    // The "<missing>" sentinel keeps an absent file from comparing equal to empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  static QStringList listing(const QString& folder) {
    // Hidden is included so dot files show. The sort is case-sensitive, so ".Oculto.Mdb",
    // "Outro.mdb", "bd30.mdb", "mdbaux.mdb" come in that order ('.' < 'O' < 'b' < 'm').
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  // The entry names that `unzip -l` lists.
  static QStringList unzipList(const QString& archive) {
    QProcess unzip;
    // -Z1 prints only entry names, one per line.
    unzip.start(QStandardPaths::findExecutable("unzip"), {"-Z1", archive});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }

 private slots:
  void copyFilesMatchesWithoutCaseAndReplaces() {
    QTemporaryDir tmp;
    const QString src = tmp.filePath("Programa");
    // Only the three .MDB files in any case match; Leiame.txt does not match and Pasta.MDB is a
    // folder.
    write(src + "/MDBAUX.MDB", "novo aux");
    write(src + "/bd30.mdb", "novo bd30");
    write(src + "/.Oculto.Mdb", "oculto");  // hidden files are copied too
    write(src + "/Leiame.txt", "texto");
    QDir().mkpath(src + "/Pasta.MDB");  // a folder is not a file to copy
    const QString dest = tmp.filePath("BackSys/12-03-2024");
    // This file exists under a lowercase name, so the copy must overwrite it rather than add
    // "MDBAUX.MDB".
    write(dest + "/mdbaux.mdb", "velho");  // same file under another case
    write(dest + "/Outro.mdb", "fica");

    // The folder is matched without regard to case and "\" is accepted.
    const shell::Result r = shell::CopyFiles(tmp.path() + "\\PROGRAMA\\*.MDB", dest);
    QVERIFY2(r.ok, qPrintable(r.error));
    // "mdbaux.mdb" keeps its old lowercase name with the new content, and Outro.mdb is untouched.
    QCOMPARE(listing(dest), QStringList({".Oculto.Mdb", "Outro.mdb", "bd30.mdb", "mdbaux.mdb"}));
    QCOMPARE(read(dest + "/mdbaux.mdb"), QByteArray("novo aux"));
    QCOMPARE(read(dest + "/bd30.mdb"), QByteArray("novo bd30"));
    QCOMPARE(read(dest + "/Outro.mdb"), QByteArray("fica"));
    // The copy carries the source's modification time.
    QCOMPARE(QFileInfo(dest + "/bd30.mdb").lastModified(), QFileInfo(src + "/bd30.mdb").lastModified());

    // A missing destination folder is created; "?" matches one character.
    const QString fresh = tmp.filePath("Nova/Sub");
    // Only "bd30.mdb" has exactly two characters after "bd" and before ".mdb".
    QVERIFY(shell::CopyFiles(src + "/bd??.mdb", fresh).ok);
    QCOMPARE(listing(fresh), QStringList{"bd30.mdb"});
  }

  void copyFilesFailures_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("mentions");
    // The folder exists but nothing in it matches; in the next row the folder is absent and the
    // message names it.
    QTest::newRow("nothing matches") << "Programa/*.zip" << "Nenhum arquivo corresponde";
    QTest::newRow("no such folder") << "Sumida/*.mdb" << "Sumida";
  }
  void copyFilesFailures() {
    QFETCH(QString, pattern);
    QFETCH(QString, mentions);
    QTemporaryDir tmp;
    write(tmp.filePath("Programa/a.mdb"), "a");
    const shell::Result r = shell::CopyFiles(tmp.filePath(pattern), tmp.filePath("Destino"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(mentions), qPrintable(r.error));
  }

  void zipWritesAnArchiveByFileNames() {
    QTemporaryDir tmp;
    // A 100000-byte file gives the archive real data, and the accented name checks UTF-8 entry
    // names.
    write(tmp.filePath("dados/MDBF.MDB"), QByteArray(100000, 'f'));
    write(tmp.filePath("dados/Relatórios.mdb"), "r");
    const QString archive = tmp.filePath("copias/BackUp_Balcora.zip");
    QDir().mkpath(tmp.filePath("copias"));
    // A previous archive that the new one must replace.
    write(archive, "arquivo anterior");

    const shell::Result r = shell::ZipFiles({tmp.filePath("dados/MDBF.MDB"), tmp.filePath("dados/Relatórios.mdb")}, archive);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(listing(tmp.filePath("copias")), QStringList{"BackUp_Balcora.zip"});  // no temporary left behind
    // "PK" is the zip local-header signature.
    QCOMPARE(read(archive).left(2), QByteArray("PK"));
    if (QStandardPaths::findExecutable("unzip").isEmpty()) QSKIP("unzip is not installed");
    // Entries come in the order the files were given.
    QCOMPARE(unzipList(archive), QStringList({"MDBF.MDB", "Relatórios.mdb"}));
  }

  void aFailedZipLeavesThePreviousArchive_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("missing file") << "missing" << "não foi encontrado";
    QTest::newRow("no files") << "empty" << "Nenhum arquivo";
    QTest::newRow("same name twice") << "twice" << "mais de um arquivo";
    // Every failure message from ZipFiles names the target, so the row only checks for that name.
    QTest::newRow("read-only folder") << "readonly" << "BackUp_Balcora.zip";
  }
  void aFailedZipLeavesThePreviousArchive() {
    QFETCH(QString, kind);
    QFETCH(QString, mentions);
    QTemporaryDir tmp;
    write(tmp.filePath("a/MDBF.MDB"), "f");
    write(tmp.filePath("b/mdbf.mdb"), "g");
    const QString folder = tmp.filePath("copias");
    const QString archive = folder + "/BackUp_Balcora.zip";
    QDir().mkpath(folder);
    // Builds the archive that each failing call must leave as it is.
    QVERIFY(shell::ZipFiles({tmp.filePath("a/MDBF.MDB")}, archive).ok);
    const QByteArray before = read(archive);

    QStringList files{tmp.filePath("a/MDBF.MDB")};
    if (kind == "missing") files << tmp.filePath("a/Sumido.mdb");
    if (kind == "empty") files.clear();
    if (kind == "twice") files << tmp.filePath("b/mdbf.mdb");
    if (kind == "readonly") {
      // The superuser ignores permission bits, so the folder would stay writable.
      if (geteuid() == 0) QSKIP("permissions do not bind the superuser");
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    const shell::Result r = shell::ZipFiles(files, archive);
    // Write permission is restored before the checks, so QTemporaryDir can still delete the folder
    // when a check fails.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(mentions), qPrintable(r.error));
    QCOMPARE(read(archive), before);
    // No temporary file is left beside the archive.
    QCOMPARE(listing(folder), QStringList{"BackUp_Balcora.zip"});
  }

  void aZipThatCannotTakeTheNameCleansUp() {
    // The target's name is held by a folder: the archive is built, then
    // can't replace it; nothing is left behind.
    QTemporaryDir tmp;
    write(tmp.filePath("MDBF.MDB"), "f");
    // A folder with a file inside it holds the target's name, so the rename cannot replace it.
    write(tmp.filePath("Copia.zip/dentro.txt"), "x");
    const shell::Result r = shell::ZipFiles({tmp.filePath("MDBF.MDB")}, tmp.filePath("Copia.zip"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains("substituir"), qPrintable(r.error));
    QCOMPARE(listing(tmp.path()), QStringList({"Copia.zip", "MDBF.MDB"}));
  }

  void startProgramRunsInItsFolderWithoutWaiting() {
    QTemporaryDir tmp;
    const QString script = tmp.filePath("Setup.sh");
    // Writes its folder only once the test lets it go, so it is still
    // running when StartProgram returns.
    write(script, "#!/bin/sh\nn=0\nwhile [ ! -f go ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done\npwd > \"$1\"\n");
    // The script waits up to 600 × 0.05 s = 30 s for "go". That name is relative, so the script
    // finds it only when it runs in its own folder.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString out = tmp.filePath("saida.txt");
    // "SETUP.SH" differs in case from "Setup.sh" and must still be found.
    const shell::Result r = shell::StartProgram(tmp.filePath("SETUP.SH"), {out});
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!QFile::exists(out));  // returned while the program runs
    write(tmp.filePath("go"), "");
    // Compared with the canonical path, because pwd reports the folder it actually runs in, which
    // can differ from tmp.path() when the temporary folder lies under a link.
    QTRY_VERIFY_WITH_TIMEOUT(read(out).trimmed() == QFileInfo(tmp.path()).canonicalFilePath().toLocal8Bit(), 60000);

    // Neither "Servidor.EXE" nor "Servidor" exists, so the error names the path as given.
    const shell::Result missing = shell::StartProgram(tmp.filePath("Servidor.EXE"));
    QVERIFY(!missing.ok);
    QVERIFY(missing.error.contains("Servidor.EXE"));
  }

  void openDocumentHandsTheDesktopAnAddress() {
    QTemporaryDir tmp;
    write(tmp.filePath("Ajuda.txt"), "ajuda");
    UrlRecorder desktop;
    // Handlers are registered by slot name, so "open" must match UrlRecorder's slot.
    for (const char* scheme : {"file", "http", "https", "mailto"})
      QDesktopServices::setUrlHandler(scheme, &desktop, "open");

    // The backslash path in another case must resolve to the existing Ajuda.txt.
    const QList<std::pair<QString, QUrl>> cases{
        {tmp.path() + "\\AJUDA.TXT", QUrl::fromLocalFile(tmp.filePath("Ajuda.txt"))},
        {"www.loja.com.br", QUrl("http://www.loja.com.br")},
        {"https://exemplo.com.br/baixar?x=1", QUrl("https://exemplo.com.br/baixar?x=1")},
        {"mailto:contato@loja.com.br", QUrl("mailto:contato@loja.com.br")},
    };
    for (const auto& [input, url] : cases) {
      const shell::Result r = shell::OpenDocument(input);
      QVERIFY2(r.ok, qPrintable(input + ": " + r.error));
      QCOMPARE(desktop.opened.last(), url);
    }
    // The count before the bad inputs shows that they open nothing.
    const qsizetype opened = desktop.opened.size();
    // "  " trims to empty and fails before any lookup.
    for (const QString& bad : {tmp.filePath("Sumido.pdf"), QString("  ")}) {
      const shell::Result r = shell::OpenDocument(bad);
      QVERIFY(!r.ok);
      QVERIFY(!r.error.isEmpty());
    }
    QCOMPARE(desktop.opened.size(), opened);
    // Handlers are removed before the recorder goes out of scope.
    for (const char* scheme : {"file", "http", "https", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);
  }

  void fixedFoldersFollowTheOverride() {
    const QString daily = shell::FixedFolder(shell::Folder::DailyCopies);
    const QString setup = shell::FixedFolder(shell::Folder::Setup);
    // Without an override, each folder is the platform default.
    QCOMPARE(daily, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/BackSys");
    QCOMPARE(setup, QCoreApplication::applicationDirPath() + "/SETUP");
    QTemporaryDir a, b;
    {
      shell::ScopedFixedFolders outer(a.path());
      QCOMPARE(shell::FixedFolder(shell::Folder::DailyCopies), a.path() + "/BackSys");
      QCOMPARE(shell::FixedFolder(shell::Folder::Setup), a.path() + "/SETUP");
      {
        shell::ScopedFixedFolders inner(b.path());
        QCOMPARE(shell::FixedFolder(shell::Folder::Setup), b.path() + "/SETUP");
      }
      // Ending the inner scope brings back the outer scope's root, not the default.
      QCOMPARE(shell::FixedFolder(shell::Folder::Setup), a.path() + "/SETUP");
    }
    QCOMPARE(shell::FixedFolder(shell::Folder::DailyCopies), daily);
    QCOMPARE(shell::FixedFolder(shell::Folder::Setup), setup);
  }
};

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
