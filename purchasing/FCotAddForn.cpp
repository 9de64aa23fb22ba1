/*
 * Lets the user attach a supplier from the supplier register to one quotation. The shared cotadd
 * helpers build the heading, search line and list. CodCotacao is set through ParaCotacao before
 * the window shows, or on load from CodCotacaoAtual. Each activation reads CadFornecedor again,
 * ordered by name. Adding checks that the quotation doesn't already hold that name, then stores
 * it; "Adicionar e Terminar" does the same and goes back to the quotation window in any case.
 */
#include "FCotAddForn.h"

#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Registry.h"
#include "purchasing/Controles.h"
#include "purchasing/Cotacoes.h"
#include "purchasing/FCotAdd.h"
#include "store/Escolhido.h"
#include "store/Pastas.h"

namespace purchasing {

using forms::MsgBox;

FCotAddForn::FCotAddForn() {
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true});
}

void FCotAddForn::CreateControls() {
  setObjectName(QStringLiteral("FCotAddForn"));
  SetCaption(QStringLiteral("Adicionar Fornecedor"));
  auto* raiz = new QVBoxLayout(this);
  // Topo holds references to this form's pointer members, so Monta fills Label4 through DBGrid1 in
  // place; nothing may use them before this call.
  cotadd::Monta(this, raiz, {Label4, Label1, Text1, CLocalizar, Data1, DBGrid1},
                {{QStringLiteral("Fornecedor"), QStringLiteral("Nome"), {}, 380}});
  auto* botoes = new QHBoxLayout;
  CAdd = cotadd::Botao(this, "CAdd", QStringLiteral("Adicionar"));
  CAdicionar = cotadd::Botao(this, "CAdicionar", QStringLiteral("Adicionar e Terminar"));
  Command1 = cotadd::Botao(this, "Command1", QStringLiteral("Cad. Fornecedores..."));
  CTerminar = cotadd::Botao(this, "CTerminar", QStringLiteral("Terminar"));
  for (QPushButton* b : {CAdd, CAdicionar, Command1, CTerminar}) botoes->addWidget(b);
  raiz->addLayout(botoes);

  connect(CAdd, &QPushButton::clicked, this, [this] { CAdd_Click(); });
  connect(CAdicionar, &QPushButton::clicked, this, [this] { CAdicionar_Click(); });
  connect(CTerminar, &QPushButton::clicked, this, [this] { CTerminar_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  const QSize tamanho = sizeHint();
  resize(tamanho);
  Centraliza(this, tamanho);
}

// Sets together the key every add uses and the heading that names it, so the two always agree.
void FCotAddForn::ParaCotacao(qint64 cod) {
  CodCotacao = cod;
  Label4->setText(cotadd::Cabecalho(cod));
}

// Shown from elsewhere than the quotation window (the supplier register's
// way back), for the quotation current when it loads.
void FCotAddForn::Form_Load() { ParaCotacao(CodCotacaoAtual); }

// The list is read again at each activation, so a supplier registered through Command1 shows on
// coming back.
void FCotAddForn::Form_Activate() {
  try {
    cotadd::Lista(Data1, store::CaminhoBanco(store::Pasta::Dados, store::Banco::BD25),
                  QStringLiteral("SELECT * FROM CadFornecedor ORDER BY Nome"));
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FCotAddForn::CAdd_Click() {
  // An empty list has no supplier to add.
  if (!cotadd::TemLinha(Data1)) return;
  try {
    Data1->UpdateRecord();  // a name typed over in the list is the one added
    const std::optional<QString> nome =
        cotadd::Escolhido(Data1, QStringLiteral("Nome"), QStringLiteral("o fornecedor escolhido"));
    if (!nome) return;
    dao::Database mdbf = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    // Duplicates are judged by name within this quotation; one already there is refused before
    // anything is written.
    if (CotacaoTemFornecedor(mdbf, CodCotacao, *nome)) {
      MsgBox(QStringLiteral("Este Fornecedor já consta na lista!!!"), forms::vbCritical);
      return;
    }
    if (!AdicionaFornecedorCotacao(mdbf, CodCotacao, *nome)) {
      // The quotation went after it was chosen: nothing joins it.
      cotadd::AvisaCotacaoExcluida(CodCotacao);
      return;
    }
  } catch (const dao::Error& e) {
    // Any database error shows its description and skips the success message.
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral("Adicionado com Sucesso!!!"), forms::vbInformation);
}

void FCotAddForn::CAdicionar_Click() {
  // Goes back even when CAdd_Click returned early or failed.
  CAdd_Click();
  cotadd::Volta(this);
}

void FCotAddForn::CTerminar_Click() { cotadd::Volta(this); }

void FCotAddForn::Command1_Click() { forms::OpenRegistered(QStringLiteral("FCadFornCotacao")); }

}  // namespace purchasing
