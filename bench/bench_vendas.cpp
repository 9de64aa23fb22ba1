// The sales counter over a big shop (100,000 products, 1,000,000 sale
// lines), driven through its window on the offscreen platform: the counter
// opened, the first scan (which finds its way through the whole product
// list), a scanned barcode until the item is listed, a ten-item cash sale and a ten-item
// credit sale of three instalments concluded with the receipt question
// answered No, each beside the same writes made as one bare
// SQLite transaction in the same run, the two taking turns in blocks (the
// limit of this machine's disk).
// Targets: opening and first scan under 100 ms, a scan listed and painted
// under 3 ms.
//
//   balcora_bench_vendas [products]     e.g. 1000000 for a million products
#include <sqlite3.h>

#include "bench/LojaGrande.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSet>
#include <QTableWidget>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/dao/Text.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TestSupport.h"
#include "sales/FVendas.h"
#include "setup/LojaDeTeste.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace {

int Products = 0;  // set from the command line
const int SaleLines = bench::tamanho(1000000);
constexpr int LinesPerSale = 3;

QTextStream out(stdout);

using bench::Bare;
using bench::barcode;
using bench::check;
using bench::productName;

// Products and past sales, straight into the upgraded files.
void buildShop(const setup::LojaDeTeste& loja) {
  Bare b(loja.caminho(store::Banco::MDBEstoque));
  b.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
  bench::fillProducts(b, Products);
  sqlite3_stmt* s = b.prepare("INSERT INTO Vendas (Produto, CodProd, Valor, Qtde, Liquido, Hora, Data, StData, CodBarras, Mes, Ano, "
                "Rev, Cliente, CodVenda, Cx, CxNome, Pag, ValUnit, Total, ComDesc, ValDesc, PercDesc) "
                "VALUES (?,?,?,?,?,'14:32:10',?,?,?,?,?,'','',?,1,'MARIA','DINHEIRO',?,?,0,0,'0')");
  const QDate first(2024, 1, 1);
  for (int i = 0; i < SaleLines; ++i) {
    const int p = int((quint32(i) * 2246822519u) % Products);
    const QByteArray name = productName(p).toUtf8();
    const QByteArray cod = QByteArray::number(p + 1);
    const QDate day = first.addDays(qint64(i) * 730 / SaleLines);
    const QByteArray stored = dao::StoredDateText(day).toUtf8();
    const QByteArray text = day.toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
    const qint64 price = 10000LL * (1 + p % 500) + 9900;
    const int q = 1 + i % 3;
    const QByteArray total = dao::Money::fromUnits(price * q).toPlainText().toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, p + 1);
    sqlite3_bind_int64(s, 3, price * q);
    sqlite3_bind_int(s, 4, q);
    sqlite3_bind_int64(s, 5, 10000LL * (1 + p % 300) * q);
    sqlite3_bind_text(s, 6, stored.constData(), int(stored.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 7, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 8, cod.constData(), int(cod.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 9, day.month());
    sqlite3_bind_int(s, 10, day.year());
    sqlite3_bind_int(s, 11, 1 + i / LinesPerSale);
    sqlite3_bind_int64(s, 12, price);
    sqlite3_bind_text(s, 13, total.constData(), int(total.size()), SQLITE_TRANSIENT);
    check(sqlite3_step(s), b.db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  b.exec("COMMIT; PRAGMA journal_mode=DELETE");

  // The sale numbers those lines carry.
  Bare f(loja.caminho(store::Banco::MDBF));
  f.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
  s = f.prepare("INSERT INTO CodVenda (Data, Cx, CxNome) VALUES ('2024-01-01 00:00:00', 1, 'MARIA')");
  for (int i = 0; i < (SaleLines + LinesPerSale - 1) / LinesPerSale; ++i) {
    check(sqlite3_step(s), f.db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  f.exec("COMMIT; PRAGMA journal_mode=DELETE");
}

// Answers the counter's questions as a cashier in a hurry.
class Respostas : public forms::DialogSeam {
 public:
  int outras = 0;
  int MsgBox(const QString& prompt, int, const QString&) override {
    if (prompt == QStringLiteral("Deseja imprimir recibo?")) return forms::vbNo;
    if (prompt == QStringLiteral("Tem certeza que deseja cancelar a compra?")) return forms::vbYes;
    ++outras;
    out << "box: " << prompt << Qt::endl;
    return forms::vbOK;
  }
  QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
};

struct Stats {
  double median = 0, p95 = 0, max = 0;
};
Stats stats(QList<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[qMin(v.size() - 1, qsizetype(v.size() * 95 / 100))], v.last()};
}
void line(const QString& what, const Stats& s) {
  out << QStringLiteral("| %1 | %2 | %3 | %4 |").arg(what).arg(s.median, 0, 'f', 3).arg(s.p95, 0, 'f', 3).arg(s.max, 0, 'f', 3)
      << Qt::endl;
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Products = bench::produtos(argc, argv, 100000);
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  {
    QElapsedTimer t;
    t.start();
    buildShop(loja);
    out << "built " << Products << " products and " << SaleLines << " sale lines in " << t.elapsed() << " ms" << Qt::endl;
  }
  store::SimboloMoeda = QStringLiteral("R$");
  {
    // the register the sales are stamped with is open, as the counter checks
    dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    f.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Fechou) VALUES (1, 'MARIA', 0)"));
  }
  store::CaixaHabilitado = 1;
  store::CodCaixa = 1;
  store::NomeCaixa = QStringLiteral("MARIA");
  store::FormPronto = true;
  Respostas respostas;
  forms::SetDialogSeam(&respostas);

  // The counter is never the program's first window: the fixed cost of a
  // first window (fonts, style, icons, platform plugin) is paid in the main
  // window. A throwaway window pays it here, outside the timings.
  double warmUp = 0;
  {
    QElapsedTimer t;
    t.start();
    QWidget w;
    auto* box = new QLineEdit(&w);
    new QListWidget(&w);
    new QPushButton(QStringLiteral("Ok"), &w);
    auto* grid = new QTableWidget(3, 3, &w);
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("CAFÉ")));
    box->setText(QStringLiteral("0,00"));
    w.show();
    QApplication::processEvents();
    warmUp = ms(t);
  }

  QElapsedTimer open;
  open.start();
  sales::FVendas& f = forms::Show<sales::FVendas>();
  const double opened = ms(open);
  QApplication::processEvents();  // the window paints
  const double openedPainted = ms(open);

  auto* rng = QRandomGenerator::global();
  auto scan = [&](int product) {
    forms::test::TypeText(f.Text7, barcode(product) + QLatin1Char('\r'));
  };

  // 0. The first scan after opening, listed and painted.
  double firstScan = 0;
  {
    QElapsedTimer t;
    t.start();
    scan(int(rng->bounded(Products)));
    QApplication::processEvents();
    firstScan = ms(t);
    if (f.List1->count() != 5) out << "first scan did not list the item" << Qt::endl;
    f.MCancCompra->trigger();
  }

  // 1. A scanned barcode until the item is listed.
  QList<double> scans, painted;
  for (int round = 0; round < 10; ++round) {
    QSet<int> listed;  // distinct products, so every scan lists a new item
    while (listed.size() < std::min(50, Products)) listed.insert(int(rng->bounded(Products)));
    for (const int product : std::as_const(listed)) {
      const int before = f.List1->count();
      QElapsedTimer t;
      t.start();
      scan(product);
      scans << ms(t);
      QApplication::processEvents();  // the window repaints
      painted << ms(t);
      if (f.List1->count() != before + 5) out << "scan did not list the item" << Qt::endl;
    }
    f.MCancCompra->trigger();
  }

  // 2. Ten-item sales concluded, answering No to the receipt, cash and then
  // credit, each beside the same writes made bare. The two take turns in
  // blocks, so that the disk's pace drifting over the run weighs on both
  // alike; the first sale of each block (whose caches the other side's
  // writes emptied) is not counted.
  Bare bare(loja.caminho(store::Banco::MDBEstoque));
  {
    const QByteArray mdbf = QFile::encodeName(loja.caminho(store::Banco::MDBF));
    sqlite3_stmt* at = bare.prepare("ATTACH DATABASE ? AS MDBF");
    sqlite3_bind_text(at, 1, mdbf.constData(), int(mdbf.size()), SQLITE_STATIC);
    check(sqlite3_step(at), bare.db);
    sqlite3_finalize(at);
  }
  sqlite3_stmt* num = bare.prepare("INSERT INTO MDBF.CodVenda (Data, Cx, CxNome) VALUES (?, 1, 'MARIA')");
  sqlite3_stmt* stock = bare.prepare("UPDATE Estoque SET Qtde = Qtde - ? WHERE Cod = ?");
  sqlite3_stmt* row = bare.prepare(
      "INSERT INTO Vendas (Produto, CodProd, Valor, Qtde, Liquido, Hora, Data, StData, CodBarras, Mes, Ano, Rev, "
      "Cliente, CodVenda, Cx, CxNome, Pag, ValUnit, Total, ComDesc, ValDesc, PercDesc) "
      "VALUES (?,?,?,1,?,?,?,?,?,?,?,'','',?,1,'MARIA','DINHEIRO',?,?,0,0,'0')");
  sqlite3_stmt* parc = bare.prepare(
      "INSERT INTO MDBF.VPrazo (Produto, Vendedor, CodVenda, Cx, CxNome, ValParc, Valor, Hora, Data, StData, Mes, Ano, "
      "Cliente, Pag, Total, Pago, NumdaParcela, ComDesc, PercDesc) "
      "VALUES (?, '', ?, 1, 'MARIA', ?, ?, '14:32:10', ?, ?, ?, ?, 'BALCÃO', 'DINHEIRO', ?, 'NÃO', ?, 0, 0)");
  sqlite3_stmt* price = bare.prepare("SELECT Valor FROM Estoque WHERE Cod = ?");
  sqlite3_stmt* item = bare.prepare(
      "INSERT INTO MDBF.VPrazoProd (CodVenda, Produto, Qtde, ValUnit, Cx, CxNome) VALUES (?, ?, 1, ?, 1, 'MARIA')");
  const QDate today = QDate::currentDate();
  const QByteArray stored = dao::StoredDateText(today).toUtf8();
  const QByteArray text = today.toString(QStringLiteral("dd/MM/yyyy")).toUtf8();

  // A bare transaction begun with the sale's number taken.
  auto bareBegin = [&] {
    bare.exec("BEGIN IMMEDIATE");
    sqlite3_bind_text(num, 1, stored.constData(), int(stored.size()), SQLITE_STATIC);
    check(sqlite3_step(num), bare.db);
    sqlite3_reset(num);
    return sqlite3_last_insert_rowid(bare.db);
  };
  // A cash sale's writes, bare: one transaction over both files.
  auto bareSale = [&] {
    QElapsedTimer t;
    t.start();
    const qint64 sale = bareBegin();
    for (int k = 0; k < 10; ++k) {
      const int p = int(rng->bounded(Products));
      const QByteArray name = productName(p).toUtf8();
      const QByteArray cod = QByteArray::number(p + 1);
      const QByteArray hour = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
      const qint64 valor = 10000LL * (1 + p % 500) + 9900;
      const QByteArray total = dao::Money::fromUnits(valor).toPlainText().toUtf8();
      sqlite3_bind_int64(stock, 1, 10000);
      sqlite3_bind_int(stock, 2, p + 1);
      check(sqlite3_step(stock), bare.db);
      sqlite3_reset(stock);
      sqlite3_bind_text(row, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(row, 2, p + 1);
      sqlite3_bind_int64(row, 3, valor);
      sqlite3_bind_int64(row, 4, 10000LL * (1 + p % 300));
      sqlite3_bind_text(row, 5, hour.constData(), int(hour.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(row, 6, stored.constData(), int(stored.size()), SQLITE_STATIC);
      sqlite3_bind_text(row, 7, text.constData(), int(text.size()), SQLITE_STATIC);
      sqlite3_bind_text(row, 8, cod.constData(), int(cod.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(row, 9, today.month());
      sqlite3_bind_int(row, 10, today.year());
      sqlite3_bind_int64(row, 11, sale);
      sqlite3_bind_int64(row, 12, valor);
      sqlite3_bind_text(row, 13, total.constData(), int(total.size()), SQLITE_TRANSIENT);
      check(sqlite3_step(row), bare.db);
      sqlite3_reset(row);
    }
    bare.exec("COMMIT");
    return ms(t);
  };
  // A credit sale's writes, bare: number, three instalments, ten stock
  // decrements reading the price, ten item rows, one transaction.
  auto bareCreditSale = [&] {
    QElapsedTimer t;
    t.start();
    const qint64 sale = bareBegin();
    for (int k = 1; k <= 3; ++k) {
      const QByteArray produto = QStringLiteral("VENDA A PRAZO - Parcela %1 de 3").arg(k).toUtf8();
      sqlite3_bind_text(parc, 1, produto.constData(), int(produto.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(parc, 2, sale);
      sqlite3_bind_int64(parc, 3, 1000000);
      sqlite3_bind_int64(parc, 4, 3000000);
      sqlite3_bind_text(parc, 5, stored.constData(), int(stored.size()), SQLITE_STATIC);
      sqlite3_bind_text(parc, 6, text.constData(), int(text.size()), SQLITE_STATIC);
      sqlite3_bind_int(parc, 7, today.month());
      sqlite3_bind_int(parc, 8, today.year());
      sqlite3_bind_int64(parc, 9, 3000000);
      sqlite3_bind_int(parc, 10, k);
      check(sqlite3_step(parc), bare.db);
      sqlite3_reset(parc);
    }
    for (int k = 0; k < 10; ++k) {
      const int p = int(rng->bounded(Products));
      const QByteArray name = productName(p).toUtf8();
      sqlite3_bind_int(price, 1, p + 1);
      const qint64 valor = sqlite3_step(price) == SQLITE_ROW ? sqlite3_column_int64(price, 0) : 0;
      sqlite3_reset(price);
      sqlite3_bind_int64(stock, 1, 10000);
      sqlite3_bind_int(stock, 2, p + 1);
      check(sqlite3_step(stock), bare.db);
      sqlite3_reset(stock);
      sqlite3_bind_int64(item, 1, sale);
      sqlite3_bind_text(item, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(item, 3, valor);
      check(sqlite3_step(item), bare.db);
      sqlite3_reset(item);
    }
    bare.exec("COMMIT");
    return ms(t);
  };

  // A ten-item cash sale at the counter: the time until the click returns,
  // and until the grid has read the lowered stock again and repainted.
  auto appSale = [&] {
    for (int k = 0; k < 10; ++k) scan(int(rng->bounded(Products)));
    const QString before = f.Label42->text();
    QElapsedTimer t;
    t.start();
    f.MConcluir->trigger();
    const double took = ms(t);
    QApplication::processEvents();  // the grid reads the lowered stock again and repaints
    const double withGrid = ms(t);
    if (f.Label42->text() == before || f.List1->count() != 0) out << "sale not concluded" << Qt::endl;
    return std::pair{took, withGrid};
  };
  // A ten-item credit sale: "Venda a Prazo", three instalments chosen,
  // concluded with the receipt question answered No.
  auto appCredit = [&] {
    for (int k = 0; k < 10; ++k) scan(int(rng->bounded(Products)));
    f.MPagar->trigger();
    f.Check2->click();
    QElapsedTimer tp;
    tp.start();
    const int tres = f.Combo3->findText(QStringLiteral("3"));
    f.Combo3->setCurrentIndex(tres);
    emit f.Combo3->activated(tres);
    const double plan = ms(tp);
    const QString before = f.Label42->text();
    QElapsedTimer t;
    t.start();
    f.CFinalizarPrazo->click();
    const double took = ms(t);
    QApplication::processEvents();
    if (f.Label42->text() == before || f.List1->count() != 0) out << "credit sale not concluded" << Qt::endl;
    return std::pair{plan, took};
  };

  // Three app sales warm the caches; then blocks of app and bare sales in
  // turn, each block's first one left out. `app` returns its two figures.
  const auto inTurns = [&](const std::function<std::pair<double, double>()>& app, const std::function<double()>& bareOne,
                           QList<double>& first, QList<double>& second, QList<double>& bares) {
    const int rounds = 5, perBlock = 10;
    for (int i = 0; i < 3; ++i) app();
    for (int r = 0; r < rounds; ++r) {
      for (int i = 0; i <= perBlock; ++i)
        if (const auto [a, b] = app(); i > 0) {
          first << a;
          second << b;
        }
      for (int i = 0; i <= perBlock; ++i)
        if (const double took = bareOne(); i > 0) bares << took;
    }
  };
  QList<double> sales10, sales10Grid, bareSales, plans, credit10, bareCredit;
  qint64 looks = dao::ReplacedFileLooks();
  inTurns(appSale, bareSale, sales10, sales10Grid, bareSales);
  const double cashLooks = double(dao::ReplacedFileLooks() - looks) / (3 + sales10.size() + 5);
  looks = dao::ReplacedFileLooks();
  inTurns(appCredit, bareCreditSale, plans, credit10, bareCredit);
  const double creditLooks = double(dao::ReplacedFileLooks() - looks) / (3 + credit10.size() + 5);
  for (sqlite3_stmt* st : {num, stock, row, parc, price, item}) sqlite3_finalize(st);
  forms::SetDialogSeam(nullptr);
  forms::DestroyAll();

  out << "counter over " << Products << " products" << Qt::endl;
  out << "first window's fixed start-up cost paid beforehand by a throwaway window: " << QString::number(warmUp, 'f', 1)
      << " ms (not in the figures)" << Qt::endl;
  out << "| step (ms) | median | p95 | max |" << Qt::endl;
  out << "|---|---|---|---|" << Qt::endl;
  line(QStringLiteral("counter opened over the product grid (once)"), {opened, opened, opened});
  line(QStringLiteral("  ... and painted (goal < 100 ms)"), {openedPainted, openedPainted, openedPainted});
  line(QStringLiteral("first scan, listed and painted (once; goal < 100 ms)"), {firstScan, firstScan, firstScan});
  line(QStringLiteral("barcode scanned to item listed (%1 scans)").arg(scans.size()), stats(scans));
  line(QStringLiteral("  ... and the window repainted (goal < 3 ms)"), stats(painted));
  line(QStringLiteral("ten-item sale concluded, receipt No (%1 sales)").arg(sales10.size()), stats(sales10));
  line(QStringLiteral("  ... and the grid re-read and repainted"), stats(sales10Grid));
  line(QStringLiteral("same writes, one bare SQLite transaction (%1)").arg(bareSales.size()), stats(bareSales));
  line(QStringLiteral("three-instalment plan made (%1 plans)").arg(plans.size()), stats(plans));
  line(QStringLiteral("ten-item credit sale of three instalments concluded, receipt No (%1)").arg(credit10.size()),
       stats(credit10));
  line(QStringLiteral("same writes, one bare SQLite transaction (%1)").arg(bareCredit.size()), stats(bareCredit));
  out << "looks for a replaced file (one stat of a file each), scans included: "
      << QString::number(cashLooks, 'f', 1) << " per ten-item cash sale, " << QString::number(creditLooks, 'f', 1)
      << " per ten-item credit sale" << Qt::endl;
  if (respostas.outras) out << respostas.outras << " unexpected boxes" << Qt::endl;
  return 0;
}
