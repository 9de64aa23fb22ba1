#pragma once
// Reading a database file page by page, by the file format SQLite documents
// (header, b-tree pages, cells, records, overflow chains, free list), for
// mending a damaged file: every row that stands on a page that can be read
// comes back, whatever is lost around it. Nothing here trusts the bytes:
// every page is visited once at most, every count is bounded by the page
// size and every chain by the file's length.
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <QtGlobal>
#include <vector>

namespace dao::pages {

// One value of a row as the file stores it. Text and blob bytes live only
// as long as the call that hands them out.
struct Value {
  enum Kind : quint8 { Null, Integer, Real, Text, Blob };
  Kind kind = Null;
  qint64 integer = 0;
  double real = 0;
  const char* bytes = nullptr;
  int size = 0;
};

// A text value as a string, in the file's text encoding (1 UTF-8, 2 UTF-16le,
// 3 UTF-16be); empty for any other kind.
QString TextOf(const Value& v, int encoding);

// One row of the file's schema table (sqlite_master).
struct SchemaEntry {
  QString type, name, table;
  qint64 root = 0;
  QString sql;
};

// What a column may hold, for telling which table a row found on a page
// that no table reaches any more belongs to. The shop's columns say it
// plainly: a TEXT column never holds a number (its affinity turns numbers
// into text), the program writes only numbers into its number columns and
// dates as "yyyy-MM-dd HH:mm:ss" text, and the integer key is stored as
// NULL in the row (the row's key stands for it).
enum class Holds : quint8 { Anything, RowidAlias, Text, Integer, Number, Date };
struct Column {
  Holds holds = Holds::Anything;
  int width = 0;  // most characters a Text column takes; 0: any
  QStringList oneOf;  // the only texts a Text column takes (without case); empty: any
};

// A table to read: its root page and its columns. A root of 0 is a table
// the file does not have; a negative one a table whose root is not known
// (the file's list of tables is lost): its leaves are found by their rows.
struct Shape {
  QString name;
  qint64 root = 0;
  std::vector<Column> columns;
};

// What was found of one table.
struct TableFound {
  std::vector<qint64> kept;  // the rows handed out (their keys), ascending
  // Cells of pages read within the table that could not be decoded: a row
  // known to have been there each.
  qint64 undecoded = 0;
  // Key ranges (low, high] that pages which could not be read held, as the
  // page above them tells, one for each such page (a pointer that led out
  // of the file, to a page that is no table page, or into another table's
  // tree); open ends are the lowest / highest key.
  std::vector<std::pair<qint64, qint64>> lostRanges;
  // Its root is not known: any of its rows found on a page no tree reaches
  // is its own.
  bool rootUnknown = false;
  bool damaged() const { return undecoded > 0 || !lostRanges.empty() || rootUnknown; }
};

// Receives each row found: the table (index into the shapes given), its
// key and its values (fewer than the table's columns for a row written
// before a column was added). Returns whether the row was kept; a row that
// was not is counted as undecoded.
using Sink = std::function<bool(int table, qint64 rowid, const std::vector<Value>& values)>;

class File {
 public:
  explicit File(const QString& path);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // The file could be mapped and a page size told (from its header or,
  // when the header is damaged, from the pages themselves).
  bool readable() const { return data_ != nullptr && pageCount_ > 0; }
  // 1 UTF-8, 2 UTF-16le, 3 UTF-16be.
  int textEncoding() const { return encoding_; }
  qint64 pageSize() const { return pageSize_; }
  qint64 pageCount() const { return pageCount_; }

  // The schema table's rows: read from its tree on page 1 and, where some
  // of its pages are lost, from rows of its shape found on pages no tree
  // reaches. Empty when nothing of it can be read. Call once, before read().
  std::vector<SchemaEntry> schema();
  // Some page of the schema table could not be read: tables and indexes
  // may be missing from what schema() gave.
  bool schemaDamaged() const { return schemaDamaged_; }

  // Rows found on pages that more than one table could own, nothing telling
  // which (tables of the same columns): handed to none.
  struct Unsure {
    std::vector<int> tables;  // the tables they may belong to (indexes into the shapes)
    qint64 rows = 0;
  };
  struct Result {
    std::vector<TableFound> tables;  // one for each shape
    qint64 unplaced = 0;             // rows found that fit no table's columns
    std::vector<Unsure> unsure;      // one for each set of tables
  };
  // Walks each table's tree from its root and hands every row it reads to
  // `sink`, then, when some table lost pages, gives the rows of the pages no
  // tree reaches (a lost root or inner page leaves its leaves unreached) to
  // the damaged table whose columns they fit best and in whose lost key
  // ranges they stand. A leaf goes to a table only where its place agrees
  // with that table's tree, never by its columns alone: a leaf reached from
  // two trees is the one whose root it is, else the one whose page above
  // bounds its keys, else (tables of the same columns, each tree's bounds
  // holding it) the one whose lost keys it still fills once the leaves no
  // tree reaches have found their places. Where two tables could own a leaf
  // and nothing tells which, its rows go to neither (`unsure`). A row that
  // does not fit its table's columns (or whose bytes do not hold together)
  // is not handed out but counted as undecoded. Free pages never come back;
  // a key already handed out for a table is not handed out again.
  Result read(const std::vector<Shape>& shapes, const Sink& sink);

  // The keys that rows on the pages a table lost may have had and no row
  // kept has, as ranges [first, last]: only those that the keys of the page
  // above the lost one bound (a lost root says nothing of its keys), less
  // the keys of the rows kept. A last of -1 is a range open upwards: the
  // table's last page, which nothing above bounds (the table's counter does
  // not: keys deleted, or lost in an earlier repair, stand below it). Keys
  // deleted before the damage within a page's bounds are among them: they
  // are the keys that may have been lost, not a count of rows.
  // `highestKey` is the table's counter in sqlite_sequence (0 when
  // unknown): a range that starts past it is none.
  std::vector<std::pair<qint64, qint64>> lostKeys(const TableFound& t, qint64 highestKey) const;

  // The pages of a sound table's tree in key order (inner pages before the
  // pages under them), with the rows of each leaf: their key and the last
  // page they use (the leaf, or the end of their overflow chain). For
  // checking a repair against the file before its damage.
  struct TreePage {
    qint64 page = 0;
    int depth = 0;
    bool leaf = false;
    std::vector<std::pair<qint64, qint64>> rows;
  };
  std::vector<TreePage> tree(qint64 root);

 private:
  struct Head;
  struct Walk;
  struct Leaf;
  using Row = std::function<bool(qint64, const std::vector<Value>&)>;
  bool head(qint64 page, Head& h) const;
  bool cell(const Head& h, int i, qint64& rowid, std::vector<Value>& values, bool markOverflow,
            qint64* lastPage = nullptr);
  int keysWithin(const Head& h, qint64 low, qint64 high, bool any) const;
  std::vector<int> bestFits(const Head& h, const std::vector<Shape>& shapes, qint64& rows);
  bool owns(const Head& h, const std::vector<Shape>& shapes, int table);
  bool record(const uchar* p, qint64 size, std::vector<Value>& values) const;
  void walk(qint64 root, Walk& w);
  void take(const Leaf& leaf, TableFound& found, const Shape* own, const Row& row);
  void markFreeList();
  void guessPageSize();

  QFile file_;
  const uchar* data_ = nullptr;
  qint64 size_ = 0;
  qint64 pageSize_ = 0;
  qint64 usable_ = 0;
  qint64 pageCount_ = 0;
  int encoding_ = 1;
  bool headerSound_ = false;
  bool schemaDamaged_ = false;
  std::vector<quint8> state_;  // per page: what reached it (see Pages.cpp)
  std::vector<quint32> walkOf_;  // per inner page: the last walk that went through it
  quint32 walks_ = 0;
  std::vector<Value> values_;
  std::vector<uchar> payload_;  // a row's payload put together from its overflow pages
};

}  // namespace dao::pages
