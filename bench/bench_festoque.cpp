// The old stock window over 100,000 products, through the window on the
// offscreen platform: opening it (grid built and first rows shown), a stock
// movement stored (which builds the grid again) and a product viewed.
// Prints its figures; target: open under 100 ms.
//
//   balcora_bench_festoque
#include "Medidas.h"
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/LojaGrande.h"
#include "platform/dao/Text.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "setup/LojaDeTeste.h"
#include "stock/FEstoque.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace {

// The shop's product count, passed through bench::tamanho before use. Every loop, modulus and
// printed figure below uses this value rather than the literal 100000.
const int Produtos = bench::tamanho(100000);

// Writes Produtos rows straight into the Estoque table of the file at caminho, through the bare
// SQLite API, before any window opens. Synchronous writes are off and all inserts share one
// transaction, so building the shop is not held back by a sync per row.
void encheLoja(const QString& caminho) {
  sqlite3* db = nullptr;
  bench::check(sqlite3_open(QFile::encodeName(caminho).constData(), &db), db);
  dao::RegisterTextFunctions(db);
  bench::check(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* s = nullptr;
  bench::check(sqlite3_prepare_v2(db, "INSERT INTO Estoque (Produto, QtMinima, Valor, ValorCompra, CodBarras, Qtde, "
                                      "Forn, ES, ESQt) VALUES (?,?,?,?,?,?,'DISTRIBUIDORA',0,0)", -1, &s, nullptr), db);
  // Prices cycle over the product number. At i = 0, Valor is 10000 + 9900 = 19900, ValorCompra is
  // 10000 and Qtde is 10000. At i = 500, Valor is back to 19900, because of i % 500.
  for (int i = 0; i < Produtos; ++i) {
    const QByteArray nome = bench::productName(i).toUtf8();
    const QByteArray codigo = bench::barcode(i).toUtf8();
    sqlite3_bind_text(s, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, 5);
    sqlite3_bind_int64(s, 3, 10000LL * (1 + i % 500) + 9900);
    sqlite3_bind_int64(s, 4, 10000LL * (1 + i % 300));
    sqlite3_bind_text(s, 5, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 6, 10000LL * (1 + i % 97));
    bench::check(sqlite3_step(s), db);
    // Reset keeps the prepared statement for the next row, and each binding is replaced on the
    // next pass.
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  bench::check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

using bench::linha;
using bench::mediana;
using bench::ms;

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is built, because the platform is chosen when it is constructed. The
  // windows then paint without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  store::SimboloMoeda = QStringLiteral("R$");

  QElapsedTimer relogio;
  relogio.start();
  // Built and timed apart, so the shop's creation is not part of any window figure.
  encheLoja(loja.caminho(store::Banco::MDBEstoque));
  std::printf("loja de %d produtos criada em %lld ms\n", Produtos, relogio.elapsed());

  bench::Caixas caixas;
  // Any message box the window raises goes to caixas, which counts it instead of blocking. That
  // count sets the exit code.
  forms::SetDialogSeam(&caixas);

  std::vector<double> aberturas;
  int linhasLidas = 0;
  // Seven openings. Each one unloads the window afterwards, so the next Show builds the grid anew.
  // linhasLidas keeps the count from the last round.
  for (int i = 0; i < 7; ++i) {
    relogio.restart();
    stock::FEstoque& f = forms::Show<stock::FEstoque>();
    f.repaint();  // the first rows drawn
    QCoreApplication::processEvents();
    aberturas.push_back(ms(relogio));
    linhasLidas = f.MS1->RowsMade();
    forms::Unload<stock::FEstoque>();
    QCoreApplication::processEvents();
  }

  stock::FEstoque& f = forms::Show<stock::FEstoque>();
  f.repaint();
  std::vector<double> movimentos, visualizacoes, rolagens;
  for (int i = 0; i < 20; ++i) {
    // Rows are spread over the grid: i = 0 gives 1, i = 1 gives 5000 and i = 2 gives 9999. The
    // modulus keeps the row in range when Produtos is smaller.
    const int linha = 1 + (i * 4999) % Produtos;
    f.MS1->setCurrentCell(linha, stock::FEstoque::ColProduto);
    relogio.restart();
    f.CAlterar->click();
    f.Option1->click();
    f.Text3->setText(QStringLiteral("1"));
    f.COk2->click();  // stores, builds the grid again
    f.repaint();
    QCoreApplication::processEvents();
    movimentos.push_back(ms(relogio));

    // The row is selected again, because storing the movement rebuilt the grid.
    f.MS1->setCurrentCell(linha, stock::FEstoque::ColProduto);
    relogio.restart();
    f.CVisualizar->click();
    f.CCancelar2->click();
    f.repaint();
    QCoreApplication::processEvents();
    visualizacoes.push_back(ms(relogio));

    relogio.restart();
    f.MS1->scrollToBottom();
    f.MS1->repaint();
    f.MS1->scrollToTop();
    f.MS1->repaint();
    rolagens.push_back(ms(relogio));
  }

  std::printf("\nFEstoque com %d produtos (plataforma offscreen)\n", Produtos);
  linha("abrir a janela (alvo < 100 ms)", aberturas);
  linha("entrada de 1 unidade, com a grade refeita", movimentos);
  linha("visualizar e cancelar (grade refeita)", visualizacoes);
  linha("rolar ao fim e ao início da grade", rolagens);
  std::printf("linhas da grade lidas ao abrir: %d de %d\n", linhasLidas, Produtos);
  std::printf("mensagens inesperadas: %d\n", caixas.mostradas);

  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  // The exit code is non-zero when any message box appeared during the run.
  return caixas.mostradas == 0 ? 0 : 1;
}
