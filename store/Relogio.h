#pragma once
// The clock the shop's records are stamped with and its windows show: the
// computer's own, unless it was set (AcertaRelogio), as a test sets it to
// know the moment a window reads.
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace store {

// Now, in local time.
QDateTime Agora();
inline QDate Hoje() { return Agora().date(); }
inline QTime HoraAgora() { return Agora().time(); }

// Stops the clock at `momento`, where it stays until set again; an invalid
// moment gives the computer's clock back.
void AcertaRelogio(const QDateTime& momento);

}  // namespace store
