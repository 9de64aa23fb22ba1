#pragma once
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace finance {

// Opening of a cash register: the responsible person and the money in the
// drawer. One register is open at a time for the whole shop.
class FAbrirCaixa : public forms::Form {
  Q_OBJECT
 public:
  FAbrirCaixa();
  QLabel* Label1 = nullptr;  // "Data"
  QLabel* Label2 = nullptr;  // opening date
  QLabel* Label3 = nullptr;  // "Hora"
  QLabel* Label4 = nullptr;  // opening time
  QLabel* Label8 = nullptr;  // "Cód. do Caixa"
  QLabel* Label7 = nullptr;  // the number the new register is expected to get
  QLabel* Label5 = nullptr;  // "Funcionário / Responsável"
  QComboBox* Combo1 = nullptr;  // responsible person
  QLabel* Label6 = nullptr;  // "Valor de Abertura (R$):"
  QLineEdit* Text1 = nullptr;  // opening amount
  QPushButton* CAbrir = nullptr;  // "&Abrir": opens the register
  QPushButton* CSair = nullptr;  // "&Sair": closes the window
  forms::DataControl* Data1 = nullptr;  // the registers

  void CAbrir_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void Text1_LostFocus();
  void mostraMomento(const QDateTime& momento);
};

}  // namespace finance
