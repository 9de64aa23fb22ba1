#include "FListaClientes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include "customers/Clientes.h"
#include "customers/FCadCli.h"
#include "platform/dao/Text.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace customers {

using forms::MsgBox;

namespace {

QLabel* rotulo(QWidget* parent, const char* nome, const QString& texto) {
  auto* l = new QLabel(texto, parent);
  l->setObjectName(QLatin1String(nome));
  return l;
}

QPushButton* botao(QWidget* parent, const char* nome, const QString& texto) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(QLatin1String(nome));
  return b;
}

const QString ClienteEscolhido = QStringLiteral("o cliente escolhido");

// The order of the store's text columns: case and accents ignored.
int comparaNaOrdem(const QString& a, const QString& b) {
  const QByteArray ua = a.toUtf8();
  const QByteArray ub = b.toUtf8();
  return dao::CompareFolded(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

bool comecaNaOrdem(const QString& texto, const QString& prefixo) {
  if (texto.size() < prefixo.size()) return false;
  return comparaNaOrdem(texto.left(prefixo.size()), prefixo) == 0;
}

// A text the platform reads as a number: digits with a sign, decimal and
// thousands separators or an exponent, blanks around it. Words such as
// "nan" or "inf" are names.
bool ehNumero(const QString& texto) {
  static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9.,]*[0-9][0-9.,]*([eE][+-]?[0-9]+)?$"));
  return numero.match(texto.trimmed()).hasMatch();
}

// The texts that begin with `texto`, as the store compares texts: from the
// text itself up to it followed by the last character. A range reads the
// index; the characters that are wildcards elsewhere stand for themselves.
dao::Params faixaDoPrefixo(const QString& texto) { return {texto, texto + QChar(0xFFFF)}; }

}  // namespace

QString FListaClientes::Consulta() { return QStringLiteral("Select * from CadPacientes Order By Nome"); }

void FListaClientes::CreateControls() {
  setObjectName(QStringLiteral("FListaClientes"));
  SetCaption(QStringLiteral("Lista de Clientes"));
  SetWindowStyle({.border = forms::vbFixedToolWindow, .minButton = false, .maxButton = false});

  auto* raiz = new QVBoxLayout(this);
  auto* meio = new QHBoxLayout;
  raiz->addLayout(meio, 1);

  Frame1 = new QGroupBox(QStringLiteral(" Selecione o Paciente "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* g = new QGridLayout(Frame1);
  Label1 = rotulo(Frame1, "Label1", QStringLiteral("Localizar Por Código ou Nome"));
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  QFont verdana(QStringLiteral("Verdana"));
  verdana.setPointSizeF(8.25);
  Text1->setFont(verdana);
  Label4 = rotulo(Frame1, "Label4", QStringLiteral("Localizar por Data de Nascimento"));
  Text2 = new QLineEdit(Frame1);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setMaximumWidth(120);
  g->addWidget(Label1, 0, 0, Qt::AlignRight);
  g->addWidget(Text1, 0, 1);
  g->addWidget(Label4, 1, 0, Qt::AlignRight);
  g->addWidget(Text2, 1, 1, Qt::AlignLeft);
  CliData1 = new forms::DataControl(Frame1);
  CliData1->setObjectName(QStringLiteral("CliData1"));
  CliData1->hide();
  DBGrid1 = new forms::DBGrid(Frame1);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(CliData1);
  DBGrid1->SetColumns({
      {QStringLiteral("Código"), QStringLiteral("CodCli"), QString(), 60, true},
      {QStringLiteral("Cliente"), QStringLiteral("Nome"), QString(), 250, true},
      {QStringLiteral("CPF"), QStringLiteral("CPF"), QString(), 115, true},
      {QStringLiteral("Telefone"), QStringLiteral("TelResidencial"), QString(), 120, true},
      {QStringLiteral("Data Nascimento"), QStringLiteral("Nascimento"), QString(), 135, true},
  });
  DBGrid1->SetUnreadableMarkColumn(1);  // the code's column is too narrow for it
  DBGrid1->SetAllowUpdate(false);
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->addWidget(DBGrid1, 2, 0, 1, 2);
  g->setColumnStretch(1, 1);
  g->setRowStretch(2, 1);
  meio->addWidget(Frame1, 1);

  Frame3 = new QGroupBox(this);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  auto* b = new QVBoxLayout(Frame3);
  CVisualizar = botao(Frame3, "CVisualizar", QStringLiteral("&Visualizar"));
  CNovo = botao(Frame3, "CNovo", QStringLiteral("&Novo"));
  CDeletar = botao(Frame3, "CDeletar", QStringLiteral("&Deletar"));
  CSair = botao(Frame3, "CSair", QStringLiteral("&Sair"));
  b->addWidget(CVisualizar);
  b->addWidget(CNovo);
  b->addWidget(CDeletar);
  b->addSpacing(12);
  b->addWidget(CSair);
  auto* coluna = new QVBoxLayout;
  coluna->addWidget(Frame3);
  coluna->addStretch(1);
  meio->addLayout(coluna);

  auto* total = new QHBoxLayout;
  Label3 = rotulo(this, "Label3", QStringLiteral("Total de Clientes Cadastrados :"));
  Label2 = rotulo(this, "Label2", QString());  // the count, once read
  total->addWidget(Label3);
  total->addWidget(Label2);
  total->addStretch(1);
  raiz->addLayout(total);

  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
  connect(CVisualizar, &QPushButton::clicked, this, &FListaClientes::CVisualizar_Click);
  connect(CNovo, &QPushButton::clicked, this, &FListaClientes::CNovo_Click);
  connect(CDeletar, &QPushButton::clicked, this, &FListaClientes::CDeletar_Click);
  connect(CSair, &QPushButton::clicked, this, &FListaClientes::CSair_Click);
  connect(DBGrid1, &forms::DBGrid::RowColChange, this, [this](int, int) { DBGrid1_RowColChange(); });
  connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { DBGrid1_RowColChange(); });
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { CVisualizar_Click(); });
  forms::OnKeyDown(DBGrid1, [this](int& KeyCode, int Shift) { DBGrid1_KeyDown(KeyCode, Shift); });

  setFixedSize(900, 580);
}

bool FListaClientes::Aberta() const { return CliData1->IsOpen(); }

// ---- loading and activation --------------------------------------------------

void FListaClientes::Form_Load() {
  forms::CentralizaComo(this);
  CliData1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
  CliData1->RecordSource = Consulta();
  store::NotificaAbertura(1);
  // A record window still open on a new customer keeps working on it.
  if (!forms::IsLoaded<FCadCli>()) CliNovo = false;
  try {
    CliData1->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível abrir o cadastro de clientes!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical, Titulo());
    for (QWidget* w : std::initializer_list<QWidget*>{CVisualizar, CNovo, CDeletar, Text1, Text2}) w->setEnabled(false);
    return;
  }
  forms::DataRecordset& rs = CliData1->Recordset();
  if (rs.RecordCount() == 0) {
    QApplication::beep();
    return;
  }
  try {
    if (!rs["Nome"].isNull()) CliNomeAtual = rs["Nome"].toString();
  } catch (const dao::Error&) {
  }
  PreencheLabel();
}

void FListaClientes::Form_Activate() {
  store::FormPronto = false;
  if (Aberta()) {
    try {
      dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBBusiness);
      ApagaSemNome(db);
      dao::Recordset n = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM CadPacientes"));
      const qint64 total = n.Eof() ? 0 : n.value(0).toInt();
      Label2->setText(QString::number(total));
      n.Close();
      db.Close();
      CliData1->Refresh();
      forms::DataRecordset& rs = CliData1->Recordset();
      if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        const dao::Value nome = rs["Nome"].value();
        if (!nome.isNull()) CliNomeAtual = nome.toString();
      }
    } catch (const dao::Error& e) {
      Label2->clear();  // no count of the customers that could be read
      MsgBox(QStringLiteral("Não foi possível ler o cadastro de clientes!!!") + store::QuebraLinha + e.description(),
             forms::vbCritical, Titulo());
    }
  }
  forms::SetFocus(Text1);
  store::FormPronto = true;
}

// ---- the current customer -----------------------------------------------------

void FListaClientes::DBGrid1_RowColChange() {
  if (!Aberta()) return;
  forms::DataRecordset& rs = CliData1->Recordset();
  const int row = CliData1->CurrentRow();
  if (rs.RecordCount() == 0 || row < 0 || row >= rs.RecordCount()) return;
  try {
    const dao::Value cod = rs["CodCli"].value();
    if (!cod.isNull()) CliCodAtual = qint32(cod.toInt());
    const dao::Value nome = rs["Nome"].value();
    if (!nome.isNull()) CliNomeAtual = nome.toString();
  } catch (const dao::Error&) {
    // A row another station removed, or one marked damaged: no customer is
    // current, never the one chosen before it.
    CliCodAtual = 0;
    CliNomeAtual.clear();
  }
}

void FListaClientes::VaiPara(int posicao) {
  forms::DataRecordset& rs = CliData1->Recordset();
  rs.SetAbsolutePosition(posicao);
  DBGrid1_RowColChange();
}

// ---- searches ----------------------------------------------------------------------

void FListaClientes::Text1_Change() {
  if (!Aberta()) return;
  store::FormPronto = false;
  const QString texto = Text1->text();
  const bool porCodigo = ehNumero(texto);
  int posicao = -1;
  try {
    posicao = porCodigo ? PorCodigo(texto) : PorNome(texto);
    if (posicao >= 0) VaiPara(posicao);
  } catch (const dao::Error&) {
    posicao = -1;
  }
  if (posicao < 0) {
    if (porCodigo) QApplication::beep();
    MsgBox(QStringLiteral("Não há itens contendo ") + store::Maiusculas(texto) + QStringLiteral(" !!!"), forms::vbInformation,
           Titulo());
    Text1->setText(QString());
    try {
      if (CliData1->Recordset().RecordCount() > 0) {
        CliData1->Recordset().MoveFirst();
        DBGrid1_RowColChange();
      }
    } catch (const dao::Error&) {
    }
    forms::SetFocus(Text1);
  }
  store::FormPronto = true;
}

// A code matches when its decimal text, cut to as many characters as the
// search text has as typed, is the search text trimmed. Codes are whole
// numbers without leading zeros, so the matches are a few ranges of codes;
// the cursor finds the first of them in name order.
int FListaClientes::PorCodigo(const QString& texto) {
  const QString alvo = store::AparaEspacos(texto).toUpper();
  if (alvo.isEmpty() || alvo.size() > 10 || alvo.at(0) == u'0') return -1;
  for (QChar c : alvo)
    if (!c.isDigit() || c.unicode() > '9') return -1;
  const qint64 valor = alvo.toLongLong();
  constexpr qint64 Maximo = 2147483647;
  if (valor > Maximo) return -1;
  QStringList condicoes{QStringLiteral("CodCli = ?")};
  dao::Params params{valor};
  if (alvo.size() == texto.size()) {
    qint64 escala = 10;
    for (qsizetype digitos = alvo.size() + 1; digitos <= 10; ++digitos, escala *= 10) {
      const qint64 de = valor * escala;
      if (de > Maximo) break;
      condicoes << QStringLiteral("(CodCli >= ? AND CodCli <= ?)");
      params << de << std::min(Maximo, (valor + 1) * escala - 1);
    }
  }
  dao::Recordset& cursor = CliData1->Recordset().raw();
  if (cursor.RecordCount() == 0) return -1;
  cursor.FindFirst(condicoes.join(QStringLiteral(" OR ")), params);
  return cursor.NoMatch() ? -1 : cursor.AbsolutePosition();
}

dao::Value FListaClientes::NomeEm(int posicao) {
  dao::Recordset& cursor = CliData1->Recordset().raw();
  try {
    if (cursor.AbsolutePosition() != posicao) cursor.SetAbsolutePosition(posicao);
    return cursor.value(QStringLiteral("Nome"));
  } catch (const dao::Error&) {
    return {};  // removed by another station meanwhile
  }
}

// The first position whose name sorts at or after `chave` (names without a
// value sort first).
int FListaClientes::LimiteInferior(const QString& chave) {
  int lo = 0, hi = CliData1->Recordset().RecordCount();
  while (lo < hi) {
    const int meio = lo + (hi - lo) / 2;
    const dao::Value v = NomeEm(meio);
    if (v.isNull() || comparaNaOrdem(v.toString(), chave) < 0) lo = meio + 1;
    else hi = meio;
  }
  return lo;
}

// A name matches when, in capitals and cut to the length of the text, it
// is the text in capitals (neither trimmed).
int FListaClientes::ProcuraNome(int de, int ate, const QString& texto) {
  const QString alvo = texto.toUpper();
  for (int p = de; p < ate; ++p) {
    const dao::Value v = NomeEm(p);
    if (v.isNull()) continue;
    const QString nome = v.toString();
    if (nome.toUpper().left(alvo.size()) == alvo) return p;
    // Past the names that sort under the text: none further can match.
    if (!comecaNaOrdem(nome, texto) && comparaNaOrdem(nome, texto) > 0) return -1;
  }
  return -1;
}

// The search starts where the name-initial index puts the typed initial.
// The list is in name order, so the names the text may match sit together
// where the text sorts; the search looks there from the start it was given,
// and when the index (built at the last save) points past them it looks
// again from their beginning before it gives up.
int FListaClientes::PorNome(const QString& texto) {
  const int n = CliData1->Recordset().RecordCount();
  if (n == 0) return -1;
  const int inicio = std::clamp(InicioPeloIndice(texto), 0, n);
  const int lo = LimiteInferior(texto);
  int p = ProcuraNome(std::max(lo, inicio), n, texto);
  if (p < 0 && inicio > lo) p = ProcuraNome(lo, inicio, texto);
  if (p >= 0 || texto.isEmpty()) return p;
  // A name another station changed since the list was read sits out of
  // order: the table says whether such a customer exists.
  QList<qint64> codigos;
  {
    dao::Recordset rs = CliData1->Database().OpenRecordset(
        QStringLiteral("SELECT CodCli, Nome FROM CadPacientes WHERE Nome >= ? AND Nome < ?"), faixaDoPrefixo(texto));
    const QString alvo = texto.toUpper();
    for (; !rs.Eof(); rs.MoveNext())
      if (!rs.value(1).isNull() && rs.value(1).toString().toUpper().left(alvo.size()) == alvo)
        codigos << rs.value(0).toInt();
  }
  if (codigos.isEmpty()) return -1;
  QStringList marcas;
  dao::Params params;
  for (qint64 c : codigos.mid(0, 500)) {
    marcas << QStringLiteral("?");
    params << c;
  }
  dao::Recordset& cursor = CliData1->Recordset().raw();
  cursor.FindFirst(QStringLiteral("CodCli IN (%1)").arg(marcas.join(QLatin1Char(','))), params);
  return cursor.NoMatch() ? -1 : cursor.AbsolutePosition();
}

void FListaClientes::Text2_Change() {
  if (!Aberta()) return;
  forms::DataRecordset& rs = CliData1->Recordset();
  try {
    if (rs.RecordCount() == 0) return;
    rs.FindFirst(QStringLiteral("Nascimento >= ? AND Nascimento < ?"), faixaDoPrefixo(Text2->text()));
    if (!rs.NoMatch()) DBGrid1_RowColChange();
  } catch (const dao::Error&) {
  }
}

// ---- buttons ------------------------------------------------------------------------

void FListaClientes::CVisualizar_Click() {
  if (!Aberta() || CliData1->Recordset().RecordCount() == 0) {
    QApplication::beep();
    MsgBox(QStringLiteral("Não há pacientes a serem visualizados!!!"), forms::vbExclamation, Titulo());
    return;
  }
  // The customer of the chosen row, by its code; a row that cannot be read
  // (deleted elsewhere, marked damaged) opens nobody and the list stays.
  const std::optional<dao::Value> cod = store::ChaveEscolhida(*CliData1, QStringLiteral("CodCli"), ClienteEscolhido, Titulo());
  if (!cod) return;
  dao::Value nome;
  try {
    nome = CliData1->Recordset()["Nome"].value();
  } catch (const dao::Error& e) {
    store::RegistraErro(QStringLiteral("160"));
    store::AvisaEscolhidoIlegivel(e, ClienteEscolhido, Titulo());
    return;
  }
  CliCodAtual = qint32(cod->toInt());
  if (nome.isNull()) {
    QApplication::beep();
    MsgBox(QStringLiteral("Não é possível visualizar pacientes em branco!!!"), forms::vbInformation, Titulo());
    Unload();
    return;
  }
  // A row read with others is shown as it was read: the customer may have
  // gone since, and the record window opens on no other one.
  try {
    if (!ExisteCliente(CliData1->Database(), CliCodAtual)) {
      // It leaves the list, and no other customer is chosen in its place.
      CliData1->DropGoneRow();
      store::AvisaEscolhidoExcluido(ClienteEscolhido, Titulo());
      return;
    }
  } catch (const dao::Error& e) {
    store::AvisaEscolhidoIlegivel(e, ClienteEscolhido, Titulo());
    return;
  }
  if (!FechaCadastroAberto()) return;
  CliNomeAtual = nome.toString();
  forms::Show<FCadCli>();
  Unload();
}

// A record window already open holds another customer (a new one, perhaps,
// with its placeholder row): it is left the way its "&Sair" leaves it, with
// its question when there are unsaved changes, before another customer is
// opened. false when the user stays in it.
bool FListaClientes::FechaCadastroAberto() {
  if (!forms::IsLoaded<FCadCli>()) return true;
  FCadCli& cadastro = forms::Instance<FCadCli>();
  forms::Show(cadastro);
  cadastro.CSair_Click();
  return !forms::IsLoaded<FCadCli>();
}

void FListaClientes::CNovo_Click() {
  if (!FechaCadastroAberto()) return;
  CliNovo = true;
  FCadCli& cadastro = forms::Get<FCadCli>();
  cadastro.Text1->setReadOnly(false);
  forms::Show(cadastro);
  Unload();
}

void FListaClientes::DBGrid1_KeyDown(int& KeyCode, int) {
  if (KeyCode != forms::vbKeyDelete) return;
  KeyCode = 0;
  CDeletar_Click();
}

void FListaClientes::CDeletar_Click() {
  if (store::NenhumEscolhido(*CliData1, Titulo())) return;  // no question about nobody
  if (MsgBox(QStringLiteral("Se você deletar este paciente estará também excluindo todos os registros associados a "
                            "ele... Deseja continuar?"),
             forms::vbYesNo, Titulo()) != forms::vbYes)
    return;
  if (!Aberta() || CliData1->Recordset().RecordCount() == 0) {
    QApplication::beep();
    MsgBox(QStringLiteral("Não há registros a serem deletados!!!"), forms::vbExclamation, Titulo());
    return;
  }
  // The customer chosen in the grid, by its code: a namesake is another
  // customer and stays, and a row that cannot be read deletes nobody.
  QString nome;
  try {
    nome = CliData1->Recordset()["Nome"].toString();
  } catch (const dao::Error&) {
  }
  try {
    // Tables of other products that name the customer; this system has none.
    if (!store::ApagaEscolhido(*CliData1, QStringLiteral("CadPacientes"), QStringLiteral("CodCli"), ClienteEscolhido,
                               Titulo()))
      return;  // told; the list stays, with no other customer chosen in place of the one asked about
    store::ExcluiClienteAuxiliar();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível deletar o cliente %1!!!").arg(nome) + store::QuebraLinha + e.description(),
           forms::vbCritical, Titulo());
  }
  try {
    CliData1->Refresh();
    if (CliData1->Recordset().RecordCount() > 0) {
      CliData1->Recordset().MoveFirst();
      DBGrid1_RowColChange();
    }
  } catch (const dao::Error&) {
  }
}

void FListaClientes::CSair_Click() {
  MostraPrincipal(false);
  Unload();
}

}  // namespace customers
