#pragma once
#include <QByteArray>
#include <QStringList>

// The installation disc's two setup programs: "Servidor" lays out the
// program and data folder of a stand-alone computer or of a network's
// server; "SETUP" lays out a station's program folder. Both put the
// program, which lies beside them on the disc, into the folder. The folder
// is the first argument, or asked for.
namespace setup {

enum class Programa { Servidor, Estacao };

// Runs one setup program with the program's arguments (the program's name
// first) and gives its exit code: 0 installed, 1 not. `disco` is the
// folder of the disc that holds the program to install (the setup
// program's own folder).
int Executa(Programa programa, const QStringList& argumentos, const QString& disco);

// What an earlier copy of the program, which a setup writes over, is known
// by: a file that carries these bytes, whether or not it may still be run.
// Any other file under the program's name is the user's and is never
// written over.
QByteArray MarcaDoPrograma();

}  // namespace setup
