// One station of the multi-station cash-register tests. It drives one of
// the cash-register windows as its user would, answers every message box
// with OK and writes each box to its output as a line "CAIXA <icon> <text>".
//
//   caixa_estacao abrir   <pasta> <valor> [responsável]  opens a register:
//                                           loads the window, says PRONTO,
//                                           waits for a line, clicks
//   caixa_estacao fechar  <pasta>           closes: activates the window (PRONTO
//                                           and the total shown), waits, clicks
//   caixa_estacao colocar <pasta> <valor> [vezes]  records deposits
//   caixa_estacao ciclos  <pasta> <vezes>   opens and closes registers in turn
//   caixa_estacao ler     <pasta>           reads MDBEstoque.mdb as a long
//                                           report does: says LENDO <sales>
//                                           with its read open, holds it until
//                                           a line comes, then ends it
//   caixa_estacao extrato <pasta> <programa> <mês> <vezes>  builds the
//                                           statement of that month of 2014 with
//                                           its own program folder, and says per
//                                           statement "EXTRATO <rows> <foreign rows>"
//
// Every mode ends with the line FIM.
#include <sqlite3.h>

#include <QApplication>
#include <QTextStream>
#include <iostream>
#include <string>

#include "finance/FAbrirCaixa.h"
#include "finance/FCaixaRetiradas.h"
#include "finance/FFecharCaixa.h"
#include "finance/FMovimentacao.h"
#include "platform/forms/Dialogs.h"
#include "setup/RelogioDeTeste.h"
#include "store/Pastas.h"

namespace {

void diz(const QString& linha) {
  QTextStream out(stdout);
  out << linha << '\n';
  out.flush();
}

class Respostas : public forms::DialogSeam {
 public:
  int MsgBox(const QString& prompt, int buttons, const QString&) override {
    diz(QStringLiteral("CAIXA %1 %2").arg(forms::MsgBoxIcon(buttons)).arg(prompt));
    return forms::vbOK;
  }
  QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
};

void esperaSinal() {
  std::string linha;
  std::getline(std::cin, linha);
}

void assenta() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  setup::RelogioDoTeste();
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  const QString modo = args[1];
  store::DefinePastaPrograma(args[2]);
  store::PastaDados = args[2];
  Respostas respostas;
  forms::SetDialogSeam(&respostas);

  if (modo == QLatin1String("abrir")) {
    auto& abrir = forms::Show<finance::FAbrirCaixa>();
    if (abrir.Loaded()) {
      abrir.Text1->setText(args.value(3));
      if (args.size() > 4) abrir.Combo1->setEditText(args[4]);
      diz(QStringLiteral("PRONTO ") + abrir.Label7->text());
      esperaSinal();
      abrir.CAbrir->click();
    }
  } else if (modo == QLatin1String("fechar")) {
    auto& fechar = forms::Show<finance::FFecharCaixa>();
    if (fechar.Loaded()) {
      diz(QStringLiteral("PRONTO ") + fechar.Label17->text());
      esperaSinal();
      fechar.CFechar->click();
    }
  } else if (modo == QLatin1String("colocar")) {
    const int vezes = args.size() > 4 ? args[4].toInt() : 1;
    auto& ret = forms::Show<finance::FCaixaRetiradas>();
    for (int i = 0; i < vezes && ret.Loaded(); ++i) {
      ret.CColocar->click();
      ret.Text1->setText(args.value(3));
      ret.CRetirar2->click();
    }
  } else if (modo == QLatin1String("ciclos")) {
    const int vezes = args.value(3).toInt();
    for (int i = 0; i < vezes; ++i) {
      auto& abrir = forms::Show<finance::FAbrirCaixa>();
      if (abrir.Loaded()) {
        abrir.Text1->setText(QStringLiteral("0"));
        abrir.CAbrir->click();
      }
      assenta();
      auto& fechar = forms::Show<finance::FFecharCaixa>();
      if (fechar.Loaded()) fechar.CFechar->click();
      assenta();
    }
  } else if (modo == QLatin1String("ler")) {
    dao::Database e = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_exec(e.handle(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(e.handle(), "SELECT count(*) FROM Vendas", -1, &s, nullptr) != SQLITE_OK ||
        sqlite3_step(s) != SQLITE_ROW)
      return 1;
    diz(QStringLiteral("LENDO %1").arg(sqlite3_column_int(s, 0)));
    sqlite3_finalize(s);
    esperaSinal();
    sqlite3_exec(e.handle(), "COMMIT", nullptr, nullptr, nullptr);
  } else if (modo == QLatin1String("extrato")) {
    store::DefinePastaPrograma(args.value(3));
    const QString mes = args.value(4);
    auto& w = forms::Show<finance::FMovimentacao>();
    for (QComboBox* c : {w.Combo2, w.Combo5}) c->setEditText(mes);
    for (QComboBox* c : {w.Combo3, w.Combo6}) c->setEditText(QStringLiteral("2014"));
    w.Combo1->setEditText(QStringLiteral("1"));
    w.Combo4->setEditText(QStringLiteral("30"));
    for (int i = 0; i < args.value(5).toInt(); ++i) {
      w.CVerMov->click();
      int alheias = 0;
      for (int r = 1; r <= w.Movimentos(); ++r)
        if (!w.MS1->TextMatrix(r, 2).startsWith(mes.toUpper())) ++alheias;
      diz(QStringLiteral("EXTRATO %1 %2").arg(w.Movimentos()).arg(alheias));
    }
  } else {
    return 2;
  }
  assenta();
  forms::SetDialogSeam(nullptr);
  diz(QStringLiteral("FIM"));
  forms::DestroyAll();
  return 0;
}
