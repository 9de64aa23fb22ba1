#pragma once
// A shop installed in a temporary folder, its main window started, and
// stand-ins for the windows of other subsystems, registered by name.
#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "TelaX.h"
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

// Waits until the window is in sight and stands where the program and the
// window manager put it: a window manager frames, places and sizes a window
// after it shows, and the program may put it back in the middle after that
// (see telax::Assenta).
inline bool EsperaColocada(QWidget* janela) {
  return QTest::qWaitForWindowExposed(janela, telax::kEsperaGerenciador) && telax::Assenta();
}

}  // namespace bancada
