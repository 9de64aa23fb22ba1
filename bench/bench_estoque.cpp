// The product register with 100,000 products, measured through the window
// on the offscreen platform: opening it, and searches by the beginning of a
// name and by barcode. Prints its figures; targets: open under 100 ms, each
// search under 20 ms.
//
//   balcora_bench_estoque [products]    e.g. 1000000 for a million products
#include "Medidas.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/LojaGrande.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "setup/LojaDeTeste.h"
#include "stock/FEstoque2.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using bench::linha;
using bench::mediana;
using bench::ms;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int Produtos = bench::produtos(argc, argv, 100000);

  setup::LojaDeTeste loja;
  store::VerificaVersao();

  QElapsedTimer relogio;
  relogio.start();
  QStringList nomes;
  QStringList codigos;
  {
    bench::Bare b(loja.caminho(store::Banco::MDBEstoque));
    b.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    bench::fillProducts(b, Produtos);
    b.exec("COMMIT; PRAGMA journal_mode=DELETE");
  }
  for (int i = 0; i < Produtos; ++i) {
    nomes << bench::productName(i);
    codigos << bench::barcode(i);
  }
  std::printf("loja de %d produtos criada em %lld ms\n", Produtos, relogio.elapsed());

  bench::Caixas caixas;
  forms::SetDialogSeam(&caixas);

  // Opening: loading (purge, list read in name order) and showing.
  std::vector<double> aberturas;
  for (int i = 0; i < 5; ++i) {
    relogio.restart();
    forms::Show<stock::FEstoque2>();
    QCoreApplication::processEvents();
    aberturas.push_back(double(relogio.nsecsElapsed()) / 1e6);
    forms::Unload<stock::FEstoque2>();
    QCoreApplication::processEvents();
  }
  stock::FEstoque2& f = forms::Show<stock::FEstoque2>();
  QCoreApplication::processEvents();

  QRandomGenerator gerador(7);
  auto busca = [&](int opcao, const QString& texto) {
    f.Op1[opcao]->setChecked(true);
    f.Text1->setText(texto);
    QElapsedTimer t;
    t.start();
    f.CLocalizar_Click();
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
  };

  std::vector<double> porNome, porNomeCheio, porCodigo, naoAchados, semAcento;
  const int caixasAntes = caixas.mostradas;
  for (int i = 0; i < 50; ++i) {
    const QString nome = nomes[gerador.bounded(Produtos)];
    porNome.push_back(busca(0, nome.left(1 + gerador.bounded(int(nome.size())))));
    porNomeCheio.push_back(busca(0, nome.toLower()));
    porCodigo.push_back(busca(1, codigos[gerador.bounded(Produtos)]));
  }
  const int caixasEmAchados = caixas.mostradas - caixasAntes;
  for (int i = 0; i < 20; ++i) {
    naoAchados.push_back(busca(0, QStringLiteral("XYZ%1").arg(i)));
    naoAchados.push_back(busca(1, QStringLiteral("000%1").arg(i)));
    // The worst case: thousands of names sort under the text ("AÇÚCAR ...")
    // and none matches it, since accents count.
    semAcento.push_back(busca(0, QStringLiteral("acucar")));
  }

  std::printf("\nFEstoque2 com %d produtos (plataforma offscreen)\n", Produtos);
  linha("abrir a janela (alvo < 100 ms)", aberturas);
  linha("localizar pelo início do nome (< 20)", porNome);
  linha("localizar pelo nome inteiro (< 20)", porNomeCheio);
  linha("localizar por código de barras (< 20)", porCodigo);
  linha("busca sem resultado, com aviso (< 20)", naoAchados);
  linha("\"acucar\": ~6.250 nomes a conferir", semAcento);
  std::printf("avisos de \"não há itens\" nas buscas que deviam achar: %d\n", caixasEmAchados);

  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  return caixasEmAchados == 0 ? 0 : 1;
}
