#pragma once
#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

#include "store/Pastas.h"

namespace store {

// What a database file of the shop holds, as the setups and the program's
// start judge it before they make a file beside it or complete a folder.
enum class Conteudo {
  Vazio,     // no byte at all: made, and cut short before its tables were written
  SemDados,  // only what the setup and the program's first start write: the
             // delivered tables and those the upgrade makes (with their
             // columns, its indexes), no row but the first start's default
             // rows (`Empresa`, `Pag`, `Moeda`, `VUEdit`, `CxAux`), and the
             // version marks (`Vers`, the revision in user_version)
  NaoBanco,  // a regular file that is not a database at all (a text under the name)
  Dados,     // anything else: a shop's data, another program's database, a link, no regular file
  Ilegivel,  // a database that cannot be read (damaged, held): it may hold a shop's data
};
Conteudo ConteudoDoArquivo(const QString& caminho, Banco banco);

// Gives each database file of the program folder that holds no table at
// all (no byte, as a setup cut short, or an earlier one that made a file
// before writing it, leaves; or only the header the engine writes when it
// opens such a file beside another) the tables it is delivered with; a file
// holding any table, or that is not a database, is never touched. Only
// where the folder never held a shop's data (PastaNuncaGuardouDados): there an
// empty file has held no data, while a file of a shop at work found emptied
// is named for its copy to be put back (ArquivosEsvaziados). Never the data
// folder of a network station: a station writes none of the server's files
// as it starts. Gives the paths of the files rebuilt. Throws dao::Error when
// one cannot be.
QStringList RefazArquivosVazios();

// At the program's first start: the files the program folder must hold
// (the shop's eight on a server station, the station's own on a network
// station) that are missing there are made as the setup delivers them, as
// a setup cut short leaves a folder. On a server station only where the
// folder holds a shop (one of its files beyond the station's own: else it
// is a network station's, not yet set up) and never held its data
// (PastaNuncaGuardouDados): a shop's folder that lost a file is told
// (ArquivosQueFaltam), never given an empty one. Never in the data folder
// of a network station. Gives the paths made; throws dao::Error when one
// cannot be.
QStringList FazArquivosQueFaltam();

// What a folder held, as the program's start and both setups judge it
// before they make or refill one of the shop's files there: one rule for
// the three. Only in a new folder is what is missing or empty taken for
// what a setup cut short left (completed in silence); anywhere else a
// shop's file missing or emptied was lost, and is named.
enum class Historico {
  Nova,      // never held a shop's data: the program never ran there, and none of the shop's files there holds
             // anything beyond what the setup and the first start write (Conteudo::SemDados)
  Aberta,    // the program ran there (a file bears the revision its start marks them with), and none of the
             // files holds a shop's data: a shop at work however young, whose lost file held nothing entered
             // yet as far as the others tell
  ComDados,  // one of the shop's files holds what the shop entered (the company's name in MDBAux.mdb too), is
             // a link, is no database, or cannot be read
};
Historico HistoricoDaPasta(const QString& pasta);

// Whether the program ran in a folder of the shop: one of its files there
// that can be read bears the revision the program's start marks them with
// once its upgrade chain is complete, which gives the files delivered with
// no table (BD25.mdb, Relatorios.mdb) theirs. Such a file found there with
// no table was emptied: it is named, and never given tables again (a damaged
// file tells nothing of it).
bool ProgramaRodouEm(const QString& pasta);

// Whether a folder never held a shop's data (Historico::Nova: the program
// folder may then be completed as the setup delivers it).
bool PastaNuncaGuardouDados(Pasta pasta);

// Whether the setup delivers the file with tables of its own.
bool EntregueComTabelas(Banco banco);

// Whether a folder of the shop holds the shop: one of its files beyond a
// station's own (MDBAux.mdb, Relatorios.mdb), which is all a network
// station's folder holds, and all a folder holds that the network path
// reaches no more (a share not mounted leaves its empty folder). A server's
// folder that lost all six of them holds it still (RodouComoServidor): its
// files are named, it is never taken for a network station to set up.
bool GuardaUmaLoja(Pasta pasta);
bool GuardaUmaLoja(const QString& pasta);

// Whether the program ran in `pasta` as a server station: its MDBAux.mdb
// bears the revision the start marks it with (written once the data folder
// was read, which a network station not yet set up never reaches) and names
// no other folder as the data folder. The conversion into a network station,
// which removes the shop's files on purpose, takes that mark away
// (EsqueceQueRodouComoServidor), and the start sends it to the set-up.
bool RodouComoServidor(const QString& pasta);
void EsqueceQueRodouComoServidor(const QString& pasta);

// The shop's database files missing from its folders: the program folder's
// own, and the data folder's where it is another. A link to nothing counts
// as missing. A data folder that holds none of the shop's files beyond the
// station's own (a network path not reached, a share not mounted, a
// station's folder) is not looked into: the set-up of the network path
// tells of it.
QStringList ArquivosQueFaltam();

// The files of `quais` missing from a folder (a link to nothing too), and
// those that hold no table at all as ArquivosEsvaziados judges them: what
// the start names in its folders, and the setups in theirs.
QStringList ArquivosQueFaltamEm(const QString& pasta, const QList<Banco>& quais);
QStringList ArquivosEsvaziadosEm(const QString& pasta, const QList<Banco>& quais);

// What the start tells about those files, and what to do.
QString TextoArquivosQueFaltam(const QStringList& arquivos);

// The shop's database files, in the same folders, that hold no table at all
// (emptied, or put back as an empty file), but a new installation's file
// delivered with none: a shop's file is never refilled in silence, and its
// copy is to be put back.
QStringList ArquivosEsvaziados();

// Whether a database file holds no table at all: no byte, or only the
// header the engine writes. Never what is no regular file (a folder, a FIFO
// under the name): no database file at all, which ArquivoIlegivel tells.
bool ArquivoSemTabelas(const QString& caminho);

// What keeps the database file at `caminho` (its links followed) from being
// read, as the start says it ("ali há uma pasta, não um arquivo de banco de
// dados", "ele não pode ser lido (Permissão negada)"): something else under
// its name, or a file this account may not read. Empty when it can be read,
// or when nothing is there (a missing file). Never opens it.
QString ArquivoIlegivel(const QString& caminho);

// The shop's database files, in the folders the start looks into, under
// whose names stands no database file that can be read, each with what
// ArquivoIlegivel says of it; and what the start says of one, with what to
// do.
QList<std::pair<QString, QString>> ArquivosIlegiveis();
QString TextoArquivoIlegivel(const QString& arquivo, const QString& porque);
// The same of the files of `quais` in a folder: what the setups name there.
QList<std::pair<QString, QString>> ArquivosIlegiveisEm(const QString& pasta, const QList<Banco>& quais);

// The shop's files a program folder lost, as the start names them: of the
// files it must hold there (all eight where it holds the shop, GuardaUmaLoja;
// else a network station's own, MDBAux.mdb and Relatorios.mdb), those
// missing (ArquivosQueFaltamEm) and those emptied (ArquivosEsvaziadosEm).
// None where the folder never held a shop's data nor saw the program run
// (Historico::Nova): a new installation's files not made yet are no loss.
// One judgement for the setups, which refuse or make them again, and the
// daily copy, which cannot copy them. The folder's history is asked only
// once a file is found lost, unless `historico` gives it; `semTabelas`,
// where the caller looked at each file already, names those it found with
// no table, the only ones looked at again for emptied ones.
struct Perdas {
  QStringList faltam, vazios;
  bool nenhuma() const { return faltam.isEmpty() && vazios.isEmpty(); }
};
// `daLoja`: the folder is the shop's whatever it holds now (a backup's data
// folder, whose six data files may all be gone): all eight are judged.
Perdas PerdasDaPasta(const QString& pasta, std::optional<Historico> historico = std::nullopt,
                     const std::optional<QList<Banco>>& semTabelas = std::nullopt, bool daLoja = false);

// The database files of a folder as a copy of them finds them (the daily
// copy, the menu's backup: one judgement for both): those it copies, and
// each of the shop's files it cannot copy, named as the start names it.
// What stands under a database file's name and is no file that can be read
// (a folder, a FIFO, a file this account may not read) is in `ilegiveis`;
// the shop's files the folder lost (PerdasDaPasta: missing, a link to
// nothing, emptied) in `perdidos`, each line saying why. A copy without
// them is not whole. `daLoja` as PerdasDaPasta.
struct ParaCopiar {
  QStringList arquivos;   // the paths of the database files (*.mdb, any case) to copy
  QList<std::pair<QString, QString>> ilegiveis;  // each with what ArquivoIlegivel says of it
  QStringList perdidos;   // "O banco de dados … não foi copiado: ele não está na pasta."
  bool inteira() const { return ilegiveis.isEmpty() && perdidos.isEmpty(); }
};
ParaCopiar ArquivosParaCopiar(const QString& pasta, bool daLoja = false);
// "O banco de dados <caminho> não foi copiado: <porque>."
QString TextoNaoCopiado(const QString& caminho, const QString& porque);

// The shop's file of a name (case ignored), if it is one.
std::optional<Banco> BancoDoNome(const QString& nome);

// Whether the database file at `caminho` is damaged as a look at it tells,
// without reading it through (a big shop's file): cut short (shorter than
// its header says), or its list of tables found malformed. A file held by
// another program, one a crashed write's journal is still to be played back
// into, what is no database and what cannot be read are not judged (false).
bool ArquivoDanificado(const QString& caminho);

// What is told about such files (AbreBancoEntregue's words for one), and
// what to do.
QString TextoArquivosEsvaziados(const QStringList& arquivos);

}  // namespace store
