// Stations selling at once on one data folder: 4 and then 8 processes (after
// one alone, for reference), each a sales counter driven through its window
// on the offscreen platform (two items scanned, the sale concluded, the
// receipt question answered No), 300 sales each by default, over a shop of
// 100,000 products. Prints
// the sales per second and how long a cashier waited for "concluir"
// (median, p99, max), then checks that no stock update was lost and that
// no sale number was handed out twice. Last, how late a write goes through
// after another station lets go of a lock it held for 5 to 100 ms.
//
//   balcora_bench_estacoes [sales per station]
//
// The program starts copies of itself as the stations:
//   balcora_bench_estacoes --estacao <data folder> <sales> <seed>
#include <sqlite3.h>

#include "bench/LojaGrande.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <iostream>
#include <string>
#include <thread>

#include "platform/dao/Text.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TestSupport.h"
#include "sales/FVendas.h"
#include "sales/tests/SemRecibo.h"
#include "setup/LojaDeTeste.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Versao.h"

namespace {

const int Products = bench::tamanho(100000);
constexpr int HotProducts = 40;  // what every station sells: the same rows change under all of them
constexpr qint64 InitialStock = 1000000;

QTextStream out(stdout);

// ---- one station ---------------------------------------------------------

using sales::test::SemRecibo;

// Prints "pronto", waits for a line on its input (all stations start
// together), then one line per sale: its number, the microseconds the
// cashier waited for it to conclude, and for the whole sale (both items
// scanned and concluded).
int station(const QString& pasta, int vendas, quint32 seed) {
  // The offscreen platform cannot raise windows; saying so for every sale
  // would bury the figures.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type != QtWarningMsg || !msg.contains(QLatin1String("raise()"))) QTextStream(stderr) << msg << '\n';
  });
  store::DefinePastaPrograma(pasta);
  store::PastaDados = pasta;
  store::SimboloMoeda = QStringLiteral("R$");
  store::FormPronto = true;
  SemRecibo caixas;
  forms::SetDialogSeam(&caixas);
  sales::FVendas& f = forms::Show<sales::FVendas>();
  QRandomGenerator rng(seed);
  std::cout << "pronto" << std::endl;
  std::string go;
  std::getline(std::cin, go);
  for (int i = 0; i < vendas && caixas.outras.isEmpty(); ++i) {
    const int a = int(rng.bounded(HotProducts));
    const int b = (a + 1 + int(rng.bounded(HotProducts - 1))) % HotProducts;
    QElapsedTimer venda;
    venda.start();
    for (const int p : {a, b}) forms::test::TypeText(f.Text7, bench::barcode(p) + QLatin1Char('\r'));
    QElapsedTimer t;
    t.start();
    f.MConcluir->trigger();
    const qint64 us = t.nsecsElapsed() / 1000;
    const qint64 usVenda = venda.nsecsElapsed() / 1000;
    if (f.List1->count() != 0) caixas.outras << QStringLiteral("sale not concluded");
    std::cout << f.Label42->text().section(QLatin1Char(' '), -1).toStdString() << ' ' << us << ' ' << usVenda << '\n';
  }
  std::cout.flush();
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();
  if (!caixas.outras.isEmpty()) {
    QTextStream(stderr) << caixas.outras.join(QLatin1Char('\n')) << '\n';
    return 1;
  }
  return 0;
}

// ---- the shop and the run ------------------------------------------------

void fillProducts(const setup::LojaDeTeste& loja) {
  sqlite3* db = nullptr;
  bench::check(sqlite3_open_v2(QFile::encodeName(loja.caminho(store::Banco::MDBEstoque)).constData(), &db,
                               SQLITE_OPEN_READWRITE, nullptr),
               db);
  dao::RegisterTextFunctions(db);
  bench::check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* s = nullptr;
  bench::check(sqlite3_prepare_v2(db,
                                  "INSERT INTO Estoque (Produto, QtMinima, Valor, ValorCompra, CodBarras, Qtde) "
                                  "VALUES (?,5,?,?,?,?)",
                                  -1, &s, nullptr),
               db);
  for (int i = 0; i < Products; ++i) {
    const QByteArray name = bench::productName(i).toUtf8();
    const QByteArray code = bench::barcode(i).toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, 10000LL * (1 + i % 500) + 9900);
    sqlite3_bind_int64(s, 3, 10000LL * (1 + i % 300));
    sqlite3_bind_text(s, 4, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 5, 10000LL * InitialStock);
    bench::check(sqlite3_step(s), db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  bench::check(sqlite3_exec(db, "COMMIT; PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

double percentile(const QList<double>& sorted, int p) {
  return sorted[qMin(sorted.size() - 1, qsizetype((sorted.size() - 1) * p / 100.0 + 0.5))];
}

// What the files hold after the run: every number once, two lines per sale,
// and the stock of each product lowered by exactly the lines sold of it.
QStringList checkShop(const setup::LojaDeTeste& loja, const QSet<qint64>& reported, int expected) {
  QStringList faults;
  dao::Database f = loja.abre(store::Banco::MDBF);
  QSet<qint64> numbers;
  int rows = 0;
  for (dao::Recordset cv = f.OpenRecordset(QStringLiteral("SELECT Cod FROM CodVenda")); !cv.Eof(); cv.MoveNext()) {
    numbers.insert(cv.value(0).toInt());
    ++rows;
  }
  if (rows != expected || numbers.size() != expected)
    faults << QStringLiteral("%1 sale numbers stored, %2 distinct, %3 sales made").arg(rows).arg(numbers.size()).arg(expected);
  if (reported != numbers) faults << QStringLiteral("the numbers the counters showed are not the stored ones");

  dao::Database est = loja.abre(store::Banco::MDBEstoque);
  QHash<qint64, int> linesPerSale;
  QHash<qint64, qint64> soldPerProduct;
  for (dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT CodVenda, CodProd, Qtde FROM Vendas")); !v.Eof();
       v.MoveNext()) {
    ++linesPerSale[v.value(0).toInt()];
    soldPerProduct[v.value(1).toInt()] += v.value(2).toInt();
  }
  for (auto it = linesPerSale.cbegin(); it != linesPerSale.cend(); ++it)
    if (it.value() != 2 || !numbers.contains(it.key()))
      faults << QStringLiteral("sale %1 has %2 lines").arg(it.key()).arg(it.value());
  if (linesPerSale.size() != expected) faults << QStringLiteral("%1 sales have lines").arg(linesPerSale.size());
  for (dao::Recordset p = est.OpenRecordset(QStringLiteral("SELECT Cod, Qtde FROM Estoque WHERE Cod <= ?"),
                                            {qint64(HotProducts)});
       !p.Eof(); p.MoveNext()) {
    const qint64 left = p.value(1).toMoney().units() / 10000;
    if (left != InitialStock - soldPerProduct.value(p.value(0).toInt()))
      faults << QStringLiteral("product %1: stock %2, sold %3 of %4 (a lost update)")
                    .arg(p.value(0).toInt())
                    .arg(left)
                    .arg(soldPerProduct.value(p.value(0).toInt()))
                    .arg(InitialStock);
  }
  return faults;
}

struct Result {
  double perSecond = 0, p50 = 0, p99 = 0, max = 0;
  bool sound = false;
};

QString figures(QList<double> v) {
  std::sort(v.begin(), v.end());
  if (v.isEmpty()) return QStringLiteral("- | - | -");
  return QStringLiteral("%1 | %2 | %3").arg(percentile(v, 50), 0, 'f', 1).arg(percentile(v, 99), 0, 'f', 1).arg(v.last(), 0, 'f', 1);
}

Result run(int stations, int sales) {
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  fillProducts(loja);

  QList<QProcess*> procs;
  for (int i = 0; i < stations; ++i) {
    auto* p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--estacao"), loja.pasta, QString::number(sales), QString::number(1000 + i)});
    procs << p;
  }
  for (QProcess* p : procs) {
    while (!p->canReadLine()) {
      if (!p->waitForReadyRead(120000)) {
        out << "a station did not start" << Qt::endl;
        std::exit(1);
      }
    }
    p->readLine();  // "pronto"
  }
  QElapsedTimer wall;
  wall.start();
  for (QProcess* p : procs) p->write("go\n");
  bool allOk = true;
  QList<double> waits, wholeSales;
  QSet<qint64> numbers;
  int reportedSales = 0;
  for (QProcess* p : procs) {
    p->closeWriteChannel();
    if (!p->waitForFinished(600000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) allOk = false;
  }
  const double seconds = wall.nsecsElapsed() / 1e9;
  for (QProcess* p : procs) {
    for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
      const QList<QByteArray> parts = line.trimmed().split(' ');
      if (parts.size() != 3) continue;
      numbers.insert(parts[0].toLongLong());
      waits << parts[1].toLongLong() / 1000.0;
      wholeSales << parts[2].toLongLong() / 1000.0;
      ++reportedSales;
    }
    delete p;
  }
  std::sort(waits.begin(), waits.end());
  QStringList faults = checkShop(loja, numbers, stations * sales);
  if (!allOk) faults << QStringLiteral("a station failed");
  if (reportedSales != stations * sales) faults << QStringLiteral("%1 sales reported").arg(reportedSales);
  Result r;
  r.perSecond = reportedSales / seconds;
  if (!waits.isEmpty()) {
    r.p50 = percentile(waits, 50);
    r.p99 = percentile(waits, 99);
    r.max = waits.last();
  }
  r.sound = faults.isEmpty();
  out << QStringLiteral("| %1 × %2 | %3 | %4 | %5 | %6 |")
             .arg(stations)
             .arg(sales)
             .arg(r.perSecond, 0, 'f', 1)
             .arg(figures(waits), figures(wholeSales))
             .arg(r.sound ? QStringLiteral("yes") : QStringLiteral("NO"))
      << Qt::endl;
  for (const QString& f : std::as_const(faults).mid(0, 10)) out << "  fault: " << f << Qt::endl;
  return r;
}

// How late a waiting write goes through after another station lets go of
// the file it held for a while: a station should wait about as long as the
// writes ahead of it, not sleep on after they are done. The holder is a
// bare connection on a thread of this process; the waiting write is one
// transaction of the store layer, as the counter's.
void lateAfterRelease() {
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  fillProducts(loja);
  const QByteArray path = QFile::encodeName(loja.caminho(store::Banco::MDBEstoque));
  dao::Database db = dao::OpenDatabase(loja.caminho(store::Banco::MDBEstoque));
  auto write = [&] {
    db.BeginTrans();
    db.Execute(QStringLiteral("UPDATE Estoque SET Qtde = Qtde - 1 WHERE Cod = 1"));
    db.CommitTrans();
  };
  QElapsedTimer clock;
  clock.start();
  QList<double> alone;
  for (int i = 0; i < 20; ++i) {
    const qint64 t = clock.nsecsElapsed();
    write();
    alone << (clock.nsecsElapsed() - t) / 1e6;
  }
  out << "| lock held by another station (ms) | write done after its release: p50 (ms) | max |" << Qt::endl;
  out << "|---|---|---|" << Qt::endl;
  std::sort(alone.begin(), alone.end());
  out << QStringLiteral("| none (the write alone) | %1 | %2 |").arg(percentile(alone, 50), 0, 'f', 1).arg(alone.last(), 0, 'f', 1)
      << Qt::endl;
  for (const int hold : {5, 20, 50, 100}) {
    QList<double> late;
    for (int i = 0; i < 20; ++i) {
      std::atomic<bool> locked{false};
      std::atomic<qint64> released{0};
      std::thread holder([&] {
        sqlite3* other = nullptr;
        sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(other, 5000);  // the write before this one may still be letting go
        bench::check(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), other);
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(hold));
        released = clock.nsecsElapsed();
        bench::check(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), other);
        sqlite3_close(other);
      });
      while (!locked) std::this_thread::yield();
      write();
      const qint64 done = clock.nsecsElapsed();
      holder.join();
      late << qMax<qint64>(0, done - released) / 1e6;
    }
    std::sort(late.begin(), late.end());
    out << QStringLiteral("| %1 | %2 | %3 |").arg(hold).arg(percentile(late, 50), 0, 'f', 1).arg(late.last(), 0, 'f', 1)
        << Qt::endl;
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == QLatin1String("--estacao"))
    return station(args[2], args[3].toInt(), args[4].toUInt());
  const int sales = args.size() > 1 ? qMax(1, args[1].toInt()) : (bench::lojaPequena() ? 5 : 300);

  out << "stations selling at once on one data folder, " << Products << " products, 2 items a sale" << Qt::endl;
  out << "| stations × sales | sales/s | concluding: p50 (ms) | p99 | max | whole sale: p50 (ms) | p99 | max | "
         "numbers and stock exact |"
      << Qt::endl;
  out << "|---|---|---|---|---|---|---|---|---|" << Qt::endl;
  run(1, sales);  // one station alone: what a sale costs without waiting
  const Result four = run(4, sales);
  const Result eight = run(8, sales);
  const bool target = four.p99 < 50 && four.max < 200;
  out << "target at 4 stations (p99 under 50 ms, no sale over 200 ms): " << (target ? "met" : "NOT met") << Qt::endl;
  out << Qt::endl;
  lateAfterRelease();
  return four.sound && eight.sound ? 0 : 1;
}
