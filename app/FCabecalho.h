#pragma once
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/forms/Form.h"

namespace app {

// The header and footer of printed statements (table Cabecalho of the data
// folder, last row). What is typed is stored when the window closes, by
// "OK" or by its close box.
class FCabecalho : public forms::Form {
  Q_OBJECT
 public:
  FCabecalho();
  void COk_Click();

  QLabel* Label1 = nullptr;  // "Texto do Cabeçalho de Impressão"
  QPlainTextEdit* Text1 = nullptr;  // header
  QLabel* Label2 = nullptr;  // "Texto do Rodapé de Impressão"
  QPlainTextEdit* Text2 = nullptr;  // footer
  QPushButton* COk = nullptr;  // "OK": stores both texts and closes

 protected:
  void CreateControls() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

 private:
  // Stores the two boxes in the last row; false (after telling the user)
  // when they cannot be stored.
  bool grava();
  bool lido_ = false;
};

}  // namespace app
