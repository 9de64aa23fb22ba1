/*
 * Exercises print::ReportRunner against a small database created in a temporary folder. A layout
 * registered under a report file name says which table, order, columns and notes to read, and
 * Render, Print and Run turn the rows into formatted text, printed pages or a preview window. Each
 * test refills the single table Aux before rendering, so the tests share the file but not the
 * data, while layouts stay registered on runner_ for the whole run. Printed output is captured
 * with ScopedRecording and checked for headings, page numbers, totals and page edges, and failures
 * must throw print::PrintError with a Portuguese description.
 */
#include <QPointer>
#include "platform/print/PagePreview.h"
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/dao/Database.h"
#include "platform/print/Printer.h"
#include "platform/print/ReportRunner.h"

using print::Align;
using print::Format;
using print::ReportColumn;

class TstReports : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Path of the database made in initTestCase; the layout's Relatorios.mdb matches its upper-case
  // name only without regard to case.
  QString db_;
  print::ReportRunner runner_;

  // A replenishment-style work table: quantity, ideal, to buy, product.
  static void fill(const QString& path, int rows) {
    // Empties Aux and adds rows i = 1..rows: Aux1 is i, Aux2 is 10 + i with a comma decimal (row 1
    // gives 11,5), Aux3 is Null on row 2, and Data is March day i % 28 + 1, so row 1 falls on 2
    // March.
    dao::Database db = dao::OpenDatabase(path);
    db.Execute("DELETE * FROM Aux");
    dao::Recordset rs = db.OpenRecordset("Aux");
    for (int i = 1; i <= rows; ++i) {
      rs.AddNew();
      rs["Aux1"] = QString::number(i);
      rs["Aux2"] = QStringLiteral("%1,5").arg(10 + i);
      rs["Aux3"] = i == 2 ? dao::Value() : dao::Value(QStringLiteral("Produto %1").arg(i));
      rs["Data"] = QDate(2024, 3, i % 28 + 1);
      rs.Update();
    }
  }

  static print::ReportLayout layout() {
    print::ReportLayout l;
    l.title = QStringLiteral("Sugestão de Reposição");
    l.databaseFile = QStringLiteral("Relatorios.mdb");
    l.table = QStringLiteral("Aux");
    l.orderBy = QStringLiteral("Cod");
    // Comprar is formatted as money and Data as a date; orderBy Cod keeps the rows in insertion
    // order, since Cod is AUTOINCREMENT.
    l.columns = {
        ReportColumn{.caption = "Produto", .field = "Aux3", .wraps = true},
        ReportColumn{"Atual", "Aux1", Align::Right},
        ReportColumn{"Comprar", "Aux2", Align::Right, Format::Money, true},
        ReportColumn{"Data", "Data", Align::Center, Format::Date},
    };
    return l;
  }

  template <typename F>
  static QString errorOf(F&& f) {
    try {
      f();
    } catch (const print::PrintError& e) {
      return e.description();
    }
    return QStringLiteral("<no error>");
  }

 private slots:
  void initTestCase() {
    db_ = dir_.filePath("RELATORIOS.MDB");
    dao::Database db = dao::CreateDatabase(db_);
    db.Execute("CREATE TABLE Aux (Cod AUTOINCREMENT, Aux1 TEXT(50), Aux2 TEXT(50), Aux3 TEXT(50), Data DATE)");
    db.Close();
    // Registered once and used by all tests.
    runner_.RegisterLayout("RptSugRep.rpt", layout());
  }

  void rowsAreReadAndFormatted() {
    fill(db_, 3);
    // Only the file name picks the layout, whatever its case or separators.
    const print::RenderedReport r = runner_.Render("C:\\Loja\\rptsugrep.RPT", db_);
    QCOMPARE(r.title, QStringLiteral("Sugestão de Reposição"));
    QCOMPARE(r.captions, QStringList({"Produto", "Atual", "Comprar", "Data"}));
    QCOMPARE(r.rows.size(), 3);
    // Aux2 11,5 as money gives 11,50, and 2 March prints as 02/03/2024.
    QCOMPARE(r.rows[0], QStringList({"Produto 1", "1", "11,50", "02/03/2024"}));
    QCOMPARE(r.rows[1], QStringList({"", "2", "12,50", "03/03/2024"}));  // Null prints empty
    // Only Comprar is summed, 11,5 + 12,5 + 13,5 = 37,50, and the first cell carries the label.
    QCOMPARE(r.totals, QStringList({"Total", "", "37,50", ""}));

    // No database named: the layout's file beside the report file (the
    // file name matched without regard to case).
    const print::RenderedReport beside = runner_.Render(dir_.filePath("RptSugRep.rpt"));
    // The rows match those read with the database named.
    QCOMPARE(beside.rows, r.rows);
  }

  void printedPagesCarryHeadingsRowsAndTotals() {
    // 120 rows force at least two pages.
    fill(db_, 120);
    print::ScopedRecording rec;
    runner_.Print(dir_.filePath("RptSugRep.rpt"), db_);
    QCOMPARE(rec.documents().size(), 1);
    const QList<print::Page> pages = rec.pages();
    QVERIFY(pages.size() >= 2);

    QStringList all;
    for (int i = 0; i < pages.size(); ++i) {
      const QStringList t = pages[i].texts();
      all << t;
      QCOMPARE(t.count("Comprar"), 1);  // captions on every page
      // Each page number counts the document's pages.
      QVERIFY(t.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size())));
      for (const print::Item& item : pages[i].items) {
        QVERIFY(item.rect.bottom() <= rec.pageSize().height() + 0.5);
        QVERIFY(item.rect.right() <= rec.pageSize().width() + 0.5);
      }
    }
    QCOMPARE(all.count(QStringLiteral("Sugestão de Reposição")), 1);  // title on the first page only
    // Rows from the start, middle and end each print exactly once across the breaks.
    for (int i : {1, 60, 120}) QCOMPARE(all.count(QStringLiteral("Produto %1").arg(i)), 1);
    QVERIFY(pages.last().texts().contains("Total"));
    // 11,5 + 12,5 + ... + 130,5
    QVERIFY(pages.last().texts().contains("8520,00"));

    // Right-aligned amounts end at the same place.
    QList<double> rights;
    for (const print::Item& item : pages[0].items)
      if (item.text.endsWith(",50")) rights << item.rect.right();
    QVERIFY(rights.size() > 10);
    // Compared after rounding to whole units.
    for (double r : rights) QCOMPARE(qRound(r), qRound(rights.first()));
  }

  // Wherever the page ends, every row is printed once and in order, the
  // totals and notes follow the last row (on a page of their own, under the
  // captions, when they don't fit), nothing reaches the page number, and
  // each page is numbered "of" the document's real count.
  void pageBreaksKeepRowsTotalsNotesAndPageNumbers() {
    fill(db_, 40);
    print::ReportLayout l = layout();
    l.notes = {print::ReportNote{"Itens: ", "Aux1"}, print::ReportNote{"Último: ", "Aux3"},
               print::ReportNote{"Em: ", "Data", Format::Date}};
    runner_.RegisterLayout("RptQuebras.rpt", l);
    const print::RenderedReport r = runner_.Render("RptQuebras.rpt", db_);
    QStringList rows, tail;
    // Row 2 has a Null name and prints empty, so it is left out of the names tracked.
    for (const QStringList& row : r.rows)
      if (!row[0].isEmpty()) rows << row[0];
    tail << r.totals[0] << r.totals[2] << r.notes;
    // Notes come from row 40, the last in Cod order: Aux1 40, Aux3 Produto 40 and day 40 % 28 + 1
    // = 13; the total is 40 * 10,5 + 820 = 1240.
    QCOMPARE(tail, QStringList({"Total", "1240,00", "Itens: 40", "Último: Produto 40", "Em: 13/03/2024"}));

    int totalsAlone = 0, notesSplit = 0;
    // Steps of 17 units put page ends at many different points among the rows, totals and notes.
    for (int height = 1500; height <= 4000; height += 17) {
      print::ScopedRecording rec(QSizeF(11000, height));
      runner_.Print("RptQuebras.rpt", db_);
      const QList<print::Page> pages = rec.pages();
      QStringList seen;  // rows, totals and notes in printed order
      for (int i = 0; i < pages.size(); ++i) {
        const QStringList t = pages[i].texts();
        const QString context = QStringLiteral("height %1, page %2").arg(height).arg(i + 1);
        QVERIFY2(t.count("Comprar") == 1, qPrintable(context));
        QVERIFY2(t.last() == QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size()), qPrintable(context));
        // The last item on a page is its number; every other item must end above its top, lines by
        // their end point.
        const double foot = pages[i].items.last().rect.top();
        for (const print::Item& item : pages[i].items.mid(0, pages[i].items.size() - 1))
          QVERIFY2(qMax(item.rect.bottom(), item.line.y2()) <= foot, qPrintable(context));
        for (const QString& text : t)
          if (rows.contains(text) || tail.contains(text)) seen << text;
        // Counts pages that carry the totals but no product row, showing that the case of totals
        // on a page of their own occurs.
        if (t.contains("Total") && !t.contains(QRegularExpression("^Produto \\d+$"))) ++totalsAlone;
        // A page with the first note but not the last, or the reverse, shows notes split across
        // pages.
        if (t.contains("Itens: 40") != t.contains("Em: 13/03/2024")) ++notesSplit;
      }
      // Each row, then the totals and notes, appears exactly once and in order across all pages.
      QCOMPARE(seen, rows + tail);
    }
    QVERIFY(totalsAlone > 0);
    QVERIFY(notesSplit > 0);
  }

  // However narrow the page, amounts, dates and captions print whole: the
  // name gives way first (a second line), then the whole table's size comes
  // down. A page too narrow even for the captions still keeps the table's
  // texts inside its edges.
  void narrowPagesKeepValuesWhole_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("holds");
    QTest::newRow("A4") << 11000.0 << true;
    QTest::newRow("narrower") << 6500.0 << true;
    QTest::newRow("narrowest that holds") << 5000.0 << true;
    QTest::newRow("too narrow") << 2000.0 << false;
  }
  void narrowPagesKeepValuesWhole() {
    QFETCH(double, width);
    QFETCH(bool, holds);
    const QString name = QStringLiteral("JOSÉ CARLOS DE OLIVEIRA SANTOS PEREIRA DA ASSUNÇÃO");
    {
      // Three rows with a long name and large amounts: Aux1 0, 1000 and 2000, and Aux2 1612375,5
      // in each.
      dao::Database db = dao::OpenDatabase(db_);
      db.Execute("DELETE * FROM Aux");
      for (int i = 0; i < 3; ++i)
        db.Execute("INSERT INTO Aux (Aux1, Aux2, Aux3, Data) VALUES (?, ?, ?, ?)",
                   {QString::number(1000 * i), QStringLiteral("1612375,5"), name, QDate(2024, 12, 31)});
    }
    print::ScopedRecording rec(QSizeF(width, 15000));
    runner_.Print("RptSugRep.rpt", db_);
    const QList<print::Page> pages = rec.pages();
    QCOMPARE(pages.size(), 1);
    // The title and the date first, the page number last: the page's, not the table's.
    for (const print::Item& item : pages[0].items.mid(2, pages[0].items.size() - 3))
      QVERIFY2(item.rect.left() >= 0 && item.rect.right() <= width + 0.5, qPrintable(item.text));
    // On a page too narrow to hold the table, only the edge check applies.
    if (!holds) return;
    const QStringList texts = pages[0].texts();
    // 4837126,50 is the total, 3 * 1612375,50.
    for (const QString& whole : {"Produto", "Atual", "Comprar", "Data", "1612375,50", "31/12/2024", "2000", "4837126,50"})
      QVERIFY2(texts.contains(whole), qPrintable(whole));
    // No value is cut short with an ellipsis character.
    QVERIFY(!texts.join(QLatin1Char(' ')).contains(QChar(0x2026)));
    QCOMPARE(texts.join(QLatin1Char(' ')).count(name), 3);  // on one line or two, in order
  }

  void failuresAreExplainedInPortuguese_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("no layout") << "RptNaoExiste.rpt" << "" << QStringList{"RptNaoExiste.rpt", "modelo"};
    QTest::newRow("no database") << "RptSugRep.rpt" << "sumiu/Relatorios.mdb"
                                 << QStringList{"RptSugRep.rpt", "não foi possível ler", "Relatorios.mdb"};
    QTest::newRow("no table") << "RptTabela.rpt" << "" << QStringList{"RptTabela.rpt", "tabela Sumida não existe"};
    QTest::newRow("no field") << "RptCampo.rpt" << "" << QStringList{"RptCampo.rpt", "campo Aux9 não existe"};
  }
  void failuresAreExplainedInPortuguese() {
    QFETCH(QString, report);
    QFETCH(QString, database);
    QFETCH(QStringList, mentions);
    // The faulty layouts are registered again for every data row, each under its own name.
    print::ReportLayout noTable = layout();
    noTable.table = "Sumida";
    runner_.RegisterLayout("RptTabela.rpt", noTable);
    print::ReportLayout noField = layout();
    noField.columns << ReportColumn{"?", "Aux9"};
    runner_.RegisterLayout("RptCampo.rpt", noField);

    // An empty database column means the test database; otherwise the path names one that does not
    // exist.
    const QString db = database.isEmpty() ? db_ : dir_.filePath(database);
    print::ScopedRecording rec;
    // Render, Print and Run must each throw the same explained error.
    for (const QString& text : {errorOf([&] { runner_.Render(report, db); }),
                                errorOf([&] { runner_.Print(report, db); }),
                                errorOf([&] { runner_.Run(report, db); })}) {
      for (const QString& m : mentions) QVERIFY2(text.contains(m), qPrintable(text));
    }
    // Failing runs send nothing to the printer.
    QVERIFY(rec.documents().isEmpty());
  }

  void thePreviewWindowShowsPagesAndPrints() {
    fill(db_, 2);
    print::ScopedRecording rec;
    // The QPointer becomes null once the window is deleted, which the last check waits for.
    QPointer<QWidget> window = runner_.Run(dir_.filePath("RptSugRep.rpt"), db_);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Sugestão de Reposição"));
    auto* preview = window->findChild<print::PagePreview*>("Preview");
    QVERIFY(preview);
    // Builds the pages before they are counted.
    preview->updatePreview();
    QCOMPARE(preview->pageCount(), 1);

    // The window's print button sends the report as one document.
    window->findChild<QPushButton*>("CImprimir")->click();
    QCOMPARE(rec.documents().size(), 1);
    QVERIFY(rec.texts().contains("Produto 1"));

    window->findChild<QPushButton*>("CFechar")->click();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 60000);  // the window goes away when closed
  }
};

QTEST_MAIN(TstReports)
#include "tst_reports.moc"
