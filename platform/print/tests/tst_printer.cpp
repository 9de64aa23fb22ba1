/*
 * Exercises the print layer through the shared print::Printer() object. A ScopedRecording captures
 * each document that EndDoc or PrintForm sends as pages of text, line and picture items, each with
 * its rectangle, font and colour. Positions are compared in page units, where 15 units stand for
 * one screen pixel at 96 dpi, or 1440 to the inch. Drawing calls build up one document until
 * EndDoc sends it, KillDoc drops it or a send fails; PrintForm sends a window as a picture in a
 * document of its own. PdfBackend and SystemBackend, installed with ScopedBackend, check the files
 * written when there is no printer, and one test reads such a file back with external tools.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/print/Printer.h"

using print::Item;
using Kind = print::Item::Kind;

// A small printed form: a box with the amount in words, a remarks box and
// a button, each at a place of its own.
struct Folha : QWidget {
  QLineEdit* extenso = new QLineEdit(QStringLiteral("Doze Reais e Cinquenta Centavos"), this);
  QPlainTextEdit* obs = new QPlainTextEdit(QStringLiteral("Obs.: entregar amanhã"), this);
  QPushButton* sair = new QPushButton(QStringLiteral("Sair"), this);
  Folha() {
    // The fixed size and geometries make two instances render to identical images, which the marks
    // test compares pixel for pixel.
    resize(412, 220);
    extenso->setGeometry(16, 16, 380, 28);
    obs->setGeometry(16, 60, 380, 100);
    sair->setGeometry(16, 176, 120, 28);
  }
};

// Each test captures output through its own scoped recording or backend; home_ lives as long as
// the object, so the HOME set in initTestCase stays valid for every test.
class TstPrinter : public QObject {
  Q_OBJECT

  QTemporaryDir home_;

  // Returns up to n bytes from the start, or an empty array when the file can't be opened, so a
  // missing file fails the comparison.
  static QByteArray head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
  }
  // Seeks to n bytes before the end, clamped at 0 for files shorter than n, and returns the rest;
  // empty when the file can't be opened.
  static QByteArray tail(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    f.seek(qMax<qint64>(0, f.size() - n));
    return f.readAll();
  }

 private slots:
  void initTestCase() {
    // Documents saved by the fallback go under the home folder: keep them
    // in a temporary one.
    qputenv("HOME", home_.path().toLocal8Bit());
    // With this unset, the configuration folder defaults to one inside the temporary home as well.
    qunsetenv("XDG_CONFIG_HOME");
  }

  void textsLandAtTheCurrentPositionWithTheCurrentFont() {
    // Print draws at CurrentX/CurrentY, then puts X back at 0 and moves Y down one text height;
    // the font and colour in force at each call go with the item.
    print::ScopedRecording rec;
    auto& p = print::Printer();
    p.SetFontName("Courier New");
    p.SetFontSize(12);
    p.SetFontBold(true);
    p.SetCurrentY(2000);
    p.SetCurrentX(1000);
    p.Print(QStringLiteral("RELAÇÃO DE PRODUTOS "));
    // Taken while 12-point bold is current: the height the first line moved Y down by.
    const double h = p.TextHeight();
    QCOMPARE(p.CurrentX(), 0.0);
    QCOMPARE(p.CurrentY(), 2000 + h);

    p.SetFontBold(false);
    p.SetFontSize(10);
    p.SetForeColor(QColor(255, 0, 0));
    // Both \r\n and \n break lines, giving three 10-point red items, each h10 below the one
    // before.
    p.Print("linha 2\r\nlinha 3\nlinha 4");
    p.Print();  // an empty line only moves down
    p.Print(" ");
    QVERIFY(rec.documents().isEmpty());  // nothing goes out before EndDoc
    p.EndDoc();
    // EndDoc puts CurrentY back at the top for the next document.
    QCOMPARE(p.CurrentY(), 0.0);

    QCOMPARE(rec.documents().size(), 1);
    const QList<Item> items = rec.pages().at(0).items;
    QCOMPARE(rec.texts(), QStringList({QStringLiteral("RELAÇÃO DE PRODUTOS "), "linha 2", "linha 3", "linha 4", " "}));
    QCOMPARE(items[0].rect.topLeft(), QPointF(1000, 2000));
    QCOMPARE(items[0].font, (print::FontSpec{"Courier New", 12, true}));
    // Black is the foreground before any SetForeColor.
    QCOMPARE(items[0].colour, QColor(Qt::black));
    const double h10 = print::LineHeight(print::FontSpec{"Courier New", 10});
    QVERIFY(h10 > 0 && h10 < h);
    for (int i = 1; i <= 3; ++i) {
      // Item i starts at 2000 + h plus (i - 1) lines of h10: item 1 right under the 12-point line,
      // item 3 two 10-point lines lower.
      QCOMPARE(items[i].rect.topLeft(), QPointF(0, 2000 + h + (i - 1) * h10));
      QCOMPARE(items[i].colour, QColor(255, 0, 0));
      QCOMPARE(items[i].font.size, 10.0);
    }
    // Three text lines and the empty one each add h10.
    QCOMPARE(items[4].rect.top(), 2000 + h + 4 * h10);  // after the empty line
  }

  void partsAndPrintColumnsShareALine() {
    print::ScopedRecording rec;
    auto& p = print::Printer();
    // Tab columns are measured in average character widths of the current font.
    const double col = print::AverageCharWidth(p.Font());
    QVERIFY(col > 0);
    p.PrintPart("Produto");
    // Tab(25) moves to the 25th column, 24 widths from the left edge, on the same line as the part
    // printed before it.
    p.Tab(25);
    p.Print("Quantidade - Valor");
    p.PrintPart(QString(40, 'x'));  // already past column 25
    // A Tab to a column already passed goes on at that column of the next line.
    p.Tab(25);
    p.Print("123");
    p.EndDoc();

    const QList<Item> t = rec.pages().at(0).ofKind(Kind::Text);
    QCOMPARE(t.size(), 4);
    QCOMPARE(t[0].rect.topLeft(), QPointF(0, 0));
    QCOMPARE(t[1].rect.topLeft(), QPointF(24 * col, 0));
    // The Print before it ended its line, so the x's start directly under it.
    QCOMPARE(t[2].rect.top(), t[1].rect.bottom());
    QCOMPARE(t[3].rect.topLeft(), QPointF(24 * col, t[2].rect.bottom()));  // the next line's column
  }

  void linesPicturesAndPages() {
    print::ScopedRecording rec;
    auto& p = print::Printer();
    p.Line(100, 200, 5000, 200);
    // Line leaves CurrentX at its end point.
    QCOMPARE(p.CurrentX(), 5000.0);
    // The colour applies to this line only; the first line kept the default black.
    p.Line(0, 0, 0, 300, QColor(0, 192, 0));
    QImage picture(96, 48, QImage::Format_RGB32);  // no resolution: taken as 96 dpi
    picture.fill(Qt::white);
    // 96 pixels at 96 dpi make one inch, 1440 units, so the picture becomes 1440 by 720 at (300,
    // 400).
    p.PaintPicture(picture, 300, 400);
    QImage fine(300, 150, QImage::Format_RGB32);
    // 300 dpi in dots per metre; 300 pixels at 300 dpi are also one inch, so this picture gets the
    // same 1440 by 720.
    fine.setDotsPerMeterX(qRound(300 / 0.0254));
    fine.setDotsPerMeterY(qRound(300 / 0.0254));
    p.PaintPicture(fine, 0, 0);
    // A given width and height replace the size worked out from the resolution.
    p.PaintPicture(picture, 10, 20, 2000, 500);
    // NewPage starts page 2 and puts CurrentY back at the top.
    p.NewPage();
    QCOMPARE(p.Page(), 2);
    QCOMPARE(p.CurrentY(), 0.0);
    p.Print("segunda");
    p.EndDoc();

    const QList<print::Page> pages = rec.pages();
    QCOMPARE(pages.size(), 2);
    const QList<Item> lines = pages[0].ofKind(Kind::Line);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].line, QLineF(100, 200, 5000, 200));
    QCOMPARE(lines[0].colour, QColor(Qt::black));
    QCOMPARE(lines[1].colour, QColor(0, 192, 0));
    const QList<Item> pics = pages[0].ofKind(Kind::Picture);
    QCOMPARE(pics.size(), 3);
    QCOMPARE(pics[0].rect, QRectF(300, 400, 1440, 720));
    QCOMPARE(pics[1].rect, QRectF(0, 0, 1440, 720));
    QCOMPARE(pics[2].rect, QRectF(10, 20, 2000, 500));
    QCOMPARE(pages[1].texts(), QStringList{"segunda"});
  }

  void aLineThatDoesNotFitGoesToTheNextPage() {
    // A recording page of 6000 by 1500 units, which the scale reports.
    print::ScopedRecording rec(QSizeF(6000, 1500));
    auto& p = print::Printer();
    QCOMPARE(p.ScaleWidth(), 6000.0);
    QCOMPARE(p.ScaleHeight(), 1500.0);
    // Whole lines that fit on one page; 2 * perPage + 1 lines fill two pages and leave one line
    // for a third.
    const int perPage = int(1500 / p.TextHeight());
    QVERIFY(perPage >= 2);
    QString text;
    for (int i = 1; i <= 2 * perPage + 1; ++i) text += QStringLiteral("linha %1\r\n").arg(i);
    // Drops the trailing line break so no empty line follows the last one.
    text.chop(2);
    p.Print(text);
    p.EndDoc();

    const QList<print::Page> pages = rec.pages();
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0].texts().size(), perPage);
    QCOMPARE(pages[2].texts(), QStringList{QStringLiteral("linha %1").arg(2 * perPage + 1)});
    // A line moved to a new page starts at its top.
    QCOMPARE(pages[1].items.first().rect.top(), 0.0);
    // No item reaches past the page bottom.
    for (const print::Page& page : pages)
      for (const Item& i : page.items) QVERIFY(i.rect.bottom() <= 1500);
  }

  // A line wider than the rest of the page goes on over the next lines,
  // broken at blanks (a word wider than the page anywhere), from where it
  // started, or from the margin when that leaves too little room; nothing
  // crosses the paper's edge and no character is lost.
  void aLineWiderThanThePageGoesOnOverTheNextLines_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("continuesAt");
    const QString bill = QStringLiteral("Data de Vencimento 31/12/2024 :  Conta FORNECEDOR DE PRODUTOS DE "
                                        "MATERIAL DE LIMPEZA DA LOJA CENTRO E FILIAL NORTE");
    QTest::newRow("a bill, from the margin") << 0.0 << bill << 0.0;
    QTest::newRow("from a column") << 2000.0 << bill << 2000.0;
    // At x 5000 only 1000 units remain, too little room, so the continuation goes back to the
    // margin.
    QTest::newRow("near the edge") << 5000.0 << bill << 0.0;
    // With no blank to break at, the word is split anywhere, and the pieces are rejoined without
    // spaces when checked.
    QTest::newRow("a word wider than the page") << 0.0 << QString(90, QLatin1Char('W')) << 0.0;
    // Leading blanks must not give an empty piece.
    QTest::newRow("starting with blanks") << 0.0 << QStringLiteral("   ") + bill << 0.0;
  }
  void aLineWiderThanThePageGoesOnOverTheNextLines() {
    QFETCH(double, x);
    QFETCH(QString, text);
    QFETCH(double, continuesAt);
    const double width = 6000;
    // A tall page, so all the pieces fit on one.
    print::ScopedRecording rec(QSizeF(width, 15000));
    auto& p = print::Printer();
    p.Print(QStringLiteral("CONTAS A PAGAR"));
    p.SetCurrentX(x);
    p.Print(text);
    p.Print(QStringLiteral("Valor R$ 50,00"));
    p.EndDoc();

    const QList<Item> t = rec.pages().at(0).ofKind(Kind::Text);
    QVERIFY(t.size() >= 4);
    QCOMPARE(t.first().text, QStringLiteral("CONTAS A PAGAR"));
    QCOMPARE(t.last().text, QStringLiteral("Valor R$ 50,00"));
    // After the wrapped text, the next Print starts at the margin again.
    QCOMPARE(t.last().rect.left(), 0.0);
    QStringList pieces;
    // The items between the heading and the last text are the pieces of the long line.
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
      pieces << t[i].text;
      // Half a unit of tolerance for rounding.
      QVERIFY2(t[i].rect.right() <= width + 0.5, qPrintable(t[i].text));
      QCOMPARE(t[i].rect.top(), t[i - 1].rect.bottom());  // one line under the other
      // Only the first piece starts at x; the rest start at the column the data row expects.
      QCOMPARE(t[i].rect.left(), i == 1 ? x : continuesAt);
      QVERIFY(!t[i].text.trimmed().isEmpty());
    }
    QCOMPARE(t.last().rect.top(), t[t.size() - 2].rect.bottom());
    QVERIFY(pieces.size() >= 2);
    // A break at a blank drops the blank, so pieces are rejoined with one space; simplified() then
    // evens out runs of blanks such as the leading ones.
    const QString joined = pieces.join(text.contains(QLatin1Char(' ')) ? QStringLiteral(" ") : QString());
    QCOMPARE(joined.simplified(), text.simplified());
  }

  void killedFailedAndEmptyDocuments() {
    print::ScopedRecording rec;
    auto& p = print::Printer();
    p.EndDoc();  // nothing drawn: nothing sent
    QVERIFY(rec.documents().isEmpty());

    p.Print("descartado");
    // KillDoc discards the pending text, so the EndDoc that follows has nothing to send.
    p.KillDoc();
    p.EndDoc();
    QVERIFY(rec.documents().isEmpty());

    p.Print("falha");
    // The next send throws print::PrintError carrying this description.
    rec.failNextSend(QStringLiteral("Impressora desligada"));
    try {
      p.EndDoc();
      QFAIL("EndDoc should fail");
    } catch (const print::PrintError& e) {
      QCOMPARE(e.description(), QStringLiteral("Impressora desligada"));
    }
    p.Print("depois");  // a failed document leaves nothing behind
    p.EndDoc();
    // Only the document made after the failure is recorded.
    QCOMPARE(rec.texts(), QStringList{"depois"});
  }

  void aWindowPrintsAsItsImageOnOnePage() {
    print::ScopedRecording rec;
    QWidget window;
    window.setWindowTitle("Recibo");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("Recebemos de Fulano", &window));
    window.resize(400, 200);
    print::Printer().Print("em andamento");  // a document in progress is left alone
    // PrintForm sends the window at once, as a document of its own with one page.
    print::Printer().PrintForm(&window);
    QCOMPARE(rec.documents().size(), 1);
    const print::Document& doc = rec.documents().at(0);
    QCOMPARE(doc.pages.size(), 1);
    const QList<Item> pics = doc.pages[0].ofKind(Kind::Picture);
    QCOMPARE(pics.size(), 1);
    // 400 by 200 pixels at 15 units a pixel.
    QCOMPARE(pics[0].rect, QRectF(0, 0, 400 * 15, 200 * 15));
    QVERIFY(!pics[0].image.isNull());

    window.resize(2000, 600);  // wider than the page: scaled down, shape kept
    print::Printer().PrintForm(&window);
    const QRectF big = rec.documents().at(1).pages[0].items[0].rect;
    // Scaled to the page width, with the height keeping the 600/2000 ratio and compared after
    // rounding.
    QCOMPARE(big.width(), rec.pageSize().width());
    QCOMPARE(qRound(big.height()), qRound(rec.pageSize().width() * 600 / 2000));

    // The text started before both forms is still pending and goes out now as the third document.
    print::Printer().EndDoc();
    QCOMPARE(rec.documents().size(), 3);
    QCOMPARE(rec.documents().at(2).pages[0].texts(), QStringList{"em andamento"});
  }

  // What the user was doing on the window (the focus, the text cursor, a
  // selection) is not on paper, and is still there after printing.
  void aWindowPrintsWithoutTheUsersMarks_data() {
    QTest::addColumn<int>("marca");
    QTest::newRow("caixa alcançada com Tab") << 0;
    QTest::newRow("cursor e seleção no texto") << 1;
    QTest::newRow("botão com foco") << 2;
  }
  void aWindowPrintsWithoutTheUsersMarks() {
    QFETCH(int, marca);
    print::ScopedRecording rec;
    Folha limpa;  // never shown: nothing focused, nothing selected
    // Reference image of a window with no focus and no selection; both grabs are converted to
    // RGB32 so that only pixels are compared.
    const QImage semMarcas = limpa.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Folha janela;
    janela.show();
    janela.activateWindow();
    // Focus and selection show only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QTextCursor cursor = janela.obs->textCursor();
    switch (marca) {
      case 0:  // Tab gives the box its whole text selected
        janela.sair->setFocus(Qt::MouseFocusReason);
        // Tab from the button wraps round the focus chain to extenso.
        QTest::keyClick(janela.sair, Qt::Key_Tab);
        QVERIFY(janela.extenso->hasSelectedText());
        break;
      case 1:
        janela.obs->setFocus(Qt::MouseFocusReason);
        // Selects characters 7 to 15 of the remarks, leaving the cursor at 15.
        cursor.setPosition(7);
        cursor.setPosition(15, QTextCursor::KeepAnchor);
        janela.obs->setTextCursor(cursor);
        break;
      default:  // reached with Tab, as a focus mark shows only after the keyboard moved it
        // Without this, Tab would insert a tab character into the text instead of moving the focus
        // on to the button.
        janela.obs->setTabChangesFocus(true);
        janela.obs->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(janela.obs, Qt::Key_Tab);
        break;
    }
    QWidget* foco = QApplication::focusWidget();
    // The focus must be in this window, so that its return after printing can be checked.
    QVERIFY(foco && foco->window() == &janela);
    QVERIFY(janela.grab().toImage().convertToFormat(QImage::Format_RGB32) != semMarcas);  // the screen shows them

    print::Printer().PrintForm(&janela);
    QCOMPARE(rec.documents().size(), 1);
    const QImage impressa = rec.pages().at(0).items.at(0).image.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(impressa.size(), semMarcas.size());
    QVERIFY(impressa == semMarcas);

    // After printing, the focus, selection and cursor are as they were.
    QCOMPARE(QApplication::focusWidget(), foco);
    QCOMPARE(janela.extenso->selectedText(), marca == 0 ? janela.extenso->text() : QString());
    QCOMPARE(janela.obs->textCursor().hasSelection(), marca == 1);
    if (marca == 1) QVERIFY(janela.obs->textCursor() == cursor);
  }

  // A maximised window prints the part that holds its controls, a screen
  // pixel to 1/96 inch: its text as high on paper as on the screen.
  void aMaximisedWindowPrintsItsControlsAtScreenSize() {
    print::ScopedRecording rec;
    QWidget janela;
    auto* titulo = new QLabel(QStringLiteral("RECIBO DE VENDA"), &janela);
    // The title at x 16 leaves 16 pixels on the left.
    titulo->setGeometry(16, 0, 441, 17);
    auto* detalhes = new QPlainTextEdit(&janela);
    detalhes->setGeometry(472, 160, 257, 441);
    auto* escondido = new QPushButton(QStringLiteral("Sair"), &janela);
    // Hidden controls don't count; this button at (1700, 900) would otherwise widen the picture.
    escondido->setGeometry(1700, 900, 100, 33);
    escondido->hide();
    janela.resize(1920, 1040);
    print::Printer().PrintForm(&janela);
    const QList<Item> pics = rec.pages().at(0).ofKind(Kind::Picture);
    QCOMPARE(pics.size(), 1);
    // to the far edges of the controls, with the margin they leave at the left
    QCOMPARE(pics[0].image.size(), QSize(729 + 16, 601));
    // 745 by 601 pixels at 15 units each, placed at the page origin.
    QCOMPARE(pics[0].rect, QRectF(0, 0, 745 * 15, 601 * 15));
  }

  // The same on paper, read back by tools we did not write: the printed page
  // rendered at 96 dots an inch holds the controls at their screen size.
  void aMaximisedWindowPrintsAtScreenSizeOnPaper() {
    QTemporaryDir dir;
    // Documents go to PDF files in dir instead of to a recording.
    print::PdfBackend pdf(dir.path());
    print::ScopedBackend scope(pdf);
    QWidget janela;
    auto* titulo = new QLabel(QStringLiteral("RECIBO DE VENDA"), &janela);
    titulo->setGeometry(16, 0, 441, 17);
    auto* detalhes = new QPlainTextEdit(&janela);
    detalhes->setGeometry(472, 160, 257, 441);
    janela.resize(1920, 1040);
    print::Printer().PrintForm(&janela);
    const QString pagina = dir.filePath(QStringLiteral("pagina"));
    // Runs a tool found on the PATH, aborting the whole run if it is absent, waits at most a
    // minute and returns its trimmed standard output.
    const auto roda = [](const char* programa, const QStringList& args) {
      const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(programa));
      if (caminho.isEmpty()) qFatal("%s is missing: install poppler-utils and imagemagick (tools/deps.sh)", programa);
      QProcess p;
      p.start(caminho, args);
      p.waitForFinished(60000);
      return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    // Renders the single page to pagina.png at 96 dpi, one dot per screen pixel.
    roda("pdftoppm", {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      pdf.lastOutputPath(), pagina});
    // What is not white on the page: from the title's letters to the far
    // corner of the text box.
    const QStringList tamanho = roda("convert", {pagina + QStringLiteral(".png"), QStringLiteral("-fuzz"),
                                                 QStringLiteral("10%"), QStringLiteral("-trim"), QStringLiteral("-format"),
                                                 QStringLiteral("%w %h"), QStringLiteral("info:")})
                                    .split(QLatin1Char(' '));
    QCOMPARE(tamanho.size(), 2);
    const int largura = tamanho[0].toInt();
    const int altura = tamanho[1].toInt();
    // 713 dots from the title's left at 16 to the box's far edge at 729, allowing 12 fewer or 2
    // more.
    QVERIFY2(largura >= 729 - 16 - 12 && largura <= 729 - 16 + 2, qPrintable(tamanho.join(QLatin1Char(' '))));
    // 601 dots from the page top, where the title sits, to the bottom of the box.
    QVERIFY2(altura >= 601 - 12 && altura <= 601 + 2, qPrintable(tamanho.join(QLatin1Char(' '))));
  }

  void withoutAPrinterDocumentsBecomePdfFiles() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Impressos");  // created on demand
    print::PdfBackend pdf(folder);
    print::ScopedBackend scope(pdf);
    QStringList notices;
    // Collects the notice given after each save instead of showing it.
    print::SetNoticeHandler([&](const QString& n) { notices << n; });

    QStringList paths;
    for (int i = 0; i < 2; ++i) {
      print::Printer().Print(QStringLiteral("CONTAS A PAGAR %1").arg(i));
      print::Printer().Line(0, 500, 3000, 500);
      // Each document has two pages.
      print::Printer().NewPage();
      print::Printer().Print("Valor R$ 10,00");
      print::Printer().EndDoc();
      paths << print::Printer().LastOutputPath();
    }
    // Removed so that no later notice reaches the lambda, whose reference to notices dangles once
    // this test returns.
    print::SetNoticeHandler(nullptr);

    QVERIFY(paths[0] != paths[1]);  // two documents in one second keep both files
    for (const QString& path : paths) {
      QVERIFY(path.startsWith(folder));
      QVERIFY(path.endsWith(".pdf"));
      // A file that starts with the PDF header and ends with its end marker was written
      // completely.
      QCOMPARE(head(path, 4), QByteArray("%PDF"));
      QVERIFY(tail(path, 32).contains("%%EOF"));
    }
    // One notice for each saved document.
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices[1], QStringLiteral("Nenhuma impressora encontrada. O documento foi salvo em: ") + paths[1]);
    // LastNotice keeps the latest message.
    QCOMPARE(print::Printer().LastNotice(), notices[1]);
  }

  void theSystemPrinterFallsBackToDocuments() {
    // The fallback is reached only when there is no default printer.
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this computer has a default printer");
    print::SystemBackend system;
    print::ScopedBackend scope(system);
    print::Printer().Print("teste");
    print::Printer().EndDoc();
    const QString path = print::Printer().LastOutputPath();
    // Saved under Documents/Balcora/Impressos in the temporary HOME that initTestCase set.
    QVERIFY(path.startsWith(QDir(home_.path()).filePath("Documents/Balcora/Impressos/")));
    QCOMPARE(head(path, 4), QByteArray("%PDF"));
    QVERIFY(print::Printer().LastNotice().contains(path));
  }
};

QTEST_MAIN(TstPrinter)
#include "tst_printer.moc"
