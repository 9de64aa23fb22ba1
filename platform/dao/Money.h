#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace dao {

// An exact amount of money: a 64-bit count of ten-thousandths, as the
// currency columns hold it. No binary floating point in storage or sums.
//
// Arithmetic never wraps: a result beyond what a currency column holds
// (about ±922 trillion) throws dao::Error with err::Overflow, so a price
// times a quantity cannot turn into a small or negative amount.
class Money {
 public:
  static constexpr qint64 Scale = 10000;
  // The largest whole amount, in either sign, that a currency column takes
  // from outside money (a typed text, a number of another type); sums and
  // products of money go up to the last ten-thousandth of the 64 bits.
  static constexpr qint64 MaxWhole = 922337203685477;

  constexpr Money() = default;
  static constexpr Money fromUnits(qint64 units) { return Money(units); }
  static Money fromInt(qint64 whole);
  // Rounded to four decimals, a half going to the even neighbour.
  static Money fromDouble(double value);
  // Reads "12,50", "-1.5", " 7 " (comma or point as the decimal separator,
  // no thousands separator); more than four decimals round half to even.
  static std::optional<Money> parse(QStringView text);

  constexpr qint64 units() const { return units_; }
  double toDouble() const { return double(units_) / Scale; }
  // Plain decimal text with a comma and no trailing zero decimals: 12,5 and 12.
  QString toPlainText() const;
  // Always two decimals, further ones cut: 12,50.
  QString toText2() const;

  Money operator-() const;
  Money operator+(Money o) const;
  Money operator-(Money o) const;
  Money& operator+=(Money o) { return *this = *this + o; }
  Money& operator-=(Money o) { return *this = *this - o; }
  Money operator*(qint64 n) const;
  // Products and quotients round to four decimals, half to even.
  Money operator*(Money o) const;
  Money operator/(Money o) const;
  Money operator/(qint64 n) const;

  constexpr auto operator<=>(const Money&) const = default;

 private:
  constexpr explicit Money(qint64 units) : units_(units) {}
  qint64 units_ = 0;
};

// A sum of many amounts, kept wider than money so that it never overflows on
// the way: amounts that go past the limit and come back (the largest sale,
// one more, one less) give the same total in any order. Only the end is
// judged, when the sum is taken as money.
class MoneySum {
 public:
  MoneySum& operator+=(Money m) {
    units_ += m.units();
    return *this;
  }
  MoneySum operator-(const MoneySum& o) const {
    MoneySum d;
    d.units_ = units_ - o.units_;
    return d;
  }
  // The sum as money; throws dao::Error with err::Overflow when it does not fit.
  Money value() const;

 private:
  __int128 units_ = 0;  // 2^64 amounts of the largest money before it could wrap
};

}  // namespace dao
