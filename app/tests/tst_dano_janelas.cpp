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
    MesDeVendas(loja, Vendas);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    const QList<int> folhas = dano::PaginasDe(estoque, "IVendasCodVenda", "leaf");
    QVERIFY(folhas.size() >= 3);
    dano::DanificaPagina(estoque, folhas[folhas.size() / 2]);
    const QList<int> perdidas = dano::Ilegiveis(estoque, "SELECT rowid FROM Vendas INDEXED BY IVendasCodVenda WHERE CodVenda = ?", Vendas);
    QVERIFY(!perdidas.isEmpty() && perdidas.size() < Vendas / 2);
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
};

QTEST_MAIN(TstDanoJanelas)
#include "tst_dano_janelas.moc"
