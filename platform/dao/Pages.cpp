#include "Pages.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>
#include <unordered_set>

namespace dao::pages {

namespace {

// What reached a page. A page is taken by one thing at most, so a walk
// never visits a page twice (a damaged pointer that leads back up a tree,
// or into another tree, ends there).
// A leaf that two tables' trees reach, nothing yet telling whose it is, is
// Contested until the leaves no tree reaches have found their places.
enum State : quint8 { Unseen, Tree, Overflow, Free, Bad, Contested };

constexpr quint8 IndexInterior = 0x02, TableInterior = 0x05, IndexLeaf = 0x0A, TableLeaf = 0x0D;
constexpr qint64 NoLow = std::numeric_limits<qint64>::min();
constexpr qint64 NoHigh = std::numeric_limits<qint64>::max();

quint32 u16(const uchar* p) { return (quint32(p[0]) << 8) | p[1]; }
quint32 u32(const uchar* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

// A varint of at most nine bytes that must end before `end`; its length,
// or 0 when it runs past `end`.
int varint(const uchar* p, const uchar* end, quint64& v) {
  v = 0;
  for (int i = 0; i < 8; ++i) {
    if (p + i >= end) return 0;
    v = (v << 7) | (p[i] & 0x7f);
    if (!(p[i] & 0x80)) return i + 1;
  }
  if (p + 8 >= end) return 0;
  v = (v << 8) | p[8];
  return 9;
}

qint64 bigEndian(const uchar* p, int n) {
  quint64 v = (p[0] & 0x80) ? ~quint64(0) : 0;  // sign
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return qint64(v);
}

// Characters of a stored text, for the width of a TEXT(n) column.
qint64 characters(const Value& v, int encoding) {
  if (encoding != 1) return v.size / 2;
  qint64 n = 0;
  for (int i = 0; i < v.size; ++i)
    if ((uchar(v.bytes[i]) & 0xC0) != 0x80) ++n;
  return n;
}

// Text as the program writes it: well-formed UTF-8 without control
// characters but for line breaks and tabs (a row put together from a
// garbled page holds bytes no writer wrote).
bool wellFormed(const Value& v, int encoding) {
  if (encoding != 1) return v.size % 2 == 0;
  const uchar* p = reinterpret_cast<const uchar*>(v.bytes);
  const uchar* end = p + v.size;
  while (p < end) {
    const uchar c = *p++;
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
      continue;
    }
    int more = 0;
    quint32 code = 0, least = 0;
    if ((c & 0xE0) == 0xC0) more = 1, code = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) more = 2, code = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) more = 3, code = c & 0x07, least = 0x10000;
    else return false;
    if (end - p < more) return false;
    for (int i = 0; i < more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    p += more;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  }
  return true;
}

// A date as the program writes it: "yyyy-MM-dd", or with the time,
// "yyyy-MM-dd HH:mm:ss".
bool isDateText(const Value& v) {
  if (v.size != 10 && v.size != 19) return false;
  const char* s = v.bytes;
  for (int i = 0; i < v.size; ++i) {
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
    if (expected == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != expected) return false;
  }
  return true;
}

// How well a row fits a table's columns: not at all, by the kind of each
// value (Kinds), or also within each text column's width (Widths). The
// width is a hint only: a statement stores a text past it (only a field
// refuses one), and a bare table's TEXT column is read as TEXT(255).
enum class Fit { No, Kinds, Widths };

Fit fits(const std::vector<Value>& values, const Shape& shape, int encoding) {
  if (values.empty() || values.size() > shape.columns.size()) return Fit::No;
  Fit fit = Fit::Widths;
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    const Column& c = shape.columns[i];
    if (v.kind == Value::Null) continue;
    if (v.kind == Value::Text && !wellFormed(v, encoding)) return Fit::No;
    switch (c.holds) {
      case Holds::Anything: break;
      case Holds::RowidAlias: return Fit::No;
      case Holds::Text:
        if (v.kind != Value::Text) return Fit::No;
        if (!c.oneOf.isEmpty() && !c.oneOf.contains(TextOf(v, encoding), Qt::CaseInsensitive)) return Fit::No;
        if (c.width > 0 && characters(v, encoding) > c.width) fit = Fit::Kinds;
        break;
      case Holds::Integer:
        if (v.kind != Value::Integer) return Fit::No;
        break;
      case Holds::Number:
        if (v.kind != Value::Integer && v.kind != Value::Real) return Fit::No;
        break;
      case Holds::Date:
        if (v.kind != Value::Text || !isDateText(v)) return Fit::No;
        break;
    }
  }
  return fit;
}

using Ranges = std::vector<std::pair<qint64, qint64>>;

Ranges merged(Ranges r) {
  std::sort(r.begin(), r.end());
  Ranges out;
  for (const auto& x : r) {
    if (!out.empty() && x.first <= out.back().second) out.back().second = std::max(out.back().second, x.second);
    else out.push_back(x);
  }
  return out;
}

bool inRanges(const Ranges& r, qint64 key) {
  auto it = std::upper_bound(r.begin(), r.end(), std::make_pair(key, NoHigh));
  if (it == r.begin()) return false;
  --it;
  return key > it->first && key <= it->second;
}

}  // namespace

struct File::Head {
  const uchar* page = nullptr;
  int offset = 0;  // 100 on page 1, after the file header
  quint8 type = 0;
  int cells = 0;
  int size = 0;  // of the page header: 8 on leaves, 12 on inner pages
  quint32 right = 0;
};

File::File(const QString& path) : file_(path) {
  if (!file_.open(QIODevice::ReadOnly)) return;
  size_ = file_.size();
  if (size_ < 512) return;
  data_ = file_.map(0, size_);
  if (!data_) return;
  const qint64 declared = u16(data_ + 16) == 1 ? 65536 : u16(data_ + 16);
  const bool magic = std::memcmp(data_, "SQLite format 3", 16) == 0;
  const bool sizeOk = declared >= 512 && declared <= 65536 && (declared & (declared - 1)) == 0;
  if (magic && sizeOk && declared - data_[20] >= 480) {
    headerSound_ = true;
    pageSize_ = declared;
    usable_ = declared - data_[20];
    pageCount_ = size_ / pageSize_;
    const quint32 enc = u32(data_ + 56);
    encoding_ = enc >= 1 && enc <= 3 ? int(enc) : 1;
  } else {
    guessPageSize();
  }
  state_.assign(size_t(pageCount_ + 1), Unseen);
  walkOf_.assign(size_t(pageCount_ + 1), 0);
}

File::~File() {
  if (data_) file_.unmap(const_cast<uchar*>(data_));
}

// A damaged header: the page size is the one at whose multiples the most
// pages read as sound b-tree pages (a smaller size cuts pages in the middle,
// where no page header stands; a larger one finds only every other page).
void File::guessPageSize() {
  qint64 best = 0, bestCount = 0;
  for (qint64 s : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
    if (size_ < s * 2) continue;
    pageSize_ = usable_ = s;
    pageCount_ = size_ / s;
    qint64 count = 0;
    Head h;
    for (qint64 p = 2; p <= pageCount_; ++p) {
      if (!head(p, h)) continue;
      bool sound = true;
      for (int i = 0; i < h.cells && sound; ++i) {
        const quint32 at = u16(h.page + h.size + 2 * i);
        sound = at >= quint32(h.size + 2 * h.cells) && at < quint32(s);
      }
      if (sound) ++count;
    }
    if (count > bestCount) {
      best = s;
      bestCount = count;
    }
  }
  pageSize_ = usable_ = best;
  pageCount_ = best ? size_ / best : 0;
}

bool File::head(qint64 page, Head& h) const {
  if (page < 1 || page > pageCount_) return false;
  h.page = data_ + (page - 1) * pageSize_;
  h.offset = page == 1 ? 100 : 0;
  const uchar* p = h.page + h.offset;
  h.type = p[0];
  if (h.type != TableInterior && h.type != TableLeaf && h.type != IndexInterior && h.type != IndexLeaf) return false;
  h.size = h.type == TableLeaf || h.type == IndexLeaf ? 8 : 12;
  h.cells = int(u16(p + 3));
  qint64 content = u16(p + 5);
  if (content == 0) content = 65536;
  const qint64 pointersEnd = h.offset + h.size + 2 * qint64(h.cells);
  if (pointersEnd > usable_ || content > usable_ || (h.cells > 0 && content < pointersEnd)) return false;
  h.right = h.size == 12 ? u32(p + 8) : 0;
  return true;
}

// Decodes a record (header of serial types, then the values) that must take
// exactly `size` bytes.
bool File::record(const uchar* p, qint64 size, std::vector<Value>& values) const {
  values.clear();
  const uchar* end = p + size;
  quint64 headerSize = 0;
  const int k = varint(p, end, headerSize);
  if (k == 0 || headerSize < quint64(k) || headerSize > quint64(size)) return false;
  const uchar* types = p + k;
  const uchar* typesEnd = p + headerSize;
  const uchar* body = typesEnd;
  while (types < typesEnd) {
    quint64 st = 0;
    const int m = varint(types, typesEnd, st);
    if (m == 0) return false;
    types += m;
    Value v;
    qint64 n = 0;
    switch (st) {
      case 0: n = 0; break;
      case 1: n = 1; break;
      case 2: n = 2; break;
      case 3: n = 3; break;
      case 4: n = 4; break;
      case 5: n = 6; break;
      case 6:
      case 7: n = 8; break;
      case 8:
      case 9: n = 0; break;
      case 10:
      case 11: return false;  // reserved
      default:
        if (st > quint64(size) * 2 + 13) return false;
        n = qint64((st - 12) / 2);
    }
    if (n > end - body) return false;
    if (st == 0) {
      v.kind = Value::Null;
    } else if (st <= 6) {
      v.kind = Value::Integer;
      v.integer = bigEndian(body, int(n));
    } else if (st == 7) {
      v.kind = Value::Real;
      const quint64 bits = quint64(bigEndian(body, 8));
      std::memcpy(&v.real, &bits, 8);
    } else if (st == 8 || st == 9) {
      v.kind = Value::Integer;
      v.integer = st == 9 ? 1 : 0;
    } else {
      v.kind = st % 2 ? Value::Text : Value::Blob;
      v.bytes = reinterpret_cast<const char*>(body);
      v.size = int(n);
    }
    body += n;
    values.push_back(v);
  }
  return body == end;
}

// Decodes cell `i` of a table leaf: its key and its record, its payload put
// together from its overflow pages where it has some. `markOverflow` takes
// those pages (a page of a chain already taken ends the chain as damaged).
bool File::cell(const Head& h, int i, qint64& rowid, std::vector<Value>& values, bool markOverflow, qint64* lastPage) {
  const quint32 at = u16(h.page + h.offset + h.size + 2 * i);
  if (at < quint32(h.offset + h.size + 2 * h.cells) || qint64(at) >= usable_) return false;
  const uchar* c = h.page + at;
  const uchar* end = h.page + usable_;
  quint64 payload = 0, key = 0;
  int k = varint(c, end, payload);
  if (k == 0) return false;
  c += k;
  k = varint(c, end, key);
  if (k == 0) return false;
  c += k;
  rowid = qint64(key);
  if (payload > quint64(size_)) return false;  // no payload is bigger than the file
  const qint64 p = qint64(payload);
  const qint64 maxLocal = usable_ - 35;
  qint64 local = p;
  if (p > maxLocal) {
    const qint64 minLocal = (usable_ - 12) * 32 / 255 - 23;
    const qint64 k2 = minLocal + (p - minLocal) % (usable_ - 4);
    local = k2 <= maxLocal ? k2 : minLocal;
  }
  if (local > end - c) return false;
  if (local == p) return record(c, p, values);
  if (4 > end - c - local) return false;
  // Put together as the chain is followed: a damaged size costs no more
  // memory than the pages the chain really has.
  payload_.assign(c, c + local);
  qint64 done = local;
  quint32 next = u32(c + local);
  // Each page of the chain carries usable - 4 bytes: the chain is as long as
  // the payload says and no longer, whatever its pointers say.
  while (done < p) {
    if (next < 2 || next > pageCount_ || state_[next] != Unseen) return false;
    if (markOverflow) state_[next] = Overflow;
    if (lastPage) *lastPage = std::max<qint64>(*lastPage, next);
    const uchar* page = data_ + (qint64(next) - 1) * pageSize_;
    const qint64 take = std::min(p - done, usable_ - 4);
    payload_.insert(payload_.end(), page + 4, page + 4 + take);
    done += take;
    next = u32(page);
  }
  // The last page of a chain points nowhere: one that points on was not
  // the row's own (a garbled pointer led elsewhere, or the page was
  // written over).
  if (next != 0) return false;
  const uchar* out = payload_.data();
  return record(out, p, values);
}

// How many cells of a table leaf have their key within (low, high]; with
// `any`, 1 at the first.
int File::keysWithin(const Head& h, qint64 low, qint64 high, bool any) const {
  const uchar* end = h.page + usable_;
  int n = 0;
  for (int i = 0; i < h.cells; ++i) {
    const quint32 at = u16(h.page + h.offset + h.size + 2 * i);
    if (at < quint32(h.offset + h.size + 2 * h.cells) || qint64(at) >= usable_) continue;
    quint64 payload = 0, key = 0;
    const int k = varint(h.page + at, end, payload);
    if (k > 0 && varint(h.page + at + k, end, key) > 0 && qint64(key) > low && qint64(key) <= high) {
      ++n;
      if (any) break;
    }
  }
  return n;
}

// A leaf a tree leads to: its page, the table, and the key range (low, high]
// the page above gives it; `root`: the leaf is the table's root.
struct File::Leaf {
  qint64 page = 0;
  int table = -1;
  qint64 low = 0, high = 0;
  bool root = false;
};

struct File::Walk {
  TableFound& found;
  std::vector<Leaf>& leaves;  // the leaves it leads to, in key order
  const std::vector<Shape>* shapes = nullptr;  // every table read; none for the schema's walk
  int table = -1;
  quint32 id = 0;
};

// The tables whose columns the rows of a table leaf fit best: those that
// most of its rows fit, then those whose widths most of them keep within,
// then those that most of them fill every column of, then those that name
// the only texts a column takes (a table's counter beside a table of a name
// and a number). Empty when no row fits any table; `rows` counts the cells
// that decode.
std::vector<int> File::bestFits(const Head& h, const std::vector<Shape>& shapes, qint64& rows) {
  struct Score {
    int fit = 0, within = 0, exact = 0, named = 0;
    auto key() const { return std::tuple(fit, within, exact, named); }
  };
  std::vector<Score> score(shapes.size());
  rows = 0;
  qint64 rowid = 0;
  for (int i = 0; i < h.cells; ++i) {
    if (!cell(h, i, rowid, values_, false)) continue;
    ++rows;
    for (size_t t = 0; t < shapes.size(); ++t)
      if (const Fit fit = fits(values_, shapes[t], encoding_); fit != Fit::No) {
        ++score[t].fit;
        if (fit == Fit::Widths) ++score[t].within;
        if (values_.size() == shapes[t].columns.size()) ++score[t].exact;
        if (std::any_of(shapes[t].columns.begin(), shapes[t].columns.end(), [](const Column& c) { return !c.oneOf.isEmpty(); }))
          ++score[t].named;
      }
  }
  std::vector<int> best;
  for (size_t t = 0; t < shapes.size(); ++t) {
    if (score[t].fit == 0) continue;
    if (!best.empty()) {
      const auto top = score[size_t(best.front())].key();
      if (score[t].key() < top) continue;
      if (score[t].key() > top) best.clear();
    }
    best.push_back(int(t));
  }
  return best;
}

// Whether a table leaf reached from a table's tree holds that table's rows:
// no other table's columns fit them better. A leaf none of whose cells
// decode is the table's, as its tree says; so is any leaf of a table whose
// columns are not known.
bool File::owns(const Head& h, const std::vector<Shape>& shapes, int table) {
  if (shapes[size_t(table)].columns.empty()) return true;
  qint64 rows = 0;
  const std::vector<int> best = bestFits(h, shapes, rows);
  return rows == 0 || std::find(best.begin(), best.end(), table) != best.end();
}

// Walks a table's tree from its root, leftmost leaf first (so keys come in
// ascending order), and lists the leaves it leads to; they are taken
// (take()) once every tree was walked, so that a leaf two trees lead to is
// given to the one it belongs to. A page that cannot be read, or a leaf that
// something else already took, that this walk reached already, whose keys
// stand outside the range the page above gives it or that holds another
// table's rows, costs that key range. An inner page may be reached from two
// trees (one of them through a damaged pointer): each walk goes through it
// once.
void File::walk(qint64 root, Walk& w) {
  struct Frame {
    qint64 page, low, high;
  };
  w.id = ++walks_;
  std::vector<Frame> stack{{root, NoLow, NoHigh}};
  std::vector<Frame> children;
  while (!stack.empty()) {
    const Frame f = stack.back();
    stack.pop_back();
    Head h;
    const bool inFile = f.page >= 1 && f.page <= pageCount_;
    const quint8 state = inFile ? state_[f.page] : Bad;
    const bool open = state == Unseen || state == Free;
    if (!inFile || !head(f.page, h) || (h.type != TableLeaf && h.type != TableInterior)) {
      if (open) state_[f.page] = Bad;
      w.found.lostRanges.push_back({f.low, f.high});
      continue;
    }
    if (h.type == TableLeaf) {
      if (!open || walkOf_[f.page] == w.id || (h.cells > 0 && !keysWithin(h, f.low, f.high, true)) ||
          (w.shapes && !owns(h, *w.shapes, w.table))) {
        // Taken already, or a damaged pointer led to a leaf of another tree
        // (or of none): it is not taken, so that the table it belongs to
        // can still find it.
        w.found.lostRanges.push_back({f.low, f.high});
        continue;
      }
      walkOf_[f.page] = w.id;
      w.leaves.push_back({f.page, w.table, f.low, f.high, f.page == root});
      continue;
    }
    if (!(open || (state == Tree && walkOf_[f.page] != w.id))) {
      // Gone through already by this walk (a pointer that leads back up),
      // or taken by something that is no tree.
      w.found.lostRanges.push_back({f.low, f.high});
      continue;
    }
    state_[f.page] = Tree;
    walkOf_[f.page] = w.id;
    children.clear();
    qint64 previous = f.low;
    const uchar* end = h.page + usable_;
    for (int i = 0; i < h.cells; ++i) {
      const quint32 at = u16(h.page + h.offset + h.size + 2 * i);
      quint64 key = 0;
      const bool sound = at >= quint32(h.offset + h.size + 2 * h.cells) && qint64(at) + 4 < usable_ &&
                         varint(h.page + at + 4, end, key) > 0 && qint64(key) > previous && qint64(key) <= f.high;
      if (!sound) {
        // The pages after a damaged pointer are unknown: their keys are lost
        // unless the rightmost child (or a page found alone) holds them.
        w.found.lostRanges.push_back({previous, f.high});
        break;
      }
      children.push_back({qint64(u32(h.page + at)), previous, qint64(key)});
      previous = qint64(key);
    }
    children.push_back({qint64(h.right), previous, f.high});
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

// Takes a leaf for its table: hands out each row whose key stands in the
// leaf's range, above the one before, and that fits the table's columns.
void File::take(const Leaf& leaf, TableFound& found, const Shape* own, const Row& row) {
  Head h;
  if (!head(leaf.page, h)) return;
  state_[leaf.page] = Tree;
  qint64 previous = leaf.low;
  for (int i = 0; i < h.cells; ++i) {
    qint64 rowid = 0;
    if (!cell(h, i, rowid, values_, true) || rowid <= previous || rowid > leaf.high ||
        (own && !own->columns.empty() && fits(values_, *own, encoding_) == Fit::No) || !row(rowid, values_)) {
      ++found.undecoded;
      continue;
    }
    previous = rowid;
    found.kept.push_back(rowid);
  }
}

void File::markFreeList() {
  if (!headerSound_) return;
  qint64 trunk = u32(data_ + 32);
  while (trunk >= 2 && trunk <= pageCount_ && state_[trunk] == Unseen) {
    state_[trunk] = Free;
    const uchar* page = data_ + (trunk - 1) * pageSize_;
    const qint64 leaves = std::min<qint64>(u32(page + 4), usable_ / 4 - 2);
    for (qint64 i = 0; i < leaves; ++i) {
      const qint64 leaf = u32(page + 8 + 4 * i);
      if (leaf >= 2 && leaf <= pageCount_ && state_[leaf] == Unseen) state_[leaf] = Free;
    }
    trunk = u32(page);
  }
}

QString TextOf(const Value& v, int encoding) {
  if (v.kind != Value::Text) return {};
  if (encoding == 1) return QString::fromUtf8(v.bytes, v.size);
  QString s(v.size / 2, Qt::Uninitialized);
  const uchar* b = reinterpret_cast<const uchar*>(v.bytes);
  for (int i = 0; i < v.size / 2; ++i)
    s[i] = encoding == 2 ? QChar(ushort(b[2 * i] | (b[2 * i + 1] << 8))) : QChar(ushort((b[2 * i] << 8) | b[2 * i + 1]));
  return s;
}

namespace {

bool schemaShaped(const std::vector<Value>& v, int encoding) {
  if (v.size() != 5 || v[0].kind != Value::Text || v[1].kind != Value::Text || v[2].kind != Value::Text ||
      (v[3].kind != Value::Integer && v[3].kind != Value::Null) || (v[4].kind != Value::Text && v[4].kind != Value::Null))
    return false;
  const QString type = TextOf(v[0], encoding);
  return type == QLatin1String("table") || type == QLatin1String("index") || type == QLatin1String("view") ||
         type == QLatin1String("trigger");
}

}  // namespace

std::vector<SchemaEntry> File::schema() {
  std::vector<SchemaEntry> entries;
  if (!readable()) return entries;
  std::unordered_set<qint64> keys;
  auto take = [&](qint64 rowid, const std::vector<Value>& v) {
    if (!schemaShaped(v, encoding_) || !keys.insert(rowid).second) return false;
    entries.push_back({TextOf(v[0], encoding_), TextOf(v[1], encoding_), TextOf(v[2], encoding_),
                       v[3].kind == Value::Integer ? v[3].integer : 0, TextOf(v[4], encoding_)});
    return true;
  };
  TableFound found;
  std::vector<Leaf> leaves;
  Walk w{found, leaves};
  walk(1, w);
  for (const Leaf& l : leaves) this->take(l, found, nullptr, take);
  schemaDamaged_ = found.damaged();
  if (!schemaDamaged_) return entries;
  // Some of the schema's pages are lost: its other leaves may still be in
  // the file, recognised by the shape of their rows.
  markFreeList();
  Head h;
  for (qint64 page = 1; page <= pageCount_; ++page) {
    if (state_[page] != Unseen || !head(page, h) || h.type != TableLeaf) continue;
    bool all = h.cells > 0;
    qint64 rowid = 0;
    for (int i = 0; i < h.cells && all; ++i) all = cell(h, i, rowid, values_, false) && schemaShaped(values_, encoding_);
    if (!all) continue;
    state_[page] = Tree;
    for (int i = 0; i < h.cells; ++i)
      if (cell(h, i, rowid, values_, true)) take(rowid, values_);
  }
  return entries;
}

File::Result File::read(const std::vector<Shape>& shapes, const Sink& sink) {
  Result result;
  result.tables.resize(shapes.size());
  if (!readable()) return result;
  std::vector<Leaf> leaves;
  for (size_t t = 0; t < shapes.size(); ++t) {
    if (shapes[t].root < 0) result.tables[t].rootUnknown = true;
    if (shapes[t].root <= 0) continue;  // a table the file does not have, or whose root is not known
    Walk w{result.tables[t], leaves, &shapes, int(t)};
    walk(shapes[t].root, w);
  }

  // A leaf two trees lead to (one of them through a damaged pointer) is the
  // table's whose root it is, else the one in whose range the page above
  // gives it the most of its keys stand. Where that does not tell (tables
  // of the same columns whose ranges both hold it), it waits for the leaves
  // no tree reaches: meanwhile its range counts as lost for each of them.
  enum Verdict : quint8 { Take, Lose, Wait };
  std::vector<Verdict> verdict(leaves.size(), Take);
  struct Contest {
    qint64 page;
    std::vector<size_t> claims;  // into `leaves`
  };
  std::vector<Contest> contests;
  {
    std::vector<std::pair<qint64, size_t>> byPage;
    for (size_t i = 0; i < leaves.size(); ++i) byPage.push_back({leaves[i].page, i});
    std::sort(byPage.begin(), byPage.end());
    for (size_t from = 0, to = 0; from < byPage.size(); from = to) {
      while (to < byPage.size() && byPage[to].first == byPage[from].first) ++to;
      if (to - from == 1) continue;
      std::vector<size_t> best;
      int most = -1;
      Head h;
      head(byPage[from].first, h);
      for (size_t k = from; k < to; ++k) {
        const Leaf& l = leaves[byPage[k].second];
        // The file's list of tables names the root: that beats any pointer.
        const int n = l.root ? std::numeric_limits<int>::max() : keysWithin(h, l.low, l.high, false);
        if (n > most) best.clear(), most = n;
        if (n == most) best.push_back(byPage[k].second);
      }
      for (size_t k = from; k < to; ++k) verdict[byPage[k].second] = Lose;
      if (best.size() == 1) {
        verdict[best.front()] = Take;
      } else {
        for (size_t i : best) verdict[i] = Wait;
        contests.push_back({byPage[from].first, best});
      }
    }
  }
  for (size_t i = 0; i < leaves.size(); ++i) {
    const Leaf& l = leaves[i];
    TableFound& found = result.tables[size_t(l.table)];
    if (verdict[i] == Lose) found.lostRanges.push_back({l.low, l.high});
    if (verdict[i] != Take) continue;
    take(l, found, &shapes[size_t(l.table)], [&](qint64 rowid, const std::vector<Value>& v) { return sink(l.table, rowid, v); });
  }
  for (const Contest& c : contests) state_[c.page] = Contested;
  if (contests.empty() &&
      std::none_of(result.tables.cbegin(), result.tables.cend(), [](const TableFound& f) { return f.damaged(); }))
    return result;

  // Leaves no tree reaches: those of a lost root or inner page, and free
  // pages whose list is lost with the header.
  markFreeList();
  std::vector<Ranges> lostRanges;
  for (const TableFound& f : result.tables) lostRanges.push_back(f.lostRanges);
  for (const Contest& c : contests)
    for (size_t i : c.claims) lostRanges[size_t(leaves[i].table)].push_back({leaves[i].low, leaves[i].high});
  std::vector<bool> lostSome(shapes.size());
  for (size_t t = 0; t < shapes.size(); ++t) {
    lostSome[t] = result.tables[t].damaged() || !lostRanges[t].empty();
    lostRanges[t] = merged(lostRanges[t]);
  }
  std::vector<std::unordered_set<qint64>> added(shapes.size());
  auto alreadyKept = [&](size_t t, qint64 rowid) {
    const auto& k = result.tables[t].kept;
    return std::binary_search(k.begin(), k.end(), rowid) || added[t].count(rowid) > 0;
  };
  // A key that a table lost and has not got back: rows with other keys on a
  // page no tree reaches were never the table's rows as it stood (an old
  // page, freed before the damage).
  auto missing = [&](size_t t, qint64 rowid) {
    return (result.tables[t].rootUnknown || inRanges(lostRanges[t], rowid)) && !alreadyKept(t, rowid);
  };
  // Among `tables`, those a leaf's place agrees with: every row of it
  // stands among the keys the table lost; failing that, those that lost the
  // most of them. `rows`: how many of its rows they lost.
  auto placesFor = [&](const Head& h, const std::vector<int>& tables, qint64& rows) {
    std::vector<qint64> n(tables.size());
    qint64 decoded = 0, rowid = 0;
    for (int i = 0; i < h.cells; ++i) {
      if (!cell(h, i, rowid, values_, false)) continue;
      ++decoded;
      for (size_t k = 0; k < tables.size(); ++k)
        if (missing(size_t(tables[k]), rowid)) ++n[k];
    }
    rows = decoded > 0 && std::count(n.begin(), n.end(), decoded) > 0 ? decoded : *std::max_element(n.begin(), n.end());
    std::vector<int> out;
    for (size_t k = 0; k < tables.size(); ++k)
      if (rows > 0 && n[k] == rows) out.push_back(tables[k]);
    return out;
  };
  auto adopt = [&](int owner, const Head& h, qint64 page) {
    state_[page] = Tree;
    TableFound& found = result.tables[size_t(owner)];
    qint64 rowid = 0;
    for (int i = 0; i < h.cells; ++i) {
      if (!cell(h, i, rowid, values_, true) || !missing(size_t(owner), rowid)) continue;
      if (fits(values_, shapes[size_t(owner)], encoding_) == Fit::No || !sink(owner, rowid, values_)) {
        ++found.undecoded;
        continue;
      }
      added[size_t(owner)].insert(rowid);
    }
  };
  // The leaves that more than one table could own: each waits for the
  // others to find their places, which may tell it.
  struct Open {
    qint64 page;
    std::vector<int> tables;
    int contest = -1;  // into `contests`
    qint64 rows = 0;
  };
  std::vector<Open> open;
  for (size_t c = 0; c < contests.size(); ++c) {
    std::vector<int> tables;
    for (size_t i : contests[c].claims) tables.push_back(leaves[i].table);
    open.push_back({contests[c].page, tables, int(c), 0});
  }
  Head h;
  for (qint64 page = 1; page <= pageCount_; ++page) {
    if (state_[page] != Unseen || !head(page, h) || h.type != TableLeaf) continue;
    qint64 rows = 0;
    std::vector<int> best = bestFits(h, shapes, rows);
    if (rows == 0) continue;
    if (best.empty()) {
      result.unplaced += rows;  // rows of no table known
      continue;
    }
    best.erase(std::remove_if(best.begin(), best.end(), [&](int t) { return !lostSome[size_t(t)]; }), best.end());
    if (best.empty()) continue;
    const std::vector<int> places = placesFor(h, best, rows);
    if (places.empty()) continue;  // an old page of a table: none of its rows is missing
    if (places.size() == 1) adopt(places.front(), h, page);
    else open.push_back({page, places, -1, rows});
  }
  // A contest ends with its range counted as lost for the tables that did
  // not take the leaf.
  auto settle = [&](const Open& o, int owner) {
    if (o.contest < 0) return;
    for (size_t i : contests[size_t(o.contest)].claims)
      if (leaves[i].table != owner) result.tables[size_t(leaves[i].table)].lostRanges.push_back({leaves[i].low, leaves[i].high});
  };
  for (bool changed = true; changed && !open.empty();) {
    changed = false;
    for (auto it = open.begin(); it != open.end();) {
      head(it->page, h);
      qint64 rows = 0;
      std::vector<int> places = placesFor(h, it->tables, rows);
      if (places == it->tables) {
        it->rows = rows;
        ++it;
        continue;
      }
      changed = true;
      if (places.size() > 1) {
        it->tables = std::move(places);
        it->rows = rows;
        ++it;
        continue;
      }
      const int owner = places.empty() ? -1 : places.front();
      if (owner >= 0) adopt(owner, h, it->page);
      settle(*it, owner);
      it = open.erase(it);
    }
  }
  // What still could be either's goes to neither: its rows stay in the file.
  for (const Open& o : open) {
    settle(o, -1);
    std::vector<int> tables = o.tables;
    std::sort(tables.begin(), tables.end());
    auto u = std::find_if(result.unsure.begin(), result.unsure.end(), [&](const Unsure& x) { return x.tables == tables; });
    if (u == result.unsure.end()) u = result.unsure.insert(result.unsure.end(), {tables, 0});
    u->rows += o.rows;
  }
  for (size_t t = 0; t < shapes.size(); ++t) {
    auto& k = result.tables[t].kept;
    k.insert(k.end(), added[t].begin(), added[t].end());
    std::sort(k.begin(), k.end());
  }
  return result;
}

std::vector<File::TreePage> File::tree(qint64 root) {
  std::vector<TreePage> out;
  std::vector<std::pair<qint64, int>> stack{{root, 0}};
  std::vector<quint8> seen(state_.size(), 0);
  while (!stack.empty()) {
    const auto [page, depth] = stack.back();
    stack.pop_back();
    Head h;
    if (page < 1 || page > pageCount_ || seen[page] || !head(page, h)) continue;
    seen[page] = 1;
    TreePage t{page, depth, h.type == TableLeaf, {}};
    if (t.leaf) {
      qint64 rowid = 0;
      for (int i = 0; i < h.cells; ++i) {
        qint64 last = page;
        if (cell(h, i, rowid, values_, false, &last)) t.rows.push_back({rowid, last});
      }
    } else if (h.type == TableInterior) {
      stack.push_back({qint64(h.right), depth + 1});
      for (int i = h.cells - 1; i >= 0; --i)
        stack.push_back({qint64(u32(h.page + u16(h.page + h.offset + h.size + 2 * i))), depth + 1});
    }
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<std::pair<qint64, qint64>> File::lostKeys(const TableFound& t, qint64 highestKey) const {
  std::vector<std::pair<qint64, qint64>> out;
  const auto& kept = t.kept;
  const qint64 highest = std::max(highestKey, kept.empty() ? qint64(0) : kept.back());
  // A lost root says nothing of the keys under it; the pages a sound page
  // bounds do, even where they make up the whole table together.
  Ranges bounded;
  for (const auto& r : t.lostRanges)
    if (r.first != NoLow || r.second != NoHigh) bounded.push_back(r);
  for (auto [low, high] : merged(bounded)) {
    low = std::max<qint64>(low, 0);
    // The table's last page: nothing above it bounds its keys. The counter
    // is the highest key ever given, not the highest the page held (the keys
    // below it may have been deleted, or lost in an earlier repair): the
    // range stays open, unless no key was ever given past the last one kept.
    const bool open = high == NoHigh;
    if (open && highestKey <= 0 && low > highest) continue;  // a bound no key ever reached
    if (open) high = highest;
    else if (highestKey > 0) high = std::min(high, highestKey);
    qint64 from = low;  // the keys after `from` are missing until the next one kept
    for (auto it = std::upper_bound(kept.begin(), kept.end(), low); it != kept.end() && *it <= high; ++it) {
      if (*it > from + 1) out.push_back({from + 1, *it - 1});
      from = *it;
      if (out.size() > 1000) return out;  // more than any message names
    }
    if (open) {
      if (highestKey <= 0 || from < highestKey) out.push_back({from + 1, -1});
    } else if (high > from) {
      out.push_back({from + 1, high});
    }
  }
  return out;
}

}  // namespace dao::pages
