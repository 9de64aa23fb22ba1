// Damage met by the windows that list, sum and search: each says so at the
// moment it meets it, in the words of the other damage boxes, and shows no
// figure or empty list made of rows it could not read.
#include <sqlite3.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "Bancada.h"
#include "Dano.h"
#include "app/Interacao.h"
#include "customers/FListaClientes.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Later.h"
#include "sales/FRelVendas.h"
#include "sales/FTroca2.h"
#include "sales/tests/LojaRelatorios.h"
#include "setup/RelogioDeTeste.h"
#include "store/FRede.h"

using forms::ScriptedDialogs;
using sales::test::Cent;

namespace {

// The sale lines of a month up to the shop's today, several pages of them,
// of sales 1 to `vendas`, three lines each.
void MesDeVendas(sales::test::LojaVendas& loja, int vendas) {
  const QDate hoje = store::Hoje();
  dao::Database db = loja.abre(store::Banco::MDBEstoque);
  db.BeginTrans();
  for (int i = 0; i < 3 * vendas; ++i) {
    sales::test::Linha l;
    l.data = QDate(hoje.year(), hoje.month(), 1 + i % hoje.day());
    l.produto = QStringLiteral("PRODUTO %1 DA LOJA DE TESTE COM UM NOME LONGO").arg(i % 40, 4, 10, QLatin1Char('0'));
    l.codProd = 1 + i % 40;
    l.valorCent = 1000 + i;
    l.liquido = Cent(500);
    sales::test::gravaLinha(db, l);
  }
  db.Execute("UPDATE Vendas SET CodVenda = 1 + (Cod - 1) / 3");
  db.CommitTrans();
}

// A month of `vendas` sales whose sale lines lost a page in the middle:
// the sales whose lines can no longer be read. (A lost page of an index
// alone is read past, from the table's own rows.)
QList<int> VendasIlegiveis(sales::test::LojaVendas& loja, int vendas) {
  MesDeVendas(loja, vendas);
  const QString estoque = loja.caminho(store::Banco::MDBEstoque);
  const QList<int> folhas = dano::PaginasDe(estoque, "Vendas", "leaf");
  if (folhas.size() < 3) {
    QTest::qFail("too few pages of sale lines", __FILE__, __LINE__);
    return {};
  }
  dano::DanificaPagina(estoque, folhas[folhas.size() / 2]);
  const QList<int> perdidas = dano::Ilegiveis(estoque, "SELECT * FROM Vendas WHERE CodVenda = ?", vendas);
  if (perdidas.isEmpty() || perdidas.size() >= vendas / 2) QTest::qFail("the damage missed the sale lines", __FILE__, __LINE__);
  return perdidas;
}

// The box that says a read could not be done: it names what and the file
// and sends to the repair; the first time for the damage it asks whether
// to open the repair's window, afterwards it only says so.
void ConfereIlegivel(const forms::ShownBox& b, const QString& oQue, const QString& arquivo, bool pergunta) {
  const QString texto = QStringLiteral("Não foi possível ler %1 em '%2': o arquivo está danificado.")
                            .arg(oQue, QDir::toNativeSeparators(arquivo));
  QVERIFY2(b.prompt.startsWith(texto) && b.prompt.contains("\"Consertar Banco de Dados\""), qPrintable(b.prompt));
  QCOMPARE(b.prompt.endsWith("Deseja abrir a Configuração de Rede agora?"), pergunta);
  QCOMPARE(b.icon, int(forms::vbCritical));
}

QString NomeDoCliente(int cod) { return QStringLiteral("CLIENTE %1 DA LOJA DE TESTE").arg(cod, 4, 10, QLatin1Char('0')); }

}  // namespace

class TstDanoJanelas : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() { forms::DestroyAll(); }

  // The sales report over a month whose sale lines lost a page: "Relatório
  // do Mês" says at that click that it could not read the month's sales,
  // and shows no gross and no net profit rather than totals of the lines
  // it could read. The lines it can read are listed.
  void theSalesReportShowsNoTotalOfLinesItCouldNotRead() {
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    MesDeVendas(loja, 300);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const QList<int> folhas = dano::PaginasDe(estoque, "Vendas", "leaf");
    QVERIFY(folhas.size() >= 4);
    dano::DanificaPagina(estoque, folhas[folhas.size() / 2]);

    sales::FRelVendas* janela = nullptr;
    {
      ScriptedDialogs caixas;  // the month is summed as the window opens: told, with the question
      caixas.Answer(forms::vbNo, "as vendas do período");
      janela = &forms::Show<sales::FRelVendas>();
      QCOMPARE(caixas.Boxes().size(), 1);
      ConfereIlegivel(caixas.Boxes().first(), "as vendas do período", estoque, true);
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
    for (int vez = 0; vez < 2; ++vez) {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "as vendas do período");
      QTest::mouseClick(janela->Option2, Qt::LeftButton);
      QCOMPARE(caixas.Boxes().size(), 1);
      ConfereIlegivel(caixas.Boxes().first(), "as vendas do período", estoque, false);
      QCOMPARE(janela->Label5->text(), QString());
      QCOMPARE(janela->Label6->text(), QString());
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
    QVERIFY(janela->DBGrid1->Model()->rowCount() > 800);
    janela->grab().save(QDir::temp().filePath("balcora-relvendas-danificado.png"));
  }

  // The exchange's search for a sale whose lines stand on a damaged page
  // says it could not read the sale, every time (with the question the
  // first time), rather than an empty list the clerk takes for a wrong
  // number. A sale on a sound page is listed.
  void theExchangeSaysItCannotReadTheSaleSearched() {
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    constexpr int Vendas = 600;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const QList<int> perdidas = VendasIlegiveis(loja, Vendas);
    if (QTest::currentTestFailed()) return;
    const int sa = perdidas.first() > Vendas / 2 ? 1 : Vendas;

    sales::FTroca2* troca = nullptr;
    {
      ScriptedDialogs caixas;
      troca = &forms::Show<sales::FTroca2>();
    }
    const QString oQue = QStringLiteral("a venda %1").arg(perdidas.first());
    for (bool pergunta : {true, false, false}) {
      ScriptedDialogs caixas;
      caixas.Answer(pergunta ? forms::vbNo : forms::vbOK, oQue);
      forms::test::TypeText(troca->Text1, QString::number(perdidas.first()) + QLatin1Char('\r'));
      QCOMPARE(caixas.Boxes().size(), 1);
      ConfereIlegivel(caixas.Boxes().first(), oQue, estoque, pergunta);
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      troca->Text1->clear();
    }
    {
      ScriptedDialogs caixas;
      forms::test::TypeText(troca->Text1, QString::number(sa) + QLatin1Char('\r'));
      QCOMPARE(troca->DBGrid1->Model()->rowCount(), 3);
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
  }

  // The exchange's search by product over sale lines that lost a page: the
  // product's lines on the pages that read are listed, and every search
  // says that it could not read the lines of the lost page (any of them may
  // be the product's), the first time with the question; never a short list
  // shown as the whole, nor an empty one.
  void theExchangeListsAProductsLinesPastALostPageAndSaysSo() {
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    constexpr int Vendas = 600;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    VendasIlegiveis(loja, Vendas);
    if (QTest::currentTestFailed()) return;
    const QList<int> linhasPerdidas = dano::Ilegiveis(estoque, "SELECT * FROM Vendas WHERE Cod = ?", 3 * Vendas);
    int legiveis = 0;  // the product's lines (every 40th from the eighth) that read
    for (int i = 7; i < 3 * Vendas; i += 40)
      if (!linhasPerdidas.contains(i + 1)) ++legiveis;
    QVERIFY(legiveis > 0);

    sales::FTroca2* troca = nullptr;
    {
      ScriptedDialogs caixas;
      troca = &forms::Show<sales::FTroca2>();
    }
    const QString produto = QStringLiteral("PRODUTO 0007");
    const QString oQue = QStringLiteral("as vendas do produto \"%1\"").arg(produto);
    for (bool pergunta : {true, false}) {
      ScriptedDialogs caixas;
      caixas.Answer(pergunta ? forms::vbNo : forms::vbOK, oQue);
      troca->Text3->setText(produto);
      QTest::mouseClick(troca->CLocalizar2, Qt::LeftButton);
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      QCOMPARE(caixas.Boxes().size(), 1);
      ConfereIlegivel(caixas.Boxes().first(), oQue, estoque, pergunta);
      // the lines that read, and one row that says the lost page's lines
      // cannot be read, where they stood
      QCOMPARE(troca->DBGrid1->Model()->rowCount(), legiveis + 1);
      int marcadas = 0;
      for (int linha = 0; linha <= legiveis; ++linha) {
        bool marcada = false;
        for (int c = 0; c < troca->DBGrid1->Model()->columnCount(); ++c)
          marcada = marcada || troca->DBGrid1->CellText(linha, c) == forms::UnreadableRowText();
        marcadas += marcada;
        QVERIFY2(marcada || troca->DBGrid1->CellText(linha, 1).startsWith(produto), qPrintable(troca->DBGrid1->CellText(linha, 1)));
      }
      QCOMPARE(marcadas, 1);
    }
    troca->grab().save(QDir::temp().filePath("balcora-troca-produto-danificado.png"));
  }

  // The customer list over a page of customers that cannot be read: the
  // rows on it say so where the customer's name goes (not rows of blank
  // customers, under a code column too narrow for the words), and the
  // damage is told, with its question, as the list shows them, while the
  // list is still open.
  void theCustomerListMarksTheCustomersItCannotRead() {
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    constexpr int Clientes = 600;
    {
      dao::Database db = loja.abre(store::Banco::MDBBusiness);
      db.BeginTrans();
      for (int cod = 1; cod <= Clientes; ++cod)
        db.Execute("INSERT INTO CadPacientes (CodCli, Nome, Nascimento) VALUES (?, ?, '01/01/1990')", {cod, NomeDoCliente(cod)});
      db.CommitTrans();
    }
    const QString cadastro = loja.caminho(store::Banco::MDBBusiness);
    const QList<int> folhas = dano::PaginasDe(cadastro, "CadPacientes", "leaf");
    QVERIFY(folhas.size() >= 4);
    dano::DanificaPagina(cadastro, folhas[1]);
    const QList<int> perdidos = dano::Ilegiveis(cadastro, "SELECT * FROM CadPacientes WHERE CodCli = ?", Clientes);
    QVERIFY(!perdidos.isEmpty() && perdidos.size() < Clientes / 4);

    ScriptedDialogs caixas;
    caixas.Answer(forms::vbNo, "MDBBusiness.mdb");
    auto& lista = forms::Show<customers::FListaClientes>();
    QAbstractItemView* grade = lista.DBGrid1;
    for (int linha = 0; linha < Clientes; linha += 10) {  // the user scrolls through the list
      grade->scrollTo(grade->model()->index(linha, 0));
      grade->viewport()->grab();
    }
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    QVERIFY(lista.Loaded());
    QCOMPARE(caixas.Boxes().size(), 1);
    const forms::ShownBox& aviso = caixas.Boxes().first();
    QVERIFY2(aviso.prompt.contains(QDir::toNativeSeparators(cadastro)) && aviso.prompt.contains("está danificado") &&
                 aviso.prompt.endsWith("Deseja abrir a Configuração de Rede agora?"),
             qPrintable(aviso.prompt));
    for (int cod = 1; cod <= Clientes; ++cod) {  // in name order, which is the codes' order
      const bool perdido = perdidos.contains(cod);
      QCOMPARE(lista.DBGrid1->CellText(cod - 1, 1), perdido ? forms::UnreadableRowText() : NomeDoCliente(cod));
      QCOMPARE(lista.DBGrid1->CellText(cod - 1, 0), perdido ? QString() : QString::number(cod));
    }
    grade->scrollTo(grade->model()->index(perdidos.first() - 4, 0), QAbstractItemView::PositionAtTop);
    lista.grab().save(QDir::temp().filePath("balcora-clientes-danificado.png"));
  }

  // A failure a handler leaves to the program (the main loop shows it) that
  // is a damaged file is told in the words of the other damage boxes, with
  // the question the first time only, not as "Ocorreu um erro no banco de
  // dados (3343)".
  void anUnhandledDamageIsToldAsTheOtherDamageBoxes() {
    sales::test::LojaVendas loja;
    store::LigaAvisoConserto();
    constexpr int Vendas = 600;
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const QList<int> perdidas = VendasIlegiveis(loja, Vendas);
    if (QTest::currentTestFailed()) return;
    for (bool pergunta : {true, false, false}) {
      ScriptedDialogs caixas;
      caixas.Answer(pergunta ? forms::vbNo : forms::vbOK, "os dados pedidos");
      app::Protege([&] {
        dao::Database db = loja.abre(store::Banco::MDBEstoque);
        for (dao::Recordset rs = db.OpenRecordset("SELECT * FROM Vendas WHERE CodVenda = ?", {perdidas.first()}); !rs.Eof();
             rs.MoveNext())
          rs["Produto"].value();
      });
      QCOMPARE(caixas.Boxes().size(), 1);
      ConfereIlegivel(caixas.Boxes().first(), "os dados pedidos", estoque, pergunta);
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
  }

  // A damaged stock file met by the main window as it comes back (its look
  // at the files) asks its question once in the session, not again each
  // time the user closes a window and is back in it.
  void theMainWindowAsksOnceForOneDamage() {
    bancada::Loja loja;
    {
      ScriptedDialogs caixas;
      bancada::Inicia();
    }
    const QString estoque = loja.loja.caminho(store::Banco::MDBEstoque);
    QFile f(estoque);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(100, '\x7f'));
    f.close();
    QStringList vistas;
    for (int vez = 0; vez < 4; ++vez) {
      ScriptedDialogs caixas;
      if (vez == 0) caixas.Answer(forms::vbNo, "MDBEstoque.mdb");
      bancada::Reativa();
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      for (const forms::ShownBox& b : caixas.Boxes()) vistas << b.prompt;
    }
    QCOMPARE(vistas.size(), 1);
    QVERIFY2(vistas.first().contains(QDir::toNativeSeparators(estoque)) && vistas.first().contains("está danificado") &&
                 vistas.first().endsWith("Deseja abrir a Configuração de Rede agora?"),
             qPrintable(vistas.first()));
  }
};

QTEST_MAIN(TstDanoJanelas)
#include "tst_dano_janelas.moc"
