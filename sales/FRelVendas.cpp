/*
 * Shows the stock database's sales in a grid, filtered by product, payment form and a date range.
 * The range is picked from day, month and year boxes. consulta_ holds the last query listed;
 * totals, printing and revision all work on it, so whatever is summed or printed matches the grid.
 * Loading first removes sales with a blank product, fills the boxes and lists every sale. Each
 * later activation refreshes the list, recomputes gross and net profit and reloads the payment
 * forms. A value revision runs in a loop that lets events through: revisando_ holds off activation
 * and closing until it ends, and PararRevisao, set by the PARAR button, stops it.
 */
#include "FRelVendas.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <optional>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/print/ReportRunner.h"
#include "sales/Janelas.h"
#include "store/Escolhido.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace sales {

using forms::MsgBox;

namespace {

const QString kTodos = QStringLiteral("TODOS");

// "Sim" or "Não" for the discount flag.
class SimNao : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only a value whose trimmed text is an integer is translated: "0" shows "Não" and any other
  // integer ("1", "-1") shows "Sim". Anything else, an empty cell included, shows as the default
  // delegate would.
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    const QString t = value.toString().trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) return QStyledItemDelegate::displayText(value, locale);
    return n != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
  }
};

// Every box is editable so Escolhe can write its text directly. NoInsert keeps typed text out of
// the item list, and removing the completer stops typing from being completed to an item.
QComboBox* Caixa(QWidget* parent, const char* nome, bool digitavel) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(nome));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setCompleter(nullptr);
  // A box that refuses typing changes only by choosing an item.
  c->lineEdit()->setReadOnly(!digitavel);
  return c;
}

// Writes the number as the box's text rather than choosing an index, so Escolhe(c, 7) shows "7"
// whether or not the list has been filled.
void Escolhe(QComboBox* c, int n) { c->setEditText(QString::number(n)); }

}  // namespace

void FRelVendas::CreateControls() {
  setObjectName(QStringLiteral("FRelVendas"));
  SetCaption(QStringLiteral("Relatório de Vendas"));
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false});

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  // Builds one group box with Dia, Mês and Ano captions above three boxes and adds it to the top
  // row; the bool arguments decide which boxes accept typing.
  auto periodo = [&](QGroupBox*& frame, const char* nomeFrame, const QString& titulo, QLabel*& lDia, const char* nDia,
                     QComboBox*& dia, const char* cDia, bool digitaDia, QLabel*& lMes, const char* nMes,
                     QComboBox*& mes, const char* cMes, bool digitaMes, QLabel*& lAno, const char* nAno,
                     QComboBox*& ano, const char* cAno, bool digitaAno) {
    frame = new QGroupBox(titulo, this);
    frame->setObjectName(QLatin1String(nomeFrame));
    auto* g = new QGridLayout(frame);
    lDia = Rotulo(frame, nDia, QStringLiteral("Dia"));
    lMes = Rotulo(frame, nMes, QStringLiteral("Mês"));
    lAno = Rotulo(frame, nAno, QStringLiteral("Ano"));
    dia = Caixa(frame, cDia, digitaDia);
    mes = Caixa(frame, cMes, digitaMes);
    ano = Caixa(frame, cAno, digitaAno);
    g->addWidget(lDia, 0, 0);
    g->addWidget(lMes, 0, 1);
    g->addWidget(lAno, 0, 2);
    g->addWidget(dia, 1, 0);
    g->addWidget(mes, 1, 1);
    g->addWidget(ano, 1, 2);
    dia->setMinimumWidth(60);
    mes->setMinimumWidth(60);
    ano->setMinimumWidth(80);
    topo->addWidget(frame);
  };
  // Initial date: Combo4 is the day (typeable), Combo2 the month and Combo3 the year (choice
  // only). Final date: Combo5, Combo6 and Combo7, all typeable.
  periodo(Frame1, "Frame1", QStringLiteral(" Data Inicial "), Label1, "Label1", Combo4, "Combo4", true, Label2, "Label2",
          Combo2, "Combo2", false, Label3, "Label3", Combo3, "Combo3", false);
  periodo(Frame2, "Frame2", QStringLiteral(" Data Final"), Label4, "Label4", Combo5, "Combo5", true, Label7, "Label7",
          Combo6, "Combo6", true, Label8, "Label8", Combo7, "Combo7", true);

  auto* atalhos = new QVBoxLayout;
  Option1 = new QRadioButton(QStringLiteral("Relatório do Dia"), this);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option2 = new QRadioButton(QStringLiteral("Relatório do Mês"), this);
  Option2->setObjectName(QStringLiteral("Option2"));
  CLimpar = Botao(this, "CLimpar", QStringLiteral("&Limpar"));
  atalhos->addWidget(Option1);
  atalhos->addWidget(Option2);
  atalhos->addWidget(CLimpar);
  topo->addLayout(atalhos);
  topo->addStretch(1);
  CVisualizar = Botao(this, "CVisualizar", QStringLiteral("&Visualizar"));
  CVisualizar->setMinimumHeight(48);
  topo->addWidget(CVisualizar, 0, Qt::AlignBottom);
  raiz->addLayout(topo);

  auto* filtros = new QHBoxLayout;
  Label9 = Rotulo(this, "Label9", QStringLiteral("Selecione o Produto"));
  Combo1 = Caixa(this, "Combo1", false);
  Combo1->setModel(new QStringListModel(Combo1));
  Combo1->setMinimumWidth(320);
  Label10 = Rotulo(this, "Label10", QStringLiteral("Forma de Pagamento"));
  Combo8 = Caixa(this, "Combo8", true);
  Combo8->setMinimumWidth(180);
  filtros->addWidget(Label9);
  filtros->addWidget(Combo1, 1);
  filtros->addSpacing(12);
  filtros->addWidget(Label10);
  filtros->addWidget(Combo8);
  raiz->addLayout(filtros);

  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->hide();
  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(Data1);
  // A discount percentage keeps up to four decimals (78,836 or 105,7672):
  // its column holds the widest of them whole.
  const int larguraPerc = DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("000,0000")) + 12;
  // The payment form shows whole; the product name, cut with its whole
  // text in a tool tip, gives up the room.
  const int larguraPag = qMax(110, LarguraFormaPag(DBGrid1->fontMetrics()));
  // The product column loses whatever the payment column gains over 110, so the total width stays
  // the same: with a payment width of 140 the product column gets 200. Column indices used below
  // count from 0: 5 is ComDesc and 10 is Liquido.
  DBGrid1->SetColumns({{QStringLiteral("Produto"), QStringLiteral("Produto"), {}, 230 - (larguraPag - 110)},
                       {QStringLiteral("Data"), QStringLiteral("StData"), {}, 80},
                       {QStringLiteral("Valor Unit."), QStringLiteral("ValUnit"), QStringLiteral("Currency"), 85},
                       {QStringLiteral("Qtde"), QStringLiteral("Qtde"), {}, 45},
                       {QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("Currency"), 85},
                       {QStringLiteral("Desc."), QStringLiteral("ComDesc"), {}, 45},
                       {QStringLiteral("(%)"), QStringLiteral("PercDesc"), {}, qMax(40, larguraPerc)},
                       {QStringLiteral("Val Desc"), QStringLiteral("ValDesc"), QStringLiteral("Currency"), 80},
                       {QStringLiteral("Valor Pago"), QStringLiteral("Valor"), QStringLiteral("Currency"), 90},
                       {QStringLiteral("Forma Pag."), QStringLiteral("Pag"), {}, larguraPag},
                       {QStringLiteral("Liquido"), QStringLiteral("Liquido"), QStringLiteral("Currency"), 80}});
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  DBGrid1->setItemDelegateForColumn(5, new SimNao(DBGrid1));
  // Liquido is part of the data source but not shown.
  DBGrid1->setColumnHidden(10, true);
  DBGrid1->setMinimumSize(940, 300);

  Frame4 = new QGroupBox(this);
  Frame4->setObjectName(QStringLiteral("Frame4"));
  Frame4->setAutoFillBackground(true);
  Fundo(Frame4, QColor(0xC0, 0xC0, 0xC0));
  auto* aguarde = new QVBoxLayout(Frame4);
  Label12 = Rotulo(Frame4, "Label12", QStringLiteral("Aguarde, Carregando..."));
  Negrito(Label12, 14);
  CParar = Botao(Frame4, "CParar", QStringLiteral("PARAR"));
  aguarde->addWidget(Label12, 0, Qt::AlignCenter);
  aguarde->addWidget(CParar, 0, Qt::AlignCenter);
  Frame4->hide();
  CParar->hide();
  auto* centro = new QGridLayout;
  centro->addWidget(DBGrid1, 0, 0);
  // Frame4 shares the grid's cell and is centered in it, so when shown and raised it covers the
  // grid as a "please wait" panel.
  centro->addWidget(Frame4, 0, 0, Qt::AlignCenter);
  raiz->addLayout(centro, 1);

  auto* totais = new QHBoxLayout;
  Label11 = Rotulo(this, "Label11", QStringLiteral("LUCRO BRUTO :"));
  Label5 = Rotulo(this, "Label5", QString());
  Label13 = Rotulo(this, "Label13", QStringLiteral("LUCRO LÍQUIDO :"));
  Label6 = Rotulo(this, "Label6", QString());
  for (QLabel* l : {Label11, Label13, Label5, Label6}) Negrito(l, 11);
  for (QLabel* l : {Label5, Label6}) {
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(170);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Net profit is shown in green; gross profit keeps the default color.
  Label6->setStyleSheet(QStringLiteral("color: green;"));
  totais->addStretch(1);
  totais->addWidget(Label11);
  totais->addWidget(Label5);
  totais->addSpacing(16);
  totais->addWidget(Label13);
  totais->addWidget(Label6);
  raiz->addLayout(totais);

  auto* botoes = new QHBoxLayout;
  CDel = Botao(this, "CDel", QStringLiteral("&Deletar"));
  CImprimir = Botao(this, "CImprimir", QStringLiteral("&Imprimir..."));
  CCorrigir = Botao(this, "CCorrigir", QStringLiteral("&Revisar Valores"));
  CSair = Botao(this, "CSair", QStringLiteral("&Sair"));
  botoes->addWidget(CDel);
  botoes->addWidget(CImprimir);
  botoes->addWidget(CCorrigir);
  botoes->addStretch(1);
  botoes->addWidget(CSair);
  raiz->addLayout(botoes);

  connect(CVisualizar, &QPushButton::clicked, this, [this] { CVisualizar_Click(); });
  // Choosing a product or a payment form lists again at once, with no need to press Visualizar.
  connect(Combo1, &QComboBox::activated, this, [this] { CVisualizar_Click(); });
  connect(Combo8, &QComboBox::activated, this, [this] {
    CVisualizar_Click();
    // CalculaTotal moves focus to CSair, so focus is put back on the payment box to keep choosing
    // from the keyboard.
    forms::SetFocus(Combo8);
  });
  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(CLimpar, &QPushButton::clicked, this, [this] { CLimpar_Click(); });
  connect(CDel, &QPushButton::clicked, this, [this] { CDel_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
  connect(CCorrigir, &QPushButton::clicked, this, [this] { CCorrigir_Click(); });
  connect(CParar, &QPushButton::clicked, this, [this] { CParar_Click(); });
  Centraliza(this);
  // Once centered, the window is locked at its current size; it has no minimize or maximize
  // button.
  setFixedSize(size());
}

void FRelVendas::Form_Load() {
  // A revision cannot survive a new load; clearing the flag lets activation and closing work.
  revisando_ = false;
  try {
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    // Rows with a null, empty or single-space product are deleted before anything is listed. A
    // failure here only skips the cleanup.
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    estoque.Execute(QStringLiteral("DELETE FROM Vendas WHERE Produto IS NULL OR Produto = '' OR Produto = ' '"));
  } catch (const dao::Error&) {
    // the window opens all the same; the listing shows what it can
  }
  PreencheCombos();
  // The first listing covers every product and every payment form between the default dates set by
  // PreencheCombos.
  Lista(ConsultaVendas(kTodos, kTodos, DataInicial(), DataFinal()));
}

void FRelVendas::Form_Activate() {
  // The revision loop calls processEvents, so an activation can arrive mid-revision; refreshing
  // and totalling then would requery the rows being rewritten.
  if (revisando_) return;
  try {
    Data1->Refresh();
  } catch (const dao::Error&) {
  }
  CalculaTotal();
  CarregaCombo8();
}

void FRelVendas::Form_Unload(int& Cancel) {
  // A revision under way is stopped with "PARAR" first.
  if (revisando_) Cancel = 1;
}

void FRelVendas::PreencheCombos() {
  // Clearing first keeps a second call from doubling every list.
  for (QComboBox* c : {Combo1, Combo4, Combo2, Combo3, Combo5, Combo6, Combo7}) c->clear();
  QStringList produtos;
  try {
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    dao::Recordset rs =
        estoque.OpenRecordset(QStringLiteral("SELECT Produto FROM Estoque WHERE Produto IS NOT NULL ORDER BY Produto"));
    for (; !rs.Eof(); rs.MoveNext()) produtos << rs.value(0).toString();
  } catch (const dao::Error&) {
    // the list stays as far as it got
  }
  // A big shop lists its products at once, not one item at a time.
  static_cast<QStringListModel*>(Combo1->model())->setStringList(produtos);
  Combo1->setEditText(kTodos);
  const QDate hoje = store::Hoje();
  // The day list always runs 1 to 31, whatever the month; DataDasCaixas reads whatever the boxes
  // hold.
  for (int d = 1; d <= 31; ++d) {
    Combo4->addItem(QString::number(d));
    Combo5->addItem(QString::number(d));
  }
  for (int m = 1; m <= 12; ++m) {
    Combo2->addItem(QString::number(m));
    Combo6->addItem(QString::number(m));
  }
  // Every year from the first the shop could have sold in up to this one.
  for (int a = PrimeiroAnoDasListas; a <= qMax(hoje.year(), PrimeiroAnoDasListas); ++a) {
    Combo3->addItem(QString::number(a));
    Combo7->addItem(QString::number(a));
  }
  // Default range: the first day of the current month up to today.
  Escolhe(Combo4, 1);
  Escolhe(Combo2, hoje.month());
  Escolhe(Combo3, hoje.year());
  Escolhe(Combo5, hoje.day());
  Escolhe(Combo6, hoje.month());
  Escolhe(Combo7, hoje.year());
}

void FRelVendas::CarregaCombo8() {
  Combo8->clear();
  QStringList formas;
  try {
    dao::Database aux = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
    dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM Pag ORDER BY Nome"));
    if (rs.Eof()) return;
    for (; !rs.Eof(); rs.MoveNext())
      if (!rs[QStringLiteral("Nome")].isNull()) formas << rs[QStringLiteral("Nome")].toString();
  } catch (const dao::Error&) {
    // Without the payment types (a damaged file, told by the notice) the
    // report still covers every sale: an empty choice would match none of
    // them, and show totals of nothing.
    Combo8->addItem(kTodos);
    return;
  }
  Combo8->addItems(formas);
  Combo8->addItem(kTodos);
  Combo8->setCurrentIndex(Combo8->count() - 1);
}

QDate FRelVendas::DataInicial() const {
  return DataDasCaixas(Combo4->currentText(), Combo2->currentText(), Combo3->currentText());
}

QDate FRelVendas::DataFinal() const {
  return DataDasCaixas(Combo5->currentText(), Combo6->currentText(), Combo7->currentText());
}

void FRelVendas::Lista(const Consulta& consulta) {
  // The query is stored before the refresh, so totals and printing follow it even when the refresh
  // fails and the grid is left as it was.
  consulta_ = consulta;
  Data1->RecordSource = consulta.sql;
  Data1->Parameters = consulta.params;
  try {
    Data1->Refresh();
  } catch (const dao::Error&) {
  }
}

void FRelVendas::CVisualizar_Click() {
  // Reads the product and payment boxes as text, so whatever the user typed in Combo8 is used as
  // it stands.
  Lista(ConsultaVendas(Combo1->currentText(), Combo8->currentText(), DataInicial(), DataFinal()));
  CalculaTotal();
}

void FRelVendas::MostraAguarde(bool revisao) {
  Frame4->show();
  Frame4->raise();
  CParar->setVisible(revisao);
  // Processing events lets the panel paint before the long work that follows blocks the window.
  QCoreApplication::processEvents();
}

void FRelVendas::EscondeAguarde() {
  Frame4->hide();
  CParar->hide();
  QCoreApplication::processEvents();
}

void FRelVendas::CalculaTotal() {
  MostraAguarde(false);
  TotaisVendas t;
  std::optional<dao::Error> falha;
  try {
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    // SomaVendas runs over consulta_, the query last listed, not over the current contents of the
    // filter boxes.
    t = SomaVendas(estoque, consulta_);
  } catch (const dao::Error& e) {
    falha = e;
  }
  // A sum of the lines that could be read is no total: the figures stay
  // blank, and the box says why.
  Label5->setText(falha ? QString() : t.TextoBruto());
  Label6->setText(falha ? QString() : t.TextoLiquido());
  // The grid goes back to its first column and focus moves to Sair after every recalculation.
  DBGrid1->SetCol(0);
  forms::SetFocus(CSair);
  if (falha) {
    // Said before the events are let through again: the damage notice
    // would come first, with the question this box asks.
    Frame4->hide();
    store::AvisaFalhaDeLeitura(*falha, QStringLiteral("as vendas do período"));
  }
  EscondeAguarde();
}

void FRelVendas::Option1_Click() {
  const QDate hoje = store::Hoje();
  // Both ends of the range become today, so the listing covers one day.
  for (QComboBox* c : {Combo4, Combo5}) Escolhe(c, hoje.day());
  for (QComboBox* c : {Combo2, Combo6}) Escolhe(c, hoje.month());
  for (QComboBox* c : {Combo3, Combo7}) Escolhe(c, hoje.year());
  CVisualizar_Click();
}

void FRelVendas::Option2_Click() {
  const QDate hoje = store::Hoje();
  Escolhe(Combo4, 1);
  // From the first of the current month up to today.
  Escolhe(Combo5, hoje.day());
  for (QComboBox* c : {Combo2, Combo6}) Escolhe(c, hoje.month());
  for (QComboBox* c : {Combo3, Combo7}) Escolhe(c, hoje.year());
  CVisualizar_Click();
}

void FRelVendas::CLimpar_Click() {
  for (QRadioButton* o : {Option1, Option2}) {
    // An auto-exclusive radio button that is checked cannot be unchecked on its own, so
    // exclusivity is turned off around setChecked(false). The dates are left as they are.
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
  }
}

void FRelVendas::CDel_Click() {
  // These checks run in order: no chosen row returns without asking, a refused confirmation
  // returns, and a closed or empty recordset returns after the answer.
  if (store::NenhumEscolhido(*Data1)) return;  // no question about nobody
  if (MsgBox(QStringLiteral("Tem Certeza?"), forms::vbYesNo) != forms::vbYes) return;
  if (!Data1->IsOpen() || Data1->Recordset().RecordCount() == 0) return;
  // The sale line of the chosen row, by its code; one that cannot be read,
  // or is gone, deletes nothing and is said so.
  try {
    // One found gone leaves the list, none chosen in its place.
    if (store::ApagaEscolhido(*Data1, QStringLiteral("Vendas"), QStringLiteral("Cod"), QStringLiteral("a venda escolhida")))
      Data1->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível excluir a venda!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
  }
}

void FRelVendas::CSair_Click() { Unload(); }

void FRelVendas::CCorrigir_Click() {
  // The stop flag is cleared before anything else, so a PARAR from an earlier revision does not
  // end this one at once.
  PararRevisao = 0;
  if (MsgBox(QStringLiteral("Antes de realizar esta tarefa você deve efetuar um back up dos dados. Deseja continuar?"),
             forms::vbCritical | forms::vbYesNo) != forms::vbYes)
    return;
  const int todas = MsgBox(QStringLiteral("Deseja revisar todas as vendas registradas ou somente esta? (Sim - Todas || "
                                          "Não - Somente estas)"),
                           forms::vbCritical | forms::vbYesNoCancel);
  if (todas == forms::vbCancel) return;
  // Yes revises every sale; No revises only those of the product in Combo1.
  const Consulta escolhidas = ConsultaRevisao(todas == forms::vbYes, Combo1->currentText());
  try {
    // A pending grid edit is saved before the listing is replaced by the revision's query.
    Data1->UpdateRecord();
  } catch (const dao::Error&) {
  }
  Lista(escolhidas);
  revisando_ = true;
  // While the revision lets events through, no button or grid edit may start other work on the
  // same rows; only PARAR is active.
  for (QWidget* w : std::initializer_list<QWidget*>{CVisualizar, CDel, CImprimir, CCorrigir, CSair, DBGrid1})
    w->setEnabled(false);
  MostraAguarde(true);
  Revisao r;
  QString falha;
  try {
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    // The callback lets clicks through on each call and returns false once PARAR has set the flag
    // to 1, which ends the revision.
    r = RevisaValores(estoque, escolhidas, [this] {
      QCoreApplication::processEvents();
      return PararRevisao != 1;
    });
  } catch (const dao::Error& e) {
    falha = e.description();
  }
  revisando_ = false;
  for (QWidget* w : std::initializer_list<QWidget*>{CVisualizar, CDel, CImprimir, CCorrigir, CSair, DBGrid1})
    w->setEnabled(true);
  // A revision that ran to the end is listed again with the current filters, and totals are
  // recomputed. After a stop or a failure the rows are only reread.
  if (!r.parou && falha.isEmpty()) {
    CVisualizar_Click();
  } else {
    try {
      Data1->Reread();
    } catch (const dao::Error&) {
    }
  }
  EscondeAguarde();
  if (!falha.isEmpty()) {
    // The failure message says that the sales revised before it stay saved; no success message
    // follows.
    MsgBox(QStringLiteral("A revisão parou: ") + falha + QStringLiteral(". As vendas revisadas até aqui ficaram gravadas."),
           forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral("Finalizado com Sucesso"), forms::vbExclamation);
  // Sales with no valid quantity or discount percentage are counted by RevisaValores and reported
  // after the success message.
  if (r.invalidas > 0)
    MsgBox(QStringLiteral("%1 venda(s) sem quantidade ou percentual de desconto válidos não foram revisadas.")
               .arg(r.invalidas),
           forms::vbExclamation);
}

void FRelVendas::CParar_Click() {
  // Only sets the flag; the revision loop sees it on its next callback and stops itself.
  PararRevisao = 1;
  QCoreApplication::processEvents();
}

void FRelVendas::CImprimir_Click() {
  try {
    // Opening both databases and filling the report tables share one try, so any failure ends
    // before the report is run.
    Data1->UpdateRecord();  // cells changed in the grid print as changed
    dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    dao::Database relatorios = AbreRelatoriosDaEstacao();
    const QDate inicio = DataDasCaixas(Combo4->currentText(), Combo2->currentText(), Combo3->currentText());
    const QDate fim = DataDasCaixas(Combo5->currentText(), Combo6->currentText(), Combo7->currentText());
    // The totals are passed as the labels show them, so blank totals after a failed sum print
    // blank. A date equal to DataZero is passed as an invalid QDate.
    PreencheRelHistVendas(estoque, consulta_, relatorios, Label5->text(), Label6->text(),
                          inicio == DataZero ? QDate() : inicio, fim == DataZero ? QDate() : fim);
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível preparar o relatório: ") + e.description(), forms::vbCritical);
    return;
  }
  try {
    // The report runs in its own try, so a printing error gets its own message apart from a data
    // error.
    print::Reports().Run(store::CaminhoArquivo(store::PastaDados, QStringLiteral("Rpt_HistVendas.rpt")),
                         CaminhoRelatoriosDaEstacao());
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

}  // namespace sales
