/*
 * Reads and writes the stock file (MDBEstoque in the data folder) for the purchase window: a
 * filtered product list, a new product row, and the booking of a purchase. Each function opens its
 * own database through store::AbreBanco, and the two writers work inside one transaction that is
 * rolled back on any thrown failure before rethrowing. FinalizaCompra also attaches MDBF, plus
 * BD25 when a named supplier must be checked. It rounds the quantities with InteiroMaisProximo
 * before opening anything, so an oversized amount is refused without touching a file.
 */
#include "Compras.h"

#include <limits>

#include "platform/dao/Database.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"

namespace purchasing {

namespace {

// Five placeholders, one per supplier column, so the caller binds the supplier name five times.
const QString kDoFornecedor =
    QStringLiteral("(Forn = ? OR Forn1 = ? OR Forn2 = ? OR Forn3 = ? OR Forn4 = ?)");

// Blank after store::AparaEspacos, so a name made of spaces alone counts as none.
bool emBranco(const QString& texto) { return store::AparaEspacos(texto).isEmpty(); }

}  // namespace

QStringList ProdutosDoFornecedor(const QString& forn, const QString& prod, std::optional<dao::Error>& falha) {
  QString condicao;
  dao::Params valores;
  if (forn != kTodosFornecedores) {
    if (!emBranco(prod)) {
      condicao = QStringLiteral("Produto = ?");
      valores << prod;
    }
    if (!emBranco(forn)) {
      if (!condicao.isEmpty()) condicao += QStringLiteral(" AND ");
      condicao += kDoFornecedor;
      // The values follow the placeholders in order: the product first when given, then the five
      // copies of the supplier.
      for (int i = 0; i < 5; ++i) valores << forn;
    }
  }
  QString sql = QStringLiteral("SELECT Produto FROM Estoque");
  if (!condicao.isEmpty()) sql += QStringLiteral(" WHERE ") + condicao;
  sql += QStringLiteral(" ORDER BY Produto");
  QStringList nomes;
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  std::optional<dao::Recordset> rs;
  // When the query cannot be opened, rs stays empty and the loop below never runs; the damage is
  // left in falha.
  store::LeApesarDoDano([&] { rs = db.OpenRecordset(sql, valores); }, falha);
  while (rs && !rs->Eof()) {
    store::LeApesarDoDano(
        [&] {
          const dao::Value v = (*rs)["Produto"].value();
          // A row whose Produto is Null adds no name.
          if (!v.isNull()) nomes << v.toString();
        },
        falha);
    store::LeApesarDoDano([&] { rs->MoveNext(); }, falha);
  }
  return nomes;
}

bool CadastraProduto(const QString& nome, const QString& fornecedor) {
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  db.BeginTrans();
  try {
    // A product of that name already there ends the transaction with nothing written.
    if (!db.OpenRecordset(QStringLiteral("SELECT Cod FROM Estoque WHERE Produto = ?"), {nome}).Eof()) {
      db.Rollback();
      return false;
    }
    db.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Forn1, Qtde, QtMinima, ValorCompra, Valor, Obs) "
                              "VALUES (?, ?, 0, 0, ?, ?, ?)"),
               {nome, emBranco(fornecedor) ? dao::Value() : dao::Value(fornecedor), dao::Money(), dao::Money(),
                QStringLiteral("Prod. cadastrado pelo módulo Cadastro de Compras.")});
    db.CommitTrans();
    return true;
  } catch (...) {
    db.Rollback();
    throw;
  }
}

std::optional<qint32> InteiroMaisProximo(dao::Money valor) {
  const qint64 u = valor.units();
  // Example: 3,5 gives 3 here with a half left over, and 3 is odd, so it rises to 4; 2,5 stays 2;
  // -3,5 gives -3 with a half below, so it falls to -4.
  qint64 inteiro = u / dao::Money::Scale;  // toward zero
  const qint64 resto = u % dao::Money::Scale;
  const qint64 metade = dao::Money::Scale / 2;
  if (resto > metade || (resto == metade && inteiro % 2 != 0)) ++inteiro;
  else if (resto < -metade || (resto == -metade && inteiro % 2 != 0)) --inteiro;
  // Outside qint32 no value comes back, which FinalizaCompra turns into QuantidadeGrande.
  if (inteiro < std::numeric_limits<qint32>::min() || inteiro > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return qint32(inteiro);
}

Booking FinalizaCompra(const Compra& c) {
  std::optional<qint32> adquirida;
  std::optional<qint32> total;
  if (c.quantidade) {
    adquirida = InteiroMaisProximo(*c.quantidade);
    // Both are rounded separately: with 10 shown and 2,5 bought, the stock rises by 2 and the
    // log's total is 12 (12,5 goes to the even 12).
    total = InteiroMaisProximo(dao::Money::fromInt(c.qtAnterior) + *c.quantidade);
    if (!adquirida || !total) return Booking::QuantidadeGrande;
  }
  dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  db.Attach(store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBF));
  const bool todos = c.fornecedor == kTodosFornecedores;
  // BD25 is attached only when a named supplier has to be looked up in CadFornecedor.
  if (!todos) db.Attach(store::CaminhoBanco(store::Pasta::Dados, store::Banco::BD25));
  db.BeginTrans();
  try {
    if (!todos && db.OpenRecordset(QStringLiteral("SELECT Cod FROM CadFornecedor WHERE Nome = ?"), {c.fornecedor}).Eof()) {
      db.Rollback();
      return Booking::FornecedorNaoEncontrado;
    }
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Produto = ? ORDER BY Cod"), {c.produto});
    if (rs.Eof()) {
      db.Rollback();
      return Booking::ProdutoNaoEncontrado;
    }
    const qint64 cod = rs["Cod"].toInt();
    QString coluna = QStringLiteral("Forn4");
    // Forn1 is not among the candidates; with Forn, Forn2 and Forn3 all filled, the supplier is
    // written over Forn4.
    for (const QString& f : {QStringLiteral("Forn"), QStringLiteral("Forn2"), QStringLiteral("Forn3")}) {
      if (rs[f].isNull()) {
        coluna = f;
        break;
      }
    }
    // Closed before the UPDATE on the same table runs.
    rs.Close();
    // The stock is raised from what the row holds at this moment, by the
    // database itself: a sale at another station is never undone.
    QString sql = QStringLiteral("UPDATE Estoque SET %1 = ?, QtMinima = ?, Obs = ?").arg(coluna);
    dao::Params valores{c.fornecedor, c.qtMinima, c.obs};
    // Without a quantity, Qtde stays out of the statement, and the log records 0 bought and a Null
    // total.
    if (adquirida) {
      sql += QStringLiteral(", Qtde = COALESCE(Qtde, 0) + ?");
      valores << dao::Money::fromInt(*adquirida);
    }
    if (c.valorCompra) {
      sql += QStringLiteral(", ValorCompra = ?");
      valores << *c.valorCompra;
    }
    if (c.valorVenda) {
      sql += QStringLiteral(", Valor = ?");
      valores << *c.valorVenda;
    }
    sql += QStringLiteral(" WHERE Cod = ?");
    valores << cod;
    db.Execute(sql, valores);

    db.Execute(QStringLiteral("INSERT INTO HistCompra (Data, Hora, Prod, Forn, ValorCompra, ValorVenda, QtAnterior, "
                              "QtAdquirida, Qtde, Obs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {c.quando.date(), c.quando.time().toString(QStringLiteral("HH:mm:ss")), c.produto, c.fornecedor,
                c.valorCompra.value_or(dao::Money()), c.valorVenda.value_or(dao::Money()), c.qtAnterior,
                adquirida.value_or(0), total ? dao::Value(*total) : dao::Value(), c.obs});
    db.CommitTrans();
    return Booking::Feito;
  } catch (...) {
    // A rollback that fails is swallowed, so the first error is the one the caller receives.
    try {
      db.Rollback();
    } catch (const dao::Error&) {
    }
    throw;
  }
}

}  // namespace purchasing
