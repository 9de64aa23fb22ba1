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

  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* CAplicar = nullptr;
  QPushButton* CSair = nullptr;

 protected:
  void CreateControls() override;
  void Form_Load() override;
};

}  // namespace app
