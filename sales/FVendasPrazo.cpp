#include "FVendasPrazo.h"

#include <QDate>

#include "platform/forms/Dialogs.h"
#include "sales/Venda.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace sales {

namespace {

const QString Titulo = QStringLiteral("Balcora");

// Twips of the window's design to pixels, a fifth larger than designed so
// that every caption fits in today's fonts.
constexpr int Px(int twips) { return twips * 2 / 25; }

template <class W>
W* make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
  return w;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height) {
  auto* b = make<QPushButton>(parent, name, left, top, width, height);
  b->setText(caption);
  return b;
}

QString texto(dao::Money m) {
  QString t = m.toPlainText();
  return store::FormataValor(t);
}

}  // namespace

FVendasPrazo::FVendasPrazo() {
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true});
}

void FVendasPrazo::CreateControls() {
  setObjectName(QStringLiteral("FVendasPrazo"));
  SetCaption(QStringLiteral("Relatório de Vendas a Prazo"));
  setFixedSize(Px(11910), Px(8625));

  Data1 = make<forms::DataControl>(this, "Data1", 0, 0, 0, 0);
  Data1->hide();
  DBGrid1 = make<forms::DBGrid>(this, "DBGrid1", 0, 120, 11655, 6495);
  DBGrid1->SetColumns({{QStringLiteral("Cliente"), QStringLiteral("Cliente"), {}, 220, true},
                       {QStringLiteral("Cód Compra"), QStringLiteral("CodVenda"), {}, 80, true},
                       {QStringLiteral("Num da Parcela"), QStringLiteral("NumdaParcela"), {}, 100, true},
                       {QStringLiteral("Valor da Parcela"), QStringLiteral("ValParc"), QStringLiteral("Currency"), 110, true},
                       {QStringLiteral("Data Vencimento"), QStringLiteral("Data"), {}, 110, true},
                       {QStringLiteral("Forma Pag"), QStringLiteral("Pag"), {}, 110, true},
                       {QStringLiteral("Pago"), QStringLiteral("Pago"), {}, 50, true},
                       {QStringLiteral("Data Receb"), QStringLiteral("DtReceb"), {}, 100, true}});
  DBGrid1->SetAllowUpdate(false);
  DBGrid1->SetAllowAddNew(false);
  DBGrid1->SetAllowDelete(false);
  DBGrid1->SetDataSource(Data1);

  Data2 = make<forms::DataControl>(this, "Data2", 0, 0, 0, 0);
  Data2->hide();
  DBGrid2 = make<forms::DBGrid>(this, "DBGrid2", 120, 6720, 5175, 1695);
  DBGrid2->SetColumns({{QStringLiteral("Produtos Adquiridos"), QStringLiteral("Produto"), {}, 260},
                       {QStringLiteral("Qtde"), QStringLiteral("Qtde"), {}, 60}});
  DBGrid2->SetAllowAddNew(false);
  DBGrid2->SetAllowDelete(false);
  DBGrid2->SetDataSource(Data2);

  CDel = button(this, "CDel", QStringLiteral("Deletar Linha"), 5760, 6720, 2535, 255);
  CDel->setStyleSheet(QStringLiteral("background: #ffc0cb;"));
  COrgPag = button(this, "COrgPag", QStringLiteral("Organizar por Pagamento"), 5760, 7080, 2535, 375);
  COrgDtVenc = button(this, "COrgDtVenc", QStringLiteral("Organizar por Data Vencimento"), 5760, 7440, 2535, 375);
  COrgDt = button(this, "COrgDt", QStringLiteral("Organizar por Data Receb"), 5760, 7800, 2535, 375);
  COrgCli = button(this, "COrgCli", QStringLiteral("Organizar por Cliente"), 5760, 8160, 2535, 375);
  CReceb = button(this, "CReceb", QStringLiteral("&Receber"), 8400, 6720, 1695, 975);
  CSair = button(this, "CSair", QStringLiteral("&Sair"), 10200, 6720, 1575, 975);
  Label1 = make<QLabel>(this, "Label1", 8400, 7800, 3375, 375);
  Label1->setStyleSheet(QStringLiteral("background: #ffd8a8; border: 1px solid black;"));
  Label2 = make<QLabel>(this, "Label2", 8400, 8160, 3375, 375);
  Label2->setStyleSheet(QStringLiteral("background: #006060; color: white; border: 1px solid black;"));

  auto liga = [this](QPushButton* b, void (FVendasPrazo::*f)()) {
    connect(b, &QPushButton::clicked, this, [this, f] { (this->*f)(); });
  };
  liga(CDel, &FVendasPrazo::CDel_Click);
  liga(COrgPag, &FVendasPrazo::COrgPag_Click);
  liga(COrgDtVenc, &FVendasPrazo::COrgDtVenc_Click);
  liga(COrgDt, &FVendasPrazo::COrgDt_Click);
  liga(COrgCli, &FVendasPrazo::COrgCli_Click);
  liga(CReceb, &FVendasPrazo::CReceb_Click);
  liga(CSair, &FVendasPrazo::CSair_Click);
  connect(Data1, &forms::DataControl::Reposition, this, [this] { mostraItens(); });
}

void FVendasPrazo::Form_Load() {
  const QString arquivo = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
  Data1->DatabaseName = arquivo;
  Data2->DatabaseName = arquivo;
  Data2->RecordSource = QStringLiteral("VPrazoProd");
  try {
    Data2->Refresh();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
  }
  ordena(QStringLiteral("Cliente, CodVenda, NumdaParcela"));
  CalculaRec();
}

void FVendasPrazo::ordena(const QString& ordem) {
  Data1->RecordSource = QStringLiteral("SELECT * FROM VPrazo ORDER BY ") + ordem;
  try {
    Data1->Refresh();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
  }
}

void FVendasPrazo::COrgCli_Click() { ordena(QStringLiteral("Cliente, CodVenda, NumdaParcela")); }
void FVendasPrazo::COrgDtVenc_Click() { ordena(QStringLiteral("Data, NumdaParcela")); }
void FVendasPrazo::COrgDt_Click() { ordena(QStringLiteral("DtReceb, NumdaParcela")); }
void FVendasPrazo::COrgPag_Click() { ordena(QStringLiteral("Pago, NumdaParcela")); }
void FVendasPrazo::CSair_Click() { Unload(); }

// The items of the current instalment's sale; a failure leaves the grid as
// it was.
void FVendasPrazo::mostraItens() {
  try {
    if (Data1->CurrentRow() < 0 || Data1->Recordset().RecordCount() == 0) return;
    const dao::Value venda = Data1->Recordset()[QStringLiteral("CodVenda")].value();
    if (venda.isNull()) return;
    Data2->RecordSource = QStringLiteral("SELECT * FROM VPrazoProd WHERE CodVenda = ? ORDER BY Produto");
    Data2->Parameters = {venda.toInt()};
    Data2->Refresh();
  } catch (const dao::Error&) {
  }
}

// Every instalment counts: received when its payment type is missing or it
// is marked "SIM", to receive when it is marked "NÃO".
void FVendasPrazo::CalculaRec() {
  dao::Money aReceber;
  dao::Money recebido;
  // Without the instalments read there is no total: the failure to open
  // them was told already.
  const auto semTotais = [this] {
    Label1->setText(QStringLiteral("TOTAL A RECEBER:"));
    Label2->setText(QStringLiteral("TOTAL RECEBIDO:"));
  };
  if (!Data1->IsOpen()) return semTotais();
  try {
    dao::Recordset rs = Data1->Database().OpenRecordset(QStringLiteral("SELECT Pag, Pago, ValParc FROM VPrazo"));
    for (; !rs.Eof(); rs.MoveNext()) {
      if (rs["ValParc"].isNull()) continue;
      const dao::Money valor = rs["ValParc"].toMoney();
      const QString pago = rs["Pago"].isNull() ? QString() : rs["Pago"].toString();
      if (rs["Pag"].isNull() || pago == QStringLiteral("SIM"))
        recebido += valor;
      else if (pago == QStringLiteral("NÃO"))
        aReceber += valor;
    }
    // Back to the first instalment; none after one found gone, until the
    // user chooses one.
    if (Data1->Recordset().RecordCount() > 0 && !Data1->GoneRowDropped()) Data1->MoveTo(0);
  } catch (const dao::Error& e) {
    semTotais();
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    return;
  }
  Label1->setText(QStringLiteral("TOTAL A RECEBER: R$ ") + texto(aReceber));
  Label2->setText(QStringLiteral("TOTAL RECEBIDO:   R$ ") + texto(recebido));
}

// One write that only an instalment not yet received takes: two stations
// receiving the same instalment record it once. The register open at the
// write (this station's while it is open) is stored with it, for that
// register's closing; 0 when none is open, a receipt is never refused. The
// register is read inside the write, so an opening or closing at another
// station can never fall between the reading and the stamping.
void FVendasPrazo::CReceb_Click() {
  if (store::NenhumEscolhido(*Data1, Titulo)) return;
  try {
    if (Data1->CurrentRow() >= 0 && Data1->Recordset().RecordCount() > 0) {
      // By the key read from the row: one found gone as it is read is told,
      // and leaves the list with none chosen in its place.
      const std::optional<dao::Value> chave =
          store::ChaveEscolhida(*Data1, QStringLiteral("Cod"), QStringLiteral("a parcela escolhida"), Titulo);
      if (!chave) return;
      const qint64 cod = chave->toInt();
      dao::Database& db = Data1->Database();
      int feitas = 0;
      bool existe = true;
      db.BeginTrans();
      try {
        const CaixaDaEscrita caixa = CaixaParaEscrita(db, store::CodCaixa, store::NomeCaixa, store::CaixaHabilitado);
        AdotaCaixa(caixa);
        feitas = db.Execute(QStringLiteral("UPDATE VPrazo SET Pago = 'SIM', DtReceb = ?, CxReceb = ? "
                                           "WHERE Cod = ? AND (Pago Is Null OR Pago <> 'SIM')"),
                            {store::Hoje(), caixa.caixa, cod});
        if (feitas == 0)
          existe = !db.OpenRecordset(QStringLiteral("SELECT Cod FROM VPrazo WHERE Cod = ?"), {cod}).Eof();
        db.CommitTrans();
      } catch (...) {
        try {
          db.Rollback();
        } catch (const dao::Error&) {
        }
        throw;
      }
      if (!existe) {
        // It leaves the list, and no other instalment is chosen in its place.
        Data1->DropGoneRow();
        forms::MsgBox(QStringLiteral("Esta parcela foi excluída em outra estação!!!"), forms::vbCritical, Titulo);
      } else if (feitas == 0) {
        Data1->Reread();
        forms::MsgBox(QStringLiteral("Esta parcela já foi paga!!!"), forms::vbCritical, Titulo);
        return;
      } else {
        Data1->Reread();
        forms::MsgBox(QStringLiteral("Efetuado com Sucesso!!!"), forms::vbInformation, Titulo);
      }
    }
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
    return;
  }
  CalculaRec();
}

void FVendasPrazo::CDel_Click() {
  if (store::NenhumEscolhido(*Data1, Titulo)) return;
  if (Data1->CurrentRow() < 0 || Data1->Recordset().RecordCount() == 0) return;  // nothing to delete
  if (forms::MsgBox(QStringLiteral("Tem Certeza?"), forms::vbYesNo, Titulo) != forms::vbYes) return;
  try {
    // One found gone leaves the list, none chosen in its place.
    if (store::ApagaEscolhido(*Data1, QStringLiteral("VPrazo"), QStringLiteral("Cod"), QStringLiteral("a parcela escolhida"),
                              Titulo))
      Data1->Refresh();
  } catch (const dao::Error& e) {
    forms::MsgBox(e.description(), forms::vbCritical, Titulo);
  }
}

}  // namespace sales
