#pragma once
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/Form.h"

namespace app {

// The currency symbol the system shows with money, stored in table Moeda of
// the data folder (every station shares it). The other windows take the new
// symbol at the main window's next activation.
class FMoeda : public forms::Form {
  Q_OBJECT
 public:
  FMoeda();
  void CAplicar_Click();
  void CSair_Click();

  QLabel* Label1 = nullptr;  // "Selecione a Moeda:"
  QComboBox* Combo1 = nullptr;  // the currency symbol, chosen or typed
  QPushButton* CAplicar = nullptr;  // "&Aplicar": stores the symbol
  QPushButton* CSair = nullptr;  // "&Sair": closes the window

 protected:
  void CreateControls() override;
  void Form_Load() override;
};

}  // namespace app
