#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "platform/dao/Database.h"
#include "store/Relogio.h"

namespace forms {
class DBGrid;
}

// What the bill windows, the history and the statement share: settling a
// bill into the journal, the overdue marks and the station's own work tables.
namespace finance {

// A bill table and its due-date field ("FinPagar"/"Data", "FinReceb"/"DataParcela").
struct TabelaContas {
  QString tabela;
  QString campoData;
  bool pagamento;  // true: money paid out (PagRec Yes)
};
const TabelaContas& ContasPagar();
const TabelaContas& ContasReceber();

// Moves the stored bill `cod` into the journal `FinHist` and deletes it, as
// one transaction: either both happen or neither. False (and nothing
// written) when the bill is no longer there, paid or deleted meanwhile on
// another station. Throws dao::Error when the write fails (rolled back).
bool LiquidaConta(const TabelaContas& contas, qint64 cod, const QDateTime& agora = store::Agora());

// Writes the overdue mark of every bill: "X" when its due date is before
// `hoje`, " " otherwise. Nothing is marked when the first bill has no due
// date; a bill without one further down keeps its mark. A row that cannot
// be written (locked by another station) keeps its old mark.
void MarcaAtrasadas(const TabelaContas& contas, const QDate& hoje = store::Hoje());

// The station's own copy of a shared work table (`Extrato`, `RelVendas`),
// with the same name and columns, in the program folder's Relatorios.mdb:
// each station fills and reads its own, so two stations never mix their
// rows. The table is made on first use.
dao::Database AbreTrabalhoDaEstacao(const QString& tabela);
QString ArquivoTrabalhoDaEstacao();

// Makes the amount columns of an editable grid read what the user types
// through store::LeValor; a text that is no amount reaches the grid as
// typed, which refuses it.
void LeValoresDigitados(forms::DBGrid* grid);

// The system's short date text of a date value.
QString TextoData(const QDate& d);

}  // namespace finance
