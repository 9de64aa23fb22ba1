#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace finance {

// The read-only grid of withdrawals and deposits that the withdrawal and
// closing windows both show, bound to `data`.
forms::DBGrid* GradeMovimentos(QWidget* parent, forms::DataControl* data);

// Money taken out of and put into the register, with the reason. The
// movements carry no register number: they wait in `Cxr` for the next
// closing, whichever station records them.
class FCaixaRetiradas : public forms::Form {
  Q_OBJECT
 public:
  FCaixaRetiradas();
  QLabel* Label2 = nullptr;  // "Caixa: "
  QLabel* Label3 = nullptr;  // NomeCaixa
  QLabel* Label4 = nullptr;  // "Total Retirado (R$): "
  QLabel* Label5 = nullptr;  // total taken out
  QLabel* Label8 = nullptr;  // "Total Colocado (R$): "
  QLabel* Label7 = nullptr;  // total put in
  forms::DBGrid* DBGrid1 = nullptr;  // the withdrawals and deposits of the open register
  QPushButton* CRetirar = nullptr;  // "&Retirar Dinheiro": the entry panel for a withdrawal
  QPushButton* CColocar = nullptr;  // "&Colocar Dinheiro": the entry panel for a deposit
  QPushButton* CSair = nullptr;  // "&Sair": closes the window
  QGroupBox* Frame1 = nullptr;  // the entry panel
  QLabel* Label1 = nullptr;  // " Valor (R$): "
  QLineEdit* Text1 = nullptr;  // amount
  QLabel* Label6 = nullptr;  // "Motivo(s): "
  QLineEdit* Text2 = nullptr;  // reason
  QPushButton* CRetirar2 = nullptr;  // "Efetuar Orperação": stores the movement
  QPushButton* CCancelar = nullptr;  // "Cancelar": closes the entry panel
  forms::DataControl* Data1 = nullptr;  // the movements (table CxRet)

  // 1 withdrawal, 0 deposit: what the entry panel records.
  quint8 TipoOperacao = 0;

  void CalculaTotal();
  void CRetirar_Click();
  void CColocar_Click();
  void CRetirar2_Click();
  void CCancelar_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Activate() override;

 private:
  void Escolhe(const QString& titulo, quint8 tipo);
  void Text1_LostFocus();
  bool LeMovimentos();
};

}  // namespace finance
