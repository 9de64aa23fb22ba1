#include "Value.h"

#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace dao {

// Prints 15 significant digits, and prints fixed with 15 decimals when that would use an exponent.
// Trailing zeros and a bare point are then dropped and the point becomes a comma: 1e-7 gives
// "0,0000001" and 2.5 gives "2,5".
QString DoubleText(double d) {
  QString s = QString::number(d, 'g', 15);
  if (s.contains(QLatin1Char('e'))) s = QString::number(d, 'f', 15);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}

// Reads the digits at fixed places of "yyyy-MM-dd HH:mm:ss". The time is read only when at least
// 19 bytes are present; otherwise it is midnight. Text this fails on, or that gives an invalid
// date or time, goes to Qt's ISO parser, and the result is Null when that fails too.
Value ParseStoredDate(const char* t, int n) {
  auto num = [&](int at, int len, bool* ok) {
    int v = 0;
    for (int i = at; i < at + len; ++i) {
      if (i >= n || t[i] < '0' || t[i] > '9') {
        *ok = false;
        return 0;
      }
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  // num checks each index against n itself, so it may run even after the length test has failed.
  bool ok = n >= 10 && t[4] == '-' && t[7] == '-';
  const QDate date(num(0, 4, &ok), num(5, 2, &ok), num(8, 2, &ok));
  QTime time(0, 0);
  if (ok && n >= 19) time = QTime(num(11, 2, &ok), num(14, 2, &ok), num(17, 2, &ok));
  if (!ok || !date.isValid() || !time.isValid()) {
    const QDateTime d = QDateTime::fromString(QString::fromUtf8(t, n), Qt::ISODate);  // other ISO forms
    return d.isValid() ? Value(d) : Value();
  }
  return Value(date, time);
}

// Takes day, month and year separated by /, backslash, . or -, and an optional H:mm or H:mm:ss
// after whitespace. A two-digit year below 30 goes to the 2000s and any other to the 1900s:
// "5-3-29" is 2029-03-05 and "5-3-30" is 1930-03-05. date and time are written only on success.
bool ParseDayFirst(QStringView text, QDate& date, QTime& time) {
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*(\d{1,2})[/\\.-](\d{1,2})[/\\.-](\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
  const auto m = re.match(text.toString());
  if (!m.hasMatch()) return false;
  int year = m.capturedView(3).toInt();
  if (m.capturedLength(3) == 2) year += year < 30 ? 2000 : 1900;  // two-digit years as Windows reads them
  const QDate d(year, m.capturedView(2).toInt(), m.capturedView(1).toInt());
  if (!d.isValid()) return false;
  QTime t(0, 0);
  if (m.capturedLength(4) > 0) {
    t = QTime(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedLength(6) > 0 ? m.capturedView(6).toInt() : 0);
    if (!t.isValid()) return false;
  }
  date = d;
  time = t;
  return true;
}

QDateTime ParseDayFirst(QStringView text) {
  QDate date;
  QTime time;
  if (!ParseDayFirst(text, date, time)) return {};
  return QDateTime(date, time);
}

// A temporary text gives up its QString through a move. Every other type goes to the const
// overload.
QString Value::toString() && {
  if (type() == Type::Text) return std::get<QString>(std::move(v_));
  return std::as_const(*this).toString();
}

QString Value::toString() const& {
  switch (type()) {
    case Type::Null: return {};
    case Type::Bool: return std::get<bool>(v_) ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case Type::Int: return QString::number(std::get<qint64>(v_));
    case Type::Double: return DoubleText(std::get<double>(v_));
    case Type::Money: return std::get<Money>(v_).toPlainText();
    case Type::Text: return std::get<QString>(v_);
    case Type::Date: {
      const QDateTime& d = std::get<QDateTime>(v_);
      // A date at exactly midnight shows only its day.
      if (d.time() == QTime(0, 0)) return d.date().toString(QStringLiteral("dd/MM/yyyy"));
      return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
  }
  return {};
}

// True reads as -1 and false as 0. Text is trimmed and its comma turned into a point, so " 3,5 "
// gives 3.5, while empty text fails. A failed conversion returns 0.
double Value::toDouble(bool* ok) const {
  bool good = true;
  double r = 0;
  switch (type()) {
    case Type::Null: good = false; break;
    case Type::Bool: r = std::get<bool>(v_) ? -1 : 0; break;
    case Type::Int: r = double(std::get<qint64>(v_)); break;
    case Type::Double: r = std::get<double>(v_); break;
    case Type::Money: r = std::get<Money>(v_).toDouble(); break;
    case Type::Text: {
      QString t = std::get<QString>(v_).trimmed();
      t.replace(QLatin1Char(','), QLatin1Char('.'));
      r = t.toDouble(&good);
      if (t.isEmpty()) good = false;
      break;
    }
    case Type::Date: good = false; break;
  }
  if (ok) *ok = good;
  return good ? r : 0;
}

qint64 Value::toInt(bool* ok) const {
  switch (type()) {
    case Type::Int:
      if (ok) *ok = true;
      return std::get<qint64>(v_);
    case Type::Money: {
      // the whole number nearest the amount, a half going to the even one
      if (ok) *ok = true;
      return (std::get<Money>(v_) / Money::Scale).units();
    }
    default: {
      bool good = false;
      const double d = toDouble(&good);
      if (ok) *ok = good && std::isfinite(d) && std::fabs(d) < 9.2e18;
      return good ? qint64(std::nearbyint(d)) : 0;
    }
  }
}

Money Value::toMoney(bool* ok) const {
  switch (type()) {
    case Type::Money:
      if (ok) *ok = true;
      return std::get<Money>(v_);
    case Type::Int:
      if (ok) *ok = true;
      return Money::fromInt(std::get<qint64>(v_));
    case Type::Text: {
      const auto m = Money::parse(std::get<QString>(v_));
      if (ok) *ok = m.has_value();
      return m.value_or(Money());
    }
    default: {
      bool good = false;
      const double d = toDouble(&good);
      if (ok) *ok = good;
      return good ? Money::fromDouble(d) : Money();
    }
  }
}

// "Verdadeiro", "True" or "Sim", in any case, is true. Other text is true only when it reads as a
// nonzero number, so "0" and "Falso" are false, and Null and Date are false as well.
bool Value::toBool() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Text: {
      const QString t = std::get<QString>(v_).trimmed();
      if (t.compare(QLatin1String("Verdadeiro"), Qt::CaseInsensitive) == 0 ||
          t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
          t.compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0)
        return true;
      return toDouble() != 0;
    }
    default: return toDouble() != 0;
  }
}

// A stored date is rebuilt from its date and time parts in local time, without the UTC tag. Text
// is read day first, and other types give an invalid result.
QDateTime Value::toDateTime(bool* ok) const {
  QDateTime r;
  if (type() == Type::Date) {
    const QDateTime& naive = std::get<QDateTime>(v_);
    r = QDateTime(naive.date(), naive.time());
  } else if (type() == Type::Text) {
    r = ParseDayFirst(std::get<QString>(v_));
  }
  if (ok) *ok = r.isValid();
  return r;
}

QDate Value::toDate(bool* ok) const {
  if (type() == Type::Date) {
    if (ok) *ok = true;
    return std::get<QDateTime>(v_).date();
  }
  QDate date;
  QTime time;
  // the day as written, even one whose midnight the local zone skips
  const bool good = type() == Type::Text && ParseDayFirst(std::get<QString>(v_), date, time);
  if (ok) *ok = good;
  return good ? date : QDate();
}

// Types other than Date take the time part of toDateTime, which is invalid when nothing converts.
QTime Value::toTime() const {
  if (type() == Type::Date) return std::get<QDateTime>(v_).time();
  return toDateTime().time();
}

}  // namespace dao
