#pragma once
#include <QString>

#include "platform/dao/Money.h"

// An amount of money in Brazilian Portuguese words, in reais and centavos,
// for the receipts that carry the amount in full ("Mil Duzentos e Trinta e
// Quatro Reais e Cinquenta e Seis Centavos").
namespace store {

// The amount is a money text: digits with an optional decimal comma or point
// (the first one found), no thousands separator. Cents are the first two
// decimals, cut without rounding; a single decimal 5 means 50 centavos.
// A minus sign is not worded. A blank text gives "Zero", a zero amount "".
// Integer parts of up to 36 digits are worded (the scale goes up to
// "Decilhões"); a longer integer part gives an empty text.
QString ValorExtenso(const QString& valor);

// The same for a currency value, written first as plain decimal text
// ("12,5", "12") and worded.
QString ValorExtenso(dao::Money valor);

// The pieces the amount is built from. Each takes digit characters and gives
// the words without leading or trailing blanks, or an empty text for zero or
// for characters that are not digits.
QString UnidadeExtenso(const QString& digito);   // "7" -> "Sete"
QString UnidadeComE(const QString& digito);      // "7" -> "e Sete"
QString DezenaExtenso(const QString& par);       // "17" -> "Dezessete", "21" -> "Vinte e Um", "05" -> "Cinco"
QString CentenaExtenso(const QString& grupo);    // "100" -> "Cem", "234" -> "Duzentos e Trinta e Quatro"

}  // namespace store
