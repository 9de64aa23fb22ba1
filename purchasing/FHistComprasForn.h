#pragma once
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/dao/Database.h"
#include "platform/forms/Form.h"

namespace purchasing {

// The purchases of a period, of one supplier or of all ("TODOS"), copied
// into the station's own report table and printed.
class FHistComprasForn : public forms::Form {
  Q_OBJECT
 public:
  FHistComprasForn();

  QLabel* Label1 = nullptr;          // "Selecione o Fornecedor:"
  QComboBox* Combo1 = nullptr;       // supplier chosen or typed; "TODOS" last
  QGroupBox* Frame1 = nullptr;       // " SELECIONE A DATA INICIAL "
  QCalendarWidget* Cal1 = nullptr;   // first day of the period
  QGroupBox* Frame2 = nullptr;       // " SELECIONE A DATA FINAL"
  QCalendarWidget* Cal2 = nullptr;   // last day of the period
  QPushButton* CVisualizar = nullptr;  // fills the report table and starts the report
  QPushButton* CSair = nullptr;        // closes the window

  void CVisualizar_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;
};

// Empties RelHistCompra of `relatorios` and copies into it the purchases of
// `mdbf`'s log dated from `inicio` to `fim` (both included), of supplier
// `forn` or of all when it is "TODOS", in the order of product, date and
// time; each row carries `forn` and the period. All or nothing; throws
// dao::Error. Returns the rows copied.
int PreencheRelHistCompra(dao::Database& mdbf, dao::Database& relatorios, const QString& forn, QDate inicio,
                          QDate fim);

}  // namespace purchasing
