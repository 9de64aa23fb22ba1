#include "FCotacao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <optional>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "purchasing/Controles.h"
#include "purchasing/Cotacoes.h"
#include "purchasing/FCotAddForn.h"
#include "purchasing/FCotAddProd.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace purchasing {

using forms::MsgBox;

namespace {
const QString kPorCodigo = QStringLiteral("SELECT * FROM Cotacao ORDER BY Cod DESC");
const QString kFornecedores = QStringLiteral("SELECT * FROM CotacaoForn WHERE CodCotacao = ?");
const QColor kVerde(0, 128, 0);
const QColor kVermelho(255, 0, 0);
const QString kCiano = QStringLiteral("QPushButton { background: rgb(192, 255, 255); }");
const QString kRosa = QStringLiteral("background: rgb(255, 192, 192);");
}  // namespace

FCotacao::FCotacao() {
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true});
}

void FCotacao::CreateControls() {
  setObjectName(QStringLiteral("FCotacao"));
  SetCaption(QString());
  auto* raiz = new QGridLayout(this);

  auto botao = [&](QWidget* pai, QPushButton*& b, const char* nome, const QString& texto) {
    b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
  };
  auto quadro = [&](QGroupBox*& q, const char* nome, const QString& titulo) {
    q = new QGroupBox(titulo, this);
    q->setObjectName(QLatin1String(nome));
    return q;
  };
  auto lista = [&](QWidget* pai, forms::DataControl*& data, const char* nData, forms::DBGrid*& grade, const char* nGrade,
                   const QList<forms::GridColumn>& colunas) {
    data = new forms::DataControl(pai);
    data->setObjectName(QLatin1String(nData));
    data->hide();
    grade = new forms::DBGrid(pai);
    grade->setObjectName(QLatin1String(nGrade));
    grade->SetDataSource(data);
    grade->SetColumns(colunas);
    grade->SetAllowUpdate(false);
    grade->SetAllowAddNew(false);
    grade->SetAllowDelete(false);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    // Rows are chosen with the mouse; no key reaches the lists.
    forms::OnKeyDown(grade, [](int& KeyCode, int) { KeyCode = 0; });
    forms::OnKeyPress(grade, [](int& KeyAscii) { KeyAscii = 0; });
  };

  // ---- quotations
  quadro(Frame1, "Frame1", QStringLiteral(" COTAÇÕES "));
  auto* v1 = new QVBoxLayout(Frame1);
  Label8 = new QLabel(Frame1);
  Label8->setObjectName(QStringLiteral("Label8"));
  Label8->setStyleSheet(kRosa);
  Label8->setAlignment(Qt::AlignCenter);
  QSizePolicy guarda = Label8->sizePolicy();
  guarda.setRetainSizeWhenHidden(true);
  Label8->setSizePolicy(guarda);
  Label8->hide();
  lista(Frame1, Data1, "Data1", DBGrid1, "DBGrid1",
        {{QStringLiteral("Código"), QStringLiteral("CodCotacao"), {}, 80},
         {QStringLiteral("Data"), QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy"), 90},
         {QStringLiteral("Hora"), QStringLiteral("Hora"), {}, 80}});
  DBGrid1->setMinimumHeight(180);
  quadro(Frame6, "Frame6", QStringLiteral(" SITUAÇÃO "));
  Frame6->setParent(Frame1);
  auto* vs = new QVBoxLayout(Frame6);
  Label5 = new QLabel(QStringLiteral("EM ABERTO"), Frame6);
  Label5->setObjectName(QStringLiteral("Label5"));
  QFont negrito = Label5->font();
  negrito.setBold(true);
  Label5->setFont(negrito);
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setMinimumWidth(Label5->fontMetrics().horizontalAdvance(QStringLiteral("FINALIZADO")) + 8);
  vs->addWidget(Label5);
  auto* b1 = new QHBoxLayout;
  b1->addWidget(botao(Frame1, CCotDel, "CCotDel", QStringLiteral("&Deletar Cotação")));
  b1->addWidget(botao(Frame1, CCotadd, "CCotadd", QStringLiteral("&Nova Cotação")));
  b1->addWidget(Frame6);
  v1->addWidget(Data1);
  v1->addWidget(Label8);
  v1->addWidget(DBGrid1, 1);
  v1->addLayout(b1);

  // ---- products
  quadro(Frame2, "Frame2", QStringLiteral(" LISTA DE PRODUTOS COTADOS "));
  auto* v2 = new QVBoxLayout(Frame2);
  lista(Frame2, Data2, "Data2", DBGrid2, "DBGrid2",
        {{QStringLiteral("Produtos"), QStringLiteral("Nome"), {}, 200}, {QStringLiteral("Qtde"), QStringLiteral("Qtde"), {}, 60}});
  auto* b2 = new QHBoxLayout;
  b2->addWidget(botao(Frame2, CProdDel, "CProdDel", QStringLiteral("Deletar Produto")));
  b2->addWidget(botao(Frame2, CProdAdd, "CProdAdd", QStringLiteral("Adicionar Produto")));
  v2->addWidget(Data2);
  v2->addWidget(DBGrid2, 1);
  v2->addLayout(b2);

  // ---- suppliers
  quadro(Frame3, "Frame3", QStringLiteral(" FORNECEDOR "));
  auto* v3 = new QVBoxLayout(Frame3);
  lista(Frame3, Data3, "Data3", DBGrid3, "DBGrid3", {{QStringLiteral("Fornecedor"), QStringLiteral("Nome"), {}, 300}});
  // The one column is as wide as the list shows it: a name longer than that
  // ends in "…" and shows whole in its tool tip.
  // (A stretched last section would keep its 300 px as its least.)
  DBGrid3->horizontalHeader()->setStretchLastSection(false);
  DBGrid3->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  auto* b3 = new QHBoxLayout;
  b3->addWidget(botao(Frame3, CFornDel, "CFornDel", QStringLiteral("Deletar Fornecedor")));
  b3->addWidget(botao(Frame3, CFornAdd, "CFornAdd", QStringLiteral("Adicionar Fornecedor")));
  botao(Frame3, CFornFinalizar, "CFornFinalizar", QStringLiteral("Selecionar Este Fornecedor      F I N A L I Z A R"));
  CFornFinalizar->setStyleSheet(QStringLiteral("QPushButton { ") + kRosa + QStringLiteral(" }"));
  v3->addWidget(Data3);
  v3->addWidget(DBGrid3, 1);
  v3->addLayout(b3);
  v3->addWidget(CFornFinalizar);

  // ---- the offer
  quadro(Frame4, "Frame4", QStringLiteral(" COTAÇÃO "));
  auto* v4 = new QVBoxLayout(Frame4);
  auto caixa = [&](QLabel*& l, const char* nl, const QString& legenda, QLineEdit*& t, const char* nt, const char* campo) {
    t = new QLineEdit(Frame4);
    t->setObjectName(QLatin1String(nt));
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    t->setStyleSheet(QStringLiteral("QLineEdit { color: rgb(0, 0, 192); }"));
    l = new QLabel(legenda, Frame4);
    l->setObjectName(QLatin1String(nl));
    l->setBuddy(t);
    v4->addWidget(l);
    v4->addWidget(t);
    Data3->Bind(t, QLatin1String(campo));
  };
  Data3->LockedHint =
      QStringLiteral("Para digitar a cotação de um fornecedor, pressione \"Adicionar Fornecedor\" ou escolha um na lista.");
  caixa(Label1, "Label1", QStringLiteral("Valor Total (R$)"), Text1, "Text1", "Valor");
  caixa(Label2, "Label2", QStringLiteral("Condições"), Text2, "Text2", "Condicoes");
  caixa(Label3, "Label3", QStringLiteral("Obs.:"), Text3, "Text3", "Obs");
  Text1->setMaxLength(15);  // the offer's column holds 15 characters
  Text2->setMaxLength(255);
  Text3->setMaxLength(255);
  v4->addWidget(botao(Frame4, COrgNome, "COrgNome", QStringLiteral("Organizar Fornecedores por Ordem Alfabética")));
  v4->addWidget(botao(Frame4, COrgVal, "COrgVal", QStringLiteral("Organizar Fornecedores por Ordem do &Valor da Cotação")));

  // ---- sorting and leaving
  quadro(Frame5, "Frame5", QStringLiteral(" Organizar Cotações "));
  auto* v5 = new QHBoxLayout(Frame5);
  v5->addWidget(botao(Frame5, COrgCod, "COrgCod", QStringLiteral("Por &Código")));
  v5->addWidget(botao(Frame5, COrgData, "COrgData", QStringLiteral("Por &Data / Hora")));
  v5->addWidget(botao(Frame5, COrgSit, "COrgSit", QStringLiteral("Por &Situação")));
  v5->addStretch(1);
  v5->addWidget(botao(Frame5, CSalvar, "CSalvar", QStringLiteral("Salva&r")));
  v5->addWidget(botao(Frame5, CSair, "CSair", QStringLiteral("&Sair")));

  raiz->addWidget(Frame1, 0, 0);
  raiz->addWidget(Frame4, 1, 0);
  raiz->addWidget(Frame2, 0, 1);
  raiz->addWidget(Frame3, 1, 1);
  raiz->addWidget(Frame5, 2, 0, 1, 2);
  raiz->setColumnStretch(1, 1);

  connect(Data1, &forms::DataControl::Reposition, this, [this] { Data1_Reposition(); });
  connect(Data3, &forms::DataControl::Reposition, this, [this] { Data3_Reposition(); });
  forms::OnLostFocus(Text1, [this] { Text1_LostFocus(); });
  connect(Text1, &QLineEdit::textEdited, this, [this] { ofertaNaoEscolhida_ = false; });
  const std::pair<QPushButton*, void (FCotacao::*)()> acoes[] = {
      {CCotadd, &FCotacao::CCotadd_Click},   {CCotDel, &FCotacao::CCotDel_Click},
      {CProdAdd, &FCotacao::CProdAdd_Click}, {CFornAdd, &FCotacao::CFornAdd_Click},
      {CFornDel, &FCotacao::CFornDel_Click}, {CFornFinalizar, &FCotacao::CFornFinalizar_Click},
      {COrgCod, &FCotacao::COrgCod_Click},   {COrgData, &FCotacao::COrgData_Click},
      {COrgSit, &FCotacao::COrgSit_Click},   {COrgNome, &FCotacao::COrgNome_Click},
      {COrgVal, &FCotacao::COrgVal_Click},   {CSalvar, &FCotacao::CSalvar_Click},
      {CSair, &FCotacao::CSair_Click}};
  for (const auto& [b, acao] : acoes) connect(b, &QPushButton::clicked, this, [this, acao = acao] { (this->*acao)(); });

  const QSize tamanho = sizeHint();
  resize(tamanho);
  Centraliza(this, tamanho);
}

void FCotacao::Lista(forms::DataControl* data, const QString& sql, const dao::Params& params) {
  data->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
  data->RecordSource = sql;
  data->Parameters = params;
  data->Refresh();
}

void FCotacao::ListaFornecedores(const QString& ordem) {
  Lista(Data3, kFornecedores + ordem, {qint64(CodCotacaoAtual)});
}

bool FCotacao::TemLinha(forms::DataControl* data) {
  if (!data->IsOpen() || data->CurrentRow() < 0) return false;
  forms::DataRecordset& rs = data->Recordset();
  return rs.RecordCount() > 0 && !rs.Eof() && !rs.Bof() && data->CurrentRow() < rs.RecordCount();
}

void FCotacao::Situacao(bool finalizada) {
  Label5->setText(finalizada ? QStringLiteral("FINALIZADO") : QStringLiteral("EM ABERTO"));
  QPalette p = Label5->palette();
  p.setColor(QPalette::WindowText, finalizada ? kVermelho : kVerde);
  Label5->setPalette(p);
}

void FCotacao::Destaca(QPushButton* b, bool sim) { b->setStyleSheet(sim ? kCiano : QString()); }

void FCotacao::Form_Load() {
  store::FormPronto = false;
  Situacao(false);
  try {
    Lista(Data1, QStringLiteral("Cotacao"));
    Lista(Data2, QStringLiteral("CotacaoProd"));
    Lista(Data3, QStringLiteral("CotacaoForn"));
    Lista(Data1, kPorCodigo);
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  store::FormPronto = true;
}

void FCotacao::Form_Activate() {
  try {
    ListaFornecedores(QString());
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FCotacao::Data1_Reposition() {
  Label8->hide();
  Situacao(false);
  // Until the chosen row is read no quotation is current: one that cannot
  // be read leaves none, never the quotation chosen before it.
  CodCotacaoAtual = 0;
  // The quotation chosen found gone, none chosen in its place: none's
  // lines are listed, to be acted on as its.
  const bool nenhuma = !TemLinha(Data1) && Data1->GoneRowDropped();
  if (!TemLinha(Data1) && !nenhuma) return;
  dao::Value situacao;
  if (!nenhuma) try {
      forms::DataRecordset& rs = Data1->Recordset();
      const qint32 cod = qint32(rs["Cod"].toInt());
      situacao = rs["Situacao"].value();
      CodCotacaoAtual = cod;
    } catch (const dao::Error& e) {
      store::AvisaEscolhidoIlegivel(e, CotacaoEscolhida);
    }
  try {
    // The lines of the quotation read; none for a row that could not be.
    Lista(Data2, QStringLiteral("SELECT * FROM CotacaoProd WHERE CodCotacao = ? ORDER BY Nome"), {qint64(CodCotacaoAtual)});
    ListaFornecedores(QStringLiteral(" ORDER BY Nome"));
    if (CodCotacaoAtual == 0 || situacao.isNull() || situacao.toInt() != 1) return;
    Situacao(true);
    Label8->setText(QStringLiteral("FORNECEDOR APROVADO - Não Computado"));
    Label8->show();
    forms::DataRecordset& forn = Data3->Recordset();
    if (forn.RecordCount() == 0) return;
    // The first approved supplier by name becomes the current one.
    forn.FindFirst(QStringLiteral("Aprovado <> 0"));
    if (!forn.NoMatch()) Label8->setText(QStringLiteral("FORNECEDOR APROVADO - ") + forn["Nome"].toString());
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

bool FCotacao::TomaCotacaoEscolhida() {
  if (store::NenhumEscolhido(*Data1)) return false;
  if (!TemLinha(Data1)) return true;
  const std::optional<dao::Value> cod = store::ChaveEscolhida(*Data1, QStringLiteral("Cod"), CotacaoEscolhida);
  if (!cod) return false;
  CodCotacaoAtual = qint32(cod->toInt());
  return true;
}

void FCotacao::Data3_Reposition() {
  ofertaNaoEscolhida_ = false;
  if (!TemLinha(Data3)) return;
  const QString preco = Text1->text();
  if (store::AparaEspacos(preco).isEmpty() || preco == QLatin1String("0,00")) forms::SetFocus(Text1);
}

void FCotacao::Text1_LostFocus() {
  if (ofertaNaoEscolhida_ || !TemLinha(Data3)) return;
  QString texto = Text1->text();
  if (store::AparaEspacos(texto).isEmpty()) texto = QStringLiteral("0,00");
  const QString formatado = store::FormataValor(texto);
  if (formatado != Text1->text()) Text1->setText(formatado);
}

void FCotacao::CCotadd_Click() {
  store::FormPronto = false;
  Situacao(false);
  try {
    dao::Database mdbf = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    const qint64 cod = CriaCotacao(mdbf);
    Lista(Data1, kPorCodigo);
    // Our own quotation, by its number: another station's may be newer.
    Data1->Recordset().FindFirst(QStringLiteral("Cod = ?"), {cod});
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  Destaca(CProdAdd, true);
  store::FormPronto = true;
  forms::SetFocus(CProdAdd);
}

void FCotacao::CCotDel_Click() {
  if (store::NenhumEscolhido(*Data1)) return;  // no question about nobody
  if (MsgBox(QStringLiteral("Tem Certeza?"), forms::vbYesNo) != forms::vbYes) return;
  // No quotation, nothing to delete.
  if (!TemLinha(Data1)) return;
  const std::optional<dao::Value> escolhida = store::ChaveEscolhida(*Data1, QStringLiteral("Cod"), CotacaoEscolhida);
  if (!escolhida) return;
  bool apagada = false;
  try {
    const qint64 cod = escolhida->toInt();
    CodCotacaoAtual = qint32(cod);
    Data3->UpdateControls();  // the offer typed for a supplier that goes
    apagada = ApagaCotacao(Data1->Database(), cod);
    if (apagada) {
      Lista(Data2, QStringLiteral("SELECT * FROM CotacaoProd WHERE CodCotacao = ?"), {cod});
      ListaFornecedores(QString());
      Data1->Refresh();
    }
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  if (!apagada) {
    // It leaves the list, and no other quotation is chosen in its place.
    Data1->DropGoneRow();
    store::AvisaEscolhidoExcluido(CotacaoEscolhida);
    return;
  }
  MsgBox(QStringLiteral("Deletado com Sucesso!!!"), forms::vbOKOnly);
}

void FCotacao::CProdAdd_Click() {
  if (!TomaCotacaoEscolhida()) return;
  Destaca(CProdAdd, false);
  Destaca(CFornAdd, true);
  FCotAddProd& p = forms::Get<FCotAddProd>();
  p.ParaCotacao(CodCotacaoAtual);
  forms::Show(p);
}

void FCotacao::CFornAdd_Click() {
  if (!TomaCotacaoEscolhida()) return;
  Destaca(CFornAdd, false);
  FCotAddForn& p = forms::Get<FCotAddForn>();
  p.ParaCotacao(CodCotacaoAtual);
  forms::Show(p);
}

void FCotacao::CFornDel_Click() {
  if (store::NenhumEscolhido(*Data3) || !TemLinha(Data3)) return;
  try {
    // One found gone leaves the list, none chosen in its place.
    if (store::ApagaEscolhido(*Data3, QStringLiteral("CotacaoForn"), QStringLiteral("Cod"), QStringLiteral("o fornecedor escolhido")))
      Data3->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FCotacao::CFornFinalizar_Click() {
  // Only a supplier of a quotation can be approved: one chosen in each list.
  if (store::NenhumEscolhido(*Data1) || store::NenhumEscolhido(*Data3) || !TemLinha(Data1) || !TemLinha(Data3)) return;
  // The key of a list's current row; none when the row was found deleted
  // at another station.
  const auto chave = [](forms::DataControl* data) -> std::optional<qint64> {
    try {
      return data->Recordset()["Cod"].toInt();
    } catch (const dao::Error& e) {
      if (e.number() != dao::err::RecordDeleted) throw;
      return std::nullopt;
    }
  };
  Finalizacao feita = Finalizacao::Feita;
  try {
    // Both keys are taken first: a row found gone while the offer is stored
    // can no longer be read.
    const std::optional<qint64> cotacao = chave(Data1);
    const std::optional<qint64> fornecedor = chave(Data3);
    if (!cotacao) {
      feita = Finalizacao::CotacaoApagada;
    } else if (!fornecedor) {
      feita = Finalizacao::FornecedorApagado;
    } else {
      // The offer typed for the supplier is stored first: one its row
      // refuses leaves the quotation open.
      Data1->UpdateRecord();
      try {
        Data3->UpdateRecord();
      } catch (const dao::Error& e) {
        // A supplier deleted at another station has no row for its offer;
        // the finalisation below finds it gone and stores nothing.
        if (e.number() != dao::err::RecordDeleted) throw;
      }
      feita = FinalizaCotacao(Data1->Database(), *cotacao, *fornecedor);
    }
    if (feita == Finalizacao::Feita) {
      // The two rows are read afresh when next looked at; the lists stay
      // where they are and the approval line waits for the next quotation row.
      Data1->Recordset().raw().Reread();
      Data3->Recordset().raw().Reread();
    } else {
      // The row that went leaves its list (what was typed for it with it),
      // and no other is chosen in its place.
      Data3->UpdateControls();
      if (feita == Finalizacao::CotacaoApagada) Data1->DropGoneRow();
      else Data3->DropGoneRow();
      ofertaNaoEscolhida_ = true;
    }
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  if (feita == Finalizacao::CotacaoApagada) {
    MsgBox(QStringLiteral("Esta cotação foi excluída em outra estação!!!"), forms::vbCritical);
    return;
  }
  if (feita == Finalizacao::FornecedorApagado) {
    MsgBox(QStringLiteral("Este fornecedor foi excluído em outra estação!!!"), forms::vbCritical);
    return;
  }
  Situacao(true);
  MsgBox(QStringLiteral("Finalizado com Sucesso!!!"), forms::vbInformation);
}

// Each sort reads its list again and leaves the focus on the quotations.
void FCotacao::Ordena(forms::DataControl* data, const QString& sql) {
  try {
    if (data == Data3) ListaFornecedores(sql);
    else Lista(Data1, sql);
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
  forms::SetFocus(DBGrid1);
}

void FCotacao::COrgCod_Click() { Ordena(Data1, kPorCodigo); }
void FCotacao::COrgData_Click() { Ordena(Data1, QStringLiteral("SELECT * FROM Cotacao ORDER BY Data,Hora DESC")); }
void FCotacao::COrgSit_Click() { Ordena(Data1, QStringLiteral("SELECT * FROM Cotacao ORDER BY Situacao DESC")); }
void FCotacao::COrgNome_Click() { Ordena(Data3, QStringLiteral(" ORDER BY Nome")); }
void FCotacao::COrgVal_Click() { Ordena(Data3, QStringLiteral(" ORDER BY Valor")); }

bool FCotacao::AdicionaProduto(qint64 cotacao, const QString& nome, const dao::Money& qtde) {
  if (!Data2->IsOpen()) Lista(Data2, QStringLiteral("CotacaoProd"));
  if (!AdicionaProdutoCotacao(Data2->Database(), cotacao, nome, qtde)) return false;
  Data2->Refresh();  // the row shows there at once
  return true;
}

void FCotacao::CSalvar_Click() {
  // The supplier the list went on to was never chosen: nothing is stored
  // for it, nor called saved, until the user chooses one or types for it.
  if (ofertaNaoEscolhida_ && !Data3->HasPending()) {
    MsgBox(QStringLiteral("Nada foi gravado: nenhum fornecedor foi escolhido. Escolha um fornecedor na lista e digite "
                          "a cotação dele!!!"),
           forms::vbExclamation);
    return;
  }
  // The offer typed for the current supplier is stored now, or the user is
  // told why not: never "saved" over an offer its supplier's row refused.
  try {
    Data3->SaveEdits();
  } catch (const dao::Error& e) {
    // A supplier gone from the file leaves the list, which goes on to the
    // next one: nobody chose that one.
    if (e.number() == dao::err::RecordDeleted) ofertaNaoEscolhida_ = true;
    MsgBox(QStringLiteral("A cotação do fornecedor não foi salva!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical);
    return;
  }
  MsgBox(QStringLiteral("Salvo com Sucesso!!!"), forms::vbOKOnly);
}

void FCotacao::CSair_Click() { Unload(); }

}  // namespace purchasing
