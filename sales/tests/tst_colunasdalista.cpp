// The shopping list's columns keep what each line measured and how it was
// drawn from one paint to the next: a line given a new text, a list made
// narrower or wider, a new font, a line selected, all show as a list that
// was built that way from the start, and a value the list cuts shows whole
// in its tool tip.
#include <QHelpEvent>
#include <QListWidget>
#include <QToolTip>
#include <QtTest>

#include "sales/ColunasDaLista.h"

namespace {

const QStringList Legendas{QStringLiteral("Produto"), QStringLiteral("Valor Unit."), QStringLiteral("Quantidade"),
                           QStringLiteral("Valor Total")};

const QString Longo = QStringLiteral("Produto        : TOALHA DE BANHO GIGANTE BORDADA AZUL-MARINHO");

QStringList linhas() {
  return {Longo, QStringLiteral("Valor Unit.    : R$ 1.234,56"), QStringLiteral("Quantidade  : 1"),
          QStringLiteral("Valor Total   : R$ 1.234,56"), QString(28, QLatin1Char('-')), QStringLiteral("sem legenda")};
}

struct Lista {
  QListWidget w;
  explicit Lista(const QStringList& texto, int largura = 420, const QFont& fonte = QFont()) {
    w.setItemDelegate(new sales::ColunasDaLista(Legendas, &w));
    w.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
  void aChangeShowsAsAListBuiltThatWay_data() {
    QTest::addColumn<QString>("mudanca");
    for (const char* m : {"linha trocada", "mais estreita", "mais larga", "fonte", "selecionada", "linha removida"})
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
    int largura = 420;
    QFont fonte;
    if (mudanca == QLatin1String("linha trocada")) {
      depois[2] = QStringLiteral("Quantidade  : 25");
      lista.w.item(2)->setText(depois[2]);
    } else if (mudanca == QLatin1String("mais estreita") || mudanca == QLatin1String("mais larga")) {
      largura = mudanca == QLatin1String("mais larga") ? 640 : 200;
      lista.w.resize(largura, 200);
    } else if (mudanca == QLatin1String("fonte")) {
      fonte = maior;
      lista.w.setFont(fonte);
    } else if (mudanca == QLatin1String("linha removida")) {
      depois.removeAt(1);
      delete lista.w.takeItem(1);
    }
    Lista nova(depois, largura, fonte);
    nova.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nova.w));
    if (mudanca == QLatin1String("selecionada")) {
      lista.w.setCurrentRow(3);
      nova.w.setCurrentRow(3);
    }
    QCoreApplication::processEvents();
    const QImage agora = lista.imagem();
    QCOMPARE(agora, nova.imagem());
    QVERIFY(agora != antes);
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
    lista.w.resize(420, 200);
    lista.w.item(0)->setText(Longo);
    QCoreApplication::processEvents();
    lista.imagem();
    QCOMPARE(lista.dica(0), QString());
  }
};

QTEST_MAIN(TstColunasDaLista)
#include "tst_colunasdalista.moc"
