#include "store/Relogio.h"

#include <atomic>
#include <limits>

namespace store {

namespace {
// The moment set, in milliseconds since the epoch; none while it holds this.
constexpr qint64 kSemAcerto = std::numeric_limits<qint64>::min();
std::atomic<qint64> acertado{kSemAcerto};
}  // namespace

QDateTime Agora() {
  const qint64 ms = acertado.load();
  return ms == kSemAcerto ? QDateTime::currentDateTime() : QDateTime::fromMSecsSinceEpoch(ms);
}

void AcertaRelogio(const QDateTime& momento) {
  acertado = momento.isValid() ? momento.toMSecsSinceEpoch() : kSemAcerto;
}

}  // namespace store
