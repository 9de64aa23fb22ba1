#include "FRecibo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QtMath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QHash>
#include <QAbstractTextDocumentLayout>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/print/Printer.h"
#include "store/Modulo.h"

namespace sales {

namespace {

// Designed in twips; 15 twips make a pixel.
void place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(left / 15, top / 15, width / 15, height / 15);
}

template <class W>
W* make(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
  auto* l = make<QLabel>(parent, name);
  l->setText(caption);
  return l;
}

const QString Cinza = QStringLiteral("background:#c0c0c0; font-weight:bold;");

void greyBordered(QLabel* l) {
  l->setFrameShape(QFrame::Box);
  l->setAutoFillBackground(true);
  l->setStyleSheet(Cinza);
}

// The bottom band of the page, where the discount banner and the total
// stand side by side (pixels).
constexpr int BandaEsquerda = 240 / 15, BandaDireita = 6855 / 15, BandaTopo = 8640 / 15, BandaAltura = 375 / 15;
constexpr int LarguraDoTotal = 2415 / 15, LarguraDoDesconto = 4215 / 15;

// The width a bordered label needs for its text, with a little air each side.
int larguraPara(QLabel* l) {
  l->ensurePolished();
  return l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth() + 6;
}

// The lines a text takes in a box of the receipt, wrapped as the box wraps
// it at `largura` pixels of text.
int linhasDoTexto(const QPlainTextEdit* box, const QString& texto, qreal largura) {
  QTextLayout layout(texto, box->font());
  QTextOption opcao;
  opcao.setWrapMode(box->lineWrapMode() == QPlainTextEdit::NoWrap ? QTextOption::NoWrap : box->wordWrapMode());
  layout.setTextOption(opcao);
  int linhas = 0;
  layout.beginLayout();
  for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
    linha.setLineWidth(largura);
    ++linhas;
  }
  layout.endLayout();
  return qMax(1, linhas);
}

// The width of text inside a box with its scroll bars off.
qreal larguraDoTexto(const QPlainTextEdit* box, int larguraDaCaixa) {
  return larguraDaCaixa - 2 * box->frameWidth() - 2 * box->document()->documentMargin();
}

// The height a box needs to show all its text without scrolling (the empty
// line after the last line break shows nothing).
int alturaPara(const QPlainTextEdit* box) {
  const qreal largura = larguraDoTexto(box, box->width());
  QStringList blocos = box->toPlainText().split(QLatin1Char('\n'));
  if (blocos.size() > 1 && blocos.last().isEmpty()) blocos.removeLast();
  int linhas = 0;
  for (const QString& bloco : std::as_const(blocos)) linhas += linhasDoTexto(box, bloco, largura);
  // A line as tall as the box lays it out.
  qreal altura = QFontMetricsF(box->font()).lineSpacing();
  const QTextBlock primeiro = box->document()->firstBlock();
  box->document()->documentLayout()->blockBoundingRect(primeiro);  // lays the block out
  if (primeiro.layout() && primeiro.layout()->lineCount() > 0)
    altura = box->document()->documentLayout()->blockBoundingRect(primeiro).height() / primeiro.layout()->lineCount();
  return qCeil(linhas * altura + 2 * box->document()->documentMargin()) + 2 * box->frameWidth() + 1;
}

// The item columns' place on the page (pixels): the product's column starts
// at the page's left edge, the total's ends at its right edge; the columns
// share their borders.
constexpr int ItensEsquerda = 240 / 15, ItensDireita = (5640 + 1215) / 15;
constexpr int LarguraQtde = 855 / 15, LarguraValor = 1215 / 15, LarguraProdutoMinima = 90;

// While it lives, the receipt is laid out for paper: no scroll bars, every
// box as tall as its text, and what stands under a grown box moved down
// with it; the paper grows as tall as it needs. Put back as it was after.
class Papel {
 public:
  explicit Papel(FRecibo& r) : r_(r), folha_(r.Folha->size()) {
    for (QWidget* w : r.Folha->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) lugares_.insert(w, w->geometry());
    for (QPlainTextEdit* box : r.Folha->findChildren<QPlainTextEdit*>()) {
      barras_.insert(box, {box->verticalScrollBarPolicy(), box->horizontalScrollBarPolicy(), box->verticalScrollBar()->value()});
      box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      box->verticalScrollBar()->setValue(0);
    }
    const int cabecalho = cresce(r.Text1);
    int itens = 0;
    for (QPlainTextEdit* c : {r.TProduto, r.TQtde, r.TValor, r.TTotal}) itens = qMax(itens, cresce(c));
    for (QPlainTextEdit* c : {r.TProduto, r.TQtde, r.TValor, r.TTotal})
      c->setGeometry(c->x(), lugares_.value(c).y() + cabecalho, c->width(), lugares_.value(c).height() + itens);
    for (QLabel* l : {r.Label3, r.Label4, r.Label5, r.Label6}) desce(l, cabecalho);
    for (QWidget* w : std::initializer_list<QWidget*>{r.Label7, r.Label8, r.Frame2}) desce(w, cabecalho + qMax(0, itens));
    desce(r.Text2, cresce(r.Text3));
    cresce(r.Text2);
    int fundo = folha_.height();
    for (QWidget* w : lugares_.keys())
      if (w->isVisibleTo(r.Folha)) fundo = qMax(fundo, w->geometry().bottom() + 16);
    r.Folha->resize(folha_.width(), fundo);
  }
  ~Papel() {
    for (auto it = barras_.begin(); it != barras_.end(); ++it) {
      it.key()->setVerticalScrollBarPolicy(it->vertical);
      it.key()->setHorizontalScrollBarPolicy(it->horizontal);
    }
    for (auto it = lugares_.begin(); it != lugares_.end(); ++it) it.key()->setGeometry(*it);
    r_.Folha->resize(folha_);
    for (auto it = barras_.begin(); it != barras_.end(); ++it) it.key()->verticalScrollBar()->setValue(it->valor);
  }
  Papel(const Papel&) = delete;
  Papel& operator=(const Papel&) = delete;

 private:
  // Grows the box to its text; gives back by how much.
  static int cresce(QPlainTextEdit* box) {
    const int mais = qMax(0, alturaPara(box) - box->height());
    box->resize(box->width(), box->height() + mais);
    return mais;
  }
  static void desce(QWidget* w, int quanto) { w->move(w->x(), w->y() + quanto); }

  struct Barras {
    Qt::ScrollBarPolicy vertical, horizontal;
    int valor;
  };
  FRecibo& r_;
  QSize folha_;
  QHash<QWidget*, QRect> lugares_;
  QHash<QPlainTextEdit*, Barras> barras_;
};

void failure(const QString& description) {
  forms::MsgBox(QStringLiteral("Erro: ") + description +
                    QStringLiteral(". A impressora não está configurada ou não há uma impressora padrão definida no "
                                   "sistema!!!"),
                forms::vbCritical, QStringLiteral("Balcora"));
}

}  // namespace

void AcrescentaLinha(QPlainTextEdit* box, const QString& linha) {
  box->setPlainText(box->toPlainText() + linha + QLatin1Char('\n'));
}

FRecibo::FRecibo() { SetWindowStyle({.border = forms::vbBSNone, .state = forms::vbMaximized, .showInTaskbar = false}); }

void FRecibo::CreateControls() {
  SetCaption(QStringLiteral("Recibo"));
  setObjectName(QStringLiteral("FRecibo"));
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("sales--FRecibo { background: white; }"));
  resize(12000 / 15, 9000 / 15);
  // The paper is white, and only it goes to the printer: the buttons and the
  // copies panel stand on the window, over it.
  Folha = make<QWidget>(this, "Folha");
  Folha->setGeometry(0, 0, 12000 / 15, 9000 / 15);
  {
    QPalette branco = Folha->palette();
    branco.setColor(QPalette::Window, Qt::white);
    Folha->setPalette(branco);
    Folha->setAutoFillBackground(true);
  }

  Label1 = label(Folha, "Label1", QStringLiteral("RECIBO DE VENDA"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setStyleSheet(QStringLiteral("font-family:'Times New Roman'; font-weight:bold; color:grey;"));
  place(Label1, 240, 0, 6615, 255);
  Text1 = make<QPlainTextEdit>(Folha, "Text1");
  place(Text1, 240, 240, 6615, 1455);

  const struct {
    QLabel** l;
    const char* name;
    const char* caption;
    int left, width;
  } headings[] = {{&Label3, "Label3", "PRODUTO", 240, 3375},
                  {&Label4, "Label4", "QTDE", 3600, 855},
                  {&Label5, "Label5", "UNID. (R$)", 4440, 1215},
                  {&Label6, "Label6", "TOTAL (R$)", 5640, 1215}};
  for (const auto& h : headings) {
    *h.l = label(Folha, h.name, QString::fromUtf8(h.caption));
    greyBordered(*h.l);
    place(*h.l, h.left, 1680, h.width, 255);
  }
  const struct {
    QPlainTextEdit** box;
    const char* name;
    const char* design;
    int left, width;
  } columns[] = {{&TProduto, "TProduto", "Produto", 240, 3375},
                 {&TQtde, "TQtde", "Qtde", 3600, 855},
                 {&TValor, "TValor", "Valor", 4440, 1215},
                 {&TTotal, "TTotal", "Total", 5640, 1215}};
  for (const auto& c : columns) {
    *c.box = make<QPlainTextEdit>(Folha, c.name);
    (*c.box)->setPlainText(QString::fromLatin1(c.design));
    place(*c.box, c.left, 1920, c.width, 6735);
    // The four scroll together, by the total's scroll bar: an amount stays
    // beside its item. A long name wraps; an amount never does.
    (*c.box)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (*c.box)->setVerticalScrollBarPolicy(*c.box == TTotal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (*c.box != TProduto) (*c.box)->setLineWrapMode(QPlainTextEdit::NoWrap);
  }
  for (QPlainTextEdit* a : {TProduto, TQtde, TValor, TTotal})
    for (QPlainTextEdit* b : {TProduto, TQtde, TValor, TTotal})
      if (a != b) connect(a->verticalScrollBar(), &QScrollBar::valueChanged, b->verticalScrollBar(), &QScrollBar::setValue);

  Label8 = label(Folha, "Label8", QStringLiteral(" DESCONTO 100%"));
  greyBordered(Label8);
  place(Label8, 240, 8640, 4215, 375);
  Label8->hide();
  Label7 = label(Folha, "Label7", QStringLiteral("TOTAL FINAL R$ 0,00"));
  greyBordered(Label7);
  Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  place(Label7, 4440, 8640, 2415, 375);
  Frame2 = make<QGroupBox>(Folha, "Frame2");
  Frame2->setTitle(QStringLiteral("   IPI: R$ 0,00   "));
  place(Frame2, 4440, 8400, 2415, 255);
  Frame2->hide();

  Label9 = label(Folha, "Label9", QStringLiteral("Código da Venda:"));
  Label9->setAlignment(Qt::AlignCenter);
  place(Label9, 7200, 1680, 2295, 255);
  Label10 = label(Folha, "Label10", QStringLiteral("0"));
  Label10->setAlignment(Qt::AlignCenter);
  place(Label10, 7200, 1980, 2295, 255);
  Text3 = make<QPlainTextEdit>(Folha, "Text3");
  Text3->setFrameShape(QFrame::NoFrame);
  place(Text3, 7080, 2400, 3855, 5535);
  Text2 = make<QPlainTextEdit>(Folha, "Text2");
  Text2->setFrameShape(QFrame::NoFrame);
  Text2->setPlainText(QStringLiteral("Obs.:  \n"));
  place(Text2, 7200, 8400, 3255, 615);

  CImprimir = make<QPushButton>(this, "CImprimir");
  CImprimir->setText(QStringLiteral("Imprimir& Tela"));
  place(CImprimir, 7560, 0, 1455, 495);
  CImprimeVendas = make<QPushButton>(this, "CImprimeVendas");
  CImprimeVendas->setText(QStringLiteral("Imprimir &Ticket"));
  place(CImprimeVendas, 7560, 480, 1455, 495);
  CSair = make<QPushButton>(this, "CSair");
  CSair->setText(QStringLiteral("&Sair"));
  place(CSair, 7560, 1080, 1455, 495);

  Frame1 = make<QGroupBox>(this, "Frame1");
  Frame1->setTitle(QStringLiteral("Selecione o Número de Cópias que Deseja Imprimir"));
  Frame1->setStyleSheet(QStringLiteral("QGroupBox { background: #c0ffc0; }"));
  place(Frame1, 3000, 3600, 4815, 975);  // wide enough for its caption
  Combo1 = make<QComboBox>(Frame1, "Combo1");
  Combo1->setEditable(true);
  place(Combo1, 480, 360, 735, 315);
  CImprimir2 = make<QPushButton>(Frame1, "CImprimir2");
  CImprimir2->setText(QStringLiteral("Imprimir"));
  place(CImprimir2, 1320, 360, 1095, 375);
  CCancImprimir2 = make<QPushButton>(Frame1, "CCancImprimir2");
  CCancImprimir2->setText(QStringLiteral("Fechar"));
  place(CCancImprimir2, 2520, 360, 1095, 375);
  Frame1->hide();

  LProduto = make<QListWidget>(this, "LProduto");
  place(LProduto, 360, 4080, 4455, 2400);
  LProduto->hide();

  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
  connect(CImprimir2, &QPushButton::clicked, this, [this] { CImprimir2_Click(); });
  connect(CCancImprimir2, &QPushButton::clicked, this, [this] { CCancImprimir2_Click(); });
  connect(CImprimeVendas, &QPushButton::clicked, this, [this] { CImprimeVendas_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  connect(Combo1, &QComboBox::activated, this, [this] { forms::SetFocus(CImprimir2); });
  forms::OnKeyPress(Combo1, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      CImprimir2_Click();
    }
  });
}

void FRecibo::Form_Activate() {
  Combo1->clear();
  Combo1->setEditText(QString());
  for (int i = 1; i <= 10; ++i) Combo1->addItem(QString::number(i));
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
  Label5->setText(QStringLiteral("UNID. (") + store::SimboloMoeda + QLatin1Char(')'));
  Label6->setText(QStringLiteral("TOTAL (") + store::SimboloMoeda + QLatin1Char(')'));
  AjustaTotal();
}

// The total holds any amount a sale can have. Its label keeps its right
// edge, the page's, and widens to the left as far as its text needs: up to
// the page's left edge, or to the end of the discount banner's text when the
// banner is shown (the banner then ends where the total starts). Only when
// that is still short does its lettering come down.
void FRecibo::AjustaTotal() {
  Label7->setStyleSheet(Cinza);
  const int limite = Label8->isVisibleTo(this) ? BandaEsquerda + qMin(LarguraDoDesconto, larguraPara(Label8)) : BandaEsquerda;
  const int largura = qMax(LarguraDoTotal, qMin(larguraPara(Label7), BandaDireita - limite));
  Label7->setGeometry(BandaDireita - largura, BandaTopo, largura, BandaAltura);
  // The banner meets the total as designed, on the total's border.
  Label8->setGeometry(BandaEsquerda, BandaTopo, Label7->x() + 1 - BandaEsquerda, BandaAltura);
  for (int px = Label7->fontInfo().pixelSize() - 1; px > 1 && larguraPara(Label7) > largura; --px)
    Label7->setStyleSheet(Cinza + QStringLiteral("font-size:%1px;").arg(px));
}

void FRecibo::LimpaItens() {
  itens_.clear();
  mostraItens();
}

void FRecibo::AcrescentaItem(const QString& produto, const QString& qtde, const QString& valor, const QString& total) {
  itens_.append({produto, qtde, valor, total});
  mostraItens();
}

// The amount columns are as wide as their widest amount needs (never less
// than designed), taken from the product's column, which keeps its left
// edge; the headings follow their columns. Each item's amounts stand on its
// first line, and a name wrapped over several lines pushes the next item's
// amounts down with it.
void FRecibo::mostraItens() {
  const auto precisa = [](QPlainTextEdit* box, int desenhada, auto campo, const QList<Item>& itens) {
    const QFontMetrics fm(box->font());
    int maior = 0;
    for (const Item& i : itens) maior = qMax(maior, fm.horizontalAdvance(campo(i)));
    const int barra = box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return qMax(desenhada, qCeil(maior + 2 * box->frameWidth() + 2 * box->document()->documentMargin()) + barra + 2);
  };
  const int lt = precisa(TTotal, LarguraValor, [](const Item& i) { return i.total; }, itens_);
  const int lv = precisa(TValor, LarguraValor, [](const Item& i) { return i.valor; }, itens_);
  const int lq = precisa(TQtde, LarguraQtde, [](const Item& i) { return i.qtde; }, itens_);
  const int xt = ItensDireita - lt, xv = xt + 1 - lv, xq = xv + 1 - lq;
  const int xp = ItensEsquerda, lp = qMax(LarguraProdutoMinima, xq + 1 - xp);
  const struct {
    QLabel* titulo;
    QPlainTextEdit* coluna;
    int x, largura;
  } colunas[] = {{Label3, TProduto, xp, lp}, {Label4, TQtde, xq, lq}, {Label5, TValor, xv, lv}, {Label6, TTotal, xt, lt}};
  for (const auto& c : colunas) {
    c.titulo->setGeometry(c.x, c.titulo->y(), c.largura, c.titulo->height());
    c.coluna->setGeometry(c.x, c.coluna->y(), c.largura, c.coluna->height());
  }
  const qreal largura = larguraDoTexto(TProduto, lp);
  QString produtos, qtdes, valores, totais;
  for (const Item& i : itens_) {
    const QString resto(linhasDoTexto(TProduto, i.produto, largura) - 1, QLatin1Char('\n'));
    produtos += i.produto + QLatin1Char('\n');
    qtdes += i.qtde + QLatin1Char('\n') + resto;
    valores += i.valor + QLatin1Char('\n') + resto;
    totais += i.total + QLatin1Char('\n') + resto;
  }
  TProduto->setPlainText(produtos);
  TQtde->setPlainText(qtdes);
  TValor->setPlainText(valores);
  TTotal->setPlainText(totais);
}

// The items on paper: the column headings and the lines each item takes
// (its name wrapped, its amounts on the first line), in the paper's pixels.
print::Printer::PageTable FRecibo::tabelaDeItens() const {
  print::Printer::PageTable t;
  for (QLabel* l : {Label3, Label4, Label5, Label6}) t.headings |= l->geometry();
  const auto naFolha = [this](int y) { return TProduto->viewport()->mapTo(Folha, QPoint(0, y)).y(); };
  const QTextDocument* doc = TProduto->document();
  for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
    if (!b.next().isValid() && b.text().isEmpty()) break;  // after the last item's line break
    QTextCursor inicio(b), fim(b);
    fim.movePosition(QTextCursor::EndOfBlock);
    const int primeira = naFolha(TProduto->cursorRect(inicio).top());
    if (!t.rows.isEmpty()) t.rows.last().second = primeira - 1;  // an item ends where the next begins
    t.rows.append({primeira, naFolha(TProduto->cursorRect(fim).bottom())});
  }
  return t;
}

void FRecibo::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  LProduto->clear();
}

void FRecibo::CImprimir_Click() {
  Frame1->move(6570 / 15, 2160 / 15);
  Frame1->show();
  Frame1->raise();
  forms::SetFocus(Combo1);
}

void FRecibo::CCancImprimir2_Click() { Frame1->hide(); }

void FRecibo::CImprimir2_Click() {
  if (Combo1->currentText().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Escolha o número de cópias que deseja imprimir!!!"), forms::vbCritical,
                  QStringLiteral("Balcora"));
    forms::SetFocus(Combo1);
    return;
  }
  int copias = -1;
  {
    bool ok = false;
    const QString texto = Combo1->currentText().trimmed();
    const qint64 n = texto.toLongLong(&ok);
    if (!ok)
      failure(QStringLiteral("Tipo incompatível"));
    else if (n < 0 || n > 255)
      failure(QStringLiteral("Estouro"));
    else
      copias = int(n);
  }
  // The image is the receipt alone: the copies panel goes too.
  Frame1->hide();
  AjustaTotal();
  CImprimir->hide();
  CImprimeVendas->hide();
  CSair->hide();
  for (int i = 1; i <= copias; ++i) {
    QCoreApplication::processEvents();
    try {
      // The paper holds all the receipt, on more pages when it must.
      Papel papel(*this);
      print::DefaultPrinter().PrintFormPages(Folha, tabelaDeItens());
    } catch (const print::PrintError& e) {
      failure(e.description());
    }
    QCoreApplication::processEvents();
  }
  CImprimeVendas->show();
  CImprimir->show();
  CSair->show();
}

void FRecibo::CImprimeVendas_Click() {
  CImprimeVendas->setEnabled(false);
  auto& p = print::DefaultPrinter();
  p.Print(QStringLiteral(" "));
  p.Print(QStringLiteral("Cód. da Venda: ") + Label10->text());
  p.Print(Label1->text());
  // A block's closing line break leaves an empty line, as it stands in the box.
  for (const QString& linha : Text1->toPlainText().split(QLatin1Char('\n'))) p.Print(linha);
  p.Print(QStringLiteral(" "));
  for (int i = 0; i < LProduto->count(); ++i) p.Print(LProduto->item(i)->text());
  p.Print(QStringLiteral(" "));
  p.Print(Label7->text());
  p.Print(QStringLiteral("--------------------"));
  for (const QString& linha : Text3->toPlainText().split(QLatin1Char('\n'))) p.Print(linha);
  p.Print(QStringLiteral("--------------------"));
  try {
    p.EndDoc();
  } catch (const print::PrintError& e) {
    failure(e.description());
  }
  LProduto->clear();
}

void FRecibo::CSair_Click() { Unload(); }

}  // namespace sales
