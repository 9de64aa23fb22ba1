// The stock grid's group work over 100,000 products: a 10% price adjustment
// of a group of 10,000 (target: under one second), and the stock report of
// every product filled and rendered to PDF, with its time and the process's
// peak memory. Prints its figures.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "bench/LojaGrande.h"
#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"
#include "reports/Relatorios.h"
#include "setup/LojaDeTeste.h"
#include "stock/FEstoque2.h"
#include "store/Pastas.h"
#include "store/Versao.h"

namespace {
long picoKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int Produtos = bench::tamanho(100000);
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  reports::RegistraRelatorios();
  {
    bench::Bare b(loja.caminho(store::Banco::MDBEstoque));
    b.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    bench::fillProducts(b, Produtos);
    b.exec("UPDATE Estoque SET Grupo = 'BEBIDAS' WHERE Cod % 10 = 0");
    b.exec("COMMIT; PRAGMA journal_mode=DELETE");
  }
  std::printf("loja de %d produtos, 10000 no grupo BEBIDAS\n", Produtos);

  dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  QElapsedTimer relogio;
  for (int i = 0; i < 3; ++i) {
    relogio.start();
    const int n = stock::ReajustaPrecos(estoque, QStringLiteral("BEBIDAS"), QString(), dao::Money::fromInt(10));
    std::printf("reajuste de 10%% em %d produtos: %.1f ms (alvo: < 1000 ms)\n", n, double(relogio.nsecsElapsed()) / 1e6);
  }

  const long antes = picoKb();
  relogio.start();
  dao::Database relatorios = store::AbreBanco(store::Pasta::Programa, store::Banco::Relatorios);
  const int linhas = stock::PreencheRelEstoque(estoque, QStringLiteral("SELECT * FROM Estoque ORDER BY Produto"), {},
                                               relatorios);
  std::printf("relatório de estoque: %d linhas preenchidas em %.0f ms\n", linhas, double(relogio.nsecsElapsed()) / 1e6);

  // The report itself: rows read, laid out on pages and written as a PDF.
  relogio.restart();
  const print::RenderedReport r = print::Reports().Render(
      store::CaminhoArquivo(store::PastaPrograma(), QStringLiteral("RptEstoque.rpt")), stock::CaminhoRelatoriosDaEstacao());
  const double le = double(relogio.nsecsElapsed()) / 1e6;
  relogio.restart();
  const print::Document doc = print::ReportRunner::Paginate(r, print::PrintableTwips(print::DefaultPageLayout()));
  const double pagina = double(relogio.nsecsElapsed()) / 1e6;
  relogio.restart();
  const QString pdf = loja.pasta + QStringLiteral("/estoque.pdf");
  print::PdfBackend::WriteFile(doc, pdf);
  const double escreve = double(relogio.nsecsElapsed()) / 1e6;
  std::printf("relatório de estoque em PDF: %.0f ms (alvo: < 3000 ms): lido em %.0f ms, paginado em %.0f ms, "
              "%lld páginas desenhadas (%lld KB) em %.0f ms\n",
              le + pagina + escreve, le, pagina, qint64(doc.pageCount()), QFileInfo(pdf).size() / 1024, escreve);
  std::printf("pico de memória do processo: %ld MB (alvo: < 100 MB; antes do relatório: %ld MB)\n", picoKb() / 1024,
              antes / 1024);
  return 0;
}
