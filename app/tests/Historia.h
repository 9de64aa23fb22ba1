#pragma once
// What the stories of the window tests share: the boxes shown and answered
// as the user of the story did, a grid row clicked as the user clicks it,
// and the program's state as a new run starts.
#include <QAbstractItemView>
#include <QtTest>

#include "customers/Clientes.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TestSupport.h"
#include "purchasing/Cotacoes.h"
#include "setup/RelogioDeTeste.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace historia {

// The boxes shown, every question answered as the user of the story did:
// "Sim", but No to the repair's and to the receipt's.
class Respostas : public forms::DialogSeam {
 public:
  Respostas() { anterior_ = forms::SetDialogSeam(this); }
  ~Respostas() override { forms::SetDialogSeam(anterior_); }
  int MsgBox(const QString& prompt, int buttons, const QString&) override {
    caixas << prompt;
    switch (forms::MsgBoxButtons(buttons)) {
      case forms::vbOKOnly: return forms::vbOK;
      case forms::vbOKCancel: return forms::vbOK;
      default:
        if (prompt.contains(QStringLiteral("Configuração de Rede")) || prompt.contains(QStringLiteral("recibo")))
          return forms::vbNo;
        return forms::vbYes;
    }
  }
  QString InputBox(const QString& prompt, const QString&, const QString&) override {
    caixas << prompt;
    return {};
  }
  QStringList caixas;

 private:
  forms::DialogSeam* anterior_ = nullptr;
};

// A grid row clicked as the user clicks it, scrolled to first.
inline void ClicaLinha(forms::DBGrid* g, int linha, int coluna = 0) {
  const QModelIndex i = g->model()->index(linha, coluna);
  QVERIFY2(i.isValid(), qPrintable(QStringLiteral("row %1 of %2").arg(linha).arg(g->model()->rowCount())));
  static_cast<QAbstractItemView*>(g)->scrollTo(i);
  QCoreApplication::processEvents();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
  QCoreApplication::processEvents();
}

// The same, the row then current.
inline void EscolheNaGrade(forms::DBGrid* g, int linha, int coluna = 0) {
  ClicaLinha(g, linha, coluna);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(g->currentIndex().row(), linha);
}

// The program as a new run in a shop just set up leaves it, before the
// story's first window.
inline void NovaExecucao() {
  store::VerificaVersao();
  store::SimboloMoeda = QStringLiteral("R$");
  store::FormPronto = true;
  store::CaixaHabilitado = 0;
  store::ModoAbertura = 0;
  purchasing::CodCotacaoAtual = 0;
  customers::CliCodAtual = 0;
  customers::CliNomeAtual.clear();
}

}  // namespace historia
