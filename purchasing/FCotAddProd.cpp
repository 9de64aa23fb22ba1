/*
 * Lets the user add a product from the stock register to one quotation, in two steps. CAdd_Click
 * checks the current row and that the quotation doesn't already hold it, then opens the QUANTIDADE
 * frame. CQtdeOk_Click reads the quantity and stores the product. TerminarAoAdicionar carries the
 * "Adicionar e Terminar" choice between those two clicks; it is cleared on activation and along
 * the paths of CQtdeOk_Click that close the frame. When the quotation window is loaded the row
 * goes through it, so its product list shows it at once.
 */
#include "FCotAddProd.h"

#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "purchasing/Controles.h"
#include "purchasing/Cotacoes.h"
#include "purchasing/FCotAdd.h"
#include "purchasing/FCotacao.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"

namespace purchasing {

using forms::MsgBox;

namespace {
// Names the record in the messages Escolhido shows when the current row can't be read.
const QString ProdutoEscolhido = QStringLiteral("o produto escolhido");
}  // namespace

FCotAddProd::FCotAddProd() { SetWindowStyle({.centred = true}); }

void FCotAddProd::CreateControls() {
  setObjectName(QStringLiteral("FCotAddProd"));
  SetCaption(QStringLiteral("Adicionar Produto"));
  auto* raiz = new QVBoxLayout(this);
  cotadd::Monta(this, raiz, {Label4, Label1, Text1, CLocalizar, Data1, DBGrid1},
                {{QStringLiteral("Produto"), QStringLiteral("Produto"), {}, 280},
                 {QStringLiteral("Qtde"), QStringLiteral("Qtde"), {}, 70},
                 {QStringLiteral("Valor Unit"), QStringLiteral("Valor"), QStringLiteral("Currency"), 100}});

  // The three columns take 280 + 70 + 100 = 450 px, and the minimum leaves room beyond them.
  DBGrid1->setMinimumWidth(520);
  Frame1 = new QGroupBox(QStringLiteral(" QUANTIDADE "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { background: rgb(224, 224, 224); }"));
  auto* q = new QHBoxLayout(Frame1);
  Text2 = new QLineEdit(Frame1);
  Text2->setObjectName(QStringLiteral("Text2"));
  QFont grande = Text2->font();
  grande.setBold(true);
  grande.setPointSizeF(grande.pointSizeF() * 1.5);
  Text2->setFont(grande);
  CQtdeOk = cotadd::Botao(Frame1, "CQtdeOk", QStringLiteral("Ok"));
  q->addWidget(Text2, 1);
  q->addWidget(CQtdeOk);
  raiz->addWidget(Frame1);
  // The hidden frame keeps its place in the layout, so the size taken from sizeHint below already
  // includes it and showing it does not move the buttons.
  QSizePolicy guarda = Frame1->sizePolicy();
  guarda.setRetainSizeWhenHidden(true);
  Frame1->setSizePolicy(guarda);
  Frame1->hide();

  auto* botoes = new QHBoxLayout;
  Command1 = cotadd::Botao(this, "Command1", QStringLiteral("Cad. Produtos..."));
  CAdd = cotadd::Botao(this, "CAdd", QStringLiteral("Adicionar"));
  CAdicionar = cotadd::Botao(this, "CAdicionar", QStringLiteral("Adicionar e Terminar"));
  CTerminar = cotadd::Botao(this, "CTerminar", QStringLiteral("Terminar"));
  for (QPushButton* b : {Command1, CAdd, CAdicionar, CTerminar}) botoes->addWidget(b);
  raiz->addLayout(botoes);

  connect(CAdd, &QPushButton::clicked, this, [this] { CAdd_Click(); });
  connect(CAdicionar, &QPushButton::clicked, this, [this] { CAdicionar_Click(); });
  connect(CQtdeOk, &QPushButton::clicked, this, [this] { CQtdeOk_Click(); });
  connect(CTerminar, &QPushButton::clicked, this, [this] { CTerminar_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  const QSize tamanho = sizeHint();
  resize(tamanho);
  Centraliza(this, tamanho);
}

void FCotAddProd::ParaCotacao(qint64 cod) {
  CodCotacao = cod;
  Label4->setText(cotadd::Cabecalho(cod));
}

// Shown from elsewhere than the quotation window (the stock window's way
// back), for the quotation current when it loads.
void FCotAddProd::Form_Load() { ParaCotacao(CodCotacaoAtual); }

void FCotAddProd::Form_Activate() {
  // A finish choice left from an abandoned quantity prompt doesn't carry into this visit.
  TerminarAoAdicionar = 0;
  try {
    cotadd::Lista(Data1, store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque),
                  QStringLiteral("SELECT * FROM Estoque ORDER BY Produto"));
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FCotAddProd::CAdd_Click() {
  // An empty list has no product to add.
  if (!cotadd::TemLinha(Data1)) return;
  const std::optional<QString> nome = cotadd::Escolhido(Data1, QStringLiteral("Produto"), ProdutoEscolhido);
  if (!nome) return;
  try {
    dao::Database mdbf = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    // A product the quotation already holds gets no quantity prompt, and nothing is written.
    if (CotacaoTemProduto(mdbf, CodCotacao, *nome)) {
      MsgBox(QStringLiteral("Este produto já está na lista deste fornecedor!!!"), forms::vbCritical);
      return;
    }
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // Nothing is stored yet: the frame opens empty with the focus in it, and CQtdeOk_Click finishes
  // the add.
  Text2->clear();
  Frame1->show();
  forms::SetFocus(Text2);
}

void FCotAddProd::CAdicionar_Click() {
  // Set before the checks, so it stays 1 when CAdd_Click returns early. It stays set until an Ok
  // that closes the frame, or until the next activation.
  TerminarAoAdicionar = 1;
  CAdd_Click();
}

void FCotAddProd::CQtdeOk_Click() {
  // A blank or all-space quantity counts as 1: "  " becomes "1" before it is read.
  if (store::AparaEspacos(Text2->text()).isEmpty()) Text2->setText(QStringLiteral("1"));
  const std::optional<dao::Money> qtde = store::LeValor(Text2->text());
  // An unreadable quantity keeps the frame open with the text as typed.
  if (!qtde) {
    MsgBox(QStringLiteral("Caractere inválido!!!"), forms::vbCritical);
    forms::SetFocus(Text2);
    return;
  }
  // The product stored is the list's current row at the time of Ok, read afresh here.
  if (!cotadd::TemLinha(Data1)) return;
  const std::optional<QString> nome = cotadd::Escolhido(Data1, QStringLiteral("Produto"), ProdutoEscolhido);
  // The row could not be read, so the prompt closes and the finish choice is dropped.
  if (!nome) {
    Frame1->hide();
    TerminarAoAdicionar = 0;
    return;
  }
  bool adicionado = false;
  try {
    if (forms::IsLoaded<FCotacao>()) {
      // Through the quotation's own list: the row shows there at once.
      adicionado = forms::Instance<FCotacao>().AdicionaProduto(CodCotacao, *nome, *qtde);
    } else {
      dao::Database mdbf = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
      adicionado = AdicionaProdutoCotacao(mdbf, CodCotacao, *nome, *qtde);
    }
  } catch (const dao::Error& e) {
    // On a database error the frame stays open, with the quantity and the finish choice kept, so
    // Ok can be pressed again.
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  Frame1->hide();
  Text2->clear();
  if (!adicionado) {
    // The quotation went after it was chosen: nothing joins it.
    TerminarAoAdicionar = 0;
    cotadd::AvisaCotacaoExcluida(CodCotacao);
    return;
  }
  // Only "Adicionar e Terminar" returns to the quotation; a plain add leaves the picker open for
  // another product.
  if (TerminarAoAdicionar == 1) {
    TerminarAoAdicionar = 0;
    cotadd::Volta(this);
    return;
  }
  TerminarAoAdicionar = 0;
}

void FCotAddProd::CTerminar_Click() { cotadd::Volta(this); }

void FCotAddProd::Command1_Click() {
  // The stock window opens at once, with its way back to this picker shown:
  // whoever reached the quotation may register the product it lacks.
  forms::OpenRegisteredOrSay(QStringLiteral("FEstoque2Cotacao"));
}

}  // namespace purchasing
