// The sales report over a big shop (100,000 products, 1,000,000 cash-sale
// lines over 24 months up to this one, and credit sales), driven through its
// windows on the offscreen platform: opening the report on this month, a
// month listed with its totals, a month printed into the work table, a
// month's values revised, and a customer's and a reseller's month loaded.
//
//   balcora_bench_relvendas
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include "bench/LojaGrande.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <unordered_map>
#include <vector>

#include "platform/dao/Text.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/TestSupport.h"
#include "platform/print/PagePreview.h"
#include "platform/print/ReportRunner.h"
#include "reports/Relatorios.h"
#include "sales/FHistCompra.h"
#include "sales/FRelVendas.h"
#include "sales/RelatorioVendas.h"
#include "setup/LojaDeTeste.h"
#include "store/Modulo.h"
#include "store/Versao.h"

namespace {

// Sizes of the shop, each passed through bench::tamanho. Customers is also the modulus that
// assigns sale lines and instalments to customer names.
const int Products = bench::tamanho(100000);
const int SaleLines = bench::tamanho(1000000);
constexpr int Months = 24;
const int Customers = bench::tamanho(2000);

// Shared by line and row, which print every figure.
QTextStream out(stdout);

using bench::barcode;
using bench::check;
using bench::productName;

// customer(7) gives "CLIENTE 0007". The zero padding to four digits keeps names in number order up
// to 9999.
QString customer(int i) { return QStringLiteral("CLIENTE %1").arg(i, 4, 10, QLatin1Char('0')); }
QString seller(int i) { return QStringLiteral("VENDEDOR %1").arg(i); }

// Opens read-write without SQLITE_OPEN_CREATE, so the file must already exist; the test shop made
// it. The journal and syncs are off and a transaction is begun, so each open must be paired with
// close, which commits and restores the journal.
sqlite3* open(const QString& path) {
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
  dao::RegisterTextFunctions(db);
  check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
  return db;
}

void close(sqlite3* db) {
  check(sqlite3_exec(db, "COMMIT; PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

// SQLITE_TRANSIENT makes SQLite copy the text, because the UTF-8 buffer u dies when this function
// returns.
void bindText(sqlite3_stmt* s, int i, const QString& t) {
  const QByteArray u = t.toUtf8();
  sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Products, cash-sale lines spread evenly over the months and a credit sale
// of three instalments for every hundredth cash sale.
void buildShop(const setup::LojaDeTeste& loja, QDate first, int days) {
  sqlite3* db = open(loja.caminho(store::Banco::MDBEstoque));
  sqlite3_stmt* s = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT INTO Estoque (Produto, Valor, ValorCompra, CodBarras, Qtde) VALUES (?,?,?,?,?)",
                           -1, &s, nullptr), db);
  // Each product uses the same price formulas as the stock bench, with Qtde 10000 × 1000, that is
  // 1000 units.
  for (int i = 0; i < Products; ++i) {
    bindText(s, 1, productName(i));
    sqlite3_bind_int64(s, 2, 10000LL * (1 + i % 500) + 9900);
    sqlite3_bind_int64(s, 3, 10000LL * (1 + i % 300));
    bindText(s, 4, barcode(i));
    sqlite3_bind_int64(s, 5, 10000LL * 1000);
    check(sqlite3_step(s), db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  check(sqlite3_prepare_v2(db, "INSERT INTO Vendas (Produto, CodProd, Valor, Qtde, Liquido, Hora, Data, StData, CodBarras, "
                               "Mes, Ano, Rev, Cliente, CodVenda, Cx, CxNome, Pag, ValUnit, Total, ComDesc, ValDesc, "
                               "PercDesc) VALUES (?,?,?,?,?,'14:32:10',?,?,?,?,?,?,?,?,1,'MARIA',?,?,?,0,0,'0')",
                           -1, &s, nullptr), db);
  for (int i = 0; i < SaleLines; ++i) {
    // The unsigned product wraps modulo 2^32 before the modulus by Products. This scatters
    // consecutive lines over different products instead of walking them in order.
    const int p = int((quint32(i) * 2246822519u) % Products);
    // Day offset is i × days / SaleLines, which for i below SaleLines stays in 0 to days − 1,
    // evenly spread. With days = 730, i = 500000 lands on offset 365. qint64 keeps i × days from
    // overflowing int.
    const QDate day = first.addDays(qint64(i) * days / SaleLines);
    const qint64 price = 10000LL * (1 + p % 500) + 9900;
    // Quantities cycle 1, 2, 3 over consecutive lines.
    const int q = 1 + i % 3;
    bindText(s, 1, productName(p));
    sqlite3_bind_int(s, 2, p + 1);
    sqlite3_bind_int64(s, 3, price * q);
    sqlite3_bind_int(s, 4, q);
    sqlite3_bind_int64(s, 5, 10000LL * (1 + p % 300) * q);
    bindText(s, 6, dao::StoredDateText(day));
    bindText(s, 7, day.toString(QStringLiteral("dd/MM/yyyy")));
    // CodBarras holds p + 1, the product's Cod in Estoque. reviseBare reads it back as the key for
    // the price lookup.
    bindText(s, 8, QString::number(p + 1));
    sqlite3_bind_int(s, 9, day.month());
    sqlite3_bind_int(s, 10, day.year());
    bindText(s, 11, seller(i % 10));
    bindText(s, 12, customer(i % Customers));
    // CodVenda is 1 + i / 3, so three consecutive lines share one sale code.
    sqlite3_bind_int(s, 13, 1 + i / 3);
    // Three lines in four are cash and every fourth is card, the filter timed later.
    bindText(s, 14, i % 4 ? QStringLiteral("DINHEIRO") : QStringLiteral("CARTÃO CRÉDITO"));
    sqlite3_bind_int64(s, 15, price);
    bindText(s, 16, dao::Money::fromUnits(price * q).toPlainText());
    check(sqlite3_step(s), db);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  close(db);

  sqlite3* f = open(loja.caminho(store::Banco::MDBF));
  check(sqlite3_prepare_v2(f, "INSERT INTO VPrazo (Produto, Valor, Data, StData, Cliente, Vendedor, ValParc, CodVenda, "
                              "NumDaParc, NumdaParcela, Pago, Cx, CxNome) VALUES (?,?,?,?,?,?,?,?,3,?,'NÃO',1,'MARIA')",
                           -1, &s, nullptr), f);
  // One credit sale per hundred cash lines, spread over the same days. Its three instalments fall
  // due one, two and three months after the sale, so some fall after the current month.
  for (int v = 0; v < SaleLines / 100; ++v) {
    const QDate sold = first.addDays(qint64(v) * days / (SaleLines / 100));
    for (int n = 1; n <= 3; ++n) {
      const QDate due = sold.addMonths(n);
      bindText(s, 1, QStringLiteral("VENDA A PRAZO - Parcela %1 de 3").arg(n));
      sqlite3_bind_int64(s, 2, 3000000);
      bindText(s, 3, dao::StoredDateText(due));
      bindText(s, 4, due.toString(QStringLiteral("dd/MM/yyyy")));
      bindText(s, 5, customer(v % Customers));
      bindText(s, 6, seller(v % 10));
      sqlite3_bind_int64(s, 7, 1000000);
      sqlite3_bind_int(s, 8, 500000 + v);
      sqlite3_bind_int(s, 9, n);
      check(sqlite3_step(s), f);
      sqlite3_reset(s);
    }
  }
  sqlite3_finalize(s);
  close(f);

  // Customers and sellers go in through the program's own dao layer, with the customers in one
  // transaction.
  dao::Database business = loja.abre(store::Banco::MDBBusiness);
  business.BeginTrans();
  for (int c = 0; c < Customers; ++c) business.Execute(QStringLiteral("INSERT INTO CadPacientes (Nome) VALUES (?)"), {customer(c)});
  business.CommitTrans();
  dao::Database vendas = loja.abre(store::Banco::MDBVendas);
  for (int v = 0; v < 10; ++v)
    vendas.Execute(QStringLiteral("INSERT INTO CadFuncionarios (Nome, Porcentagem) VALUES (?, '5')"), {seller(v)});
}

// The floor of the revision of a month: its lines read in date order, each
// product's price looked up once by its number, each line re-priced by one
// kept UPDATE, all in one transaction. Returns the lines revised.
int reviseBare(const QString& path, QDate from, QDate to) {
  // Opens read-write on an existing file. All matching lines are read into memory first, so the
  // SELECT is finished before any UPDATE runs.
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
  dao::RegisterTextFunctions(db);
  struct Line {
    qint64 cod, product, qtde;
    QString perc;
  };
  std::vector<Line> lines;
  sqlite3_stmt* s = nullptr;
  // Dates are compared as the stored text StoredDateText writes, and both ends of the range are
  // included.
  check(sqlite3_prepare_v2(db, "SELECT Cod, CodBarras, Qtde, PercDesc FROM Vendas WHERE Data >= ? AND Data <= ? "
                               "ORDER BY Data", -1, &s, nullptr), db);
  bindText(s, 1, dao::StoredDateText(from));
  bindText(s, 2, dao::StoredDateText(to));
  while (sqlite3_step(s) == SQLITE_ROW)
    lines.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)))});
  sqlite3_finalize(s);
  sqlite3_stmt* price = nullptr;
  sqlite3_stmt* update = nullptr;
  check(sqlite3_prepare_v2(db, "SELECT Valor FROM Estoque WHERE Cod = ?", -1, &price, nullptr), db);
  check(sqlite3_prepare_v2(db, "UPDATE Vendas SET ValUnit = ?, Total = ?, ValDesc = ?, Valor = ?, Revisado = 1 "
                               "WHERE Cod = ?", -1, &update, nullptr), db);
  // Caches prices by product number, so each product is looked up once. A product with no row is
  // priced 0.
  std::unordered_map<qint64, qint64> prices;
  int revised = 0;
  // BEGIN IMMEDIATE takes the write lock at once, and every update lands in the single commit
  // below.
  check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
  for (const Line& l : lines) {
    auto it = prices.find(l.product);
    if (it == prices.end()) {
      sqlite3_bind_int64(price, 1, l.product);
      const qint64 v = sqlite3_step(price) == SQLITE_ROW ? sqlite3_column_int64(price, 0) : 0;
      sqlite3_reset(price);
      it = prices.emplace(l.product, v).first;
    }
    const dao::Money valor = dao::Money::fromUnits(it->second);
    const dao::Money total = valor * dao::Money::fromInt(l.qtde);
    // The discount is total × PercDesc / 100, and text that does not parse counts as Money(). For
    // example, a price of 19900 units with quantity 2 gives a total of 39800. This shop's PercDesc
    // is '0', so the discount is 0 and Valor is stored as 39800.
    const dao::Money desconto = total * dao::Money::parse(l.perc).value_or(dao::Money()) / 100;
    sqlite3_bind_int64(update, 1, valor.units());
    // Total is written as Money's plain text, as buildShop stored it, while the other columns get
    // integer units.
    bindText(update, 2, total.toPlainText());
    sqlite3_bind_int64(update, 3, desconto.units());
    sqlite3_bind_int64(update, 4, (total - desconto).units());
    sqlite3_bind_int64(update, 5, l.cod);
    check(sqlite3_step(update), db);
    sqlite3_reset(update);
    ++revised;
  }
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_finalize(price);
  sqlite3_finalize(update);
  sqlite3_close(db);
  return revised;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Converts the peak resident size from kilobytes to megabytes.
long peakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// The label is left-aligned in 58 columns. The width is then reset to 0, so the number that
// follows is not padded.
void line(const QString& what, double millis) {
  out << qSetFieldWidth(58) << Qt::left << what << qSetFieldWidth(0) << QString::number(millis, 'f', 1) << " ms"
      << Qt::endl;
}

// A figure beside its bare-SQLite floor and their ratio.
void row(const QString& what, double millis, double floor) {
  // Uses the same layout as line. The ratio prints as 0 when the floor is 0.
  out << qSetFieldWidth(58) << Qt::left << what << qSetFieldWidth(0) << QString::number(millis, 'f', 1)
      << " ms   bare SQLite " << QString::number(floor, 'f', 1) << " ms   ratio "
      << QString::number(floor > 0 ? millis / floor : 0, 'f', 2) << Qt::endl;
}

// Sorts a copy and returns the element at size / 2: the middle one of 3, or the upper middle one
// for an even count. The list must not be empty.
double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Fills the six period boxes, day, month and year of each end. The window reads them when
// CVisualizar is clicked.
void setPeriod(sales::FRelVendas& f, QDate a, QDate b) {
  f.Combo4->setEditText(QString::number(a.day()));
  f.Combo2->setEditText(QString::number(a.month()));
  f.Combo3->setEditText(QString::number(a.year()));
  f.Combo5->setEditText(QString::number(b.day()));
  f.Combo6->setEditText(QString::number(b.month()));
  f.Combo7->setEditText(QString::number(b.year()));
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen is set only when no platform is given, so the bench can still run on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  reports::RegistraRelatorios();
  setup::LojaDeTeste loja;
  store::VerificaVersao();
  store::SimboloMoeda = QStringLiteral("R$");

  const QDate today = QDate::currentDate();
  // If today falls in month M, first is the 1st of month M − 23. With Months = 24 the sales span
  // 24 months, including the current one.
  const QDate first = QDate(today.year(), today.month(), 1).addMonths(-(Months - 1));
  // Last day of the current month. daysTo + 1 counts both ends, so the days passed to buildShop
  // cover the whole span.
  const QDate lastDay = QDate(today.year(), today.month(), 1).addMonths(1).addDays(-1);
  QElapsedTimer t;
  t.start();
  buildShop(loja, first, int(first.daysTo(lastDay)) + 1);
  out << "shop: " << Products << " products, " << SaleLines << " cash-sale lines over " << Months << " months ("
      << first.toString(QStringLiteral("MM/yyyy")) << " to " << today.toString(QStringLiteral("MM/yyyy")) << "), "
      << SaleLines / 100 * 3 << " instalments; built in " << QString::number(ms(t) / 1000, 'f', 1) << " s" << Qt::endl;

  // The previous month, from its 1st to the day before the 1st of this month, is the period most
  // steps below use.
  const QDate month(today.year(), today.month(), 1);
  const QDate lastMonth = month.addMonths(-1);
  const QDate lastMonthEnd = month.addDays(-1);

  // Opening: the clean-up, the product list, this month listed and totalled.
  t.restart();
  // Show runs the window's opening work. processEvents lets any queued work finish inside the
  // timing.
  sales::FRelVendas& f = forms::Show<sales::FRelVendas>();
  QCoreApplication::processEvents();
  line(QStringLiteral("sales report opened on this month"), ms(t));
  out << "   " << f.DBGrid1->Model()->rowCount() << " lines, gross " << f.Label5->text() << ", net " << f.Label6->text()
      << Qt::endl;

  // The same month is listed twice, so the second figure shows a repeat of the listing.
  for (int run = 0; run < 2; ++run) {
    setPeriod(f, lastMonth, lastMonthEnd);
    t.restart();
    f.CVisualizar->click();
    QCoreApplication::processEvents();
    line(QStringLiteral("a whole month listed with its totals (%1)").arg(run ? "again" : "first"), ms(t));
  }
  out << "   " << f.DBGrid1->Model()->rowCount() << " lines, gross " << f.Label5->text() << Qt::endl;

  f.Combo8->setEditText(QStringLiteral("CARTÃO CRÉDITO"));
  t.restart();
  f.CVisualizar->click();
  line(QStringLiteral("a month paid by card listed with its totals"), ms(t));
  f.Combo8->setEditText(QStringLiteral("TODOS"));
  f.CVisualizar->click();

  {
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    dao::Database relatorios = sales::AbreRelatoriosDaEstacao();
    QList<double> copias, puras;
    int rows = 0;
    // Three copies into the work table; the median is printed beside the bare floor.
    for (int i = 0; i < 3; ++i) {
      t.restart();
      rows = sales::PreencheRelHistVendas(
          estoque, sales::ConsultaVendas(QStringLiteral("TODOS"), QStringLiteral("TODOS"), lastMonth, lastMonthEnd),
          relatorios, f.Label5->text(), f.Label6->text(), lastMonth, lastMonthEnd);
      copias << ms(t);
    }
    // The same copy on the bare API: one INSERT ... SELECT formatting in SQL.
    {
      sqlite3* db = nullptr;
      // The station's report file must already exist (no create flag). The shop file is attached
      // as MDBEstoque so one INSERT … SELECT can read Vendas.
      check(sqlite3_open_v2(QFile::encodeName(sales::CaminhoRelatoriosDaEstacao()).constData(), &db,
                            SQLITE_OPEN_READWRITE, nullptr), db);
      dao::RegisterTextFunctions(db);
      sqlite3_stmt* s = nullptr;
      check(sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS MDBEstoque", -1, &s, nullptr), db);
      bindText(s, 1, loja.caminho(store::Banco::MDBEstoque));
      check(sqlite3_step(s), db);
      sqlite3_finalize(s);
      // Parameter order: TL takes Label6 (net), TB takes Label5 (gross), Dt1 and Dt2 take the
      // period, and the last two bound the range. Money columns are divided by 10000 and printed
      // with two decimals.
      check(sqlite3_prepare_v2(db, "INSERT INTO RelHistVendas (Produto, Data, Qtde, ValUnit, Total, Desconto, ValDesc, "
                                   "ValPago, FormaPag, TL, TB, Dt1, Dt2) SELECT substr(Produto, 1, 150), Data, "
                                   "substr(Qtde, 1, 15), 'R$ ' || printf('%.2f', ValUnit / 10000.0), 'R$ ' || Total, "
                                   "substr(PercDesc, 1, 25), 'R$ ' || printf('%.2f', ValDesc / 10000.0), "
                                   "'R$ ' || printf('%.2f', Valor / 10000.0), substr(Pag, 1, 25), ?, ?, ?, ? "
                                   "FROM Vendas WHERE Data >= ? AND Data <= ? ORDER BY Data",
                               -1, &s, nullptr), db);
      for (int i = 0; i < 3; ++i) {
        t.restart();
        // The delete shares the transaction with the insert, so each run replaces the table's
        // rows.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM RelHistVendas", nullptr, nullptr, nullptr), db);
        bindText(s, 1, f.Label6->text());
        bindText(s, 2, f.Label5->text());
        bindText(s, 3, dao::StoredDateText(lastMonth));
        bindText(s, 4, dao::StoredDateText(lastMonthEnd));
        bindText(s, 5, dao::StoredDateText(lastMonth));
        bindText(s, 6, dao::StoredDateText(lastMonthEnd));
        check(sqlite3_step(s), db);
        sqlite3_reset(s);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        puras << ms(t);
      }
      sqlite3_finalize(s);
      sqlite3_close(db);
    }
    row(QStringLiteral("a month copied into the work table (%1 rows)").arg(rows), median(copias), median(puras));
    // the report below reads what the program wrote
    sales::PreencheRelHistVendas(
        estoque, sales::ConsultaVendas(QStringLiteral("TODOS"), QStringLiteral("TODOS"), lastMonth, lastMonthEnd),
        relatorios, f.Label5->text(), f.Label6->text(), lastMonth, lastMonthEnd);
    // The timing covers reading the report and laying it out, but not showing it.
    t.restart();
    const print::RenderedReport r = print::Reports().Render(
        store::CaminhoArquivo(store::PastaDados, QStringLiteral("Rpt_HistVendas.rpt")), sales::CaminhoRelatoriosDaEstacao());
    const print::Document doc = print::ReportRunner::Paginate(r, print::PrintableTwips(print::DefaultPageLayout()));
    line(QStringLiteral("the work table read and laid out (%1 pages)").arg(doc.pageCount()), ms(t));
  }
  {
    // The dialogs raised while printing are scripted, so the click runs through without waiting
    // for a user.
    forms::ScriptedDialogs d(forms::ScriptedDialogs::RecordOnly);
    d.AllowOkBoxes();
    // The preview's first pages are painted when the events of its showing
    // are handled: they are part of the time.
    auto closePreviews = [] {
      // Closes every preview window by its object name. Events are then processed so the close
      // completes before the next timing.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("ReportPreview")) w->close();
      QCoreApplication::processEvents();
    };
    auto pagesShown = [] {
      int pages = 0;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = w->findChild<print::PagePreview*>(QStringLiteral("Preview"))) {
          // Grabbing the preview forces its pages to be painted, so painting counts in the time.
          p->grab();  // what the screen would show
          pages = p->pageCount();
        }
      return pages;
    };
    t.restart();
    // The print button fills the work table and opens the preview, and both are timed together.
    f.CImprimir->click();
    QCoreApplication::processEvents();
    int pages = pagesShown();
    const double printed = ms(t);
    line(QStringLiteral("a month printed: table filled, preview shown (%1 pages)").arg(pages), printed);
    out << "   goal: < 2000 ms; peak memory of the process so far: " << peakMb() << " MB" << Qt::endl;
    closePreviews();
    // The print part alone: the work table read, laid out and shown.
    t.restart();
    // Runs the report alone over the table the click above already filled.
    print::Reports().Run(store::CaminhoArquivo(store::PastaDados, QStringLiteral("Rpt_HistVendas.rpt")),
                         sales::CaminhoRelatoriosDaEstacao());
    QCoreApplication::processEvents();
    pages = pagesShown();
    line(QStringLiteral("   the preview alone: read, laid out, shown (%1 pages)").arg(pages), ms(t));
    closePreviews();
  }

  // The revision of a month's values: the run the window makes, over the
  // lines of the month.
  {
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    const sales::Consulta mes = sales::ConsultaVendas(QStringLiteral("TODOS"), QStringLiteral("TODOS"), lastMonth, lastMonthEnd);
    // Bare SQLite revises a copy of the file as it is now: a line revised
    // the first time grows (and its page is rewritten), once more it does
    // not, so both runs must find the lines not yet revised.
    const QString copia = loja.caminho(store::Banco::MDBEstoque) + QStringLiteral(".bare");
    // The old copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(copia);
    QFile::copy(loja.caminho(store::Banco::MDBEstoque), copia);
    // The writes of the steps before reach the disk first, so that neither
    // run's commit waits for them.
    for (const QString& arquivo : {loja.caminho(store::Banco::MDBEstoque), copia}) {
      QFile a(arquivo);
      // Flushes both files to disk, so neither run's commit also pays for earlier writes.
      if (a.open(QIODevice::ReadWrite)) ::fsync(a.handle());
    }
    t.restart();
    // The progress callback handles pending events and returns true, which lets the revision go
    // on.
    const sales::Revisao r = sales::RevisaValores(estoque, mes, [] {
      QCoreApplication::processEvents();
      return true;
    });
    const double m = ms(t);
    line(QStringLiteral("a month's values revised (%1 lines)").arg(r.revisadas), m);
    // Lines per second: lines revised divided by the elapsed seconds.
    out << "   " << QString::number(r.revisadas / (m / 1000), 'f', 0) << " lines/s, yielding every 50 ms"
        << Qt::endl;
    t.restart();
    const int bare = reviseBare(copia, lastMonth, lastMonthEnd);
    const double b = ms(t);
    QFile::remove(copia);
    line(QStringLiteral("   the same revision with bare SQLite (%1 lines)").arg(bare), b);
    // The ratio is the program's time over the bare time on the copy.
    out << "   ratio " << QString::number(m / b, 'f', 2) << Qt::endl;
  }

  // One product's lines through the window ("Não"), as the user runs it.
  {
    // Selects product 4242 by name before the revision is run through the window.
    f.Combo1->setEditText(productName(4242));
    forms::ScriptedDialogs d(forms::ScriptedDialogs::RecordOnly);
    // The answers are scripted in order: the first question gets Yes and the second gets No.
    d.Answer(forms::vbYes).Answer(forms::vbNo).AllowOkBoxes();
    t.restart();
    f.CCorrigir->click();
    line(QStringLiteral("one product's lines revised through the window"), ms(t));
  }

  // A busy customer's and a reseller's month.
  sales::FHistCompra& h = forms::Show<sales::FHistCompra>();
  QCoreApplication::processEvents();
  h.Text2->setText(lastMonth.toString(QStringLiteral("dd/MM/yyyy")));
  h.Text3->setText(lastMonthEnd.toString(QStringLiteral("dd/MM/yyyy")));
  // Selects a customer row before loading. Its month fills DBGrid3, which is counted.
  h.DBGrid1->SetRow(7);
  t.restart();
  h.CCarregar1->click();
  line(QStringLiteral("a customer's month loaded (%1 lines)").arg(h.DBGrid3->Model()->rowCount()), ms(t));
  // Switches to the second tab, where the reseller grid's row 3 is selected and loaded.
  h.SSTab1->setCurrentIndex(1);
  h.DBGrid2->SetRow(3);
  t.restart();
  h.CCarregar2->click();
  line(QStringLiteral("a reseller's month loaded (%1 lines)").arg(h.DBGrid3->Model()->rowCount()), ms(t));
  out << "   gross " << h.Label7->text() << ", profit " << h.Label10->text() << ", commission " << h.Label14->text()
      << Qt::endl;
  // Tears down every window before QApplication is destroyed.
  forms::DestroyAll();
  return 0;
}
