/*
 * Lets the user pick a supplier, or the all-suppliers entry, and a period on two calendars. The
 * matching purchase-log rows are then copied into the station's report table and the suppliers'
 * purchase report is started. Form_Load fills the supplier list from CadFornecedor in BD25 and
 * sets the period to the current month up to today. CVisualizar_Click opens MDBF and the station's
 * report database and calls PreencheRelHistCompra to rewrite RelHistCompra in one transaction.
 * Only when that succeeds does it run the report against the station's report path.
 */
#include "FHistComprasForn.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/dao/Database.h"
#include "platform/forms/Dialogs.h"
#include "platform/print/ReportRunner.h"
#include "purchasing/Compras.h"
#include "purchasing/Controles.h"
#include "sales/RelatorioVendas.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace purchasing {

using forms::MsgBox;

FHistComprasForn::FHistComprasForn() {
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true});
}

void FHistComprasForn::CreateControls() {
  setObjectName(QStringLiteral("FHistComprasForn"));
  SetCaption(QString());
  auto* raiz = new QVBoxLayout(this);

  auto* topo = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("Selecione o Fornecedor:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  // Editable with NoInsert: a typed name is used as the filter text as it stands but is never
  // added to the list.
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setMinimumWidth(320);
  Label1->setBuddy(Combo1);
  topo->addWidget(Label1);
  topo->addWidget(Combo1, 1);
  raiz->addLayout(topo);

  auto* datas = new QHBoxLayout;
  auto calendario = [&](QGroupBox*& frame, const char* nomeFrame, const QString& titulo, QCalendarWidget*& cal,
                        const char* nomeCal) {
    frame = new QGroupBox(titulo, this);
    frame->setObjectName(QLatin1String(nomeFrame));
    auto* v = new QVBoxLayout(frame);
    cal = new QCalendarWidget(frame);
    cal->setObjectName(QLatin1String(nomeCal));
    cal->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    v->addWidget(cal);
    datas->addWidget(frame);
  };
  calendario(Frame1, "Frame1", QStringLiteral(" SELECIONE A DATA INICIAL "), Cal1, "Cal1");
  calendario(Frame2, "Frame2", QStringLiteral(" SELECIONE A DATA FINAL"), Cal2, "Cal2");
  raiz->addLayout(datas);

  auto* botoes = new QHBoxLayout;
  CVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
  CVisualizar->setObjectName(QStringLiteral("CVisualizar"));
  CSair = new QPushButton(QStringLiteral("Sair"), this);
  CSair->setObjectName(QStringLiteral("CSair"));
  for (QPushButton* b : {CVisualizar, CSair}) {
    b->setMinimumSize(120, 32);
    botoes->addWidget(b);
  }
  botoes->addStretch(1);
  raiz->addLayout(botoes);

  connect(CVisualizar, &QPushButton::clicked, this, [this] { CVisualizar_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });

  const QSize tamanho = sizeHint();
  resize(tamanho);
  Centraliza(this, tamanho);
}

void FHistComprasForn::Form_Load() {
  const QDate hoje = store::Hoje();
  // The period starts on the first day of the current month and ends today; on the 15th, for
  // instance, Cal1 shows the 1st and Cal2 the 15th.
  Cal1->setSelectedDate(QDate(hoje.year(), hoje.month(), 1));
  Cal2->setSelectedDate(hoje);
  Combo1->clear();
  std::optional<dao::Error> falha;
  try {
    dao::Database bd25 = store::AbreBanco(store::Pasta::Dados, store::Banco::BD25);
    // The suppliers on the pages that still read are offered all the same.
    Combo1->addItems(store::NomesLegiveis(bd25, QStringLiteral("CadFornecedor"), QStringLiteral("Nome"),
                                          QStringLiteral("Nome"), falha));
  } catch (const dao::Error& e) {
    // An unrecognised format is kept in falha and warned about below, like damage found while
    // reading names. Any other error is shown at once, and the list then has no suppliers.
    if (e.number() == dao::err::UnrecognizedFormat) falha = e;
    else MsgBox(QStringLiteral("Não foi possível ler os fornecedores: ") + e.description(), forms::vbCritical);
  }
  if (falha) store::AvisaLeituraDanificada(*falha, QStringLiteral("todos os fornecedores"));
  // The all-suppliers entry is added even when reading failed, so the report can still be run for
  // all suppliers. The edit text is then left empty.
  Combo1->addItem(kTodosFornecedores);
  Combo1->setEditText(QString());
}

int PreencheRelHistCompra(dao::Database& mdbf, dao::Database& relatorios, const QString& forn, QDate inicio,
                          QDate fim) {
  dao::Params params{inicio, fim};
  QString sql = QStringLiteral("SELECT * FROM HistCompra WHERE Data >= ? AND Data <= ?");
  // Only the trimmed text is compared with the all-suppliers entry; when it matches, no supplier
  // condition is added.
  if (store::AparaEspacos(forn) != kTodosFornecedores) {
    sql += QStringLiteral(" AND Forn = ?");
    params << forn;
  }
  sql += QStringLiteral(" ORDER BY Prod, Data, Hora");
  // If the start date is after the end date, no row matches. The report table is still emptied,
  // and the commit leaves it empty.
  dao::Recordset log = mdbf.OpenRecordset(sql, params);
  static const char* const copiados[] = {"Prod",   "Data",       "Hora",    "CodForn",     "ValorCompra",
                                         "ValorVenda", "QtAnterior", "Qtde", "QtAdquirida", "Obs"};
  int n = 0;
  // The report reads the old rows or the new ones, never half of them.
  relatorios.BeginTrans();
  try {
    // The delete runs inside the transaction, so a failure while copying restores the previous
    // rows as well.
    relatorios.Execute(QStringLiteral("DELETE * FROM RelHistCompra"));
    dao::Recordset w = relatorios.OpenRecordset(QStringLiteral("SELECT * FROM RelHistCompra"));
    for (; !log.Eof(); log.MoveNext()) {
      w.AddNew();
      // Every row gets the supplier text and the period as chosen on the form; the listed fields
      // are copied one to one from the log line.
      w["Forn"] = forn;
      for (const char* c : copiados) w[QLatin1String(c)] = log.value(QLatin1String(c));
      w["Data1"] = inicio;
      w["Data2"] = fim;
      w.Update();
      ++n;
    }
    relatorios.CommitTrans();
  } catch (...) {
    // Any exception, not only dao::Error, rolls the transaction back before it is passed on.
    relatorios.Rollback();
    throw;
  }
  return n;
}

void FHistComprasForn::CVisualizar_Click() {
  const QDate inicio = Cal1->selectedDate();
  const QDate fim = Cal2->selectedDate();
  // A blank or empty choice becomes the all-suppliers entry, which is also shown in the box.
  if (store::AparaEspacos(Combo1->currentText()).isEmpty()) Combo1->setEditText(kTodosFornecedores);
  try {
    dao::Database mdbf = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    dao::Database relatorios = sales::AbreRelatoriosDaEstacao();
    PreencheRelHistCompra(mdbf, relatorios, Combo1->currentText(), inicio, fim);
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível preparar o relatório: ") + e.description(), forms::vbCritical);
    // The report is not started when the table could not be filled.
    return;
  }
  try {
    // The report runs with the station's report path, where the rows were just written; print
    // errors are shown.
    print::Reports().Run(store::CaminhoArquivo(store::PastaDados, QStringLiteral("RptComprasForn.rpt")),
                         sales::CaminhoRelatoriosDaEstacao());
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FHistComprasForn::CSair_Click() { Unload(); }

}  // namespace purchasing
