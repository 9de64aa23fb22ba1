#pragma once
#include <QString>

#include "Value.h"

namespace dao {

// The column types of the engine's table definitions.
enum class FieldType { Unknown, AutoNumber, Byte, Short, Long, Currency, Double, Date, Text, Memo, YesNo };

struct ColumnInfo {
  QString name;
  FieldType type = FieldType::Unknown;
  int width = 0;  // characters, for Text
};

// Reads a type as SQLite keeps it declared ("TEXT(50)", "CURRENCY", ...).
ColumnInfo ColumnFromDeclared(const QString& name, const QString& declared, bool primaryKey);

// Turns a value into what the column holds, or throws dao::Error when the
// column cannot hold it (a text longer than its width, a text that is no
// number into a number, a number outside a BYTE ...). Null always passes.
Value CoerceForColumn(const ColumnInfo& column, const Value& value);

}  // namespace dao
