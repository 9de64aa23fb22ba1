#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace purchasing {

// Picks a product of the stock register for the current quotation and asks
// the quantity to quote.
class FCotAddProd : public forms::Form {
  Q_OBJECT
 public:
  FCotAddProd();

  QLabel* Label4 = nullptr;           // "Código da Cotação: 000001", the quotation added to
  QLabel* Label1 = nullptr;           // "Localizar"
  QLineEdit* Text1 = nullptr;         // search text, no action
  QPushButton* CLocalizar = nullptr;  // no action
  forms::DataControl* Data1 = nullptr;  // the products (Estoque), by name
  forms::DBGrid* DBGrid1 = nullptr;     // name, stock and sale price; the current row is the one picked
  QPushButton* Command1 = nullptr;    // "Cad. Produtos...": the stock window, behind its password
  QPushButton* CAdd = nullptr;        // asks the quantity of the current product
  QPushButton* CAdicionar = nullptr;  // the same, then back to the quotation
  QPushButton* CTerminar = nullptr;   // back to the quotation
  QGroupBox* Frame1 = nullptr;        // " QUANTIDADE ", shown while a quantity is asked
  QLineEdit* Text2 = nullptr;         // the quantity to quote
  QPushButton* CQtdeOk = nullptr;     // stores the product with the quantity

  // 1: the next stored quantity also returns to the quotation.
  quint8 TerminarAoAdicionar = 0;

  // The quotation added to, named by the heading: the one current in the
  // quotation window when it showed this picker, whatever that window's
  // list moves to meanwhile.
  qint64 CodCotacao = 0;
  void ParaCotacao(qint64 cod);

  void CAdd_Click();
  void CAdicionar_Click();
  void CQtdeOk_Click();
  void CTerminar_Click();
  void Command1_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool TemLinha();
  QString NomeAtual();
};

}  // namespace purchasing
