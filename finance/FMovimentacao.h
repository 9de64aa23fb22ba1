#pragma once
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <optional>

#include "platform/dao/Error.h"
#include "platform/dao/Money.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"

namespace finance {

// "Extrato da Movimentação Financeira": for a range of days, the settled
// bills, the debits, the received instalments and the cash-sale lines, green
// for money received and red for money paid, with the totals and the
// balance; printed as text lines.
class FMovimentacao : public forms::Form {
  Q_OBJECT
 public:
  QLabel* Label1 = nullptr;   // "Data Inicial :"
  QLabel* Label2 = nullptr;   // "Dia" (start)
  QLabel* Label3 = nullptr;   // "Mês" (start)
  QLabel* Label4 = nullptr;   // "Ano" (start)
  QComboBox* Combo1 = nullptr;  // start day
  QComboBox* Combo2 = nullptr;  // start month, by name
  QComboBox* Combo3 = nullptr;  // start year
  QLabel* Label12 = nullptr;  // "Data Final:"
  QLabel* Label13 = nullptr;  // "Dia" (end)
  QLabel* Label14 = nullptr;  // "Mês" (end)
  QLabel* Label15 = nullptr;  // "Ano" (end)
  QComboBox* Combo4 = nullptr;  // end day
  QComboBox* Combo5 = nullptr;  // end month, by name
  QComboBox* Combo6 = nullptr;  // end year
  QPushButton* CVerMov = nullptr;  // "&Ver Extrato >>": builds the statement
  QLabel* Label5 = nullptr;   // today's date
  forms::FlexGrid* MS1 = nullptr;  // the statement, one movement a row under the header row
  QFrame* Frame1 = nullptr;   // light yellow panel of the totals
  QLabel* Label7 = nullptr;   // "Valor Total Pago : "
  QLabel* Label9 = nullptr;   // total paid
  QLabel* Label6 = nullptr;   // "Valor Total Recebido : "
  QLabel* Label10 = nullptr;  // total received
  QLabel* Label8 = nullptr;   // "Saldo : "
  QLabel* Label11 = nullptr;  // balance: received less paid
  QPushButton* CImprimir = nullptr;  // "&Imprimir": prints the statement
  QPushButton* CSair = nullptr;      // "&Sair": closes the window

  void CVerMov_Click();
  void CImprimir_Click();
  void CSair_Click();

  // Movement rows of the last statement (grid rows 1 to this).
  int Movimentos() const { return movimentos_; }

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void Linha(int row, const QString& data, const QString& conta, const QString& valor, const QString& hora,
             const QString& status, const QColor& cor);
  int movimentos_ = 0;
  // The last statement met rows it could not read: it shows no totals and
  // is not printed.
  bool incompleto_ = false;
  bool montado_ = false;  // a statement is shown, with its totals
};

}  // namespace finance
