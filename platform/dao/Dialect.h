#pragma once
#include <QString>

namespace dao {

// Translation of the engine's SQL dialect, as the windows write it, into
// SQLite's: `DELETE * FROM`, `#m/d/yyyy#` dates, True/False, `&`, double-
// quoted texts, and the table definitions (AUTOINCREMENT, TEXT(n), CURRENCY,
// DATE, BYTE, INTEGER, LONG, YESNO ...). LIKE and DateValue() keep their
// form: the connection registers the engine's meaning for them.
struct Statement {
  enum class Kind { Select, Delete, CreateTable, AlterTable, Other };
  Kind kind = Kind::Other;
  QString sql;  // SQLite text, with the caller's ? parameters in place

  // Set for "SELECT * FROM <table> [WHERE ...] [ORDER BY ...]", the only
  // form of recordset that can be updated.
  bool simpleSelect = false;
  QString table;
  QString where;    // translated condition, empty when none
  QString orderBy;  // translated ordering, empty when none

  // Set for "SELECT <column>, ... FROM <table> [WHERE ...] [ORDER BY ...]":
  // plain columns of one table. Such a list can be read around a lost page
  // of the table as its "SELECT *" list is.
  QString columnsTable;
  QString columns;       // the columns as the SQL names them
  QString columnsWhere;  // translated condition, empty when none
  QString columnsOrder;  // translated ordering, empty when none

  // A SELECT again with every table it names read without its indexes
  // ("NOT INDEXED"): how a read that met a damaged index goes on through
  // the tables' own rows. Empty when it names no table.
  QString unindexed;
};

// Throws dao::Error (syntax error) for text it cannot read.
Statement Translate(const QString& sql);

// A condition alone, as FindFirst takes it ("CodBarras = ?").
QString TranslateCondition(const QString& condition);

// A column type of a table definition, as SQLite keeps it declared:
// "TEXT(50) COLLATE PTBR", "CURRENCY", "INTEGER PRIMARY KEY AUTOINCREMENT".
QString TranslateColumnType(const QString& jetType);

}  // namespace dao
