#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <string>

struct sqlite3;

namespace dao {

// Text comparison as a Brazilian shop expects it: case and accents ignored
// ("ÁGUA" equals "agua" and sorts among the A's). Used for =, <, ORDER BY
// and LIKE on every text column.
inline constexpr const char* TextCollation = "PTBR";

// The base letter of a character, lower case and without its accent.
char32_t FoldChar(char32_t c);
// Compares two UTF-8 texts by their folded characters: <0, 0 or >0.
int CompareFolded(const char* a, int na, const char* b, int nb);
// Compares two texts as the text columns do (case and accents ignored):
// <0, 0 or >0. Every comparison of names in the windows goes through it, so
// what a lookup finds is what the check after it accepts.
int CompareText(QStringView a, QStringView b);
// True when `text` begins with `prefix` as the text columns compare.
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

// Registers the collation, LIKE and the engine's DateValue() on a connection.
void RegisterTextFunctions(sqlite3* db);

}  // namespace dao
