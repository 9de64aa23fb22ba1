#pragma once
// A shop installed in a temporary folder, its main window started, and
// stand-ins for the windows of other subsystems, registered by name.
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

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

// A window manager frames, places and sizes a window a moment after it
// shows (a centred window is put back in the middle after that), and it
// still sends a window its last changes after the window leaves the screen:
// waits until the frames of `janelas` have stayed put for a while.
inline void EsperaParada(const QList<QPointer<QWidget>>& janelas) {
  auto frames = [&janelas] {
    QList<QRect> r;
    for (const QPointer<QWidget>& j : janelas) r << (j ? j->frameGeometry() : QRect());
    return r;
  };
  QList<QRect> antes = frames();
  QElapsedTimer parada, total;
  parada.start();
  total.start();
  while (parada.elapsed() < 200 && total.elapsed() < 30000) {
    QTest::qWait(10);
    if (frames() != antes) {
      antes = frames();
      parada.restart();
    }
  }
}

// Waits until the window is in sight and its frame has stayed put.
inline bool EsperaColocada(QWidget* janela) {
  if (!QTest::qWaitForWindowExposed(janela)) return false;
  EsperaParada({janela});
  return true;
}

}  // namespace bancada
