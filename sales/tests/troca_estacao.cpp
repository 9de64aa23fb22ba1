// One station of the exchange test: an exchange window on its own process
// that exchanges the line of one sale after another, from the sale number
// given on, for a cheaper product, each time issuing a voucher.
#include <QApplication>
#include <QTextStream>

#include "SemRecibo.h"
#include "Troca.h"
#include "sales/FValeCli.h"
#include "setup/RelogioDeTeste.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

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
  store::CaixaHabilitado = 0;
  sales::test::SemRecibo caixas;
  forms::SetDialogSeam(&caixas);
  sales::FTroca2& t = forms::Show<sales::FTroca2>();
  const int trocas = args[4].toInt();
  for (int i = 0; i < trocas && caixas.outras.isEmpty(); ++i) sales::test::troca(t, args[2].toLongLong() + i, args[3]);
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  if (!caixas.outras.isEmpty()) {
    QTextStream(stderr) << caixas.outras.join(QLatin1Char('\n')) << '\n';
    return 1;
  }
  return 0;
}
