// Builds a big shop (100,000 products, 1,000,000 cash-sale lines) and times
// the recordset work of the windows through the store layer beside the same
// work done with the bare SQLite C API in the same run. The bare figure is
// the limit of this machine; the ratio is the layer's own overhead.
//
//   balcora_bench [folder]   (a temporary folder when none is given; an
//                            existing shop in the folder is reused)
#include <malloc.h>
#include <sqlite3.h>

#include "bench/LojaGrande.h"
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/Text.h"

namespace {

const int Products = bench::tamanho(100000);
const int SaleLines = bench::tamanho(1000000);
const QDate FirstDay(2025, 1, 1);
constexpr int Days = 730;

QTextStream out(stdout);

using bench::barcode;
using bench::check;
using bench::Bare;
using bench::productName;

void buildShop(const QString& path) {
  {
    dao::Database db = dao::CreateDatabase(path);
    db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(150), QtMinima INTEGER, Valor CURRENCY, "
               "Data DATE, ES BYTE, ESQt INTEGER, ValorCompra CURRENCY, CodBarras TEXT(100), Codigo TEXT(50), "
               "Forn TEXT(100), Grupo TEXT(150), Qtde CURRENCY, CONSTRAINT ICod UNIQUE (Cod))");
    db.Execute("CREATE TABLE Vendas (Cod AUTOINCREMENT, Produto TEXT(150), Valor CURRENCY, Qtde INTEGER, "
               "Liquido CURRENCY, Hora TEXT(10), Data DATE, Pag TEXT(50), CodBarras TEXT(50), Cliente TEXT(150), "
               "ValUnit CURRENCY, CodVenda LONG, Cx LONG, CxNome TEXT(150), CONSTRAINT ICod UNIQUE (Cod))");
  }
  Bare b(path);
  sqlite3* db = b.db;
  b.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
  bench::fillProducts(b, Products);
  bench::fillSaleLines(db, SaleLines, Products, FirstDay, Days);
  check(sqlite3_exec(db, "COMMIT; CREATE INDEX IEstoqueProduto ON Estoque (Produto); "
                         "CREATE INDEX IEstoqueCodBarras ON Estoque (CodBarras); "
                         "CREATE INDEX IVendasData ON Vendas (Data); PRAGMA journal_mode=DELETE",
                     nullptr, nullptr, nullptr), db);
}

// ---- measuring --------------------------------------------------------------

qint64 statusKb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
  return -1;
}

void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

struct Figure {
  double ms = 0;
  qint64 peakKb = -1;
};

// The peak memory that one run of the work adds, measured in a child
// process that first gives back the memory its parent left free, so the
// work's allocations show as new pages. Only for work that opens its own
// connections (a connection must not cross a fork).
qint64 peakOf(const std::function<void()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    malloc_trim(0);
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    work();
    const qint64 peak = statusKb("VmHWM:") - before;
    (void)!write(fds[1], &peak, sizeof peak);
    _exit(0);
  }
  close(fds[1]);
  qint64 peak = -1;
  if (read(fds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return peak;
}

// The best of `runs` timings and, when asked, the peak memory of one run.
Figure measure(int runs, const std::function<void()>& work, bool withPeak = true) {
  work();  // warm the page cache
  Figure f;
  f.ms = 1e300;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    work();
    f.ms = std::min(f.ms, t.nsecsElapsed() / 1e6);
  }
  if (withPeak) f.peakKb = peakOf(work);
  return f;
}

void row(const QString& step, const Figure& layer, const Figure& bare) {
  out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
             .arg(step)
             .arg(layer.ms, 0, 'f', 3)
             .arg(bare.ms, 0, 'f', 3)
             .arg(bare.ms > 0 ? layer.ms / bare.ms : 0, 0, 'f', 2)
             .arg(layer.peakKb < 0 ? QStringLiteral("-") : QString::number(layer.peakKb) + QStringLiteral(" KB"))
             .arg(bare.peakKb < 0 ? QStringLiteral("-") : QString::number(bare.peakKb) + QStringLiteral(" KB"))
      << Qt::endl;
}

// A recordset over 1,000,000 products in name order, as the counter and the
// stock grid open it: the first barcode found in it, beside one lookup
// with bare SQLite (medians of three, each on a recordset just opened).
void bigRecordset(const QString& folder) {
  const int count = bench::tamanho(1000000);
  const QString path = QDir(folder).filePath(QStringLiteral("MDBMilhao.mdb"));
  if (!QFile::exists(path)) {
    {
      dao::Database db = dao::CreateDatabase(path);
      db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(150), QtMinima INTEGER, Valor CURRENCY, "
                 "Data DATE, ES BYTE, ESQt INTEGER, ValorCompra CURRENCY, CodBarras TEXT(100), Codigo TEXT(50), "
                 "Forn TEXT(100), Grupo TEXT(150), Qtde CURRENCY, CONSTRAINT ICod UNIQUE (Cod))");
    }
    Bare b(path);
    b.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    bench::fillProducts(b, count);
    b.exec("COMMIT; CREATE INDEX IEstoqueProduto ON Estoque (Produto); "
           "CREATE INDEX IEstoqueCodBarras ON Estoque (CodBarras); PRAGMA journal_mode=DELETE");
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> opening, first, bare;
  qint64 sink = 0;
  for (int run = 0; run < 4; ++run) {
    const QString code = barcode(int(QRandomGenerator::global()->bounded(count)));
    QElapsedTimer t;
    t.start();
    dao::Database db = dao::OpenDatabase(path);
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    const double opened = t.nsecsElapsed() / 1e6;
    t.restart();
    rs.FindFirst("CodBarras = ?", {dao::Value(code)});
    sink += rs["Valor"].toMoney().units();
    const double found = t.nsecsElapsed() / 1e6;
    t.restart();
    Bare b(path);
    sqlite3_stmt* s = b.prepare("SELECT * FROM Estoque WHERE CodBarras = ?");
    const QByteArray u = code.toUtf8();
    sqlite3_bind_text(s, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) sink -= sqlite3_column_int64(s, 3);
    sqlite3_finalize(s);
    const double looked = t.nsecsElapsed() / 1e6;
    if (run == 0) continue;  // the page cache warmed
    opening.push_back(opened);
    first.push_back(found);
    bare.push_back(looked);
  }
  Figure l, b;
  l.ms = median(first);
  b.ms = median(bare);
  row(QStringLiteral("%1 products by name: the first FindFirst by barcode").arg(count), l, b);
  out << "   (the recordset opened in " << QString::number(median(opening), 'f', 1) << " ms"
      << (sink == 0 ? "" : "; prices differ") << ")" << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::optional<QTemporaryDir> temp;
  QString folder;
  if (argc > 1) {
    folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
  } else {
    temp.emplace();
    folder = temp->path();
  }
  const QString path = QDir(folder).filePath(QStringLiteral("MDBEstoque.mdb"));
  if (!QFile::exists(path)) {
    QElapsedTimer t;
    t.start();
    buildShop(path);
    out << "built " << Products << " products and " << SaleLines << " sale lines in " << t.elapsed() << " ms"
        << Qt::endl;
  }

  out << "| step | layer ms | bare ms | ratio | layer peak | bare peak |" << Qt::endl;
  out << "|---|---|---|---|---|---|" << Qt::endl;

  // 1. The product grid's query, to its last row.
  QString lastLayer, lastBare;
  const Figure l1 = measure(5, [&] {
    dao::Database db = dao::OpenDatabase(path);
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    rs.MoveLast();
    lastLayer = rs["Produto"].toString();
  });
  const Figure b1 = measure(5, [&] {
    Bare b(path);
    sqlite3_stmt* s = b.prepare("SELECT * FROM Estoque ORDER BY Produto");
    std::string name;
    while (sqlite3_step(s) == SQLITE_ROW)  // the name of each row kept until the last one
      name.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), size_t(sqlite3_column_bytes(s, 1)));
    lastBare = QString::fromStdString(name);
    sqlite3_finalize(s);
  });
  row(QStringLiteral("SELECT * FROM Estoque ORDER BY Produto, MoveLast"), l1, b1);
  if (lastLayer != lastBare) out << "  (last rows differ: " << lastLayer << " / " << lastBare << ")" << Qt::endl;

  // 2. A barcode found in the product table (the counter's scan).
  constexpr int Finds = 500;
  QList<QString> codes;
  for (int i = 0; i < Finds; ++i) codes << barcode(int(QRandomGenerator::global()->bounded(Products)));
  dao::Database db = dao::OpenDatabase(path);
  dao::Recordset products = db.OpenRecordset("Estoque");
  qint64 sink = 0;
  Figure l2 = measure(3, [&] {
    for (const QString& code : codes) {
      products.FindFirst("CodBarras = ?", {dao::Value(code)});
      sink += products["Valor"].toMoney().units();
    }
  }, false);
  Bare bare(path);
  sqlite3_stmt* find = bare.prepare("SELECT * FROM Estoque WHERE CodBarras = ?");
  Figure b2 = measure(3, [&] {
    for (const QString& code : codes) {
      const QByteArray u = code.toUtf8();
      sqlite3_bind_text(find, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(find) == SQLITE_ROW) sink += sqlite3_column_int64(find, 3);
      sqlite3_reset(find);
    }
  }, false);
  sqlite3_finalize(find);
  l2.ms /= Finds;
  b2.ms /= Finds;
  row(QStringLiteral("FindFirst a barcode (each)"), l2, b2);

  // 3. One month of sales by a DateValue range, walked to the end.
  const QString from = QStringLiteral("1/3/2025"), to = QStringLiteral("31/3/2025");
  qint64 layerTotal = 0, bareTotal = 0;
  const Figure l3 = measure(5, [&] {
    dao::Database d = dao::OpenDatabase(path);
    dao::Recordset rs = d.OpenRecordset(
        "SELECT * FROM Vendas WHERE Data >= DateValue(?) AND Data <= DateValue(?)", {dao::Value(from), dao::Value(to)});
    qint64 total = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      total += rs["Liquido"].toMoney().units();
      total += rs["Qtde"].toInt();
      total += rs["Produto"].toString().size();
    }
    layerTotal = total;
  });
  const Figure b3 = measure(5, [&] {
    Bare b(path);
    sqlite3_stmt* s = b.prepare("SELECT * FROM Vendas WHERE Data >= DateValue(?) AND Data <= DateValue(?)");
    const QByteArray f = from.toUtf8(), t = to.toUtf8();
    sqlite3_bind_text(s, 1, f.constData(), int(f.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    qint64 total = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      total += sqlite3_column_int64(s, 4);
      total += sqlite3_column_int64(s, 3);
      total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1)).size();
    }
    sqlite3_finalize(s);
    bareTotal = total;
  });
  row(QStringLiteral("one month of Vendas by DateValue, walked"), l3, b3);
  if (layerTotal != bareTotal) out << "  (totals differ: " << layerTotal << " / " << bareTotal << ")" << Qt::endl;

  // 4. Rows added one by one to a work table in one transaction, as the
  // report fills do, beside a kept INSERT.
  const int Added = bench::tamanho(20000);
  {
    dao::Database d = dao::OpenDatabase(path);
    if (!d.TableExists("Trabalho"))
      d.Execute("CREATE TABLE Trabalho (Cod AUTOINCREMENT, Produto TEXT(150), Valor CURRENCY, Qtde INTEGER, "
                "Data DATE, Hora TEXT(10), CONSTRAINT ICod UNIQUE (Cod))");
  }
  const QDate day(2025, 3, 14);
  Figure l5 = measure(3, [&] {
    dao::Database d = dao::OpenDatabase(path);
    d.Execute("DELETE * FROM Trabalho");
    d.BeginTrans();
    dao::Recordset rs = d.OpenRecordset("Trabalho");
    for (int i = 0; i < Added; ++i) {
      rs.AddNew();
      rs["Produto"] = productName(i);
      rs["Valor"] = dao::Money::fromUnits(10000LL * (1 + i % 500));
      rs["Qtde"] = 1 + i % 3;
      rs["Data"] = day;
      rs["Hora"] = "14:32";
      rs.Update();
    }
    d.CommitTrans();
  }, false);
  Figure b5 = measure(3, [&] {
    Bare b(path);
    b.exec("DELETE FROM Trabalho; BEGIN IMMEDIATE");
    sqlite3_stmt* s = b.prepare("INSERT INTO Trabalho (Produto, Valor, Qtde, Data, Hora) VALUES (?,?,?,?,?)");
    const QByteArray stored = dao::StoredDateText(day).toUtf8();
    for (int i = 0; i < Added; ++i) {
      const QByteArray name = productName(i).toUtf8();
      sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(s, 2, 10000LL * (1 + i % 500));
      sqlite3_bind_int(s, 3, 1 + i % 3);
      sqlite3_bind_text(s, 4, stored.constData(), int(stored.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 5, "14:32", -1, SQLITE_STATIC);
      check(sqlite3_step(s), b.db);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    b.exec("COMMIT");
  }, false);
  l5.ms /= Added / 1000.0;
  b5.ms /= Added / 1000.0;
  row(QStringLiteral("AddNew ... Update into a work table (per 1,000 rows)"), l5, b5);

  // 5. The size of a 100,000-row recordset held open.
  const Figure l4 = measure(1, [&] {
    dao::Database d = dao::OpenDatabase(path);
    dao::Recordset rs = d.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    rs.MoveLast();
    rs.MoveFirst();
    sink += rs.RecordCount();
  });
  out << "\n100,000-row recordset: peak " << l4.peakKb << " KB" << Qt::endl;

  // 6. How often a station looks whether a file it has open was replaced
  // by a repair (a stat of each file: a round trip on a network share).
  {
    dao::Database d = dao::OpenDatabase(path);
    qint64 before = dao::ReplacedFileLooks();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 1000; ++i)
      sink += d.OpenRecordset("SELECT Valor FROM Estoque WHERE CodBarras = ?", {dao::Value(codes[i % Finds])}).Eof();
    const double loopMs = double(t.nsecsElapsed()) / 1e6;
    const qint64 loopLooks = dao::ReplacedFileLooks() - before;
    // A sale's writes: one transaction lowering three stocks through a
    // recordset and adding three lines.
    before = dao::ReplacedFileLooks();
    constexpr int Sales = 100;
    for (int v = 0; v < Sales; ++v) {
      d.BeginTrans();
      for (int k = 0; k < 3; ++k) {
        dao::Recordset p = d.OpenRecordset("SELECT * FROM Estoque WHERE CodBarras = ?", {dao::Value(codes[(v * 3 + k) % Finds])});
        if (p.Eof()) continue;
        p.Edit();
        p["Qtde"] = p["Qtde"].toInt() - 1;
        p.Update();
        d.Execute("INSERT INTO Trabalho (Produto, Qtde) VALUES (?, 1)", {p["Produto"].value()});
      }
      d.CommitTrans();
    }
    const qint64 saleLooks = dao::ReplacedFileLooks() - before;
    out << "\nlooks for a replaced file (one stat each): " << loopLooks << " in a 1,000-step lookup loop ("
        << QString::number(loopMs, 'f', 1) << " ms), " << QString::number(double(saleLooks) / Sales, 'f', 2)
        << " per three-item sale transaction" << Qt::endl;
  }

  bigRecordset(folder);
  return sink == 42 ? 1 : 0;
}
