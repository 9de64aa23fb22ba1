#pragma once
#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

namespace dao {

// A failure of the store, with the engine's error number (the windows test
// some of them, 3044 above all) and a Portuguese description to show. A
// failure of a database file itself (damaged, removed, not writable) also
// carries that file's path, which the description names too.
class Error : public std::exception {
 public:
  Error(int number, QString description, QString file = {});
  int number() const { return number_; }
  const QString& description() const { return description_; }
  const QString& file() const { return file_; }
  const char* what() const noexcept override { return what_.constData(); }

 private:
  int number_;
  QString description_;
  QString file_;
  QByteArray what_;
};

// A file was replaced (a repair put a rebuilt file in its place, a copy was
// put back) under work that had begun in the file it replaced: nothing of
// that work was stored. Work begun anew goes to the file now there.
class ReplacedFileError : public Error {
 public:
  using Error::Error;
};

// What the user is to do about a damaged database file, added to the
// description of every error that finds one. Set once by the program.
void SetDamagedFileAdvice(const QString& advice);
QString DamagedFileAdvice();

// Told of every damaged file met (a read or write that found it damaged,
// a copy that showed it), from whichever thread met it: the windows catch
// many failures and go on, and the damage must reach the user all the same.
// Set once by the program; empty by default.
void SetDamageListener(std::function<void(const QString& file)> listener);
void NoteDamagedFile(const QString& file);

// Error numbers the callers may test.
namespace err {
constexpr int Overflow = 6;              // a number outside what the field holds
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int TableExists = 3010;
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateValue = 3022;
constexpr int FileNotFound = 3024;
constexpr int DiskFull = 3026;
constexpr int ReadOnly = 3027;
constexpr int InvalidPath = 3044;
constexpr int CannotOpen = 3051;
constexpr int TooFewParameters = 3061;
constexpr int SyntaxError = 3075;
constexpr int TableNotFound = 3078;
constexpr int FieldTooSmall = 3163;
constexpr int RecordDeleted = 3167;
constexpr int WriteConflict = 3197;
constexpr int Locked = 3218;
constexpr int ItemNotFound = 3265;
constexpr int UnrecognizedFormat = 3343;
constexpr int FieldExists = 3380;
constexpr int ConversionError = 3421;
constexpr int ObjectClosed = 3420;
constexpr int CriteriaMismatch = 3464;
constexpr int Generic = 3001;
}  // namespace err

}  // namespace dao
