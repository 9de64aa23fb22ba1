#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Form.h"

namespace sales {

// A generic receipt, filled by the window that opens it (the employee
// voucher) and printed as the window's image. It reads no database; every
// box can be corrected by the user before printing.
class FReciboSimples : public forms::Form {
  Q_OBJECT
 public:
  QPushButton* CImprimir = nullptr;  // prints the receipt, buttons left out
  QPushButton* CSair = nullptr;      // closes the receipt
  QLabel* Label5 = nullptr;          // heading band, hidden until a caller shows it
  QLabel* Label7 = nullptr;          // title before the amount ("Recibo - ")
  QLabel* Label8 = nullptr;          // "R$"
  QLineEdit* Text8 = nullptr;        // the amount, money text
  QFrame* Line12 = nullptr;          // separator under the heading
  QFrame* Frame1 = nullptr;          // white body
  QLabel* Label1 = nullptr;          // "Recebemos de"
  QLineEdit* Text1 = nullptr;        // who receives or pays
  QLabel* Label3 = nullptr;          // "A importância de"
  QLineEdit* Text3 = nullptr;        // the amount in words, written at every activation
  QLabel* Label4 = nullptr;          // "Referente ao"
  QLineEdit* Text4 = nullptr;        // what the amount is for
  QLabel* Label10 = nullptr;         // closing sentence
  QLineEdit* Text9 = nullptr;        // free text before the date (a place name)
  QLineEdit* Text5 = nullptr;        // day of the month
  QLabel* Label12 = nullptr;         // "de"
  QLineEdit* Text6 = nullptr;        // month name
  QLabel* Label13 = nullptr;         // "de"
  QLineEdit* Text7 = nullptr;        // year
  QFrame* Line9 = nullptr;           // signature line
  QLabel* Label14 = nullptr;         // "Assinatura"

  void CImprimir_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Activate() override;
};

}  // namespace sales
