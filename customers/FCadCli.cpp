/*
 * Edits one customer row of the CadPacientes table in a fixed-size Qt window. CreateControls
 * builds the boxes and wires their keys and clicks. Form_Load then opens the chosen row by code
 * through CadCliData1, or reserves a fresh row through CNovoCli, clears every box and fills the
 * lookup lists and the fields. Key and click handlers set CliAlterado through MarcaAlteracao, and
 * Salvar writes every box back into the row. CNovo_Click and CSair_Click ask whether to save
 * before moving on. CliNovo, CliAlterado, CliCodAtual, reservada_, Renomeando, NomeVerificado and
 * excluido_ carry the window's state between these steps, and a reserved row is released by
 * LiberaReserva or removed by ApagaLinha.
 */
#include "FCadCli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

#include "customers/Clientes.h"
#include "customers/FListaClientes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace customers {

using forms::MsgBox;

namespace {

// Limit on the observations text, applied while typing (the textChanged handler in CreateControls)
// and again when PreencheForm loads the Obs column.
constexpr int MaxObs = 255;

// A max of zero or less leaves the box at Qt's default maximum length.
QLineEdit* caixa(QWidget* parent, const char* nome, int max = 0) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(QLatin1String(nome));
  if (max > 0) t->setMaxLength(max);
  return t;
}

// The typed text is never added to the list (NoInsert). New state and city names reach their
// tables only through AtualizaCombo when the box loses focus.
QComboBox* combo(QWidget* parent, const char* nome) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(nome));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QRadioButton* opcao(QWidget* parent, const char* nome, const QString& texto) {
  auto* o = new QRadioButton(texto, parent);
  o->setObjectName(QLatin1String(nome));
  return o;
}

QPushButton* botao(QWidget* parent, const char* nome, const QString& texto) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(QLatin1String(nome));
  return b;
}

// With a buddy, the label's mnemonic moves focus to that box and the label is named after it, for
// example "RotuloText3" for Text3. Without one, the label gets no object name.
QLabel* rotulo(QWidget* parent, const QString& texto, QWidget* de = nullptr) {
  auto* l = new QLabel(texto, parent);
  if (de) {
    l->setObjectName(QStringLiteral("Rotulo") + de->objectName());
    l->setBuddy(de);
  }
  return l;
}

// The system's short date: day/month/four-digit year.
QString hojeCurto() { return store::Hoje().toString(QStringLiteral("dd/MM/yyyy")); }

// The single conversion PreencheForm uses for every column, whatever box receives it.
QString textoDe(const dao::Value& v) { return v.toString(); }

// A combo box's list filled anew without losing the text it shows.
void enche(QComboBox* c, const QStringList& itens) {
  // The text is read first because clear() empties the edit text. setCurrentIndex(-1) stops the
  // first added item from being selected over it before the saved text is put back.
  const QString texto = c->currentText();
  c->clear();
  c->addItems(itens);
  c->setCurrentIndex(-1);
  c->setEditText(texto);
}

}  // namespace

// ---- controls ------------------------------------------------------------------

void FCadCli::CreateControls() {
  // A fixed tool window with no minimize or maximize button. Its final size is frozen at the end
  // of this method.
  setObjectName(QStringLiteral("FCadCli"));
  SetCaption(QStringLiteral("CADASTRO DE CLIENTES"));
  SetWindowStyle({.border = forms::vbFixedToolWindow, .minButton = false, .maxButton = false});

  auto* raiz = new QHBoxLayout(this);
  auto* esquerda = new QVBoxLayout;
  raiz->addLayout(esquerda, 1);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* g = new QGridLayout(Frame1);
  g->setVerticalSpacing(4);
  // Grid row counter for Frame1: each row's last widget is added with r++, so the rows stack in
  // the order they appear below.
  int r = 0;

  // The registration date is shown only. CNovoCli and PreencheForm are the only code here that set
  // it.
  Text15 = caixa(Frame1, "Text15");
  Text15->setEnabled(false);
  Text15->setMaximumWidth(110);
  Label15 = rotulo(Frame1, QStringLiteral("Data do Cadastro"), Text15);
  // Replaces the "RotuloText15" name that rotulo gave it.
  Label15->setObjectName(QStringLiteral("Label15"));
  {
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(Label15);
    h->addWidget(Text15);
    g->addLayout(h, r++, 0, 1, 6);
  }

  Text1 = caixa(Frame1, "Text1", 50);
  // Stays read-only until CNovo_Click or CReeditar_Click makes it writable, so an existing
  // customer's name is not changed by plain typing.
  Text1->setReadOnly(true);
  g->addWidget(rotulo(Frame1, QStringLiteral("Nome do Cliente"), Text1), r, 0);
  g->addWidget(Text1, r++, 1, 1, 5);

  Text17 = caixa(Frame1, "Text17", 12);
  // Age box styled like a label and never focused. Text17_LostFocus, PreencheForm and Salvar fill
  // it from the birth date.
  Text2 = caixa(Frame1, "Text2");
  Text2->setReadOnly(true);
  Text2->setFrame(false);
  Text2->setAlignment(Qt::AlignCenter);
  Text2->setFocusPolicy(Qt::NoFocus);
  Text2->setMaximumWidth(60);
  Text2->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
  CReeditar = botao(Frame1, "CReeditar", QStringLiteral("&Reeditar Nome"));
  g->addWidget(rotulo(Frame1, QStringLiteral("Data de Nascimento :"), Text17), r, 0);
  g->addWidget(Text17, r, 1);
  {
    auto* h = new QHBoxLayout;
    h->addWidget(rotulo(Frame1, QStringLiteral("Idade"), Text2));
    h->addWidget(Text2);
    h->addWidget(new QLabel(QStringLiteral("Anos"), Frame1));
    h->addStretch(1);
    h->addWidget(CReeditar);
    g->addLayout(h, r++, 2, 1, 4);
  }

  Text3 = caixa(Frame1, "Text3", 50);
  g->addWidget(rotulo(Frame1, QStringLiteral("Natural de"), Text3), r, 0);
  g->addWidget(Text3, r++, 1, 1, 5);

  {
    auto* h = new QHBoxLayout;
    Frame5 = new QGroupBox(QStringLiteral("Sexo "), Frame1);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    auto* v5 = new QVBoxLayout(Frame5);
    // Radio buttons are exclusive only within their own parent, so Frame5 (sex) and Frame6
    // (marital status) each keep one choice independently of the other.
    Option1 = opcao(Frame5, "Option1", QStringLiteral("Masculino"));
    Option2 = opcao(Frame5, "Option2", QStringLiteral("Feminino"));
    v5->addWidget(Option1);
    v5->addWidget(Option2);
    Frame6 = new QGroupBox(QStringLiteral("Estado Civil "), Frame1);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    auto* g6 = new QGridLayout(Frame6);
    Option3 = opcao(Frame6, "Option3", QStringLiteral("Solteiro"));
    Option4 = opcao(Frame6, "Option4", QStringLiteral("Casado"));
    Option5 = opcao(Frame6, "Option5", QStringLiteral("Separado"));
    Option6 = opcao(Frame6, "Option6", QStringLiteral("Outro"));
    g6->addWidget(Option3, 0, 0);
    g6->addWidget(Option4, 0, 1);
    g6->addWidget(Option5, 1, 0);
    g6->addWidget(Option6, 1, 1);
    Frame7 = new QGroupBox(QStringLiteral("Filiação"), Frame1);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    auto* g7 = new QGridLayout(Frame7);
    Text26 = caixa(Frame7, "Text26");
    Text27 = caixa(Frame7, "Text27");
    Text26->setMinimumWidth(180);
    Text27->setMinimumWidth(180);
    g7->addWidget(rotulo(Frame7, QStringLiteral("Pai:"), Text26), 0, 0);
    g7->addWidget(Text26, 0, 1);
    g7->addWidget(rotulo(Frame7, QStringLiteral("Mãe:"), Text27), 1, 0);
    g7->addWidget(Text27, 1, 1);
    Frame8 = new QGroupBox(QStringLiteral("Filhos"), Frame1);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    auto* g8 = new QGridLayout(Frame8);
    // Sim/Não form their own exclusive pair inside Frame8. ZeraTudo leaves both unchecked for a
    // new customer.
    Option7 = opcao(Frame8, "Option7", QStringLiteral("Sim"));
    Option8 = opcao(Frame8, "Option8", QStringLiteral("Não"));
    Text6 = caixa(Frame8, "Text6");
    Text23 = caixa(Frame8, "Text23");
    Text6->setMaximumWidth(40);
    Text23->setMaximumWidth(40);
    g8->addWidget(Option7, 0, 0);
    g8->addWidget(Option8, 1, 0);
    g8->addWidget(new QLabel(QStringLiteral("Quantos?"), Frame8), 0, 1, 1, 2);
    g8->addWidget(rotulo(Frame8, QStringLiteral("Homens"), Text6), 1, 1);
    g8->addWidget(Text6, 1, 2);
    g8->addWidget(rotulo(Frame8, QStringLiteral("Mulheres"), Text23), 2, 1);
    g8->addWidget(Text23, 2, 2);
    h->addWidget(Frame5);
    h->addWidget(Frame6);
    h->addWidget(Frame7, 1);
    h->addWidget(Frame8);
    g->addLayout(h, r++, 0, 1, 6);
  }

  Text9 = caixa(Frame1, "Text9", 35);
  g->addWidget(rotulo(Frame1, QStringLiteral("Endereço :"), Text9), r, 0);
  g->addWidget(Text9, r++, 1, 1, 5);

  Combo3 = combo(Frame1, "Combo3");
  Combo3->setMaximumWidth(70);
  Combo4 = combo(Frame1, "Combo4");
  Text10 = caixa(Frame1, "Text10", 50);
  g->addWidget(rotulo(Frame1, QStringLiteral("Estado "), Combo3), r, 0);
  g->addWidget(Combo3, r, 1);
  g->addWidget(rotulo(Frame1, QStringLiteral("Cidade "), Combo4), r, 2);
  g->addWidget(Combo4, r, 3);
  g->addWidget(rotulo(Frame1, QStringLiteral("Bairro"), Text10), r, 4);
  g->addWidget(Text10, r++, 5);

  // Lays out one grid row of up to three label/box pairs in columns 0–5, and advances the shared
  // row counter r by reference. A null third box leaves columns 4–5 empty.
  auto trio = [&](QLineEdit* a, const QString& ra, QLineEdit* b, const QString& rb, QLineEdit* c, const QString& rc) {
    g->addWidget(rotulo(Frame1, ra, a), r, 0);
    g->addWidget(a, r, 1);
    g->addWidget(rotulo(Frame1, rb, b), r, 2);
    g->addWidget(b, r, 3);
    if (c) {
      g->addWidget(rotulo(Frame1, rc, c), r, 4);
      g->addWidget(c, r, 5);
    }
    ++r;
  };
  Text11 = caixa(Frame1, "Text11", 50);
  Text12 = caixa(Frame1, "Text12", 50);
  Text13 = caixa(Frame1, "Text13", 50);
  trio(Text11, QStringLiteral("CEP "), Text12, QStringLiteral("Tel. Residencial "), Text13, QStringLiteral("Celular"));
  Text14 = caixa(Frame1, "Text14", 50);
  Text16 = caixa(Frame1, "Text16", 50);
  Text18 = caixa(Frame1, "Text18", 50);
  trio(Text14, QStringLiteral("Tel. Comercial "), Text16, QStringLiteral("FAX "), Text18, QStringLiteral("Outro"));
  Text19 = caixa(Frame1, "Text19", 100);
  Text20 = caixa(Frame1, "Text20", 100);
  g->addWidget(rotulo(Frame1, QStringLiteral("E-Mail "), Text19), r, 0);
  g->addWidget(Text19, r, 1, 1, 2);
  g->addWidget(rotulo(Frame1, QStringLiteral("Página Internet "), Text20), r, 3, Qt::AlignRight);
  g->addWidget(Text20, r++, 4, 1, 2);

  Text4 = caixa(Frame1, "Text4", 50);
  Text5 = caixa(Frame1, "Text5", 50);
  Text24 = new QPlainTextEdit(Frame1);
  Text24->setObjectName(QStringLiteral("Text24"));
  Text24->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text24->setTabChangesFocus(true);
  Text24->setFixedHeight(58);
  g->addWidget(rotulo(Frame1, QStringLiteral("RG "), Text4), r, 0);
  g->addWidget(Text4, r, 1);
  g->addWidget(rotulo(Frame1, QStringLiteral("Observações"), Text24), r, 2, Qt::AlignRight | Qt::AlignTop);
  // The observations box spans two rows and columns 3–5, so the CPF row that follows sits beside
  // its lower half. This is why r is advanced separately here.
  g->addWidget(Text24, r, 3, 2, 3);
  ++r;
  g->addWidget(rotulo(Frame1, QStringLiteral("CPF "), Text5), r, 0);
  g->addWidget(Text5, r++, 1);
  // Only the box columns stretch, so the labels in columns 0, 2 and 4 keep their natural width.
  g->setColumnStretch(1, 2);
  g->setColumnStretch(3, 2);
  g->setColumnStretch(5, 2);
  esquerda->addWidget(Frame1);

  Frame4 = new QGroupBox(QStringLiteral(" Dados Profissionais  "), this);
  Frame4->setObjectName(QStringLiteral("Frame4"));
  {
    auto* p = new QGridLayout(Frame4);
    p->setVerticalSpacing(4);
    Text28 = caixa(Frame4, "Text28");
    Text29 = caixa(Frame4, "Text29");
    Text31 = caixa(Frame4, "Text31");
    Text30 = caixa(Frame4, "Text30");
    Text33 = caixa(Frame4, "Text33");
    Text32 = caixa(Frame4, "Text32");
    Text34 = caixa(Frame4, "Text34");
    // Named so that Form_Activate can replace its text with the currency symbol.
    Label12 = rotulo(Frame4, QStringLiteral("Renda Mensal (R$):"), Text30);
    Label12->setObjectName(QStringLiteral("Label12"));
    p->addWidget(rotulo(Frame4, QStringLiteral("Empresa onde trabalha:"), Text28), 0, 0);
    p->addWidget(Text28, 0, 1);
    p->addWidget(rotulo(Frame4, QStringLiteral("Tempo de Serviço:"), Text29), 0, 2);
    p->addWidget(Text29, 0, 3);
    p->addWidget(rotulo(Frame4, QStringLiteral("Razão Social:"), Text31), 1, 0);
    p->addWidget(Text31, 1, 1);
    p->addWidget(Label12, 1, 2);
    p->addWidget(Text30, 1, 3);
    p->addWidget(rotulo(Frame4, QStringLiteral("Nome Fantasia:"), Text33), 2, 0);
    p->addWidget(Text33, 2, 1);
    p->addWidget(rotulo(Frame4, QStringLiteral("CNPJ:"), Text32), 2, 2);
    p->addWidget(Text32, 2, 3);
    p->addWidget(rotulo(Frame4, QStringLiteral("Insc. Estadual:"), Text34), 3, 0);
    p->addWidget(Text34, 3, 1);
    p->setColumnStretch(1, 3);
    p->setColumnStretch(3, 2);
  }
  esquerda->addWidget(Frame4);

  // Columns that only pass from the row through the window back into it.
  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  {
    auto* h = new QGridLayout(Frame2);
    // These hidden boxes are filled by PreencheForm and written back by Salvar like the visible
    // ones. Their labels only give them buddies.
    Text7 = caixa(Frame2, "Text7", 50);
    Text8 = caixa(Frame2, "Text8", 100);
    Combo1 = combo(Frame2, "Combo1");
    Combo2 = combo(Frame2, "Combo2");
    Combo5 = combo(Frame2, "Combo5");
    Combo6 = combo(Frame2, "Combo6");
    Combo7 = combo(Frame2, "Combo7");
    Combo8 = combo(Frame2, "Combo8");
    Text22 = caixa(Frame2, "Text22", 100);
    const QList<QPair<QString, QWidget*>> ocultos = {
        {QStringLiteral("Curso/Instituição"), Text7}, {QStringLiteral("Empresa "), Text8},
        {QStringLiteral("Instrução"), Combo1},        {QStringLiteral("Profissão "), Combo2},
        {QStringLiteral("Convênio"), Combo5},         {QStringLiteral("Indicado Por "), Combo6},
        {QStringLiteral("Atendido Por "), Combo7},    {QStringLiteral("Reconsultas"), Combo8},
        {QStringLiteral("Responsável pelo Pagamento :"), Text22}};
    int i = 0;
    for (const auto& [texto, w] : ocultos) {
      h->addWidget(rotulo(Frame2, texto, w), i, 0);
      h->addWidget(w, i++, 1);
    }
  }
  Frame2->hide();
  Frame2->setProperty("nuncaMostrado", true);  // its columns pass through unchanged; nothing shows it
  // Hidden holder of the row's code. Codigo() reads it, and NomeLivre, ApagaLinha and
  // Text1_LostFocus depend on it matching the open row.
  Text21 = caixa(this, "Text21");
  Text21->setEnabled(false);
  Text21->hide();

  auto* direita = new QVBoxLayout;
  Frame3 = new QGroupBox(this);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  {
    auto* v = new QVBoxLayout(Frame3);
    CNovo = botao(Frame3, "CNovo", QStringLiteral("&Novo"));
    CSalvar = botao(Frame3, "CSalvar", QStringLiteral("&Salvar"));
    CSair = botao(Frame3, "CSair", QStringLiteral("&Sair"));
    CHistCompra = botao(Frame3, "CHistCompra", QStringLiteral("Hist. de Compras dos Clientes"));
    v->addWidget(CNovo);
    v->addWidget(CSalvar);
    v->addWidget(CSair);
    v->addSpacing(16);
    v->addWidget(CHistCompra);
  }
  direita->addWidget(Frame3);
  direita->addStretch(1);
  raiz->addLayout(direita);

  // Hidden data control that holds the open row. AbreLinha points it at one code, and
  // PreencheForm, Salvar and the rename path in Text1_LostFocus read or edit its recordset.
  CadCliData1 = new forms::DataControl(this);
  CadCliData1->setObjectName(QStringLiteral("CadCliData1"));
  CadCliData1->hide();

  // ---- events ----
  connect(CNovo, &QPushButton::clicked, this, &FCadCli::CNovo_Click);
  connect(CSalvar, &QPushButton::clicked, this, &FCadCli::CSalvar_Click);
  connect(CSair, &QPushButton::clicked, this, &FCadCli::CSair_Click);
  connect(CHistCompra, &QPushButton::clicked, this, &FCadCli::CHistCompra_Click);
  connect(CReeditar, &QPushButton::clicked, this, &FCadCli::CReeditar_Click);
  // Enter in the name box jumps to the birth date, and typing there counts as a change unless a
  // rename is in progress.
  forms::OnKeyPress(Text1, [this](int& k) { Text1_KeyPress(k); });
  forms::OnLostFocus(Text1, [this] { Text1_LostFocus(); });
  forms::OnKeyPress(Text17, [this](int& k) { Text17_KeyPress(k); });
  forms::OnLostFocus(Text17, [this] { Text17_LostFocus(); });
  forms::OnKeyPress(Combo3, [this](int& k) { Combo3_KeyPress(k); });
  forms::OnLostFocus(Combo3, [this] { Combo3_LostFocus(); });
  forms::OnLostFocus(Combo4, [this] { Combo4_LostFocus(); });
  // Boxes in the Enter chain: each key marks the change, and Enter moves focus along the chain in
  // TeclaNaCadeia. Combo3 is not listed because Combo3_KeyPress checks the length first and then
  // calls TeclaNaCadeia itself.
  for (QWidget* w : std::initializer_list<QWidget*>{Text3, Text9, Combo4, Text10, Text11, Text12, Text13, Text14,
                                                   Text16, Text18, Text19, Text20, Text4, Text5, Text24, Text31,
                                                   Text32, Text33, Text34})
    forms::OnKeyPress(w, [this, w](int& k) { TeclaNaCadeia(w, k); });
  // Boxes outside the entry chain: a key marks the change all the same, so
  // leaving asks before it drops what was typed there.
  for (QWidget* w : std::initializer_list<QWidget*>{Text6, Text23, Text26, Text27, Text28, Text29, Text30})
    forms::OnKeyPress(w, [this](int&) { MarcaAlteracao(); });
  // Choosing any sex, marital-status or children option is a change to be saved.
  for (QRadioButton* o : {Option1, Option2, Option3, Option4, Option5, Option6, Option7, Option8})
    connect(o, &QRadioButton::clicked, this, [this] { MarcaAlteracao(); });
  // A pick from the state or city list counts as a change only while store::FormPronto is set.
  for (QComboBox* c : {Combo3, Combo4})
    connect(c, &QComboBox::activated, this, [this] {
      if (store::FormPronto) MarcaAlteracao();
    });
  // Cuts the observations back to MaxObs characters. For example, pasting 300 characters keeps the
  // first 255. The blocker stops setPlainText from firing textChanged into this handler again, and
  // the cursor is moved to the end because setPlainText resets it.
  connect(Text24, &QPlainTextEdit::textChanged, this, [this] {
    if (Text24->toPlainText().size() <= MaxObs) return;
    const QSignalBlocker bloqueio(Text24);
    Text24->setPlainText(Text24->toPlainText().left(MaxObs));
    Text24->moveCursor(QTextCursor::End);
  });

  // The layout decides the size once, and the window is then fixed at it.
  adjustSize();
  setFixedSize(size());
}

// ---- loading ----------------------------------------------------------------------

void FCadCli::Form_Load() {
  // These flags persist on the form object, so each opening resets them before anything reads
  // them.
  forms::CentralizaComo(this);
  Renomeando = false;
  NomeVerificado = false;
  reservada_ = 0;
  // Changes marked in an earlier opening belong to a record no longer shown.
  CliAlterado = false;
  // The database path must be set before AbreLinha refreshes the control.
  CadCliData1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
  excluido_ = false;
  try {
    // The customer chosen in the list, by its code: a namesake is another
    // customer, and one deleted since the list was read opens nobody.
    AbreLinha(CliNovo ? -1 : CliCodAtual);
    // An existing customer whose code matches no row was deleted after the list was read.
    // excluido_ lets CSair_Click close the window even though saving fails.
    if (!CliNovo && CadCliData1->Recordset().RecordCount() == 0) {
      store::AvisaEscolhidoExcluido(QStringLiteral("o cliente escolhido"), Titulo());
      excluido_ = true;
    }
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível abrir o cadastro de clientes!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical, Titulo());
  }
  // Clears whatever an earlier opening left in the boxes before the new row is loaded. For a new
  // customer, CNovoCli then replaces Text21 with the reserved row's code.
  ZeraTudo();
  Text21->setText(QString::number(CliCodAtual));
  if (CliNovo) {
    CNovoCli();
    CReeditar->setEnabled(false);
  } else {
    // Form_Activate enables the name box again, but it is still read-only until CReeditar_Click.
    Text1->setEnabled(false);
    CReeditar->setEnabled(true);
  }
  IniciaForm();
  PreencheCombos();
  CSair->setText(QStringLiteral("&Sair"));
  PreencheForm();
  Renomeando = false;
  NomeVerificado = false;
  QString nascimento = store::AparaEspacos(Text17->text());
  Text2->setText(nascimento.isEmpty() ? QString() : store::CalculaIdade(nascimento));
  store::NotificaAbertura(7);
}

void FCadCli::Form_Activate() {
  // Runs on each activation, so the label follows store::SimboloMoeda. A symbol of "R$" gives
  // "Renda Mensal (R$):".
  Label12->setText(QStringLiteral("Renda Mensal (") + store::SimboloMoeda + QStringLiteral("):"));
  Text1->setEnabled(true);
}

// Releases any row this window still reserves before the main window is shown again.
void FCadCli::Form_Unload(int&) {
  LiberaReserva();
  MostraPrincipal(true);
}

// Selects at most the row with this code. CNovoCli calls it with -1 to get the recordset it adds
// the new row to.
void FCadCli::AbreLinha(qint64 cod) {
  CadCliData1->RecordSource = QStringLiteral("SELECT * FROM CadPacientes WHERE CodCli = ?");
  CadCliData1->Parameters = {cod};
  CadCliData1->Refresh();
}

// ---- the fields ---------------------------------------------------------------------

void FCadCli::ZeraTudo() {
  // Every box, so that a new customer never starts with another's data.
  for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text31, Text32, Text33, Text34,
                       Text10, Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18, Text19, Text20, Text21,
                       Text22, Text23, Text26, Text27, Text28, Text29, Text30})
    t->clear();
  Text24->clear();
  for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo8}) c->setEditText(QString());
  // Masculino and Solteiro are the starting choices. PreencheForm replaces them only when the row
  // has a recognised value.
  Option1->setChecked(true);
  Option3->setChecked(true);
  // No "Filhos" answer until one is given.
  Option7->setAutoExclusive(false);
  Option8->setAutoExclusive(false);
  Option7->setChecked(false);
  Option8->setChecked(false);
  Option7->setAutoExclusive(true);
  Option8->setAutoExclusive(true);
}

void FCadCli::PreencheForm() {
  // When the open in Form_Load failed, the boxes keep the empty values from ZeraTudo.
  if (!CadCliData1->IsOpen()) return;
  dao::Recordset& rs = CadCliData1->Recordset().raw();
  bool avisado = false;
  // A column that cannot be read gives a null value, which carrega skips. Error 289 is logged once
  // per batch, not once per column.
  auto campo = [&](const char* nome) -> dao::Value {
    try {
      return rs.value(QString::fromLatin1(nome));
    } catch (const dao::Error&) {
      if (!avisado) store::RegistraErro(QStringLiteral("289"));
      avisado = true;
      return {};
    }
  };
  // Picks the setter from the widget's type. Null columns leave the box as ZeraTudo left it, and
  // observations are cut to MaxObs.
  auto carrega = [&](QWidget* w, const char* nome) {
    const dao::Value v = campo(nome);
    if (v.isNull()) return;
    if (auto* t = qobject_cast<QLineEdit*>(w)) t->setText(textoDe(v));
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(textoDe(v));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(textoDe(v).left(MaxObs));
  };
  // Text8 here and Text28 in the later list both read the Empresa column. In Salvar, Text28 is
  // written after Text8, so its text is the one that ends up stored.
  const QList<QPair<QWidget*, const char*>> textos = {
      {Text21, "CodCli"},     {Text1, "Nome"},          {Text17, "Nascimento"},   {Text3, "Natural"},
      {Text4, "RG"},          {Text5, "CPF"},           {Text7, "Curso"},         {Text8, "Empresa"},
      {Text9, "Endereco"},    {Text31, "RS"},           {Text32, "CNPJ"},         {Text33, "NF"},
      {Text34, "IE"},         {Text10, "Bairro"},       {Text11, "CEP"},          {Text12, "TelResidencial"},
      {Text13, "TelCelular"}, {Text14, "TelComercial"}, {Text16, "FAX"},          {Text18, "Outro"},
      {Text19, "Email"},      {Text20, "Pagina"},       {Text22, "RespPag"},      {Combo8, "ProxConsulta"},
      {Combo7, "Atendido"},   {Text24, "Obs"},          {Combo1, "Instrucao"},    {Combo2, "Profissao"},
      {Combo3, "Estado"},     {Combo4, "Cidade"},       {Combo5, "Convenio"},     {Combo6, "Indicado"},
      {Text15, "Data"}};
  for (const auto& [w, nome] : textos) carrega(w, nome);
  // Lets the reads below log error 289 once more.
  avisado = false;
  const QString sexo = store::AparaEspacos(campo("Sexo").toString());
  // Only "1" or "2" after trimming changes the sex. Anything else keeps Masculino.
  if (sexo == QLatin1String("1")) Option1->setChecked(true);
  else if (sexo == QLatin1String("2")) Option2->setChecked(true);
  const dao::Value civil = campo("EstCivil");
  if (!civil.isNull()) {
    QRadioButton* estados[] = {Option3, Option4, Option5, Option6};
    const qint64 e = civil.toInt();
    // Codes 3–6 map by position: a value of 5 picks estados[2], Option5 (Separado). Other values
    // keep Solteiro.
    if (e >= 3 && e <= 6) estados[e - 3]->setChecked(true);
  }
  QString nascimento = store::AparaEspacos(Text17->text());
  // The age is filled here only for a date that store::ValidaData accepts.
  if (!nascimento.isEmpty() && store::ValidaData(nascimento)) Text2->setText(store::CalculaIdade(nascimento));
  // Any value other than "1", null included, selects Não, so a loaded customer always has one
  // children answer checked.
  if (store::AparaEspacos(campo("TemFilhos").toString()) == QLatin1String("1")) Option7->setChecked(true);
  else Option8->setChecked(true);
  const QList<QPair<QWidget*, const char*>> resto = {{Text6, "QuantosH"}, {Text23, "QuantosM"}, {Text26, "Pai"},
                                                     {Text27, "Mae"},     {Text28, "Empresa"},  {Text29, "Tempo"},
                                                     {Text30, "Renda"}};
  for (const auto& [w, nome] : resto) carrega(w, nome);
}

// ---- the lookup lists ---------------------------------------------------------------

void FCadCli::PreencheCombos() {
  // passo numbers the list being filled (1–4). A failure to open the database is reported with 0,
  // and only the first failure of the call is logged.
  int passo = 0;
  bool avisado = false;
  auto falha = [&] {
    if (!avisado) store::RegistraErroLinha(QStringLiteral("288"), passo);
    avisado = true;
  };
  dao::Database db;
  try {
    // If the open fails, db stays closed. Each list is then refilled from an empty item list, so
    // the combos keep only their typed text.
    db = store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux);
  } catch (const dao::Error&) {
    falha();
  }
  const struct {
    QComboBox* combo;
    const char* sql;
    // State names are upper-cased for the list. The other lists keep the stored case.
    bool maiusculas;
  } listas[] = {{Combo1, "SELECT * FROM Grau_Instrucao ORDER BY Nome", false},
                {Combo2, "SELECT * FROM Profissoes ORDER BY Nome", false},
                {Combo3, "SELECT * FROM Estado ORDER BY Nome", true},
                {Combo4, "SELECT * FROM Cidade ORDER BY Nome", false}};
  for (const auto& l : listas) {
    ++passo;
    QStringList itens;
    try {
      if (db.isOpen()) {
        dao::Recordset rs = db.OpenRecordset(QString::fromLatin1(l.sql));
        for (; !rs.Eof(); rs.MoveNext()) {
          const dao::Value v = rs["Nome"].value();
          if (!v.isNull()) itens << (l.maiusculas ? v.toString().toUpper() : v.toString());
        }
      }
    } catch (const dao::Error&) {
      falha();
    }
    enche(l.combo, itens);
  }
  // A fixed list that is not read from any table. Salvar stores whatever text the box shows in
  // ProxConsulta.
  enche(Combo8, {QStringLiteral("De 1 em 1 Semana"), QStringLiteral("De 15 em 15 Dias"), QStringLiteral("De 1 em 1 Mês"),
                 QStringLiteral("De 2 em 2 Meses"), QStringLiteral("De 3 em 3 Meses"), QStringLiteral("De 4 em 4 Meses"),
                 QStringLiteral("De 5 em 5 Meses"), QStringLiteral("De 6 em 6 Meses"), QStringLiteral("De 1 em 1 Ano"),
                 QStringLiteral("Outros")});
}

// Adds the typed state (tipo 3) or city (tipo 4) to its lookup table when no existing name matches
// after trimming and upper-casing. For example, "pr" against a stored "PR " adds nothing. Empty
// text or any other tipo returns at once.
void FCadCli::AtualizaCombo(QComboBox* c, int tipo) {
  const QString texto = store::AparaEspacos(c->currentText());
  if (texto.isEmpty() || (tipo != 3 && tipo != 4)) return;
  try {
    dao::Database db = store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux);
    const QString tabela = tipo == 3 ? QStringLiteral("Estado") : QStringLiteral("Cidade");
    dao::Recordset rs = db.OpenRecordset(tabela);
    const QString procurado = texto.toUpper();
    for (; !rs.Eof(); rs.MoveNext()) {
      const dao::Value v = rs["Nome"].value();
      // The first match ends the search without writing anything.
      if (!v.isNull() && store::AparaEspacos(v.toString()).toUpper() == procurado) return;
    }
    rs.AddNew();
    rs["Nome"] = texto;
    // A new city is stored with the state currently in Combo3, upper-cased, when one is given.
    if (tipo == 4) {
      const QString estado = store::Maiusculas(store::AparaEspacos(Combo3->currentText()));
      if (!estado.isEmpty()) rs["Estado"] = estado;
    }
    rs.Update();
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("284"));
  }
}

// ---- a new customer ----------------------------------------------------------------

void FCadCli::CNovoCli() {
  // Clears the boxes and drops any earlier reservation, so this window holds at most one reserved
  // row at a time.
  ZeraTudo();
  DesHabilita();
  LiberaReserva();
  const QString hoje = hojeCurto();
  bool avisado = false;
  auto falha = [&] {
    if (!avisado) store::RegistraErro(QStringLiteral("283"));
    avisado = true;
  };
  try {
    AbreLinha(-1);
    dao::Recordset& rs = CadCliData1->Recordset().raw();
    rs.AddNew();
    // The code is read from the added row before Update and shown in Text21, which Codigo() reads
    // from then on.
    CliCodAtual = qint32(rs["CodCli"].toInt());
    Text21->setText(QString::number(CliCodAtual));
    rs["Data"] = hoje;
    // Held by this window until saved or abandoned: the purge of nameless
    // rows leaves it alone meanwhile.
    rs["Usuario"] = MarcaDeReserva();
    rs.Update();
    reservada_ = CliCodAtual;
    // Leaves the recordset on a row, which Salvar's Eof/Bof test requires before it will save.
    rs.MoveLast();
  } catch (const dao::Error&) {
    // Error 283 is logged, and the pending addition is cancelled if it is still open. The window
    // is set up for entry regardless.
    falha();
    try {
      CadCliData1->Recordset().raw().CancelUpdate();
    } catch (const dao::Error&) {
    }
  }
  Option1->setChecked(true);
  Option3->setChecked(true);
  Text1->setEnabled(true);
  // The same date string that was stored in the row's Data column.
  Text15->setText(hoje);
}

// Clears the reservation mark by code. reservada_ is zeroed before the attempt, so a failed
// attempt is not retried.
void FCadCli::LiberaReserva() {
  if (reservada_ == 0) return;
  const qint32 cod = reservada_;
  reservada_ = 0;
  try {
    dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
    // The LIKE condition leaves the row alone unless Usuario still carries the reservation mark,
    // so a row whose Usuario was emptied by Salvar is not touched.
    db.Execute(QStringLiteral("UPDATE CadPacientes SET Usuario = ? WHERE CodCli = ? AND Usuario LIKE ?"),
               {QString(), cod, QStringLiteral("RESERVADO *")});
  } catch (const dao::Error&) {
    // left reserved: the reservation lapses by itself after a day
  }
}

// Refreshes the customer list window if it is loaded, or loads it. Database errors here are
// ignored.
void FCadCli::AtualizaLista() {
  try {
    if (forms::IsLoaded<FListaClientes>()) forms::Instance<FListaClientes>().CliData1->Refresh();
    else forms::Get<FListaClientes>();  // its loading reads the list
  } catch (const dao::Error&) {
  }
}

// ---- saving --------------------------------------------------------------------------

bool FCadCli::Salvar() {
  // Saving needs an open control positioned on a row. Otherwise nothing is written and false is
  // returned.
  if (!CadCliData1->IsOpen()) {
    MsgBox(QStringLiteral("Nenhum registro encontrado!!!"));
    return false;
  }
  dao::Recordset& rs = CadCliData1->Recordset().raw();
  if (rs.RecordCount() == 0 || rs.Eof() || rs.Bof()) {
    MsgBox(QStringLiteral("Nenhum registro encontrado!!!"));
    return false;
  }
  // A date the calendar does not have never reaches the row; one the box
  // takes is stored as leaving the box would leave it.
  const QString digitada = store::AparaEspacos(Text17->text());
  const std::optional<QString> nascimento = DataDeNascimento(digitada);
  if (!nascimento) {
    MsgBox(QStringLiteral("A data de nascimento %1 não existe no calendário!!! Corrija-a antes de salvar.").arg(digitada),
           forms::vbCritical, Titulo());
    forms::SetFocus(Text17);
    return false;
  }
  // When the box text differs from the date that will be stored, the box and the age are updated
  // to match it.
  if (*nascimento != digitada) {
    Text17->setText(*nascimento);
    QString idade = *nascimento;
    Text2->setText(store::CalculaIdade(idade));
  }
  qint64 cod = -1;
  bool avisado = false;
  try {
    // The row is locked from Edit on, so a row held elsewhere fails here and NaoSalvo explains
    // why.
    rs.SetLockEdits(true);
    rs.Edit();
    cod = rs["CodCli"].toInt();
  } catch (const dao::Error& e) {
    NaoSalvo(e);
    return false;
  }
  // A column that refuses its value (too long, not a number) keeps the one
  // it had; the others are stored.
  auto grava = [&](const char* nome, const dao::Value& v) {
    try {
      rs[QString::fromLatin1(nome)] = v;
    } catch (const dao::Error&) {
      if (!avisado) store::RegistraErro(QStringLiteral("290"));
      avisado = true;
    }
  };
  // Stores only whole numbers 0–255 after trimming. "3" is stored as 3, while "300", "abc" or an
  // empty box leave the column as it was.
  auto byte = [&](const char* nome, const QString& texto) {
    bool ok = false;
    const int n = store::AparaEspacos(texto).toInt(&ok);
    if (ok && n >= 0 && n <= 255) grava(nome, n);
  };
  // An existing customer's name is written only by the rename path in Text1_LostFocus, never here.
  if (CliNovo) grava("Nome", Text1->text());
  // Usuario is written empty, which removes the reservation mark. See the check after Update.
  const QList<QPair<const char*, QString>> textos = {
      {"Nascimento", Text17->text()},  {"Natural", Text3->text()},          {"RG", Text4->text()},
      {"CPF", Text5->text()},          {"Curso", Text7->text()},            {"Empresa", Text8->text()},
      {"Endereco", Text9->text()},     {"IE", Text34->text()},              {"RS", Text31->text()},
      {"CNPJ", Text32->text()},        {"NF", Text33->text()},              {"Bairro", Text10->text()},
      {"CEP", Text11->text()},         {"TelResidencial", Text12->text()},  {"TelCelular", Text13->text()},
      {"TelComercial", Text14->text()}, {"FAX", Text16->text()},            {"Outro", Text18->text()},
      {"Email", Text19->text()},       {"Pagina", Text20->text()},          {"RespPag", Text22->text()},
      {"ProxConsulta", Combo8->currentText()}, {"Atendido", Combo7->currentText()}, {"Obs", Text24->toPlainText()},
      {"Instrucao", Combo1->currentText()}, {"Profissao", Combo2->currentText()}, {"Estado", Combo3->currentText()},
      {"Cidade", Combo4->currentText()}, {"Usuario", QString()},           {"Convenio", Combo5->currentText()},
      {"Indicado", Combo6->currentText()}};
  for (const auto& [nome, texto] : textos) grava(nome, texto);
  // Each group writes only the option that is checked. With neither Sim nor Não checked, TemFilhos
  // keeps its stored value.
  if (Option1->isChecked()) grava("Sexo", 1);
  if (Option2->isChecked()) grava("Sexo", 2);
  if (Option3->isChecked()) grava("EstCivil", 3);
  if (Option4->isChecked()) grava("EstCivil", 4);
  if (Option5->isChecked()) grava("EstCivil", 5);
  if (Option6->isChecked()) grava("EstCivil", 6);
  if (Option7->isChecked()) grava("TemFilhos", 1);
  if (Option8->isChecked()) grava("TemFilhos", 0);
  byte("QuantosH", Text6->text());
  byte("QuantosM", Text23->text());
  grava("Pai", Text26->text());
  grava("Mae", Text27->text());
  grava("Empresa", Text28->text());
  grava("Tempo", Text29->text());
  grava("Renda", Text30->text());
  // Pediatria is written as 0 on every save.
  grava("Pediatria", 0);
  try {
    const dao::Value data = rs["Data"].value();
    // The registration date is filled with today only when the row has none, so an existing date
    // survives every save.
    if (data.isNull() || store::AparaEspacos(data.toString()).isEmpty()) grava("Data", hojeCurto());
  } catch (const dao::Error&) {
  }
  try {
    rs.Update();
  } catch (const dao::Error& e) {
    // The edit is cancelled and false is returned with CliAlterado still set, so the caller keeps
    // the window open with its changes.
    try {
      rs.CancelUpdate();
    } catch (const dao::Error&) {
    }
    NaoSalvo(e);
    return false;
  }
  if (reservada_ == cod) reservada_ = 0;  // saved: Usuario is empty again
  // After a save, the list window and the data control are reread. The control is reopened by code
  // so it shows the row as stored.
  CliAlterado = false;
  AtualizaLista();
  try {
    AbreLinha(cod);
    ReconstroiIndice(CadCliData1->Database());
  } catch (const dao::Error&) {
    store::RegistraErro(QStringLiteral("290"));
  }
  return true;
}

// Why the record was not stored, one cause at a time.
void FCadCli::NaoSalvo(const dao::Error& e) {
  QString porque;
  switch (e.number()) {
    case dao::err::RecordDeleted:
      // Nothing on screen can be stored any more: the window is left
      // without the question, and a "Sim" to it leaves too.
      excluido_ = true;
      CliAlterado = false;
      MsgBox(QStringLiteral("Não foi possível salvar o cliente: ele foi excluído em outra estação depois que esta janela o "
                            "abriu!!! O que foi digitado não foi gravado."),
             forms::vbCritical, Titulo());
      return;
    // These add a reason to the message. Any other error shows only the description.
    case dao::err::Locked:
    case dao::err::WriteConflict: porque = QStringLiteral(": o registro está em uso em outra estação"); break;
    default: break;
  }
  MsgBox(QStringLiteral("Não foi possível salvar o cliente%1!!!").arg(porque) + store::QuebraLinha + e.description(),
         forms::vbCritical, Titulo());
}

// ---- buttons --------------------------------------------------------------------------

void FCadCli::CSalvar_Click() {
  // After a successful save the customer is no longer new, and its name returns to read-only.
  if (!Salvar()) return;
  CliNovo = false;
  CSair->setText(QStringLiteral("Sair"));
  Text1->setReadOnly(true);
  MsgBox(QStringLiteral("Salvo com sucesso!!!"), forms::vbInformation);
}

void FCadCli::CNovo_Click() {
  Text1->setReadOnly(false);
  // A blank name means the current row has not been used yet. No second row is reserved while one
  // is still empty.
  if (store::AparaEspacos(Text1->text()).isEmpty()) {
    QApplication::beep();
    MsgBox(QStringLiteral("Não é possível acrescentar mais um registro, pois este ainda não foi utilizado!!! O campo "
                          "Nome está em branco!!!"),
           forms::vbInformation, Titulo());
    return;
  }
  // A Yes whose save fails keeps the current record. A No moves on without saving.
  if (CliNovo || CliAlterado) {
    if (MsgBox(QStringLiteral("Deseja salvar as alterações feitas?"), forms::vbYesNo, Titulo()) == forms::vbYes &&
        !Salvar())
      return;  // not saved: the record stays on screen with its changes
    ZeraTudo();
    AtualizaLista();
  }
  CNovoCli();
  CliNovo = true;
  // The new customer starts clean, and its name is tested like the first.
  CliAlterado = false;
  NomeVerificado = false;
  Renomeando = false;
  CReeditar->setEnabled(false);
  forms::SetFocus(Text1);
}

void FCadCli::CSair_Click() {
  if (!CliAlterado) {
    // With no changes, a new customer's row is deleted whatever its name, and an existing one is
    // left untouched.
    if (CliNovo) ApagaLinha(Codigo(), false);
    CliNovo = false;
    Unload();
    return;
  }
  switch (MsgBox(QStringLiteral("Deseja salvar as alterações feitas?"), forms::vbYesNoCancel, Titulo())) {
    case forms::vbYes:
      // Not saved: the window stays with its changes, unless the customer
      // is gone and nothing of them can be stored.
      if (!Salvar() && !excluido_) return;
      CliNovo = false;
      Unload();
      return;
    case forms::vbNo:
      // For a new customer any row is deleted. For an existing one, only a row left without a name
      // is deleted, so a named customer keeps its stored data.
      ApagaLinha(Codigo(), !CliNovo);
      CliNovo = false;
      CliAlterado = false;
      Unload();
      return;
    // Cancel, or any other answer, keeps the window open with its changes.
    default:
      forms::SetFocus(Text1);
      return;
  }
}

// An empty or non-numeric Text21 gives 0, because QString::toInt returns 0 on failure.
qint32 FCadCli::Codigo() const { return Text21->text().trimmed().toInt(); }

// Removes the row by its code: a new customer's, or one left without a name.
void FCadCli::ApagaLinha(qint32 cod, bool soSemNome) {
  try {
    dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
    // With soSemNome, a missing row or one with a non-blank name is left in place.
    if (soSemNome) {
      dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Nome FROM CadPacientes WHERE CodCli = ?"), {cod});
      if (rs.Eof()) return;
      const dao::Value nome = rs.value(0);
      if (!nome.isNull() && !store::AparaEspacos(nome.toString()).isEmpty()) return;
    }
    db.Execute(QStringLiteral("DELETE * FROM CadPacientes WHERE CodCli = ?"), {cod});
    // The deleted row is no longer reserved, so LiberaReserva will not touch its code again.
    if (reservada_ == cod) reservada_ = 0;
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível remover o registro do cliente!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical, Titulo());
  }
}

void FCadCli::CHistCompra_Click() {
  store::ModoAbertura = 0;
  forms::OpenRegisteredOrSay(QStringLiteral("FHistCompra"));
}

// ---- naming ------------------------------------------------------------------------------

void FCadCli::Text1_KeyPress(int& KeyAscii) {
  // A rename is written straight to the row in Text1_LostFocus, so typing during a rename does not
  // count as an unsaved change.
  if (!Renomeando) CliAlterado = true;
  if (KeyAscii == 13) forms::SetFocus(Text17);
}

// Returns the name unchanged when no row with a different code holds it, ignoring case. Otherwise
// returns the first numbered variant that is free. jaExiste reports which of the two happened, and
// an empty name is never looked up.
QString FCadCli::NomeLivre(const QString& nome, bool& jaExiste) {
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
  auto existe = [&](const QString& n) {
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT CodCli, Nome FROM CadPacientes WHERE Nome = ?"), {n});
    for (; !rs.Eof(); rs.MoveNext())
      if (rs.value(0).toInt() != Codigo() && rs.value(1).toString().compare(n, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  };
  jaExiste = !nome.isEmpty() && existe(nome);
  if (!jaExiste) return nome;
  // Each number taken belongs to another row, so a free one comes before
  // the numbers run past the rows of the table. The number takes the place
  // of the name's last characters where the box would cut it off.
  for (qint64 k = 2;; ++k) {
    const QString numero = QString::number(k);
    // The number replaces the name's last characters when needed to fit. With a max length of 50,
    // a 50-character name becomes its first 49 characters plus "2", and from k = 10 on, the first
    // 48 plus two digits.
    const QString candidato = store::Maiusculas((nome.left(Text1->maxLength() - numero.size()) + numero).trimmed());
    if (!existe(candidato)) return candidato;
  }
}

void FCadCli::Text1_LostFocus() {
  // The name is trimmed and upper-cased whenever the box loses focus, before any check.
  Text1->setText(store::Maiusculas(store::AparaEspacos(Text1->text())));
  // A new customer's name is checked once per new row. CNovo_Click clears NomeVerificado for the
  // next one.
  if (CliNovo && !NomeVerificado) {
    const QString nome = Text1->text();
    try {
      bool jaExiste = false;
      const QString livre = NomeLivre(nome, jaExiste);
      // A taken name is replaced in the box by the free variant without writing it. Salvar stores
      // it, because it writes Nome for new customers.
      if (jaExiste) {
        MsgBox(QStringLiteral("Este nome já existe!!!"), forms::vbExclamation, Titulo());
        Text1->setText(livre);
      } else {
        // A free name is written to the reserved row right away. CliNomeAtual and CliCodAtual
        // change only when a row was actually updated.
        dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
        if (db.Execute(QStringLiteral("UPDATE CadPacientes SET Nome = ? WHERE CodCli = ?"), {nome, Codigo()}) > 0) {
          CliNomeAtual = nome;
          CliCodAtual = Codigo();
        }
      }
    } catch (const dao::Error& e) {
      store::RegistraErro(QStringLiteral("282"));
      MsgBox(QStringLiteral("Não foi possível conferir se o nome já existe!!!") + store::QuebraLinha + e.description(),
             forms::vbCritical, Titulo());
    }
    NomeVerificado = true;
  }
  if (!Text1->text().isEmpty()) Habilita();
  // Without a code in Text21 there is no row to relate the name to, so the method stops before any
  // rename.
  if (store::AparaEspacos(Text21->text()).isEmpty()) {
    MsgBox(QStringLiteral("Operação ilegal!!!"), forms::vbCritical, Titulo());
    return;
  }
  // Whatever the branch above did, the current customer code is taken from Text21.
  CliCodAtual = Text21->text().trimmed().toInt();
  if (Renomeando && Text1->text().isEmpty()) {
    // A customer without a name would be taken for an abandoned row and
    // purged with all its data: the name it had stays.
    MsgBox(QStringLiteral("O nome do cliente não pode ficar em branco!!!"), forms::vbExclamation, Titulo());
    Text1->setText(NomeAnterior);
  } else if (Renomeando) {
    // The notification gets the new and the old name before the row is edited.
    store::NotificaRenomeacao(Text1->text(), NomeAnterior);
    try {
      dao::Recordset& rs = CadCliData1->Recordset().raw();
      rs.Edit();
      rs["Nome"] = Text1->text();
      rs.Update();
      CliNomeAtual = Text1->text();
    } catch (const dao::Error& e) {
      try {
        CadCliData1->Recordset().raw().CancelUpdate();
      } catch (const dao::Error&) {
      }
      MsgBox(QStringLiteral("Não foi possível gravar o novo nome!!!") + store::QuebraLinha + e.description(),
             forms::vbCritical, Titulo());
    }
  }
  CReeditar->setEnabled(true);
}

// Writable name with the other boxes disabled. The rename completes in Text1_LostFocus, which
// reads Renomeando and NomeAnterior.
void FCadCli::CReeditar_Click() {
  Text1->setReadOnly(false);
  DesHabilita();
  Text1->setEnabled(true);
  forms::SetFocus(Text1);
  Renomeando = true;
  // Normalised the same way Text1_LostFocus normalises the box, so a blank rename restores the
  // name exactly as it was shown.
  NomeAnterior = store::Maiusculas(store::AparaEspacos(Text1->text()));
  CReeditar->setEnabled(false);
}

// ---- entry rules ------------------------------------------------------------------------

void FCadCli::MarcaAlteracao() {
  // The exit button's caption tells the user that leaving will now ask to save.
  CliAlterado = true;
  CSair->setText(QStringLiteral("&Salvar / Sair"));
}

// Any key counts as a change. Only Enter (13) moves the focus.
void FCadCli::TeclaNaCadeia(QWidget* caixa, int& KeyAscii) {
  MarcaAlteracao();
  if (KeyAscii != 13) return;
  // Enter moves along the chain; a control that cannot take the focus is
  // passed over, and the end of the chain keeps it.
  const QList<QPair<QWidget*, QWidget*>> cadeia = {
      {Text17, Text3},  {Text3, Option1},  {Text9, Combo3},   {Combo3, Combo4},  {Combo4, Text10},
      {Text10, Text11}, {Text11, Text12},  {Text12, Text13},  {Text13, Text14},  {Text14, Text16},
      {Text16, Text18}, {Text18, Text19},  {Text19, Text20},  {Text4, Text5},    {Text5, Text9},
      {Text24, CSair}};
  QWidget* atual = caixa;
  // Each pass follows one link. The pass limit ends the walk even if the links loop through
  // disabled controls.
  for (int voltas = 0; voltas < cadeia.size(); ++voltas) {
    QWidget* proximo = nullptr;
    for (const auto& [de, para] : cadeia)
      if (de == atual) proximo = para;
    if (!proximo) return;
    // For example, Enter in Text9 with Combo3 disabled passes over it to Combo4. A target with no
    // link of its own, such as Option1, ends the walk and leaves the focus where it was.
    if (proximo->isEnabled() && proximo->isVisibleTo(this)) {
      forms::SetFocus(proximo);
      return;
    }
    atual = proximo;
  }
}

void FCadCli::Text17_KeyPress(int& KeyAscii) {
  MarcaAlteracao();
  if (KeyAscii == 13) {
    forms::SetFocus(Text3);
    return;
  }
  // Only '/' and the digits (47–57) and backspace (8) reach the date box. Any other key is dropped
  // by setting KeyAscii to 0.
  if ((KeyAscii >= 47 && KeyAscii <= 57) || KeyAscii == 8) return;
  MsgBox(QStringLiteral("Caractere Inválido!!!"), forms::vbInformation, Titulo());
  KeyAscii = 0;
}

void FCadCli::Text17_LostFocus() {
  // DataDeNascimento gives no value for an impossible date, an empty string for an empty box, and
  // otherwise the date as it will be stored.
  const std::optional<QString> data = DataDeNascimento(Text17->text());
  if (!data) {
    QApplication::beep();
    MsgBox(QStringLiteral("Este formato de data é inválido!!!"), forms::vbCritical, Titulo());
    forms::SetFocus(Text17);
    return;
  }
  // An empty date clears the age instead of computing one.
  if (data->isEmpty()) {
    Text2->clear();
    return;
  }
  Text17->setText(*data);
  QString idade = *data;
  Text2->setText(store::CalculaIdade(idade));
}

void FCadCli::Combo3_KeyPress(int& KeyAscii) {
  // Only printable keys are limited. Backspace and Enter pass straight through.
  if (KeyAscii >= 32) {
    const QLineEdit* edicao = Combo3->lineEdit();
    // Characters that would remain after the key replaces the selection. "PR" with "R" selected
    // counts as 1, so the key is allowed, while "PR" with nothing selected counts as 2 and the key
    // is refused.
    const qsizetype livres = Combo3->currentText().size() - (edicao ? edicao->selectedText().size() : 0);
    if (livres >= 2) {
      MsgBox(QStringLiteral("A sigla do estado não pode ultrapassar 2 caracteres..."), forms::vbInformation, Titulo());
      KeyAscii = 0;
      return;
    }
  }
  TeclaNaCadeia(Combo3, KeyAscii);
}

void FCadCli::Combo3_LostFocus() {
  // A name longer than two letters keeps the focus and is not added to the state table.
  if (store::AparaEspacos(Combo3->currentText()).size() > 2) {
    MsgBox(QStringLiteral("Utilize a sigla do estado como PR, SC, SP,..."), forms::vbInformation, Titulo());
    forms::SetFocus(Combo3);
    return;
  }
  // Stores a new state before Combo4's list is refilled from it.
  AtualizaCombo(Combo3, 3);
  PreencheCombo4();
}

// A new city is stored together with the state shown in Combo3.
void FCadCli::Combo4_LostFocus() { AtualizaCombo(Combo4, 4); }

}  // namespace customers
