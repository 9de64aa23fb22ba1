#include "FBarCode.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "barcode/Janela.h"
#include "barcode/PictureBox.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Later.h"
#include "platform/print/Printer.h"

namespace barcode {

namespace {
const QString ErroImpressao =
    QStringLiteral("Erro na impressão!!! A impressora pode não estar configurada corretamente!!!");
}  // namespace

// With no title bar the white sheet would melt into a white desktop or
// window behind it: a thin dark line round its edge stands for the fixed
// single border.
void FBarCode::paintEvent(QPaintEvent* e) {
  forms::Form::paintEvent(e);
  QPainter g(this);
  g.setPen(QColor(0x40, 0x40, 0x40));
  g.setBrush(Qt::NoBrush);
  g.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FBarCode::CreateControls() {
  setObjectName(QStringLiteral("FBarCode"));
  SetCaption(QString());
  // No title bar: the sheet fills its own frame.
  SetWindowStyle({.border = forms::vbBSNone});
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("barcode--FBarCode { background: white; }"));
  setFixedSize(PxDe(11955), PxDe(8970));
  if (const QScreen* tela = QApplication::primaryScreen()) {
    const QRect r = tela->availableGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
  }

  // Times New Roman, or the narrowest serif face there is in its place.
  QFont times;
  times.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                     QStringLiteral("DejaVu Serif Condensed")});
  times.setPointSizeF(9.75);
  Label2 = Rotulo(this, "Label2", QStringLiteral("Código de barras "));
  Label2->setFont(times);
  Posiciona(Label2, 120, 120, 1365, 285);
  // The code box starts where the caption ends, so a wider face cuts neither.
  Label2->resize(qMax(Label2->width(), Label2->sizeHint().width()), Label2->height());
  Text1 = Cria<QLineEdit>(this, "Text1");
  Text1->setAlignment(Qt::AlignCenter);
  Posiciona(Text1, 1560, 120, 2895, 285);
  const int inicio = qMax(Text1->x(), Label2->geometry().right() + 4);
  Text1->setGeometry(inicio, Text1->y(), Text1->geometry().right() + 1 - inicio, Text1->height());
  Label1 = Rotulo(this, "Label1", QStringLiteral("Núm. Etiquetas por Página (1 - 20)"));
  Label1->setFont(times);
  Label1->setWordWrap(true);
  Posiciona(Label1, 4560, 0, 1725, 525);
  Combo1 = Cria<QComboBox>(this, "Combo1");
  Combo1->setEditable(true);
  Combo1->setEditText(QStringLiteral("20"));
  Posiciona(Combo1, 6240, 120, 735, 315);
  const QString amarelo = QStringLiteral("QPushButton { background: #FFFFC0; border: 1px solid #808080; }");
  const QString branco = QStringLiteral("QPushButton { background: white; border: 1px solid #808080; }");
  CGerar = Botao(this, "CGerar", QStringLiteral("&Gerar Códigos"));
  CGerar->setStyleSheet(amarelo);
  Posiciona(CGerar, 7080, 120, 1575, 255);
  CImprimir = Botao(this, "CImprimir", QStringLiteral("&Imprimir Página"));
  CImprimir->setStyleSheet(branco);
  CImprimir->setEnabled(false);
  Posiciona(CImprimir, 8640, 120, 1575, 255);
  CSair = Botao(this, "CSair", QStringLiteral("&Sair"));
  CSair->setStyleSheet(branco);
  Posiciona(CSair, 10200, 120, 1575, 255);
  Text2 = Cria<QLineEdit>(this, "Text2");
  Text2->setText(QStringLiteral("20"));
  Text2->setAlignment(Qt::AlignCenter);
  Text2->setMaxLength(2);
  Posiciona(Text2, 6240, 0, 675, 375);
  Text2->hide();

  for (int i = 1; i <= 20; ++i) {
    auto* p = Cria<PictureBox>(this, QStringLiteral("Picture1_%1").arg(i).toLatin1().constData());
    p->SetForeColor(QColor(255, 0, 0));
    Posiciona(p, EsquerdaEtiqueta(i), TopoEtiqueta(i), 4995, 735);
    Picture1[i] = p;
  }

  criaOpcoesDeImagem();

  connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
  // The count changes only by choosing an item: typed keys are dropped.
  forms::OnKeyPress(Combo1, [](int& KeyAscii) { KeyAscii = 0; });
  forms::OnKeyPress(Combo1->lineEdit(), [](int& KeyAscii) { KeyAscii = 0; });
  connect(CGerar, &QPushButton::clicked, this, [this] { CGerar_Click(); });
  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  // The window sees every key first: Esc closes it from any control.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool FBarCode::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    forms::Later(this, 0, [this] { Unload(); });
    return true;
  }
  return forms::Form::eventFilter(watched, e);
}

void FBarCode::Form_Load() {
  NumEtiquetas = 0;
  UltimaPastaSalva.clear();
  cboBarSize->setCurrentIndex(1);    // "Medium"
  cboTextStyle->setCurrentIndex(0);  // "Bold"
  if (Text1->text().trimmed().isEmpty()) {
    QString amostra;
    for (int n = 0; n <= 30; n += 3) amostra += QString::number(n);
    Text1->setText(amostra);
  }
}

void FBarCode::Form_Activate() {
  Combo1->clear();
  for (int i = 1; i <= 20; ++i) Combo1->addItem(QString::number(i));
  Combo1->setEditText(QStringLiteral("20"));
}

void FBarCode::Combo1_Click() {
  Text2->setText(Combo1->currentText());
  CGerar_Click();
}

// The longest code whose labels, `quantas` of them, all stay on the
// printer's page.
int FBarCode::MaximoDeCaracteres(int quantas) const {
  const double modulo = print::Code39Module(Picture1[1]->DrawingArea().height()) * print::TwipsPerPoint;
  const double pagina = print::DefaultPrinter().ScaleWidth();
  const int ultima = qMin(quantas, 2);
  int n = 0;
  while (EsquerdaEtiqueta(ultima) + print::Code39Modules(n + 1) * modulo <= pagina) ++n;
  return n;
}

void FBarCode::CGerar_Click() {
  bool ok = false;
  int n = Text2->text().trimmed().toInt(&ok);
  const QString contagem = !ok ? QStringLiteral("20") : n < 1 ? QStringLiteral("1") : Text2->text();
  n = qMin(contagem.trimmed().toInt(), 20);
  // A code a scanner would read as another is not drawn at all. A long one
  // is: the screen shows it whole, and printing leaves out what would run
  // off the page.
  const QString recusados = print::Code39Refused(Text1->text());
  if (!recusados.isEmpty()) {
    forms::MsgBox(print::Code39RefusalMessage(recusados), forms::vbCritical);
    return;
  }
  // Each label yields to the window system, where Esc or "Sair" may close
  // the window and take its boxes away: the drawing stops there.
  const QPointer<PictureBox> primeira = Picture1[1];
  auto cede = [&] {
    QCoreApplication::processEvents();
    return Loaded() && primeira && Picture1[1] == primeira;
  };
  for (int i = 1; i <= 20; ++i) {
    Picture1[i]->hide();
    if (!cede()) return;
  }
  Text2->setText(contagem);
  NumEtiquetas = quint8(n);
  CImprimir->setEnabled(true);
  for (int i = 1; i <= NumEtiquetas; ++i) {
    // A Code 128 drawing may have made the box taller: labels keep their height.
    Picture1[i]->resize(Picture1[i]->width(), PxDe(735));
    Picture1[i]->show();
    DesenhaCodBarras(Text1->text(), Picture1[i]);
    if (!cede()) return;
  }
}

void FBarCode::mostraControles(bool sim) {
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Label2),
                     static_cast<QWidget*>(CGerar), static_cast<QWidget*>(CImprimir), static_cast<QWidget*>(CSair)})
    w->setVisible(sim);
}

void FBarCode::CImprimir_Click() {
  auto& impressora = print::DefaultPrinter();
  // A label that would run off the page is left out, and the user told so:
  // a cut symbol could be read as another code.
  auto cabe = [&](int i) {
    const double largura = Picture1[i]->Image().width() * print::TwipsPerPoint / PictureBox::DotsPerPoint;
    return EsquerdaEtiqueta(i) + largura <= impressora.ScaleWidth();
  };
  bool todas = true;
  for (int i = 1; i <= NumEtiquetas; ++i) todas = todas && cabe(i);
  if (!todas)
    forms::MsgBox(QStringLiteral("O código de barras é longo demais para a página!!! As etiquetas que passariam da borda "
                                 "não serão impressas. Use no máximo %1 caracteres.")
                      .arg(MaximoDeCaracteres(NumEtiquetas)),
                  forms::vbCritical);
  mostraControles(false);
  // The rows stand an inch apart on paper: half an inch below the first
  // box's place, and 600 twips more after each row.
  int deslocamento = 500;
  for (int i = 1; i <= NumEtiquetas; ++i) {
    if (cabe(i)) impressora.PaintPicture(Picture1[i]->Image(), EsquerdaEtiqueta(i), TopoEtiqueta(i) + deslocamento);
    if (i % 2 == 0) deslocamento += 600;
  }
  try {
    impressora.EndDoc();
  } catch (const print::PrintError&) {
    forms::MsgBox(ErroImpressao, forms::vbCritical);
  }
  mostraControles(true);
}

void FBarCode::CSair_Click() {
  MostraJanelaPrincipal();
  Unload();
}

}  // namespace barcode
