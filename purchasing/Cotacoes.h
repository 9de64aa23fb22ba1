#pragma once
#include <QDate>
#include <QString>

#include "platform/dao/Database.h"
#include "platform/dao/Money.h"

// The price quotations below their windows: a quotation (Cotacao) with the
// products asked (CotacaoProd) and the suppliers' offers (CotacaoForn), all
// in the data folder's MDBF.mdb, linked by the quotation's number.
namespace purchasing {

// The number of the quotation being worked on, set by the quotation window
// and read by its pickers; 0 until a quotation is current in this run.
extern qint32 CodCotacaoAtual;

// A new open quotation dated now; its number text is written on its own row,
// found by the key it was stored under (never "the newest row", which may
// be another station's). Returns its number.
qint64 CriaCotacao(dao::Database& mdbf);

// Removes a quotation with its products and suppliers, all or nothing;
// false, having removed nothing, when the quotation is no longer there.
bool ApagaCotacao(dao::Database& mdbf, qint64 cod);

// What a finalisation did: both rows stored, or nothing at all because the
// quotation or the supplier row is no longer there (deleted at another
// station after this one read it).
enum class Finalizacao { Feita, CotacaoApagada, FornecedorApagado };

// Finalises a quotation with the supplier row (CotacaoForn.Cod) it approves:
// the state and the approval are stored together or not at all.
Finalizacao FinalizaCotacao(dao::Database& mdbf, qint64 cod, qint64 fornecedor);

// Whether the quotation already has a product / supplier of that exact name.
bool CotacaoTemProduto(dao::Database& mdbf, qint64 cod, const QString& nome);
bool CotacaoTemFornecedor(dao::Database& mdbf, qint64 cod, const QString& nome);

// A supplier attached to the quotation, not approved, its offer still
// empty; a product asked in a quotation. Each line is written only while
// its quotation is there, looked for in the same transaction: false, having
// written nothing, when it is gone (deleted at another station).
bool AdicionaFornecedorCotacao(dao::Database& mdbf, qint64 cod, const QString& nome);
bool AdicionaProdutoCotacao(dao::Database& mdbf, qint64 cod, const QString& nome, const dao::Money& qtde);

// The quotation chosen in the list, as the messages about it name it.
inline const QString CotacaoEscolhida = QStringLiteral("a cotação escolhida");

// The name stored for a product or supplier whose register name is Null.
inline const QString kNomeComErro = QStringLiteral("--- Erro ---");

}  // namespace purchasing
