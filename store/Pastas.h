#pragma once
#include <QString>

#include "platform/dao/Database.h"

// The two folders of the system and the database files that lie in them.
// Per-computer settings live in the program folder; the shop's data lives in
// the data folder (`PastaDados`), which is the program folder on a server
// station and a shared folder of the server on a network station.
namespace store {

// The data folder, without a trailing separator. Set at start-up, by the
// network-station set-up and (when blank) by the upgrade chain.
extern QString PastaDados;

// The folder of the executable, unless a test pointed it elsewhere.
QString PastaPrograma();
void DefinePastaPrograma(const QString& pasta);

// Cuts one trailing "/" or "\" from a stored path.
QString SemSeparadorFinal(const QString& caminho);

// Joins a folder and a file name with exactly one separator.
QString CaminhoArquivo(const QString& pasta, const QString& arquivo);

enum class Pasta { Programa, Dados };

enum class Banco {
  MDBAux,
  MDBEstoque,
  MDBF,
  BD25,
  BD30,
  Relatorios,
  MDBBusiness,
  MDBVendas,
};

// The file name of a database, as delivered.
QString NomeArquivo(Banco banco);

// The folder path a database is reached in.
QString PastaDe(Pasta pasta);

QString CaminhoBanco(Pasta pasta, Banco banco);

// Opens a database file of one of the two folders; throws dao::Error as the
// engine does when the file is missing or the folder cannot be reached.
dao::Database AbreBanco(Pasta pasta, Banco banco);

// True when the data folder is the program folder (a server station).
bool EstacaoServidor();

}  // namespace store
