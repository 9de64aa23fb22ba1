#pragma once
#include <QString>

// The lock a setup program holds in the folder it installs into, so that
// the first computer's two setup programs, given one folder, take turns
// there. It is the hidden file `.Balcora.instalacao.lock`, which says who
// holds it as Qt's own lock files do (the process, the program, the
// computer's name and id, its start), and which the holder keeps locked
// (flock) for as long as it runs: the system lets go of that when the
// holder ends, however it ends. The file appears under its name only
// whole, already locked: it is written under a name of its own first, and
// linked to the lock's name, or where the folder's file system makes no
// hard links (FAT, exFAT), renamed to it by a rename that never replaces a
// file. Only where neither can be had is it made under the lock's name by an
// exclusive creation, and written there once locked: such a lock is empty
// for a moment, and a setup that finds a lock it cannot read, on a folder
// where no lock can be had (a share without locks), takes it for one under
// way, not for one left behind, until it is surely old.
namespace setup {

class TravaDaPasta {
 public:
  explicit TravaDaPasta(const QString& pasta);
  ~TravaDaPasta();
  TravaDaPasta(const TravaDaPasta&) = delete;
  TravaDaPasta& operator=(const TravaDaPasta&) = delete;

  struct Tentativa {
    enum Resultado {
      Tomada,    // this setup holds the folder now
      Ocupada,   // the other setup of this computer holds it: `texto` names it ("Servidor, processo 123")
      Recusada,  // a lock it cannot judge, or cannot make: `texto` says why, for the user
      Sumiu,     // the folder or the lock changed meanwhile: try again
    } resultado;
    QString texto;
  };

  // One try, which never waits. A lock that holds no live setup (the
  // holder on this computer and this account ended; an empty file or text
  // that is not a lock's, no one holding it) is taken over. A lock of
  // another computer or of another account cannot be judged from here: it
  // is refused, named with its path and whose it is. Where the folder has
  // no locks, an empty lock (or text that is no lock's) is waited for until
  // it is TravaVelhaSegundos old by the folder's clock.
  Tentativa tenta();

  // Gives the folder back (the file removed, if it is still this setup's).
  void solta();

  QString arquivo() const { return caminho_; }

 private:
  QString pasta_;
  QString caminho_;
  int fd_ = -1;
};

// The lock's name in a folder.
QString NomeDaTrava();

// How old a lock nobody can be seen holding, and that says nothing of its
// holder, must be before it is taken for one left behind where the folder
// has no locks: a setup writes its lock at once after making it.
inline constexpr int TravaVelhaSegundos = 120;

// Whether `caminho`, a setup's own lock not yet put in place
// (".Balcora.instalacao.lock.<process>"), is surely left by a setup that
// ended: whole and no longer held, as TravaDaPasta judges a lock; one that
// is empty or cannot be read (a setup killed between making and locking
// it), held by nobody, when the process its name gives runs no more on this
// computer, else once it is surely old (TravaVelhaSegundos before `agora`,
// seconds since the epoch). Never one of another computer or account.
bool TravaPropriaDeixada(const QString& caminho, qint64 agora);

// The system's link(), flock() and rename without replacing (renameat2
// with RENAME_NOREPLACE), unless set: only the setup programs built for
// the tests set them (setup/tests/PassosDeTeste.cpp), to stand for a folder
// whose file system makes no hard links, has no locks, or cannot rename
// without replacing.
extern int (*LinkHook)(const char* de, const char* para);
extern int (*FlockHook)(int fd, int operacao);
extern int (*RenomeiaSemSubstituirHook)(const char* de, const char* para);

}  // namespace setup
