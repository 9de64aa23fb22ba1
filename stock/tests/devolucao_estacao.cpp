// One station of the multi-station return test: the stock grid on its own
// process, where the user takes back one unit of a product `n` times:
// the product's row, "Devolução", the access password, 1, "OK".
//
//   stock_devolucao_estacao <pasta> <produto> <n>
#include <QApplication>
#include <QTextStream>

#include "platform/forms/Dialogs.h"
#include "stock/FEstoque2.h"
#include "setup/RelogioDeTeste.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace {

// OK to the success message; any other box is a failure.
class SoSucesso : public forms::DialogSeam {
 public:
  QStringList outras;
  int MsgBox(const QString& prompt, int, const QString&) override {
    if (prompt != QStringLiteral("Efetuado com Sucesso!!!")) outras << prompt;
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
  const int vezes = args[3].toInt();
  SoSucesso caixas;
  forms::SetDialogSeam(&caixas);
  stock::FEstoque2& f = forms::Show<stock::FEstoque2>();
  for (int i = 0; i < vezes && caixas.outras.isEmpty(); ++i) {
    f.Data2->Recordset().FindFirst(QStringLiteral("Produto = ?"), {args[2]});
    if (f.Data2->Recordset().NoMatch()) {
      caixas.outras << QStringLiteral("produto não está na grade");
      break;
    }
    f.CDevolucao->click();
    f.Text2->setText(store::SenhaPadrao());
    f.COk->click();
    f.Combo5->setEditText(QStringLiteral("1"));
    f.CDevOk->click();
    if (f.Frame7->isVisible()) caixas.outras << QStringLiteral("o painel ficou aberto");
  }
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  if (!caixas.outras.isEmpty()) {
    QTextStream(stderr) << caixas.outras.join(QLatin1Char('\n')) << '\n';
    return 1;
  }
  return 0;
}
