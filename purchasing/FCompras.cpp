/*
 * Buys goods into the stock in three steps, each a fixed window size cut from one content widget
 * that holds every frame: the supplier list, the product list and the purchase information.
 * MostraPasso and TamanhoDoPasso measure the laid-out frames to size the window and hide whatever
 * the size leaves out. Data1 reads only the chosen product's row of Estoque, found by name, and
 * CFinalizar_Click checks everything typed before FinalizaCompra books it. The store-wide flag
 * store::FormPronto is false while a step loads, so List2_Click and CFinalizar_Click do nothing
 * until the load ends.
 */
#include "FCompras.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "purchasing/Compras.h"
#include "purchasing/Controles.h"
#include "purchasing/FCadForn.h"
#include "purchasing/Funcionarios.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace purchasing {

using forms::MsgBox;

namespace {

// Data1's query: its one parameter is the product's name, bound in CPros2_Click.
const QString kProduto = QStringLiteral("SELECT * FROM Estoque WHERE Produto = ? ORDER BY Cod");
const QString kSemProduto =
    QStringLiteral("Não há nenhum produto cadastrado no estoque para o fornecedor selecionado!!!");
const QString kNaoEncontrado =
    QStringLiteral("Este produto não foi encontrado no estoque!!! Ele pode ter sido renomeado ou excluído em outra "
                   "estação. Nada foi gravado.");
// Places of the design, in twips.
constexpr int Px(int twips) { return twips / 15; }

// The object name is set so that the button can be found by name.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(QLatin1String(nome));
  return b;
}

// The label is named "Legenda" plus its field's object name, and its buddy is that field, so its
// mnemonic moves focus to the field.
QLabel* rotulo(QWidget* pai, const QString& texto, QWidget* campo) {
  auto* l = new QLabel(texto, pai);
  l->setObjectName(QStringLiteral("Legenda") + campo->objectName());
  l->setBuddy(campo);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// Single selection means Selecionado has at most one line to read.
QListWidget* lista(QWidget* pai, const char* nome) {
  auto* l = new QListWidget(pai);
  l->setObjectName(QLatin1String(nome));
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// A frame that keeps its place in the layout while hidden, so that the
// steps' sizes do not depend on what is shown.
void guardaLugar(QWidget* w) {
  QSizePolicy p = w->sizePolicy();
  p.setRetainSizeWhenHidden(true);
  w->setSizePolicy(p);
}

}  // namespace

// Builds every frame in one grid on conteudo_: suppliers at row 0 column 0, products at row 0
// column 1, information across row 1. It then fixes the window at the first step, so later steps
// only widen and lengthen it.
void FCompras::CreateControls() {
  setObjectName(QStringLiteral("FCompras"));
  SetCaption(QStringLiteral("Compras de Mercadorias"));
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false});
  conteudo_ = new QWidget(this);
  conteudo_->setObjectName(QStringLiteral("Conteudo"));
  auto* grade = new QGridLayout(conteudo_);

  // Kept hidden; it only carries the recordset of the chosen product.
  Data1 = new forms::DataControl(conteudo_);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->hide();

  // One of the two list frames, the list across its top; the buttons
  // go in the rows below.
  auto quadroDeLista = [this](QGroupBox*& quadro, const QString& titulo, const char* nome, QListWidget*& lista_,
                              const char* nomeLista) {
    // 5895 by 3615 twips gives a minimum of 393 by 241 pixels.
    quadro = new QGroupBox(titulo, conteudo_);
    quadro->setObjectName(QLatin1String(nome));
    quadro->setMinimumSize(Px(5895), Px(3615));
    auto* g = new QGridLayout(quadro);
    lista_ = lista(quadro, nomeLista);
    g->addWidget(lista_, 0, 0, 1, 3);
    return g;
  };

  // ---- supplier step
  QGridLayout* f2 = quadroDeLista(Frame2, QStringLiteral(" Selecione o Fornecedor "), "Frame2", List1, "List1");
  CCadForn = botao(Frame2, "CCadForn", QStringLiteral("Cadastro de Fornecedores..."));
  CPros1 = botao(Frame2, "CPros1", QStringLiteral("Prosseguir >"));
  CSair = botao(Frame2, "CSair", QStringLiteral("&Sair"));
  f2->addWidget(CCadForn, 1, 0);
  f2->addWidget(CSair, 1, 1);
  f2->addWidget(CPros1, 1, 2);
  grade->addWidget(Frame2, 0, 0);

  // ---- product step
  QGridLayout* f1 = quadroDeLista(Frame1, QStringLiteral(" Selecione os Produtos "), "Frame1", List2, "List2");
  CAddProd = botao(Frame1, "CAddProd", QStringLiteral("Adicionar Novo Produto à Lista"));
  CPros2 = botao(Frame1, "CPros2", QStringLiteral("Prosseguir >"));
  CListarTodos = botao(Frame1, "CListarTodos", QStringLiteral("&Listar Todos os Produtos do Estoque..."));
  f1->addWidget(CAddProd, 1, 0, 1, 2);
  f1->addWidget(CPros2, 1, 2);
  f1->addWidget(CListarTodos, 2, 0, 1, 3);
  grade->addWidget(Frame1, 0, 1);

  // ---- purchase information
  Frame4 = new QGroupBox(QStringLiteral(" Informações do Produto "), conteudo_);
  Frame4->setObjectName(QStringLiteral("Frame4"));
  Frame4->setMinimumSize(Px(11895), Px(3855));
  auto* f4 = new QGridLayout(Frame4);
  // The box lengths cap what can be typed: 15 for the quantity, 6 for the minimum and 20 for each
  // price.
  auto caixa = [this](const char* nome, int limite) {
    auto* t = new QLineEdit(Frame4);
    t->setObjectName(QLatin1String(nome));
    t->setMaxLength(limite);
    return t;
  };
  Text2 = caixa("Text2", 15);
  QFont negrito = Text2->font();
  negrito.setBold(true);
  Text2->setFont(negrito);
  Text2->setStyleSheet(QStringLiteral("QLineEdit { background: #c0ffc0; }"));
  // Shows the stock as read by CPros2_Click; CFinalizar_Click parses this text back as the
  // previous quantity.
  Label7 = new QLabel(QStringLiteral("0"), Frame4);
  Label7->setObjectName(QStringLiteral("Label7"));
  Label7->setFrameShape(QFrame::Box);
  Label7->setFont(negrito);
  Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Text5 = caixa("Text5", 6);
  Text3 = caixa("Text3", 20);
  Text4 = caixa("Text4", 20);
  Text6 = new QPlainTextEdit(Frame4);
  Text6->setObjectName(QStringLiteral("Text6"));
  Text6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text6->setTabChangesFocus(true);
  LimitaTexto(Text6, 255);  // the remarks column holds 255 characters
  CFinalizar = botao(Frame4, "CFinalizar", QStringLiteral("Finalizar a Compra"));
  // Half again as tall as its natural height.
  CFinalizar->setMinimumHeight(CFinalizar->sizeHint().height() * 3 / 2);
  f4->addWidget(rotulo(Frame4, QStringLiteral("Quantidade Adquirida:"), Text2), 0, 0);
  f4->addWidget(Text2, 0, 1);
  f4->addWidget(rotulo(Frame4, QStringLiteral("Quantidade Atual:"), Label7), 1, 0);
  f4->addWidget(Label7, 1, 1);
  f4->addWidget(rotulo(Frame4, QStringLiteral("Quantidade Mínima para Aviso de Recompra:"), Text5), 2, 0);
  f4->addWidget(Text5, 2, 1);
  f4->addWidget(rotulo(Frame4, QStringLiteral("Valor Unitário Pago ao Fornecedor (R$):"), Text3), 0, 2);
  f4->addWidget(Text3, 0, 3);
  f4->addWidget(rotulo(Frame4, QStringLiteral("Valor Unitário para Venda na Loja (R$):"), Text4), 1, 2);
  f4->addWidget(Text4, 1, 3);
  auto* obs = rotulo(Frame4, QStringLiteral("Obs.:"), Text6);
  obs->setAlignment(Qt::AlignRight | Qt::AlignTop);
  f4->addWidget(obs, 3, 0);
  f4->addWidget(Text6, 3, 1, 1, 3);
  f4->addWidget(CFinalizar, 4, 3);
  f4->setColumnStretch(1, 1);
  f4->setColumnStretch(3, 1);
  f4->setRowStretch(3, 1);
  grade->addWidget(Frame4, 1, 0, 1, 2);
  // Both start hidden but keep their places, so the grid measures them as if shown and the step
  // sizes stay fixed.
  for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame4)}) {
    guardaLugar(w);
    w->hide();
  }

  // ---- new-product panel, over the two lists
  Frame3 = new QGroupBox(QStringLiteral(" DIGITE O PRODUTO "), conteudo_);
  // Frame3 is left out of the grid on purpose: it floats over the lists and is placed by hand.
  Frame3->setObjectName(QStringLiteral("Frame3"));
  Frame3->setAutoFillBackground(true);
  Frame3->setStyleSheet(QStringLiteral("QGroupBox#Frame3 { background: #c0ffc0; border: 1px solid #408040; "
                                       "margin-top: 0px; padding-top: 20px; font-weight: bold; }"
                                       "QGroupBox#Frame3::title { subcontrol-origin: padding; left: 8px; top: 3px; }"));
  auto* f3 = new QVBoxLayout(Frame3);
  Text1 = new QLineEdit(Frame3);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setMaxLength(150);  // Estoque.Produto
  Text1->setFont(negrito);
  Text1->setStyleSheet(QStringLiteral("QLineEdit { color: blue; }"));
  CProdOk = botao(Frame3, "CProdOk", QStringLiteral("Ok"));
  COkCanc = botao(Frame3, "COkCanc", QStringLiteral("Cancelar"));
  f3->addStretch(1);
  f3->addWidget(Text1);
  auto* b3 = new QHBoxLayout;
  b3->addStretch(1);
  b3->addWidget(CProdOk);
  b3->addWidget(COkCanc);
  b3->addStretch(1);
  f3->addLayout(b3);
  f3->addStretch(1);
  Frame3->hide();

  // The layout is applied now so that the frames have real geometry before Frame3 is placed and
  // TamanhoDoPasso reads their edges.
  conteudo_->resize(conteudo_->sizeHint());
  conteudo_->layout()->activate();
  // 4935 by 3135 twips is 329 by 209 pixels; the panel sits 136 pixels left of Frame1's edge, so
  // it covers the seam between the two lists.
  Frame3->resize(Px(4935), Px(3135));
  Frame3->move(Frame1->x() - Px(6000 - 3960), Px(120));

  // clear() and addItems() also emit selection changes, so enchendo_ keeps code-driven fills from
  // acting as user clicks.
  connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
    if (!enchendo_ && !List1->selectedItems().isEmpty()) List1_Click();
  });
  connect(List2, &QListWidget::itemSelectionChanged, this, [this] {
    if (!enchendo_ && !List2->selectedItems().isEmpty()) List2_Click();
  });
  connect(CPros1, &QPushButton::clicked, this, [this] { F_CPros1(); });
  connect(CCadForn, &QPushButton::clicked, this, [this] { CCadForn_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  connect(CListarTodos, &QPushButton::clicked, this, [this] { CListarTodos_Click(); });
  connect(CAddProd, &QPushButton::clicked, this, [this] { CAddProd_Click(); });
  connect(CProdOk, &QPushButton::clicked, this, [this] { CProdOk_Click(); });
  connect(COkCanc, &QPushButton::clicked, this, [this] { COkCanc_Click(); });
  connect(CPros2, &QPushButton::clicked, this, [this] { CPros2_Click(); });
  connect(CFinalizar, &QPushButton::clicked, this, [this] { CFinalizar_Click(); });
  // Enter in the name box registers the product; KeyAscii is set to 0 so the key goes no further.
  forms::OnKeyPress(Text1, [this](int& KeyAscii) {
    if (KeyAscii == forms::vbKeyReturn) {
      KeyAscii = 0;
      CProdOk_Click();
    }
  });
  // Prices are reformatted as the user leaves each box.
  forms::OnLostFocus(Text3, [this] { FormataPreco(Text3); });
  forms::OnLostFocus(Text4, [this] { FormataPreco(Text4); });

  // Nothing can go on until a supplier is clicked (List1_Click). The window is first sized for its
  // largest step so that Centraliza gets that size, then it shrinks to the supplier step.
  CPros1->setEnabled(false);
  MostraPasso(Passo::Informacao);
  Centraliza(this, TamanhoDoPasso(Passo::Informacao));
  MostraPasso(Passo::Fornecedor);
}

// Sizes come from the frames' laid-out geometry, so this needs the layout activated in
// CreateControls.
QSize FCompras::TamanhoDoPasso(Passo passo) const {
  const QMargins m = conteudo_->layout()->contentsMargins();
  const QSize tudo = conteudo_->size();
  // Up to where the products' frame begins: none of it shows in the first step.
  const int larguraFornecedor = qMin(Frame2->geometry().right() + 1 + m.right(), Frame1->geometry().left());
  // One height for both list steps: down to the bottom of the supplier frame, plus the bottom
  // margin.
  const int alturaListas = Frame2->geometry().bottom() + 1 + m.bottom();
  switch (passo) {
    // The width is taken up to where Frame1 begins even when the margin would reach further. For
    // example, Frame2 ending at 399 with a margin of 9 gives 409, but Frame1 starting at 405 gives
    // 405.
    case Passo::Fornecedor: return {larguraFornecedor, alturaListas};
    case Passo::Produto: return {tudo.width(), alturaListas};
    case Passo::Informacao: break;
  }
  return tudo;
}

// The window keeps its top-left corner and shows the part of its frames
// that the step's size takes in.
void FCompras::MostraPasso(Passo passo) {
  // The window size is fixed, so the user cannot drag it open to reveal a step's hidden frames.
  passo_ = passo;
  const QSize tamanho = TamanhoDoPasso(passo);
  setFixedSize(tamanho);
  // A frame the step leaves out is hidden rather than left as a sliver at
  // the edge; it keeps its place so the others do not move.
  for (QGroupBox* quadro : {Frame1, Frame4}) {
    QSizePolicy p = quadro->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    quadro->setSizePolicy(p);
    // A frame shows only when it lies wholly inside the step's size. At the supplier step Frame1
    // starts past the width and Frame4 below the height, so both hide.
    quadro->setVisible(QRect(QPoint(), tamanho).contains(quadro->geometry()));
  }
}

// An error opening the stock is shown and the window still opens.
void FCompras::Form_Load() {
  try {
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    Data1->RecordSource = kProduto;
    // Until a product is chosen, the query is bound with an empty name.
    Data1->Parameters = {QString()};
    Data1->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

// Returns an empty string when nothing is selected, which every caller treats as "not chosen".
QString FCompras::Selecionado(const QListWidget* lista) {
  const QList<QListWidgetItem*> itens = lista->selectedItems();
  return itens.isEmpty() ? QString() : itens.first()->text();
}

// Each activation starts again at the supplier step with a freshly read list.
void FCompras::F_Activate() {
  enchendo_ = true;
  List1->clear();
  enchendo_ = false;
  MostraPasso(Passo::Fornecedor);
  QStringList nomes;
  std::optional<dao::Error> falha;
  try {
    // A damaged register (UnrecognizedFormat) still yields the names that could be read; any other
    // error ends here with a message and an empty list.
    dao::Database bd25 = store::AbreBanco(store::Pasta::Dados, store::Banco::BD25);
    nomes = store::NomesLegiveis(bd25, QStringLiteral("CadFornecedor"), QStringLiteral("Nome"), QStringLiteral("Nome"), falha);
  } catch (const dao::Error& e) {
    if (e.number() != dao::err::UnrecognizedFormat) {
      MsgBox(e.description(), forms::vbCritical);
      return;
    }
    falha = e;
  }
  // The suppliers that still read are offered, and "TODOS" with them: the
  // stock is another file, and purchases go on while the register is
  // damaged. None read is no sign that none is registered.
  if (falha) store::AvisaLeituraDanificada(*falha, QStringLiteral("todos os fornecedores"));
  // A failed read counts as having rows, so a damaged register never leads to the offer to
  // register suppliers.
  const bool haLinhas = !nomes.isEmpty() || falha;
  if (!haLinhas) {
    // While the register is open the user is registering: coming back here
    // does not ask again, so that the two windows never take turns asking.
    if (forms::IsLoaded<FCadForn>() && forms::Instance<FCadForn>().isVisible()) return;
    if (MsgBox(QStringLiteral("Não há nenhum fornecedor cadastrado. Deseja cadastrá-los agora?"), forms::vbYesNo) ==
        forms::vbYes)
      forms::Show<FCadForn>();
    return;
  }
  enchendo_ = true;
  List1->addItems(nomes);
  List1->addItem(kTodosFornecedores);
  enchendo_ = false;
}

// A new supplier discards the products listed for the previous one.
void FCompras::List1_Click() {
  CPros1->setEnabled(true);
  enchendo_ = true;
  List2->clear();
  enchendo_ = false;
}

// Lists the chosen supplier's products and widens the window to the product step, keeping its
// height.
void FCompras::F_CPros1() {
  PreencheList2(Selecionado(List1), QString());
  // Frame1 is shown here directly, because MostraPasso is not called in this step.
  Frame1->show();
  setFixedSize(TamanhoDoPasso(Passo::Produto).width(), height());
  // When the window already has the information height, as after a finished purchase, the step
  // stays Informacao; otherwise it is Produto.
  passo_ = height() >= TamanhoDoPasso(Passo::Informacao).height() ? Passo::Informacao : Passo::Produto;
  CPros1->setEnabled(false);
  CAddProd->setEnabled(true);
  CListarTodos->setEnabled(true);
  // Lets the list and the new size paint before clicks on List2 count again.
  QCoreApplication::processEvents();
  store::FormPronto = true;
}

// An error listing products leaves List2 as it was and shows the message.
void FCompras::PreencheList2(const QString& forn, const QString& prod) {
  QStringList nomes;
  std::optional<dao::Error> falha;
  try {
    nomes = ProdutosDoFornecedor(forn, prod, falha);
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  enchendo_ = true;
  List2->clear();
  // CPros2 is enabled as the list fills, and disabled again only when nothing was listed.
  CPros2->setEnabled(true);
  List2->addItems(nomes);
  enchendo_ = false;
  // The products that read are offered; the list says it is not whole.
  if (falha) store::AvisaLeituraDanificada(*falha, QStringLiteral("todos os produtos"));
  // Only a clean read that finds no products counts as "none". CAddProd is highlighted to point
  // the user at adding one.
  if (nomes.isEmpty() && !falha) {
    MsgBox(kSemProduto, forms::vbCritical);
    CAddProd->setStyleSheet(QStringLiteral("QPushButton { background: rgb(192, 255, 255); }"));
    CPros2->setEnabled(false);
  }
}

// A click while a step is loading is ignored. Otherwise a new choice hides the information of the
// product shown before.
void FCompras::List2_Click() {
  if (!store::FormPronto) return;
  CPros2->setEnabled(true);
  Frame4->hide();
}

void FCompras::CCadForn_Click() { forms::Show<FCadForn>(); }

void FCompras::CSair_Click() { Unload(); }

void FCompras::CListarTodos_Click() { PreencheList2(QString(), QString()); }

// Clears the highlight set by PreencheList2 and floats the name panel above the lists, at the same
// place CreateControls gave it.
void FCompras::CAddProd_Click() {
  CAddProd->setStyleSheet(QString());
  CPros2->setEnabled(true);
  Frame3->move(Frame1->x() - Px(6000 - 3960), Px(120));
  Frame3->show();
  Frame3->raise();
  forms::SetFocus(Text1);
}

// The name is trimmed and upper-cased, and the box shows the result before anything is checked.
void FCompras::CProdOk_Click() {
  const QString nome = store::Maiusculas(store::AparaEspacos(Text1->text()));
  Text1->setText(nome);
  if (nome.isEmpty()) {
    MsgBox(QStringLiteral("Digite o nome do produto!!!"), forms::vbCritical);
    return;
  }
  const QString fornecedor = Selecionado(List1);
  try {
    // False means the name is already registered; a database error is shown separately.
    if (!CadastraProduto(nome, fornecedor)) {
      MsgBox(QStringLiteral("Este produto já está cadastrado!!!"), forms::vbCritical);
      return;
    }
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível cadastrar o produto!!! ") + e.description(), forms::vbCritical);
    return;
  }
  // With FormPronto false, the selection made below does not trigger List2_Click, which would hide
  // the information frame.
  store::FormPronto = false;
  Frame3->hide();
  PreencheList2(fornecedor, QString());
  // The new name is selected. If the list does not show it, the last line is selected instead.
  if (List2->count() > 0) {
    int linha = List2->count() - 1;
    for (int i = 0; i < List2->count(); ++i) {
      if (List2->item(i)->text() == nome) {
        linha = i;
        break;
      }
    }
    List2->setCurrentRow(linha);
  }
  store::FormPronto = true;
  // Goes straight to the new product's information.
  CPros2_Click();
}

void FCompras::COkCanc_Click() { Frame3->hide(); }

// The window keeps its information size; only Frame4 is hidden.
void FCompras::VoltaAosProdutos() {
  CPros2->setEnabled(true);
  CAddProd->setEnabled(true);
  CListarTodos->setEnabled(true);
  Frame4->hide();
}

// Loads the chosen product into the information frame. The product-step buttons stay disabled
// until the load fails or a purchase is booked.
void FCompras::CPros2_Click() {
  store::FormPronto = false;
  CPros2->setEnabled(false);
  CAddProd->setEnabled(false);
  CListarTodos->setEnabled(false);
  MostraPasso(Passo::Informacao);
  // Reset first, so a failed load never leaves another product's stock on show.
  Label7->setText(QStringLiteral("0"));
  Frame4->show();
  QCoreApplication::processEvents();

  // Only the product chosen in the list, found by its name, is opened:
  // never whatever row the cursor happens to rest on.
  const QString produto = Selecionado(List2);
  bool achou = false;
  if (produto.isEmpty()) {
    MsgBox(QStringLiteral("Selecione um produto na lista!!!"), forms::vbCritical);
  } else {
    try {
      // Binding the name and refreshing leaves the cursor on the first row with that name, ordered
      // by Cod.
      Data1->Parameters = {produto};
      Data1->Refresh();
      achou = !Data1->Recordset().Eof();
      // A row on a damaged page fails here, before anything is shown of it.
      if (achou) Data1->Recordset().value(QStringLiteral("Produto"));
      if (!achou) MsgBox(kNaoEncontrado, forms::vbCritical);
    } catch (const dao::Error& e) {
      // A damaged row (UnrecognizedFormat) gets the damaged-read warning; any other error gets its
      // own message.
      achou = false;
      if (e.number() == dao::err::UnrecognizedFormat)
        store::AvisaLeituraDanificada(e, QStringLiteral("o produto \"%1\"").arg(produto));
      else
        MsgBox(e.description(), forms::vbCritical);
    }
  }
  // Any failure returns to the product step with the flag restored.
  if (!achou) {
    VoltaAosProdutos();
    store::FormPronto = true;
    return;
  }

  forms::DataRecordset& rs = Data1->Recordset();
  // Prices are shown in the shop's money format.
  auto dinheiro = [&rs](const char* coluna, QLineEdit* caixa) {
    const dao::Value v = rs.value(QLatin1String(coluna));
    if (v.isNull()) return;  // the box keeps what it showed
    QString texto = v.toString();
    caixa->setText(store::FormataValor(texto));
  };
  dinheiro("ValorCompra", Text3);
  dinheiro("Valor", Text4);
  Text5->setText(rs.value(QStringLiteral("QtMinima")).toString());
  Text6->setPlainText(rs.value(QStringLiteral("Obs")).toString());
  // A null quantity shows as 0. When InteiroMaisProximo gives no value, the raw text is shown
  // instead, and CFinalizar_Click later refuses it because it is not a whole number.
  const dao::Value qtde = rs.value(QStringLiteral("Qtde"));
  const std::optional<qint32> atual = qtde.isNull() ? 0 : InteiroMaisProximo(qtde.toMoney());
  Label7->setText(atual ? QString::number(*atual) : qtde.toString());

  // The bought quantity always starts blank, with the cursor in it.
  Text2->clear();
  forms::SetFocus(Text2);
  store::FormPronto = true;
}

// Blank boxes are left alone.
void FCompras::FormataPreco(QLineEdit* caixa) {
  if (store::AparaEspacos(caixa->text()).isEmpty()) return;
  // A typed amount is shown in the shop's money text, further decimals cut
  // from what was typed, never rounded ("2,99999" is 2,99); what is not an
  // amount stays as typed, for the booking to point out.
  if (store::LeValor(caixa->text())) {
    QString texto = caixa->text();
    caixa->setText(store::FormataValor(texto));
  }
}

// Checks every box in screen order, stops at the first refusal with focus on its box, and only
// then books.
void FCompras::CFinalizar_Click() {
  // A click while a step is loading books nothing; it only re-enables CPros1.
  if (!store::FormPronto) {
    CPros1->setEnabled(true);
    return;
  }
  // Everything typed is checked before anything is written.
  auto recusa = [](const QString& texto, QWidget* caixa) {
    MsgBox(texto, forms::vbCritical);
    if (caixa) forms::SetFocus(caixa);
  };
  Compra c;
  c.fornecedor = Selecionado(List1);
  c.produto = Selecionado(List2);
  // A supplier line made only of spaces is refused like an empty one.
  if (store::AparaEspacos(c.fornecedor).isEmpty()) return recusa(QStringLiteral("Selecione o fornecedor na lista!!!"), List1);
  if (c.produto.isEmpty()) return recusa(QStringLiteral("Selecione um produto na lista!!!"), List2);
  bool anteriorBom = false;
  // A stock text that is not an int, such as the raw quantity CPros2_Click shows, is refused.
  c.qtAnterior = Label7->text().toInt(&anteriorBom);
  if (!anteriorBom)
    return recusa(QStringLiteral("A quantidade atual deste produto não cabe no histórico de compras!!!"), nullptr);
  // A blank quantity is allowed, and c.quantidade stays unset.
  const QString quantidade = store::AparaEspacos(Text2->text());
  if (!quantidade.isEmpty()) {
    c.quantidade = store::LeValor(quantidade);
    // A negative quantity lowers the stock: it corrects an earlier booking.
    if (!c.quantidade || !InteiroMaisProximo(*c.quantidade))
      return recusa(QStringLiteral("Quantidade adquirida inválida!!! Digite um número, como 12 ou -3."), Text2);
  }
  // Both prices go through the same checks; a blank price leaves its optional unset.
  const struct {
    QLineEdit* caixa;
    std::optional<dao::Money>* valor;
    QString erro;
  } precos[] = {
      {Text3, &c.valorCompra, QStringLiteral("Valor unitário pago ao fornecedor inválido!!! Digite um valor como 12,50.")},
      {Text4, &c.valorVenda, QStringLiteral("Valor unitário para venda inválido!!! Digite um valor como 12,50.")},
  };
  for (const auto& p : precos) {
    if (store::AparaEspacos(p.caixa->text()).isEmpty()) continue;
    bool alemDoLimite = false;
    *p.valor = store::LeValor(p.caixa->text(), &alemDoLimite);
    // An amount beyond the money limit gets its own message before the general one.
    if (alemDoLimite) return recusa(store::MsgValorAlemDoLimite, p.caixa);
    // A price that cannot be read, or is below dao::Money(), is refused.
    if (!*p.valor || **p.valor < dao::Money()) return recusa(p.erro, p.caixa);
  }
  const QString minima = store::AparaEspacos(Text5->text());
  if (!minima.isEmpty()) {
    bool bom = false;
    const int n = minima.toInt(&bom);
    // The minimum must be a whole number from 0 to 32767; for example, "40000" and "-1" are
    // refused.
    if (!bom || n < 0 || n > 32767)
      return recusa(QStringLiteral("Quantidade mínima inválida!!! Digite um número inteiro de 0 a 32767."), Text5);
    c.qtMinima = n;
  }
  // The remarks are taken as typed; the box already limits them to 255 characters.
  c.obs = Text6->toPlainText();

  try {
    // Each outcome other than Feito gets its own message and focus, and the information frame
    // stays open for a correction.
    switch (FinalizaCompra(c)) {
      case Booking::Feito: break;
      case Booking::ProdutoNaoEncontrado: return recusa(kNaoEncontrado, nullptr);
      case Booking::FornecedorNaoEncontrado:
        return recusa(QStringLiteral("O fornecedor \"%1\" não foi encontrado no cadastro!!! Ele pode ter sido renomeado "
                                     "ou excluído em outra estação. Nada foi gravado.")
                          .arg(c.fornecedor),
                      List1);
      case Booking::QuantidadeGrande:
        return recusa(QStringLiteral("Quantidade adquirida inválida!!! O novo estoque não cabe no histórico de compras."),
                      Text2);
    }
  } catch (const dao::Error& e) {
    return recusa(QStringLiteral("Não foi possível gravar a compra!!! ") + e.description() +
                      QStringLiteral(" Nada foi gravado."),
                  nullptr);
  }
  // After a booking, the product list is usable again and CPros1 lets the user pick another
  // supplier.
  MsgBox(QStringLiteral("Finalizado com Sucesso!!!"));
  VoltaAosProdutos();
  CPros1->setEnabled(true);
}

}  // namespace purchasing
