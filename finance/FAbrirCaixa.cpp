#include "FAbrirCaixa.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

#include "finance/Caixa.h"
#include "finance/Janelas.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace finance {

using forms::MsgBox;

namespace {
const QString kCaixaAberto =
    QStringLiteral("Há um caixa aberto. Para poder abrir outro caixa você deve antes fechar este!!! ");

// Open means Fechou = 0, as the main window's query has it: a row whose
// Fechou is empty is not taken for the open register.
bool Aberto(const dao::Value& fechou) { return !fechou.isNull() && fechou.toInt() == 0; }
}  // namespace

FAbrirCaixa::FAbrirCaixa() { SetWindowStyle({.centred = true}); }

void FAbrirCaixa::CreateControls() {
  setObjectName(QStringLiteral("FAbrirCaixa"));
  SetCaption(QString());
  auto* g = new QGridLayout(this);
  Label1 = Rotulo(this, "Label1", QStringLiteral("Data"));
  Label2 = Rotulo(this, "Label2", QString());
  Label3 = Rotulo(this, "Label3", QStringLiteral("Hora"));
  Label4 = Rotulo(this, "Label4", QString());
  Label8 = Rotulo(this, "Label8", QStringLiteral("Cód. do Caixa"));
  Label7 = Rotulo(this, "Label7", QString());
  Negrito(Label7);
  Label5 = Rotulo(this, "Label5", QStringLiteral("Funcionário / Responsável"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Label6 = Rotulo(this, "Label6", QStringLiteral("Valor de Abertura (R$):"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  CAbrir = new QPushButton(QStringLiteral("&Abrir"), this);
  CAbrir->setObjectName(QStringLiteral("CAbrir"));
  CSair = new QPushButton(QStringLiteral("&Sair"), this);
  CSair->setObjectName(QStringLiteral("CSair"));
  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->hide();

  g->addWidget(Label1, 0, 0);
  g->addWidget(Label2, 0, 1);
  g->addWidget(Label3, 0, 2);
  g->addWidget(Label4, 0, 3);
  g->addWidget(Label8, 1, 0);
  g->addWidget(Label7, 1, 1);
  g->addWidget(Label5, 2, 0, 1, 4);
  g->addWidget(Combo1, 3, 0, 1, 4);
  g->addWidget(Label6, 4, 0, 1, 2);
  g->addWidget(Text1, 4, 2, 1, 2);
  g->addWidget(CAbrir, 5, 2);
  g->addWidget(CSair, 5, 3);

  forms::OnLostFocus(Text1, [this] { Text1_LostFocus(); });
  connect(CAbrir, &QPushButton::clicked, this, [this] { CAbrir_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  Centraliza(this);
}

void FAbrirCaixa::Form_Load() {
  // The window shows when it was opened; the register stores the click.
  mostraMomento(store::Agora());
  Combo1->clear();
  try {
    dao::Database vendas = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBVendas);
    // The employees on the pages that still read, and the list says it is
    // not whole, at every opening.
    std::optional<dao::Error> falha;
    Combo1->addItems(store::NomesLegiveis(vendas, QStringLiteral("CadFuncionarios"), QStringLiteral("Nome"),
                                          QStringLiteral("Nome"), falha));
    if (falha) store::AvisaLeituraDanificada(*falha, QStringLiteral("todos os funcionários"));
  } catch (const dao::Error& e) {
    // Without the list the name can still be typed; a damaged file says so.
    if (e.number() == dao::err::UnrecognizedFormat) store::AvisaLeituraDanificada(e, QStringLiteral("todos os funcionários"));
  }
  // No one is chosen for the user, whatever could be read.
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
}

void FAbrirCaixa::Form_Activate() {
  // Read again at every activation: another station may have opened a
  // register since this window was loaded.
  try {
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
    Data1->RecordSource = QStringLiteral("SELECT * FROM CX ORDER BY Cod");
    Data1->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    Unload();
    return;
  }
  forms::DataRecordset& rs = Data1->Recordset();
  if (rs.Eof()) {
    Label7->setText(QStringLiteral("00001"));
    return;
  }
  // The last register tells whether one is open and which code comes next:
  // on a lost page, neither is known, and none is opened.
  dao::Value fechou, cod;
  try {
    rs.MoveLast();
    fechou = rs.value(QStringLiteral("Fechou"));
    cod = rs.value(QStringLiteral("Cod"));
  } catch (const dao::Error& e) {
    store::AvisaFalhaDeLeitura(e, QStringLiteral("o último caixa"));
    Unload();
    return;
  }
  if (Aberto(fechou)) {
    MsgBox(kCaixaAberto);
    Unload();
    return;
  }
  Label7->setText(store::CompletaZeros(qint32(cod.toInt() + 1), 5));
}

void FAbrirCaixa::Text1_LostFocus() {
  QString texto = Text1->text();
  if (store::AparaEspacos(texto).isEmpty()) return;
  Text1->setText(store::FormataValor(texto));
}

void FAbrirCaixa::CAbrir_Click() {
  const QString texto = store::AparaEspacos(Text1->text());
  if (texto.isEmpty()) {
    MsgBox(QStringLiteral("Insira o valor de abertura do caixa!!!"), forms::vbCritical);
    forms::SetFocus(Text1);
    return;
  }
  bool alemDoLimite = false;
  const std::optional<dao::Money> valor = store::LeValor(texto, &alemDoLimite);
  if (!valor) {
    MsgBox(alemDoLimite ? store::MsgValorAlemDoLimite : QStringLiteral("Insira um valor numérico de abertura do caixa!!!"),
           forms::vbCritical);
    forms::SetFocus(Text1);
    return;
  }

  // The test for an open register and the new row are one write
  // transaction on the file as it is now, so that two stations clicking at
  // once cannot both open one.
  // The register opens when the user clicks, however long the window has
  // stood open.
  const QDateTime agora = store::Agora();
  mostraMomento(agora);
  qint32 cod = 0;
  bool havia = false;
  try {
    dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    f.BeginTrans();
    try {
      dao::Recordset cx = f.OpenRecordset(QStringLiteral("SELECT * FROM Cx ORDER BY Cod"));
      if (!cx.Eof()) {
        cx.MoveLast();
        havia = Aberto(cx["Fechou"]);
      }
      if (!havia) {
        cx.AddNew();
        cx["Nome"] = Combo1->currentText();
        cx["Data1"] = agora.date();
        cx["Hora1"] = agora.time().toString(QStringLiteral("hh:mm:ss"));
        cx["Val1"] = *valor;
        cx["Fechou"] = 0;
        cod = qint32(cx["Cod"].toInt());
        cx.Update();
        f.CommitTrans();
      } else {
        f.Rollback();
      }
    } catch (...) {
      f.Rollback();
      throw;
    }
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  if (havia) {
    MsgBox(kCaixaAberto);
    return;
  }

  store::CodCaixa = cod;
  store::NomeCaixa = store::Maiusculas(store::AparaEspacos(Combo1->currentText()));
  try {
    Data1->Refresh();
  } catch (const dao::Error&) {
    // the row is stored; the window closes below anyway
  }
  MsgBox(QStringLiteral("Efetuado com Sucesso!!!"));
  Unload();
}

void FAbrirCaixa::CSair_Click() { Unload(); }

void FAbrirCaixa::mostraMomento(const QDateTime& momento) {
  Label2->setText(momento.date().toString(QStringLiteral("dd/MM/yyyy")));
  Label4->setText(momento.time().toString(QStringLiteral("hh:mm:ss")));
}

}  // namespace finance
