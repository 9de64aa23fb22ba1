// Linked into every test program: the program runs in a home folder of its
// own, new for each run and removed at its end. What Qt keeps for itself
// there (its file dialog's view mode and last folders, in QtProject.conf)
// and anything else written under the user's home or the XDG folders stays
// with the run that wrote it: no test program meets what another, or an
// earlier run, left, and none leaves anything in the user's own home. The
// programs a test starts (other stations, the setup programs, a test
// program) share its home.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

namespace {

// Names the home of the running test, for the programs it starts.
constexpr char kCasa[] = "BALCORA_CASA_DO_TESTE";

struct CasaDoTeste {
  std::unique_ptr<QTemporaryDir> pasta;

  // Before main, so before anything reads the variables.
  CasaDoTeste() {
    if (qEnvironmentVariableIsSet(kCasa)) return;  // started by a test: its home
    pasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("balcora-casa-XXXXXX")));
    if (!pasta->isValid()) qFatal("no home folder for the test: %s", qPrintable(pasta->errorString()));
    const QDir casa(pasta->path());
    // A display that asks for the user's key still finds it.
    const QString chaveDoX = QDir(QFile::decodeName(qgetenv("HOME"))).filePath(QStringLiteral(".Xauthority"));
    if (!qEnvironmentVariableIsSet("XAUTHORITY") && QFile::exists(chaveDoX)) qputenv("XAUTHORITY", QFile::encodeName(chaveDoX));
    qputenv("HOME", QFile::encodeName(casa.path()));
    // Set even where they would follow HOME: a user's own setting of one
    // would lead outside.
    for (const auto& [variavel, sub] : {std::pair{"XDG_CONFIG_HOME", ".config"}, std::pair{"XDG_CACHE_HOME", ".cache"},
                                        std::pair{"XDG_DATA_HOME", ".local/share"},
                                        std::pair{"XDG_STATE_HOME", ".local/state"}}) {
      casa.mkpath(QString::fromLatin1(sub));
      qputenv(variavel, QFile::encodeName(casa.filePath(QString::fromLatin1(sub))));
    }
    qputenv(kCasa, QFile::encodeName(casa.path()));
  }
};

const CasaDoTeste casa;

}  // namespace
