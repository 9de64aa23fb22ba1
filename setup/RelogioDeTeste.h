#pragma once
// The shop's clock in tests: stopped at a moment the test knows and
// compares with, the same in the station programs the test starts.
#include <QByteArray>
#include <QDateTime>

#include "store/Relogio.h"

namespace setup {

// The moment the tests stop the clock at: the last tenth of a second of a
// year, long past, so that a record stamped from the computer's clock
// differs from it, and one read twice in a step would too.
inline QDateTime MomentoDoTeste() { return QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 900)); }

// Carries the moment to the processes a test starts, which inherit it.
inline constexpr char kVariavelDoRelogio[] = "BALCORA_TESTE_AGORA";

// Stops this process's clock at `momento`, and the clock of every station
// program it starts from now on.
inline void ParaORelogio(const QDateTime& momento = MomentoDoTeste()) {
  store::AcertaRelogio(momento);
  qputenv(kVariavelDoRelogio, QByteArray::number(momento.toMSecsSinceEpoch()));
}

// In a station program started by a test: the clock stopped where the
// test stopped its own; left to the computer when the test did not.
inline void RelogioDoTeste() {
  bool ok = false;
  const qint64 ms = qEnvironmentVariable(kVariavelDoRelogio).toLongLong(&ok);
  if (ok) store::AcertaRelogio(QDateTime::fromMSecsSinceEpoch(ms));
}

}  // namespace setup
