#pragma once
#include <array>

#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace barcode {

class PictureBox;

// The ready-made label sheet: up to 20 Code 39 labels of one typed code,
// drawn on screen in 10 rows of 2 and printed from the boxes' images at
// fixed places on one page. It reads no database.
class FBarCode : public forms::Form {
  Q_OBJECT
 public:
  QLabel* Label2 = nullptr;        // caption of the code box
  QLineEdit* Text1 = nullptr;      // the code to print
  QLabel* Label1 = nullptr;        // caption of the count list
  QComboBox* Combo1 = nullptr;     // how many labels, 1 to 20; choosing one generates
  QPushButton* CGerar = nullptr;   // draws the labels
  QPushButton* CImprimir = nullptr;  // prints the page of labels last drawn
  QPushButton* CSair = nullptr;    // back to the main window
  QLineEdit* Text2 = nullptr;      // hidden: the count last chosen, as text
  // The label boxes 1 to 20 (element 0 unused): odd ones in the left column.
  std::array<PictureBox*, 21> Picture1{};

  // Labels drawn by the last generation, and printed by the page.
  quint8 NumEtiquetas = 0;

  void Combo1_Click();
  void CGerar_Click();
  void CImprimir_Click();
  void CSair_Click();

  int MaximoDeCaracteres(int quantas) const;

  // Where label box i (1 to 20) stands on the window, in twips.
  static int EsquerdaEtiqueta(int i) { return i % 2 == 1 ? 240 : 6120; }
  static int TopoEtiqueta(int i) { return 480 + 840 * ((i - 1) / 2); }

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Activate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void mostraControles(bool sim);
};

}  // namespace barcode
