/*
 * Builds and shows the store-credit voucher as a printable form. CreateControls stacks its parts
 * from top to bottom in a white frame: a title band, the amount with the print and exit buttons,
 * the amount in words, the date and signature line, and the barcode area. Form_Activate works from
 * what LBarCode and Label2 hold at that moment: it draws the code into Picture1 and writes the
 * amount in words into Text3. CImprimir prints the window without the buttons.
 */
#include "FValeCli.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "sales/Janelas.h"
#include "store/Extenso.h"
#include "store/Funcoes.h"

namespace sales {

namespace {


// Default style for captions and lines, so the plain text of the form shares one body font.
const QString kCorpo = QStringLiteral("font-family: Arial; font-size: 11pt;");

// Creates a named label under pai with its text and a style sheet; captions that need a larger or
// bold face pass their own.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const QString& estilo = kCorpo) {
  auto* l = cria<QLabel>(pai, nome);
  l->setText(texto);
  l->setStyleSheet(estilo);
  return l;
}

// A borderless box written on a line, as on a printed form.
QLineEdit* linha(QWidget* pai, const char* nome, const QString& texto, Qt::Alignment alinhamento) {
  auto* t = cria<QLineEdit>(pai, nome);
  t->setText(texto);
  t->setAlignment(alinhamento);
  t->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid black; background: white;"
                                  " font-family: Arial; font-size: 11pt; }"));
  return t;
}

}  // namespace

// Sizes are form units divided by 15, at 15 units per pixel at 96 dpi. For example, 2175 / 15
// gives a 145-pixel minimum width for the amount.
void FValeCli::CreateControls() {
  setObjectName(QStringLiteral("FValeCli"));
  SetCaption(QStringLiteral("Vale Compras"));
  // A sheet of paper: no border, no title bar, no place in the task bar.
  SetWindowStyle({.border = forms::vbBSNone, .showInTaskbar = false, .centred = true});
  Fundo(this, Qt::white);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(16, 16, 16, 16);
  Frame1 = cria<QFrame>(this, "Frame1");
  Fundo(Frame1, Qt::white);
  raiz->addWidget(Frame1);
  auto* corpo = new QVBoxLayout(Frame1);
  corpo->setContentsMargins(8, 16, 8, 8);
  corpo->setSpacing(10);

  Label5 = rotulo(Frame1, "Label5", QStringLiteral("VALE COMPRAS"),
                  QStringLiteral("background: #c0c0c0; color: #000080; font-family: 'Times New Roman';"
                                 " font-size: 15.75pt; font-weight: bold;"));
  Label5->setAlignment(Qt::AlignCenter);
  corpo->addWidget(Label5);

  auto* valor = new QHBoxLayout;
  const QString grande = QStringLiteral("font-family: Arial; font-size: 26.25pt;");
  Label7 = rotulo(Frame1, "Label7", QStringLiteral("Valor R$"), grande);
  Label2 = rotulo(Frame1, "Label2", QStringLiteral("0,00"), grande);
  // A minimum width keeps the buttons from shifting as the amount text grows.
  Label2->setMinimumWidth(2175 / 15);
  // Never shown. It only carries the code text that Form_Activate turns into the barcode.
  LBarCode = rotulo(Frame1, "LBarCode", QStringLiteral("LBarcode"));
  LBarCode->hide();
  CImprimir = Botao(Frame1, "CImprimir", QStringLiteral("Imprimir&"));
  CSair = Botao(Frame1, "CSair", QStringLiteral("&Sair"));
  // 1815 / 15 by 495 / 15 gives buttons of at least 121 by 33 pixels.
  for (QPushButton* b : {CImprimir, CSair}) b->setMinimumSize(1815 / 15, 495 / 15);
  valor->addWidget(Label7);
  valor->addWidget(Label2);
  valor->addStretch(1);
  valor->addWidget(CImprimir);
  valor->addWidget(CSair);
  corpo->addLayout(valor);
  Line1 = cria<QFrame>(Frame1, "Line1");
  Line1->setFrameShape(QFrame::HLine);
  Line1->setLineWidth(2);
  corpo->addWidget(Line1);

  Label3 = rotulo(Frame1, "Label3", QStringLiteral("Valor por Extenso"),
                  QStringLiteral("font-family: Arial; font-size: 11pt; font-weight: bold;"));
  corpo->addWidget(Label3);
  Text3 = linha(Frame1, "Text3", QString(), Qt::AlignLeft | Qt::AlignVCenter);
  corpo->addWidget(Text3);
  corpo->addSpacing(12);

  auto* data = new QHBoxLayout;
  Text5 = linha(Frame1, "Text5", QStringLiteral("30"), Qt::AlignCenter);
  Label12 = rotulo(Frame1, "Label12", QStringLiteral("de"));
  Text6 = linha(Frame1, "Text6", QStringLiteral("Outubro"), Qt::AlignCenter);
  Label13 = rotulo(Frame1, "Label13", QStringLiteral("de"));
  Text7 = linha(Frame1, "Text7", QStringLiteral("2003"), Qt::AlignCenter);
  Text5->setFixedWidth(40);
  Text6->setFixedWidth(130);
  Text7->setFixedWidth(60);
  data->addSpacing(24);
  // The element type is named because the list mixes QLineEdit and QLabel pointers, and a braced
  // list of those types cannot deduce one.
  for (QWidget* w : std::initializer_list<QWidget*>{Text5, Label12, Text6, Label13, Text7}) data->addWidget(w);
  data->addStretch(1);
  auto* assinatura = new QVBoxLayout;
  Line9 = cria<QFrame>(Frame1, "Line9");
  Line9->setFrameShape(QFrame::HLine);
  // 3960 / 15 gives a signature line of 264 pixels.
  Line9->setFixedWidth(3960 / 15);
  Label14 = rotulo(Frame1, "Label14", QStringLiteral("Assinatura"));
  assinatura->addWidget(Line9);
  assinatura->addWidget(Label14, 0, Qt::AlignHCenter);
  data->addLayout(assinatura);
  corpo->addLayout(data);

  Label1 = rotulo(Frame1, "Label1", QStringLiteral("Cód. Barras"));
  corpo->addWidget(Label1);
  // The box sits in a place of its own: drawing a code sets its width.
  auto* lugar = new QWidget(Frame1);
  // 5835 / 15 by 855 / 15 gives a 389 by 57 pixel holder, and Picture1 starts out filling it.
  lugar->setFixedSize(5835 / 15, 855 / 15);
  Picture1 = new barcode::PictureBox(lugar);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->SetForeColor(Qt::red);
  Picture1->setGeometry(0, 0, 5835 / 15, 855 / 15);
  corpo->addWidget(lugar, 0, Qt::AlignLeft);

  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  // Gives an initial size of 721 by 359 pixels.
  resize(10815 / 15, 5385 / 15);
}

void FValeCli::Form_Activate() {
  // Drawn again at every activation: a voucher issued while this one was
  // open replaces code and amount.
  barcode::DesenhaCodBarras(LBarCode->text(), Picture1);
  // If the amount text cannot be read as money, value_or falls back to a default Money, and that
  // is what gets written in words.
  const std::optional<dao::Money> valor = store::LeValor(Label2->text());
  Text3->setText(store::ValorExtenso(valor.value_or(dao::Money())));
}

// The print call receives the buttons to leave out and Picture1 paired with its drawn image.
void FValeCli::CImprimir_Click() {
  // The barcode goes to paper as drawn, finer than the screen shows it.
  ImprimeJanela(this, {CImprimir, CSair}, {{Picture1, Picture1->Image()}});
}

void FValeCli::CSair_Click() { Unload(); }

}  // namespace sales
