/*
 * Shows the vouchers or the amounts owed that exchanges left behind, through one read-only list
 * window that each subclass sets up only by passing a Modelo. CreateControls builds the grid,
 * three filter options and the exit button from that Modelo. Activation and each option click call
 * mostra, which rebuilds the query on the Modelo's table and flag column and refreshes the hidden
 * cursor that feeds the grid.
 */
#include "FTrocaVale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "sales/Janelas.h"
#include "store/Pastas.h"

namespace sales {

// Integer division gives a window of 522 by 364 pixels here, and 527 by 379 for FTrocaDif.
FTrocaVale::FTrocaVale()
    : ListaTrocas({"FTrocaVale", QStringLiteral("VCli"), QStringLiteral("Ut"), QStringLiteral("Utilizado"),
                   QStringLiteral("Ver Somente Utilizados"), QStringLiteral("Ver Somente Não Utilizados"),
                   QSize(7830 / 15, 5460 / 15)}) {}

FTrocaDif::FTrocaDif()
    : ListaTrocas({"FTrocaDif", QStringLiteral("DCli"), QStringLiteral("Pg"), QStringLiteral("Pago"),
                   QStringLiteral("Ver Somente Pagos"), QStringLiteral("Ver Somente Não Pagos"),
                   QSize(7905 / 15, 5685 / 15)}) {}

void ListaTrocas::CreateControls() {
  setObjectName(QLatin1String(modelo_.nome));
  SetCaption(QString());
  SetWindowStyle({.border = forms::vbSizable});

  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->hide();
  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(Data1);
  // Each column is heading, field, format and width; the last one shows the Modelo's flag under
  // its own heading.
  DBGrid1->SetColumns({{QStringLiteral("Data"), QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy"), 100},
                       {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Currency"), 110},
                       {QStringLiteral("Código do Vale"), QStringLiteral("CB"), {}, 130},
                       {modelo_.colunaMarca, modelo_.marca, QStringLiteral("Yes/No"), 90}});
  // A row that cannot be read says so where the voucher's code goes: the
  // date's column is too narrow for the words.
  DBGrid1->SetUnreadableMarkColumn(2);
  DBGrid1->SetAllowUpdate(false);
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);

  Option1 = new QRadioButton(modelo_.sim, this);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2 = new QRadioButton(modelo_.nao, this);
  Option2->setObjectName(QStringLiteral("Option2"));
  Option3 = new QRadioButton(QStringLiteral("Ver Todos"), this);
  Option3->setObjectName(QStringLiteral("Option3"));
  Option3->setChecked(true);
  CSair = Botao(this, "CSair", QStringLiteral("Sair"));

  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(DBGrid1, 1);
  auto* baixo = new QHBoxLayout;
  auto* opcoes = new QVBoxLayout;
  opcoes->addWidget(Option1);
  opcoes->addWidget(Option2);
  opcoes->addWidget(Option3);
  baixo->addLayout(opcoes);
  baixo->addStretch(1);
  baixo->addWidget(CSair, 0, Qt::AlignBottom);
  raiz->addLayout(baixo);

  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  resize(modelo_.tamanho);
}

// Rows of the table with the filter, in the order the exchanges stored them.
void ListaTrocas::mostra(const QString& filtro) {
  try {
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    // An empty filter drops the WHERE clause. For FTrocaDif with Option2 this builds "SELECT *
    // FROM DCli WHERE (Pg = 0 OR Pg IS NULL) ORDER BY Cod, Pg".
    Data1->RecordSource = QStringLiteral("SELECT * FROM %1%2 ORDER BY Cod, %3")
                              .arg(modelo_.tabela, filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro,
                                   modelo_.marca);
    Data1->Refresh();
  } catch (const dao::Error& e) {
    // A database error is shown in a box and not rethrown, so the window stays open.
    forms::MsgBox(e.description(), forms::vbCritical);
  }
}

// Every activation shows all rows again, whatever option is marked.
void ListaTrocas::Form_Activate() { mostra(QString()); }
// Only a flag equal to 1 counts as set; any other non-zero value shows under neither Option1 nor
// Option2.
void ListaTrocas::Option1_Click() { mostra(modelo_.marca + QStringLiteral(" = 1")); }
void ListaTrocas::Option2_Click() {
  // A NULL flag counts as not set, so rows never marked show here.
  mostra(QStringLiteral("(%1 = 0 OR %1 IS NULL)").arg(modelo_.marca));
}
void ListaTrocas::Option3_Click() { mostra(QString()); }
void ListaTrocas::CSair_Click() { Unload(); }

}  // namespace sales
