/*
 * Lets the user pick a customer (tab 0) or reseller (tab 1) from a list and a period, copies that
 * person's purchases into the station's RelVendas table shown in DBGrid3, fills the totals
 * beneath, and prints a report over that table. Form_Load empties RelVendas, opens both lists and
 * keeps each list's opening failure, which Procura and Carrega consult so that a partly read list
 * is never taken as whole. pronto_ is set only at the end of Form_Load and gates loading on grid
 * moves; carregando_ blocks a second load while processEvents runs inside one; incompleto_ blocks
 * printing until a load finishes with every row read.
 */
#include "FHistCompra.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/print/ReportRunner.h"
#include "sales/Janelas.h"
#include "sales/RelatorioVendas.h"
#include "store/Modulo.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace sales {

using forms::MsgBox;

namespace {

// Carrega shows every line with this; DBGrid2_Click switches Data3 to kNenhumaLinha to clear the
// grid without deleting RelVendas's rows, and the next Carrega switches back.
const QString kTodasAsLinhas = QStringLiteral("SELECT * FROM RelVendas");
const QString kNenhumaLinha = QStringLiteral("SELECT * FROM RelVendas WHERE Cod < 0");

// The same day/month/year format PassoData writes back into the period boxes.
QString Hoje() { return store::Hoje().toString(QStringLiteral("dd/MM/yyyy")); }

// The period box's date; today's written into it when it holds none.
QDate DataDaCaixa(QLineEdit* caixa) {
  // Empty or unparseable text is replaced with today, so Carrega always works with a valid date
  // and the box shows the date actually used.
  QDate d = store::LeData(caixa->text());
  if (!d.isValid()) {
    caixa->setText(Hoje());
    d = store::Hoje();
  }
  return d;
}

// The name of the list's current row; none when the list has none. A row
// that cannot be read throws: it is nobody's name.
QString NomeAtual(forms::DataControl* data) {
  // IsOpen is checked first so a control that never opened is not asked for its recordset;
  // CurrentRow < 0 means no row is chosen even when rows exist.
  if (!data->IsOpen() || data->Recordset().RecordCount() == 0 || data->CurrentRow() < 0) return {};
  return data->Recordset()[QStringLiteral("Nome")].toString();
}

QString ListaDe(bool revendedor) {
  return revendedor ? QStringLiteral("a lista de revendedores") : QStringLiteral("a lista de clientes");
}

}  // namespace

void FHistCompra::CreateControls() {
  setObjectName(QStringLiteral("FHistCompra"));
  SetCaption(QStringLiteral("Histórico de Comrpas"));
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false});

  auto* raiz = new QVBoxLayout(this);
  auto* periodo = new QHBoxLayout;
  Label2 = Rotulo(this, "Label2", QStringLiteral("Data Inicial"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  CDT1 = Botao(this, "CDT1", QStringLiteral("^"));
  CDD1 = Botao(this, "CDD1", QStringLiteral("v"));
  Label3 = Rotulo(this, "Label3", QStringLiteral("Data Final"));
  Text3 = new QLineEdit(this);
  Text3->setObjectName(QStringLiteral("Text3"));
  CDT2 = Botao(this, "CDT2", QStringLiteral("^"));
  CDD2 = Botao(this, "CDD2", QStringLiteral("V"));
  for (QLineEdit* t : {Text2, Text3}) t->setFixedWidth(110);
  for (QPushButton* b : {CDT1, CDD1, CDT2, CDD2}) b->setFixedWidth(32);
  periodo->addWidget(Label2);
  periodo->addWidget(Text2);
  periodo->addWidget(CDT1);
  periodo->addWidget(CDD1);
  periodo->addSpacing(24);
  periodo->addWidget(Label3);
  periodo->addWidget(Text3);
  periodo->addWidget(CDT2);
  periodo->addWidget(CDD2);
  periodo->addStretch(1);
  raiz->addLayout(periodo);

  auto* meio = new QHBoxLayout;
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  // Builds one tab. It is called once for customers and once for resellers, and the pointer
  // parameters are references, so each call assigns the form's own members.
  auto lista = [&](const QString& titulo, QLabel*& rotulo, const char* nRotulo, QLineEdit*& caixa, const char* nCaixa,
                   forms::DataControl*& data, const char* nData, forms::DBGrid*& grade, const char* nGrade,
                   const QString& coluna, QPushButton*& carregar, const char* nCarregar) {
    auto* aba = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(aba);
    rotulo = Rotulo(aba, nRotulo, QStringLiteral("Localizar Cliente:"));
    caixa = new QLineEdit(aba);
    caixa->setObjectName(QLatin1String(nCaixa));
    data = new forms::DataControl(aba);
    data->setObjectName(QLatin1String(nData));
    data->hide();
    grade = new forms::DBGrid(aba);
    grade->setObjectName(QLatin1String(nGrade));
    grade->SetDataSource(data);
    grade->SetColumns({{coluna, QStringLiteral("Nome"), {}, 260}});
    grade->SetAllowAddNew(false);
    grade->SetAllowDelete(false);
    grade->horizontalHeader()->setStretchLastSection(true);
    carregar = Botao(aba, nCarregar, QStringLiteral("Carregar"));
    v->addWidget(rotulo);
    v->addWidget(caixa);
    v->addWidget(grade, 1);
    v->addWidget(carregar);
    SSTab1->addTab(aba, titulo);
  };
  lista(QStringLiteral("Relatório por Cliente"), Label1, "Label1", Text1, "Text1", Data1, "Data1", DBGrid1, "DBGrid1",
        QStringLiteral("Nome do Cliente"), CCarregar1, "CCarregar1");
  lista(QStringLiteral("Relatório por Revendedor"), Label4, "Label4", Text4, "Text4", Data2, "Data2", DBGrid2, "DBGrid2",
        QStringLiteral("Nome do Revendedor"), CCarregar2, "CCarregar2");
  // Only the customer grid is made read-only here; the reseller grid keeps the grid's default
  // editing.
  DBGrid1->SetAllowUpdate(false);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SSTab1->setMinimumWidth(330);
  meio->addWidget(SSTab1);

  auto* direita = new QVBoxLayout;
  // The heading holds a name of any length in the room the window has.
  Label5 = new forms::RotuloCortavel(QStringLiteral("Relatório de Compras do Cliente:"), this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Negrito(Label5);
  direita->addWidget(Label5);
  Data3 = new forms::DataControl(this);
  Data3->setObjectName(QStringLiteral("Data3"));
  Data3->hide();
  DBGrid3 = new forms::DBGrid(this);
  DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
  DBGrid3->SetDataSource(Data3);
  DBGrid3->SetColumns({{QStringLiteral("Data"), QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy"), 90, true},
                       {QStringLiteral("Produto"), QStringLiteral("Produto"), {}, 250, true},
                       {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Currency"), 100, true},
                       {QStringLiteral("Lucro (R$)"), QStringLiteral("Lucro"), {}, 90, true}});
  DBGrid3->SetAllowUpdate(false);
  DBGrid3->SetAllowAddNew(false);
  DBGrid3->SetAllowDelete(false);
  DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid3->setMinimumSize(585, 330);
  Frame3 = new QGroupBox(this);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  Fundo(Frame3, QColor(0xFF, 0xFF, 0xC0));
  auto* dica = new QVBoxLayout(Frame3);
  dica->addWidget(Rotulo(Frame3, "LabelDica", QStringLiteral("Clique no botão [Carregar]")), 0, Qt::AlignCenter);
  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Fundo(Frame2, QColor(0xC0, 0xC0, 0xC0));
  auto* aguarde = new QVBoxLayout(Frame2);
  Label8 = Rotulo(Frame2, "Label8", QStringLiteral("AGUARDE, CARREGANDO OS DADOS..."));
  Negrito(Label8, 12);
  aguarde->addWidget(Label8, 0, Qt::AlignCenter);
  Frame2->hide();
  // All three widgets share cell (0, 0): the hint and the loading banner sit centred over the
  // grid, and the code that shows one of them also raises it.
  auto* sobre = new QGridLayout;
  sobre->addWidget(DBGrid3, 0, 0);
  sobre->addWidget(Frame3, 0, 0, Qt::AlignCenter);
  sobre->addWidget(Frame2, 0, 0, Qt::AlignCenter);
  direita->addLayout(sobre, 1);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* totais = new QGridLayout(Frame1);
  // One caption and boxed value pair in the totals grid: the caption right-aligned in `coluna`,
  // the bold right-aligned value in the next column.
  auto par = [&](QLabel*& rotulo, const char* nRotulo, const QString& texto, QLabel*& valor, const char* nValor,
                 const QString& inicial, int linha, int coluna) {
    rotulo = Rotulo(Frame1, nRotulo, texto);
    valor = Rotulo(Frame1, nValor, inicial);
    valor->setFrameShape(QFrame::Box);
    valor->setMinimumWidth(110);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Negrito(valor);
    totais->addWidget(rotulo, linha, coluna, Qt::AlignRight);
    totais->addWidget(valor, linha, coluna + 1);
  };
  par(Label6, "Label6", QStringLiteral("Total: R$"), Label7, "Label7", QStringLiteral("0,00"), 0, 0);
  par(Label9, "Label9", QStringLiteral("Lucro Líquido: R$"), Label10, "Label10", QStringLiteral("0,00"), 0, 2);
  par(Label11, "Label11", QStringLiteral("Comissão: "), Label12, "Label12", QStringLiteral("0%"), 1, 0);
  par(Label13, "Label13", QStringLiteral("Valor Comissão: R$"), Label14, "Label14", QStringLiteral("0,00"), 1, 2);
  direita->addWidget(Frame1);
  meio->addLayout(direita, 1);
  raiz->addLayout(meio, 1);

  auto* botoes = new QHBoxLayout;
  CImprimir = Botao(this, "CImprimir", QStringLiteral("Imprimir"));
  CSair = Botao(this, "CSair", QStringLiteral("&Sair"));
  botoes->addStretch(1);
  botoes->addWidget(CImprimir);
  botoes->addWidget(CSair);
  raiz->addLayout(botoes);

  connect(CCarregar1, &QPushButton::clicked, this, [this] { CCarregar1_Click(); });
  connect(CCarregar2, &QPushButton::clicked, this, [this] { CCarregar2_Click(); });
  // Moving in the customer list loads that customer, but not while Form_Load fills the lists
  // (pronto_ false) or during a load. Comparing the row with the previous one skips column-only
  // moves.
  connect(DBGrid1, &forms::DBGrid::RowColChange, this, [this](int ultimaLinha, int) {
    if (pronto_ && !carregando_ && DBGrid1->Row() != ultimaLinha) CCarregar1_Click();
  });
  // A click in the reseller list does not load; it clears the last result and shows the hint
  // again.
  connect(DBGrid2, &QAbstractItemView::clicked, this, [this] { DBGrid2_Click(); });
  forms::OnKeyPress(Text1, [this](int& k) {
    if (k == forms::vbKeyReturn) Procura(Text1, Data1);
  });
  forms::OnKeyPress(Text4, [this](int& k) {
    if (k == forms::vbKeyReturn) Procura(Text4, Data2);
  });
  connect(CDT1, &QPushButton::clicked, this, [this] { PassoData(Text2, 1); });
  connect(CDD1, &QPushButton::clicked, this, [this] { PassoData(Text2, -1); });
  connect(CDT2, &QPushButton::clicked, this, [this] { PassoData(Text3, 1); });
  connect(CDD2, &QPushButton::clicked, this, [this] { PassoData(Text3, -1); });
  connect(CImprimir, &QPushButton::clicked, this, [this] { CImprimir_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  Centraliza(this);
  // Fixes the window at the size the layouts produced, after it has been centred.
  setFixedSize(size());
}

void FHistCompra::Form_Load() {
  // Kept false while the lists refresh, so row moves caused by filling them trigger no load.
  pronto_ = false;
  carregando_ = false;
  Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
  Data2->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBVendas);
  Data3->DatabaseName = CaminhoRelatoriosDaEstacao();
  Data3->RecordSource = kTodasAsLinhas;
  try {
    // RelVendas is emptied on every opening, so the grid never starts with lines from an earlier
    // load.
    AbreRelatoriosDaEstacao().Execute(QStringLiteral("DELETE * FROM RelVendas"));
    Data3->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível abrir os dados do relatório: ") + e.description(), forms::vbCritical);
  }
  Data1->RecordSource = QStringLiteral("SELECT * FROM CadPAcientes ORDER BY Nome");
  Data2->RecordSource = QStringLiteral("SELECT * FROM CadFuncionarios ORDER BY Nome");
  // Each list is refreshed on its own, so one failing still lets the other open. The failure is
  // stored in the matching member; a damaged-format error gets the dedicated warning, and any
  // other error gets a plain message.
  for (forms::DataControl* d : {Data1, Data2}) {
    std::optional<dao::Error>& falha = d == Data1 ? falhaClientes_ : falhaRevendedores_;
    falha.reset();
    try {
      d->Refresh();
    } catch (const dao::Error& e) {
      falha = e;
      if (e.number() == dao::err::UnrecognizedFormat)
        store::AvisaLeituraDanificada(e, ListaDe(d == Data2));
      else
        MsgBox(QStringLiteral("Não foi possível abrir a lista: ") + e.description(), forms::vbCritical);
    }
  }
  // Nothing loaded yet that a print could stand for.
  incompleto_ = falhaClientes_ || falhaRevendedores_;
  Frame3->show();
  Frame2->hide();
  // Moves the lists make from here on are the user's.
  pronto_ = true;
}

void FHistCompra::Form_Activate() {
  // ModoAbertura 1 opens on the reseller tab; any other value opens on the customer tab.
  SSTab1->setCurrentIndex(store::ModoAbertura == 1 ? 1 : 0);
  Label6->setText(QStringLiteral("Total: ") + store::SimboloMoeda);
}

void FHistCompra::Procura(QLineEdit* caixa, forms::DataControl* data) {
  // The prefix is trimmed and uppercased, and the box shows that form; for example "  ana" becomes
  // "ANA" and matches "ANA PAULA" through startsWith.
  const QString texto = store::Maiusculas(caixa->text().trimmed());
  caixa->setText(texto);
  const bool revendedor = data == Data2;
  // A name among the rows that read is found; one that is not may be on
  // the rows that did not, and is never said to be missing.
  std::optional<dao::Error> falha = revendedor ? falhaRevendedores_ : falhaClientes_;
  try {
    if (data->IsOpen()) {
      forms::DataRecordset& rs = data->Recordset();
      // Read apart from the list, so that only the match moves it; in the
      // list's order, a row that cannot be read keeping its place.
      std::optional<dao::Recordset> todos;
      // A second recordset with the list's source and parameters; row `linha` in it is taken to be
      // row `linha` in the grid's recordset, and the guard against rs.RecordCount() keeps
      // SetAbsolutePosition inside the grid's rows.
      store::LeApesarDoDano([&] { todos = data->Database().OpenRecordset(data->RecordSource, data->Parameters); }, falha);
      for (int linha = 0; todos && !todos->Eof(); ++linha) {
        QString nome;
        store::LeApesarDoDano([&] { nome = (*todos)[QStringLiteral("Nome")].toString(); }, falha);
        if (!nome.isEmpty() && nome.startsWith(texto) && linha < rs.RecordCount()) {
          rs.SetAbsolutePosition(linha);
          return;
        }
        // When a damaged row makes MoveNext fail, the position stays the same and the loop would
        // repeat forever, so it stops.
        const int antes = todos->AbsolutePosition();
        store::LeApesarDoDano([&] { todos->MoveNext(); }, falha);
        if (!todos->Eof() && todos->AbsolutePosition() == antes) break;  // a step that could not be taken
      }
    }
  } catch (const dao::Error& e) {
    store::AvisaFalhaDeLeitura(e, ListaDe(revendedor));
    return;
  }
  // A failure during the opening or this scan replaces "not found" with a warning that the list
  // could not be read entirely.
  if (falha) return store::AvisaFalhaDeLeitura(*falha, ListaDe(revendedor) + QStringLiteral(" por inteiro"));
  MsgBox(QStringLiteral("Não encontrado!!!"), forms::vbCritical);
  try {
    // After a miss the list returns to its first row; an error while moving is ignored.
    if (data->Recordset().RecordCount() > 0) data->Recordset().MoveFirst();
  } catch (const dao::Error&) {
  }
}

void FHistCompra::PassoData(QLineEdit* caixa, int dias) {
  // An empty box steps from today. QDate::addDays carries across month and year ends, so the last
  // day of a month plus 1 gives the first day of the next month.
  caixa->setText(DataDaCaixa(caixa).addDays(dias).toString(QStringLiteral("dd/MM/yyyy")));
}

void FHistCompra::Carrega(bool revendedor) {
  // processEvents inside a load can deliver another click or grid move, which returns here.
  if (carregando_) return;  // a second load never mixes its lines with the first one's
  carregando_ = true;
  QString nome;
  std::optional<dao::Error> falhaDoNome;
  try {
    // NomeAtual throws on a row that cannot be read; that error is kept and decides below whether
    // the load stops.
    nome = NomeAtual(revendedor ? Data2 : Data1);
  } catch (const dao::Error& e) {
    falhaDoNome = e;
  }
  // The figures of the last load go first: a load that fails leaves none.
  Label7->clear();
  if (revendedor)
    for (QLabel* l : {Label10, Label12, Label14}) l->clear();
  // Stays true unless the load below finishes with every row read.
  incompleto_ = true;
  const std::optional<dao::Error>& falhaDaLista = revendedor ? falhaRevendedores_ : falhaClientes_;
  // The load stops only when the name is empty and a failure explains it; an empty name from a
  // list read without failure goes on to load.
  if (nome.isEmpty() && (falhaDaLista || falhaDoNome)) {
    // A list that could not be read, or a row of it that could not, chose
    // nobody: no report of nobody's purchases with a total of none, and the
    // last one's lines go with its figures.
    if (falhaDaLista) store::AvisaFalhaDeLeitura(*falhaDaLista, ListaDe(revendedor));
    else
      store::AvisaFalhaDeLeitura(*falhaDoNome, revendedor ? QStringLiteral("o revendedor escolhido")
                                                          : QStringLiteral("o cliente escolhido"));
    Label5->setText(revendedor ? QStringLiteral("Relatório de Compras do(a) Revendedor(a):")
                               : QStringLiteral("Relatório de Compras do Cliente:"));
    // Reused to empty the grid and show the hint.
    DBGrid2_Click();
    carregando_ = false;
    return;
  }
  Frame3->hide();
  Label5->setText((revendedor ? QStringLiteral("Relatório de Compras do(a) Revendedor(a): ")
                              : QStringLiteral("Relatório de Compras do Cliente: ")) +
                  nome);
  // Both dates are read before the banner appears; DataDaCaixa may rewrite the boxes, so the box
  // texts passed below match these dates.
  const QDate inicio = DataDaCaixa(Text2);
  const QDate fim = DataDaCaixa(Text3);
  Frame2->show();
  Frame2->raise();
  // Lets the banner paint before CarregaHistorico holds the event loop.
  QCoreApplication::processEvents();
  try {
    // Data3's own connection writes the lines, so the grid shows them at once.
    const Historico h = CarregaHistorico(Data3->Database(), nome, inicio, fim, revendedor, Text2->text(), Text3->text());
    // With a partial read, the lines stay listed, the totals stay cleared and incompleto_ stays
    // true.
    if (h.falha) {
      // The lines that read are listed; no total stands for rows left unread.
      store::AvisaFalhaDeLeitura(*h.falha, QStringLiteral("o histórico de compras de ") + nome);
    } else {
      incompleto_ = false;
      Label7->setText(h.bruto.toText2());
      if (revendedor) {
        Label12->setText(h.TextoPercentual());
        Label10->setText(h.lucro.toText2());
        Label14->setText(h.comissao.toText2());
      }
    }
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível carregar o relatório: ") + e.description(), forms::vbCritical);
  }
  // Restores the all-rows query, which DBGrid2_Click may have replaced; a failed refresh is
  // ignored here.
  Data3->RecordSource = kTodasAsLinhas;
  try {
    Data3->Refresh();
  } catch (const dao::Error&) {
  }
  Frame2->hide();
  // The banner is hidden and painted before carregando_ allows the next load.
  QCoreApplication::processEvents();
  carregando_ = false;
}

void FHistCompra::CCarregar1_Click() { Carrega(false); }

void FHistCompra::CCarregar2_Click() { Carrega(true); }

void FHistCompra::DBGrid2_Click() {
  Data3->RecordSource = kNenhumaLinha;
  try {
    Data3->Refresh();
  } catch (const dao::Error&) {
  }
  Frame3->show();
  Frame3->raise();
  QCoreApplication::processEvents();
}

void FHistCompra::CImprimir_Click() {
  // Refused while the last load, or the opening, left rows unread.
  if (incompleto_) return store::AvisaImpressaoIncompleta(QStringLiteral("o histórico de compras"));
  try {
    // The report file from the data folder is run over the station's report database, the one
    // RelVendas was filled in.
    print::Reports().Run(store::CaminhoArquivo(store::PastaDados, QStringLiteral("RptComprasCli.rpt")),
                         CaminhoRelatoriosDaEstacao());
  } catch (const print::PrintError& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FHistCompra::CSair_Click() { Unload(); }

}  // namespace sales
