// One station of the report test: prints the sales report of one product
// again and again from its own program folder on the shared data folder, and
// checks after each print that its work table holds that product's lines
// only, as many as listed.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTextStream>

#include "platform/dao/Database.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TestSupport.h"
#include "reports/Relatorios.h"
#include "sales/FRelVendas.h"
#include "sales/RelatorioVendas.h"
#include "setup/RelogioDeTeste.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

// Takes four arguments after the program name (program folder, data folder, product and number of
// prints) and exits with 2 otherwise. The report form is filled once and shown on screen, and the
// grid's row count becomes the number every print must match. Each print then closes its preview
// window and reads the station's reports database again. A line of another product, a different
// count, an empty listing or any message box ends the run with 1.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setup::RelogioDoTeste();
  const QStringList args = app.arguments();
  if (args.size() != 5) return 2;
  store::DefinePastaPrograma(args[1]);
  store::PastaDados = args[2];
  store::SimboloMoeda = QStringLiteral("R$");
  reports::RegistraRelatorios();
  const QString produto = args[3];
  const int vezes = args[4].toInt();
  // Message boxes are only recorded here, not answered, so the first box the form raises stops the
  // loop and fails the run after it.
  forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
  sales::FRelVendas& f = forms::Show<sales::FRelVendas>();
  f.Combo4->setEditText(QStringLiteral("1"));
  f.Combo2->setEditText(QStringLiteral("3"));
  f.Combo3->setEditText(QStringLiteral("2025"));
  f.Combo5->setEditText(QStringLiteral("31"));
  f.Combo6->setEditText(QStringLiteral("3"));
  f.Combo7->setEditText(QStringLiteral("2025"));
  f.Combo1->setEditText(produto);
  f.CVisualizar->click();
  const int listadas = f.DBGrid1->Model()->rowCount();
  QTextStream erro(stderr);
  for (int i = 0; i < vezes && caixas.Boxes().isEmpty(); ++i) {
    f.CImprimir->click();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("ReportPreview")) w->close();
    dao::Database r = sales::AbreRelatoriosDaEstacao();
    dao::Recordset rs = r.OpenRecordset(QStringLiteral("SELECT Produto FROM RelHistVendas"));
    int linhas = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++linhas)
      if (rs.value(0).toString() != produto) {
        erro << "linha de outra estação: " << rs.value(0).toString() << '\n';
        return 1;
      }
    // A listing of zero rows fails too, or an empty listing and an empty table would count as a
    // match.
    if (linhas != listadas || listadas == 0) {
      erro << linhas << " linhas impressas, " << listadas << " listadas\n";
      return 1;
    }
  }
  forms::DestroyAll();
  if (!caixas.Boxes().isEmpty()) {
    erro << caixas.Prompts().join(QLatin1Char('\n')) << '\n';
    return 1;
  }
  return 0;
}
