#include <sqlite3.h>

#include <QFile>
#include <QtTest>
#include <functional>
#include <optional>
#include <tuple>

#include "Fixture.h"
#include "platform/dao/Text.h"

using dao::Database;
using dao::Money;
using dao::Recordset;
using dao::Value;
namespace err = dao::err;

namespace {

// Opening big tables the short way: the first keys at once, the others on
// a second connection meanwhile (every table counts as big while it lasts).
struct ReadAheadFromZero {
  ReadAheadFromZero() { dao::SetKeysReadAheadFrom(0); }
  ~ReadAheadFromZero() { dao::SetKeysReadAheadFrom(20000); }
};

void addMany(Database& db, int count) {
  if (count == 0) return;
  // names in another order than the counters, some names twice
  const QByteArray n = QByteArray::number(count);
  const QByteArray sql = "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < " + n +
                         " - 1) INSERT INTO Estoque (Produto, Qtde) SELECT printf('P%08d', (x * 7919) % " + n +
                         " / 2), x FROM n";
  char* err = nullptr;
  QVERIFY2(sqlite3_exec(db.handle(), sql.constData(), nullptr, nullptr, &err) == SQLITE_OK, err);
}

}  // namespace

class TstDatabase : public QObject {
  Q_OBJECT

  // A small product table as the upgrade makes them.
  static void makeProducts(Database& db) {
    db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(50), Valor CURRENCY, Data DATE, ES BYTE, "
               "Qtde LONG, Ativo YESNO, CodBarras TEXT(20), CONSTRAINT ICod UNIQUE (Cod))");
  }
  static void addProduct(Database& db, const Value& name, const Value& price = Value(), const Value& code = Value()) {
    Recordset rs = db.OpenRecordset("Estoque");
    rs.AddNew();
    rs["Produto"] = name;
    rs["Valor"] = price;
    rs["CodBarras"] = code;
    rs.Update();
  }
  static QStringList names(Database& db, const QString& sql, const dao::Params& p = {}) {
    QStringList out;
    Recordset rs = db.OpenRecordset(sql, p);
    while (!rs.Eof()) {
      out << (rs["Produto"].isNull() ? QStringLiteral("<null>") : rs["Produto"].toString());
      rs.MoveNext();
    }
    return out;
  }
  static QString integrityCheck(Database& db) {
    sqlite3_stmt* s = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db.handle(), "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
  }

 private slots:
  void openingFailsAsTheEngineDoes() {
    QTemporaryDir dir;
    QVERIFY(failsWith(err::InvalidPath, [&] { dao::OpenDatabase(dir.filePath("naoexiste/MDBAux.mdb")); }));
    QVERIFY(failsWith(err::FileNotFound, [&] { dao::OpenDatabase(dir.filePath("MDBAux.mdb")); }));
    QVERIFY(!QFile::exists(dir.filePath("MDBAux.mdb")));  // never created by opening

    QFile junk(dir.filePath("Lixo.mdb"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QVERIFY(failsWith(err::UnrecognizedFormat, [&] { dao::OpenDatabase(junk.fileName()); }));
    QVERIFY(failsWith(err::CannotOpen, [&] { dao::CreateDatabase(junk.fileName()); }));
  }

  void fileNamesIgnoreCaseAndBackslashes() {
    QTemporaryDir dir;
    dao::CreateDatabase(dir.filePath("MDBAUX.MDB")).Close();
    Database db = dao::OpenDatabase(dir.path() + "\\MDBAux.mdb");
    QVERIFY(db.path().endsWith("MDBAUX.MDB"));
  }

  void tableDefinitions() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    QVERIFY(failsWith(err::TableExists, [&] { makeProducts(db); }));
    db.Execute("ALTER TABLE Estoque ADD COLUMN Grupo TEXT(30)");
    QVERIFY(failsWith(err::FieldExists, [&] { db.Execute("ALTER TABLE ESTOQUE ADD COLUMN grupo TEXT(30)"); }));
    db.Execute("ALTER TABLE Estoque DROP COLUMN Grupo");
    QVERIFY(failsWith(err::TableNotFound, [&] { db.OpenRecordset("SELECT * FROM NaoHa"); }));

    const auto cols = db.Columns("estoque");  // table names in any case
    QCOMPARE(cols.size(), 8);
    QCOMPARE(cols[0].type, dao::FieldType::AutoNumber);
    QCOMPARE(cols[1].type, dao::FieldType::Text);
    QCOMPARE(cols[1].width, 50);
    QCOMPARE(cols[2].type, dao::FieldType::Currency);
    QCOMPARE(cols[3].type, dao::FieldType::Date);
    QCOMPARE(cols[4].type, dao::FieldType::Byte);
    QCOMPARE(cols[6].type, dao::FieldType::YesNo);
  }

  // Names are equal without regard to case, but an accent makes another
  // name; the order and the searches ignore both.
  void textComparesWithoutCase() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    for (const Value& v : {Value("zebra"), Value("ÁGUA"), Value(), Value(""), Value("Abacaxi"), Value("agua"),
                           Value("Éclair"), Value("ameixa"), Value("D'Ávila")})
      addProduct(db, v);
    QCOMPARE(names(db, "SELECT * FROM Estoque ORDER BY Produto"),
             QStringList({"<null>", "", "Abacaxi", "agua", "ÁGUA", "ameixa", "D'Ávila", "Éclair", "zebra"}));
    QCOMPARE(names(db, "SELECT * FROM Estoque ORDER BY Produto DESC").first(), QStringLiteral("zebra"));
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto = ?", {Value("Agua")}), QStringList({"agua"}));
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto = 'água'"), QStringList({"ÁGUA"}));
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto LIKE ?", {Value("a*")}),
             QStringList({"ÁGUA", "Abacaxi", "agua", "ameixa"}));  // in the order added
    // an apostrophe in a value is just a character
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto = ?", {Value("d'ávila")}), QStringList({"D'Ávila"}));
    // Null is not "" and is never equal to anything
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto = ''"), QStringList({""}));
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto Is Null"), QStringList({"<null>"}));
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto <> 'zebra'").size(), 7);
    QCOMPARE(db.Execute("DELETE * FROM Estoque WHERE Produto LIKE 'A*'"), 4);
  }

  // Pairs of names, each stored once, through an indexed column as the
  // shop's files have it: = and <> select by the name (case ignored), LIKE
  // and a name's beginning find both, and the windows' own checks agree with
  // the statements.
  void namesThatDifferByAnAccent_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("sameName");
    QTest::newRow("group") << "AGUA" << "ÁGUA" << false;
    QTest::newRow("product") << "CAFE" << "CAFÉ" << false;
    QTest::newRow("customer") << "MARIA JOSE" << "MARIA JOSÉ" << false;
    QTest::newRow("cedilla and tilde") << "ACAO" << "AÇÃO" << false;
    QTest::newRow("reseller, accent on either") << "JOÃO" << "JOAO" << false;
    QTest::newRow("case only") << "Maria José" << "MARIA JOSÉ" << true;
  }
  void namesThatDifferByAnAccent() {
    QFETCH(QString, stored);
    QFETCH(QString, other);
    QFETCH(bool, sameName);
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    db.Execute("CREATE INDEX IProduto ON Estoque (Produto)");
    for (const QString& n : {stored, QStringLiteral("ZEBRA"), other, stored + " 2", QStringLiteral("ABACAXI")})
      addProduct(db, Value(n));
    const QStringList both = {stored, other};
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto = ?", {Value(stored)}),
             sameName ? both : QStringList{stored});
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto = ? ORDER BY Produto", {Value(other)}).size(),
             sameName ? 2 : 1);
    QCOMPARE(db.Execute("UPDATE Estoque SET Valor = 1 WHERE Produto = ?", {Value(stored)}), sameName ? 2 : 1);
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto <> ? AND Produto LIKE ?", {Value(stored), Value(stored)}),
             sameName ? QStringList() : QStringList{other});
    QCOMPARE(dao::CompareText(stored, other) == 0, sameName);
    QCOMPARE(dao::CompareText(stored, other), -dao::CompareText(other, stored));
    // a search takes them as one, from either spelling
    for (const QString& typed : {stored, other}) {
      QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Produto LIKE ?", {Value(typed + "*")}).size(), 3);
      QCOMPARE(dao::CompareFoldedText(stored, typed), 0);
      QVERIFY(dao::StartsWithText(stored + " 2", typed));
    }
    // the order keeps them together, among the same letters
    const QStringList order = names(db, "SELECT * FROM Estoque ORDER BY Produto");
    QCOMPARE(order.first(), QStringLiteral("ABACAXI"));
    QCOMPARE(order.last(), QStringLiteral("ZEBRA"));
    QCOMPARE(order.indexOf(stored + " 2"), 3);
    QCOMPARE(integrityCheck(db), QStringLiteral("ok"));
  }

  // NFC(): a text in its composed form, an accent apart from its letter
  // joined to it; a composed or plain text, a number and Null come back as
  // they are.
  void nfcComposesText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("composed");
    QTest::newRow("accent apart") << QVariant(QString::fromUtf8("CAFE\u0301 PE\u0301")) << QVariant(QStringLiteral("CAFÉ PÉ"));
    QTest::newRow("Greek letter and its accent") << QVariant(QString::fromUtf8("\u03b1\u0301")) << QVariant(QString::fromUtf8("\u03ac"));
    QTest::newRow("Angstrom sign") << QVariant(QString::fromUtf8("\u212b")) << QVariant(QString::fromUtf8("\u00c5"));
    QTest::newRow("composed already") << QVariant(QStringLiteral("AÇÚCAR µ")) << QVariant(QStringLiteral("AÇÚCAR µ"));
    QTest::newRow("plain") << QVariant(QStringLiteral("ARROZ")) << QVariant(QStringLiteral("ARROZ"));
    QTest::newRow("number") << QVariant(12) << QVariant(12);
    QTest::newRow("null") << QVariant() << QVariant();
  }
  void nfcComposesText() {
    QFETCH(QVariant, value);
    QFETCH(QVariant, composed);
    DbFixture f;
    Database db = f.open();
    sqlite3_stmt* s = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db.handle(), "SELECT NFC(?)", -1, &s, nullptr), SQLITE_OK);
    const QByteArray text = value.toString().toUtf8();
    if (value.typeId() == QMetaType::QString) sqlite3_bind_text(s, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    else if (value.isValid()) sqlite3_bind_int(s, 1, value.toInt());
    QCOMPARE(sqlite3_step(s), SQLITE_ROW);
    QVariant got;
    if (sqlite3_column_type(s, 0) == SQLITE_TEXT)
      got = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
    else if (sqlite3_column_type(s, 0) == SQLITE_INTEGER)
      got = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    QCOMPARE(got, composed);
  }

  void datesByDateValueAreDayFirst() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    Recordset rs = db.OpenRecordset("Estoque");
    const QList<QDateTime> dates = {QDateTime(QDate(2004, 2, 29), QTime(23, 59)), QDateTime(QDate(2004, 3, 1), QTime()),
                                    QDateTime(QDate(2004, 3, 31), QTime(0, 0)), QDateTime(QDate(2004, 4, 1), QTime(8, 0))};
    for (int i = 0; i < dates.size(); ++i) {
      rs.AddNew();
      rs["Produto"] = QString::number(i);
      rs["Data"] = dates[i];
      rs.Update();
    }
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Data >= DateValue('1/3/2004') AND Data <= DateValue(?) ORDER BY "
                       "Data DESC",
                   {Value("31/03/2004")}),
             QStringList({"2", "1"}));
    QVERIFY(failsWith(err::CriteriaMismatch, [&] { db.OpenRecordset("SELECT * FROM Estoque WHERE Data >= DateValue('31/2/2004')"); }));
    Recordset back = db.OpenRecordset("SELECT * FROM Estoque WHERE Produto = '3'");
    QCOMPARE(back["Data"].toDateTime(), dates[3]);
    QCOMPARE(back["Data"].toString(), QStringLiteral("01/04/2004 08:00:00"));
  }

  // A day whose midnight the computer's zone skips (daylight saving that
  // began at 00:00) is still a day: typed into a date column, compared by
  // DateValue and read as a date.
  void aDayWhoseMidnightTheZoneSkips() {
    const ScopedTimeZone saoPaulo("America/Sao_Paulo");
    QVERIFY(!QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid());  // the zone as the shop's computer has it
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    Recordset rs = db.OpenRecordset("Estoque");
    rs.AddNew();
    rs["Produto"] = "0";
    rs["Data"] = "04/11/2018";
    rs.Update();
    QCOMPARE(names(db, "SELECT * FROM Estoque WHERE Data = DateValue('4/11/2018')"), QStringList{"0"});
    QCOMPARE(db.OpenRecordset("Estoque")["Data"].toDate(), QDate(2018, 11, 4));
    QCOMPARE(Value("04/11/2018").toDate(), QDate(2018, 11, 4));
  }

  void valuesComeBackTyped() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    Recordset rs = db.OpenRecordset("Estoque");
    rs.AddNew();
    rs["Produto"] = "X";
    rs["Valor"] = "19,99";
    rs["ES"] = 2;
    rs["Qtde"] = "12,5";  // whole numbers round half to even
    rs["Ativo"] = true;
    rs["Data"] = "5/3/2004";
    rs.Update();
    rs.MoveLast();
    QCOMPARE(rs["Valor"].value().type(), Value::Type::Money);
    QCOMPARE(rs["Valor"].toMoney(), Money::fromUnits(199900));
    QCOMPARE(rs["ES"].value(), Value(2));
    QCOMPARE(rs["Qtde"].value(), Value(12));
    QCOMPARE(rs["Ativo"].value(), Value(true));
    QCOMPARE(rs["Data"].toDate(), QDate(2004, 3, 5));
    QVERIFY(rs["CodBarras"].isNull());

    // currency sums stay exact through the file
    for (int i = 0; i < 9; ++i) {
      rs.AddNew();
      rs["Valor"] = Money::fromUnits(1000);  // 0,10
      rs.Update();
    }
    Money total;
    Recordset all = db.OpenRecordset("SELECT * FROM Estoque WHERE Valor = ?", {Value(Money::fromUnits(1000))});
    for (; !all.Eof(); all.MoveNext()) total += all["Valor"].toMoney();
    QCOMPARE(total, *Money::parse(u"0,9"));
  }

  void assignmentRefusesWhatTheColumnCannotHold_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<Value>("value");
    QTest::addColumn<int>("error");
    QTest::newRow("text too long") << "CodBarras" << Value(QString(21, 'x')) << int(err::FieldTooSmall);
    QTest::newRow("text at width") << "CodBarras" << Value(QString(20, 'x')) << 0;
    QTest::newRow("word into number") << "Qtde" << Value("doze") << int(err::ConversionError);
    QTest::newRow("empty into number") << "Qtde" << Value("") << int(err::ConversionError);
    QTest::newRow("byte above 255") << "ES" << Value(256) << int(err::Overflow);
    QTest::newRow("byte below 0") << "ES" << Value(-1) << int(err::Overflow);
    QTest::newRow("long overflow") << "Qtde" << Value(3000000000LL) << int(err::Overflow);
    QTest::newRow("word into currency") << "Valor" << Value("R$ 5") << int(err::ConversionError);
    QTest::newRow("amount beyond money") << "Valor" << Value("922337203685477,58") << int(err::Overflow);
    QTest::newRow("amount below money") << "Valor" << Value("-922337203685477,01") << int(err::Overflow);
    QTest::newRow("largest amount") << "Valor" << Value("-922337203685477") << 0;
    QTest::newRow("bad date") << "Data" << Value("31/02/2004") << int(err::ConversionError);
    QTest::newRow("word into yes/no") << "Ativo" << Value("talvez") << int(err::ConversionError);
    QTest::newRow("the counter") << "Cod" << Value(5) << 3164;
    QTest::newRow("null anywhere") << "Qtde" << Value() << 0;
  }
  void assignmentRefusesWhatTheColumnCannotHold() {
    QFETCH(QString, field);
    QFETCH(Value, value);
    QFETCH(int, error);
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    Recordset rs = db.OpenRecordset("Estoque");
    rs.AddNew();
    rs["Produto"] = "CANETA";
    try {
      rs[field] = value;
      QCOMPARE(0, error);
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), error);
      QVERIFY(!e.description().isEmpty());
    }
    // the refused field is skipped, the rest is stored
    rs.Update();
    Recordset back = db.OpenRecordset("Estoque");
    QCOMPARE(back.RecordCount(), 1);
    QCOMPARE(back["Produto"].toString(), QStringLiteral("CANETA"));
  }

  void cursorMoves() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    Recordset empty = db.OpenRecordset("Estoque");
    QVERIFY(empty.Eof() && empty.Bof());
    QCOMPARE(empty.RecordCount(), 0);
    QVERIFY(failsWith(err::NoCurrentRecord, [&] { empty.MoveFirst(); }));
    QVERIFY(failsWith(err::NoCurrentRecord, [&] { empty["Produto"].toString(); }));

    for (const char* n : {"C", "A", "B", "D"}) addProduct(db, n);
    Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    QCOMPARE(rs.RecordCount(), 4);
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("A"));
    rs.MoveLast();
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("D"));
    rs.MoveNext();
    QVERIFY(rs.Eof() && !rs.Bof());
    QVERIFY(failsWith(err::NoCurrentRecord, [&] { rs.MoveNext(); }));
    rs.MovePrevious();
    rs.Move(-2);
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("B"));
    rs.Move(-5);
    QVERIFY(rs.Bof() && !rs.Eof());
    rs.MoveFirst();
    rs.Move(2);
    QCOMPARE(rs.AbsolutePosition(), 2);

    // without an ORDER BY the last row is the one added last
    addProduct(db, "0 NOVO");
    Recordset byTable = db.OpenRecordset("SELECT * FROM Estoque");
    byTable.MoveLast();
    QCOMPARE(byTable["Produto"].toString(), QStringLiteral("0 NOVO"));
  }

  void addNewEditDelete() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addProduct(db, "PRIMEIRO");
    Recordset rs = db.OpenRecordset("Estoque");
    rs.AddNew();
    const qint64 cod = rs["Cod"].toInt();  // the counter before Update
    QCOMPARE(cod, 2);
    rs["Produto"] = "SEGUNDO";
    rs.Update();
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("PRIMEIRO"));  // the cursor stays where it was
    rs.MoveLast();
    QCOMPARE(rs["Cod"].toInt(), cod);
    QCOMPARE(rs.RecordCount(), 2);

    rs.AddNew();
    rs["Produto"] = "DESISTIDO";
    rs.CancelUpdate();
    rs.AddNew();  // a counter is never given twice, even after a delete
    QCOMPARE(rs["Cod"].toInt(), 3);
    rs.CancelUpdate();

    rs.MoveFirst();
    rs.Edit();
    rs["Produto"] = "PRIMEIRO ALTERADO";
    rs.Update();
    QCOMPARE(names(db, "SELECT * FROM Estoque ORDER BY Cod"), QStringList({"PRIMEIRO ALTERADO", "SEGUNDO"}));
    QVERIFY(failsWith(err::UpdateWithoutEdit, [&] { rs["Produto"] = "sem Edit"; }));

    rs.MoveLast();
    rs.Delete();
    QVERIFY(failsWith(err::RecordDeleted, [&] { rs["Produto"].toString(); }));
    rs.MovePrevious();
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("PRIMEIRO ALTERADO"));
    addProduct(db, "TERCEIRO");
    Recordset again = db.OpenRecordset("Estoque");
    again.MoveLast();
    QVERIFY(again["Cod"].toInt() > cod);

    // a row deleted by another station reads as deleted
    Recordset stale = db.OpenRecordset("Estoque");
    db.Execute("DELETE * FROM Estoque WHERE Produto = ?", {Value("PRIMEIRO ALTERADO")});
    QVERIFY(failsWith(err::RecordDeleted, [&] { stale["Produto"].toString(); }));
    QVERIFY(failsWith(err::RecordDeleted, [&] { stale.Edit(); }));
  }

  void walksAcrossManyRows() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    {
      Recordset rs = db.OpenRecordset("Estoque");
      for (int i = 0; i < 300; ++i) {
        rs.AddNew();
        rs["Produto"] = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
        rs["Qtde"] = i;
        rs.Update();
      }
    }
    Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto DESC");
    int expected = 299;
    for (; !rs.Eof(); rs.MoveNext()) QCOMPARE(rs["Qtde"].toInt(), expected--);
    QCOMPARE(expected, -1);
    rs.MoveLast();
    for (expected = 0; !rs.Bof(); rs.MovePrevious()) QCOMPARE(rs["Qtde"].toInt(), expected++);
    QCOMPARE(expected, 300);

    // a change made through the same file shows at once in an open cursor
    rs.SetAbsolutePosition(150);
    QCOMPARE(rs["Qtde"].toInt(), 149);
    Recordset other = db.OpenRecordset("SELECT * FROM Estoque WHERE Qtde = ?", {Value(149)});
    other.Edit();
    other["Qtde"] = 1000;
    other.Update();
    QCOMPARE(rs["Qtde"].toInt(), 1000);
    rs.MoveNext();
    QCOMPARE(rs["Qtde"].toInt(), 148);
  }

  // Rows 0..count-1 with Qtde = i and names in another order than the
  // rows'; `spread` leaves gaps of that size between the counters.
  static void addNumbered(Database& db, int count, int spread = 1) {
    db.BeginTrans();
    for (int i = 0; i < count; ++i)
      db.Execute("INSERT INTO Estoque (Cod, Produto, Qtde) VALUES (?, ?, ?)",
                 {Value(1 + qint64(i) * spread), Value(QStringLiteral("P%1").arg((i * 7919) % count, 4, 10, QLatin1Char('0'))),
                  Value(i)});
    db.CommitTrans();
  }
  // What the engine itself lists for a condition and an order.
  static QList<qint64> quantities(Database& db, const QString& where, const QString& order) {
    QList<qint64> out;
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = ("SELECT Qtde FROM Estoque" + (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY " +
                            (order.isEmpty() ? QString() : order + ", ") + "rowid").toUtf8();
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW) out << sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return out;
  }

  void walksAndJumpsReadTheRecordsetsOwnRows_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("spread");
    QTest::newRow("every row") << "" << "" << 1;
    QTest::newRow("every third row") << "Qtde % 3 = 0" << "" << 1;
    QTest::newRow("one row in fifty") << "Qtde % 50 = 7" << "" << 1;
    QTest::newRow("far-apart counters") << "" << "" << 1000;
    QTest::newRow("by name") << "" << "Produto DESC" << 1;
    QTest::newRow("by name, some rows") << "Qtde % 4 <> 1" << "Produto" << 3;
  }
  void walksAndJumpsReadTheRecordsetsOwnRows() {
    QFETCH(QString, where);
    QFETCH(QString, order);
    QFETCH(int, spread);
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addNumbered(db, 700, spread);
    const QList<qint64> expected = quantities(db, where, order);
    QString sql = "SELECT * FROM Estoque";
    if (!where.isEmpty()) sql += " WHERE " + where;
    if (!order.isEmpty()) sql += " ORDER BY " + order;
    Recordset rs = db.OpenRecordset(sql);
    QCOMPARE(rs.RecordCount(), expected.size());
    QList<qint64> walked;
    for (; !rs.Eof(); rs.MoveNext()) walked << rs["Qtde"].toInt();
    QCOMPARE(walked, expected);
    walked.clear();
    for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) walked.prepend(rs["Qtde"].toInt());
    QCOMPARE(walked, expected);
    for (int p : {int(expected.size()) / 2, 0, int(expected.size()) - 1, 3}) {
      rs.SetAbsolutePosition(p);
      QCOMPARE(rs["Qtde"].toInt(), expected[p]);
    }

    // another station deletes one row and changes the next one: seen when
    // the cursor reads them again, and their neighbours stay as they are
    const int gone = int(expected.size()) / 3;
    Database other = f.open();
    other.Execute("DELETE * FROM Estoque WHERE Qtde = ?", {Value(expected[gone])});
    other.Execute("UPDATE Estoque SET Produto = 'MUDADO' WHERE Qtde = ?", {Value(expected[gone + 1])});
    rs.Reread();
    rs.SetAbsolutePosition(gone - 1);
    QCOMPARE(rs["Qtde"].toInt(), expected[gone - 1]);
    rs.MoveNext();
    QVERIFY(failsWith(err::RecordDeleted, [&] { rs["Qtde"].toInt(); }));
    rs.MoveNext();
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("MUDADO"));
    QCOMPARE(rs["Qtde"].toInt(), expected[gone + 1]);
    rs.MoveNext();
    QCOMPARE(rs["Qtde"].toInt(), expected[gone + 2]);
  }

  // Each kind of value comes out of a window as it went in, whether the
  // window reads a stretch of the table or names its keys, at the first
  // row, in the middle and at the last.
  void windowsReadEveryKindOfValue_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("a stretch of the table") << "Estoque";
    QTest::newRow("keys named") << "SELECT * FROM Estoque ORDER BY Produto DESC";
  }
  void windowsReadEveryKindOfValue() {
    QFETCH(QString, sql);
    DbFixture f;
    Database db = f.open();
    db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(50), Valor CURRENCY, Data DATE, ES BYTE, "
               "Qtde LONG, Ativo YESNO, Peso DOUBLE, Obs MEMO, CONSTRAINT ICod UNIQUE (Cod))");
    const int count = 300;
    const QString longText = QStringLiteral("AÇÚCAR CRISTAL ").repeated(40);
    {
      Recordset rs = db.OpenRecordset("Estoque");
      for (int i = 0; i < count; ++i) {
        rs.AddNew();
        rs["Produto"] = QStringLiteral("ÁGUA SÃO LOURENÇO %1").arg(count - i, 3, 10, QLatin1Char('0'));
        if (i % 3 != 1) {  // every third row's fields left Null
          rs["Valor"] = Money::fromUnits(123456 + i);
          rs["Data"] = i % 2 ? Value(QDate(2025, 3, 1 + i % 28), QTime(14, 32, 5)) : Value(QDate(2025, 3, 1 + i % 28));
          rs["ES"] = i % 256;
          rs["Qtde"] = -i;
          rs["Ativo"] = i % 2 == 0;
          rs["Peso"] = 0.5 + i;
          rs["Obs"] = i == count - 1 ? longText : QString();
        }
        rs.Update();
      }
    }
    Recordset rs = db.OpenRecordset(sql);
    QCOMPARE(rs.RecordCount(), count);
    int seen = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++seen) {
      const int i = int(rs["Cod"].toInt()) - 1;
      QCOMPARE(rs["Produto"].toString(), QStringLiteral("ÁGUA SÃO LOURENÇO %1").arg(count - i, 3, 10, QLatin1Char('0')));
      if (i % 3 == 1) {
        for (const char* name : {"Valor", "Data", "ES", "Qtde", "Ativo", "Peso", "Obs"})
          QVERIFY2(rs[name].isNull(), name);
        continue;
      }
      QCOMPARE(rs["Valor"].value(), Value(Money::fromUnits(123456 + i)));
      QCOMPARE(rs["Data"].toDateTime(), QDateTime(QDate(2025, 3, 1 + i % 28), i % 2 ? QTime(14, 32, 5) : QTime(0, 0)));
      QCOMPARE(rs["ES"].value(), Value(i % 256));
      QCOMPARE(rs["Qtde"].value(), Value(-i));
      QCOMPARE(rs["Ativo"].value(), Value(i % 2 == 0));
      QCOMPARE(rs["Peso"].toDouble(), 0.5 + i);
      QCOMPARE(rs["Obs"].toString(), i == count - 1 ? longText : QString());
    }
    QCOMPARE(seen, count);
  }

  // A window keeps every field of its rows as they were when it read them,
  // the fields not yet asked for included: a row another station changes
  // or deletes meanwhile reads as it was, whole, until the cursor reads it
  // again; then the change shows.
  void aWindowKeepsItsRowsWhole() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addProduct(db, "CANETA", Money::fromInt(2), "111");
    addProduct(db, "LÁPIS", Money::fromInt(1), "222");
    addProduct(db, "BORRACHA", Money::fromInt(3), "333");
    Recordset rs = db.OpenRecordset("Estoque");
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("CANETA"));
    Database other = f.open();
    other.Execute("UPDATE Estoque SET CodBarras = 'MUDADO', Valor = ? WHERE Produto = 'LÁPIS'", {Money::fromInt(9)});
    other.Execute("DELETE * FROM Estoque WHERE Produto = 'BORRACHA'");
    rs.MoveNext();
    QCOMPARE(rs["CodBarras"].toString(), QStringLiteral("222"));
    QCOMPARE(rs["Valor"].toMoney(), Money::fromInt(1));
    rs.MoveNext();
    QCOMPARE(rs["Cod"].toInt(), 3);
    QCOMPARE(rs["CodBarras"].toString(), QStringLiteral("333"));
    rs.Reread();
    QVERIFY(failsWith(err::RecordDeleted, [&] { rs["Cod"].toInt(); }));
    rs.MovePrevious();
    QCOMPARE(rs["CodBarras"].toString(), QStringLiteral("MUDADO"));
    QCOMPARE(rs["Valor"].toMoney(), Money::fromInt(9));
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("LÁPIS"));
  }

  // A window over a stretch of the table reads past a row another station
  // put in a gap between the recordset's own, and a window all of whose
  // rows are gone reads each of them as deleted.
  void aWindowReadsOnlyItsOwnRows() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addNumbered(db, 20, 2);  // counters 1, 3, 5 ... 39
    Recordset rs = db.OpenRecordset("Estoque");
    Database other = f.open();
    other.Execute("INSERT INTO Estoque (Cod, Produto, Qtde) VALUES (4, 'DE OUTRA ESTAÇÃO', 1000)");
    QList<qint64> walked;
    for (; !rs.Eof(); rs.MoveNext()) walked << rs["Qtde"].toInt();
    QCOMPARE(walked.size(), 20);
    QCOMPARE(walked.first(), 0);
    QCOMPARE(walked.last(), 19);
    QVERIFY(!walked.contains(1000));

    Recordset gone = db.OpenRecordset("SELECT * FROM Estoque WHERE Qtde < 1000");
    other.Execute("DELETE * FROM Estoque");
    int deleted = 0;
    for (; !gone.Eof(); gone.MoveNext())
      if (failsWith(err::RecordDeleted, [&] { gone["Produto"].toString(); })) ++deleted;
    QCOMPARE(deleted, 20);
  }

  // The memory of a window closed is read into by the next recordset's, of
  // another table and width, while others stay open: each reads its own.
  void windowMemoryPassesToTheNextRecordset() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addNumbered(db, 600);
    db.Execute("CREATE TABLE Pouco (Cod AUTOINCREMENT, Nome TEXT(20), CONSTRAINT ICod UNIQUE (Cod))");
    db.Execute("INSERT INTO Pouco (Nome) VALUES ('ÚNICO')");
    const QList<qint64> byName = quantities(db, {}, "Produto");
    for (int round = 0; round < 2; ++round) {
      {
        Recordset wide = db.OpenRecordset("Estoque");
        int n = 0;
        for (; !wide.Eof(); wide.MoveNext(), ++n) QCOMPARE(wide["Qtde"].toInt(), n);
        QCOMPARE(n, 600);
      }
      Recordset narrow = db.OpenRecordset("Pouco");
      QCOMPARE(narrow["Nome"].toString(), QStringLiteral("ÚNICO"));
      {
        Recordset named = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
        for (int i = 0; i < 300; ++i, named.MoveNext()) QCOMPARE(named["Qtde"].toInt(), byName[i]);
      }
      QCOMPARE(narrow["Cod"].toInt(), 1);
      QCOMPARE(narrow["Nome"].toString(), QStringLiteral("ÚNICO"));
      narrow.Reread();
      QCOMPARE(narrow["Nome"].toString(), QStringLiteral("ÚNICO"));
    }
  }

  void findFirstInAnyOrder_data() {
    QTest::addColumn<int>("spread");
    QTest::newRow("counters together") << 1;
    QTest::newRow("counters far apart") << 100000;
  }
  void findFirstInAnyOrder() {
    QFETCH(int, spread);
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addNumbered(db, 300, spread);
    Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    const QList<qint64> order = quantities(db, {}, "Produto");
    for (int q : {17, 299, 0, 150}) {
      rs.FindFirst("Qtde = ?", {Value(q)});
      QVERIFY(!rs.NoMatch());
      QCOMPARE(rs.AbsolutePosition(), order.indexOf(q));
      QCOMPARE(rs["Qtde"].toInt(), q);
    }
    // a row added through the recordset joins its end and is found there
    rs.AddNew();
    rs["Produto"] = "A PRIMEIRO PELO NOME";
    rs["Qtde"] = 5000;
    rs.Update();
    rs.FindFirst("Qtde = ?", {Value(5000)});
    QCOMPARE(rs.AbsolutePosition(), 300);
    // a row deleted is found no more and the rows after it move up
    rs.FindFirst("Qtde = ?", {Value(order[10])});
    rs.Delete();
    rs.FindFirst("Qtde = ?", {Value(order[10])});
    QVERIFY(rs.NoMatch());
    rs.FindFirst("Qtde = ?", {Value(order[11])});
    QCOMPARE(rs.AbsolutePosition(), 10);
    rs.FindFirst("Qtde = ?", {Value(5000)});
    QCOMPARE(rs.AbsolutePosition(), 299);
  }

  void readAheadAgreesWithTheFile_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("indexed");  // the order read along an index, from both ends at once
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one row") << 1 << false;
    QTest::newRow("fewer than the first keys") << 700 << false;
    QTest::newRow("many more") << 200000 << false;
    QTest::newRow("many more, indexed") << 400000 << true;
  }
  void readAheadAgreesWithTheFile() {
    QFETCH(int, count);
    QFETCH(bool, indexed);
    ReadAheadFromZero readAhead;
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    if (indexed) db.Execute("CREATE INDEX IProduto ON Estoque (Produto)");
    addMany(db, count);
    const QList<qint64> expected = quantities(db, {}, "Produto");
    const char* sql = "SELECT * FROM Estoque ORDER BY Produto";

    // the last row at once, before the others can have been read
    {
      Recordset rs = db.OpenRecordset(sql);
      QCOMPARE(rs.RecordCount(), count);
      if (count == 0) {
        QVERIFY(rs.Eof() && rs.Bof());
        QVERIFY(failsWith(err::NoCurrentRecord, [&] { rs.MoveLast(); }));
        return;
      }
      QCOMPARE(rs["Qtde"].toInt(), expected.first());
      rs.MoveLast();
      QCOMPARE(rs.AbsolutePosition(), count - 1);
      QCOMPARE(rs["Qtde"].toInt(), expected.last());
      rs.MoveNext();
      QVERIFY(rs.Eof());
    }
    // the rows known before they are all counted, then their number
    {
      Recordset rs = db.OpenRecordset(sql);
      bool exact = false;
      const int soFar = rs.RecordCountSoFar(&exact);
      QVERIFY2(exact ? soFar == count : soFar > 0 && soFar < count, qPrintable(QString::number(soFar)));
      QVERIFY(rs.ExpectedCount() >= count);
      QVERIFY(!rs.Eof() && !rs.Bof());
      rs.SetAbsolutePosition(soFar - 1);
      QCOMPARE(rs["Qtde"].toInt(), expected[soFar - 1]);
      rs.MoveNext();
      QCOMPARE(rs.Eof(), soFar == count);
      if (soFar < count) QCOMPARE(rs["Qtde"].toInt(), expected[soFar]);
      QCOMPARE(rs.RecordCount(), count);
      QCOMPARE(rs.RecordCountSoFar(&exact), count);
      QVERIFY(exact);
      QCOMPARE(rs.ExpectedCount(), count);
    }
    // a search that lands beyond the first keys
    {
      Recordset rs = db.OpenRecordset(sql);
      const int far = count - 1 - count / 5;
      rs.FindFirst("Qtde = ?", {Value(expected[far])});
      QVERIFY(!rs.NoMatch());
      QCOMPARE(rs.AbsolutePosition(), far);
      QCOMPARE(rs["Qtde"].toInt(), expected[far]);
      rs.MovePrevious();
      if (far > 0) QCOMPARE(rs["Qtde"].toInt(), expected[far - 1]);
    }
    // a whole walk, past the first keys while the others are read, and a
    // jump into the middle
    {
      Recordset rs = db.OpenRecordset(sql);
      QList<qint64> walked;
      for (; !rs.Eof(); rs.MoveNext()) walked << rs["Qtde"].toInt();
      QCOMPARE(walked, expected);
      rs.SetAbsolutePosition(count / 2);
      QCOMPARE(rs["Qtde"].toInt(), expected[count / 2]);
    }
    // changes through it: a row added joins the end, a row deleted leaves
    {
      Recordset rs = db.OpenRecordset(sql);
      rs.AddNew();
      rs["Produto"] = "A ANTES DE TODOS";
      rs["Qtde"] = -1;
      rs.Update();
      QCOMPARE(rs.RecordCount(), count + 1);
      rs.MoveLast();
      QCOMPARE(rs["Qtde"].toInt(), -1);
      rs.MoveFirst();
      rs.Delete();
      QCOMPARE(rs.RecordCount(), count);
      rs.MoveNext();
      if (count > 1) QCOMPARE(rs["Qtde"].toInt(), expected[1]);
    }
    // closed while the others are still being read
    for (int i = 0; i < 3; ++i) db.OpenRecordset(sql).Close();
    Recordset again = db.OpenRecordset(sql);
    QCOMPARE(again.RecordCount(), count);
  }

  // Another station adds and deletes rows while the keys are read: the
  // recordset holds the rows of one moment, as one read gives them; the
  // deleted row reads as deleted, the new one shows at the next opening.
  void readAheadAndAnotherStation() {
    ReadAheadFromZero readAhead;
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    const int count = 200000;
    addMany(db, count);
    const QList<qint64> expected = quantities(db, {}, "Produto");
    Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    Database other = f.open();
    other.Execute("DELETE * FROM Estoque WHERE Qtde = ?", {Value(expected[count - 10])});
    other.Execute("INSERT INTO Estoque (Produto, Qtde) VALUES ('ZZZ ULTIMO', -5)");
    other.Execute("INSERT INTO Estoque (Produto, Qtde) VALUES ('A PRIMEIRO', -6)");
    QCOMPARE(rs.RecordCount(), count);
    rs.MoveLast();
    QCOMPARE(rs["Qtde"].toInt(), expected.last());
    rs.Move(-9);
    QVERIFY(failsWith(err::RecordDeleted, [&] { rs["Qtde"].toInt(); }));
    rs.MoveFirst();
    QCOMPARE(rs["Qtde"].toInt(), expected.first());
    rs.FindFirst("Qtde = ?", {Value(-5)});
    QVERIFY(rs.NoMatch());

    Recordset now = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    QCOMPARE(now.RecordCount(), count + 1);
    QCOMPARE(now["Qtde"].toInt(), -6);
    now.MoveLast();
    QCOMPARE(now["Qtde"].toInt(), -5);
  }

  // Rows added one after another in a transaction, by two recordsets and
  // by a statement in between, each take the next counter; after a
  // rollback the counters undone are given again, as the file holds them.
  void countersOfRowsAddedInATransaction() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addProduct(db, "PRIMEIRO");
    Recordset a = db.OpenRecordset("Estoque");
    Recordset b = db.OpenRecordset("SELECT * FROM Estoque WHERE Qtde = 1");
    auto add = [](Recordset& rs, const char* name) {
      rs.AddNew();
      const qint64 cod = rs["Cod"].toInt();
      rs["Produto"] = name;
      rs.Update();
      return cod;
    };
    db.BeginTrans();
    QCOMPARE(add(a, "A1"), 2);
    QCOMPARE(add(a, "A2"), 3);
    QCOMPARE(add(b, "B1"), 4);
    QCOMPARE(add(a, "A3"), 5);
    db.Execute("INSERT INTO Estoque (Produto) VALUES (?)", {Value("DE FORA")});
    QCOMPARE(add(a, "A4"), 7);
    db.CommitTrans();
    QCOMPARE(add(a, "A5"), 8);
    db.BeginTrans();
    QCOMPARE(add(a, "DESFEITO"), 9);
    db.Rollback();
    QCOMPARE(add(a, "A6"), 9);
    QCOMPARE(names(db, "SELECT * FROM Estoque ORDER BY Cod"),
             QStringList({"PRIMEIRO", "A1", "A2", "B1", "A3", "DE FORA", "A4", "A5", "A6"}));
  }

  // The statements that store a row are kept with the table, for each set
  // of fields, and shared by every recordset over it: each recordset still
  // writes only the fields it changed or filled, over what another station
  // stored meanwhile, also after the table's columns changed.
  void rowsStoredThroughStatementsKeptWithTheTable() {
    DbFixture f;
    Database a = f.open();
    makeProducts(a);
    addProduct(a, "CANETA", Money::fromInt(2), "789001");
    Database b = f.open();
    auto edit = [&](const char* field, const Value& v) {
      Recordset rs = a.OpenRecordset("SELECT * FROM Estoque WHERE Produto Like ?", {Value("CANETA*")});
      rs.Edit();
      rs[field] = v;
      rs.Update();
    };
    auto row = [&] {
      Recordset rs = b.OpenRecordset("Estoque");
      return QStringList{rs["Produto"].toString(), rs["Valor"].toMoney().toPlainText(), rs["Qtde"].isNull() ? "<null>" : rs["Qtde"].toString(),
                         rs["CodBarras"].toString()};
    };
    edit("Qtde", 10);
    b.Execute("UPDATE Estoque SET Valor = ?, CodBarras = ?", {Value(Money::fromInt(3)), Value("789009")});
    edit("Qtde", 9);  // the same field again: the other station's values stay
    QCOMPARE(row(), QStringList({"CANETA", "3", "9", "789009"}));
    edit("Produto", "CANETA D'ÁGUA");  // another field: the count stays
    QCOMPARE(row(), QStringList({"CANETA D'ÁGUA", "3", "9", "789009"}));
    Recordset before = a.OpenRecordset("Estoque");
    a.Execute("ALTER TABLE Estoque ADD COLUMN Grupo TEXT(20)");
    b.Execute("UPDATE Estoque SET Grupo = ?", {Value("ESCRITA")});
    edit("Qtde", 8);
    before.Edit();
    before["Valor"] = Money::fromInt(4);
    before.Update();
    QCOMPARE(row(), QStringList({"CANETA D'ÁGUA", "4", "8", "789009"}));
    QCOMPARE(a.OpenRecordset("Estoque")["Grupo"].toString(), QStringLiteral("ESCRITA"));

    // Rows added with other fields each take only their own.
    Recordset one = a.OpenRecordset("SELECT * FROM Estoque WHERE Cod = ?", {Value(0)});
    one.AddNew();
    one["Produto"] = "LÁPIS";
    one["Qtde"] = 5;
    one.Update();
    Recordset other = a.OpenRecordset("SELECT * FROM Estoque WHERE Cod = ?", {Value(0)});
    other.AddNew();
    other["Produto"] = "BORRACHA";
    other["CodBarras"] = "789003";
    other.Update();
    Recordset rs = b.OpenRecordset("SELECT * FROM Estoque ORDER BY Cod");
    rs.MoveLast();
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("BORRACHA"));
    QVERIFY(rs["Qtde"].isNull());
    QCOMPARE(rs["CodBarras"].toString(), QStringLiteral("789003"));
    rs.MovePrevious();
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("LÁPIS"));
    QCOMPARE(rs["Qtde"].toInt(), 5);
    QVERIFY(rs["CodBarras"].isNull());
  }

  // Statements run again are kept prepared: a change of a table's columns
  // still shows in the next recordset and the next statement.
  void columnsAddedShowInStatementsRunAgain() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addProduct(db, "CANETA", Money::fromInt(2));
    const QString query = "SELECT Estoque.*, 1 AS Um FROM Estoque WHERE Produto = ?";
    QCOMPARE(db.OpenRecordset(query, {Value("CANETA")}).FieldCount(), 9);
    db.Execute("UPDATE Estoque SET Qtde = ? WHERE Produto = ?", {Value(3), Value("CANETA")});
    db.Execute("ALTER TABLE Estoque ADD COLUMN Grupo TEXT(20)");
    db.Execute("UPDATE Estoque SET Grupo = ? WHERE Produto = ?", {Value("ESCRITA"), Value("CANETA")});
    Recordset rs = db.OpenRecordset(query, {Value("CANETA")});
    QCOMPARE(rs.FieldCount(), 10);
    QCOMPARE(rs["Grupo"].toString(), QStringLiteral("ESCRITA"));
    QCOMPARE(rs["Qtde"].toInt(), 3);
    Recordset table = db.OpenRecordset("Estoque");
    QCOMPARE(table["Grupo"].toString(), QStringLiteral("ESCRITA"));
  }

  void findFirst() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addProduct(db, "CANETA", Money::fromInt(2), "789001");
    addProduct(db, "BORRACHA", Money::fromInt(1), "789002");
    addProduct(db, "LÁPIS", Money::fromInt(1), "789003");
    Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    rs.FindFirst("CodBarras = ?", {Value("789001")});
    QVERIFY(!rs.NoMatch());
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("CANETA"));
    rs.FindFirst("Valor = ?", {Value(Money::fromInt(1))});  // first in the recordset's own order
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("BORRACHA"));
    rs.FindFirst("Produto = 'lápis'");  // case ignored; without its accent it would be another name
    QCOMPARE(rs["CodBarras"].toString(), QStringLiteral("789003"));
    rs.FindFirst("CodBarras = ?", {Value("000")});
    QVERIFY(rs.NoMatch());
    QCOMPARE(rs["Produto"].toString(), QStringLiteral("LÁPIS"));  // stays put
    // a row outside the recordset is not found
    Recordset some = db.OpenRecordset("SELECT * FROM Estoque WHERE Valor = ?", {Value(Money::fromInt(1))});
    some.FindFirst("Produto = 'CANETA'");
    QVERIFY(some.NoMatch());
  }

  void readOnlyRecordsetForOtherQueries() {
    DbFixture f;
    Database db = f.open();
    makeProducts(db);
    addProduct(db, "A", Money::fromInt(3));
    Recordset rs = db.OpenRecordset("SELECT Produto, Valor FROM Estoque");
    QCOMPARE(rs["Valor"].toMoney(), Money::fromInt(3));
    QVERIFY(!rs.Updatable());
    QVERIFY(failsWith(err::ReadOnly, [&] { rs.Edit(); }));
  }

  void transactionAcrossFiles() {
    QTemporaryDir dir;
    dao::CreateDatabase(dir.filePath("MDBEstoque.mdb")).Close();
    dao::CreateDatabase(dir.filePath("MDBF.mdb")).Close();
    {
      Database a = dao::OpenDatabase(dir.filePath("MDBEstoque.mdb"));
      makeProducts(a);
      Database b = dao::OpenDatabase(dir.filePath("MDBF.mdb"));
      b.Execute("CREATE TABLE CodVenda (Cod AUTOINCREMENT, Cx LONG, CONSTRAINT ICod UNIQUE (Cod))");
    }
    auto sale = [&](bool commit) {
      Database db = dao::OpenDatabase(dir.filePath("MDBEstoque.mdb"));
      db.Attach(dir.filePath("mdbf.MDB"));
      db.BeginTrans();
      Recordset v = db.OpenRecordset("CodVenda");
      v.AddNew();
      v["Cx"] = 1;
      v.Update();
      addProduct(db, "ITEM");
      if (commit) db.CommitTrans();
      else db.Rollback();
    };
    sale(false);
    sale(true);
    QCOMPARE(dao::OpenDatabase(dir.filePath("MDBEstoque.mdb")).OpenRecordset("Estoque").RecordCount(), 1);
    QCOMPARE(dao::OpenDatabase(dir.filePath("MDBF.mdb")).OpenRecordset("CodVenda").RecordCount(), 1);
  }

  // A file that fails under an open connection is the one the error names,
  // also when it is attached to another file's connection: a user restoring
  // from the message must put back the right file.
  void aFailingFileIsTheOneNamed_data() {
    QTest::addColumn<QString>("dano");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<int>("numero");
    QTest::newRow("attached removed") << "removed" << "MDBF.mdb" << int(err::FileNotFound);
    QTest::newRow("attached replaced by a copy") << "replaced" << "MDBF.mdb" << int(err::FileNotFound);
    QTest::newRow("attached header damaged") << "header" << "MDBF.mdb" << int(err::UnrecognizedFormat);
    QTest::newRow("attached page damaged") << "page" << "MDBF.mdb" << int(err::UnrecognizedFormat);
    QTest::newRow("main header damaged") << "header" << "MDBEstoque.mdb" << int(err::UnrecognizedFormat);
    QTest::newRow("main removed") << "removed" << "MDBEstoque.mdb" << int(err::FileNotFound);
  }
  void aFailingFileIsTheOneNamed() {
    QFETCH(QString, dano);
    QFETCH(QString, arquivo);
    QFETCH(int, numero);
    QTemporaryDir dir;
    dao::CreateDatabase(dir.filePath("MDBEstoque.mdb")).Close();
    dao::CreateDatabase(dir.filePath("MDBF.mdb")).Close();
    {
      Database a = dao::OpenDatabase(dir.filePath("MDBEstoque.mdb"));
      makeProducts(a);
      for (int i = 0; i < 200; ++i) addProduct(a, QStringLiteral("ITEM %1").arg(i));
      Database b = dao::OpenDatabase(dir.filePath("MDBF.mdb"));
      b.Execute("CREATE TABLE CodVenda (Cod AUTOINCREMENT, Cx LONG, CONSTRAINT ICod UNIQUE (Cod))");
      for (int i = 0; i < 200; ++i) b.Execute("INSERT INTO CodVenda (Cx) VALUES (?)", {i});
    }
    Database db = dao::OpenDatabase(dir.filePath("MDBEstoque.mdb"));
    db.Attach(dir.filePath("MDBF.mdb"));
    // A file replaced before a sale begins is simply the one the sale
    // writes (see the stations' tests); replaced while the sale is under
    // way, it is the one named.
    std::function<void()> meanwhile;
    auto sale = [&] {
      db.BeginTrans();
      try {
        if (meanwhile) meanwhile();
        Recordset v = db.OpenRecordset("CodVenda");
        v.AddNew();
        v["Cx"] = 1;
        v.Update();
        addProduct(db, "ITEM");
        db.CommitTrans();
      } catch (...) {
        try {
          db.Rollback();
        } catch (const dao::Error&) {
        }
        throw;
      }
    };
    sale();  // both files in use

    const QString alvo = dir.filePath(arquivo);
    QFile f(alvo);
    if (dano == "removed") {
      QVERIFY(f.remove());
    } else if (dano == "replaced") {
      meanwhile = [&] {
        QVERIFY(f.copy(alvo + ".copia"));
        QVERIFY(f.remove());
        QVERIFY(QFile::rename(alvo + ".copia", alvo));
      };
    } else {
      QVERIFY(f.open(QIODevice::ReadWrite));
      if (dano == "header") {
        f.write(QByteArray(100, 'x'));
      } else {
        // a page of the table's tree, and the change counter moved so that
        // the open connection reads the file again
        QVERIFY(f.seek(4096));
        f.write(QByteArray(4096, char(0xA5)));
        QVERIFY(f.seek(24));
        f.write(QByteArray("\x7f\x7f\x7f\x7f", 4));
      }
      f.close();
    }
    try {
      sale();
      QFAIL("the sale went through");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), numero);
      QCOMPARE(QFileInfo(e.file()).fileName(), arquivo);
      QVERIFY2(e.description().contains(arquivo), qPrintable(e.description()));
      const QString outro = arquivo == "MDBF.mdb" ? "MDBEstoque.mdb" : "MDBF.mdb";
      QVERIFY2(!e.description().contains(outro), qPrintable(e.description()));
    }
  }

  void twoConnectionsOnOneFile() {
    DbFixture f;
    Database a = f.open();
    makeProducts(a);
    addProduct(a, "CANETA");
    Database b = f.open();
    Recordset ra = a.OpenRecordset("Estoque");
    Recordset rb = b.OpenRecordset("Estoque");

    // a cursor shows what another station stored since it opened
    rb.Edit();
    rb["Qtde"] = 10;
    rb.Update();
    QCOMPARE(ra["Qtde"].toInt(), 10);

    // a pessimistic Edit re-reads the row under the lock
    rb.Edit();
    rb["Qtde"] = rb["Qtde"].toInt() - 1;
    rb.Update();
    ra.Edit();
    QCOMPARE(ra["Qtde"].toInt(), 9);
    ra.CancelUpdate();

    // optimistic: the conflict shows at Update and nothing is written
    ra.SetLockEdits(false);
    ra.Edit();
    ra["Qtde"] = 100;
    rb.Edit();
    rb["Qtde"] = 5;
    rb.Update();
    QVERIFY(failsWith(err::WriteConflict, [&] { ra.Update(); }));
    QVERIFY(!ra.Editing());
    QCOMPARE(b.OpenRecordset("Estoque")["Qtde"].toInt(), 5);
  }

  // A walk over a table with a damaged page reads every row that stands on
  // a sound page; each row of the damaged page fails with the damage error,
  // and the walk goes on past it.
  void aDamagedPageCostsOnlyItsOwnRows() {
    DbFixture f;
    constexpr int Linhas = 2000;
    QList<int> folhas;
    int tamanho = 0;
    {
      Database db = f.open();
      makeProducts(db);
      addMany(db, Linhas);
      QCOMPARE(sqlite3_exec(db.handle(), "CREATE INDEX IProduto ON Estoque (Produto)", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db.handle(), "SELECT pageno, pgsize FROM dbstat WHERE name = 'Estoque' AND pagetype = 'leaf'",
                         -1, &s, nullptr);
      while (sqlite3_step(s) == SQLITE_ROW) {
        folhas << sqlite3_column_int(s, 0);
        tamanho = sqlite3_column_int(s, 1);
      }
      sqlite3_finalize(s);
    }
    QVERIFY(folhas.size() >= 4 && tamanho > 0);
    {
      QFile arquivo(f.path);
      QVERIFY(arquivo.open(QIODevice::ReadWrite));
      QVERIFY(arquivo.seek(qint64(folhas[folhas.size() / 2] - 1) * tamanho));
      arquivo.write(QByteArray(tamanho, '\x7f'));
    }
    int perdidas = 0;  // as the engine reads them one by one
    {
      Database db = f.open();
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db.handle(), "SELECT Produto FROM Estoque WHERE rowid = ?", -1, &s, nullptr);
      for (int cod = 1; cod <= Linhas; ++cod) {
        sqlite3_bind_int(s, 1, cod);
        if ((sqlite3_step(s) & 0xFF) == SQLITE_CORRUPT) ++perdidas;
        sqlite3_reset(s);
      }
      sqlite3_finalize(s);
    }
    QVERIFY(perdidas > 0 && perdidas < Linhas / 10);

    Database db = f.open();
    Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    QCOMPARE(rs.RecordCount(), Linhas);
    int lidas = 0, falhas = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      try {
        rs["Produto"].toString();
        ++lidas;
      } catch (const dao::Error& e) {
        QCOMPARE(e.number(), err::UnrecognizedFormat);
        ++falhas;
      }
    }
    QCOMPARE(falhas, perdidas);
    QCOMPARE(lidas, Linhas - perdidas);
  }

  // A search whose way through the file meets a damaged page (a leaf of
  // the index it looks in, of the table, or both) still finds every row
  // that stands on a sound page; a row on the damaged page fails with the
  // damage error, never as a row that is not there.
  void aSearchFindsEveryRowOnASoundPage_data() {
    QTest::addColumn<QStringList>("danificadas");
    QTest::addColumn<QString>("criterio");
    QTest::newRow("index leaf, by code") << QStringList{"ICodBarras"} << "CodBarras = ?";
    QTest::newRow("index leaf, by the start of the name") << QStringList{"IProduto"} << "Produto LIKE ?";
    QTest::newRow("table leaf, by the start of the name") << QStringList{"Estoque"} << "Produto LIKE ?";
    QTest::newRow("index and table leaves, by code") << QStringList{"ICodBarras", "Estoque"} << "CodBarras = ?";
  }
  void aSearchFindsEveryRowOnASoundPage() {
    QFETCH(QStringList, danificadas);
    QFETCH(QString, criterio);
    DbFixture f;
    constexpr int Linhas = 1200;
    productsToDamage(f, Linhas);
    // The counter's list, open before the damage: the order of the names
    // comes from their index.
    Database db = f.open();
    Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    for (const QString& nome : danificadas) damageLeaf(f, nome);
    f.open().Execute("PRAGMA user_version = 1");  // another station writes: what was read before is read again
    const QSet<int> perdidas = unreadableRows(f, Linhas);  // rows on the damaged table page
    QCOMPARE(perdidas.isEmpty(), !danificadas.contains("Estoque"));
    QSet<int> semIndice;  // sound rows the index no longer leads to
    {
      sqlite3_stmt* s = nullptr;
      const QByteArray sql = criterio.startsWith("CodBarras") ? "SELECT rowid FROM Estoque WHERE CodBarras = printf('C%06d', ?)"
                                                            : "SELECT rowid FROM Estoque INDEXED BY IProduto WHERE Produto = printf('PRODUTO %05d', ?)";
      sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &s, nullptr);
      for (int cod = 1; cod <= Linhas; ++cod) {
        sqlite3_bind_int(s, 1, cod);
        if ((sqlite3_step(s) & 0xFF) == SQLITE_CORRUPT && !perdidas.contains(cod)) semIndice << cod;
        sqlite3_reset(s);
      }
      sqlite3_finalize(s);
    }
    QCOMPARE(!semIndice.isEmpty(), danificadas.contains(criterio.startsWith("CodBarras") ? "ICodBarras" : "IProduto"));
    for (int cod = 1; cod <= Linhas; cod += 7) {
      const QString valor = criterio.startsWith("CodBarras") ? QStringLiteral("C%1").arg(cod, 6, 10, QLatin1Char('0'))
                                                            : QStringLiteral("PRODUTO %1*").arg(cod, 5, 10, QLatin1Char('0'));
      try {
        rs.FindFirst(criterio, {valor});
        QVERIFY2(!perdidas.contains(cod), qPrintable(QString::number(cod)));
        QVERIFY2(!rs.NoMatch(), qPrintable(QString::number(cod)));
        QCOMPARE(rs["Qtde"].toInt(), cod);
      } catch (const dao::Error& e) {
        // Searched past the table's rows (the index lost the way to it),
        // a row the list has before it could not be read, and may match.
        const bool antesIlegivel = semIndice.contains(cod) && !perdidas.isEmpty() && *std::min_element(perdidas.begin(), perdidas.end()) < cod;
        QVERIFY2(perdidas.contains(cod) || antesIlegivel, qPrintable(QString::number(cod) + ": " + e.description()));
        QCOMPARE(e.number(), err::UnrecognizedFormat);
      }
    }
  }

  // A search that has to go past rows it cannot read (a scan of the names,
  // which no index serves) never takes a later match for the first: when a
  // row that could not be read stands before the one found, in the list's
  // order, it fails with the damage (that row may match); a match before
  // the damage is found.
  void aSearchNeverTakesALaterMatchForTheFirst_data() {
    QTest::addColumn<int>("desde");   // the first Qtde (= Cod) that matches: 0 the first row lost, -1 the last
    QTest::addColumn<int>("achado");  // the row found, 0 none (the damage told)
    QTest::newRow("the first row lost matches first") << 0 << 0;
    QTest::newRow("the last row lost matches first") << -1 << 0;
    QTest::newRow("a row before the damage matches first") << -2 << -2;
    QTest::newRow("the row after the damage matches first") << -3 << 0;
  }
  void aSearchNeverTakesALaterMatchForTheFirst() {
    QFETCH(int, desde);
    QFETCH(int, achado);
    DbFixture f;
    constexpr int Linhas = 1200;
    productsToDamage(f, Linhas);
    Database db = f.open();
    Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto");
    damageLeaf(f, "Estoque");
    f.open().Execute("PRAGMA user_version = 1");
    const QSet<int> perdidas = unreadableRows(f, Linhas);
    QVERIFY(!perdidas.isEmpty());
    const int primeira = *std::min_element(perdidas.begin(), perdidas.end());
    const int ultima = *std::max_element(perdidas.begin(), perdidas.end());
    QCOMPARE(ultima - primeira + 1, int(perdidas.size()));  // one page: rows one after another
    QVERIFY(primeira > 1 && ultima < Linhas);
    auto cod = [&](int qual) { return qual == 0 ? primeira : qual == -1 ? ultima : qual == -2 ? primeira - 1 : ultima + 1; };
    try {
      rs.FindFirst("Produto LIKE ? AND Qtde >= ?", {QStringLiteral("PRODUTO*"), cod(desde)});
      QVERIFY2(achado != 0, qPrintable(QStringLiteral("found %1").arg(rs.NoMatch() ? -1 : rs["Qtde"].toInt())));
      QVERIFY(!rs.NoMatch());
      QCOMPARE(rs["Qtde"].toInt(), cod(achado));
    } catch (const dao::Error& e) {
      QVERIFY2(achado == 0, qPrintable(e.description()));
      QCOMPARE(e.number(), err::UnrecognizedFormat);
    }
  }

  // A list in the order of an index whose page is damaged opens all the
  // same, every row in its place, read from the table's own rows; the
  // damage is told. With a page of the table's own rows damaged too, it
  // fails with the damage. Also when the list is read on a second
  // connection as it opens.
  void aListOpensPastADamagedIndex_data() {
    QTest::addColumn<QStringList>("danificadas");
    QTest::addColumn<bool>("adiante");
    QTest::addColumn<QString>("folha");  // the index's leaf lost: its first, a middle one or its last
    for (const char* folha : {"first", "middle", "last"}) {
      const auto row = [&](const char* nome) -> QTestData& {
        return QTest::newRow(qPrintable(QStringLiteral("%1, %2 leaf lost").arg(nome, folha)));
      };
      row("names' index") << QStringList{"IProduto"} << false << folha;
      row("names' index, read ahead") << QStringList{"IProduto"} << true << folha;
      row("names' index and the table") << QStringList{"IProduto", "Estoque"} << false << folha;
      row("names' index and the table, read ahead") << QStringList{"IProduto", "Estoque"} << true << folha;
    }
  }
  void aListOpensPastADamagedIndex() {
    QFETCH(QStringList, danificadas);
    QFETCH(bool, adiante);
    QFETCH(QString, folha);
    DbFixture f;
    constexpr int Linhas = 1200;
    productsToDamage(f, Linhas);
    QStringList antes;  // the names in order, as the sound file lists them
    {
      Database db = f.open();
      for (Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto DESC"); !rs.Eof(); rs.MoveNext())
        antes << rs["Produto"].toString();
    }
    for (const QString& nome : danificadas) damageLeaf(f, nome, nome == "IProduto" ? folha : QStringLiteral("middle"));
    QStringList avisados;
    dao::SetDamageListener([&](const QString& arquivo) { avisados << arquivo; });
    const auto semOuvinte = qScopeGuard([] { dao::SetDamageListener({}); });
    std::optional<ReadAheadFromZero> cedo;
    if (adiante) cedo.emplace();
    Database db = f.open();
    try {
      QStringList depois;
      for (Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Produto DESC"); !rs.Eof(); rs.MoveNext())
        depois << rs["Produto"].toString();
      QVERIFY(!danificadas.contains("Estoque"));
      QCOMPARE(depois, antes);
    } catch (const dao::Error& e) {
      QVERIFY2(danificadas.contains("Estoque"), qPrintable(e.description()));
      QCOMPARE(e.number(), err::UnrecognizedFormat);
    }
    QVERIFY(!avisados.isEmpty());
  }

  // A count, a sum or a search by a column that meets a damaged index goes
  // on through the table's own rows: the same answer as the sound file's,
  // and the damage told. Damage in the table itself still fails the read.
  void aReadingOfRowsGoesOnPastADamagedIndex_data() {
    QTest::addColumn<QStringList>("danificadas");
    QTest::newRow("names' index") << QStringList{"IProduto"};
    QTest::newRow("codes' index") << QStringList{"ICodBarras"};
    QTest::newRow("names' index and the table") << QStringList{"IProduto", "Estoque"};
  }
  void aReadingOfRowsGoesOnPastADamagedIndex() {
    QFETCH(QStringList, danificadas);
    DbFixture f;
    constexpr int Linhas = 1200;
    productsToDamage(f, Linhas);
    const QList<QPair<QString, dao::Params>> leituras{
        {"SELECT Count(*) FROM Estoque", {}},
        {"SELECT Count(*), Sum(Qtde) FROM Estoque WHERE Produto >= ?", {QString("PRODUTO 00300")}},
        {"SELECT Qtde FROM Estoque WHERE Produto = ?", {QString("PRODUTO 00600")}},
        {"SELECT E.Qtde FROM Estoque AS E WHERE E.CodBarras = ? OR E.Produto Is Null", {QString("C000601")}},
        {"SELECT Produto FROM Estoque WHERE Produto Like ? ORDER BY Produto", {QString("PRODUTO 006%")}},
    };
    const auto le = [&](Database& db, const QPair<QString, dao::Params>& l) {
      QStringList linhas;
      for (Recordset rs = db.OpenRecordset(l.first, l.second); !rs.Eof(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.FieldCount(); ++i) campos << rs.value(i).toString();
        linhas << campos.join('|');
      }
      return linhas;
    };
    QList<QStringList> antes;
    {
      Database db = f.open();
      for (const auto& l : leituras) antes << le(db, l);
    }
    for (const QString& nome : danificadas) damageLeaf(f, nome);
    QStringList avisados;
    dao::SetDamageListener([&](const QString& arquivo) { avisados << arquivo; });
    const auto semOuvinte = qScopeGuard([] { dao::SetDamageListener({}); });
    Database db = f.open();
    for (qsizetype i = 0; i < leituras.size(); ++i) {
      try {
        const QStringList depois = le(db, leituras[i]);
        QVERIFY2(!danificadas.contains("Estoque"), qPrintable(leituras[i].first));
        QCOMPARE(depois, antes[i]);
      } catch (const dao::Error& e) {
        QVERIFY2(danificadas.contains("Estoque"), qPrintable(leituras[i].first + ": " + e.description()));
        QCOMPARE(e.number(), err::UnrecognizedFormat);
      }
    }
    QVERIFY(!avisados.isEmpty());
  }

  // A list over a table with a lost page shows every row of its other
  // pages, in its order, whether it reads the table itself (no order, an
  // order or a condition on columns without an index) or not, and one row
  // that cannot be read where the lost page's rows stood: a list that left
  // rows out is never shown as the whole list. A walk to its end fails with
  // the damage (a sum over it is not the whole); a search for a row of the
  // lost page fails, one for another row finds it.
  // The lost page is the table's first leaf, a middle one or its last,
  // the list in the keys' order or in the reverse.
  void aListShowsTheRowsOfTheTablesReadablePages_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("folha");
    for (const char* folha : {"first", "middle", "last"}) {
      const auto row = [&](const char* nome) -> QTestData& {
        return QTest::newRow(qPrintable(QStringLiteral("%1, %2 leaf lost").arg(nome, folha)));
      };
      row("every row") << "SELECT * FROM Estoque" << "" << folha;
      row("every row, no other index") << "SELECT * FROM Estoque" << "sem" << folha;
      row("a condition") << "SELECT * FROM Estoque WHERE Qtde >= ?" << "" << folha;
      row("the keys' order") << "SELECT * FROM Estoque ORDER BY Qtde" << "asc" << folha;
      row("the keys' order, no other index") << "SELECT * FROM Estoque ORDER BY Qtde" << "asc sem" << folha;
      row("an order") << "SELECT * FROM Estoque ORDER BY Qtde DESC" << "desc" << folha;
      row("an order, no other index") << "SELECT * FROM Estoque ORDER BY Qtde DESC" << "desc sem" << folha;
      row("a condition and an order") << "SELECT * FROM Estoque WHERE Qtde >= ? ORDER BY Qtde DESC" << "desc" << folha;
    }
  }
  void aListShowsTheRowsOfTheTablesReadablePages() {
    QFETCH(QString, sql);
    QFETCH(QString, ordem);
    QFETCH(QString, folha);
    DbFixture f;
    constexpr int Linhas = 1200;
    productsToDamage(f, Linhas);
    if (ordem.contains("sem")) {
      // Only the table: its keys are read from its own pages.
      Database db = f.open();
      db.Execute("DROP INDEX ICodBarras");
      db.Execute("DROP INDEX IProduto");
    }
    damageLeaf(f, "Estoque", folha);
    const QSet<int> perdidas = unreadableRows(f, Linhas);
    QVERIFY(!perdidas.isEmpty() && perdidas.size() < Linhas / 4);
    const dao::Params params = sql.contains('?') ? dao::Params{Value(3)} : dao::Params{};
    QStringList esperados;
    // The list as shown: "?" where the lost rows stood, one for them all
    // (their keys were lost with the page), or one each where an index
    // gave their keys.
    QStringList comAMarca, comAsMarcas;
    for (int i = 1; i <= Linhas; ++i) {
      if (!params.isEmpty() && i < 3) continue;
      if (!perdidas.contains(i)) esperados << QString::asprintf("PRODUTO %05d", i);
      comAsMarcas << (perdidas.contains(i) ? QStringLiteral("?") : esperados.last());
      if (!perdidas.contains(i) || comAMarca.isEmpty() || comAMarca.last() != QStringLiteral("?")) comAMarca << comAsMarcas.last();
    }
    if (ordem.startsWith("desc")) {
      std::reverse(esperados.begin(), esperados.end());
      std::reverse(comAMarca.begin(), comAMarca.end());
      std::reverse(comAsMarcas.begin(), comAsMarcas.end());
    }
    QStringList avisados;
    dao::SetDamageListener([&](const QString& arquivo) { avisados << arquivo; });
    const auto semOuvinte = qScopeGuard([] { dao::SetDamageListener({}); });
    Database db = f.open();
    std::optional<Recordset> aberto;
    try {
      aberto.emplace(db.OpenRecordset(sql, params));
    } catch (const dao::Error& e) {
      QFAIL(qPrintable("the list did not open: " + e.description()));
    }
    Recordset& rs = *aberto;
    // The rows of the lost page read as one row that cannot be read, where
    // they stood (their keys were lost with the page).
    QStringList lidos, vistos;
    for (int i = 0; i < rs.RecordCount(); ++i) {
      rs.SetAbsolutePosition(i);
      try {
        lidos << rs["Produto"].toString();
        vistos << lidos.last();
      } catch (const dao::Error& e) {
        QCOMPARE(e.number(), err::UnrecognizedFormat);
        vistos << QStringLiteral("?");
      }
    }
    QCOMPARE(lidos, esperados);
    if (vistos.size() == comAsMarcas.size()) QCOMPARE(vistos, comAsMarcas);
    else QCOMPARE(vistos, comAMarca);
    const QStringList& marcadas = vistos.size() == comAsMarcas.size() ? comAsMarcas : comAMarca;
    // Read in another order, the row that cannot be read says so too.
    rs.MoveLast();
    for (int i = rs.RecordCount() - 1; i >= 0; --i, rs.MovePrevious()) {
      try {
        QCOMPARE(rs["Produto"].toString(), marcadas[i]);
      } catch (const dao::Error& e) {
        QCOMPARE(e.number(), err::UnrecognizedFormat);
        QCOMPARE(marcadas[i], QStringLiteral("?"));
      }
    }
    QVERIFY(!avisados.isEmpty());
    // A walk that sums reads every row it can, and fails before its end.
    int somadas = 0;
    try {
      for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) somadas += rs["Qtde"].toInt() > 0;
      QFAIL("the walk reached its end as if it had read every row");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), err::UnrecognizedFormat);
    }
    QVERIFY(somadas <= int(esperados.size()));
    // Searches: a row of the lost page is unreadable, another one is found.
    try {
      rs.FindFirst("CodBarras = ?", {QString::asprintf("C%06d", *perdidas.begin())});
      QFAIL("a row of the lost page was searched as if it were not there");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), err::UnrecognizedFormat);
    }
    int sa = 3;  // a row of a readable page
    while (perdidas.contains(sa)) ++sa;
    // Searched over the table itself (no index holds the codes), a match
    // is the first only where it stands before the rows whose keys were
    // lost in the list (any of them may match too): in the keys' order,
    // before the lost page.
    if (ordem.contains("sem") && (sql.contains("ORDER BY") || sa > *std::min_element(perdidas.begin(), perdidas.end()))) {
      try {
        rs.FindFirst("CodBarras = ?", {QString::asprintf("C%06d", sa)});
        QFAIL("a match after the lost rows was taken for the first");
      } catch (const dao::Error& e) {
        QCOMPARE(e.number(), err::UnrecognizedFormat);
      }
      return;
    }
    rs.FindFirst("CodBarras = ?", {QString::asprintf("C%06d", sa)});
    QVERIFY(!rs.NoMatch());
    QCOMPARE(rs["Produto"].toString(), QString::asprintf("PRODUTO %05d", sa));
  }

  // The same for a list of some columns of one table: the rows of its other
  // pages, in its order, and a walk to its end fails with the damage. A
  // search that finds none of the readable rows fails at once, whole rows
  // or some columns: it cannot tell that the row is not there. A sum reads
  // no list.
  void aListOfColumnsShowsTheRowsOfTheTablesReadablePages_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("lista");
    QTest::newRow("columns") << "SELECT Produto, Qtde FROM Estoque" << true;
    QTest::newRow("columns in an order") << "SELECT Produto, Qtde FROM Estoque ORDER BY Qtde DESC" << true;
    QTest::newRow("columns with a condition") << "SELECT Produto, Qtde FROM Estoque WHERE Qtde >= ?" << true;
    QTest::newRow("a search of a lost row") << "SELECT Produto, Qtde FROM Estoque WHERE Qtde = ?" << false;
    QTest::newRow("a search of a lost row, whole rows") << "SELECT * FROM Estoque WHERE Qtde = ?" << false;
    QTest::newRow("a sum") << "SELECT sum(Qtde) FROM Estoque" << false;
  }
  void aListOfColumnsShowsTheRowsOfTheTablesReadablePages() {
    QFETCH(QString, sql);
    QFETCH(bool, lista);
    DbFixture f;
    constexpr int Linhas = 1200;
    productsToDamage(f, Linhas);
    damageLeaf(f, "Estoque");
    const QSet<int> perdidas = unreadableRows(f, Linhas);
    QVERIFY(!perdidas.isEmpty() && perdidas.size() < Linhas / 4);
    QStringList esperados;
    for (int i = 1; i <= Linhas; ++i)
      if (!perdidas.contains(i)) esperados << QString::asprintf("PRODUTO %05d", i);
    if (sql.contains("DESC")) std::reverse(esperados.begin(), esperados.end());
    const dao::Params params = sql.contains("Qtde >= ?") ? dao::Params{Value(3)}
                               : sql.contains('?')      ? dao::Params{Value(*perdidas.begin())}
                                                        : dao::Params{};
    if (sql.contains("Qtde >= ?")) esperados.removeIf([](const QString& p) { return p.mid(8).toInt() < 3; });
    Database db = f.open();
    QStringList lidos;
    try {
      Recordset rs = db.OpenRecordset(sql, params);
      QVERIFY(lista);
      for (; !rs.Eof(); rs.MoveNext()) lidos << rs["Produto"].toString();
      QFAIL("the walk reached its end as if it had read every row");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), err::UnrecognizedFormat);
    }
    QCOMPARE(lidos, lista ? esperados : QStringList());
  }

 private:
  // `linhas` products named, coded and counted after their number, with an
  // index of their codes and one of their names.
  static void productsToDamage(const DbFixture& f, int linhas) {
    Database db = f.open();
    makeProducts(db);
    const QByteArray sql =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + QByteArray::number(linhas) +
        ") INSERT INTO Estoque (Produto, CodBarras, Qtde) SELECT printf('PRODUTO %05d', x), printf('C%06d', x), x FROM n";
    QCOMPARE(sqlite3_exec(db.handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db.handle(), "CREATE INDEX ICodBarras ON Estoque (CodBarras); CREATE INDEX IProduto ON Estoque (Produto)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
  }
  // The middle leaf of a table or an index (or its first or last: `folha`)
  // overwritten, as a failing disk would.
  static void damageLeaf(const DbFixture& f, const QString& nome, const QString& folha = QStringLiteral("middle")) {
    int pagina = 0, tamanho = 0;
    {
      Database db = f.open();
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db.handle(), "SELECT pageno, pgsize FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path",
                         -1, &s, nullptr);
      const QByteArray n = nome.toUtf8();
      sqlite3_bind_text(s, 1, n.constData(), -1, SQLITE_TRANSIENT);
      QList<QPair<int, int>> folhas;
      while (sqlite3_step(s) == SQLITE_ROW) folhas.append({sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)});
      sqlite3_finalize(s);
      QVERIFY(folhas.size() >= 3);
      const qsizetype qual = folha == "first" ? 0 : folha == "last" ? folhas.size() - 1 : folhas.size() / 2;
      std::tie(pagina, tamanho) = folhas[qual];
    }
    QFile arquivo(f.path);
    QVERIFY(arquivo.open(QIODevice::ReadWrite));
    QVERIFY(arquivo.seek(qint64(pagina - 1) * tamanho));
    arquivo.write(QByteArray(tamanho, '\x7f'));
  }
  // The rows that can no longer be read, as the engine reads them one by one.
  static QSet<int> unreadableRows(const DbFixture& f, int linhas) {
    QSet<int> perdidas;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(f.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT Produto FROM Estoque WHERE rowid = ?", -1, &s, nullptr);
    for (int cod = 1; cod <= linhas; ++cod) {
      sqlite3_bind_int(s, 1, cod);
      if ((sqlite3_step(s) & 0xFF) == SQLITE_CORRUPT) perdidas << cod;
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return perdidas;
  }
};

QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
