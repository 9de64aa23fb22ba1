#pragma once
#include "finance/FContas.h"

namespace finance {

// "CONTAS A PAGAR": the shop's open payable bills, typed into the grid,
// marked overdue at each opening, sorted or filtered, printed, and paid
// into the journal of settled bills.
class FPagar : public FContas {
  Q_OBJECT
 public:
  FPagar();

  forms::DataControl* PagData1 = nullptr;  // the payable bills (FinPagar) shown in the grid
  QPushButton* CPagar = nullptr;           // "&Pagar": pays the selected bill
  QPushButton* CSalvar = nullptr;          // "&Salvar": stores the row being typed

  void CPagar_Click();
  void CSalvar_Click();
  void CImprimir_Click();

 protected:
  void CreateControls() override;
};

}  // namespace finance
