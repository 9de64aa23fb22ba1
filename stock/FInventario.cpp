/*
 * Works out a summary of the stock table and shows it in a fixed black window. CalculaResumo walks
 * table Estoque in product-name order and counts every row. Each non-null quantity goes into a
 * running whole-unit total through somaArredondada, and quantity times purchase price and quantity
 * times sale price go into two Money totals. CreateControls builds the labels and four read-only
 * boxes, each starting at "0". Form_Load must run after it: it opens the stock database, calls
 * CalculaResumo and writes the four figures, or clears the boxes and shows the error.
 */
#include "FInventario.h"

#include <QVBoxLayout>

#include "platform/forms/Dialogs.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"

namespace stock {

namespace {

// sum + quantity (both in ten-thousandths), rounded to a whole number, a
// half going to the even neighbour.
qint64 somaArredondada(qint64 unidades, qint64 qtdeUnits) {
  // Splits the quantity into a whole part and a remainder below escala. C++ division truncates
  // toward zero, so a negative quantity is moved down one whole unit. For example -2.5 units gives
  // inteiro -2 and resto -half a scale at first, which become -3 and +half.
  constexpr qint64 escala = dao::Money::Scale;
  qint64 inteiro = qtdeUnits / escala;
  qint64 resto = qtdeUnits % escala;  // same sign as qtdeUnits
  if (resto < 0) {
    inteiro -= 1;
    resto += escala;
  }
  // unidades + inteiro + resto/escala, with 0 <= resto < escala
  qint64 r;
  // The whole part is added first, with overflow checked. Rounding then works on r, so ties
  // compare against the sum's own parity.
  if (__builtin_add_overflow(unidades, inteiro, &r))
    throw dao::Error(dao::err::Overflow, QStringLiteral("A quantidade total de ítens em estoque é grande demais."));
  // Rounding rule: round up above a half, and on exactly a half only when r is odd. Worked: 10 +
  // (-2.5) gives r = 7 with a half left over, and 7 is odd, so the result is 8. 10 + 2.5 gives r =
  // 12, which is even, so it stays 12. resto * 2 cannot overflow because resto < escala.
  if (resto * 2 > escala || (resto * 2 == escala && (r % 2 != 0))) {
    if (__builtin_add_overflow(r, qint64(1), &r))
      throw dao::Error(dao::err::Overflow, QStringLiteral("A quantidade total de ítens em estoque é grande demais."));
  }
  return r;
}

}  // namespace

// Rounds product by product, so the order of the rows matters to the final unit count. ORDER BY
// Produto makes it repeatable.
ResumoEstoque CalculaResumo(dao::Database& estoque) {
  ResumoEstoque r;
  dao::Recordset rs =
      estoque.OpenRecordset(QStringLiteral("SELECT Qtde, ValorCompra, Valor FROM Estoque ORDER BY Produto"));
  for (; !rs.Eof(); rs.MoveNext()) {
    ++r.produtos;
    const dao::Value qtde = rs.value(0);
    // A row with a null quantity still counts as a product but adds nothing to any of the three
    // totals.
    if (qtde.isNull()) continue;
    const dao::Money q = qtde.toMoney();
    r.unidades = somaArredondada(r.unidades, q.units());
    const dao::Value compra = rs.value(1);
    // A missing price skips only that product's share of that total.
    if (!compra.isNull()) r.custo += q * compra.toMoney();
    const dao::Value venda = rs.value(2);
    if (!venda.isNull()) r.venda += q * venda.toMoney();
  }
  return r;
}

FInventario::FInventario() {
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false, .centred = true});
}

void FInventario::CreateControls() {
  setObjectName(QStringLiteral("FInventario"));
  SetCaption(QStringLiteral("Informações do Estoque"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);

  // The helper lambdas add widgets to v in call order, so the order of the calls below is the
  // vertical order on screen.
  auto* v = new QVBoxLayout(this);
  auto legenda = [&](const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, this);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
    return l;
  };
  auto caixa = [&](const char* nome) {
    // Each box starts at "0", which is what stays shown when the table has no products.
    auto* t = new QLineEdit(QStringLiteral("0"), this);
    t->setObjectName(QLatin1String(nome));
    t->setAlignment(Qt::AlignCenter);
    t->setReadOnly(true);
    v->addWidget(t);
    return t;
  };
  auto linha = [&] {
    auto* f = new QFrame(this);
    f->setFixedHeight(2);
    f->setStyleSheet(QStringLiteral("background: white;"));
    v->addWidget(f);
  };
  Label1 = legenda("Label1", QStringLiteral("Quantidade de Produtos Cadastrados:"));
  Text1 = caixa("Text1");
  linha();
  Label2 = legenda("Label2", QStringLiteral("Quantidade de ítens em Estoque"));
  Text2 = caixa("Text2");
  linha();
  Label3 = legenda("Label3", QStringLiteral("Valor Total Investido (Valor Compra X Qtde Comprada)"));
  Text3 = caixa("Text3");
  Label4 = legenda("Label4", QStringLiteral("Previsão de Lucro (Valor Venda X Qtde em Estoque)"));
  Text4 = caixa("Text4");
  CSair = new QPushButton(QStringLiteral("&Sair"), this);
  CSair->setObjectName(QStringLiteral("CSair"));
  v->addSpacing(8);
  v->addWidget(CSair, 0, Qt::AlignHCenter);
  connect(CSair, &QPushButton::clicked, this, &FInventario::CSair_Click);
  setFixedSize(460, 330);
}

void FInventario::Form_Load() {
  ResumoEstoque r;
  try {
    // A failure to open the database or to read it lands in the same handler as an overflow.
    dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    r = CalculaResumo(db);
  } catch (const dao::Error& e) {
    // No figure of the products that could be read: the boxes stay empty.
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) t->clear();
    forms::MsgBox(QStringLiteral("Não foi possível calcular as informações do estoque!!!") + store::QuebraLinha +
                      e.description(),
                  forms::vbCritical);
    return;
  }
  // r.produtos counts every row, so this is reached only for an empty table.
  if (r.produtos == 0) return;  // the four boxes keep "0"
  Text1->setText(QString::number(r.produtos));
  Text2->setText(QString::number(r.unidades));
  QString custo = r.custo.toPlainText();
  QString venda = r.venda.toPlainText();
  // The Money total is formatted from its plain text and prefixed with the currency symbol and a
  // space.
  Text3->setText(store::SimboloMoeda + QLatin1Char(' ') + store::FormataValor(custo));
  Text4->setText(store::SimboloMoeda + QLatin1Char(' ') + store::FormataValor(venda));
}

void FInventario::CSair_Click() { Unload(); }

}  // namespace stock
