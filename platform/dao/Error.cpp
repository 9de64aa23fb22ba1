/*
 * Holds the store's error type and two program-wide settings: the advice added to damaged-file
 * messages and the listener told of each damaged file. Both settings live in function-local
 * statics that start empty.
 */
#include "Error.h"

namespace dao {

// The what() text, "number: description" in UTF-8, is built once and kept in the error, so its
// pointer stays valid as long as the error lives.
Error::Error(int number, QString description, QString file)
    : number_(number), description_(std::move(description)), file_(std::move(file)),
      what_(QStringLiteral("%1: %2").arg(number_).arg(description_).toUtf8()) {}

namespace {
QString& damagedFileAdvice() {
  static QString advice;
  return advice;
}
}  // namespace

void SetDamagedFileAdvice(const QString& advice) { damagedFileAdvice() = advice; }

QString DamagedFileAdvice() {
  const QString& advice = damagedFileAdvice();
  // The advice comes back with a leading space, so callers can append it directly after a
  // sentence. Unset advice adds nothing.
  return advice.isEmpty() ? advice : QLatin1Char(' ') + advice;
}

namespace {
std::function<void(const QString&)>& damageListener() {
  static std::function<void(const QString&)> listener;
  return listener;
}
}  // namespace

void SetDamageListener(std::function<void(const QString& file)> listener) { damageListener() = std::move(listener); }

void NoteDamagedFile(const QString& file) {
  // Without a listener, noting a damaged file does nothing.
  if (const auto& listener = damageListener()) listener(file);
}

}  // namespace dao
