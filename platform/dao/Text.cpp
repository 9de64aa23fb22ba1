/*
 * Folds text to lower-case base letters for the PTBR collation, a LIKE with the engine's wildcards
 * and the text helpers the windows call, and registers these with SQLite. FoldChar folds each
 * character, from a prebuilt table below U+0250 and through Qt above it. CompareStored orders by
 * folded letters first and breaks ties by case-folded code points, so accents part names but case
 * does not. LIKE folds the pattern and the value alike, compiles the pattern into tokens and
 * matches with one backtracking point, and keeps the compiled pattern with the statement.
 */
#include "Text.h"

#include <sqlite3.h>

#include <QChar>
#include <QDateTime>
#include <algorithm>
#include <QTextBoundaryFinder>
#include <array>
#include <vector>

#include "Value.h"

namespace dao {

namespace {

constexpr char32_t TableSize = 0x250;  // Latin-1 and Latin Extended-A/B

// Keeps the first character of a canonical or compatibility decomposition as the base letter, then
// case-folds it: U+00C9 decomposes to E plus a combining acute, keeps E and folds to e. Code
// points above U+FFFF come back unchanged, and a decomposition that starts with a surrogate keeps
// the character itself.
char32_t foldSlow(char32_t c) {
  if (c > 0xFFFF) return c;
  QChar ch{char16_t(c)};
  if (ch.decompositionTag() == QChar::Canonical || ch.decompositionTag() == QChar::Compat) {
    const QString d = ch.decomposition();
    if (!d.isEmpty() && !d.at(0).isSurrogate()) ch = d.at(0);
  }
  return char32_t(ch.toCaseFolded().unicode());
}

// Built once, on first use. ASCII is folded by hand, so the common case needs no Qt lookup.
const std::array<char32_t, TableSize>& foldTable() {
  static const std::array<char32_t, TableSize> table = [] {
    std::array<char32_t, TableSize> t{};
    for (char32_t c = 0; c < TableSize; ++c) {
      if (c < 128) t[c] = (c >= 'A' && c <= 'Z') ? c + 32 : c;
      else t[c] = foldSlow(c);
    }
    return t;
  }();
  return table;
}

// Decodes one UTF-8 sequence and advances p past it. A byte that starts no sequence comes back as
// its own value, and a sequence cut short by end keeps the bits read so far. Example: C3 A9 gives
// (0x03<<6)|0x29 = 0xE9.
inline char32_t decodeUtf8(const unsigned char*& p, const unsigned char* end) {
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  int extra = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
  else return c;
  for (int i = 0; i < extra && p < end; ++i) cp = (cp << 6) | (*p++ & 0x3F);
  return cp;
}

// A search ignores accents, also one typed or stored apart from its letter
// (an "e" followed by a combining acute is an "é"): such marks are left out.
inline bool combiningMark(char32_t c) { return c >= 0x300 && QChar::combiningClass(c) != 0; }

// Clears the caller's buffer and reuses it, appending each folded code point and dropping
// combining marks, so "e" plus U+0301 folds to the same one-character string as "é".
void foldUtf8(const unsigned char* p, int n, std::u32string& out) {
  out.clear();
  const unsigned char* end = p + n;
  while (p < end) {
    const char32_t c = decodeUtf8(p, end);
    if (!combiningMark(c)) out.push_back(FoldChar(c));
  }
}

void foldQString(QStringView s, std::u32string& out) {
  out.clear();
  for (char32_t c : s.toUcs4())
    if (!combiningMark(c)) out.push_back(FoldChar(c));
}

// A compiled LIKE pattern.
struct Token {
  // Literal matches ch, One matches any character, Digit matches ASCII 0-9, and Set matches a
  // character inside any of the ranges (outside all of them when negated). Many stands for any
  // run, including an empty one, and match handles it before calling matches.
  enum Kind { Literal, One, Many, Digit, Set } kind;
  char32_t ch = 0;
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;
  bool matches(char32_t c) const {
    switch (kind) {
      case Literal: return c == ch;
      case One: return true;
      case Digit: return c >= '0' && c <= '9';
      case Set: {
        bool in = false;
        // The pattern was folded before it was compiled, so [A-Z] became [a-z], and an É in the
        // value, folded to e, falls inside it.
        for (auto [lo, hi] : ranges) in = in || (c >= lo && c <= hi);
        return in != negated;
      }
      case Many: return true;
    }
    return false;
  }
};

// A run of stars becomes one Many token, and a [ with no later ] is a literal bracket. Inside the
// brackets, a leading ! negates the set, and x-y forms a range only when a character stands
// between the dash and the ]: in "[a-]" the p[j+1]=='-' test never fires, so it holds a and a
// dash. "[]" matches no character at all.
std::vector<Token> compile(const std::u32string& p) {
  std::vector<Token> out;
  for (size_t i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    if (c == '*') {
      if (out.empty() || out.back().kind != Token::Many) out.push_back({Token::Many});
    } else if (c == '?') {
      out.push_back({Token::One});
    } else if (c == '#') {
      out.push_back({Token::Digit});
    } else if (c == '[') {
      const size_t close = p.find(U']', i + 1);
      if (close == std::u32string::npos) {
        out.push_back({Token::Literal, c});
        continue;
      }
      Token t{Token::Set};
      size_t j = i + 1;
      if (j < close && p[j] == '!') { t.negated = true; ++j; }
      for (; j < close; ++j) {
        if (j + 2 < close && p[j + 1] == '-') {
          t.ranges.push_back({p[j], p[j + 2]});
          j += 2;
        } else {
          t.ranges.push_back({p[j], p[j]});
        }
      }
      // "[*]" stands for the character itself
      if (!t.negated && t.ranges.size() == 1 && t.ranges[0].first == t.ranges[0].second)
        out.push_back({Token::Literal, t.ranges[0].first});
      else
        out.push_back(std::move(t));
      // Resumes at the closing bracket; the loop's ++i steps past it.
      i = close;
    } else {
      out.push_back({Token::Literal, c});
    }
  }
  return out;
}

// When a token fails after a Many, matching restarts just after the last Many seen, and that Many
// takes one more character of s. Example: a*c against "abc": a matches, the Many saves si=1, c
// fails on b, the retry lets the Many take b, and c then matches.
bool match(const std::vector<Token>& pat, const std::u32string& s) {
  size_t pi = 0, si = 0;
  size_t starP = SIZE_MAX, starS = 0;
  while (si < s.size()) {
    if (pi < pat.size() && pat[pi].kind == Token::Many) {
      starP = pi++;
      starS = si;
    } else if (pi < pat.size() && pat[pi].matches(s[si])) {
      ++pi;
      ++si;
    } else if (starP != SIZE_MAX) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < pat.size() && pat[pi].kind == Token::Many) ++pi;
  // Trailing stars match an empty rest. An empty value therefore matches only an empty pattern or
  // a pattern made only of stars.
  return pi == pat.size();
}

// SQLite hands over both texts as UTF-8 with byte lengths and without a terminating NUL.
int collate(void*, int na, const void* a, int nb, const void* b) {
  return CompareStored(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// SQLite calls like(Y, X) for X LIKE Y, so argv[0] is the pattern and argv[1] is the value. A NULL
// on either side gives NULL.
void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  // One buffer per thread, reused for the value of every row.
  thread_local std::u32string value;
  foldUtf8(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), value);
  // The compiled pattern is kept with the statement while the pattern stays
  // the same (a constant or a bound parameter), so a scan compiles it once.
  if (auto* cached = static_cast<std::vector<Token>*>(sqlite3_get_auxdata(ctx, 0))) {
    sqlite3_result_int(ctx, match(*cached, value) ? 1 : 0);
    return;
  }
  std::u32string folded;
  foldUtf8(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), folded);
  auto* compiled = new std::vector<Token>(compile(folded));
  // The match runs before set_auxdata because SQLite may call the destructor at once, inside that
  // call, when it does not keep the data.
  sqlite3_result_int(ctx, match(*compiled, value) ? 1 : 0);
  sqlite3_set_auxdata(ctx, 0, compiled, [](void* p) { delete static_cast<std::vector<Token>*>(p); });
}

// Reads a day-first date, or else the first ten characters as an ISO date, so a stored "2004-03-05
// 14:30:00" gives its day. The result is that day at midnight in stored form, "2004-03-05
// 00:00:00", and the clock time parsed is dropped.
void dateValueFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                         sqlite3_value_bytes(argv[0]));
  QDate date;
  QTime time;
  if (!ParseDayFirst(text, date, time)) date = QDate::fromString(text.left(10), Qt::ISODate);  // a stored date
  if (!date.isValid()) {
    sqlite3_result_error(ctx, "DateValue: data inválida", -1);
    return;
  }
  const QByteArray iso = StoredDateText(date).toUtf8();
  sqlite3_result_text(ctx, iso.constData(), iso.size(), SQLITE_TRANSIENT);
}

// A value that is not text, and text that needs no composing, comes back as the same value, so
// NULL, numbers and plain Latin text pass through unchanged.
void nfcFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  if (sqlite3_value_type(v) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int size = sqlite3_value_bytes(v);
    // Characters below U+0300 (bytes below 0xCC in UTF-8: Latin letters,
    // accented ones included) are composed already and compose with
    // nothing before them.
    if (std::any_of(text, text + size, [](char c) { return static_cast<unsigned char>(c) >= 0xCC; })) {
      const QString read = QString::fromUtf8(text, size);
      const QString composed = read.normalized(QString::NormalizationForm_C);
      // Text already in NFC comes back as the original value, not as a re-encoded copy.
      if (composed != read) {
        const QByteArray utf8 = composed.toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
      }
    }
  }
  sqlite3_result_value(ctx, v);
}

}  // namespace

// An invalid time counts as midnight. Years outside 0-9999 go through arg, whose width is only a
// minimum, so the year 10000 is written with five digits.
QString StoredDateText(QDate date, QTime time) {
  if (!time.isValid()) time = QTime(0, 0);
  if (date.year() >= 0 && date.year() <= 9999) {
    // Written digit by digit: rows added one by one write a date each.
    char text[19];
    // Writes the lowest digits of value from right to left into digits places: put(5, 3, 2) writes
    // "03".
    const auto put = [&text](int at, int value, int digits) {
      for (int i = digits - 1; i >= 0; --i, value /= 10) text[at + i] = char('0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    text[10] = ' ';
    put(11, time.hour(), 2);
    text[13] = ':';
    put(14, time.minute(), 2);
    text[16] = ':';
    put(17, time.second(), 2);
    return QString::fromLatin1(text, 19);
  }
  return QStringLiteral("%1-%2-%3 %4:%5:%6")
      .arg(date.year(), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(time.hour(), 2, 10, QLatin1Char('0'))
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(time.second(), 2, 10, QLatin1Char('0'));
}

// A one-character set compiles back into a Literal, so "[[]" matches "[" and "50[*]" matches only
// the text 50*. A ] needs no brackets, since outside a set it is a literal.
QString LikeLiteral(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
      out += QLatin1Char('[') + c + QLatin1Char(']');
    else
      out += c;
  }
  return out;
}

// Steps back from the width to the nearest grapheme boundary. Example: "é" written as e plus a
// combining acute, cut to width 1, loses both units rather than leaving a bare e.
QString CutToWidth(const QString& text, qsizetype width) {
  if (text.size() <= width) return text;
  if (width <= 0) return {};
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  graphemes.setPosition(width);
  if (!graphemes.isAtBoundary()) graphemes.toPreviousBoundary();
  return text.left(qMax<qsizetype>(0, graphemes.position()));
}

char32_t FoldChar(char32_t c) {
  if (c < TableSize) return foldTable()[c];
  return foldSlow(c);
}

// Compares one code point at a time. When both bytes are ASCII it folds them straight from the
// table; otherwise it decodes and folds both sides. The first folded difference decides, and on an
// equal prefix the shorter text sorts first: "Água" against "agua" gives 0.
int CompareFolded(const char* a, int na, const char* b, int nb) {
  auto pa = reinterpret_cast<const unsigned char*>(a);
  auto pb = reinterpret_cast<const unsigned char*>(b);
  const unsigned char* ea = pa + na;
  const unsigned char* eb = pb + nb;
  const auto& table = foldTable();
  while (pa < ea && pb < eb) {
    char32_t ca, cb;
    if (*pa < 0x80 && *pb < 0x80) {
      ca = table[*pa++];
      cb = table[*pb++];
    } else {
      ca = FoldChar(decodeUtf8(pa, ea));
      cb = FoldChar(decodeUtf8(pb, eb));
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (pa < ea) return 1;
  if (pb < eb) return -1;
  return 0;
}

// The second pass keeps accents and drops case. "ÁGUA" against "agua" folds equal, then á (U+00E1)
// against a (U+0061) gives 1, while "AGUA" against "agua" gives 0.
int CompareStored(const char* a, int na, const char* b, int nb) {
  if (const int folded = CompareFolded(a, na, b, nb); folded != 0) return folded;
  // The same letters: their accents part them; a difference of case alone
  // does not.
  auto pa = reinterpret_cast<const unsigned char*>(a);
  auto pb = reinterpret_cast<const unsigned char*>(b);
  const unsigned char* ea = pa + na;
  const unsigned char* eb = pb + nb;
  while (pa < ea && pb < eb) {
    const char32_t ca = QChar::toCaseFolded(decodeUtf8(pa, ea));
    const char32_t cb = QChar::toCaseFolded(decodeUtf8(pb, eb));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (pa < ea) return 1;
  if (pb < eb) return -1;
  return 0;
}

// Converts to UTF-8, so the windows compare exactly as the collation compares stored bytes.
int CompareText(QStringView a, QStringView b) {
  const QByteArray ua = a.toUtf8();
  const QByteArray ub = b.toUtf8();
  return CompareStored(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

int CompareFoldedText(QStringView a, QStringView b) {
  const QByteArray ua = a.toUtf8();
  const QByteArray ub = b.toUtf8();
  return CompareFolded(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

// Both sides are folded, and an empty prefix matches any text.
bool StartsWithText(QStringView text, QStringView prefix) {
  std::u32string t, p;
  foldQString(text, t);
  foldQString(prefix, p);
  return t.size() >= p.size() && std::equal(p.begin(), p.end(), t.begin());
}

// Compiles the pattern on every call, with no cache.
bool LikeMatch(QStringView pattern, QStringView value) {
  std::u32string p, v;
  foldQString(pattern, p);
  foldQString(value, v);
  return match(compile(p), v);
}

// A two-argument "like" overrides SQLite's LIKE on this connection, so SQL patterns use *, ?, #
// and brackets in place of % and _. Marking the functions deterministic lets SQLite use them in
// index expressions.
void RegisterTextFunctions(sqlite3* db) {
  sqlite3_create_collation(db, TextCollation, SQLITE_UTF8, nullptr, collate);
  sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                          nullptr);
  sqlite3_create_function(db, "DateValue", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, dateValueFunction,
                          nullptr, nullptr);
  sqlite3_create_function(db, "NFC", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nfcFunction, nullptr, nullptr);
}

}  // namespace dao
