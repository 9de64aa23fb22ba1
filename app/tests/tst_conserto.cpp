// The repair of damaged files, and the damage met at work: what the user is
// told, and that a repair runs alone while the counters go on selling.
#include <sqlite3.h>

#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>
#include <set>

#include "Dano.h"
#include "platform/dao/Backup.h"
#include "platform/dao/Hooks.h"
#include "platform/dao/Pages.h"
#include "platform/dao/Repair.h"
#include "platform/forms/Later.h"
#include "platform/forms/DBGrid.h"
#include "sales/tests/LojaVendas.h"
#include "stock/FEstoque.h"
#include "stock/FEstoque2.h"
#include "store/FRede.h"
#include "store/Instalacao.h"

using forms::ScriptedDialogs;
using sales::test::M;

namespace {

using dano::DanificaPagina;
using dano::PaginasDe;

// The rows of Estoque (by Cod) that can no longer be read.
QList<int> Ilegiveis(const QString& arquivo, int produtos) {
  QList<int> cods;
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT Produto FROM Estoque WHERE Cod = ?", -1, &s, nullptr);
  for (int cod = 1; cod <= produtos; ++cod) {
    sqlite3_bind_int(s, 1, cod);
    if ((sqlite3_step(s) & 0xFF) == SQLITE_CORRUPT) cods << cod;
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return cods;
}

QString CodigoDe(int cod) { return QStringLiteral("789%1").arg(cod, 6, 10, QLatin1Char('0')); }

// Products 1..n, named and coded after their number, in one transaction.
void MuitosProdutos(sales::test::LojaVendas& loja, int n) {
  dao::Database db = loja.abre(store::Banco::MDBEstoque);
  db.BeginTrans();
  for (int cod = 1; cod <= n; ++cod)
    db.Execute("INSERT INTO Estoque (Produto, CodBarras, Valor, ValorCompra, Qtde) VALUES (?, ?, ?, ?, ?)",
               {QStringLiteral("PRODUTO %1 DA LOJA DE TESTE").arg(cod, 4, 10, QLatin1Char('0')), CodigoDe(cod), M("2"),
                M("1"), M("100")});
  db.CommitTrans();
}

// A shop of `produtos` products; the page of their table in the middle of
// the stock file, 0 when the table has too few pages for one.
int ProdutosEPaginaDoMeio(sales::test::LojaVendas& loja, int produtos) {
  MuitosProdutos(loja, produtos);
  const QList<int> folhas = PaginasDe(loja.caminho(store::Banco::MDBEstoque), "Estoque", "leaf");
  return folhas.size() >= 4 ? folhas[folhas.size() / 2] : 0;
}

// A shop of `produtos` products whose stock file lost one page of them in
// the middle; `perdidos` are the products that can no longer be read. The
// damage is told to the user as the program tells it.
void EstoqueDanificado(sales::test::LojaVendas& loja, int produtos, QList<int>& perdidos) {
  store::LigaAvisoConserto();
  const int pagina = ProdutosEPaginaDoMeio(loja, produtos);
  QVERIFY(pagina > 0);
  const QString estoque = loja.caminho(store::Banco::MDBEstoque);
  DanificaPagina(estoque, pagina);
  perdidos = Ilegiveis(estoque, produtos);
  QVERIFY(!perdidos.isEmpty() && perdidos.size() < produtos / 4);
}

// The sales file's vouchers (VCli) and debts (DCli), two tables of the same
// columns, filled as a shop fills them over time; the debts name their
// clients at length, so that a page of them holds fewer rows.
void ValesEDebitos(sales::test::LojaVendas& loja, int cada) {
  dao::Database db = loja.abre(store::Banco::MDBEstoque);
  db.BeginTrans();
  for (int i = 1; i <= cada; ++i) {
    const dao::Value data(QDate(2024, 1, 1).addDays(i % 200), QTime(10, 0));
    db.Execute("INSERT INTO VCli (Data, CB, Valor, Ut, Cliente, Cx, CxNome) VALUES (?, ?, ?, ?, ?, ?, ?)",
               {data, QStringLiteral("21%1").arg(i, 8, 10, QLatin1Char('0')), M("10"), i % 2, QStringLiteral("CLIENTE %1").arg(i),
                1, QStringLiteral("CAIXA 1")});
    db.Execute("INSERT INTO DCli (Data, CB, Valor, Pg, Cliente, Cx, CxNome) VALUES (?, ?, ?, ?, ?, ?, ?)",
               {data, QStringLiteral("22%1").arg(i, 8, 10, QLatin1Char('0')), M("25"), 0,
                QStringLiteral("CLIENTE %1 QUE FICOU DEVENDO NA LOJA DO CENTRO").arg(i), 2, QStringLiteral("CAIXA 2 DO BALCÃO")});
  }
  db.CommitTrans();
}

// The first page of a file (its header and its list of tables) written
// over with bytes no writer wrote, the same for the same seed.
void PerdePrimeiraPagina(const QString& arquivo, quint32 semente) {
  QFile f(arquivo);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QRandomGenerator aleatorio(semente);
  QByteArray bytes(4096, Qt::Uninitialized);
  for (char& b : bytes) b = char(aleatorio.bounded(256));
  f.write(bytes);
}

// Every row of a table as text, by its code.
QMap<qint64, QString> LinhasDe(const QString& arquivo, const QString& tabela) {
  QMap<qint64, QString> linhas;
  dao::Database db = dao::OpenDatabase(arquivo);
  for (dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(tabela)); !rs.Eof(); rs.MoveNext())
    linhas.insert(rs["Cod"].toInt(), rs["Cliente"].toString() + rs["CB"].toString() + rs["Valor"].toString());
  return linhas;
}

// The counter, opened without a word, at a size that shows many rows.
sales::FVendas& AbreBalcao() {
  ScriptedDialogs caixas;
  auto& vendas = forms::Show<sales::FVendas>();
  vendas.resize(1024, 700);
  return vendas;
}

// Another station writes the stock file: what this one read of it before
// is read from the file again.
void OutraEstacaoGrava(sales::test::LojaVendas& loja) {
  static int vez = 0;
  loja.abre(store::Banco::MDBEstoque).Execute(QStringLiteral("PRAGMA user_version = %1").arg(++vez));
}

// The products whose entry in an index of the stock file can no longer be
// read while their own row still can: `sql` finds a product by the index.
QList<int> SemIndice(const QString& arquivo, int produtos, const char* sql) {
  const QList<int> perdidos = Ilegiveis(arquivo, produtos);
  QList<int> cods;
  dao::Database db = dao::OpenDatabase(arquivo);  // with the program's collation of names
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db.handle(), sql, -1, &s, nullptr);
  for (int cod = 1; cod <= produtos; ++cod) {
    sqlite3_bind_int(s, 1, cod);
    if ((sqlite3_step(s) & 0xFF) == SQLITE_CORRUPT && !perdidos.contains(cod)) cods << cod;
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  return cods;
}

QString NomeDe(int cod) { return QStringLiteral("PRODUTO %1 DA LOJA DE TESTE").arg(cod, 4, 10, QLatin1Char('0')); }

// The one box a lookup of a product that cannot be read showed: it names
// the product and the file and sends to the repair; the first time for the
// damage it asks whether to open the repair's window ("Não" on Enter),
// afterwards it only says so.
void ConfereIlegivel(const ScriptedDialogs& caixas, const QString& oQue, const QString& arquivo, bool pergunta) {
  QCOMPARE(caixas.Boxes().size(), 1);
  const forms::ShownBox& b = caixas.Boxes().first();
  const QString texto = QStringLiteral("Não foi possível ler %1 em '%2': o arquivo está danificado.")
                            .arg(oQue, QDir::toNativeSeparators(arquivo));
  QVERIFY2(b.prompt.startsWith(texto) && b.prompt.contains("\"Consertar Banco de Dados\""), qPrintable(b.prompt));
  QCOMPARE(b.prompt.endsWith("Deseja abrir a Configuração de Rede agora?"), pergunta);
  QCOMPARE(b.buttons, int(pergunta ? forms::vbYesNo : forms::vbOKOnly));
  QCOMPARE(b.defaultAnswer, int(pergunta ? forms::vbNo : forms::vbOK));
  QCOMPARE(b.icon, int(forms::vbCritical));
}

// The user looks through the whole of a grid's list, as its rows come in
// sight; the cells that show a row as damaged.
int PercorreGrade(QAbstractItemView* vista) {
  int danificadas = 0;
  for (int linha = 0; linha < vista->model()->rowCount(); ++linha) {
    if (linha % 10 == 0) {
      vista->scrollTo(vista->model()->index(linha, 0));
      vista->viewport()->grab();
    }
    for (int col = 0; col < vista->model()->columnCount(); ++col)
      if (vista->model()->index(linha, col).data().toString() == forms::UnreadableRowText()) ++danificadas;
  }
  return danificadas;
}

// The stock grid opened on a damaged file and looked through: the rows
// that cannot be read are told once, the question answered "Não".
stock::FEstoque2& AbreGradeDanificada() {
  ScriptedDialogs caixas;
  caixas.Answer(forms::vbNo, "está danificado");
  auto& grade = forms::Show<stock::FEstoque2>();
  grade.resize(1024, 700);
  PercorreGrade(grade.DBGrid1);
  [&] { QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000); }();
  return grade;
}

// The stock grid open on a sound shop, in "EDITAR" (its password typed).
stock::FEstoque2& AbreGradeParaEditar() {
  ScriptedDialogs caixas;
  auto& grade = forms::Show<stock::FEstoque2>();
  QTest::mouseClick(grade.CEdit, Qt::LeftButton);
  forms::test::TypeText(grade.Text2, store::SenhaPadrao() + QLatin1Char('\r'));
  return grade;
}

// Keys typed as the user types them: each one to the window's focus,
// wherever the key before left it (a cell editor opened, or closed).
void DigitaNoFoco(QWidget* janela, const QString& texto) {
  for (const QChar ch : texto) forms::test::TypeText(janela->focusWidget() ? janela->focusWidget() : janela, QString(ch));
}

// The cell editor open now (closed ones linger until deleted).
QLineEdit* EditorAberto(forms::DBGrid* grade) {
  for (QLineEdit* e : grade->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) return e;
  return nullptr;
}

// A click on the cell of a product's notes, in a row of the stock grid.
void ClicaObs(stock::FEstoque2& grade, int linha) {
  QAbstractItemView* vista = grade.DBGrid1;
  const QModelIndex celula = vista->model()->index(linha, stock::FEstoque2::ColObs);
  vista->scrollTo(celula);
  QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celula).center());
}

// Another station loses a page of the file and repairs it: a program of
// its own, run to its end. This station's user comes back a while later.
void ConsertaEmOutraEstacao(const QString& arquivo, int pagina) {
  DanificaPagina(arquivo, pagina);
  QProcess conserto;
  conserto.start(QStringLiteral(DAO_REPAIR_WORKER), {arquivo, QStringLiteral("nenhum")});
  QVERIFY(conserto.waitForFinished(300000));
  QCOMPARE(conserto.exitStatus(), QProcess::NormalExit);
  QCOMPARE(conserto.exitCode(), 0);
  QCOMPARE(dao::CheckDatabase(arquivo), QStringLiteral("ok"));
  dao::LookForReplacedFilesNow();
}

dao::RepairReport Relatorio(const QString& guardado, const QList<dao::RepairedTable>& tabelas, qint64 semTabela,
                            bool listaPerdida) {
  dao::RepairReport r;
  r.damaged = guardado;
  r.tables = tabelas;
  r.unplaced = semTabela;
  r.tableListLost = listaPerdida;
  return r;
}

}  // namespace

class TstConserto : public QObject {
  Q_OBJECT
 private slots:
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() {
    ScriptedDialogs caixas;  // a window left with a row to store says nothing as it closes
    forms::DestroyAll();
  }

  // The counter on a product file with a damaged page: the grid's rows
  // that cannot be read tell the damage with the question that leads to
  // the repair (once for all the rows; a scan of one of their products
  // afterwards says it cannot be read without asking again), instead of
  // blank rows and "Produto não encontrado!!!"; Enter on the question does
  // not open the repair. The
  // file is marked for every station. Sound products still sell.
  void damageMetAtTheCounterIsTold() {
    sales::test::LojaVendas loja;
    QList<int> perdidos;
    EstoqueDanificado(loja, 400, perdidos);
    if (QTest::currentTestFailed()) return;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);

    auto confere = [&](const ScriptedDialogs& caixas) {
      QCOMPARE(caixas.Boxes().size(), 1);
      const forms::ShownBox& b = caixas.Boxes().first();
      QVERIFY2(b.prompt.contains(QDir::toNativeSeparators(estoque)) && b.prompt.contains("\"Consertar Banco de Dados\"") &&
                   b.prompt.endsWith("Deseja abrir a Configuração de Rede agora?") &&
                   !b.prompt.contains("Produto não encontrado"),
               qPrintable(b.prompt));
      QCOMPARE(b.icon, int(forms::vbCritical));
      QCOMPARE(b.defaultAnswer, int(forms::vbNo));
    };
    sales::FVendas* vendas = nullptr;
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, "está danificado");
      vendas = &forms::Show<sales::FVendas>();
      vendas->resize(1024, 700);
      QAbstractItemView* grade = vendas->DBGrid1;
      for (int linha = 0; linha < 400; linha += 10) {  // the user scrolls through the whole list
        grade->scrollTo(grade->model()->index(linha, 0));
        grade->viewport()->grab();
      }
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      confere(caixas);
    }
    QVERIFY(QFile::exists(estoque + ".consertar"));
    {
      ScriptedDialogs caixas;  // told already: the product is not listed, and the box says so without asking again
      caixas.Answer(forms::vbOK, "Não foi possível ler o produto de código " + CodigoDe(perdidos.first()));
      sales::test::bipa(*vendas, CodigoDe(perdidos.first()));
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      QCOMPARE(vendas->List1->count(), 0);
      QCOMPARE(vendas->Text7->text(), QString());
    }
    {
      ScriptedDialogs caixas;  // told once: a sound product sells without a word
      caixas.Answer(forms::vbNo, "Deseja imprimir recibo?");
      sales::test::bipa(*vendas, CodigoDe(perdidos.first() > 200 ? 1 : 400));
      vendas->MConcluir->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 1);
  }

  // A counter that had the product file open while another station
  // repaired it sells on in the rebuilt file, three items a sale, with no
  // box but the receipt's question; a product the repair could not keep is
  // simply not found; nothing read from the kept original marks the
  // rebuilt file damaged. Stations sold after the damage, so the counter's
  // own view of the old file is stale and must be read again.
  void aCounterOpenDuringTheRepairSellsOn() {
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    constexpr int Produtos = 600;
    MuitosProdutos(loja, Produtos);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    sales::FVendas* vendas = &AbreBalcao();
    auto vende = [&](const QList<int>& cods) {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, "Deseja imprimir recibo?");
      for (int cod : cods) sales::test::bipa(*vendas, CodigoDe(cod));
      vendas->MConcluir->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      QStringList vistas;
      for (const forms::ShownBox& b : caixas.Boxes()) vistas << b.prompt;
      QVERIFY2(vistas == QStringList{"Deseja imprimir recibo?"}, qPrintable(vistas.join("\n---\n")));
    };
    for (int i = 0; i < 4; ++i) vende({1 + i, 300 + i, Produtos - i});  // the shop's history
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 12);

    const QList<int> folhas = PaginasDe(estoque, "Estoque", "leaf");
    QVERIFY(folhas.size() >= 8);
    DanificaPagina(estoque, folhas[folhas.size() / 2]);
    const QList<int> perdidos = Ilegiveis(estoque, Produtos);
    QVERIFY(!perdidos.isEmpty() && perdidos.size() < 100);
    for (int cod : {2, 10, Produtos - 10}) QVERIFY(!perdidos.contains(cod));
    loja.abre(store::Banco::MDBEstoque).Execute("UPDATE Estoque SET Qtde = Qtde WHERE Cod = 1");  // another station sold
    dao::RepairDatabase(estoque);  // and another one repaired the file

    vende({2, 10, Produtos - 10});
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 15);
    {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      QCOMPARE(db.OpenRecordset("SELECT Qtde FROM Estoque WHERE Cod = 2")["Qtde"].toMoney(), M("98"));
      QCOMPARE(db.OpenRecordset("SELECT Qtde FROM Estoque WHERE Cod = 10")["Qtde"].toMoney(), M("99"));
    }
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "Produto não encontrado!!!");
      sales::test::bipa(*vendas, CodigoDe(perdidos.first()));
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      QCOMPARE(caixas.Boxes().size(), 1);
    }
    QVERIFY(!QFile::exists(estoque + ".consertar"));
    QCOMPARE(dao::CheckDatabase(estoque), QStringLiteral("ok"));
  }

  // What the repair says of each file: the rows it could not read, per
  // table, and that the kept original still holds them; the warning icon
  // when anything was lost. Many tables do not fill the screen.
  void theRepairSaysWhatItCouldNotRead_data() {
    QTest::addColumn<QList<dao::RepairedTable>>("tabelas");
    QTest::addColumn<qint64>("semTabela");
    QTest::addColumn<bool>("listaPerdida");
    QTest::addColumn<QStringList>("falhas");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QStringList>("diz");
    QTest::addColumn<QStringList>("naoDiz");
    const QString perdidas = QStringLiteral("continuam no original guardado em '/loja/MDBEstoque.mdb.danificado'");
    QTest::newRow("nothing lost") << QList<dao::RepairedTable>{{"Estoque", 3000, 0}, {"Vendas", 4000, 0}} << qint64(0)
                                  << false << QStringList{} << int(forms::vbInformation)
                                  << QStringList{"Todas as 7.000 linhas de suas 2 tabelas foram recuperadas."}
                                  << QStringList{"não puderam ser lidas"};
    QTest::newRow("one table")
        << QList<dao::RepairedTable>{{"Estoque", 742, 2258}, {"Vendas", 4000, 0}} << qint64(0) << false << QStringList{}
        << int(forms::vbExclamation)
        << QStringList{"Linhas recuperadas: 4.742. Linhas que não puderam ser lidas: 2.258, em 1 de suas 2 tabelas:",
                       "   Estoque: 742 recuperadas, 2.258 não puderam ser lidas", perdidas}
        << QStringList{"Vendas:"};
    QTest::newRow("rows of no known table")
        << QList<dao::RepairedTable>{{"Estoque", 10, 0}} << qint64(5) << false << QStringList{} << int(forms::vbExclamation)
        << QStringList{"   5 linhas cuja tabela não pôde ser identificada", perdidas} << QStringList{};
    QList<dao::RepairedTable> muitas;
    for (int i = 1; i <= 30; ++i) muitas.append({QStringLiteral("Tabela%1").arg(i), 100, i});
    QTest::newRow("many tables") << muitas << qint64(0) << false << QStringList{} << int(forms::vbExclamation)
                                 << QStringList{"   Tabela30: 100 recuperadas, 30 não puderam ser lidas",
                                                "   e mais 22 tabelas: 253 não puderam ser lidas", perdidas}
                                 << QStringList{"Tabela22:"};
    QTest::newRow("and a file beyond repair")
        << QList<dao::RepairedTable>{{"Estoque", 10, 0}} << qint64(0) << false << QStringList{"O banco de dados 'x' não pôde"}
        << int(forms::vbCritical) << QStringList{"O banco de dados 'x' não pôde"} << QStringList{};
    // A page that could not be read is never told as everything recovered:
    // the page is named, with the codes that stood on it where the page
    // above it names them, whether or not its rows can be counted.
    QTest::newRow("a page lost, its codes known")
        << QList<dao::RepairedTable>{{"Estoque", 2472, 0, 1, "Cod", {{309, 336}}}, {"Vendas", 4000, 0}} << qint64(0)
        << false << QStringList{} << int(forms::vbExclamation)
        << QStringList{"Linhas recuperadas: 6.472. Partes que não puderam ser lidas, em 1 de suas 2 tabelas:",
                       "   Estoque: 2.472 recuperadas, 1 página não pôde ser lida (Cod 309 a 336)", perdidas}
        << QStringList{"Todas as", "Vendas:"};
    QTest::newRow("a table without a key lost its last page")
        << QList<dao::RepairedTable>{{"Estoque", 2500, 0}, {"EstoqueHist", 9000, 0, 1}} << qint64(0) << false
        << QStringList{} << int(forms::vbExclamation)
        << QStringList{"   EstoqueHist: 9.000 recuperadas, 1 página não pôde ser lida" + store::QuebraLinha} << QStringList{"Todas as", "(Cod"};
    QTest::newRow("rows and pages, many codes")
        << QList<dao::RepairedTable>{{"Vendas", 100, 3, 2, "Cod", {{1, 3}, {5, 5}, {8, 9}, {11, 12}, {20, 21}, {30, -1}}}}
        << qint64(0) << false << QStringList{} << int(forms::vbExclamation)
        << QStringList{"   Vendas: 100 recuperadas, 3 não puderam ser lidas, 2 páginas não puderam ser lidas "
                       "(Cod 1 a 3, 5, 8 a 9, 11 a 12, 20 a 21, e outros)"}
        << QStringList{"a partir de"};
    QTest::newRow("the list of tables lost")
        << QList<dao::RepairedTable>{{"Estoque", 400, 0}, {"Vendas", 0, 0}} << qint64(0) << true << QStringList{}
        << int(forms::vbExclamation)
        << QStringList{"A lista de tabelas do arquivo não pôde ser lida inteira",
                       "Linhas recuperadas: 400, em 2 tabelas. O que não pôde ser lido continua no original guardado em "
                       "'/loja/MDBEstoque.mdb.danificado'."}
        << QStringList{"Todas as"};
  }
  void theRepairSaysWhatItCouldNotRead() {
    QFETCH(QList<dao::RepairedTable>, tabelas);
    QFETCH(qint64, semTabela);
    QFETCH(bool, listaPerdida);
    QFETCH(QStringList, falhas);
    QFETCH(int, icone);
    QFETCH(QStringList, diz);
    QFETCH(QStringList, naoDiz);
    const store::MensagemConserto m = store::TextoConserto(
        {{"/loja/MDBEstoque.mdb", Relatorio("/loja/MDBEstoque.mdb.danificado", tabelas, semTabela, listaPerdida)}},
        falhas);
    QVERIFY2(m.texto.startsWith("O banco de dados '/loja/MDBEstoque.mdb' foi reconstruído; o original danificado "
                                "ficou guardado em '/loja/MDBEstoque.mdb.danificado'."),
             qPrintable(m.texto));
    for (const QString& d : diz) QVERIFY2(m.texto.contains(d), qPrintable(d + "\n---\n" + m.texto));
    for (const QString& d : naoDiz) QVERIFY2(!m.texto.contains(d), qPrintable(d + "\n---\n" + m.texto));
    QCOMPARE(m.icone, icone);
    QVERIFY(m.texto.count(store::QuebraLinha) < 16);  // a box that fits on the screen
  }

  // The vouchers and the debts have the same columns: a damaged pointer of
  // one's tree that leads to a leaf of the other puts no row in the wrong
  // table, and every row on a sound page comes back to its own; the table
  // whose page was lost is named. Where nothing in the file tells which of
  // the two a page belongs to (the list of tables lost), its rows go to
  // neither, and the message names both tables and how many rows; its
  // figures agree with one another.
  void twinTablesKeepTheirOwnRows_data() {
    QTest::addColumn<QString>("de");    // the table whose root's pointer is damaged; empty: the first page lost
    QTest::addColumn<QString>("para");  // the table whose leaf it leads to
    QTest::addColumn<int>("ponteiro");  // which of the root's pointers: 0 first, 1 middle, 2 last
    QTest::newRow("VCli primeiro") << "VCli" << "DCli" << 0;
    QTest::newRow("VCli meio") << "VCli" << "DCli" << 1;
    QTest::newRow("VCli último") << "VCli" << "DCli" << 2;
    QTest::newRow("DCli meio") << "DCli" << "VCli" << 1;
    QTest::newRow("DCli último") << "DCli" << "VCli" << 2;
    QTest::newRow("primeira página") << "" << "" << 0;
  }
  void twinTablesKeepTheirOwnRows() {
    QFETCH(QString, de);
    QFETCH(QString, para);
    QFETCH(int, ponteiro);
    sales::test::LojaVendas loja;
    ValesEDebitos(loja, 500);
    const QString arquivo = loja.caminho(store::Banco::MDBEstoque);
    const QMap<qint64, QString> vcli = LinhasDe(arquivo, "VCli"), dcli = LinhasDe(arquivo, "DCli");
    QCOMPARE(vcli.size(), 500);
    if (de.isEmpty()) {
      PerdePrimeiraPagina(arquivo, 9);
    } else {
      const QList<int> raiz = PaginasDe(arquivo, de, "internal");
      QCOMPARE(raiz.size(), 1);  // a root above its leaves
      const QList<int> folhas = PaginasDe(arquivo, de, "leaf"), outras = PaginasDe(arquivo, para, "leaf");
      QVERIFY(folhas.size() >= 4 && outras.size() >= 4);
      QFile f(arquivo);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.seek(qint64(raiz.front() - 1) * 4096));
      const QByteArray pagina = f.read(4096);
      const int celulas = (uchar(pagina[3]) << 8) | uchar(pagina[4]);
      QCOMPARE(celulas + 1, folhas.size());
      const int filho = ponteiro == 0 ? 0 : ponteiro == 1 ? celulas / 2 : celulas;
      const int onde = filho == celulas ? 8 : (uchar(pagina[12 + 2 * filho]) << 8) | uchar(pagina[13 + 2 * filho]);
      // The other table's leaf whose codes stand most among those of the
      // leaf the pointer led to: the one hardest to tell apart from it.
      dao::pages::File bruto(arquivo);
      auto codigos = [&](int folha) {
        std::set<qint64> c;
        for (const auto& p : bruto.tree(folha))
          for (const auto& r : p.rows) c.insert(r.first);
        return c;
      };
      const std::set<qint64> deles = codigos(folhas[filho]);
      int alvo = 0;
      qint64 mais = -1;
      for (int folha : outras) {
        const std::set<qint64> c = codigos(folha);
        const qint64 n = std::count_if(c.begin(), c.end(), [&](qint64 k) { return k >= *deles.begin() && k <= *deles.rbegin(); });
        if (n > mais) alvo = folha, mais = n;
      }
      QVERIFY(mais > 0);
      QVERIFY(f.seek(qint64(raiz.front() - 1) * 4096 + onde));
      const char bytes[] = {char(alvo >> 24), char(alvo >> 16), char(alvo >> 8), char(alvo)};
      f.write(bytes, 4);
    }
    const bool danificado = [&] {
      try {
        return dao::CheckDatabase(arquivo) != QLatin1String("ok");
      } catch (const dao::Error&) {
        return true;  // not even opened
      }
    }();
    QVERIFY(danificado);

    const dao::RepairReport r = dao::RepairDatabase(arquivo, store::DefinicoesDoArquivo(arquivo));
    const QMap<qint64, QString> vcliDepois = LinhasDe(arquivo, "VCli"), dcliDepois = LinhasDe(arquivo, "DCli");
    // No row in the other table.
    for (const auto& [antes, depois] : {std::pair{&vcli, &vcliDepois}, std::pair{&dcli, &dcliDepois}})
      for (auto it = depois->cbegin(); it != depois->cend(); ++it) QCOMPARE(it.value(), antes->value(it.key()));
    // Every row stands on a sound page: it comes back to its table, or is
    // told as one that could be of either.
    qint64 incertas = 0;
    for (const dao::UnsureRows& u : r.unsure) {
      QCOMPARE(u.tables.size(), 2);
      QVERIFY(u.tables.contains("VCli") && u.tables.contains("DCli"));
      incertas += u.rows;
    }
    QCOMPARE(qint64(vcli.size() - vcliDepois.size() + dcli.size() - dcliDepois.size()), incertas);
    if (!de.isEmpty()) {
      QCOMPARE(vcliDepois, vcli);
      QCOMPARE(dcliDepois, dcli);
    }
    QCOMPARE(r.unplaced, 0);

    const QString texto = store::TextoConserto({{arquivo, r}}, {}).texto;
    const QStringList linhas = texto.split(store::QuebraLinha);
    // The tables named, each once, and the rows not read: as many as the
    // first lines count.
    QSet<QString> nomeadas;
    qint64 naoLidas = 0;
    for (const QString& l : linhas) {
      const QRegularExpressionMatch tabela = QRegularExpression(QStringLiteral("^   (\\w+): ")).match(l);
      if (tabela.hasMatch()) nomeadas << tabela.captured(1);
      const QRegularExpressionMatch ambas =
          QRegularExpression(QStringLiteral("^   ([\\d.]+) linhas? que pode[m]? ser de (\\w+) ou de (\\w+)")).match(l);
      if (ambas.hasMatch()) {
        nomeadas << ambas.captured(2) << ambas.captured(3);
        naoLidas += QString(ambas.captured(1)).remove('.').toLongLong();
      }
      const QRegularExpressionMatch contadas = QRegularExpression(QStringLiteral("^   \\w+: .*?([\\d.]+) não puderam ser lidas")).match(l);
      if (contadas.hasMatch()) naoLidas += QString(contadas.captured(1)).remove('.').toLongLong();
    }
    const QRegularExpressionMatch cabeca =
        QRegularExpression(QStringLiteral("(?:Linhas que não puderam ser lidas: ([\\d.]+)|Partes que não puderam ser lidas), "
                                          "em (\\d+) de suas (\\d+) tabelas:"))
            .match(texto);
    QVERIFY2(cabeca.hasMatch(), qPrintable(texto));
    QCOMPARE(cabeca.captured(2).toInt(), int(nomeadas.size()));
    QCOMPARE(cabeca.captured(3).toInt(), int(r.tables.size()));
    if (!cabeca.captured(1).isEmpty()) QCOMPARE(QString(cabeca.captured(1)).remove('.').toLongLong(), naoLidas);
    if (incertas > 0)
      QVERIFY2(texto.contains(QStringLiteral("%1 linhas que podem ser de ").arg(QLocale().toString(incertas))), qPrintable(texto));
    // The table whose pointer was damaged is not told as whole.
    if (!de.isEmpty()) QVERIFY2(nomeadas.contains(de), qPrintable(texto));
  }

  // A shop file whose first page (its header and its list of tables) is
  // lost is rebuilt from the tables the program knows: every product comes
  // back, and the message says that the list of tables was lost.
  void aFileWhoseFirstPageIsLostIsRebuilt() {
    sales::test::LojaVendas loja;
    MuitosProdutos(loja, 400);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    auto produtos = [&] {
      QStringList p;
      dao::Database db = dao::OpenDatabase(estoque);
      for (dao::Recordset rs = db.OpenRecordset("SELECT * FROM Estoque ORDER BY Cod"); !rs.Eof(); rs.MoveNext())
        p << rs["Cod"].toString() + rs["Produto"].toString() + rs["CodBarras"].toString() + rs["Qtde"].toString();
      return p;
    };
    const QStringList antes = produtos();
    QCOMPARE(antes.size(), 400);
    PerdePrimeiraPagina(estoque, 5);
    auto& rede = forms::Get<store::FRede>();
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "reconstruído");
    rede.MCons_Click();
    const QString texto = caixas.Boxes().last().prompt;
    QVERIFY2(texto.contains(QStringLiteral("'%1' foi reconstruído").arg(QDir::toNativeSeparators(estoque))) &&
                 texto.contains("lista de tabelas") && !texto.contains("não pôde ser reconstruído"),
             qPrintable(texto));
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbExclamation));
    QCOMPARE(produtos(), antes);
    QCOMPARE(dao::CheckDatabase(estoque), QStringLiteral("ok"));
  }

  // While another station is writing the shop's files, the repair changes
  // nothing and says why; once it is done, the repair runs. A file beyond
  // repair is named once, as the shop names it.
  void theRepairRefusesWhileAnotherStationWrites() {
    sales::test::LojaVendas loja;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    DanificaPagina(estoque, PaginasDe(estoque, "EstoqueHist", "leaf").value(0));
    const QString bd30 = loja.caminho(store::Banco::BD30);
    {
      QFile f(bd30);  // beyond repair: not a page of it can be read
      QVERIFY(f.open(QIODevice::ReadWrite));
      f.write(QByteArray(f.size(), '\x7f'));
    }
    dao::MarkDamaged(bd30);
    const QByteArray antes = [&] {
      QFile f(estoque);
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    auto& rede = forms::Get<store::FRede>();
    {
      dao::Database outra = loja.abre(store::Banco::MDBF);  // a sale under way at another station
      outra.BeginTrans();
      outra.Execute("INSERT INTO CodVenda (Cod) VALUES (1)");
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "O conserto não foi feito");
      rede.MCons_Click();
      const QString texto = caixas.Boxes().last().prompt;
      QVERIFY2(texto.contains(QDir::toNativeSeparators(loja.caminho(store::Banco::MDBF))) &&
                   texto.contains("outra estação") && texto.contains("Nada foi alterado"),
               qPrintable(texto));
      QCOMPARE(caixas.Boxes().last().icon, int(forms::vbExclamation));
      outra.CommitTrans();
    }
    QFile f(estoque);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == antes);
    QCOMPARE(QDir(loja.pasta).entryList({"*.danificado*"}), QStringList());

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "reconstruído");
    rede.MCons_Click();
    const QString texto = caixas.Boxes().last().prompt;
    QVERIFY2(texto.contains(QStringLiteral("'%1' foi reconstruído").arg(QDir::toNativeSeparators(estoque))), qPrintable(texto));
    QCOMPARE(texto.count("BD30", Qt::CaseInsensitive), 1);
    QVERIFY2(texto.contains(QDir::toNativeSeparators(bd30)), qPrintable(texto));
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QCOMPARE(dao::CheckDatabase(estoque), QStringLiteral("ok"));
  }

  // Repairs while two counters sell, each a process of its own that had the
  // files open before: every sale they conclude lands whole in the files
  // the repairs leave (its number, its lines, its stock), none is refused.
  void repairsWhileCountersSellLoseNoSale() {
    sales::test::LojaVendas loja;
    loja.produtos({{QStringLiteral("CAMISETA"), QStringLiteral("111"), M("12,50"), M("6"), M("1000")},
                   {QStringLiteral("BONÉ"), QStringLiteral("222"), M("5"), M("2"), M("1000")}});
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    constexpr int Estacoes = 2, Vendas = 120;
    const QList<QProcess*> estacoes = sales::test::outrosBalcoes(
        this, QCoreApplication::applicationDirPath() + QStringLiteral("/../sales"), loja.pasta, Estacoes, Vendas);
    auto vendidas = [&] {
      dao::Database f = loja.abre(store::Banco::MDBF);
      return f.OpenRecordset(QStringLiteral("CodVenda")).RecordCount();
    };
    QTRY_VERIFY_WITH_TIMEOUT(vendidas() > 0, 60000);
    auto& rede = forms::Get<store::FRede>();
    int consertos = 0;
    auto rodando = [&] {
      return std::any_of(estacoes.cbegin(), estacoes.cend(), [](QProcess* p) { return p->state() != QProcess::NotRunning; });
    };
    while (rodando() && consertos < 6) {
      DanificaPagina(estoque, PaginasDe(estoque, "EstoqueHist", "leaf").value(0));
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK);
      rede.MCons_Click();
      QCOMPARE(caixas.Boxes().size(), 1);
      // Counters that sell one sale after another may keep the files busy
      // past the repair's wait: it then changes nothing and says so, and is
      // asked again.
      const QString texto = caixas.Boxes().first().prompt;
      if (texto.contains("O conserto não foi feito") && texto.contains("outra estação") &&
          texto.contains("Nada foi alterado"))
        continue;
      QVERIFY2(texto.contains("foi reconstruído"), qPrintable(texto));
      ++consertos;
      // The counters sell in the rebuilt file before it is damaged again.
      const int antes = vendidas();
      QTRY_VERIFY_WITH_TIMEOUT(vendidas() > antes || !rodando(), 120000);
    }
    for (QProcess* p : estacoes) {
      QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(300000));
      QCOMPARE(p->exitStatus(), QProcess::NormalExit);
      QCOMPARE(p->exitCode(), 0);
    }
    QVERIFY(consertos >= 2);
    const int total = Estacoes * Vendas;
    QCOMPARE(vendidas(), total);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 2 * total);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA")).toMoney(), M("1000") - dao::Money::fromInt(total));
    QCOMPARE(loja.estoque(QStringLiteral("BONÉ")).toMoney(), M("1000") - dao::Money::fromInt(total));
    QCOMPARE(dao::CheckDatabase(estoque), QStringLiteral("ok"));
  }

  // Before the repair, the counter's product grid shows every product it
  // can read: the products on the damaged page are marked as such, the
  // ones around them show whole, and the damage is told once.
  void theCounterShowsEveryProductItCanRead() {
    sales::test::LojaVendas loja;
    constexpr int Produtos = 600;
    QList<int> perdidos;
    EstoqueDanificado(loja, Produtos, perdidos);
    if (QTest::currentTestFailed()) return;

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbNo, "está danificado");
    auto& vendas = forms::Show<sales::FVendas>();
    vendas.resize(1024, 700);
    forms::DBGrid* grade = vendas.DBGrid1;
    QAbstractItemView* vista = grade;
    for (int linha = 0; linha < Produtos; linha += 10) {  // the user scrolls through the whole list
      vista->scrollTo(vista->model()->index(linha, 0));
      vista->viewport()->grab();
    }
    vista->scrollTo(vista->model()->index(perdidos.first() - 4, 0), QAbstractItemView::PositionAtTop);
    vendas.grab().save(QDir::temp().filePath("balcora-balcao-danificado.png"));
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QCOMPARE(caixas.Boxes().size(), 1);

    for (int cod = 1; cod <= Produtos; ++cod) {
      const bool perdido = perdidos.contains(cod);
      QCOMPARE(grade->CellText(cod - 1, 0), perdido ? forms::UnreadableRowText()
                                                    : QStringLiteral("PRODUTO %1 DA LOJA DE TESTE").arg(cod, 4, 10, QLatin1Char('0')));
      QCOMPARE(grade->CellText(cod - 1, 3), perdido ? QString() : CodigoDe(cod));
    }
  }

  // The damage question comes up while the cashier scans: the reader's
  // next code, typed into the box, ends in an Enter that answers "Não",
  // so the repair window does not open and takes no digits.
  void theScannersEnterDoesNotOpenTheRepair() {
    sales::test::LojaVendas loja;
    QList<int> perdidos;
    EstoqueDanificado(loja, 400, perdidos);
    if (QTest::currentTestFailed()) return;

    auto& vendas = forms::Show<sales::FVendas>();
    QStringList vistas;
    bool enterNaoFechou = false;
    QTimer olho;  // the real boxes, each one typed into where it has the focus
    olho.setInterval(20);
    connect(&olho, &QTimer::timeout, this, [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa || !caixa->isVisible() || vistas.contains(caixa->text())) return;
      vistas << caixa->text();
      QWidget* foco = caixa->focusWidget() ? caixa->focusWidget() : caixa;
      forms::test::TypeText(foco, CodigoDe(perdidos.first() > 200 ? 1 : 400) + QLatin1Char('\r'));
      if (caixa->isVisible()) {
        enterNaoFechou = true;
        caixa->done(0);
      }
    });
    olho.start();
    sales::test::bipa(vendas, CodigoDe(perdidos.first()));
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QCOMPARE(vistas.size(), 1);
    QVERIFY(!enterNaoFechou);
    QVERIFY2(vistas.first().endsWith("Deseja abrir a Configuração de Rede agora?"), qPrintable(vistas.first()));
    QVERIFY(!forms::IsLoaded<store::FRede>());
    QCOMPARE(vendas.List1->count(), 0);
  }

  // Once the damage was told (its question answered "Não", or the repair's
  // window opened and closed without a repair), every later lookup of a
  // product on the damaged page says so again, by its code, by its name
  // and from the grid's row, in a box that does not ask again; the items
  // already on the list stay, also through the trip to the repair's window.
  void aLookupThatCannotReadItsProductAlwaysSaysSo_data() {
    QTest::addColumn<int>("resposta");
    QTest::newRow("question answered No") << int(forms::vbNo);
    QTest::newRow("repair window closed without a repair") << int(forms::vbYes);
  }
  void aLookupThatCannotReadItsProductAlwaysSaysSo() {
    QFETCH(int, resposta);
    sales::test::LojaVendas loja;
    QList<int> perdidos;
    EstoqueDanificado(loja, 400, perdidos);
    if (QTest::currentTestFailed()) return;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const int perdido = perdidos.first(), sao = perdido > 200 ? 1 : 400;
    const QString codigo = CodigoDe(perdido);
    const QString oQue = "o produto de código " + codigo;
    sales::FVendas* vendas = &AbreBalcao();
    {
      ScriptedDialogs caixas;  // an item on the list
      sales::test::bipa(*vendas, CodigoDe(sao));
    }
    QCOMPARE(vendas->List1->count(), 5);
    const QStringList lista = [&] {
      QStringList l;
      for (int i = 0; i < vendas->List1->count(); ++i) l << vendas->List1->item(i)->text();
      return l;
    }();
    {
      ScriptedDialogs caixas;
      caixas.Answer(resposta, oQue);
      sales::test::bipa(*vendas, codigo);
      ConfereIlegivel(caixas, oQue, estoque, true);
    }
    if (resposta == forms::vbYes) {
      QCoreApplication::processEvents();
      QVERIFY(forms::IsLoaded<store::FRede>());
      auto& rede = forms::Get<store::FRede>();
      QTRY_VERIFY(rede.isVisible());
      ScriptedDialogs caixas;
      QTest::mouseClick(rede.CCancelarRede, Qt::LeftButton);
      QVERIFY(!rede.Loaded());
      QCOMPARE(forms::ActiveForm(), static_cast<forms::Form*>(vendas));  // back at the counter, the sale as it was
    }
    for (int vez = 0; vez < 3; ++vez) {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, oQue);
      sales::test::bipa(*vendas, codigo);
      ConfereIlegivel(caixas, oQue, estoque, false);
      QCOMPARE(vendas->Text7->text(), QString());
    }
    {
      ScriptedDialogs caixas;
      const QString nome = QStringLiteral("o produto \"%1\"").arg(NomeDe(perdido));
      caixas.Answer(forms::vbOK, nome);
      forms::test::TypeText(vendas->Text1, NomeDe(perdido) + QLatin1Char('\r'));
      ConfereIlegivel(caixas, nome, estoque, false);
    }
    {
      ScriptedDialogs caixas;  // the grid's row that shows "(registro danificado)", taken with F2
      caixas.Answer(forms::vbOK, "o produto escolhido na lista");
      vendas->Data1->MoveTo(perdido - 1);
      QCOMPARE(vendas->DBGrid1->CellText(perdido - 1, 0), forms::UnreadableRowText());
      vendas->CAdd->trigger();
      ConfereIlegivel(caixas, "o produto escolhido na lista", estoque, false);
      QCOMPARE(vendas->Text2->text(), QString());
    }
    QStringList agora;
    for (int i = 0; i < vendas->List1->count(); ++i) agora << vendas->List1->item(i)->text();
    QCOMPARE(agora, lista);
  }

  // A station that told the damage of the stock file, after another
  // station repaired it: damage met in the rebuilt file is new damage, told
  // with the question again (once), then said at every lookup.
  void damageAfterARepairElsewhereIsToldAgain() {
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    dao::SetReplacedFileLookInterval(0);  // the counter takes up the rebuilt file at its next read
    const auto intervalo = qScopeGuard([] { dao::SetReplacedFileLookInterval(dao::ReplacedFileLookMs); });
    constexpr int Produtos = 600;
    MuitosProdutos(loja, Produtos);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    sales::FVendas* vendas = &AbreBalcao();
    // a page of the products damaged, as this station finds it
    auto danifica = [&](int quinto) {
      const QList<int> folhas = PaginasDe(estoque, "Estoque", "leaf");
      DanificaPagina(estoque, folhas.value(folhas.size() * quinto / 5));
      OutraEstacaoGrava(loja);
      return Ilegiveis(estoque, Produtos);
    };
    auto procura = [&](int cod, bool pergunta) {
      const QString oQue = "o produto de código " + CodigoDe(cod);
      ScriptedDialogs caixas;
      caixas.Answer(pergunta ? forms::vbNo : forms::vbOK, oQue);
      sales::test::bipa(*vendas, CodigoDe(cod));
      ConfereIlegivel(caixas, oQue, estoque, pergunta);
    };
    const QList<int> antes = danifica(1);
    QVERIFY(!antes.isEmpty());
    procura(antes.first(), true);
    procura(antes.first(), false);

    dao::RepairDatabase(estoque);  // at another station
    QVERIFY(!QFile::exists(estoque + ".consertar"));
    const int sao = antes.first() > Produtos / 2 ? 1 : Produtos;
    {
      ScriptedDialogs caixas;  // the counter sells on in the rebuilt file
      caixas.Answer(forms::vbNo, "Deseja imprimir recibo?");
      sales::test::bipa(*vendas, CodigoDe(sao));
      vendas->MConcluir->trigger();
    }
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 1);

    const QList<int> depois = danifica(3);
    QVERIFY(!depois.isEmpty() && !depois.contains(antes.first()));
    procura(depois.first(), true);
    procura(depois.first(), false);
    procura(depois.last(), false);
  }

  // A product whose own row stands on a sound page is found and listed
  // although its entry in the index the lookup goes through was on the
  // damaged page; the damage is told once, by the notice.
  void aSoundProductIsListedPastADamagedIndex_data() {
    QTest::addColumn<QString>("indice");
    QTest::addColumn<bool>("porNome");
    QTest::newRow("barcode index, scanned") << "IEstoqueCodBarras" << false;
    QTest::newRow("name index, by its name") << "IEstoqueProduto" << true;
  }
  void aSoundProductIsListedPastADamagedIndex() {
    QFETCH(QString, indice);
    QFETCH(bool, porNome);
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    constexpr int Produtos = 600;
    MuitosProdutos(loja, Produtos);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    sales::FVendas* vendas = &AbreBalcao();
    const QList<int> folhas = PaginasDe(estoque, indice, "leaf");
    QVERIFY(folhas.size() >= 3);
    DanificaPagina(estoque, folhas[folhas.size() / 2]);
    OutraEstacaoGrava(loja);
    const QList<int> semIndice =
        SemIndice(estoque, Produtos,
                  porNome ? "SELECT rowid FROM Estoque INDEXED BY IEstoqueProduto WHERE Produto = "
                            "printf('PRODUTO %04d DA LOJA DE TESTE', ?)"
                          : "SELECT rowid FROM Estoque INDEXED BY IEstoqueCodBarras WHERE CodBarras = printf('789%06d', ?)");
    QVERIFY(semIndice.size() >= 3);
    QVERIFY(Ilegiveis(estoque, Produtos).isEmpty());

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbNo, "está danificado");
    for (int i : {0, 1, 2}) {
      const int cod = semIndice[i * (semIndice.size() - 1) / 2];
      if (porNome) sales::test::adicionaPorNome(*vendas, NomeDe(cod), "1");
      else sales::test::bipa(*vendas, CodigoDe(cod));
      QCOMPARE(vendas->List1->count(), 5 * (i + 1));
      QVERIFY2(vendas->List1->item(5 * i)->text().endsWith(NomeDe(cod)), qPrintable(vendas->List1->item(5 * i)->text()));
    }
    QTRY_COMPARE(caixas.Boxes().size(), 1);
    QVERIFY(QFile::exists(estoque + ".consertar"));
  }

  // The old stock window opens a product by its code: on a row that cannot
  // be read it says so ("Entrada / Saída" and "Visualizar" alike), the
  // first time with the repair's question, then at each try without it.
  void theStockWindowSaysItCannotReadAProduct() {
    sales::test::LojaVendas loja;
    QList<int> perdidos;
    EstoqueDanificado(loja, 400, perdidos);
    if (QTest::currentTestFailed()) return;
    stock::FEstoque* janela = nullptr;
    {
      ScriptedDialogs caixas;
      janela = &forms::Show<stock::FEstoque>();
    }
    const int linha = perdidos.first();  // by name, as the codes go
    const QString oQue = QStringLiteral("o produto da linha %1").arg(linha);
    const struct {
      QPushButton* botao;
      bool pergunta;
    } passos[] = {{janela->CAlterar, true}, {janela->CVisualizar, false}, {janela->CAlterar, false}};
    for (const auto& p : passos) {
      janela->MS1->setCurrentCell(linha, 1);
      ScriptedDialogs caixas;
      caixas.Answer(p.pergunta ? forms::vbNo : forms::vbOK, oQue);
      p.botao->click();
      ConfereIlegivel(caixas, oQue, loja.caminho(store::Banco::MDBEstoque), p.pergunta);
      QVERIFY(!janela->Frame3->isVisible());  // the panel stays shut
    }
  }

  // "Localizar" of the stock grid on a file that lost a page of its
  // products: a product on a sound page is found wherever the lost rows
  // stand in the list; one on the lost page, or one the lost rows stand
  // just before (one of them may bear its name too), is said not to be
  // read, in the words of the other damage boxes, never "Não há itens".
  void theStockGridFindsWhatItCanRead() {
    sales::test::LojaVendas loja;
    constexpr int Produtos = 600;
    QList<int> perdidos;
    EstoqueDanificado(loja, Produtos, perdidos);
    if (QTest::currentTestFailed()) return;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const int primeiro = *std::min_element(perdidos.begin(), perdidos.end());
    const int ultimo = *std::max_element(perdidos.begin(), perdidos.end());
    QVERIFY(primeiro > 1 && ultimo < Produtos);
    stock::FEstoque2* grade = &AbreGradeDanificada();
    if (QTest::currentTestFailed()) return;
    grade->DBGrid1->SetRow(0);
    grade->grab().save(QDir::temp().filePath("balcora-estoque2-danificado.png"));
    QList<int> cods{primeiro - 1, primeiro, ultimo, ultimo + 1};
    for (int cod = 1; cod <= Produtos; cod += 7) cods << cod;
    for (int cod : cods) {
      const bool achado = !perdidos.contains(cod) && cod != ultimo + 1;
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      grade->Op1[0]->setChecked(true);
      grade->Text1->setText(NomeDe(cod));
      QTest::keyClick(grade->Text1, Qt::Key_Return);
      QStringList vistas;
      for (const forms::ShownBox& b : caixas.Boxes()) vistas << b.prompt;
      const QString diz = QStringLiteral("cod %1: %2").arg(cod).arg(vistas.join(" | "));
      if (achado) {
        QVERIFY2(vistas.isEmpty(), qPrintable(diz));
        QCOMPARE(grade->Data2->Recordset()["Produto"].toString(), NomeDe(cod));
      } else {
        QCOMPARE(vistas.size(), 1);
        ConfereIlegivel(caixas, QStringLiteral("o produto \"%1\"").arg(NomeDe(cod)), estoque, false);
      }
    }
  }

  // The stock grid left open while its file is repaired, at another
  // station or at this one: at the user's next key it lists the rebuilt
  // file's rows, so the rows the repair could not keep no longer show as
  // "(registro danificado)", and "Localizar" finds every product the shop
  // holds, wherever the lost rows stood in the list; a product the repair
  // could not keep is not there, and is said so.
  void theStockGridOpenAcrossARepairListsTheRebuiltFile_data() {
    QTest::addColumn<bool>("outraEstacao");
    QTest::newRow("repaired at another station") << true;
    QTest::newRow("repaired at this station") << false;
  }
  void theStockGridOpenAcrossARepairListsTheRebuiltFile() {
    QFETCH(bool, outraEstacao);
    sales::test::LojaVendas loja;
    constexpr int Produtos = 600;
    QList<int> perdidos;
    EstoqueDanificado(loja, Produtos, perdidos);
    if (QTest::currentTestFailed()) return;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const int primeiro = *std::min_element(perdidos.begin(), perdidos.end());
    const int ultimo = *std::max_element(perdidos.begin(), perdidos.end());
    stock::FEstoque2* grade = &AbreGradeDanificada();
    if (QTest::currentTestFailed()) return;
    {
      ScriptedDialogs caixas;  // told already
      QVERIFY(PercorreGrade(grade->DBGrid1) > 0);
    }

    if (outraEstacao) {
      QProcess conserto;
      conserto.start(QStringLiteral(DAO_REPAIR_WORKER), {estoque, QStringLiteral("nenhum")});
      QVERIFY(conserto.waitForFinished(300000));
      QCOMPARE(conserto.exitStatus(), QProcess::NormalExit);
      QCOMPARE(conserto.exitCode(), 0);
    } else {
      dao::RepairDatabase(estoque);
    }
    QCOMPARE(dao::CheckDatabase(estoque), QStringLiteral("ok"));
    dao::LookForReplacedFilesNow();  // the user comes back to the grid a while later

    QList<int> cods{1, primeiro - 1, ultimo + 1, Produtos};
    for (int cod = 5; cod <= Produtos; cod += 37)
      if (!perdidos.contains(cod)) cods << cod;
    for (int cod : cods) {
      ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
      grade->Op1[0]->setChecked(true);
      grade->Text1->setText(NomeDe(cod));
      QTest::keyClick(grade->Text1, Qt::Key_Return);
      QStringList vistas;
      for (const forms::ShownBox& b : caixas.Boxes()) vistas << b.prompt;
      QVERIFY2(vistas.isEmpty(), qPrintable(QStringLiteral("cod %1: %2").arg(cod).arg(vistas.join(" | "))));
      QCOMPARE(grade->Data2->Recordset()["Produto"].toString(), NomeDe(cod));
    }
    {
      ScriptedDialogs caixas;  // not in the rebuilt file: the repair kept it in the damaged original only
      caixas.Answer(forms::vbOK, QStringLiteral("Não há itens contendo %1 !!!").arg(NomeDe(perdidos.first())));
      grade->Text1->setText(NomeDe(perdidos.first()));
      QTest::keyClick(grade->Text1, Qt::Key_Return);
      QCOMPARE(caixas.Boxes().size(), 1);
    }
    ScriptedDialogs caixas;
    QCOMPARE(grade->DBGrid1->model()->rowCount(), Produtos - int(perdidos.size()));
    QCOMPARE(PercorreGrade(grade->DBGrid1), 0);
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    grade->DBGrid1->SetRow(0);
    grade->DBGrid1->scrollToTop();
    grade->grab().save(QDir::temp().filePath("balcora-estoque2-consertado.png"));
  }

  // The stock grid with a product's notes being typed in their cell while
  // another station repairs the file: every key lands in the cell, in the
  // order typed; "Salvar" stores the whole text in that product of the
  // rebuilt file, and nothing else is asked.
  void aCellBeingTypedInKeepsEveryKeyAcrossARepairElsewhere() {
    sales::test::LojaVendas loja;
    const int pagina = ProdutosEPaginaDoMeio(loja, 600);
    QVERIFY(pagina > 0);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    stock::FEstoque2& grade = AbreGradeParaEditar();
    QCOMPARE(grade.PermiteEditarGrade, quint8(1));
    ScriptedDialogs caixas;
    ClicaObs(grade, 0);
    DigitaNoFoco(&grade, QStringLiteral("ABC"));
    QVERIFY(EditorAberto(grade.DBGrid1));
    ConsertaEmOutraEstacao(estoque, pagina);
    if (QTest::currentTestFailed()) return;
    DigitaNoFoco(&grade, QStringLiteral("DEF\r"));
    QCoreApplication::processEvents();  // the view commits an editor on the next turn
    caixas.Answer(forms::vbOK, QStringLiteral("Salvo com Sucesso!!!"));
    QTest::mouseClick(grade.CSalvar, Qt::LeftButton);
    QCOMPARE(caixas.Boxes().size(), 1);
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    QCOMPARE(db.OpenRecordset("SELECT Obs FROM Estoque WHERE Cod = 1")["Obs"].toString(), QStringLiteral("ABCDEF"));
    QCOMPARE(db.OpenRecordset("SELECT Cod FROM Estoque WHERE Obs IS NOT NULL").RecordCount(), 1);
    QCOMPARE(grade.DBGrid1->model()->rowCount(), db.OpenRecordset("Estoque").RecordCount());
  }

  // The product being changed at the stock grid stood on the page that
  // another station's repair could not keep: "Salvar" says it is gone and
  // stores nothing anywhere; the grid then goes by the rebuilt file like
  // any other window: its search finds the products the shop holds, and
  // not the lost one.
  void aSaveRefusedForALostProductLeavesTheGridOnTheRebuiltFile() {
    sales::test::LojaVendas loja;
    constexpr int Produtos = 600;
    const int pagina = ProdutosEPaginaDoMeio(loja, Produtos);
    QVERIFY(pagina > 0);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    QList<int> perdidos;  // the products on that page, as a copy damaged the same way shows
    {
      const QString prova = estoque + QStringLiteral(".prova");
      QVERIFY(QFile::copy(estoque, prova));
      DanificaPagina(prova, pagina);
      perdidos = Ilegiveis(prova, Produtos);
      QFile::remove(prova);
    }
    QVERIFY(!perdidos.isEmpty() && !perdidos.contains(1) && !perdidos.contains(Produtos));
    const int perdido = perdidos[perdidos.size() / 2];
    stock::FEstoque2& grade = AbreGradeParaEditar();
    QCOMPARE(grade.PermiteEditarGrade, quint8(1));
    ScriptedDialogs caixas;
    grade.Op1[0]->setChecked(true);
    grade.Text1->setText(NomeDe(perdido));
    QTest::keyClick(grade.Text1, Qt::Key_Return);
    QCOMPARE(grade.Data2->Recordset()["Produto"].toString(), NomeDe(perdido));
    ClicaObs(grade, grade.DBGrid1->Row());
    DigitaNoFoco(&grade, QStringLiteral("ABC\r"));
    QCoreApplication::processEvents();  // the view commits an editor on the next turn
    ConsertaEmOutraEstacao(estoque, pagina);
    if (QTest::currentTestFailed()) return;

    caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível salvar o produto!!!"));
    QTest::mouseClick(grade.CSalvar, Qt::LeftButton);
    QCOMPARE(caixas.Boxes().size(), 1);
    const QString dito = caixas.Boxes().first().prompt;
    QVERIFY2(dito.contains(QStringLiteral("O registro foi excluído")), qPrintable(dito));
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    QCOMPARE(db.OpenRecordset("SELECT Cod FROM Estoque WHERE Obs IS NOT NULL").RecordCount(), 0);

    for (int cod : {1, perdidos.first() - 1, perdidos.last() + 1, Produtos}) {
      grade.Text1->setText(NomeDe(cod));
      QTest::keyClick(grade.Text1, Qt::Key_Return);
      QCOMPARE(grade.Data2->Recordset()["Produto"].toString(), NomeDe(cod));
    }
    QCOMPARE(caixas.Boxes().size(), 1);
    caixas.Answer(forms::vbOK, QStringLiteral("Não há itens contendo %1 !!!").arg(NomeDe(perdido)));
    grade.Text1->setText(NomeDe(perdido));
    QTest::keyClick(grade.Text1, Qt::Key_Return);
    QCOMPARE(caixas.Boxes().size(), 2);
    QCOMPARE(grade.DBGrid1->model()->rowCount(), Produtos - int(perdidos.size()));
    // what the refusal said: the repair lost the product, the notes typed were not stored
    QCOMPARE(dito, QStringLiteral("Não foi possível salvar o produto!!!") + store::QuebraLinha +
                       QStringLiteral("O registro foi excluído: o conserto do arquivo '%1' não pôde mantê-lo.\n"
                                      "O que foi digitado nele não foi gravado.")
                           .arg(QDir::toNativeSeparators(estoque)));
  }

  // The old stock window on a file whose index of names lost a page lists
  // every product, in the order of their names, and shows each; the damage
  // is told once. When a page of the products is lost too, it lists the
  // products of the other pages.
  void theOldStockWindowListsPastADamagedNameIndex_data() {
    QTest::addColumn<bool>("tabelaTambem");
    QTest::newRow("name index") << false;
    QTest::newRow("name index and a page of the products") << true;
  }
  void theOldStockWindowListsPastADamagedNameIndex() {
    QFETCH(bool, tabelaTambem);
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    constexpr int Produtos = 400;
    MuitosProdutos(loja, Produtos);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    for (const char* arvore : {"IEstoqueProduto", "Estoque"}) {
      if (!tabelaTambem && QLatin1String(arvore) == QLatin1String("Estoque")) continue;
      const QList<int> folhas = PaginasDe(estoque, arvore, "leaf");
      QVERIFY(folhas.size() >= 3);
      DanificaPagina(estoque, folhas[folhas.size() / 2]);
    }
    stock::FEstoque* janela = nullptr;
    if (!tabelaTambem) {
      {
        ScriptedDialogs caixas;
        caixas.Answer(forms::vbNo, "está danificado");  // the notice
        janela = &forms::Show<stock::FEstoque>();
        QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      }
      QCOMPARE(janela->MS1->Rows(), Produtos + 1);
      for (int linha = 1; linha <= Produtos; ++linha) QCOMPARE(janela->MS1->TextMatrix(linha, 1), NomeDe(linha));
      janela->grab().save(QDir::temp().filePath("balcora-estoque-indice.png"));
      janela->MS1->setCurrentCell(Produtos / 2, 1);
      ScriptedDialogs caixas;
      janela->CVisualizar->click();
      QVERIFY(janela->Frame3->isVisible());
      QCOMPARE(janela->Text1->text(), NomeDe(Produtos / 2));
      QCOMPARE(caixas.Boxes().size(), 0);
      janela->grab().save(QDir::temp().filePath("balcora-estoque-indice-visualizar.png"));
      return;
    }
    // A page of the products lost too: the list holds the products of the
    // other pages, still in the order of their names, and one row that says
    // the lost page's products cannot be read, where they stood; the damage
    // is told once; a product listed shows.
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, "está danificado");  // the notice
      janela = &forms::Show<stock::FEstoque>();
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
    const QList<int> perdidos = Ilegiveis(estoque, Produtos);
    QVERIFY(!perdidos.isEmpty() && perdidos.size() < Produtos / 4);
    QStringList esperados;
    for (int cod = 1; cod <= Produtos; ++cod)
      if (!perdidos.contains(cod)) esperados << NomeDe(cod);
      else if (!perdidos.contains(cod - 1)) esperados << forms::UnreadableRowText();
    QCOMPARE(janela->MS1->Rows(), int(esperados.size()) + 1);
    for (int linha = 1; linha <= esperados.size(); ++linha) QCOMPARE(janela->MS1->TextMatrix(linha, 1), esperados[linha - 1]);
    janela->grab().save(QDir::temp().filePath("balcora-estoque-lista-ilegivel.png"));
    janela->MS1->setCurrentCell(1, 1);
    ScriptedDialogs caixas;
    janela->CVisualizar->click();
    QVERIFY(janela->Frame3->isVisible());
    QCOMPARE(janela->Text1->text(), esperados.first());
    QCOMPARE(caixas.Boxes().size(), 0);
  }

  // The counter on a file whose index of names lost a page opens all the
  // same, lists every product in the order of their names, and sells by
  // code and by name; the damage is told once.
  void theCounterOpensWithTheNameIndexDamaged() {
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    constexpr int Produtos = 600;
    MuitosProdutos(loja, Produtos);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const QList<int> folhas = PaginasDe(estoque, "IEstoqueProduto", "leaf");
    QVERIFY(folhas.size() >= 3);
    DanificaPagina(estoque, folhas[folhas.size() / 2]);
    const QList<int> semIndice = SemIndice(
        estoque, Produtos, "SELECT rowid FROM Estoque INDEXED BY IEstoqueProduto WHERE Produto = printf('PRODUTO %04d DA LOJA DE TESTE', ?)");
    QVERIFY(semIndice.size() >= 3);
    QVERIFY(Ilegiveis(estoque, Produtos).isEmpty());

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbNo, "está danificado");  // the notice, once
    auto& vendas = forms::Show<sales::FVendas>();
    vendas.resize(1024, 700);
    QVERIFY(vendas.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QCOMPARE(caixas.Boxes().size(), 1);
    for (int cod = 1; cod <= Produtos; ++cod) QCOMPARE(vendas.DBGrid1->CellText(cod - 1, 0), NomeDe(cod));
    static_cast<QAbstractItemView*>(vendas.DBGrid1)
        ->scrollTo(vendas.DBGrid1->model()->index(semIndice.first() - 3, 0), QAbstractItemView::PositionAtTop);
    vendas.grab().save(QDir::temp().filePath("balcora-balcao-indice-nomes.png"));
    sales::test::bipa(vendas, CodigoDe(semIndice.first()));
    sales::test::bipa(vendas, CodigoDe(1));
    sales::test::adicionaPorNome(vendas, NomeDe(semIndice.last()), "2");
    QCOMPARE(vendas.List1->count(), 15);
    caixas.Answer(forms::vbNo, "Deseja imprimir recibo?");
    vendas.MConcluir->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QCOMPARE(caixas.Boxes().size(), 2);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 3);
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    QCOMPARE(db.OpenRecordset("SELECT Qtde FROM Estoque WHERE Cod = ?", {semIndice.last()})["Qtde"].toMoney(), M("98"));
  }

  // After a lookup at the counter that could not read its product, F2
  // does not take the product the grid's cursor was left on (the list's
  // first): it says again that the product looked for cannot be read, and
  // F3 then adds nothing. A row the cashier picks in the grid is taken.
  void afterAnUnreadLookupF2TakesNoProductNobodyChose_data() {
    QTest::addColumn<bool>("porNome");
    QTest::newRow("by its name") << true;
    QTest::newRow("by its code") << false;
  }
  void afterAnUnreadLookupF2TakesNoProductNobodyChose() {
    QFETCH(bool, porNome);
    sales::test::LojaVendas loja;
    QList<int> perdidos;
    EstoqueDanificado(loja, 400, perdidos);
    if (QTest::currentTestFailed()) return;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const int perdido = perdidos.first(), sao = perdido > 200 ? 3 : 398;
    const QString oQue = porNome ? QStringLiteral("o produto \"%1\"").arg(NomeDe(perdido)) : "o produto de código " + CodigoDe(perdido);
    sales::FVendas* vendas = &AbreBalcao();
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, oQue);
      if (porNome) forms::test::TypeText(vendas->Text1, NomeDe(perdido) + QLatin1Char('\r'));
      else sales::test::bipa(*vendas, CodigoDe(perdido));
      ConfereIlegivel(caixas, oQue, estoque, true);
    }
    for (int vez = 0; vez < 2; ++vez) {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, oQue);
      vendas->CAdd->trigger();
      ConfereIlegivel(caixas, oQue, estoque, false);
      QCOMPARE(vendas->Text2->text(), QString());
    }
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "O campo Produto não pode ser deixado em branco!!!");
      vendas->MAddLista->trigger();
    }
    QCOMPARE(vendas->List1->count(), 0);
    vendas->grab().save(QDir::temp().filePath("balcora-balcao-f2-sem-escolha.png"));

    ScriptedDialogs caixas;  // the cashier picks a row: it is taken
    QAbstractItemView* grade = vendas->DBGrid1;
    const QModelIndex linha = grade->model()->index(sao - 1, 0);
    grade->scrollTo(linha);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(linha).center());
    vendas->CAdd->trigger();
    QCOMPARE(vendas->Text2->text(), NomeDe(sao));
    vendas->MAddLista->trigger();
    QCOMPARE(vendas->List1->count(), 5);
    QVERIFY2(vendas->List1->item(0)->text().endsWith(NomeDe(sao)), qPrintable(vendas->List1->item(0)->text()));
  }
};

QTEST_MAIN(TstConserto)
#include "tst_conserto.moc"
