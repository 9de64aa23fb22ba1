// The main window's list of products at or below their minimum quantity,
// built over 100,000 products of which one in a hundred qualifies, beside
// the same list read with the bare SQLite API. Prints its figures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/EstoqueMinimo.h"
#include "bench/LojaGrande.h"
#include "bench/Medidas.h"
#include "setup/LojaDeTeste.h"
#include "store/Versao.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int Produtos = bench::tamanho(100000);
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  {
    bench::Bare b(loja.caminho(store::Banco::MDBEstoque));
    b.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    bench::fillProducts(b, Produtos);
    // Every hundredth product gets a Qtde of 30000, that is 3 units in ten-thousandths. These are
    // the rows meant to fall at or below their minimum quantity.
    b.exec("UPDATE Estoque SET Qtde = 30000 WHERE Cod % 100 = 0");
    b.exec("COMMIT; PRAGMA journal_mode=DELETE");
  }

  std::vector<double> camada, puro;
  int linhas = 0, linhasPuro = 0;
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer t;
    t.start();
    const app::ListaQtdeMinima lista = app::MontaListaQtdeMinima();
    camada.push_back(bench::ms(t));
    // Counts the "->" separators, one per listed product. The bare loop below writes text in the
    // same layout.
    linhas = int(lista.texto.count(QStringLiteral("->")));
  }
  {
    bench::Bare b(loja.caminho(store::Banco::MDBEstoque));
    for (int i = 0; i < 3; ++i) {
      QElapsedTimer t;
      t.start();
      sqlite3_stmt* s = b.prepare(
          "SELECT Produto, Qtde FROM Estoque WHERE QtMinima IS NOT NULL AND Qtde IS NOT NULL "
          "AND Qtde <= QtMinima * 10000 ORDER BY +Produto, Cod");
      QString texto;
      linhasPuro = 0;
      while (sqlite3_step(s) == SQLITE_ROW) {
        // Builds the same text as the program's list, with the quantity converted from stored
        // units by Money, so both sides do the same work.
        texto += QStringLiteral("\r\n") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) +
                 QStringLiteral("       ->   ") + dao::Money::fromUnits(sqlite3_column_int64(s, 1)).toPlainText();
        ++linhasPuro;
      }
      sqlite3_finalize(s);
      puro.push_back(bench::ms(t));
    }
  }
  const double m = bench::mediana(camada), p = bench::mediana(puro);
  std::printf("loja de %d produtos, %d listados (SQLite puro: %d)\n", Produtos, linhas, linhasPuro);
  std::printf("| passo | ms | SQLite puro (ms) | razão |\n|---|---|---|---|\n");
  std::printf("| lista de quantidade mínima da janela principal | %.1f | %.1f | %.2f |\n", m, p, p > 0 ? m / p : 0.0);
  // Exits with 1 when the program's list and the bare query counted different rows.
  return linhas == linhasPuro ? 0 : 1;
}
