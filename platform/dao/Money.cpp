/*
 * Implements the arithmetic and text conversions of Money and MoneySum on 64-bit counts of
 * ten-thousandths. Every operation computes in 128 bits, so no sum or product wraps on the way,
 * and checked() throws err::Overflow when the result leaves qint64. Products and quotients round
 * half to even through divRoundEven. parse() reads digits around a single comma or point, and the
 * two text forms both print a comma.
 */
#include "Money.h"

#include <cmath>
#include <limits>

#include "Error.h"

namespace dao {

namespace {

[[noreturn]] void overflow() {
  throw Error(err::Overflow, QStringLiteral("Estouro de capacidade: o valor passa do que um campo de moeda comporta."));
}

// Narrows a 128-bit intermediate to qint64 and throws rather than truncating.
qint64 checked(__int128 units) {
  if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min()) overflow();
  return qint64(units);
}

// a / b rounded half to even, for b > 0.
__int128 divRoundEven(__int128 a, __int128 b) {
  // Makes the divisor positive so the floor correction below holds. Example: -25000/10000
  // truncates to q=-2, r=-5000, is corrected to q=-3, r=5000, and the tie with odd q gives -2.
  if (b < 0) { a = -a; b = -b; }
  __int128 q = a / b;
  __int128 r = a % b;
  if (r < 0) { r += b; q -= 1; }  // floor division
  const __int128 twice = 2 * r;
  if (twice > b || (twice == b && (q & 1))) q += 1;
  return q;
}
}  // namespace

Money Money::fromInt(qint64 whole) { return Money(checked(__int128(whole) * Scale)); }

Money Money::fromDouble(double value) {
  // std::nearbyint rounds in the current rounding mode, not half away from zero as std::round
  // does.
  const double scaled = std::nearbyint(value * Scale);  // default rounding mode: half to even
  // 2^63 is the first double past the range; NaN fails both tests.
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) overflow();
  return Money(qint64(scaled));
}

// Only the finished sum is checked, so amounts that pass the limit and come back still give a
// valid total.
Money MoneySum::value() const { return Money::fromUnits(checked(units_)); }

Money Money::operator-() const { return Money(checked(-__int128(units_))); }
Money Money::operator+(Money o) const { return Money(checked(__int128(units_) + o.units_)); }
Money Money::operator-(Money o) const { return Money(checked(__int128(units_) - o.units_)); }
Money Money::operator*(qint64 n) const { return Money(checked(__int128(units_) * n)); }

std::optional<Money> Money::parse(QStringView text) {
  QStringView t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool negative = false;
  if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
    negative = t.front() == QLatin1Char('-');
    t = t.mid(1).trimmed();
  }
  __int128 whole = 0;
  __int128 frac = 0;  // in units of 10^-digits
  int fracDigits = 0;
  bool seenSep = false, seenDigit = false;
  for (QChar c : t) {
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
      if (seenSep) return std::nullopt;
      seenSep = true;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    seenDigit = true;
    const int d = c.unicode() - '0';
    if (!seenSep) {
      whole = whole * 10 + d;
      // Stops long inputs early, well before whole*10 nears the 128-bit limit; the real range
      // check comes at the end.
      if (whole > (__int128(1) << 62)) return std::nullopt;
    } else if (fracDigits < 18) {
      frac = frac * 10 + d;
      ++fracDigits;
    }
  }
  if (!seenDigit) return std::nullopt;
  __int128 pow = 1;
  for (int i = 0; i < fracDigits; ++i) pow *= 10;
  // Example: "12,345675" gives frac 345675 and pow 10^6, so 3456750000/10^6 rounds to 3457 and
  // units is 123457.
  const __int128 units = whole * Scale + divRoundEven(frac * Scale, pow);
  if (units > (__int128(1) << 63) - 1) return std::nullopt;
  return Money(negative ? -qint64(units) : qint64(units));
}

QString Money::toPlainText() const {
  const bool negative = units_ < 0;
  // Takes the magnitude without negating units_ directly, so the minimum value maps to 2^63.
  const quint64 a = negative ? quint64(-(units_ + 1)) + 1 : quint64(units_);
  QString s = QString::number(a / Scale);
  quint64 f = a % Scale;
  if (f != 0) {
    // Pads to four digits so 500 reads "0500" and trims to "05"; 125000 gives "12,5".
    QString decimals = QStringLiteral("%1").arg(f, 4, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    s += QLatin1Char(',') + decimals;
  }
  return negative ? QLatin1Char('-') + s : s;
}

QString Money::toText2() const {
  const bool negative = units_ < 0;
  const quint64 a = negative ? quint64(-(units_ + 1)) + 1 : quint64(units_);
  // Truncates the last two decimals: 125099 units print as 12,50.
  const QString s = QStringLiteral("%1,%2").arg(a / Scale).arg((a % Scale) / 100, 2, 10, QLatin1Char('0'));
  return negative ? QLatin1Char('-') + s : s;
}

// The product of two unit counts carries Scale twice, so one Scale is divided out:
// 25000*30000/10000 = 75000, that is 2,5*3 = 7,5.
Money Money::operator*(Money o) const { return Money(checked(divRoundEven(__int128(units_) * o.units_, Scale))); }

static void checkDivisor(qint64 d) {
  if (d == 0) throw Error(err::DivisionByZero, QStringLiteral("Divisão por zero."));
}

Money Money::operator/(Money o) const {
  checkDivisor(o.units_);
  return Money(checked(divRoundEven(__int128(units_) * Scale, o.units_)));
}

Money Money::operator/(qint64 n) const {
  checkDivisor(n);
  return Money(checked(divRoundEven(units_, n)));
}

}  // namespace dao
