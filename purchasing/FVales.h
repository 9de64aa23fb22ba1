#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Form.h"

namespace purchasing {

// Pays an employee an advance against pay: the amount joins the person's
// voucher balance, goes to the financial journal as a payment and, when
// asked, onto a simple receipt ready to print.
class FVales : public forms::Form {
  Q_OBJECT
 public:
  QGroupBox* Frame1 = nullptr;    // frame around the controls, no caption
  QLabel* Label1 = nullptr;       // "Funcionário"
  QComboBox* Combo1 = nullptr;    // the registered people, picked only from the list
  QLabel* Label2 = nullptr;       // "Valor do Vale (<symbol>)"
  QLineEdit* Text1 = nullptr;     // the voucher amount
  QPushButton* COk = nullptr;       // records the voucher
  QPushButton* CCancelar = nullptr; // closes the window

  void COk_Click();
  void CCancelar_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;

 private:
  void Limpa();
};

}  // namespace purchasing
