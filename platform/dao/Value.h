#pragma once
#include <QDateTime>
#include <QString>
#include <variant>

#include "Money.h"

namespace dao {

// One field value as the engine gives it: Null, a yes/no, a whole number,
// a floating number, an amount of money, a text or a date/time.
class Value {
 public:
  enum class Type { Null, Bool, Int, Double, Money, Text, Date };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(qint64(i)) {}
  Value(unsigned i) : v_(qint64(i)) {}
  Value(long i) : v_(qint64(i)) {}
  Value(long long i) : v_(qint64(i)) {}
  Value(double d) : v_(d) {}
  Value(Money m) : v_(m) {}
  Value(const QString& s) : v_(s) {}
  Value(QString&& s) : v_(std::move(s)) {}
  Value(const char* s) : v_(QString::fromUtf8(s)) {}
  // Dates are wall-clock values, as the shop typed them: kept without a
  // time zone, so reading thousands of them costs no zone look-ups.
  Value(QDate d) : v_(d.isValid() ? QDateTime(d, QTime(0, 0), Qt::UTC) : QDateTime()) {}
  Value(QDate d, QTime t) : v_(d.isValid() ? QDateTime(d, t.isValid() ? t : QTime(0, 0), Qt::UTC) : QDateTime()) {}
  Value(const QDateTime& d) : Value(d.date(), d.time()) {}

  Type type() const { return Type(v_.index()); }
  bool isNull() const { return v_.index() == 0; }

  // Conversions as the windows use them. Text reads numbers with a comma or
  // a point, dates day first. `ok` (when given) tells whether it converted;
  // Null converts to empty, zero or false with ok = false.
  QString toString() const&;
  // A value read and dropped at once (rs["Produto"].toString()) hands its
  // text over instead of sharing it.
  QString toString() &&;
  qint64 toInt(bool* ok = nullptr) const;
  double toDouble(bool* ok = nullptr) const;
  Money toMoney(bool* ok = nullptr) const;
  bool toBool() const;
  // In local time, as QDateTime::currentDateTime() gives it.
  QDateTime toDateTime(bool* ok = nullptr) const;
  QDate toDate(bool* ok = nullptr) const;
  QTime toTime() const;

  bool operator==(const Value& o) const { return v_ == o.v_; }

  const auto& raw() const { return v_; }

 private:
  std::variant<std::monostate, bool, qint64, double, Money, QString, QDateTime> v_;
};

// Reads a date typed day first: "5/3/2004", "05/03/2004 14:30", "5-3-04".
// The first form gives the day and the clock time as they are written,
// without the computer's time zone: a day whose midnight the zone skips
// (daylight saving beginning at 00:00) is still that day. False when the
// text is no date. The second gives them in local time, invalid where the
// zone has no such time.
bool ParseDayFirst(QStringView text, QDate& date, QTime& time);
QDateTime ParseDayFirst(QStringView text);

// Reads a date as the files keep it ("2004-03-05 14:30:00", or the date
// alone); Null when the text is no date.
Value ParseStoredDate(const char* text, int length);

// Text of a floating number as the shop writes it: comma, no thousands
// separator, up to fifteen significant digits.
QString DoubleText(double d);

}  // namespace dao
