#pragma once
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

#include "finance/Contas.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace finance {

// What the payable and the receivable bills windows share: a grid of the
// open bills typed in by the user, the list buttons that sort or filter it,
// the overdue marks written at each opening and the settling of the
// selected bill into the journal.
class FContas : public forms::Form {
  Q_OBJECT
 public:
  forms::DBGrid* DBGrid1 = nullptr;   // the bills; rows are typed, changed and deleted here
  QGroupBox* Frame1 = nullptr;        // "Organizar Registros ": list and action buttons
  QPushButton* COData = nullptr;      // "Por Data": sort by due date
  QPushButton* COValor = nullptr;     // "Por Valor": sort by amount
  QPushButton* COPac = nullptr;       // sort by account / customer text
  QPushButton* COAtrasadas = nullptr; // "Ver Somente as Atrasadas >>": overdue bills only
  QFrame* Line1 = nullptr;            // separates the list buttons from the actions
  QPushButton* CImprimir = nullptr;   // prints the list
  QPushButton* CSair = nullptr;       // "&Sair": closes the window

  void COData_Click();
  void COValor_Click();
  void COPac_Click();
  void COAtrasadas_Click();
  void CSair_Click();

 protected:
  FContas(const TabelaContas& contas, QString selecione, QString liquidada, int routine);
  // Builds the grid and the buttons common to both windows around `dados`.
  void CriaComuns(forms::DataControl* dados, const QList<forms::GridColumn>& colunas);
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  // Sets the record source and shows it; a failure is told, not thrown.
  void Mostra(const QString& fonte);
  // Stores the row being typed in the grid, which stays selected; false
  // (and told) when the database refuses it.
  bool GuardaLinhaDigitada();
  // Settles the selected bill (pay or receive) and tells the outcome.
  void Liquida();

  forms::DataControl* dados_ = nullptr;
  const TabelaContas& contas_;

 private:
  QString selecione_;  // message when no bill is selected
  QString liquidada_;  // message after a bill was settled
  QString rotina_;     // routine code of the error hook
};

}  // namespace finance
