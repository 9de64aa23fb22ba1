// One station of the two-station credit-sale test: a sales counter on its
// own process, with its own program folder, that sells one product on
// credit again and again, as a cashier would: scan, F4, "Venda a Prazo",
// the number of instalments, "Concluir", no receipt. Each plan is checked
// to hold exactly this station's instalments before it is concluded.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include "SemRecibo.h"
#include "platform/forms/DataControl.h"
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
  if (args.size() != 6) return 2;
  store::PastaDados = args[1];
  store::DefinePastaPrograma(args[2]);
  store::SimboloMoeda = QStringLiteral("R$");
  store::FormPronto = true;
  const int vendas = args[4].toInt();
  const int parcelas = args[5].toInt();
  SemRecibo caixas;
  forms::SetDialogSeam(&caixas);
  sales::FVendas& f = forms::Show<sales::FVendas>();
  for (int i = 0; i < vendas && caixas.outras.isEmpty(); ++i) {
    forms::test::TypeText(f.Text7, args[3] + QLatin1Char('\r'));
    f.MPagar->trigger();
    f.Check2->click();
    const int n = f.Combo3->findText(QString::number(parcelas));
    f.Combo3->setCurrentIndex(n);
    emit f.Combo3->activated(n);
    QCoreApplication::processEvents();
    const int linhas = f.Data3->Database().OpenRecordset(QStringLiteral("SELECT * FROM PrazoTemp")).RecordCount();
    if (linhas != parcelas) caixas.outras << QStringLiteral("plano com %1 parcelas em vez de %2").arg(linhas).arg(parcelas);
    f.CFinalizarPrazo->click();
  }
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  if (!caixas.outras.isEmpty()) {
    QTextStream(stderr) << caixas.outras.join(QLatin1Char('\n')) << '\n';
    return 1;
  }
  return 0;
}
