#include "FTroca2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <optional>

#include "platform/dao/Text.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "sales/FValeCli.h"
#include "sales/Janelas.h"
#include "sales/Venda.h"
#include "store/Escolhido.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace sales {

namespace {

const QString Titulo = QStringLiteral("Balcora");
const QString CaixaFechado = QStringLiteral("Caixa não Aberto!!! Favor abrir um caixa para efetuar troca!!!");
const QString NenhumaLinha = QStringLiteral("SELECT * FROM Vendas WHERE Cod = 0");

QLineEdit* caixa(QWidget* pai, const char* nome, bool travada = false) {
  auto* t = new QLineEdit(pai);
  t->setObjectName(QLatin1String(nome));
  t->setReadOnly(travada);
  return t;
}

QGroupBox* painel(QWidget* pai, const char* nome, const QString& titulo) {
  auto* g = new QGroupBox(titulo, pai);
  g->setObjectName(QLatin1String(nome));
  return g;
}

// A money text of the shop ("12,50") from an amount.
QString textoValor(dao::Money valor) {
  QString t = valor.toPlainText();
  return store::FormataValor(t);
}

dao::Money le(const QString& texto) { return store::LeValor(texto).value_or(dao::Money()); }

dao::Money ouZero(const forms::DataField& campo) { return campo.isNull() ? dao::Money() : campo.toMoney(); }

// Whether the line was exchanged before, with the value of what came back.
bool trocadaAntes(forms::DataRecordset& rs) {
  return !rs["Troca"].isNull() && rs["Troca"].toInt() == 1 && !rs["ProdTrocaVal"].isNull();
}

// A line gives back at most the units it sold. The units of its own product
// that exchanges took back are counted on the line; a line exchanged before
// that count was kept gave back at least the one of its first exchange. A
// line without a quantity sold one unit.
template <class Linha>
qint64 unidadesVendidas(Linha& rs) {
  return rs["Qtde"].isNull() ? 1 : rs["Qtde"].toInt();
}
template <class Linha>
qint64 unidadesDevolvidas(Linha& rs, bool trocadaAntes) {
  const int campo = rs.FieldIndex(QStringLiteral("QtdeDevolvida"));
  if (campo >= 0 && !rs[campo].isNull()) return rs[campo].toInt();
  return trocadaAntes ? 1 : 0;
}
QString semUnidades(qint64 vendidas) {
  if (vendidas <= 0) return QStringLiteral("Este item da venda não tem unidades vendidas para trocar!!!");
  return QStringLiteral("Todas as %1 unidades vendidas neste item já foram devolvidas em trocas!!! Não há mais unidades "
                        "deste produto para devolver.")
      .arg(vendidas);
}

// What an exchange reads of a sale line: the products it sold and handed
// out, its units, the units already back and the amounts of its last
// exchange. A column an older file lacks reads as empty.
template <class Linha>
QList<dao::Value> estadoDaLinha(Linha& rs) {
  static const char* const campos[] = {"Produto", "CodProd",     "ValUnit",      "Qtde",         "Troca",
                                       "Vale",    "Diferenca",   "ProdTroca",    "ProdTrocaVal", "ProdTrocaCod",
                                       "CodProdNovo", "QtdeDevolvida"};
  QList<dao::Value> estado;
  for (const char* campo : campos) {
    const int i = rs.FieldIndex(QLatin1String(campo));
    estado << (i >= 0 ? rs[i].value() : dao::Value());
  }
  return estado;
}

const QString LinhaAlterada =
    QStringLiteral("Este item da venda foi alterado em outra estação enquanto esta troca estava na tela!!! Nada foi "
                   "gravado. Confira o item na lista e faça a troca de novo.");

// The product sold on the line, at the price charged; empty when the line
// holds no price.
std::optional<dao::Money> valorVendido(forms::DataRecordset& rs) {
  if (rs["ValUnit"].isNull()) return std::nullopt;
  return rs["ValUnit"].toMoney();
}

// What the customer brings back is what the line handed out last. On a line
// exchanged before, that is the product taken then, worth what it went out
// for: the value returned then, less the voucher, plus what was owed.
// Otherwise it is the product sold, at the price charged.
std::optional<dao::Money> valorDevolvido(forms::DataRecordset& rs) {
  if (trocadaAntes(rs)) return rs["ProdTrocaVal"].toMoney() - ouZero(rs["Vale"]) + ouZero(rs["Diferenca"]);
  return valorVendido(rs);
}

// The name of the product the line sold: the line's own name was replaced
// by its exchange, the product register keeps it; failing that, the name
// the line kept when it last gave that product back.
QString nomeVendido(forms::DataControl& linhas) {
  forms::DataRecordset& rs = linhas.Recordset();
  try {
    dao::Recordset est = linhas.Database().OpenRecordset(QStringLiteral("SELECT Produto FROM Estoque WHERE Cod = ?"),
                                                         {rs["CodProd"].value()});
    if (!est.Eof() && !est["Produto"].isNull() && !est["Produto"].toString().trimmed().isEmpty())
      return est["Produto"].toString();
  } catch (const dao::Error&) {
  }
  if (!rs["ProdTrocaCod"].isNull() && rs["ProdTrocaCod"].toInt() == rs["CodProd"].toInt() && !rs["ProdTroca"].isNull())
    return rs["ProdTroca"].toString();
  return QStringLiteral("o produto vendido");
}


}  // namespace

void FTroca2::CreateControls() {
  setObjectName(QStringLiteral("FTroca2"));
  SetCaption(QString());
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true});

  // ---- step one ----
  Frame1 = painel(this, "Frame1", QString());
  auto* passo1 = new QGridLayout(Frame1);
  Text1 = caixa(Frame1, "Text1");
  Text3 = caixa(Frame1, "Text3");
  Text4 = caixa(Frame1, "Text4");
  CLocalizar1 = Botao(Frame1, "CLocalizar1", QStringLiteral("Localizar"));
  CLocalizar2 = Botao(Frame1, "CLocalizar2", QStringLiteral("Localizar"));
  CLocalizar3 = Botao(Frame1, "CLocalizar3", QStringLiteral("Localizar"));
  passo1->addWidget(Rotulo(Frame1, "Label1", QStringLiteral("Localizar Venda por Código:")), 0, 0, 1, 2);
  passo1->addWidget(Text1, 1, 0);
  passo1->addWidget(CLocalizar1, 1, 1);
  passo1->addWidget(Rotulo(Frame1, "Label2", QStringLiteral("Localizar por Produto:")), 2, 0, 1, 2);
  passo1->addWidget(Text3, 3, 0);
  passo1->addWidget(CLocalizar2, 3, 1);
  passo1->addWidget(Rotulo(Frame1, "Label3", QStringLiteral("Localizar por Cód. Barras do Produto:")), 4, 0, 1, 2);
  passo1->addWidget(Text4, 5, 0);
  passo1->addWidget(CLocalizar3, 5, 1);
  Label4 = Rotulo(Frame1, "Label4", QStringLiteral("Código da Venda:"));
  passo1->addWidget(Label4, 6, 0, 1, 2);
  Data1 = new forms::DataControl(Frame1);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->hide();
  DBGrid1 = new forms::DBGrid(Frame1);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(Data1);
  DBGrid1->SetColumns({{QStringLiteral("Cod Venda"), QStringLiteral("CodVenda"), {}, 75},
                       {QStringLiteral("Produto"), QStringLiteral("Produto"), {}, 180},
                       {QStringLiteral("Data"), QStringLiteral("StData"), {}, 80},
                       {QStringLiteral("Valor Unit."), QStringLiteral("ValUnit"), QStringLiteral("Currency"), 85},
                       {QStringLiteral("Qtde"), QStringLiteral("Qtde"), {}, 45},
                       {QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("Currency"), 85},
                       {QStringLiteral("Desc."), QStringLiteral("ComDesc"), QStringLiteral("Yes/No"), 50},
                       {QStringLiteral("(%)"), QStringLiteral("PercDesc"), {}, 45},
                       {QStringLiteral("Val Desc"), QStringLiteral("ValDesc"), QStringLiteral("Currency"), 80},
                       {QStringLiteral("Valor Pago"), QStringLiteral("Valor"), QStringLiteral("Currency"), 85},
                       {QStringLiteral("Forma Pag."), QStringLiteral("Pag"), {}, qMax(90, LarguraFormaPag(DBGrid1->fontMetrics()))},
                       {QStringLiteral("Liquido"), QStringLiteral("Liquido"), QStringLiteral("Currency"), 85}});
  DBGrid1->SetAllowUpdate(false);
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  DBGrid1->setMinimumHeight(120);
  // The sale line shows from its number to its quantity without scrolling;
  // the columns after these are scrolled to.
  int linhaVisivel = 2 * DBGrid1->frameWidth() + qMax(DBGrid1->verticalHeader()->sizeHint().width(),
                                                       DBGrid1->verticalHeader()->minimumWidth());
  for (int c = 0; c <= 4; ++c) linhaVisivel += DBGrid1->columnWidth(c);
  DBGrid1->setMinimumWidth(linhaVisivel);
  passo1->addWidget(DBGrid1, 7, 0, 1, 2);
  auto* organiza = new QHBoxLayout;
  COrgCod = Botao(Frame1, "COrgCod", QStringLiteral("Organizar por Código"));
  COrgProd = Botao(Frame1, "COrgProd", QStringLiteral("Organizar por Produto"));
  CProx1 = Botao(Frame1, "CProx1", QStringLiteral("Próximo Passo >>"));
  organiza->addWidget(COrgCod);
  organiza->addWidget(COrgProd);
  organiza->addStretch(1);
  organiza->addWidget(CProx1);
  passo1->addLayout(organiza, 8, 0, 1, 2);

  // ---- step two ----
  Frame3 = painel(this, "Frame3", QString());
  auto* passo2 = new QGridLayout(Frame3);
  Text5 = caixa(Frame3, "Text5", true);
  Text6 = caixa(Frame3, "Text6", true);
  Text12 = caixa(Frame3, "Text12", true);
  Text9 = caixa(Frame3, "Text9", true);
  Text7 = caixa(Frame3, "Text7", true);
  Text8 = caixa(Frame3, "Text8", true);
  Text10 = caixa(Frame3, "Text10", true);
  Text11 = caixa(Frame3, "Text11", true);
  passo2->addWidget(Rotulo(Frame3, "Label5", QStringLiteral("Produto a Ser Devolvido:")), 0, 0, 1, 3);
  passo2->addWidget(Text5, 1, 0, 1, 3);
  passo2->addWidget(Rotulo(Frame3, "Label6", QStringLiteral("Cód. Venda")), 2, 0);
  passo2->addWidget(Rotulo(Frame3, "Label7", QStringLiteral("Data da Venda:")), 2, 1);
  passo2->addWidget(Rotulo(Frame3, "Label8", QStringLiteral("Valor (R$):")), 2, 2);
  passo2->addWidget(Text6, 3, 0);
  passo2->addWidget(Text12, 3, 1);
  passo2->addWidget(Text9, 3, 2);
  passo2->addWidget(Rotulo(Frame3, "Label9", QStringLiteral("Será trocado pelo Produto:")), 4, 0, 1, 3);
  passo2->addWidget(Text7, 5, 0, 1, 3);
  passo2->addWidget(Rotulo(Frame3, "Label10", QStringLiteral("Cód. Produto")), 6, 0);
  passo2->addWidget(Rotulo(Frame3, "Label11", QStringLiteral("Valor (R$):")), 6, 2);
  passo2->addWidget(Text8, 7, 0);
  passo2->addWidget(Text10, 7, 2);
  CProdLocalizar = Botao(Frame3, "CProdLocalizar", QStringLiteral("Localizar o Produto que será Trocado..."));
  passo2->addWidget(CProdLocalizar, 8, 0, 1, 3);
  Label12 = Rotulo(Frame3, "Label12", QStringLiteral("Vale (R$):"));
  Negrito(Label12);
  passo2->addWidget(Label12, 9, 0, 1, 2);
  passo2->addWidget(Text11, 10, 0, 1, 2);
  CFinalizar = Botao(Frame3, "CFinalizar", QStringLiteral("Finalizar Troca"));
  CCancelar = Botao(Frame3, "CCancelar", QStringLiteral("Cancelar"));
  passo2->addWidget(CFinalizar, 11, 0, 1, 2);
  passo2->addWidget(CCancelar, 11, 2);
  passo2->setRowStretch(12, 1);
  QSizePolicy guarda = Frame3->sizePolicy();
  guarda.setRetainSizeWhenHidden(true);
  Frame3->setSizePolicy(guarda);

  CSair = Botao(this, "CSair", QStringLiteral("Sair"));
  auto* raiz = new QVBoxLayout(this);
  auto* passos = new QHBoxLayout;
  passos->addWidget(Frame1, 3);
  passos->addWidget(Frame3, 2);
  raiz->addLayout(passos, 1);
  auto* baixo = new QHBoxLayout;
  baixo->addStretch(1);
  baixo->addWidget(CSair);
  raiz->addLayout(baixo);

  // ---- product picker, laid over the window when asked for ----
  Frame2 = painel(this, "Frame2", QString());
  Frame2->setAutoFillBackground(true);
  auto* picker = new QGridLayout(Frame2);
  Text2 = caixa(Frame2, "Text2");
  CLocalizar6 = Botao(Frame2, "CLocalizar6", QStringLiteral("Localizar"));
  picker->addWidget(Rotulo(Frame2, "Label13", QStringLiteral("Localizar:")), 0, 0);
  picker->addWidget(Text2, 0, 1);
  picker->addWidget(CLocalizar6, 0, 2);
  Data2 = new forms::DataControl(Frame2);
  Data2->setObjectName(QStringLiteral("Data2"));
  Data2->hide();
  DBGrid2 = new forms::DBGrid(Frame2);
  DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
  DBGrid2->SetDataSource(Data2);
  DBGrid2->SetColumns({{QStringLiteral("Cod"), QStringLiteral("Cod"), {}, 60},
                       {QStringLiteral("Produto"), QStringLiteral("Produto"), {}, 330},
                       {QStringLiteral("Qtde Disponível"), QStringLiteral("Qtde"), {}, 120},
                       {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Currency"), 100}});
  DBGrid2->SetAllowUpdate(false);
  DBGrid2->SetAllowAddNew(false);
  DBGrid2->SetAllowDelete(false);
  picker->addWidget(DBGrid2, 1, 0, 1, 3);
  auto* pickerBotoes = new QHBoxLayout;
  CProdCanc = Botao(Frame2, "CProdCanc", QStringLiteral("Cancelar"));
  CProdOk = Botao(Frame2, "CProdOk", QStringLiteral("Ok"));
  pickerBotoes->addStretch(1);
  pickerBotoes->addWidget(CProdCanc);
  pickerBotoes->addWidget(CProdOk);
  picker->addLayout(pickerBotoes, 2, 0, 1, 3);
  Frame2->hide();

  // ---- payment of the amount owed ----
  Frame4 = painel(this, "Frame4", QStringLiteral(" RECEBER DO CLIENTE "));
  Frame4->setAutoFillBackground(true);
  auto* pagamento = new QGridLayout(Frame4);
  Text14 = caixa(Frame4, "Text14", true);
  Text14->setText(QStringLiteral("0"));
  Text13 = caixa(Frame4, "Text13", true);
  Text13->setText(QStringLiteral("0,00"));
  pagamento->addWidget(Rotulo(Frame4, "Label15", QStringLiteral("Código")), 0, 0);
  pagamento->addWidget(Rotulo(Frame4, "Label16", QStringLiteral("Valor a ser pago pelo cliente (R$)")), 0, 1);
  pagamento->addWidget(Text14, 1, 0);
  pagamento->addWidget(Text13, 1, 1);
  CDifCanc = Botao(Frame4, "CDifCanc", QStringLiteral("Não Efetuar o Pagamento"));
  CDifPag = Botao(Frame4, "CDifPag", QStringLiteral("Efetuar o Pagamento   Finalizar"));
  pagamento->addWidget(CDifCanc, 2, 0);
  pagamento->addWidget(CDifPag, 2, 1);
  Frame4->hide();

  connect(CLocalizar1, &QPushButton::clicked, this, [this] { CLocalizar1_Click(); });
  connect(CLocalizar2, &QPushButton::clicked, this, [this] { CLocalizar2_Click(); });
  connect(CLocalizar3, &QPushButton::clicked, this, [this] { CLocalizar3_Click(); });
  const auto enter = [this](QLineEdit* caixa, void (FTroca2::*acao)()) {
    forms::OnKeyPress(caixa, [this, acao](int& KeyAscii) {
      if (KeyAscii == 13) (this->*acao)();
    });
  };
  enter(Text1, &FTroca2::CLocalizar1_Click);
  enter(Text3, &FTroca2::CLocalizar2_Click);
  enter(Text4, &FTroca2::CLocalizar3_Click);
  enter(Text2, &FTroca2::CLocalizar6_Click);
  forms::OnLostFocus(Text2, [this] { Text2->setText(store::Maiusculas(Text2->text().trimmed())); });
  connect(CProx1, &QPushButton::clicked, this, [this] { CProx1_Click(); });
  connect(CProdLocalizar, &QPushButton::clicked, this, [this] { CProdLocalizar_Click(); });
  connect(CLocalizar6, &QPushButton::clicked, this, [this] { CLocalizar6_Click(); });
  connect(CProdOk, &QPushButton::clicked, this, [this] { CProdOk_Click(); });
  connect(CProdCanc, &QPushButton::clicked, this, [this] { CProdCanc_Click(); });
  connect(CFinalizar, &QPushButton::clicked, this, [this] { CFinalizar_Click(); });
  connect(CCancelar, &QPushButton::clicked, this, [this] { CCancelar_Click(); });
  connect(CDifPag, &QPushButton::clicked, this, [this] { CDifPag_Click(); });
  connect(CDifCanc, &QPushButton::clicked, this, [this] { CDifCanc_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });

  setFixedSize(qMax(sizeHint().width(), 11910 / 15), qMax(sizeHint().height(), 5880 / 15));
  // The picker covers the window; the payment panel lies over the lower
  // part of step two.
  Frame2->setGeometry(rect());
  Frame4->adjustSize();
  Frame4->move(qMin(6360 / 15, width() - Frame4->width()), qMin(3840 / 15, height() - Frame4->height()));
}

void FTroca2::Form_Activate() {
  // The register open now, as the exchange's write will take it.
  if (!LeCaixaAberto()) store::RegistraErro(QStringLiteral("0013"));
  if (store::CaixaHabilitado == 1 && store::CodCaixa == 0) {
    forms::MsgBox(CaixaFechado, forms::vbCritical, Titulo);
    Unload();
    return;
  }
  ZeraTudo();
  forms::SetFocus(Text1);
  try {
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    Data2->DatabaseName = Data1->DatabaseName;
    Data2->RecordSource = QStringLiteral("SELECT * FROM Estoque ORDER BY Produto");
    Data2->Parameters.clear();
    Data2->Refresh();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
  }
}

void FTroca2::ZeraTudo() {
  for (QLineEdit* t : {Text1, Text3, Text4}) t->clear();
  largaTroca();
  listaVendas(NenhumaLinha, {});
}

// Step two emptied and hidden, step one enabled, no exchange in progress.
void FTroca2::largaTroca() {
  for (QLineEdit* t : {Text5, Text6, Text7, Text8, Text9, Text10, Text11, Text12}) t->clear();
  Frame3->hide();
  Frame1->setEnabled(true);
  ValorVale = dao::Money();
  ValorDiferenca = dao::Money();
  devolveVendido_ = false;
  linhaMostrada_.clear();
}

// A search replaces the list of sale lines; a search that cannot run shows
// an empty list and says why: the clerk would take the empty list for a
// sale that does not exist.
void FTroca2::listaVendas(const QString& sql, const dao::Params& params, const QString& oQue, bool lerInteira) {
  oQueListado_ = oQue;
  listaLidaInteira_ = lerInteira;
  try {
    // A sale's lines (a few, found by the sale's number) are read whole here
    // first: a page of them that cannot be read is told now, not left for
    // the grid to show as a sale with fewer lines than it had. The product
    // and barcode searches, which may pass over every sale line, are not
    // read twice: the grid marks the lines it cannot read as it shows them.
    if (lerInteira) {
      dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
      for (dao::Recordset rs = db.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext()) rs["Produto"].value();
    }
    Data1->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    Data1->RecordSource = sql;
    Data1->Parameters = params;
    Data1->Refresh();
  } catch (const dao::Error& e) {
    try {
      Data1->RecordSource = NenhumaLinha;
      Data1->Parameters.clear();
      Data1->Refresh();
    } catch (const dao::Error&) {
      // The grid would go on showing the previous search's lines as this
      // one's: it shows none.
      Data1->Close();
    }
    if (!oQue.isEmpty()) store::AvisaFalhaDeLeitura(e, oQue, Titulo);
    return;
  }
  // Lines on a page that cannot be read are not in the list: the lines
  // that read are listed, and the search says that it could not read them
  // all (any of them may be of the product searched).
  try {
    Data1->Recordset().raw().RequireEveryRow();
  } catch (const dao::Error& e) {
    if (!oQue.isEmpty()) store::AvisaFalhaDeLeitura(e, oQue, Titulo);
  }
}

void FTroca2::CLocalizar1_Click() {
  bool numero = false;
  const qint64 venda = Text1->text().trimmed().toLongLong(&numero);
  if (numero)
    listaVendas(QStringLiteral("SELECT * FROM Vendas WHERE CodVenda = ?"), {venda},
                QStringLiteral("a venda %1").arg(venda), true);
  else
    listaVendas(NenhumaLinha, {});
  forms::SetFocus(DBGrid1);
}

void FTroca2::CLocalizar2_Click() {
  listaVendas(QStringLiteral("SELECT * FROM Vendas WHERE Produto LIKE ? ORDER BY CodVenda, Produto"),
              {dao::LikeLiteral(Text3->text()) + QLatin1Char('*')},
              QStringLiteral("as vendas do produto \"%1\"").arg(Text3->text().trimmed()));
  forms::SetFocus(DBGrid1);
}

void FTroca2::CLocalizar3_Click() {
  listaVendas(QStringLiteral("SELECT * FROM Vendas WHERE CodBarras = ? ORDER BY CodVenda, Produto"),
              {Text4->text().trimmed()}, QStringLiteral("as vendas do código %1").arg(Text4->text().trimmed()));
  forms::SetFocus(DBGrid1);
}

void FTroca2::CProx1_Click() {
  try {
    forms::DataRecordset& rs = Data1->Recordset();
    if (rs.RecordCount() == 0 || rs.Eof() || rs.Bof()) return;
    if (rs["Produto"].isNull()) {
      forms::MsgBox(QStringLiteral("Produto Inválido!!!"), forms::vbCritical, Titulo);
      return;
    }
    QString devolvido = rs["Produto"].toString();
    std::optional<dao::Money> valor = valorDevolvido(rs);
    const qint64 vendidas = unidadesVendidas(rs);
    const bool restaVendida = unidadesDevolvidas(rs, trocadaAntes(rs)) < vendidas;
    // A line never exchanged gives back one of its own units.
    if (!trocadaAntes(rs) && !restaVendida) {
      forms::MsgBox(semUnidades(vendidas), forms::vbCritical, Titulo);
      return;
    }
    // A line of more than one unit exchanged before may still hold units of
    // its own product: the cashier says which of the two comes back.
    devolveVendido_ = false;
    if (trocadaAntes(rs) && !rs["CodProd"].isNull() && !rs["Qtde"].isNull() && rs["Qtde"].toInt() > 1) {
      const QString vendido = nomeVendido(*Data1);
      const auto reais = [](const std::optional<dao::Money>& v) { return v ? textoValor(*v) : QStringLiteral("0,00"); };
      const QString pergunta =
          QStringLiteral("Este item da venda tem %1 unidades e já foi trocado antes.").arg(rs["Qtde"].toInt()) +
          store::QuebraLinha + QStringLiteral("Qual produto o cliente está devolvendo?") + store::QuebraLinha +
          store::QuebraLinha + QStringLiteral("Sim = %1 (entregue na última troca, R$ %2)").arg(devolvido, reais(valor)) +
          store::QuebraLinha +
          QStringLiteral("Não = %1 (mais uma unidade do produto vendido, R$ %2)").arg(vendido, reais(valorVendido(rs))) +
          store::QuebraLinha + QStringLiteral("Cancelar = escolher outra venda");
      const int resposta = forms::MsgBox(pergunta, forms::vbYesNoCancel + forms::vbQuestion, Titulo);
      if (resposta == forms::vbCancel) return;
      if (resposta == forms::vbNo) {
        if (!restaVendida) {
          forms::MsgBox(semUnidades(vendidas) + store::QuebraLinha +
                            QStringLiteral("Só %1, entregue na última troca, pode voltar.").arg(devolvido),
                        forms::vbCritical, Titulo);
          return;
        }
        devolveVendido_ = true;
        devolvido = vendido;
        valor = valorVendido(rs);
      }
    }
    linhaMostrada_ = estadoDaLinha(rs);
    Text5->setText(devolvido);
    Text6->setText(rs["CodVenda"].isNull() ? QStringLiteral("0") : rs["CodVenda"].toString());
    Text9->setText(valor ? textoValor(*valor) : QStringLiteral("0,00"));
    if (!rs["Data"].isNull()) Text12->setText(rs["Data"].toDate().toString(QStringLiteral("dd/MM/yyyy")));
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    return;
  }
  Frame3->show();
  forms::SetFocus(CProdLocalizar);
  Frame1->setEnabled(false);
}

void FTroca2::CProdLocalizar_Click() {
  try {
    if (Data2->Recordset().RecordCount() > 0) Data2->Recordset().MoveFirst();
  } catch (const dao::Error&) {
  }
  Frame2->setGeometry(rect());
  Frame2->raise();
  Frame2->show();
  forms::SetFocus(Text2);
}

void FTroca2::CLocalizar6_Click() {
  try {
    forms::DataRecordset& rs = Data2->Recordset();
    if (rs.RecordCount() == 0) return;
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("Produto LIKE ?"), {dao::LikeLiteral(Text2->text()) + QLatin1Char('*')});
  } catch (const dao::Error& e) {
    store::AvisaFalhaDeLeitura(e, QStringLiteral("o produto \"%1\"").arg(Text2->text().trimmed()), Titulo);
  }
}

void FTroca2::CProdOk_Click() {
  try {
    forms::DataRecordset& rs = Data2->Recordset();
    if (rs.RecordCount() > 0 && !rs.Eof() && !rs.Bof()) {
      if (rs["Produto"].isNull() || rs["Produto"].toString().trimmed().isEmpty()) {
        forms::MsgBox(QStringLiteral("Produto Inválido!!!"), forms::vbCritical, Titulo);
        return;
      }
      Text7->setText(rs["Produto"].toString());
      if (!rs["Cod"].isNull()) Text8->setText(rs["Cod"].toString());
      if (!rs["Valor"].isNull()) Text10->setText(textoValor(rs["Valor"].toMoney()));
      Frame2->hide();
    }
  } catch (const dao::Error& e) {
    store::AvisaEscolhidoIlegivel(e, QStringLiteral("o produto escolhido"), Titulo);
    // Nothing of a product chosen before stays for Finalizar to hand out in
    // its place; a product deleted at another station leaves the list.
    largaProdutoEscolhido();
    if (e.number() == dao::err::RecordDeleted) Data2->DropGoneRow();
    return;
  }
  const dao::Money devolvido = le(Text9->text());
  const dao::Money novo = le(Text10->text());
  if (devolvido > novo) {
    Label12->setText(QStringLiteral("Valor do Vale (R$)"));
    Text11->setText(textoValor(devolvido - novo));
    ValorVale = le(Text11->text());
    ValorDiferenca = dao::Money();
  } else if (devolvido == novo) {
    Label12->setText(QStringLiteral("Valor a ser Pago (R$)"));
    Text11->setText(QStringLiteral("0,00"));
    ValorVale = dao::Money();
    ValorDiferenca = dao::Money();
  } else {
    Label12->setText(QStringLiteral("Valor a ser Pago (R$)"));
    Text11->setText(textoValor(novo - devolvido));
    ValorVale = dao::Money();
    ValorDiferenca = le(Text11->text());
  }
}

void FTroca2::CProdCanc_Click() { Frame2->hide(); }

void FTroca2::largaProdutoEscolhido() {
  for (QLineEdit* t : {Text7, Text8, Text10, Text11}) t->clear();
  ValorVale = dao::Money();
  ValorDiferenca = dao::Money();
}

// The sale line, both stock moves and the voucher or the amount owed are
// one transaction: a failure leaves none of them. The voucher's code is
// taken inside it, so two stations never hand out the same one. A line that
// another station changed since step two showed it (exchanged it, most
// often), or a product to hand out that another station deleted since it
// was chosen, is left alone and nothing is stored.
FTroca2::Gravacao FTroca2::gravaTroca(qint64 linha, QString& codigo) {
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  db.Attach(store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF));
  db.BeginTrans();
  try {
    // The register open now: it may have been opened or closed at another
    // station since this one last read it.
    const CaixaDaEscrita caixa = CaixaParaEscrita(db, store::CodCaixa, store::NomeCaixa, store::CaixaHabilitado);
    AdotaCaixa(caixa);
    if (caixa.recusa()) throw dao::Error(dao::err::Generic, CaixaFechado);
    dao::Recordset venda = db.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE Cod = ?"), {linha});
    if (venda.Eof())
      throw dao::Error(dao::err::Generic, QStringLiteral("A venda escolhida não existe mais!!!"));
    if (estadoDaLinha(venda) != linhaMostrada_) {
      db.Rollback();
      return Gravacao::LinhaAlterada;
    }
    // The product handed out, looked for inside the write, as the counter
    // looks for a product before it joins a sale.
    const qint64 entregue = Text8->text().trimmed().toLongLong();
    if (!EstoqueDoProduto(db, entregue)) {
      db.Rollback();
      return Gravacao::ProdutoExcluido;
    }
    // The product coming back: one more unit of the product sold when the
    // cashier said so, else the one the line's last exchange handed out; a
    // line stored before that was kept, or never exchanged, holds only the
    // product sold.
    const int novo = venda.FieldIndex(QStringLiteral("CodProdNovo"));
    const dao::Value devolvido = !devolveVendido_ && novo >= 0 && !venda[novo].isNull() ? venda[novo].value()
                                                                                          : venda["CodProd"].value();
    // A unit of the product sold comes back: one the line still holds, also
    // when another station exchanged the line meanwhile.
    const bool trocada = !venda["Troca"].isNull() && venda["Troca"].toInt() == 1 && !venda["ProdTrocaVal"].isNull();
    const bool voltaVendido = devolveVendido_ || !trocada;
    const qint64 devolvidas = unidadesDevolvidas(venda, trocada);
    if (voltaVendido && devolvidas >= unidadesVendidas(venda))
      throw dao::Error(dao::err::Generic, semUnidades(unidadesVendidas(venda)));
    const int contagem = venda.FieldIndex(QStringLiteral("QtdeDevolvida"));
    venda.Edit();
    if (contagem >= 0) venda[contagem] = devolvidas + (voltaVendido ? 1 : 0);
    venda["Troca"] = 1;
    venda["Vale"] = ValorVale;
    venda["Diferenca"] = ValorDiferenca;
    venda["ProdTroca"] = dao::CutToWidth(Text5->text(), 255);
    venda["ProdTrocaVal"] = le(Text9->text());
    venda["ProdTrocaCod"] = devolvido;
    if (novo >= 0) venda[novo] = entregue;
    // The new product's name may be longer than the line keeps.
    venda["Produto"] = dao::CutToWidth(Text7->text(), 50);
    venda.Update();

    const auto move = [&db](qint64 cod, int unidades) {
      dao::Recordset est = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Cod = ?"), {cod});
      if (est.Eof()) return;
      est.MoveLast();
      const dao::Value q = est["Qtde"].value();
      if (q.isNull()) return;  // a stock nobody counts stays uncounted
      est.Edit();
      est["Qtde"] = q.toMoney() + dao::Money::fromInt(unidades);
      est.Update();
    };
    if (!devolvido.isNull()) move(devolvido.toInt(), +1);
    move(entregue, -1);

    const bool vale = ValorVale > dao::Money();
    if (vale || ValorDiferenca > dao::Money()) {
      const QString tabela = vale ? QStringLiteral("VCli") : QStringLiteral("DCli");
      dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY Cod").arg(tabela));
      qint64 numero = 1;
      if (!rs.Eof()) {
        rs.MoveLast();
        numero = rs["Cod"].toInt() + 1;
      }
      codigo = store::CompletaZeros(qint32(numero), 6);
      rs.AddNew();
      rs["Valor"] = le(Text11->text());
      rs["Data"] = store::Hoje();
      rs["CB"] = codigo;
      rs[vale ? QStringLiteral("Ut") : QStringLiteral("Pg")] = 0;
      rs["Cx"] = caixa.caixa;
      rs["CxNome"] = dao::CutToWidth(caixa.nome, 100);
      rs.Update();
    }
    db.CommitTrans();
  } catch (...) {
    try {
      db.Rollback();
    } catch (const dao::Error&) {
    }
    throw;
  }
  return Gravacao::Gravada;
}

void FTroca2::CFinalizar_Click() {
  if (Text7->text().trimmed().isEmpty() || Text8->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Selecione o produto que será trocado!!!"), forms::vbCritical, Titulo);
    forms::SetFocus(CProdLocalizar);
    return;
  }
  QString codigo;
  Gravacao gravada = Gravacao::LinhaAlterada;
  try {
    forms::DataRecordset& rs = Data1->Recordset();
    if (rs.RecordCount() == 0 || rs.Eof() || rs.Bof()) return;
    const qint64 linha = rs["Cod"].toInt();
    gravada = gravaTroca(linha, codigo);
  } catch (const dao::Error& e) {
    forms::MsgBox(QStringLiteral("Não foi possível gravar a troca!!! ") + e.description() +
                      QStringLiteral(" Nada foi gravado."),
                  forms::vbCritical, Titulo);
    return;
  }
  if (gravada == Gravacao::LinhaAlterada) {
    forms::MsgBox(LinhaAlterada, forms::vbCritical, Titulo);
    mostraLinhaComoEsta();
    return;
  }
  if (gravada == Gravacao::ProdutoExcluido) {
    store::AvisaEscolhidoExcluido(QStringLiteral("o produto escolhido"), Titulo);
    largaProdutoEscolhido();
    try {
      Data2->Refresh();  // the picker offers the products as the file holds them now
    } catch (const dao::Error&) {
      // its search tells it when the picker is opened again
    }
    forms::SetFocus(CProdLocalizar);
    return;
  }
  Frame1->setEnabled(true);
  const QString diferenca = Text11->text();
  if (ValorVale > dao::Money()) {
    FValeCli& v = forms::Get<FValeCli>();
    v.LBarCode->setText(codigo);
    v.Label2->setText(diferenca);
    EscreveData(v.Text5, v.Text6, v.Text7, store::Hoje());
    v.Show();
  } else if (ValorDiferenca > dao::Money()) {
    Text14->setText(codigo);
    Text13->setText(textoValor(le(diferenca)));
    Frame4->raise();
    Frame4->show();
    forms::SetFocus(Text13);
  }
  ZeraTudo();
}

// Back to step one with the search kept: the list shows the sale line as
// it stands now, for the clerk to take it again.
void FTroca2::mostraLinhaComoEsta() {
  largaTroca();
  // The same search again, read as a search reads: a list it cannot read
  // whole is told as the search tells it.
  const QString sql = Data1->RecordSource;
  const dao::Params params = Data1->Parameters;
  const QString oQue = oQueListado_;
  listaVendas(sql, params, oQue, listaLidaInteira_);
  forms::SetFocus(DBGrid1);
}

void FTroca2::CCancelar_Click() {
  Frame1->setEnabled(true);
  Frame3->hide();
  ZeraTudo();
}

void FTroca2::CDifPag_Click() {
  try {
    dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM DCli WHERE CB = ?"), {Text14->text()});
    if (rs.Eof()) {
      forms::MsgBox(QStringLiteral("Não há diferença com este código cadastrada!!!"), forms::vbCritical, Titulo);
    } else {
      rs.MoveLast();
      rs.Edit();
      rs["Pg"] = 1;
      rs.Update();
    }
  } catch (const dao::Error& e) {
    forms::MsgBox(QStringLiteral("Não foi possível registrar o pagamento!!! ") + e.description(), forms::vbCritical,
                  Titulo);
    return;
  }
  CDifCanc_Click();
}

void FTroca2::CDifCanc_Click() {
  Frame4->hide();
  Frame1->setEnabled(true);
  Text13->setText(QStringLiteral("0,00"));
  Text14->setText(QStringLiteral("0"));
}

void FTroca2::CSair_Click() { Unload(); }

}  // namespace sales
