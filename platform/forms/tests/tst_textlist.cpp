// A list of text lines measured once per text lays its rows out exactly
// where the usual measure puts them, also after its font changes. Scroll
// bars and group boxes painted in bands look exactly as painted whole.
#include <QGroupBox>
#include <QScreen>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

#include "platform/forms/TextList.h"

class TstTextList : public QObject {
  Q_OBJECT
 private slots:
  void rowsLieWhereTheUsualMeasurePutsThem() {
    const QStringList linhas{QStringLiteral("Produto        : CAFÉ TORRADO 500G"), QStringLiteral("Quantidade  : 1"),
                             QStringLiteral("----------------------------"), QStringLiteral("Produto        : AÇÚCAR"),
                             QStringLiteral("Quantidade  : 1"), QStringLiteral("----------------------------"),
                             QString(), QStringLiteral("Valor Total   : R$ 1.234.567,89 com um texto bem mais largo")};
    QListWidget comum, medida;
    forms::SetTextLines(&medida);
    for (QListWidget* l : {&comum, &medida}) {
      l->resize(160, 120);
      l->addItems(linhas);
      l->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&medida));
    auto confere = [&] {
      for (QListWidget* l : {&comum, &medida}) l->scrollToBottom();
      for (int i = 0; i < linhas.size(); ++i)
        QCOMPARE(medida.visualItemRect(medida.item(i)), comum.visualItemRect(comum.item(i)));
      QCOMPARE(medida.horizontalScrollBar()->maximum(), comum.horizontalScrollBar()->maximum());
    };
    confere();
    QFont maior = comum.font();
    maior.setPointSize(maior.pointSize() * 2);
    for (QListWidget* l : {&comum, &medida}) l->setFont(maior);
    confere();
  }

  // Each case side by side, painted whole and painted in bands, pixel for
  // pixel: tall and short bars, the slider at either end, in the middle and
  // held by the mouse, boxes with and without a caption.
  void bandsLookLikeTheWhole_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("value");  // of 0 to 100; -1 holds the slider down
    QTest::addColumn<QString>("caption");
    QTest::newRow("tall bar at the top") << "bar" << QSize(16, 300) << 0 << QString();
    QTest::newRow("tall bar in the middle") << "bar" << QSize(16, 301) << 47 << QString();
    QTest::newRow("tall bar at the end") << "bar" << QSize(16, 257) << 100 << QString();
    QTest::newRow("tall bar, slider held") << "bar" << QSize(16, 300) << -1 << QString();
    QTest::newRow("bar shorter than a band") << "bar" << QSize(16, 60) << 30 << QString();
    QTest::newRow("wide bar") << "hbar" << QSize(300, 16) << 30 << QString();
    QTest::newRow("box with a caption") << "box" << QSize(200, 330) << 0 << QStringLiteral(" Itens ");
    QTest::newRow("box without a caption") << "box" << QSize(200, 129) << 0 << QString();
  }
  void bandsLookLikeTheWhole() {
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(int, value);
    QFETCH(QString, caption);
    auto make = [&](bool banded) -> QWidget* {
      QWidget* w = nullptr;
      if (kind == QLatin1String("box")) {
        auto* box = new QGroupBox(caption);
        new QListWidget(box);  // a box with something inside
        w = box;
      } else {
        auto* bar = new QScrollBar(kind == QLatin1String("bar") ? Qt::Vertical : Qt::Horizontal);
        bar->setRange(0, 100);
        bar->setPageStep(20);
        bar->setValue(value < 0 ? 50 : value);
        w = bar;
      }
      if (banded) forms::PaintInBands(w);
      w->resize(size);
      w->show();
      return w;
    };
    std::unique_ptr<QWidget> whole(make(false)), banded(make(true));
    QVERIFY(QTest::qWaitForWindowExposed(banded.get()));
    if (value < 0) {
      for (QWidget* w : {whole.get(), banded.get()}) {
        auto* bar = static_cast<QScrollBar*>(w);
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = opt.sliderValue = bar->value();
        opt.pageStep = bar->pageStep();
        const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, slider.center());
        QVERIFY(bar->isSliderDown());
      }
    }
    const QImage a = whole->grab().toImage(), b = banded->grab().toImage();
    QCOMPARE(b.size(), a.size());
    QVERIFY(b == a);
  }

  // A box repainted in part, as the boxes inside it change, on the screen:
  // the parts across its frame and across its middle (painted over with the
  // window's background first), the box away from its window's corner.
  void aBoxRepaintedInPartLooksLikeTheWhole_data() {
    QTest::addColumn<QRect>("part");
    QTest::newRow("across the left side") << QRect(0, 150, 40, 12);
    QTest::newRow("across the bottom") << QRect(50, 300, 60, 30);
    QTest::newRow("in the middle") << QRect(60, 100, 50, 50);
    QTest::newRow("across two bands") << QRect(180, 120, 20, 20);
  }
  void aBoxRepaintedInPartLooksLikeTheWhole() {
    QFETCH(QRect, part);
    auto make = [](bool banded) {
      auto* window = new QWidget;
      auto* box = new QGroupBox(QStringLiteral(" Itens "), window);
      box->setGeometry(30, 70, 200, 330);
      if (banded) forms::PaintInBands(box);
      window->resize(260, 420);
      window->show();
      return window;
    };
    std::unique_ptr<QWidget> whole(make(false)), banded(make(true));
    QVERIFY(QTest::qWaitForWindowExposed(whole.get()));
    QVERIFY(QTest::qWaitForWindowExposed(banded.get()));
    auto screen = [](QWidget* w) {
      QCoreApplication::processEvents();
      return w->screen()->grabWindow(w->winId()).toImage();
    };
    QVERIFY(screen(banded.get()) == screen(whole.get()));
    for (QWidget* w : {whole.get(), banded.get()}) w->findChild<QGroupBox*>()->update(part);
    const QImage c = screen(whole.get()), d = screen(banded.get());
    QVERIFY(d == c);
  }
};

QTEST_MAIN(TstTextList)
#include "tst_textlist.moc"
