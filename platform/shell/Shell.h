#pragma once
#include <QString>
#include <QStringList>

namespace shell {

// The outcome of a shell operation: success, or failure with a Portuguese
// text the window can show as it is.
struct Result {
  bool ok = true;
  QString error;

  static Result Success() { return {}; }
  static Result Failure(QString why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

// Copies every file matching a wildcard pattern ("/loja/*.MDB"; "*" and "?",
// matched without regard to case, "\" separators accepted) into the folder,
// replacing files already there without asking. The folder is created when
// missing. Each file is written under a temporary name and then put in
// place, so a failed copy never leaves half a file under the real name.
// Subfolders are not copied. No matching file is a failure.
Result CopyFiles(const QString& pattern, const QString& destinationFolder);

// Starts a program and returns at once, without waiting for it; it runs in
// its own folder. Outside Windows, a "NAME.EXE" that is not there is looked
// for as "NAME", the form programs take on this platform.
Result StartProgram(const QString& path, const QStringList& arguments = {});

// Opens a document with the desktop's program for it, or an address
// ("http://...", "www.site.com.br", "mailto:...") with the browser or mail
// program. A local file must exist.
Result OpenDocument(const QString& pathOrUrl);

// Zips the files into `archivePath`, each entry named by its file name. The
// archive is written under a temporary name beside the target and replaces
// the target only when complete, so a failed zip leaves a previous archive
// untouched.
Result ZipFiles(const QStringList& files, const QString& archivePath);

// Creates the folder (and any missing parent) readable by its owner only,
// where the file system knows owners; an existing folder is made so too.
bool CreatePrivateFolder(const QString& path);

// The fixed folders the program relies on.
enum class Folder {
  DailyCopies,  // the daily copies of the program folder's databases
  Setup,        // the setup programs the launcher starts
};

// Where each fixed folder is on this computer, without a trailing
// separator; not created here:
//   DailyCopies: <application data>/BackSys
//   Setup:       <folder of the running program>/SETUP
QString FixedFolder(Folder folder);
// The same as the program of that organisation and application name finds
// it (another program of the installation, a setup, telling where the
// program keeps its copies).
QString FixedFolderOf(Folder folder, const QString& organization, const QString& application);

// Points every fixed folder under `root` (root/BackSys, root/SETUP) while
// it lives; the previous places come back afterwards.
class ScopedFixedFolders {
 public:
  explicit ScopedFixedFolders(const QString& root);
  ~ScopedFixedFolders();
  ScopedFixedFolders(const ScopedFixedFolders&) = delete;
  ScopedFixedFolders& operator=(const ScopedFixedFolders&) = delete;

 private:
  QString previous_;
};

}  // namespace shell
