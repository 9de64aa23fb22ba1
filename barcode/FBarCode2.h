#pragma once
#include "platform/forms/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class DataControl;
}

namespace barcode {

class PictureBox;

// The configurable label sheet: one page of identical Code 39 labels of one
// code, on a grid whose numbers are kept in the layout row of CodBarras
// (BD25) and edited here. The code is typed or taken from a product.
class FBarCode2 : public forms::Form {
  Q_OBJECT
 public:
  QLabel* Label7 = nullptr;       // caption of the product list
  QComboBox* Combo1 = nullptr;    // product names; picking one takes its barcode
  QLabel* Label2 = nullptr;       // caption of the code box
  QLineEdit* Text1 = nullptr;     // the code to print; each change redraws the preview
  QCheckBox* Check1 = nullptr;    // print each label as the preview picture
  PictureBox* Picture1 = nullptr;  // preview of the code, the printed picture
  QGroupBox* Frame1 = nullptr;    // holds the layout boxes
  QLabel* Label1 = nullptr;       // caption of Text2
  QLineEdit* Text2 = nullptr;     // label rows on the page (NumLinha)
  QLabel* Label3 = nullptr;       // caption of Text3
  QLineEdit* Text3 = nullptr;     // top of a row to the next, twips (EspLinha)
  QLabel* Label4 = nullptr;       // caption of Text4
  QLineEdit* Text4 = nullptr;     // labels in each row (NumCol)
  QLabel* Label5 = nullptr;       // caption of Text5
  QLineEdit* Text5 = nullptr;     // left of a label to the next, twips (EspCol)
  QLabel* Label6 = nullptr;       // caption of Text6
  QLineEdit* Text6 = nullptr;     // first row from the top, twips (PriLinha)
  QLabel* Label8 = nullptr;       // hidden caption of Combo2
  QComboBox* Combo2 = nullptr;    // hidden: font size kept with the layout (TamFonte)
  QPushButton* CSalvar = nullptr;  // stores the layout boxes
  QPushButton* CGerar = nullptr;  // prints the page
  QPushButton* CSair = nullptr;   // closes the window
  QPushButton* CImprimir = nullptr;  // hidden and disabled, no action
  forms::DataControl* Data1 = nullptr;  // the layout row, bound to Text2 to Text6 and Combo2

  void Combo1_Click();
  void Text1_Change();
  void CSalvar_Click();
  void CGerar_Click();
  void CSair_Click();

 protected:
  void CreateControls() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};

// The grid of a configurable sheet, in twips of the printer page.
struct LayoutEtiquetas {
  int NumLinha = 0, NumCol = 0, EspLinha = 0, EspCol = 0, PriLinha = 0;
  // Where label c (1-based) of row r stands.
  int X(int c) const { return 50 + (c - 1) * EspCol; }
  int Y(int r) const { return PriLinha + (r - 1) * EspLinha; }
};

// What is wrong with a grid of labels of `etiqueta` size on a page of
// `pagina` size (twips), or empty when every label lies on the page clear of
// the others.
QString ConfereLayout(const LayoutEtiquetas& layout, const QSizeF& etiqueta, const QSizeF& pagina);

}  // namespace barcode
