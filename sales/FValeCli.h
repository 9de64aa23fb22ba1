#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "barcode/PictureBox.h"
#include "platform/forms/Form.h"

namespace sales {

// The store-credit voucher an exchange hands the customer, printed as the
// window's image. The exchange fills the code, the amount and the date; the
// window draws the code as a barcode and writes the amount in words.
class FValeCli : public forms::Form {
  Q_OBJECT
 public:
  QFrame* Frame1 = nullptr;            // white body
  QLabel* Label5 = nullptr;            // "VALE COMPRAS" band
  QLabel* Label7 = nullptr;            // "Valor R$"
  QLabel* Label2 = nullptr;            // the amount, money text
  QPushButton* CImprimir = nullptr;    // prints the voucher, buttons left out
  QPushButton* CSair = nullptr;        // closes the voucher
  QFrame* Line1 = nullptr;             // separator under the amount
  QLabel* Label3 = nullptr;            // "Valor por Extenso"
  QLineEdit* Text3 = nullptr;          // the amount in words, written at every activation
  QLineEdit* Text5 = nullptr;          // day of the month
  QLabel* Label12 = nullptr;           // "de"
  QLineEdit* Text6 = nullptr;          // month name
  QLabel* Label13 = nullptr;           // "de"
  QLineEdit* Text7 = nullptr;          // year
  QFrame* Line9 = nullptr;             // signature line
  QLabel* Label14 = nullptr;           // "Assinatura"
  QLabel* Label1 = nullptr;            // "Cód. Barras"
  barcode::PictureBox* Picture1 = nullptr;  // the voucher code as a Code 39 barcode, the code under it
  QLabel* LBarCode = nullptr;          // hidden: the voucher code the exchange wrote

  void CImprimir_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Activate() override;
};

}  // namespace sales
