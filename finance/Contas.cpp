/*
 * Shared code for the bill windows. It describes the two bill tables as function-local statics and
 * settles a bill into the FinHist journal. It also rewrites the overdue marks, gives each station
 * its own work tables in the program folder's Relatorios.mdb, and installs a delegate that reads
 * typed amounts in currency grid columns. LiquidaConta and MarcaAtrasadas each open MDBF
 * themselves. Only LiquidaConta wraps its writes in a transaction.
 */
#include "Contas.h"

#include <QRegularExpression>
#include <QStyledItemDelegate>

#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"

#include "store/Funcoes.h"
#include "store/Catalogo.h"
#include "store/Pastas.h"

namespace finance {

const TabelaContas& ContasPagar() {
  // Built once, on the first call, and then returned by reference for the life of the program.
  static const TabelaContas t{QStringLiteral("FinPagar"), QStringLiteral("Data"), true};
  return t;
}

const TabelaContas& ContasReceber() {
  static const TabelaContas t{QStringLiteral("FinReceb"), QStringLiteral("DataParcela"), false};
  return t;
}

bool LiquidaConta(const TabelaContas& contas, qint64 cod, const QDateTime& agora) {
  dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
  // The read, the journal insert and the delete share one transaction. Any exception rolls back
  // and is rethrown, so a bill is never both journalled and kept, or deleted and not journalled.
  f.BeginTrans();
  try {
    dao::Recordset conta =
        f.OpenRecordset(QStringLiteral("SELECT * FROM ") + contas.tabela + QStringLiteral(" WHERE Cod = ?"), {cod});
    // The bill is gone, so the empty transaction is rolled back and nothing is written.
    if (conta.Eof()) {
      f.Rollback();
      return false;
    }
    dao::Recordset hist = f.OpenRecordset(QStringLiteral("FinHist"));
    hist.AddNew();
    hist["CodFin"] = cod;
    hist["Fin"] = 2;
    hist["DataLiquid"] = conta[contas.campoData].value();
    hist["DtReceb"] = agora.date();
    hist["Valor"] = conta["Valor"].value();
    hist["Comentario"] = conta["Comentario"].value();
    hist["Hora"] = agora.time().toString(QStringLiteral("HH:mm:ss")).trimmed();
    hist["PagRec"] = contas.pagamento;
    hist.Update();
    // The table name is concatenated into the SQL, so it must come from a TabelaContas; only the
    // two fixed ones exist.
    f.Execute(QStringLiteral("DELETE * FROM ") + contas.tabela + QStringLiteral(" WHERE Cod = ?"), {cod});
    f.CommitTrans();
  } catch (...) {
    f.Rollback();
    throw;
  }
  return true;
}

// No transaction: each row is edited and updated on its own, so one failing row does not undo the
// others.
void MarcaAtrasadas(const TabelaContas& contas, const QDate& hoje) {
  dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
  dao::Recordset rs = f.OpenRecordset(QStringLiteral("SELECT * FROM ") + contas.tabela);
  if (rs.Eof()) return;
  const dao::Value primeira = rs[contas.campoData].value();
  // Only the first row's date decides whether any marking happens: if it is null or blank, the
  // whole pass is skipped.
  if (primeira.isNull() || primeira.toString().trimmed().isEmpty()) return;
  for (; !rs.Eof(); rs.MoveNext()) {
    try {
      const dao::Value data = rs[contas.campoData].value();
      if (data.isNull()) continue;
      rs.Edit();
      // With `hoje` 10/05, a due date of 09/05 gets "X", while a due date of 10/05 or later gets "
      // ".
      rs["Atrasada"] = data.toDate() < hoje ? QStringLiteral("X") : QStringLiteral(" ");
      rs.Update();
    } catch (const dao::Error&) {
      // locked or gone on another station: the old mark stays
      try {
        // The update is cancelled only if Edit took effect. An error from the cancel itself is
        // swallowed, so the loop goes on to the next row.
        if (rs.Editing()) rs.CancelUpdate();
      } catch (const dao::Error&) {
      }
    }
  }
}

QString ArquivoTrabalhoDaEstacao() { return store::CaminhoBanco(store::Pasta::Programa, store::Banco::Relatorios); }

dao::Database AbreTrabalhoDaEstacao(const QString& tabela) {
  dao::Database db = store::AbreBanco(store::Pasta::Programa, store::Banco::Relatorios);
  // The table is made only when missing, with column names and types copied from the catalogue
  // entry for the data folder. A name absent from the catalogue throws, and nothing is created.
  if (!db.TableExists(tabela)) {
    const store::Tabela* t = store::BuscaTabela(tabela, store::Pasta::Dados);
    if (!t) throw dao::Error(3078, QStringLiteral("Tabela desconhecida: ") + tabela);
    QStringList colunas;
    for (const store::Coluna& c : t->colunas) colunas << c.nome.toString() + QLatin1Char(' ') + c.tipo.toString();
    db.Execute(QStringLiteral("CREATE TABLE ") + t->nome.toString() + QStringLiteral(" (") +
               colunas.join(QStringLiteral(", ")) + QStringLiteral(")"));
  }
  return db;
}

namespace {

class ValorDigitado : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // A typed text that parses as an amount is stored as its plain text. Any other text goes to the
  // model unchanged, so the grid's own check refuses it.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString texto = editor->property("text").toString();
    const std::optional<dao::Money> valor = store::LeValor(texto);
    model->setData(index, valor ? valor->toPlainText() : texto, Qt::EditRole);
  }
};

}  // namespace

void LeValoresDigitados(forms::DBGrid* grid) {
  const QList<forms::GridColumn>& colunas = grid->Columns();
  // Columns are matched by a NumberFormat of "Currency" in any letter case. Each delegate is
  // parented to the grid, which owns it.
  for (int i = 0; i < colunas.size(); ++i)
    if (colunas[i].NumberFormat.compare(QLatin1String("Currency"), Qt::CaseInsensitive) == 0)
      grid->setItemDelegateForColumn(i, new ValorDigitado(grid));
}

// Always day/month/four-digit year, whatever the system locale.
QString TextoData(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace finance
