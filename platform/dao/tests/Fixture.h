#pragma once
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>

#include "platform/dao/Database.h"

// A fresh database file in a temporary folder.
struct DbFixture {
  QTemporaryDir dir;
  QString path;
  explicit DbFixture(const QString& name = QStringLiteral("Teste.mdb")) : path(dir.filePath(name)) {
    dao::CreateDatabase(path).Close();
  }
  dao::Database open() const { return dao::OpenDatabase(path); }
};

// Runs `f` and checks that it fails with the engine's error `number`.
template <typename F>
bool failsWith(int number, F&& f) {
  try {
    f();
  } catch (const dao::Error& e) {
    if (e.number() == number) return true;
    qWarning() << "expected error" << number << "got" << e.number() << e.description();
    return false;
  }
  qWarning() << "expected error" << number << "but nothing failed";
  return false;
}

// The computer's time zone set to `zone` while this lives, then put back.
struct ScopedTimeZone {
  QByteArray before;
  bool wasSet;
  explicit ScopedTimeZone(const char* zone) : before(qgetenv("TZ")), wasSet(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ScopedTimeZone() {
    if (wasSet) qputenv("TZ", before);
    else qunsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
};
