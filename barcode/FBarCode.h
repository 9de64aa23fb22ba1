#pragma once
#include <array>
#include <functional>

#include "platform/forms/Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;

namespace barcode {

class PictureBox;

// The ready-made label sheet: up to 20 Code 39 labels of one typed code,
// drawn on screen in 10 rows of 2 and printed from the boxes' images at
// fixed places on one page. It reads no database. Behind hidden panels and
// menus it also draws a Code 128 symbol of the code, copies a label's image
// to the clipboard and saves it as a BMP or GIF file.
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

  // Hidden image options (no visible control reaches them).
  QGroupBox* Frame1 = nullptr;          // "Type of Bar": chkBar128, chkBar39
  QCheckBox* chkBar128 = nullptr;       // "Bar 128", checked; does nothing
  QCheckBox* chkBar39 = nullptr;        // "Bar 39"; does nothing
  QGroupBox* Frame3 = nullptr;          // "Type of Bar": Check2, Check1
  QCheckBox* Check2 = nullptr;          // "Bar 128", checked; does nothing
  QCheckBox* Check1 = nullptr;          // "Bar 39"; does nothing
  QGroupBox* Frame2 = nullptr;          // "BarCode 128 Properties"
  QCheckBox* chkTextAlignment = nullptr;  // caption below (checked) or above the bars
  QCheckBox* ChkExecute = nullptr;      // open the saved file afterwards
  QCheckBox* checkBarCaption = nullptr;   // Code 128 with its text as caption
  QLabel* Label4 = nullptr;             // "Text Style"
  QComboBox* cboTextStyle = nullptr;    // caption style: Bold, Italic, BoldItalic, UnderLine
  QLabel* Label5 = nullptr;             // "Bar Size"
  QComboBox* cboBarSize = nullptr;      // module: Small 1, Medium 2, Large 3 units
  QMenu* mnucp = nullptr;               // "Copy Image": the Code 128 label's menu
  QAction* mnuCopyImage1 = nullptr;     // copies label box 1 to the clipboard
  QAction* mnuSaveImage1 = nullptr;     // saves label box 1, then opens it when asked
  QMenu* mnucp1 = nullptr;              // "Copy Image2": the Code 39 label's menu
  QAction* mnuCopyImage2 = nullptr;     // copies label box 1 to the clipboard
  QAction* mnuSaveImage2 = nullptr;     // saves label box 1, then opens it when asked

  // The folder of the last save, with its final separator; empty at first.
  QString UltimaPastaSalva;
  // The file name the Save As dialog last held (the proposed one after a cancel).
  QString CDialogFileName;
  // Opens a saved file with the desktop's program for it (tests replace it).
  std::function<void(const QString&)> AbreArquivo;

  void pGenerateBar128();
  void pCopyToClipBoard(PictureBox* box);
  // Asks for a file name and type and writes the box's image there; true
  // when a file was written (false on a cancel, or after telling the user
  // why it could not be).
  bool FileSave(PictureBox* Picbox);
  void checkBarCaption_Click();
  void chkTextAlignment_Click();
  void mnuCopyImage1_Click();
  void mnuSaveImage1_Click();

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
  void paintEvent(QPaintEvent* e) override;

 private:
  void mostraControles(bool sim);
  void criaOpcoesDeImagem();
  void salvaEAbre(PictureBox* box);
};

}  // namespace barcode
