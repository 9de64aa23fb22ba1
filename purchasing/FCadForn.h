#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"

namespace purchasing {

// The supplier register: suppliers are listed by code and name in the
// grid, named there, and their other data kept in the panel below. The
// rest of the program knows a supplier by its name alone.
class FCadForn : public forms::Form {
  Q_OBJECT
 public:
  // Grid columns, in order.
  enum Coluna { ColCodigo, ColNome };

  forms::DataControl* Data1 = nullptr;  // the suppliers of CadFornecedor, in name order
  forms::DBGrid* DBGrid1 = nullptr;     // code and name of every supplier; names typed here

  QGroupBox* Frame2 = nullptr;       // the buttons, no caption
  QPushButton* CAdicionar = nullptr;  // adds an unnamed supplier, named in the grid
  QPushButton* CSalvar = nullptr;     // ends the naming: stores the name, unlocks the panel
  QPushButton* CDeletar = nullptr;    // deletes the current supplier
  QPushButton* CSair = nullptr;       // closes the window
  QPushButton* CVoltarCot = nullptr;  // "Retornar": back to the quotation's supplier picker

  QGroupBox* Frame1 = nullptr;  // the current supplier's data, no caption
  QLineEdit* Text15 = nullptr;  // registration date, read only
  QLineEdit* Text54 = nullptr;  // state registration
  QLineEdit* Text11 = nullptr;  // company name
  QLineEdit* Text53 = nullptr;  // CNPJ
  QLineEdit* Text9 = nullptr;   // street address
  QLineEdit* Text31 = nullptr;  // street number
  QLineEdit* Text7 = nullptr;   // building complex / block
  QLineEdit* Text22 = nullptr;  // flat
  QLineEdit* Text10 = nullptr;  // district
  QLineEdit* Text20 = nullptr;  // reference point
  QLineEdit* Text12 = nullptr;  // main telephone
  QLineEdit* Text14 = nullptr;  // another telephone
  QLineEdit* Text13 = nullptr;  // mobile
  QLineEdit* Text16 = nullptr;  // fax
  QLineEdit* Text3 = nullptr;   // e-mail
  QLineEdit* Text55 = nullptr;  // web site
  QPlainTextEdit* Text2 = nullptr;   // products supplied, up to 255 characters
  QPlainTextEdit* Text4 = nullptr;   // information on the supplier, up to 255 characters
  QPlainTextEdit* Text24 = nullptr;  // remarks, up to 255 characters

  void CAdicionar_Click();
  void CSalvar_Click();
  void CDeletar_Click();
  void CSair_Click();
  void CVoltarCot_Click();
  void DBGrid1_KeyPress(int& KeyAscii);

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  // Reads the list again in name order; the first row becomes current.
  void LeLista();
  void Falha(const dao::Error& e);
};

}  // namespace purchasing
