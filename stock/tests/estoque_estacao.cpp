// One station of the multi-station stock test: the old stock window on its
// own process, where the user moves `n` units of one product into stock one
// at a time, as a clerk receiving goods would: the product's row, "Entrada /
// Saída", "Somar ao Estoque", 1, Enter, Yes.
//
//   stock_estoque_estacao <pasta> <produto> <n>
#include <QApplication>
#include <QTextStream>

#include "platform/forms/Dialogs.h"
#include "platform/forms/TestSupport.h"
#include "stock/FEstoque.h"
#include "setup/RelogioDeTeste.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace {

// Yes to the movement question; any other box is a failure.
class SoSim : public forms::DialogSeam {
 public:
  QStringList outras;
  int MsgBox(const QString& prompt, int buttons, const QString&) override {
    if (forms::MsgBoxButtons(buttons) == forms::vbYesNo && prompt.startsWith(QStringLiteral("Você deseja adicionar")))
      return forms::vbYes;
    outras << prompt;
    return forms::vbOK;
  }
  QString InputBox(const QString& prompt, const QString&, const QString&) override {
    outras << prompt;
    return {};
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setup::RelogioDoTeste();
  const QStringList args = app.arguments();
  if (args.size() != 4) return 2;
  store::DefinePastaPrograma(args[1]);
  store::PastaDados = args[1];
  store::SimboloMoeda = QStringLiteral("R$");
  const int vezes = args[3].toInt();
  SoSim caixas;
  forms::SetDialogSeam(&caixas);
  stock::FEstoque& f = forms::Show<stock::FEstoque>();
  for (int i = 0; i < vezes && caixas.outras.isEmpty(); ++i) {
    int linha = 1;
    while (linha < f.MS1->Rows() && f.MS1->TextMatrix(linha, stock::FEstoque::ColProduto) != args[2]) ++linha;
    if (linha >= f.MS1->Rows()) {
      caixas.outras << QStringLiteral("produto não está na grade");
      break;
    }
    f.MS1->setCurrentCell(linha, stock::FEstoque::ColProduto);
    f.CAlterar->click();
    f.Option1->click();
    forms::test::TypeText(f.Text3, QStringLiteral("1\r"));
    if (f.Frame3->isVisible()) caixas.outras << QStringLiteral("o painel ficou aberto");
  }
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  if (!caixas.outras.isEmpty()) {
    QTextStream(stderr) << caixas.outras.join(QLatin1Char('\n')) << '\n';
    return 1;
  }
  return 0;
}
