/*
 * Sets the currency symbol stored as Moeda.Nome in the data folder's MDBAux file. `Form_Load`
 * offers four common symbols and puts the stored one, "R$" by default, in the editable box. The
 * box accepts at most 10 characters, the column's width. `CAplicar_Click` refuses a blank symbol,
 * stores the symbol as typed, reminds the user to change the system's currency too, and closes the
 * window. `CSair_Click` closes without storing.
 */
#include "app/FMoeda.h"

#include <QLineEdit>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Width.h"
#include "store/Configuracao.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace app {

using forms::MsgBox;

namespace {
// The width of Moeda.Nome: a longer symbol could not be stored.
constexpr int kLarguraSimbolo = 10;
}  // namespace

// A small window of a fixed size: nothing to minimise or maximise.
FMoeda::FMoeda() { SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true}); }

void FMoeda::CreateControls() {
  setObjectName(QStringLiteral("FMoeda"));
  SetCaption(QString());
  // 4215/15 x 1950/15 gives a fixed 281 x 130 pixels, and the controls below are placed by hand
  // inside it.
  setFixedSize(4215 / 15, 1950 / 15);
  Label1 = new QLabel(QStringLiteral("Selecione a Moeda:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(16, 12, 220, 20);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  // A typed symbol is used from the edit text and never added to the list.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  // The limit of 10 matches Moeda.Nome, so a symbol that could not be stored cannot even be typed.
  forms::LimitWidth(Combo1->lineEdit(), kLarguraSimbolo);
  Combo1->setGeometry(16, 36, 248, 26);
  CAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
  CAplicar->setObjectName(QStringLiteral("CAplicar"));
  CAplicar->setGeometry(16, 78, 118, 28);
  CSair = new QPushButton(QStringLiteral("&Sair"), this);
  CSair->setObjectName(QStringLiteral("CSair"));
  CSair->setGeometry(146, 78, 118, 28);
  connect(CAplicar, &QPushButton::clicked, this, &FMoeda::CAplicar_Click);
  connect(CSair, &QPushButton::clicked, this, &FMoeda::CSair_Click);
}

void FMoeda::Form_Load() {
  Combo1->clear();
  // Cleared first, so loading the window again does not repeat the four items.
  Combo1->addItems({QStringLiteral("R$"), QStringLiteral("AKZ"), QStringLiteral("US$"), QStringLiteral("€")});
  dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
  const dao::Value nome = store::LeConfiguracao(aux, QStringLiteral("Moeda"), QStringLiteral("Nome"), QStringLiteral("R$"));
  // Set after the items, so the stored symbol shows even when it is not one of the four; a Null
  // symbol leaves the box empty.
  Combo1->setEditText(nome.isNull() ? QString() : nome.toString());
}

void FMoeda::CAplicar_Click() {
  const QString simbolo = Combo1->currentText();
  // The check uses a trimmed copy, so "   " is refused, but the text is stored untrimmed: " R$"
  // keeps its leading blank.
  if (store::AparaEspacos(simbolo).isEmpty()) {
    MsgBox(QStringLiteral("Este campo não pode ser deixado em branco!!!"), forms::vbCritical);
    return;
  }
  {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    // The database object ends with this block, before the message box waits on the user.
    store::GravaConfiguracao(aux, QStringLiteral("Moeda"), QStringLiteral("Nome"), simbolo);
  }
  MsgBox(QStringLiteral("Executado com Sucesso!!! A moeda do sistema é ( ") + simbolo + QStringLiteral(" ).") +
         store::QuebraLinha + store::QuebraLinha +
         QStringLiteral("AVISO: Não esqueça de ajustar a moeda do Windows pelo Painel de Controle também para ") +
         simbolo);
  // The window closes only after a successful store; a blank symbol keeps it open.
  Unload();
}

void FMoeda::CSair_Click() { Unload(); }

}  // namespace app
