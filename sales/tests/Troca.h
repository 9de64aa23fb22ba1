#pragma once
// Drives the exchange window as the clerk does: finds the sale by its
// number, takes the current line, picks the new product by the start of its
// name and finalizes.
#include <QLineEdit>

#include "platform/forms/Events.h"
#include "platform/forms/TestSupport.h"
#include "sales/FTroca2.h"

namespace sales::test {

inline void escolheTroca(FTroca2& t, qint64 venda, const QString& novo) {
  forms::test::TypeText(t.Text1, QString::number(venda) + QLatin1Char('\r'));
  t.CProx1->click();
  t.CProdLocalizar->click();
  t.Text2->setText(novo);
  t.CLocalizar6->click();
  t.CProdOk->click();
}

inline void troca(FTroca2& t, qint64 venda, const QString& novo) {
  escolheTroca(t, venda, novo);
  t.CFinalizar->click();
}

}  // namespace sales::test
