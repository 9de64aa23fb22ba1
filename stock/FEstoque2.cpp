#include "FEstoque2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "platform/dao/Text.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/forms/Width.h"
#include "store/Escolhido.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Senha.h"
#include "platform/print/ReportRunner.h"
#include "stock/Grupos.h"

namespace stock {

using forms::MsgBox;

namespace {

const QString ConsultaPadrao = QStringLiteral("SELECT * FROM Estoque ORDER BY Produto");
const QString ProdutoEscolhido = QStringLiteral("o produto escolhido");
constexpr int MaxLocalizacao = 150;

QLabel* rotulo(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

QPushButton* botao(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// ---- texts as the store orders them ----------------------------------------

std::u32string dobra(const QString& s) {
  std::u32string out;
  for (char32_t c : s.toUcs4()) out.push_back(dao::FoldChar(c));
  return out;
}

// Names as a search compares them, case and accents ignored: the order of
// the store's text columns, coarser, so it finds a place in a list read in
// name order whatever accents the text or the names bear.
int comparaNaOrdem(const QString& a, const QString& b) { return dao::CompareFoldedText(a, b); }

bool comecaDobrado(const QString& texto, const std::u32string& prefixo) {
  const std::u32string t = dobra(texto);
  return t.size() >= prefixo.size() && std::equal(prefixo.begin(), prefixo.end(), t.begin());
}

// ---- the shop's access password (table SF) ---------------------------------

enum class Conferencia { Confere, NaoConfere, SemSenha };

Conferencia ConfereSenhaDeAcesso(const QString& digitada) {
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBAux);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SF"));
  if (rs.RecordCount() == 0) {
    // A new shop opens with the default password, stored hashed.
    rs.AddNew();
    rs["SF"] = store::HashSenha(store::SenhaPadrao());
    rs.Update();
  }
  rs.MoveLast();
  const dao::Value v = rs["SF"].value();
  const QString armazenada = v.isNull() ? QString() : v.toString();
  if (store::AparaEspacos(armazenada).isEmpty()) return Conferencia::SemSenha;
  if (!store::ConfereSenha(digitada, armazenada)) return Conferencia::NaoConfere;
  store::RefazSenhaGuardada(rs, QStringLiteral("SF"), digitada, armazenada);
  return Conferencia::Confere;
}

// ---- the grid's cell editors -------------------------------------------------

// Keys typed into an open cell go through the same rules as keys typed on
// the grid, and only what those rules let through is written to the row.
class DelegadoDaGrade : public QStyledItemDelegate {
 public:
  explicit DelegadoDaGrade(FEstoque2* f) : QStyledItemDelegate(f->DBGrid1), f_(f) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) {
      FEstoque2* f = f_;
      forms::OnKeyPress(editor, [f](int& KeyAscii) { f->DBGrid1_KeyPress(KeyAscii); });
    }
    return editor;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    // Text pasted while editing is off, or into the code or barcode column,
    // is not a product change.
    if (f_->PermiteEditarGrade == 0 || index.column() == FEstoque2::ColCodigo ||
        index.column() == FEstoque2::ColCodBarras)
      return;
    // Prices are read as every box reads a typed amount ("1.234,56").
    if (index.column() == FEstoque2::ColValor || index.column() == FEstoque2::ColValorCompra)
      if (auto* caixa = qobject_cast<QLineEdit*>(editor))
        if (const std::optional<dao::Money> valor = store::LeValor(caixa->text())) {
          model->setData(index, valor->toPlainText(), Qt::EditRole);
          return;
        }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  FEstoque2* f_;
};

// Puts the window's cursor back on its row when a search that read other
// rows through it ends, however it ends.
class CursorDeVolta {
 public:
  explicit CursorDeVolta(forms::DataControl* data) : cursor_(data->Recordset().raw()) {
    posicao_ = cursor_.AbsolutePosition();
    fim_ = cursor_.Eof();
  }
  ~CursorDeVolta() {
    try {
      if (posicao_ >= 0) {
        if (cursor_.AbsolutePosition() != posicao_) cursor_.SetAbsolutePosition(posicao_);
      } else if (cursor_.RecordCount() > 0) {
        cursor_.MoveLast();
        if (fim_) cursor_.MoveNext();
        else cursor_.MovePrevious();
      }
    } catch (const dao::Error&) {
    }
  }
  CursorDeVolta(const CursorDeVolta&) = delete;
  CursorDeVolta& operator=(const CursorDeVolta&) = delete;

 private:
  dao::Recordset& cursor_;
  int posicao_ = -1;
  bool fim_ = false;
};

struct CodBarrasLido {
  qint64 cod;
  QString codBarras;
};

// Rows whose barcode, trimmed of blanks, may be `codigo` (trimmed): those
// that begin with it as the store compares (followed by nothing or by
// blanks) and those that begin with a blank. Both are ranges of the
// barcode index.
QList<CodBarrasLido> candidatosCodBarras(dao::Database& db, const QString& codigo) {
  QList<CodBarrasLido> out;
  const QString sql = QStringLiteral("SELECT Cod, CodBarras FROM Estoque WHERE CodBarras >= ? AND CodBarras < ?");
  auto le = [&](const QString& de, const QString& ate) {
    dao::Recordset rs = db.OpenRecordset(sql, {de, ate});
    for (; !rs.Eof(); rs.MoveNext()) out.append({rs.value(0).toInt(), rs.value(1).toString()});
  };
  le(codigo, codigo + QLatin1Char('!'));
  if (!codigo.isEmpty()) le(QStringLiteral(" "), QStringLiteral("!"));
  return out;
}

}  // namespace

QList<qint64> ProdutosComCodBarras(dao::Database& db, const QString& codigo) {
  const QString alvo = store::AparaEspacos(codigo);
  QList<qint64> cods;
  for (const CodBarrasLido& c : candidatosCodBarras(db, alvo))
    if (dao::CompareText(store::AparaEspacos(c.codBarras), alvo) == 0 && !cods.contains(c.cod)) cods << c.cod;
  return cods;
}

// ---- controls ----------------------------------------------------------------

FEstoque2::FEstoque2() { SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true}); }

void FEstoque2::CreateControls() {
  setObjectName(QStringLiteral("FEstoque2"));
  SetCaption(QStringLiteral("Estoque"));

  auto* raiz = new QVBoxLayout(this);

  auto* topo = new QHBoxLayout;
  Label2 = rotulo(this, "Label2", QStringLiteral("Produto:"));
  Label3 = rotulo(this, "Label3", QString());
  Label3->setFrameShape(QFrame::Box);
  QFont negrito = Label3->font();
  negrito.setBold(true);
  Label3->setFont(negrito);
  topo->addWidget(Label2);
  topo->addWidget(Label3, 1);
  raiz->addLayout(topo);

  auto caixaCombo = [this](QWidget* pai, const char* nome) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    forms::LimitWidth(c->lineEdit(), 150);
    return c;
  };
  auto* grupos = new QHBoxLayout;
  Label7 = rotulo(this, "Label7", QStringLiteral("Grupo:"));
  Combo1 = caixaCombo(this, "Combo1");
  Label8 = rotulo(this, "Label8", QStringLiteral("SubGrupo:"));
  Combo2 = caixaCombo(this, "Combo2");
  CSalvaGrupo = botao(this, "CSalvaGrupo", QStringLiteral("Salvar Dados do Grupo p/ o Produto"));
  grupos->addWidget(Label7);
  grupos->addWidget(Combo1, 1);
  grupos->addWidget(Label8);
  grupos->addWidget(Combo2, 1);
  grupos->addWidget(CSalvaGrupo);
  raiz->addLayout(grupos);
  auto* grupos2 = new QHBoxLayout;
  CCadGrupos = botao(this, "CCadGrupos", QStringLiteral("Cadastro de Grupos e SubGrupos..."));
  CLocGrupo = botao(this, "CLocGrupo", QStringLiteral("Localizar Grupos / SubGrupos..."));
  CReajustar = botao(this, "CReajustar", QStringLiteral("Reajustar os preços dos produtos por Grupo e SubGrupo..."));
  grupos2->addWidget(CCadGrupos);
  grupos2->addWidget(CLocGrupo);
  grupos2->addWidget(CReajustar);
  grupos2->addStretch(1);
  raiz->addLayout(grupos2);

  auto* busca = new QHBoxLayout;
  Label1 = rotulo(this, "Label1", QStringLiteral("Localizar:"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  CLocalizar = botao(this, "CLocalizar", QStringLiteral("Localizar"));
  Op1[0] = new QRadioButton(QStringLiteral("Por Produto"), this);
  Op1[0]->setObjectName(QStringLiteral("Op1(0)"));
  Op1[1] = new QRadioButton(QStringLiteral("Por Código de Barras"), this);
  Op1[1]->setObjectName(QStringLiteral("Op1(1)"));
  Op1[0]->setChecked(true);
  busca->addWidget(Label1);
  busca->addWidget(Text1, 1);
  busca->addWidget(CLocalizar);
  busca->addWidget(Op1[0]);
  busca->addWidget(Op1[1]);
  raiz->addLayout(busca);

  Data2 = new forms::DataControl(this);
  Data2->setObjectName(QStringLiteral("Data2"));
  Data2->hide();
  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(Data2);
  DBGrid1->SetColumns({
      {QStringLiteral("Código"), QStringLiteral("Cod"), QString(), 60},
      {QStringLiteral("Produto"), QStringLiteral("Produto"), QString(), 260},
      {QStringLiteral("Qtde"), QStringLiteral("Qtde"), QString(), 60},
      {QStringLiteral("Qt Mín"), QStringLiteral("QtMinima"), QString(), 55},
      {QStringLiteral("Qt Prateleira"), QStringLiteral("QtIdeal"), QString(), 80},
      {QStringLiteral("Val Compra (R$)"), QStringLiteral("ValorCompra"), QStringLiteral("Currency"), 110},
      {QStringLiteral("Val Venda (R$)"), QStringLiteral("Valor"), QStringLiteral("Currency"), 100},
      {QStringLiteral("Data Validade"), QStringLiteral("Validade"), QString(), 95},
      // Barcodes come only through the panel, which keeps them unique.
      {QStringLiteral("Cód. de Barras"), QStringLiteral("CodBarras"), QString(), 120, true},
      {QStringLiteral("Obs"), QStringLiteral("Obs"), QString(), 160},
  });
  DBGrid1->SetAllowUpdate(true);
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  DBGrid1->setItemDelegate(new DelegadoDaGrade(this));
  raiz->addWidget(Data2);
  raiz->addWidget(DBGrid1, 1);

  auto* local = new QHBoxLayout;
  Label4 = rotulo(this, "Label4", QStringLiteral("Localização do Produto"));
  Text6 = new QPlainTextEdit(this);
  Text6->setObjectName(QStringLiteral("Text6"));
  Text6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text6->setFixedHeight(48);
  local->addWidget(Label4);
  local->addWidget(Text6, 1);
  raiz->addLayout(local);

  auto* barra = new QHBoxLayout;
  CAdd = botao(this, "CAdd", QStringLiteral("Adicionar Produto"));
  CEdit = botao(this, "CEdit", QStringLiteral("Editar"));
  CSalvar = botao(this, "CSalvar", QStringLiteral("Salvar"));
  CDel = botao(this, "CDel", QStringLiteral("Deletar"));
  CRep = botao(this, "CRep", QStringLiteral("Reposição de Estoque..."));
  CDevolucao = botao(this, "CDevolucao", QStringLiteral("&Devolução"));
  CImprimir = botao(this, "CImprimir", QStringLiteral("Imprimir..."));
  CSair = botao(this, "CSair", QStringLiteral("Sair"));
  CCotProdRet = botao(this, "CCotProdRet", QStringLiteral("Retornar para Cotação"));
  for (QPushButton* b : {CAdd, CEdit, CSalvar, CDel, CRep, CDevolucao, CImprimir}) barra->addWidget(b);
  barra->addStretch(1);
  // "Retornar para Cotação" stands in front of "Sair", in its place.
  auto* saida = new QGridLayout;
  saida->addWidget(CSair, 0, 0);
  saida->addWidget(CCotProdRet, 0, 0);
  CCotProdRet->hide();
  barra->addLayout(saida);
  raiz->addLayout(barra);

  // The two panels float over the grid and are hidden until called.
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setAutoFillBackground(true);
  {
    auto* v = new QVBoxLayout(Frame1);
    Label5 = rotulo(Frame1, "Label5", QStringLiteral("Digite aqui o Código de Barras:"));
    Text5 = new QLineEdit(Frame1);
    Text5->setObjectName(QStringLiteral("Text5"));
    forms::LimitWidth(Text5, 100);
    CBarrasOK = botao(Frame1, "CBarrasOK", QStringLiteral("Aplicar"));
    CBarrasCanc = botao(Frame1, "CBarrasCanc", QStringLiteral("Fechar"));
    auto* h = new QHBoxLayout;
    h->addWidget(CBarrasOK);
    h->addWidget(CBarrasCanc);
    v->addWidget(Label5);
    v->addWidget(Text5);
    v->addLayout(h);
  }
  Frame1->resize(340, 120);
  Frame1->hide();

  Frame2 = new QGroupBox(QStringLiteral(" Senha para Editar"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setAutoFillBackground(true);
  {
    auto* v = new QVBoxLayout(Frame2);
    Label6 = rotulo(Frame2, "Label6", QStringLiteral("Digite a Senha"));
    Text2 = new QLineEdit(Frame2);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    forms::LimitWidth(Text2, 30);
    COk = botao(Frame2, "COk", QStringLiteral("&Ok"));
    CCancelar = botao(Frame2, "CCancelar", QStringLiteral("&Cancelar"));
    auto* h = new QHBoxLayout;
    h->addWidget(CCancelar);
    h->addWidget(COk);
    v->addWidget(Label6);
    v->addWidget(Text2);
    v->addLayout(h);
  }
  Frame2->resize(300, 120);
  Frame2->hide();

  Frame5 = new QGroupBox(QStringLiteral(" LOCALIZAR "), this);
  Frame5->setObjectName(QStringLiteral("Frame5"));
  Frame5->setAutoFillBackground(true);
  {
    auto* g = new QGridLayout(Frame5);
    Label9 = rotulo(Frame5, "Label9", QStringLiteral("Selecione o Grupo:"));
    Combo3 = caixaCombo(Frame5, "Combo3");
    Label11 = rotulo(Frame5, "Label11", QStringLiteral("Selecione o SubGrupo:"));
    Combo4 = caixaCombo(Frame5, "Combo4");
    CVisualizar = botao(Frame5, "CVisualizar", QStringLiteral("Visualizar"));
    CLocCanc = botao(Frame5, "CLocCanc", QStringLiteral("Fechar"));
    g->addWidget(Label9, 0, 0);
    g->addWidget(Combo3, 0, 1);
    g->addWidget(Label11, 1, 0);
    g->addWidget(Combo4, 1, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(CVisualizar);
    h->addWidget(CLocCanc);
    g->addLayout(h, 2, 0, 1, 2);
  }
  Frame5->resize(460, 140);
  Frame5->hide();

  Frame6 = new QGroupBox(QStringLiteral("Reajustar os preços por Grupo e SubGrupo"), this);
  Frame6->setObjectName(QStringLiteral("Frame6"));
  Frame6->setAutoFillBackground(true);
  {
    auto* g = new QGridLayout(Frame6);
    Label13 = rotulo(Frame6, "Label13", QStringLiteral("Grupo a Ser Reajustado:"));
    Combo6 = caixaCombo(Frame6, "Combo6");
    Label14 = rotulo(Frame6, "Label14", QStringLiteral("SubGrupo a Ser Reajustado:"));
    Combo7 = caixaCombo(Frame6, "Combo7");
    Label15 = rotulo(Frame6, "Label15", QStringLiteral("Percentual a ser Reajustado no Valor da Venda:"));
    Text3 = new QLineEdit(QStringLiteral("0"), Frame6);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setAlignment(Qt::AlignRight);
    forms::LimitWidth(Text3, 20);
    Label16 = rotulo(Frame6, "Label16", QStringLiteral("%"));
    CReajuste_Fechar = botao(Frame6, "CReajuste_Fechar", QStringLiteral("Aplicar"));
    CReajuste_Sair = botao(Frame6, "CReajuste_Sair", QStringLiteral("Sair"));
    g->addWidget(Label13, 0, 0, 1, 2);
    g->addWidget(Combo6, 1, 0, 1, 2);
    g->addWidget(Label14, 2, 0, 1, 2);
    g->addWidget(Combo7, 3, 0, 1, 2);
    g->addWidget(Label15, 4, 0, 1, 2);
    g->addWidget(Text3, 5, 0);
    g->addWidget(Label16, 5, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(CReajuste_Fechar);
    h->addWidget(CReajuste_Sair);
    g->addLayout(h, 6, 0, 1, 2);
  }
  Frame6->resize(400, 260);
  Frame6->hide();

  Frame7 = new QGroupBox(QStringLiteral(" DIGITE A QUANTIDADE DO PRODUTO A SER DEVOLVIDA "), this);
  Frame7->setObjectName(QStringLiteral("Frame7"));
  Frame7->setAutoFillBackground(true);
  {
    auto* v = new QVBoxLayout(Frame7);
    Label17 = rotulo(Frame7, "Label17", QStringLiteral("PRODUTO SELECIONADO"));
    Label10 = rotulo(Frame7, "Label10", QString());
    Label10->setFrameShape(QFrame::Box);
    QFont n = Label10->font();
    n.setBold(true);
    Label10->setFont(n);
    Label12 = rotulo(Frame7, "Label12", QStringLiteral("Valor Unitário:"));
    Label18 = rotulo(Frame7, "Label18", QStringLiteral("Quantidade que será Devolvida:"));
    Combo5 = caixaCombo(Frame7, "Combo5");
    forms::LimitWidth(Combo5->lineEdit(), 20);
    CDevOk = botao(Frame7, "CDevOk", QStringLiteral("&OK"));
    CDevFechar = botao(Frame7, "CDevFechar", QStringLiteral("&Fechar"));
    v->addWidget(Label17);
    v->addWidget(Label10);
    v->addWidget(Label12);
    auto* q = new QHBoxLayout;
    q->addWidget(Label18);
    q->addWidget(Combo5, 1);
    v->addLayout(q);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(CDevOk);
    h->addWidget(CDevFechar);
    v->addLayout(h);
  }
  Frame7->resize(440, 190);
  Frame7->hide();

  connect(CAdd, &QPushButton::clicked, this, &FEstoque2::CAdd_Click);
  connect(CEdit, &QPushButton::clicked, this, &FEstoque2::CEdit_Click);
  connect(CSalvar, &QPushButton::clicked, this, &FEstoque2::CSalvar_Click);
  connect(CDel, &QPushButton::clicked, this, &FEstoque2::CDel_Click);
  connect(CRep, &QPushButton::clicked, this, &FEstoque2::CRep_Click);
  connect(CDevolucao, &QPushButton::clicked, this, &FEstoque2::CDevolucao_Click);
  connect(CImprimir, &QPushButton::clicked, this, &FEstoque2::CImprimir_Click);
  connect(CSair, &QPushButton::clicked, this, &FEstoque2::CSair_Click);
  connect(CCotProdRet, &QPushButton::clicked, this, &FEstoque2::CCotProdRet_Click);
  connect(CLocalizar, &QPushButton::clicked, this, &FEstoque2::CLocalizar_Click);
  connect(CBarrasOK, &QPushButton::clicked, this, &FEstoque2::CBarrasOK_Click);
  connect(CBarrasCanc, &QPushButton::clicked, this, &FEstoque2::CBarrasCanc_Click);
  connect(COk, &QPushButton::clicked, this, &FEstoque2::COk_Click);
  connect(CCancelar, &QPushButton::clicked, this, &FEstoque2::CCancelar_Click);
  connect(CSalvaGrupo, &QPushButton::clicked, this, &FEstoque2::CSalvaGrupo_Click);
  connect(CCadGrupos, &QPushButton::clicked, this, &FEstoque2::CCadGrupos_Click);
  connect(CLocGrupo, &QPushButton::clicked, this, &FEstoque2::CLocGrupo_Click);
  connect(CReajustar, &QPushButton::clicked, this, &FEstoque2::CReajustar_Click);
  connect(CVisualizar, &QPushButton::clicked, this, &FEstoque2::CVisualizar_Click);
  connect(CLocCanc, &QPushButton::clicked, this, &FEstoque2::CLocCanc_Click);
  connect(CReajuste_Fechar, &QPushButton::clicked, this, &FEstoque2::CReajuste_Fechar_Click);
  connect(CReajuste_Sair, &QPushButton::clicked, this, &FEstoque2::CReajuste_Sair_Click);
  connect(CDevOk, &QPushButton::clicked, this, &FEstoque2::CDevOk_Click);
  connect(CDevFechar, &QPushButton::clicked, this, &FEstoque2::CDevFechar_Click);
  connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
  connect(Combo2, &QComboBox::activated, this, [this](int) { Combo2_Click(); });
  connect(Combo3, &QComboBox::activated, this, [this](int) { Combo3_Click(); });
  connect(Combo4, &QComboBox::activated, this, [this](int) { Combo4_Click(); });
  connect(Combo6, &QComboBox::activated, this, [this](int) { Combo6_Click(); });
  forms::OnLostFocus(Combo1, [this] { Combo1_LostFocus(); });
  forms::OnLostFocus(Combo2, [this] { Combo2_LostFocus(); });

  forms::OnKeyPress(Text1, [this](int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    CLocalizar_Click();
  });
  forms::OnKeyPress(Text5, [this](int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    CBarrasOK_Click();
  });
  forms::OnKeyPress(Text2, [this](int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    COk_Click();
  });
  forms::OnKeyPress(DBGrid1, [this](int& KeyAscii) { DBGrid1_KeyPress(KeyAscii); });
  forms::OnGotFocus(DBGrid1, [this] {
    if (store::FormPronto && DBGrid1->Col() == ColCodBarras) AbreBarras();
  });
  connect(DBGrid1, &forms::DBGrid::RowColChange, this, [this](int, int) { DBGrid1_RowColChange(); });

  connect(Text6, &QPlainTextEdit::textChanged, this, &FEstoque2::Text6_Change);
  connect(Data2, &forms::DataControl::Reposition, this, &FEstoque2::MostraLocalizacao);
  connect(Data2, &forms::DataControl::Reopened, this, [this] {
    alterados_.clear();
    ordemPerdida_ = false;
    MostraLocalizacao();
  });
  connect(Data2, &forms::DataControl::RowChanged, this, [this](int row) {
    alterados_.insert(row);
    if (row == Data2->CurrentRow()) MostraLocalizacao();
  });
  connect(Data2, &forms::DataControl::RowsAdded, this, [this](int first, int count) {
    for (int r = first; r < first + count; ++r) alterados_.insert(r);
  });
  connect(Data2, &forms::DataControl::RowRemoved, this, [this](int) { ordemPerdida_ = true; });

  setFixedSize(1000, 620);  // within a 1024 × 768 screen
}

// ---- loading and activation ----------------------------------------------------

void FEstoque2::Form_Load() {
  PermiteEditarGrade = 0;
  barraMostrada_ = false;
  Data2->Parameters.clear();
  IncluindoProduto = 0;
  try {
    // Rows left without a name (a product added and never named) go first.
    // A damaged page on the way (the names' index looked up for the empty
    // names) leaves them for the next opening: the list is read all the
    // same, as far as the file can be read, and tells the damage itself.
    dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    try {
      db.Execute(QStringLiteral("DELETE * FROM Estoque WHERE Produto Is Null OR Produto = ? OR Produto = ?"),
                 {QStringLiteral(""), QStringLiteral(" ")});
    } catch (const dao::Error& e) {
      if (e.number() != dao::err::UnrecognizedFormat) throw;
    }
    db.Close();
    Data2->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    Data2->RecordSource = ConsultaPadrao;
    Data2->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível abrir o cadastro de produtos!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical);
    for (QWidget* w : std::initializer_list<QWidget*>{CAdd, CEdit, CSalvar, CDel, CLocalizar, CBarrasOK, COk})
      w->setEnabled(false);
  }
}

void FEstoque2::Form_Activate() {
  CCotProdRet->raise();
  RecarregaBarraDeGrupo();
  store::FormPronto = true;
  if (!barraMostrada_) {
    // The list was read before the row-change steps could run.
    barraMostrada_ = true;
    AtualizaBarraDeGrupo();
  }
}

// ---- grid ------------------------------------------------------------------------

void FEstoque2::DBGrid1_RowColChange() {
  if (!store::FormPronto) return;
  MostraNome();
  if (DBGrid1->Col() == ColCodBarras) AbreBarras();
  AtualizaBarraDeGrupo();
}

void FEstoque2::MostraNome() {
  if (!Data2->IsOpen()) return;
  QString nome;
  const int row = Data2->CurrentRow();
  if (row >= 0 && row < Data2->Recordset().RecordCount()) {
    try {
      nome = Data2->Recordset()["Produto"].toString();
    } catch (const dao::Error&) {
      // a row removed by another station shows no name
    }
  }
  Label3->setText(QLatin1Char(' ') + nome);
}

void FEstoque2::DBGrid1_KeyPress(int& KeyAscii) {
  const int coluna = DBGrid1->Col();
  if (coluna == ColCodigo) {
    // The code is the number the store gave the product: never typed.
    KeyAscii = 0;
    if (IncluindoProduto != 0) return;
    if (forms::IsRegistered(QStringLiteral("FCompras")) &&
        MsgBox(QStringLiteral("Para alterar este ítem você deve entrar em Reposição de Mercadorias. Deseja entrar agora?"),
               forms::vbYesNo) == forms::vbYes) {
      AbreReposicao();
      return;
    }
  }
  if (PermiteEditarGrade == 0) {
    MsgBox(QStringLiteral("Para editar esta tabela você deve clicar em EDITAR ou  ADICIONAR PRODUTO."), forms::vbCritical);
    KeyAscii = 0;
    return;
  }
  KeyAscii = store::MaiusculaDaTecla(KeyAscii);
  if (coluna == ColCodBarras) {
    KeyAscii = 0;
    AbreBarras();
  }
}

// ---- location box ------------------------------------------------------------

void FEstoque2::MostraLocalizacao() {
  if (!Text6) return;
  QString local;
  if (Data2->IsOpen()) {
    const int row = Data2->CurrentRow();
    if (row >= 0 && row < Data2->Recordset().RecordCount()) {
      try {
        local = Data2->Recordset()["Localizacao2"].toString();
      } catch (const dao::Error&) {
      }
    }
  }
  if (Text6->toPlainText() == local) return;
  preenchendoLocal_ = true;
  Text6->setPlainText(local);
  preenchendoLocal_ = false;
}

void FEstoque2::Text6_Change() {
  if (preenchendoLocal_) return;
  QString local = Text6->toPlainText();
  if (local.size() > MaxLocalizacao) {
    local = dao::CutToWidth(local, MaxLocalizacao);
    preenchendoLocal_ = true;
    Text6->setPlainText(local);
    Text6->moveCursor(QTextCursor::End);
    preenchendoLocal_ = false;
  }
  const int row = Data2->IsOpen() ? Data2->CurrentRow() : -1;
  if (row < 0 || row >= Data2->Recordset().RecordCount()) {
    MostraLocalizacao();  // no product to hold it
    return;
  }
  try {
    Data2->SetPending(Data2->Recordset().FieldIndex(QStringLiteral("Localizacao2")), local);
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

// ---- buttons ---------------------------------------------------------------------

void FEstoque2::HabilitaBotoes(bool habilita) {
  for (QPushButton* b : {CSalvaGrupo, CDel, CEdit, CRep, CDevolucao, CImprimir}) b->setEnabled(habilita);
}

void FEstoque2::CAdd_Click() {
  if (!Data2->IsOpen()) return;
  forms::DataRecordset& rs = Data2->Recordset();
  qint64 cod = 0;
  try {
    Data2->UpdateRecord();  // the row being left first
    // The new row is stored at once, holding only its code, also as text.
    dao::Recordset novo = Data2->Database().OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Cod = ?"), {-1});
    novo.AddNew();
    cod = novo["Cod"].toInt();
    novo["Codigo"] = QString::number(cod);
    novo.Update();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível incluir o produto!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
    return;
  }
  HabilitaBotoes(false);
  IncluindoProduto = 1;
  PermiteEditarGrade = 1;
  try {
    Data2->Refresh();
    // The new row has no name yet, so it heads the list; found by its code
    // even when older unnamed rows are there too.
    if (rs.RecordCount() > 0) rs.FindFirst(QStringLiteral("Cod = ?"), {cod});
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  DBGrid1->SetCol(ColProduto);
  forms::SetFocus(DBGrid1);
  CAdd->setEnabled(false);
}

void FEstoque2::CEdit_Click() { PedeSenha(PedidoSenha::Editar); }

void FEstoque2::ComecaEdicao() {
  PermiteEditarGrade = 1;
  DBGrid1->SetCol(ColProduto);
  forms::SetFocus(DBGrid1);
}

void FEstoque2::CSalvar_Click() {
  if (!Data2->IsOpen()) return;
  // A cell whose text the row refused was not written: the product is not
  // saved, and the cell stays open to be mended.
  if (!DBGrid1->CommitEdit()) return;
  forms::DataRecordset& rs = Data2->Recordset();
  if (rs.RecordCount() > 0) DBGrid1->SetCol(ColProduto);
  qint64 cod = -1;
  const int row = Data2->CurrentRow();
  if (row >= 0 && row < rs.RecordCount()) {
    // The product of the row, by its code read from it: a row that cannot
    // be read (deleted at another station, marked damaged) stores nothing,
    // and what was typed on it is dropped with the word.
    const std::optional<dao::Value> chave = store::ChaveEscolhida(*Data2, QStringLiteral("Cod"), ProdutoEscolhido);
    if (!chave) {
      Data2->UpdateControls();
      return;
    }
    cod = chave->toInt();
  }
  // The row is stored before the user is told it was.
  try {
    // What was typed before on a row found gone, and nothing since, is no
    // save either.
    Data2->SaveEdits();
    // A row read with others shows what was read: with nothing typed on
    // it, the store above wrote nothing and the product may be gone.
    if (cod >= 0 &&
        Data2->Database().OpenRecordset(QStringLiteral("SELECT Cod FROM Estoque WHERE Cod = ?"), {cod}).Eof()) {
      // It leaves the list, and no other product is chosen in its place.
      Data2->DropGoneRow();
      store::AvisaEscolhidoExcluido(ProdutoEscolhido);
      return;
    }
    // What was typed and dropped is told by the store above; with that
    // told, no save of nobody is called one.
    if (store::NenhumEscolhido(*Data2)) return;
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível salvar o produto!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral("Salvo com Sucesso!!!"));
  try {
    Data2->Refresh();
    // Back to the product saved, by its code: another product may bear the
    // same name.
    if (cod >= 0 && rs.RecordCount() > 0) rs.FindFirst(QStringLiteral("Cod = ?"), {cod});
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  forms::SetFocus(DBGrid1);
  PermiteEditarGrade = 0;
  HabilitaBotoes(true);
  CAdd->setEnabled(true);
  IncluindoProduto = 0;
  // The row reached keeps the group bar's boxes, loaded from it as the
  // moves above reached it.
  if (rs.RecordCount() > 0) {
    AtualizaBarraDeGrupo();
    GravaGrupoNaLinha();
  }
}

void FEstoque2::CDel_Click() {
  if (!Data2->IsOpen() || store::NenhumEscolhido(*Data2)) return;
  forms::DataRecordset& rs = Data2->Recordset();
  const int row = Data2->CurrentRow();
  if (rs.RecordCount() == 0 || row < 0 || row >= rs.RecordCount()) return;
  if (MsgBox(QStringLiteral("Tem Certeza? "), forms::vbYesNo) != forms::vbYes) return;
  try {
    // By the code read from the row: one that cannot be read, or is gone,
    // deletes nothing and is said so.
    if (!store::ApagaEscolhido(*Data2, QStringLiteral("Estoque"), QStringLiteral("Cod"), ProdutoEscolhido)) return;
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível excluir o produto!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
    return;
  }
  try {
    Data2->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FEstoque2::CRep_Click() { AbreReposicao(); }

void FEstoque2::AbreReposicao() {
  // This window was opened behind the stock password already: its button and
  // the code column's question show the replenishment window without asking
  // another.
  if (forms::OpenRegisteredOrSay(QStringLiteral("FCompras"))) Unload();
}


void FEstoque2::CSair_Click() { Unload(); }

void FEstoque2::CCotProdRet_Click() {
  if (forms::OpenRegistered(QStringLiteral("FCotAddProd"))) Unload();
}

// ---- password panel --------------------------------------------------------------

void FEstoque2::PedeSenha(PedidoSenha pedido) {
  pedidoSenha_ = pedido;
  Frame2->setTitle(QStringLiteral(" Senha para Editar"));
  Frame2->move((width() - Frame2->width()) / 2, (height() - Frame2->height()) / 2);
  Frame2->show();
  Frame2->raise();
  forms::SetFocus(Text2);
}

void FEstoque2::COk_Click() {
  Conferencia c;
  try {
    c = ConfereSenhaDeAcesso(Text2->text());
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível conferir a senha!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
    return;
  }
  if (c == Conferencia::SemSenha) return;
  if (c == Conferencia::NaoConfere) {
    MsgBox(QStringLiteral("Senha inválida!!!"), forms::vbCritical);
    Text2->clear();
    forms::SetFocus(Text2);
    return;
  }
  Frame2->hide();
  Text2->clear();
  if (pedidoSenha_ == PedidoSenha::Editar) {
    ComecaEdicao();
  } else {
    AbreDevolucao();
  }
}

void FEstoque2::CCancelar_Click() {
  Frame2->hide();
  Text2->clear();
}

// ---- barcode panel -----------------------------------------------------------------

void FEstoque2::AbreBarras() {
  Frame1->move((width() - Frame1->width()) / 2, (height() - Frame1->height()) / 2);
  Frame1->show();
  Frame1->raise();
  Text5->clear();
  forms::SetFocus(Text5);
}

void FEstoque2::CBarrasOK_Click() {
  // Kept without the blanks around it, so that the uniqueness check and
  // the search see the barcode that is stored.
  const QString codigo = store::AparaEspacos(Text5->text());
  try {
    if (!codigo.isEmpty()) {
      dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
      if (!ProdutosComCodBarras(db, codigo).isEmpty()) {
        db.Close();
        MsgBox(QStringLiteral("Esta código de barras já existe!!!"), forms::vbCritical);
        Text5->clear();
        forms::SetFocus(Text5);
        return;
      }
    }
    // An emptied barcode is no barcode: many products may lack one.
    Data2->SetPending(Data2->Recordset().FieldIndex(QStringLiteral("CodBarras")),
                      codigo.isEmpty() ? dao::Value() : dao::Value(codigo));
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível aplicar o código de barras!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical);
    return;
  }
  Text5->clear();
  DBGrid1->SetCol(ColValidade);
  Frame1->hide();
  forms::SetFocus(DBGrid1);
}

void FEstoque2::CBarrasCanc_Click() { Frame1->hide(); }

// ---- search --------------------------------------------------------------------------

void FEstoque2::CLocalizar_Click() {
  if (!Data2->IsOpen()) return;
  const QString texto = Text1->text();
  int posicao = -1;
  // The search moves the grid's cursor by code: the row-change steps (the
  // barcode panel above all) wait until it ends; the name box follows.
  store::FormPronto = false;
  try {
    // The row being left is stored first, so the search sees it as stored.
    Data2->UpdateRecord();
    posicao = Op1[1]->isChecked() ? PrimeiroPorCodBarras(texto) : PrimeiroPorProduto(texto);
    if (posicao >= 0) Data2->Recordset().SetAbsolutePosition(posicao);
  } catch (const dao::Error& e) {
    // A product the damage keeps from being read (or that may stand before
    // the one found) is said as such, not as a product that is not there.
    if (e.number() == dao::err::UnrecognizedFormat)
      store::AvisaLeituraDanificada(e, Op1[1]->isChecked() ? QStringLiteral("o produto de código %1").arg(texto.trimmed())
                                                           : QStringLiteral("o produto \"%1\"").arg(store::Maiusculas(texto)));
    else
      MsgBox(QStringLiteral("Não foi possível localizar!!!") + store::QuebraLinha + e.description(), forms::vbCritical);
    MostraNome();
    store::FormPronto = true;
    return;
  }
  if (posicao >= 0)
    forms::SetFocus(Text1);
  else
    NaoEncontrado(texto);
  MostraNome();
  store::FormPronto = true;
}

void FEstoque2::NaoEncontrado(const QString& texto) {
  MsgBox(QStringLiteral("Não há itens contendo ") + store::Maiusculas(texto) + QStringLiteral(" !!!"), forms::vbInformation);
  Text1->clear();
  try {
    if (Data2->Recordset().RecordCount() > 0) Data2->Recordset().MoveFirst();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  forms::SetFocus(Text1);
}

bool FEstoque2::ListaEmOrdemDeNome() const {
  static const QRegularExpression ordem(QStringLiteral("\\bORDER\\s+BY\\s+(\\[?Produto\\]?)(\\s+ASC)?\\s*;?\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
  return !ordemPerdida_ && ordem.match(Data2->RecordSource).hasMatch();
}

// One field of the row at a position. The searches read through the cursor
// itself and put it back when they end (CursorDeVolta). A row on a damaged
// page throws the damage: its value is not known, which an empty one would
// hide.
dao::Value FEstoque2::Campo(int posicao, int campo) {
  dao::Recordset& cursor = Data2->Recordset().raw();
  try {
    if (cursor.AbsolutePosition() != posicao) cursor.SetAbsolutePosition(posicao);
    return cursor.value(campo);
  } catch (const dao::Error& e) {
    if (e.number() == dao::err::UnrecognizedFormat) throw;
    return {};  // removed by another station meanwhile
  }
}

// A field of a row the search walks through: false when the row cannot be
// read, the first such row (in the list's order) and its damage kept.
bool FEstoque2::Campo(int posicao, int campo, dao::Value& valor, Ilegivel& ilegivel) {
  try {
    valor = Campo(posicao, campo);
    return true;
  } catch (const dao::Error& e) {
    if (e.number() != dao::err::UnrecognizedFormat) throw;
    if (!ilegivel.erro || posicao < ilegivel.posicao) ilegivel = {posicao, e};
    return false;
  }
}

// The row found, unless a row that could not be read stands before it in
// the list's order (or none was found past such a row): that one may be
// the first that matches, so the damage is thrown instead.
int FEstoque2::Primeiro(int achado, const Ilegivel& ilegivel) {
  if (ilegivel.erro && (achado < 0 || ilegivel.posicao < achado)) throw *ilegivel.erro;
  return achado;
}

// The first position from which every unchanged row's name sorts at or
// after `chave` (a missing name sorts first), in a list read in name order.
// A row that cannot be read tells nothing of where it sorts but that it
// sorts between the rows around it: the next one that can be read is
// looked at instead, and the unread rows before a name at or after `chave`
// stay within the bound (the walk from it meets them).
int FEstoque2::LimiteInferior(const QString& chave) {
  const int campo = Data2->Recordset().FieldIndex(QStringLiteral("Produto"));
  int lo = 0, hi = Data2->Recordset().RecordCount();
  Ilegivel ilegivel;
  while (lo < hi) {
    const int meio = lo + (hi - lo) / 2;
    int m = meio;
    dao::Value v;
    bool naoLidas = false;
    for (; m < hi; ++m) {
      if (alterados_.contains(m)) continue;
      if (Campo(m, campo, v, ilegivel)) break;
      naoLidas = true;
    }
    if (m == hi) {
      hi = meio;
      continue;
    }
    if (v.isNull() || comparaNaOrdem(v.toString(), chave) < 0) lo = m + 1;
    else hi = naoLidas ? meio : m;
  }
  return lo;
}

// A name matches when its first characters, as many as the search text
// has (blanks included), trimmed, are the search text trimmed, compared as
// the store compares names (case and accents ignored: "pao" finds "PÃO").
// The first match in the list's order wins.
//
// The list is read in name order, so instead of reading every row the
// search looks where such names sort: after the text itself, or among the
// names that begin with a blank. Rows changed since the list was read are
// checked one by one, wherever they sit.
int FEstoque2::PrimeiroPorProduto(const QString& texto) {
  CursorDeVolta volta(Data2);
  forms::DataRecordset& rs = Data2->Recordset();
  const int n = rs.RecordCount();
  const int campo = rs.FieldIndex(QStringLiteral("Produto"));
  const int largura = int(texto.size());
  const QString alvo = store::AparaEspacos(texto);
  auto confere = [&](const dao::Value& v) {
    return !v.isNull() && comparaNaOrdem(store::AparaEspacos(v.toString().left(largura)), alvo) == 0;
  };

  Ilegivel ilegivel;
  dao::Value v;
  if (!ListaEmOrdemDeNome()) {
    for (int p = 0; p < n; ++p)
      if (Campo(p, campo, v, ilegivel) && confere(v)) return Primeiro(p, ilegivel);
    return Primeiro(-1, ilegivel);
  }

  int melhor = -1;
  // Unchanged rows in [de, ate), or while they sort under `prefixo`.
  auto percorre = [&](int de, int ate, const std::u32string* prefixo) {
    for (int p = de; p < ate && (melhor < 0 || p < melhor); ++p) {
      if (alterados_.contains(p)) continue;
      if (!Campo(p, campo, v, ilegivel)) continue;
      if (prefixo && !v.isNull() && !comecaDobrado(v.toString(), *prefixo)) return;
      if (confere(v)) {
        melhor = p;
        return;
      }
    }
  };

  const QString branco = QStringLiteral(" ");
  const QString depoisDoBranco = QStringLiteral("!");
  if (alvo.isEmpty()) {
    // Nothing but blanks within the width: an empty name or one that
    // begins with a blank (any name at all when the text is empty).
    percorre(LimiteInferior(QString()), largura == 0 ? n : LimiteInferior(depoisDoBranco), nullptr);
  } else {
    const std::u32string prefixo = dobra(alvo);
    percorre(LimiteInferior(alvo), n, &prefixo);
    if (largura > alvo.size()) percorre(LimiteInferior(branco), LimiteInferior(depoisDoBranco), nullptr);
  }
  QList<int> mudados(alterados_.begin(), alterados_.end());
  std::sort(mudados.begin(), mudados.end());
  for (int p : mudados) {
    if (p >= n || (melhor >= 0 && p >= melhor)) break;
    if (Campo(p, campo, v, ilegivel) && confere(v)) {
      melhor = p;
      break;
    }
  }
  return Primeiro(melhor, ilegivel);
}

// A barcode matches when, trimmed, it is the search text trimmed, as the
// store compares texts. The barcode index gives the few candidates.
int FEstoque2::PrimeiroPorCodBarras(const QString& texto) {
  const QList<qint64> cods = ProdutosComCodBarras(Data2->Database(), texto);
  if (cods.isEmpty()) return -1;
  if (!ListaEmOrdemDeNome()) return PosicaoPorCodigo(cods);
  QList<QPair<qint64, dao::Value>> produtos;
  for (qint64 cod : cods) {
    dao::Recordset rs = Data2->Database().OpenRecordset(QStringLiteral("SELECT Produto FROM Estoque WHERE Cod = ?"), {cod});
    if (!rs.Eof()) produtos.append({cod, rs.value(0)});
  }
  return PosicaoNaLista(produtos);
}

// The first position in a list read in name order of any of these
// products, looked for where their names sort; a product not found there
// (left out by a filter, renamed by another station) is looked for by its
// code.
int FEstoque2::PosicaoNaLista(const QList<QPair<qint64, dao::Value>>& produtos) {
  CursorDeVolta volta(Data2);
  forms::DataRecordset& rs = Data2->Recordset();
  const int n = rs.RecordCount();
  const int campoCod = rs.FieldIndex(QStringLiteral("Cod"));
  const int campoNome = rs.FieldIndex(QStringLiteral("Produto"));
  QSet<qint64> procurados;
  for (const auto& p : produtos) procurados.insert(p.first);
  int melhor = -1;
  QSet<qint64> achados;
  // The products looked for were read by their codes: a row that cannot
  // be read is none of them.
  Ilegivel outros;
  dao::Value v;
  auto olha = [&](int p) {
    if (!Campo(p, campoCod, v, outros)) return;
    const qint64 cod = v.toInt();
    if (!procurados.contains(cod)) return;
    achados.insert(cod);
    if (melhor < 0 || p < melhor) melhor = p;
  };
  for (int p : alterados_)
    if (p < n) olha(p);
  for (const auto& [cod, nome] : produtos) {
    if (achados.contains(cod)) continue;
    const QString chave = nome.isNull() ? QString() : nome.toString();
    int p = nome.isNull() ? 0 : LimiteInferior(chave);
    for (; p < n; ++p) {
      if (alterados_.contains(p) || !Campo(p, campoNome, v, outros)) continue;
      if (nome.isNull() ? !v.isNull() : (v.isNull() || comparaNaOrdem(v.toString(), chave) != 0)) break;
      olha(p);
      if (achados.contains(cod)) break;
    }
  }
  QList<qint64> resto;
  for (qint64 cod : procurados)
    if (!achados.contains(cod)) resto << cod;
  const int outro = PosicaoPorCodigo(resto);
  if (outro >= 0 && (melhor < 0 || outro < melhor)) melhor = outro;
  return melhor;
}

// The first position in the list of any of these products, -1 when the
// list holds none of them.
int FEstoque2::PosicaoPorCodigo(const QList<qint64>& codigos) {
  if (codigos.isEmpty()) return -1;
  CursorDeVolta volta(Data2);
  dao::Recordset& cursor = Data2->Recordset().raw();
  int melhor = -1;
  constexpr int Lote = 200;
  for (qsizetype i = 0; i < codigos.size(); i += Lote) {
    const QList<qint64> lote = codigos.mid(i, Lote);
    QStringList marcas;
    dao::Params params;
    for (qint64 c : lote) {
      marcas << QStringLiteral("?");
      params << dao::Value(c);
    }
    cursor.FindFirst(QStringLiteral("Cod IN (%1)").arg(marcas.join(QLatin1Char(','))), params);
    if (!cursor.NoMatch()) {
      const int p = cursor.AbsolutePosition();
      if (melhor < 0 || p < melhor) melhor = p;
    }
  }
  return melhor;
}

}  // namespace stock
