// Linked only into the setup programs built for the tests (never into those
// of the installation disc): the steps of setup::Passo told on the error
// output ("passo olhou"), held or ended as the test asks through
// variables of the test's environment.
//   BALCORA_SETUP_PASSOS  a comma list of steps: at each, the program waits
//                         for a line on its standard input, or its end,
//                         before going on (the test holds it there while the
//                         other setup runs);
//   BALCORA_SETUP_MORRE   a step, or "step#n" for its n-th arrival: there
//                         the program ends at once with SIGKILL, as a power
//                         cut or a closed terminal would end it;
//   BALCORA_SETUP_SEM_LINKS  when set, every hard link is refused (EPERM), as
//                         the file systems of FAT and exFAT disks refuse it;
//   BALCORA_SETUP_SEM_TRAVAS  when set, every flock() fails (ENOLCK), as on a
//                         share mounted without locks;
//   BALCORA_SETUP_SEM_RENOMEAR_EXCLUSIVO  when set, every rename that must not
//                         replace a file is refused (EINVAL), as by a file
//                         system that cannot make one;
//   BALCORA_SETUP_PASTAS_FIXAS  a folder: the program's fixed folders (its
//                         daily copies) are looked for under it, where the
//                         test's program keeps them (shell::ScopedFixedFolders).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#include "platform/shell/Shell.h"
#include "setup/Instalador.h"
#include "setup/TravaDaPasta.h"

namespace {

void PassoDoTeste(const char* nome) {
  std::fprintf(stderr, "passo %s\n", nome);
  std::fflush(stderr);
  static std::map<std::string, int> chegadas;
  const int chegada = ++chegadas[nome];
  const QList<QByteArray> morte = qgetenv("BALCORA_SETUP_MORRE").split('#');
  if (morte.value(0) == nome && chegada == (morte.size() > 1 ? morte[1].toInt() : 1)) std::raise(SIGKILL);
  if (!qgetenv("BALCORA_SETUP_PASSOS").split(',').contains(QByteArray(nome))) return;
  char linha[16];
  (void)std::fgets(linha, sizeof linha, stdin);
}

int SemLinks(const char*, const char*) {
  errno = EPERM;
  return -1;
}

int SemTravas(int, int) {
  errno = ENOLCK;
  return -1;
}

int SemRenomearExclusivo(const char*, const char*) {
  errno = EINVAL;
  return -1;
}

// Before main, so before the setup takes its first step.
const bool kLigado = [] {
  setup::PassoHook = &PassoDoTeste;
  if (qEnvironmentVariableIsSet("BALCORA_SETUP_SEM_LINKS")) setup::LinkHook = &SemLinks;
  if (qEnvironmentVariableIsSet("BALCORA_SETUP_SEM_TRAVAS")) setup::FlockHook = &SemTravas;
  if (qEnvironmentVariableIsSet("BALCORA_SETUP_SEM_RENOMEAR_EXCLUSIVO"))
    setup::RenomeiaSemSubstituirHook = &SemRenomearExclusivo;
  if (const QString fixas = qEnvironmentVariable("BALCORA_SETUP_PASTAS_FIXAS"); !fixas.isEmpty())
    static const shell::ScopedFixedFolders pastasDoTeste(fixas);
  return true;
}();

}  // namespace
