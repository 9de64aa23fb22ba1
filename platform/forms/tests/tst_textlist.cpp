// A list of text lines measured once per text lays its rows out exactly
// where the usual measure puts them, also after its font changes.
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
};

QTEST_MAIN(TstTextList)
#include "tst_textlist.moc"
