#include "Money.h"

#include <cmath>

#include "Error.h"

namespace dao {

namespace {
// a / b rounded half to even, for b > 0.
qint64 divRoundEven(__int128 a, __int128 b) {
  if (b < 0) { a = -a; b = -b; }
  __int128 q = a / b;
  __int128 r = a % b;
  if (r < 0) { r += b; q -= 1; }  // floor division
  const __int128 twice = 2 * r;
  if (twice > b || (twice == b && (q & 1))) q += 1;
  return qint64(q);
}
}  // namespace

Money Money::fromDouble(double value) {
  const double scaled = value * Scale;
  return Money(qint64(std::nearbyint(scaled)));  // default rounding mode: half to even
}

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
      if (whole > (__int128(1) << 62)) return std::nullopt;
    } else if (fracDigits < 18) {
      frac = frac * 10 + d;
      ++fracDigits;
    }
  }
  if (!seenDigit) return std::nullopt;
  __int128 pow = 1;
  for (int i = 0; i < fracDigits; ++i) pow *= 10;
  const __int128 units = whole * Scale + divRoundEven(frac * Scale, pow);
  if (units > (__int128(1) << 63) - 1) return std::nullopt;
  return Money(negative ? -qint64(units) : qint64(units));
}

QString Money::toPlainText() const {
  const bool negative = units_ < 0;
  const quint64 a = negative ? quint64(-(units_ + 1)) + 1 : quint64(units_);
  QString s = QString::number(a / Scale);
  quint64 f = a % Scale;
  if (f != 0) {
    QString decimals = QStringLiteral("%1").arg(f, 4, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    s += QLatin1Char(',') + decimals;
  }
  return negative ? QLatin1Char('-') + s : s;
}

QString Money::toText2() const {
  const bool negative = units_ < 0;
  const quint64 a = negative ? quint64(-(units_ + 1)) + 1 : quint64(units_);
  const QString s = QStringLiteral("%1,%2").arg(a / Scale).arg((a % Scale) / 100, 2, 10, QLatin1Char('0'));
  return negative ? QLatin1Char('-') + s : s;
}

Money Money::operator*(Money o) const { return Money(divRoundEven(__int128(units_) * o.units_, Scale)); }

static void checkDivisor(qint64 d) {
  if (d == 0) throw Error(err::DivisionByZero, QStringLiteral("Divisão por zero."));
}

Money Money::operator/(Money o) const {
  checkDivisor(o.units_);
  return Money(divRoundEven(__int128(units_) * Scale, o.units_)); }

Money Money::operator/(qint64 n) const {
  checkDivisor(n);
  return Money(divRoundEven(units_, n));
}

}  // namespace dao
