#include "FContas.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "finance/Contas.h"
#include "finance/Janelas.h"
#include "platform/forms/Dialogs.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"

namespace finance {

using forms::MsgBox;

FContas::FContas(const TabelaContas& contas, QString selecione, QString liquidada, int routine)
    : contas_(contas),
      selecione_(std::move(selecione)),
      liquidada_(std::move(liquidada)),
      rotina_(QString::number(routine)) {}


void FContas::CriaComuns(forms::DataControl* dados, const QList<forms::GridColumn>& colunas) {
  dados_ = dados;
  dados->RecordName = QStringLiteral("a conta escolhida");
  dados->hide();
  SetWindowStyle({.border = forms::vbFixedToolWindow, .minButton = false, .maxButton = false});
  FundoEscuro(this);

  DBGrid1 = new forms::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(dados);
  DBGrid1->SetColumns(colunas);
  DBGrid1->SetAllowUpdate(true);
  DBGrid1->SetAllowAddNew(true);
  DBGrid1->SetAllowDelete(true);
  LeValoresDigitados(DBGrid1);

  Frame1 = new QGroupBox(QStringLiteral("Organizar Registros "), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: white; }"));
  COData = Botao(Frame1, "COData", QStringLiteral("Por Data"));
  COValor = Botao(Frame1, "COValor", QStringLiteral("Por Valor"));
  COPac = Botao(Frame1, "COPac", QString());
  COAtrasadas = Botao(Frame1, "COAtrasadas", QStringLiteral("Ver Somente as Atrasadas >>"));
  Line1 = new QFrame(Frame1);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::VLine);
  CImprimir = Botao(Frame1, "CImprimir", QString());
  CSair = Botao(Frame1, "CSair", QStringLiteral("&Sair"));

  connect(COData, &QPushButton::clicked, this, [this] { COData_Click(); });
  connect(COValor, &QPushButton::clicked, this, [this] { COValor_Click(); });
  connect(COPac, &QPushButton::clicked, this, [this] { COPac_Click(); });
  connect(COAtrasadas, &QPushButton::clicked, this, [this] { COAtrasadas_Click(); });
  connect(CSair, &QPushButton::clicked, this, [this] { CSair_Click(); });
}

void FContas::Form_Load() {
  dados_->DatabaseName = store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF);
  // The marks are written before the list is read, so the grid shows them.
  try {
    MarcaAtrasadas(contas_);
  } catch (const dao::Error&) {
    // the list below tells the user when the file cannot be read
  }
  Mostra(QStringLiteral("SELECT * FROM ") + contas_.tabela);
  resize(QSize(792, 430).expandedTo(minimumSizeHint()));
  setFixedSize(size());
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect area = tela->availableGeometry();
    move(area.center().x() - width() / 2, area.top() + 100);
  }
}

void FContas::Form_Unload(int& Cancel) {
  Q_UNUSED(Cancel);
  for (forms::Form* f : forms::AllForms())
    if (f->objectName() == QLatin1String("FPrincipal")) f->setEnabled(true);
}

void FContas::Mostra(const QString& fonte) {
  try {
    dados_->RecordSource = fonte;
    dados_->Refresh();
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
  }
}

void FContas::COData_Click() {
  Mostra(QStringLiteral("SELECT * FROM ") + contas_.tabela + QStringLiteral(" ORDER BY ") + contas_.campoData);
}
void FContas::COValor_Click() { Mostra(QStringLiteral("SELECT * FROM ") + contas_.tabela + QStringLiteral(" ORDER BY Valor")); }
void FContas::COPac_Click() {
  Mostra(QStringLiteral("SELECT * FROM ") + contas_.tabela + QStringLiteral(" ORDER BY Comentario"));
}
void FContas::COAtrasadas_Click() {
  Mostra(QStringLiteral("SELECT * FROM ") + contas_.tabela + QStringLiteral(" WHERE Atrasada = 'X'"));
}

bool FContas::GuardaLinhaDigitada() {
  try {
    // A bill just typed on the grid's new line is stored and stays
    // selected, so it is the one settled.
    dados_->UpdateRecord();
  } catch (const dao::Error& e) {
    // the row is refused as typed: it stays in the grid to be mended
    MsgBox(e.description(), forms::vbCritical);
    return false;
  }
  return true;
}

void FContas::Liquida() {
  if (!dados_->IsOpen()) return;
  forms::DataRecordset& rs = dados_->Recordset();
  if (!GuardaLinhaDigitada()) return;
  const int linha = dados_->CurrentRow();
  if (linha < 0 || linha >= rs.RecordCount() || rs.Eof() || rs.Bof()) {
    MsgBox(selecione_, forms::vbInformation, QStringLiteral("Plimsor"));
    // Past the end (a print leaves the cursor there) the first bill is
    // selected for the user to see; after a bill found gone none is, until
    // the user chooses one: the user was told of that bill, never of this.
    if (rs.RecordCount() > 0 && !dados_->GoneRowDropped()) rs.MoveFirst();
    return;
  }
  const QString& escolhida = dados_->RecordName;
  try {
    const qint64 cod = rs["Cod"].toInt();
    if (!LiquidaConta(contas_, cod)) {
      // Paid or deleted at another station after the list was read:
      // nothing was written. It leaves the list, and no other bill is
      // chosen in its place.
      dados_->DropGoneRow();
      store::AvisaEscolhidoExcluido(escolhida);
      return;
    }
    dados_->Refresh();
  } catch (const dao::Error& e) {
    if (e.number() == dao::err::RecordDeleted) {
      // A bill another station deleted leaves the list: no blank row stays
      // selected to be settled again.
      dados_->DropGoneRow();
      store::AvisaEscolhidoExcluido(escolhida);
      return;
    }
    store::RegistraErro(rotina_);
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  MsgBox(liquidada_, forms::vbInformation, QStringLiteral("Dravenlo"));
}

void FContas::CSair_Click() { Unload(); }

}  // namespace finance
