#include <QtTest>

#include "platform/dao/Error.h"
#include "platform/dao/Money.h"

using dao::Money;

class TstMoney : public QObject {
  Q_OBJECT
 private slots:
  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");
    QTest::newRow("comma") << "12,50" << true << 125000LL;
    QTest::newRow("point") << "12.5" << true << 125000LL;
    QTest::newRow("blanks") << "  7 " << true << 70000LL;
    QTest::newRow("negative") << "-0,0001" << true << -1LL;
    QTest::newRow("leading separator") << ",5" << true << 5000LL;
    QTest::newRow("five decimals, half to even down") << "0,00005" << true << 0LL;
    QTest::newRow("five decimals, half to even up") << "0,00015" << true << 2LL;
    QTest::newRow("two separators") << "1.234,56" << false << 0LL;
    QTest::newRow("letters") << "12a" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("largest") << "922337203685477,5807" << true << 9223372036854775807LL;
  }
  void parse() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, units);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), ok);
    if (ok) QCOMPARE(m->units(), units);
  }

  void arithmeticIsExact() {
    // ten cents added ten times is exactly one real, unlike binary floating point
    Money sum;
    for (int i = 0; i < 10; ++i) sum += *Money::parse(u"0,1");
    QCOMPARE(sum, Money::fromInt(1));
    QCOMPARE((*Money::parse(u"19,99") * 3).toText2(), QStringLiteral("59,97"));
    QCOMPARE((*Money::parse(u"0,00005") * Money::fromInt(1)).units(), 0);
    QCOMPARE((*Money::parse(u"10") / 3).toPlainText(), QStringLiteral("3,3333"));
    QCOMPARE((*Money::parse(u"1,5") * *Money::parse(u"1,5")).toPlainText(), QStringLiteral("2,25"));
  }

  void texts() {
    QCOMPARE(Money::fromUnits(125000).toPlainText(), QStringLiteral("12,5"));
    QCOMPARE(Money::fromInt(12).toPlainText(), QStringLiteral("12"));
    QCOMPARE(Money::fromUnits(-5).toPlainText(), QStringLiteral("-0,0005"));
    QCOMPARE(Money::fromUnits(129999).toText2(), QStringLiteral("12,99"));  // cut, not rounded
    QCOMPARE(Money::fromUnits(-125000).toText2(), QStringLiteral("-12,50"));
  }

  void divisionByZeroIsAnError() {
    try {
      (void)(Money::fromInt(1) / 0);
      QFAIL("no error");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::DivisionByZero);
    }
  }
};

QTEST_APPLESS_MAIN(TstMoney)
#include "tst_money.moc"
