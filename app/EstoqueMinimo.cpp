#include "EstoqueMinimo.h"

#include "store/Catalogo.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace app {

ListaQtdeMinima MontaListaQtdeMinima() {
  ListaQtdeMinima lista;
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque ORDER BY Produto"));
  if (rs.RecordCount() == 0) {
    lista.texto = QStringLiteral("Nenhum produto");
    return lista;
  }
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
  dao::Recordset produtos = estoque.OpenRecordset(QStringLiteral("SELECT * FROM Estoque ORDER BY Produto"));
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
