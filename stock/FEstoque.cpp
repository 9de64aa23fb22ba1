/*
 * Lists the products of the stock file in a grid read row by row from an open cursor, and serves a
 * floating panel that adds a product, moves a quantity in or out, or views and edits a product's
 * details. The database is opened in Form_Load and closed in Form_Unload, and EsMontaGrid rebuilds
 * the cursor, the grid and the row count after every change. The flags ModoNovo, ModoMovimento and
 * ModoVisualizar, with codPainel_, record which panel is open and for which product. Salva checks
 * the name and quantity and hands the save to the matching routine; on success Fecha closes the
 * panel and rebuilds the grid. Writes that must land together run inside a Transacao.
 */
#include "FEstoque.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Events.h"
#include "platform/forms/Registry.h"
#include "platform/print/Printer.h"
#include "stock/FEstoque2.h"
#include "store/Escolhido.h"
#include "store/FRede.h"
#include "store/Funcoes.h"
#include "store/Modulo.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace stock {

using forms::MsgBox;

namespace {

const QString Titulo = QStringLiteral("Software Malverin");
// The grid's query; ordered by name, so grid row n is cursor position n-1, which the cell source
// and CodDaLinha both rely on.
const QString ConsultaPadrao = QStringLiteral("SELECT * FROM Estoque ORDER BY Produto");
// Looks up one product by its code; SalvaNovo also uses it with code -1 to get a cursor to add the
// new row into.
const QString PorCodigo = QStringLiteral("SELECT * FROM Estoque WHERE Cod = ?");
const QString MsgValorInvalido = QStringLiteral("Este valor é inválido!!! ");
// Shown when a code taken from the grid no longer matches a row by the time it is used.
const QString MsgNaoEncontrado =
    QStringLiteral("Este produto não foi encontrado no estoque (outra estação pode tê-lo deletado)!!! Nada foi gravado.");

// Amounts typed or shown in the boxes: a price with or without the currency
// symbol in front, a quantity. Every amount of the window is read here.
std::optional<dao::Money> lerValor(const QString& texto) {
  // Example: if the symbol is "R$", the text " R$ 12,50 " becomes "12,50" before LeValor reads it,
  // so grid cells copied into the boxes read like typed amounts. With a blank symbol nothing is
  // stripped.
  QString t = texto.trimmed();
  const QString simbolo = store::SimboloMoeda.trimmed();
  if (!simbolo.isEmpty() && t.startsWith(simbolo)) t = t.mid(simbolo.size()).trimmed();
  return store::LeValor(t);
}

// A box's text as a 16-bit whole number, rounded half to even; none when it
// is blank, no number or out of range.
std::optional<qint16> inteiro16(const QString& texto) {
  // Example: "2,5" gives 2 and "3,5" gives 4 under the default rounding mode; "40000" gives none
  // because it is out of range.
  const auto v = lerValor(texto);
  if (!v) return std::nullopt;
  const double d = std::nearbyint(v->toDouble());
  if (d < -32768 || d > 32767) return std::nullopt;
  return qint16(d);
}

// A quantity to move: digits only, more than zero.
std::optional<qint64> contagemPositiva(const QString& texto) {
  const QString t = texto.trimmed();
  // At most nine digits, so toLongLong cannot overflow. A sign, a space inside or a decimal comma
  // fails the digit check, and "000" is turned away by the zero test.
  if (t.isEmpty() || t.size() > 9) return std::nullopt;
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  const qint64 n = t.toLongLong();
  if (n <= 0) return std::nullopt;
  return n;
}

// A null field becomes an empty cell; anything else is shown trimmed.
QString texto(const dao::Value& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

QString formataValor(const dao::Money& m) {
  QString t = m.toPlainText();
  return store::FormataValor(t);
}

// A null price shows as an empty cell rather than as a zero amount; otherwise the cell reads
// symbol, space, formatted amount.
QString celulaMoeda(const dao::Value& v) {
  if (v.isNull()) return {};
  return store::SimboloMoeda + QLatin1Char(' ') + formataValor(v.toMoney());
}

// Indexed by grid column. Column 0 holds the row numbers and has no heading, so the heading loop
// in EsMontaGrid starts at 1.
const QString Titulos[] = {QString(),
                           QStringLiteral("Produto"),
                           QStringLiteral("Qtde"),
                           QStringLiteral("Valor Compra"),
                           QStringLiteral("Valor Venda"),
                           QStringLiteral("Código de Barras"),
                           QStringLiteral("Fornecedor"),
                           QStringLiteral("Núm. de Série"),
                           QStringLiteral("Localização")};

const QString ProdutoEscolhido = QStringLiteral("o produto escolhido");

// The clock label's text, refreshed each second by Timer1 while the panel is open.
QString hora() { return store::HoraAgora().toString(QStringLiteral("HH:mm:ss")); }

// All or nothing: rolled back unless committed.
class Transacao {
 public:
  // The transaction begins at construction, so any early return or exception before Confirma rolls
  // it back when the object leaves scope; SalvaNovo's duplicate-name return relies on this.
  explicit Transacao(dao::Database& db) : db_(db) { db_.BeginTrans(); }
  ~Transacao() {
    // A rollback error is swallowed because the destructor may run while another exception is
    // already unwinding, and a throw there would end the program.
    if (aberta_) try {
        db_.Rollback();
      } catch (const dao::Error&) {
      }
  }
  // aberta_ is cleared only after the commit succeeds; if CommitTrans throws, the destructor still
  // tries a rollback.
  void Confirma() {
    db_.CommitTrans();
    aberta_ = false;
  }
  // Not copyable, so one open transaction never gets two rollbacks.
  Transacao(const Transacao&) = delete;
  Transacao& operator=(const Transacao&) = delete;

 private:
  dao::Database& db_;
  bool aberta_ = true;
};

// The first failing step of one save is reported; later ones only skipped.
struct Relato {
  // The code passed to store::RegistraErro.
  QString rotina;
  bool feito = false;
  // feito makes only the first call log. Example: an unreadable quantity and two unreadable prices
  // in one save log "217" once.
  void falhou() {
    if (feito) return;
    feito = true;
    store::RegistraErro(rotina);
  }
};

QLabel* rotulo(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

// With maximo 0 the box keeps Qt's default length limit.
QLineEdit* caixa(QWidget* parent, const char* name, int maximo = 0) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  if (maximo > 0) e->setMaxLength(maximo);
  return e;
}

QPushButton* botao(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  QPalette p = b->palette();
  p.setColor(QPalette::Button, Qt::white);
  p.setColor(QPalette::ButtonText, Qt::black);
  b->setPalette(p);
  return b;
}

}  // namespace

// ---- controls ----------------------------------------------------------------

void FEstoque::CreateControls() {
  setObjectName(QStringLiteral("FEstoque"));
  SetCaption(QStringLiteral("Controle de Estoque"));
  // A fixed border with no minimize or maximize buttons; setFixedSize below fixes the size as
  // well.
  SetWindowStyle({.border = forms::vbFixedSingle, .minButton = false, .maxButton = false});
  QPalette azul = palette();
  azul.setColor(QPalette::Window, QColor(0x00, 0x00, 0x40));
  azul.setColor(QPalette::WindowText, Qt::white);
  setPalette(azul);
  setAutoFillBackground(true);

  auto* raiz = new QVBoxLayout(this);
  MS1 = new forms::FlexGrid(this);
  MS1->setObjectName(QStringLiteral("MS1"));
  QPalette grade = MS1->palette();
  grade.setColor(QPalette::WindowText, Qt::black);
  grade.setColor(QPalette::Button, QColor(0xd4, 0xd0, 0xc8));
  MS1->setPalette(grade);
  // The grid takes all spare height; the button frame sits below it, pushed to the right by the
  // stretch.
  raiz->addWidget(MS1, 1);

  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  {
    auto* g = new QGridLayout(Frame2);
    CNovo = botao(Frame2, "CNovo", QStringLiteral("&Novo Produto"));
    CImprimir = botao(Frame2, "CImprimir", QStringLiteral("&Imprimir Estoque"));
    CVisualizar = botao(Frame2, "CVisualizar", QStringLiteral("&Visualizar"));
    CAlterar = botao(Frame2, "CAlterar", QStringLiteral("&Entrada / Saída"));
    CDeletar = botao(Frame2, "CDeletar", QStringLiteral("&Deletar"));
    CSair = botao(Frame2, "CSair", QStringLiteral("&Sair"));
    g->addWidget(CNovo, 0, 0);
    g->addWidget(CImprimir, 0, 1);
    g->addWidget(CVisualizar, 0, 2);
    g->addWidget(CAlterar, 1, 0);
    g->addWidget(CDeletar, 1, 1);
    g->addWidget(CSair, 1, 2);
  }
  auto* baixo = new QHBoxLayout;
  baixo->addStretch(1);
  baixo->addWidget(Frame2);
  raiz->addLayout(baixo);

  // Created hidden and placed in no layout; if it were shown, its click would open the registered
  // FEstoqueHist window.
  CHistorico = botao(this, "CHistórico", QStringLiteral("&Movimentação Ant."));
  CHistorico->hide();
  CHistorico->setProperty("nuncaMostrado", true);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // One tick per second; AbrePainel starts it and FechaPainel stops it.
  Timer1->setInterval(1000);

  // The panel floats over the grid, hidden until a button opens it.
  Frame3 = new QGroupBox(this);
  // Frame3 is in no layout: CentraPainel moves it over the grid by hand, and the filled background
  // keeps the grid from showing through.
  Frame3->setObjectName(QStringLiteral("Frame3"));
  Frame3->setAutoFillBackground(true);
  {
    auto* g = new QGridLayout(Frame3);
    Label1 = rotulo(Frame3, "Label1", QStringLiteral("Data"));
    // Placeholder texts; AbrePainel writes today's date and the current time here.
    Label2 = rotulo(Frame3, "Label2", QStringLiteral("12/12/2002"));
    Label3 = rotulo(Frame3, "Label3", QStringLiteral("Hora"));
    Label4 = rotulo(Frame3, "Label4", QStringLiteral("12:15"));
    auto* linhaData = new QHBoxLayout;
    linhaData->addWidget(Label1);
    linhaData->addWidget(Label2);
    linhaData->addStretch(1);
    auto* divisoria = new QFrame(Frame3);
    divisoria->setFrameShape(QFrame::VLine);
    linhaData->addWidget(divisoria);
    linhaData->addStretch(1);
    linhaData->addWidget(Label3);
    linhaData->addWidget(Label4);
    g->addLayout(linhaData, 0, 0, 1, 4);
    auto* traco = new QFrame(Frame3);
    traco->setFrameShape(QFrame::HLine);
    g->addWidget(traco, 1, 0, 1, 4);

    Option1 = new QRadioButton(QStringLiteral("Somar ao Estoque"), Frame3);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Diminuir do Estoque"), Frame3);
    Option2->setObjectName(QStringLiteral("Option2"));
    // Taking stock out is the default movement; CAlterar checks it again each time the panel
    // opens.
    Option2->setChecked(true);
    g->addWidget(Option1, 2, 1);
    g->addWidget(Option2, 2, 3);

    Label5 = rotulo(Frame3, "Label5", QStringLiteral("Produto"));
    // Text1 (name) is limited to 150 characters; supplier, barcode and serial take 100 and
    // location 255, the numeric boxes are not limited.
    Text1 = caixa(Frame3, "Text1", 150);
    Label6 = rotulo(Frame3, "Label6", QStringLiteral("Quantidade"));
    Text2 = caixa(Frame3, "Text2");
    Label9 = rotulo(Frame3, "Label9", QStringLiteral("Qtde Mínima"));
    Text5 = caixa(Frame3, "Text5");
    Label10 = rotulo(Frame3, "Label10", QStringLiteral("Valor de Compra(R$)"));
    Text6 = caixa(Frame3, "Text6");
    Label7 = rotulo(Frame3, "Label7", QStringLiteral("Qtde a ser retirada"));
    Text3 = caixa(Frame3, "Text3");
    Label8 = rotulo(Frame3, "Label8", QStringLiteral("Valor de Venda(R$)"));
    Text4 = caixa(Frame3, "Text4");
    Label12 = rotulo(Frame3, "Label12", QStringLiteral("Lucro Unitário"));
    Text8 = caixa(Frame3, "Text8");
    Label13 = rotulo(Frame3, "Label13", QStringLiteral("Fornecedor"));
    Text9 = caixa(Frame3, "Text9", 100);
    Label11 = rotulo(Frame3, "Label11", QStringLiteral("Código de Barras"));
    Text7 = caixa(Frame3, "Text7", 100);
    Label14 = rotulo(Frame3, "Label14", QStringLiteral("Número de Série"));
    Text10 = caixa(Frame3, "Text10", 100);
    Label15 = rotulo(Frame3, "Label15", QStringLiteral("Localização"));
    Text11 = caixa(Frame3, "Text11", 255);

    g->addWidget(Label5, 3, 0);
    g->addWidget(Text1, 3, 1, 1, 3);
    g->addWidget(Label6, 4, 0);
    g->addWidget(Text2, 4, 1);
    g->addWidget(Label9, 4, 2);
    g->addWidget(Text5, 4, 3);
    g->addWidget(Label10, 5, 0);
    g->addWidget(Text6, 5, 1);
    g->addWidget(Label7, 5, 2);
    g->addWidget(Text3, 5, 3);
    g->addWidget(Label8, 6, 0);
    g->addWidget(Text4, 6, 1);
    g->addWidget(Label12, 6, 2);
    g->addWidget(Text8, 6, 3);
    g->addWidget(Label13, 7, 0);
    g->addWidget(Text9, 7, 1, 1, 3);
    g->addWidget(Label11, 8, 0);
    g->addWidget(Text7, 8, 1, 1, 3);
    g->addWidget(Label14, 9, 0);
    g->addWidget(Text10, 9, 1, 1, 3);
    g->addWidget(Label15, 10, 0);
    g->addWidget(Text11, 10, 1, 1, 3);

    CNovo2 = botao(Frame3, "CNovo2", QStringLiteral("Novo &Produto"));
    CCancelar2 = botao(Frame3, "CCancelar2", QStringLiteral("Cancelar"));
    COk2 = botao(Frame3, "COk2", QStringLiteral("Ok"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(CNovo2);
    botoes->addWidget(CCancelar2);
    botoes->addWidget(COk2);
    g->addLayout(botoes, 11, 0, 1, 4);
    g->setColumnMinimumWidth(1, 150);
    g->setColumnMinimumWidth(3, 110);
  }
  Frame3->hide();
  Frame3->adjustSize();  // its size from the start; it is placed when it opens

  connect(CNovo, &QPushButton::clicked, this, &FEstoque::CNovo_Click);
  connect(CImprimir, &QPushButton::clicked, this, &FEstoque::CImprimir_Click);
  connect(CVisualizar, &QPushButton::clicked, this, &FEstoque::CVisualizar_Click);
  connect(CAlterar, &QPushButton::clicked, this, &FEstoque::CAlterar_Click);
  connect(CDeletar, &QPushButton::clicked, this, &FEstoque::CDeletar_Click);
  connect(CSair, &QPushButton::clicked, this, &FEstoque::CSair_Click);
  connect(CHistorico, &QPushButton::clicked, this, &FEstoque::CHistorico_Click);
  connect(COk2, &QPushButton::clicked, this, &FEstoque::COk2_Click);
  connect(CNovo2, &QPushButton::clicked, this, &FEstoque::CNovo2_Click);
  connect(CCancelar2, &QPushButton::clicked, this, &FEstoque::CCancelar2_Click);
  connect(Option1, &QRadioButton::clicked, this, &FEstoque::Option1_Click);
  connect(Option2, &QRadioButton::clicked, this, &FEstoque::Option2_Click);
  connect(Timer1, &QTimer::timeout, this, &FEstoque::Timer1_Timer);

  // Enter moves to the quantity box; setting KeyAscii to 0 swallows the key.
  forms::OnKeyPress(Text1, [this](int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    forms::SetFocus(Text2);
  });
  forms::OnKeyPress(Text2, [this](int& KeyAscii) {
    // Only backspace and digits pass. Enter goes to Text3 when it is visible and otherwise to the
    // sale price; any other key is swallowed with a message.
    if (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9')) return;
    if (KeyAscii == 13) {
      KeyAscii = 0;
      forms::SetFocus(Text3->isHidden() ? Text4 : Text3);
      return;
    }
    KeyAscii = 0;
    MsgBox(QStringLiteral("Caractere inválido!!!"), forms::vbCritical, Titulo);
  });
  // Enter in the movement box saves as Ok does.
  forms::OnKeyPress(Text3, [this](int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    COk2_Click();
  });
  forms::OnKeyPress(Text4, [this](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      forms::SetFocus(COk2);
    }
    // A typed '.' reaches the box as ',', so prices are entered with a comma whichever key is
    // used.
    if (KeyAscii == '.') KeyAscii = ',';
  });
  // The same comma rewrite for the purchase price and profit boxes.
  for (QLineEdit* preco : {Text6, Text8})
    forms::OnKeyPress(preco, [](int& KeyAscii) {
      if (KeyAscii == '.') KeyAscii = ',';
    });

  // Name and supplier are uppercased on leaving; SalvaNovo also uppercases the name, so the
  // duplicate check compares like with like.
  for (QLineEdit* maiusculas : {Text1, Text9})
    forms::OnLostFocus(maiusculas, [maiusculas] { maiusculas->setText(store::Maiusculas(maiusculas->text().trimmed())); });
  forms::OnLostFocus(Text2, [this] {
    // A quantity that is no number or outside 16 bits is replaced by 32767 (e.g. "40000"); a blank
    // box is left blank so Salva asks for it.
    if (!Text2->text().trimmed().isEmpty() && !inteiro16(Text2->text())) Text2->setText(QStringLiteral("32767"));
  });
  forms::OnLostFocus(Text3, [this] {
    // A blank movement box becomes "0", which contagemPositiva then rejects with the invalid-value
    // message.
    if (Text3->text().trimmed().isEmpty()) Text3->setText(QStringLiteral("0"));
  });
  for (QLineEdit* preco : {Text4, Text6})
    forms::OnLostFocus(preco, [this, preco] {
      // A readable price is rewritten in standard format and the profit recomputed; unreadable
      // text stays as typed.
      if (const auto v = lerValor(preco->text())) preco->setText(formataValor(*v));
      Lucro();
    });
  forms::OnLostFocus(Text7, [this] { ConfereCodBarras(); });

  setFixedSize(780, 540);
}

// ---- loading -----------------------------------------------------------------

void FEstoque::Form_Load() {
  forms::CentralizaComo(this);
  try {
    // If the file cannot be opened, every button but Sair is disabled and EsMontaGrid never runs,
    // so RsEstoque stays unopened and the grid empty.
    BdEstoque = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível abrir o cadastro de produtos!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical, Titulo);
    for (QPushButton* b : {CNovo, CImprimir, CVisualizar, CAlterar, CDeletar}) b->setEnabled(false);
    return;
  }
  EsMontaGrid();
  // The window starts with no panel mode and no product in the panel.
  ModoNovo = ModoMovimento = ModoVisualizar = false;
  codPainel_ = 0;
  Label10->setText(QStringLiteral("Valor de Compra(") + store::SimboloMoeda + QLatin1Char(')'));
}

void FEstoque::Form_Unload(int&) {
  // The file is let go with the window, so that nothing holds it between
  // openings.
  MS1->Clear();
  // The grid is cleared first because its cell source reads RsEstoque.
  RsEstoque.Close();
  BdEstoque.Close();
}

// ---- the grid ------------------------------------------------------------------

void FEstoque::EsMontaGrid() {
  MS1->Clear();
  MS1->SetCols(9);
  const int larguras[] = {500, 3000, 700, 1200, 1200, 1800, 2500, 1800, 3500};
  for (int c = 0; c < 9; ++c)
    MS1->SetColWidth(c, std::max(larguras[c] / 15, MS1->fontMetrics().horizontalAdvance(Titulos[c]) + 12));
  int produtos = 0;
  // Cleared on each build, so a later successful read drops the unreadable-list warning.
  listaIlegivel_.reset();
  try {
    RsEstoque = BdEstoque.OpenRecordset(ConsultaPadrao);
    produtos = RsEstoque.RecordCount();
  } catch (const dao::Error& e) {
    // The failed cursor is replaced by an empty one, so the cell source never reads the previous
    // build's cursor.
    RsEstoque = dao::Recordset();
    // An empty grid from a list that could not be read is not a shop
    // without products: it is said so, now and at each button that needs it.
    if (Danificado(e, ListaDeProdutos)) listaIlegivel_ = e;
    else store::RegistraErro(QStringLiteral("215"));
  }
  // Rows are read from the cursor as the grid shows them.
  MS1->SetCellSource([this, produtos](int linha, int coluna) -> QString {
    if (linha < 1 || linha > produtos) return {};
    // The row number comes without touching the cursor.
    if (coluna == ColNumero) return QString::number(linha);
    try {
      // The cursor moves only when it is not already on the row, so the columns of one row cost a
      // single positioning. Row n is position n-1 because row 0 holds headings.
      if (RsEstoque.AbsolutePosition() != linha - 1) RsEstoque.SetAbsolutePosition(linha - 1);
      switch (coluna) {
        case ColProduto: return texto(RsEstoque.value(QStringLiteral("Produto")));
        case ColQtde: {
          const dao::Value q = RsEstoque.value(QStringLiteral("Qtde"));
          return q.isNull() ? QString() : q.toString();
        }
        case ColValorCompra: return celulaMoeda(RsEstoque.value(QStringLiteral("ValorCompra")));
        case ColValor: return celulaMoeda(RsEstoque.value(QStringLiteral("Valor")));
        case ColCodBarras: return texto(RsEstoque.value(QStringLiteral("CodBarras")));
        case ColForn: return texto(RsEstoque.value(QStringLiteral("Forn")));
        case ColNumSerie: return texto(RsEstoque.value(QStringLiteral("NumSerie")));
        case ColLocalizacao: return texto(RsEstoque.value(QStringLiteral("Localizacao")));
        default: return {};
      }
    } catch (const dao::Error& e) {
      // A row on a damaged page says so, as a bound grid's row does (the
      // list is not the whole stock); one another station deleted shows
      // empty.
      if (e.number() == dao::err::UnrecognizedFormat && coluna == ColProduto) return forms::UnreadableRowText();
      return {};
    }
  });
  if (produtos > 0) {
    // One heading row plus one per product: 3 products give 4 rows.
    LinhasGrade = produtos + 1;
    MS1->SetRows(LinhasGrade);
  }
  for (int c = 1; c < 9; ++c) MS1->SetTextMatrix(0, c, Titulos[c]);
  // The first product row is made current, on the name column.
  if (MS1->Rows() > 1) MS1->setCurrentCell(1, ColProduto);
}

int FEstoque::Produtos() const {
  try {
    // Zero when the cursor cannot be counted, as after a failed read.
    return RsEstoque.RecordCount();
  } catch (const dao::Error&) {
    return 0;  // no list read
  }
}

qint64 FEstoque::CodDaLinha(int linha) {
  // Returns 0 for the heading row or any row past the list, -1 for a row that cannot be read, and
  // otherwise the product's code.
  if (linha < 1 || linha > Produtos()) return 0;
  // A row that cannot be read (deleted at another station, on a damaged
  // page) is said so, and no product is taken for it.
  const std::optional<dao::Value> cod =
      store::ChaveDaLinha(RsEstoque, linha - 1, QStringLiteral("Cod"), QStringLiteral("o produto da linha %1").arg(linha), Titulo);
  return cod ? cod->toInt() : -1;
}

bool FEstoque::Danificado(const dao::Error& e, const QString& oQue) {
  // Only a format error counts as damage and is reported here; any other error returns false and
  // is left to the caller.
  if (e.number() != dao::err::UnrecognizedFormat) return false;
  store::AvisaLeituraDanificada(e, oQue, Titulo);
  return true;
}

// ---- the panel -------------------------------------------------------------------

void FEstoque::CentraPainel() {
  // The size is recomputed first because showing or hiding widgets changes it. Example: grid
  // centred at (390, 250) and panel 400 by 300 put its corner at (190, 100).
  Frame3->adjustSize();
  const QRect g = MS1->geometry();
  Frame3->move(g.center() - QPoint(Frame3->width() / 2, Frame3->height() / 2));
}

void FEstoque::AbrePainel() {
  Frame3->show();
  Frame3->raise();
  Label2->setText(store::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
  // The grid and the main buttons are disabled so the chosen row and the mode cannot change while
  // the panel is open.
  MS1->setEnabled(false);
  Frame2->setEnabled(false);
  // The time is written now because the timer first fires a second later.
  Label4->setText(hora());
  Timer1->start();
}

void FEstoque::FechaPainel() {
  // Mode flags and codPainel_ are left to the callers to reset.
  Frame3->hide();
  MS1->setEnabled(true);
  Frame2->setEnabled(true);
  Timer1->stop();
}

void FEstoque::Timer1_Timer() { Label4->setText(hora()); }

void FEstoque::EntraNovo() {
  ModoNovo = true;
  ModoMovimento = ModoVisualizar = false;
  // No product yet, so ConfereCodBarras treats every existing barcode as taken.
  codPainel_ = 0;
  // A row for the product to come: with 3 products LinhasGrade goes from 4 to 5 and row 4 is
  // numbered "4"; an empty grid gets 2 rows and row 1.
  LinhasGrade = LinhasGrade > 0 ? LinhasGrade + 1 : 2;
  MS1->SetRows(LinhasGrade);
  MS1->SetTextMatrix(LinhasGrade - 1, ColNumero, QString::number(LinhasGrade - 1));
  MS1->setCurrentCell(LinhasGrade - 1, ColProduto);
  AbrePainel();
  // Name and quantity are enabled again because the movement and view panels disable them.
  Text1->setEnabled(true);
  Text2->setEnabled(true);
  for (QLineEdit* e : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10, Text11}) e->clear();
  // A new product has no movement, so the options and the movement box are hidden; Text2's Enter
  // handler goes to the sale price because Text3 is hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Label7, Text3}) w->hide();
  CentraPainel();
  forms::SetFocus(Text1);
}

void FEstoque::CNovo_Click() { EntraNovo(); }

void FEstoque::CAlterar_Click() {
  ModoNovo = false;
  // With no row chosen but products listed, the first product is taken.
  if (MS1->Row() < 1 && MS1->Rows() > 1) MS1->setCurrentCell(1, ColProduto);
  const qint64 cod = CodDaLinha(MS1->Row());
  if (cod <= 0) return;  // no product on that row, or one that cannot be read (said)
  dao::Recordset rs;
  try {
    rs = BdEstoque.OpenRecordset(PorCodigo, {cod});
    if (!rs.Eof()) rs.value(QStringLiteral("Produto"));  // a row on a damaged page fails here, before the panel opens
  } catch (const dao::Error& e) {
    if (!Danificado(e, QStringLiteral("o produto de código %1").arg(cod))) store::RegistraErro(QStringLiteral("216"));
    return;
  }
  // The product vanished since the grid was built; the grid is rebuilt to match the file.
  if (rs.Eof()) {
    MsgBox(MsgNaoEncontrado, forms::vbCritical, Titulo);
    EsMontaGrid();
    return;
  }
  AbrePainel();
  Text1->setEnabled(false);
  // Name and stored quantity are read-only here; the quantity changes only through the amount
  // typed in Text3.
  Text2->setEnabled(false);
  Text3->clear();
  // Fields are shown untrimmed, unlike the grid's cells.
  const auto campo = [&rs](const char* nome) {
    const dao::Value v = rs.value(QLatin1String(nome));
    return v.isNull() ? QString() : v.toString();
  };
  Text1->setText(campo("Produto"));
  Text2->setText(campo("Qtde"));
  Text4->setText(campo("Valor"));
  Text5->setText(campo("QtMinima"));
  Text6->setText(campo("ValorCompra"));
  Text7->setText(campo("CodBarras"));
  Text9->setText(campo("Forn"));
  Text10->setText(campo("NumSerie"));
  Text11->setText(campo("Localizacao"));
  Lucro();
  Option1->show();
  Option2->show();
  Option2->setChecked(true);
  Label7->setText(QStringLiteral("Qtde a ser retirada"));
  Label7->show();
  Text3->show();
  CentraPainel();
  forms::SetFocus(Text3);
  // codPainel_ and ModoMovimento are set only once the panel is filled; SalvaMovimento writes
  // nothing while ModoMovimento is false.
  codPainel_ = cod;
  ModoMovimento = true;
}

// True, after saying so again, when the list of products could not be read.
bool FEstoque::ListaIlegivel() {
  // True only when the read failed and no products were counted; the warning is then given again.
  if (!listaIlegivel_ || Produtos() > 0) return false;
  Danificado(*listaIlegivel_, ListaDeProdutos);
  return true;
}

void FEstoque::CVisualizar_Click() {
  if (ListaIlegivel()) return;
  if (Produtos() == 0) {
    MsgBox(QStringLiteral("Não há produtos a serem visualizados!!!"), forms::vbInformation, Titulo);
    return;
  }
  // The heading row, or no row, counts as row 1.
  const int linha = std::max(MS1->Row(), 1);
  const qint64 cod = CodDaLinha(linha);
  if (cod < 0) return;  // said
  dao::Value minima;
  bool achou = false;
  // Code 0 means a row past the list; no query runs and it is reported as not found.
  if (cod != 0) {
    try {
      dao::Recordset rs = BdEstoque.OpenRecordset(PorCodigo, {cod});
      achou = !rs.Eof();
      if (achou) minima = rs.value(QStringLiteral("QtMinima"));
    } catch (const dao::Error& e) {
      // Any other error leaves achou false and falls through to the not-found message.
      if (Danificado(e, QStringLiteral("o produto de código %1").arg(cod))) return;
    }
  }
  if (!achou) {
    MsgBox(MsgNaoEncontrado, forms::vbCritical, Titulo);
    EsMontaGrid();
    return;
  }
  ModoVisualizar = true;
  ModoNovo = ModoMovimento = false;
  codPainel_ = cod;
  AbrePainel();
  Text1->setEnabled(false);
  Text2->setEnabled(false);
  // The panel is filled from the grid's cells, not from the fresh query; prices arrive as "R$
  // 12,50", which lerValor strips. Only QtMinima, which has no column, comes from the query.
  Text1->setText(MS1->TextMatrix(linha, ColProduto));
  Text2->setText(MS1->TextMatrix(linha, ColQtde));
  Text4->setText(MS1->TextMatrix(linha, ColValor));
  Text6->setText(MS1->TextMatrix(linha, ColValorCompra));
  Text7->setText(MS1->TextMatrix(linha, ColCodBarras));
  Text9->setText(MS1->TextMatrix(linha, ColForn));
  Text10->setText(MS1->TextMatrix(linha, ColNumSerie));
  Text11->setText(MS1->TextMatrix(linha, ColLocalizacao));
  Text5->setText(minima.isNull() ? QString() : minima.toString());
  Lucro();
  for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Label7, Text3}) w->hide();
  CentraPainel();
  forms::SetFocus(Text4);
}

void FEstoque::Option1_Click() {
  forms::SetFocus(Text3);
  // The option only relabels the box; the checked one is read when saving.
  Label7->setText(QStringLiteral("Qtde a ser adicionada"));
}

void FEstoque::Option2_Click() {
  forms::SetFocus(Text3);
  Label7->setText(QStringLiteral("Qtde a ser retirada"));
}

void FEstoque::CCancelar2_Click() {
  FechaPainel();
  ModoNovo = ModoMovimento = ModoVisualizar = false;
  codPainel_ = 0;
  // Rebuilding the grid also drops the row EntraNovo appended.
  EsMontaGrid();
}

void FEstoque::Lucro() {
  // Blank or unreadable prices count as zero: sale 10,00 and purchase 6,50 give 3,50; a blank
  // purchase gives 10,00.
  const dao::Money venda = lerValor(Text4->text()).value_or(dao::Money());
  const dao::Money compra = lerValor(Text6->text()).value_or(dao::Money());
  Text8->setText(formataValor(venda - compra));
}

void FEstoque::ConfereCodBarras() {
  const QString codigo = store::Maiusculas(Text7->text().trimmed());
  // A blank box means no barcode (or, for a stored product, the one it has).
  if (codigo.isEmpty()) return;
  QList<qint64> outros;
  try {
    // A separate connection is opened for each check.
    dao::Database db = store::AbreBanco(store::Pasta::Dados, store::Banco::MDBEstoque);
    outros = ProdutosComCodBarras(db, codigo);
  } catch (const dao::Error& e) {
    MsgBox(e.description(), forms::vbCritical);
    return;
  }
  // The product shown keeps its own barcode.
  outros.removeAll(codPainel_);
  if (outros.isEmpty()) return;
  MsgBox(QStringLiteral("Esta código de barras já existe!!!"), forms::vbCritical);
  // The duplicate is cleared and focus returns so another barcode can be typed.
  Text7->clear();
  forms::SetFocus(Text7);
}

// ---- the saves ---------------------------------------------------------------------

void FEstoque::COk2_Click() { Salva(Botao::Ok); }
void FEstoque::CNovo2_Click() { Salva(Botao::NovoProduto); }

void FEstoque::Salva(Botao botao) {
  if (Text1->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Você deve preencher o campo Nome!!!"), forms::vbOKOnly, Titulo);
    forms::SetFocus(Text1);
    return;
  }
  // Any readable number passes here; SalvaNovo still needs it to fit 16 bits.
  if (!lerValor(Text2->text())) {
    MsgBox(QStringLiteral("Você deve preencher o campo Quantidade!!!"), forms::vbOKOnly, Titulo);
    forms::SetFocus(Text2);
    return;
  }
  bool feito = false;
  // View mode is checked first and then new; with neither set, the movement save runs.
  if (ModoVisualizar) feito = SalvaVisualizacao(botao);
  else if (ModoNovo) feito = SalvaNovo();
  else feito = SalvaMovimento(botao);
  // On failure the panel stays open with what was typed.
  if (feito) Fecha(botao);
}

void FEstoque::Fecha(Botao botao) {
  FechaPainel();
  ModoNovo = ModoMovimento = ModoVisualizar = false;
  codPainel_ = 0;
  EsMontaGrid();
  // The empty panel opens again after the rebuild, so its row is appended after the fresh list.
  if (botao == Botao::NovoProduto) EntraNovo();
}

bool FEstoque::SalvaVisualizacao(Botao botao) {
  // Ok writes every field; the Novo Produto button skips QtMinima, supplier, serial and location
  // but still writes prices and barcode.
  const bool ok = botao == Botao::Ok;
  try {
    dao::Recordset rs = BdEstoque.OpenRecordset(PorCodigo, {codPainel_});
    if (rs.Eof()) {
      MsgBox(MsgNaoEncontrado, forms::vbCritical, Titulo);
      ModoVisualizar = false;
      // True so the panel closes on a product that no longer exists.
      return true;
    }
    rs.Edit();
    const auto preco = [&](QLineEdit* box, const char* campo) {
      // A blank or unreadable price leaves the stored price unchanged.
      if (box->text().trimmed().isEmpty()) return;
      if (const auto v = lerValor(box->text())) rs[QLatin1String(campo)] = *v;
    };
    preco(Text4, "Valor");
    preco(Text6, "ValorCompra");
    if (ok && !Text5->text().trimmed().isEmpty()) {
      // The minimum is rounded: "4,5" is stored as 4.
      if (const auto m = lerValor(Text5->text())) rs["QtMinima"] = qint64(std::nearbyint(m->toDouble()));
    }
    // A blank barcode keeps the stored one.
    if (!Text7->text().trimmed().isEmpty()) rs["CodBarras"] = Text7->text().trimmed();
    if (ok) {
      rs["Forn"] = Text9->text();
      rs["NumSerie"] = Text10->text();
      rs["Localizacao"] = Text11->text();
    }
    rs.Update();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível gravar o produto!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical, Titulo);
    return false;
  }
  ModoVisualizar = false;
  return true;
}

bool FEstoque::SalvaNovo() {
  const QString nome = store::Maiusculas(Text1->text().trimmed());
  Relato relato{QStringLiteral("217")};
  try {
    // The name check and the new row are one step, so two stations cannot
    // both add the same name.
    Transacao t(BdEstoque);
    if (BdEstoque.OpenRecordset(QStringLiteral("SELECT * FROM Estoque WHERE Produto = ?"), {nome}).RecordCount() > 0) {
      MsgBox(QStringLiteral("Este produto já está cadastrado!!!"), forms::vbCritical);
      forms::SetFocus(Text1);
      // Returning here ends the transaction without Confirma, so it rolls back.
      return false;
    }
    dao::Recordset rs = BdEstoque.OpenRecordset(PorCodigo, {-1});
    rs.AddNew();
    rs["Produto"] = nome;
    rs["Data"] = store::Hoje();
    // An out-of-range quantity is logged through the report and the field is left unset.
    if (const auto q = inteiro16(Text2->text())) rs["Qtde"] = dao::Money::fromInt(*q);
    else relato.falhou();
    for (auto [box, campo] : {std::pair{Text4, "Valor"}, std::pair{Text6, "ValorCompra"}}) {
      if (box->text().trimmed().isEmpty()) continue;
      if (const auto v = lerValor(box->text())) rs[QLatin1String(campo)] = *v;
      else relato.falhou();
    }
    // A blank or out-of-range minimum is stored as 0.
    rs["QtMinima"] = int(inteiro16(Text5->text()).value_or(0));
    // ES and ESQt 0 mark a product with no movement yet; SalvaMovimento writes 1 for entry, 2 for
    // exit, and the count.
    rs["ES"] = 0;
    rs["ESQt"] = 0;
    // Barcode and supplier are written even when blank; serial and location are not written by
    // this save.
    rs["CodBarras"] = Text7->text();
    rs["Forn"] = Text9->text();
    rs.Update();
    t.Confirma();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível gravar o produto!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical, Titulo);
    return false;
  }
  ModoNovo = false;
  return true;
}

bool FEstoque::SalvaMovimento(Botao botao) {
  const bool entrada = Option1->isChecked();
  const bool saida = Option2->isChecked();
  if (!entrada && !saida) {
    MsgBox(QStringLiteral("Você deve informar se esta operação é de entrada ou de saída!!!"), forms::vbExclamation,
           Titulo);
    forms::SetFocus(Option2);
    return false;
  }
  const auto contagem = contagemPositiva(Text3->text());
  const auto estoque = lerValor(Text2->text());
  // The count must be positive digits, and an exit may not exceed the quantity shown: "5" in stock
  // with "7" to remove is refused. An unreadable stock skips this check until the stored value is
  // read.
  if (!contagem || (saida && estoque && dao::Money::fromInt(*contagem) > *estoque)) {
    MsgBox(MsgValorInvalido, forms::vbCritical, Titulo);
    forms::SetFocus(Text3);
    return false;
  }
  const QString pergunta =
      entrada ? QStringLiteral("Você deseja adicionar ") + Text3->text() + QStringLiteral(" unidades do produto ") +
                    Text1->text() + QStringLiteral(" ao estoque?")
              : QStringLiteral("Você deseja diminuir ") + Text3->text() + QStringLiteral(" unidades do produto ") +
                    Text1->text() + QStringLiteral(" no estoque?");
  // Answering No returns to the movement box without saving.
  if (MsgBox(pergunta, forms::vbYesNo, Titulo) != forms::vbYes) {
    forms::SetFocus(Text3);
    return false;
  }
  if (!ModoMovimento) return true;  // nothing pending: the panel only closes

  const dao::Money quanto = dao::Money::fromInt(*contagem);
  try {
    // The stored quantity itself moves, in one write, so a sale made at
    // another station since the panel opened still counts; the archive row
    // goes with it or not at all.
    Transacao t(BdEstoque);
    dao::Recordset atual = BdEstoque.OpenRecordset(PorCodigo, {codPainel_});
    if (atual.Eof()) {
      MsgBox(MsgNaoEncontrado, forms::vbCritical, Titulo);
      ModoMovimento = false;
      return true;
    }
    const dao::Value guardado = atual.value(QStringLiteral("Qtde"));
    // The stored quantity is read inside the transaction and the cursor closed before the same row
    // is updated.
    atual.Close();
    if (saida && (guardado.isNull() || guardado.toMoney() < quanto)) {
      // Sold meanwhile: the panel shows what is left.
      Text2->setText(guardado.isNull() ? QString() : guardado.toString());
      MsgBox(MsgValorInvalido, forms::vbCritical, Titulo);
      forms::SetFocus(Text3);
      return false;
    }
    // The archive row is written before the update, so it records the product as it stood before
    // this movement.
    EsHistorico(BdEstoque, codPainel_);

    // The update is relative: stored 10 and an exit of 3 leave 7 even if the panel showed 12.
    QStringList campos{entrada ? QStringLiteral("Qtde = Qtde + ?") : QStringLiteral("Qtde = Qtde - ?"),
                       QStringLiteral("Data = ?"), QStringLiteral("ES = ?"), QStringLiteral("ESQt = ?"),
                       QStringLiteral("Forn = ?")};
    // Values follow the order of campos: amount, date, 1 for entry or 2 for exit, the count, the
    // supplier.
    dao::Params valores{quanto, store::Hoje(), entrada ? 1 : 2, *contagem, Text9->text().trimmed()};
    for (auto [box, campo] : {std::pair{Text4, "Valor = ?"}, std::pair{Text6, "ValorCompra = ?"}}) {
      if (const auto v = lerValor(box->text())) {
        campos << QLatin1String(campo);
        valores << *v;
      } else {
        // An unreadable price logs "217" and keeps the stored price.
        store::RegistraErro(QStringLiteral("217"));
      }
    }
    if (!Text7->text().trimmed().isEmpty()) {
      campos << QStringLiteral("CodBarras = ?");
      valores << Text7->text().trimmed();
    }
    // Serial and location are written only by the Ok button.
    if (botao == Botao::Ok) {
      campos << QStringLiteral("NumSerie = ?") << QStringLiteral("Localizacao = ?");
      valores << Text10->text().trimmed() << Text11->text().trimmed();
    }
    // The code goes last to fill the WHERE placeholder.
    valores << codPainel_;
    BdEstoque.Execute(QStringLiteral("UPDATE Estoque SET ") + campos.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE Cod = ?"),
                      valores);
    t.Confirma();
  } catch (const dao::Error& e) {
    MsgBox(QStringLiteral("Não foi possível gravar a movimentação!!!") + store::QuebraLinha + e.description(),
           forms::vbCritical, Titulo);
    return false;
  }
  ModoMovimento = false;
  return true;
}

// ---- archive, deletion, print --------------------------------------------------------

void FEstoque::EsHistorico(dao::Database& db, qint64 cod) {
  // Copies eight fields of the product's current row into EstoqueHist; a missing row writes
  // nothing. It runs on the database passed in, inside the caller's transaction.
  dao::Recordset rs = db.OpenRecordset(PorCodigo, {cod});
  if (rs.Eof()) return;
  static const char* const campos[] = {"Produto", "Qtde", "Data", "Valor", "ES", "ESQt", "NumSerie", "Localizacao"};
  dao::Params valores;
  for (const char* c : campos) valores << rs.value(QLatin1String(c));
  db.Execute(QStringLiteral("INSERT INTO EstoqueHist (Produto, Qtde, Data, Valor, ES, ESQt, NumSerie, Localizacao) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             valores);
}

void FEstoque::CDeletar_Click() {
  if (ListaIlegivel()) return;
  if (Produtos() == 0) {
    MsgBox(QStringLiteral("Não há produtos para serem deletados!!!"), forms::vbInformation, Titulo);
    return;
  }
  // The heading row, or no row, counts as the first product.
  const int linha = std::max(MS1->Row(), 1);
  MS1->setCurrentCell(linha, ColProduto);
  // The name serves only the confirmation question.
  const QString nome = MS1->TextMatrix(linha, ColProduto).trimmed();
  if (MsgBox(QStringLiteral("Tem certeza que deseja deletar o produto ") + nome + QStringLiteral(" do estoque?"),
             forms::vbYesNo, Titulo) == forms::vbYes) {
    // The product of the chosen row, by its code: the name shown may be
    // another product's by now (renamed at another station), and a row
    // that cannot be read deletes nothing.
    const std::optional<dao::Value> cod = store::ChaveDaLinha(RsEstoque, linha - 1, QStringLiteral("Cod"), ProdutoEscolhido, Titulo);
    // Stays true when no code was read, so no deleted-product warning follows ChaveDaLinha's own
    // message.
    bool achou = true;
    if (cod) try {
        achou = store::EmTransacao(BdEstoque, [&] {
          dao::Recordset rs = BdEstoque.OpenRecordset(QStringLiteral("SELECT Produto FROM Estoque WHERE Cod = ?"), {*cod});
          // A row already gone yields false, and AvisaEscolhidoExcluido reports it after the
          // transaction.
          if (rs.Eof()) return false;
          const dao::Value produto = rs.value(0);
          rs.Close();
          BdEstoque.Execute(QStringLiteral("DELETE * FROM Estoque WHERE Cod = ?"), {*cod});
          // The archive is kept by name, the one the file holds for the
          // product: it goes with the last product of that name.
          if (!produto.isNull() &&
              BdEstoque.OpenRecordset(QStringLiteral("SELECT Cod FROM Estoque WHERE Produto = ?"), {produto}).Eof())
            BdEstoque.Execute(QStringLiteral("DELETE * FROM EstoqueHist WHERE Produto = ?"), {produto});
          return true;
        });
      } catch (const dao::Error& e) {
        MsgBox(QStringLiteral("Não foi possível deletar o produto!!!") + store::QuebraLinha + e.description(),
               forms::vbCritical, Titulo);
      }
    if (!achou) store::AvisaEscolhidoExcluido(ProdutoEscolhido, Titulo);
  }
  // The grid is rebuilt whether the product was deleted, kept or the deletion failed.
  EsMontaGrid();
}

void FEstoque::CImprimir_Click() {
  auto& p = print::DefaultPrinter();
  try {
    p.SetFontSize(10);
    // Two blank lines, the title and two more blank lines, then the column heading if any product
    // exists.
    for (const char* linha : {" ", " ", "RELAÇÃO DE PRODUTOS EM ESTOQUE ", " ", " "}) p.Print(QString::fromUtf8(linha));
    dao::Recordset rs = BdEstoque.OpenRecordset(
        QStringLiteral("SELECT Produto, Qtde, Valor, CodBarras FROM Estoque ORDER BY Produto"));
    if (!rs.Eof()) {
      p.PrintPart(QStringLiteral("Produto"));
      p.Tab(25);
      p.Print(QStringLiteral("Quantidade - Valor   - Cod Barras"));
      const QString nove(9, QLatin1Char(' '));
      for (; !rs.Eof(); rs.MoveNext()) {
        const dao::Value produto = rs.value(0), qtde = rs.value(1), valor = rs.value(2), barras = rs.value(3);
        // Names are cut to 15 characters and the rest of the line starts at tab 25.
        p.PrintPart(produto.isNull() ? QString() : produto.toString().left(15));
        p.Tab(25);
        p.Print(QStringLiteral("   ") + (qtde.isNull() ? QString() : qtde.toString()) + nove + store::SimboloMoeda +
                QLatin1Char(' ') + formataValor(valor.toMoney()) + nove +
                (barras.isNull() ? QString() : barras.toString()));
      }
    }
    p.EndDoc();
  } catch (const print::PrintError& e) {
    // A printer error gives only its message; a database error first discards the partial document
    // with KillDoc.
    MsgBox(e.description(), forms::vbCritical, Titulo);
  } catch (const dao::Error& e) {
    p.KillDoc();
    MsgBox(e.description(), forms::vbCritical, Titulo);
  }
}

// Opens the registered FEstoqueHist window by name.
void FEstoque::CHistorico_Click() { forms::OpenRegistered(QStringLiteral("FEstoqueHist")); }

void FEstoque::CSair_Click() { Unload(); }

}  // namespace stock
