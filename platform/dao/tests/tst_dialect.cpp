/*
 * Tests the Jet-to-SQLite dialect layer. dao::Translate rewrites Jet text into SQLite text and
 * returns a Statement with its kind, whether it is a simple select (plus its table, where and
 * order parts), and a copy that reads every table NOT INDEXED. CutToWidth shortens text, and
 * LikeMatch matches Jet LIKE patterns. Each check pairs a _data slot, which builds named rows,
 * with a slot of the same name that QFETCHes each row's columns. Text that cannot be translated
 * must throw dao::Error with SyntaxError.
 */
#include <QtTest>

#include "platform/dao/Dialect.h"
#include "platform/dao/Error.h"
#include "platform/dao/Text.h"

using dao::Statement;

class TstDialect : public QObject {
  Q_OBJECT
 private slots:
  void translate_data() {
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("delete star") << "DELETE * FROM RelVendas" << "DELETE FROM RelVendas";
    QTest::newRow("delete where") << "DELETE * FROM Aux WHERE Cod = ?" << "DELETE FROM Aux WHERE Cod = ?";
    QTest::newRow("concatenation and booleans") << "SELECT * FROM T WHERE A = 'x' & B AND C = True"
                                                << "SELECT * FROM T WHERE A = 'x' || B AND C = 1";
    QTest::newRow("double-quoted text") << "SELECT * FROM T WHERE A = \"it's\"" << "SELECT * FROM T WHERE A = 'it''s'";
    // The Jet date literal is read month first: 3/5/2004 becomes March 5, 2004, written as
    // '2004-03-05 00:00:00'.
    QTest::newRow("engine date is month first") << "SELECT * FROM T WHERE D >= #3/5/2004#"
                                                << "SELECT * FROM T WHERE D >= '2004-03-05 00:00:00'";
    QTest::newRow("bracketed name") << "SELECT * FROM [Minha Tabela]" << "SELECT * FROM \"Minha Tabela\"";
    // The AUTOINCREMENT column becomes INTEGER PRIMARY KEY AUTOINCREMENT, and its UNIQUE
    // constraint is dropped because the key already covers it. Names are double-quoted, and only
    // TEXT columns gain COLLATE PTBR.
    QTest::newRow("create table") << "CREATE TABLE VCli (Cod AUTOINCREMENT, CB TEXT(6), Valor CURRENCY, Data DATE, "
                                     "Ut BYTE, Qt INTEGER, N LONG, Ok YESNO, CONSTRAINT ICod UNIQUE (Cod))"
                                  << "CREATE TABLE \"VCli\" (\"Cod\" INTEGER PRIMARY KEY AUTOINCREMENT, \"CB\" TEXT(6) "
                                     "COLLATE PTBR, \"Valor\" CURRENCY, \"Data\" DATE, \"Ut\" BYTE, \"Qt\" INTEGER, "
                                     "\"N\" LONG, \"Ok\" YESNO)";
    // TEXT with no width gets 255. A UNIQUE constraint on a column that is not the AUTOINCREMENT
    // key is kept, re-emitted without the space before its parenthesis.
    QTest::newRow("unique on another column stays") << "CREATE TABLE T (A TEXT, CONSTRAINT IA UNIQUE (A))"
                                                    << "CREATE TABLE \"T\" (\"A\" TEXT(255) COLLATE PTBR, CONSTRAINT "
                                                       "IA UNIQUE(A))";
    QTest::newRow("add column") << "ALTER TABLE Estoque ADD COLUMN CodBarras TEXT(50)"
                                << "ALTER TABLE \"Estoque\" ADD COLUMN \"CodBarras\" TEXT(50) COLLATE PTBR";
    // Jet lets COLUMN be left out after ADD; the output always spells it, and DOUBLE gets no
    // collation.
    QTest::newRow("add without COLUMN") << "ALTER TABLE Estoque ADD Qtde DOUBLE"
                                        << "ALTER TABLE \"Estoque\" ADD COLUMN \"Qtde\" DOUBLE";
    QTest::newRow("drop column") << "ALTER TABLE Estoque DROP COLUMN Qtde" << "ALTER TABLE \"Estoque\" DROP COLUMN \"Qtde\"";
  }
  void translate() {
    QFETCH(QString, jet);
    QFETCH(QString, sqlite);
    QCOMPARE(dao::Translate(jet).sql, sqlite);
  }

  // Only SELECT * over a single table counts as simple. The where and order parts come back
  // trimmed, without the trailing semicolon, and ORDER BY is found even with two spaces.
  void simpleSelectIsRecognised_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("order");
    QTest::newRow("table only") << "SELECT * FROM Estoque " << true << "Estoque" << "" << "";
    QTest::newRow("where and order") << "SELECT * FROM Vendas Where Data >= datevalue(?) ORDER BY Data, Hora DESC;"
                                     << true << "Vendas" << "Data >= datevalue(?)" << "Data, Hora DESC";
    QTest::newRow("double space") << "SELECT * FROM Estoque ORDER  BY Produto" << true << "Estoque" << ""
                                  << "Produto";
    QTest::newRow("join is read-only") << "SELECT * FROM A, B" << false << "" << "" << "";
    QTest::newRow("columns are read-only") << "SELECT Cod FROM A" << false << "" << "" << "";
    // The ORDER BY inside the subquery does not become the outer order, so order stays empty.
    QTest::newRow("subquery in where stays simple") << "SELECT * FROM A WHERE X IN (SELECT Y FROM B ORDER BY Y)"
                                                    << true << "A" << "X IN(SELECT Y FROM B ORDER BY Y)" << "";
  }
  void simpleSelectIsRecognised() {
    QFETCH(QString, sql);
    QFETCH(bool, simple);
    const Statement st = dao::Translate(sql);
    QCOMPARE(st.kind, Statement::Kind::Select);
    QCOMPARE(st.simpleSelect, simple);
    // The table, where and order parts are compared only for simple selects; they are not checked
    // for the others.
    if (!simple) return;
    QTEST(st.table, "table");
    QTEST(st.where, "where");
    QTEST(st.orderBy, "order");
  }

  // Every table named in FROM, in a comma list, a JOIN or a subquery, is followed by NOT INDEXED,
  // after its alias when there is one.
  void aReadingWithoutIndexesNamesEachTable_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("unindexed");
    QTest::newRow("count") << "SELECT Count(*) FROM CadPacientes" << "SELECT Count(*) FROM CadPacientes NOT INDEXED";
    QTest::newRow("where") << "SELECT CodCli FROM CadPacientes WHERE Nome Is Null OR Nome = ?"
                           << "SELECT CodCli FROM CadPacientes NOT INDEXED WHERE Nome Is Null OR Nome = ?";
    QTest::newRow("aliases and a list") << "SELECT Sum(V.Qtde) FROM Vendas AS V, Estoque E WHERE V.Cod = E.Cod"
                                        << "SELECT Sum(V.Qtde) FROM Vendas AS V NOT INDEXED, Estoque E NOT INDEXED "
                                           "WHERE V.Cod = E.Cod";
    QTest::newRow("join and subquery")
        << "SELECT A.X FROM [A B] A LEFT JOIN C ON C.Y = A.Y WHERE A.Z IN (SELECT Z FROM D) ORDER BY A.X"
        << "SELECT A.X FROM \"A B\" A NOT INDEXED LEFT JOIN C NOT INDEXED ON C.Y = A.Y WHERE A.Z IN(SELECT Z FROM D "
           "NOT INDEXED) ORDER BY A.X";
    QTest::newRow("a subquery as a table") << "SELECT Count(*) FROM (SELECT DISTINCT Nome FROM T) GROUP BY 1"
                                           << "SELECT Count(*) FROM(SELECT DISTINCT Nome FROM T NOT INDEXED) GROUP BY 1";
    // With no table to read, the unindexed text is empty rather than a copy of the statement.
    QTest::newRow("no table") << "SELECT 1 + 1" << "";
  }
  void aReadingWithoutIndexesNamesEachTable() {
    QFETCH(QString, sql);
    QTEST(dao::Translate(sql).unindexed, "unindexed");
  }

  void badTextIsASyntaxError() {
    // QFAIL is reached only if Translate returns without throwing, and the caught error must carry
    // SyntaxError.
    for (const char* sql : {"SELECT * FROM T WHERE A = 'open", "CREATE TABLE T (A WHATEVER)", "ALTER TABLE T RENAME X"}) {
      try {
        dao::Translate(QString::fromUtf8(sql));
        QFAIL(sql);
      } catch (const dao::Error& e) {
        QCOMPARE(e.number(), dao::err::SyntaxError);
      }
    }
  }

  // The width is counted in UTF-16 units, and a character made of several units is kept whole or
  // dropped whole. For example, "ab", a two-unit emoji and "c" fit in 4 units as "ab" plus the
  // emoji, but at width 3 the emoji would be split, so only "ab" remains.
  void cutToWidth_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("cortado");
    const QString emoji = QString::fromUtf8("😀");
    QTest::newRow("short enough") << "CAFÉ" << 4 << "CAFÉ";
    QTest::newRow("plain") << "CAMISETA" << 4 << "CAMI";
    QTest::newRow("emoji across the width") << "ab" + emoji + "c" << 3 << "ab";
    QTest::newRow("emoji within") << "ab" + emoji + "c" << 4 << "ab" + emoji;
    // The e followed by a combining accent takes two units, and the cut at 4 would fall between
    // them, so the whole e is dropped.
    QTest::newRow("accent apart from its letter") << QString::fromUtf8("cafe\u0301s") << 4 << "caf";
    // The joined family is one character longer than the three units left after "a", so it is
    // dropped entirely.
    QTest::newRow("family of joined emoji") << "a" + QString::fromUtf8("👨‍👩‍👧") << 4 << "a";
    QTest::newRow("nothing") << "abc" << 0 << "";
  }
  void cutToWidth() {
    QFETCH(QString, texto);
    QFETCH(int, largura);
    QTEST(dao::CutToWidth(texto, largura), "cortado");
  }

  // Jet wildcards are used: * matches any run, ? one character, # one digit, and [..] or [!..] a
  // set, while % is literal. Case is ignored, and so are accents on vowels, but per the first
  // accent row Ç is not treated as C.
  void like_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("match");
    QTest::newRow("prefix") << "CAMI*" << "Camiseta Azul" << true;
    QTest::newRow("prefix no") << "CAMI*" << "Bermuda" << false;
    QTest::newRow("accent ignored") << "*acao*" << "PROMOÇÃO DE VERÃO" << false;
    QTest::newRow("accent ignored 2") << "*çao*" << "Promoção" << true;
    QTest::newRow("one char") << "A?UA" << "água" << true;
    QTest::newRow("digit") << "X#" << "X7" << true;
    QTest::newRow("digit no") << "X#" << "XA" << false;
    QTest::newRow("set") << "[a-c]*" << "Bola" << true;
    QTest::newRow("negated set") << "[!a-c]*" << "Bola" << false;
    QTest::newRow("literal star") << "5[*]" << "5*" << true;
    QTest::newRow("percent is literal") << "50%" << "50 reais" << false;
    QTest::newRow("star alone matches empty") << "*" << "" << true;
    // An accent typed or stored as a combining mark after its letter.
    QTest::newRow("combining accent typed") << QString::fromUtf8("CAFE\u0301*") << "Café com leite" << true;
    QTest::newRow("combining accent stored") << "CAFÉ*" << QString::fromUtf8("cafe\u0301 com leite") << true;
    QTest::newRow("combining accent, whole name") << QString::fromUtf8("pe\u0301") << "PÉ" << true;
  }
  void like() {
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    QTEST(dao::LikeMatch(pattern, value), "match");
  }
};

// Runs every private slot without creating a QApplication.
QTEST_APPLESS_MAIN(TstDialect)
#include "tst_dialect.moc"
