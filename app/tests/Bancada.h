#pragma once
// A shop installed in a temporary folder, its main window started, and
// stand-ins for the windows of other subsystems, registered by name.
#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "app/FMoeda.h"
#include "app/FPrincipal.h"
#include "app/PainelSenha.h"
#include "platform/dao/Database.h"
#include "platform/forms/Registry.h"
#include "platform/forms/TestSupport.h"
#include "platform/shell/Shell.h"
#include "setup/LojaDeTeste.h"
#include "store/Modulo.h"
#include "store/Relogio.h"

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

// The state of the shop's cash register when a window is opened.
enum class Caixa {
  Aberto,   // its use on, register 1 open
  Fechado,  // its use on, register 1 closed and none open
  Nenhum,   // its use on, no register ever opened
};

inline void DefineCaixa(const setup::LojaDeTeste& loja, Caixa caixa) {
  dao::Database f = loja.abre(store::Banco::MDBF);
  f.Execute(QStringLiteral("DELETE FROM Cx"));
  f.Execute(QStringLiteral("DELETE FROM CxAux"));
  f.Execute(QStringLiteral("INSERT INTO CxAux (Data, Hab) VALUES (?, 1)"), {store::Hoje()});
  if (caixa != Caixa::Nenhum)
    f.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Fechou) VALUES (1, 'ANA', ?)"),
              {caixa == Caixa::Fechado ? 1 : 0});
  // What the main window reads from these at its next activation.
  store::CaixaHabilitado = 1;
  store::CodCaixa = caixa == Caixa::Aberto ? 1 : 0;
  store::NomeCaixa = caixa == Caixa::Aberto ? QStringLiteral("ANA") : QString();
}

// What the user does in the main window to open a window: its menu item or
// tool button, then the shop's password where the window is guarded ("I":
// the access panel, "II": the stock panel).
inline void Abre(app::FPrincipal* p, const QString& entrada, const QString& senha) {
  if (auto* a = p->findChild<QAction*>(entrada)) {
    QVERIFY2(a->isEnabled(), qPrintable(entrada));
    a->trigger();
  } else {
    auto* b = p->findChild<QAbstractButton*>(entrada);
    QVERIFY2(b && b->isEnabled(), qPrintable(entrada));
    QTest::mouseClick(b, Qt::LeftButton);
  }
  if (senha.isEmpty()) return;
  const bool acesso = senha == QLatin1String("I");
  QVERIFY(acesso ? p->Frame4->isVisible() : p->Frame3->isVisible());
  forms::test::TypeText(acesso ? p->Text1 : p->Text6, QStringLiteral("porteirafecho"));
  QTest::mouseClick(acesso ? p->COK : p->COk2, Qt::LeftButton);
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
