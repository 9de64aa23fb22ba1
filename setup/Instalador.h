#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

// The stand-in for the setup programs: writes the database files a new
// installation starts with. The program never creates a database file itself;
// it finds these and brings them up to date at its first start.
namespace setup {

// The folder already holds database files: a shop's data is never touched.
class PastaOcupada : public std::runtime_error {
 public:
  PastaOcupada(const QString& pasta, const QStringList& arquivos);
  const QStringList& arquivos() const { return arquivos_; }

 protected:
  struct Texto {
    QString texto;
  };
  PastaOcupada(const Texto& texto, const QStringList& arquivos);

 private:
  QStringList arquivos_;
};

// A file under the name of one of the station's own files (`arquivos`,
// their paths) is no database at all (a text, another program's file):
// taken as installed, it would leave the program a file it cannot open.
class NaoSaoBancos : public PastaOcupada {
 public:
  NaoSaoBancos(const QString& pasta, const QStringList& arquivos);
};

// A folder where the shop holds data (store::Historico::ComDados) lost some
// of the files a setup writes, as the program's start names them: missing
// (`faltam`) or emptied (`vazios`). The setup makes none of them again,
// changing nothing, and says to put back each one's copy. So does a folder
// where the program ran whose lost file a daily copy of this computer shows
// to have held the shop's data (`copias`, named).
class ArquivosPerdidos : public PastaOcupada {
 public:
  ArquivosPerdidos(const QString& pasta, const QStringList& faltam, const QStringList& vazios,
                   const QStringList& copias = {});
};

// Under the name of one of the shop's files stands what cannot be used: a
// folder, a FIFO, a file this account may not read, a damaged or cut short
// file. Each is named (`textos`) as the program's start names it, and the
// setup changes nothing: the shop's data may be in it.
class ArquivosInutilizaveis : public PastaOcupada {
 public:
  ArquivosInutilizaveis(const QString& pasta, const QStringList& textos, const QStringList& arquivos);
};

// The database files (*.mdb, any case) that lie in a folder.
QStringList ArquivosDeBanco(const QString& pasta);

// Whether `arquivos` (as ArquivosDeBanco gives them) are the whole set of a
// server's program folder, each file of the shop under its own name and no
// other: a shop's data, which an installation over it keeps.
bool LojaInteira(const QStringList& arquivos);

// What a setup did in a folder.
struct Instalacao {
  QStringList escritos;   // the paths of the database files it put in place
  bool retomada = false;  // the folder held what an interrupted setup left, and it was completed
  // Where the program ran and the shop holds no data, the files the start
  // names as lost, made again as delivered: those missing, and those emptied.
  QStringList faltavam, vazios;
};

// What a setup says of the files it made again (Instalacao::faltavam and
// vazios), with what to do; empty when there are none.
QString TextoRefeitos(const Instalacao& feita);

// Writes a new program folder (made when missing) with the eight database
// files, holding exactly the delivered tables and columns of the catalogue
// and nothing the upgrade makes. Each file is written whole under a
// temporary name and then put in place, so a setup cut short never leaves
// a half-written file under a file's own name. A folder that holds only a
// station's own files (as InstalaPastaEstacao writes them) is accepted:
// they are kept and the others written beside them. So is a folder that an
// interrupted setup left, whether or not a program of before has started
// there since: files that hold no shop's data (store::Conteudo::SemDados: as
// delivered, or with only what the program's first start writes) are kept,
// empty ones replaced, missing ones made, its temporary files removed. The
// folder is judged by the program's start's own rule (store::HistoricoDaPasta):
// where the program ran, the files the start names as missing or emptied
// were lost, never left by a setup cut short: made again and told
// (Instalacao::faltavam, vazios) where the shop holds no data, else refused
// (ArquivosPerdidos, nothing changed). A file made again there that the
// setup delivers with no table gets the tables the program's start gives it
// (store::CriaTabelasDaPartida): the start gives none to a file it finds
// without any there, an emptied one. What stands under one of the shop's
// files' names and cannot be used is named first (ArquivosInutilizaveis,
// nothing changed).
// Throws PastaOcupada, having changed nothing, when the folder holds a
// shop's data: a database file that is none of the eight, one of the
// shop's files (beyond the station's) holding anything else, or all eight
// whole already (unless `faltaOPrograma`, the program not yet in the
// folder, or a setup's temporary files there, tell of a setup cut short
// after the files were written); NaoSaoBancos when one of the station's
// own files is no database. Throws dao::Error when a file cannot be written
// (the files written so far are removed again). `retomada` tells only of
// what a setup that did not end left: never of the other setup's work.
Instalacao InstalaPastaDoServidor(const QString& pasta, bool faltaOPrograma = false);
// The same, giving the paths of the files it wrote.
QStringList InstalaPastaPrograma(const QString& pasta);

// Writes a network station's program folder: MDBAux.mdb and
// Relatorios.mdb, the files a station keeps for itself (it reads the shop's
// data from the server), each only where the folder lacks it or holds it
// empty; every other file there is kept. Where the folder holds the shop
// (the first computer's, a server's), the shop's files lost there are judged
// as InstalaPastaDoServidor judges them: the two setups run together there.
// NaoSaoBancos, ArquivosPerdidos, ArquivosInutilizaveis and dao::Error as
// InstalaPastaDoServidor; `faltaOPrograma` as there.
Instalacao InstalaPastaDaEstacao(const QString& pasta, bool faltaOPrograma = false);
// The same, giving the paths of the files it wrote; throws PastaOcupada
// when the folder held both already.
QStringList InstalaPastaEstacao(const QString& pasta);

// Flushes a file, or a folder's list of names, to the disk: what is put in
// place by a rename is flushed first, so that a power cut never leaves the
// name over an unwritten file. False when it cannot be.
bool Sincroniza(const QString& caminho);

// Removes what setups that did not end left in the folder: the temporary
// copies of the program and of the database files
// ("Balcora.instalando-123", "MDBF.mdb.instalando-123" and its journal),
// and a setup's own lock never put in place that its setup surely left
// (the other setup's, made while it tries to take the folder, is its own).
// Only a setup holding the folder's lock calls it: no other setup is
// writing there then. Gives the copies removed, the signs of an
// installation cut short (a setup that ended before it held the folder
// wrote nothing); Sobras gives them without removing them.
QStringList Sobras(const QString& pasta);
QStringList RemoveSobras(const QString& pasta);
// Only the setups' own locks surely left behind (TravaPropriaDeixada), which
// tell of nothing cut short: removed by every setup that holds the folder,
// whether it writes there or not (over a whole shop it writes nothing).
void RemoveTravasDeixadas(const QString& pasta);

// The steps at which the two setup programs, started together on one
// folder, may meet or be cut short: "espera" (about to take the folder,
// which the other may hold), "aguarda" (the other setup of this computer
// holds it: this one begins to wait), "travando" (where the folder's file
// system can neither link nor rename without replacing: the lock just made
// under its name, empty and not yet locked), "propria" (about to take the
// folder: this setup's own lock made under its own name, empty and not yet
// locked), "olhou" (the folder's database files
// looked at, nothing written yet), "criou" (a database file made under its
// temporary name, its tables not yet written), "gravou" (that file whole,
// not yet put in place), "copia" (the program about to be copied) and
// "copiou" (the copy written under its temporary name, not yet put in
// place). Each step calls PassoHook when set, and does nothing else: only
// the setup programs built for the tests set it (setup/tests/PassosDeTeste.cpp),
// to tell the test the step, hold the program there or end it at once.
void Passo(const char* nome);
extern void (*PassoHook)(const char* nome);

}  // namespace setup
