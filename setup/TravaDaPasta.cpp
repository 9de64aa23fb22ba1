#include "setup/TravaDaPasta.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <limits>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "setup/Instalador.h"

namespace setup {

QString NomeDaTrava() { return QStringLiteral(".Balcora.instalacao.lock"); }

int (*LinkHook)(const char*, const char*) = nullptr;
int (*FlockHook)(int, int) = nullptr;
int (*RenomeiaSemSubstituirHook)(const char*, const char*) = nullptr;

namespace {

QString Nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }

QByteArray Local(const QString& caminho) { return QFile::encodeName(caminho); }

bool MesmoArquivo(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int Liga(const char* de, const char* para) { return (LinkHook ? LinkHook : ::link)(de, para); }

int Trava(int fd, int operacao) { return (FlockHook ? FlockHook : ::flock)(fd, operacao); }

int RenomeiaSemSubstituir(const char* de, const char* para) {
  if (RenomeiaSemSubstituirHook) return RenomeiaSemSubstituirHook(de, para);
  return ::renameat2(AT_FDCWD, de, AT_FDCWD, para, RENAME_NOREPLACE);
}

// The file system cannot rename without replacing (an old system, a share).
bool SemRenomearExclusivo(int erro) { return erro == EINVAL || erro == ENOSYS || erro == EOPNOTSUPP || erro == ENOTSUP; }

// What a lock says of its holder, as Qt's lock files write it: the process,
// the program, the computer's name, its id and the id of its start (the
// last two may be missing).
struct Dono {
  bool legivel = false;  // the text is a lock's
  qint64 pid = 0;
  QString programa;
  QString computador;
  QByteArray idComputador;
  QByteArray idPartida;
};

Dono LeDono(const QByteArray& texto) {
  Dono d;
  const QList<QByteArray> linhas = texto.split('\n');
  if (linhas.size() < 4) return d;  // a whole lock ends its third line at least
  bool ok = false;
  d.pid = linhas[0].toLongLong(&ok);
  if (!ok || d.pid <= 0) return d;
  d.programa = QString::fromUtf8(linhas[1]);
  d.computador = QString::fromUtf8(linhas[2]);
  d.idComputador = linhas.value(3);
  d.idPartida = linhas.value(4);
  d.legivel = true;
  return d;
}

// Whether the holder ran on another computer: its id says so where both
// ids are known, else its name.
bool DeOutroComputador(const Dono& d) {
  const QByteArray nosso = QSysInfo::machineUniqueId();
  if (!d.idComputador.isEmpty() && !nosso.isEmpty()) return d.idComputador != nosso;
  return !d.computador.isEmpty() && d.computador != QSysInfo::machineHostName();
}

QString NomeDaConta(uid_t uid) {
  if (const passwd* p = ::getpwuid(uid)) return QString::fromLocal8Bit(p->pw_name);
  return QString::number(uid);
}

QString Quem(const Dono& d) {
  if (!d.legivel) return QStringLiteral("processo desconhecido");
  return d.programa.isEmpty() ? QStringLiteral("processo %1").arg(d.pid)
                              : QStringLiteral("%1, processo %2").arg(d.programa).arg(d.pid);
}

QByteArray Conteudo() {
  return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QCoreApplication::applicationName().toUtf8() +
         '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
         QSysInfo::bootUniqueId() + '\n';
}

bool EscreveTudo(int fd, const QByteArray& dados) {
  qsizetype feito = 0;
  while (feito < dados.size()) {
    const ssize_t n = ::write(fd, dados.constData() + feito, size_t(dados.size() - feito));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    feito += n;
  }
  return true;
}

QByteArray LeTexto(int fd) {
  QByteArray texto;
  char bloco[512];
  for (ssize_t n; texto.size() < 4096 && (n = ::read(fd, bloco, sizeof bloco)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    texto.append(bloco, n);
  }
  return texto;
}

// A lock file opened (`fd`, `st`) and judged: whose it is and whether a live
// setup may hold it.
struct Juizo {
  Dono dono;
  bool alheia = false;  // another computer's or account's: not to be judged from here
  bool viva = false;    // a live setup may hold it
  bool presa = false;   // someone holds it locked (flock) this very moment
};

// Its holder, on this computer and this account, keeps it locked (flock)
// for as long as it runs, from before it writes it until after it removes
// it: a lock nobody holds is left behind, whatever it says. Where the
// folder has no such locks, the process it names tells; a lock that names
// none may be under way (made, not yet written) until it is surely old by
// the folder's clock (`agora`).
Juizo Julga(int fd, const struct stat& st, qint64 agora) {
  Juizo j;
  j.dono = LeDono(LeTexto(fd));
  if (j.dono.legivel && (DeOutroComputador(j.dono) || st.st_uid != ::geteuid())) {
    j.alheia = true;
    return j;
  }
  if (Trava(fd, LOCK_EX | LOCK_NB) == 0) return j;
  if (errno == EWOULDBLOCK) j.viva = j.presa = true;
  else if (j.dono.legivel)
    j.viva = !(j.dono.idPartida.size() && j.dono.idPartida != QSysInfo::bootUniqueId()) &&
             !(::kill(pid_t(j.dono.pid), 0) != 0 && errno == ESRCH);
  else
    j.viva = agora - qint64(st.st_mtime) < TravaVelhaSegundos;
  return j;
}

}  // namespace

bool TravaPropriaDeixada(const QString& caminho, qint64 agora) {
  const int fd = ::open(Local(caminho).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool deixada = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const Juizo j = Julga(fd, st, agora);
    // One that says nothing, nobody holding it, may be a setup's between
    // making it and locking it: its name gives the process. One of this
    // account whose process no longer runs on this computer was left by a
    // setup that ended there (killed between making and locking it). A
    // setup of another computer over a share, whose process this computer
    // does not know, loses nothing by it: its own lock gone before it is
    // put in place, it makes it again.
    static const QRegularExpression doProcesso(QStringLiteral("\\.([0-9]+)$"));
    const qint64 pid = doProcesso.match(caminho).captured(1).toLongLong();
    const bool processoAcabou =
        !j.dono.legivel && !j.presa && st.st_uid == ::geteuid() && pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
        ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    deixada = !j.alheia && (processoAcabou || (!j.viva && (j.dono.legivel || agora - qint64(st.st_mtime) >= TravaVelhaSegundos)));
  }
  ::close(fd);
  return deixada;
}

TravaDaPasta::TravaDaPasta(const QString& pasta) : pasta_(pasta), caminho_(QDir(pasta).filePath(NomeDaTrava())) {}

TravaDaPasta::~TravaDaPasta() { solta(); }

void TravaDaPasta::solta() {
  if (fd_ < 0) return;
  struct stat nossa, nome;
  if (::fstat(fd_, &nossa) == 0 && ::lstat(Local(caminho_).constData(), &nome) == 0 && MesmoArquivo(nossa, nome))
    ::unlink(Local(caminho_).constData());
  ::close(fd_);
  fd_ = -1;
}

TravaDaPasta::Tentativa TravaDaPasta::tenta() {
  if (fd_ >= 0) return {Tentativa::Tomada, {}};
  const auto recusa = [&](const QString& porque) {
    return Tentativa{Tentativa::Recusada,
                     QStringLiteral("Não é possível instalar em %1: %2 Nada foi gravado.").arg(Nativo(pasta_), porque)};
  };
  const auto naoCriada = [&](int erro) {
    return recusa(QStringLiteral("a trava %1 não pôde ser criada (%2).")
                      .arg(Nativo(caminho_), QString::fromLocal8Bit(std::strerror(erro))));
  };
  const QByteArray nome = Local(caminho_);

  // This setup's lock, whole and locked before it is put under the lock's
  // name. It is removed before it is let go of (closed), so that it is never
  // seen whole and not held while this setup lives.
  const QByteArray propria = nome + '.' + QByteArray::number(QCoreApplication::applicationPid());
  ::unlink(propria.constData());  // a process of this number that died
  const int fd = ::open(propria.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == ENOENT) return {Tentativa::Sumiu, {}};  // the folder went away
    return naoCriada(errno);
  }
  const auto desiste = [&](Tentativa t) {
    ::unlink(propria.constData());
    ::close(fd);
    return t;
  };
  Passo("propria");
  // New and nobody else's: taken, where the folder's system has such locks,
  // unless the setup holding the folder is looking at it for one left
  // behind this very moment.
  if (Trava(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return desiste({Tentativa::Sumiu, {}});
  if (!EscreveTudo(fd, Conteudo()) || ::fsync(fd) != 0) return desiste(naoCriada(errno));
  struct stat minha;
  if (::fstat(fd, &minha) != 0) return desiste(naoCriada(errno));
  const qint64 agora = qint64(minha.st_mtime);  // the folder's clock

  int erro = 0;
  if (Liga(propria.constData(), nome.constData()) == 0) {
    ::unlink(propria.constData());
    fd_ = fd;
    return {Tentativa::Tomada, {}};
  }
  erro = errno;
  if (erro == EPERM) {
    // The folder's file system makes no hard links (FAT, exFAT): the whole
    // lock is renamed to the lock's name, where no file has it.
    if (RenomeiaSemSubstituir(propria.constData(), nome.constData()) == 0) {
      fd_ = fd;
      return {Tentativa::Tomada, {}};
    }
    erro = errno;
  }
  if (SemRenomearExclusivo(erro)) {
    // Nor can it rename without replacing: the lock is made under its own
    // name, by a creation that fails where any file has the name. It is
    // empty and not yet locked for a moment. Where the folder has locks,
    // another setup may take it for one left behind: that one locks it
    // before it takes it over, so this one, finding it locked or no more
    // under the name once it has locked it, leaves it to that one. Where
    // it has none, another setup waits for an empty lock until it is old.
    const int nova = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (nova >= 0) {
      ::unlink(propria.constData());
      ::close(fd);
      Passo("travando");
      struct stat nossa, sob;
      if ((Trava(nova, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || ::fstat(nova, &nossa) != 0 ||
          ::lstat(nome.constData(), &sob) != 0 || !MesmoArquivo(nossa, sob)) {
        ::close(nova);
        return {Tentativa::Sumiu, {}};
      }
      fd_ = nova;
      if (!EscreveTudo(nova, Conteudo()) || ::fsync(nova) != 0) {
        const int falha = errno;
        solta();
        return naoCriada(falha);
      }
      return {Tentativa::Tomada, {}};
    }
    erro = errno;  // taken already (judged below as any lock), or not to be made
  }
  if (erro == ENOENT) return desiste({Tentativa::Sumiu, {}});
  if (erro != EEXIST) return desiste(naoCriada(erro));

  // A lock is there: whose, and is it held?
  const int velha = ::open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (velha < 0) {
    if (errno == ENOENT) return desiste({Tentativa::Sumiu, {}});
    return desiste(recusa(QStringLiteral("a trava %1, que impede duas instalações ao mesmo tempo nesta pasta, não pôde "
                                         "ser lida (%2). Se nenhuma instalação está em andamento nesta pasta, apague-a "
                                         "e tente novamente.")
                              .arg(Nativo(caminho_), QString::fromLocal8Bit(std::strerror(errno)))));
  }
  const auto largaVelha = [&](Tentativa t) {
    ::close(velha);
    return desiste(t);
  };
  struct stat sv;
  if (::fstat(velha, &sv) != 0 || !S_ISREG(sv.st_mode)) return largaVelha({Tentativa::Sumiu, {}});
  const Juizo j = Julga(velha, sv, agora);
  const Dono& dono = j.dono;
  if (j.alheia && DeOutroComputador(dono))
    return largaVelha(recusa(
        QStringLiteral("a trava %1 diz que o computador \"%2\" está instalando nesta pasta (%3). Se nenhuma instalação "
                       "está em andamento naquele computador, apague a trava e tente novamente.")
            .arg(Nativo(caminho_), dono.computador.isEmpty() ? QString::fromLatin1(dono.idComputador) : dono.computador,
                 Quem(dono))));
  if (j.alheia)
    return largaVelha(recusa(QStringLiteral("a trava %1 é de uma instalação da conta \"%2\" neste computador (%3), que "
                                            "esta conta não pode verificar. Se essa instalação já terminou, apague a "
                                            "trava e tente novamente.")
                                 .arg(Nativo(caminho_), NomeDaConta(sv.st_uid), Quem(dono))));
  if (j.viva) return largaVelha({Tentativa::Ocupada, Quem(dono)});

  // Nobody holds it: a dead setup's, or a file that is no lock (empty,
  // other text). Taken over, if it is still the one judged.
  struct stat sn;
  if (::lstat(nome.constData(), &sn) != 0 || !MesmoArquivo(sn, sv)) return largaVelha({Tentativa::Sumiu, {}});
  if (Trava(velha, LOCK_EX | LOCK_NB) == 0) {
    // Held by this setup now: another that judged it too finds it held, and
    // once it is let go, no more under the name. Replaced in one step.
    if (::rename(propria.constData(), nome.constData()) != 0)
      return largaVelha(recusa(QStringLiteral("a trava %1, deixada por uma instalação que não terminou, não pôde ser "
                                              "substituída (%2). Apague-a e tente novamente.")
                                   .arg(Nativo(caminho_), QString::fromLocal8Bit(std::strerror(errno)))));
    ::close(velha);
    fd_ = fd;
    return {Tentativa::Tomada, {}};
  }
  // Where no lock can be had, another setup may have judged it too, and put
  // its own in its place since: the file under the name is moved aside
  // first, removed if it is the one judged and put back if not, and this
  // setup's lock then made as on a free folder.
  const QByteArray deLado = propria + ".deixada";
  if (::rename(nome.constData(), deLado.constData()) != 0) return largaVelha({Tentativa::Sumiu, {}});
  struct stat movida;
  if (::lstat(deLado.constData(), &movida) == 0 && MesmoArquivo(movida, sv)) {
    ::unlink(deLado.constData());
  } else if (Liga(deLado.constData(), nome.constData()) == 0) {
    ::unlink(deLado.constData());
  } else if (errno != EEXIST && RenomeiaSemSubstituir(deLado.constData(), nome.constData()) != 0 &&
             SemRenomearExclusivo(errno)) {
    ::rename(deLado.constData(), nome.constData());
  }
  return largaVelha({Tentativa::Sumiu, {}});
}

}  // namespace setup
