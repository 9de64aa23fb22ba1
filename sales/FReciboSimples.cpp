/*
 * Builds a plain receipt laid out like a printed sheet: a title with the amount, then a white body
 * with the payer, the amount in words, what it is for, a place-and-date line and a signature line.
 * The window that opens it fills the boxes. Each activation rewrites the amount in words from the
 * amount box. Printing first stamps today's date and then prints the window's image.
 */
#include "FReciboSimples.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "sales/Janelas.h"
#include "store/Extenso.h"
#include "store/Funcoes.h"
#include "store/Relogio.h"

namespace sales {

namespace {


// Makes a named label on pai with its text and style sheet in one call; the body's labels all pass
// kCorpo, so they share one bold Arial typeface.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const QString& estilo) {
  auto* l = cria<QLabel>(pai, nome);
  l->setText(texto);
  l->setStyleSheet(estilo);
  return l;
}

// A borderless box written on a line, as on a printed form.
QLineEdit* linha(QWidget* pai, const char* nome, const QString& texto, Qt::Alignment alinhamento, bool sublinhada) {
  auto* t = cria<QLineEdit>(pai, nome);
  t->setText(texto);
  t->setAlignment(alinhamento);
  // An underlined box gets only a bottom border, so its text sits on a ruled line as on paper;
  // Text9 is made without it, since it is free text before the date.
  t->setStyleSheet(sublinhada ? QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid black;"
                                               " background: white; font-family: Arial; font-size: 11pt; }")
                              : QStringLiteral("QLineEdit { border: none; background: white;"
                                               " font-family: Arial; font-size: 11pt; }"));
  return t;
}

// A horizontal rule two pixels thick, placed under the title.
QFrame* traco(QWidget* pai, const char* nome) {
  auto* f = cria<QFrame>(pai, nome);
  f->setFrameShape(QFrame::HLine);
  f->setLineWidth(2);
  return f;
}

const QString kCorpo = QStringLiteral("font-family: Arial; font-size: 11pt; font-weight: bold;");

}  // namespace

void FReciboSimples::CreateControls() {
  setObjectName(QStringLiteral("FReciboSimples"));
  SetCaption(QStringLiteral("Recibo"));
  // No border, no title bar and no place in the task bar: a sheet of paper.
  SetWindowStyle({.border = forms::vbBSNone, .showInTaskbar = false});
  setAutoFillBackground(true);
  // This gray is repeated as Text8's background, so the amount box reads as part of the title
  // rather than as a field.
  setStyleSheet(QStringLiteral("sales--FReciboSimples { background: #c0c0c0; }"));

  // From top to bottom: buttons, the hidden heading band, the title with the amount, a rule, then
  // the white body, which takes all spare height through its stretch of 1.
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(8, 8, 8, 8);

  auto* botoes = new QHBoxLayout;
  CImprimir = cria<QPushButton>(this, "CImprimir");
  CImprimir->setText(QStringLiteral("Imprimir&"));
  CSair = cria<QPushButton>(this, "CSair");
  CSair->setText(QStringLiteral("&Sair"));
  botoes->addWidget(CImprimir);
  botoes->addWidget(CSair);
  botoes->addStretch(1);
  raiz->addLayout(botoes);

  Label5 = rotulo(this, "Label5", QStringLiteral("EMPRESA"),
                  QStringLiteral("background: #ffffc0; color: #000080; font-family: 'Times New Roman';"
                                 " font-size: 15.75pt; font-weight: bold;"));
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setAutoFillBackground(true);
  Label5->hide();
  raiz->addWidget(Label5);

  auto* titulo = new QHBoxLayout;
  Label7 = rotulo(this, "Label7", QStringLiteral("Recibo - "),
                  QStringLiteral("font-family: 'Times New Roman'; font-size: 26.25pt; font-weight: bold;"
                                 " font-style: italic;"));
  Label8 = rotulo(this, "Label8", QStringLiteral("R$"),
                  QStringLiteral("font-family: 'Times New Roman'; font-size: 18pt; font-weight: bold;"));
  // Text8 starts at 0,00; Form_Activate turns whatever it holds into words, so an amount written
  // here before activation reaches Text3.
  Text8 = cria<QLineEdit>(this, "Text8");
  Text8->setText(QStringLiteral("0,00"));
  Text8->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: #c0c0c0; font-size: 18pt;"
                                      " font-weight: bold; }"));
  titulo->addWidget(Label7);
  titulo->addWidget(Label8);
  titulo->addWidget(Text8, 1);
  raiz->addLayout(titulo);
  Line12 = traco(this, "Line12");
  raiz->addWidget(Line12);

  Frame1 = cria<QFrame>(this, "Frame1");
  Frame1->setAutoFillBackground(true);
  Frame1->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: white; }"));
  raiz->addWidget(Frame1, 1);
  auto* corpo = new QGridLayout(Frame1);
  corpo->setContentsMargins(16, 16, 16, 16);
  corpo->setVerticalSpacing(12);

  Label1 = rotulo(Frame1, "Label1", QStringLiteral("Recebemos de"), kCorpo);
  Text1 = linha(Frame1, "Text1", QString(), Qt::AlignLeft | Qt::AlignVCenter, true);
  Label3 = rotulo(Frame1, "Label3", QStringLiteral("A importância de"), kCorpo);
  Text3 = linha(Frame1, "Text3", QString(), Qt::AlignLeft | Qt::AlignVCenter, true);
  Label4 = rotulo(Frame1, "Label4", QStringLiteral("Referente ao"), kCorpo);
  Text4 = linha(Frame1, "Text4", QStringLiteral("Pagamento "), Qt::AlignLeft | Qt::AlignVCenter, true);
  // Captions are right-aligned so each one ends against its box in column 1.
  for (QLabel* l : {Label1, Label3, Label4}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  corpo->addWidget(Label1, 0, 0);
  corpo->addWidget(Text1, 0, 1);
  corpo->addWidget(Label3, 1, 0);
  corpo->addWidget(Text3, 1, 1);
  corpo->addWidget(Label4, 2, 0);
  corpo->addWidget(Text4, 2, 1);
  Label10 = rotulo(Frame1, "Label10", QStringLiteral("Para clareza firmamos o presente recibo."), kCorpo);
  corpo->addWidget(Label10, 3, 0, 1, 2);
  // Rows 4 and 6 hold no widgets and act as spacers: 24 pixels before the date line and 48 before
  // the signature.
  corpo->setRowMinimumHeight(4, 24);

  auto* data = new QHBoxLayout;
  Text9 = linha(Frame1, "Text9", QString(), Qt::AlignRight | Qt::AlignVCenter, false);
  // Day, month and year start with design values; the EscreveData call at the end of this method
  // replaces them with today's date.
  Text5 = linha(Frame1, "Text5", QStringLiteral("30"), Qt::AlignCenter, true);
  Label12 = rotulo(Frame1, "Label12", QStringLiteral("de"), kCorpo);
  Text6 = linha(Frame1, "Text6", QStringLiteral("Outubro"), Qt::AlignCenter, true);
  Label13 = rotulo(Frame1, "Label13", QStringLiteral("de"), kCorpo);
  Text7 = linha(Frame1, "Text7", QStringLiteral("2003"), Qt::AlignCenter, true);
  // Day and year get fixed widths of 40 and 60; the month box only has a minimum of 130, since
  // month names differ in length.
  Text5->setFixedWidth(40);
  Text6->setMinimumWidth(130);
  Text7->setFixedWidth(60);
  // Text9 takes the spare width with stretch 1, which pushes the date boxes to the right edge.
  data->addWidget(Text9, 1);
  data->addWidget(Text5);
  data->addWidget(Label12);
  data->addWidget(Text6);
  data->addWidget(Label13);
  data->addWidget(Text7);
  corpo->addLayout(data, 5, 0, 1, 2);
  corpo->setRowMinimumHeight(6, 48);

  auto* assinatura = new QGridLayout;
  Line9 = cria<QFrame>(Frame1, "Line9");
  Line9->setFrameShape(QFrame::HLine);
  Line9->setFixedWidth(330);
  Label14 = rotulo(Frame1, "Label14", QStringLiteral("Assinatura"), kCorpo);
  // Column 0 stretches and column 1 does not, so the 330-pixel signature line and its centered
  // caption end up at the right.
  assinatura->setColumnStretch(0, 1);
  assinatura->addWidget(Line9, 0, 1);
  assinatura->addWidget(Label14, 1, 1, Qt::AlignHCenter);
  corpo->addLayout(assinatura, 7, 0, 1, 2);
  // Row 8 soaks up spare height, so the rows above stay at the top; column 1 stretching lets the
  // boxes fill the width.
  corpo->setRowStretch(8, 1);
  corpo->setColumnStretch(1, 1);

  // A receipt opened on its own carries today's date, not a date of design.
  EscreveData(Text5, Text6, Text7, store::Hoje());

  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });

  // The size is set before centering, because the centered rectangle is taken from frameGeometry.
  resize(10860 / 15, 8940 / 15);
  // With no primary screen the window keeps the position it already has.
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(tela->availableGeometry().center());
    move(r.topLeft());
  }
}

void FReciboSimples::Form_Activate() {
  // The amount may have been corrected by the user: words follow the box.
  const std::optional<dao::Money> valor = store::LeValor(Text8->text());
  // An amount the box cannot read is written as the words of a default-constructed Money, so the
  // words never keep an older amount.
  Text3->setText(store::ValorExtenso(valor.value_or(dao::Money())));
}

void FReciboSimples::CImprimir_Click() {
  // The receipt bears the day it is printed (it may have been filled days
  // before); a date the user typed is printed as typed.
  EscreveData(Text5, Text6, Text7, store::Hoje(), true);
  // Both buttons are passed so the printed image leaves them out.
  ImprimeJanela(this, {CImprimir, CSair});
}

void FReciboSimples::CSair_Click() { Unload(); }

}  // namespace sales
