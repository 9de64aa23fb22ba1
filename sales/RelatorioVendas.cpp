#include "RelatorioVendas.h"

#include <QElapsedTimer>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/dao/Recordset.h"
#include "store/CopiaTrabalho.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace sales {

namespace {

const QString kTodos = QStringLiteral("TODOS");

// Money rounded to the cent, a half cent going to the even cent.
dao::Money CentavoPar(dao::Money m) {
  const qint64 passo = dao::Money::Scale / 100;
  const qint64 u = m.units();
  qint64 q = u / passo;
  qint64 r = u % passo;
  if (r < 0) {
    r += passo;
    --q;
  }
  if (2 * r > passo || (2 * r == passo && (q % 2) != 0)) ++q;
  return dao::Money::fromUnits(q * passo);
}

// A whole number or an amount read from a field; nothing when it is missing
// or no number.
std::optional<dao::Money> Numero(const dao::Value& v) {
  if (v.isNull()) return std::nullopt;
  if (v.type() == dao::Value::Type::Text) return dao::Money::parse(store::AparaEspacos(v.toString()));
  bool ok = false;
  const dao::Money m = v.toMoney(&ok);
  if (!ok) return std::nullopt;
  return m;
}

QString Prefixado(const dao::Value& v) {
  QString t = v.toString();
  return QStringLiteral("R$ ") + store::FormataValor(t);
}

// The report's text for a total: the currency symbol and the amount, or
// the overflow's message when it does not fit money.
QString TextoDoTotal(const dao::MoneySum& total) {
  try {
    return store::SimboloMoeda + QLatin1Char(' ') + total.value().toText2();
  } catch (const dao::Error&) {
    return store::MsgEstouro;
  }
}

dao::Value DataOuNada(QDate d) { return d.isValid() ? dao::Value(d) : dao::Value(); }

}  // namespace

QDate DataDasCaixas(const QString& dia, const QString& mes, const QString& ano) {
  const QDate data = store::LeData(dia.trimmed() + QLatin1Char('/') + mes.trimmed() + QLatin1Char('/') + ano.trimmed());
  return data.isValid() ? data : DataZero;
}

Consulta ConsultaVendas(const QString& produto, const QString& pagamento, QDate inicio, QDate fim) {
  const QString p = store::Maiusculas(produto.trimmed());
  const QString f = store::Maiusculas(pagamento.trimmed());
  Consulta c;
  c.sql = QStringLiteral("SELECT * FROM Vendas WHERE ");
  if (f != kTodos) {
    c.sql += QStringLiteral("Pag = ? AND ");
    c.params << pagamento;
  }
  if (p != kTodos) {
    c.sql += QStringLiteral("Produto = ? AND ");
    c.params << p;
  }
  c.sql += QStringLiteral("Data >= ? AND Data <= ? ORDER BY Data");
  c.params << inicio << fim;
  return c;
}

TotaisVendas SomaVendas(dao::Database& estoque, const Consulta& consulta) {
  // Only the two amounts: a month of a big shop is read in a blink.
  QString sql = consulta.sql;
  sql.replace(QStringLiteral("SELECT * FROM"), QStringLiteral("SELECT Valor, Liquido FROM"));
  sql.replace(QStringLiteral(" ORDER BY Data"), QString());
  TotaisVendas t;
  dao::Recordset rs = estoque.OpenRecordset(sql, consulta.params);
  for (; !rs.Eof(); rs.MoveNext()) {
    if (const auto v = Numero(rs.value(0))) t.bruto += CentavoPar(*v);
    if (const auto l = Numero(rs.value(1))) t.custo += *l;
  }
  return t;
}

QString TotaisVendas::TextoBruto() const { return TextoDoTotal(bruto); }

QString TotaisVendas::TextoLiquido() const { return TextoDoTotal(bruto - custo); }

Consulta ConsultaRevisao(bool todas, const QString& produto) {
  if (todas) return {QStringLiteral("SELECT * FROM Vendas"), {}};
  return {QStringLiteral("SELECT * FROM Vendas WHERE Produto = ? AND ValUnit IS NOT NULL AND Qtde > 1 AND "
                         "(Revisado IS NULL OR Revisado <> 1) ORDER BY Produto"),
          {store::Maiusculas(produto.trimmed())}};
}

Revisao RevisaValores(dao::Database& estoque, const Consulta& escolhidas, const std::function<bool()>& continua) {
  struct Linha {
    qint64 cod;
    QString codigo;
    QString produto;
    dao::Value qtde;
    dao::Value perc;
  };
  // The chosen lines first, so that the writes never move the cursor read.
  std::vector<Linha> linhas;
  {
    dao::Recordset rs = estoque.OpenRecordset(escolhidas.sql, escolhidas.params);
    const int iCod = rs.FieldIndex(QStringLiteral("Cod"));
    const int iCodigo = rs.FieldIndex(QStringLiteral("CodBarras"));
    const int iProduto = rs.FieldIndex(QStringLiteral("Produto"));
    const int iQtde = rs.FieldIndex(QStringLiteral("Qtde"));
    const int iPerc = rs.FieldIndex(QStringLiteral("PercDesc"));
    for (; !rs.Eof(); rs.MoveNext())
      linhas.push_back({rs.value(iCod).toInt(), rs.value(iCodigo).toString().trimmed(), rs.value(iProduto).toString(),
                        rs.value(iQtde), rs.value(iPerc)});
  }

  // The price of a product, found by the code the counter stored with the
  // line (the product's own number), else by its name; looked up once a run.
  struct Achado {
    bool achou = false;
    std::optional<dao::Money> valor;
  };
  // The products named by the lines' codes are read together, a bundle of
  // codes a query, rather than one query for each code.
  std::unordered_map<qint64, Achado> porCodigo;
  {
    constexpr int Lote = 500;
    std::vector<qint64> codigos;
    for (const Linha& l : linhas) {
      bool numero = false;
      const qint64 cod = l.codigo.toLongLong(&numero);
      if (numero && porCodigo.emplace(cod, Achado()).second) codigos.push_back(cod);
    }
    porCodigo.clear();
    QStringList marcas;
    for (int i = 0; i < Lote; ++i) marcas << QStringLiteral("?");
    const QString sql = QStringLiteral("SELECT Cod, Valor FROM Estoque WHERE Cod IN (%1)").arg(marcas.join(QLatin1Char(',')));
    for (size_t inicio = 0; inicio < codigos.size(); inicio += Lote) {
      dao::Params params;
      params.reserve(Lote);
      for (size_t i = inicio; i < inicio + Lote; ++i) params << (i < codigos.size() ? dao::Value(codigos[i]) : dao::Value());
      // Of several rows of one code, the last one.
      for (dao::Recordset rs = estoque.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext())
        porCodigo[rs.value(0).toInt()] = {true, Numero(rs.value(1))};
    }
  }
  std::unordered_map<QString, Achado> porNome;
  auto preco = [&](const Linha& l) -> std::optional<dao::Money> {
    bool numero = false;
    const qint64 cod = l.codigo.toLongLong(&numero);
    if (numero) {
      const auto it = porCodigo.find(cod);
      if (it != porCodigo.end()) return it->second.valor;
    }
    auto it = porNome.find(l.produto);
    if (it == porNome.end()) {
      Achado a;
      dao::Recordset rs = estoque.OpenRecordset(QStringLiteral("SELECT Valor FROM Estoque WHERE Produto = ? ORDER BY Cod"),
                                                {l.produto});
      if (!rs.Eof()) {
        rs.MoveLast();  // of several rows, the last one
        a.achou = true;
        a.valor = Numero(rs.value(0));
      }
      it = porNome.emplace(l.produto, a).first;
    }
    return it->second.valor;
  };

  Revisao r;
  // Stored in transactions of about a second (other stations wait that
  // long at most for the file): a stop or a failure keeps every line
  // revised before it, and no line is ever half-written.
  QElapsedTimer lote, pergunta;
  estoque.BeginTrans();
  lote.start();
  pergunta.start();
  try {
    for (size_t i = 0; i < linhas.size(); ++i) {
      const Linha& l = linhas[i];
      const std::optional<dao::Money> qtde = Numero(l.qtde);
      const std::optional<dao::Money> perc = Numero(l.perc);
      const std::optional<dao::Money> valor = preco(l);
      if (!valor) {
        ++r.semProduto;
      } else if (!qtde || !perc) {
        ++r.invalidas;
      } else {
        const dao::Money total = *valor * *qtde;
        const dao::Money desconto = total * *perc / 100;
        try {
          estoque.Execute(QStringLiteral("UPDATE Vendas SET ValUnit = ?, Total = ?, ValDesc = ?, Valor = ?, "
                                         "Revisado = 1 WHERE Cod = ?"),
                          {*valor, total.toPlainText(), desconto, total - desconto, l.cod});
          ++r.revisadas;
        } catch (const dao::Error& e) {
          // A total too long for its column: the line stays as it was. Any
          // other failure (a damaged page, another station's lock) stops the
          // revision and is told: it says nothing of the line's numbers.
          if (e.number() != dao::err::FieldTooSmall && e.number() != dao::err::Overflow) throw;
          ++r.invalidas;
        }
      }
      if (lote.elapsed() > 1000) {
        estoque.CommitTrans();
        estoque.BeginTrans();
        lote.restart();
      }
      // The window is asked after the first line, then every few
      // milliseconds and after the last: answering it costs more than a line.
      if (i == 0 || i + 1 == linhas.size() || pergunta.elapsed() >= 50) {
        pergunta.restart();
        if (!continua()) {
          r.parou = true;
          break;
        }
      }
    }
  } catch (...) {
    estoque.CommitTrans();
    throw;
  }
  estoque.CommitTrans();
  return r;
}

QString CaminhoRelatoriosDaEstacao() { return store::CaminhoBanco(store::Pasta::Programa, store::Banco::Relatorios); }

dao::Database AbreRelatoriosDaEstacao() { return store::AbreBanco(store::Pasta::Programa, store::Banco::Relatorios); }

// One statement copies the listing, each field converted as the report
// shows it.
int PreencheRelHistVendas(dao::Database& estoque, const Consulta& listagem, dao::Database& relatorios,
                          const QString& totalBruto, const QString& totalLiquido, QDate inicio, QDate fim) {
  store::CopiaTrabalho c(relatorios.path(), QStringLiteral("RelHistVendas"), estoque, QStringLiteral("Vendas"));
  const auto texto = store::TextoNaColuna;
  auto dinheiro = [](const dao::Value& v) { return v.isNull() ? dao::Value() : dao::Value(Prefixado(v)); };
  c.Coluna(QStringLiteral("Produto"), QStringLiteral("Produto"), texto(150));
  c.Coluna(QStringLiteral("Data"), QStringLiteral("StData"), [](const dao::Value& dia) {
    return dia.isNull() ? dao::Value() : DataOuNada(store::LeData(dia.toString()));
  });
  c.Coluna(QStringLiteral("Qtde"), QStringLiteral("Qtde"), texto(15));
  c.Coluna(QStringLiteral("ValUnit"), QStringLiteral("ValUnit"), dinheiro);
  c.Coluna(QStringLiteral("Total"), QStringLiteral("Total"), dinheiro);
  c.Coluna(QStringLiteral("Desconto"), QStringLiteral("PercDesc"), texto(25));
  c.Coluna(QStringLiteral("ValDesc"), QStringLiteral("ValDesc"), dinheiro);
  c.Coluna(QStringLiteral("ValPago"), QStringLiteral("Valor"), dinheiro);
  c.Coluna(QStringLiteral("FormaPag"), QStringLiteral("Pag"), texto(25));
  c.Constante(QStringLiteral("TL"), totalLiquido.left(25));
  c.Constante(QStringLiteral("TB"), totalBruto.left(25));
  c.Constante(QStringLiteral("Dt1"), DataOuNada(inicio));
  c.Constante(QStringLiteral("Dt2"), DataOuNada(fim));
  return c.Copia(listagem.sql, listagem.params);
}

namespace {

// The rows of one query over a data file, as many as read: a damaged file
// leaves out those it could not read and keeps its failure in `falha`.
QList<QList<dao::Value>> LeLinhas(store::Banco banco, const QString& sql, const dao::Params& params, int colunas,
                                  std::optional<dao::Error>& falha) {
  QList<QList<dao::Value>> linhas;
  store::LeApesarDoDano(
      [&] {
        dao::Database db = store::AbreBanco(store::Pasta::Dados, banco);
        dao::Recordset rs = db.OpenRecordset(sql, params);
        while (!rs.Eof()) {
          QList<dao::Value> l;
          for (int c = 0; c < colunas; ++c) l << rs.value(c);
          linhas << l;
          rs.MoveNext();
        }
      },
      falha);
  return linhas;
}

}  // namespace

Historico CarregaHistorico(dao::Database& relatorios, const QString& nome, QDate inicio, QDate fim, bool revendedor,
                           const QString& textoInicio, const QString& textoFim) {
  Historico h;
  if (revendedor) {
    const auto lidas = LeLinhas(store::Banco::MDBVendas,
                                QStringLiteral("SELECT Porcentagem FROM CadFuncionarios WHERE Nome = ? ORDER BY Nome"),
                                {nome}, 1, h.falha);
    if (!lidas.isEmpty())
      if (const auto p = Numero(lidas.last().value(0))) h.percentual = *p;
  }

  const QString campoVenda = revendedor ? QStringLiteral("Rev") : QStringLiteral("Cliente");
  const QString campoPrazo = revendedor ? QStringLiteral("Vendedor") : QStringLiteral("Cliente");
  const auto avista = LeLinhas(
      store::Banco::MDBEstoque,
      QStringLiteral("SELECT Produto, Data, Valor, Liquido FROM Vendas WHERE %1 = ? AND Data >= ? AND Data <= ? "
                     "ORDER BY Data, Produto")
          .arg(campoVenda),
      {nome, inicio, fim}, 4, h.falha);
  // Each instalment counts with its own amount: the sale's total stands on
  // every instalment and would count the sale once per instalment.
  const auto prazo = LeLinhas(
      store::Banco::MDBF,
      QStringLiteral("SELECT Produto, Data, ValParc FROM VPrazo WHERE %1 = ? AND Data >= ? AND Data <= ? "
                     "ORDER BY Data, Produto")
          .arg(campoPrazo),
      {nome, inicio, fim}, 3, h.falha);

  const QString sql = QStringLiteral("INSERT INTO RelVendas (Nome, Data, Produto, Valor, Lucro) VALUES (?, ?, ?, ?, ?)");
  const auto nomeDoProduto = store::TextoNaColuna(255);
  relatorios.BeginTrans();
  try {
    relatorios.Execute(QStringLiteral("DELETE * FROM RelVendas"));
    relatorios.Execute(QStringLiteral("DELETE * FROM Aux"));
    for (const QList<dao::Value>& linha : avista) {
      const dao::Value produto = linha.value(0);
      if (produto.isNull() || produto.toString().isEmpty()) continue;
      dao::Value valor, lucro;
      if (const auto v = Numero(linha.value(2))) {
        h.bruto += *v;
        if (!revendedor) {
          valor = v->toPlainText();
        } else {
          valor = v->toText2();
          // A line without its cost shows no profit and earns no commission:
          // its profit is not known.
          if (const auto custo = Numero(linha.value(3))) {
            lucro = (*v - *custo).toText2();
            h.lucro += *v - *custo;
          }
        }
      }
      relatorios.Execute(sql, {nome.left(150), linha.value(1), nomeDoProduto(produto), valor, lucro});
      ++h.linhas;
    }
    for (const QList<dao::Value>& linha : prazo) {
      dao::Value valor;
      if (const auto v = Numero(linha.value(2))) {
        h.bruto += *v;
        valor = v->toPlainText();
      }
      relatorios.Execute(sql, {nome.left(150), linha.value(1), nomeDoProduto(linha.value(0)), valor, dao::Value()});
      ++h.linhas;
    }
    // The commission is cut, never rounded, to whole cents: the profit times
    // the percentage has four decimals, and its hundredth in cents is its
    // whole part (12,995 at 1% is 0,12995, shown 0,12).
    const dao::Money vezesPercentual = h.lucro * h.percentual;
    h.comissao = dao::Money::fromUnits(vezesPercentual.units() / dao::Money::Scale * 100);

    const QString total = QStringLiteral("TOTAL: ") + store::SimboloMoeda + QLatin1Char(' ') + h.bruto.toText2();
    if (h.falha) {
      // Rows left unread: the summary holds the period alone, no total.
      relatorios.Execute(QStringLiteral("INSERT INTO Aux (Aux3, Aux4) VALUES (?, ?)"), {textoInicio, textoFim});
    } else if (revendedor) {
      QString comissao = h.TextoPercentual();
      if (comissao.size() > 5) comissao = h.percentual.toPlainText().left(5);
      relatorios.Execute(
          QStringLiteral("INSERT INTO Aux (Total, Aux3, Aux4, ValLiq, Comissao, ValComissao) VALUES (?, ?, ?, ?, ?, ?)"),
          {total, textoInicio, textoFim,
           QStringLiteral("Lucro Líquido: ") + store::SimboloMoeda + QLatin1Char(' ') + h.lucro.toText2(), comissao,
           QStringLiteral("Total Comissão: ") + store::SimboloMoeda + QLatin1Char(' ') + h.comissao.toText2()});
    } else {
      relatorios.Execute(QStringLiteral("INSERT INTO Aux (Total, Aux3, Aux4) VALUES (?, ?, ?)"),
                         {total, textoInicio, textoFim});
    }
    relatorios.CommitTrans();
  } catch (...) {
    relatorios.Rollback();
    throw;
  }
  return h;
}

}  // namespace sales
