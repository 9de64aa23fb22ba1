#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

#include "platform/dao/Error.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace sales {

// What one customer bought, or what one seller or reseller sold and earned
// as commission, in a period: cash-sale lines and credit-sale instalments,
// copied into the report work tables and printed from there.
class FHistCompra : public forms::Form {
  Q_OBJECT
 public:
  QTabWidget* SSTab1 = nullptr;  // tab 0 customers, tab 1 resellers
  QLabel* Label1 = nullptr;      // "Localizar Cliente:"
  QLineEdit* Text1 = nullptr;    // customer name prefix, searched on Enter
  forms::DataControl* Data1 = nullptr;  // customers (CadPacientes, MDBBusiness.mdb)
  forms::DBGrid* DBGrid1 = nullptr;     // customer list; moving to a row loads it
  QPushButton* CCarregar1 = nullptr;    // loads the chosen customer
  QLabel* Label4 = nullptr;      // "Localizar Cliente:" (reseller tab)
  QLineEdit* Text4 = nullptr;    // reseller name prefix, searched on Enter
  forms::DataControl* Data2 = nullptr;  // employees and resellers (CadFuncionarios, MDBVendas.mdb)
  forms::DBGrid* DBGrid2 = nullptr;     // reseller list; names editable; a click clears the result
  QPushButton* CCarregar2 = nullptr;    // loads the chosen reseller
  QLabel* Label2 = nullptr;      // "Data Inicial"
  QLineEdit* Text2 = nullptr;    // start of the period, day/month/year
  QPushButton* CDT1 = nullptr;   // start one day later
  QPushButton* CDD1 = nullptr;   // start one day earlier
  QLabel* Label3 = nullptr;      // "Data Final"
  QLineEdit* Text3 = nullptr;    // end of the period
  QPushButton* CDT2 = nullptr;   // end one day later
  QPushButton* CDD2 = nullptr;   // end one day earlier
  QLabel* Label5 = nullptr;      // title of the loaded result
  forms::DataControl* Data3 = nullptr;  // the loaded lines (RelVendas, the station's Relatorios.mdb)
  forms::DBGrid* DBGrid3 = nullptr;     // the loaded lines, read-only
  QGroupBox* Frame3 = nullptr;   // hint "Clique no botão [Carregar]"
  QGroupBox* Frame2 = nullptr;   // banner shown while a load copies lines
  QLabel* Label8 = nullptr;      // "AGUARDE, CARREGANDO OS DADOS..."
  QGroupBox* Frame1 = nullptr;   // the totals
  QLabel* Label6 = nullptr;      // "Total: " and the currency symbol
  QLabel* Label7 = nullptr;      // gross total of the listed lines
  QLabel* Label9 = nullptr;      // "Lucro Líquido: R$"
  QLabel* Label10 = nullptr;     // profit of the reseller's cash-sale lines
  QLabel* Label11 = nullptr;     // "Comissão: "
  QLabel* Label12 = nullptr;     // the reseller's commission percentage
  QLabel* Label13 = nullptr;     // "Valor Comissão: R$"
  QLabel* Label14 = nullptr;     // the reseller's commission amount
  QPushButton* CImprimir = nullptr;  // prints the last load
  QPushButton* CSair = nullptr;      // closes the window

  void CCarregar1_Click();
  void CCarregar2_Click();
  void DBGrid2_Click();
  void CImprimir_Click();
  void CSair_Click();
  void PassoData(QLineEdit* caixa, int dias);

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void Procura(QLineEdit* caixa, forms::DataControl* data);
  void Carrega(bool revendedor);
  bool pronto_ = false;      // the lists are filled: moving in them loads
  bool carregando_ = false;  // a load is under way
  // The last load left rows unread or failed (or nothing was loaded over a
  // list that could not be read): its lines show, but no total, and
  // nothing is printed.
  bool incompleto_ = false;
  std::optional<dao::Error> falhaClientes_;      // the customer list's failure at the opening
  std::optional<dao::Error> falhaRevendedores_;  // the reseller list's
};

}  // namespace sales
