#pragma once
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace finance {

// "Histórico Financeiro": the journal of settled money movements (bills
// paid and received, returns of goods, employee vouchers), editable in place.
class FFinHist : public forms::Form {
  Q_OBJECT
 public:
  forms::DBGrid* DBGrid1 = nullptr;   // the journal rows (FinHist)
  forms::DataControl* Data1 = nullptr;  // cursor on the journal, with its arrows under the grid
  QPushButton* CSair = nullptr;       // "&Sair": closes the window

  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;
};

}  // namespace finance
