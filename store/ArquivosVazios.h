#pragma once
#include <QStringList>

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
  Dados,     // anything else: a shop's data, another program's database, one that cannot be read
};
Conteudo ConteudoDoArquivo(const QString& caminho, Banco banco);

// Gives each database file of the folder that holds no table at all (no
// byte, as a setup cut short, or an earlier one that made a file before
// writing it, leaves; or only the header the engine writes when it opens
// such a file beside another) the tables it is delivered with; a file
// holding any table, or that is not a database, is never touched. Only where the program has not yet run: there an empty
// file has held no data, while a file of a shop at work found emptied is
// named for its copy to be put back (see AbreBancoEntregue). Gives the
// paths of the files rebuilt. Throws dao::Error when one cannot be.
QStringList RefazArquivosVazios(Pasta pasta);

// At the program's first start: the files the program folder must hold
// (the shop's eight on a server station, the station's own on a network
// station) that are missing there are made as the setup delivers them, as
// a setup cut short leaves a folder. On a server station only where the
// folder holds a shop (one of its files beyond the station's own: else it
// is a network station's, not yet set up) and none of the shop's files
// there holds any data (Conteudo::SemDados): a shop's folder that lost a
// file is told (ArquivosQueFaltam), never given an empty one. Never in the
// data folder of a network station. Gives the paths made; throws
// dao::Error when one cannot be.
QStringList FazArquivosQueFaltam();

// The shop's database files missing from its folders: the program folder's
// own, and the data folder's where it is another. A data folder that holds
// none of the shop's files beyond the station's own (a network path not
// reached, a share not mounted, a station's folder) is not looked into:
// the set-up of the network path tells of it.
QStringList ArquivosQueFaltam();

// What the start tells about those files, and what to do.
QString TextoArquivosQueFaltam(const QStringList& arquivos);

}  // namespace store
