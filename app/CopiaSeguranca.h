#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The backup of the shop's databases into one zip archive.
namespace app {

// The archive's name in the folder the user chooses.
inline const QString kArquivoBackup = QStringLiteral("BackUp_Balcora.zip");

struct ResultadoBackup {
  bool ok = false;
  QString arquivo;       // the archive's path
  QStringList bancos;    // file names archived
  QString erro;          // why it failed, in Portuguese
};

// Archives every database file (*.mdb, any case) of `pastaDados` into
// `pastaDestino`/BackUp_Balcora.zip. The files are first copied as they
// all stood at one moment (other stations may be selling) into a folder
// beside the archive, and the archive replaces a previous one only once it
// is whole: a failure of any file leaves the previous archive as it was.
// What a backup that died left there is removed first. The archive is
// readable by its owner only. Runs on any thread; touches no window.
ResultadoBackup FazBackup(const QString& pastaDados, const QString& pastaDestino);

// For tests: when set, called on the backup's thread once the databases
// were copied (or failed to be), before the archive is made: a test holds
// the backup there, as a slow disk would.
std::function<void()>& DepoisDasCopias();

}  // namespace app
