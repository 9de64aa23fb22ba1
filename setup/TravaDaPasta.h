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
// linked to the lock's name. Where the folder's file system makes no hard
// links (FAT, exFAT), it is made under the lock's name by an exclusive
// creation, and written there once locked.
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
  // is refused, named with its path and whose it is.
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

// The system's link(), unless set: only the setup programs built for the
// tests set it (setup/tests/PassosDeTeste.cpp), to stand for a folder whose
// file system makes no hard links.
extern int (*LinkHook)(const char* de, const char* para);

}  // namespace setup
