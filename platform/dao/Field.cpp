/*
 * Links declared column types and values in two directions. ColumnFromDeclared reads a type as
 * SQLite reports it (the forms TranslateColumnType writes) back into a ColumnInfo with a field
 * type and a width. CoerceForColumn converts each value to be stored into that column's type and
 * passes nulls through. A value of the wrong kind throws a conversion error, and one out of range
 * throws an overflow or field-too-small error; wholeNumber does the range work for the three
 * integer types.
 */
#include "Field.h"

#include <cmath>

#include "Error.h"

namespace dao {

// The size in parentheses becomes the width, so TEXT(50) gives a Text column of width 50, and a
// text column without a size gets 255. An INTEGER primary key is the counter; otherwise INTEGER
// and LONG both read as Long. A type that no branch names leaves type as ColumnInfo starts it.
ColumnInfo ColumnFromDeclared(const QString& name, const QString& declared, bool primaryKey) {
  ColumnInfo c;
  c.name = name;
  QString t = declared.trimmed().toUpper();
  if (const auto open = t.indexOf(QLatin1Char('(')); open >= 0) {
    c.width = t.mid(open + 1).chopped(1).trimmed().toInt();
    t = t.left(open).trimmed();
  }
  if (primaryKey && (t == QLatin1String("INTEGER"))) c.type = FieldType::AutoNumber;
  else if (t == QLatin1String("TEXT")) { c.type = FieldType::Text; if (c.width <= 0) c.width = 255; }
  else if (t == QLatin1String("MEMO")) c.type = FieldType::Memo;
  else if (t == QLatin1String("CURRENCY")) c.type = FieldType::Currency;
  else if (t == QLatin1String("DATE")) c.type = FieldType::Date;
  else if (t == QLatin1String("BYTE")) c.type = FieldType::Byte;
  else if (t == QLatin1String("SHORT")) c.type = FieldType::Short;
  else if (t == QLatin1String("INTEGER") || t == QLatin1String("LONG")) c.type = FieldType::Long;
  else if (t == QLatin1String("YESNO")) c.type = FieldType::YesNo;
  else if (t == QLatin1String("DOUBLE")) c.type = FieldType::Double;
  return c;
}

namespace {

[[noreturn]] void conversionError(const ColumnInfo& c, const Value& v) {
  throw Error(err::ConversionError,
              QStringLiteral("Erro de conversão de tipo de dados: o campo '%1' não aceita o valor '%2'.")
                  .arg(c.name, v.toString()));
}

[[noreturn]] void overflow(const ColumnInfo& c, const Value& v) {
  throw Error(err::Overflow,
              QStringLiteral("Estouro de capacidade: o valor '%1' não cabe no campo '%2'.").arg(v.toString(), c.name));
}

// Bool gives -1 for true and 0 for false. Doubles and texts are parsed, checked against the range
// widened by half a unit, then rounded to the nearest whole number. For a Byte, 255.4 gives 255
// and 255.6 overflows. 255.5 passes the first check but rounds to 256 under the default
// ties-to-even rounding, and the final check rejects it. The first check also keeps the conversion
// to qint64 within range.
Value wholeNumber(const ColumnInfo& c, const Value& v, qint64 lo, qint64 hi) {
  qint64 n = 0;
  switch (v.type()) {
    case Value::Type::Bool: n = v.toBool() ? -1 : 0; break;
    case Value::Type::Int: n = v.toInt(); break;
    case Value::Type::Money: n = v.toInt(); break;
    case Value::Type::Double:
    case Value::Type::Text: {
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok || !std::isfinite(d)) conversionError(c, v);
      if (d < double(lo) - 0.5 || d > double(hi) + 0.5) overflow(c, v);
      n = qint64(std::nearbyint(d));
      break;
    }
    default: conversionError(c, v);
  }
  if (n < lo || n > hi) overflow(c, v);
  return Value(n);
}

}  // namespace

Value CoerceForColumn(const ColumnInfo& c, const Value& v) {
  if (v.isNull()) return v;
  switch (c.type) {
    // A column whose type is not recognized takes any value as it is.
    case FieldType::Unknown: return v;
    // A counter column accepts only null; any other value raises error 3164.
    case FieldType::AutoNumber:
      throw Error(3164, QStringLiteral("O campo '%1' não pode ser atualizado: é numerado pelo banco de dados.")
                            .arg(c.name));
    case FieldType::Text:
    case FieldType::Memo: {
      const QString s = v.toString();
      // The limit counts QString characters (UTF-16 units) against the width; a Memo has no limit.
      if (c.type == FieldType::Text && s.size() > c.width)
        throw Error(err::FieldTooSmall,
                    QStringLiteral("O campo '%1' é pequeno demais para o texto informado (máximo de %2 caracteres).")
                        .arg(c.name)
                        .arg(c.width));
      return Value(s);
    }
    case FieldType::Byte: return wholeNumber(c, v, 0, 255);
    case FieldType::Short: return wholeNumber(c, v, -32768, 32767);
    case FieldType::Long: return wholeNumber(c, v, -2147483648LL, 2147483647LL);
    case FieldType::Currency: {
      if (v.type() == Value::Type::Date) conversionError(c, v);
      if (v.type() == Value::Type::Bool) return Value(Money::fromInt(v.toBool() ? -1 : 0));
      // An infinite or NaN double, or one beyond MaxWhole whole units, overflows before any
      // conversion to Money is tried.
      if (v.type() == Value::Type::Double) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > double(Money::MaxWhole)) overflow(c, v);
      }
      bool ok = false;
      const Money m = v.toMoney(&ok);
      if (!ok) conversionError(c, v);
      // An amount from outside (typed, read from a text) is held to the bound
      // a number is held to: at the very end of the 64 bits an amount
      // overflows as soon as it is rounded for showing or added to.
      if (v.type() != Value::Type::Money && (m > Money::fromInt(Money::MaxWhole) || m < Money::fromInt(-Money::MaxWhole)))
        overflow(c, v);
      return Value(m);
    }
    case FieldType::Double: {
      if (v.type() == Value::Type::Date) conversionError(c, v);
      if (v.type() == Value::Type::Bool) return Value(v.toBool() ? -1.0 : 0.0);
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok) conversionError(c, v);
      return Value(d);
    }
    case FieldType::Date: {
      if (v.type() == Value::Type::Date) return v;  // already a wall-clock date and time
      if (v.type() != Value::Type::Text) conversionError(c, v);
      // The day and time as written, never through the local time zone: a
      // day whose midnight the zone skips is still a day.
      QDate date;
      QTime time;
      // Text is tried first with ParseDayFirst, then, once trimmed, in the stored form that
      // ParseStoredDate reads. If neither matches, it is a conversion error.
      if (ParseDayFirst(v.toString(), date, time)) return Value(date, time);
      const QByteArray iso = v.toString().trimmed().toUtf8();
      Value stored = ParseStoredDate(iso.constData(), int(iso.size()));
      if (stored.isNull()) conversionError(c, v);
      return stored;
    }
    case FieldType::YesNo: {
      if (v.type() == Value::Type::Date) conversionError(c, v);
      // Text accepts the Portuguese and English words for yes and no, in any case, or else a
      // number: "2" is true and "0" false. Anything else is a conversion error.
      if (v.type() == Value::Type::Text) {
        const QString t = v.toString().trimmed();
        for (const char* yes : {"Verdadeiro", "True", "Sim"})
          if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return Value(true);
        // The literals are UTF-8 bytes, and QLatin1String would read the two bytes of ã in "Não"
        // as two characters, so these words go through fromUtf8.
        for (const char* no : {"Falso", "False", "Não"})
          if (t.compare(QString::fromUtf8(no), Qt::CaseInsensitive) == 0) return Value(false);
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) conversionError(c, v);
        return Value(d != 0);
      }
      // Numbers and the other kinds of value convert through Value::toBool.
      return Value(v.toBool());
    }
  }
  // A field type that no case names keeps the value unchanged.
  return v;
}

}  // namespace dao
