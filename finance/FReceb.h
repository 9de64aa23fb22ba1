#pragma once
#include "finance/FContas.h"

namespace finance {

// "CONTAS A RECEBER": the money the shop is to receive, kept as the payable
// bills are; a patient's bill is refused here, and the list prints through
// a report.
class FReceb : public FContas {
  Q_OBJECT
 public:
  FReceb();

  forms::DataControl* RecData1 = nullptr;  // the receivable bills (FinReceb) shown in the grid
  QPushButton* CReceber = nullptr;         // "&Receber": receives the selected bill

  void CReceber_Click();
  void CImprimir_Click();

 protected:
  void CreateControls() override;
};

}  // namespace finance
