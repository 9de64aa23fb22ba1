#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/dao/Money.h"
#include "store/Relogio.h"

// What the employee windows share below the windows themselves: reading
// what the user typed, and the writes that must hold when several stations
// work on the same people at once.
namespace purchasing {


// A commission percentage: the typed number rounded to a whole number,
// halves to the even neighbour (12,5 -> 12, 13,5 -> 14); none when the text
// is no number or the whole number falls outside -32768..32767.
std::optional<qint16> LePorcentagem(const QString& texto);

// True when the text is a day/month/year date that exists.
bool EhData(const QString& texto);

// A voucher: adds `valor` to the balance of the person whose register code
// is `cod` (the one chosen in the list) and writes the payment to the
// financial journal under the name `nome` as the list shows it, both in one
// transaction. The balance is raised by the database in a single statement,
// so vouchers paid at the same moment on several stations all count.
// Returns false, having written nothing, when nobody bears that code any
// more (the person was deleted after the list was read). Throws dao::Error
// (nothing written).
bool LancaVale(qint64 cod, const QString& nome, dao::Money valor, const QDateTime& quando = store::Agora());

}  // namespace purchasing
