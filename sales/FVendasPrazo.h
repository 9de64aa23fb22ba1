#pragma once
#include <QLabel>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace sales {

// The credit-sale register: every instalment of every credit sale with the
// items of the selected sale, sorted four ways; an instalment is received
// (once, in the register open at this station) or deleted, and the totals
// to receive and received are shown.
class FVendasPrazo : public forms::Form {
  Q_OBJECT
 public:
  FVendasPrazo();
  forms::DBGrid* DBGrid1 = nullptr;     // the instalments, read-only
  forms::DataControl* Data1 = nullptr;  // VPrazo in the chosen order
  forms::DBGrid* DBGrid2 = nullptr;     // items of the current instalment's sale; cells editable
  forms::DataControl* Data2 = nullptr;  // VPrazoProd of that sale
  QPushButton* CDel = nullptr;          // "Deletar Linha": deletes the current instalment
  QPushButton* COrgPag = nullptr;       // sorts by received or not
  QPushButton* COrgDtVenc = nullptr;    // sorts by due date
  QPushButton* COrgDt = nullptr;        // sorts by date received
  QPushButton* COrgCli = nullptr;       // sorts by customer and sale
  QPushButton* CReceb = nullptr;        // "&Receber": receives the current instalment
  QPushButton* CSair = nullptr;         // closes the window
  QLabel* Label1 = nullptr;             // total still to be received
  QLabel* Label2 = nullptr;             // total received

  void CalculaRec();
  void CReceb_Click();
  void CDel_Click();
  void COrgCli_Click();
  void COrgDtVenc_Click();
  void COrgDt_Click();
  void COrgPag_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;

 private:
  void ordena(const QString& ordem);
  void mostraItens();
};

}  // namespace sales
