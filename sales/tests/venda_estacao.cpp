// One station of the two-station test: a sales counter on its own process
// that sells the same two products again and again, as a cashier would:
// scan both, F5, no receipt. With <passo>, it sells once and is killed at
// that step of the sale's writes (see KillAtStep); with <compartilhamento>
// too, it reaches the shop's folder by that path, as a station on another
// computer reaches it by a share (see ReachByShare).
//
//   sales_venda_estacao <pasta> <código> <código> <vendas> [<passo> [<compartilhamento>]]
#include <QApplication>
#include <QLineEdit>
#include <QTextStream>

#include "SemRecibo.h"
#include "platform/dao/Database.h"
#include "platform/dao/tests/KilledStation.h"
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
  if (args.size() < 5 || args.size() > 7) return 2;
  const bool killed = args.size() > 5;
  if (args.size() > 6) dao::test::ReachByShare(args[1], args[6]);
  if (killed) {
    dao::OpenDatabase(args[1] + QStringLiteral("/MDBAux.mdb")).Close();  // the program's own layer in place first
    dao::test::KillAtStep(args[5].toInt());
  }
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
    dao::test::ArmKilling(killed);
    f.MConcluir->trigger();
    dao::test::ArmKilling(false);
  }
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  if (!caixas.outras.isEmpty()) {
    QTextStream(stderr) << caixas.outras.join(QLatin1Char('\n')) << '\n';
    return 1;
  }
  return 0;
}
