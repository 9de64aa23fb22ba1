#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace purchasing {

// Picks a supplier of the supplier register for the current quotation.
class FCotAddForn : public forms::Form {
  Q_OBJECT
 public:
  FCotAddForn();

  QLabel* Label4 = nullptr;           // "Código da Cotação: 000001", the quotation added to
  QLabel* Label1 = nullptr;           // "Localizar"
  QLineEdit* Text1 = nullptr;         // search text, no action
  QPushButton* CLocalizar = nullptr;  // no action
  forms::DataControl* Data1 = nullptr;  // the suppliers (CadFornecedor), by name
  forms::DBGrid* DBGrid1 = nullptr;     // supplier names; the current row is the one picked
  QPushButton* CAdd = nullptr;        // attaches the current supplier
  QPushButton* CAdicionar = nullptr;  // the same, then back to the quotation
  QPushButton* Command1 = nullptr;    // "Cad. Fornecedores...": the supplier register
  QPushButton* CTerminar = nullptr;   // back to the quotation

  // The quotation added to, named by the heading: the one current in the
  // quotation window when it showed this picker, whatever that window's
  // list moves to meanwhile.
  qint64 CodCotacao = 0;
  void ParaCotacao(qint64 cod);

  void CAdd_Click();
  void CAdicionar_Click();
  void CTerminar_Click();
  void Command1_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
};

}  // namespace purchasing
