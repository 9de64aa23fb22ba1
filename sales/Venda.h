#pragma once
// A concluded sale as data, and the one writer that stores it: the sales
// counter fills a `Venda` from its boxes and slots, and `GravaVenda` writes
// it, cash or credit, without any window.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Money.h"

namespace sales {

struct ItemVenda {
  QString produto;     // the name as listed
  qint16 qtde = 0;
  dao::Money valUnit;  // the price charged
  dao::Money custo;    // the unit cost
  QString codProd;     // Estoque.Cod as text; blank: an item sold without a product row
};

struct ParcelaVenda {
  QDate data;         // due date
  dao::Money valor;   // the instalment's amount
  QString formaPag;   // payment type of the instalment
};

struct Venda {
  std::vector<ItemVenda> itens;  // in slot order; cancelled slots are left out
  dao::Money bruto;     // the items' amounts
  dao::Money desconto;  // the discount amount
  dao::Money ipi;
  dao::Money liquido;   // bruto − desconto + ipi
  QString percentual;   // the percentage box as typed
  QString pagamento;    // payment form of a cash sale ("DINHEIRO" when blank)
  QString cliente;
  QString vendedor;
  // The register as this station knows it: its number (0 none), its
  // responsible person and the switch of the register's use (1 on). The
  // writer takes the register open at the write and leaves here what it
  // found (see CaixaParaEscrita).
  qint32 caixa = 0;
  QString nomeCaixa;
  quint8 caixaHabilitado = 0;
  // An accepted store-credit voucher, spent by this sale.
  bool vale = false;
  QString valeCodigo;
  dao::Money valeValor;
  // A credit sale: its instalments instead of cash-sale lines.
  bool aPrazo = false;
  std::vector<ParcelaVenda> parcelas;
};

// No register is open for the sale: it is kept to be concluded later.
class SemCaixaAberto : public dao::Error {
 public:
  using dao::Error::Error;
};

// A product of the sale is no longer in the file: another station deleted
// it after it was listed. Nothing of the sale is stored; the description
// names the product as listed.
class ProdutoForaDoArquivo : public dao::Error {
 public:
  explicit ProdutoForaDoArquivo(const QString& produto);
  QString produto;  // the name as listed
};

// Writes the whole sale in one transaction through `db` (MDBEstoque.mdb with
// MDBF.mdb attached): the sale number, every stock decrement, every
// cash-sale line or every instalment and item row, and the voucher. Returns
// the sale number; on any failure nothing stays written and dao::Error (or
// SemCaixaAberto, or ProdutoForaDoArquivo for an item whose product is
// gone) is thrown. `v.caixa`, `v.nomeCaixa` and `v.caixaHabilitado` follow
// what the write found: the register the sale went to, or none open with
// the use on when SemCaixaAberto is thrown.
qint32 GravaVenda(dao::Database& db, Venda& v);

// The register a write stores, as read inside that write.
struct CaixaDaEscrita {
  qint32 caixa = 0;         // 0: none is open
  QString nome;             // its responsible person
  quint8 habilitado = 0;    // the switch of the register's use, 1 on
  // The use is on and no register is open: nothing may be stored.
  bool recusa() const { return habilitado == 1 && caixa == 0; }
};

// The register open now, read through `db` (MDBF.mdb, or a file with it
// attached) inside the write's transaction, so that an opening or closing at
// another station never falls between the reading and the row that stores
// it: `caixa` (this station's) while it is still open, else the last one
// open, else 0 with `nome` kept. The switch is read there too; while its
// table has no row (or an empty one), `habilitado` (what this station last
// read) stands. A file that cannot be read fails the write: dao::Error.
CaixaDaEscrita CaixaParaEscrita(dao::Database& db, qint32 caixa, const QString& nome, quint8 habilitado);

// This station takes what a write found, as the main window's next
// activation would: the counter and the exchange go on from there.
void AdotaCaixa(const CaixaDaEscrita& c);

// The register open now, by the rule of the writes (CaixaParaEscrita, from
// what this station knew), read from the shop's MDBF.mdb and taken by this
// station (AdotaCaixa): what the counter and the exchange check and show
// when they are activated, so that a register closed or opened at another
// station, or closed here while they stood open, counts as it is at that
// moment. A file that cannot be read leaves what this station knew: false,
// and the failure in `falha` when given.
bool LeCaixaAberto(std::optional<dao::Error>* falha = nullptr);

// The stock of product `cod` as the file holds it now, read through `db`
// (inside the write's transaction where it stores a move of it): Null where
// nobody counts it. None when the product is no longer in the file (another
// station deleted it after the list it was chosen from was read): nothing
// of it may be sold or handed out.
std::optional<dao::Value> EstoqueDoProduto(dao::Database& db, qint64 cod);

// The instalments of a credit sale: `n` amounts of `total` ÷ `n` to four
// decimals, the last taking what rounding leaves so that they add up to the
// total; due dates a month apart from `primeira` on the same day, a month
// without that day skipped.
std::vector<ParcelaVenda> PlanoDeParcelas(dao::Money total, int n, QDate primeira, const QString& formaPag);

// The amounts of those `n` instalments alone.
std::vector<dao::Money> ValoresDasParcelas(dao::Money total, int n);

// The first due date proposed on `hoje`: the same day of the next month, or
// the 1st of the month after when the next month has no such day (February
// counts 28 days).
QDate PrimeiroVencimento(QDate hoje);

}  // namespace sales
