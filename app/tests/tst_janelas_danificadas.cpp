// Every window the menus open, over a shop whose files bear one damage at a
// time (a lost page of a table, a garbled page of an index, both, a damaged
// header, a file cut short), driven as the user drives it, every question
// answered "Não", and compared with the same window over the sound shop: no
// figure that differs from the shop's, no empty list over pages that still
// read, no list shorter than the shop's that does not say so (at its
// first opening and the next), no paper with either, and the repair's
// question at most once for the damage. A window added to the menus joins
// the table below.
#include <sqlite3.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "Bancada.h"
#include "Dano.h"
#include "barcode/Registro.h"
#include "customers/Registro.h"
#include "finance/Registro.h"
#include "platform/dao/Repair.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Later.h"
#include "platform/print/Backend.h"
#include "platform/print/Printer.h"
#include "purchasing/Registro.h"
#include "sales/Registro.h"
#include "setup/RelogioDeTeste.h"
#include "stock/Registro.h"
#include "store/FRede.h"

using forms::ScriptedDialogs;
using store::Banco;

namespace {

const QString Pergunta = QStringLiteral("Deseja abrir a Configuração de Rede agora?");

dao::Money Centavos(qint64 c) { return dao::Money::fromUnits(c * (dao::Money::Scale / 100)); }

// A small shop with history: each table the windows below read spans
// several pages of its file.
void PreencheLoja(const setup::LojaDeTeste& loja) {
  const QDate hoje = store::Hoje();
  const auto diaDoMes = [&](int i) { return QDate(hoje.year(), hoje.month(), 1 + i % hoje.day()); };
  {
    dao::Database f = loja.abre(Banco::MDBF);
    f.BeginTrans();
    for (int i = 1; i <= 300; ++i) {
      const QString conta = QStringLiteral("CONTA %1 DA LOJA DE TESTE COM UM COMENTÁRIO LONGO").arg(i, 4, 10, QLatin1Char('0'));
      f.Execute("INSERT INTO FinPagar (Data, Valor, Comentario, Atrasada) VALUES (?, ?, ?, ' ')",
                {hoje.addDays(i % 40), Centavos(1000 + i), conta});
      f.Execute("INSERT INTO FinReceb (DataParcela, Valor, Comentario, Paciente, Atrasada) VALUES (?, ?, ?, ?, ' ')",
                {hoje.addDays(i % 40), Centavos(2000 + i), conta, QStringLiteral("CLIENTE %1").arg(i)});
      f.Execute("INSERT INTO FinHist (DtReceb, Valor, Comentario, Hora, PagRec) VALUES (?, ?, ?, '10:00', ?)",
                {diaDoMes(i), Centavos(3000 + i), conta, i % 3 == 0});
      f.Execute("INSERT INTO Cx (Nome, Data1, Fechou, Data2, ValAc, ValRet, ValCol, ValCx) "
                "VALUES ('CAIXA DA LOJA DE TESTE COM UM NOME LONGO', ?, 1, ?, ?, ?, ?, ?)",
                {hoje, hoje, Centavos(100 + i), Centavos(10 + i), Centavos(20 + i), Centavos(70 + i)});
      f.Execute("INSERT INTO VPrazo (Produto, Cliente, Pag, Pago, ValParc, Data, CodVenda, NumdaParcela) "
                "VALUES ('PRODUTO A PRAZO', ?, 'CARNÊ', ?, ?, ?, ?, 1)",
                {QStringLiteral("CLIENTE %1 DA LOJA DE TESTE").arg(i, 4, 10, QLatin1Char('0')),
                 i % 2 ? QStringLiteral("SIM") : QStringLiteral("NÃO"), Centavos(4000 + i), hoje, i});
      // The purchases booked (the purchase log) and the quotations.
      f.Execute("INSERT INTO HistCompra (Data, Hora, Prod, Forn, ValorCompra, ValorVenda, QtAnterior, QtAdquirida, Qtde, Obs) "
                "VALUES (?, '09:00:00', ?, ?, ?, ?, 1, 2, 3, 'COMPRA DA LOJA DE TESTE COM UMA OBSERVAÇÃO LONGA')",
                {diaDoMes(i), QStringLiteral("PRODUTO %1 ITEM DE TESTE").arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("FORNECEDOR %1 DA LOJA DE TESTE COM UM NOME LONGO").arg(i % 7 + 1, 4, 10, QLatin1Char('0')),
                 Centavos(500 + i), Centavos(900 + i)});
      f.Execute("INSERT INTO Cotacao (Situacao, Data, Hora, CodCotacao, Obs) VALUES (0, ?, '08:00', ?, "
                "'COTAÇÃO DA LOJA DE TESTE COM UMA OBSERVAÇÃO LONGA PARA OCUPAR PÁGINAS')",
                {hoje, QString::number(i)});
    }
    f.CommitTrans();
  }
  {
    dao::Database e = loja.abre(Banco::MDBEstoque);
    e.BeginTrans();
    for (int i = 1; i <= 600; ++i) {
      e.Execute("INSERT INTO Estoque (Produto, CodBarras, Qtde, ValorCompra, Valor) VALUES (?, ?, ?, ?, ?)",
                {QStringLiteral("PRODUTO %1 ITEM DE TESTE").arg(i, 4, 10, QLatin1Char('0')), QString::number(7890000 + i),
                 dao::Money::fromInt(1 + i % 7), Centavos(500 + i), Centavos(900 + i)});
      // Today's sales are the first customer's, on every page of the table.
      e.Execute("INSERT INTO Vendas (Produto, Valor, Data, Hora, Qtde, Pag, Cliente) "
                "VALUES (?, ?, ?, '11:00', 1, 'DINHEIRO', ?)",
                {QStringLiteral("PRODUTO %1 ITEM DE TESTE").arg(i % 97, 4, 10, QLatin1Char('0')), Centavos(900 + i),
                 diaDoMes(i), diaDoMes(i) == hoje ? dao::Value(QStringLiteral("CLIENTE 0001 DA LOJA DE TESTE")) : dao::Value()});
    }
    e.CommitTrans();
  }
  {
    dao::Database aux = loja.abre(Banco::MDBAux);
    for (const char* forma : {"DINHEIRO", "CARTÃO", "CHEQUE"})
      aux.Execute("INSERT INTO Pag (Nome) VALUES (?)", {QString::fromUtf8(forma)});
  }
  {
    dao::Database c = loja.abre(Banco::MDBBusiness);
    c.BeginTrans();
    for (int i = 1; i <= 600; ++i)
      c.Execute("INSERT INTO CadPacientes (Nome, Nascimento) VALUES (?, '01/01/1990')",
                {QStringLiteral("CLIENTE %1 DA LOJA DE TESTE").arg(i, 4, 10, QLatin1Char('0'))});
    c.CommitTrans();
    dao::Database v = loja.abre(Banco::MDBVendas);
    v.BeginTrans();
    for (int i = 1; i <= 300; ++i)
      v.Execute("INSERT INTO CadFuncionarios (Nome, Cargo) VALUES (?, 'VENDEDOR')",
                {QStringLiteral("FUNCIONÁRIO %1 DA LOJA DE TESTE COM UM NOME LONGO").arg(i, 4, 10, QLatin1Char('0'))});
    v.CommitTrans();
  }
  {
    dao::Database b = loja.abre(Banco::BD25);
    b.BeginTrans();
    for (int i = 1; i <= 300; ++i)
      b.Execute("INSERT INTO CadFornecedor (Nome) VALUES (?)",
                {QStringLiteral("FORNECEDOR %1 DA LOJA DE TESTE COM UM NOME LONGO").arg(i, 4, 10, QLatin1Char('0'))});
    b.CommitTrans();
  }
  // The register's movements, the last register's sales, the vouchers and
  // differences of the exchanges, the product groups.
  {
    dao::Database f = loja.abre(Banco::MDBF);
    f.BeginTrans();
    for (int i = 1; i <= 300; ++i) {
      f.Execute("INSERT INTO Cxr (Data, Hora, Valor, Retirada, Obs) VALUES (?, '09:30', ?, ?, ?)",
                {hoje, QStringLiteral("%1,%2").arg(10 + i).arg(i % 100, 2, 10, QLatin1Char('0')), i % 2,
                 QStringLiteral("MOVIMENTO %1 DO CAIXA DA LOJA DE TESTE COM UM MOTIVO LONGO").arg(i, 4, 10, QLatin1Char('0'))});
    }
    f.CommitTrans();
    dao::Database e = loja.abre(Banco::MDBEstoque);
    e.BeginTrans();
    e.Execute("UPDATE Vendas SET Cx = 300");
    for (int i = 1; i <= 300; ++i)
      for (const char* tabela : {"VCli", "DCli"})
        e.Execute(QStringLiteral("INSERT INTO %1 (Data, CB, Valor, Cliente) VALUES (?, ?, ?, ?)").arg(QLatin1String(tabela)),
                  {hoje, QString::number(100000 + i), Centavos(1500 + i),
                   QStringLiteral("CLIENTE %1 DA LOJA DE TESTE COM UM NOME LONGO").arg(i, 4, 10, QLatin1Char('0'))});
    e.CommitTrans();
    dao::Database aux = loja.abre(Banco::MDBAux);
    aux.BeginTrans();
    for (int i = 1; i <= 300; ++i) {
      const QString grupo = QStringLiteral("GRUPO %1 DA LOJA DE TESTE COM UM NOME LONGO").arg(i, 4, 10, QLatin1Char('0'));
      aux.Execute("INSERT INTO Grupo (Nome) VALUES (?)", {grupo});
      aux.Execute("INSERT INTO SubGrupo (Nome, Grupo, CodGrupo) VALUES (?, ?, ?)",
                  {QStringLiteral("SUBGRUPO %1 DA LOJA DE TESTE").arg(i, 4, 10, QLatin1Char('0')), grupo, i});
    }
    aux.CommitTrans();
  }
}

// The index's page lost: a middle leaf (Indice), its first leaf, or its
// root, the page every search of it starts from.
enum class Dano { Pagina, Indice, IndiceInicio, IndiceRaiz, PaginaEIndice, Cabecalho, Corte };

// What one window reads and what the user does in it.
struct Janela {
  QString nome;
  QString entrada;  // its menu item; empty: opened by its name
  QString senha;    // "I": the access panel, "": none
  QStringList figuras;  // the labels and boxes that show totals and counts
  QString lista;        // the grid that lists rows, empty when none
  QString acao;         // the button the user clicks once the window is open, empty when none
  QString imprime;      // its print button, empty when none
  // What the user does first, where a list is reached in steps.
  std::function<void(QWidget*)> antes = {};
  // Its name in the table of readings, for a window with lists of its own
  // (empty: `nome`).
  QString chave = {};
};

// The purchases: the last supplier of the list ("TODOS"), then on.
void EscolheTodos(QWidget* janela) {
  auto* fornecedores = janela->findChild<QListWidget*>("List1");
  QVERIFY(fornecedores && fornecedores->count() > 0);  // "TODOS" at least
  fornecedores->setCurrentRow(fornecedores->count() - 1);
  QTest::mouseClick(janela->findChild<QPushButton*>("CPros1"), Qt::LeftButton);
}

// A customer's purchases, by reseller: the second tab.
void EscolheRevendedores(QWidget* janela) { janela->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1); }

const QList<Janela>& Janelas() {
  static const QList<Janela> janelas{
      {"FInventario", "MInfo", "", {"Text1", "Text2", "Text3", "Text4"}, "", "", ""},
      {"FMovimentacao", "MExtFin", "I", {"Label9", "Label10", "Label11"}, "MS1", "CVerMov", "CImprimir"},
      {"FRelCaixa", "CaixaRel", "I", {"Label4", "Label6", "Label8", "Label10"}, "DBGrid1", "", ""},
      {"FPagar", "MPag", "I", {}, "DBGrid1", "", "CImprimir"},
      {"FReceb", "MReceb", "I", {}, "DBGrid1", "", "CImprimir"},
      {"FFinHist", "MHistFin", "I", {}, "DBGrid1", "", ""},
      {"FCadForn", "MCadForn", "I", {}, "DBGrid1", "", ""},
      {"FVendasPrazo", "MPrazo", "I", {"Label1", "Label2"}, "DBGrid1", "", ""},
      {"FListaClientes", "MCadCli", "", {"Label2"}, "DBGrid1", "", ""},
      {"FCadFuncionarios", "MCadFunc", "I", {}, "DBGrid1", "", ""},
      // Opened by its name: the password panel of its menu item reads the
      // file of the payment types, which rows below damage.
      {"FRelVendas", "", "", {"Label5", "Label6"}, "DBGrid1", "CVisualizar", ""},
      // A customer's purchases: the first customer's, loaded for today.
      {"FHistCompra", "MRelVendCli", "", {"Label7"}, "DBGrid3", "CCarregar1", "CImprimir"},
      // Its lists to choose from: the customers, the resellers.
      {"FHistCompra", "MRelVendCli", "", {}, "DBGrid1", "", "", {}, "FHistCompra, customers"},
      {"FHistCompra", "MRelVendCli", "", {}, "DBGrid2", "", "", EscolheRevendedores, "FHistCompra, resellers"},
      // The stock grid, from the stock panel's password.
      {"FEstoque2", "MEstoque2", "II", {}, "DBGrid1", "", ""},
      // Every product of the stock, past the supplier chosen ("TODOS").
      {"FCompras", "MCompras", "I", {}, "List2", "CListarTodos", "", EscolheTodos},
      {"FCotacao", "MCotacao", "I", {}, "DBGrid1", "", ""},
      {"FHistCompras", "MHistcompras", "I", {}, "DBGrid1", "", ""},
      {"FVales", "MFuncVales", "", {}, "Combo1", "", ""},
      // The register: its opening (the next code, the employees to choose
      // from), its closing (the last register's figures and movements), its
      // withdrawals. Opening it, the employees are offered and none chosen.
      {"FAbrirCaixa", "MCaixaAbrir", "I", {"Label7", "Combo1"}, "Combo1", "", ""},
      {"FFecharCaixa", "MCaixaFechar", "I", {"Label8", "Label10", "Label15", "Label14", "Label17"}, "DBGrid1", "", ""},
      {"FCaixaRetiradas", "MCaixaRet", "I", {"Label5", "Label7"}, "DBGrid1", "", ""},
      {"FEstoque", "MEstoque", "II", {}, "MS1", "", "CImprimir"},
      // Opened by its name: the stock grid opens it.
      {"FCadGrupos", "", "", {}, "DBGrid1", "", ""},
      {"FBarCode2", "MCodBarras2", "", {}, "Combo1", "", ""},
      {"FTrocaVale", "MTrocaVales", "I", {}, "DBGrid1", "", ""},
      {"FTrocaDif", "MTrocaDif", "I", {}, "DBGrid1", "", ""},
      // Its suppliers to choose from; its report is a preview window of its own.
      {"FHistComprasForn", "MHistComprasForn", "I", {}, "Combo1", "", ""},
  };
  return janelas;
}

const Janela& JanelaDe(const QString& nome) {
  for (const Janela& j : Janelas())
    if ((j.chave.isEmpty() ? j.nome : j.chave) == nome) return j;
  qFatal("no window %s in the table", qPrintable(nome));
}

// What a window showed and printed.
struct Visto {
  QStringList figuras;
  int linhas = -1;
  int marcadas = 0;  // rows of the list that say they cannot be read
  int lidas = -1;    // the others
  QStringList impresso;  // the lines of the print's PDF, as pdftotext reads them
  bool imprimiu = false;
  QList<forms::ShownBox> caixas;
};

int LinhasDaLista(QWidget* lista) {
  if (auto* t = qobject_cast<QTableWidget*>(lista)) {
    int n = 0;
    for (int r = 1; r < t->rowCount(); ++r)
      if (t->item(r, 1) && !t->item(r, 1)->text().isEmpty()) ++n;
    return n;
  }
  if (auto* c = qobject_cast<QComboBox*>(lista)) {  // the rows read, not the window's own "TODOS"
    int n = 0;
    for (int i = 0; i < c->count(); ++i)
      if (c->itemText(i) != QLatin1String("TODOS")) ++n;
    return n;
  }
  auto* v = qobject_cast<QAbstractItemView*>(lista);
  return v && v->model() ? v->model()->rowCount() : -1;
}

// The rows of a grid that say they cannot be read.
QList<int> MarcadasDe(QWidget* lista) {
  QList<int> linhas;
  const auto texto = [&](int r, int c) {
    if (auto* t = qobject_cast<QTableWidget*>(lista)) return t->item(r, c) ? t->item(r, c)->text() : QString();
    return static_cast<forms::DBGrid*>(lista)->CellText(r, c);
  };
  auto* t = qobject_cast<QTableWidget*>(lista);
  auto* grade = qobject_cast<forms::DBGrid*>(lista);
  if (!t && !grade) return linhas;
  const int primeira = t ? 1 : 0;  // a flex grid's first row holds the titles
  const int n = t ? t->rowCount() : grade->Model()->rowCount();
  const int colunas = t ? t->columnCount() : grade->Model()->columnCount();
  for (int r = primeira; r < n; ++r)
    for (int c = 0; c < colunas; ++c)
      if (texto(r, c) == forms::UnreadableRowText()) {
        linhas << r;
        break;
      }
  return linhas;
}

QStringList TextoDoPdf(const print::Document& doc) {
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath("impresso.pdf");
  print::PdfBackend::WriteFile(doc, pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(300000);
  QStringList linhas;
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (!l.trimmed().isEmpty()) linhas << l.simplified();
  return linhas;
}

QString Texto(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  return QStringLiteral("?");
}

// Opens the window from its menu, does what its user does, prints (unless
// `imprime` is false), and leaves it open.
void Usa(app::FPrincipal* principal, const Janela& j, Visto& v, bool imprime = true) {
  ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);  // every question answered "Não", every box OK
  caixas.AllowOkBoxes();
  if (j.entrada.isEmpty()) forms::OpenRegistered(j.nome);
  else bancada::Abre(principal, j.entrada, j.senha);
  QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
  QWidget* janela = nullptr;
  for (forms::Form* f : forms::AllForms())
    if (f->objectName() == j.nome && f->isVisible()) janela = f;
  if (!janela) {
    v.caixas = caixas.Boxes();
    return;  // it did not open (told)
  }
  if (j.antes) {
    j.antes(janela);
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
  }
  if (!j.acao.isEmpty()) {
    auto* b = janela->findChild<QPushButton*>(j.acao);
    QTest::mouseClick(b, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
  }
  for (const QString& nome : j.figuras) v.figuras << Texto(janela->findChild<QWidget*>(nome));
  if (!j.lista.isEmpty()) {
    auto* lista = janela->findChild<QWidget*>(j.lista);
    if (auto* grade = qobject_cast<QAbstractItemView*>(lista))  // the user looks through it
      for (int r = 0; r < grade->model()->rowCount(); r += 10) {
        grade->scrollTo(grade->model()->index(r, 0));
        grade->viewport()->grab();
      }
    v.linhas = LinhasDaLista(lista);
    v.marcadas = int(MarcadasDe(lista).size());
    v.lidas = v.linhas - v.marcadas;
    if (auto* grade = qobject_cast<QAbstractItemView*>(lista); grade && v.marcadas > 0) {  // where the user sees the mark
      grade->scrollTo(grade->model()->index(MarcadasDe(lista).first(), 0), QAbstractItemView::PositionAtCenter);
      janela->grab().save(QDir::temp().filePath(QStringLiteral("balcora-%1-marcada.png").arg(j.chave.isEmpty() ? j.nome : j.chave)));
    }
  }
  if (imprime && !j.imprime.isEmpty()) {
    print::ScopedRecording papel;
    QTest::mouseClick(janela->findChild<QPushButton*>(j.imprime), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    v.imprimiu = !papel.documents().isEmpty();
    for (const print::Document& d : papel.documents()) v.impresso << TextoDoPdf(d);
  }
  janela->grab().save(QDir::temp().filePath(QStringLiteral("balcora-%1-danificada.png").arg(j.chave.isEmpty() ? j.nome : j.chave)));
  QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
  v.caixas = caixas.Boxes();
}

void Danifica(const QString& arquivo, const QString& tabela, const QString& indice, Dano dano) {
  switch (dano) {
    case Dano::Pagina: {
      const QList<int> folhas = dano::PaginasDe(arquivo, tabela, "leaf");
      QVERIFY2(folhas.size() >= 3, qPrintable(tabela));
      dano::DanificaPagina(arquivo, folhas[folhas.size() / 2]);
      break;
    }
    case Dano::Indice: {
      const QList<int> folhas = dano::PaginasDe(arquivo, indice, "leaf");  // a small index is its root alone
      QVERIFY2(!folhas.isEmpty(), qPrintable(indice));
      dano::DanificaPagina(arquivo, folhas[folhas.size() / 2]);
      break;
    }
    case Dano::IndiceInicio: {
      const QList<int> folhas = dano::PaginasDe(arquivo, indice, "leaf");
      QVERIFY2(!folhas.isEmpty(), qPrintable(indice));
      dano::DanificaPagina(arquivo, folhas.first());
      break;
    }
    case Dano::IndiceRaiz: dano::Danifica(arquivo, indice); break;
    case Dano::PaginaEIndice:  // the list's order is then read from the table around its lost page
      Danifica(arquivo, tabela, indice, Dano::Pagina);
      Danifica(arquivo, tabela, indice, Dano::Indice);
      break;
    case Dano::Cabecalho: dano::DanificaCabecalho(arquivo); break;
    case Dano::Corte: QVERIFY(QFile::resize(arquivo, QFileInfo(arquivo).size() / 2)); break;
  }
}

// The main window started, its boxes answered as the table's are.
app::FPrincipal* IniciaPrincipal() {
  ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
  caixas.AllowOkBoxes();
  return &bancada::Inicia();
}

}  // namespace

class TstJanelasDanificadas : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    setup::ParaORelogio();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    stock::RegistraJanelas();
    sales::RegistraJanelas();
    finance::RegistraJanelas();
    purchasing::RegistraJanelas();
    customers::RegistraJanelas();
    barcode::RegistraJanelas();
  }
  void cleanup() { forms::DestroyAll(); }

  void aWindowShowsOnlyWhatItRead_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<int>("banco");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("indice");
    QTest::addColumn<int>("dano");
    struct Leitura {
      const char* janela;
      Banco banco;
      const char* tabela;
      const char* indice;  // nullptr: the table has none
      bool pequena = false;  // a page or two, none of its own to lose
    };
    const Leitura leituras[] = {
        {"FInventario", Banco::MDBEstoque, "Estoque", "IEstoqueProduto"},
        {"FMovimentacao", Banco::MDBF, "FinHist", nullptr},
        {"FMovimentacao", Banco::MDBEstoque, "Vendas", "IVendasData"},
        {"FRelCaixa", Banco::MDBF, "Cx", nullptr},
        {"FPagar", Banco::MDBF, "FinPagar", nullptr},
        {"FReceb", Banco::MDBF, "FinReceb", nullptr},
        {"FFinHist", Banco::MDBF, "FinHist", nullptr},
        {"FCadForn", Banco::BD25, "CadFornecedor", nullptr},
        {"FVendasPrazo", Banco::MDBF, "VPrazo", "IVPrazoCodVenda"},
        {"FListaClientes", Banco::MDBBusiness, "CadPacientes", "ICadPacientesNome"},
        {"FCadFuncionarios", Banco::MDBVendas, "CadFuncionarios", nullptr},
        {"FRelVendas", Banco::MDBEstoque, "Vendas", "IVendasData"},
        {"FRelVendas", Banco::MDBAux, "Pag", nullptr, true},
        {"FHistCompra", Banco::MDBEstoque, "Vendas", "IVendasData"},
        {"FHistCompra", Banco::MDBF, "VPrazo", "IVPrazoCodVenda"},
        {"FHistCompra", Banco::MDBBusiness, "CadPacientes", "ICadPacientesNome"},
        {"FHistCompra, customers", Banco::MDBBusiness, "CadPacientes", "ICadPacientesNome"},
        {"FHistCompra, resellers", Banco::MDBVendas, "CadFuncionarios", nullptr},
        {"FEstoque2", Banco::MDBEstoque, "Estoque", "IEstoqueProduto"},
        {"FCompras", Banco::MDBEstoque, "Estoque", "IEstoqueProduto"},
        {"FCompras", Banco::BD25, "CadFornecedor", nullptr},
        {"FCotacao", Banco::MDBF, "Cotacao", nullptr},
        {"FHistCompras", Banco::MDBF, "HistCompra", nullptr},
        {"FVales", Banco::MDBVendas, "CadFuncionarios", nullptr},
        {"FAbrirCaixa", Banco::MDBF, "Cx", nullptr},
        {"FAbrirCaixa", Banco::MDBVendas, "CadFuncionarios", nullptr},
        {"FFecharCaixa", Banco::MDBF, "Cx", nullptr},
        {"FFecharCaixa", Banco::MDBF, "Cxr", nullptr},
        {"FFecharCaixa", Banco::MDBEstoque, "Vendas", "IVendasData"},
        {"FCaixaRetiradas", Banco::MDBF, "Cxr", nullptr},
        {"FEstoque", Banco::MDBEstoque, "Estoque", "IEstoqueProduto"},
        {"FCadGrupos", Banco::MDBAux, "Grupo", nullptr},
        {"FBarCode2", Banco::MDBEstoque, "Estoque", "IEstoqueProduto"},
        {"FBarCode2", Banco::BD25, "CodBarras", nullptr, true},
        {"FTrocaVale", Banco::MDBEstoque, "VCli", nullptr},
        {"FTrocaDif", Banco::MDBEstoque, "DCli", nullptr},
        {"FHistComprasForn", Banco::BD25, "CadFornecedor", nullptr},
    };
    const std::pair<Dano, const char*> danos[] = {
        {Dano::Pagina, "lost table page"},
        {Dano::Indice, "garbled index page"},
        {Dano::IndiceInicio, "garbled first leaf of the index"},
        {Dano::IndiceRaiz, "garbled root page of the index"},
        {Dano::PaginaEIndice, "lost table and index pages"},
        {Dano::Cabecalho, "damaged header"},
        {Dano::Corte, "file cut short"}};
    for (const Leitura& l : leituras)
      for (const auto& [dano, nome] : danos) {
        const bool doIndice = dano == Dano::Indice || dano == Dano::IndiceInicio || dano == Dano::IndiceRaiz ||
                              dano == Dano::PaginaEIndice;
        if (doIndice && !l.indice) continue;
        if ((dano == Dano::Pagina || dano == Dano::PaginaEIndice) && l.pequena) continue;
        QTest::addRow("%s, %s of %s", l.janela, nome, l.tabela)
            << l.janela << int(l.banco) << l.tabela << QString::fromLatin1(l.indice) << int(dano);
      }
  }
  void aWindowShowsOnlyWhatItRead() {
    QFETCH(QString, janela);
    QFETCH(int, banco);
    QFETCH(QString, tabela);
    QFETCH(QString, indice);
    QFETCH(int, dano);
    const Janela& j = JanelaDe(janela);
    bancada::Loja loja;
    app::FPrincipal* principal = nullptr;
    {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      caixas.AllowOkBoxes();
      principal = &bancada::Inicia();  // its start brings the shop's tables up to date
    }
    bancada::DefineCaixa(loja.loja, bancada::Caixa::Nenhum);
    PreencheLoja(loja.loja);
    Visto sao;
    Usa(principal, j, sao);
    QVERIFY(!QTest::currentTestFailed());
    for (const forms::ShownBox& b : sao.caixas) QVERIFY2(!b.prompt.contains("danificad"), qPrintable(b.prompt));
    forms::DestroyAll();
    {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      caixas.AllowOkBoxes();
      principal = &bancada::Inicia();
    }

    const QString arquivo = loja.loja.caminho(Banco(banco));
    Danifica(arquivo, tabela, indice, Dano(dano));
    Visto visto;
    Usa(principal, j, visto);
    QStringList mostradas;
    for (const forms::ShownBox& b : visto.caixas) mostradas << b.prompt;
    const QString caixas = mostradas.join("\n---\n");

    // The question once for this damage, at most.
    QVERIFY2(std::count_if(visto.caixas.begin(), visto.caixas.end(),
                           [](const forms::ShownBox& b) { return b.prompt.endsWith(Pergunta); }) <= 1,
             qPrintable(caixas));
    // No box takes the damage for something else.
    QVERIFY2(!caixas.contains("O banco de dados não está aberto."), qPrintable(caixas));
    // Nor for rows the shop does not hold.
    if (sao.linhas > 0) QVERIFY2(!caixas.contains("Não há item"), qPrintable(caixas));
    const auto diz = [](const Visto& v) {
      return std::any_of(v.caixas.begin(), v.caixas.end(), [](const forms::ShownBox& b) { return b.prompt.contains("danificad"); });
    };
    const bool contado = diz(visto);
    // Damage the window met is told, also where what it shows is whole (a
    // step of its opening that gave way to the damage, the list read all
    // the same).
    if (!dao::DamagedFiles({arquivo}).isEmpty())
      QVERIFY2(contado || visto.marcadas > 0, qPrintable(QStringLiteral("the damage met is not told. Boxes:\n") + caixas));
    // A figure is the shop's, or none at all (and the damage told).
    for (qsizetype i = 0; i < visto.figuras.size(); ++i) {
      if (visto.figuras[i] == sao.figuras.value(i)) continue;
      QVERIFY2(!visto.figuras[i].contains(QRegularExpression("\\d")),
               qPrintable(QStringLiteral("%1 shows \"%2\" where the shop holds \"%3\"")
                              .arg(j.figuras[i], visto.figuras[i], sao.figuras.value(i))));
      QVERIFY2(contado, qPrintable(caixas));
    }
    // A list over pages that read shows their rows (one page lost of
    // several, or none of the table's own).
    if (!j.lista.isEmpty() && Dano(dano) != Dano::Cabecalho && Dano(dano) != Dano::Corte && sao.linhas > 0)
      QVERIFY2(visto.lidas > sao.linhas / 2, qPrintable(QStringLiteral("%1 lists %4; the sound shop lists %2 rows. Boxes:\n%3")
                                                .arg(j.lista)
                                                .arg(sao.linhas)
                                                .arg(caixas)
                                                .arg(visto.lidas)));
    // A list that is not the shop's whole list says so in the window: a
    // row that says it cannot be read, or a box.
    const auto inteira = [&](const Visto& v, const QString& vez) {
      if (v.linhas < 0 || (v.linhas == sao.linhas && v.marcadas == 0)) return;
      QStringList textos;
      for (const forms::ShownBox& b : v.caixas) textos << b.prompt;
      QVERIFY2(v.marcadas > 0 || diz(v), qPrintable(QStringLiteral("%1, %2: %3 lists %4 rows, none marked, where the shop "
                                                                   "holds %5, and no box says why. Boxes:\n%6")
                                                        .arg(j.nome, vez, j.lista)
                                                        .arg(v.lidas)
                                                        .arg(sao.linhas)
                                                        .arg(textos.join("\n---\n"))));
    };
    inteira(visto, QStringLiteral("its first opening"));
    if (QTest::currentTestFailed()) return;
    // Paper holds no figure the shop does not hold, and no list shorter
    // than the shop's.
    if (visto.imprimiu) {
      for (const QString& linha : visto.impresso)
        QVERIFY2(sao.impresso.contains(linha) || !linha.contains(QRegularExpression("\\d")),
                 qPrintable(QStringLiteral("printed \"%1\"").arg(linha)));
      QVERIFY2(visto.impresso.size() >= sao.impresso.size(),
               qPrintable(QStringLiteral("printed %1 lines of the shop's %2").arg(visto.impresso.size()).arg(sao.impresso.size())));
    }
    // Opened again, once the damage was told: the list says so again.
    if (j.lista.isEmpty() || visto.linhas < 0) return;
    {
      ScriptedDialogs fecha(ScriptedDialogs::RecordOnly);
      fecha.AllowOkBoxes();
      for (forms::Form* f : forms::AllForms())
        if (f->objectName() == j.nome && f->isVisible()) f->close();
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
    Visto outra;
    Usa(principal, j, outra, false);
    inteira(outra, QStringLiteral("its next opening"));
    QVERIFY(std::count_if(visto.caixas.begin(), visto.caixas.end(), [](const forms::ShownBox& b) { return b.prompt.endsWith(Pergunta); }) +
                std::count_if(outra.caixas.begin(), outra.caixas.end(), [](const forms::ShownBox& b) { return b.prompt.endsWith(Pergunta); }) <=
            1);
  }

  // A window opened again over a file it cannot read at all says so again,
  // as at its first opening (the question at most once for the damage), and
  // never shows itself with an empty list, as if the shop held nothing.
  void aSecondOpeningIsToldToo_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<int>("banco");
    QTest::addColumn<int>("dano");
    struct Abertura {
      const char* janela;
      const char* entrada;
      const char* senha;
      Banco banco;
    };
    const Abertura aberturas[] = {
        {"FVendas", "MVendas", "", Banco::MDBEstoque},
        {"FEstoque2", "MEstoque2", "II", Banco::MDBEstoque},
        // the register it shows and the sale it concludes are read there
        {"FVendas", "MVendas", "", Banco::MDBF},
    };
    for (const Abertura& a : aberturas)
      for (const auto& [dano, nome] : {std::pair{Dano::Cabecalho, "damaged header"}, std::pair{Dano::Corte, "file cut short"}})
        QTest::addRow("%s, %s of %s", a.janela, nome, qPrintable(store::NomeArquivo(a.banco)))
            << a.janela << a.entrada << a.senha << int(a.banco) << int(dano);
  }
  void aSecondOpeningIsToldToo() {
    QFETCH(QString, janela);
    QFETCH(QString, entrada);
    QFETCH(QString, senha);
    QFETCH(int, banco);
    QFETCH(int, dano);
    bancada::Loja loja;
    app::FPrincipal* principal = nullptr;
    {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      caixas.AllowOkBoxes();
      principal = &bancada::Inicia();
    }
    bancada::DefineCaixa(loja.loja, bancada::Caixa::Aberto);
    PreencheLoja(loja.loja);
    Danifica(loja.loja.caminho(Banco(banco)), QString(), QString(), Dano(dano));
    int perguntas = 0;
    for (int vez = 1; vez <= 2; ++vez) {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      caixas.AllowOkBoxes();
      bancada::Abre(principal, entrada, senha);
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      QStringList mostradas;
      for (const forms::ShownBox& b : caixas.Boxes()) {
        mostradas << b.prompt;
        if (b.prompt.endsWith(Pergunta)) ++perguntas;
      }
      const QString diz = QStringLiteral("opening %1: %2").arg(vez).arg(mostradas.join("\n---\n"));
      QVERIFY2(mostradas.join(QString()).contains("danificad"), qPrintable(diz));
      // Shown, the user leaves it before opening it again.
      for (forms::Form* f : forms::AllForms())
        if (f->objectName() == janela && f->isVisible()) {
          f->grab().save(QDir::temp().filePath(QStringLiteral("balcora-%1-aberta-%2.png").arg(janela).arg(vez)));
          f->close();
        }
    }
    QVERIFY(perguntas <= 1);
  }

  // The label window cannot place a label without its stored layout: with
  // that file damaged it does not open, at the first opening or the next
  // (no window half loaded), and says why each time.
  void theLabelWindowOpensNotWithoutItsLayout() {
    bancada::Loja loja;
    app::FPrincipal* principal = IniciaPrincipal();
    const QString bd25 = loja.loja.caminho(Banco::BD25);
    Danifica(bd25, "CodBarras", {}, Dano::Cabecalho);
    const QString texto = QStringLiteral("Não foi possível ler a configuração das etiquetas em '%1': o arquivo está danificado.")
                              .arg(QDir::toNativeSeparators(bd25));
    for (int vez = 0; vez < 2; ++vez) {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      caixas.AllowOkBoxes();
      bancada::Abre(principal, "MCodBarras2", "");
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      for (forms::Form* f : forms::AllForms()) QVERIFY2(!(f->objectName() == "FBarCode2" && f->isVisible()), "FBarCode2");
      const QList<forms::ShownBox> vistas = caixas.Boxes();
      QVERIFY2(!vistas.isEmpty() && vistas.last().prompt.startsWith(texto),
               qPrintable(vistas.isEmpty() ? QString() : vistas.last().prompt));
    }
  }

  // The password panels read the shop's passwords from MDBAux.mdb: with that
  // file damaged no guarded window opens, and a box says it is the password
  // that could not be read (the question once for the damage); the panel
  // stays with what was typed.
  void aPasswordThatCannotBeReadOpensNothingAndSaysSo() {
    bancada::Loja loja;
    app::FPrincipal* principal = IniciaPrincipal();
    const QString aux = loja.loja.caminho(Banco::MDBAux);
    Danifica(aux, "SF", {}, Dano::Cabecalho);
    const QString texto =
        QStringLiteral("Não foi possível ler a senha de acesso em '%1': o arquivo está danificado.").arg(QDir::toNativeSeparators(aux));
    int perguntas = 0;
    for (const auto& [entrada, senha, janela] : {std::tuple{"MPag", "I", "FPagar"}, {"MCaixaAbrir", "I", "FAbrirCaixa"},
                                                 {"MEstoque", "II", "FEstoque"}}) {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      caixas.AllowOkBoxes();
      bancada::Abre(principal, entrada, senha);
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      for (forms::Form* f : forms::AllForms()) QVERIFY2(!(f->objectName() == janela && f->isVisible()), janela);
      const QList<forms::ShownBox> vistas = caixas.Boxes();
      QVERIFY2(!vistas.isEmpty() && vistas.last().prompt.startsWith(texto), qPrintable(vistas.isEmpty() ? QString() : vistas.last().prompt));
      for (const forms::ShownBox& b : vistas) perguntas += b.prompt.endsWith(Pergunta);
      app::PainelSenha* painel = QLatin1String(senha) == "I" ? principal->Frame4 : principal->Frame3;
      QVERIFY(painel->isVisible());
      QCOMPARE(painel->Senha->text(), QStringLiteral("porteirafecho"));
      painel->Senha->clear();
      painel->hide();
    }
    QCOMPARE(perguntas, 1);
  }

  // A customer's purchases over a customer list with a lost page: a name
  // among the rows that read is found, wherever the lost page lies; a
  // name that may be on it is never said to be missing; a row that cannot
  // be read is nobody's, with no total shown for it. The question once. A
  // garbled page of the name index loses no customer: every name is found.
  void aCustomerSearchOverALostPage_data() {
    QTest::addColumn<int>("dano");
    QTest::newRow("lost table page") << int(Dano::Pagina);
    QTest::newRow("garbled index page") << int(Dano::Indice);
  }
  void aCustomerSearchOverALostPage() {
    QFETCH(int, dano);
    bancada::Loja loja;
    app::FPrincipal* principal = IniciaPrincipal();
    PreencheLoja(loja.loja);
    const QString arquivo = loja.loja.caminho(Banco::MDBBusiness);
    Danifica(arquivo, "CadPacientes", "ICadPacientesNome", Dano(dano));
    const QList<int> perdidos = dano::Ilegiveis(arquivo, "SELECT * FROM CadPacientes WHERE CodCli = ?", 600);
    QVERIFY(!perdidos.contains(600));
    QCOMPARE(perdidos.isEmpty(), Dano(dano) == Dano::Indice);
    const auto cliente = [](int i) { return QStringLiteral("CLIENTE %1 DA LOJA DE TESTE").arg(i, 4, 10, QLatin1Char('0')); };
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    caixas.AllowOkBoxes();
    bancada::Abre(principal, "MRelVendCli", "");
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QWidget* janela = nullptr;
    for (forms::Form* f : forms::AllForms())
      if (f->objectName() == "FHistCompra" && f->isVisible()) janela = f;
    QVERIFY(janela);
    auto* nome = janela->findChild<QLineEdit*>("Text1");
    auto* titulo = janela->findChild<QLabel*>("Label5");
    auto* total = janela->findChild<QLabel*>("Label7");
    const auto procura = [&](const QString& texto) -> QString {
      const qsizetype antes = caixas.Boxes().size();
      nome->clear();
      forms::test::TypeText(nome, texto + QLatin1Char('\r'));
      if (!QTest::qWaitFor([] { return forms::PendingWindowWork() == 0; }, 60000)) return QStringLiteral("(still working)");
      return caixas.Prompts().mid(antes).join("\n---\n");
    };

    // after the lost page: found, and its purchases loaded
    QString vistas = procura(cliente(600));
    QVERIFY2(!vistas.contains("Não encontrado"), qPrintable(vistas));
    QCOMPARE(titulo->text(), QStringLiteral("Relatório de Compras do Cliente: ") + cliente(600));
    if (perdidos.isEmpty()) {
      vistas = procura(cliente(300));
      QVERIFY2(vistas.isEmpty() || !vistas.contains("Não encontrado"), qPrintable(vistas));
      QCOMPARE(titulo->text(), QStringLiteral("Relatório de Compras do Cliente: ") + cliente(300));
      return;
    }
    // on the lost page: the list could not be read whole, and the window
    // stays on the customer it showed
    vistas = procura(cliente(perdidos.first()));
    QVERIFY2(!vistas.contains("Não encontrado") && vistas.contains("por inteiro") && vistas.contains("danificad"),
             qPrintable(vistas));
    QCOMPARE(titulo->text(), QStringLiteral("Relatório de Compras do Cliente: ") + cliente(600));

    // the row of a lost customer, where the list keeps its place: nobody's
    // purchases, no total
    auto* grade = janela->findChild<forms::DBGrid*>("DBGrid1");
    int marcada = -1;
    for (int r = 0; r < grade->Model()->rowCount() && marcada < 0; ++r)
      if (grade->CellText(r, 0) == forms::UnreadableRowText()) marcada = r;
    QVERIFY(marcada >= 0);
    const qsizetype antes = caixas.Boxes().size();
    grade->SetRow(marcada);
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    vistas = caixas.Prompts().mid(antes).join("\n---\n");
    QVERIFY2(vistas.contains("o cliente escolhido"), qPrintable(vistas));
    QVERIFY2(!total->text().contains(QRegularExpression("\\d")), qPrintable(total->text()));
    QCOMPARE(titulo->text(), QStringLiteral("Relatório de Compras do Cliente:"));
    janela->grab().save(QDir::temp().filePath(QStringLiteral("balcora-FHistCompra-procura-%1.png").arg(dano)));
    QVERIFY(std::count_if(caixas.Boxes().begin(), caixas.Boxes().end(),
                          [](const forms::ShownBox& b) { return b.prompt.endsWith(Pergunta); }) <= 1);
  }
};

QTEST_MAIN(TstJanelasDanificadas)
#include "tst_janelas_danificadas.moc"
