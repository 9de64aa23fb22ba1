// One station of the multi-station voucher test: pays vouchers of `valor`
// to `nome` through the voucher window, as its user would, answering No to
// the receipt, and opening the window again for each one.
//
//   purchasing_vale_estacao <pasta> <nome> <valor>
//
// Says PRONTO once the window is loaded; then each line it reads is a number
// of vouchers to pay, answered with FEITO when they are paid, until a line
// FIM (answered FIM). Any other box is written as a line "CAIXA <text>".
// Each time it begins to wait for a lock another station holds it says
// ESPERA.
#include <QApplication>
#include <QTextStream>
#include <iostream>
#include <mutex>
#include <string>

#include "platform/dao/Hooks.h"
#include "platform/forms/Dialogs.h"
#include "purchasing/FVales.h"
#include "setup/RelogioDeTeste.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace {

// From any thread: a wait for a lock may be a reading thread's.
void diz(const QString& linha) {
  static std::mutex trava;
  const std::lock_guard l(trava);
  QTextStream out(stdout);
  out << linha << '\n';
  out.flush();
}

class Respostas : public forms::DialogSeam {
 public:
  int MsgBox(const QString& prompt, int buttons, const QString&) override {
    if (forms::MsgBoxButtons(buttons) == forms::vbYesNo) return forms::vbNo;
    diz(QStringLiteral("CAIXA ") + prompt);
    return forms::vbOK;
  }
  QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  setup::RelogioDoTeste();
  const QStringList args = app.arguments();
  if (args.size() < 4) return 2;
  store::DefinePastaPrograma(args[1]);
  store::PastaDados = args[1];
  store::SimboloMoeda = QStringLiteral("R$");
  Respostas respostas;
  forms::SetDialogSeam(&respostas);
  dao::LockWaitHook = [] { diz(QStringLiteral("ESPERA")); };

  forms::Show<purchasing::FVales>();
  diz(QStringLiteral("PRONTO"));
  std::string linha;
  while (std::getline(std::cin, linha) && linha != "FIM") {
    const int vezes = std::stoi(linha);
    for (int i = 0; i < vezes; ++i) {
      auto& v = forms::Show<purchasing::FVales>();
      v.Combo1->setCurrentIndex(v.Combo1->findText(args[2]));
      v.Text1->setText(args[3]);
      v.COk->click();
    }
    diz(QStringLiteral("FEITO"));
  }
  forms::SetDialogSeam(nullptr);
  diz(QStringLiteral("FIM"));
  forms::DestroyAll();
  return 0;
}
