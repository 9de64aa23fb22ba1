// The program as the shop runs it, on a process of its own for
// tst_janelas_x: started on a shop's program folder, its main window shown,
// and one window opened from it as the user opens it (its menu item, the
// stock password typed where it asks for one). Once both are on the screen,
// and it and the window manager have done all they had to do about them, it
// prints the X ids of the main window and of the other one, then runs until
// the program ends, and ends as Balcora's own main() does.
// Arguments: the program folder, the menu item, the other window's name.
#include <QAction>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "TelaX.h"

#include "app/Aplicacao.h"
#include "app/FPrincipal.h"
#include "app/Interacao.h"
#include "app/PainelSenha.h"
#include "platform/forms/TestSupport.h"
#include "platform/shell/Shell.h"
#include "setup/RelogioDeTeste.h"
#include "store/Pastas.h"

int main(int argc, char** argv) {
  app::Aplicacao aplicacao(argc, argv);
  setup::RelogioDoTeste();
  const QStringList args = aplicacao.arguments();
  if (args.size() != 4) return 2;
  app::Prepara(aplicacao);
  store::DefinePastaPrograma(args[1]);
  store::PastaDados = args[1];
  shell::ScopedFixedFolders fixas(QDir(args[1]).filePath(QStringLiteral("fixas")));
  auto& principal = forms::Show<app::FPrincipal>();
  QTimer::singleShot(0, &principal, [&] {
    if (!QTest::qWaitForWindowExposed(&principal, telax::kEsperaGerenciador)) QCoreApplication::exit(3);
    principal.findChild<QAction*>(args[2])->trigger();
    if (principal.Frame3->isVisible()) {
      forms::test::TypeText(principal.Text6, QStringLiteral("porteirafecho"));
      QTest::mouseClick(principal.COk2, Qt::LeftButton);
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != args[3] || !w->isVisible() || !QTest::qWaitForWindowExposed(w, telax::kEsperaGerenciador) ||
          !telax::Assenta())
        continue;
      std::printf("%llu %llu\n", static_cast<unsigned long long>(principal.winId()),
                  static_cast<unsigned long long>(w->winId()));
      std::fflush(stdout);
    }
  });
  const int fim = aplicacao.exec();
  if (!app::SaidaImediata()) forms::DestroyAll();
  return fim;
}
