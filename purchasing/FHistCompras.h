#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace purchasing {

// The purchase log, one line per booked purchase, in the order chosen; the
// supplier and remarks of the selected line show below. Lines can be
// deleted one at a time; nothing else is changed here.
class FHistCompras : public forms::Form {
  Q_OBJECT
 public:
  FHistCompras();

  forms::DataControl* Data1 = nullptr;  // the HistCompra rows (MDBF.mdb) in the order chosen
  forms::DBGrid* DBGrid1 = nullptr;     // the log lines, read only
  QLabel* Label1 = nullptr;             // "Fornecedor:"
  QLineEdit* Text1 = nullptr;           // supplier of the selected line, shown only
  QLabel* Label2 = nullptr;             // "Obs.:"
  QPlainTextEdit* Text2 = nullptr;      // remarks of the selected line, shown only
  QGroupBox* Frame1 = nullptr;          // " Organizar Busca "
  QRadioButton* Op1[3] = {};            // order: by date, by supplier, by product
  QPushButton* CDel = nullptr;          // deletes the selected line
  QPushButton* CRel1 = nullptr;         // starts the purchase-history report
  QPushButton* CSair = nullptr;         // closes the window

  void Op1_Click(int Index);
  void DBGrid1_RowColChange();
  void CDel_Click();
  void CRel1_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Activate() override;

 private:
  void Ordena(const QString& sql);
};

}  // namespace purchasing
