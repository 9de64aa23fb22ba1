#include "EstoqueMinimo.h"

#include "store/Catalogo.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace app {

namespace {

dao::FieldType TipoDaColuna(const QList<dao::ColumnInfo>& colunas, const char* nome) {
  for (const dao::ColumnInfo& c : colunas)
    if (c.name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) return c.type;
  return dao::FieldType::Unknown;
}

// The rows the list may show. A shop keeps the minimum as a whole number and
// the stock as money (ten-thousandths), and for those the comparison is made
// by the engine, so a big shop's main window does not read every product.
// Any other stored form (a text, a floating number, a number too big for the
// money conversion, a file whose columns are not yet converted) is left to
// the rule below, which reads it as before.
QString CondicaoDaLista(dao::Database& db) {
  const QList<dao::ColumnInfo> colunas = db.Columns(QStringLiteral("Estoque"));
  QString onde = QStringLiteral("QtMinima IS NOT NULL AND Qtde IS NOT NULL");
  if (TipoDaColuna(colunas, "QtMinima") == dao::FieldType::Long &&
      TipoDaColuna(colunas, "Qtde") == dao::FieldType::Currency)
    onde += QStringLiteral(
        " AND NOT (typeof(QtMinima) = 'integer' AND typeof(Qtde) = 'integer'"
        " AND QtMinima > -100000000000000 AND QtMinima < 100000000000000 AND QtMinima * 10000 < Qtde)");
  return onde;
}

// The same for the replenishment suggestion: ideal quantity above the stock,
// both kept as money.
QString CondicaoDaSugestao(dao::Database& db) {
  const QList<dao::ColumnInfo> colunas = db.Columns(QStringLiteral("Estoque"));
  QString onde = QStringLiteral("Qtde IS NOT NULL AND QtIdeal IS NOT NULL AND Produto IS NOT NULL");
  if (TipoDaColuna(colunas, "QtIdeal") == dao::FieldType::Currency &&
      TipoDaColuna(colunas, "Qtde") == dao::FieldType::Currency)
    onde += QStringLiteral(" AND NOT (typeof(QtIdeal) = 'integer' AND typeof(Qtde) = 'integer' AND QtIdeal <= Qtde)");
  return onde;
}

}  // namespace

ListaQtdeMinima MontaListaQtdeMinima() {
  ListaQtdeMinima lista;
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  if (db.OpenRecordset(QStringLiteral("SELECT Cod FROM Estoque LIMIT 1")).Eof()) {
    lista.texto = QStringLiteral("Nenhum produto");
    return lista;
  }
  // The few listed rows are sorted after the filter ("+" keeps the name's
  // collation but not its index, whose walk would visit every product); the
  // code orders equal names as the index does.
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Produto, Qtde, QtMinima FROM Estoque WHERE ") +
                                       CondicaoDaLista(db) + QStringLiteral(" ORDER BY +Produto, Cod"));
  for (; !rs.Eof(); rs.MoveNext()) {
    try {
      const dao::Value minima = rs["QtMinima"].value();
      const dao::Value qtde = rs["Qtde"].value();
      if (minima.isNull() || qtde.isNull() || minima.toString().trimmed().isEmpty()) continue;
      // at or below the minimum, decimals of the stock included
      if (minima.toMoney() < qtde.toMoney()) continue;
      lista.algumListado = true;
      const dao::Value produto = rs["Produto"].value();
      if (produto.isNull()) continue;
      lista.texto += store::QuebraLinha + produto.toString() + QStringLiteral("       ->   ") + qtde.toString();
    } catch (const dao::Error&) {
      // a row that cannot be read is passed over
    }
  }
  return lista;
}

int PreencheSugestaoReposicao() {
  dao::Database estoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  // Only the candidate rows, sorted after the filter as the list's are.
  dao::Recordset produtos = estoque.OpenRecordset(QStringLiteral("SELECT Produto, Qtde, QtIdeal FROM Estoque WHERE ") +
                                                  CondicaoDaSugestao(estoque) +
                                                  QStringLiteral(" ORDER BY +Produto, Cod"));
  dao::Database relatorios = store::AbreBanco(store::Pasta::Programa, store::Banco::Relatorios);
  relatorios.BeginTrans();  // the report sees the old rows or the new ones, never half
  relatorios.Execute(QStringLiteral("DELETE * FROM Aux"));
  dao::Recordset aux = relatorios.OpenRecordset(QStringLiteral("SELECT * FROM Aux"));
  int linhas = 0;
  for (; !produtos.Eof(); produtos.MoveNext()) {
    const dao::Value qtde = produtos["Qtde"].value();
    const dao::Value ideal = produtos["QtIdeal"].value();
    const dao::Value nome = produtos["Produto"].value();
    if (qtde.isNull() || ideal.isNull() || nome.isNull()) continue;
    if (!(ideal.toMoney() > qtde.toMoney())) continue;
    aux.AddNew();
    aux["Aux1"] = qtde.toString();
    aux["Aux2"] = ideal.toString();
    aux["Aux3"] = (ideal.toMoney() - qtde.toMoney()).toPlainText();
    aux["Aux4"] = nome.toString();
    aux.Update();
    ++linhas;
  }
  relatorios.CommitTrans();
  return linhas;
}

}  // namespace app
