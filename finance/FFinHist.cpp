/*
 * Shows the FinHist journal of the MDBF database in a grid that can be edited, added to and
 * deleted from in place, with its data control and a close button below. CreateControls builds and
 * lays out the controls and binds the grid to the data control. Form_Load then points that control
 * at the database and table and reads them.
 */
#include "FFinHist.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "finance/Contas.h"
#include "finance/Janelas.h"
#include "platform/forms/Dialogs.h"
#include "store/Pastas.h"

namespace finance {

void FFinHist::CreateControls() {
  setObjectName(QStringLiteral("FFinHist"));
  SetCaption(QStringLiteral("Histórico Financeiro"));
  FundoEscuro(this);

  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(Data1);
  // Each column is given as heading, FinHist field, display format and width; the two date fields
  // show as day/month/year and Valor as currency.
  DBGrid1->SetColumns({{QStringLiteral("Data do Pagto/Rebto"), QStringLiteral("DtReceb"), QStringLiteral("dd/mm/yyyy"), 160},
                       {QStringLiteral("Conta / Cliente"), QStringLiteral("Comentario"), {}, 230},
                       {QStringLiteral("Hora"), QStringLiteral("Hora"), {}, 75},
                       {QStringLiteral("Data do Vencimento"), QStringLiteral("DataLiquid"), QStringLiteral("dd/mm/yyyy"), 145},
                       {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Currency"), 110}});
  DBGrid1->SetAllowUpdate(true);
  DBGrid1->SetAllowAddNew(true);
  DBGrid1->SetAllowDelete(true);
  LeValoresDigitados(DBGrid1);
  CSair = Botao(this, "CSair", QStringLiteral("&Sair"));

  // The grid takes all the stretch of the window, and the data control's arrows share the bottom
  // row with the close button.
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(DBGrid1, 1);
  auto* baixo = new QHBoxLayout;
  baixo->addWidget(Data1, 1);
  baixo->addStretch(1);
  baixo->addWidget(CSair);
  raiz->addLayout(baixo);
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  Centraliza(this, QSize(792, 407));
}

void FFinHist::Form_Load() {
  try {
    // The database and the table are set before Refresh reads them. A database or table that can't
    // be opened is reported in a critical message box, and the window stays open.
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
    Data1->RecordSource = QStringLiteral("FinHist");
    Data1->Refresh();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical);
  }
}

void FFinHist::CSair_Click() { Unload(); }

}  // namespace finance
