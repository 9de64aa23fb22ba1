#include "FFecharCaixa.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <limits>

#include "finance/Caixa.h"
#include "finance/FCaixaRetiradas.h"
#include "finance/Janelas.h"
#include "platform/forms/Dialogs.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace finance {

using forms::MsgBox;

namespace {

const QString kCaixas = QStringLiteral("SELECT * FROM CX ORDER BY Cod");
const QString kOrdemMovimentos = QStringLiteral("SELECT * FROM Cxr ORDER BY Retirada, Data,Hora DESC");

// The figures of one closing, each cut to cents as the window shows it. A
// sum past what money holds is marked and kept empty; the others, and the
// closing itself, go on: a register opened at the largest amount still
// closes after a sale.
struct Fechamento {
  dao::Money abertura, entradas, retirado, colocado, total;
  bool estouroEntradas = false, estouroRetirado = false, estouroColocado = false, estouroTotal = false;
  QList<qint64> movimentos;  // the Cxr rows counted

  void Le(dao::Database& f, qint32 caixa, const dao::Value& valorAbertura, const Movimentos& m) {
    LeMovimentos(valorAbertura, m);
    LeEntradas(f, caixa);
  }
  void LeMovimentos(const dao::Value& valorAbertura, const Movimentos& m) {
    abertura = valorAbertura.isNull() ? dao::Money() : Centavos(valorAbertura.toMoney());
    retirado = Centavos(m.retirado);
    colocado = Centavos(m.colocado);
    estouroRetirado = m.estouroRetirado;
    estouroColocado = m.estouroColocado;
    movimentos = m.contados;
  }
  // The sales, and the total once they are read.
  void LeEntradas(dao::Database& f, qint32 caixa) {
    entradas = Centavos(SomaEntradas(f, caixa, &estouroEntradas));
    // Worked out exactly, so that a sum past the bound on the way that
    // comes back within it at the end is still a total.
    const __int128 u = __int128(abertura.units()) + entradas.units() + colocado.units() - retirado.units();
    estouroTotal = estouroEntradas || estouroRetirado || estouroColocado || u > std::numeric_limits<qint64>::max() ||
                   u < std::numeric_limits<qint64>::min();
    total = estouroTotal ? dao::Money() : Centavos(dao::Money::fromUnits(qint64(u)));
  }
  static dao::Value Guardado(dao::Money valor, bool estouro) { return estouro ? dao::Value() : dao::Value(valor); }
};

}  // namespace

FFecharCaixa::FFecharCaixa() { SetWindowStyle({.centred = true}); }

void FFecharCaixa::CreateControls() {
  setObjectName(QStringLiteral("FFecharCaixa"));
  SetCaption(QString());
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  Label1 = Rotulo(this, "Label1", QStringLiteral("Data"));
  Label2 = Rotulo(this, "Label2", QString());
  Label3 = Rotulo(this, "Label3", QStringLiteral("Hora"));
  Label4 = Rotulo(this, "Label4", QString());
  Label19 = Rotulo(this, "Label19", QStringLiteral("Cod. Caixa"));
  Label20 = Rotulo(this, "Label20", QString());
  Negrito(Label20);
  Label5 = Rotulo(this, "Label5", QStringLiteral("Funcionário / Responsável"));
  Label7 = Rotulo(this, "Label7", QString());
  Moldura(Label7);
  Label7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Label6 = Rotulo(this, "Label6", QStringLiteral("Valor de Abertura (R$):"));
  Label8 = Rotulo(this, "Label8", QString());
  Moldura(Label8);
  Label9 = Rotulo(this, "Label9", QStringLiteral("Total Entradas (R$):"));
  Label10 = Rotulo(this, "Label10", QString());
  Moldura(Label10);
  g->addWidget(Label1, 0, 0);
  g->addWidget(Label2, 0, 1);
  g->addWidget(Label3, 0, 2);
  g->addWidget(Label4, 0, 3);
  g->addWidget(Label19, 0, 4);
  g->addWidget(Label20, 0, 5);
  g->addWidget(Label5, 1, 0, 1, 2);
  g->addWidget(Label7, 1, 2, 1, 4);
  g->addWidget(Label6, 2, 0, 1, 2);
  g->addWidget(Label8, 2, 2);
  g->addWidget(Label9, 2, 3, 1, 2);
  g->addWidget(Label10, 2, 5);
  raiz->addLayout(g);

  Data1 = new forms::DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->hide();
  Data2 = new forms::DataControl(this);
  Data2->setObjectName(QStringLiteral("Data2"));
  Data2->hide();

  Frame1 = new QGroupBox(QStringLiteral(" Retiradas "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* quadro = new QGridLayout(Frame1);
  DBGrid1 = GradeMovimentos(Frame1, Data2);
  DBGrid1->setMinimumSize(620, 200);
  Label16 = Rotulo(Frame1, "Label16", QStringLiteral("Total Retirado (R$): "));
  Label15 = Rotulo(Frame1, "Label15", QString());
  Moldura(Label15, QColor(0xFF, 0xC0, 0xC0));
  Negrito(Label15);
  Label13 = Rotulo(Frame1, "Label13", QStringLiteral("Total Colocado (R$): "));
  Label14 = Rotulo(Frame1, "Label14", QString());
  Moldura(Label14, QColor(0xC0, 0xFF, 0xC0));
  Negrito(Label14);
  quadro->addWidget(DBGrid1, 0, 0, 1, 4);
  quadro->addWidget(Label16, 1, 0);
  quadro->addWidget(Label15, 1, 1);
  quadro->addWidget(Label13, 1, 2);
  quadro->addWidget(Label14, 1, 3);
  raiz->addWidget(Frame1, 1);

  auto* pe = new QHBoxLayout;
  Label18 = Rotulo(this, "Label18", QStringLiteral("Total em Caixa (R$):"));
  Label17 = Rotulo(this, "Label17", QString());
  Moldura(Label17);
  Negrito(Label17, 13.5);
  CFechar = new QPushButton(QStringLiteral("&Fechar Caixa"), this);
  CFechar->setObjectName(QStringLiteral("CFechar"));
  CSair = new QPushButton(QStringLiteral("&Sair"), this);
  CSair->setObjectName(QStringLiteral("CSair"));
  pe->addWidget(Label18);
  pe->addWidget(Label17);
  pe->addStretch(1);
  pe->addWidget(CFechar);
  pe->addWidget(CSair);
  raiz->addLayout(pe);

  connect(CFechar, &QPushButton::clicked, this, [this] { CFechar_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
  Centraliza(this);
}

void FFecharCaixa::Form_Activate() {
  try {
    const QString mdbf = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
    Data1->DatabaseName = mdbf;
    Data2->DatabaseName = mdbf;
    Data1->RecordSource = kCaixas;
    Data1->Refresh();
    forms::DataRecordset& cx = Data1->Recordset();
    if (cx.Eof()) {
      MsgBox(QStringLiteral("Não há caixa aberto!!!"));
      Unload();
      return;
    }
    // The last register, open or closed: a closed one is shown, and only
    // the closing refuses.
    cx.MoveLast();
    const dao::Value data = cx.value(QStringLiteral("Data1"));
    if (!data.isNull()) Label2->setText(data.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    const dao::Value hora = cx.value(QStringLiteral("Hora1"));
    if (!hora.isNull()) Label4->setText(hora.toString());
    const dao::Value nome = cx.value(QStringLiteral("Nome"));
    if (!nome.isNull()) Label7->setText(nome.toString());
    const dao::Value abertura = cx.value(QStringLiteral("Val1"));
    if (!abertura.isNull()) Label8->setText(TextoValor(abertura.toMoney()));
    caixaMostrado_ = qint32(cx.value(QStringLiteral("Cod")).toInt());

    Data2->RecordSource = kOrdemMovimentos;
    Data2->Refresh();
    // A sum over rows that could not be read (a damaged page of the
    // movements or of the sales) is left empty, the total with it, and told;
    // the register and the movements that read are shown. The closing reads
    // them all again and refuses while they cannot be read.
    std::optional<dao::Error> falha;
    Movimentos m;
    bool movimentosLidos = false, entradasLidas = false;
    store::LeApesarDoDano(
        [&] {
          if (Data2->IsOpen()) m = SomaMovimentos(Data2->Recordset());
          movimentosLidos = true;
        },
        falha);
    Fechamento r;
    r.LeMovimentos(abertura, m);
    store::LeApesarDoDano(
        [&] {
          dao::Database f = AbreCaixaComVendas();
          r.LeEntradas(f, caixaMostrado_);
          entradasLidas = true;
        },
        falha);
    Mostra(r.entradas, r.estouroEntradas, r.retirado, r.estouroRetirado, r.colocado, r.estouroColocado, r.total,
           r.estouroTotal);
    if (!entradasLidas) Label10->clear();
    if (!movimentosLidos)
      for (QLabel* l : {Label15, Label14}) l->clear();
    if (falha) {
      Label17->clear();
      Label20->setText(store::CompletaZeros(caixaMostrado_, 5));
      store::AvisaFalhaDeLeitura(*falha, QStringLiteral("os valores do caixa"));
      return;
    }
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    Unload();
    return;
  }
  Label20->setText(store::CompletaZeros(caixaMostrado_, 5));
}

void FFecharCaixa::Mostra(dao::Money entradas, bool estouroEntradas, dao::Money retirado, bool estouroRetirado,
                          dao::Money colocado, bool estouroColocado, dao::Money total, bool estouroTotal) {
  Label10->setText(TextoTotal(QString(), entradas, estouroEntradas));
  Label15->setText(TextoTotal(QString(), retirado, estouroRetirado));
  Label14->setText(TextoTotal(QString(), colocado, estouroColocado));
  Label17->setText(TextoTotal(QString(), total, estouroTotal));
}

void FFecharCaixa::CFechar_Click() {
  // The figures are taken now, inside the transaction that closes the
  // register: a sale or a movement made at another station since the window
  // was activated is counted, and none can slip in between the counting and
  // the deletion of the movements counted.
  Fechamento r;
  bool jaFechado = false;
  bool semCaixa = false;
  try {
    dao::Database f = AbreCaixaComVendas();
    // The closing changes MDBF.mdb only, and only reads the sales: a
    // station reading MDBEstoque.mdb (a long report) keeps it waiting no
    // more. No sale slips in uncounted all the same: every sale takes
    // MDBF.mdb's write lock to read the register it is stamped with, and
    // waits here for the closing to end.
    f.BeginTrans({f.path()});
    try {
      dao::Recordset cx = f.OpenRecordset(QStringLiteral("SELECT * FROM Cx ORDER BY Cod"));
      if (cx.Eof()) {
        semCaixa = true;
      } else {
        cx.MoveLast();
        const qint32 cod = qint32(cx["Cod"].toInt());
        // A newer register than the one shown means the one shown was
        // closed meanwhile; the newer one is not closed unseen.
        jaFechado = cx["Fechou"].toInt() == 1 || cod != caixaMostrado_;
        if (!jaFechado) {
          Movimentos m;
          dao::Recordset mov = f.OpenRecordset(QStringLiteral("SELECT * FROM Cxr ORDER BY Cod"));
          for (; !mov.Eof(); mov.MoveNext()) m.Soma(mov["Cod"].toInt(), mov["Valor"], mov["Retirada"]);
          r.Le(f, cod, cx["Val1"].value(), m);

          const QDateTime agora = store::Agora();
          cx.Edit();
          cx["Fechou"] = 1;
          cx["ValAc"] = Fechamento::Guardado(r.entradas, r.estouroEntradas);
          cx["ValRet"] = Fechamento::Guardado(r.retirado, r.estouroRetirado);
          cx["ValCol"] = Fechamento::Guardado(r.colocado, r.estouroColocado);
          cx["ValCx"] = Fechamento::Guardado(r.total, r.estouroTotal);
          cx["Data2"] = agora.date();
          cx["Hora2"] = agora.time().toString(QStringLiteral("hh:mm:ss"));
          cx.Update();
          for (qint64 c : std::as_const(r.movimentos))
            f.Execute(QStringLiteral("DELETE * FROM Cxr WHERE Cod = ?"), {c});
        }
      }
      if (jaFechado || semCaixa) f.Rollback();
      else f.CommitTrans();
    } catch (...) {
      f.Rollback();
      throw;
    }
  } catch (const dao::Error& e) {
    // Nothing was stored: the register stays open with its movements.
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  if (semCaixa) return;
  if (jaFechado) {
    MsgBox(QStringLiteral("Este caixa já foi fechado!!!"), forms::vbCritical);
    return;
  }

  store::CodCaixa = 0;
  // The window shows what was stored while the message is up.
  Label8->setText(TextoValor(r.abertura));
  Mostra(r.entradas, r.estouroEntradas, r.retirado, r.estouroRetirado, r.colocado, r.estouroColocado, r.total,
         r.estouroTotal);
  try {
    Data2->Refresh();
  } catch (const dao::Error&) {
    // the closing is stored; the window closes below anyway
  }
  MsgBox(QStringLiteral("Caixa Fechado com Sucesso!!!"));
  Unload();
}

void FFecharCaixa::CSair_Click() { Unload(); }

}  // namespace finance
