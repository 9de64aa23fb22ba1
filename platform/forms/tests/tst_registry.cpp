/*
 * Checks the window registry. A name is unknown until RegisterWindow, which emits Registered once.
 * Lookups then ignore case, so OpenRegistered("FVENDAS") calls the opener given for "FVendas".
 */
#include <QSignalSpy>
#include <QtTest>

#include "platform/forms/Registry.h"

class TstRegistry : public QObject {
  Q_OBJECT
 private slots:
  void windowsAreOpenedByName() {
    QVERIFY(!forms::IsRegistered("FVendas"));
    QVERIFY(!forms::OpenRegistered("FVendas"));
    QSignalSpy spy(&forms::WindowRegistry::Instance(), &forms::WindowRegistry::Registered);
    int aberturas = 0;
    forms::RegisterWindow("FVendas", [&] { ++aberturas; });
    QCOMPARE(spy.count(), 1);
    QVERIFY(forms::IsRegistered("fvendas"));
    QVERIFY(forms::OpenRegistered("FVENDAS"));
    QCOMPARE(aberturas, 1);
  }
};

// No widgets are made here, so a GUI application is not needed.
QTEST_GUILESS_MAIN(TstRegistry)
#include "tst_registry.moc"
