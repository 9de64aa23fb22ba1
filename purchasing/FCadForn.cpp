/*
 * Builds and runs the supplier register window over CadFornecedor in BD25. A hidden data control,
 * Data1, feeds both the grid (code and name, names typed in capitals) and the boxes of the detail
 * frame, and LeLista points it at the name-ordered list and re-reads it. Adding inserts an unnamed
 * row dated today and moves to its name cell, with the frame, add and delete disabled; a
 * successful save ends that state, and so does a save that finds the row gone. Opening the window
 * first removes rows left unnamed, and every database error is shown in a critical box instead of
 * being passed on.
 */
#include "FCadForn.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "purchasing/Controles.h"
#include "store/Escolhido.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace purchasing {

using forms::MsgBox;

namespace {

// Unnamed rows sort first in name order, which is where a freshly added supplier appears.
const QString kLista = QStringLiteral("SELECT * FROM CadFornecedor ORDER BY Nome");
// What the grid's name cell takes: the width of CadFornecedor.Nome.
constexpr int kLarguraNome = 100;

// Each button gets an object name, so it can be looked up by name, and a white background.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(QLatin1String(nome));
  b->setStyleSheet(QStringLiteral("QPushButton { background: white; }"));
  return b;
}

}  // namespace

void FCadForn::CreateControls() {
  setObjectName(QStringLiteral("FCadForn"));
  SetCaption(QStringLiteral("Cadastro de Fornecedores"));
  auto* raiz = new QVBoxLayout(this);

  // Never shown: it only supplies the current record to the grid and to the bound boxes.
  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->LockedHint = QStringLiteral("Para incluir um fornecedor, pressione \"Novo Fornecedor\".");
  Data1->RecordName = QStringLiteral("o fornecedor escolhido");
  Data1->hide();
  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(Data1);
  DBGrid1->SetColumns({
      {QStringLiteral("Cod"), QStringLiteral("Cod"), QString(), 60, true},
      {QStringLiteral("Nome"), QStringLiteral("Nome"), QString(), 330},
  });
  DBGrid1->SetAllowUpdate(true);
  // The grid edits names only; adding and deleting go through the buttons.
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  // Keys typed in an open name cell go through the same handler as keys on the grid, and the cell
  // takes at most kLarguraNome (100) characters.
  DBGrid1->setItemDelegate(new DelegadoDeTeclas(
      DBGrid1, [this](int& KeyAscii) { DBGrid1_KeyPress(KeyAscii); }, {{ColNome, kLarguraNome}}));
  DBGrid1->setMinimumHeight(180);

  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* botoes = new QGridLayout(Frame2);
  CAdicionar = botao(Frame2, "CAdicionar", QStringLiteral("&Novo Fornecedor"));
  CSalvar = botao(Frame2, "CSalvar", QStringLiteral("S&alvar Fornecedor"));
  CDeletar = botao(Frame2, "CDeletar", QStringLiteral("&Deletar"));
  CSair = botao(Frame2, "CSair", QStringLiteral("&Sair"));
  CVoltarCot = botao(Frame2, "CVoltarCot", QStringLiteral("Retornar"));
  // Exit is made a third taller than its natural height, for example 24 pixels becomes 32, and
  // Retornar gets the same height.
  CSair->setMinimumHeight(CSair->sizeHint().height() * 4 / 3);
  CVoltarCot->setMinimumHeight(CSair->minimumHeight());
  botoes->addWidget(CAdicionar, 0, 0);
  botoes->addWidget(CSalvar, 1, 0);
  botoes->addWidget(CDeletar, 2, 0);
  botoes->setRowMinimumHeight(3, 8);
  // "Retornar" lies exactly over "Sair" when the quotation shows it.
  botoes->addWidget(CSair, 4, 0);
  botoes->addWidget(CVoltarCot, 4, 0);
  botoes->setRowStretch(5, 1);
  // Hidden until something shows it; when visible it covers Sair in the same cell.
  CVoltarCot->hide();

  auto* topo = new QHBoxLayout;
  topo->addWidget(DBGrid1, 1);
  topo->addWidget(Frame2, 0, Qt::AlignTop);
  topo->addStretch(0);
  raiz->addWidget(Data1);
  raiz->addLayout(topo, 1);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  raiz->addWidget(Frame1);
  auto* linhas = new QVBoxLayout(Frame1);

  QFont verdana(QStringLiteral("Verdana"));
  verdana.setPointSizeF(8);
  // Each line box uses Verdana at 8 points, gets a length cap equal to its column's, and is bound
  // to that column of Data1.
  auto caixa = [&](QLineEdit*& t, const char* nome, const char* coluna, int limite) {
    t = new QLineEdit(Frame1);
    t->setObjectName(QLatin1String(nome));
    t->setFont(verdana);
    // No box takes more than its column holds, so storing never fails on length.
    t->setMaxLength(limite);
    Data1->Bind(t, QLatin1String(coluna));
    return t;
  };
  // Each text box is 48 pixels high with a scroll bar always shown, moves focus on Tab instead of
  // inserting it, and is capped at 255 characters by LimitaTexto.
  auto texto = [&](QPlainTextEdit*& t, const char* nome, const char* coluna) {
    t = new QPlainTextEdit(Frame1);
    t->setObjectName(QLatin1String(nome));
    t->setFont(verdana);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setTabChangesFocus(true);
    t->setFixedHeight(48);
    LimitaTexto(t, 255);
    Data1->Bind(t, QLatin1String(coluna));
    return t;
  };
  // A caption is named "Legenda" plus its field's name, which is how the information box's caption
  // is found further down; as buddy it gives its mnemonic to the field.
  auto legenda = [&](QWidget* campo, const QString& texto) {
    auto* l = new QLabel(texto, Frame1);
    l->setObjectName(QStringLiteral("Legenda") + campo->objectName());
    l->setBuddy(campo);
    return l;
  };
  // One line of boxes, each under its caption, widths in proportion.
  auto linha = [&](std::initializer_list<std::tuple<QWidget*, QString, int>> campos) {
    auto* h = new QHBoxLayout;
    // The weight of each field is its stretch factor in the row, so the widths keep their
    // proportions when the window is resized.
    for (const auto& [campo, texto, peso] : campos) h->addLayout(Sobre(legenda(campo, texto), campo), peso);
    linhas->addLayout(h);
  };

  // The registration date is written by CAdicionar_Click and is shown without being editable.
  caixa(Text15, "Text15", "Data", 10)->setEnabled(false);
  caixa(Text11, "Text11", "Razao", 100);
  caixa(Text54, "Text54", "InscEst", 50);
  caixa(Text53, "Text53", "CNPJ", 35);
  caixa(Text9, "Text9", "End", 50);
  caixa(Text31, "Text31", "Num", 5);
  caixa(Text7, "Text7", "Bloco", 10);
  caixa(Text22, "Text22", "Apto", 10);
  caixa(Text10, "Text10", "Bairro", 50);
  caixa(Text20, "Text20", "Ref", 35);
  caixa(Text12, "Text12", "Tel", 20);
  caixa(Text14, "Text14", "TelRes", 20);
  caixa(Text13, "Text13", "Celular", 20);
  caixa(Text16, "Text16", "FAX", 20);
  caixa(Text3, "Text3", "EMail", 50);
  caixa(Text55, "Text55", "Site", 35);
  texto(Text2, "Text2", "Produtos");
  texto(Text4, "Text4", "Info");
  texto(Text24, "Text24", "Obs");

  linha({{Text15, QStringLiteral("Data do Cadastro"), 16},
         {Text11, QStringLiteral("Razão Social"), 28},
         {Text54, QStringLiteral("Inscr Estadual"), 28},
         {Text53, QStringLiteral("CNPJ"), 25}});
  linha({{Text9, QStringLiteral("Endereço :"), 47}, {Text31, QStringLiteral("Número"), 17}, {Text7, QStringLiteral("Conjunto / Bloco"), 17}});
  linha({{Text22, QStringLiteral("Apto."), 27}, {Text10, QStringLiteral("Bairro"), 37}, {Text20, QStringLiteral("Ref."), 34}});
  linha({{Text12, QStringLiteral("Tel. Principal "), 17},
         {Text14, QStringLiteral("Telefone"), 18},
         {Text13, QStringLiteral("Celular"), 17},
         {Text16, QStringLiteral("FAX "), 18}});
  linha({{Text3, QStringLiteral("E-Mail"), 54}, {Text55, QStringLiteral("SITE"), 33}});
  linha({{Text2, QStringLiteral("Produtos"), 31},
         {Text4, QStringLiteral("Informações do Fornecedor (255)"), 30},
         {Text24, QStringLiteral("Observações (255)"), 34}});
  // The information box shows without its caption; the space stays.
  if (QWidget* l = Frame1->findChild<QLabel*>(QStringLiteral("LegendaText4"))) {
    QSizePolicy p = l->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    l->setSizePolicy(p);
    l->hide();
  }
  // Tab order differs from the layout: the state registration comes before the company name.
  QWidget* ordem[] = {Text15, Text54, Text11, Text53, Text9,  Text31, Text7,  Text22, Text10, Text20,
                      Text12, Text14, Text13, Text16, Text3, Text55, Text2,  Text4,  Text24};
  // Chains each box to the next, pair by pair.
  for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

  // The same key handler as the cell editors, so names are in capitals whether typed on the grid
  // or in an open cell.
  forms::OnKeyPress(DBGrid1, [this](int& KeyAscii) { DBGrid1_KeyPress(KeyAscii); });
  connect(CAdicionar, &QPushButton::clicked, this, [this] { CAdicionar_Click(); });
  connect(CSalvar, &QPushButton::clicked, this, [this] { CSalvar_Click(); });
  connect(CDeletar, &QPushButton::clicked, this, [this] { CDeletar_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  connect(CVoltarCot, &QPushButton::clicked, this, [this] { CVoltarCot_Click(); });

  // The window is at least 792 by 573, larger when its contents ask for it, and is centred at that
  // size.
  const QSize tamanho = sizeHint().expandedTo(QSize(792, 573));
  resize(tamanho);
  Centraliza(this, tamanho);
}

void FCadForn::Falha(const dao::Error& e) { MsgBox(e.description(), forms::vbCritical); }

void FCadForn::LeLista() {
  // Both properties are set again on every call, so a control that Form_Load opened on the bare
  // table comes back to the ordered list.
  Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::BD25);
  Data1->RecordSource = kLista;
  Data1->Refresh();
}

void FCadForn::Form_Load() {
  // Cleared while loading and set again afterwards, even when loading failed.
  store::FormPronto = false;
  try {
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::BD25);
    // The bare table is opened first only to reach its database for the purge below.
    Data1->RecordSource = QStringLiteral("CadFornecedor");
    Data1->Refresh();
    // Suppliers left unnamed (an empty name, one or two blanks) go.
    Data1->Database().Execute(QStringLiteral(
        "DELETE * FROM CadFornecedor WHERE Nome = '' OR Nome = ' ' OR Nome = '  ' OR Nome IS NULL"));
    LeLista();
  } catch (const dao::Error& e) {
    Falha(e);
  }
  store::FormPronto = true;
}

void FCadForn::Form_Activate() {
  try {
    // Each activation re-reads the list.
    LeLista();
  } catch (const dao::Error& e) {
    Falha(e);
  }
  // Keeps Retornar above Sair, which shares its grid cell.
  if (CVoltarCot->isVisible()) CVoltarCot->raise();
}

void FCadForn::CAdicionar_Click() {
  qint64 cod = -1;
  try {
    // The list is re-read before the insert, so the database in use is the current one.
    LeLista();
    dao::Database& db = Data1->Database();
    db.BeginTrans();
    try {
      db.Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome, Data) VALUES ('', ?)"), {store::Hoje()});
      // The new row's code is taken as the highest Cod, read before the commit.
      cod = db.OpenRecordset(QStringLiteral("SELECT max(Cod) AS Ultimo FROM CadFornecedor"))["Ultimo"].toInt();
      db.CommitTrans();
    } catch (...) {
      db.Rollback();
      throw;
    }
    LeLista();
    // The new row comes first in name order; among other unnamed rows it is
    // found by its code.
    Data1->Recordset().FindFirst(QStringLiteral("Cod = ?"), {cod});
  } catch (const dao::Error& e) {
    Falha(e);
    return;
  }
  // While a new supplier is being named, the frame, add and delete stay disabled until a save
  // succeeds or finds the row gone.
  Frame1->setEnabled(false);
  forms::SetFocus(DBGrid1);
  DBGrid1->SetCol(ColNome);
  CAdicionar->setEnabled(false);
  CDeletar->setEnabled(false);
}

void FCadForn::CSalvar_Click() {
  DBGrid1->SetCol(ColNome);
  try {
    // The name typed in the grid and what the boxes hold; never told as
    // saved where no supplier is there to hold it.
    Data1->SaveRecord();
  } catch (const dao::Error& e) {
    // No current record gets its own message; any other error goes to Falha.
    if (e.number() == dao::err::NoCurrentRecord)
      MsgBox(QStringLiteral("Nenhum fornecedor está selecionado: nada foi salvo."), forms::vbExclamation);
    else
      Falha(e);
    const bool semFornecedor = e.number() == dao::err::NoCurrentRecord || e.number() == dao::err::RecordDeleted;
    // A disabled frame marks a naming in progress; only then is that state ended here.
    if (semFornecedor && !Frame1->isEnabled()) {
      // The supplier being named is gone: the naming ends with it.
      Frame1->setEnabled(true);
      CAdicionar->setEnabled(true);
      CDeletar->setEnabled(true);
    }
    return;
  }
  // Reached only after SaveRecord returned without error, so success is reported only for a stored
  // record.
  Frame1->setEnabled(true);
  MsgBox(QStringLiteral("Salvo com Sucesso!!!"), forms::vbInformation);
  forms::SetFocus(Text54);
  CAdicionar->setEnabled(true);
  CDeletar->setEnabled(true);
}

void FCadForn::CDeletar_Click() {
  // Suppliers listed, none chosen (the one chosen was found gone): no
  // question about nobody.
  if (store::NenhumEscolhido(*Data1)) return;
  if (MsgBox(QStringLiteral("Tem certeza que deseja deletar?"), forms::vbYesNo) != forms::vbYes) return;
  // After the question, a closed control or a position outside the rows deletes nothing.
  if (!Data1->IsOpen()) return;
  forms::DataRecordset& rs = Data1->Recordset();
  if (rs.RecordCount() == 0 || rs.Eof() || rs.Bof()) return;
  try {
    // The supplier of the current row, by its code: a namesake stays, and a
    // row that cannot be read or is gone deletes nothing and is said so,
    // the list left with none chosen.
    if (store::ApagaEscolhido(*Data1, QStringLiteral("CadFornecedor"), QStringLiteral("Cod"), Data1->RecordName))
      LeLista();
  } catch (const dao::Error& e) {
    Falha(e);
  }
}

void FCadForn::CSair_Click() { Unload(); }

void FCadForn::CVoltarCot_Click() {
  // The window closes only when the registered FCotAddForn window was opened.
  if (forms::OpenRegistered(QStringLiteral("FCotAddForn"))) Unload();
}

void FCadForn::DBGrid1_KeyPress(int& KeyAscii) {
  // Only the name column turns keys into capitals; other columns take keys as typed.
  if (DBGrid1->Col() == ColNome) MaiusculaNaTecla(KeyAscii);
}

}  // namespace purchasing
