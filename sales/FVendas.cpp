#include "FVendas.h"

#include <algorithm>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QtMath>
#include <QPainter>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>

#include "platform/dao/Database.h"
#include "platform/dao/Text.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/TextList.h"
#include "sales/ColunasDaLista.h"
#include "sales/FRecibo.h"
#include "store/Escolhido.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Relogio.h"
#include "store/Versao.h"

namespace sales {

namespace {

const QString Titulo = QStringLiteral("Balcora");
// What the damage box names when the credit sale's plan cannot be read.
const QString PlanoDaVenda = QStringLiteral("as parcelas da venda a prazo");
constexpr qint16 QtdeMaxima = 32767;

// Twips of the window's design to pixels, a fifth larger than designed so
// that every caption fits in today's fonts while the whole counter still
// fits a 768-line screen under a title bar and a task bar.
constexpr int Px(int twips) { return twips * 2 / 25; }

void place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

template <class W>
W* make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width = 1215,
              int height = 255) {
  auto* l = make<QLabel>(parent, name);
  l->setText(caption);
  place(l, left, top, width, height);
  return l;
}

// A figure of the payment panel: whatever total the counter takes, it
// stands whole in its room, its lettering coming down as far as it must.
class FiguraInteira : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QFont f = font();
    const QRect r = contentsRect();
    while (QFontMetrics(f).horizontalAdvance(text()) > r.width() && f.pointSizeF() > 4) f.setPointSizeF(f.pointSizeF() - 0.25);
    p.setFont(f);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment()), text());
  }
};

QLabel* figura(QWidget* parent, const char* name, int left, int top) {
  auto* l = new FiguraInteira(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setText(QStringLiteral("0,00"));
  place(l, left, top, 1215, 255);
  return l;
}

QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width, int height = 285) {
  auto* b = make<QLineEdit>(parent, name);
  place(b, left, top, width, height);
  return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height) {
  auto* b = make<QPushButton>(parent, name);
  b->setText(caption);
  place(b, left, top, width, height);
  return b;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                 int height) {
  auto* f = make<QGroupBox>(parent, name);
  f->setTitle(caption);
  forms::PaintInBands(f);  // the boxes inside repaint it at each scan
  place(f, left, top, width, height);
  return f;
}

// A grid column just wide enough for `texto` in the grid's font, with the
// margins a cell keeps on either side.
int larguraCelula(const QAbstractItemView* grade, const QString& texto) {
  const int margem = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1);
  return qCeil(QFontMetricsF(grade->font()).horizontalAdvance(texto)) + margem + 1;
}

// The width a grid needs to show its columns without scrolling sideways,
// the stretched one at `estendida` pixels, beside a vertical scroll bar.
int larguraGrade(const QTableView* grade, int estendida) {
  int w = 2 * grade->frameWidth() + grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade) +
          qMax(grade->verticalHeader()->minimumWidth(), grade->verticalHeader()->sizeHint().width());
  const QHeaderView* h = grade->horizontalHeader();
  for (int i = 0; i < h->count(); ++i) {
    if (h->isSectionHidden(i)) continue;
    const bool estende = h->sectionResizeMode(i) == QHeaderView::Stretch || (h->stretchLastSection() && i == h->count() - 1);
    if (!estende) {
      w += grade->columnWidth(i);
      continue;
    }
    const QString legenda = grade->model()->headerData(i, Qt::Horizontal).toString();
    w += qMax(estendida, QFontMetrics(h->font()).horizontalAdvance(legenda) +
                             2 * grade->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h));
  }
  return w;
}

// The money text of the shop: decimal comma, exactly two decimals, cut.
QString fv(QString texto) { return store::FormataValor(texto); }
QString fv(dao::Money m) { return fv(m.toPlainText()); }

// A box or label read as money: blank or not a number counts as 0.
dao::Money le(const QString& texto, bool* numero = nullptr) {
  const std::optional<dao::Money> m = store::LeValor(texto);
  if (numero) *numero = m.has_value();
  return m.value_or(dao::Money());
}

const QString MsgValorAlto = QStringLiteral(
    "Valor alto demais!!! O total passa do maior valor que o sistema pode guardar; confira o preço e a quantidade!!!");

// Half to the even neighbour, as the stock checks round the stock.
qint64 arredondaPar(dao::Money m) {
  const qint64 u = m.units();
  qint64 q = u / dao::Money::Scale;
  qint64 r = u % dao::Money::Scale;
  if (r < 0) {
    r += dao::Money::Scale;
    --q;
  }
  if (r > dao::Money::Scale / 2 || (r == dao::Money::Scale / 2 && (q & 1))) ++q;
  return q;
}

// A whole quantity the slots can hold, or nothing.
std::optional<qint16> quantidade(const QString& texto) {
  static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,5}$"));
  const QString t = texto.trimmed();
  if (!digitos.match(t).hasMatch()) return std::nullopt;
  const int n = t.toInt();
  if (n < 1 || n > QtdeMaxima) return std::nullopt;
  return qint16(n);
}

// Cut to a column's width on a whole character (an emoji is never halved).
QString corta(const QString& texto, int largura) { return dao::CutToWidth(texto, largura); }

const QString Tracos28 = QString(28, QLatin1Char('-'));
const QString Tracos79 = QString(79, QLatin1Char('-'));

}  // namespace

// ---------------------------------------------------------------- controls --

FVendas::FVendas() { SetWindowStyle({.border = forms::vbFixedSingle, .state = forms::vbMaximized, .minButton = false, .maxButton = false}); }

void FVendas::CreateControls() {
  setObjectName(QStringLiteral("FVendas"));
  SetCaption(QStringLiteral("Vendas"));
  setStyleSheet(QStringLiteral("sales--FVendas { background: #d4d0c8; }"));
  setAutoFillBackground(true);
  resize(Px(10800) + 20, Px(8400) + 40);

  criaMenu();
  QWidget* area = make<QWidget>(this, "Area");
  area->setGeometry(0, 24, Px(10800) + 20, Px(8400));

  Frame9 = frame(area, "Frame9", {}, 0, 0, 6855, 480);
  Frame9->setFlat(true);
  Label38 = label(Frame9, "Label38", QStringLiteral("Código do Caixa: 01"), 0, 60, 1560);
  Label41 = label(Frame9, "Label41", {}, 1560, 60, 1590);
  Label39 = label(Frame9, "Label39", QStringLiteral("Nome do Caixa: "), 3240, 60, 1335);
  Label40 = label(Frame9, "Label40", {}, 4575, 60, 2280);
  Frame9->hide();

  Label28 = label(area, "Label28", QStringLiteral("Cliente:"), 120, 480, 735);
  Combo1 = make<QComboBox>(area, "Combo1");
  Combo1->setEditable(true);
  place(Combo1, 840, 480, 2775, 315);
  Label29 = label(area, "Label29", QStringLiteral("Vendedor:"), 3720, 480, 855);
  Combo2 = make<QComboBox>(area, "Combo2");
  Combo2->setEditable(true);
  place(Combo2, 4560, 480, 2295, 315);
  for (QWidget* w : {static_cast<QWidget*>(Label28), static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Label29),
                     static_cast<QWidget*>(Combo2)})
    w->hide();

  Frame1 = frame(area, "Frame1", {}, 0, 840, 6855, 3375);
  Label1 = label(Frame1, "Label1", QStringLiteral("Localizar Produto"), 120, 120, 1455);
  Text1 = box(Frame1, "Text1", 1560, 120, 2055);
  COk1 = button(Frame1, "COk1", QStringLiteral("OK"), 3660, 120, 495, 285);
  Label17 = label(Frame1, "Label17", QStringLiteral("Código de Barras"), 4200, 120, 1335);
  Text7 = box(Frame1, "Text7", 4200, 420, 1935);
  COk2 = button(Frame1, "COk2", QStringLiteral("OK"), 6180, 420, 495, 285);
  Data1 = make<forms::DataControl>(Frame1, "Data1");
  Data1->hide();
  DBGrid1 = make<forms::DBGrid>(Frame1, "DBGrid1");
  place(DBGrid1, 120, 780, 6615, 2160);
  DBGrid1->SetAllowUpdate(false);
  // Each column as wide as the longest value it shows: a quantity, an
  // amount of tens of thousands, a 13-digit barcode; the name takes the
  // rest of the grid (room for 50 letters is kept for it by the layout).
  DBGrid1->SetColumns({{QStringLiteral("Produto"), QStringLiteral("Produto"), {}, 220, true},
                       {QStringLiteral("Qtde. Disp."), QStringLiteral("Qtde"), {}, larguraCelula(DBGrid1, QStringLiteral("99.999,99")), true},
                       {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Currency"),
                        larguraCelula(DBGrid1, QStringLiteral("R$ 99.999,99")), true},
                       {QStringLiteral("Cód. Barras"), QStringLiteral("CodBarras"), {}, larguraCelula(DBGrid1, QString(13, QLatin1Char('0'))), true},
                       {QStringLiteral("ValorCompra"), QStringLiteral("ValorCompra"), {}, 0, true, true}});
  DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  DBGrid1->SetDataSource(Data1);
  Op1[0] = make<QRadioButton>(Frame1, "Op1_0");
  Op1[0]->setText(QStringLiteral("Enviar para Lista de Compras"));
  place(Op1[0], 120, 3000, 2655, 255);
  Op1[1] = make<QRadioButton>(Frame1, "Op1_1");
  Op1[1]->setText(QStringLiteral("Somente Consultar"));
  place(Op1[1], 2880, 3000, 1935, 255);
  CAd = button(Frame1, "CAd", QStringLiteral("Adicionar [F2]"), 5160, 2960, 1575, 345);
  CAd->setToolTip(QStringLiteral("Preencher com Produto"));

  Frame2 = frame(area, "Frame2", QStringLiteral(" Itens "), 0, 4260, 6855, 2520);
  Label2 = label(Frame2, "Label2", QStringLiteral("Produto"), 120, 240, 2000);
  Text2 = box(Frame2, "Text2", 120, 480, 6615);
  Text2->setReadOnly(true);
  Label3 = label(Frame2, "Label3", QStringLiteral("Valor Unitário (R$)"), 120, 840, 1935);
  Text3 = box(Frame2, "Text3", 120, 1080, 1575);
  Text3->setReadOnly(true);
  Label4 = label(Frame2, "Label4", QStringLiteral("Quantidade"), 1800, 840, 1215);
  Text4 = box(Frame2, "Text4", 1800, 1080, 1215);
  Label5 = label(Frame2, "Label5", QStringLiteral("Valor Total (R$)"), 3120, 840, 1575);
  Text5 = box(Frame2, "Text5", 3120, 1080, 1575);
  Text5->setReadOnly(true);
  Text16 = box(Frame2, "Text16", 4800, 1080, 735);
  Text16->hide();
  Text9 = box(Frame2, "Text9", 5640, 1080, 735);
  Text9->hide();
  CLimpar = button(Frame2, "CLimpar", QStringLiteral("Limpar [F9]"), 120, 1680, 1575, 495);
  CAdicionar = button(Frame2, "CAdicionar", QStringLiteral("Adicionar a Lista de Compras >> [F3]"), 1800, 1680, 4935, 495);

  Label42 = label(area, "Label42", QStringLiteral("Código da Venda:"), 6960, 0, 3735);
  Label42->setStyleSheet(QStringLiteral("font-weight:bold;"));
  Label42->hide();
  Label6 = label(area, "Label6", QStringLiteral("Lista de Compras"), 6960, 240, 3735);
  List1 = make<QListWidget>(area, "List1");
  place(List1, 6960, 480, 3735, 5175);
  // The captions' colons line up, in the window's proportional font.
  List1->setItemDelegate(new ColunasDaLista(
      {QStringLiteral("Produto"), QStringLiteral("Valor Unit."), QStringLiteral("Quantidade"), QStringLiteral("Valor Total")},
      List1));
  List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  forms::PaintInBands(List1->verticalScrollBar());
  Frame3 = frame(area, "Frame3", QStringLiteral(" Pagamento "), 6960, 5700, 3735, 615);
  Label13 = label(Frame3, "Label13", QStringLiteral("R$"), 1200, 240, 495);
  Label7 = label(Frame3, "Label7", QStringLiteral("0,00"), 1800, 240, 1815);
  Label7->setStyleSheet(QStringLiteral("font-weight:bold;"));
  CPagar = button(area, "CPagar", QStringLiteral("Pagar >> [F4]"), 6960, 6360, 1815, 495);
  CSair = button(area, "CSair", QStringLiteral("&Sair"), 8880, 6360, 1815, 495);
  CCancelarItem = button(area, "CCancelarItem", QStringLiteral("Cancelar Item [F11]"), 6960, 6900, 1815, 495);
  CCancCompra = button(area, "CCancCompra", QStringLiteral("Cancelar Compra [F12]"), 8880, 6900, 1815, 495);

  criaPainelPagamento(area);
  criaPrazo(area);
  criaCabecalho();
  Label45 = label(area, "Label45", {}, 0, 8160, 2000);

  Data2 = make<forms::DataControl>(Frame5, "Data2");
  Data2->hide();
  Data4 = make<forms::DataControl>(Frame12, "Data4");
  Data4->hide();
  DBGrid3->SetDataSource(Data4);

  ligaEventos();
  dispoe();
}

void FVendas::resizeEvent(QResizeEvent* e) {
  forms::Form::resizeEvent(e);
  dispoe();
}

// The counter spreads over the window it is given (it opens maximised): the
// product grid and the shopping list grow, the item, header and button rows
// follow the window's bottom. Below the designed size it keeps its design.
// The left column keeps room for the grid's columns whole (a name of 50
// letters); the right one for the instalment plan's; what is left is shared.
void FVendas::dispoe() {
  QWidget* area = Frame1->parentWidget();
  const int topo = area->y();
  const int W = qMax(width(), Px(10800) + 20);
  const int H = qMax(height() - topo, Px(8400));
  area->setGeometry(0, topo, W, H);
  const int dy = H - Px(8400);
  const int margem = Px(120);
  const int vao = Px(6960) - Px(6855);

  const QFontMetrics fm = DBGrid1->fontMetrics();
  // 50 capitals and blanks of a product's name, as they run on average
  const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const int nome50 = (fm.horizontalAdvance(alfabeto) * 42 + 25) / 26 + fm.horizontalAdvance(QLatin1Char(' ')) * 8 +
                     larguraCelula(DBGrid1, {});
  const int precisaE = larguraGrade(DBGrid1, nome50) + 2 * margem;
  const int precisaD = qMax(Px(3735), larguraGrade(DBGrid2, larguraCelula(DBGrid2, QStringLiteral("DINHEIRO"))) + 2 * 6 + 4);
  const int livre = W - 2 - vao;
  int D = qMax(Px(3735), livre - precisaE);
  if (livre > precisaE + precisaD) D = precisaD + (livre - precisaE - precisaD) / 2;
  if (W <= Px(10800) + 20) D = Px(3735);
  const int E = W <= Px(10800) + 20 ? Px(6855) : livre - D;
  const int xD = E + vao;

  // left column
  Frame9->resize(E, Frame9->height());
  Label40->resize(E - Label40->x(), Label40->height());
  // The customer and the seller share what the window gives beyond its design.
  const int aMais = (E - Px(6855)) / 2;
  Combo1->resize(Px(2775) + aMais, Combo1->height());
  Label29->move(Px(3720) + aMais, Label29->y());
  Combo2->setGeometry(Px(4560) + aMais, Combo2->y(), E - Px(4560) - aMais, Combo2->height());
  Frame1->resize(E, Px(3375) + dy);
  DBGrid1->resize(E - 2 * margem, Px(2160) + dy);
  for (QWidget* w : {static_cast<QWidget*>(Op1[0]), static_cast<QWidget*>(Op1[1])}) w->move(w->x(), Px(3000) + dy);
  CAd->move(E - margem - CAd->width(), Px(2960) + dy);
  Frame2->setGeometry(0, Px(4260) + dy, E, Frame2->height());
  Text2->resize(E - 2 * margem, Text2->height());
  CAdicionar->resize(E - margem - CAdicionar->x(), CAdicionar->height());
  Label45->setGeometry(0, H - Px(255), Px(2000), Px(255));
  Frame5->setGeometry(0, Label45->y() - 2 - Px(1335), E, Px(1335));
  for (QLineEdit* b : {Text13, Text14}) b->resize(E - margem - b->x(), b->height());

  // right column: the list (or the payment panel over it), the running
  // total, and two rows of buttons at the bottom
  for (QLabel* l : {Label42, Label6}) l->setGeometry(xD, l->y(), D, l->height());
  const int alturaBotao = Px(495);
  const int larguraBotao = (D - Px(105)) / 2;
  const int linha2 = H - 2 - alturaBotao;
  const int linha1 = linha2 - Px(45) - alturaBotao;
  CPagar->setGeometry(xD, linha1, larguraBotao, alturaBotao);
  CSair->setGeometry(xD + D - larguraBotao, linha1, larguraBotao, alturaBotao);
  CCancelarItem->setGeometry(xD, linha2, larguraBotao, alturaBotao);
  CCancCompra->setGeometry(xD + D - larguraBotao, linha2, larguraBotao, alturaBotao);
  Frame3->setGeometry(xD, linha1 - Px(45) - Px(615), D, Px(615));
  Label7->resize(D - Label7->x() - margem, Label7->height());
  const int topoLista = Px(480);
  List1->setGeometry(xD, topoLista, D, Frame3->y() - Px(45) - topoLista);
  Frame4->setGeometry(xD, topoLista, D, linha1 - Px(45) - topoLista);

  // The panel's contents stand in its middle as designed.
  const int dx = (D - Px(3735)) / 2;
  for (QWidget* w : Frame4->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->property("xDesenho").isValid()) w->setProperty("xDesenho", w->x());
    w->move(w->property("xDesenho").toInt() + dx, w->y());
  }
  // The totals and the change take the room up to the panel's edge, and so
  // do the boxes of amounts.
  for (QLabel* l : {Label23, Label8, Label10}) l->resize(D - margem - l->x(), l->height());
  for (QLineEdit* b : {Text6, Text12, Text23}) b->resize(D - margem - b->x(), b->height());
  // The payment-form editor opens over the panel's lower part, within it.
  Frame12->move(xD + dx, qMin(Px(5880), Frame4->geometry().bottom() + 1 - Frame12->height()));

  // The instalment panel lies over the panel's lower part, below the
  // change, as wide as the panel lets it and down to its bottom edge.
  const int larguraPrazo = D - 4;
  const int topoPrazo = Frame4->y() + Label10->geometry().bottom() + 1 + 4;
  const int alturaPrazo = Frame4->geometry().bottom() + 1 - 4 - topoPrazo;
  Frame7->setGeometry(xD + 2, topoPrazo, larguraPrazo, alturaPrazo);
  Combo4->resize(larguraPrazo - margem - Combo4->x(), Combo4->height());
  const int alturaBotaoPrazo = Px(375);
  const int linhaPrazo = alturaPrazo - margem - alturaBotaoPrazo;
  DBGrid2->setGeometry(6, Px(1320), larguraPrazo - 2 * 6, linhaPrazo - Px(105) - Px(1320));
  const int larguraBP = (larguraPrazo - 2 * 6 - 2 * 4) / 3;
  int x = 6;
  for (QPushButton* b : {CCancPrazo, CEditarFinalizar, CFinalizarPrazo}) {
    b->setGeometry(x, linhaPrazo, larguraBP, alturaBotaoPrazo);
    x += larguraBP + 4;
  }
  // The edit panel lies over the number of instalments and the whole plan.
  Frame8->setGeometry(6, Combo3->y(), larguraPrazo - 2 * 6, DBGrid2->geometry().bottom() + 1 - Combo3->y());
}

void FVendas::criaPainelPagamento(QWidget* parent) {
  Frame4 = frame(parent, "Frame4", QStringLiteral(" Pagamento "), 6960, 480, 3735, 5895);
  Frame4->setAutoFillBackground(true);
  Label22 = label(Frame4, "Label22", QStringLiteral("Total S/ Desc.: "), 225, 360, 1575);
  Label21 = label(Frame4, "Label21", QStringLiteral("R$"), 1800, 360, 495);
  Label23 = figura(Frame4, "Label23", 2400, 360);
  Label11 = label(Frame4, "Label11", QStringLiteral("Valor Pago: "), 600, 840, 1335);
  Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label16 = label(Frame4, "Label16", QStringLiteral("R$"), 2040, 840, 375);
  Text6 = box(Frame4, "Text6", 2400, 840, 1215, 360);
  Label20 = label(Frame4, "Label20", QStringLiteral("Desconto: "), 840, 1320, 1455);
  Label20->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Wide enough for a percentage with its four decimals (105,7672), which a
  // discount amount or a voucher gives.
  Text11 = box(Frame4, "Text11", 2400, 1320, 975);
  Text11->setAlignment(Qt::AlignCenter);
  Label19 = label(Frame4, "Label19", QStringLiteral("%"), 3420, 1320, 255);
  Label24 = label(Frame4, "Label24", QStringLiteral("Desconto (R$):"), 240, 1680, 2055);
  Label24->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Text12 = box(Frame4, "Text12", 2400, 1680, 1215);
  Label46 = label(Frame4, "Label46", QStringLiteral("Valor do IPI (R$): "), 120, 1920, 2175);
  Label46->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Text23 = box(Frame4, "Text23", 2400, 1920, 1215);
  Label46->hide();
  Text23->hide();
  Label9 = label(Frame4, "Label9", QStringLiteral("Total C/ Desc.: "), 480, 2280, 1575);
  Label14 = label(Frame4, "Label14", QStringLiteral("R$"), 2040, 2280, 375);
  Label8 = figura(Frame4, "Label8", 2400, 2280);
  Label12 = label(Frame4, "Label12", QStringLiteral("Troco: "), 1320, 2640, 735);
  Label15 = label(Frame4, "Label15", QStringLiteral("R$"), 2040, 2640, 375);
  Label10 = figura(Frame4, "Label10", 2400, 2640);
  CValeCli = button(Frame4, "CValeCli", QStringLiteral("Pagar com Vale"), 120, 3000, 1200, 495);
  CValeCli->hide();
  CCancelar = button(Frame4, "CCancelar", QStringLiteral("Ca&ncelar"), 1320, 3000, 1095, 495);
  CConcluir = button(Frame4, "CConcluir", QStringLiteral("Concluir [F5]"), 2400, 3000, 1095, 495);
  Check3 = make<QCheckBox>(Frame4, "Check3");
  Check3->setText(QStringLiteral("Mostrar o Campo \"'Valor do IPI\""));
  place(Check3, 120, 3600, 3375, 195);
  Frame13 = frame(Frame4, "Frame13", QStringLiteral(" Forma de Pagamento "), 120, 3840, 3375, 615);
  Combo6 = make<QComboBox>(Frame13, "Combo6");
  Combo6->setEditable(true);
  place(Combo6, 240, 240, 2055, 300);
  CPagAdd = button(Frame13, "CPagAdd", QStringLiteral("Editar"), 2640, 240, 615, 255);
  CPagAdd->setToolTip(QStringLiteral("Adicionar Forma de Pagamento"));

  // Captions and figures in bold; the amount paid in a grey box.
  QFont negrito(QStringLiteral("MS Sans Serif"));
  negrito.setPointSizeF(9.75);
  negrito.setBold(true);
  for (QLabel* l : Frame4->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) l->setFont(negrito);
  Text6->setFont(negrito);
  QPalette cinza = Text6->palette();
  cinza.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
  Text6->setPalette(cinza);
  // Any amount stands whole in its box, as the totals do in theirs.
  for (QLineEdit* b : {Text6, Text12, Text23}) forms::LetraQueCabe(b);

  // Over the payment-form frame, edge to edge, inside the panel.
  Frame10 = frame(Frame4, "Frame10", QStringLiteral(" Digite o Código e o Valor do Vale "), 120, 3840, 3375, 1575);
  Frame10->setAutoFillBackground(true);
  label(Frame10, "Label43", QStringLiteral("Código"), 120, 240, 2055);
  Text21 = box(Frame10, "Text21", 120, 480, 2055, 375);
  label(Frame10, "Label44", QStringLiteral("Valor (R$)"), 2280, 240, 855);
  Text22 = box(Frame10, "Text22", 2280, 480, 855, 375);
  CValeCanc = button(Frame10, "CValeCanc", QStringLiteral("Cancelar"), 120, 960, 1335, 495);
  CValeOk = button(Frame10, "CValeOk", QStringLiteral("Ok"), 1800, 960, 1335, 495);
  Frame10->hide();
  Check2 = make<QCheckBox>(Frame4, "Check2");
  Check2->setText(QStringLiteral("Venda a Prazo"));
  place(Check2, 1680, 5520, 1935, 255);
  Check2->hide();
  Frame4->hide();

  Frame12 = frame(parent, "Frame12", QStringLiteral(" Cadastrar Formas de Pagamento "), 0, 0, 3735, 2415);
  Frame12->setAutoFillBackground(true);
  DBGrid3 = make<forms::DBGrid>(Frame12, "DBGrid3");
  place(DBGrid3, 120, 240, 3375, 1575);
  DBGrid3->SetColumns({{QStringLiteral("Nome"), QStringLiteral("Nome"), {}, 200}});
  DBGrid3->SetAllowAddNew(false);
  DBGrid3->SetAllowDelete(false);
  // side by side, each ending where the next begins
  CPagFechar2 = button(Frame12, "CPagFechar2", QStringLiteral("Fechar"), 120, 1920, 720, 375);
  CPagDel = button(Frame12, "CPagDel", QStringLiteral("Deletar"), 840, 1920, 840, 375);
  CPagDel->setToolTip(QStringLiteral("Deletar Forma de Pagamento"));
  CPagDel->setStyleSheet(QStringLiteral("background: #ffc0cb;"));
  CPagSalvar = button(Frame12, "CPagSalvar", QStringLiteral("Salvar"), 1680, 1920, 840, 375);
  CPagAdd2 = button(Frame12, "CPagAdd2", QStringLiteral("Adicionar"), 2520, 1920, 975, 375);
  Frame12->hide();
}

void FVendas::criaPrazo(QWidget* parent) {
  Frame7 = frame(parent, "Frame7", {}, 7080, 3240, 3495, 3375);
  Frame7->setAutoFillBackground(true);
  Label31 = label(Frame7, "Label31", QStringLiteral("Tipo Pagamento:"), 120, 240, 1455);
  Combo4 = make<QComboBox>(Frame7, "Combo4");
  Combo4->setEditable(true);
  place(Combo4, 1560, 240, 1815, 315);
  Label37 = label(Frame7, "Label37", QStringLiteral("Data 1ª Parcela:"), 120, 600, 1455);
  Text20 = box(Frame7, "Text20", 1560, 600, 1215);
  Label30 = label(Frame7, "Label30", QStringLiteral("Núm. Parcelas:"), 360, 960, 1215);
  Combo3 = make<QComboBox>(Frame7, "Combo3");
  place(Combo3, 1560, 960, 615, 315);
  Data3 = make<forms::DataControl>(Frame7, "Data3");
  Data3->hide();
  DBGrid2 = make<forms::DBGrid>(Frame7, "DBGrid2");
  place(DBGrid2, 120, 1320, 3255, 1455);
  // A due date with its year, an amount of tens of thousands; the payment
  // type takes the rest of the grid.
  DBGrid2->SetColumns({{QStringLiteral("Parc"), QStringLiteral("Parc"), {}, larguraCelula(DBGrid2, QStringLiteral("50"))},
                       {QStringLiteral("Data"), QStringLiteral("Data"), {}, larguraCelula(DBGrid2, QStringLiteral("00/00/0000"))},
                       {QStringLiteral("Valor (R$)"), QStringLiteral("Valor"), QStringLiteral("Currency"),
                        larguraCelula(DBGrid2, QStringLiteral("R$ 99.999,99"))},
                       {QStringLiteral("Forma Pag"), QStringLiteral("FormaPag"), {}, larguraCelula(DBGrid2, QStringLiteral("DINHEIRO"))}});
  DBGrid2->horizontalHeader()->setStretchLastSection(true);
  DBGrid2->SetAllowAddNew(false);
  DBGrid2->SetAllowDelete(false);
  DBGrid2->SetDataSource(Data3);
  DBGrid2->setEnabled(false);
  CCancPrazo = button(Frame7, "CCancPrazo", QStringLiteral("&Cancelar"), 120, 2880, 975, 375);
  CEditarFinalizar = button(Frame7, "CEditarFinalizar", QStringLiteral("Editar Dados"), 1200, 2880, 1095, 375);
  CFinalizarPrazo = button(Frame7, "CFinalizarPrazo", QStringLiteral("Conclui&r"), 2280, 2880, 1095, 375);

  Frame8 = frame(Frame7, "Frame8", QStringLiteral(" EDITAR DADOS "), 120, 960, 3255, 2295);
  Frame8->setAutoFillBackground(true);
  Label33 = label(Frame8, "Label33", {}, 480, 360, 795);
  Label33->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label32 = label(Frame8, "Label32", QStringLiteral("ª Parcela"), 1320, 360, 1215);
  for (QLabel* l : {Label33, Label32}) l->setStyleSheet(QStringLiteral("font-weight:bold;"));
  Label34 = label(Frame8, "Label34", QStringLiteral("Data:"), 120, 720, 1215);
  Text18 = box(Frame8, "Text18", 1440, 720, 1215);
  Label35 = label(Frame8, "Label35", QStringLiteral("Valor (R$):"), 120, 1080, 1215);
  Text19 = box(Frame8, "Text19", 1440, 1080, 1215);
  Text19->setEnabled(false);
  Label36 = label(Frame8, "Label36", QStringLiteral("Tipo Pagamento:"), 120, 1440, 1335);
  Combo5 = make<QComboBox>(Frame8, "Combo5");
  Combo5->setEditable(true);
  place(Combo5, 1440, 1440, 1695, 315);
  COkPrazo = button(Frame8, "COkPrazo", QStringLiteral("&OK"), 1440, 1800, 1695, 375);
  Frame8->hide();
  Frame7->hide();
}

void FVendas::criaCabecalho() {
  QWidget* area = Frame1->parentWidget();
  Frame5 = frame(area, "Frame5", QStringLiteral(" Dados da Empresa (Cabeçalho) "), 0, 6840, 6855, 1335);
  label(Frame5, "Label25", QStringLiteral("Nome da Empresa:"), 120, 240, 1455);
  Text13 = box(Frame5, "Text13", 1560, 240, 5175);
  label(Frame5, "Label26", QStringLiteral("Endereço:"), 120, 600, 1455);
  Text14 = box(Frame5, "Text14", 1560, 600, 5175);
  label(Frame5, "Label27", QStringLiteral("Telefone:"), 120, 960, 1455);
  Text15 = box(Frame5, "Text15", 1560, 960, 2415);
  Check1 = make<QCheckBox>(Frame5, "Check1");
  Check1->setText(QStringLiteral("&Imprimir no Recibo"));
  place(Check1, 4200, 960, 2055, 255);
}

void FVendas::criaMenu() {
  auto* barra = new QMenuBar(this);
  barra->setObjectName(QStringLiteral("MenuBar"));
  QMenu* arquivo = barra->addMenu(QStringLiteral("Arquivo"));
  auto item = [&](QAction*& a, const char* name, const QString& caption, Qt::Key key) {
    a = arquivo->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (key != Qt::Key_unknown) a->setShortcut(QKeySequence(key));
  };
  item(CAdd, "CAdd", QStringLiteral("Adicionar Produto"), Qt::Key_F2);
  item(MAddLista, "MAddLista", QStringLiteral("Adicionar à Lista de Compras >>"), Qt::Key_F3);
  item(MPagar, "MPagar", QStringLiteral("Pagar"), Qt::Key_F4);
  item(MConcluir, "MConcluir", QStringLiteral("Concluir"), Qt::Key_F5);
  arquivo->addSeparator()->setObjectName(QStringLiteral("Mt"));
  item(MLimpar, "MLimpar", QStringLiteral("Limpar"), Qt::Key_F9);
  item(MCancItem, "MCancItem", QStringLiteral("Cancelar Item"), Qt::Key_F11);
  item(MCancCompra, "MCancCompra", QStringLiteral("Cancelar Compra"), Qt::Key_F12);
  for (QAction* a : arquivo->actions()) addAction(a);  // the keys work while the menu is closed
}

void FVendas::ligaEventos() {
  auto click = [this](QPushButton* b, void (FVendas::*f)()) { connect(b, &QPushButton::clicked, this, [this, f] { (this->*f)(); }); };
  auto menu = [this](QAction* a, void (FVendas::*f)()) { connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); }); };
  forms::MostraDoInicio(Combo1);
  forms::MostraDoInicio(Combo2);
  click(COk1, &FVendas::COk1_Click);
  click(COk2, &FVendas::COk2_Click);
  click(CAd, &FVendas::CAd_Click);
  click(CLimpar, &FVendas::CLimpar_Click);
  click(CAdicionar, &FVendas::CAdicionar_Click);
  click(CPagar, &FVendas::CPagar_Click);
  click(CSair, &FVendas::CSair_Click);
  click(CCancelarItem, &FVendas::CCancelarItem_Click);
  click(CCancCompra, &FVendas::CCancCompra_Click);
  click(CCancelar, &FVendas::CCancelar_Click);
  click(CConcluir, &FVendas::CConcluir_Click);
  click(CPagAdd, &FVendas::CPagAdd_Click);
  click(CPagAdd2, &FVendas::CPagAdd2_Click);
  click(CPagSalvar, &FVendas::CPagSalvar_Click);
  click(CPagDel, &FVendas::CPagDel_Click);
  connect(CPagFechar2, &QPushButton::clicked, Frame12, &QWidget::hide);
  menu(CAdd, &FVendas::CAd_Click);
  menu(MAddLista, &FVendas::CAdicionar_Click);
  menu(MPagar, &FVendas::CPagar_Click);
  menu(MConcluir, &FVendas::CConcluir_Click);
  menu(MLimpar, &FVendas::CLimpar_Click);
  menu(MCancItem, &FVendas::CCancelarItem_Click);
  menu(MCancCompra, &FVendas::CCancCompra_Click);

  connect(DBGrid1, &forms::DBGrid::RowColChange, this, [this](int, int) {
    if (DBGrid1->Col() != 0) DBGrid1->SetCol(0);
    ProdutoGrade = DBGrid1->CellText(DBGrid1->Row(), 0);
    semEscolha_.reset();  // the row the cashier moved to is a choice
  });
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1_Escolhe(); });
  forms::OnKeyPress(DBGrid1, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      DBGrid1->SetCol(0);
      QCoreApplication::processEvents();
      DBGrid1_Escolhe();
    }
    KeyAscii = 0;
  });

  forms::OnKeyPress(Text1, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      COk1_Click();
    }
  });
  forms::OnKeyPress(Text7, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      COk2_Click();
    }
    store::FormPronto = true;
  });
  for (int i = 0; i < 2; ++i)
    connect(Op1[size_t(i)], &QRadioButton::clicked, this, [this, i] {
      ModoCodBarras = quint8(i);
      forms::SetFocus(Text7);
    });

  forms::OnKeyPress(Text3, [](int& KeyAscii) {
    if (KeyAscii == '.') KeyAscii = ',';
    else if ((KeyAscii >= 'A' && KeyAscii <= 'Z') || (KeyAscii >= 'a' && KeyAscii <= 'z') || KeyAscii == '$')
      KeyAscii = 0;
  });
  connect(Text3, &QLineEdit::textChanged, this, [this] { text3Change(); });
  forms::OnGotFocus(Text3, [this] {
    if (Text4->text().trimmed().isEmpty()) Text4->setText(QStringLiteral("1"));
  });
  forms::OnLostFocus(Text3, [this] { Text3->setText(fv(Text3->text())); });
  forms::OnKeyPress(Text4, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      forms::SetFocus(CAdicionar);
    }
  });
  connect(Text4, &QLineEdit::textChanged, this, [this] { text4Change(); });

  // payment panel
  forms::OnKeyPress(Text11, [](int& KeyAscii) {
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 13 && KeyAscii != 8) KeyAscii = 0;
  });
  connect(Text11, &QLineEdit::textChanged, this, [this] { text11Change(); });
  forms::OnLostFocus(Text11, [this] {
    if (Text11->text().trimmed().isEmpty()) Text11->setText(QStringLiteral("0"));
  });
  connect(Text12, &QLineEdit::textChanged, this, [this] { AplicarDesc(); });
  forms::OnLostFocus(Text12, [this] { text12LostFocus(); });
  connect(Text23, &QLineEdit::textChanged, this, [this] { AplicarDesc(); });
  connect(Text6, &QLineEdit::textChanged, this, [this] { text6Change(); });
  forms::OnKeyPress(Text6, [](int& KeyAscii) {
    if (KeyAscii == '.') KeyAscii = ',';
  });
  forms::OnKeyPress(Text12, [](int& KeyAscii) {
    if (KeyAscii == '.') KeyAscii = ',';
  });
  forms::OnKeyPress(Text23, [](int& KeyAscii) {
    if (KeyAscii == '.') KeyAscii = ',';
  });
  connect(Check3, &QCheckBox::toggled, this, [this] { check3Click(); });
  connect(Check1, &QCheckBox::toggled, this, [this] { check1Click(); });
  connect(Combo6, &QComboBox::activated, this, [this] { Combo6_Click(); });

  // store-credit voucher
  click(CValeCli, &FVendas::CValeCli_Click);
  click(CValeOk, &FVendas::CValeOk_Click);
  click(CValeCanc, &FVendas::CValeCanc_Click);
  forms::OnKeyPress(Text21, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      forms::SetFocus(Text22);
    }
  });
  forms::OnKeyPress(Text22, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      CValeOk_Click();
    } else if (KeyAscii == '.') {
      KeyAscii = ',';
    }
  });

  // instalment plan
  connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
  connect(Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
  // the number of instalments is picked from the list, never typed
  forms::OnKeyPress(Combo3, [](int& KeyAscii) { KeyAscii = 0; });
  forms::OnKeyDown(Combo3, [](int& KeyCode, int) { KeyCode = 0; });
  connect(Combo4, &QComboBox::activated, this, [this] { Combo4_Click(); });
  forms::OnLostFocus(Combo4, [this] { Combo4_LostFocus(); });
  click(CEditarFinalizar, &FVendas::CEditarFinalizar_Click);
  click(COkPrazo, &FVendas::COkPrazo_Click);
  click(CFinalizarPrazo, &FVendas::CFinalizarPrazo_Click);
  click(CCancPrazo, &FVendas::CCancPrazo_Click);
}

// ------------------------------------------------------ loading, activation --

void FVendas::Form_Load() {
  Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  Data2->DatabaseName = store::CaminhoBanco(store::Pasta::Programa, store::Banco::MDBAux);
  Data1->RecordSource = QStringLiteral("SELECT * FROM Estoque ORDER BY Produto");
  Data2->RecordSource = QStringLiteral("SELECT * FROM Empresa");
  Data1->Refresh();
  Data2->Refresh();
  Data2->Bind(Text13, QStringLiteral("Nome"));
  Data2->Bind(Text14, QStringLiteral("End"));
  Data2->Bind(Text15, QStringLiteral("Tel"));
  if (Data2->Recordset().RecordCount() > 0) {
    Data2->Recordset().MoveLast();
    Check1->setChecked(Data2->Recordset()["Imp"].toInt() == 1);
  }
  // The plan being entered lives in this station's own file.
  Data3->DatabaseName = store::CaminhoBanco(store::Pasta::Programa, store::Banco::MDBAux);
  Data3->RecordSource = QStringLiteral("SELECT * FROM PrazoTemp ORDER BY Parc, Cod");
  // A plan that cannot be read now is told when the cashier asks for one
  // (the box "a prazo" reads it again), not at every opening of the counter.
  try {
    Data3->Refresh();
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("0013"));
  }
  ProximoItem = 1;
  ModoCodBarras = 0;
  Op1[0]->setChecked(true);
  avisaCaixa_ = true;
}

// The cash-operator strip as this station last read the register: its
// number and responsible person, or that its use is off. Vouchers are taken while
// a register in use is open.
void FVendas::MostraCaixa() {
  Label41->setText(store::CodCaixa == 0 ? QStringLiteral("Não há caixa aberto") : store::CompletaZeros(store::CodCaixa, 5));
  Label40->setText(store::NomeCaixa.trimmed().isEmpty() ? QStringLiteral("Não há caixa aberto") : store::NomeCaixa);
  if (store::CaixaHabilitado != 1) {
    Label41->setText(QStringLiteral("------"));
    Label40->setText(QStringLiteral("Caixa Desabilitado"));
  } else if (store::CodCaixa != 0) {
    CValeCli->show();
  }
}

void FVendas::Form_Activate() {
  if (store::PermiteEditarVU == 1) Text3->setReadOnly(false);
  Label45->setText(QStringLiteral("%1.%2%3").arg(store::VersaoMaior()).arg(store::VersaoMenor()).arg(store::VersaoRevisao()));
  Data4->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBAux);
  Data4->RecordSource = QStringLiteral("SELECT * FROM Pag ORDER BY Nome");
  Data4->Refresh();
  // A sale refused for its register keeps its items (and its voucher)
  // until the cashier concludes or cancels it; any other list starts anew.
  if (!vendaRetida_) {
    Label7->setText(QStringLiteral("0,00"));
    List1->clear();
    LimpaListas();
    limpaPagamento();
    totaisAtuais_ = false;
    largaVale();
  }

  // The register open now: this station's may have been closed, here or
  // at another station, and another opened, since the counter last looked.
  std::optional<dao::Error> falhaCaixa;
  if (!LeCaixaAberto(&falhaCaixa)) store::RegistraErro(QStringLiteral("0013"));
  Frame9->show();
  const bool caixaIlegivel = falhaCaixa && falhaCaixa->number() == dao::err::UnrecognizedFormat;
  const bool avisa = std::exchange(avisaCaixa_, false);
  if (caixaIlegivel) {
    // Which register is open, or whether one is, cannot be told: the strip
    // says neither, and the damage is told as the counter opens (a sale is
    // refused when concluded).
    Label41->clear();
    Label40->clear();
    if (avisa) store::AvisaLeituraDanificada(*falhaCaixa, QStringLiteral("o caixa aberto"), Titulo);
  } else {
    MostraCaixa();
  }
  if (!caixaIlegivel && store::CaixaHabilitado == 1 && store::CodCaixa == 0) {
    forms::MsgBox(QStringLiteral("Caixa não Aberto!!! Favor abrir um caixa para efetuar as vendas!!!"), forms::vbCritical,
                  Titulo);
    // The retained sale stays on screen, to be concluded once a register
    // is open or cancelled.
    if (!vendaRetida_) {
      Unload();
      return;
    }
  }

  Label3->setText(QStringLiteral("Valor Unitário"));
  Label5->setText(QStringLiteral("Valor Total"));
  for (QLabel* l : {Label13, Label14, Label15, Label16, Label21}) l->setText(store::SimboloMoeda);
  Label24->setText(QStringLiteral("Desconto (") + store::SimboloMoeda + QStringLiteral("):"));
  ItemAceito = 1;
  forms::SetFocus(Text7);

  for (QWidget* w : {static_cast<QWidget*>(Label28), static_cast<QWidget*>(Label29), static_cast<QWidget*>(Combo1),
                     static_cast<QWidget*>(Combo2)})
    w->show();
  preencheCombo(Combo1, store::Banco::MDBBusiness, QStringLiteral("SELECT * FROM CadPacientes ORDER BY Nome"));
  preencheCombo(Combo2, store::Banco::MDBVendas, QStringLiteral("SELECT * FROM CadFuncionarios ORDER BY Nome"));
  CarregaCombo6();

  Check2->show();
  try {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("MostraIPI"));
    if (rs.RecordCount() == 0) {
      rs.AddNew();
      rs["Mostra"] = 0;
      rs.Update();
    }
    rs.MoveLast();
    const bool mostra = rs["Mostra"].toInt() == 1;
    rs.Close();
    aux.Close();
    Label46->hide();
    Text23->hide();
    Check3->setChecked(mostra);
    Label46->setVisible(mostra);
    Text23->setVisible(mostra);
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("0013"));
  }
  store::FormPronto = true;
}

void FVendas::preencheCombo(QComboBox* combo, store::Banco banco, const QString& sql) {
  combo->clear();
  combo->setEditText(QString());
  try {
    dao::Database db = store::AbreBanco(store::Pasta::Dados, banco);
    dao::Recordset rs = db.OpenRecordset(sql);
    for (; !rs.Eof(); rs.MoveNext())
      if (!rs["Nome"].isNull()) combo->addItem(rs["Nome"].toString());
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("0013"));
  }
  combo->setCurrentIndex(-1);
  combo->setEditText(QString());
}

void FVendas::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  bancoVenda_.Close();
  plano_.fecha();
}

void FVendas::CSair_Click() { Unload(); }

// -------------------------------------------------------- slots and list --

QStringList FVendas::linhasDoItem(int i, int tracos, bool comMoeda) const {
  const QString moeda = comMoeda ? store::SimboloMoeda + QLatin1Char(' ') : QString();
  return {QStringLiteral("Produto        : ") + ItemProduto[size_t(i)],
          QStringLiteral("Valor Unit.    : ") + moeda + fv(ItemValUnit[size_t(i)]),
          QStringLiteral("Quantidade  : ") + QString::number(ItemQtde[size_t(i)]),
          QStringLiteral("Valor Total   : ") + moeda + fv(ItemValUnit[size_t(i)] * ItemQtde[size_t(i)]),
          QString(tracos, QLatin1Char('-'))};
}

int FVendas::slotDoProduto(const QString& codigo) const {
  const int ultimo = qMin<int>(ProximoItem, MaxItens);
  for (int i = 1; i <= ultimo; ++i)
    if (!ItemCodProd[size_t(i)].trimmed().isEmpty() && ItemCodProd[size_t(i)] == codigo) return i;
  return 0;
}

void FVendas::CAdicionar_Click() {
  Text3->setText(fv(Text3->text()));
  if (Text4->text().trimmed().isEmpty()) Text4->setText(QStringLiteral("1"));
  if (Text2->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("O campo Produto não pode ser deixado em branco!!!"), forms::vbCritical, Titulo);
    forms::SetFocus(Text2);
    return;
  }
  // The slots hold whole quantities up to 32767; anything else would be
  // cut or overflow when stored.
  const std::optional<qint16> qtde = quantidade(Text4->text());
  if (!qtde) {
    forms::MsgBox(QStringLiteral("Quantidade inválida!!! Digite um número inteiro de 1 a 32767!!!"), forms::vbCritical,
                  Titulo);
    forms::SetFocus(Text4);
    return;
  }
  ItemAceito = 1;

  const int existente = slotDoProduto(Text16->text());
  // The line and the list's total must stay within what a currency column
  // holds, or the sale would be stored as a wrapped-around amount.
  try {
    dao::Money total = le(Text3->text()) * *qtde;
    for (int i = 1; i < ProximoItem; ++i) total += ItemValUnit[size_t(i)] * ItemQtde[size_t(i)];
  } catch (const dao::Error&) {
    forms::MsgBox(MsgValorAlto, forms::vbCritical, Titulo);
    forms::SetFocus(Text4);
    return;
  }

  // The stock of the product being entered, as the file holds it now: the
  // grid's cursor may stand on another product meanwhile.
  dao::Value estoque;
  bool temLinhas = false;
  bool procurado = false;  // the item's product, read from the file, was looked for there
  try {
    bool codNumero = false;
    const qint64 cod = Text16->text().trimmed().toLongLong(&codNumero);
    if (codNumero) {
      const std::optional<dao::Value> lido = EstoqueDoProduto(Data1->Database(), cod);
      temLinhas = lido.has_value();
      if (temLinhas) estoque = *lido;
      procurado = true;
    }
  } catch (const dao::Error& e) {
    // Read a moment ago, the product can no longer be read: a sale of it
    // could not be stored.
    if (produtoDanificado(e, QStringLiteral("o produto \"%1\"").arg(Text2->text().trimmed()))) return;
    store::RegistraErro(QStringLiteral("0012"));
  }
  if (procurado && !temLinhas) {
    // The product chosen went after it was read (deleted at another
    // station): nothing of it joins the sale.
    for (QLineEdit* b : {Text2, Text3, Text4, Text5, Text9, Text16}) b->clear();
    store::AvisaEscolhidoExcluido(QStringLiteral("o produto escolhido"), Titulo);
    ItemAceito = 0;
    return;
  }
  if (temLinhas && !estoque.isNull() && arredondaPar(estoque.toMoney()) < *qtde) {
    forms::MsgBox(QStringLiteral("Este produto não possui estoque para esta venda!!!"), forms::vbOKOnly, Titulo);
    ItemAceito = 0;
    return;
  }

  if (existente == 0 && ProximoItem > MaxItens) {
    forms::MsgBox(QStringLiteral("A lista de compras está cheia!!! Uma venda pode ter no máximo 100 itens; conclua esta "
                                 "venda e continue em outra!!!"),
                  forms::vbCritical, Titulo);
    return;
  }

  // The amount paid goes before the merge is checked: a merge refused for
  // its stock leaves it empty too.
  Text6->setText(QString());
  if (existente > 0) {
    const int nova = int(ItemQtde[size_t(existente)]) + *qtde;
    if (temLinhas && !estoque.isNull() && estoque.toMoney() < dao::Money::fromInt(nova)) {
      forms::MsgBox(QStringLiteral("Este produto não pode mais ser adicionado!!!"), forms::vbOKOnly, Titulo);
      return;
    }
    if (nova > QtdeMaxima) {
      forms::MsgBox(QStringLiteral("Quantidade inválida!!! Um item pode ter no máximo 32767 unidades!!!"),
                    forms::vbCritical, Titulo);
      return;
    }
  }

  // The receipt window keeps the sale it shows: the next sale's items do not
  // reach its ticket.
  if (existente > 0) {
    ItemQtde[size_t(existente)] = qint16(ItemQtde[size_t(existente)] + *qtde);
    List1->clear();
    for (int i = 1; i < ProximoItem; ++i)
      if (!ItemProduto[size_t(i)].trimmed().isEmpty()) List1->addItems(linhasDoItem(i, 28, true));
  } else {
    const QString moeda = store::SimboloMoeda + QLatin1Char(' ');
    List1->addItems({QStringLiteral("Produto        : ") + Text2->text(),
                     QStringLiteral("Valor Unit.    : ") + moeda + Text3->text(),
                     QStringLiteral("Quantidade  : ") + Text4->text().trimmed(),
                     QStringLiteral("Valor Total   : ") + moeda + Text5->text(), Tracos28});
    const size_t i = size_t(ProximoItem);
    ItemProduto[i] = Text2->text();
    ItemQtde[i] = *qtde;
    // Exact, as money: a double would lose the cents of a large amount.
    ItemValUnit[i] = le(Text5->text()) / qint64(*qtde);
    ItemCusto[i] = le(Text9->text());
    ItemCodProd[i] = Text16->text();
    ++ProximoItem;
  }
  List1->scrollToBottom();
  CalculaTotalItens();
  for (QLineEdit* b : {Text2, Text3, Text4, Text5}) b->clear();
  forms::SetFocus(Text1);
}

void FVendas::CalculaTotalItens() {
  dao::Money total;
  const int ultimo = qMin<int>(ProximoItem, MaxItens);
  for (int i = 1; i <= ultimo; ++i)
    if (!ItemProduto[size_t(i)].trimmed().isEmpty()) total += ItemValUnit[size_t(i)] * ItemQtde[size_t(i)];
  Label7->setText(fv(total));
  totaisAtuais_ = false;
}

void FVendas::MontaLista() {
  List1->clear();
  for (int i = 1; i < ProximoItem; ++i)
    if (!ItemProduto[size_t(i)].trimmed().isEmpty()) List1->addItems(linhasDoItem(i, 79, true));
  CalculaTotalItens();
}

void FVendas::ExcluirItem(QString& Produto) {
  const QString nome = Produto.trimmed();
  for (int i = 1; i < ProximoItem; ++i) {
    if (dao::CompareText(ItemProduto[size_t(i)].trimmed(), nome) != 0) continue;
    ItemProduto[size_t(i)].clear();
    ItemQtde[size_t(i)] = 0;
    ItemValUnit[size_t(i)] = dao::Money();
    ItemCusto[size_t(i)] = dao::Money();
    ItemCodProd[size_t(i)].clear();
  }
  MontaLista();
  // The list emptied item by item is a purchase given up, as Cancelar
  // Compra gives it up: an accepted voucher goes with it, unused, and so
  // does the discount it made, which the next sale would otherwise work
  // out again over its own items.
  if (List1->count() == 0) retiraVale();
}

void FVendas::LimpaListas() {
  for (size_t i = 1; i <= MaxItens; ++i) {
    ItemProduto[i].clear();
    ItemQtde[i] = 0;
    ItemValUnit[i] = dao::Money();
    ItemCusto[i] = dao::Money();
    ItemCodProd[i].clear();
  }
}

void FVendas::CCancelarItem_Click() {
  QListWidgetItem* sel = List1->currentItem();
  const QString linha = sel && sel->isSelected() ? sel->text() : QString();
  if (linha.trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Nenhum item está selecionado!!! Selecione na lista de compras o item que deseja "
                                 "excluir!!!"),
                  forms::vbExclamation, Titulo);
    return;
  }
  if (linha.left(7).compare(QStringLiteral("PRODUTO"), Qt::CaseInsensitive) != 0) {
    forms::MsgBox(linha + QStringLiteral(" não é um item válido!!! Selecione um item válido para poder exclui-lo da lista!!!"),
                  forms::vbCritical, Titulo);
    return;
  }
  if (forms::MsgBox(QStringLiteral("Tem certeza que deseja excluir ") + linha + QStringLiteral(" ?"), forms::vbYesNo,
                    Titulo) != forms::vbYes)
    return;
  QString nome = linha.mid(7).trimmed();
  if (nome.startsWith(QLatin1Char(':'))) nome.remove(0, 1);
  ExcluirItem(nome);
}

void FVendas::CCancCompra_Click() {
  if (forms::MsgBox(QStringLiteral("Tem certeza que deseja cancelar a compra?"), forms::vbYesNo,
                    QStringLiteral("Estoque Quelmora")) != forms::vbYes)
    return;
  LimpaListas();
  List1->clear();
  Label7->setText(QStringLiteral("0,00"));
  totaisAtuais_ = false;
  vendaRetida_ = false;
  Frame4->hide();
  limpaPagamento();
  // A voucher accepted for this purchase goes with it, unused: it never
  // pays the next customer's sale.
  largaVale();
  forms::SetFocus(Text1);
  ProximoItem = 1;
}

// ------------------------------------------------------------ lookups --

// The product list was read when the window loaded: a lookup that finds
// nothing reads it again once, so that products registered since, here or
// at another station, are found without reopening the counter. A lookup
// that finds something costs no re-reading.
// A product that stands on a damaged part of the file is said as such
// (named, with the file and the way to its repair), at every lookup, not
// as a product that does not exist.
bool FVendas::procuraNaGrade(const QString& criterio, const QString& valor, const QString& oQue) {
  buscaDanificada_ = false;
  semEscolha_.reset();
  for (int vez = 0; vez < 2; ++vez) {
    try {
      if (vez == 1) Data1->Refresh();
      forms::DataRecordset& rs = Data1->Recordset();
      if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        rs.FindFirst(criterio, {valor});
        if (!rs.NoMatch()) return true;
      }
    } catch (const dao::Error& e) {
      if (produtoDanificado(e, oQue)) {
        semEscolha_ = ProdutoSemEscolha{e, oQue};
        return false;
      }
      store::RegistraErro(QStringLiteral("500"));
    }
  }
  return false;
}

bool FVendas::produtoDanificado(const dao::Error& e, const QString& oQue) {
  if (e.number() != dao::err::UnrecognizedFormat) return false;
  buscaDanificada_ = true;
  // The question may take the cashier to the repair's window and back: the
  // sale being entered is held until it is concluded or cancelled, as a
  // sale refused for its register is.
  if (store::AvisaLeituraDanificada(e, oQue, Titulo) && ProximoItem > 1) vendaRetida_ = true;
  return true;
}

void FVendas::COk1_Click() {
  Text1->setText(store::Maiusculas(Text1->text().trimmed()));
  if (!store::FormPronto) return;
  const QString texto = Text1->text();
  const QString oQue = QStringLiteral("o produto \"%1\"").arg(texto);
  bool achou = false;
  if (procuraNaGrade(QStringLiteral("Produto LIKE ?"), dao::LikeLiteral(texto) + QLatin1Char('*'), oQue)) {
    try {
      // Checked as the lookup compared: case and accents ignored.
      achou = dao::StartsWithText(Data1->Recordset()["Produto"].toString(), texto);
    } catch (const dao::Error& e) {
      if (produtoDanificado(e, oQue)) semEscolha_ = ProdutoSemEscolha{e, oQue};
    }
  }
  if (!achou && !buscaDanificada_) forms::MsgBox(QStringLiteral("Produto não encontrado!!!"), forms::vbCritical, Titulo);
  Text1->clear();
  forms::SetFocus(Text1);
}

// The product is read from the grid's current row in the data control, so
// nothing waits for the grid to repaint first.
void FVendas::CAd_Click() {
  DBGrid1->SetCol(0);
  store::FormPronto = false;
  // After a lookup that could not read its product, the grid's cursor
  // stands where the lookup began, on a product nobody chose: the product
  // looked for is said again not to be read, until the cashier picks a row.
  if (semEscolha_) {
    const ProdutoSemEscolha procurado = *semEscolha_;
    produtoDanificado(procurado.erro, procurado.oQue);
    for (QLineEdit* b : {Text2, Text3, Text4, Text5}) b->clear();
    forms::SetFocus(Text1);
    store::FormPronto = true;
    return;
  }
  try {
    forms::DataRecordset& rs = Data1->Recordset();
    if (rs.RecordCount() > 0) {
      ProdutoGrade = rs["Produto"].toString();
      const dao::Value qtde = rs["Qtde"].value();
      if (qtde.isNull() || qtde.toMoney() <= dao::Money()) {
        forms::MsgBox(QStringLiteral("Não há estoque para este produto!!!"), forms::vbCritical, Titulo);
        ItemAceito = 0;
        store::FormPronto = true;
        return;
      }
      Text2->setText(ProdutoGrade);
      if (!rs["Valor"].isNull()) Text3->setText(fv(rs["Valor"].toMoney()));
      Text9->setText(QStringLiteral("0"));
      if (!rs["ValorCompra"].isNull()) Text9->setText(rs["ValorCompra"].toMoney().toPlainText());
      if (!rs["Cod"].isNull()) Text16->setText(rs["Cod"].toString());
      Text4->setText(QStringLiteral("1"));
    }
  } catch (const dao::Error& e) {
    if (escolhaIlegivel(e)) {
      forms::SetFocus(Text1);
      store::FormPronto = true;
      return;
    }
    store::RegistraErro(QStringLiteral("0011"));
  }
  Text1->clear();
  Text4->clear();
  forms::SetFocus(Text4);
  store::FormPronto = true;
}

void FVendas::DBGrid1_Escolhe() {
  try {
    forms::DataRecordset& rs = Data1->Recordset();
    if (rs.RecordCount() == 0) return;
    Text2->setText(rs["Produto"].toString());
    if (!rs["Valor"].isNull()) Text3->setText(rs["Valor"].toMoney().toPlainText());
    Text9->setText(QStringLiteral("0"));
    if (!rs["ValorCompra"].isNull()) Text9->setText(rs["ValorCompra"].toMoney().toPlainText());
    if (!rs["Cod"].isNull()) Text16->setText(rs["Cod"].toString());
    Text4->setText(QStringLiteral("1"));
  } catch (const dao::Error& e) {
    if (escolhaIlegivel(e)) return;
    store::RegistraErro(QStringLiteral("0014"));
  }
}

bool FVendas::escolhaIlegivel(const dao::Error& e) {
  for (QLineEdit* b : {Text2, Text3, Text4, Text5, Text9, Text16}) b->clear();
  if (produtoDanificado(e, ProdutoDaLista)) return true;
  if (e.number() != dao::err::RecordDeleted) return false;
  store::AvisaEscolhidoExcluido(QStringLiteral("o produto escolhido"), Titulo);
  return true;
}

void FVendas::COk2_Click() {
  ItemAceito = 1;
  if (Text7->text().trimmed().isEmpty()) return;
  Text16->clear();
  if (ModoCodBarras == 1) {
    const QString inicio = store::Maiusculas(Text7->text().trimmed());
    procuraNaGrade(QStringLiteral("CodBarras LIKE ?"), dao::LikeLiteral(inicio) + QLatin1Char('*'), produtoDeCodigo(inicio));
    QCoreApplication::processEvents();
    store::FormPronto = true;
    return;
  }
  store::FormPronto = false;
  if (Text7->text().endsWith(QLatin1Char('.'))) Text7->setText(Text7->text().chopped(1));
  const QString codigo = store::Maiusculas(Text7->text().trimmed());
  procuraNaGrade(QStringLiteral("CodBarras = ?"), codigo, produtoDeCodigo(codigo));
  if (buscaDanificada_) {
    Text7->clear();
    forms::SetFocus(Text7);
    store::FormPronto = true;
    return;
  }
  forms::DataRecordset& rs = Data1->Recordset();
  // The row the cursor stands on: the product found, else the row the
  // search started from. A row without a barcode is told apart.
  dao::Value achado;
  bool lido = false;
  try {
    achado = rs["CodBarras"].value();
    lido = true;
  } catch (const dao::Error& e) {
    if (produtoDanificado(e, produtoDeCodigo(codigo))) {
      Text7->clear();
      forms::SetFocus(Text7);
      store::FormPronto = true;
      return;
    }
    store::RegistraErro(QStringLiteral("500"));
  }
  if (!(lido && achado.isNull()) && dao::CompareText(achado.toString().trimmed(), codigo) != 0) {
    forms::MsgBox(QStringLiteral("Produto não encontrado!!!"), forms::vbCritical, Titulo);
    Text7->clear();
    forms::SetFocus(Text7);
    store::FormPronto = true;
    return;
  }
  if (achado.isNull()) {
    forms::MsgBox(QStringLiteral("Cód de Barras não encontrado!!!"), forms::vbCritical, Titulo);
    store::FormPronto = true;
    return;
  }
  CAd_Click();
  CAd_Click();
  CAdicionar_Click();
  if (ItemAceito == 0) {
    forms::MsgBox(QStringLiteral("Este produto não possui estoque para esta venda!!!"), forms::vbOKOnly, Titulo);
    ItemAceito = 1;
    store::FormPronto = true;
    return;
  }
  Text7->clear();
  forms::SetFocus(Text7);
  store::FormPronto = true;
}

void FVendas::CLimpar_Click() {
  for (QLineEdit* b : {Text2, Text3, Text4, Text5}) b->clear();
}

// A line total too large to hold shows empty; adding the item refuses it.
void FVendas::text3Change() {
  bool numero = false;
  const dao::Money unit = le(Text3->text(), &numero);
  if (!numero || Text4->text().trimmed().isEmpty()) return;
  bool qn = false;
  const dao::Money q = le(Text4->text(), &qn);
  if (!qn) return;
  try {
    Text5->setText(fv(unit * q));
  } catch (const dao::Error&) {
    Text5->clear();
  }
}

void FVendas::text4Change() {
  if (Text3->text().trimmed().isEmpty()) return;
  const dao::Money unit = le(Text3->text());
  if (Text4->text().trimmed().isEmpty()) {
    Text5->setText(fv(unit));
    return;
  }
  bool qn = false;
  const dao::Money q = le(Text4->text(), &qn);
  // A quantity that is no number has no line total.
  try {
    Text5->setText(qn ? fv(unit * q) : QString());
  } catch (const dao::Error&) {
    Text5->clear();
  }
}

// ------------------------------------------------------- payment panel --

void FVendas::CPagar_Click() {
  if (List1->count() == 0) {
    forms::MsgBox(QStringLiteral("Não há itens na lista de compras!!!"), forms::vbOKOnly, Titulo);
    return;
  }
  Frame4->show();
  Frame4->raise();
  Label8->setText(Label7->text());
  Label23->setText(Label7->text());
  forms::SetFocus(Text6);
  Text11->setText(QStringLiteral("0"));
  Text12->setText(QString());
  // The IPI and the amount paid that the panel keeps count as they will at
  // concluding, also when the discount boxes were already empty.
  AplicarDesc();
  reaplicaVale();
  totaisAtuais_ = true;
}

void FVendas::CCancelar_Click() { Frame4->hide(); }

// An accepted voucher stays the sale's discount, exactly its value, when the
// panel's totals are worked out again: a voucher is never spent on a sale
// that did not get its value. One worth more than the list now comes off.
void FVendas::reaplicaVale() {
  if (ValeAceito != 1) return;
  if (ValeValor > le(Label23->text())) {
    retiraVale();
    forms::MsgBox(QStringLiteral("O valor do vale não pode ser maior que o valor da venda!!! O vale foi retirado da venda."),
                  forms::vbCritical, Titulo);
    return;
  }
  Text12->setText(fv(ValeValor));
  text12LostFocus();
  Text12->setText(fv(ValeValor));
}

// The panel's steps work on what the boxes hold; an amount too large to
// work with leaves the totals as they were (concluding refuses it).
void FVendas::text11Change() {
  if (limpandoPagamento_) return;
  try {
    const dao::Money bruto = le(Label23->text());
    const dao::Money perc = le(Text11->text());
    const double desconto = (bruto * perc).toDouble() / 100.0;
    Text12->setText(fv(dao::DoubleText(desconto)));
  } catch (const dao::Error&) {
  }
}

// The net total and the change, from the gross total, the discount amount
// and the IPI: the IPI stays in the net total whichever box changed last,
// so that the panel shows what the sale is stored and printed with.
void FVendas::AplicarDesc() {
  try {
    const dao::Money liquido = le(Label23->text()) - le(Text12->text()) + le(Text23->text());
    Label8->setText(fv(liquido));
    bool pagoNumero = false;
    const dao::Money pago = le(Text6->text(), &pagoNumero);
    Label10->setText(pagoNumero ? fv(pago - liquido) : QStringLiteral("0,00"));
  } catch (const dao::Error&) {
  }
}

void FVendas::text12LostFocus() {
  try {
    const dao::Money bruto = le(Label23->text());
    if (bruto == dao::Money()) return;
    const dao::Money valor = le(Text12->text());
    Text11->setText((dao::Money::fromInt(100) * valor / bruto).toPlainText());
    // The percentage writes the amount back cut (10 of 30,00 gives 9,99):
    // an accepted voucher stays its exact value.
    if (ValeAceito == 1 && valor == valorDoVale()) Text12->setText(fv(ValeValor));
  } catch (const dao::Error&) {
  }
}

// What an accepted voucher puts in the discount box.
dao::Money FVendas::valorDoVale() const { return le(fv(ValeValor)); }

void FVendas::text6Change() {
  const QString t = Text6->text().trimmed();
  bool numero = false;
  const dao::Money pago = le(t, &numero);
  if (!t.isEmpty() && !numero) {
    Label10->setText(QStringLiteral("0,00"));
    return;
  }
  try {
    Label10->setText(fv(pago - le(Label8->text())));
  } catch (const dao::Error&) {
  }
}

void FVendas::check3Click() {
  try {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("MostraIPI"));
    if (rs.RecordCount() > 0) {
      rs.MoveLast();
      rs.Edit();
      rs["Mostra"] = Check3->isChecked() ? 1 : 0;
      rs.Update();
    }
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("0013"));
  }
  Label46->setVisible(Check3->isChecked());
  Text23->setVisible(Check3->isChecked());
}

void FVendas::check1Click() {
  if (!store::FormPronto) return;
  try {
    forms::DataRecordset& rs = Data2->Recordset();
    if (rs.RecordCount() == 0) return;
    rs.MoveLast();
    rs.Edit();
    rs["Imp"] = Check1->isChecked() ? 1 : 0;
    rs.Update();
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("0013"));
  }
}

// The panel's totals for the list as it stands now, keeping a discount
// given as a percentage: what the panel shows when it is opened, without
// showing it.
void FVendas::recalculaTotais() {
  Label23->setText(Label7->text());
  Label8->setText(Label7->text());
  if (Text11->text().trimmed().isEmpty()) Text11->setText(QStringLiteral("0"));
  if (le(Text11->text()) != dao::Money())
    text11Change();
  else
    Text12->setText(QString());  // no discount, as opening the panel leaves it
  AplicarDesc();
  reaplicaVale();
  totaisAtuais_ = true;
}

// ------------------------------------------------------- payment forms --

void FVendas::CarregaCombo6(bool relista) {
  Combo6->clear();
  Combo6->setEditText(QString());
  try {
    if (relista) {
      Data4->RecordSource = QStringLiteral("SELECT * FROM Pag ORDER BY Nome");
      Data4->Refresh();
    }
    // Read apart from the list, so that the form current in it stays so.
    dao::Recordset rs = Data4->Database().OpenRecordset(QStringLiteral("SELECT Nome FROM Pag ORDER BY Nome"));
    if (rs.Eof()) return;
    for (; !rs.Eof(); rs.MoveNext())
      if (!rs.value(0).isNull()) Combo6->addItem(rs.value(0).toString());
    Combo6->setCurrentIndex(-1);
    Combo6->setEditText(QStringLiteral("DINHEIRO"));
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("0013"));
  }
}

void FVendas::Combo6_Click() {
  Text6->setText(QString());
  // A card pays the whole net total ("CARTÃO ...", however it was typed).
  if (dao::StartsWithText(Combo6->currentText().trimmed(), QStringLiteral("CARTÃO"))) Text6->setText(Label8->text());
}

void FVendas::CPagAdd_Click() {
  Data4->RecordSource = QStringLiteral("SELECT * FROM Pag ORDER BY Nome");
  Data4->Refresh();
  Frame12->show();
  Frame12->raise();
}

void FVendas::CPagAdd2_Click() {
  try {
    forms::DataRecordset& rs = Data4->Recordset();
    rs.AddNew();
    rs["Nome"] = QString();
    rs.Update();
    Data4->RecordSource = QStringLiteral("SELECT * FROM Pag ORDER BY Nome");
    Data4->Refresh();
    if (Data4->Recordset().RecordCount() > 0) Data4->Recordset().MoveFirst();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    return;
  }
  forms::SetFocus(DBGrid3);
  CPagAdd2->setEnabled(false);
  CPagFechar2->setEnabled(false);
}

void FVendas::CPagSalvar_Click() {
  try {
    Data4->RecordSource = QStringLiteral("SELECT * FROM Pag ORDER BY Nome");
    Data4->Refresh();
    CPagAdd2->setEnabled(true);
    CPagFechar2->setEnabled(true);
    dao::Recordset& rs = Data4->Recordset().raw();
    for (rs.MoveFirst(); !rs.Eof();) {
      const dao::Value nome = rs["Nome"].value();
      if (!nome.isNull() && !nome.toString().trimmed().isEmpty()) {
        rs.Edit();
        rs["Nome"] = store::Maiusculas(nome.toString().trimmed());
        rs.Update();
        rs.MoveNext();
      } else {
        rs.Delete();
        rs.MoveNext();
      }
    }
  } catch (const dao::Error& e) {
    // Only a save that went through is reported as one.
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    CarregaCombo6();
    return;
  }
  CarregaCombo6();
  forms::MsgBox(QStringLiteral("Salvo com Sucesso!!!"), forms::vbOKOnly, Titulo);
}

void FVendas::CPagDel_Click() {
  if (store::NenhumEscolhido(*Data4, Titulo)) return;  // no question about a blank name
  const QString nome = DBGrid3->Text();
  if (forms::MsgBox(QStringLiteral("Tem certeza que deseja deletar a forma de pagamento '") + nome + QStringLiteral("'?"),
                    forms::vbCritical + forms::vbYesNo, Titulo) != forms::vbYes)
    return;
  // The form of the chosen row, by its code: the name shown may be another
  // row's too, or be gone, and a row that cannot be read deletes none.
  bool apagada = true;
  try {
    // One found gone leaves the list, none chosen in its place.
    apagada = store::ApagaEscolhido(*Data4, QStringLiteral("Pag"), QStringLiteral("Cod"),
                                    QStringLiteral("a forma de pagamento escolhida"), Titulo);
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
  }
  CarregaCombo6(apagada);
}

// -------------------------------------------------------- concluding --

void FVendas::CConcluir_Click() {
  // The key and the menu conclude as the button does: the box being typed
  // in is left first, so its own steps (the amount's percentage) have run
  // before the sale is read from the boxes.
  if (Frame4->isVisibleTo(this)) forms::SetFocus(CConcluir);
  if (Check2->isChecked() && !gravaPlanoDigitado()) return;
  if (!Text6->text().trimmed().isEmpty()) {
    bool alemDoLimite = false;
    if (!store::LeValor(Text6->text(), &alemDoLimite)) {
      forms::MsgBox(alemDoLimite ? store::MsgValorAlemDoLimite
                                 : QStringLiteral("O valor pago não é um valor válido!!! Digite o valor pago em números!!!"),
                    forms::vbCritical, Titulo);
      if (Frame4->isVisibleTo(this)) forms::SetFocus(Text6);
      return;
    }
    Text6->setText(fv(Text6->text()));
  }

  bool temItem = false;
  for (int i = 1; i < ProximoItem && !temItem; ++i)
    temItem = !ItemProduto[size_t(i)].trimmed().isEmpty() && !ItemCodProd[size_t(i)].trimmed().isEmpty();
  // Nothing to sell: no sale number is used up and no receipt offered.
  if (!temItem) {
    forms::MsgBox(QStringLiteral("Não há itens na lista de compras!!!"), forms::vbOKOnly, Titulo);
    forms::SetFocus(Text7);
    return;
  }
  // The panel may never have been opened for the list as it stands: the
  // totals that the sale and the receipt carry are worked out first.
  if (!totaisAtuais_) recalculaTotais();
  // A voucher is spent only on a sale that takes its whole value: a
  // discount typed over it gives way to the voucher again, for the cashier
  // to see before anything is stored.
  if (ValeAceito == 1 && le(Text12->text()) != valorDoVale()) {
    reaplicaVale();
    if (ValeAceito == 1)
      forms::MsgBox(QStringLiteral("O desconto foi alterado depois que o vale foi aceito!!! O valor do vale foi aplicado "
                                   "novamente como desconto; confira o total e conclua a venda novamente!!!"),
                    forms::vbCritical, Titulo);
    if (Frame4->isVisibleTo(this)) forms::SetFocus(Text6);
    return;
  }
  // The sale and its receipt both carry what the boxes hold now.
  std::optional<TotaisVenda> totais;
  try {
    totais = totaisDosCampos();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description() == store::MsgValorAlemDoLimite ? e.description() : MsgValorAlto, forms::vbCritical,
                  Titulo);
    return;
  }
  // Below zero either would charge more than the items.
  if (totais->desconto < dao::Money()) {
    forms::MsgBox(QStringLiteral("O desconto não pode ser negativo!!! Corrija o desconto para concluir a venda!!!"),
                  forms::vbCritical, Titulo);
    if (Frame4->isVisibleTo(this)) forms::SetFocus(Text12);
    return;
  }
  if (totais->ipi < dao::Money()) {
    forms::MsgBox(QStringLiteral("O valor do IPI não pode ser negativo!!! Corrija o valor do IPI para concluir a venda!!!"),
                  forms::vbCritical, Titulo);
    if (Text23->isVisibleTo(this)) forms::SetFocus(Text23);
    return;
  }
  if (totais->desconto > totais->bruto) {
    forms::MsgBox(QStringLiteral("O desconto não pode ser maior que o total da compra!!! Corrija o desconto para concluir "
                                 "a venda!!!"),
                  forms::vbCritical, Titulo);
    if (Frame4->isVisibleTo(this)) forms::SetFocus(Text11);
    return;
  }
  Label23->setText(fv(totais->bruto));
  Label8->setText(fv(totais->liquido));

  qint32 numero = 0;
  if (!(Check2->isChecked() ? VendaPrazo(numero) : VendaVista(numero))) return;
  vendaRetida_ = false;

  Label42->setText(QStringLiteral("Cód. da Venda: ") + QString::number(numero));
  Label42->show();
  // The grid shows the lowered stock: its rows are read again as they show,
  // without running the product list's query again.
  try {
    Data1->Reread();
  } catch (const dao::Error&) {
  }
  // The focus goes to the scanner's box before the panel that holds it is
  // hidden, rather than passing through the next box of the window.
  forms::SetFocus(Text7);
  Frame4->hide();
  const int resposta = forms::MsgBox(QStringLiteral("Deseja imprimir recibo?"), forms::vbYesNo, Titulo);
  if (resposta == forms::vbYes) {
    preencheRecibo(numero);
  } else {
    List1->clear();
    forms::SetFocus(Text7);
  }
  LimpaListas();
  ProximoItem = 1;
  totaisAtuais_ = false;
  Check2->setChecked(false);
  limpaPagamento();
}

// The next sale starts with no discount, IPI or amount paid.
void FVendas::limpaPagamento() {
  // Emptying the percentage would have its handler write "0,00" into the
  // amount's box (laying the text out) only for the next line to empty it:
  // the amount's box is emptied straight away, and the totals are worked
  // out from the empty boxes once, as the emptied amount's box does.
  const bool descontoMuda = !Text11->text().isEmpty() || !Text12->text().isEmpty();
  limpandoPagamento_ = true;
  Text11->setText(QString());
  limpandoPagamento_ = false;
  if (!Text12->text().isEmpty())
    Text12->setText(QString());
  else if (descontoMuda)
    AplicarDesc();
  Text23->setText(QString());
  Text6->setText(QString());
}

// The totals of the list as the boxes settle them, worked out once for the
// lines and the receipt: gross from the items, the discount amount as its
// box holds it (the percentage box writes it), the IPI from its box.
FVendas::TotaisVenda FVendas::totaisDosCampos() const {
  TotaisVenda t;
  for (int i = 1; i < ProximoItem; ++i)
    if (!ItemProduto[size_t(i)].trimmed().isEmpty()) t.bruto += ItemValUnit[size_t(i)] * ItemQtde[size_t(i)];
  // A discount or IPI typed past what money holds is no 0: the sale is
  // refused as for any amount too large (MsgValorAlto).
  for (const QLineEdit* caixa : {Text12, Text23}) {
    bool alemDoLimite = false;
    store::LeValor(caixa->text(), &alemDoLimite);
    if (alemDoLimite) throw dao::Error(dao::err::Overflow, store::MsgValorAlemDoLimite);
  }
  t.desconto = le(Text12->text());
  t.ipi = le(Text23->text());
  t.liquido = t.bruto - t.desconto + t.ipi;
  return t;
}

// The sale as the boxes and slots hold it, for the writer.
Venda FVendas::MontaVenda(bool aPrazo) {
  const TotaisVenda totais = totaisDosCampos();
  Venda v;
  for (int i = 1; i < ProximoItem; ++i) {
    const size_t s = size_t(i);
    if (ItemProduto[s].trimmed().isEmpty()) continue;
    v.itens.push_back({ItemProduto[s], ItemQtde[s], ItemValUnit[s], ItemCusto[s], ItemCodProd[s]});
  }
  v.bruto = totais.bruto;
  v.desconto = totais.desconto;
  v.ipi = totais.ipi;
  v.liquido = totais.liquido;
  v.percentual = Text11->text();
  if (Combo6->currentText().trimmed().isEmpty()) Combo6->setEditText(QStringLiteral("DINHEIRO"));
  v.pagamento = Combo6->currentText();
  v.cliente = Combo1->currentText();
  v.vendedor = Combo2->currentText();
  v.caixa = store::CodCaixa;
  v.nomeCaixa = store::NomeCaixa;
  v.caixaHabilitado = store::CaixaHabilitado;
  v.vale = ValeAceito == 1;
  v.valeCodigo = ValeCodigo;
  v.valeValor = ValeValor;
  v.aPrazo = aPrazo;
  if (v.aPrazo) v.parcelas = parcelasDoPlano();
  return v;
}

// The whole sale in one transaction over both files: the number, every
// stock decrement, every line or instalment and the voucher. Any failure
// leaves no trace and keeps the items at the counter for another try.
bool FVendas::gravaVenda(qint32& numero, const std::vector<ParcelaVenda>* plano) {
  numero = 0;
  Venda v = MontaVenda(false);
  if (plano) {
    v.aPrazo = true;
    v.parcelas = *plano;
  }
  try {
    if (!bancoVenda_.isOpen()) {
      dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
      db.Attach(store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF));
      bancoVenda_ = db;
    }
    numero = GravaVenda(bancoVenda_, v);
  } catch (const ProdutoForaDoArquivo& e) {
    // The list stays as it is, kept as a sale refused for its register is,
    // for the cashier to take that item out and conclude the rest.
    numero = 0;
    vendaRetida_ = true;
    forms::MsgBox(e.description() + QStringLiteral(" Retire o item da lista de compras e conclua a venda novamente!!!"),
                  forms::vbCritical, Titulo);
    return false;
  } catch (const dao::Error& e) {
    numero = 0;
    if (dynamic_cast<const SemCaixaAberto*>(&e)) {
      vendaRetida_ = true;
      segueCaixa(v);
    } else {
      bancoVenda_.Close();  // the next try starts on a fresh connection
    }
    forms::MsgBox(QStringLiteral("Não foi possível gravar a venda!!! ") + e.description() +
                      QStringLiteral(" Nada foi gravado: os itens continuam na lista para que a venda seja concluída "
                                     "novamente."),
                  forms::vbCritical, Titulo);
    return false;
  }
  segueCaixa(v);
  // The voucher went with this sale.
  largaVale();
  return true;
}

// The register the write found, opened or closed at another station since
// this one last read it, is this station's from now on, and the strip
// shows it.
void FVendas::segueCaixa(const Venda& v) {
  AdotaCaixa({v.caixa, v.nomeCaixa, v.caixaHabilitado});
  MostraCaixa();
}

bool FVendas::VendaVista(qint32& CodigoVenda) { return gravaVenda(CodigoVenda, nullptr); }

// A credit sale without a plan is refused before it takes a number.
bool FVendas::VendaPrazo(qint32& CodigoVenda) {
  CodigoVenda = 0;
  std::vector<ParcelaVenda> plano;
  try {
    plano = parcelasDoPlano();
  } catch (const dao::Error& e) {
    // A plan that could not be read is no plan without instalments: the
    // sale waits, its items kept, until the plan reads again.
    store::AvisaFalhaDeLeitura(e, PlanoDaVenda, Titulo);
    return false;
  }
  if (plano.empty()) {
    forms::MsgBox(QStringLiteral("Não há parcelas computadas!!!"), forms::vbCritical, Titulo);
    // back to the plan, to choose the number of instalments
    Frame7->show();
    Frame7->raise();
    forms::SetFocus(Combo3);
    return false;
  }
  // The instalments add up to what the sale is stored with. A sale that
  // changed after its plan gets the amounts spread again over its total,
  // and the cashier sees them before anything is stored; amounts the
  // cashier typed for the same total stay for the cashier to mend.
  dao::Money soma;
  for (const ParcelaVenda& p : plano) soma += p.valor;
  const dao::Money total = totaisDosCampos().liquido;
  if (soma != total && totalDoPlano_ == total) {
    forms::MsgBox(QStringLiteral("A soma das parcelas (") + store::SimboloMoeda + QLatin1Char(' ') + fv(soma) +
                      QStringLiteral(") não confere com o total da venda (") + store::SimboloMoeda + QLatin1Char(' ') +
                      fv(total) + QStringLiteral(")!!! Corrija os valores das parcelas e conclua a venda novamente!!!"),
                  forms::vbCritical, Titulo);
    Frame7->show();
    Frame7->raise();
    forms::SetFocus(DBGrid2);
    return false;
  }
  // Amounts that add up may still hold one below zero (or a zero on a sale
  // that costs something): such an instalment would have the customer paid
  // back, or owe nothing on a due date. Refused as a negative discount is.
  const bool parcelaRuim = std::any_of(plano.begin(), plano.end(), [&total](const ParcelaVenda& p) {
    return p.valor < dao::Money() || (p.valor == dao::Money() && total > dao::Money());
  });
  if (soma == total && parcelaRuim) {
    forms::MsgBox(QStringLiteral("O valor de cada parcela deve ser maior que zero!!! Corrija os valores das parcelas e "
                                 "conclua a venda novamente!!!"),
                  forms::vbCritical, Titulo);
    Frame7->show();
    Frame7->raise();
    forms::SetFocus(DBGrid2);
    return false;
  }
  if (soma != total) {
    if (refazValoresDoPlano(total))
      forms::MsgBox(QStringLiteral("O total da venda mudou depois que as parcelas foram calculadas!!! As parcelas foram "
                                   "calculadas novamente para o total de ") +
                        store::SimboloMoeda + QLatin1Char(' ') + fv(total) +
                        QStringLiteral("; confira-as e conclua a venda novamente!!!"),
                    forms::vbCritical, Titulo);
    Frame7->show();
    Frame7->raise();
    return false;
  }
  if (!gravaVenda(CodigoVenda, &plano)) return false;
  planoGravado_ = plano;
  return true;
}

// ---------------------------------------------------- store-credit voucher --

void FVendas::CValeCli_Click() {
  Frame10->show();
  Frame10->raise();
  forms::SetFocus(Text21);
}

void FVendas::CValeOk_Click() {
  auto recusa = [this](const QString& texto, QLineEdit* foco) {
    forms::MsgBox(texto, forms::vbCritical, Titulo);
    forms::SetFocus(foco);
  };
  if (Text22->text().trimmed().isEmpty()) return recusa(QStringLiteral("Preencha o valor!!!"), Text22);
  bool alemDoLimite = false;
  const std::optional<dao::Money> valor = store::LeValor(Text22->text(), &alemDoLimite);
  if (alemDoLimite) return recusa(store::MsgValorAlemDoLimite, Text22);
  if (!valor || *valor < dao::Money())
    return recusa(QStringLiteral("O valor do vale não é um valor válido!!! Digite o valor em números!!!"), Text22);
  if (*valor > le(Label8->text()))
    return recusa(QStringLiteral("O valor do vale não pode ser maior que o valor da venda!!!"), Text22);
  // The code exactly as typed: neither trimmed nor padded.
  const QString codigo = Text21->text();
  dao::Value valorVale;
  dao::Value usado;
  try {
    dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM VCli WHERE CB = ? ORDER BY Cod"), {codigo});
    if (rs.Eof()) return recusa(QStringLiteral("Não há vale com este código cadastrado!!!"), Text21);
    rs.MoveLast();
    valorVale = rs["Valor"].value();
    usado = rs["Ut"].value();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    return;
  }
  if (!usado.isNull() && usado.toInt() == 1)
    return recusa(QStringLiteral("Este vale já foi utilizado e não tem mais validade de compras!!!"), Text21);
  if (valorVale.isNull() || valorVale.toMoney() != *valor)
    return recusa(QStringLiteral("O valor digitado não corresponde ao valor do vale!!!"), Text22);

  ValeCodigo = codigo;
  ValeValor = *valor;
  Text12->setText(Text22->text());
  ValeAceito = 1;
  // The percentage as the amount makes it of the gross, as on leaving the
  // amount box; then the amount is exactly the voucher's value again.
  text12LostFocus();
  Frame10->hide();
  Text12->setText(fv(Text22->text()));
  Text21->clear();
  Text22->clear();
}

// Cancelling the entry after a voucher was accepted takes the voucher back
// off the sale, with its discount.
void FVendas::CValeCanc_Click() { retiraVale(); }

void FVendas::retiraVale() {
  if (ValeAceito == 1) {
    Text11->setText(QStringLiteral("0"));
    Text12->setText(QString());
  }
  largaVale();
}

void FVendas::largaVale() {
  ValeAceito = 0;
  ValeCodigo.clear();
  ValeValor = dao::Money();
  Text21->clear();
  Text22->clear();
  Frame10->hide();
}

// ------------------------------------------------------ instalment plan --

namespace {

// A date typed as day/month/year.
std::optional<QDate> leData(const QString& texto) {
  const QString t = texto.trimmed();
  for (const char* forma : {"d/M/yyyy", "d/M/yy"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(forma));
    if (d.isValid()) {
      if (d.year() < 1930) d = d.addYears(100);
      return d;
    }
  }
  return std::nullopt;
}

QString textoData(QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

void FVendas::esvaziaPlano(bool emSegundoPlano) {
  descartaDigitadoNoPlano();
  if (!plano_.esvazia(Data3->DatabaseName, emSegundoPlano)) store::RegistraErro(QStringLiteral("0013"));
}

// What was typed into the plan's grid and not yet stored belongs to the
// plan being dropped or made again: the cell being edited is closed without
// being written, and the row's edits are dropped, so that nothing of it is
// stored later into a row that is gone.
void FVendas::descartaDigitadoNoPlano() {
  totalDoPlano_.reset();
  DBGrid2->reset();
  Data3->UpdateControls();
}

void FVendas::Check2_Click() {
  Frame8->hide();
  if (!Check2->isChecked()) {
    // The plan goes with the credit sale, its commit finishing while the
    // cashier goes on. The panel is hidden, and filled afresh (plan, lists,
    // first due date) when the box is ticked again.
    Frame7->hide();
    esvaziaPlano(true);
    return;
  }
  esvaziaPlano(false);
  PreencheCombo3();
  PreencheCombo4();
  Combo4->setEditText(QStringLiteral("DINHEIRO"));
  try {
    Data3->Refresh();
  } catch (const dao::Error& e) {
    // The plan's grid would show what it read before, as if it were this
    // sale's: no plan is offered over a table that cannot be read.
    store::AvisaFalhaDeLeitura(e, PlanoDaVenda, Titulo);
    const QSignalBlocker semPlano(Check2);
    Check2->setChecked(false);
    return;
  }
  Frame7->show();
  Frame7->raise();
  Text20->setText(textoData(PrimeiroVencimento(store::Hoje())));
  forms::SetFocus(Combo3);
}

void FVendas::PreencheCombo3() {
  Combo3->clear();
  for (int i = 1; i <= 50; ++i) Combo3->addItem(QString::number(i));
  Combo3->setCurrentIndex(-1);
}

void FVendas::PreencheCombo4() {
  QStringList nomes{QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTÃO")};
  try {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM Cartao ORDER BY Nome"));
    for (; !rs.Eof(); rs.MoveNext())
      if (!rs["Nome"].isNull() && !rs["Nome"].toString().trimmed().isEmpty()) nomes << rs["Nome"].toString();
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("0013"));
  }
  for (QComboBox* c : {Combo4, Combo5}) {
    c->clear();
    c->addItems(nomes);
    c->setCurrentIndex(-1);
  }
  Combo4->addItem(QStringLiteral("Adicionar Novo..."));
}

void FVendas::Combo3_Click() {
  const int n = Combo3->currentText().toInt();
  if (n < 1) return;
  const std::optional<QDate> primeira = leData(Text20->text());
  if (!primeira) {
    forms::MsgBox(QStringLiteral("Data inválida!!! Digite a data da 1ª parcela como dia/mês/ano!!!"), forms::vbCritical,
                  Titulo);
    forms::SetFocus(Text20);
    return;
  }
  // The plan spreads the total the sale would be stored with now.
  dao::Money total;
  try {
    if (!totaisAtuais_) recalculaTotais();
    total = totaisDosCampos().liquido;
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description() == store::MsgValorAlemDoLimite ? e.description() : MsgValorAlto, forms::vbCritical,
                  Titulo);
    return;
  }
  const QString forma = dao::CutToWidth(Combo4->currentText(), 50);
  const std::vector<ParcelaVenda> plano = PlanoDeParcelas(total, n, *primeira, forma);
  descartaDigitadoNoPlano();
  try {
    dao::Database& db = Data3->Database();
    db.BeginTrans();
    try {
      db.Execute(QStringLiteral("DELETE * FROM PrazoTemp"));
      for (int i = 0; i < int(plano.size()); ++i)
        db.Execute(QStringLiteral("INSERT INTO PrazoTemp (Parc, Data, Valor, FormaPag) VALUES (?, ?, ?, ?)"),
                   {i + 1, plano[size_t(i)].data, plano[size_t(i)].valor, plano[size_t(i)].formaPag});
      db.CommitTrans();
    } catch (...) {
      db.Rollback();
      throw;
    }
    totalDoPlano_ = total;
    DBGrid2->setEnabled(true);
    Data3->Refresh();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
  }
}

void FVendas::Combo4_Click() {
  if (Combo4->currentText() != QStringLiteral("Adicionar Novo...")) return;
  Combo4->setEditText(QString());
  forms::SetFocus(Combo4);
  QCoreApplication::processEvents();
}

// A new card name typed as the plan's payment type is learnt, trimmed and
// in capitals; the three fixed names only take capitals.
void FVendas::Combo4_LostFocus() {
  const QString nome = dao::CutToWidth(store::Maiusculas(Combo4->currentText().trimmed()), 50);
  Combo4->setEditText(nome);
  if (nome.isEmpty() || nome == store::Maiusculas(QStringLiteral("Adicionar Novo..."))) return;
  if (nome != QStringLiteral("CARTÃO") && nome != QStringLiteral("CHEQUE") && nome != QStringLiteral("DINHEIRO")) {
    try {
      dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
      if (aux.OpenRecordset(QStringLiteral("SELECT * FROM Cartao WHERE Nome = ?"), {nome}).Eof())
        aux.Execute(QStringLiteral("INSERT INTO Cartao (Nome) VALUES (?)"), {nome});
    } catch (const dao::Error&) {
      store::RegistraErro(QStringLiteral("0013"));
    }
  }
  PreencheCombo4();
  Combo4->setEditText(nome);
}

void FVendas::CEditarFinalizar_Click() {
  forms::DataRecordset& rs = Data3->Recordset();
  if (rs.RecordCount() == 0 || rs.Eof() || rs.Bof()) {
    forms::MsgBox(QStringLiteral("Não há parcelas computadas!!!"), forms::vbCritical, Titulo);
    return;
  }
  Label33->setText(rs["Parc"].isNull() ? QString() : QString::number(rs["Parc"].toInt()));
  Text18->setText(rs["Data"].isNull() ? QString() : textoData(rs["Data"].toDate()));
  Text19->setText(rs["Valor"].isNull() ? QString() : fv(rs["Valor"].toMoney()));
  Combo5->setEditText(rs["FormaPag"].isNull() ? QString() : rs["FormaPag"].toString());
  Frame8->show();
  Frame8->raise();
}

void FVendas::COkPrazo_Click() {
  const std::optional<QDate> data = leData(Text18->text());
  if (!data) {
    forms::MsgBox(QStringLiteral("Data inválida!!! Digite a data de vencimento como dia/mês/ano!!!"), forms::vbCritical,
                  Titulo);
    forms::SetFocus(Text18);
    return;
  }
  try {
    forms::DataRecordset& rs = Data3->Recordset();
    if (rs.RecordCount() == 0 || rs.Eof() || rs.Bof()) {
      Frame8->hide();
      return;
    }
    rs.Edit();
    rs["Parc"] = Label33->text().toInt();
    rs["Data"] = *data;
    rs["FormaPag"] = dao::CutToWidth(Combo5->currentText(), 50);
    rs.Update();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    return;
  }
  Frame8->hide();
}

void FVendas::CFinalizarPrazo_Click() {
  // A cell of the plan whose text its row refuses stays open in sight.
  if (!gravaPlanoDigitado()) return;
  // The focus goes where concluding takes it first before the plan is
  // hidden: hiding the box that holds it would pass it on to the next box
  // of the window, only to be taken from there at once.
  if (Frame4->isVisibleTo(this)) forms::SetFocus(CConcluir);
  Frame7->hide();
  CConcluir_Click();
  // A credit sale that was not concluded keeps its plan in sight.
  if (Check2->isChecked()) {
    Frame7->show();
    Frame7->raise();
  }
}

void FVendas::CCancPrazo_Click() {
  Check2->setChecked(false);
  Frame7->hide();
}

// What the cashier typed into the plan's grid, the cell being edited and
// the row not yet left, is written into the plan before the plan is read,
// as the grid would write it on leaving the row. False when the row refuses
// it: the message was shown and the cell stays open to be mended.
bool FVendas::gravaPlanoDigitado() {
  if (!DBGrid2->CommitEdit()) return false;
  try {
    Data3->UpdateRecord();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    return false;
  }
  return true;
}

// The plan's amounts spread again over `total`; each instalment keeps its
// due date and payment type.
bool FVendas::refazValoresDoPlano(dao::Money total) {
  try {
    dao::Database& db = Data3->Database();
    std::vector<qint64> linhas;
    {
      dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Cod FROM PrazoTemp ORDER BY Parc, Cod"));
      for (; !rs.Eof(); rs.MoveNext()) linhas.push_back(rs["Cod"].toInt());
    }
    const std::vector<dao::Money> valores = ValoresDasParcelas(total, int(linhas.size()));
    db.BeginTrans();
    try {
      for (size_t i = 0; i < linhas.size(); ++i)
        db.Execute(QStringLiteral("UPDATE PrazoTemp SET Valor = ? WHERE Cod = ?"), {valores[i], linhas[i]});
      db.CommitTrans();
    } catch (...) {
      db.Rollback();
      throw;
    }
    totalDoPlano_ = total;
    Data3->Refresh();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    return false;
  }
  return true;
}

// The plan as this station's table holds it, in instalment order. Read
// whole in one look at the file (a recordset that could change it would
// count the rows, read their keys and then the rows, each a look of its
// own), as the sale takes it whole. A plan that cannot be read throws: it
// is not an empty one.
std::vector<ParcelaVenda> FVendas::parcelasDoPlano() {
  std::vector<ParcelaVenda> plano;
  dao::Recordset rs =
      Data3->Database().OpenRecordset(QStringLiteral("SELECT Data, Valor, FormaPag FROM PrazoTemp ORDER BY Parc, Cod"));
  for (; !rs.Eof(); rs.MoveNext())
    plano.push_back({rs["Data"].isNull() ? QDate() : rs["Data"].toDate(),
                     rs["Valor"].isNull() ? dao::Money() : rs["Valor"].toMoney(),
                     rs["FormaPag"].isNull() ? QString() : rs["FormaPag"].toString()});
  return plano;
}

void FVendas::preencheRecibo(qint32 numero) {
  FRecibo& r = forms::Get<FRecibo>();
  const QString hoje = store::Hoje().toString(QStringLiteral("dd/MM/yyyy"));
  if (Check1->isChecked()) {
    r.Text1->clear();
    r.Text1->setPlainText(Text13->text() + QLatin1Char('\n') + Text14->text() + QLatin1Char('\n') + Text15->text() +
                          QLatin1Char('\n') + QStringLiteral("Data: ") + hoje + QLatin1Char('\n'));
    AcrescentaLinha(r.Text1, QStringLiteral("Cliente: ") + Combo1->currentText());
  }
  r.LimpaItens();
  r.LProduto->clear();
  for (int i = 1; i < ProximoItem; ++i) {
    const size_t s = size_t(i);
    if (ItemProduto[s].trimmed().isEmpty()) continue;
    r.AcrescentaItem(ItemProduto[s], QString::number(ItemQtde[s]), fv(ItemValUnit[s]), fv(ItemValUnit[s] * ItemQtde[s]));
  }
  r.Label7->setText(QStringLiteral("TOTAL FINAL: R$ ") + Label8->text());
  const QString perc = Text11->text().trimmed();
  if (!perc.isEmpty() && arredondaPar(le(perc)) >= 1) {
    r.Label8->setText(QStringLiteral(" DESCONTO UTILIZADO: ") + Text11->text() + QStringLiteral("%"));
    r.Label8->show();
  } else if ((perc == QStringLiteral("0") || perc.isEmpty()) && !Text12->text().trimmed().isEmpty()) {
    r.Label8->setText(QStringLiteral(" DESCONTO: R$ ") + fv(Text12->text()));
    r.Label8->show();
  }
  for (int i = 0; i < List1->count(); ++i) r.LProduto->addItem(List1->item(i)->text());
  r.Label10->setText(store::CompletaZeros(numero, 6));
  r.LProduto->addItem(QStringLiteral("TOTAL: R$ ") + Label8->text());
  if (!Text23->text().trimmed().isEmpty()) {
    r.Frame2->setTitle(QStringLiteral("   Valor do IPI: R$ ") + fv(Text23->text()) + QStringLiteral("   "));
    r.Frame2->show();
  }
  forms::SetFocus(Text7);
  QString detalhes = QStringLiteral("Forma de Pagamento: ") + Combo6->currentText() + QLatin1Char('\n');
  if (!Text12->text().trimmed().isEmpty()) detalhes += QStringLiteral("Desconto: R$ ") + Text12->text() + QLatin1Char('\n');
  if (!Combo2->currentText().trimmed().isEmpty())
    detalhes += QStringLiteral("Vendedor: ") + Combo2->currentText() + QLatin1Char('\n');
  // The instalments the sale was stored with, not the plan's table read
  // again: the receipt lists them all or the sale was not concluded.
  if (Check2->isChecked()) {
    for (size_t i = 0; i < planoGravado_.size(); ++i)
      detalhes += QStringLiteral("Parcela: %1 - Valor: R$ ").arg(i + 1) + fv(planoGravado_[i].valor) +
                  QStringLiteral(" Venc.: ") + textoData(planoGravado_[i].data) + QLatin1Char('\n');
  }
  r.Text3->setPlainText(detalhes);
  r.Show();
}

}  // namespace sales
