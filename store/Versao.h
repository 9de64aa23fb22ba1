#pragma once
#include <QList>
#include <QString>

// The program's version and the schema upgrade that runs at start-up.
//
// The program folder's MDBAux.mdb keeps in table `Vers` the version whose
// schema the files were last brought up to. When the running program is
// newer, `AtualizaBanco` runs the upgrade chain: thirteen procedures that
// create missing tables, add missing columns, give `Empresa` and `Pag` their
// default rows and convert `Estoque.Qtde` to money once. A statement whose
// table or column exists already fails and is skipped, so the chain can run
// any number of times and only what is missing is made.
namespace store {

// The program's major, minor and revision numbers (10.8.5), taken from the
// project's version in the build, and its text.
int VersaoMaior();
int VersaoMenor();
int VersaoRevisao();
QString TextoVersao();

// The three numbers written in decimal one after the other and read as one
// integer: 10.8.5 gives 1085, 10.10.0 gives 10100. Not ordered like
// versions (10.10.0 is below 10.9.10); the stored schema version uses it.
int NumeroVersao(int maior, int menor, int revisao);

// NumeroVersao of the running program.
int NumeroVersaoPrograma();

// The stored value of a file that was never upgraded.
inline constexpr int VersaoNuncaAtualizada = 100;

// One step of the chain that failed and was skipped.
struct FalhaAtualizacao {
  QString arquivo;    // the database file's path
  QString instrucao;  // the statement, or what the step did
  int erro = 0;       // the engine's error number
  QString descricao;

  // A create of a table that exists or an add of a column that exists: how
  // the chain skips what an earlier run made. Any other failure means the
  // chain did not get to do its work (a file missing or locked ...).
  bool jaExistia() const;
};

// What this program adds to the shop's schema beyond the version's own
// tables (search indexes, each station's work tables, the register that
// received an instalment, the product an exchange handed out, the names
// stored in one Unicode form) is counted apart, in the station file's
// user_version, so a newer build reaches an installation whose stored version
// is already the program's without changing the version the shop sees.
// The data folder's files that these additions reach record it as well, each
// in its own user_version, so that a file put back from an older copy is
// brought up to date (its text indexes rebuilt, its names composed) at the
// next start.
// Raise it with every such addition.
constexpr int RevisaoEsquema = 5;  // 2: the column of the product an exchange hands out; text indexes rebuilt for accent-sensitive names; 3: the units of a line exchanges took back; 4: names stored in one Unicode form; 5: the names of exchanges, receivables and purchases too

// The revisions from which names are stored in one Unicode form: first the
// names windows look rows up by, then the other names users typed (the
// products and customers of exchanges and vouchers, the customers of
// receivable bills, the products of the purchase history).
constexpr int RevisaoNomesNfc = 4;
constexpr int RevisaoOutrosNomesNfc = 5;

struct Verificacao {
  int versaoGuardada = VersaoNuncaAtualizada;  // as found before this start
  int revisaoGuardada = 0;  // the program's own schema additions, as found before this start
  int revisaoDosDados = 0;  // the same, the oldest among the data folder's files that carry them
  bool rodouCadeia = false;
  QList<FalhaAtualizacao> falhas;  // of the chain, when it ran
  // True when the chain ran to its end with nothing skipped but what existed;
  // only then (or when no chain was due) is the new version stored.
  bool versaoGravada = false;
};

// Compares the stored schema version with the program's and runs the chain
// when the stored one is lower, or when the program's own additions to the
// schema are newer than the station's file or one of the data folder's files
// records. The program's version number is stored
// afterwards, up or down, but after a chain only when that chain was
// complete: a chain cut short (a file missing, locked by another station,
// the power gone) runs again at the next start. Throws dao::Error when the
// program folder's MDBAux.mdb cannot be opened or `Vers` cannot be read or
// made.
Verificacao VerificaVersao();
// The same for another program version number (a test's newer or older
// program).
Verificacao VerificaVersao(int numeroPrograma);

// Runs the chain; a blank `PastaDados` is first set to the program folder.
// Catches every failure; returns the skipped steps.
QList<FalhaAtualizacao> AtualizaBanco();

}  // namespace store
