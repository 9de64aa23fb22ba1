// The shopping list's columns keep what each line measured and how it was
// drawn from one paint to the next: a line given a new text, a list made
// narrower or wider, a new font, a line selected, all show as a list that
// was built that way from the start, and a value the list cuts shows whole
// in its tool tip.
#include <QHelpEvent>
#include <QListWidget>
#include <QPixmapCache>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

#include "platform/forms/Fontes.h"
#include "sales/ColunasDaLista.h"

namespace {

const QStringList Legendas{QStringLiteral("Produto"), QStringLiteral("Valor Unit."), QStringLiteral("Quantidade"),
                           QStringLiteral("Valor Total")};

const QString Longo = QStringLiteral("Produto        : TOALHA DE BANHO GIGANTE BORDADA AZUL-MARINHO");

QStringList linhas() {
  return {Longo, QStringLiteral("Valor Unit.    : R$ 1.234,56"), QStringLiteral("Quantidade  : 1"),
          QStringLiteral("Valor Total   : R$ 1.234,56"), QString(28, QLatin1Char('-')),
          // accents that reach above the line's own height, into the line before
          QStringLiteral("Produto        : CAFÉ BONÉ ÁÇÚCAR ÍNDIO ÔNIBUS ÃÕ"), QStringLiteral("sem legenda")};
}

struct Lista {
  QListWidget w;
  explicit Lista(const QStringList& texto, int largura = 520, const QFont& fonte = QFont()) {
    w.setItemDelegate(new sales::ColunasDaLista(Legendas, &w));
    w.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.setFocusPolicy(Qt::NoFocus);  // the same looks whichever list the test shows last
    w.setFont(fonte);
    w.resize(largura, 200);
    w.addItems(texto);
  }
  QImage imagem() { return w.viewport()->grab().toImage(); }
  // The tool tip resting the mouse on `linha` shows, "" for none.
  QString dica(int linha) {
    const QPoint em = w.visualItemRect(w.item(linha)).center();
    QHelpEvent e(QEvent::ToolTip, em, w.viewport()->mapToGlobal(em));
    QCoreApplication::sendEvent(w.viewport(), &e);
    return e.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
  }
};

}  // namespace

class TstColunasDaLista : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { forms::UsaFontesDoPrograma(); }  // the windows' own face
  void aChangeShowsAsAListBuiltThatWay_data() {
    QTest::addColumn<QString>("mudanca");
    for (const char* m : {"linha trocada", "mais estreita", "mais larga", "fonte", "selecionada", "cor do texto", "linha removida"})
      QTest::newRow(m) << QString::fromLatin1(m);
  }
  void aChangeShowsAsAListBuiltThatWay() {
    QFETCH(QString, mudanca);
    QFont maior;
    maior.setPointSize(maior.pointSize() + 3);
    Lista lista(linhas());
    lista.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista.w));
    const QImage antes = lista.imagem();  // every line drawn, and kept

    QStringList depois = linhas();
    int largura = 520;
    QFont fonte;
    QPalette cores = lista.w.palette();
    cores.setColor(QPalette::Text, Qt::darkRed);
    if (mudanca == QLatin1String("linha trocada")) {
      depois[2] = QStringLiteral("Quantidade  : 25");
      lista.w.item(2)->setText(depois[2]);
    } else if (mudanca == QLatin1String("mais estreita") || mudanca == QLatin1String("mais larga")) {
      largura = mudanca == QLatin1String("mais larga") ? 700 : 200;
      lista.w.resize(largura, 200);
    } else if (mudanca == QLatin1String("fonte")) {
      fonte = maior;
      lista.w.setFont(fonte);
    } else if (mudanca == QLatin1String("linha removida")) {
      depois.removeAt(1);
      delete lista.w.takeItem(1);
    } else if (mudanca == QLatin1String("selecionada")) {
      lista.w.setCurrentRow(3);
    } else if (mudanca == QLatin1String("cor do texto")) {
      lista.w.setPalette(cores);
    }
    QCoreApplication::processEvents();
    const QImage agora = lista.imagem();
    QVERIFY(agora != antes);

    // the same list, built that way from the start
    Lista nova(depois, largura, fonte);
    if (mudanca == QLatin1String("selecionada")) nova.w.setCurrentRow(3);
    if (mudanca == QLatin1String("cor do texto")) nova.w.setPalette(cores);
    nova.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nova.w));
    QCOMPARE(agora, nova.imagem());
  }

  // Lines copied from the pictures kept of them look exactly as lines drawn
  // in place, in a grab and on the screen, selected or not, after a line
  // joins the list.
  void keptLinesLookAsDrawnInPlace() {
    Lista lista(linhas());
    lista.w.setCurrentRow(1);
    lista.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista.w));
    lista.w.addItem(QStringLiteral("Valor Total   : R$ 7,90"));
    QCoreApplication::processEvents();
    auto rgb = [](const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); };
    const QImage copiada = rgb(lista.w.grab().toImage());
    const int limite = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(0);  // nothing kept: every line drawn in place
    const QImage noLugar = rgb(lista.w.grab().toImage());
    QPixmapCache::setCacheLimit(limite);
    QCOMPARE(copiada, noLugar);
    // the window as repainted on the screen, once the line joined it
    QTRY_COMPARE_WITH_TIMEOUT(rgb(lista.w.screen()->grabWindow(lista.w.winId()).toImage()), noLugar, 60000);
  }

  // A value cut at the list's edge shows whole in the line's tool tip, and
  // a value the list shows whole has none, as the list's width changes.
  void aCutValueShowsInItsToolTip() {
    Lista lista(linhas());
    lista.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista.w));
    lista.imagem();
    QCOMPARE(lista.dica(0), QString());
    lista.w.resize(200, 200);
    QCoreApplication::processEvents();
    lista.imagem();
    QCOMPARE(lista.dica(0), Longo);
    QCOMPARE(lista.dica(2), QString());
    lista.w.item(0)->setText(QStringLiteral("Produto        : MEIA"));
    QCOMPARE(lista.dica(0), QString());
    lista.w.resize(520, 200);
    lista.w.item(0)->setText(Longo);
    QCoreApplication::processEvents();
    lista.imagem();
    QCOMPARE(lista.dica(0), QString());
  }
};

QTEST_MAIN(TstColunasDaLista)
#include "tst_colunasdalista.moc"
