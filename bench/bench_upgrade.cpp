#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/LojaGrande.h"
#include "setup/Instalador.h"
#include "setup/LojaDeTeste.h"
#include "store/Pastas.h"
#include "store/Versao.h"

namespace {

const int Produtos = bench::tamanho(100000);
const int LinhasDeVenda = bench::tamanho(1000000);

// NFD(text): the text with its accents apart from their letters, as an
// earlier build may have stored a name.
void nfd(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const QByteArray d = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                         sqlite3_value_bytes(argv[0]))
                           .normalized(QString::NormalizationForm_D)
                           .toUtf8();
  sqlite3_result_text(ctx, d.constData(), int(d.size()), SQLITE_TRANSIENT);
}

qint64 conta(bench::Bare& b, const char* sql) {
  sqlite3_stmt* s = b.prepare(sql);
  bench::check(sqlite3_step(s), b.db);
  const qint64 n = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return n;
}

// The names of products and of sale lines that are not composed.
qint64 decompostos(bench::Bare& b) {
  return conta(b, "SELECT (SELECT Count(*) FROM Estoque WHERE Produto <> NFC(Produto) COLLATE BINARY) + "
                  "(SELECT Count(*) FROM Vendas WHERE Produto <> NFC(Produto) COLLATE BINARY)");
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

// The first start of a new installation: the version check finds no `Vers`
// and runs the whole upgrade chain over the eight delivered files. Each run
// gets a new folder; the median of the runs is the figure.
//
// Then a big shop (100,000 products, 1,000,000 sale lines, one name in ten
// stored with its accents apart) left by a build of before: the upgrade
// that composes its names, beside the chain run again over the same files
// by a newer program, which passes the composing over.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  constexpr int rodadas = 7;
  std::vector<double> tempos;
  for (int i = 0; i < rodadas; ++i) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    setup::InstalaPastaPrograma(dir.path());
    store::DefinePastaPrograma(dir.path());
    store::PastaDados.clear();
    QElapsedTimer t;
    t.start();
    const store::Verificacao v = store::VerificaVersao();
    tempos.push_back(ms(t));
    if (!v.rodouCadeia || !v.versaoGravada) {
      std::fprintf(stderr, "a cadeia não rodou por inteiro (%lld falhas)\n", qlonglong(v.falhas.size()));
      return 1;
    }
  }
  std::vector<double> ordenados = tempos;
  std::sort(ordenados.begin(), ordenados.end());
  std::printf("primeira partida (VerificaVersao com a cadeia inteira), %d rodadas:", rodadas);
  for (double t : tempos) std::printf(" %.1f", t);
  std::printf(" ms\nmediana: %.1f ms (meta: abaixo de 300 ms)\n", ordenados[rodadas / 2]);

  setup::LojaDeTeste loja;
  store::VerificaVersao();
  qint64 antes = 0;
  {
    bench::Bare b(loja.caminho(store::Banco::MDBEstoque));
    sqlite3_create_function(b.db, "NFD", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nfd, nullptr, nullptr);
    b.exec("PRAGMA synchronous=OFF; BEGIN");
    bench::fillProducts(b, Produtos);
    bench::fillSaleLines(b.db, LinhasDeVenda, Produtos, QDate(2025, 1, 1), 730);
    b.exec("UPDATE Estoque SET Produto = NFD(Produto) WHERE Cod % 10 = 0");
    b.exec("UPDATE Vendas SET Produto = NFD(Produto) WHERE Cod % 10 = 0");
    b.exec("COMMIT");
    antes = decompostos(b);
  }
  loja.marcaRevisao(store::RevisaoNomesNfc - 1);  // a shop from before names were composed
  QElapsedTimer t;
  t.start();
  const store::Verificacao compondo = store::VerificaVersao();
  const double comPassada = ms(t);
  t.restart();
  const store::Verificacao deNovo = store::VerificaVersao(store::NumeroVersaoPrograma() + 1);
  const double semPassada = ms(t);
  if (!compondo.rodouCadeia || !compondo.versaoGravada || !deNovo.rodouCadeia || !deNovo.versaoGravada) {
    std::fprintf(stderr, "a cadeia da loja grande não rodou por inteiro\n");
    return 1;
  }
  {
    bench::Bare b(loja.caminho(store::Banco::MDBEstoque));
    if (const qint64 restam = decompostos(b); restam != 0) {
      std::fprintf(stderr, "%lld nomes ficaram com o acento à parte\n", restam);
      return 1;
    }
  }
  std::printf("loja grande de antes (%d produtos, %d linhas de venda, %lld nomes com acento à parte): "
              "atualização que compõe os nomes %.0f ms; a cadeia de novo, sem compor, %.0f ms\n",
              Produtos, LinhasDeVenda, antes, comPassada, semPassada);
  return 0;
}
