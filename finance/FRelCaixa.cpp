/*
 * Lists the closed cash registers whose closing date Data2 falls within two typed dates, sums four
 * money columns into the TOTAIS labels, and lets the rows be corrected after an access password.
 * Form_Load sets both dates to today, points Data1 at the MDBF database and builds the first list
 * through CMostrar_Click. Focusing a date box opens the Cal1 calendar, and a click writes the
 * chosen day into the box named by CampoDataAtivo and rebuilds the list. CEditar shows the Frame4
 * panel, COK checks the password against the last SF row and unlocks the grid, and CSalvar stores
 * the edits, reloads and locks the grid again.
 */
#include "FRelCaixa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "finance/Caixa.h"
#include "finance/Contas.h"
#include "finance/Janelas.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "store/Instalacao.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"
#include "store/Relogio.h"
#include "store/Senha.h"

namespace finance {

using forms::MsgBox;

namespace {


// Shown when either date box holds text that store::LeData cannot read.
const QString kDataInvalida = QStringLiteral("Data inválida!!! Verifique a data e tente novamente!!!");

}  // namespace

void FRelCaixa::CreateControls() {
  setObjectName(QStringLiteral("FRelCaixa"));
  SetCaption(QStringLiteral("Relatório de Caixa"));

  Label1 = Rotulo(this, "Label1", QStringLiteral("Data Inicial"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Label2 = Rotulo(this, "Label2", QStringLiteral("Data Final"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  CMostrar = Botao(this, "CMostrar", QStringLiteral("&Visualizar"));

  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->hide();
  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(Data1);
  const QString moeda = QStringLiteral("Currency");
  const QString data = QStringLiteral("dd/mm/yyyy");
  DBGrid1->SetColumns({{QStringLiteral("Cód"), QStringLiteral("Cod"), {}, 45},
                       {QStringLiteral("Responsável"), QStringLiteral("Nome"), {}, 110},
                       {QStringLiteral("Data Abertura"), QStringLiteral("Data1"), data, 110},
                       {QStringLiteral("Hora  Abert."), QStringLiteral("Hora1"), {}, 100},
                       {QStringLiteral("Val. Inicial (R$)"), QStringLiteral("Val1"), moeda, 120},
                       {QStringLiteral("Total Vendas (R$)"), QStringLiteral("ValAc"), moeda, 135},
                       {QStringLiteral("Retirado (R$)"), QStringLiteral("ValRet"), moeda, 100},
                       {QStringLiteral("Colocado (R$)"), QStringLiteral("ValCol"), moeda, 110},
                       {QStringLiteral("Data Fecham."), QStringLiteral("Data2"), data, 110},
                       {QStringLiteral("Hora  Fecham."), QStringLiteral("Hora2"), {}, 110},
                       {QStringLiteral("TOTAL FINAL (R$)"), QStringLiteral("ValCx"), moeda, 135}});
  // The grid starts read-only; only a correct password in COK_Click turns updating on, and
  // CSalvar_Click turns it off again.
  DBGrid1->SetAllowUpdate(false);
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  LeValoresDigitados(DBGrid1);

  Frame1 = new QGroupBox(QStringLiteral(" TOTAIS "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* totais = new QGridLayout(Frame1);
  Label3 = Rotulo(Frame1, "Label3", QStringLiteral("Total Vendas:"));
  Label4 = Rotulo(Frame1, "Label4", QString());
  Label5 = Rotulo(Frame1, "Label5", QStringLiteral("Total Retiradas:"));
  Label6 = Rotulo(Frame1, "Label6", QString());
  Label7 = Rotulo(Frame1, "Label7", QStringLiteral("Total Colocado:"));
  Label8 = Rotulo(Frame1, "Label8", QString());
  Label9 = Rotulo(Frame1, "Label9", QStringLiteral("Total Final:"));
  Label10 = Rotulo(Frame1, "Label10", QString());
  int linha = 0;
  // Four label pairs fill a two-by-two grid: pair n goes to row n/2, columns (n%2)*2 and the next
  // one, so pair 2 (Total Colocado) lands in row 1, columns 0 and 1.
  for (auto [rotulo, valor] : {std::pair{Label3, Label4}, {Label5, Label6}, {Label7, Label8}, {Label9, Label10}}) {
    Moldura(valor);
    // Set after Moldura, which sets 110, so the wider minimum wins.
    valor->setMinimumWidth(140);
    Negrito(valor);
    totais->addWidget(rotulo, linha / 2, (linha % 2) * 2);
    totais->addWidget(valor, linha / 2, (linha % 2) * 2 + 1);
    ++linha;
  }

  CEditar = Botao(this, "CEditar", QStringLiteral("Editar Dados"));
  CSalvar = Botao(this, "CSalvar", QStringLiteral("Salvar"));
  CSalvar->hide();
  CSair = Botao(this, "CSair", QStringLiteral("&Sair"));

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(Label1);
  topo->addWidget(Text1);
  topo->addSpacing(16);
  topo->addWidget(Label2);
  topo->addWidget(Text2);
  topo->addSpacing(16);
  topo->addWidget(CMostrar);
  topo->addStretch(1);
  raiz->addLayout(topo);
  raiz->addWidget(DBGrid1, 1);
  auto* baixo = new QHBoxLayout;
  baixo->addWidget(Frame1);
  baixo->addStretch(1);
  auto* acoes = new QVBoxLayout;
  acoes->addStretch(1);
  acoes->addWidget(CSalvar);
  acoes->addWidget(CEditar);
  acoes->addWidget(CSair);
  baixo->addLayout(acoes);
  raiz->addLayout(baixo);

  // Panels drawn over the window while they are shown.
  Cal1 = new QCalendarWidget(this);
  Cal1->setObjectName(QStringLiteral("Cal1"));
  Cal1->resize(401, 217);
  Cal1->hide();

  Frame4 = new QGroupBox(QStringLiteral(" Senha de Acesso "), this);
  Frame4->setObjectName(QStringLiteral("Frame4"));
  // Filling the background keeps the grid from showing through the panel while it is drawn over
  // the window.
  Frame4->setAutoFillBackground(true);
  auto* senha = new QGridLayout(Frame4);
  Label19 = Rotulo(Frame4, "Label19", QStringLiteral("Digite a Senha"));
  Text3 = new QLineEdit(Frame4);
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setEchoMode(QLineEdit::Password);
  Text3->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 43; }"));
  Text3->setMaxLength(30);
  COK = Botao(Frame4, "COK", QStringLiteral("&Ok"));
  CCancelar = Botao(Frame4, "CCancelar", QStringLiteral("&Cancelar"));
  senha->addWidget(Label19, 0, 0);
  senha->addWidget(Text3, 0, 1, 1, 2);
  senha->addWidget(CCancelar, 1, 1);
  senha->addWidget(COK, 1, 2);
  Frame4->adjustSize();
  Frame4->hide();

  setTabOrder(DBGrid1, Text1);
  setTabOrder(Text1, Text2);
  setTabOrder(Text2, CMostrar);
  setTabOrder(CMostrar, CSair);

  forms::OnGotFocus(Text1, [this] { Text1_GotFocus(); });
  forms::OnGotFocus(Text2, [this] { Text2_GotFocus(); });
  forms::OnKeyPress(Text3, [this](int& KeyAscii) {
    // Enter in the password box is swallowed, so it goes no further, and checks the password as Ok
    // does.
    if (KeyAscii == 13) {
      KeyAscii = 0;
      COK_Click();
    }
  });
  connect(Cal1, &QCalendarWidget::clicked, this, [this] { Cal1_Click(); });
  connect(CMostrar, &QPushButton::clicked, this, [this] { CMostrar_Click(); });
  connect(CEditar, &QPushButton::clicked, this, [this] { CEditar_Click(); });
  connect(COK, &QPushButton::clicked, this, [this] { COK_Click(); });
  connect(CCancelar, &QPushButton::clicked, this, [this] { CCancelar_Click(); });
  connect(CSalvar, &QPushButton::clicked, this, [this] { CSalvar_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  Centraliza(this, QSize(792, 573));
}

void FRelCaixa::Form_Load() {
  // Both boxes start at today, so the first list holds the registers closed today.
  CampoDataAtivo = 1;
  Text1->setText(TextoData(store::Hoje()));
  Text2->setText(TextoData(store::Hoje()));
  // The database has to be set before CMostrar_Click refreshes Data1.
  Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
  CMostrar_Click();
  // Focus goes to the grid; a date box taking focus would open the calendar through its GotFocus
  // handler.
  forms::SetFocus(DBGrid1);
}

bool FRelCaixa::Editando() const { return DBGrid1->AllowUpdate(); }

void FRelCaixa::AbreCalendario(int campo, QLineEdit* caixa) {
  CampoDataAtivo = campo;
  Cal1->move(64, 8);
  // A box whose text is not a readable date opens the calendar on today.
  const QDate d = store::LeData(caixa->text());
  Cal1->setSelectedDate(d.isValid() ? d : store::Hoje());
  Cal1->show();
  Cal1->raise();
}

void FRelCaixa::Cal1_Click() {
  Cal1->hide();
  const QString texto = TextoData(Cal1->selectedDate());
  (CampoDataAtivo == 2 ? Text2 : Text1)->setText(texto);
  // Picking a day rebuilds the list at once, with no click on Visualizar.
  CMostrar_Click();
}

void FRelCaixa::CMostrar_Click() {
  const QDate d1 = store::LeData(Text1->text());
  const QDate d2 = store::LeData(Text2->text());
  if (!d1.isValid() || !d2.isValid()) {
    // the list stays as it was
    MsgBox(kDataInvalida, forms::vbCritical);
    return;
  }
  // No total of the registers that could be read: the four stay empty.
  const auto semTotais = [this] {
    for (QLabel* l : {Label4, Label6, Label8, Label10}) l->clear();
  };
  try {
    // Closing dates compared by day, whatever time a row may carry.
    Data1->RecordSource = QStringLiteral("SELECT * FROM CX WHERE Data2 >= ? AND Data2 < ? ORDER BY Cod");
    // The end is one day past the final date, so a range from day 5 to day 7 becomes Data2 at or
    // after day 5 and before day 8. A start later than the end gives an empty list; the dates are
    // not swapped.
    Data1->Parameters = {d1, d2.addDays(1)};
    Data1->Refresh();
  } catch (const dao::Error& e) {
    semTotais();
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // A successful query first shows zeros, so an empty range shows R$ 0,00 rather than blank
  // totals.
  for (QLabel* l : {Label4, Label6, Label8, Label10}) l->setText(QStringLiteral("R$ 0,00"));
  forms::DataRecordset& rs = Data1->Recordset();
  if (rs.RecordCount() == 0) return;
  // Each total on its own: one that goes past what money holds says so,
  // the others are still shown.
  struct Total {
    const char* campo;
    QLabel* rotulo;
    dao::Money soma;
    bool estouro = false;
  } totais[] = {{"ValAc", Label4, {}}, {"ValRet", Label6, {}}, {"ValCol", Label8, {}}, {"ValCx", Label10, {}}};
  try {
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
      for (Total& t : totais) {
        const dao::Value v = rs.value(QLatin1String(t.campo));
        // Null values are skipped; each column keeps its own sum and overflow flag.
        if (!v.isNull()) store::SomaSemEstouro(t.soma, t.estouro, [&v] { return v.toMoney(); });
      }
    // The totals loop leaves the cursor past the last row; it is moved back so the grid starts on
    // the first register.
    rs.MoveFirst();
  } catch (const dao::Error& e) {
    semTotais();
    try {
      // A failure here is ignored so the message below still reports the first error.
      rs.MoveFirst();  // the list shows the registers that could be read
    } catch (const dao::Error&) {
    }
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // TextoTotal gets each sum with its own overflow flag, so one overflowing total does not blank
  // the other three.
  for (const Total& t : totais) t.rotulo->setText(TextoTotal(QStringLiteral("R$ "), t.soma, t.estouro));
}

void FRelCaixa::CEditar_Click() {
  // Sized before moving, so the width and height used to place it in the bottom-right corner, 8
  // pixels in, are current.
  Frame4->adjustSize();
  Frame4->move(width() - Frame4->width() - 8, height() - Frame4->height() - 8);
  Frame4->show();
  Frame4->raise();
  forms::SetFocus(Text3);
}

void FRelCaixa::COK_Click() {
  QString gravada;
  try {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM SF"));
    // An empty SF table is seeded with the hash of the default password, so a first check always
    // has a row to compare with.
    if (rs.RecordCount() == 0) {
      rs.AddNew();
      rs["SF"] = store::HashSenha(store::SenhaPadrao());
      rs.Update();
    }
    // With several rows, only the last one's value is compared.
    rs.MoveLast();
    gravada = rs["SF"].isNull() ? QString() : rs["SF"].toString();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // A blank stored value ends the check silently: the panel stays open and the typed text is kept.
  if (gravada.trimmed().isEmpty()) return;
  if (store::ConfereSenha(Text3->text(), gravada)) {
    Frame4->hide();
    DBGrid1->SetAllowUpdate(true);
    DBGrid1->SetCol(8);
    forms::SetFocus(DBGrid1);
    CSalvar->show();
  } else {
    MsgBox(QStringLiteral("Senha Inválida!!!"), forms::vbCritical);
    forms::SetFocus(Text3);
  }
  // The typed password is cleared after either outcome, success or failure.
  Text3->clear();
}

void FRelCaixa::CCancelar_Click() {
  // The typed text is cleared so reopening the panel starts empty.
  Text3->clear();
  Frame4->hide();
}

void FRelCaixa::CSalvar_Click() {
  // A correction that cannot be stored (a value the column refuses, a row
  // another station removed or holds) is told, and editing goes on; so is
  // one dropped before, as its row was left, with nothing stored since.
  try {
    Data1->SaveEdits();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Os dados não foram salvos!!! ") + e.description(), forms::vbCritical);
    return;
  }
  try {
    // If the reload fails after a successful save, the grid stays editable and Salvar stays
    // visible.
    Data1->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // Only after both the save and the reload succeed is the grid locked and Salvar hidden.
  DBGrid1->SetAllowUpdate(false);
  MsgBox(QStringLiteral("Salvo com Sucesso!!"), forms::vbOKOnly);
  CSalvar->hide();
}

void FRelCaixa::CSair_Click() { Unload(); }

}  // namespace finance
