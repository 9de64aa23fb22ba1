#pragma once
// A shop installed in a temporary folder, its main window started, and
// stand-ins for the windows of other subsystems, registered by name.
#include <QStringList>

#include "app/FMoeda.h"
#include "app/FPrincipal.h"
#include "platform/forms/Registry.h"
#include "platform/shell/Shell.h"
#include "setup/LojaDeTeste.h"

namespace bancada {

// Names of the stand-in windows opened, in order.
inline QStringList& Abertas() {
  static QStringList abertas;
  return abertas;
}

// Registers a stand-in under a window's name: opening it notes the name.
inline void RegistraJanela(const QString& nome) {
  forms::RegisterWindow(nome, [nome] { Abertas() << nome; });
}

struct Loja {
  setup::LojaDeTeste loja;
  shell::ScopedFixedFolders fixas{loja.dir.filePath(QStringLiteral("fixas"))};
};

inline app::FPrincipal& Inicia() {
  Abertas().clear();
  return forms::Show<app::FPrincipal>();
}

// Leaves the main window for another window and comes back to it.
inline void Reativa() {
  forms::Show<app::FMoeda>();
  forms::Show<app::FPrincipal>();
  forms::Unload<app::FMoeda>();
}

}  // namespace bancada
