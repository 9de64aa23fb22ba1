#include "FCadFuncionarios.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "purchasing/Controles.h"
#include "purchasing/Funcionarios.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace purchasing {

using forms::MsgBox;

namespace {

const QString kDataInvalida = QStringLiteral("Esta não é uma data válida!!!");
const QString kNumeroInvalido = QStringLiteral("Este não é um número válido!!!");
const QString kRelatorio = QStringLiteral("FHistCompra");

QString fv(QString texto) { return store::FormataValor(texto); }

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
  auto* l = new QLabel(texto, pai);
  l->setObjectName(QLatin1String(nome));
  return l;
}

QLineEdit* caixa(QWidget* pai, const char* nome, int limite) {
  auto* t = new QLineEdit(pai);
  t->setObjectName(QLatin1String(nome));
  if (limite > 0) t->setMaxLength(limite);
  return t;
}

// Light yellow, in the palette: a box locked for want of a person greys
// over it, and gets it back with a person.
void amarelo(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, QColor(0xff, 0xff, 0xc0));
  w->setPalette(p);
}

// A person deleted at another station, and what was not done for it.
QString excluidaEmOutraEstacao(const QString& perdido) {
  return QStringLiteral("Este funcionário foi excluído em outra estação: ") + perdido;
}

}  // namespace

void FCadFuncionarios::CreateControls() {
  setObjectName(QStringLiteral("FCadFuncionarios"));
  SetCaption(QStringLiteral("Cadastro de Funcionários /  Revendedores"));
  auto* raiz = new QVBoxLayout(this);

  FuncData1 = new forms::DataControl(this);
  FuncData1->setObjectName(QStringLiteral("FuncData1"));
  FuncData1->RecordName = QStringLiteral("o funcionário escolhido");
  FuncData1->hide();
  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(FuncData1);
  DBGrid1->SetColumns({
      {QStringLiteral("Código"), QStringLiteral("Cod"), QString(), 60, true},
      {QStringLiteral("Nome"), QStringLiteral("Nome"), QString(), 280},
      {QStringLiteral("Cargo"), QStringLiteral("Cargo"), QString(), 160},
      {QStringLiteral("Salário"), QStringLiteral("Salário"), QStringLiteral("Currency"), 100},
      {QStringLiteral("Vale"), QStringLiteral("Vale"), QString(), 80},
  });
  DBGrid1->SetAllowUpdate(true);
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  DBGrid1->setItemDelegate(new DelegadoDeTeclas(DBGrid1, [this](int& KeyAscii) { DBGrid1_KeyPress(KeyAscii); }));
  raiz->addWidget(FuncData1);
  raiz->addWidget(DBGrid1, 1);

  auto* saldo = new QHBoxLayout;
  Label13 = rotulo(this, "Label13", QStringLiteral("Retirada em Vales"));
  QFont negrito = Label13->font();
  negrito.setBold(true);
  Label13->setFont(negrito);
  Label14 = rotulo(this, "Label14", QStringLiteral("R$ 0,00"));
  Label14->setFont(negrito);
  Label14->setFrameShape(QFrame::Box);
  Label14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label14->setMinimumWidth(130);
  CValeLimpa = new QPushButton(QStringLiteral("<< Limpar"), this);
  CValeLimpa->setObjectName(QStringLiteral("CValeLimpa"));
  saldo->addWidget(Label13);
  saldo->addWidget(Label14);
  saldo->addWidget(CValeLimpa);
  saldo->addStretch(1);
  raiz->addLayout(saldo);

  Frame1 = new QGroupBox(QStringLiteral(" Dados do Funcionário "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  // The panel takes the height it needs; the grid takes the rest.
  Frame1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  raiz->addWidget(Frame1);
  auto* painel = new QGridLayout(Frame1);

  // Each box under its caption, with the characters its column takes
  // (0: no limit).
  const struct {
    QLabel** legenda;
    const char* nomeLegenda;
    const char* texto;
    QLineEdit** caixa;
    const char* nomeCaixa;
    int limite;
  } campos[] = {
      {&Label1, "Label1", "Endereço", &Text1, "Text1", 100},
      {&Label2, "Label2", "Data de Nascimento", &Text2, "Text2", 12},
      {&Label9, "Label9", "Código", &Text9, "Text9", 5},
      {&Label11, "Label11", "Comissão por Serv.", &Text11, "Text11", 0},
      {&Label5, "Label5", "Telefones", &Text5, "Text5", 30},
      {&Label6, "Label6", "Saldo de Comissões (R$)", &Text6, "Text6", 0},
      {&Label3, "Label3", "CPF", &Text3, "Text3", 25},
      {&Label4, "Label4", "ID", &Text4, "Text4", 25},
      {&Label7, "Label7", "Data de Admissão", &Text7, "Text7", 12},
      {&Label8, "Label8", "Data de Demissão", &Text8, "Text8", 12},
  };
  for (const auto& c : campos) {
    *c.legenda = rotulo(Frame1, c.nomeLegenda, QString::fromUtf8(c.texto));
    *c.caixa = caixa(Frame1, c.nomeCaixa, c.limite);
    (*c.legenda)->setBuddy(*c.caixa);  // a screen reader names the box by its caption
  }
  amarelo(Text11);
  amarelo(Text6);
  Label12 = rotulo(Frame1, "Label12", QStringLiteral("%"));
  Label10 = rotulo(Frame1, "Label10", QStringLiteral("Obs. (255)"));
  Text10 = new QPlainTextEdit(Frame1);
  Text10->setObjectName(QStringLiteral("Text10"));
  Text10->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text10->setMinimumWidth(220);
  Label10->setBuddy(Text10);

  // Left: five lines of boxes; right: the remarks and the buttons.
  painel->addLayout(Sobre(Label1, Text1), 0, 0, 1, 3);
  painel->addLayout(Sobre(Label2, Text2), 1, 0);
  painel->addLayout(Sobre(Label9, Text9), 1, 1);
  auto* porcentagem = new QHBoxLayout;
  porcentagem->addWidget(Text11);
  porcentagem->addWidget(Label12);
  auto* colunaPorcentagem = new QVBoxLayout;
  colunaPorcentagem->setSpacing(2);
  colunaPorcentagem->addWidget(Label11);
  colunaPorcentagem->addLayout(porcentagem);
  painel->addLayout(colunaPorcentagem, 1, 2);
  painel->addLayout(Sobre(Label5, Text5), 2, 0, 1, 2);
  painel->addLayout(Sobre(Label6, Text6), 2, 2);
  painel->addLayout(Sobre(Label3, Text3), 3, 0, 1, 2);
  painel->addLayout(Sobre(Label4, Text4), 3, 2);
  painel->addLayout(Sobre(Label7, Text7), 4, 0, 1, 2);
  painel->addLayout(Sobre(Label8, Text8), 4, 2);

  auto* direita = new QVBoxLayout;
  direita->setSpacing(2);
  direita->addWidget(Label10);
  direita->addWidget(Text10, 1);
  auto* botoes = new QGridLayout;
  auto botao = [this](const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, Frame1);
    b->setObjectName(QLatin1String(nome));
    return b;
  };
  CEditar = botao("CEditar", QStringLiteral("&Editar"));
  CSalvar = botao("CSalvar", QStringLiteral("&Salvar"));
  CAdicionar = botao("CAdicionar", QStringLiteral("&Novo"));
  CExcluir = botao("CExcluir", QStringLiteral("&Excluir"));
  CRelCompras = botao("CRelCompras", QStringLiteral("&Relatório de Compras"));
  CSair = botao("CSair", QStringLiteral("&Sair"));
  botoes->addWidget(CEditar, 0, 0);
  botoes->addWidget(CSalvar, 0, 1);
  botoes->addWidget(CAdicionar, 1, 0);
  botoes->addWidget(CExcluir, 1, 1);
  botoes->addWidget(CRelCompras, 2, 0);
  botoes->addWidget(CSair, 2, 1);
  direita->addLayout(botoes);
  painel->addLayout(direita, 0, 3, 5, 1);
  painel->setColumnStretch(0, 1);
  painel->setColumnStretch(2, 1);
  painel->setColumnStretch(3, 1);

  LimitaTexto(Text10, 255);  // the remarks column holds 255 characters

  forms::OnLostFocus(Text2, [this] { Testa(Text2, Teste::Data); });
  forms::OnLostFocus(Text7, [this] { Testa(Text7, Teste::Data); });
  forms::OnLostFocus(Text8, [this] { Testa(Text8, Teste::Data); });
  forms::OnLostFocus(Text6, [this] { Testa(Text6, Teste::Numero); });
  forms::OnLostFocus(Text9, [this] { Testa(Text9, Teste::Numero); });
  forms::OnLostFocus(Text11, [this] { Testa(Text11, Teste::Porcentagem); });
  forms::OnKeyPress(DBGrid1, [this](int& KeyAscii) { DBGrid1_KeyPress(KeyAscii); });
  connect(DBGrid1, &forms::DBGrid::RowColChange, this, [this](int, int) { DBGrid1_RowColChange(); });
  connect(CEditar, &QPushButton::clicked, this, [this] { CEditar_Click(); });
  connect(CSalvar, &QPushButton::clicked, this, [this] { CSalvar_Click(); });
  connect(CAdicionar, &QPushButton::clicked, this, [this] { CAdicionar_Click(); });
  connect(CExcluir, &QPushButton::clicked, this, [this] { CExcluir_Click(); });
  connect(CValeLimpa, &QPushButton::clicked, this, [this] { CValeLimpa_Click(); });
  connect(CRelCompras, &QPushButton::clicked, this, [this] { CRelCompras_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });

  // The report is another part's window: the button works once it exists.
  CRelCompras->setEnabled(forms::IsRegistered(kRelatorio));
  connect(&forms::WindowRegistry::Instance(), &forms::WindowRegistry::Registered, CRelCompras,
          [this](const QString& nome) {
            if (nome.compare(kRelatorio, Qt::CaseInsensitive) == 0) CRelCompras->setEnabled(true);
          });

  resize(780, 620);
  Centraliza(this, size());
}

QList<QWidget*> FCadFuncionarios::Caixas() const {
  return {Text1, Text10, Text2, Text9, Text11, Text5, Text6, Text3, Text4, Text7, Text8};
}

void FCadFuncionarios::Trava(bool travada) {
  for (QWidget* w : Caixas()) {
    if (auto* t = qobject_cast<QLineEdit*>(w)) t->setReadOnly(travada);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setReadOnly(travada);
  }
}

void FCadFuncionarios::Zera() {
  for (QWidget* w : Caixas()) {
    if (auto* t = qobject_cast<QLineEdit*>(w)) t->clear();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
  }
}

qint64 FCadFuncionarios::CodAtual(int* falha) {
  if (falha) *falha = 0;
  if (!FuncData1->IsOpen()) return -1;
  forms::DataRecordset& rs = FuncData1->Recordset();
  if (rs.Eof() || rs.Bof()) return -1;
  try {
    return rs.value(QStringLiteral("Cod")).toInt();
  } catch (const dao::Error& e) {
    if (falha) *falha = e.number();
    return -1;  // a row gone from the file, or on a damaged part of it, is no person to act on
  }
}

qint64 FCadFuncionarios::CodEscolhido(const QString& perdido, bool* excluida) {
  int falha = 0;
  const qint64 cod = CodAtual(&falha);
  // Only a person gone is told here: a row on a damaged page is marked as
  // such in the grid.
  const bool gone = falha == dao::err::RecordDeleted;
  if (excluida) *excluida = gone;
  if (gone) PessoaExcluida(perdido);
  return cod;
}

void FCadFuncionarios::PessoaExcluida(const QString& perdido) {
  Falha(excluidaEmOutraEstacao(perdido));
  // The person leaves the list, and nobody else is chosen in his place:
  // the panel stays empty and locked until the user picks a row.
  FuncData1->DropGoneRow();
}

bool FCadFuncionarios::NenhumEscolhido() {
  int falha = 0;  // a row that cannot be read is told as such by the handler
  if (!FuncData1->IsOpen() || FuncData1->Recordset().RecordCount() == 0 || CodAtual(&falha) >= 0 || falha != 0)
    return false;
  store::AvisaNenhumEscolhido();
  return true;
}

void FCadFuncionarios::MostraPainel() {
  const bool semPessoa = CodAtual() < 0;
  const bool haLista = FuncData1->IsOpen() && FuncData1->Recordset().RecordCount() > 0;
  if (semPessoa) {
    Trava(true);
    // No balance shows for nobody (an empty list keeps the label's text).
    if (haLista) Label14->setText(store::SimboloMoeda + QStringLiteral(" 0,00"));
    FuncData1->LockedHint = haLista ? QStringLiteral("Escolha um funcionário na lista, ou pressione \"Novo\" para incluir um.")
                                    : QStringLiteral("Para incluir um funcionário, pressione \"Novo\".");
  }
  for (QWidget* w : Caixas()) {
    if (semPessoa) travadas_[w].Lock(w, FuncData1->LockedTip());
    else travadas_[w].Unlock(w);
  }
}

void FCadFuncionarios::Falha(const QString& descricao) { MsgBox(descricao, forms::vbCritical); }

FCadFuncionarios::Gravacao FCadFuncionarios::GravaLinhaAtual(const std::function<void(forms::DataRecordset&)>& preenche,
                                                              const QString& perdido) {
  try {
    FuncData1->UpdateRecord();
    // A cell whose text the row refused (a name longer than its column)
    // keeps its editor open after the grid's message: nothing is stored
    // until the user mends it.
    for (QWidget* editor : DBGrid1->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!editor->isHidden()) return Gravacao::Recusada;
    forms::DataRecordset& rs = FuncData1->Recordset();
    rs.Edit();
    preenche(rs);
    rs.Update();
    return Gravacao::Gravada;
  } catch (const dao::Error& e) {
    try {
      if (FuncData1->IsOpen() && FuncData1->Recordset().Editing()) FuncData1->Recordset().CancelUpdate();
    } catch (const dao::Error&) {
    }
    if (e.number() == dao::err::RecordDeleted) {
      // The data control took the gone person out of the list, nobody
      // chosen in his place: one word says it all.
      Falha(excluidaEmOutraEstacao(perdido));
      return Gravacao::Excluida;
    }
    Falha(e.description());
    return Gravacao::Recusada;
  }
}

void FCadFuncionarios::Form_Load() {
  Trava(true);
  CSalvar->setEnabled(false);
  Zera();
  try {
    FuncData1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBVendas);
    FuncData1->RecordSource = QStringLiteral("CadFuncionarios");
    FuncData1->Refresh();
  } catch (const dao::Error& e) {
    Falha(e.description());
    MostraPainel();
    return;
  }
  if (CodAtual() >= 0) PreencheForm();
  MostraPainel();
}

void FCadFuncionarios::Form_Activate() {
  try {
    if (FuncData1->IsOpen()) {
      // Rows whose name was blanked are dropped; a row never named (Null)
      // stays at the top, waiting for its name.
      FuncData1->UpdateRecord();
      FuncData1->Database().Execute(QStringLiteral(
          "DELETE * FROM CadFuncionarios WHERE Nome = '' OR Nome = ' ' OR Nome = '  '"));
    }
    FuncData1->Refresh();
    FuncData1->RecordSource = QStringLiteral("SELECT * FROM CadFuncionarios ORDER BY Nome");
    FuncData1->Refresh();
  } catch (const dao::Error& e) {
    Falha(e.description());
  }
  Label14->setText(store::SimboloMoeda + QStringLiteral(" 0,00"));
  Label6->setText(QStringLiteral("Saldo de Comissões (") + store::SimboloMoeda + QLatin1Char(')'));
  MostraPainel();
}

void FCadFuncionarios::DBGrid1_RowColChange() {
  Zera();
  // While a gone row is taken out, the move that follows shows what is
  // current then.
  if (FuncData1->Dropping()) return;
  if (CodEscolhido(QStringLiteral("ele saiu da lista.")) >= 0) {
    const dao::Value vale = FuncData1->Recordset().value(QStringLiteral("Vale"));
    if (vale.isNull()) Label14->setText(store::SimboloMoeda + QStringLiteral(" 0,00"));
    else Label14->setText(store::SimboloMoeda + QLatin1Char(' ') + fv(vale.toString()));
    PreencheForm();
  }
  MostraPainel();
}

void FCadFuncionarios::PreencheForm() {
  forms::DataRecordset& rs = FuncData1->Recordset();
  if (rs.Eof() || rs.Bof()) return;
  const struct {
    QWidget* caixa;
    const char* coluna;
  } campos[] = {{Text1, "Endereco"},  {Text10, "Obs"},      {Text2, "Nascimento"}, {Text9, "NumFaltas"},
                {Text11, "Porcentagem"}, {Text5, "Telefones"}, {Text6, "Comissao"},   {Text3, "RG"},
                {Text4, "CPF"},       {Text7, "Admissao"},  {Text8, "Demissao"}};
  for (const auto& c : campos) {
    const dao::Value v = rs.value(QLatin1String(c.coluna));
    if (v.isNull()) continue;
    QString texto = v.toString();
    if (c.caixa == Text6) texto = fv(store::AparaEspacos(texto));
    if (auto* t = qobject_cast<QLineEdit*>(c.caixa)) t->setText(texto);
    else static_cast<QPlainTextEdit*>(c.caixa)->setPlainText(texto);
  }
}

void FCadFuncionarios::DBGrid1_KeyPress(int& KeyAscii) {
  const int coluna = DBGrid1->Col();
  if (coluna == ColCodigo) {
    KeyAscii = 0;  // the code is the number the register gave the person
    return;
  }
  if (coluna != ColNome) return;
  MaiusculaNaTecla(KeyAscii);
}

void FCadFuncionarios::CAdicionar_Click() {
  Zera();
  Trava(false);
  try {
    FuncData1->UpdateRecord();
    FuncData1->Database().Execute(QStringLiteral("INSERT INTO CadFuncionarios (Nome) VALUES (NULL)"));
    FuncData1->Refresh();
    if (CodAtual() >= 0) FuncData1->Recordset().MoveFirst();
  } catch (const dao::Error& e) {
    Falha(e.description());
    return;
  }
  CSalvar->setEnabled(true);
  forms::SetFocus(DBGrid1);
  DBGrid1->SetCol(ColNome);
}

void FCadFuncionarios::CEditar_Click() {
  const QString nadaFeito = QStringLiteral("nada foi feito.");
  bool excluida = false;
  const qint64 cod = CodEscolhido(nadaFeito, &excluida);
  if (cod < 0) {
    if (excluida) return;
    MsgBox(QStringLiteral("Não há funcionário selecionado para editar seus dados!!!"));
    return;
  }
  // A row read with others shows what was read then: the person may have
  // been deleted since, and the boxes would open for nobody.
  try {
    if (FuncData1->Database().OpenRecordset(QStringLiteral("SELECT Cod FROM CadFuncionarios WHERE Cod = ?"), {cod}).Eof()) {
      PessoaExcluida(nadaFeito);
      return;
    }
  } catch (const dao::Error& e) {
    Falha(e.description());
    return;
  }
  CEditar->setEnabled(false);
  CSalvar->setEnabled(true);
  Trava(false);
  forms::SetFocus(Text1);
}

void FCadFuncionarios::CSalvar_Click() {
  if (NenhumEscolhido()) return;
  bool excluida = false;
  if (CodEscolhido(QStringLiteral("o que foi digitado não foi gravado."), &excluida) >= 0) {
    // A box refused when left is refused here too, so that a click that did
    // not leave the box first writes nothing wrong.
    const struct {
      QLineEdit* caixa;
      Teste teste;
    } testes[] = {{Text2, Teste::Data},   {Text7, Teste::Data},   {Text8, Teste::Data},
                  {Text6, Teste::Numero}, {Text9, Teste::Numero}, {Text11, Teste::Porcentagem}};
    for (const auto& t : testes) {
      const QString antes = t.caixa->text();
      Testa(t.caixa, t.teste);
      if (t.caixa->text() != antes) return;
    }
    // Columns and what the boxes hold, taken before the grid's pending
    // edits are stored (which may refill the panel). A blank date,
    // commission balance or percentage leaves its column as it is.
    QList<QPair<QString, QString>> valores;
    auto sempre = [&](const char* coluna, const QString& texto) { valores.append({QLatin1String(coluna), texto}); };
    auto seHouver = [&](const char* coluna, QLineEdit* t) {
      const QString texto = store::AparaEspacos(t->text());
      if (!texto.isEmpty()) sempre(coluna, texto);
    };
    sempre("Endereco", Text1->text());
    seHouver("Nascimento", Text2);
    sempre("RG", Text3->text());
    sempre("CPF", Text4->text());
    sempre("Telefones", Text5->text());
    seHouver("Comissao", Text6);
    seHouver("Admissao", Text7);
    seHouver("Demissao", Text8);
    if (const std::optional<qint16> p = LePorcentagem(Text11->text())) sempre("Porcentagem", QString::number(*p));
    sempre("NumFaltas", Text9->text());
    sempre("Obs", Text10->toPlainText());
    const Gravacao gravacao = GravaLinhaAtual(
        [&](forms::DataRecordset& rs) {
          for (const auto& [coluna, texto] : valores) rs[coluna] = texto;
        },
        QStringLiteral("o que foi digitado não foi gravado."));
    if (gravacao == Gravacao::Recusada) return;
    Trava(true);
    if (gravacao == Gravacao::Excluida) {
      // Nothing of the panel belongs to anybody now: it shows nobody,
      // locked, until the user picks a person.
      DBGrid1_RowColChange();
      CEditar->setEnabled(true);
      return;
    }
    MsgBox(QStringLiteral("Dados salvos com sucesso!!!"), forms::vbInformation);
  } else {
    Trava(true);
    if (excluida) DBGrid1_RowColChange();
  }
  CEditar->setEnabled(true);
}

void FCadFuncionarios::CExcluir_Click() {
  if (NenhumEscolhido()) return;
  const QString nadaFeito = QStringLiteral("nada foi feito.");
  if (CodEscolhido(nadaFeito) < 0) return;
  if (MsgBox(QStringLiteral("Tem certeza que deseja deletar este Funcionário?"), forms::vbYesNo) != forms::vbYes)
    return;
  DBGrid1->SetCol(ColNome);
  // The person of the current row goes, found by its code: a namesake, or
  // a name with an apostrophe, is no concern of the deletion.
  const qint64 cod = CodEscolhido(nadaFeito);
  if (cod < 0) return;
  try {
    FuncData1->UpdateControls();
    const int apagadas =
        FuncData1->Database().Execute(QStringLiteral("DELETE * FROM CadFuncionarios WHERE Cod = ?"), {cod});
    // None: the row showed what was read before another station deleted
    // the person.
    if (apagadas == 0) PessoaExcluida(nadaFeito);
    else FuncData1->Refresh();
  } catch (const dao::Error& e) {
    Falha(e.description());
    return;
  }
  DBGrid1_RowColChange();
}

void FCadFuncionarios::CValeLimpa_Click() {
  if (NenhumEscolhido()) return;
  bool excluida = false;
  const bool haLinha = CodEscolhido(QStringLiteral("nada foi gravado."), &excluida) >= 0;
  if (excluida) return;
  if (haLinha) {
    const Gravacao gravacao = GravaLinhaAtual([](forms::DataRecordset& rs) { rs[QStringLiteral("Vale")] = dao::Money(); },
                                              QStringLiteral("nada foi gravado."));
    if (gravacao == Gravacao::Excluida) DBGrid1_RowColChange();
    if (gravacao != Gravacao::Gravada) return;
  }
  Label14->setText(QStringLiteral("R$ 0,00"));
  if (haLinha) MsgBox(QStringLiteral("Efetuado com Sucesso!!!'"));
}

void FCadFuncionarios::CRelCompras_Click() {
  store::ModoAbertura = 1;
  forms::OpenRegistered(kRelatorio);
}

void FCadFuncionarios::CSair_Click() { Unload(); }

void FCadFuncionarios::Testa(QLineEdit* box, Teste teste) {
  const QString texto = store::AparaEspacos(box->text());
  if (texto.isEmpty()) return;
  bool bom = false;
  switch (teste) {
    case Teste::Data: bom = EhData(texto); break;
    case Teste::Numero: bom = store::LeValor(texto).has_value(); break;
    case Teste::Porcentagem: bom = LePorcentagem(texto).has_value(); break;
  }
  if (bom) return;
  MsgBox(teste == Teste::Data ? kDataInvalida : kNumeroInvalido, forms::vbCritical);
  box->clear();
  forms::SetFocus(box);
}

}  // namespace purchasing
