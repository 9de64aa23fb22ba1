#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace customers {

// "Lista de Clientes": every customer in name order, found by code, by the
// beginning of the name or of the birth date; opens the record window on
// the chosen customer or on a new one, and deletes the chosen customer.
class FListaClientes : public forms::Form {
  Q_OBJECT
 public:
  void Text1_Change();
  void Text2_Change();
  void CVisualizar_Click();
  void CNovo_Click();
  void CDeletar_Click();
  void CSair_Click();
  void DBGrid1_RowColChange();
  void DBGrid1_KeyDown(int& KeyCode, int Shift);
  // Kept for the windows that call it; it has nothing to do.
  void PreencheLabel() {}

  QGroupBox* Frame1 = nullptr;          // " Selecione o Paciente ": searches and grid
  QLabel* Label1 = nullptr;             // "Localizar Por Código ou Nome"
  QLineEdit* Text1 = nullptr;           // search by code or beginning of the name
  QLabel* Label4 = nullptr;             // "Localizar por Data de Nascimento"
  QLineEdit* Text2 = nullptr;           // search by beginning of the birth date
  forms::DataControl* CliData1 = nullptr;  // the customers in name order
  forms::DBGrid* DBGrid1 = nullptr;     // the customers, read only
  QGroupBox* Frame3 = nullptr;          // the four buttons
  QPushButton* CVisualizar = nullptr;   // open the chosen customer
  QPushButton* CNovo = nullptr;         // start a new customer
  QPushButton* CDeletar = nullptr;      // delete the chosen customer
  QPushButton* CSair = nullptr;         // close the list
  QLabel* Label3 = nullptr;             // "Total de Clientes Cadastrados :"
  QLabel* Label2 = nullptr;             // number of customers, counted at activation

  // The list's record source.
  static QString Consulta();

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool Aberta() const;
  // Position of the first customer the search text finds, -1 when none.
  int PorCodigo(const QString& texto);
  int PorNome(const QString& texto);
  // First position in [de, ate) whose name matches, while names sort within
  // the text's prefix; -1 when none.
  int ProcuraNome(int de, int ate, const QString& texto);
  int LimiteInferior(const QString& chave);
  dao::Value NomeEm(int posicao);
  void VaiPara(int posicao);
  bool FechaCadastroAberto();

  // Set while Text1 is emptied after a miss, so the search runs once more
  // for the empty text as the user would see it.
  int profundidade_ = 0;
};

}  // namespace customers
