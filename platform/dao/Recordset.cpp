#include "Recordset.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_set>

#include <QRegularExpression>

#include "Connection.h"
#include "Database.h"
#include "Dialect.h"

namespace dao {

namespace {
std::atomic<qint64> secondReaderFrom{20000};

// Room for a table of positions by key: keys that lie close together.
quint64 denseLimit(size_t n) { return quint64(n) * 4 + 1024; }

// Where each key stands among `keys`: a table indexed by the key less the
// smallest one when the keys lie close together, as counters do (one pass
// over the keys), else the keys sorted beside their positions.
void makePositions(const std::vector<qint64>& keys, std::vector<qint32>& byKey, qint64& base,
                   std::vector<std::pair<qint64, qint32>>& sorted) {
  if (keys.empty()) return;
  const auto [lo, hi] = std::minmax_element(keys.begin(), keys.end());
  const quint64 span = quint64(*hi) - quint64(*lo) + 1;
  if (span != 0 && span <= denseLimit(keys.size())) {
    base = *lo;
    byKey.assign(size_t(span), -1);
    for (size_t i = 0; i < keys.size(); ++i) byKey[size_t(quint64(keys[i]) - quint64(base))] = qint32(i);
    return;
  }
  sorted.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) sorted.emplace_back(keys[i], qint32(i));
  std::sort(sorted.begin(), sorted.end());
}
}  // namespace

void SetKeysReadAheadFrom(qint64 rows) { secondReaderFrom = rows; }

namespace {
// An ORDER BY of plain columns turned round ("Produto, Cod DESC" gives
// "Produto DESC, Cod ASC"); empty for anything else.
QString reversedOrder(const QString& orderBy) {
  static const QRegularExpression term(
      QStringLiteral(R"(^\s*("[^"]+"|\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)(\s+COLLATE\s+[A-Za-z]+)?(\s+(ASC|DESC))?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  for (const QString& t : orderBy.split(QLatin1Char(','))) {
    const QRegularExpressionMatch m = term.match(t);
    if (!m.hasMatch()) return {};
    const bool descending = m.captured(4).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    out << m.captured(1) + m.captured(2) + (descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
  }
  return out.join(QStringLiteral(", "));
}
}  // namespace

// The keys of every row of a big table, read in the recordset's order on a
// second connection to the file, on a thread of its own, while a third
// counts the rows. The recordset opens with the first keys; the number of
// rows is waited for when it is first asked, and a move beyond the first
// keys, a search or a change waits for the rest. The number and the keys come from one read of
// the file, and agree as any one read does whatever other stations write
// meanwhile (their writes wait for this read, as they wait for any).
struct KeyReader {
  static constexpr size_t HeadSize = 2048;

  // The keys are read on one connection, and the rows counted on another
  // at the same time, within the first one's read.
  std::shared_ptr<Connection> second, counter;
  QString file, countSql, keySql;
  // The keys in the opposite order, read from the end on the counting
  // connection once it has counted, until the two readings meet: each
  // reads about half. Empty when the order cannot be turned round.
  QString backSql;
  std::vector<qint64> tail;  // from the last row back
  std::atomic<qint64> totalSeen{-1}, ahead{0}, behind{0};
  qint64 expected = 0;  // room to make for the keys
  std::thread thread, counting;
  std::mutex m;
  std::condition_variable cv;
  bool counted = false;
  bool holding = false;  // the counting connection holds the file
  bool headRead = false;
  bool done = false;
  qint64 total = 0;
  std::vector<qint64> head;
  std::vector<qint64> all;  // the reading thread's own until it is joined
  // Where each of them stands, made here too: a search wants it at once.
  std::vector<qint32> byKey;
  qint64 byKeyBase = 0;
  std::vector<std::pair<qint64, qint32>> sortedKeys;
  std::exception_ptr failure;
  std::atomic<bool> stop{false};
  // The two connections while they read, so that a reading no longer
  // wanted ends at once, even within a step.
  std::atomic<sqlite3*> reading{nullptr}, countingDb{nullptr};

  ~KeyReader() { halt(); }

  void halt() {
    stop = true;
    for (const auto* db : {&reading, &countingDb})
      if (sqlite3* h = db->load()) sqlite3_interrupt(h);
    if (thread.joinable()) thread.join();
  }

  void start() {
    thread = std::thread([this] { run(); });
  }

  void fail() {
    std::lock_guard lock(m);
    if (!failure) failure = std::current_exception();
    cv.notify_all();
  }

  // On its own connection, while the keys' reading holds the file as it
  // was when that reading began: no station can write before both end.
  // It does not wait for another station's lock: a station about to write
  // waits for the keys' reading, which would wait for the count. The
  // recordset then reads its keys itself, as a small one does.
  // The recordset opens once this connection holds the file too, so that
  // the count and the keys read from the end are of the same moment as
  // the keys read forward, whatever a station writes after the opening.
  void count() {
    try {
      if (!counter) counter = Connection::OpenSecond(file);
      sqlite3_busy_handler(counter->db, nullptr, nullptr);
      countingDb = counter->db;
      counter->exec(QStringLiteral("BEGIN"));
      try {
        {
          Stmt hold = counter->prepare(QStringLiteral("SELECT 1 FROM sqlite_master"));
          const int rc = sqlite3_step(hold.get());
          if (rc != SQLITE_ROW && rc != SQLITE_DONE) counter->fail(rc, countSql);
        }
        {
          std::lock_guard lock(m);
          holding = true;
          cv.notify_all();
        }
        {
          Stmt c = counter->prepare(countSql);
          const int rc = sqlite3_step(c.get());
          if (rc != SQLITE_ROW) counter->fail(rc, countSql);
          std::lock_guard lock(m);
          total = sqlite3_column_int64(c.get(), 0);
          counted = true;
          totalSeen = total;
          cv.notify_all();
        }
        if (!backSql.isEmpty() && ahead.load(std::memory_order_acquire) < totalSeen) readBack();
      } catch (...) {
        sqlite3_exec(counter->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
      sqlite3_exec(counter->db, "COMMIT", nullptr, nullptr, nullptr);
    } catch (...) {
      fail();
    }
  }

  // The keys from the last one back, until they meet those read forward.
  // Within the counting connection's hold on the file: the same rows as
  // the forward reading.
  void readBack() {
    try {
      Stmt b = counter->prepare(backSql);
      const qint64 n = totalSeen;
      if (n <= (qint64(1) << 24)) tail.reserve(size_t(n / 2 + 4096));
      for (int rc = sqlite3_step(b.get()); !stop.load(std::memory_order_relaxed) && rc == SQLITE_ROW;
           rc = sqlite3_step(b.get())) {
        tail.push_back(sqlite3_column_int64(b.get(), 0));
        if ((tail.size() & 255) == 0) {
          behind.store(qint64(tail.size()), std::memory_order_release);
          if (ahead.load(std::memory_order_acquire) + qint64(tail.size()) >= n) break;
        }
      }
    } catch (const Error&) {
    }
    behind.store(qint64(tail.size()), std::memory_order_release);
  }

  // Whether the keys read forward and back cover every row.
  bool met() const {
    const qint64 n = totalSeen.load(std::memory_order_acquire);
    return n >= 0 && qint64(all.size()) + behind.load(std::memory_order_acquire) >= n;
  }

  void run() {
    try {
      if (!second) second = Connection::OpenSecond(file);
      sqlite3_busy_handler(second->db, &Connection::busyWait, second.get());
      reading = second->db;
      second->exec(QStringLiteral("BEGIN"));
      try {
        if (expected > 0 && expected <= (qint64(1) << 24)) all.reserve(size_t(expected));
        Stmt s = second->prepare(keySql);
        int rc = sqlite3_step(s.get());  // the file is held from here to the COMMIT
        // Rows sorted first, not read along an index: the other end would
        // sort them all again.
        if (sqlite3_stmt_status(s.get(), SQLITE_STMTSTATUS_SORT, 0) > 0) backSql.clear();
        counting = std::thread([this] { count(); });
        for (; !stop.load(std::memory_order_relaxed) && rc == SQLITE_ROW; rc = sqlite3_step(s.get())) {
          all.push_back(sqlite3_column_int64(s.get(), 0));
          if (all.size() == HeadSize) publishHead();
          if ((all.size() & 255) == 0) {
            ahead.store(qint64(all.size()), std::memory_order_release);
            if (met()) break;
          }
        }
        ahead.store(qint64(all.size()), std::memory_order_release);
        counting.join();
        if (!stop && rc != SQLITE_DONE && rc != SQLITE_ROW) second->fail(rc, keySql);
        if (failure) std::rethrow_exception(failure);
        // the rows the forward reading left, as read from the end
        if (!stop && qint64(all.size()) < total && qint64(all.size() + tail.size()) >= total)
          all.insert(all.end(), tail.rend() - (total - qint64(all.size())), tail.rend());
        tail = {};
        if (!stop && qint64(all.size()) != total)  // cannot be within one read; never trust a short list
          throw Error(err::Generic, QStringLiteral("A leitura das chaves não confere com a contagem."));
        publishHead();
        if (!stop) makePositions(all, byKey, byKeyBase, sortedKeys);
      } catch (...) {
        if (counting.joinable()) counting.join();
        sqlite3_exec(second->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
      sqlite3_exec(second->db, "COMMIT", nullptr, nullptr, nullptr);
    } catch (...) {
      fail();
    }
    std::lock_guard lock(m);
    done = true;
    cv.notify_all();
  }

  // The first keys, ready for the recordset.
  void publishHead() {
    std::lock_guard lock(m);
    if (headRead) return;
    head.assign(all.begin(), all.begin() + qint64(std::min(all.size(), HeadSize)));
    headRead = true;
    cv.notify_all();
  }

  // False when the reading failed before the first keys.
  bool waitHead() {
    std::unique_lock lock(m);
    cv.wait(lock, [this] { return (headRead && holding) || failure || done; });
    return headRead && holding && !failure;
  }

  // The number of rows; false when the counting failed.
  bool waitCount(qint64& n) {
    std::unique_lock lock(m);
    cv.wait(lock, [this] { return counted || failure || done; });
    n = total;
    return counted;
  }

  // Whether the rows are counted, without waiting.
  bool countedYet(qint64& n) {
    std::lock_guard lock(m);
    n = total;
    return counted;
  }
};

struct Recordset::Impl {
  std::shared_ptr<Connection> conn;
  std::shared_ptr<TableInfo> table;  // null for a read-only recordset

  // keyset (updatable) or rows held in memory (read-only)
  std::vector<qint64> keys;
  bool keysSorted = false;  // keys in rowid order: positions found by binary search
  // Otherwise the position of a key is looked up, built on first need: a
  // table indexed by the key less the smallest one when the keys lie close
  // together, as counters do (one pass over the keys), else the keys sorted
  // beside their positions.
  std::vector<qint32> byKey;
  qint64 byKeyBase = 0;
  std::vector<std::pair<qint64, qint32>> sortedKeys;
  bool positionsValid = false;
  std::vector<ColumnInfo> columns;
  std::vector<QByteArray> spelt;  // the columns' names as bytes, made on first need
  // The names last looked up by their text in the code, with their columns.
  struct Named {
    const char* text = nullptr;   // where the code keeps the name
    const char* spelt = nullptr;  // the column's name, in `spelt`
    int index = -1;
  };
  std::array<Named, 8> named{};
  size_t nextNamed = 0;
  std::vector<std::vector<Value>> rows;

  // Reading the keys past the first ones (null when all are at hand), and
  // how many there are in all meanwhile (-1 until it is known here).
  std::unique_ptr<KeyReader> reader;
  qint64 readerTotal = -1;
  QString keySource;  // to read the keys here when the second reading fails
  // What it was opened with, to list its rows again (Requery).
  QString source;
  Params params;
  // Its keys were read in a file that was since replaced, and it reads on
  // in the file that took its place (see follow).
  bool movedToReplacement = false;
  QString keyWhere, keyOrder;  // the keys' condition and order, translated
  // The damage that kept the keys of some rows from being read (the rows
  // on a damaged page of the table): the recordset holds the others. A
  // walk that reaches its end fails with it, so that what it summed or
  // counted is never taken for the whole.
  std::optional<Error> keysLost;
  // Where those keys lie: between each pair of keys (neither one of them).
  std::vector<std::pair<qint64, qint64>> lostSpans;
  bool beforeLost(qint64 key) const {
    return std::all_of(lostSpans.begin(), lostSpans.end(), [key](const auto& s) { return key <= s.first; });
  }
  bool amongLost(qint64 key) const {
    return std::any_of(lostSpans.begin(), lostSpans.end(), [key](const auto& s) { return key > s.first && key < s.second; });
  }
  // One key of each stretch of lost rows, listed where the stretch stood:
  // a row that fails when read with the damage, as the row of a lost page
  // an index gave the key of does. A list that left rows out shows it
  // wherever it is shown (a grid marks the row), not only at a walk's end.
  std::vector<qint64> lostRowKeys;
  bool standsForLostRows(qint64 key) const {
    return !lostRowKeys.empty() && std::find(lostRowKeys.begin(), lostRowKeys.end(), key) != lostRowKeys.end();
  }
  bool readsAhead = false;

  qint64 pos = 0;
  bool currentDeleted = false;
  bool noMatch = false;
  QString lastCriteria, lastCriteriaSql;  // FindFirst in a loop translates once
  bool lockEdits = true;

  // Rows are fetched in windows of consecutive positions: each fetch is
  // one read of the file (a lock, a look at the journal, the header), so a
  // walk pays it once per window instead of once per row.
  // A window keeps the raw column values and one buffer for their texts;
  // a value is decoded when it is read, so a walk that reads three fields
  // of a wide row pays for three.
  static constexpr int WindowSize = 128;
  static constexpr int StretchSize = 512;
  struct Cell {
    int type = SQLITE_NULL;
    int length = 0;  // of a text
    union {
      qint64 i = 0;
      double d;
      qint64 offset;  // of a text in `texts`
    };
  };
  std::vector<Cell> cells;     // row-major, columns.size() per row
  std::vector<bool> present;   // false: the row is gone from the file
  // Rows of the window that stand on a damaged page (empty when none):
  // they fail when read, the others of the window read as usual.
  std::vector<bool> unreadable;
  std::string texts;
  // The memory of the last window closed, on this thread, for the next
  // recordset's: a report or a walk run again reads into it rather than
  // having the system hand over, and clear, new pages for its windows.
  struct Spare {
    std::vector<Cell> cells;
    std::string texts;
  };
  static Spare& spare() {
    static thread_local Spare s;
    return s;
  }
  ~Impl() {
    if (cells.capacity() > spare().cells.capacity()) {
      cells.clear();
      texts.clear();
      spare().cells.swap(cells);
      spare().texts.swap(texts);
    }
  }
  qint64 windowRows = 0;
  qint64 windowStart = -1;
  qint64 windowChanges = -1;  // this connection's change count when fetched
  qint64 lastPos = 0;
  // Rows a walk that names its keys takes at once: few just after a jump
  // (a grid showing a handful of rows around a found one), doubling while
  // the walk goes on, up to WindowSize.
  static constexpr int FirstWalkSize = 8;
  int walkSize = 0;

  enum class Mode { None, Editing, Adding } mode = Mode::None;
  bool holdsWrite = false;
  std::vector<Value> buffer;
  std::vector<bool> dirty;
  std::vector<Value> original;  // the row at an optimistic Edit
  qint64 newKey = 0;

  // The counter after the row this recordset added last, good while the
  // write lock has been held since and nothing else was written through
  // this connection: no station can have taken it meanwhile.
  qint64 nextKey = 0;
  qint64 nextKeyChanges = -1;
  qint64 nextKeyLocks = -1;

  void rememberNextKey(qint64 key) {
    nextKey = 0;
    if (table->autoColumn < 0 || key == std::numeric_limits<qint64>::max()) return;
    if (sqlite3_get_autocommit(conn->db)) return;  // the lock is gone with this row's commit
    nextKey = key + 1;
    nextKeyChanges = conn->changes;
    nextKeyLocks = conn->locksTaken;
  }

  qint64 cachedNextKey() const {
    if (nextKey == 0 || nextKeyChanges != conn->changes || nextKeyLocks != conn->locksTaken ||
        sqlite3_get_autocommit(conn->db))
      return 0;
    return nextKey;
  }

  // The position of a row in this recordset, -1 when it is not in it.
  qint64 positionOf(qint64 key) {
    allKeys();
    if (keysSorted) {
      const auto it = std::lower_bound(keys.begin(), keys.end(), key);
      return it != keys.end() && *it == key ? qint64(it - keys.begin()) : -1;
    }
    if (!positionsValid) buildPositions();
    if (!byKey.empty() || sortedKeys.empty()) {
      const quint64 at = quint64(key) - quint64(byKeyBase);
      return at < byKey.size() ? qint64(byKey[size_t(at)]) : -1;
    }
    const auto it = std::lower_bound(sortedKeys.begin(), sortedKeys.end(), std::pair<qint64, qint32>(key, 0));
    return it != sortedKeys.end() && it->first == key ? qint64(it->second) : -1;
  }

  void buildPositions() {
    byKey.clear();
    byKey.shrink_to_fit();
    sortedKeys.clear();
    sortedKeys.shrink_to_fit();
    positionsValid = true;
    makePositions(keys, byKey, byKeyBase, sortedKeys);
  }

  // A row added at the end: its position joins those already looked up.
  void positionAdded(qint64 key, qint64 position) {
    if (keysSorted || !positionsValid) return;
    const quint64 at = quint64(key) - quint64(byKeyBase);
    if (!byKey.empty() && at < denseLimit(keys.size())) {
      if (at >= byKey.size()) byKey.resize(size_t(at) + 1 + byKey.size() / 4, -1);
      byKey[size_t(at)] = qint32(position);
      return;
    }
    positionsValid = false;
  }

  qint64 count() {
    if (!table) return qint64(rows.size());
    if (!reader) return qint64(keys.size());
    if (qint64 n = 0; readerTotal < 0) {
      if (reader->waitCount(n)) return readerTotal = n;
      allKeys();  // the counting failed: the keys are read here, and counted with them
      return qint64(keys.size());
    }
    return readerTotal;
  }
  // The number of rows when it is known without waiting, else the rows
  // whose keys are at hand (fewer).
  qint64 countSoFar(bool& exact) {
    exact = true;
    if (!table || !reader) return count();
    if (qint64 n = 0; readerTotal < 0 && reader->countedYet(n)) readerTotal = n;
    if (readerTotal >= 0) return readerTotal;
    exact = false;
    return qint64(keys.size());
  }
  qint64 expectedCount() {
    bool exact = true;
    const qint64 n = countSoFar(exact);
    return exact ? n : std::max(n, reader->expected);
  }
  // Whether position p holds a row, without waiting for the number of
  // rows when its key is at hand.
  bool within(qint64 p) { return p >= 0 && ((table && p < qint64(keys.size())) || p < count()); }

  // Waits for the second reading to end and takes its keys.
  void allKeys() {
    if (!reader) return;
    const std::unique_ptr<KeyReader> done = endReading(false);
    if (done->failure) {
      // Read here instead; the file may hold other rows by now, which the
      // grid catches up with as it does with rows deleted through the cursor.
      keys.clear();
      readKeys(keySource, {}, keySource);
      return;
    }
    keys = std::move(done->all);
    byKey = std::move(done->byKey);
    byKeyBase = done->byKeyBase;
    sortedKeys = std::move(done->sortedKeys);
    positionsValid = true;
  }
  void needKeys(qint64 end) {
    if (reader && end > qint64(keys.size())) allKeys();
  }
  // Stops a reading whose keys are no longer wanted.
  void dropReader() {
    if (reader) endReading(true);
  }
  std::unique_ptr<KeyReader> endReading(bool stop) {
    std::unique_ptr<KeyReader> done = std::move(reader);
    if (stop) done->halt();
    if (done->thread.joinable()) done->thread.join();
    conn->giveBackSecond(std::move(done->second));
    conn->giveBackSecond(std::move(done->counter));
    return done;
  }

  // Reads the keys in the recordset's order. An index on the way that
  // meets a damaged page does not cost the list: the keys are read again
  // from the table's own rows (the engine sorts them itself), and the
  // damage is told (and the file marked) all the same. Damage in the
  // table's own pages fails the reading, as it must.
  void readKeys(const QString& sql, const Params& params, const QString& source) {
    const size_t before = keys.size();
    const int rc = stepKeys(sql, params);
    if (rc == SQLITE_DONE) return;
    const QString indexed = table ? QStringLiteral("SELECT rowid FROM %1").arg(table->qualified()) : QString();
    if (!isDamage(rc) || conn->fileReplaced() || indexed.isEmpty() || !sql.startsWith(indexed)) conn->fail(rc, source);
    Error damage = damageOf(rc, source);
    keys.resize(before);
    const int again = stepKeys(indexed + QStringLiteral(" NOT INDEXED") + sql.mid(indexed.size()), params);
    if (again == SQLITE_DONE) return;
    if (!isDamage(again) || conn->fileReplaced()) conn->fail(again, source);
    keys.resize(before);
    // None of the readable rows met the condition: the rows asked for may
    // all stand on the lost pages, so an empty list would say "none" as if
    // it knew.
    if (!readKeysAroundDamage(params) || keys.size() == before) throw damage;
    keysLost = damage;
    listLostRows(before);
  }

  // Puts among the keys read from `before` on one key for each stretch of
  // rows whose keys were lost: one that none of the rows read has, inside
  // the stretch. It stands where the stretch's rows stood when the list is
  // in the table's order, or when the rows on either side of the stretch
  // stand side by side in the list (an order that follows the table's, up
  // or down); else, where they stood is unknown, at the end of the list.
  void listLostRows(size_t before) {
    for (const auto& [after, from] : lostSpans) {
      qint64 key;
      if (from != std::numeric_limits<qint64>::max()) key = from - 1;
      else if (after != std::numeric_limits<qint64>::max()) key = after + 1;
      else continue;
      if (key <= after || key >= from || standsForLostRows(key)) continue;  // no key between them: the walk's end tells it
      const auto first = keys.begin() + qint64(before), last = keys.end();
      std::vector<qint64>::iterator at = last;
      if (keyOrder.isEmpty()) {
        at = std::lower_bound(first, last, key);
      } else {
        const auto a = std::find(first, last, after), b = std::find(first, last, from);
        if (a != last && b != last) at = b == a + 1 ? b : a == b + 1 ? a : last;
        else if (b != last && b == first) at = first;   // the stretch the table begins with, the list too
        else if (a != last && a == first && a + 1 != last) at = first;  // the one it ends with, the list going down
      }
      keys.insert(at, key);
      lostRowKeys.push_back(key);
    }
    positionsValid = false;
  }

  // The keys of the rows that stand on the table's readable pages, when
  // some of its pages cannot be read: the table is read in key order up
  // to a damaged page, and on from the first key past it (found by
  // seeking: a seek into the damaged page's keys fails, one past them
  // reads). The rows of the damaged pages are left out, and the
  // recordset remembers it (keysLost). False when no row can be read, or
  // the condition or the order cannot be read in the pages that can.
  bool readKeysAroundDamage(const Params& params) {
    const QString t = table->qualified();
    const QString scanSql = QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid >= ? ORDER BY rowid").arg(t);
    const QString probeSql =
        QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(t);
    // Whether a reading from `start` on reads (its first row, or the end).
    auto readsFrom = [&](qint64 start) {
      Stmt s = conn->reusable(probeSql);
      sqlite3_bind_int64(s.get(), 1, start);
      const int rc = sqlite3_step(s.get());
      if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
      if (!isDamage(rc) || conn->fileReplaced()) conn->fail(rc, keySource);
      return false;
    };
    std::vector<qint64> seen;
    std::vector<std::pair<qint64, qint64>> stretches;  // first key, rows
    qint64 from = std::numeric_limits<qint64>::min();
    bool damaged = false;
    for (;;) {
      int rc;
      const size_t first = seen.size();
      {
        Stmt s = conn->reusable(scanSql);
        sqlite3_bind_int64(s.get(), 1, from);
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) seen.push_back(sqlite3_column_int64(s.get(), 0));
      }
      if (seen.size() > first) stretches.emplace_back(seen[first], qint64(seen.size() - first));
      if (rc == SQLITE_DONE) break;
      if (!isDamage(rc) || conn->fileReplaced()) conn->fail(rc, keySource);
      damaged = true;
      // The first start past the damaged page: doubling steps beyond the
      // last key read, up to the largest key there can be (from the
      // smallest, where the table's first page is the damaged one, the
      // steps cross zero to the keys above it), then halving back to the
      // page's end.
      constexpr qint64 Largest = std::numeric_limits<qint64>::max();
      qint64 failing = seen.size() > first ? seen.back() : from;
      const qint64 lostAfter = seen.size() > first ? seen.back() : from == std::numeric_limits<qint64>::min() ? from : from - 1;
      qint64 reading = Largest;
      bool found = false;
      for (qint64 step = 1; failing < Largest;) {
        qint64 at;
        if (__builtin_add_overflow(failing, step, &at)) at = Largest;
        if (readsFrom(at)) {
          reading = at;
          found = true;
          break;
        }
        failing = at;
        if (step <= Largest / 2) step *= 2;
      }
      if (found) {
        while (reading - failing > 1) {
          const qint64 mid = failing + (reading - failing) / 2;
          (readsFrom(mid) ? reading : failing) = mid;
        }
      }
      lostSpans.emplace_back(lostAfter, reading);  // the keys between them are those of the damaged page
      if (!found) break;  // nothing past the damage reads
      from = reading;
    }
    // No row read at all: the list is not shown empty as if it were.
    if (!damaged || seen.empty()) return false;
    if (keyWhere.isEmpty() && keyOrder.isEmpty()) {
      keys.insert(keys.end(), seen.begin(), seen.end());
      return true;
    }
    if (stretches.empty()) return true;
    // The condition and the order, over the rows of the readable stretches
    // only: each one found by its key. A stretch is read as so many rows
    // from its first key: a range to its last key would read on into the
    // damaged page to find its end.
    QStringList parts;
    for (const auto& [a, n] : stretches)
      parts << QStringLiteral("SELECT * FROM (SELECT rowid FROM %1 NOT INDEXED WHERE rowid >= %2 ORDER BY rowid LIMIT %3)")
                   .arg(t)
                   .arg(a)
                   .arg(n);
    QString sql = QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid IN (%2)").arg(t, parts.join(QStringLiteral(" UNION ALL ")));
    if (!keyWhere.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(keyWhere);
    if (!keyOrder.isEmpty()) sql += QStringLiteral(" ORDER BY %1, rowid").arg(keyOrder);
    const size_t before = keys.size();
    const int rc = stepKeys(sql, params);
    if (rc == SQLITE_DONE) return true;
    if (!isDamage(rc) || conn->fileReplaced()) conn->fail(rc, keySource);
    keys.resize(before);
    return false;
  }
  // Plain columns of one table (Statement::columnsTable) whose own pages
  // met damage: the keys of the rows on its readable pages, in the list's
  // order, as the table's "SELECT *" list reads them, and each row's
  // columns read by its key (a row that cannot be read is left out). The
  // walk's end then fails with the damage, as that list's does; no row
  // read at all fails at once.
  void readColumnsAroundDamage(Connection& c, const Statement& st, const Params& params, const QString& source,
                               const Error& damage) {
    Impl k;
    k.conn = conn;
    k.table = c.table(st.columnsTable);
    if (!k.table) throw damage;
    k.keyWhere = st.columnsWhere;
    k.keyOrder = st.columnsOrder;
    QString keySql = QStringLiteral("SELECT rowid FROM %1").arg(k.table->qualified());
    if (!st.columnsWhere.isEmpty()) keySql += QStringLiteral(" WHERE ") + st.columnsWhere;
    if (!st.columnsOrder.isEmpty()) keySql += QStringLiteral(" ORDER BY ") + st.columnsOrder + QStringLiteral(", rowid");
    k.keySource = keySql;
    k.readKeys(keySql, params, source);
    const QString rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(st.columns, k.table->qualified());
    const int n = int(columns.size());
    for (const qint64 key : k.keys) {
      Stmt s = c.reusable(rowSql);
      sqlite3_bind_int64(s.get(), 1, key);
      const int rc = sqlite3_step(s.get());
      if (rc == SQLITE_DONE) continue;  // gone meanwhile
      if (rc != SQLITE_ROW) {
        // A key an index gave of a row on the lost page: left out.
        if (!isDamage(rc) || c.fileReplaced()) c.fail(rc, source);
        continue;
      }
      std::vector<Value> values(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) values[size_t(i)] = ReadColumn(s.get(), i, columns[size_t(i)].type);
      rows.push_back(std::move(values));
    }
    // None read: not an empty list, nor a search that found nothing, as if
    // it were.
    if (rows.empty()) throw damage;
    keysLost = k.keysLost ? k.keysLost : std::optional<Error>(damage);
  }
  int stepKeys(const QString& sql, const Params& params) {
    Stmt s = conn->reusable(sql);
    s.bindAll(params);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(s.get(), 0));
    return rc;
  }
  bool hasCurrent() { return !currentDeleted && within(pos); }

  // The statement that reads a whole row, kept by the connection.
  sqlite3_stmt* fetchStmt = nullptr;

  QString fetchSql() const {
    QStringList cols;
    for (const auto& c : table->columns) cols << QStringLiteral("\"%1\"").arg(c.name);
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QLatin1Char(',')), table->qualified());
  }

  // Fetches one row by key; false when it is gone.
  bool fetch(qint64 key, std::vector<Value>& out) {
    if (Q_UNLIKELY(standsForLostRows(key))) throw *keysLost;
    if (!fetchStmt) {
      if (!table->fetch) table->fetch = conn->cached(fetchSql()).get();
      fetchStmt = table->fetch;
    }
    Stmt s(fetchStmt, false);
    sqlite3_bind_int64(s.get(), 1, key);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) conn->fail(rc, fetchSql());
    out.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) out[i] = ReadColumn(s.get(), int(i), columns[i].type);
    return true;
  }

  // A recordset opened before its file was replaced (a repair put the
  // rebuilt file in its place) goes on in the new file, on the connection
  // that took the old one's place, at its next read or change: its keys
  // are the rows' own (a repair keeps them), so the cursor stays where it
  // was, and a row the repair could not keep reads as gone. Not while it
  // is changing a row: that change is refused instead. True when it moved.
  bool follow(bool force) {
    if (!table || mode != Mode::None || holdsWrite) return false;
    std::shared_ptr<Connection> now = Connection::Successor(conn, force);
    if (now == conn) return false;
    std::shared_ptr<TableInfo> there = now->table(table->name);
    if (!there) throw Error(err::TableNotFound, QStringLiteral("A tabela '%1' não foi encontrada.").arg(table->name));
    allKeys();  // the keys still being read come from the old file's reading
    conn = std::move(now);
    table = std::move(there);
    fetchStmt = rangeStmt = listStmt = pointStmt = nullptr;
    nextKey = 0;
    forgetWindow();
    movedToReplacement = true;
    return true;
  }
  // Runs `work`, which reads or changes the file; when the file turns out
  // replaced under it, once more in the new file (nothing was written).
  template <class F>
  auto followed(F&& work) {
    follow(false);
    try {
      return work();
    } catch (const ReplacedFileError&) {
      if (!follow(true)) throw;
      return work();
    }
  }

  void requireCurrent() {
    if (Q_UNLIKELY(!hasCurrent())) failCurrent();
  }
  [[noreturn]] Q_DECL_COLD_FUNCTION void failCurrent() {
    if (currentDeleted) throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
    throw Error(err::NoCurrentRecord, QStringLiteral("Nenhum registro atual."));
  }

  // The window statements, kept by the connection.
  sqlite3_stmt* rangeStmt = nullptr;
  sqlite3_stmt* listStmt = nullptr;
  sqlite3_stmt* pointStmt = nullptr;

  // The window's rows are handed to WindowReaderFunction, row by row,
  // inside one step of the statement: the engine's values are copied
  // straight from its own registers, with no call into the statement for
  // each column of each row.
  QString columnList() const {
    QStringList cols{QStringLiteral("?"), QStringLiteral("rowid")};
    for (const auto& c : table->columns) cols << QStringLiteral("\"%1\"").arg(c.name);
    return QStringLiteral("%1(%2)").arg(QLatin1String(WindowReaderFunction), cols.join(QLatin1Char(',')));
  }

  // Keys in increasing order and close together (a walk in the order rows
  // were added) are read as one stretch of the table, which
  // the engine reads straight through; other windows name their keys.
  QString windowSql(bool range) const {
    if (range)
      return QStringLiteral("SELECT %1 FROM %2 WHERE rowid BETWEEN ? AND ?").arg(columnList(), table->qualified());
    QStringList marks;
    for (int i = 0; i < WindowSize; ++i) marks << QStringLiteral("?");
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
        .arg(columnList(), table->qualified(), marks.join(QLatin1Char(',')));
  }

  // One row is read by its key alone: a stretch of one reads on to the row
  // after it to find its end, and that row may stand on a damaged page.
  QString pointSql() const {
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columnList(), table->qualified());
  }

  void fetchWindow(qint64 p) {
    // Walking backwards fetches the rows before p, walking forwards those
    // after it; a jump (FindFirst, a bookmark) fetches the one row. A walk
    // over a stretch of the table takes more rows at once.
    const bool backwards = windowStart >= 0 && p + 1 == windowStart;
    const bool walking = backwards || p == 0 || p == windowStart + windowRows || p == lastPos + 1;
    lastPos = p;
    // While the keys are being read, a window ends where the keys at hand do.
    needKeys(p + 1);
    const qint64 known = qint64(keys.size());
    if (walking) {
      const qint64 start = backwards ? std::max<qint64>(0, p - StretchSize + 1) : p;
      const qint64 end = backwards ? p + 1 : std::min<qint64>(known, p + StretchSize);
      if (isStretch(start, end)) return readWindow(start, end);
    }
    walkSize = walking ? std::min(WindowSize, std::max(FirstWalkSize, 2 * walkSize)) : 0;
    const qint64 size = walking ? walkSize : 1;
    const qint64 start = backwards ? std::max<qint64>(0, p - size + 1) : p;
    readWindow(start, std::min<qint64>(known, start + size));
  }

  // Keys in increasing order and close together: within their span at
  // most a few rows that are not in this recordset are read past.
  bool isStretch(qint64 start, qint64 end) const {
    const auto first = keys.begin() + start, last = keys.begin() + end;
    return std::adjacent_find(first, last, std::greater_equal<qint64>()) == last &&
           quint64(*(last - 1)) - quint64(*first) < quint64(4 * (end - start));
  }

  // What a window being read needs to place each row the engine hands it.
  struct Reading {
    Impl* rs;
    bool range;
    std::vector<qint64>::const_iterator first, last, next;
    std::vector<std::pair<qint64, int>> places;  // by key, for a window that names its keys
  };

  void readWindow(qint64 start, qint64 end) {
    needKeys(end);
    const auto first = keys.cbegin() + start, last = keys.cbegin() + end;
    const bool one = end - start == 1;
    const bool range = one || isStretch(start, end);
    sqlite3_stmt*& kept = one ? pointStmt : range ? rangeStmt : listStmt;
    if (!kept) kept = conn->cached(one ? pointSql() : windowSql(range)).get();
    Stmt s(kept, false);
    Reading reading{this, range, first, last, first, {}};
    sqlite3_bind_pointer(s.get(), 1, &reading, WindowReaderFunction, nullptr);
    if (one) {
      sqlite3_bind_int64(s.get(), 2, *first);
    } else if (range) {
      sqlite3_bind_int64(s.get(), 2, *first);
      sqlite3_bind_int64(s.get(), 3, *(last - 1));
    } else {
      for (qint64 i = start; i < end; ++i) sqlite3_bind_int64(s.get(), int(i - start + 2), keys[size_t(i)]);
      for (qint64 i = end; i < start + WindowSize; ++i) sqlite3_bind_null(s.get(), int(i - start + 2));
      // The rows' places in the window, by key.
      reading.places.reserve(size_t(end - start));
      for (qint64 i = start; i < end; ++i) reading.places.emplace_back(keys[size_t(i)], int(i - start));
      std::sort(reading.places.begin(), reading.places.end());
    }
    if (cells.capacity() == 0) {
      cells.swap(spare().cells);
      texts.swap(spare().texts);
    }
    windowRows = end - start;
    // Every cell of a row present is written; those of a row gone are never read.
    cells.resize(size_t(windowRows) * columns.size());
    present.assign(size_t(windowRows), false);
    unreadable.clear();
    texts.clear();
    int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) {
      forgetWindow();
      const int primary = rc & 0xFF;
      // Damage met in a file since replaced is the kept original's: the
      // window is read again in the new file instead (fail says so).
      if (end - start == 1 || (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) || conn->fileReplaced())
        conn->fail(rc, windowSql(range));
      sqlite3_reset(s.get());
      sqlite3_clear_bindings(s.get());
      readRowByRow(start, end);
    }
    markLostRows(start, end);
    windowStart = start;
    windowChanges = conn->changes;
  }

  // The rows of the window that stand for lost rows fail when read.
  void markLostRows(qint64 start, qint64 end) {
    if (lostRowKeys.empty()) return;
    for (qint64 i = start; i < end; ++i) {
      if (!standsForLostRows(keys[size_t(i)])) continue;
      if (unreadable.empty()) unreadable.assign(size_t(windowRows), false);
      present[size_t(i - start)] = false;
      unreadable[size_t(i - start)] = true;
    }
  }

  // A window that meets a damaged page is read again one row at a time, so
  // that the damage costs the rows on that page only: a grid still shows the
  // rows around them, a walk still reads them.
  void readRowByRow(qint64 start, qint64 end) {
    if (!listStmt) listStmt = conn->cached(windowSql(false)).get();
    windowRows = end - start;
    present.assign(size_t(windowRows), false);
    unreadable.assign(size_t(windowRows), false);
    texts.clear();
    for (qint64 i = start; i < end; ++i) {
      Stmt s(listStmt, false);
      Reading reading{this, false, keys.cbegin() + start, keys.cbegin() + end, keys.cbegin() + start,
                      {{keys[size_t(i)], int(i - start)}}};
      sqlite3_bind_pointer(s.get(), 1, &reading, WindowReaderFunction, nullptr);
      sqlite3_bind_int64(s.get(), 2, keys[size_t(i)]);
      int rc = sqlite3_step(s.get());
      if (rc == SQLITE_ROW) rc = sqlite3_step(s.get());
      if (rc == SQLITE_DONE) continue;
      const int primary = rc & 0xFF;
      if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) {
        forgetWindow();
        conn->fail(rc, windowSql(false));
      }
      present[size_t(i - start)] = false;
      unreadable[size_t(i - start)] = true;
    }
  }

  // One row of the window being read: its key, then its columns.
  static void takeRow(Reading& w, sqlite3_value** argv) {
    Impl& d = *w.rs;
    const qint64 key = sqlite3_value_int64(argv[0]);
    int r = -1;
    if (w.range) {
      // Rows come in key order from a stretch: each one's place is found
      // by stepping on from the last one's.
      if (w.next != w.first && *(w.next - 1) >= key) w.next = std::lower_bound(w.first, w.last, key);
      else w.next = std::find_if(w.next, w.last, [key](qint64 k) { return k >= key; });
      if (w.next != w.last && *w.next == key) r = int(w.next++ - w.first);
    } else {
      const auto it = std::lower_bound(w.places.begin(), w.places.end(), std::pair<qint64, int>(key, 0));
      if (it != w.places.end() && it->first == key) r = it->second;
    }
    if (r < 0) return;
    d.present[size_t(r)] = true;
    const size_t width = d.columns.size();
    Cell* cell = d.cells.data() + size_t(r) * width;
    for (size_t c = 0; c < width; ++c, ++cell) {
      sqlite3_value* v = argv[c + 1];
      cell->type = sqlite3_value_type(v);
      if (cell->type == SQLITE_INTEGER) {
        cell->i = sqlite3_value_int64(v);
      } else if (cell->type == SQLITE_FLOAT) {
        cell->d = sqlite3_value_double(v);
      } else if (cell->type != SQLITE_NULL) {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        cell->type = SQLITE_TEXT;
        cell->offset = qint64(d.texts.size());
        cell->length = sqlite3_value_bytes(v);
        if (cell->length > 0) d.texts.append(t, size_t(cell->length));
      }
    }
  }

  static void windowStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* w = static_cast<Reading*>(sqlite3_value_pointer(argv[0], WindowReaderFunction));
    if (!w || argc != int(w->rs->columns.size()) + 2) {
      sqlite3_result_error(ctx, "janela de leitura inválida", -1);
      return;
    }
    try {
      takeRow(*w, argv + 1);
    } catch (const std::bad_alloc&) {
      sqlite3_result_error_nomem(ctx);
    }
  }
  static void windowFinal(sqlite3_context* ctx) { sqlite3_result_null(ctx); }

  // The statement kept with the table for these fields, made by `sql` on
  // first need. A table takes a few dozen sets of fields; one whose ways
  // of being changed run past them has the others prepared as texts that
  // are run again are.
  static constexpr size_t KeptPerTable = 32;
  Stmt keptFor(std::vector<TableInfo::Kept>& kept, const std::vector<bool>& fields, const std::function<QString()>& sql) {
    for (const TableInfo::Kept& k : kept)
      if (k.fields == fields) return Stmt(k.stmt, false);
    if (kept.size() >= KeptPerTable) return conn->reusable(sql());
    Stmt s = conn->cached(sql());
    kept.push_back({fields, s.get()});
    return s;
  }

  void forgetWindow() {
    windowStart = -1;
    windowRows = 0;
  }

  // ---- searching --------------------------------------------------------

  static bool isDamage(int rc) { return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB; }

  // The error a damaged file gives (the file is marked damaged as it is
  // made); a file replaced meanwhile throws as fail() does.
  Error damageOf(int rc, const QString& sql) {
    try {
      conn->fail(rc, sql);
    } catch (const ReplacedFileError&) {
      throw;
    } catch (const Error& e) {
      return e;
    }
  }

  // The first row in this recordset's order that a search found, and the
  // damage that keeps that row from being read (when it cannot be).
  struct Found {
    qint64 at = -1;
    std::optional<Error> unreadable;
    bool lostMatch = false;  // a match among the rows whose keys were lost
  };
  // A row the search found: it becomes the one found when it comes first.
  // Its values are read while the search still reads the file (one look at
  // the file for both, as a search that reads whole rows makes); a row on
  // a damaged page is found but fails when read, and a later row found
  // before it in this order takes its place.
  void consider(qint64 key, Found& best) {
    const qint64 p = positionOf(key);
    if (p < 0 && keysLost && amongLost(key)) best.lostMatch = true;
    if (p < 0 || (best.at >= 0 && p >= best.at)) return;
    best.at = p;
    best.unreadable.reset();
    try {
      readWindow(p, p + 1);
      if (standsForLostRows(key)) best.unreadable = *keysLost;
    } catch (const ReplacedFileError&) {
      throw;
    } catch (const Error& e) {
      if (e.number() != err::UnrecognizedFormat) throw;
      best.unreadable = e;
    }
  }

  // The search made again over the table's own rows (no index), stretch by
  // stretch of keys, a stretch that meets the damage row by row. A row that
  // cannot be read there is searched once more through what an index of
  // the table holds of it (its ordering column, say, when the search is on
  // that): a match found so comes first when it stands first, and fails as
  // unreadable. False when a row whose match stays unknown stands before
  // the one found in this recordset's order, or nothing was found and some
  // rows stay unknown: the first row looked for may be one of them.
  bool findPastDamage(const QString& criteria, const QList<Value>& params, Found& best) {
    allKeys();
    std::vector<qint64> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    const QString cond = TranslateCondition(criteria);
    const QString stretchSql = QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid BETWEEN ? AND ? AND (%2)")
                                   .arg(table->qualified(), cond);
    const QString rowSql =
        QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid = ? AND (%2)").arg(table->qualified(), cond);
    std::vector<qint64> skipped;
    // Runs `sql` for one stretch; false when it met the damage.
    auto search = [&](const QString& sql, const QList<Value>& bounds) {
      Stmt s = conn->reusable(sql);
      s.bindAll(bounds + params);
      std::vector<qint64> hits;
      int rc;
      while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) hits.push_back(sqlite3_column_int64(s.get(), 0));
      if (rc != SQLITE_DONE) {
        if (!isDamage(rc) || conn->fileReplaced()) conn->fail(rc, criteria);
        return false;
      }
      for (qint64 key : hits) consider(key, best);
      return true;
    };
    for (size_t from = 0; from < sorted.size(); from += StretchSize) {
      const size_t to = std::min(sorted.size(), from + StretchSize);
      if (search(stretchSql, {sorted[from], sorted[to - 1]})) continue;
      for (size_t i = from; i < to; ++i)
        if (!search(rowSql, {sorted[i]})) skipped.push_back(sorted[i]);
    }
    // The rows that could not be searched, asked of the indexes: the rowid
    // term (made no lookup by its "+") leaves the engine to read an index
    // that holds what the condition names, when one does, not the table.
    // The first row in this recordset's order whose match stays unknown: a
    // row found after it may not be the first that matches.
    qint64 firstUnknown = std::numeric_limits<qint64>::max();
    constexpr size_t Batch = 200;
    for (size_t from = 0; from < skipped.size(); from += Batch) {
      const size_t to = std::min(skipped.size(), from + Batch);
      QList<Value> batch;
      QStringList marks;
      for (size_t i = from; i < to; ++i) {
        batch << Value(skipped[i]);
        marks << QStringLiteral("?");
      }
      const QString byIndex = QStringLiteral("SELECT rowid FROM %1 WHERE +rowid IN (%2) AND (%3)")
                                  .arg(table->qualified(), marks.join(QLatin1Char(',')), cond);
      if (search(byIndex, batch)) continue;
      for (size_t i = from; i < to; ++i) firstUnknown = std::min(firstUnknown, positionOf(skipped[i]));
    }
    return best.at >= 0 ? best.at < firstUnknown : firstUnknown == std::numeric_limits<qint64>::max();
  }

  Value currentValue(int column) {
    requireCurrent();
    if (!table) return rows[size_t(pos)][size_t(column)];
    const bool inWindow = windowStart >= 0 && pos >= windowStart && pos < windowStart + windowRows &&
                          windowChanges == conn->changes;
    if (!inWindow) followed([&] { fetchWindow(pos); });
    const size_t r = size_t(pos - windowStart);
    if (Q_UNLIKELY(!present[r])) {
      // Read alone again, beside the window, the row fails with the
      // engine's own words on the damage (and the file is marked damaged).
      if (r < unreadable.size() && unreadable[r]) {
        std::vector<Value> row;
        try {
          if (fetch(keys[size_t(pos)], row)) return row[size_t(column)];
        } catch (const ReplacedFileError&) {
          if (!follow(true)) throw;
          return currentValue(column);
        }
      }
      failGone();
    }
    const Cell& cell = cells[r * columns.size() + size_t(column)];
    switch (cell.type) {
      case SQLITE_NULL: return {};
      case SQLITE_INTEGER: return DecodeInteger(cell.i, columns[size_t(column)].type);
      case SQLITE_FLOAT: return DecodeFloat(cell.d, columns[size_t(column)].type);
      default: return DecodeText(texts.data() + cell.offset, int(cell.length), columns[size_t(column)].type);
    }
  }

  [[noreturn]] Q_DECL_COLD_FUNCTION static void failGone() {
    throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
  }

  void requireUpdatable() const {
    if (!table)
      throw Error(err::ReadOnly, QStringLiteral("Não é possível atualizar. O banco de dados ou objeto é somente "
                                                "leitura."));
  }

  void releaseWrite(bool commit) {
    if (!holdsWrite) return;
    holdsWrite = false;
    conn->endWrite(commit);
  }

  void cancel() {
    if (mode == Mode::None) return;
    mode = Mode::None;
    buffer.clear();
    dirty.clear();
    original.clear();
    try {
      releaseWrite(false);
    } catch (...) {
    }
  }

  void moveTo(qint64 p) {
    cancel();
    if (hasCurrent()) lastPos = pos;
    currentDeleted = false;
    pos = within(p) ? p : std::clamp<qint64>(p, -1, count());
  }
};

void RegisterWindowReader(sqlite3* db) {
  sqlite3_create_function_v2(db, WindowReaderFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
                             &Recordset::Impl::windowStep, &Recordset::Impl::windowFinal, nullptr);
}

namespace {
Error noCurrent() { return Error(err::NoCurrentRecord, QStringLiteral("Nenhum registro atual.")); }
}  // namespace

// ---- opening --------------------------------------------------------------

Recordset Database::OpenRecordset(const QString& source, const Params& params) {
  return again([&](Connection& c) { return openRecordset(c, source, params); });
}

Recordset Database::openRecordset(Connection& c, const QString& source, const Params& params) {
  auto d = std::make_unique<Recordset::Impl>();
  d->conn = conn_;

  const QString trimmed = source.trimmed();
  Statement st;
  const bool bareTable = !trimmed.contains(QLatin1Char(' '));
  if (bareTable) {
    st.simpleSelect = true;
    st.table = trimmed;
    if (st.table.startsWith(QLatin1Char('[')) && st.table.endsWith(QLatin1Char(']'))) st.table = st.table.mid(1).chopped(1);
  } else {
    st = c.translated(trimmed);
    if (st.kind != Statement::Kind::Select)
      throw Error(3219, QStringLiteral("Operação inválida: '%1' não é uma consulta.").arg(source));
  }

  if (st.simpleSelect) {
    d->source = source;
    d->params = params;
    d->table = c.table(st.table);
    if (!d->table) throw Error(err::TableNotFound, QStringLiteral("A tabela '%1' não foi encontrada.").arg(st.table));
    d->columns = d->table->columns;
    // Ties keep the order the rows were added in; without an ORDER BY the
    // last row is the one added last. That order is made here rather than
    // asked of SQLite, which would then walk the whole table in rowid order
    // instead of using an index for the condition.
    QString keySql = QStringLiteral("SELECT rowid FROM %1").arg(d->table->qualified());
    if (!st.where.isEmpty()) keySql += QStringLiteral(" WHERE ") + st.where;
    if (!st.orderBy.isEmpty()) keySql += QStringLiteral(" ORDER BY ") + st.orderBy + QStringLiteral(", rowid");
    d->keysSorted = st.orderBy.isEmpty();
    d->keySource = keySql;
    d->keyWhere = st.where;
    d->keyOrder = st.orderBy;
    bool readAhead = false;
    if (st.where.isEmpty()) {
      // Every row: room for the keys made once, from the span of the
      // counters, rather than grown (and copied) step by step.
      qint64 n = 0;
      {
        Stmt span = c.cached(QStringLiteral("SELECT (SELECT max(rowid) FROM %1) - (SELECT min(rowid) FROM %1) + 1")
                                  .arg(d->table->qualified()));
        if (sqlite3_step(span.get()) == SQLITE_ROW) n = sqlite3_column_int64(span.get(), 0);
      }
      // A big table in an order of its columns opens with its first keys,
      // the rest read meanwhile on a second connection. Not within a
      // transaction of this station's: the second connection would not
      // see its changes, and would wait for its lock.
      if (!st.orderBy.isEmpty() && n > 0 && n >= secondReaderFrom && sqlite3_get_autocommit(c.db) &&
          params.isEmpty()) {
        auto reader = std::make_unique<KeyReader>();
        reader->second = c.takeSecond(d->table->schema, reader->file);
        reader->counter = c.takeSecond(d->table->schema, reader->file);
        if (!reader->file.isEmpty()) {
          QString inSecond = d->table->qualified();
          inSecond.replace(0, d->table->schema.size() + 2, QStringLiteral("\"main\""));
          reader->countSql = QStringLiteral("SELECT count(*) FROM %1").arg(inSecond);
          reader->expected = n;
          reader->keySql = QString(keySql).replace(d->table->qualified(), inSecond);
          if (const QString back = reversedOrder(st.orderBy); !back.isEmpty())
            reader->backSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid DESC").arg(inSecond, back);
          reader->start();
          readAhead = reader->waitHead();
          d->keys = reader->head;
          d->keySource = keySql;
          d->readsAhead = readAhead;
          d->reader = std::move(reader);
          if (!readAhead) {  // failed before the first keys: read here, where a failure shows as usual
            d->dropReader();
            d->keys.clear();
          }
        }
      }
      if (!readAhead && n > 0 && n <= (qint64(1) << 24)) d->keys.reserve(size_t(n));
    }
    if (!readAhead) d->readKeys(keySql, params, source);
    if (d->keysSorted && !std::is_sorted(d->keys.begin(), d->keys.end())) std::sort(d->keys.begin(), d->keys.end());
  } else {
    Stmt s = c.reusable(st.sql);
    s.bindAll(params);
    // The columns are read after the first step: a statement kept from an
    // earlier run is made again there when a table's columns changed since.
    int rc = sqlite3_step(s.get());
    const int n = sqlite3_column_count(s.get());
    for (int i = 0; i < n; ++i) {
      ColumnInfo col;
      col.name = QString::fromUtf8(sqlite3_column_name(s.get(), i));
      if (const char* decl = sqlite3_column_decltype(s.get(), i)) col = ColumnFromDeclared(col.name, QString::fromUtf8(decl), false);
      d->columns.push_back(col);
    }
    const auto take = [&](Stmt& from) {
      for (; rc == SQLITE_ROW; rc = sqlite3_step(from.get())) {
        std::vector<Value> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) values[size_t(i)] = ReadColumn(from.get(), i, d->columns[size_t(i)].type);
        d->rows.push_back(std::move(values));
      }
    };
    take(s);
    if (rc != SQLITE_DONE) {
      // A damaged page on the way may be an index's: the same reading is
      // made again over the tables' own rows (a count, a sum, a search by a
      // name), which hold every row; the damage is told (and the file
      // marked) all the same. Damage in a table's own pages fails it.
      if (!Recordset::Impl::isDamage(rc) || c.fileReplaced() || st.unindexed.isEmpty()) c.fail(rc, source);
      Error damage = d->damageOf(rc, source);
      d->rows.clear();
      Stmt again = c.reusable(st.unindexed);
      again.bindAll(params);
      rc = sqlite3_step(again.get());
      take(again);
      if (rc != SQLITE_DONE) {
        if (!Recordset::Impl::isDamage(rc) || c.fileReplaced()) c.fail(rc, source);
        if (st.columnsTable.isEmpty()) throw damage;
        d->rows.clear();
        d->readColumnsAroundDamage(c, st, params, source, damage);
      }
    }
  }
  d->pos = 0;
  return Recordset(std::move(d));
}

// ---- lifetime -------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&& o) noexcept {
  if (this != &o) {
    Close();
    d = std::move(o.d);
  }
  return *this;
}
Recordset::~Recordset() { Close(); }


void Recordset::Close() {
  if (!d) return;
  d->cancel();
  d->dropReader();
  d.reset();
}

static Recordset::Impl& impl(const std::unique_ptr<Recordset::Impl>& d) {
  if (!d) throw Error(err::ObjectClosed, QStringLiteral("O objeto não está aberto."));
  return *d;
}

void Recordset::Reread() {
  auto& r = impl(d);
  r.cancel();
  r.forgetWindow();
}

bool Recordset::ListsReplacedFile(bool lookNow) {
  auto& r = impl(d);
  if (!r.table) return false;
  r.follow(lookNow);
  return r.movedToReplacement;
}

void Recordset::Requery() {
  auto& r = impl(d);
  if (!r.table) return;  // its rows were read whole when it opened
  if (r.mode != Impl::Mode::None) throw Error(err::Generic, QStringLiteral("Operação inválida durante a edição de um registro."));
  r.allKeys();
  const bool current = r.hasCurrent();
  const qint64 at = r.pos;
  Database db(r.conn);
  Recordset fresh = db.OpenRecordset(r.source, r.params);
  Impl& f = *fresh.d;
  f.lockEdits = r.lockEdits;
  if (current) {
    const qint64 p = f.positionOf(r.keys[size_t(at)]);
    if (p >= 0) {
      f.pos = p;
    } else {
      // Gone: the place of the first row after it that the new list holds.
      f.allKeys();
      f.pos = f.count();
      for (qint64 i = at + 1; i < qint64(r.keys.size()); ++i)
        if (const qint64 next = f.positionOf(r.keys[size_t(i)]); next >= 0) {
          f.pos = next;
          break;
        }
      f.currentDeleted = true;
    }
  } else {
    f.pos = std::clamp<qint64>(at, -1, f.count());  // before the first row, past the last, or where one was deleted
  }
  *this = std::move(fresh);
}

// ---- position -------------------------------------------------------------

bool Recordset::Eof() const {
  auto& r = impl(d);
  return !r.within(r.pos) && (r.count() == 0 || r.pos >= r.count());
}
bool Recordset::Bof() const {
  auto& r = impl(d);
  return r.pos < 0 || !r.within(0);
}
int Recordset::RecordCount() const { return int(impl(d).count()); }
int Recordset::RecordCountSoFar(bool* exact) const {
  bool known = true;
  const qint64 n = impl(d).countSoFar(known);
  if (exact) *exact = known;
  return int(n);
}
bool Recordset::ReadsAhead() const { return impl(d).readsAhead; }
int Recordset::ExpectedCount() const { return int(std::min<qint64>(impl(d).expectedCount(), std::numeric_limits<int>::max())); }

void Recordset::MoveFirst() {
  auto& r = impl(d);
  if (!r.within(0)) throw noCurrent();
  r.moveTo(0);
}
void Recordset::MoveLast() {
  auto& r = impl(d);
  if (r.count() == 0) throw noCurrent();
  r.moveTo(r.count() - 1);
}
void Recordset::MoveNext() {
  auto& r = impl(d);
  if (Eof()) throw noCurrent();
  // after a Delete the next row already stands at the deleted one's place
  r.moveTo(r.currentDeleted ? r.pos : r.pos + 1);
  if (r.keysLost && Eof()) throw *r.keysLost;
}
void Recordset::RequireEveryRow() const {
  const auto& r = impl(d);
  if (r.keysLost) throw *r.keysLost;
}
void Recordset::MoveEnd() {
  auto& r = impl(d);
  r.moveTo(r.count());
}
void Recordset::MovePrevious() {
  auto& r = impl(d);
  if (Bof()) throw noCurrent();
  r.moveTo(r.pos - 1);
}
void Recordset::Move(int n) {
  auto& r = impl(d);
  if (!r.within(0) || (n > 0 && Eof()) || (n < 0 && Bof())) throw noCurrent();
  qint64 base = r.pos;
  if (r.currentDeleted && n > 0) base -= 1;
  r.moveTo(base + n);
}
int Recordset::AbsolutePosition() const {
  auto& r = impl(d);
  return r.hasCurrent() ? int(r.pos) : -1;
}
void Recordset::SetAbsolutePosition(int p) {
  auto& r = impl(d);
  if (!r.within(p)) throw noCurrent();
  r.moveTo(p);
}

void Recordset::FindFirst(const QString& criteria, const QList<Value>& params) {
  auto& r = impl(d);
  r.requireUpdatable();
  r.cancel();
  if (criteria != r.lastCriteria) {
    r.lastCriteriaSql = QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(r.table->qualified(), TranslateCondition(criteria));
    r.lastCriteria = criteria;
  }
  const qint64 found = r.followed([&] {
    Impl::Found best;
    int rc;
    {
      Stmt s = r.conn->cached(r.lastCriteriaSql);
      s.bindAll(params);
      while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) r.consider(sqlite3_column_int64(s.get(), 0), best);
    }
    if (rc != SQLITE_DONE) {
      if (!Impl::isDamage(rc) || r.conn->fileReplaced()) r.conn->fail(rc, criteria);
      // A damaged page on the search's way (of the table, or of an index
      // it went through) costs the rows on it only: the table's rows are
      // searched again stretch by stretch, past the rows that cannot be
      // read. The damage is told (and the file marked) all the same.
      Error damage = r.damageOf(rc, criteria);
      best = {};
      // With rows whose keys were lost, the first match may be one of them,
      // unless the rows are in key order and the match stands before them.
      if (!r.findPastDamage(criteria, params, best)) throw damage;
      if (r.keysLost && !(best.at >= 0 && r.keysSorted && r.beforeLost(r.keys[size_t(best.at)]))) throw damage;
    }
    // A match among the rows whose keys were lost cannot be read: it may
    // be the first.
    if (best.lostMatch) throw *r.keysLost;
    if (best.unreadable) throw *best.unreadable;
    return best.at;
  });
  r.noMatch = found < 0;
  if (found >= 0) r.moveTo(found);
}
bool Recordset::NoMatch() const { return impl(d).noMatch; }

// ---- fields ---------------------------------------------------------------

int Recordset::FieldCount() const { return int(impl(d).columns.size()); }
QString Recordset::FieldName(int i) const { return Column(i).name; }
ColumnInfo Recordset::Column(int i) const {
  auto& r = impl(d);
  if (i < 0 || i >= int(r.columns.size()))
    throw Error(err::ItemNotFound, QStringLiteral("Item não encontrado nesta coleção."));
  return r.columns[size_t(i)];
}
int Recordset::FieldIndex(const QString& name) const {
  // A few columns: a scan without case beats lower-casing the name into a
  // new string on every field read of a walk.
  const auto& cols = impl(d).columns;
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int Recordset::indexOf(const QString& name) const {
  const int i = FieldIndex(name);
  if (i < 0) throw Error(err::ItemNotFound, QStringLiteral("Item não encontrado nesta coleção: campo '%1'.").arg(name));
  return i;
}

namespace {
// Two short texts alike byte for byte, read once without measuring them first.
bool sameBytes(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
}  // namespace

int Recordset::indexOf(const char* name) const {
  auto& r = impl(d);
  const auto& cols = r.columns;
  // A name written as the column is spelt is found by its bytes; a walk
  // reads a few fields a row, each by name, each time the same text at the
  // same place.
  // Over a table, the names are spelt once for every recordset over it.
  std::vector<QByteArray>& spelt = r.table ? r.table->spelt : r.spelt;
  if (spelt.size() != cols.size()) {
    spelt.clear();
    r.named = {};
    for (const ColumnInfo& c : cols) spelt.push_back(c.name.toUtf8());
  }
  for (const Impl::Named& n : r.named)
    if (n.text == name && sameBytes(n.spelt, name)) return n.index;
  const QLatin1StringView ascii(name);
  if (std::any_of(ascii.begin(), ascii.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return indexOf(QString::fromUtf8(name));
  for (size_t i = 0; i < cols.size(); ++i)
    if (std::strcmp(spelt[i].constData(), name) == 0) {
      r.named[r.nextNamed++ % r.named.size()] = {name, spelt[i].constData(), int(i)};
      return int(i);
    }
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].name.compare(ascii, Qt::CaseInsensitive) == 0) return int(i);
  return indexOf(QString::fromUtf8(name));  // fails as any other name does
}

FieldRef Recordset::operator[](const QString& name) { return FieldRef(this, indexOf(name)); }
FieldRef Recordset::operator[](const char* name) { return FieldRef(this, indexOf(name)); }
Value Recordset::value(const QString& name) const { return value(indexOf(name)); }
Value Recordset::value(const char* name) const { return value(indexOf(name)); }
void Recordset::setValue(const QString& name, const Value& v) { setValue(indexOf(name), v); }

Value Recordset::value(int i) const {
  auto& r = impl(d);
  if (i < 0 || i >= int(r.columns.size()))
    throw Error(err::ItemNotFound, QStringLiteral("Item não encontrado nesta coleção."));
  if (r.mode != Impl::Mode::None) return r.buffer[size_t(i)];
  return r.currentValue(i);
}

void Recordset::setValue(int i, const Value& v) {
  auto& r = impl(d);
  if (i < 0 || i >= int(r.columns.size()))
    throw Error(err::ItemNotFound, QStringLiteral("Item não encontrado nesta coleção."));
  const ColumnInfo& col = r.columns[size_t(i)];
  if (r.mode == Impl::Mode::None)
    throw Error(err::UpdateWithoutEdit, QStringLiteral("Update ou CancelUpdate sem AddNew ou Edit."));
  r.buffer[size_t(i)] = CoerceForColumn(col, v);
  r.dirty[size_t(i)] = true;
}

// ---- changes --------------------------------------------------------------

bool Recordset::Editing() const { return impl(d).mode != Impl::Mode::None; }
bool Recordset::Updatable() const { return impl(d).table != nullptr; }
bool Recordset::LockEdits() const { return impl(d).lockEdits; }
void Recordset::SetLockEdits(bool pessimistic) { impl(d).lockEdits = pessimistic; }

void Recordset::AddNew() {
  auto& r = impl(d);
  r.requireUpdatable();
  r.cancel();
  r.followed([&] { r.conn->beginWrite(); });
  r.holdsWrite = true;
  r.buffer.assign(r.columns.size(), Value());
  r.dirty.assign(r.columns.size(), false);
  r.newKey = 0;
  if (r.table->autoColumn >= 0) {
    // The next counter, taken under the write lock so no other station can
    // take the same one before this row is stored.
    try {
      r.newKey = r.cachedNextKey();
      if (r.newKey == 0) {
        Stmt s = r.conn->cached(QStringLiteral("SELECT max(coalesce((SELECT seq FROM \"%1\".sqlite_sequence WHERE name = ? "
                                               "COLLATE NOCASE), 0), coalesce((SELECT max(rowid) FROM %2), 0)) + 1")
                                    .arg(r.table->schema, r.table->qualified()));
        s.bind(1, Value(r.table->name));
        if (sqlite3_step(s.get()) != SQLITE_ROW) r.conn->fail(sqlite3_errcode(r.conn->db), QStringLiteral("AddNew"));
        r.newKey = sqlite3_column_int64(s.get(), 0);
      }
    } catch (...) {
      r.releaseWrite(false);
      throw;
    }
    r.buffer[size_t(r.table->autoColumn)] = Value(r.newKey);
  }
  r.mode = Impl::Mode::Adding;
}

void Recordset::Edit() {
  auto& r = impl(d);
  r.requireUpdatable();
  r.cancel();
  r.requireCurrent();
  r.needKeys(r.pos + 1);
  const qint64 key = r.keys[size_t(r.pos)];
  std::vector<Value> fresh;
  const bool exists = r.followed([&] {
    if (r.lockEdits) {
      r.conn->beginWrite();
      r.holdsWrite = true;
    }
    try {
      return r.fetch(key, fresh);
    } catch (...) {
      r.releaseWrite(false);
      throw;
    }
  });
  if (!exists) {
    r.releaseWrite(false);
    throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
  }
  r.buffer = fresh;
  r.original = std::move(fresh);
  r.dirty.assign(r.columns.size(), false);
  r.mode = Impl::Mode::Editing;
}

void Recordset::Update() {
  auto& r = impl(d);
  if (r.mode == Impl::Mode::None)
    throw Error(err::UpdateWithoutEdit, QStringLiteral("Update ou CancelUpdate sem AddNew ou Edit."));
  const auto& cols = r.columns;
  try {
    if (r.mode == Impl::Mode::Editing) {
      r.needKeys(r.pos + 1);
      const qint64 key = r.keys[size_t(r.pos)];
      if (!r.holdsWrite) {  // optimistic: lock now and make sure nobody changed the row meanwhile
        r.conn->beginWrite();
        r.holdsWrite = true;
        std::vector<Value> now;
        if (!r.fetch(key, now)) throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
        if (now != r.original)
          throw Error(err::WriteConflict, QStringLiteral("Outra estação alterou este registro depois que ele foi "
                                                         "aberto para edição. Os dados foram lidos de novo; refaça "
                                                         "a alteração."));
      }
      if (std::find(r.dirty.begin(), r.dirty.end(), true) != r.dirty.end()) {
        // The same fields changed row after row (a sale lowering stocks):
        // the UPDATE made for them is kept with the table.
        Stmt s = r.keptFor(r.table->updates, r.dirty, [&] {
          QStringList sets;
          for (size_t i = 0; i < cols.size(); ++i)
            if (r.dirty[i]) sets << QStringLiteral("\"%1\" = ?").arg(cols[i].name);
          return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(r.table->qualified(), sets.join(QStringLiteral(", ")));
        });
        int n = 1;
        for (size_t i = 0; i < cols.size(); ++i)
          if (r.dirty[i]) s.bind(n++, r.buffer[i]);
        sqlite3_bind_int64(s.get(), n, key);
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_DONE) r.conn->fail(rc, QStringLiteral("Update"));
      }
      r.releaseWrite(true);
      r.forgetWindow();
    } else {
      // Every key first: a reading that failed is made again here, and must
      // not find the new row as well.
      r.allKeys();
      // The same fields filled row after row, by this recordset or the
      // next one over the table: the INSERT made for them is kept with it.
      Stmt s = r.keptFor(r.table->inserts, r.dirty, [&] {
        QStringList names, marks;
        for (size_t i = 0; i < cols.size(); ++i) {
          if (!r.dirty[i] && int(i) != r.table->autoColumn) continue;
          names << QStringLiteral("\"%1\"").arg(cols[i].name);
          marks << QStringLiteral("?");
        }
        return names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(r.table->qualified())
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(r.table->qualified(), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
      });
      for (size_t i = 0, n = 1; i < cols.size(); ++i)
        if (r.dirty[i] || int(i) == r.table->autoColumn) s.bind(int(n++), r.buffer[i]);
      const int rc = sqlite3_step(s.get());
      if (rc != SQLITE_DONE) r.conn->fail(rc, QStringLiteral("Update"));
      const qint64 key = sqlite3_last_insert_rowid(r.conn->db);
      r.releaseWrite(true);
      // the row joins the end of them all
      if (r.keysSorted && !r.keys.empty() && key < r.keys.back()) r.keysSorted = false;
      r.positionAdded(key, qint64(r.keys.size()));
      r.keys.push_back(key);
      r.rememberNextKey(key);
    }
  } catch (...) {
    // Nothing half-done stays behind, and no lock is held while the caller
    // shows its message.
    r.cancel();
    throw;
  }
  r.mode = Impl::Mode::None;
  r.buffer.clear();
  r.dirty.clear();
  r.original.clear();
}

void Recordset::CancelUpdate() {
  auto& r = impl(d);
  if (r.mode == Impl::Mode::None)
    throw Error(err::UpdateWithoutEdit, QStringLiteral("Update ou CancelUpdate sem AddNew ou Edit."));
  r.cancel();
}

void Recordset::Delete() {
  auto& r = impl(d);
  r.requireUpdatable();
  r.cancel();
  r.requireCurrent();
  r.allKeys();
  const qint64 key = r.keys[size_t(r.pos)];
  if (r.standsForLostRows(key)) throw *r.keysLost;
  r.followed([&] {
    Stmt s = r.conn->cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(r.table->qualified()));
    sqlite3_bind_int64(s.get(), 1, key);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) r.conn->fail(rc, QStringLiteral("Delete"));
  });
  if (sqlite3_changes(r.conn->db) == 0) throw Error(err::RecordDeleted, QStringLiteral("O registro foi excluído."));
  ++r.conn->changes;
  r.keys.erase(r.keys.begin() + r.pos);
  r.positionsValid = false;
  r.forgetWindow();
  r.currentDeleted = true;
}

void Recordset::DropCurrent() {
  auto& r = impl(d);
  if (r.mode != Impl::Mode::None || !r.table || !r.hasCurrent()) return;
  r.allKeys();
  if (r.standsForLostRows(r.keys[size_t(r.pos)])) return;  // a marked row stands for rows the file lost
  r.keys.erase(r.keys.begin() + r.pos);
  r.positionsValid = false;
  r.forgetWindow();
  r.currentDeleted = true;
}

}  // namespace dao
