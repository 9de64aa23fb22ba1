/*
 * Turns statements written in the engine's SQL dialect into SQLite text in three passes. tokenize
 * splits the text into Tok values, resolving quotes, bracketed names and #dates# on the way.
 * Translate picks a handler by the first words, and render writes the tokens back with SQLite's
 * quoting, 1/0 for True/False and || for &. SELECTs are also checked for the simple shapes that a
 * recordset can update or read column by column, and get a copy with NOT INDEXED after each table;
 * table definitions are rebuilt column by column through TranslateColumnType. Any text that cannot
 * be read throws a syntax error carrying the whole statement.
 */
#include "Dialect.h"

#include <algorithm>

#include <QDateTime>
#include <QList>
#include <QRegularExpression>

#include "Error.h"
#include "Text.h"

namespace dao {

namespace {

// One lexical token. Word is a bare name or keyword, Ident a name written in [ ] or backticks,
// String any quoted text (single or double quotes alike), Date a #...# literal already converted,
// Param a ? placeholder, and Punct one operator or sign of one or two characters.
struct Tok {
  enum Kind { Word, Ident, String, Number, Param, Date, Punct } kind;
  QString text;  // word/ident/punct as written; string without quotes; date as ISO text

  // Keywords match without regard to case, but only bare words do: a bracketed [Select] is an
  // Ident and never counts as the keyword.
  bool is(const char* word) const { return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
  bool isPunct(const char* p) const { return kind == Punct && text == QLatin1String(p); }
};

// Every reading failure reports the whole statement, not the token that failed.
[[noreturn]] void syntaxError(const QString& sql) {
  throw Error(err::SyntaxError, QStringLiteral("Erro de sintaxe na instrução SQL: %1").arg(sql));
}

// Reads the text between the # signs. A first part of four digits is taken as year-month-day, and
// anything else as month/day/year, with / or - between: 3/4 followed by a year gives month 3, day
// 4. The time is optional (H:mm:ss, or else H:mm) and is midnight when absent. A part count other
// than three, or an impossible value such as month 13, leaves the date invalid and raises a syntax
// error.
QString jetDate(const QString& inside, const QString& sql) {
  // #m/d/yyyy [h:mm[:ss]]# is month first in the engine's SQL
  const QStringList parts = inside.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.isEmpty()) syntaxError(sql);
  const QStringList mdY = parts[0].split(QRegularExpression(QStringLiteral("[/-]")));
  QDate date;
  if (mdY.size() == 3) {
    if (mdY[0].size() == 4) date = QDate(mdY[0].toInt(), mdY[1].toInt(), mdY[2].toInt());
    else date = QDate(mdY[2].toInt(), mdY[0].toInt(), mdY[1].toInt());
  }
  QTime time(0, 0);
  if (parts.size() > 1) {
    time = QTime::fromString(parts[1], QStringLiteral("H:mm:ss"));
    if (!time.isValid()) time = QTime::fromString(parts[1], QStringLiteral("H:mm"));
  }
  if (!date.isValid() || !time.isValid()) syntaxError(sql);
  return StoredDateText(date, time);
}

// Scans the text once, left to right; whitespace only separates tokens. An unclosed quote, bracket
// or # throws a syntax error. A trailing semicolon is dropped, so a statement ends at its last
// real token.
QList<Tok> tokenize(const QString& sql) {
  QList<Tok> out;
  const int n = sql.size();
  int i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) { ++i; continue; }
    // Both quote characters make a String, because in this dialect double quotes delimit text, not
    // names: "Nome" comes out as the literal 'Nome'. A doubled quote inside stands for one, so
    // 'it''s' gives it's.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QString s;
      int j = i + 1;
      for (;;) {
        if (j >= n) syntaxError(sql);
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) { s += c; j += 2; continue; }
          break;
        }
        s += sql[j++];
      }
      out.append({Tok::String, s});
      i = j + 1;
    } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
      // The name runs to the first closing character, and there is no escape for that character
      // inside. The text between becomes an Ident, and render quotes it again.
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`');
      const int j = sql.indexOf(close, i + 1);
      if (j < 0) syntaxError(sql);
      out.append({Tok::Ident, sql.mid(i + 1, j - i - 1)});
      i = j + 1;
    } else if (c == QLatin1Char('#')) {
      // The date is converted at once, so a #...# that is not a date fails here, while tokenizing.
      const int j = sql.indexOf(QLatin1Char('#'), i + 1);
      if (j < 0) syntaxError(sql);
      out.append({Tok::Date, jetDate(sql.mid(i + 1, j - i - 1), sql)});
      i = j + 1;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
      // A number is a run of digits and dots with an optional exponent. A leading dot counts only
      // before a digit, so .5 is a number and a lone . stays punctuation. A sign is never part of
      // the number: -5 is a Punct followed by a Number.
      int j = i;
      while (j < n && (sql[j].isDigit() || sql[j] == QLatin1Char('.'))) ++j;
      if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
        ++j;
        if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-'))) ++j;
        while (j < n && sql[j].isDigit()) ++j;
      }
      out.append({Tok::Number, sql.mid(i, j - i)});
      i = j;
    } else if (c.isLetter() || c == QLatin1Char('_')) {
      int j = i;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) ++j;
      out.append({Tok::Word, sql.mid(i, j - i)});
      i = j;
    } else if (c == QLatin1Char('?')) {
      // Each ? stays a placeholder in the output, so the caller's Params still bind in order.
      out.append({Tok::Param, QStringLiteral("?")});
      ++i;
    } else {
      // Two-character operators are kept whole. Any other character becomes a one-character Punct,
      // including &, which render turns into ||.
      static const char* twoChar[] = {"<>", "<=", ">=", "!=", "==", "||"};
      QString p(c);
      for (const char* t : twoChar)
        if (sql.mid(i, 2) == QLatin1String(t)) p = QLatin1String(t);
      out.append(Tok{Tok::Punct, p});
      i += p.size();
    }
  }
  if (!out.isEmpty() && out.last().isPunct(";")) out.removeLast();
  return out;
}

// Makes a SQLite literal with embedded single quotes doubled: it's becomes 'it''s'.
QString quoteString(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Makes a SQLite identifier with embedded double quotes doubled.
QString quoteIdent(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// Writes tokens back as SQLite text, turning the engine's forms into SQLite's.
QString render(const QList<Tok>& toks, qsizetype from = 0, qsizetype to = -1) {
  // Renders the range [from, to); a negative to means the end of the list.
  if (to < 0) to = toks.size();
  QString out;
  for (qsizetype i = from; i < to; ++i) {
    const Tok& t = toks[i];
    QString piece;
    switch (t.kind) {
      case Tok::String: piece = quoteString(t.text); break;
      case Tok::Date: piece = quoteString(t.text); break;
      case Tok::Ident: piece = quoteIdent(t.text); break;
      // True and False become 1 and 0 only as bare values: True( ... ) stays a function call, and
      // t.True stays a column of t.
      case Tok::Word: {
        const bool call = i + 1 < to && toks[i + 1].isPunct("(");
        const bool member = i > from && toks[i - 1].isPunct(".");
        if (!call && !member && t.is("True")) piece = QStringLiteral("1");
        else if (!call && !member && t.is("False")) piece = QStringLiteral("0");
        else piece = t.text;
        break;
      }
      // & is the engine's text concatenation; in SQLite it is ||.
      case Tok::Punct: piece = t.isPunct("&") ? QStringLiteral("||") : t.text; break;
      default: piece = t.text;
    }
    // A space goes between tokens, except before , ) and ., before the ( of a function call, and
    // after ( or . itself. For example, the tokens Len ( [Nome] ) , x render as Len("Nome"), x.
    const bool call = t.isPunct("(") && i > from && toks[i - 1].kind == Tok::Word;
    if (!out.isEmpty() && !call &&
        !(t.kind == Tok::Punct && (t.text == QLatin1String(",") || t.text == QLatin1String(")") ||
                                   t.text == QLatin1String(".")))) {
      const QChar last = out.back();
      if (last != QLatin1Char('(') && last != QLatin1Char('.')) out += QLatin1Char(' ');
    }
    out += piece;
  }
  return out;
}

// Splits the tokens between positions at top-level commas.
QList<QList<Tok>> splitTopLevel(const QList<Tok>& toks, qsizetype from, qsizetype to) {
  // Starts with one empty part, so a range with no commas yields a single part and an empty range
  // yields one empty part. The separating commas are not kept. Depth counts from `from`, so commas
  // inside (seed, increment) or a function call do not split.
  QList<QList<Tok>> parts(1);
  int depth = 0;
  for (qsizetype i = from; i < to; ++i) {
    const Tok& t = toks[i];
    if (t.isPunct("(")) ++depth;
    if (t.isPunct(")")) --depth;
    if (depth == 0 && t.isPunct(",")) {
      parts.append(QList<Tok>());
      continue;
    }
    parts.last().append(t);
  }
  return parts;
}

// The three type names this dialect accepts for a numbered key column.
bool isAutoNumber(const Tok& t) { return t.is("AUTOINCREMENT") || t.is("COUNTER") || t.is("AUTONUMBER"); }

// "Nome TEXT(50) NOT NULL" -> "Nome TEXT(50) COLLATE PTBR NOT NULL"
QString columnDefinition(const QList<Tok>& def, const QString& sql, bool* autoNumber) {
  // A column needs at least its name (def[0]) and its type word (def[1]).
  if (def.size() < 2) syntaxError(sql);
  QString type = def[1].text;
  qsizetype i = 2;
  if (i < def.size() && def[i].isPunct("(")) {  // size or (seed, increment)
    qsizetype j = i;
    while (j < def.size() && !def[j].isPunct(")")) ++j;
    if (j >= def.size()) syntaxError(sql);
    // A size stays on the type, so TEXT ( 50 ) gives TEXT(50). The seed and increment of a counter
    // are dropped, because TranslateColumnType makes it a plain AUTOINCREMENT key.
    if (!isAutoNumber(def[1])) type += QLatin1Char('(') + render(def, i + 1, j) + QLatin1Char(')');
    i = j + 1;
  }
  *autoNumber = isAutoNumber(def[1]);
  QList<Tok> rest = def.mid(i);
  if (*autoNumber) {  // the key is implied: drop a key or unique clause written beside it
    QList<Tok> kept;
    for (qsizetype k = 0; k < rest.size(); ++k) {
      // CONSTRAINT name PRIMARY KEY skips four tokens and CONSTRAINT name UNIQUE skips three: the
      // jump lands on KEY or UNIQUE, and the loop's ++k steps past it. The translated type already
      // carries PRIMARY KEY, and SQLite refuses a table with two primary keys.
      if (rest[k].is("CONSTRAINT") && k + 2 < rest.size() && (rest[k + 2].is("PRIMARY") || rest[k + 2].is("UNIQUE"))) {
        k += rest[k + 2].is("PRIMARY") ? 3 : 2;
        continue;
      }
      if (rest[k].is("PRIMARY") && k + 1 < rest.size() && rest[k + 1].is("KEY")) { ++k; continue; }
      if (rest[k].is("UNIQUE")) continue;
      kept.append(rest[k]);
    }
    rest = kept;
  }
  // The name is quoted again whether it was written bare or in brackets. Whatever follows the type
  // (NOT NULL, DEFAULT ...) goes through render.
  QString out = quoteIdent(def[0].text) + QLatin1Char(' ') + TranslateColumnType(type);
  if (!rest.isEmpty()) out += QLatin1Char(' ') + render(rest);
  return out;
}

// Expects CREATE TABLE name ( part , ... ), with the last token closing the list. Six tokens is
// the shortest such statement, as in CREATE TABLE t ( a LONG ). Column parts are translated one by
// one. Table constraints are gathered and written after all the columns, because SQLite needs
// column definitions first.
Statement createTable(const QList<Tok>& toks, const QString& sql) {
  // CREATE TABLE name ( ... )
  if (toks.size() < 6 || !toks[3].isPunct("(") || !toks.last().isPunct(")")) syntaxError(sql);
  const QString table = toks[2].text;
  const auto parts = splitTopLevel(toks, 4, toks.size() - 1);
  QStringList defs;
  QString autoColumn;
  QList<QList<Tok>> constraints;
  for (const auto& part : parts) {
    // An empty part, from a doubled or trailing comma, is a syntax error.
    if (part.isEmpty()) syntaxError(sql);
    if (part[0].is("CONSTRAINT") || part[0].is("PRIMARY") || part[0].is("UNIQUE") || part[0].is("FOREIGN") ||
        part[0].is("CHECK")) {
      constraints.append(part);
      continue;
    }
    bool autoNumber = false;
    defs.append(columnDefinition(part, sql, &autoNumber));
    // Keeps the counter column's name so that a separate UNIQUE constraint on it alone can be
    // dropped below. With several counters, only the last one is kept.
    if (autoNumber) autoColumn = part[0].text;
  }
  for (const auto& c : constraints) {
    // A unique index on the counter is the key itself already.
    const bool uniqueOnCounter = c.size() == 6 && c[0].is("CONSTRAINT") && c[2].is("UNIQUE") && c[3].isPunct("(") &&
                                 c[4].text.compare(autoColumn, Qt::CaseInsensitive) == 0 && !autoColumn.isEmpty();
    // Only the exact six-token form CONSTRAINT name UNIQUE ( column ) on the counter, compared
    // without case, is dropped. A unique constraint over more columns is kept.
    if (!uniqueOnCounter) defs.append(render(c));
  }
  Statement st;
  st.kind = Statement::Kind::CreateTable;
  st.table = table;
  st.sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(table), defs.join(QStringLiteral(", ")));
  return st;
}

// Handles ADD [COLUMN] followed by one column definition, and DROP [COLUMN] followed by exactly
// one name. ADD CONSTRAINT and every other form are syntax errors. Adding a counter is refused as
// well, since its translation carries PRIMARY KEY, which SQLite's ADD COLUMN does not accept.
Statement alterTable(const QList<Tok>& toks, const QString& sql) {
  // ALTER TABLE name ADD [COLUMN] def | DROP [COLUMN] name
  if (toks.size() < 5) syntaxError(sql);
  Statement st;
  st.kind = Statement::Kind::AlterTable;
  st.table = toks[2].text;
  qsizetype i = 4;
  if (i < toks.size() && toks[i].is("COLUMN")) ++i;
  if (toks[3].is("ADD") && !toks[i].is("CONSTRAINT")) {
    bool autoNumber = false;
    const QString def = columnDefinition(toks.mid(i), sql, &autoNumber);
    if (autoNumber) syntaxError(sql);
    st.sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(st.table), def);
  } else if (toks[3].is("DROP") && i + 1 == toks.size()) {
    st.sql = QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteIdent(st.table), quoteIdent(toks[i].text));
  } else {
    syntaxError(sql);
  }
  return st;
}

// Returns the index of the first token at or after `from` that is the word w1 (followed by w2 when
// given) and lies outside any parentheses opened after `from`; otherwise returns -1. Words inside
// subqueries and function calls are never found.
qsizetype findTopLevel(const QList<Tok>& toks, qsizetype from, const char* w1, const char* w2 = nullptr) {
  int depth = 0;
  for (qsizetype i = from; i < toks.size(); ++i) {
    if (toks[i].isPunct("(")) ++depth;
    if (toks[i].isPunct(")")) --depth;
    if (depth == 0 && toks[i].is(w1) && (!w2 || (i + 1 < toks.size() && toks[i + 1].is(w2)))) return i;
  }
  return -1;
}

// Words that end a table's place in a FROM list (no alias is one of them).
bool endsTableName(const Tok& t) {
  if (t.kind != Tok::Word) return false;
  for (const char* w : {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "LIMIT", "ON", "USING", "JOIN", "INNER", "LEFT",
                        "RIGHT", "FULL", "CROSS", "NATURAL", "OUTER", "EXCEPT", "INTERSECT", "INDEXED", "NOT", "WINDOW"})
    if (t.is(w)) return true;
  return false;
}

// The tokens with "NOT INDEXED" after each table a FROM list or a JOIN
// names (after its alias), at any depth; subqueries and table functions
// are left as they are. Empty when no table was found.
QList<Tok> withoutIndexes(const QList<Tok>& toks) {
  QList<Tok> out;
  QList<bool> inFrom{false};  // per depth of parentheses: within a FROM list
  qsizetype tableAt = -1;     // where a table's name is expected
  bool found = false;
  for (qsizetype i = 0; i < toks.size(); ++i) {
    const Tok& t = toks[i];
    // Acts at an expected table position on a bare or bracketed name that is not followed by ( and
    // is not the SELECT of a subquery or a VALUES list. The name may be schema-qualified and may
    // carry an alias, with or without AS. The hint goes after the alias, where SQLite's grammar
    // puts it.
    if (i == tableAt && (t.kind == Tok::Word || t.kind == Tok::Ident) && !t.is("SELECT") && !t.is("VALUES") &&
        !(i + 1 < toks.size() && toks[i + 1].isPunct("("))) {
      qsizetype j = i + 1;
      if (j + 1 < toks.size() && toks[j].isPunct(".")) j += 2;
      if (j < toks.size() && toks[j].is("AS")) j += 2;
      else if (j < toks.size() && (toks[j].kind == Tok::Ident || (toks[j].kind == Tok::Word && !endsTableName(toks[j])))) ++j;
      j = std::min(j, toks.size());
      // A table already written with INDEXED BY or NOT INDEXED keeps its own hint.
      const bool hinted = j < toks.size() && (toks[j].is("INDEXED") || toks[j].is("NOT"));
      for (; i < j; ++i) out.append(toks[i]);
      if (!hinted) {
        out.append({Tok::Word, QStringLiteral("NOT")});
        out.append({Tok::Word, QStringLiteral("INDEXED")});
        found = true;
      }
      // Steps back one place, so that the loop's increment resumes at the token after the copied
      // name and alias. That token then gets the normal treatment below (a comma, JOIN or WHERE).
      --i;
      continue;
    }
    out.append(t);
    // Each ( opens a level that starts outside any FROM list. The outermost level is never
    // removed, even by an unmatched ).
    if (t.isPunct("(")) {
      inFrom.append(false);
    } else if (t.isPunct(")")) {
      if (inFrom.size() > 1) inFrom.removeLast();
    } else if (t.is("FROM")) {
      inFrom.last() = true;
      tableAt = i + 1;
    } else if (t.is("JOIN")) {
      tableAt = i + 1;
    } else if (t.isPunct(",") && inFrom.last()) {
      // A comma continues the FROM list only at the level where FROM was seen, so the commas of a
      // column list or of an ORDER BY never mark a table.
      tableAt = i + 1;
    } else if (endsTableName(t) && !t.is("JOIN") && !t.is("INNER") && !t.is("LEFT") && !t.is("RIGHT") &&
               !t.is("FULL") && !t.is("CROSS") && !t.is("NATURAL") && !t.is("OUTER") && !t.is("NOT") &&
               !t.is("INDEXED")) {
      // Any other clause word (WHERE, ORDER, ON, UNION ...) closes the FROM list at this level.
      // The join words and NOT/INDEXED are left out of this test, so the list stays open across
      // them.
      inFrom.last() = false;
    }
  }
  // SELECT * FROM Produtos p, Vendas WHERE x = 1 gives SELECT * FROM Produtos p NOT INDEXED,
  // Vendas NOT INDEXED WHERE x = 1. The result is empty when no hint was added.
  return found ? out : QList<Tok>{};
}

// SELECT a, b, c FROM t [WHERE ...] [ORDER BY ...]: names only, each alone
// between commas (no expression, alias, DISTINCT or aggregate), one table,
// no other clause.
void plainColumns(const QList<Tok>& toks, Statement& st) {
  // Walks name , name , ... two tokens at a time until FROM. Anything else in the list (*, an
  // expression, a qualified t.a, an alias) returns and leaves st untouched.
  qsizetype i = 1;
  for (;; i += 2) {
    if (i >= toks.size() || (toks[i].kind != Tok::Word && toks[i].kind != Tok::Ident) || toks[i].is("FROM") ||
        toks[i].is("DISTINCT") || toks[i].is("ALL") || toks[i].is("TOP"))
      return;
    if (i + 1 >= toks.size()) return;
    if (toks[i + 1].is("FROM")) break;
    if (!toks[i + 1].isPunct(",")) return;
  }
  const qsizetype from = i + 1;
  if (from + 1 >= toks.size()) return;
  const Tok& table = toks[from + 1];
  if (table.kind != Tok::Word && table.kind != Tok::Ident) return;
  const qsizetype after = from + 2;
  const qsizetype where = findTopLevel(toks, after, "WHERE");
  const qsizetype order = findTopLevel(toks, after, "ORDER", "BY");
  if ((where >= 0 ? where : order >= 0 ? order : toks.size()) != after) return;  // a join, an alias or another clause
  if (where >= 0 && order >= 0 && order < where) return;
  for (const char* w : {"GROUP", "HAVING", "UNION", "LIMIT"})
    if (findTopLevel(toks, after, w) >= 0) return;
  // SELECT Codigo, Nome FROM Produtos WHERE Ativo = True ORDER BY Nome gives columns "Codigo,
  // Nome", columnsWhere "Ativo = 1" and columnsOrder "Nome".
  st.columnsTable = table.text;
  st.columns = render(toks, 1, from);
  if (where >= 0) st.columnsWhere = render(toks, where + 1, order >= 0 ? order : toks.size());
  if (order >= 0) st.columnsOrder = render(toks, order + 2);
}

// Every SELECT keeps its full rendering in sql. The NOT INDEXED copy and the plain-column fields
// are filled whenever their shapes match, independently of the updatable SELECT * shape checked
// below.
Statement select(const QList<Tok>& toks) {
  Statement st;
  st.kind = Statement::Kind::Select;
  st.sql = render(toks);
  if (const QList<Tok> unindexed = withoutIndexes(toks); !unindexed.isEmpty()) st.unindexed = render(unindexed);
  plainColumns(toks, st);
  // SELECT * FROM t ... | SELECT t.* FROM t ...
  qsizetype from = -1;
  if (toks.size() >= 4 && toks[1].isPunct("*") && toks[2].is("FROM")) from = 2;
  else if (toks.size() >= 6 && toks[2].isPunct(".") && toks[3].isPunct("*") && toks[4].is("FROM")) from = 4;
  if (from < 0 || toks.size() <= from + 1) return st;
  const Tok& table = toks[from + 1];
  if (table.kind != Tok::Word && table.kind != Tok::Ident) return st;
  const qsizetype after = from + 2;
  const qsizetype where = findTopLevel(toks, after, "WHERE");
  const qsizetype order = findTopLevel(toks, after, "ORDER", "BY");
  const qsizetype firstClause = where >= 0 ? where : (order >= 0 ? order : toks.size());
  if (firstClause != after) return st;  // a join, an alias or something else after the table
  if (where >= 0 && order >= 0 && order < where) return st;
  // A top-level GROUP, HAVING, UNION or LIMIT anywhere after the table also rules the shape out,
  // even one that comes after the WHERE.
  for (const char* w : {"GROUP", "HAVING", "UNION", "LIMIT"})
    if (findTopLevel(toks, after, w) >= 0) return st;
  st.simpleSelect = true;
  st.table = table.text;
  // where runs from after WHERE up to ORDER BY or the end, and orderBy is everything after BY.
  // SELECT * FROM Produtos WHERE Preco > ? ORDER BY Nome gives where "Preco > ?" and orderBy
  // "Nome".
  if (where >= 0) st.where = render(toks, where + 1, order >= 0 ? order : toks.size());
  if (order >= 0) st.orderBy = render(toks, order + 2);
  return st;
}

}  // namespace

// Maps a type word, in any case and with an optional (size), to the declared type that SQLite
// stores and ColumnFromDeclared reads back. A size is kept only for text types, which default to
// 255: varchar(40) gives TEXT(40) with the collation, and DOUBLE(8) gives DOUBLE. Text and memo
// columns are declared with TextCollation, so SQLite compares and sorts their text with it. An
// unknown type throws a syntax error that names it as written.
QString TranslateColumnType(const QString& jetType) {
  QString t = jetType.trimmed().toUpper();
  QString size;
  if (const auto open = t.indexOf(QLatin1Char('(')); open >= 0) {
    size = t.mid(open + 1).chopped(1).trimmed();
    t = t.left(open).trimmed();
  }
  const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(TextCollation);
  // SQLite allows AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, and
  // ColumnFromDeclared recognizes the counter by that same INTEGER primary key.
  if (t == QLatin1String("AUTOINCREMENT") || t == QLatin1String("COUNTER") || t == QLatin1String("AUTONUMBER"))
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
  if (t == QLatin1String("TEXT") || t == QLatin1String("CHAR") || t == QLatin1String("VARCHAR") ||
      t == QLatin1String("STRING") || t == QLatin1String("ALPHANUMERIC"))
    return QStringLiteral("TEXT(%1)").arg(size.isEmpty() ? QStringLiteral("255") : size) + collate;
  if (t == QLatin1String("MEMO") || t == QLatin1String("LONGTEXT") || t == QLatin1String("NOTE"))
    return QStringLiteral("MEMO") + collate;
  if (t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY")) return QStringLiteral("CURRENCY");
  if (t == QLatin1String("DATE") || t == QLatin1String("DATETIME") || t == QLatin1String("TIME") ||
      t == QLatin1String("TIMESTAMP"))
    return QStringLiteral("DATE");
  if (t == QLatin1String("BYTE") || t == QLatin1String("TINYINT")) return QStringLiteral("BYTE");
  if (t == QLatin1String("SHORT") || t == QLatin1String("SMALLINT")) return QStringLiteral("SHORT");
  if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("INTEGER4"))
    return QStringLiteral("INTEGER");
  if (t == QLatin1String("LONG")) return QStringLiteral("LONG");
  if (t == QLatin1String("YESNO") || t == QLatin1String("BIT") || t == QLatin1String("LOGICAL") ||
      t == QLatin1String("BOOLEAN"))
    return QStringLiteral("YESNO");
  if (t == QLatin1String("DOUBLE") || t == QLatin1String("FLOAT") || t == QLatin1String("REAL") ||
      t == QLatin1String("SINGLE") || t == QLatin1String("NUMBER"))
    return QStringLiteral("DOUBLE");
  throw Error(err::SyntaxError, QStringLiteral("Tipo de campo desconhecido: %1").arg(jetType));
}

// Dispatches on the first word. A DELETE keeps only the text from its top-level FROM onward, so
// DELETE * FROM t and DELETE t.* FROM t both become DELETE FROM t. Any statement not handled here
// (INSERT, UPDATE, DROP ...) is only rendered again, with kind Other.
Statement Translate(const QString& sql) {
  const QList<Tok> toks = tokenize(sql);
  if (toks.isEmpty()) syntaxError(sql);
  if (toks[0].is("SELECT")) return select(toks);
  if (toks[0].is("DELETE")) {
    // DELETE * FROM t | DELETE t.* FROM t | DELETE FROM t
    const qsizetype from = findTopLevel(toks, 1, "FROM");
    if (from < 0) syntaxError(sql);
    Statement st;
    st.kind = Statement::Kind::Delete;
    st.sql = QStringLiteral("DELETE ") + render(toks, from);
    return st;
  }
  if (toks.size() >= 3 && toks[0].is("CREATE") && toks[1].is("TABLE")) return createTable(toks, sql);
  if (toks.size() >= 3 && toks[0].is("ALTER") && toks[1].is("TABLE")) return alterTable(toks, sql);
  Statement st;
  st.sql = render(toks);
  return st;
}

// Applies the same token rewriting to a bare condition: Nome = "x" And Ativo = True gives Nome =
// 'x' And Ativo = 1. Empty or blank text is a syntax error.
QString TranslateCondition(const QString& condition) {
  const QList<Tok> toks = tokenize(condition);
  if (toks.isEmpty()) syntaxError(condition);
  return render(toks);
}

}  // namespace dao
