// One station of the multi-station customer test: it starts a new customer
// from its list (the placeholder row is stored), says "PRONTO <code>",
// waits for a line, then names the customer and saves it; "SALVO" when the
// save was confirmed.
//
//   customers_cliente_estacao <pasta> <nome>
#include <QApplication>
#include <QTextStream>
#include <iostream>
#include <string>

#include "customers/FCadCli.h"
#include "customers/FListaClientes.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "setup/RelogioDeTeste.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace {

void diz(const QString& linha) {
  QTextStream out(stdout);
  out << linha << '\n';
  out.flush();
}

// Every box is answered OK and told on the output.
class Respostas : public forms::DialogSeam {
 public:
  int MsgBox(const QString& prompt, int, const QString&) override {
    diz(QStringLiteral("CAIXA ") + prompt);
    if (prompt == QLatin1String("Salvo com sucesso!!!")) diz(QStringLiteral("SALVO"));
    return forms::vbOK;
  }
  QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  setup::RelogioDoTeste();
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  store::DefinePastaPrograma(args[1]);
  store::PastaDados = args[1];
  store::SimboloMoeda = QStringLiteral("R$");
  Respostas respostas;
  forms::SetDialogSeam(&respostas);

  forms::Show<customers::FListaClientes>().CNovo->click();
  customers::FCadCli& f = forms::Instance<customers::FCadCli>();
  diz(QStringLiteral("PRONTO ") + f.Text21->text());
  std::string linha;
  std::getline(std::cin, linha);

  forms::SetFocus(f.Text1);
  f.Text1->setText(args[2]);
  forms::SetFocus(f.Text17);
  f.CSalvar->click();
  diz(QStringLiteral("FIM"));
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  return 0;
}
