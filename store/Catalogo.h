#pragma once
#include <QList>
#include <QString>
#include <QStringView>
#include <span>

#include "platform/dao/Field.h"
#include "store/Pastas.h"

// The shop's data model in one place: every table of the eight database
// files, the file and folder it lives in, whether the setup delivers it, and
// its columns with their engine types and where each one comes from.
//
// Windows name a table through here (`LocalDaTabela("Estoque")`) instead of
// spelling a file name of their own, so a table that moves to another file or
// folder moves for every reader and writer at once.
//
// The catalogue describes a file after the upgrade chain has run; the chain
// (Versao.cpp) is written out statement by statement as the schema's history,
// and the tests hold the two against each other.
namespace store {

// Where a column comes from.
enum class Origem {
  Entregue,    // in the file as the setup writes it
  Criada,      // in the statement that creates the table
  Adicionada,  // added later by an upgrade procedure (ALTER TABLE ... ADD COLUMN)
};

struct Coluna {
  QStringView nome;
  QStringView tipo;  // the engine's type: "TEXT(100)", "CURRENCY", "AUTOINCREMENT" ...
  Origem origem;
  // The upgrade procedure that adds the column, or re-creates a delivered
  // one; empty otherwise.
  QStringView procedimento = {};
  // The type the setup delivers when the upgrade later changes it (only
  // Estoque.Qtde, a whole number until the chain converts it to money).
  QStringView tipoEntregue = {};

  // The type the column has in a delivered file.
  QStringView tipoNaEntrega() const { return tipoEntregue.isEmpty() ? tipo : tipoEntregue; }
};

struct Tabela {
  QStringView nome;
  Banco banco;
  Pasta pasta;
  // Delivered tables exist in the files the setup writes; every other table
  // is made by `criadaPor`, a procedure of the upgrade.
  bool entregue;
  QStringView criadaPor;
  std::span<const Coluna> colunas;

  const Coluna* coluna(QStringView nome) const;
  QStringList nomesDasColunas() const;
};

// Every table, in the order of the files. A table may appear in both folders
// (the replenishment report's `Aux` of the program folder beside the shared
// one); each entry is one table in one file.
std::span<const Tabela> Catalogo();

// The entry of a table by name (case ignored). When the table lives in both
// folders, the data folder's entry comes first; pass the folder to choose.
// nullptr when the catalogue has no such table.
const Tabela* BuscaTabela(QStringView nome);
const Tabela* BuscaTabela(QStringView nome, Pasta pasta);

// Where a window finds a table. Throws dao::Error (table not found) for a name
// that is not in the catalogue, so a misspelt name fails at once.
struct Local {
  Pasta pasta;
  Banco banco;
};
Local LocalDaTabela(QStringView nome);

// Opens the file that holds the table.
dao::Database AbreBancoDaTabela(QStringView nome);

// Opens a file that the setup delivers with tables of its own. One that
// holds no table at all (emptied, or put back as an empty file) fails as a
// file that is not the shop's database (err::UnrecognizedFormat), naming
// it, instead of as a missing table, which reads like a wrong path.
dao::Database AbreBancoEntregue(Pasta pasta, Banco banco);

// Writes the tables a file is delivered with (the setup's new file), with
// their delivered columns and nothing the upgrade makes, in the open
// transaction of `db` if there is one.
void CriaTabelasEntregues(dao::Database& db, Banco banco);

// Writes the tables of a file as the program's first start leaves them (the
// delivered ones and those the upgrade makes, with all their columns, and
// the file's indexes), in the open transaction of `db` if there is one: a
// file the setup delivers with no table, made again where the program ran,
// whose start gives no tables to a file found without any (an emptied one).
void CriaTabelasDaPartida(dao::Database& db, Banco banco);

// The paths of every database file of both folders, each once (on a server
// station the two folders are one).
QStringList ArquivosDosBancos();

// The indexes the upgrade makes (CREATE INDEX IF NOT EXISTS ...), so that
// lookups stay fast in a big shop; all on tables of the data folder.
struct Indice {
  Banco banco;
  QStringView sql;
};
std::span<const Indice> Indices();

// The statements, in the engine's dialect, that make the tables of a
// database file as the catalogue has them after the upgrade, and its
// indexes: what a repair knows of the file when the file's own list of
// tables is lost. Empty for a file that is none of the shop's.
QStringList DefinicoesDoArquivo(const QString& arquivo);

// The type of a catalogue type text as the store reports it back through
// dao::Database::Columns ("TEXT" without width is 255 wide).
dao::ColumnInfo InfoDoTipo(QStringView nome, QStringView tipo);

}  // namespace store
