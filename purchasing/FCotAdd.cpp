/*
 * Shared helpers for a window that picks quotation lines to add. Monta builds the top of the
 * window: the quotation code, a search row, a hidden data control and an editable grid bound to
 * it. Lista points the data control at a file and a query. TemLinha and Escolhido check and read
 * the chosen row, dropping a row found deleted. Volta returns to FCotacao and closes the picker.
 */
#include "FCotAdd.h"

#include <QHeaderView>

#include "purchasing/Cotacoes.h"
#include "purchasing/FCotacao.h"
#include "platform/forms/Dialogs.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"

namespace purchasing::cotadd {

// The minimum width is the text's width plus 30 pixels, so the caption never gets cut.
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(QLatin1String(nome));
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(texto) + 30);
  return b;
}

void Monta(QWidget* janela, QBoxLayout* raiz, const Topo& t, const QList<forms::GridColumn>& colunas) {
  t.Label4 = new QLabel(QStringLiteral("Código da Cotação: 000001"), janela);
  t.Label4->setObjectName(QStringLiteral("Label4"));
  QFont negrito = t.Label4->font();
  negrito.setBold(true);
  t.Label4->setFont(negrito);
  // The label is wide enough for a 10-digit code, so a longer code does not resize the row.
  t.Label4->setMinimumWidth(t.Label4->fontMetrics().horizontalAdvance(QStringLiteral("Código da Cotação: 0000000000")));
  raiz->addWidget(t.Label4);
  auto* busca = new QHBoxLayout;
  t.Label1 = new QLabel(QStringLiteral("Localizar"), janela);
  t.Label1->setObjectName(QStringLiteral("Label1"));
  t.Text1 = new QLineEdit(janela);
  t.Text1->setObjectName(QStringLiteral("Text1"));
  t.CLocalizar = Botao(janela, "CLocalizar", QStringLiteral("Localizar"));
  busca->addWidget(t.Label1);
  busca->addWidget(t.Text1, 1);
  busca->addWidget(t.CLocalizar);
  raiz->addLayout(busca);
  t.Data1 = new forms::DataControl(janela);
  t.Data1->setObjectName(QStringLiteral("Data1"));
  t.Data1->hide();
  raiz->addWidget(t.Data1);
  t.DBGrid1 = new forms::DBGrid(janela);
  t.DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  t.DBGrid1->SetDataSource(t.Data1);
  t.DBGrid1->SetColumns(colunas);
  // Typed over in place and stored in the register; no row added or removed.
  t.DBGrid1->SetAllowUpdate(true);
  t.DBGrid1->SetAllowAddNew(false);
  t.DBGrid1->SetAllowDelete(false);
  t.DBGrid1->horizontalHeader()->setStretchLastSection(true);
  t.DBGrid1->setMinimumHeight(260);
  raiz->addWidget(t.DBGrid1, 1);
}

// Nothing is caught here; the caller handles a failed refresh.
void Lista(forms::DataControl* data, const QString& arquivo, const QString& sql) {
  data->DatabaseName = arquivo;
  data->RecordSource = sql;
  data->Refresh();
}

// True only when the cursor rests on a real row: the data is open, the recordset is not empty, the
// cursor is at neither Bof nor Eof, and the current row index is below RecordCount.
bool TemLinha(forms::DataControl* data) {
  if (!data->IsOpen() || data->CurrentRow() < 0) return false;
  forms::DataRecordset& rs = data->Recordset();
  return rs.RecordCount() > 0 && !rs.Eof() && !rs.Bof() && data->CurrentRow() < rs.RecordCount();
}

QString Cabecalho(qint64 cod) {
  // The code is padded to six digits, matching the "000001" placeholder set by Monta.
  return QStringLiteral("Código da Cotação: ") + store::CompletaZeros(qint32(cod), 6);
}

std::optional<QString> Escolhido(forms::DataControl* data, const QString& campo, const QString& oQue) {
  try {
    const dao::Value v = data->Recordset()[campo].value();
    // A null field gives kNomeComErro, not an empty name.
    return v.isNull() ? kNomeComErro : v.toString();
  } catch (const dao::Error& e) {
    store::AvisaEscolhidoIlegivel(e, oQue);
    // A row found gone leaves the list, so that it is not chosen again.
    if (e.number() == dao::err::RecordDeleted) data->DropGoneRow();
    return std::nullopt;
  }
}

void AvisaCotacaoExcluida(qint64 cod) {
  forms::MsgBox(QStringLiteral("A cotação %1 não está mais no arquivo: foi excluída depois que esta janela foi aberta. "
                               "Nada foi adicionado.")
                    .arg(store::CompletaZeros(qint32(cod), 6)),
                forms::vbCritical);
}

// FCotacao is shown before the picker unloads.
void Volta(forms::Form* picker) {
  forms::Show<FCotacao>();
  picker->Unload();
}

}  // namespace purchasing::cotadd
