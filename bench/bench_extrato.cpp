// The financial movement statement of one month in a big shop: 1,000,000
// cash-sale lines over two years, with settled bills, debits and credit-sale
// instalments beside them. Prints how long building the statement takes.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/LojaGrande.h"
#include "finance/FMovimentacao.h"
#include "platform/forms/TestSupport.h"
#include "setup/LojaDeTeste.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace {

const int SaleLines = bench::tamanho(1000000);
const int Products = bench::tamanho(100000);
// Two years from FirstDay. 2025 has 365 days, so the range ends on the last day of 2026.
constexpr int Days = 730;
const QDate FirstDay(2025, 1, 1);
const int Bills = bench::tamanho(20000);
const int Instalments = bench::tamanho(60000);
const int Debits = bench::tamanho(2000);

// Spreads row i of n evenly over the days, at midnight. For example, i = 10000 and n = 20000 gives
// day 365, which is 2026-01-01. The product is taken in 64 bits, so i * 730 cannot overflow int
// when n is large.
QByteArray dia(int i, int n) {
  return QDateTime(FirstDay.addDays(qint64(i) * Days / n), QTime(0, 0)).toString(QLatin1String(dao::StoredDateFormat)).toUtf8();
}

void exec(sqlite3* db, const char* sql) { bench::check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

// Returns with a transaction open; each abre must be matched by fecha, which commits it.
sqlite3* abre(const QString& caminho) {
  sqlite3* db = nullptr;
  bench::check(sqlite3_open(QFile::encodeName(caminho).constData(), &db), db);
  // The shop's indexes on names sort by the program's own collation.
  dao::RegisterTextFunctions(db);
  exec(db, "PRAGMA synchronous=OFF; BEGIN");
  return db;
}

void fecha(sqlite3* db) {
  exec(db, "COMMIT");
  sqlite3_close(db);
}

// Bills settled, instalments of credit sales (two in three received) and debits.
void movimentos(const setup::LojaDeTeste& loja) {
  sqlite3* f = abre(loja.caminho(store::Banco::MDBF));
  sqlite3_stmt* s = nullptr;
  // Every bill has Fin 2, a time of 10:00:00, and the same date for liquidation and receipt.
  bench::check(sqlite3_prepare_v2(f, "INSERT INTO FinHist (CodFin, Fin, DataLiquid, DtReceb, Valor, Comentario, Hora, "
                                     "PagRec) VALUES (?, 2, ?, ?, ?, ?, '10:00:00', ?)", -1, &s, nullptr), f);
  for (int i = 0; i < Bills; ++i) {
    const QByteArray d = dia(i, Bills);
    const QByteArray conta = QStringLiteral("CONTA %1").arg(i).toUtf8();
    sqlite3_bind_int(s, 1, i + 1);
    sqlite3_bind_text(s, 2, d.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, d.constData(), -1, SQLITE_TRANSIENT);
    // Values are stored scaled by 10000, from 10 to 309 whole units. i = 305 gives 10000 × 15 =
    // 150000.
    sqlite3_bind_int64(s, 4, 10000LL * (10 + i % 300));
    sqlite3_bind_text(s, 5, conta.constData(), -1, SQLITE_TRANSIENT);
    // PagRec alternates 0 and 1.
    sqlite3_bind_int(s, 6, i % 2);
    bench::check(sqlite3_step(s), f);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  bench::check(sqlite3_prepare_v2(f, "INSERT INTO VPrazo (Data, Cliente, Hora, Valor, ValParc, Pago, DtReceb, Cx) "
                                     "VALUES (?, ?, '11:00', ?, ?, ?, ?, 1)", -1, &s, nullptr), f);
  for (int i = 0; i < Instalments; ++i) {
    const QByteArray d = dia(i, Instalments);
    // Only 5000 distinct customer names, each repeated across the instalments.
    const QByteArray cliente = QStringLiteral("CLIENTE %1").arg(i % 5000).toUtf8();
    // i % 3 != 0 makes two in three paid. Unpaid rows store "NÃO" with a NULL receipt date.
    const bool paga = i % 3 != 0;
    sqlite3_bind_text(s, 1, d.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, cliente.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 3, 10000LL * 300);
    sqlite3_bind_int64(s, 4, 10000LL * 100);
    // SQLITE_STATIC is enough here because both texts are string literals that outlive the
    // statement.
    sqlite3_bind_text(s, 5, paga ? "SIM" : "NÃO", -1, SQLITE_STATIC);
    if (paga) sqlite3_bind_text(s, 6, d.constData(), -1, SQLITE_TRANSIENT);
    else sqlite3_bind_null(s, 6);
    bench::check(sqlite3_step(s), f);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  fecha(f);

  // Debits go into a separate file from the bills and instalments, each under its own transaction.
  sqlite3* b = abre(loja.caminho(store::Banco::BD30));
  bench::check(sqlite3_prepare_v2(b, "INSERT INTO Debitos (Data, NomeCli, Hora, Valor) VALUES (?, 'DEVEDOR', '09:00', ?)",
                                  -1, &s, nullptr), b);
  for (int i = 0; i < Debits; ++i) {
    const QByteArray d = dia(i, Debits);
    sqlite3_bind_text(s, 1, d.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, 10000LL * 25);
    bench::check(sqlite3_step(s), b);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  fecha(b);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  store::SimboloMoeda = QStringLiteral("R$");

  QElapsedTimer relogio;
  relogio.start();
  {
    sqlite3* e = abre(loja.caminho(store::Banco::MDBEstoque));
    // Sale lines fill the stock file across the same 730 days from FirstDay.
    bench::fillSaleLines(e, SaleLines, Products, FirstDay, Days);
    fecha(e);
    movimentos(loja);
  }
  std::printf("loja com %d linhas de venda, %d contas liquidadas, %d parcelas e %d débitos criada em %lld ms\n",
              SaleLines, Bills, Instalments, Debits, relogio.elapsed());

  // Boxes are only recorded; their count is printed at the end.
  forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
  caixas.AllowOkBoxes();
  auto& w = forms::Show<finance::FMovimentacao>();
  QCoreApplication::processEvents();
  // March 2025: about 1/24 of every table.
  w.Combo1->setEditText(QStringLiteral("1"));
  w.Combo2->setEditText(QStringLiteral("Março"));
  w.Combo3->setEditText(QStringLiteral("2025"));
  w.Combo4->setEditText(QStringLiteral("31"));
  w.Combo5->setEditText(QStringLiteral("Março"));
  w.Combo6->setEditText(QStringLiteral("2025"));

  std::vector<double> tempos;
  // Five runs over the same range in the same window. After sorting, front is the minimum, index 2
  // is the median of five, and back is the maximum.
  for (int i = 0; i < 5; ++i) {
    relogio.restart();
    w.CVerMov->click();
    QCoreApplication::processEvents();
    tempos.push_back(double(relogio.nsecsElapsed()) / 1e6);
  }
  std::sort(tempos.begin(), tempos.end());
  // The count and the totals come from the last of the five runs.
  std::printf("extrato de março de 2025: %d movimentos listados (pago %s, recebido %s, saldo %s)\n", w.Movimentos(),
              qPrintable(w.Label9->text()), qPrintable(w.Label10->text()), qPrintable(w.Label11->text()));
  std::printf("montagem do extrato do mês (5 vezes): mínimo %.0f ms, mediana %.0f ms, máximo %.0f ms\n", tempos.front(),
              tempos[2], tempos.back());
  std::printf("caixas de mensagem mostradas: %d\n", int(caixas.Boxes().size()));
  forms::DestroyAll();
  // Always 0: no target is checked, the figures are only printed.
  return 0;
}
