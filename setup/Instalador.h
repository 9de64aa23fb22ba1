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

 private:
  QStringList arquivos_;
};

// The database files (*.mdb, any case) that lie in a folder.
QStringList ArquivosDeBanco(const QString& pasta);

// Whether `arquivos` (as ArquivosDeBanco gives them) are the whole set of a
// server's program folder, each file of the shop under its own name and no
// other: a shop's data, which an installation over it keeps.
bool LojaInteira(const QStringList& arquivos);

// Writes a new program folder (made when missing) with the eight database
// files, holding exactly the delivered tables and columns of the catalogue
// and nothing the upgrade makes. A folder that holds only a station's own
// files (as InstalaPastaEstacao writes them) is accepted: they are kept and
// the others written beside them. Throws PastaOcupada when the folder holds
// any other database file, and dao::Error when a file cannot be written (the
// files written so far are removed again). Gives the paths of the files it
// wrote.
QStringList InstalaPastaPrograma(const QString& pasta);

// Writes a network station's program folder: only MDBAux.mdb and
// Relatorios.mdb, the files a station keeps for itself (it reads the shop's
// data from the server). Throws PastaOcupada when the folder holds a
// database file already, and dao::Error as InstalaPastaPrograma.
QStringList InstalaPastaEstacao(const QString& pasta);

// The steps at which the two setup programs, started together on one
// folder, may meet: "espera" (about to wait for the folder, which the
// other may hold), "olhou" (the folder's database files looked at,
// nothing written yet), "criou" (a database file made, its tables not yet
// written), "copia" (the program about to be copied) and "copiou" (the copy
// written under its temporary name, not yet put in place). With the
// variable BALCORA_SETUP_PASSOS set, each step reached is told on the error
// output ("passo olhou"), and at a step the variable names (a comma list)
// the program waits for a line on its standard input, or its end, before
// going on: the tests hold one program there while the other runs. Without
// the variable, nothing.
void Passo(const char* nome);

}  // namespace setup
