#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace finance {

// Closing of the last register: its opening data, what entered by sales,
// the movements since the last closing and the resulting total, which the
// closing stores in the register row.
class FFecharCaixa : public forms::Form {
  Q_OBJECT
 public:
  FFecharCaixa();
  QLabel* Label1 = nullptr;   // "Data"
  QLabel* Label2 = nullptr;   // opening date
  QLabel* Label3 = nullptr;   // "Hora"
  QLabel* Label4 = nullptr;   // opening time
  QLabel* Label19 = nullptr;  // "Cod. Caixa"
  QLabel* Label20 = nullptr;  // register number
  QLabel* Label5 = nullptr;   // "Funcionário / Responsável"
  QLabel* Label7 = nullptr;   // responsible person
  QLabel* Label6 = nullptr;   // "Valor de Abertura (R$):"
  QLabel* Label8 = nullptr;   // opening amount
  QLabel* Label9 = nullptr;   // "Total Entradas (R$):"
  QLabel* Label10 = nullptr;  // total entered by sales
  QGroupBox* Frame1 = nullptr;  // " Retiradas ": the movements and their totals
  forms::DBGrid* DBGrid1 = nullptr;  // the withdrawals and deposits of the open register
  QLabel* Label16 = nullptr;  // "Total Retirado (R$): "
  QLabel* Label15 = nullptr;  // total taken out
  QLabel* Label13 = nullptr;  // "Total Colocado (R$): "
  QLabel* Label14 = nullptr;  // total put in
  QLabel* Label18 = nullptr;  // "Total em Caixa (R$):"
  QLabel* Label17 = nullptr;  // total in the register
  QPushButton* CFechar = nullptr;  // "&Fechar Caixa": closes the register
  QPushButton* CSair = nullptr;  // "&Sair": closes the window
  forms::DataControl* Data1 = nullptr;  // the registers
  forms::DataControl* Data2 = nullptr;  // the movements

  // The sums in their boxes; one past what money holds says so.
  void Mostra(dao::Money entradas, bool estouroEntradas, dao::Money retirado, bool estouroRetirado, dao::Money colocado,
              bool estouroColocado, dao::Money total, bool estouroTotal);

  void CFechar_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Activate() override;

 private:
  qint32 caixaMostrado_ = 0;  // the register the window shows
};

}  // namespace finance
