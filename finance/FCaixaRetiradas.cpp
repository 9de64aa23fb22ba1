/*
 * Lists the withdrawals and deposits kept in `Cxr`, shows their two totals, and records new ones
 * through an entry panel laid over the grid. Each activation re-reads the table through
 * `LeMovimentos` and then sums it in `CalculaTotal`. The two action buttons open the panel through
 * `Escolhe`, which sets `TipoOperacao`. `CRetirar2_Click` checks the amount, appends one row with
 * that type, hides the panel and reads and totals the list again. The panel therefore has to be
 * opened through `Escolhe` before storing, or the row gets whatever type was last set.
 */
#include "FCaixaRetiradas.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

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

// `DESC` applies to `Hora` only: rows are grouped by `Retirada`, then sorted by ascending date,
// and within a date the latest time comes first.
const QString kOrdemMovimentos = QStringLiteral("SELECT * FROM Cxr ORDER BY Retirada, Data,Hora DESC");

// What the box holds is an amount the totals can read back.
bool Numerico(const QString& texto) { return store::LeValor(texto).has_value(); }

}  // namespace

namespace {
// The time column is as wide as a time with seconds in the grid's font; the
// reasons column gives up what it takes (a long reason shows cut, whole in
// its tool tip).
QList<forms::GridColumn> ColunasMovimentos(const QFontMetrics& fm) {
  // Example: if "00:00:00" measures 50 pixels, `hora` = max(60, 62) = 62 and the reasons column
  // gets 260 - 2 = 258. Whenever `hora` is at least 60, the five columns sum to 580 pixels.
  const int hora = std::max(60, fm.horizontalAdvance(QStringLiteral("00:00:00")) + 12);
  return {{QStringLiteral("Retirada"), QStringLiteral("Retirada"), QStringLiteral("Yes/No"), 70, true},
          {QStringLiteral("Data"), QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy"), 90, true},
          {QStringLiteral("Hora"), QStringLiteral("Hora"), {}, hora, true},
          {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Currency"), 100, true},
          {QStringLiteral("Motivo(s)"), QStringLiteral("Obs"), {}, 260 - (hora - 60), true}};
}

}  // namespace

forms::DBGrid* GradeMovimentos(QWidget* parent, forms::DataControl* data) {
  auto* grid = new forms::DBGrid(parent);
  grid->setObjectName(QStringLiteral("DBGrid1"));
  grid->SetDataSource(data);
  grid->SetColumns(ColunasMovimentos(grid->fontMetrics()));
  // The grid is made read-only twice: by the three data-level flags and by the view's edit
  // triggers.
  grid->SetAllowUpdate(false);
  grid->SetAllowAddNew(false);
  grid->SetAllowDelete(false);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return grid;
}

// The fixed border and the `setFixedSize` at the end of `CreateControls` keep the layout at the
// size it first computes.
FCaixaRetiradas::FCaixaRetiradas() { SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true}); }

void FCaixaRetiradas::CreateControls() {
  setObjectName(QStringLiteral("FCaixaRetiradas"));
  SetCaption(QString());

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QGridLayout;
  Label2 = Rotulo(this, "Label2", QStringLiteral("Caixa: "));
  Label3 = Rotulo(this, "Label3", QString());
  Moldura(Label3);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Negrito(Label3);
  Label4 = Rotulo(this, "Label4", QStringLiteral("Total Retirado (R$): "));
  Label5 = Rotulo(this, "Label5", QStringLiteral("0,00"));
  Moldura(Label5, QColor(0xFF, 0xC0, 0xC0));
  Negrito(Label5);
  Label8 = Rotulo(this, "Label8", QStringLiteral("Total Colocado (R$): "));
  Label7 = Rotulo(this, "Label7", QStringLiteral("0,00"));
  Moldura(Label7, QColor(0xC0, 0xFF, 0xC0));
  Negrito(Label7);
  topo->addWidget(Label2, 0, 0);
  topo->addWidget(Label3, 0, 1, 1, 3);
  topo->addWidget(Label4, 1, 0);
  topo->addWidget(Label5, 1, 1);
  topo->addWidget(Label8, 1, 2);
  topo->addWidget(Label7, 1, 3);
  raiz->addLayout(topo);

  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  // `Data1` is only the data source of the grid and is never shown.
  Data1->hide();
  DBGrid1 = GradeMovimentos(this, Data1);
  DBGrid1->setMinimumSize(620, 240);
  raiz->addWidget(DBGrid1, 1);

  auto* botoes = new QHBoxLayout;
  CRetirar = new QPushButton(QStringLiteral("&Retirar Dinheiro"), this);
  CRetirar->setObjectName(QStringLiteral("CRetirar"));
  CColocar = new QPushButton(QStringLiteral("&Colocar Dinheiro"), this);
  CColocar->setObjectName(QStringLiteral("CColocar"));
  CSair = new QPushButton(QStringLiteral("&Sair"), this);
  CSair->setObjectName(QStringLiteral("CSair"));
  botoes->addWidget(CRetirar);
  botoes->addWidget(CColocar);
  botoes->addStretch(1);
  botoes->addWidget(CSair);
  raiz->addLayout(botoes);

  // The entry panel lies over the grid while it is shown.
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setAutoFillBackground(true);
  {
    QPalette p = Frame1->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xC0, 0xC0));
    Frame1->setPalette(p);
  }
  Negrito(Frame1, 12);
  auto* painel = new QGridLayout(Frame1);
  Label1 = Rotulo(Frame1, "Label1", QStringLiteral(" Valor (R$): "));
  Text1 = new QLineEdit(QStringLiteral("0,00"), Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Label6 = Rotulo(Frame1, "Label6", QStringLiteral("Motivo(s): "));
  Text2 = new QLineEdit(Frame1);
  Text2->setObjectName(QStringLiteral("Text2"));
  for (QLineEdit* box : {Text1, Text2}) {
    Negrito(box, 14);
    box->setStyleSheet(QStringLiteral("color: grey;"));
  }
  CRetirar2 = new QPushButton(QStringLiteral("Efetuar Orperação"), Frame1);
  CRetirar2->setObjectName(QStringLiteral("CRetirar2"));
  CCancelar = new QPushButton(QStringLiteral("Cancelar"), Frame1);
  CCancelar->setObjectName(QStringLiteral("CCancelar"));
  painel->addWidget(Label1, 0, 0);
  painel->addWidget(Text1, 0, 1);
  painel->addWidget(Label6, 1, 0);
  painel->addWidget(Text2, 1, 1);
  painel->addWidget(CRetirar2, 2, 0);
  painel->addWidget(CCancelar, 2, 1);
  // `Frame1` is in no layout, so this absolute geometry places it over the grid. It stays hidden
  // until `Escolhe` shows and raises it.
  Frame1->setGeometry(16, 64, 600, 200);
  Frame1->hide();

  // Text left in the amount box is checked and reformatted as soon as focus moves away.
  forms::OnLostFocus(Text1, [this] { Text1_LostFocus(); });
  connect(CRetirar, &QPushButton::clicked, this, [this] { CRetirar_Click(); });
  connect(CColocar, &QPushButton::clicked, this, [this] { CColocar_Click(); });
  connect(CRetirar2, &QPushButton::clicked, this, [this] { CRetirar2_Click(); });
  connect(CCancelar, &QPushButton::clicked, this, [this] { CCancelar_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  Centraliza(this);
  setFixedSize(size());
}

// On a database error the message is shown here and false is returned. `Form_Activate` then closes
// the window, and `CRetirar2_Click` skips recalculating the totals.
bool FCaixaRetiradas::LeMovimentos() {
  try {
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
    Data1->RecordSource = kOrdemMovimentos;
    Data1->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return false;
  }
  return true;
}

// Runs on every activation, so the list and the totals are fresh each time the window comes
// forward.
void FCaixaRetiradas::Form_Activate() {
  if (!LeMovimentos()) {
    Unload();
    return;
  }
  Label3->setText(store::NomeCaixa);
  CalculaTotal();
}

// If `Data1` has no open recordset, `m` stays default-constructed and its totals are shown as they
// are. `TextoTotal` receives the overflow flags so it can present a sum that exceeds the money
// range.
void FCaixaRetiradas::CalculaTotal() {
  Movimentos m;
  try {
    if (Data1->IsOpen()) m = SomaMovimentos(Data1->Recordset());
  } catch (const dao::Error& e) {
    // No total of the movements that could be read: both stay empty, and
    // the grid lists what reads.
    Label5->clear();
    Label7->clear();
    store::AvisaFalhaDeLeitura(e, QStringLiteral("os movimentos do caixa"));
    return;
  }
  // Label5 carries the withdrawn total and Label7 the deposited one, matching the red and green
  // frames set in `CreateControls`.
  Label5->setText(TextoTotal(QString(), m.retirado, m.estouroRetirado));
  Label7->setText(TextoTotal(QString(), m.colocado, m.estouroColocado));
}

void FCaixaRetiradas::Escolhe(const QString& titulo, quint8 tipo) {
  Frame1->setTitle(titulo);
  // 1 records a withdrawal and 0 a deposit. The stored row takes this value in its `Retirada`
  // field.
  TipoOperacao = tipo;
  Frame1->move(16, 64);
  Frame1->show();
  Frame1->raise();
  // Both boxes start empty. Leaving the amount box blank turns it into "0,00".
  Text1->clear();
  Text2->clear();
  forms::SetFocus(Text1);
}

void FCaixaRetiradas::CRetirar_Click() { Escolhe(QStringLiteral("Retirar Dinheiro"), 1); }
void FCaixaRetiradas::CColocar_Click() { Escolhe(QStringLiteral("Colocar Dinheiro"), 0); }

// A blank amount becomes "0,00". A readable amount is rewritten by `FormataValor`. Anything else
// is reported and focus returns to the box, so the user cannot leave it holding text the totals
// cannot read.
void FCaixaRetiradas::Text1_LostFocus() {
  QString texto = Text1->text();
  if (store::AparaEspacos(texto).isEmpty()) {
    Text1->setText(QStringLiteral("0,00"));
    return;
  }
  if (Numerico(texto)) {
    Text1->setText(store::FormataValor(texto));
    return;
  }
  MsgBox(QStringLiteral("Este não é um valor válido!!!"), forms::vbCritical);
  forms::SetFocus(Text1);
}

void FCaixaRetiradas::CRetirar2_Click() {
  QString texto = Text1->text();
  // A blank amount is stored as a zero movement rather than refused.
  if (store::AparaEspacos(texto).isEmpty()) texto = QStringLiteral("0,00");
  // The click can come straight from a box the user never left: an amount
  // that the totals and the closing cannot read is not recorded.
  if (!Numerico(texto)) {
    MsgBox(QStringLiteral("Este não é um valor válido!!!"), forms::vbCritical);
    forms::SetFocus(Text1);
    return;
  }
  try {
    dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    // The whole table is opened only to append one row with `AddNew`/`Update`.
    dao::Recordset rs = f.OpenRecordset(QStringLiteral("SELECT * FROM Cxr"));
    const QDateTime agora = store::Agora();
    rs.AddNew();
    rs["Data"] = agora.date();
    // `TipoOperacao` is widened explicitly so the field receives a plain integer.
    rs["Retirada"] = int(TipoOperacao);
    rs["Valor"] = store::FormataValor(texto);
    // The time is formatted with seconds and then cut to five characters, so 14:07:33 is stored as
    // "14:07".
    rs["Hora"] = agora.time().toString(QStringLiteral("hh:mm:ss")).left(5);
    rs["Obs"] = Text2->text();
    rs.Update();
  } catch (const dao::Error& e) {
    // Nothing was stored: the panel stays as typed so the user can try again.
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // The panel is reset only after `Update` succeeded, so a failed store leaves the typed values in
  // place.
  Text1->setText(QStringLiteral("0,00"));
  Text2->clear();
  Frame1->hide();
  // The list is read again so the new row appears. The totals are recalculated only if that read
  // worked, because `LeMovimentos` has already reported any failure.
  if (LeMovimentos()) CalculaTotal();
}

// The panel is hidden without clearing it. `Escolhe` clears both boxes the next time the panel
// opens.
void FCaixaRetiradas::CCancelar_Click() { Frame1->hide(); }

void FCaixaRetiradas::CSair_Click() { Unload(); }

}  // namespace finance
