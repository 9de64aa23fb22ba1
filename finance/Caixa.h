#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "platform/dao/Database.h"

// What the three cash-register windows share: the files they read, the
// money text they show and the sums of a register.
namespace finance {

// The shop's MDBF.mdb (registers, movements, instalments) with MDBEstoque.mdb
// (cash-sale lines) attached, so that one transaction sees both.
dao::Database AbreCaixaComVendas();

// An amount as these windows show and store it: two decimals, further ones
// cut without rounding (what FormataValor makes of the amount's text).
QString TextoValor(dao::Money valor);
dao::Money Centavos(dao::Money valor);
// A total as these windows show it, after `prefixo`; a sum that went past
// what money holds shows "Estouro de capacidade" instead (alone).
QString TextoTotal(const QString& prefixo, dao::Money valor, bool estouro);
// The difference of two totals, marked as overflowing when either is, or
// when it is itself past what money holds.
dao::Money Diferenca(dao::Money a, bool estouroA, dao::Money b, bool estouroB, bool& estouro);

// The amount of a movement row, stored as text with a decimal comma.
// Empty when the text is no amount.
std::optional<dao::Money> LeValorMovimento(const dao::Value& valor);

// Money that entered a register by sales: its cash-sale lines and the
// instalments received while it was open. `f` reaches `Vendas` and
// `VPrazo` (AbreCaixaComVendas). The sum is exact; the windows cut it.
// With `estouro`, a sum past what money holds marks it instead of throwing.
dao::Money SomaEntradas(dao::Database& f, qint32 caixa, bool* estouro = nullptr);

// Withdrawals and deposits added up row by row.
struct Movimentos {
  dao::Money retirado;
  dao::Money colocado;
  // A sum past what money holds: marked, the row still counted.
  bool estouroRetirado = false;
  bool estouroColocado = false;
  // Rows whose amount was counted (or that carry none): a closing deletes
  // these and only these.
  QList<qint64> contados;
  // Rows whose amount cannot be read: neither counted nor deleted.
  int ilegiveis = 0;

  // One row: `Retirada` 0 is money put in, anything else money taken out.
  void Soma(qint64 cod, const dao::Value& valor, const dao::Value& retirada);
};

// The movements a window's cursor lists, added up. A row another station's
// closing removed since the cursor was read is passed over; the cursor is
// left on its first row.
template <class Cursor>
Movimentos SomaMovimentos(Cursor& rs) {
  Movimentos m;
  if (rs.RecordCount() == 0) return m;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    try {
      m.Soma(rs.value(QStringLiteral("Cod")).toInt(), rs.value(QStringLiteral("Valor")),
             rs.value(QStringLiteral("Retirada")));
    } catch (const dao::Error& e) {
      if (e.number() != dao::err::RecordDeleted) throw;
    }
  }
  rs.MoveFirst();
  return m;
}

}  // namespace finance
