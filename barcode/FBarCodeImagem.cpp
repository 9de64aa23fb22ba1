// The label window's hidden image options: the Code 128 panel and drawing,
// the copy to the clipboard and the Save As of a label's image.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "FBarCode.h"
#include "barcode/GIF.h"
#include "barcode/Janela.h"
#include "barcode/PictureBox.h"
#include "barcode/Code128.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Shell.h"
#include "store/Pastas.h"

namespace barcode {

namespace {

// Save As filter in caption and pattern pairs. Its 1-based position picks the format in FileSave:
// 1 bitmap, 2 GIF, 3 GIF with a transparent colour.
const QString TiposDeArquivo =
    QStringLiteral("Bitmaps (*.bmp)|*.bmp|Gif (*.gif)|*.gif|Transparent Gif (*.gif)|*.gif");

// Makes a named check box inside pai. For bold, the box's font is copied, made bold and set back
// on the box alone.
QCheckBox* Caixa(QWidget* pai, const char* nome, const QString& texto, bool marcada, bool negrito = false) {
  auto* c = Cria<QCheckBox>(pai, nome);
  c->setText(texto);
  c->setChecked(marcada);
  if (negrito) {
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
  }
  return c;
}

// Makes a named group box and hides it at once, so every panel built with it, and all it holds,
// stays out of sight until code shows it.
QGroupBox* Quadro(QWidget* pai, const char* nome, const QString& titulo) {
  auto* q = Cria<QGroupBox>(pai, nome);
  q->setTitle(titulo);
  q->hide();
  return q;
}

}  // namespace

// Builds the hidden option panels and the two copy/save menus, then wires their signals. Positions
// are in twips, so Frame1 at 240, 8880 lands at pixel 16, 592.
void FBarCode::criaOpcoesDeImagem() {
  Frame1 = Quadro(this, "Frame1", QStringLiteral("Type of Bar"));
  Posiciona(Frame1, 240, 8880, 1455, 735);
  chkBar128 = Caixa(Frame1, "chkBar128", QStringLiteral("Bar 128"), true, true);
  Posiciona(chkBar128, 120, 240, 1215, 195);
  chkBar39 = Caixa(Frame1, "chkBar39", QStringLiteral("Bar 39"), false, true);
  Posiciona(chkBar39, 120, 480, 1215, 195);
  Frame3 = Quadro(this, "Frame3", QStringLiteral("Type of Bar"));
  Posiciona(Frame3, 1800, 8880, 1455, 735);
  Check2 = Caixa(Frame3, "Check2", QStringLiteral("Bar 128"), true, true);
  Posiciona(Check2, 120, 240, 1215, 195);
  Check1 = Caixa(Frame3, "Check1", QStringLiteral("Bar 39"), false, true);
  Posiciona(Check1, 120, 480, 1215, 195);

  Frame2 = Quadro(this, "Frame2", QStringLiteral("BarCode 128 Properties"));
  Posiciona(Frame2, 3360, 8880, 5415, 1455);
  chkTextAlignment = Caixa(Frame2, "chkTextAlignment", QStringLiteral("Bottom Align Caption"), true);
  Posiciona(chkTextAlignment, 120, 480, 2415, 255);
  ChkExecute = Caixa(Frame2, "ChkExecute", QStringLiteral("Display after Save"), true);
  Posiciona(ChkExecute, 120, 840, 2415, 255);
  checkBarCaption = Caixa(Frame2, "checkBarCaption", QStringLiteral("Bar With Caption"), true);
  Posiciona(checkBarCaption, 120, 240, 2415, 255);
  // One font object is set on both captions of the Code 128 panel, so both use Tahoma at 8.25
  // points.
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSizeF(8.25);
  Label4 = Rotulo(Frame2, "Label4", QStringLiteral("Text Style"));
  Label4->setFont(tahoma);
  Posiciona(Label4, 2640, 240, 1095, 255);
  cboTextStyle = Cria<QComboBox>(Frame2, "cboTextStyle");
  cboTextStyle->addItems({QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("BoldItalic"),
                          QStringLiteral("UnderLine")});
  Posiciona(cboTextStyle, 3840, 240, 1455, 315);
  Label5 = Rotulo(Frame2, "Label5", QStringLiteral("Bar Size"));
  Label5->setFont(tahoma);
  Posiciona(Label5, 2640, 720, 1095, 255);
  cboBarSize = Cria<QComboBox>(Frame2, "cboBarSize");
  cboBarSize->addItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
  Posiciona(cboBarSize, 3840, 720, 1455, 315);

  // Two menus with copy and save entries. The first acts through the click handlers and the second
  // through the lambdas below, both on Picture1[1].
  mnucp = new QMenu(QStringLiteral("Copy Image"), this);
  mnucp->setObjectName(QStringLiteral("mnucp"));
  mnuCopyImage1 = mnucp->addAction(QStringLiteral("Copy  Bar of Code 128 to Clip Board"));
  mnuCopyImage1->setObjectName(QStringLiteral("mnuCopyImage1"));
  mnuSaveImage1 = mnucp->addAction(QStringLiteral("Save As"));
  mnuSaveImage1->setObjectName(QStringLiteral("mnuSaveImage1"));
  mnucp1 = new QMenu(QStringLiteral("Copy Image2"), this);
  mnucp1->setObjectName(QStringLiteral("mnucp1"));
  mnuCopyImage2 = mnucp1->addAction(QStringLiteral("Copy This Bar of Code 39 to Clip Board"));
  mnuCopyImage2->setObjectName(QStringLiteral("mnuCopyImage2"));
  mnuSaveImage2 = mnucp1->addAction(QStringLiteral("Save As"));
  mnuSaveImage2->setObjectName(QStringLiteral("mnuSaveImage2"));

  // Files are opened through this function member, so salvaEAbre checks that it is set before
  // calling it.
  AbreArquivo = [](const QString& caminho) { shell::OpenDocument(caminho); };

  // Changing a box's value from code runs its handler too.
  connect(checkBarCaption, &QCheckBox::toggled, this, [this] { checkBarCaption_Click(); });
  connect(chkTextAlignment, &QCheckBox::toggled, this, [this] { chkTextAlignment_Click(); });
  connect(mnuCopyImage1, &QAction::triggered, this, [this] { mnuCopyImage1_Click(); });
  connect(mnuSaveImage1, &QAction::triggered, this, [this] { mnuSaveImage1_Click(); });
  // Both menus act on the first label box, the one the Code 128 symbol is drawn in.
  connect(mnuCopyImage2, &QAction::triggered, this, [this] { pCopyToClipBoard(Picture1[1]); });
  connect(mnuSaveImage2, &QAction::triggered, this, [this] { salvaEAbre(Picture1[1]); });
}

// Relabels the caption box. Turning the caption off also unchecks the alignment box, whose toggled
// signal relabels it "Top Align Caption" before it is hidden.
void FBarCode::checkBarCaption_Click() {
  if (checkBarCaption->isChecked()) {
    checkBarCaption->setText(QStringLiteral("Show Text Caption"));
    chkTextAlignment->show();
  } else {
    checkBarCaption->setText(QStringLiteral("No Caption"));
    chkTextAlignment->setChecked(false);
    chkTextAlignment->hide();
  }
}

void FBarCode::chkTextAlignment_Click() {
  chkTextAlignment->setText(chkTextAlignment->isChecked() ? QStringLiteral("Bottom Align Caption")
                                                          : QStringLiteral("Top Align Caption"));
}

// Clears and shows the twelve label boxes (indices 1 to 12) and fills the shared Code 128
// parameters from the panel. It then draws the symbol into box 1 only.
void FBarCode::pGenerateBar128() {
  for (int i = 1; i <= 12; ++i) {
    Picture1[i]->show();
    Picture1[i]->Clear();
  }
  BarCodeParams& p = ParamBarras128;
  p.Text = Text1->text();
  p.Reserved1.clear();
  p.Reserved2.clear();
  p.Caption = checkBarCaption->isChecked() ? Text1->text() : QString();
  p.FontName = QStringLiteral("Courier New");
  p.Symbology = 16;
  p.CaptionAlignment = 1;
  // A checked alignment box means bottom, passed as 1; unchecked (top) is passed as 2.
  p.CaptionPosition = chkTextAlignment->isChecked() ? 1 : 2;
  p.FontSize = 10;
  // Combo positions map to 1-based values: Bold 1, Italic 2, BoldItalic 3, UnderLine 4. Likewise,
  // Small, Medium and Large give bar widths 1, 2 and 3.
  p.FontStyle = 1 + cboTextStyle->currentIndex();
  p.BarHeight = 40;
  p.Left = 20;
  p.Top = 1;
  p.BarWidth = 1 + cboBarSize->currentIndex();
  p.CaptionGap = 4;
  p.Reserved3 = 1;
  p.Reserved4 = 1;
  p.OutWidth = 0;
  p.OutHeight = 0;
  p.Rotation = 0;
  p.BarColor = Rgb(0, 0, 0);
  p.BackColor = Rgb(255, 255, 255);
  p.CaptionColor = Rgb(0, 0, 255);
  p.CheckSymbol = 1;

  // The first label box takes the symbol, made as large as the drawing
  // (measured on a scratch surface first) and above its neighbours.
  PictureBox* box = Picture1[1];
  // The measuring draw uses a copy of the parameters on a 1×1 scratch image, so sizes read back
  // from the copy leave p untouched for the real draw.
  BarCodeParams medida = p;
  QImage rascunho(1, 1, QImage::Format_RGB32);
  qint32 resultado;
  {
    ImageDC dc(rascunho, 96);
    resultado = DrawBarCode128(medida, dc);
  }
  // An empty code, or a failed measurement, leaves every box blank. A failure code from either
  // draw is shown as a message.
  if (resultado == 0 && !p.Text.isEmpty()) {
    // The box only grows, and the left offset is kept as a margin on both sides: with Left 20 and
    // a drawing 200 wide, the width is at least 240.
    box->resize(qMax(box->width(), p.Left + medida.OutWidth + p.Left), qMax(box->height(), p.Top + medida.OutHeight));
    box->raise();
    box->Clear();
    resultado = DrawBarCode128(p, *box->DC());
    box->update();
  }
  if (resultado != 0) forms::MsgBox(BarCodeErrorText(resultado), forms::vbOKOnly);
}

// Puts the box's screen-resolution picture, not its finer drawing surface, on the system
// clipboard.
void FBarCode::pCopyToClipBoard(PictureBox* box) {
  QClipboard* area = QApplication::clipboard();
  area->clear();
  area->setImage(box->ScreenImage());
}

// Asks for a file name, remembers its folder for the next call, and writes the box's screen
// picture as a bitmap or GIF. Returns true only when the file was written, and restores the wait
// cursor on every path.
bool FBarCode::FileSave(PictureBox* Picbox) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  forms::SaveFileRequest pedido;
  pedido.filterIndex = 1;
  // Without a remembered folder, the dialog opens in ExportedImages under the data folder.
  pedido.folder = !UltimaPastaSalva.isEmpty() ? UltimaPastaSalva
                                              : store::CaminhoArquivo(store::PastaDados, QStringLiteral("ExportedImages"));
  // The box's control name, without its place in the row of boxes.
  pedido.fileName = Picbox->objectName().section(QLatin1Char('_'), 0, 0);
  pedido.filter = TiposDeArquivo;
  pedido.confirmOverwrite = true;
  CDialogFileName = pedido.fileName;
  const forms::SaveFileChoice escolha = forms::SaveFileName(pedido);
  if (escolha.cancelled) {
    QApplication::restoreOverrideCursor();
    return false;
  }
  CDialogFileName = escolha.path;
  // The last separator of either kind ends the folder. A path with none gives -1 and so an empty
  // folder, and the next save falls back to the default.
  const qsizetype barra = qMax(escolha.path.lastIndexOf(QLatin1Char('/')), escolha.path.lastIndexOf(QLatin1Char('\\')));
  UltimaPastaSalva = escolha.path.left(barra + 1);
  QCoreApplication::processEvents();

  const QImage imagem = Picbox->ScreenImage();
  bool gravou = false;
  SaveError erro;
  if (escolha.filterIndex == 1) {
    // A bitmap goes through SaveWhole directly; a GIF is written by the GIF class, which uses
    // SaveWhole itself.
    gravou = SaveWhole(escolha.path, [&](QIODevice& f) { return imagem.save(&f, "BMP"); }, erro);
  } else {
    // "Transparent Gif" makes the colour of the top-left pixel transparent.
    GIF gif;
    const QRgb canto = imagem.pixel(0, 0);
    // The corner colour is passed for both GIF choices but used only when the filter index is 3.
    gravou = gif.SaveGIF(imagem, escolha.path, escolha.filterIndex == 3, Rgb(qRed(canto), qGreen(canto), qBlue(canto)));
    erro = {gif.ErrorNumber(), gif.ErrorDescription()};
  }
  if (!gravou)
    forms::MsgBox(QStringLiteral("Error saving file: %1 - %2").arg(erro.number).arg(erro.description), forms::vbOKOnly);
  QApplication::restoreOverrideCursor();
  return gravou;
}

void FBarCode::salvaEAbre(PictureBox* box) {
  // Only a file just written is opened: never after a cancel or a failure.
  if (FileSave(box) && ChkExecute->isChecked() && AbreArquivo) AbreArquivo(CDialogFileName);
}

void FBarCode::mnuCopyImage1_Click() { pCopyToClipBoard(Picture1[1]); }

void FBarCode::mnuSaveImage1_Click() { salvaEAbre(Picture1[1]); }

}  // namespace barcode
