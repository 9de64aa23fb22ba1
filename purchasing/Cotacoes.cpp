/*
 * Writes the quotation tables in the MDBF database the caller hands in, each change inside one
 * transaction. A line is attached, or a quotation finalised, only after its Cotacao row is found
 * by existe or matched by an update inside that same transaction. A quotation deleted at another
 * station is therefore reported back instead of collecting lines that belong to nothing.
 */
#include "Cotacoes.h"

#include <sqlite3.h>

#include <QTime>

#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Relogio.h"

namespace purchasing {

qint32 CodCotacaoAtual = 0;

qint64 CriaCotacao(dao::Database& mdbf) {
  const QString hora = store::HoraAgora().toString(QStringLiteral("HH:mm:ss"));
  // H1 is the hour and minute as one number: "14:05:09" gives "1405", stored as 1405.
  const int h1 = (hora.left(2) + hora.mid(3, 2)).toInt();
  mdbf.BeginTrans();
  try {
    mdbf.Execute(QStringLiteral("INSERT INTO Cotacao (Data, Hora, Situacao, H1) VALUES (?, ?, 0, ?)"),
                 {store::Hoje(), hora, h1});
    // The key this statement stored, whatever rows were added since.
    const qint64 cod = sqlite3_last_insert_rowid(mdbf.handle());
    // The number text comes from store::CompletaZeros applied to the key cut to 32 bits, and it is
    // written in the same transaction as the insert.
    mdbf.Execute(QStringLiteral("UPDATE Cotacao SET CodCotacao = ? WHERE Cod = ?"),
                 {store::CompletaZeros(qint32(cod), 6), cod});
    mdbf.CommitTrans();
    return cod;
  } catch (...) {
    // Rolled back so no quotation row is left without its number text.
    mdbf.Rollback();
    throw;
  }
}

namespace {

// Used inside the callers' transactions, so the check and the insert that follows see the same
// state.
bool existe(dao::Database& mdbf, qint64 cod) {
  return !mdbf.OpenRecordset(QStringLiteral("SELECT Cod FROM Cotacao WHERE Cod = ?"), {cod}).Eof();
}

}  // namespace

bool ApagaCotacao(dao::Database& mdbf, qint64 cod) {
  return store::EmTransacao(mdbf, [&] {
    // A first delete that matches no row answers false before the product and supplier lines are
    // touched.
    if (mdbf.Execute(QStringLiteral("DELETE * FROM Cotacao WHERE Cod = ?"), {cod}) == 0) return false;
    mdbf.Execute(QStringLiteral("DELETE * FROM CotacaoProd WHERE CodCotacao = ?"), {cod});
    mdbf.Execute(QStringLiteral("DELETE * FROM CotacaoForn WHERE CodCotacao = ?"), {cod});
    return true;
  });
}

Finalizacao FinalizaCotacao(dao::Database& mdbf, qint64 cod, qint64 fornecedor) {
  // Each write must find its row: a quotation finalised without the
  // supplier it approves, or a supplier approved for no quotation, is worse
  // than no finalisation.
  Finalizacao feita = Finalizacao::Feita;
  // feita records which row was missing, and the lambda answers false in that case; the caller
  // gets feita whatever EmTransacao returns.
  store::EmTransacao(mdbf, [&] {
    if (mdbf.Execute(QStringLiteral("UPDATE Cotacao SET Situacao = 1 WHERE Cod = ?"), {cod}) == 0)
      feita = Finalizacao::CotacaoApagada;
    else if (mdbf.Execute(QStringLiteral("UPDATE CotacaoForn SET Aprovado = True WHERE Cod = ?"), {fornecedor}) == 0)
      feita = Finalizacao::FornecedorApagado;
    return feita == Finalizacao::Feita;
  });
  return feita;
}

namespace {
// Only the two fixed table names ever reach %1; the code and the name are passed as bound values.
bool tem(dao::Database& mdbf, const QString& tabela, qint64 cod, const QString& nome) {
  return !mdbf
              .OpenRecordset(QStringLiteral("SELECT Cod FROM %1 WHERE CodCotacao = ? AND Nome = ?").arg(tabela),
                             {cod, nome})
              .Eof();
}
}  // namespace

bool CotacaoTemProduto(dao::Database& mdbf, qint64 cod, const QString& nome) {
  return tem(mdbf, QStringLiteral("CotacaoProd"), cod, nome);
}

bool CotacaoTemFornecedor(dao::Database& mdbf, qint64 cod, const QString& nome) {
  return tem(mdbf, QStringLiteral("CotacaoForn"), cod, nome);
}

bool AdicionaFornecedorCotacao(dao::Database& mdbf, qint64 cod, const QString& nome) {
  return store::EmTransacao(mdbf, [&] {
    if (!existe(mdbf, cod)) return false;
    // A newly attached supplier starts out not approved.
    mdbf.Execute(QStringLiteral("INSERT INTO CotacaoForn (Nome, CodCotacao, Aprovado) VALUES (?, ?, ?)"),
                 {nome, cod, false});
    return true;
  });
}

bool AdicionaProdutoCotacao(dao::Database& mdbf, qint64 cod, const QString& nome, const dao::Money& qtde) {
  return store::EmTransacao(mdbf, [&] {
    if (!existe(mdbf, cod)) return false;
    mdbf.Execute(QStringLiteral("INSERT INTO CotacaoProd (Nome, CodCotacao, Qtde) VALUES (?, ?, ?)"), {nome, cod, qtde});
    return true;
  });
}

}  // namespace purchasing
