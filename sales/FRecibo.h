#pragma once
#include "platform/forms/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace sales {

// The receipt of the sale just concluded, as the counter wrote it into the
// boxes: printed as the window's image in copies, or as a text ticket.
// It reads no database; what the user types into its boxes is printed too.
class FRecibo : public forms::Form {
  Q_OBJECT
 public:
  FRecibo();
  QLabel* Label1 = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QLabel *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
  QPlainTextEdit *TProduto = nullptr, *TQtde = nullptr, *TValor = nullptr, *TTotal = nullptr;
  QLabel *Label8 = nullptr, *Label7 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLabel *Label9 = nullptr, *Label10 = nullptr;
  QPlainTextEdit *Text3 = nullptr, *Text2 = nullptr;
  QPushButton *CImprimir = nullptr, *CImprimeVendas = nullptr, *CSair = nullptr;
  QGroupBox* Frame1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton *CImprimir2 = nullptr, *CCancImprimir2 = nullptr;
  QListWidget* LProduto = nullptr;

  void CImprimir_Click();
  void CImprimir2_Click();
  void CCancImprimir2_Click();
  void CImprimeVendas_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(int& Cancel) override;
};

// Appends a line to a multi-line box of the receipt.
void AcrescentaLinha(QPlainTextEdit* box, const QString& linha);

}  // namespace sales
