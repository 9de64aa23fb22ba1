#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/dao/Error.h"
#include "platform/dao/Money.h"
#include "platform/dao/Value.h"
#include "store/Relogio.h"

// What the purchase window does to the shop's files, below the window:
// the product list of a supplier, a product typed in on the spot, and the
// booking of a purchase into stock and into the purchase log.
namespace purchasing {

// The last line of the supplier list: every supplier, and the name stored
// for what is bought under it.
inline const QString kTodosFornecedores = QStringLiteral("TODOS");

// Names of the products listed for a supplier (`forn`: a name, "TODOS" or
// blank for every product), optionally only the one named `prod`, in name
// order. A product belongs to a supplier whose name stands in any of its
// five supplier columns. A damaged page of the stock costs only its own
// rows: those that read are given, and the damage is kept in `falha` for
// the caller to tell; any other failure is thrown.
QStringList ProdutosDoFornecedor(const QString& forn, const QString& prod, std::optional<dao::Error>& falha);

// A product typed in the purchase window: stock and prices 0, linked to
// the supplier through Forn1 (no supplier: none). False, and nothing
// written, when a product of that name exists in any case.
bool CadastraProduto(const QString& nome, const QString& fornecedor);

// The nearest whole number, halves to the even neighbour (2,5 -> 2,
// 3,5 -> 4); none outside the 32-bit range the purchase log keeps.
std::optional<qint32> InteiroMaisProximo(dao::Money valor);

// One purchase line as the window holds it when the user books it.
struct Compra {
  QString fornecedor;                      // a supplier's name or "TODOS"
  QString produto;                         // the product's name
  std::optional<dao::Money> quantidade;    // bought; none: the stock stays
  qint32 qtAnterior = 0;                   // the stock the window showed
  std::optional<dao::Money> valorCompra;   // unit purchase price; none: kept
  std::optional<dao::Money> valorVenda;    // unit sale price; none: kept
  dao::Value qtMinima;                     // minimum quantity (Null: none)
  QString obs;                             // the product's remarks
  QDateTime quando = store::Agora();
};

enum class Booking { Feito, ProdutoNaoEncontrado, FornecedorNaoEncontrado, QuantidadeGrande };

// Books a purchase: raises the product's stock by the quantity rounded to
// a whole number (in one statement under the write lock, so sales booked
// meanwhile at other stations all count), sets its prices, minimum
// quantity and remarks, writes the supplier into its first empty supplier
// column among Forn, Forn2, Forn3 (else over Forn4), and appends the
// purchase to HistCompra; all of it in one transaction over both files.
// The product is the first of that name; when there is none, when the
// supplier (other than "TODOS") is no longer in the register (deleted or
// renamed at another station after the list was read: looked for inside
// the transaction), or when the log's new total does not fit 32 bits,
// nothing is written. Throws dao::Error
// (nothing written).
Booking FinalizaCompra(const Compra& compra);

}  // namespace purchasing
