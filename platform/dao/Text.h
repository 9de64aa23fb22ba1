#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <string>

struct sqlite3;

namespace dao {

// Text comparison as a Brazilian shop expects it, on every text column:
// - equal (=, <>) ignores case only: "agua" is "AGUA", but "ÁGUA" is
//   another name, so a group, a product or a person is never taken for
//   one whose name differs by an accent;
// - the order (<, ORDER BY) ignores case and accents first ("ÁGUA" sorts
//   among the A's, next to "AGUA"), the accents only parting such names;
// - a search (LIKE, a name's beginning) ignores case and accents, an
//   accent written as a combining mark after its letter included.
inline constexpr const char* TextCollation = "PTBR";

// The base letter of a character, lower case and without its accent.
char32_t FoldChar(char32_t c);
// Compares two UTF-8 texts by their folded characters (case and accents
// ignored): <0, 0 or >0. The order of the text columns, coarser: on texts
// in column order it finds what a search finds.
int CompareFolded(const char* a, int na, const char* b, int nb);
// Compares two UTF-8 texts as the text columns do (see TextCollation).
int CompareStored(const char* a, int na, const char* b, int nb);
// Compares two texts as the text columns do: <0, 0 or >0; 0 only for the
// same name in another case. Every equality of names in the windows goes
// through it, so what a statement selects is what the check after it accepts.
int CompareText(QStringView a, QStringView b);
// Compares two texts as a search does, case and accents ignored.
int CompareFoldedText(QStringView a, QStringView b);
// True when `text` begins with `prefix` as a search compares.
bool StartsWithText(QStringView text, QStringView prefix);
// LIKE with the engine's wildcards: * any run, ? any one character, # one
// digit, [abc], [a-z] and [!abc]; case and accents ignored.
bool LikeMatch(QStringView pattern, QStringView value);
// The text as a LIKE pattern that matches it literally: each wildcard
// character is put in brackets ("50*" -> "50[*]").
QString LikeLiteral(const QString& text);

// How dates are kept in the files: ISO text, so that comparing and sorting
// the stored text orders the dates.
inline constexpr const char* StoredDateFormat = "yyyy-MM-dd HH:mm:ss";
QString StoredDateText(QDate date, QTime time = QTime(0, 0));

// The text cut to at most `width` UTF-16 units, as a text column's width
// counts them, on a whole character: never half of a surrogate pair (an
// emoji), nor a letter without the accents or marks that go with it.
QString CutToWidth(const QString& text, qsizetype width);

// Registers the collation, LIKE, the engine's DateValue() and NFC() on a
// connection. NFC(text) is the text in its composed Unicode form (an "E"
// followed by a combining acute is one "É"); any other value comes back as
// it is.
void RegisterTextFunctions(sqlite3* db);

}  // namespace dao
