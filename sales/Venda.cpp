#include "Venda.h"

#include <QDateTime>

#include "platform/dao/Text.h"
#include "store/Escolhido.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace sales {

namespace {

QString corta(const QString& texto, int largura) { return dao::CutToWidth(texto, largura); }

dao::Money le(const QString& texto) { return store::LeValor(texto).value_or(dao::Money()); }

// Why a sale is refused for its register: the one this station knew was
// closed meanwhile, or there was none.
SemCaixaAberto semCaixa(qint32 conhecido) {
  return SemCaixaAberto(dao::err::Generic,
                        conhecido != 0 ? QStringLiteral("O caixa %1 foi fechado em outra estação. Abra um caixa para "
                                                        "concluir esta venda.")
                                             .arg(store::CompletaZeros(conhecido, 5))
                                       : QStringLiteral("Não há caixa aberto. Abra um caixa para concluir esta venda."));
}

// The register open now: `caixa` while it is still open (only read: the one
// field, in one look at the file), else the last one open; 0 when none is.
qint32 caixaAberto(dao::Database& db, qint32 caixa) {
  if (caixa != 0) {
    dao::Recordset cx = db.OpenRecordset(QStringLiteral("SELECT Fechou FROM Cx WHERE Cod = ?"), {caixa});
    if (!cx.Eof() && !cx["Fechou"].isNull() && cx["Fechou"].toInt() == 0) return caixa;
  }
  dao::Recordset cx = db.OpenRecordset(QStringLiteral("SELECT Cod FROM Cx WHERE Fechou = 0 ORDER BY Cod"));
  if (cx.Eof()) return 0;
  cx.MoveLast();
  return qint32(cx["Cod"].toInt());
}

// A recordset for adding rows to `tabela`, holding none. The empty
// selection is asked with a parameter, so that the connection keeps its
// statement from sale to sale instead of preparing it again.
dao::Recordset paraAcrescentar(dao::Database& db, const char* tabela) {
  return db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Cod = ?").arg(QLatin1String(tabela)), {0});
}

// The highest sale number that stored sales lines carry, 0 when none does.
// One reading of the three tables' indexes, asked with the floor as a
// parameter so that the connection keeps the statement from sale to sale.
qint64 maiorNumeroGuardado(dao::Database& db) {
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT (SELECT max(CodVenda) FROM Vendas WHERE CodVenda > ?) AS Vendas, "
                                                      "(SELECT max(CodVenda) FROM VPrazo WHERE CodVenda > ?) AS VPrazo, "
                                                      "(SELECT max(CodVenda) FROM VPrazoProd WHERE CodVenda > ?) AS VPrazoProd"),
                                       {0, 0, 0});
  qint64 maior = 0;
  for (const char* tabela : {"Vendas", "VPrazo", "VPrazoProd"})
    if (!rs.Eof() && !rs[tabela].isNull()) maior = qMax(maior, rs[tabela].toInt());
  return maior;
}

// The next number of CodVenda's counter, unless sales lines already carry
// it: a copy of MDBF.mdb put back behind MDBEstoque.mdb sets the counter
// back, and a number handed out again would mix two sales' lines under it.
// Read inside the sale's write transaction, so two stations never get one
// number.
qint32 novoNumero(dao::Database& db, const Venda& v) {
  const qint64 maior = maiorNumeroGuardado(db);
  dao::Recordset cv = paraAcrescentar(db, "CodVenda");
  cv.AddNew();
  const qint64 numero = cv["Cod"].toInt();
  if (numero > maior) {
    cv["Data"] = store::Hoje();
    cv["Cx"] = v.caixa;
    cv["CxNome"] = corta(v.nomeCaixa, 150);
    cv.Update();
    return qint32(numero);
  }
  // The counter is behind: the row takes the number past the stored sales,
  // and the counter follows it from there.
  cv.CancelUpdate();
  db.Execute(QStringLiteral("INSERT INTO CodVenda (Cod, Data, Cx, CxNome) VALUES (?, ?, ?, ?)"),
             {maior + 1, store::Hoje(), v.caixa, corta(v.nomeCaixa, 150)});
  return qint32(maior + 1);
}

// Lowers the product's stock (no floor) and returns its current price, when
// the item's code is a product's. A product no longer in the file (deleted
// at another station after it was listed) refuses the whole sale: its
// rows would be stored with no stock moved.
std::optional<dao::Money> baixaEstoque(dao::Database& db, const ItemVenda& item, std::optional<qint64>* cod) {
  bool numero = false;
  const qint64 c = item.codProd.trimmed().toLongLong(&numero);
  if (cod) *cod = numero ? std::optional<qint64>(c) : std::nullopt;
  if (!numero) return std::nullopt;
  dao::Recordset est = db.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Cod = ?"), {c});
  if (est.Eof()) throw ProdutoForaDoArquivo(item.produto);
  est.Edit();
  const dao::Value q = est["Qtde"].value();
  if (!q.isNull()) est["Qtde"] = q.toMoney() - dao::Money::fromInt(item.qtde);
  const dao::Value valor = est["Valor"].value();
  est.Update();
  return valor.isNull() ? std::optional<dao::Money>(dao::Money()) : std::optional<dao::Money>(valor.toMoney());
}

// Marks the voucher used: the last row of its exact code, once. A voucher
// spent meanwhile at another station refuses the sale; a voucher whose row
// is gone marks nothing.
void gastaVale(dao::Database& db, const Venda& v) {
  dao::Recordset vale = db.OpenRecordset(QStringLiteral("SELECT Cod FROM VCli WHERE CB = ? ORDER BY Cod"), {v.valeCodigo});
  if (vale.Eof()) return;
  vale.MoveLast();
  const qint64 cod = vale["Cod"].toInt();
  vale.Close();
  if (db.Execute(QStringLiteral("UPDATE VCli SET Ut = 1 WHERE Cod = ? AND (Ut IS NULL OR Ut <> 1)"), {cod}) == 0)
    throw dao::Error(dao::err::Generic,
                     QStringLiteral("Este vale já foi utilizado e não tem mais validade de compras!!!"));
}

bool comDesconto(const Venda& v) {
  const QString p = v.percentual.trimmed();
  return (!p.isEmpty() && p != QStringLiteral("0") && le(p) != dao::Money()) || v.desconto != dao::Money();
}

// Each line's Valor is its share of the net total (its amount less its
// share of the discount, plus its share of the IPI), the last line taking
// what rounding leaves, so that the lines add up to the receipt's total.
void escreveVista(dao::Database& db, qint32 numero, const Venda& v) {
  const QString percTexto = v.percentual.trimmed();
  const bool percentual = !percTexto.isEmpty() && percTexto != QStringLiteral("0") && le(percTexto) != dao::Money();
  const bool comDesc = comDesconto(v);
  // The percentage as given, or as the amount makes it of the gross.
  QString percBase = percTexto;
  if (!percentual && comDesc)
    percBase = v.bruto == dao::Money() ? QStringLiteral("100")
                                       : (dao::Money::fromInt(100) * v.desconto / v.bruto).toPlainText();
  // Stored with two decimals at most, and fewer when a large percentage
  // would not fit the field's five characters.
  QString percGuardada = QStringLiteral("0");
  if (comDesc) {
    for (int casas = 2; casas >= 0; --casas) {
      percGuardada = le(store::TruncaDecimais(percBase, casas)).toPlainText();
      if (percGuardada.size() <= 5) break;
    }
  }
  const dao::Money valDesc = comDesc ? v.desconto : dao::Money();
  const dao::Money ajuste = v.liquido - v.bruto;
  int ultima = -1;
  for (int i = 0; i < int(v.itens.size()); ++i)
    if (!v.itens[size_t(i)].produto.trimmed().isEmpty() && !v.itens[size_t(i)].codProd.trimmed().isEmpty()) ultima = i;
  dao::Money somados;
  const QString pag = corta(v.pagamento.trimmed().isEmpty() ? QStringLiteral("DINHEIRO") : v.pagamento, 255);
  const QString rev = corta(v.vendedor, 150);
  const QString cliente = corta(v.cliente, 150);
  const QDateTime agora = store::Agora();
  const QDate hoje = agora.date();
  bool valePendente = v.vale;

  dao::Recordset vendas = paraAcrescentar(db, "Vendas");
  for (int i = 0; i < int(v.itens.size()); ++i) {
    const ItemVenda& item = v.itens[size_t(i)];
    if (item.produto.trimmed().isEmpty()) continue;
    const QString codigo = item.codProd.trimmed();
    if (codigo.isEmpty()) continue;
    std::optional<qint64> cod;
    baixaEstoque(db, item, &cod);
    const dao::Money total = item.valUnit * item.qtde;
    vendas.AddNew();
    // In capitals, one letter for one: to every lookup the same name as the
    // product's, whichever window stored that.
    vendas["Produto"] = store::Maiusculas(corta(item.produto, 50).trimmed());
    vendas["CodProd"] = cod ? dao::Value(*cod) : dao::Value();
    dao::Money valor;
    if (i == ultima)
      valor = v.liquido - somados;
    else
      valor = v.bruto == dao::Money() ? total : total + ajuste * total / v.bruto;
    somados += valor;
    vendas["Valor"] = valor;
    vendas["Qtde"] = int(item.qtde);
    vendas["Liquido"] = item.custo * item.qtde;
    vendas["Hora"] = agora.time().toString(QStringLiteral("HH:mm:ss"));
    vendas["Data"] = hoje;
    vendas["StData"] = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    vendas["CodBarras"] = corta(codigo, 50);
    vendas["Mes"] = hoje.month();
    vendas["Ano"] = hoje.year();
    vendas["Rev"] = rev;
    vendas["Cliente"] = cliente;
    vendas["CodVenda"] = numero;
    vendas["Cx"] = v.caixa;
    vendas["CxNome"] = corta(v.nomeCaixa, 150);
    vendas["Pag"] = pag;
    vendas["ValUnit"] = item.valUnit;
    vendas["Total"] = total.toPlainText();
    vendas["ComDesc"] = comDesc ? 1 : 0;
    vendas["ValDesc"] = valDesc;
    vendas["PercDesc"] = percGuardada;
    if (valePendente) {
      gastaVale(db, v);
      vendas["ValeObs"] = corta(QStringLiteral("Pago com vale no valor de R$ ") + v.valeValor.toPlainText() +
                                    QStringLiteral(". Código do Vale = ") + v.valeCodigo,
                                150);
      valePendente = false;
    }
    vendas.Update();
  }
}

void escrevePrazo(dao::Database& db, qint32 numero, const Venda& v) {
  if (v.parcelas.empty()) throw dao::Error(dao::err::Generic, QStringLiteral("Não há parcelas computadas!!!"));
  const int n = int(v.parcelas.size());
  const QDateTime agora = store::Agora();
  const QDate hoje = agora.date();
  const QString p = v.percentual.trimmed();
  const bool comDesc = !p.isEmpty() && p != QStringLiteral("0");
  const QString cliente = v.cliente.trimmed().isEmpty() ? QStringLiteral("BALCÃO") : corta(v.cliente, 150);
  dao::Recordset prazo = paraAcrescentar(db, "VPrazo");
  for (int i = 1; i <= n; ++i) {
    const ParcelaVenda& parc = v.parcelas[size_t(i - 1)];
    if (!parc.data.isValid()) throw dao::Error(dao::err::Generic, QStringLiteral("Data de vencimento inválida!!!"));
    // The register counts an instalment without a payment type as received:
    // every instalment carries one.
    QString pag = parc.formaPag.trimmed();
    if (pag.isEmpty()) pag = QStringLiteral("DINHEIRO");
    prazo.AddNew();
    prazo["Produto"] = QStringLiteral("VENDA A PRAZO - Parcela %1 de %2").arg(i).arg(n);
    prazo["Vendedor"] = corta(v.vendedor, 150);
    prazo["CodVenda"] = numero;
    prazo["Cx"] = v.caixa;
    prazo["CxNome"] = corta(v.nomeCaixa, 150);
    prazo["ValParc"] = parc.valor;
    prazo["Valor"] = v.liquido;
    prazo["Hora"] = agora.time().toString(QStringLiteral("HH:mm:ss"));
    prazo["Data"] = parc.data;
    prazo["StData"] = parc.data.toString(QStringLiteral("dd/MM/yyyy"));
    prazo["Mes"] = hoje.month();
    prazo["Ano"] = hoje.year();
    prazo["Cliente"] = cliente;
    prazo["Pag"] = corta(pag, 30);
    prazo["Total"] = v.bruto;
    prazo["Pago"] = QStringLiteral("NÃO");
    prazo["NumdaParcela"] = i;
    prazo["ComDesc"] = comDesc ? 1 : 0;
    prazo["PercDesc"] = comDesc ? le(p) : dao::Money();
    prazo.Update();
  }
  prazo.Close();
  dao::Recordset prod = paraAcrescentar(db, "VPrazoProd");
  for (const ItemVenda& item : v.itens) {
    if (item.codProd.trimmed().isEmpty()) continue;
    const std::optional<dao::Money> preco = baixaEstoque(db, item, nullptr);
    prod.AddNew();
    prod["CodVenda"] = numero;
    prod["Produto"] = corta(item.produto, 150);
    prod["Qtde"] = int(item.qtde);
    if (preco) prod["ValUnit"] = *preco;
    prod["Cx"] = v.caixa;
    prod["CxNome"] = corta(v.nomeCaixa, 150);
    prod.Update();
  }
  if (v.vale) gastaVale(db, v);
}

}  // namespace

ProdutoForaDoArquivo::ProdutoForaDoArquivo(const QString& nome)
    : dao::Error(dao::err::Generic, store::TextoEscolhidoExcluido(QStringLiteral("o produto \"%1\"").arg(nome.trimmed()))),
      produto(nome) {}

CaixaDaEscrita CaixaParaEscrita(dao::Database& db, qint32 caixa, const QString& nome, quint8 habilitado) {
  CaixaDaEscrita c{caixaAberto(db, caixa), nome, habilitado};
  if (c.caixa != 0 && c.caixa != caixa) {
    dao::Recordset cx = db.OpenRecordset(QStringLiteral("SELECT Nome FROM Cx WHERE Cod = ?"), {c.caixa});
    c.nome = cx.Eof() || cx["Nome"].isNull() ? QString() : cx["Nome"].toString();
  }
  // The switch's last row, as the main window reads it, without adding the
  // default row inside someone else's write.
  dao::Recordset chave = db.OpenRecordset(QStringLiteral("SELECT * FROM CxAux"));
  if (!chave.Eof()) {
    chave.MoveLast();
    if (!chave["Hab"].isNull()) c.habilitado = quint8(chave["Hab"].toInt());
  }
  return c;
}

void AdotaCaixa(const CaixaDaEscrita& c) {
  store::CodCaixa = c.caixa;
  if (c.caixa != 0) store::NomeCaixa = c.nome;
  store::CaixaHabilitado = c.habilitado;
}

bool LeCaixaAberto(std::optional<dao::Error>* falha) {
  try {
    dao::Database f = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBF);
    AdotaCaixa(CaixaParaEscrita(f, store::CodCaixa, store::NomeCaixa, store::CaixaHabilitado));
    return true;
  } catch (const dao::Error& e) {
    if (falha) *falha = e;
    return false;
  }
}

std::optional<dao::Value> EstoqueDoProduto(dao::Database& db, qint64 cod) {
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Qtde FROM Estoque WHERE Cod = ?"), {cod});
  if (rs.Eof()) return std::nullopt;
  return rs.value(0);
}

qint32 GravaVenda(dao::Database& db, Venda& v) {
  if (v.aPrazo && v.parcelas.empty()) throw dao::Error(dao::err::Generic, QStringLiteral("Não há parcelas computadas!!!"));
  if (v.aPrazo) {
    // The register receives the instalments as the sale's whole value.
    dao::Money soma;
    for (const ParcelaVenda& p : v.parcelas) soma += p.valor;
    if (soma != v.liquido)
      throw dao::Error(dao::err::Generic, QStringLiteral("As parcelas não somam o total da venda!!!"));
  }
  const qint32 caixa = v.caixa;
  const QString nome = v.nomeCaixa;
  const quint8 habilitado = v.caixaHabilitado;
  const auto desfaz = [&db] {
    try {
      db.Rollback();
    } catch (const dao::Error&) {
    }
  };
  db.BeginTrans();
  try {
    const CaixaDaEscrita c = CaixaParaEscrita(db, v.caixa, v.nomeCaixa, v.caixaHabilitado);
    if (c.recusa()) {
      desfaz();
      v.caixa = 0;
      v.caixaHabilitado = c.habilitado;
      throw semCaixa(caixa);
    }
    v.caixa = c.caixa;
    v.nomeCaixa = c.nome;
    v.caixaHabilitado = c.habilitado;
    const qint32 numero = novoNumero(db, v);
    if (v.aPrazo)
      escrevePrazo(db, numero, v);
    else
      escreveVista(db, numero, v);
    db.CommitTrans();
    return numero;
  } catch (const SemCaixaAberto&) {
    throw;
  } catch (...) {
    desfaz();
    v.caixa = caixa;
    v.nomeCaixa = nome;
    v.caixaHabilitado = habilitado;
    throw;
  }
}

std::vector<ParcelaVenda> PlanoDeParcelas(dao::Money total, int n, QDate primeira, const QString& formaPag) {
  std::vector<ParcelaVenda> plano;
  if (n < 1 || !primeira.isValid()) return plano;
  const std::vector<dao::Money> valores = ValoresDasParcelas(total, n);
  const int dia = primeira.day();
  QDate data = primeira;
  for (const dao::Money& valor : valores) {
    plano.push_back({data, valor, formaPag});
    const QDate adiante = data.addDays(31);
    data = QDate(adiante.year(), adiante.month(), dia);
    if (!data.isValid()) data = QDate(adiante.year(), adiante.month(), 1).addMonths(1);
  }
  return plano;
}

std::vector<dao::Money> ValoresDasParcelas(dao::Money total, int n) {
  std::vector<dao::Money> valores;
  if (n < 1) return valores;
  const dao::Money parcela = total / qint64(n);
  for (int i = 1; i <= n; ++i) valores.push_back(i == n ? total - parcela * qint64(n - 1) : parcela);
  return valores;
}

QDate PrimeiroVencimento(QDate hoje) {
  int d = hoje.day();
  int m = hoje.month() + 1;
  int y = hoje.year();
  if (m == 13) {
    m = 1;
    ++y;
  }
  if ((m == 2 && d > 28) || ((m == 4 || m == 6 || m == 9 || m == 11) && d > 30)) {
    d = 1;
    ++m;
  }
  return QDate(y, m, d);
}

}  // namespace sales
