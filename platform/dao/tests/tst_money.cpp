/*
 * Checks dao::Money, an amount held as a whole number of ten-thousandths. It covers parsing text
 * with either decimal separator, exact arithmetic, the plain and two-decimal texts, and division
 * by zero. It also checks that any result too large or too small for the amount throws dao::Error
 * with the Overflow number instead of wrapping around.
 */
#include <limits>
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
    // One unit is a ten-thousandth, so "12,50" is 12 × 10000 + 5000 = 125000 units.
    QTest::newRow("comma") << "12,50" << true << 125000LL;
    QTest::newRow("point") << "12.5" << true << 125000LL;
    QTest::newRow("blanks") << "  7 " << true << 70000LL;
    QTest::newRow("negative") << "-0,0001" << true << -1LL;
    QTest::newRow("leading separator") << ",5" << true << 5000LL;
    // A fifth decimal is rounded half to even: 0,00005 is half a unit between 0 and 1, so it goes
    // to the even 0.
    QTest::newRow("five decimals, half to even down") << "0,00005" << true << 0LL;
    // 0,00015 is one and a half units, between 1 and 2, so it goes to the even 2.
    QTest::newRow("five decimals, half to even up") << "0,00015" << true << 2LL;
    // Mixing both separators is rejected, not read as thousands grouping.
    QTest::newRow("two separators") << "1.234,56" << false << 0LL;
    QTest::newRow("letters") << "12a" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
    // The largest qint64, split four digits from the right, must come back exactly.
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
    // The quotient keeps four decimals: 10 / 3 gives 33333 units, shown as 3,3333.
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

  // Nothing wraps around: a result a currency column cannot hold is an
  // overflow error, the largest amounts themselves still work.
  void overflowIsAnError_data() {
    // caso picks the operation each row expects to overflow.
    QTest::addColumn<int>("caso");
    QTest::newRow("price times two") << 0;
    QTest::newRow("sum past the top") << 1;
    QTest::newRow("difference past the bottom") << 2;
    QTest::newRow("whole number too big") << 3;
    QTest::newRow("product of amounts") << 4;
    QTest::newRow("double too big") << 5;
    QTest::newRow("negated bottom") << 6;
    QTest::newRow("quotient too big") << 7;
  }
  void overflowIsAnError() {
    QFETCH(int, caso);
    // 922337203685477 × 10000 still fits under the qint64 maximum, but twice that does not.
    const Money alto = *Money::parse(u"922337203685477");
    const Money topo = Money::fromUnits(std::numeric_limits<qint64>::max());
    const Money fundo = Money::fromUnits(std::numeric_limits<qint64>::min());
    QCOMPARE((alto * 1).toPlainText(), QStringLiteral("922337203685477"));
    try {
      switch (caso) {
        case 0: (void)(alto * 2); break;
        case 1: (void)(topo + Money::fromUnits(1)); break;
        case 2: (void)(fundo - Money::fromUnits(1)); break;
        // 922337203685478 × 10000 is past the qint64 maximum.
        case 3: (void)Money::fromInt(922337203685478); break;
        case 4: (void)(alto * Money::fromInt(3)); break;
        case 5: (void)Money::fromDouble(1e16); break;
        // The qint64 minimum has no positive counterpart to negate into.
        case 6: (void)(-fundo); break;
        // Dividing by one unit multiplies by 10000, which is past the top for alto.
        case 7: (void)(alto / Money::fromUnits(1)); break;
      }
      // Reached only if the selected operation returned without throwing.
      QFAIL("no error");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::Overflow);
    }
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
