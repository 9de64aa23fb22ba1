#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "sales/RelatorioVendas.h"

namespace sales {

// The cash-sale lines of a period, optionally of one product and one payment
// form, with their gross and net totals; lines are edited in place, deleted
// one at a time, re-priced from the current stock prices and printed.
class FRelVendas : public forms::Form {
  Q_OBJECT
 public:
  QGroupBox* Frame1 = nullptr;    // " Data Inicial ": start day, month, year
  QLabel* Label1 = nullptr;       // "Dia"
  QComboBox* Combo4 = nullptr;    // start day, 1 to 31, typing allowed
  QLabel* Label2 = nullptr;       // "Mês"
  QComboBox* Combo2 = nullptr;    // start month, 1 to 12, chosen only
  QLabel* Label3 = nullptr;       // "Ano"
  QComboBox* Combo3 = nullptr;    // start year, 2003 to this year, chosen only
  QGroupBox* Frame2 = nullptr;    // " Data Final": end day, month, year
  QLabel* Label4 = nullptr;       // "Dia"
  QComboBox* Combo5 = nullptr;    // end day, 1 to 31
  QLabel* Label7 = nullptr;       // "Mês"
  QComboBox* Combo6 = nullptr;    // end month, 1 to 12
  QLabel* Label8 = nullptr;       // "Ano"
  QComboBox* Combo7 = nullptr;    // end year, 2003 to this year
  QLabel* Label9 = nullptr;       // "Selecione o Produto"
  QComboBox* Combo1 = nullptr;    // product name, or "TODOS"; chosen only, lists on choice
  QLabel* Label10 = nullptr;      // "Forma de Pagamento"
  QComboBox* Combo8 = nullptr;    // payment form, then "TODOS"; lists on choice
  QRadioButton* Option1 = nullptr;  // "Relatório do Dia": today only
  QRadioButton* Option2 = nullptr;  // "Relatório do Mês": this month up to today
  QPushButton* CLimpar = nullptr;     // deselects both shortcuts
  QPushButton* CVisualizar = nullptr;  // lists the lines of the filters
  forms::DataControl* Data1 = nullptr;  // the listed Vendas lines (MDBEstoque.mdb)
  forms::DBGrid* DBGrid1 = nullptr;     // the listed lines, editable in place
  QLabel* Label11 = nullptr;  // "LUCRO BRUTO :"
  QLabel* Label5 = nullptr;   // gross: sum of the amounts paid
  QLabel* Label13 = nullptr;  // "LUCRO LÍQUIDO :"
  QLabel* Label6 = nullptr;   // net: gross less the lines' cost, green
  QGroupBox* Frame4 = nullptr;  // waiting panel over the grid
  QLabel* Label12 = nullptr;    // "Aguarde, Carregando..."
  QPushButton* CParar = nullptr;  // "PARAR": stops the revision
  QPushButton* CDel = nullptr;       // deletes the selected line
  QPushButton* CImprimir = nullptr;  // prints the listed lines
  QPushButton* CCorrigir = nullptr;  // re-prices lines from the stock prices
  QPushButton* CSair = nullptr;      // closes the window

  // 1 once "PARAR" was pressed during a revision.
  quint8 PararRevisao = 0;

  void CalculaTotal();
  void CarregaCombo8();
  void PreencheCombos();

  void CVisualizar_Click();
  void Option1_Click();
  void Option2_Click();
  void CLimpar_Click();
  void CDel_Click();
  void CSair_Click();
  void CImprimir_Click();
  void CCorrigir_Click();
  void CParar_Click();

  // The two ends of the period as the date boxes give them.
  QDate DataInicial() const;
  QDate DataFinal() const;

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

 private:
  void Lista(const Consulta& consulta);
  void MostraAguarde(bool revisao);
  void EscondeAguarde();
  Consulta consulta_;  // what the grid lists
  bool revisando_ = false;
};

}  // namespace sales
