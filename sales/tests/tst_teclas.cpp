#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "LojaVendas.h"

using namespace sales;
using namespace sales::test;

// The counter as the cashier drives it from the keyboard alone.
class TstTeclas : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { forms::DestroyAll(); }

  // Quantity, Enter (the focus goes to the add button), Enter again: the
  // item goes into the list.
  void quantityEnterEnterAddsTheItem() {
    LojaVendas loja;
    loja.produtos({{QStringLiteral("CAFÉ TORRADO 500G"), QStringLiteral("7891000000035"), M("7,90"), M("4,10"), M("10")}});
    FVendas& f = forms::Show<FVendas>();
    forms::test::TypeText(f.Text1, QStringLiteral("caf\r"));
    f.CAdd->trigger();
    QCOMPARE(f.Text2->text(), QStringLiteral("CAFÉ TORRADO 500G"));

    forms::test::TypeText(f.Text4, QStringLiteral("3\r"));
    QCOMPARE(f.focusWidget(), f.CAdicionar);
    QCOMPARE(f.ProximoItem, qint16(1));
    QTest::keyClick(f.focusWidget(), Qt::Key_Return);
    QCOMPARE(f.ProximoItem, qint16(2));
    QCOMPARE(f.ItemQtde[1], qint16(3));
    QCOMPARE(f.List1->item(0)->text(), QStringLiteral("Produto        : CAFÉ TORRADO 500G"));
    QCOMPARE(f.Label7->text(), QStringLiteral("23,70"));
  }
};

QTEST_MAIN(TstTeclas)
#include "tst_teclas.moc"
