#pragma once
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/Form.h"

namespace app {

// The language chooser: with a language stored for this computer it hands
// over to the main window at once; otherwise it waits for the user's choice
// and stores it. It changes no caption itself.
class FIdioma : public forms::Form {
  Q_OBJECT
 public:
  void Op_Click(int Index);
  void CEntrar_Click();
  void CSair_Click();

  QRadioButton* Op[2] = {nullptr, nullptr};  // (0) "Português", (1) "English"
  QPushButton* CEntrar = nullptr;            // "&OK": stores the choice, opens the main window
  QPushButton* CSair = nullptr;              // "&Sair / End": ends the program

 protected:
  void CreateControls() override;
  void Form_Load() override;

 private:
  void AbrePrincipal();
};

}  // namespace app
