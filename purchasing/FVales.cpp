/*
 * Records a voucher withdrawal for an employee and can print a simple receipt for it. Form_Load
 * lists the employees from CadFuncionarios in MDBVendas, with each one's Cod as item data, and
 * leaves none chosen. COk_Click checks the choice and the amount and cuts the amount to the money
 * text. It then hands the code, name, amount and one timestamp to LancaVale. On success the user
 * either closes the window or gets the shared receipt form, filled with the same amount text and
 * date.
 */
#include "FVales.h"

#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/dao/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "purchasing/Funcionarios.h"
#include "sales/FReciboSimples.h"
#include "store/Escolhido.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace purchasing {

using forms::MsgBox;

void FVales::CreateControls() {
  setObjectName(QStringLiteral("FVales"));
  SetCaption(QStringLiteral("Retirada de Vales"));
  auto* raiz = new QVBoxLayout(this);
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  raiz->addWidget(Frame1);
  auto* g = new QGridLayout(Frame1);

  Label1 = new QLabel(QStringLiteral("Funcionário"), Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Combo1 = new QComboBox(Frame1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  // Editable only so that it can show a text while the list is empty; what
  // is typed or pasted never reaches it.
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->lineEdit()->setReadOnly(true);
  Combo1->setMinimumWidth(280);
  Label2 = new QLabel(QStringLiteral("Valor do Vale (R$)"), Frame1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  COk = new QPushButton(QStringLiteral("&OK"), Frame1);
  COk->setObjectName(QStringLiteral("COk"));
  CCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
  CCancelar->setObjectName(QStringLiteral("CCancelar"));

  g->addWidget(Label1, 0, 0);
  g->addWidget(Combo1, 0, 1, 1, 2);
  g->addWidget(Label2, 1, 0);
  g->addWidget(Text1, 1, 1, 1, 2);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(COk);
  botoes->addWidget(CCancelar);
  g->addLayout(botoes, 2, 0, 1, 3);
  g->setColumnStretch(1, 1);

  forms::OnKeyPress(Combo1, [](int& KeyAscii) { KeyAscii = 0; });
  connect(COk, &QPushButton::clicked, this, [this] { COk_Click(); });
  connect(CCancelar, &QPushButton::clicked, this, [this] { CCancelar_Click(); });

  forms::Centraliza(this);
}

void FVales::Form_Load() {
  // The label shows the store's currency symbol in place of the fixed R$ set when the controls
  // were built.
  Label2->setText(QStringLiteral("Valor do Vale (") + store::SimboloMoeda + QLatin1Char(')'));
  Combo1->clear();
  // The employees on the pages that still read; a list not read whole says
  // so at every opening.
  std::optional<dao::Error> falha;
  try {
    dao::Database vendas = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBVendas);
    // Each name with its person's code, by which the voucher is paid.
    // Namesakes come newest first: the first of them is the one a voucher
    // by name reached.
    const QList<store::NomeComChave> nomes =
        store::NomesLegiveisComChave(vendas, QStringLiteral("CadFuncionarios"), QStringLiteral("Nome"),
                                     QStringLiteral("Cod"), QStringLiteral("Nome, Cod DESC"), falha);
    if (nomes.isEmpty() && !falha) {
      // With no employee and no read error, the box only shows this text and the list stays empty,
      // which COk_Click reports.
      Combo1->setEditText(QStringLiteral("Nenhum Funcionário Cadastrado"));
      return;
    }
    // The item data carries the Cod as an int, read back in COk_Click as the key passed to
    // LancaVale.
    for (const store::NomeComChave& n : nomes) Combo1->addItem(n.nome, n.chave.toInt());
  } catch (const dao::Error& e) {
    // An unrecognised format is warned about below, together with damage found while reading.
    // Other errors are shown at once and leave the list empty.
    if (e.number() == dao::err::UnrecognizedFormat) falha = e;
    else MsgBox(e.description(), forms::vbCritical);
  }
  if (falha) store::AvisaLeituraDanificada(*falha, QStringLiteral("todos os funcionários"));
  // No employee is preselected, so OK requires an explicit choice.
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
}

void FVales::Limpa() {
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
  Text1->clear();
}

void FVales::COk_Click() {
  // An empty list also results from a failed read, not only from an empty table.
  if (Combo1->count() == 0) {
    MsgBox(QStringLiteral("Não há funcionário cadastrado!!!"), forms::vbCritical);
    return;
  }
  const QString nome = Combo1->currentText();
  // A blank text, or one with no list item chosen, is refused, and focus returns to the box.
  if (store::AparaEspacos(nome).isEmpty() || Combo1->currentIndex() < 0) {
    MsgBox(QStringLiteral("Escolha um Funcionário!!!"), forms::vbCritical);
    forms::SetFocus(Combo1);
    return;
  }
  bool alemDoLimite = false;
  const std::optional<dao::Money> lido = store::LeValor(Text1->text(), &alemDoLimite);
  if (!lido) {
    // LeValor tells an amount beyond its limit, which gets its own message, apart from text it
    // cannot read.
    MsgBox(alemDoLimite ? store::MsgValorAlemDoLimite : QStringLiteral("Valor inválido!!!"), forms::vbCritical);
    forms::SetFocus(Text1);
    return;
  }
  // Money is handed out in cents: the amount stored is the one the receipt
  // prints, further decimals cut as the money text cuts them.
  const QString texto = lido->toText2();
  const dao::Money valor = *dao::Money::parse(texto);

  // One timestamp serves both the voucher and the receipt's day, month and year, so they cannot
  // disagree across midnight.
  const QDateTime agora = store::Agora();
  try {
    if (!LancaVale(Combo1->currentData().toLongLong(), nome, valor, agora)) {
      // A false result is reported as the chosen employee having been removed. The entries stay,
      // so another choice can be made.
      store::AvisaEscolhidoExcluido(QStringLiteral("o funcionário escolhido"));
      return;
    }
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }

  if (MsgBox(QStringLiteral("Os dados foram exportados ao módulo financeiro com sucessso!!! Deseja imprimir um recibo?"),
             forms::vbYesNo) != forms::vbYes) {
    // Without a receipt, the entries are cleared and the window closes.
    Limpa();
    Unload();
    return;
  }
  // The receipt form is a shared instance. Its boxes are overwritten with the name, a fixed
  // description and the same text that was stored as the amount.
  auto& recibo = forms::Get<sales::FReciboSimples>();
  recibo.Text1->setText(nome);
  recibo.Text4->setText(QStringLiteral("Retirada em vale no valor acima descrito"));
  recibo.Label5->setText(QStringLiteral("RETIRADA - VALE"));
  recibo.Label5->show();
  recibo.Label7->setText(QStringLiteral("Valor"));
  recibo.Text8->setText(texto);
  recibo.Text5->setText(QString::number(agora.date().day()));
  recibo.Text6->setText(store::NomeMes(agora.date().month()));
  recibo.Text7->setText(QString::number(agora.date().year()));
  QCoreApplication::processEvents();
  // With a receipt the window stays open, cleared for the next voucher, while the receipt is
  // shown.
  Limpa();
  recibo.Show();
}

void FVales::CCancelar_Click() { Unload(); }

}  // namespace purchasing
