#pragma once
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace finance {

// Report of the registers closed in a range of closing dates, with four
// totals; after the access password the listed rows can be corrected.
class FRelCaixa : public forms::Form {
  Q_OBJECT
 public:
  QLabel* Label1 = nullptr;        // "Data Inicial"
  QLineEdit* Text1 = nullptr;      // start of the range (closing date)
  QLabel* Label2 = nullptr;        // "Data Final"
  QLineEdit* Text2 = nullptr;      // end of the range (closing date)
  QPushButton* CMostrar = nullptr; // "&Visualizar": builds the list
  QCalendarWidget* Cal1 = nullptr; // picks a day for the date box that has the focus
  forms::DBGrid* DBGrid1 = nullptr;     // the closed registers; editable after the password
  forms::DataControl* Data1 = nullptr;  // cursor on the registers (Cx) of the range
  QGroupBox* Frame1 = nullptr;     // " TOTAIS "
  QLabel* Label3 = nullptr;        // "Total Vendas:"
  QLabel* Label4 = nullptr;        // sum of sales and received instalments
  QLabel* Label5 = nullptr;        // "Total Retiradas:"
  QLabel* Label6 = nullptr;        // sum of money taken out
  QLabel* Label7 = nullptr;        // "Total Colocado:"
  QLabel* Label8 = nullptr;        // sum of money put in
  QLabel* Label9 = nullptr;        // "Total Final:"
  QLabel* Label10 = nullptr;       // sum of the totals at closing
  QPushButton* CEditar = nullptr;  // "Editar Dados": asks the access password
  QPushButton* CSalvar = nullptr;  // "Salvar": ends the corrections (shown while editing)
  QPushButton* CSair = nullptr;    // "&Sair": closes the window
  QGroupBox* Frame4 = nullptr;     // " Senha de Acesso ": the password panel
  QLabel* Label19 = nullptr;       // "Digite a Senha"
  QLineEdit* Text3 = nullptr;      // the access password, shown as "+"
  QPushButton* COK = nullptr;      // "&Ok": checks the password
  QPushButton* CCancelar = nullptr;  // "&Cancelar": closes the panel

  // The date box the calendar fills: 1 Text1, 2 Text2.
  int CampoDataAtivo = 1;

  void CMostrar_Click();
  void Cal1_Click();
  void CEditar_Click();
  void COK_Click();
  void CCancelar_Click();
  void CSalvar_Click();
  void CSair_Click();
  void Text1_GotFocus() { AbreCalendario(1, Text1); }
  void Text2_GotFocus() { AbreCalendario(2, Text2); }

  bool Editando() const;

 protected:
  void CreateControls() override;
  void Form_Load() override;

 private:
  void AbreCalendario(int campo, QLineEdit* caixa);
};

}  // namespace finance
