#pragma once
// A concluded sale as data, and the one writer that stores it: the sales
// counter fills a `Venda` from its boxes and slots, and `GravaVenda` writes
// it, cash or credit, without any window.
#include <QDate>
#include <QString>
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
  // The register the sale goes to. With `conferirCaixa` the writer checks
  // that it is still open and moves the sale to the register open now.
  qint32 caixa = 0;
  QString nomeCaixa;
  bool conferirCaixa = false;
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

// Writes the whole sale in one transaction through `db` (MDBEstoque.mdb with
// MDBF.mdb attached): the sale number, every stock decrement, every
// cash-sale line or every instalment and item row, and the voucher. Returns
// the sale number; on any failure nothing stays written and dao::Error (or
// SemCaixaAberto) is thrown. `v.caixa` and `v.nomeCaixa` follow the register
// the sale went to.
qint32 GravaVenda(dao::Database& db, Venda& v);

// The register that takes money now: `caixa` while it is open, else the
// register open now (it may have been closed at another station meanwhile),
// 0 when none is; `nome` gets its responsible person. Reads `Cx` through
// `db` (MDBF.mdb, or a file with it attached).
qint32 CaixaEmUso(dao::Database& db, qint32 caixa, QString* nome = nullptr);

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
