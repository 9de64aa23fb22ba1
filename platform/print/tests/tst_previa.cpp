// The report preview as a person uses it, offscreen and on a real display
// with a window manager (tools/sob_x.sh): it comes up over the window the
// report was asked from, tells the page in sight and the count, goes to the
// first, previous, next, last or a typed page (buttons and keys), shows the
// whole page, the page's width or its real size, and goes away by its
// button, by Esc and by the frame's close.
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/dao/Database.h"
#include "platform/print/PagePreview.h"
#include "platform/print/ReportRunner.h"

class TstPrevia : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString db_;
  print::ReportRunner runner_;
  QWidget origem_;  // the window the report is asked from

  QPointer<QWidget> abre() {
    origem_.show();
    origem_.raise();
    origem_.activateWindow();
    if (!QTest::qWaitForWindowActive(&origem_)) qWarning("the window the report comes from is not active");
    QPointer<QWidget> w = runner_.Run(QStringLiteral("RptLista.rpt"), db_);
    if (w) (void)QTest::qWaitForWindowExposed(w);
    return w;
  }
  static QString pagina(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("LPagina"))->text(); }
  static void clica(QWidget* w, const char* botao) {
    QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    db_ = dir_.filePath(QStringLiteral("Relatorios.mdb"));
    dao::Database db = dao::CreateDatabase(db_);
    db.Execute("CREATE TABLE Aux (Cod AUTOINCREMENT, Aux1 TEXT(50), Aux2 TEXT(50))");
    db.BeginTrans();
    for (int i = 1; i <= 400; ++i)
      db.Execute("INSERT INTO Aux (Aux1, Aux2) VALUES (?, ?)", {QStringLiteral("Produto %1").arg(i), QString::number(i)});
    db.CommitTrans();
    print::ReportLayout l;
    l.title = QStringLiteral("Lista");
    l.table = QStringLiteral("Aux");
    l.orderBy = QStringLiteral("Cod");
    l.columns = {print::ReportColumn{.caption = "Produto", .field = "Aux1", .wraps = true},
                 print::ReportColumn{"Qtde", "Aux2", print::Align::Right}};
    runner_.RegisterLayout(QStringLiteral("RptLista.rpt"), l);

    // The report's window stands away from the screen's top-left corner.
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    origem_.setWindowTitle(QStringLiteral("Origem"));
    origem_.resize(tela.width() / 2, tela.height() / 2);
    origem_.move(tela.left() + tela.width() / 2 - 40, tela.top() + tela.height() / 3);
  }

  // Over its window, inside the screen, at the first page of all of them.
  void comesUpOverItsWindow() {
    QPointer<QWidget> w = abre();
    QVERIFY(w);
    const QRect tela = w->screen()->availableGeometry();
    QTRY_VERIFY2(w->frameGeometry().contains(origem_.frameGeometry().center()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(w->frameGeometry().x())
                                .arg(w->frameGeometry().y())
                                .arg(w->frameGeometry().width())
                                .arg(w->frameGeometry().height())));
    QTRY_VERIFY2(tela.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                                  .arg(w->frameGeometry().x())
                                                                  .arg(w->frameGeometry().y())
                                                                  .arg(w->frameGeometry().width())
                                                                  .arg(w->frameGeometry().height())
                                                                  .arg(tela.width())
                                                                  .arg(tela.height())));
    // As near the middle of its window as the screen lets it be.
    const int dx = w->frameGeometry().center().x() - origem_.frameGeometry().center().x();
    const bool presa = w->frameGeometry().left() == tela.left() || w->frameGeometry().right() == tela.right();
    QVERIFY2(qAbs(dx) <= 2 || presa, qPrintable(QString::number(dx)));
    QVERIFY(w->frameGeometry().topLeft() != tela.topLeft());
    QTRY_COMPARE(QApplication::activeWindow(), w.data());

    auto* previa = w->findChild<print::PagePreview*>(QStringLiteral("Preview"));
    const int n = previa->pageCount();
    QVERIFY(n >= 5);
    QCOMPARE(pagina(w), QStringLiteral("Página 1 de %1").arg(n));
    QVERIFY(!w->grab().isNull());
    w->close();
    QTRY_VERIFY(w.isNull());
  }

  // Every way through the pages lands where it says and tells it.
  void goesThroughItsPages() {
    QPointer<QWidget> w = abre();
    QVERIFY(w);
    auto* previa = w->findChild<print::PagePreview*>(QStringLiteral("Preview"));
    const int n = previa->pageCount();
    auto esta = [&](int p) {
      return pagina(w) == QStringLiteral("Página %1 de %2").arg(p).arg(n) && previa->currentPage() == p - 1 &&
             w->findChild<QSpinBox*>(QStringLiteral("IrPara"))->value() == p;
    };
    QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    QVERIFY2(esta(n), qPrintable(pagina(w)));
    clica(w, "CAnterior");
    QVERIFY2(esta(n - 1), qPrintable(pagina(w)));
    QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
    QVERIFY2(esta(1), qPrintable(pagina(w)));
    clica(w, "CProxima");
    clica(w, "CProxima");
    QVERIFY2(esta(3), qPrintable(pagina(w)));
    clica(w, "CUltima");
    QVERIFY2(esta(n), qPrintable(pagina(w)));
    clica(w, "CProxima");  // past the last: stays
    QVERIFY2(esta(n), qPrintable(pagina(w)));
    clica(w, "CPrimeira");
    QVERIFY2(esta(1), qPrintable(pagina(w)));
    clica(w, "CAnterior");
    QVERIFY2(esta(1), qPrintable(pagina(w)));

    // A page typed in the box, with Enter.
    auto* irPara = w->findChild<QSpinBox*>(QStringLiteral("IrPara"));
    irPara->setFocus();
    irPara->selectAll();
    QTest::keyClicks(irPara, QStringLiteral("5"));
    QTest::keyClick(irPara, Qt::Key_Return);
    QVERIFY2(esta(5), qPrintable(pagina(w)));
    QVERIFY(w->isVisible());  // Enter went to the box, not to a button

    // Scrolling by hand tells the page too.
    previa->setFocus();
    QTest::keyClick(previa, Qt::Key_PageDown);
    QTest::keyClick(previa, Qt::Key_PageDown);
    QTRY_VERIFY(previa->currentPage() > 4);
    QCOMPARE(pagina(w), QStringLiteral("Página %1 de %2").arg(previa->currentPage() + 1).arg(n));
    w->close();
    QTRY_VERIFY(w.isNull());
  }

  // In "Ir para:", a page past the last (a number typed too large) goes to
  // the last page and one before the first to the first; Ctrl+End and
  // Ctrl+Home go to the last and the first page with the cursor in the box,
  // as they do elsewhere in the window.
  void theBoxOfThePageToGoTo_data() {
    QTest::addColumn<QString>("digitado");  // typed and ended with Enter, or a key
    QTest::addColumn<int>("destino");       // where it lands; 0: the last page
    QTest::newRow("99999") << "99999" << 0;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("Ctrl+End") << "Ctrl+End" << 0;
    QTest::newRow("Ctrl+Home") << "Ctrl+Home" << 1;
  }
  void theBoxOfThePageToGoTo() {
    QFETCH(QString, digitado);
    QFETCH(int, destino);
    QPointer<QWidget> w = abre();
    QVERIFY(w);
    auto* previa = w->findChild<print::PagePreview*>(QStringLiteral("Preview"));
    auto* irPara = w->findChild<QSpinBox*>(QStringLiteral("IrPara"));
    const int n = previa->pageCount();
    if (destino == 0) destino = n;
    clica(w, "CProxima");
    clica(w, "CProxima");
    QCOMPARE(previa->currentPage(), 2);

    irPara->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), irPara);
    irPara->selectAll();
    if (digitado == QLatin1String("Ctrl+End")) {
      QTest::keyClick(irPara, Qt::Key_End, Qt::ControlModifier);
    } else if (digitado == QLatin1String("Ctrl+Home")) {
      QTest::keyClick(irPara, Qt::Key_Home, Qt::ControlModifier);
    } else {
      QTest::keyClicks(irPara, digitado);
      QTest::keyClick(irPara, Qt::Key_Return);
    }
    QCOMPARE(pagina(w), QStringLiteral("Página %1 de %2").arg(destino).arg(n));
    QCOMPARE(previa->currentPage(), destino - 1);
    QCOMPARE(irPara->value(), destino);
    QCOMPARE(irPara->text(), QString::number(destino));
    QVERIFY(w->isVisible());
    w->close();
    QTRY_VERIFY(w.isNull());
  }

  // A number typed in "Ir para:" and not confirmed, then Ctrl+Home on the
  // first page (Ctrl+End on the last): the key goes nowhere, and the box
  // shows the page in sight again, so leaving it goes nowhere either.
  void aKeyToThePageInSightDropsTheNumberTyped_data() {
    QTest::addColumn<bool>("ultima");  // Ctrl+End on the last page; else Ctrl+Home on the first
    QTest::newRow("Ctrl+Home on the first page") << false;
    QTest::newRow("Ctrl+End on the last page") << true;
  }
  void aKeyToThePageInSightDropsTheNumberTyped() {
    QFETCH(bool, ultima);
    QPointer<QWidget> w = abre();
    QVERIFY(w);
    auto* previa = w->findChild<print::PagePreview*>(QStringLiteral("Preview"));
    auto* irPara = w->findChild<QSpinBox*>(QStringLiteral("IrPara"));
    const int n = previa->pageCount();
    const int aqui = ultima ? n : 1;
    if (ultima) clica(w, "CUltima");
    QCOMPARE(previa->currentPage(), aqui - 1);

    irPara->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), irPara);
    irPara->selectAll();
    QTest::keyClicks(irPara, QStringLiteral("3"));
    QCOMPARE(irPara->text(), QStringLiteral("3"));
    QTest::keyClick(irPara, ultima ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(irPara->text(), QString::number(aqui));
    QTest::keyClick(irPara, Qt::Key_Tab);  // the box is left
    QTRY_VERIFY(!irPara->hasFocus());
    QCOMPARE(previa->currentPage(), aqui - 1);
    QCOMPARE(pagina(w), QStringLiteral("Página %1 de %2").arg(aqui).arg(n));
    QCOMPARE(irPara->value(), aqui);
    QCOMPARE(irPara->text(), QString::number(aqui));
    w->close();
    QTRY_VERIFY(w.isNull());
  }

  // The zoom choices: the page's width filling the view, the paper at its
  // own size, the whole page again; the page in sight stays in sight.
  void zoomChoices() {
    QPointer<QWidget> w = abre();
    QVERIFY(w);
    auto* previa = w->findChild<print::PagePreview*>(QStringLiteral("Preview"));
    auto* zoom = w->findChild<QComboBox*>(QStringLiteral("CZoom"));
    const QSizeF papel = print::DefaultPageLayout().fullRect(QPageLayout::Point).size() * print::TwipsPerPoint;
    QCOMPARE(zoom->currentText(), QStringLiteral("Página inteira"));
    QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    const int ultima = previa->currentPage();

    zoom->setFocus();
    QTest::keyClick(zoom, Qt::Key_Down);
    QCOMPARE(zoom->currentText(), QStringLiteral("Largura da página"));
    QTRY_VERIFY2(qAbs(papel.width() * previa->zoom() - (previa->viewport()->width() - 32)) <= 2,
                 qPrintable(QString::number(papel.width() * previa->zoom())));
    QCOMPARE(previa->currentPage(), ultima);
    QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(previa->currentPage(), 0);

    QTest::keyClick(zoom, Qt::Key_Down);
    QCOMPARE(zoom->currentText(), QStringLiteral("100 %"));
    QCOMPARE(previa->zoom(), previa->logicalDpiX() / print::TwipsPerInch);
    QCOMPARE(previa->currentPage(), 0);

    QTest::keyClick(zoom, Qt::Key_Up);
    QTest::keyClick(zoom, Qt::Key_Up);
    QCOMPARE(zoom->currentText(), QStringLiteral("Página inteira"));
    const QSizeF folha = papel * previa->zoom();
    QVERIFY(folha.width() <= previa->viewport()->width() && folha.height() <= previa->viewport()->height());

    // Ampliar leaves the choices: the zoom is the user's own.
    clica(w, "CAmpliar");
    QVERIFY(previa->zoom() > folha.width() / papel.width());
    QCOMPARE(zoom->currentIndex(), -1);
    w->close();
    QTRY_VERIFY(w.isNull());
  }

  // The ways out; the window is gone after each, and nothing printed.
  void waysOut_data() {
    QTest::addColumn<QString>("saida");
    QTest::newRow("Fechar") << "Fechar";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("frame") << "frame";
  }
  void waysOut() {
    QFETCH(QString, saida);
    QPointer<QWidget> w = abre();
    QVERIFY(w);
    if (saida == QLatin1String("Fechar")) clica(w, "CFechar");
    if (saida == QLatin1String("Esc")) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.data(), Qt::Key_Escape);
    if (saida == QLatin1String("frame")) w->windowHandle()->close();  // as the window manager's close asks it
    QTRY_VERIFY(w.isNull());
    QVERIFY(origem_.isVisible());
  }
};

QTEST_MAIN(TstPrevia)
#include "tst_previa.moc"
