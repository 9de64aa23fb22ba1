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
  Value(const char* s) : v_(QString::fromUtf8(s)) {}
  Value(QDate d) : v_(d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime()) {}
  Value(const QDateTime& d) : v_(d) {}

  Type type() const { return Type(v_.index()); }
  bool isNull() const { return v_.index() == 0; }

  // Conversions as the windows use them. Text reads numbers with a comma or
  // a point, dates day first. `ok` (when given) tells whether it converted;
  // Null converts to empty, zero or false with ok = false.
  QString toString() const;
  qint64 toInt(bool* ok = nullptr) const;
  double toDouble(bool* ok = nullptr) const;
  Money toMoney(bool* ok = nullptr) const;
  bool toBool() const;
  QDateTime toDateTime(bool* ok = nullptr) const;
  QDate toDate(bool* ok = nullptr) const { return toDateTime(ok).date(); }

  bool operator==(const Value& o) const { return v_ == o.v_; }

  const auto& raw() const { return v_; }

 private:
  std::variant<std::monostate, bool, qint64, double, Money, QString, QDateTime> v_;
};

// Reads a date typed day first: "5/3/2004", "05/03/2004 14:30", "5-3-04".
QDateTime ParseDayFirst(QStringView text);

// Text of a floating number as the shop writes it: comma, no thousands
// separator, up to fifteen significant digits.
QString DoubleText(double d);

}  // namespace dao
