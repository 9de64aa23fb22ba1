/*
 * Helpers for the cash-register windows: they open MDBF with the stock file attached, turn amounts
 * into shown text, and add up a register's sales and movements. Each total travels with a separate
 * overflow flag. Sums go through store::SomaSemEstouro, which sets that flag, and TextoTotal shows
 * MsgEstouro in place of a flagged total. Diferenca carries the flags of both operands into its
 * result.
 */
#include "Caixa.h"

#include "store/Funcoes.h"
#include "store/Pastas.h"

namespace finance {

dao::Database AbreCaixaComVendas() {
  dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
  // Attaching puts the stock file's Vendas table in the same Database, so SomaEntradas reads both
  // tables through `f`.
  f.Attach(store::CaminhoBanco(store::Pasta::Dados, store::Banco::MDBEstoque));
  return f;
}

QString TextoValor(dao::Money valor) {
  QString texto = valor.toPlainText();
  return store::FormataValor(texto);
}

QString TextoTotal(const QString& prefixo, dao::Money valor, bool estouro) {
  return estouro ? store::MsgEstouro : prefixo + TextoValor(valor);
}

dao::Money Diferenca(dao::Money a, bool estouroA, dao::Money b, bool estouroB, bool& estouro) {
  estouro = estouroA || estouroB;
  dao::Money d;
  // The flag is set from both operands before the subtraction, so an operand's overflow still
  // marks the result.
  store::SomaSemEstouro(d, estouro, [&] { return a - b; });
  return d;
}

// Parses the shown text back, so the amount equals what the window displays; a text that does not
// parse yields a default Money.
dao::Money Centavos(dao::Money valor) { return dao::Money::parse(TextoValor(valor)).value_or(dao::Money()); }

std::optional<dao::Money> LeValorMovimento(const dao::Value& valor) {
  bool ok = false;
  const dao::Money m = valor.toMoney(&ok);
  if (!ok) return std::nullopt;
  return m;
}

dao::Money SomaEntradas(dao::Database& f, qint32 caixa, bool* estouro) {
  dao::Money soma;
  bool passou = false;
  const auto mais = [&](const dao::Money& v) {
    // With an `estouro` pointer, additions are guarded and overflow goes to `passou`; without one,
    // a plain += is used.
    if (estouro) store::SomaSemEstouro(soma, passou, [&v] { return v; });
    else soma += v;
  };
  dao::Recordset vendas = f.OpenRecordset(QStringLiteral("SELECT * FROM Vendas WHERE Cx = ?"), {caixa});
  for (; !vendas.Eof(); vendas.MoveNext())
    if (!vendas["Valor"].isNull()) mais(vendas["Valor"].toMoney());
  // The instalments received while this register was open; one received
  // before the receiving register was recorded counts with its sale's.
  dao::Recordset prazo = f.OpenRecordset(
      QStringLiteral("SELECT * FROM VPrazo WHERE Pago = 'SIM' AND (CxReceb = ? OR (CxReceb Is Null AND Cx = ?))"),
      {caixa, caixa});
  // An instalment counts only when both Valor and ValParc are present, and ValParc is the amount
  // added.
  for (; !prazo.Eof(); prazo.MoveNext())
    if (!prazo["Valor"].isNull() && !prazo["ValParc"].isNull()) mais(prazo["ValParc"].toMoney());
  if (estouro) *estouro = passou;
  return soma;
}

// A null amount still goes into `contados`, so a closing deletes the row. An unreadable amount
// only raises `ilegiveis`, which leaves the row out of the deletion.
void Movimentos::Soma(qint64 cod, const dao::Value& valor, const dao::Value& retirada) {
  if (valor.isNull()) {
    contados << cod;
    return;
  }
  const std::optional<dao::Money> m = LeValorMovimento(valor);
  if (!m) {
    ++ilegiveis;
    return;
  }
  // Only a Retirada of exactly 0 is money put in. A null Retirada counts as money taken out, as
  // does 1.
  if (!retirada.isNull() && retirada.toInt() == 0) store::SomaSemEstouro(colocado, estouroColocado, [&m] { return *m; });
  else store::SomaSemEstouro(retirado, estouroRetirado, [&m] { return *m; });
  contados << cod;
}

}  // namespace finance
