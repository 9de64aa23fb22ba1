#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <set>

#include "Fixture.h"
#include "platform/dao/Backup.h"
#include "platform/dao/Repair.h"
#include "platform/dao/Pages.h"

namespace {

// A shop's file in small: products with a text of many pages now and then
// (its overflow chains) and an index, and sale lines; 1 KB pages, so that
// the products' tree has inner pages under its root.
const int Products = 3000, Sales = 2000;

void buildShop(const QString& path) {
  {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA page_size = 1024; PRAGMA user_version = 1", nullptr, nullptr, nullptr);  // written at once
    sqlite3_close(db);
  }
  dao::Database db = dao::OpenDatabase(path);
  db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(50), Valor CURRENCY, Qtde LONG, Data DATE, "
             "Ativo YESNO, Obs MEMO, CONSTRAINT ICod UNIQUE (Cod))");
  db.Execute("CREATE INDEX INome ON Estoque (Produto)");
  db.Execute("CREATE TABLE Vendas (Cod AUTOINCREMENT, CodProd LONG, Produto TEXT(50), Valor CURRENCY, Data DATE)");
  db.BeginTrans();
  for (int i = 1; i <= Products; ++i)
    db.Execute("INSERT INTO Estoque (Produto, Valor, Qtde, Data, Ativo, Obs) VALUES (?, ?, ?, ?, ?, ?)",
               {QStringLiteral("PRODUTO %1 DA LOJA").arg(i), dao::Money::fromUnits(19900 + i), i % 40,
                dao::Value(QDate(2024, 1, 1).addDays(i % 300), QTime(10, 30)), i % 2 == 0,
                i % 97 == 0 ? dao::Value(QString(3000, QLatin1Char('a' + i % 26))) : dao::Value()});
  for (int i = 1; i <= Sales; ++i)
    db.Execute("INSERT INTO Vendas (CodProd, Produto, Valor, Data) VALUES (?, ?, ?, ?)",
               {1 + i % Products, QStringLiteral("PRODUTO %1 DA LOJA").arg(1 + i % Products),
                dao::Money::fromUnits(19900 + i), dao::Value(QDate(2024, 6, 1), QTime(9, 0))});
  db.CommitTrans();
}

// Every row of a table as text, by key: what a repair must give back as it was.
QMap<qint64, QString> rowsOf(const QString& path, const QString& table) {
  QMap<qint64, QString> rows;
  dao::Database db = dao::OpenDatabase(path);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db.handle(), QStringLiteral("SELECT rowid, * FROM %1").arg(table).toUtf8().constData(), -1, &s,
                     nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    QStringList v;
    for (int c = 1; c < sqlite3_column_count(s); ++c)
      v << QString::number(sqlite3_column_type(s, c)) + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
    rows.insert(sqlite3_column_int64(s, 0), v.join(QLatin1Char('|')));
  }
  sqlite3_finalize(s);
  return rows;
}

qint64 rootOf(const QString& path, const QString& name) {
  return dao::OpenDatabase(path).OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = ?", {name})["rootpage"].toInt();
}

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAt(const QString& path, qint64 at, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  f.seek(at);
  f.write(bytes);
}

// The engine's check of a file, or why it cannot even open it.
QString checkOf(const QString& path) {
  try {
    return dao::CheckDatabase(path);
  } catch (const dao::Error& e) {
    return e.description();
  }
}

// The engine's whole check of a file (indexes against their tables too).
QString integrityOf(const QString& path) {
  dao::Database db = dao::OpenDatabase(path);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db.handle(), "PRAGMA integrity_check", -1, &s, nullptr);
  const QString r = sqlite3_step(s) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) : QString();
  sqlite3_finalize(s);
  return r;
}

// An engine whose connections do not zero what they free.
int secureDeleteOff(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_exec(db, "PRAGMA secure_delete = OFF", nullptr, nullptr, nullptr);
  return SQLITE_OK;
}

// Bytes no writer wrote, the same for the same seed.
QByteArray garbage(quint32 seed, int size) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& b : bytes) b = char(random.bounded(256));
  return bytes;
}

QStringList leftovers(const QString& folder) {
  return QDir(folder).entryList({"*.reparando*", "*.consertar"}, QDir::Files | QDir::Hidden);
}

}  // namespace

class TstRepair : public QObject {
  Q_OBJECT
  QTemporaryDir shopDir;
  QString shop;  // built once, copied for each case

  // A fresh copy of the shop, with the leaves of each table's tree as the
  // sound file has them (checked against the engine's own reading).
  struct Copy {
    QString path;
    std::vector<dao::pages::File::TreePage> estoque, vendas;
    // Garbles the products' leaf in the middle; its page.
    qint64 garbleMiddleLeaf() const {
      std::vector<qint64> leaves;
      for (const auto& p : estoque)
        if (p.leaf) leaves.push_back(p.page);
      writeAt(path, (leaves[leaves.size() / 2] - 1) * 1024, QByteArray(1024, '\x7f'));
      return leaves[leaves.size() / 2];
    }
  };
  Copy copyShop(const QString& folder) {
    Copy c{QDir(folder).filePath("Teste.mdb"), {}, {}};
    QFile::copy(shop, c.path);
    dao::pages::File raw(c.path);
    c.estoque = raw.tree(rootOf(c.path, "Estoque"));
    c.vendas = raw.tree(rootOf(c.path, "Vendas"));
    return c;
  }

  // The keys of the rows whose every page is kept: its leaf is not among
  // `damaged` and no page it uses lies past `pages`.
  static std::set<qint64> onSoundPages(const std::vector<dao::pages::File::TreePage>& tree,
                                       const std::set<qint64>& damaged, qint64 pages) {
    std::set<qint64> keys;
    for (const auto& p : tree)
      if (p.leaf && !damaged.count(p.page))
        for (const auto& [rowid, last] : p.rows)
          if (last <= pages) keys.insert(rowid);
    return keys;
  }

 private slots:
  void initTestCase() {
    shop = shopDir.filePath("Loja.mdb");
    buildShop(shop);
    // The reader walks a sound tree as the engine does.
    dao::pages::File raw(shop);
    for (const QString table : {QStringLiteral("Estoque"), QStringLiteral("Vendas")}) {
      QList<qint64> walked;
      for (const auto& p : raw.tree(rootOf(shop, table)))
        for (const auto& r : p.rows) walked << r.first;
      QCOMPARE(walked, rowsOf(shop, table).keys());
    }
  }

  // A damaged index costs nothing, a damaged table the rows it held; the
  // damaged original is kept beside the rebuilt file, and no damage mark
  // stays behind, neither the file's nor one of the fresh file it was
  // rebuilt in.
  void repairKeepsWhatCanBeRead_data() {
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<int>("ficam");
    QTest::newRow("index root") << "INome" << 2000;
    QTest::newRow("table root") << "T" << 2000;  // its leaves are all sound
  }
  void repairKeepsWhatCanBeRead() {
    QFETCH(QString, pagina);
    QFETCH(int, ficam);
    DbFixture f;
    {
      dao::Database db = f.open();
      db.Execute("CREATE TABLE T (Cod AUTOINCREMENT, Nome TEXT(200))");
      db.Execute("CREATE INDEX INome ON T (Nome)");
      db.BeginTrans();
      dao::Recordset rs = db.OpenRecordset("T");
      for (int i = 0; i < 2000; ++i) {
        rs.AddNew();
        rs["Nome"] = QStringLiteral("PRODUTO NUMERO %1 COM UM NOME COMPRIDO").arg(i);
        rs.Update();
      }
      db.CommitTrans();
    }
    int root = 0;
    {
      dao::Database db = f.open();
      dao::Recordset master = db.OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = ?", {pagina});
      root = int(master["rootpage"].toInt());
    }
    QVERIFY(dao::RepairDatabase(f.path).damaged.isEmpty());  // a sound file is left alone
    QVERIFY(!QFile::exists(f.path + ".danificado"));

    QFile file(f.path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(qint64(root - 1) * 4096);
    file.write(QByteArray(4096, '\x7f'));
    file.close();
    QVERIFY(dao::CheckDatabase(f.path) != QLatin1String("ok"));
    dao::MarkDamaged(f.path);
    QString guardado;
    try {
      guardado = dao::RepairDatabase(f.path).damaged;
    } catch (const dao::Error& e) {
      QFAIL(qPrintable(e.description()));
    }
    QCOMPARE(guardado, f.path + ".danificado");
    QVERIFY(dao::CheckDatabase(guardado) != QLatin1String("ok"));
    QCOMPARE(dao::CheckDatabase(f.path), QStringLiteral("ok"));
    QCOMPARE(QDir(f.dir.path()).entryList({"*.consertar"}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(dao::OpenDatabase(f.path).OpenRecordset("T").RecordCount(), ficam);
    if (ficam > 0)
      QCOMPARE(dao::OpenDatabase(f.path)
                   .OpenRecordset("SELECT * FROM T WHERE Nome = ?", {dao::Value("produto numero 7 com um nome comprido")})
                   .RecordCount(),
               1);
  }

  // Damage written into the file's bytes: every row whose pages are sound
  // comes back as it was, in its own table, whatever page was lost (a lost
  // root or inner page leaves its leaves to be found by reading the file
  // page by page); the report counts the rows kept and lost; the damaged
  // original is kept as it was.
  void repairKeepsEveryRowOnASoundPage_data() {
    QTest::addColumn<QString>("dano");
    for (const char* d : {"folha do meio", "primeira folha", "última folha", "raiz da tabela", "página interna",
                          "raiz do índice", "cabeçalho do arquivo", "células zeradas", "truncado a 2/3"})
      QTest::newRow(d) << QString::fromUtf8(d);
  }
  void repairKeepsEveryRowOnASoundPage() {
    QFETCH(QString, dano);
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    const QMap<qint64, QString> estoque = rowsOf(c.path, "Estoque"), vendas = rowsOf(c.path, "Vendas");
    QCOMPARE(estoque.size(), Products);
    const qint64 pageSize = 1024, pages = QFileInfo(c.path).size() / pageSize;
    std::vector<qint64> leaves, inner;
    for (const auto& p : c.estoque) (p.leaf ? leaves : inner).push_back(p.page);
    QVERIFY(leaves.size() > 100);
    std::set<qint64> damaged;  // the table pages lost
    qint64 kept = pages;       // the pages left in the file
    auto garble = [&](qint64 page) {
      writeAt(c.path, (page - 1) * pageSize, QByteArray(pageSize, '\x7f'));
      damaged.insert(page);
    };
    if (dano == "folha do meio") garble(leaves[leaves.size() / 2]);
    else if (dano == "primeira folha") garble(leaves.front());
    else if (dano == "última folha") garble(leaves.back());
    else if (dano == "raiz da tabela") garble(rootOf(c.path, "Estoque"));
    else if (dano == "página interna") {
      const auto below = std::find_if(c.estoque.begin(), c.estoque.end(), [](const auto& p) { return p.depth == 1 && !p.leaf; });
      QVERIFY(below != c.estoque.end());
      garble(below->page);
    } else if (dano == "raiz do índice") garble(rootOf(c.path, "INome"));
    else if (dano == "cabeçalho do arquivo") writeAt(c.path, 0, QByteArray(100, '\x7f'));
    else if (dano == "células zeradas") {
      // The page header and its cell pointers kept, the cells zeroed.
      const qint64 page = leaves[leaves.size() / 3];
      const QByteArray before = bytesOf(c.path).mid((page - 1) * pageSize, pageSize);
      const int cells = (uchar(before[3]) << 8) | uchar(before[4]);
      writeAt(c.path, (page - 1) * pageSize + 8 + 2 * cells, QByteArray(pageSize - 8 - 2 * cells, '\0'));
      damaged.insert(page);
    } else if (dano == "truncado a 2/3") {
      kept = pages * 2 / 3;
      QVERIFY(QFile::resize(c.path, kept * pageSize));
    }
    QVERIFY(checkOf(c.path) != QLatin1String("ok") || dano == "raiz do índice");
    const QByteArray damagedBytes = bytesOf(c.path);
    dao::MarkDamaged(c.path);

    dao::RepairReport report;
    try {
      report = dao::RepairDatabase(c.path);
    } catch (const dao::Error& e) {
      QFAIL(qPrintable(e.description()));
    }
    QCOMPARE(report.damaged, c.path + ".danificado");
    QCOMPARE(bytesOf(report.damaged), damagedBytes);
    QCOMPARE(dao::CheckDatabase(c.path), QStringLiteral("ok"));
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(report.unplaced, 0);
    for (const auto& [table, tree, before] : {std::tuple{QStringLiteral("Estoque"), &c.estoque, &estoque},
                                              std::tuple{QStringLiteral("Vendas"), &c.vendas, &vendas}}) {
      const std::set<qint64> sound = onSoundPages(*tree, damaged, kept);
      const QMap<qint64, QString> after = rowsOf(c.path, table);
      QCOMPARE(std::set<qint64>(after.keyBegin(), after.keyEnd()), sound);
      for (auto it = after.cbegin(); it != after.cend(); ++it) QCOMPARE(it.value(), before->value(it.key()));
      const QString name = table;
      const auto t = std::find_if(report.tables.cbegin(), report.tables.cend(), [&](const auto& r) { return r.name == name; });
      QVERIFY(t != report.tables.cend());
      QCOMPARE(t->kept, qint64(sound.size()));
      // The rows lost are told: counted where their cells were read, else
      // by the keys the page above the lost one gives (no key was ever
      // deleted here, so those are exactly the keys lost).
      // A range open upwards (the table's last page) runs to its last key.
      std::set<qint64> keys;
      for (const auto& [first, last] : t->lostKeys)
        for (qint64 k = first; k <= (last < 0 ? before->lastKey() : last); ++k) keys.insert(k);
      QCOMPARE(t->lost + qint64(keys.size()), qint64(before->size() - sound.size()));
      for (qint64 k : keys) QVERIFY(before->contains(k) && !sound.count(k));
      QCOMPARE(t->key, QStringLiteral("Cod"));
      QCOMPARE(t->pagesLost > 0, !keys.empty() || (table == "Estoque" && (dano == "raiz da tabela" || dano == "página interna")));
    }
    QVERIFY(report.anythingLost() || dano == "raiz do índice" || dano == "cabeçalho do arquivo");
    // The indexes are built anew and the counters go on from where they were.
    dao::Database db = dao::OpenDatabase(c.path);
    QCOMPARE(db.OpenRecordset("SELECT * FROM Estoque WHERE Produto = ?", {QStringLiteral("produto 7 da loja")}).RecordCount(),
             int(estoque.contains(7) && rowsOf(c.path, "Estoque").contains(7)));
    db.Execute("INSERT INTO Estoque (Produto) VALUES ('NOVO')");
    QCOMPARE(db.OpenRecordset("SELECT Cod FROM Estoque WHERE Produto = 'NOVO'")["Cod"].toInt(), Products + 1);
  }

  // A repair ends whatever the bytes: bytes garbled at random over the pages
  // (page headers, cell pointers, keys, sizes, overflow pointers) give a
  // sound file and nothing left behind.
  void repairEndsWhateverTheBytes_data() {
    QTest::addColumn<int>("semente");
    for (int seed = 1; seed <= 8; ++seed) QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }
  void repairEndsWhateverTheBytes() {
    QFETCH(int, semente);
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    QRandomGenerator random{quint32(semente)};
    const qint64 pages = QFileInfo(c.path).size() / 1024;
    for (int k = 0; k < 40; ++k) {
      QByteArray bytes(1 + random.bounded(48), Qt::Uninitialized);
      for (char& b : bytes) b = char(random.bounded(256));
      writeAt(c.path, (1 + random.bounded(int(pages) - 1)) * qint64(1024) + random.bounded(1024 - 48), bytes);
    }
    dao::MarkDamaged(c.path);
    const dao::RepairReport r = dao::RepairDatabase(c.path);
    QVERIFY(!r.damaged.isEmpty());  // the engine found it damaged
    QCOMPARE(checkOf(c.path), QStringLiteral("ok"));
    QCOMPARE(leftovers(dir.path()), QStringList());
    for (const dao::RepairedTable& t : r.tables) QVERIFY(t.kept >= 0 && t.lost >= 0);
    // No row lands in a table it was not in, and a row missing is never
    // told as everything recovered.
    bool missing = false;
    for (const QString table : {QStringLiteral("Estoque"), QStringLiteral("Vendas")}) {
      const QMap<qint64, QString> before = rowsOf(shop, table), after = rowsOf(c.path, table);
      for (auto it = after.cbegin(); it != after.cend(); ++it) QVERIFY(before.contains(it.key()));
      missing = missing || after.size() < before.size();
    }
    QVERIFY(!missing || r.anythingLost());
  }

  // Leaves found alone go to the damaged table whose columns they fit; where
  // two damaged tables fit them alike, they stay in the kept original only,
  // counted as rows that could be of either, both named.
  void rowsOfTablesAlike_data() {
    QTest::addColumn<QStringList>("raizes");
    QTest::addColumn<int>("semTabela");  // rows of A or B
    QTest::newRow("uma raiz perdida") << QStringList{"A"} << 0;
    QTest::newRow("as duas perdidas") << QStringList{"A", "B"} << 1000;
  }
  void rowsOfTablesAlike() {
    QFETCH(QStringList, raizes);
    QFETCH(int, semTabela);
    DbFixture f;
    {
      dao::Database db = f.open();
      db.BeginTrans();
      for (const QString t : {QStringLiteral("A"), QStringLiteral("B")}) {
        db.Execute(QStringLiteral("CREATE TABLE %1 (Cod AUTOINCREMENT, Nome TEXT(200))").arg(t));
        for (int i = 0; i < 500; ++i)
          db.Execute(QStringLiteral("INSERT INTO %1 (Nome) VALUES (?)").arg(t), {QStringLiteral("%1 %2 ").arg(t).arg(i).repeated(8)});
      }
      db.CommitTrans();
    }
    for (const QString& t : raizes) writeAt(f.path, (rootOf(f.path, t) - 1) * 4096, QByteArray(4096, '\x7f'));
    const dao::RepairReport r = dao::RepairDatabase(f.path);
    QCOMPARE(r.unplaced, 0);
    QCOMPARE(r.unsure.size(), semTabela > 0 ? 1 : 0);
    if (semTabela > 0) {
      QCOMPARE(r.unsure.front().tables, (QStringList{"A", "B"}));
      QCOMPARE(r.unsure.front().rows, semTabela);
    }
    QCOMPARE(r.tables.size(), 2);
    for (const dao::RepairedTable& t : r.tables) {
      const bool perdida = raizes.contains(t.name) && semTabela > 0;
      QCOMPARE(t.kept, perdida ? 0 : 500);
      QCOMPARE(t.lost, 0);  // rows whose table cannot be told are counted once, apart
      QCOMPARE(t.pagesLost, raizes.contains(t.name) ? 1 : 0);
      QCOMPARE(rowsOf(f.path, t.name).size(), perdida ? 0 : 500);
    }
  }

  // The caller may hold the file's write lock from another connection of
  // this program while it repairs (so that no station writes meanwhile):
  // the repair reads the file's pages and shares that lock.
  void repairUnderTheCallersWriteLock() {
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    const qint64 lost = c.garbleMiddleLeaf();
    dao::Database holder = dao::OpenDatabase(c.path);
    QCOMPARE(sqlite3_exec(holder.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const dao::RepairReport r = dao::RepairDatabase(c.path);
    sqlite3_exec(holder.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(r.damaged, c.path + ".danificado");
    QCOMPARE(rowsOf(c.path, "Estoque").size(),
             qsizetype(onSoundPages(c.estoque, {lost}, 1 << 30).size()));
  }

  // Each repair keeps its own damaged original: a second one never replaces
  // the first, the only copy of what the first could not read.
  void secondRepairKeepsBothOriginals() {
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    QStringList kept;
    QList<QByteArray> originals;
    for (int round = 0; round < 2; ++round) {
      qint64 at = 0, size = 0;
      {
        dao::pages::File raw(c.path);
        const auto tree = raw.tree(rootOf(c.path, "Estoque"));
        const auto leaf = std::find_if(tree.begin() + tree.size() / 2, tree.end(), [](const auto& p) { return p.leaf; });
        QVERIFY(leaf != tree.end());
        size = raw.pageSize();
        at = (leaf->page - 1) * size;
      }
      writeAt(c.path, at, QByteArray(size, '\x7f'));
      originals << bytesOf(c.path);
      kept << dao::RepairDatabase(c.path).damaged;
    }
    QCOMPARE(kept, QStringList({c.path + ".danificado", c.path + ".danificado.2"}));
    for (int i = 0; i < 2; ++i) QCOMPARE(bytesOf(kept[i]), originals[i]);
  }

  // A repair killed at any step leaves the shop its file under its own name;
  // the next start and the next repair then finish the work: the file is
  // whole, one original is kept, nothing half-done is left.
  void repairKilledAtEachStep_data() {
    QTest::addColumn<QString>("passo");
    for (const char* p : {"construindo", "pronto", "guardado", "trocado"}) QTest::newRow(p) << QString(p);
  }
  void repairKilledAtEachStep() {
    QFETCH(QString, passo);
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    const qint64 lost = c.garbleMiddleLeaf();
    const QByteArray original = bytesOf(c.path);
    dao::MarkDamaged(c.path);

    QProcess worker;
    worker.start(QCoreApplication::applicationDirPath() + "/dao_repair_worker", {c.path, passo});
    QVERIFY(worker.waitForFinished(60000));
    QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(c.path));

    const QStringList still = dao::DamagedFiles({c.path});  // the next start
    QCOMPARE(still.isEmpty(), passo == "trocado");
    dao::RepairDatabase(c.path);  // the next "Consertar"
    QCOMPARE(dao::CheckDatabase(c.path), QStringLiteral("ok"));
    QCOMPARE(rowsOf(c.path, "Estoque").size(), qsizetype(onSoundPages(c.estoque, {lost}, 1 << 30).size()));
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(QDir(dir.path()).entryList({"*.danificado*"}, QDir::Files), QStringList{"Teste.mdb.danificado"});
    QCOMPARE(bytesOf(c.path + ".danificado"), original);
  }

  // Where the disk takes no second name for a file, the original is renamed
  // before the fresh file takes its place: a repair cut between the two
  // leaves no file under the shop's name, and the next start or repair puts
  // the finished fresh file there.
  void swapCutBetweenRenamesIsFinished_data() {
    QTest::addColumn<bool>("naPartida");
    QTest::newRow("na partida") << true;
    QTest::newRow("no conserto") << false;
  }
  void swapCutBetweenRenamesIsFinished() {
    QFETCH(bool, naPartida);
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    writeAt(c.path, (rootOf(c.path, "Estoque") - 1) * 1024, QByteArray(1024, '\x7f'));
    const QByteArray original = bytesOf(c.path);
    dao::MarkDamaged(c.path);
    {  // the fresh file a repair finished, elsewhere
      QTemporaryDir other;
      const QString copy = other.filePath("Teste.mdb");
      QVERIFY(QFile::copy(c.path, copy));
      dao::RepairDatabase(copy);
      QVERIFY(QFile::rename(copy, c.path + ".reparando"));
    }
    QVERIFY(QFile::rename(c.path, c.path + ".danificado"));

    if (naPartida) QCOMPARE(dao::DamagedFiles({c.path}), QStringList());
    else QVERIFY(dao::RepairDatabase(c.path).damaged.isEmpty());
    QCOMPARE(dao::CheckDatabase(c.path), QStringLiteral("ok"));
    QCOMPARE(rowsOf(c.path, "Estoque").size(), Products);
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(bytesOf(c.path + ".danificado"), original);
  }

  // A damaged pointer of one table's tree that leads into another table's
  // tree: the leaf stays with the table whose rows it holds, the page the
  // pointer should have led to is found by its rows, and no row of one
  // table is written into the other.
  void aPointerIntoAnotherTreeTakesNothing_data() {
    QTest::addColumn<int>("profundidade");  // of the page whose pointer is damaged
    QTest::newRow("raiz") << 0;
    QTest::newRow("página acima das folhas") << -1;
  }
  void aPointerIntoAnotherTreeTakesNothing() {
    QFETCH(int, profundidade);
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    const QMap<qint64, QString> estoque = rowsOf(c.path, "Estoque"), vendas = rowsOf(c.path, "Vendas");
    int deepest = 0;
    for (const auto& p : c.estoque)
      if (!p.leaf) deepest = std::max(deepest, p.depth);
    const int depth = profundidade < 0 ? deepest : profundidade;
    const auto inner = std::find_if(c.estoque.begin(), c.estoque.end(), [&](const auto& p) { return !p.leaf && p.depth == depth; });
    QVERIFY(inner != c.estoque.end());
    // Its first pointer, whose keys start at the table's first, to the
    // sale lines' first leaf, whose keys do too.
    const auto leaf = std::find_if(c.vendas.begin(), c.vendas.end(), [](const auto& p) { return p.leaf; });
    const QByteArray page = bytesOf(c.path).mid((inner->page - 1) * 1024, 1024);
    const int offset = inner->page == 1 ? 100 : 0;
    const int first = (uchar(page[offset + 12]) << 8) | uchar(page[offset + 13]);
    const quint32 to = quint32(leaf->page);
    const char pointer[] = {char(to >> 24), char(to >> 16), char(to >> 8), char(to)};
    writeAt(c.path, (inner->page - 1) * 1024 + first, QByteArray(pointer, 4));
    QVERIFY(checkOf(c.path) != QLatin1String("ok"));

    const dao::RepairReport r = dao::RepairDatabase(c.path);
    QCOMPARE(rowsOf(c.path, "Estoque"), estoque);
    QCOMPARE(rowsOf(c.path, "Vendas"), vendas);
    QCOMPARE(r.unplaced, 0);
    for (const dao::RepairedTable& t : r.tables) {
      QCOMPARE(t.lost, 0);
      QCOMPARE(t.pagesLost, t.name == "Estoque" ? 1 : 0);  // the page its pointer should have led to is not known
    }
    QVERIFY(r.anythingLost());
  }

  // A page lost, whatever it held, is never told as everything recovered:
  // a table without a counter that lost its last leaf, and a table cut off
  // whole by a truncated file, are named with the pages they lost.
  void aLostPageIsNeverAllRecovered_data() {
    QTest::addColumn<QString>("dano");
    QTest::newRow("última folha de uma tabela sem contador") << "última folha";
    QTest::newRow("arquivo truncado antes de uma tabela") << "truncado";
  }
  void aLostPageIsNeverAllRecovered() {
    QFETCH(QString, dano);
    DbFixture f;
    qint64 before = 0;  // the file's length before the table without a counter
    {
      dao::Database db = f.open();
      db.BeginTrans();
      db.Execute("CREATE TABLE A (Cod AUTOINCREMENT, Nome TEXT(100))");
      for (int i = 0; i < 1000; ++i) db.Execute("INSERT INTO A (Nome) VALUES (?)", {QStringLiteral("NOME %1").arg(i).repeated(4)});
      db.CommitTrans();
      before = QFileInfo(f.path).size();
      db.BeginTrans();
      db.Execute("CREATE TABLE Hist (Produto TEXT(100), Qtde CURRENCY, Data DATE)");
      for (int i = 0; i < 3000; ++i)
        db.Execute("INSERT INTO Hist (Produto, Qtde, Data) VALUES (?, ?, ?)",
                   {QStringLiteral("PRODUTO %1").arg(i).repeated(3), dao::Money::fromInt(i), dao::Value(QDate(2024, 1, 1), QTime(8, 0))});
      db.CommitTrans();
    }
    if (dano == "última folha") {
      std::vector<qint64> leaves;
      {
        dao::pages::File raw(f.path);
        for (const auto& p : raw.tree(rootOf(f.path, "Hist")))
          if (p.leaf) leaves.push_back(p.page);
      }
      QVERIFY(leaves.size() > 10);
      writeAt(f.path, (leaves.back() - 1) * 4096, QByteArray(4096, '\x7f'));
    } else {
      QVERIFY(rootOf(f.path, "Hist") > before / 4096);
      QVERIFY(QFile::resize(f.path, before));
    }
    QVERIFY(checkOf(f.path) != QLatin1String("ok"));
    const dao::RepairReport r = dao::RepairDatabase(f.path);
    QVERIFY(r.anythingLost());
    for (const dao::RepairedTable& t : r.tables) {
      QCOMPARE(t.lost, 0);
      QCOMPARE(t.pagesLost, t.name == "Hist" ? 1 : 0);
      QCOMPARE(t.kept, qint64(rowsOf(f.path, t.name).size()));
    }
  }

  // A table keyed by its counter (the row's key is a column) whose text
  // runs past the width its column declares: the program writes such a
  // text where a statement, not a field, stores it (a typed name into a
  // comment), and a bare table of the engine declares no width at all.
  // One leaf written over costs its own rows only: every row of the other
  // pages is kept as it was, none is left unplaced.
  void rowsWiderThanTheirColumnAreKept_data() {
    QTest::addColumn<bool>("shops");  // made as the program makes a table, else by the engine alone
    QTest::newRow("the shop's table, a text past its width") << true;
    QTest::newRow("t(id INTEGER PRIMARY KEY, x TEXT), texts of 300 characters") << false;
  }
  void rowsWiderThanTheirColumnAreKept() {
    QFETCH(bool, shops);
    DbFixture f;
    const QString table = shops ? "FinHist" : "t";
    {
      dao::Database db = f.open();
      if (shops) db.Execute("CREATE TABLE FinHist (Cod AUTOINCREMENT, Comentario TEXT(255))");
      else QCOMPARE(sqlite3_exec(db.handle(), "CREATE TABLE t(id INTEGER PRIMARY KEY, x TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
      db.BeginTrans();
      for (int i = 1; i <= 3000; ++i) {
        const QString text = QStringLiteral("Vale : FUNCIONARIO %1 ").arg(i).leftJustified(300, QLatin1Char('X'));
        db.Execute(shops ? "INSERT INTO FinHist (Comentario) VALUES (?)" : "INSERT INTO t (x) VALUES (?)", {text});
      }
      db.CommitTrans();
    }
    const QMap<qint64, QString> before = rowsOf(f.path, table);
    std::vector<dao::pages::File::TreePage> tree;
    {
      dao::pages::File raw(f.path);
      tree = raw.tree(rootOf(f.path, table));
    }
    std::vector<qint64> leaves;
    for (const auto& p : tree)
      if (p.leaf) leaves.push_back(p.page);
    QVERIFY(leaves.size() > 10);
    writeAt(f.path, (leaves[leaves.size() / 2] - 1) * 4096, QByteArray(4096, '\x7f'));
    const std::set<qint64> sound = onSoundPages(tree, {leaves[leaves.size() / 2]}, QFileInfo(f.path).size() / 4096);

    const dao::RepairReport r = dao::RepairDatabase(f.path);
    QCOMPARE(r.unplaced, 0);
    const auto t = std::find_if(r.tables.cbegin(), r.tables.cend(), [&](const auto& x) { return x.name == table; });
    QVERIFY(t != r.tables.cend());
    QCOMPARE(t->kept, qint64(sound.size()));
    const QMap<qint64, QString> after = rowsOf(f.path, table);
    QCOMPARE(std::set<qint64>(after.keyBegin(), after.keyEnd()), sound);
    for (auto it = after.cbegin(); it != after.cend(); ++it) QCOMPARE(it.value(), before.value(it.key()));
  }

  // A row that came through a garbled page is not stored altered: the last
  // page of a long text's chain written over (its pointer to a next page no
  // longer ends the chain, its bytes are no text), or a date of a row's
  // cell written over with bytes no date has, costs that row, which stays
  // in the kept original and is counted as not read.
  void aRowThroughAGarbledPageIsNotStoredAltered_data() {
    QTest::addColumn<QString>("dano");
    QTest::addColumn<qint64>("cod");
    QTest::newRow("fim da cadeia de um texto longo") << "cadeia" << qint64(97 * 10);
    QTest::newRow("data de uma linha") << "data" << qint64(715);
  }
  void aRowThroughAGarbledPageIsNotStoredAltered() {
    QFETCH(QString, dano);
    QFETCH(qint64, cod);
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    const QMap<qint64, QString> estoque = rowsOf(c.path, "Estoque");
    if (dano == "cadeia") {
      // The products with a long text are every 97th: the chains of
      // overflow pages, in the order the engine's page statistics walk
      // them, are theirs in turn. The last page of the tenth one's chain.
      qint64 last = 0;
      QStringList chains;
      dao::Database db = dao::OpenDatabase(c.path);
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db.handle(), "SELECT pageno, path FROM dbstat WHERE name = 'Estoque' AND pagetype = 'overflow' ORDER BY path",
                         -1, &s, nullptr);
      while (sqlite3_step(s) == SQLITE_ROW) {
        const QString chain = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))).section('+', 0, 0);
        if (chains.isEmpty() || chains.last() != chain) chains << chain;
        if (chains.size() == 10) last = sqlite3_column_int64(s, 0);
      }
      sqlite3_finalize(s);
      writeAt(c.path, (last - 1) * 1024, garbage(7, 1024));
    } else {
      // The date's time in the product's cell; the index's root lost too,
      // so that the file fails its check.
      const auto leaf = std::find_if(c.estoque.begin(), c.estoque.end(), [&](const auto& p) {
        return std::any_of(p.rows.begin(), p.rows.end(), [&](const auto& r) { return r.first == cod; });
      });
      const QByteArray page = bytesOf(c.path).mid((leaf->page - 1) * 1024, 1024);
      const qint64 name = page.indexOf(QByteArray("PRODUTO ") + QByteArray::number(cod) + " DA LOJA");
      const qint64 time = page.indexOf("10:30:00", name);
      QVERIFY(name > 0 && time > name && time < name + 40);
      writeAt(c.path, (leaf->page - 1) * 1024 + time, QByteArray("10]#&\x02f\x1f", 8));
      writeAt(c.path, (rootOf(c.path, "INome") - 1) * 1024, QByteArray(1024, '\x7f'));
    }
    QVERIFY(checkOf(c.path) != QLatin1String("ok"));

    const dao::RepairReport r = dao::RepairDatabase(c.path);
    QMap<qint64, QString> expected = estoque;
    expected.remove(cod);
    QCOMPARE(rowsOf(c.path, "Estoque"), expected);
    const auto t = std::find_if(r.tables.cbegin(), r.tables.cend(), [](const auto& t) { return t.name == "Estoque"; });
    QCOMPARE(t->lost, 1);
    QVERIFY(r.anythingLost());
  }

  // Keys that were deleted are no rows lost: a shop that deleted products
  // and lost the root of its products' tree gets every product back, and
  // is told of the page, not of rows.
  void deletedKeysAreNotCountedAsLost() {
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    dao::OpenDatabase(c.path).Execute("DELETE * FROM Estoque WHERE Cod % 10 = 3");
    const QMap<qint64, QString> estoque = rowsOf(c.path, "Estoque");
    QCOMPARE(estoque.size(), Products - Products / 10);
    writeAt(c.path, (rootOf(c.path, "Estoque") - 1) * 1024, QByteArray(1024, '\x7f'));

    const dao::RepairReport r = dao::RepairDatabase(c.path);
    QCOMPARE(rowsOf(c.path, "Estoque"), estoque);
    const auto t = std::find_if(r.tables.cbegin(), r.tables.cend(), [](const auto& t) { return t.name == "Estoque"; });
    QCOMPARE(t->kept, qint64(estoque.size()));
    QCOMPARE(t->lost, 0);
    QCOMPARE(t->pagesLost, 1);
    QVERIFY(t->lostKeys.isEmpty());
  }

  // The first page (the file header and the list of tables, written at
  // every commit) lost: the tables the caller knows are found by the shape
  // of their rows, every row on a sound page comes back, and the report
  // says the list of tables was lost. Without the shapes nothing can be
  // rebuilt.
  void aLostFirstPageIsRebuiltFromTheKnownShapes() {
    const QStringList known = {
        "CREATE TABLE Produtos (Cod AUTOINCREMENT, Produto TEXT(100), Valor CURRENCY, Data DATE, CONSTRAINT ICod UNIQUE (Cod))",
        "CREATE INDEX IProduto ON Produtos (Produto)",
        "CREATE TABLE Hist (Produto TEXT(100), Qtde CURRENCY)"};
    DbFixture f;
    {
      dao::Database db = f.open();
      db.BeginTrans();
      for (const QString& sql : known) db.Execute(sql);
      for (int i = 1; i <= 2000; ++i) {
        db.Execute("INSERT INTO Produtos (Produto, Valor, Data) VALUES (?, ?, ?)",
                   {QStringLiteral("PRODUTO %1").arg(i), dao::Money::fromInt(i), dao::Value(QDate(2024, 3, 1), QTime(9, 0))});
        db.Execute("INSERT INTO Hist (Produto, Qtde) VALUES (?, ?)", {QStringLiteral("PRODUTO %1").arg(i), dao::Money::fromInt(i % 7)});
      }
      db.CommitTrans();
    }
    const QMap<qint64, QString> produtos = rowsOf(f.path, "Produtos"), hist = rowsOf(f.path, "Hist");
    writeAt(f.path, 0, garbage(11, 4096));
    const QByteArray damagedBytes = bytesOf(f.path);
    const QString copy = f.dir.filePath("semFormas.mdb");
    QVERIFY(QFile::copy(f.path, copy));
    QVERIFY(failsWith(dao::err::UnrecognizedFormat, [&] { dao::RepairDatabase(copy); }));

    const dao::RepairReport r = dao::RepairDatabase(f.path, known);
    QCOMPARE(bytesOf(r.damaged), damagedBytes);
    QCOMPARE(checkOf(f.path), QStringLiteral("ok"));
    QCOMPARE(rowsOf(f.path, "Produtos"), produtos);
    QCOMPARE(rowsOf(f.path, "Hist"), hist);
    QVERIFY(r.tableListLost && r.anythingLost());
    QCOMPARE(r.unplaced, 0);
    dao::Database db = dao::OpenDatabase(f.path);
    QCOMPARE(db.OpenRecordset("SELECT * FROM Produtos WHERE Produto = ?", {QStringLiteral("produto 7")}).RecordCount(), 1);
    db.Execute("INSERT INTO Produtos (Produto) VALUES ('NOVO')");
    QCOMPARE(db.OpenRecordset("SELECT Cod FROM Produtos WHERE Produto = 'NOVO'")["Cod"].toInt(), 2001);
  }

  // The repair the user asks for checks the whole file: an index that lost
  // a row, which the quick check does not see, is rebuilt; a sound file is
  // still left alone.
  void anIndexThatLostARowIsRebuilt() {
    DbFixture f;
    {
      dao::Database db = f.open();
      db.BeginTrans();
      db.Execute("CREATE TABLE Vendas (Cod AUTOINCREMENT, Produto TEXT(50), Data DATE)");
      db.Execute("CREATE INDEX IVendasData ON Vendas (Data)");
      for (int i = 0; i < 2000; ++i)
        db.Execute("INSERT INTO Vendas (Produto, Data) VALUES (?, ?)",
                   {QStringLiteral("P%1").arg(i), dao::Value(QDate(2024, 6, 1 + i % 28), QTime(9, 0))});
      db.CommitTrans();
    }
    QVERIFY(dao::RepairDatabase(f.path).damaged.isEmpty());
    // One entry of the index made to name another time than its row has.
    const int page = [&] {
      dao::Database db = f.open();
      return int(db.OpenRecordset("SELECT pageno FROM dbstat WHERE name = 'IVendasData' AND pagetype = 'leaf'")["pageno"].toInt());
    }();
    const QByteArray bytes = bytesOf(f.path).mid((page - 1) * 4096, 4096);
    const int cell = (uchar(bytes[8]) << 8) | uchar(bytes[9]);
    const int at = bytes.indexOf("09:00:00", cell);
    QVERIFY(at > cell && at < cell + 40);
    writeAt(f.path, (page - 1) * 4096 + at + 7, "1");
    QCOMPARE(checkOf(f.path), QStringLiteral("ok"));  // the quick check sees nothing

    const dao::RepairReport r = dao::RepairDatabase(f.path);
    QCOMPARE(r.damaged, f.path + ".danificado");
    QVERIFY(!r.anythingLost());
    QCOMPARE(integrityOf(f.path), QStringLiteral("ok"));
    QCOMPARE(rowsOf(f.path, "Vendas").size(), 2000);
  }

  // The codes named as lost are those the lost page may have held, as the
  // page above it bounds them: the table's last page is bounded below only,
  // and the codes past it that were lost in an earlier repair or deleted
  // (its counter still counts them) are not named as if the page held them.
  void lostCodesAreThoseTheLostPageHeld_data() {
    QTest::addColumn<bool>("consertoAntes");  // the last codes were lost in an earlier repair; else deleted
    QTest::newRow("perdidos num conserto anterior") << true;
    QTest::newRow("apagados") << false;
  }
  void lostCodesAreThoseTheLostPageHeld() {
    QFETCH(bool, consertoAntes);
    QTemporaryDir dir;
    const Copy c = copyShop(dir.path());
    auto lastLeaf = [&] {
      dao::pages::File raw(c.path);
      std::vector<dao::pages::File::TreePage> leaves;
      for (const auto& p : raw.tree(rootOf(c.path, "Estoque")))
        if (p.leaf) leaves.push_back(p);
      return leaves.back();
    };
    auto keysOf = [](const dao::pages::File::TreePage& p) {
      std::set<qint64> keys;
      for (const auto& r : p.rows) keys.insert(r.first);
      return keys;
    };
    std::set<qint64> gone;  // codes given once and no longer in the file
    if (consertoAntes) {
      const auto leaf = lastLeaf();
      gone = keysOf(leaf);
      writeAt(c.path, (leaf.page - 1) * 1024, QByteArray(1024, '\x7f'));
      dao::RepairDatabase(c.path);
    } else {
      dao::OpenDatabase(c.path).Execute("DELETE * FROM Estoque WHERE Cod > 2950");
      for (qint64 k = 2951; k <= Products; ++k) gone.insert(k);
    }
    QVERIFY(!gone.empty() && *gone.rbegin() == Products);
    const QMap<qint64, QString> before = rowsOf(c.path, "Estoque");
    const auto leaf = lastLeaf();
    const std::set<qint64> held = keysOf(leaf);
    QVERIFY(*held.rbegin() < *gone.begin());
    writeAt(c.path, (leaf.page - 1) * 1024, QByteArray(1024, '\x7f'));

    const dao::RepairReport r = dao::RepairDatabase(c.path);
    const auto t = std::find_if(r.tables.cbegin(), r.tables.cend(), [](const auto& t) { return t.name == "Estoque"; });
    QCOMPARE(t->kept, qint64(before.size() - held.size()));
    QCOMPARE(t->pagesLost, 1);
    QCOMPARE(t->lostKeys.size(), 1);
    const auto [first, last] = t->lostKeys.front();
    QCOMPARE(first, *held.begin());
    QVERIFY2(last < 0 || last < *gone.begin(), qPrintable(QStringLiteral("%1 a %2").arg(first).arg(last)));
    // The table's counter goes on from the highest code ever given.
    dao::Database db = dao::OpenDatabase(c.path);
    db.Execute("INSERT INTO Estoque (Produto) VALUES ('NOVO')");
    QCOMPARE(db.OpenRecordset("SELECT Cod FROM Estoque WHERE Produto = 'NOVO'")["Cod"].toInt(), Products + 1);
  }

  // Deleted rows leave nothing behind that a repair could bring back: every
  // connection the program opens zeroes what it frees, even where the
  // engine would not by default (here a start-up hook of the engine turns
  // that off on each new connection, as such an engine would have it).
  void deletedRowsLeaveNothingBehind() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&secureDeleteOff));
    DbFixture f;
    {
      dao::Database db = f.open();
      db.BeginTrans();
      db.Execute("CREATE TABLE Estoque (Cod AUTOINCREMENT, Produto TEXT(100))");
      for (int i = 0; i < 500; ++i) db.Execute("INSERT INTO Estoque (Produto) VALUES (?)", {QStringLiteral("APAGADO %1").arg(i).repeated(3)});
      db.CommitTrans();
      db.Execute("DELETE * FROM Estoque");
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&secureDeleteOff));
    QVERIFY(!bytesOf(f.path).contains("APAGADO"));
  }
};

QTEST_GUILESS_MAIN(TstRepair)
#include "tst_repair.moc"
