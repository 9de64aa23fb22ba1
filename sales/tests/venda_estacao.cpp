// One station of the two-station test: a sales counter on its own process
// that sells the same two products again and again, as a cashier would:
// scan both, F5, no receipt.
#include <QApplication>
#include <QLineEdit>
#include <QTextStream>

#include "SemRecibo.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TestSupport.h"
#include "sales/FVendas.h"
#include "setup/RelogioDeTeste.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

using sales::test::SemRecibo;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setup::RelogioDoTeste();
  const QStringList args = app.arguments();
  if (args.size() != 5) return 2;
  store::DefinePastaPrograma(args[1]);
  store::PastaDados = args[1];
  store::SimboloMoeda = QStringLiteral("R$");
  store::FormPronto = true;
  const int vendas = args[4].toInt();
  SemRecibo caixas;
  forms::SetDialogSeam(&caixas);
  sales::FVendas& f = forms::Show<sales::FVendas>();
  for (int i = 0; i < vendas && caixas.outras.isEmpty(); ++i) {
    for (const QString& codigo : {args[2], args[3]}) forms::test::TypeText(f.Text7, codigo + QLatin1Char('\r'));
    f.MConcluir->trigger();
  }
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  if (!caixas.outras.isEmpty()) {
    QTextStream(stderr) << caixas.outras.join(QLatin1Char('\n')) << '\n';
    return 1;
  }
  return 0;
}
