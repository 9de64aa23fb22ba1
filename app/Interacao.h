#pragma once
#include <QString>
#include <functional>

// What the main window asks of the desktop beyond message boxes, through
// replaceable functions so that tests can drive them.
namespace app {

// Ends the program at once: no window is unloaded in order and nothing is
// saved ("Sair", the conversion into a network station). The program's
// version quits the event loop and marks the end as immediate.
std::function<void()>& EncerraPrograma();

// True once the program was ended at once; main() then skips unloading the
// windows.
bool SaidaImediata();

// Asks the user for a folder; gives the folder chosen, or "" when the user
// cancelled. The program's version is the desktop's folder dialog.
using EscolhaDePasta = std::function<QString(const QString& titulo, const QString& proposta)>;
EscolhaDePasta& EscolhePasta();

// Runs a handler of a window. A failure it leaves unhandled (database,
// printing, anything else) is shown to the user in Portuguese and the
// program goes on.
void Protege(const std::function<void()>& handler);

// A handler wrapped by Protege, for connecting to a signal.
inline std::function<void()> Protegido(std::function<void()> handler) {
  return [h = std::move(handler)] { Protege(h); };
}

}  // namespace app
