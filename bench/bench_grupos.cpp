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
#include "bench/Medidas.h"
#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"
#include "reports/Relatorios.h"
#include "setup/LojaDeTeste.h"
#include "stock/FEstoque2.h"
#include "store/Pastas.h"
#include "store/Versao.h"

namespace {
// Reads the process's peak resident size from getrusage; on Linux ru_maxrss is in kilobytes, hence
// the division by 1024 where it is printed. The peak never falls, so a later reading includes
// everything measured before it.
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
    // The bare connection lives only in this scope, so it is closed before the program opens the
    // same file its own way.
    bench::Bare b(loja.caminho(store::Banco::MDBEstoque));
    b.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    bench::fillProducts(b, Produtos);
    // Cod % 10 = 0 puts one product in ten into BEBIDAS: 10,000 of 100,000.
    b.exec("UPDATE Estoque SET Grupo = 'BEBIDAS' WHERE Cod % 10 = 0");
    // The journal is restored to DELETE after the unjournalled bulk load, so the program's later
    // writes run journalled.
    b.exec("COMMIT; PRAGMA journal_mode=DELETE");
  }
  std::printf("loja de %d produtos, 10000 no grupo BEBIDAS\n", Produtos);

  dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  QElapsedTimer relogio;
  // Three runs of the adjustment over the same group. Each prints the count the call returns and
  // its own time.
  for (int i = 0; i < 3; ++i) {
    relogio.start();
    const int n = stock::ReajustaPrecos(estoque, QStringLiteral("BEBIDAS"), QString(), dao::Money::fromInt(10));
    std::printf("reajuste de 10%% em %d produtos: %.1f ms (alvo: < 1000 ms)\n", n, double(relogio.nsecsElapsed()) / 1e6);
  }

  // Taken before any report work, so the printed pair shows how much the report raised the peak.
  const long antes = picoKb();
  dao::Database relatorios = store::AbreBanco(store::Pasta::Programa, store::Banco::Relatorios);
  std::vector<double> preenche, puro;
  int linhas = 0;
  for (int i = 0; i < 3; ++i) {
    relogio.start();
    // The fill runs three times and the median is reported, so a single slow run does not set the
    // figure.
    linhas = stock::PreencheRelEstoque(estoque, QStringLiteral("SELECT * FROM Estoque ORDER BY Produto"), {}, relatorios);
    preenche.push_back(bench::ms(relogio));
  }
  // The same fill on the bare API: one INSERT ... SELECT formatting in SQL.
  {
    // The bare connection opens the report database. The shop file is attached as MDBEstoque, so
    // one statement can read Estoque across both files.
    bench::Bare b(relatorios.path());
    sqlite3_stmt* s = b.prepare("ATTACH DATABASE ? AS MDBEstoque");
    const QByteArray caminho = loja.caminho(store::Banco::MDBEstoque).toUtf8();
    // SQLITE_STATIC is used without a copy; caminho stays alive until the statement is finalized
    // below.
    sqlite3_bind_text(s, 1, caminho.constData(), int(caminho.size()), SQLITE_STATIC);
    bench::check(sqlite3_step(s), b.db);
    sqlite3_finalize(s);
    for (int i = 0; i < 3; ++i) {
      relogio.start();
      // All formatting happens in SQL, because quantities and money are stored in ten-thousandths.
      // A Qtde of 30000 becomes '3' through %g, and a Valor of 19900 becomes 'R$ 1.99'. Each run
      // deletes first, so every run inserts the same rows.
      b.exec("BEGIN IMMEDIATE; DELETE FROM RelEstoque; "
             "INSERT INTO RelEstoque (CodProd, Produto, Qtde, QtMinima, QtIdeal, ValorCompra, Valor, Validade, CodBarras, "
             "Obs) SELECT Cod, substr(Produto, 1, 150), substr(printf('%g', Qtde / 10000.0), 1, 10), QtMinima, "
             "substr(printf('%g', QtIdeal / 10000.0), 1, 10), 'R$ ' || printf('%.2f', ValorCompra / 10000.0), "
             "'R$ ' || printf('%.2f', Valor / 10000.0), substr(Validade, 1, 25), substr(CodBarras, 1, 255), "
             "substr(Obs, 1, 255) FROM Estoque ORDER BY Produto; COMMIT");
      puro.push_back(bench::ms(relogio));
    }
  }
  // the report below reads what the program wrote
  stock::PreencheRelEstoque(estoque, QStringLiteral("SELECT * FROM Estoque ORDER BY Produto"), {}, relatorios);
  // The report itself: rows read, laid out on pages and written as a PDF.
  relogio.restart();
  // The report file from the program folder is read against the station's report database that the
  // fill above wrote.
  const print::RenderedReport r = print::Reports().Render(
      store::CaminhoArquivo(store::PastaPrograma(), QStringLiteral("RptEstoque.rpt")), stock::CaminhoRelatoriosDaEstacao());
  const double le = double(relogio.nsecsElapsed()) / 1e6;
  relogio.restart();
  // Pages are laid out within the printable area of the default page layout, measured in twips.
  const print::Document doc = print::ReportRunner::Paginate(r, print::PrintableTwips(print::DefaultPageLayout()));
  const double pagina = double(relogio.nsecsElapsed()) / 1e6;
  relogio.restart();
  const QString pdf = loja.pasta + QStringLiteral("/estoque.pdf");
  print::PdfBackend::WriteFile(doc, pdf);
  const double escreve = double(relogio.nsecsElapsed()) / 1e6;
  const double m = bench::mediana(preenche), p = bench::mediana(puro);
  // The ratio is the median program fill over the median bare fill, with target 1.5. It is printed
  // as 0 when the bare time is 0.
  std::printf("relatório de estoque: %d linhas preenchidas em %.0f ms (SQLite puro: %.0f ms, razão %.2f; alvo: <= 1,5)\n",
              linhas, m, p, p > 0 ? m / p : 0.0);
  std::printf("relatório de estoque em PDF: %.0f ms (alvo: < 3000 ms): lido em %.0f ms, paginado em %.0f ms, "
              "%lld páginas desenhadas (%lld KB) em %.0f ms\n",
              le + pagina + escreve, le, pagina, qint64(doc.pageCount()), QFileInfo(pdf).size() / 1024, escreve);
  std::printf("pico de memória do processo: %ld MB (alvo: < 100 MB; antes do relatório: %ld MB)\n", picoKb() / 1024,
              antes / 1024);
  return 0;
}
