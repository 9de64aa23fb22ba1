/*
 * Shows the purchase log (HistCompra in MDBF) in a read-only grid. Ordena points Data1 at the data
 * folder's MDBF and refreshes it. It is called on each activation, in date order, and on each
 * click of an order button, in that button's order. Each Reposition of Data1 runs
 * DBGrid1_RowColChange, which copies the current row's supplier and remarks into the two boxes
 * below the grid. CDel_Click removes the chosen row after a confirmation and reads the list again.
 * CRel1_Click starts the purchase-product report.
 */
#include "FHistCompras.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "platform/print/ReportRunner.h"
#include "purchasing/Controles.h"
#include "store/Escolhido.h"
#include "store/Pastas.h"

namespace purchasing {

using forms::MsgBox;

namespace {
// The date order is the one shown on activation. It is also the first entry of kOrdens, matching
// Op1[0], the button checked at start.
const QString kPorData = QStringLiteral("SELECT * FROM HistCompra ORDER BY Data, Prod");
// Entries follow the order of the Op1 buttons: 0 is date then product, 1 is supplier then product,
// and 2 is product then date. Op1_Click picks the query by the button's index.
const QString kOrdens[] = {kPorData, QStringLiteral("SELECT * FROM HistCompra ORDER BY Forn, Prod"),
                           QStringLiteral("SELECT * FROM HistCompra ORDER BY Prod, Data")};
}  // namespace

FHistCompras::FHistCompras() {
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true});
}

void FHistCompras::CreateControls() {
  setObjectName(QStringLiteral("FHistCompras"));
  SetCaption(QStringLiteral("Histórico de Compras"));
  auto* raiz = new QVBoxLayout(this);

  auto* topo = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("Fornecedor:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  QFont negrito = Text1->font();
  negrito.setBold(true);
  Text1->setFont(negrito);
  Text1->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; color: #008080; }"));
  Text1->setMinimumWidth(300);
  topo->addWidget(Label1);
  topo->addWidget(Text1, 1);
  topo->addStretch(1);
  raiz->addLayout(topo);

  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->hide();
  raiz->addWidget(Data1);
  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(Data1);
  // Each column gives its header, the HistCompra field it shows, an optional display format and a
  // width. Hora is shown as short time and both values as currency.
  DBGrid1->SetColumns({
      {QStringLiteral("Produto"), QStringLiteral("Prod"), {}, 260, true},
      {QStringLiteral("Data"), QStringLiteral("Data"), {}, 85, true},
      {QStringLiteral("Hora"), QStringLiteral("Hora"), QStringLiteral("Short Time"), 55, true},
      {QStringLiteral("Valor Compra"), QStringLiteral("ValorCompra"), QStringLiteral("Currency"), 105, true},
      {QStringLiteral("Valor Venda"), QStringLiteral("ValorVenda"), QStringLiteral("Currency"), 105, true},
      {QStringLiteral("Qt Anterior"), QStringLiteral("QtAnterior"), {}, 85, true},
      {QStringLiteral("Qt Adquirida"), QStringLiteral("QtAdquirida"), {}, 95, true},
      {QStringLiteral("Qt Total"), QStringLiteral("Qtde"), {}, 80, true},
  });
  // Adding, editing and deleting in the grid are all switched off, and no edit trigger opens a
  // cell, so the log changes here only through CDel.
  DBGrid1->SetAllowUpdate(false);
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setMinimumSize(900, 300);
  raiz->addWidget(DBGrid1, 1);

  auto* baixo = new QHBoxLayout;
  Label2 = new QLabel(QStringLiteral("Obs.:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text2 = new QPlainTextEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves focus out of the remarks box instead of typing a tab into it.
  Text2->setTabChangesFocus(true);
  Text2->setFixedHeight(80);
  baixo->addWidget(Label2, 0, Qt::AlignTop);
  baixo->addWidget(Text2, 1);

  Frame1 = new QGroupBox(QStringLiteral(" Organizar Busca "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* ordens = new QVBoxLayout(Frame1);
  const QString legendas[] = {QStringLiteral("Organizar por Data"), QStringLiteral("Organizar por Fornecedor"),
                              QStringLiteral("Organizar por Produto")};
  for (int i = 0; i < 3; ++i) {
    Op1[i] = new QRadioButton(legendas[i], Frame1);
    Op1[i]->setObjectName(QStringLiteral("Op1_%1").arg(i));
    ordens->addWidget(Op1[i]);
    // The index is captured by value, so each button passes its own position, 0 to 2, to
    // Op1_Click.
    connect(Op1[i], &QRadioButton::clicked, this, [this, i] { Op1_Click(i); });
  }
  Op1[0]->setChecked(true);
  baixo->addWidget(Frame1);

  auto* botoes = new QVBoxLayout;
  auto botao = [&](QPushButton*& b, const char* nome, const QString& texto) {
    b = new QPushButton(texto, this);
    b->setObjectName(QLatin1String(nome));
    b->setMinimumWidth(140);
    botoes->addWidget(b);
  };
  botao(CDel, "CDel", QStringLiteral("&Deletar Linha"));
  botao(CRel1, "CRel1", QStringLiteral("Emitir Relatório"));
  botao(CSair, "CSair", QStringLiteral("Sair"));
  botoes->addStretch(1);
  baixo->addLayout(botoes);
  raiz->addLayout(baixo);

  // Each Reposition of Data1 refreshes the supplier and remarks boxes from the new current row.
  connect(Data1, &forms::DataControl::Reposition, this, [this] { DBGrid1_RowColChange(); });
  connect(CDel, &QPushButton::clicked, this, [this] { CDel_Click(); });
  connect(CRel1, &QPushButton::clicked, this, [this] { CRel1_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });

  const QSize tamanho = sizeHint();
  resize(tamanho);
  Centraliza(this, tamanho);
}

void FHistCompras::Ordena(const QString& sql) {
  try {
    // The database path is set again on every call. An error in opening or in the query is shown
    // as a critical message rather than passed on.
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
    Data1->RecordSource = sql;
    Data1->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

// Each activation reads the log again in date order.
void FHistCompras::Form_Activate() { Ordena(kPorData); }

void FHistCompras::Op1_Click(int Index) {
  // Indexes outside 0 to 2 would read past kOrdens, so they are ignored.
  if (Index < 0 || Index > 2) return;
  Ordena(kOrdens[Index]);
}

void FHistCompras::DBGrid1_RowColChange() {
  // Both boxes are emptied first. A row with a null supplier or null remarks, or no usable row at
  // all, then shows empty boxes rather than the previous row's text.
  Text1->clear();
  Text2->clear();
  try {
    // Nothing is read while the control is closed or has no current row. The same holds when the
    // recordset is empty or sits before the first or after the last row.
    if (!Data1->IsOpen() || Data1->CurrentRow() < 0) return;
    forms::DataRecordset& rs = Data1->Recordset();
    if (rs.RecordCount() == 0 || rs.Eof() || rs.Bof()) return;
    if (!rs["Forn"].isNull()) Text1->setText(rs["Forn"].toString());
    if (!rs["Obs"].isNull()) Text2->setPlainText(rs["Obs"].toString());
  } catch (const dao::Error& e) {
    // A damaged line is marked so in the grid, and its boxes stay empty.
    if (e.number() != dao::err::RecordDeleted) return;
    // Deleted at another station since the list was read: the user is
    // told, rather than shown empty boxes. The line leaves the list, and no
    // other line is chosen in its place (a Deletar Linha pressed next
    // deletes none).
    store::AvisaEscolhidoExcluido(QStringLiteral("a linha escolhida do histórico de compras"));
    Data1->DropGoneRow();
  }
}

void FHistCompras::CDel_Click() {
  // With no line listed there is nothing to delete; with none chosen (the
  // one chosen was found gone), the user is told to choose one.
  if (store::NenhumEscolhido(*Data1) || !Data1->IsOpen() || Data1->Recordset().RecordCount() == 0) return;
  // Only an explicit Yes goes on; any other answer deletes nothing.
  if (MsgBox(QStringLiteral("Tem Certeza?"), forms::vbYesNo) != forms::vbYes) return;
  try {
    // The row is removed by its Cod. The list is read again only when ApagaEscolhido returns true,
    // and a database error is shown instead.
    if (store::ApagaEscolhido(*Data1, QStringLiteral("HistCompra"), QStringLiteral("Cod"), QStringLiteral("a linha escolhida")))
      Data1->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FHistCompras::CRel1_Click() {
  try {
    // The purchase-product report file is taken from the data folder; a print error is shown as a
    // critical message.
    print::Reports().Run(store::CaminhoArquivo(store::PastaDados, QStringLiteral("RptCompraProd.rpt")));
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FHistCompras::CSair_Click() { Unload(); }

}  // namespace purchasing
