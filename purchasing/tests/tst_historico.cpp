// The purchase log as the user reads it, and the report of a period's
// purchases by supplier, down to the printed PDF.
#include <QProcess>
#include <QtTest>

#include "platform/print/Backend.h"
#include "platform/print/ReportRunner.h"
#include "platform/forms/TestSupport.h"
#include "purchasing/Compras.h"
#include "purchasing/FHistCompras.h"
#include "purchasing/FHistComprasForn.h"
#include "purchasing/tests/Janelas.h"
#include "reports/Relatorios.h"
#include "sales/RelatorioVendas.h"
#include "setup/LojaDeTeste.h"
#include "setup/RelogioDeTeste.h"
#include "store/Funcoes.h"
#include "store/Versao.h"

using forms::ScriptedDialogs;
using purchasing::FHistCompras;
using purchasing::FHistComprasForn;
using purchasing::test::ativa;

namespace {

dao::Money M(const char* t) { return *store::LeValor(QString::fromUtf8(t)); }

QStringList coluna(forms::DBGrid* g, int c) {
  QStringList l;
  for (int r = 0; r < g->model()->rowCount(); ++r) l << g->CellText(r, c);
  return l;
}

void fechaPrevias() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!qobject_cast<forms::Form*>(w) && w->isVisible()) w->close();
}

}  // namespace

class TstHistorico : public QObject {
  Q_OBJECT
  std::unique_ptr<setup::LojaDeTeste> loja;
  const QDate hoje = setup::MomentoDoTeste().date();  // the shop's clock, stopped there

  // A purchase booked as the purchase window books it.
  void compra(const QString& forn, const QString& prod, const char* qtde, const char* valor, QDate dia,
              const QString& obs = {}) {
    purchasing::Compra c;
    c.fornecedor = forn;
    c.produto = prod;
    c.quantidade = M(qtde);
    c.valorCompra = M(valor);
    c.valorVenda = M(valor) * 2;
    c.obs = obs;
    c.quando = QDateTime(dia, QTime(10, 30));
    QCOMPARE(purchasing::FinalizaCompra(c), purchasing::Booking::Feito);
  }

 private slots:
  void initTestCase() {
    reports::RegistraRelatorios();
    setup::ParaORelogio();
  }
  void init() {
    loja = std::make_unique<setup::LojaDeTeste>();
    store::VerificaVersao();
    dao::Database e = loja->abre(store::Banco::MDBEstoque);
    for (const char* p : {"PARAFUSO", "PORCA", "ARRUELA"})
      e.Execute(QStringLiteral("INSERT INTO Estoque (Produto, Qtde) VALUES (?, 0)"), {QString::fromUtf8(p)});
    dao::Database b = loja->abre(store::Banco::BD25);
    for (const dao::Value& f : {dao::Value(QStringLiteral("ZETA")), dao::Value(QStringLiteral("ALFA D'OURO")), dao::Value()})
      b.Execute(QStringLiteral("INSERT INTO CadFornecedor (Nome) VALUES (?)"), {f});
  }
  void cleanup() {
    fechaPrevias();
    ScriptedDialogs caixas(ScriptedDialogs::RecordOnly);
    forms::DestroyAll();
    loja.reset();
  }

  // The log in date order, then product, then supplier order; the boxes
  // follow the selected line; coming back shows date order again while the
  // option chosen stays; a deleted line goes and the order in force stays.
  // Twice in a row.
  void historicoDeCompras() {
    compra(QStringLiteral("ZETA"), QStringLiteral("PORCA"), "10", "1,50", hoje.addDays(-1), QStringLiteral("caixa amassada"));
    compra(QStringLiteral("ALFA D'OURO"), QStringLiteral("PARAFUSO"), "5", "2", hoje);
    compra(QStringLiteral("ALFA D'OURO"), QStringLiteral("ARRUELA"), "7", "0,25", hoje.addDays(-2));
    for (int vez = 0; vez < 2; ++vez) {
      FHistCompras& h = ativa(forms::Instance<FHistCompras>());
      QCOMPARE(h.Caption(), QStringLiteral("Histórico de Compras"));
      const QStringList porData = vez == 0 ? QStringList{"ARRUELA", "PORCA", "PARAFUSO"} : QStringList{"PORCA", "PARAFUSO"};
      QCOMPARE(coluna(h.DBGrid1, 0), porData);
      QCOMPARE(h.DBGrid1->CellText(0, 2), QStringLiteral("10:30"));
      h.DBGrid1->setCurrentIndex(h.DBGrid1->model()->index(porData.indexOf("PORCA"), 0));
      QCOMPARE(h.Text1->text(), QStringLiteral("ZETA"));
      QCOMPARE(h.Text2->toPlainText(), QStringLiteral("caixa amassada"));
      h.DBGrid1->setCurrentIndex(h.DBGrid1->model()->index(porData.indexOf("PARAFUSO"), 0));
      QCOMPARE(h.Text1->text(), QStringLiteral("ALFA D'OURO"));
      QVERIFY(h.Text2->toPlainText().isEmpty());

      h.Op1[2]->click();
      QStringList porProduto = porData;
      porProduto.sort();
      QCOMPARE(coluna(h.DBGrid1, 0), porProduto);
      // another window and back: date order, the option stays
      forms::Show<FHistComprasForn>();
      ativa(h);
      QCOMPARE(coluna(h.DBGrid1, 0), porData);
      QVERIFY(h.Op1[2]->isChecked());
      h.Op1[1]->click();
      QCOMPARE(h.DBGrid1->CellText(h.DBGrid1->model()->rowCount() - 1, 0), QStringLiteral("PORCA"));  // ZETA last

      ScriptedDialogs caixas;
      caixas.Answer(forms::vbNo, QStringLiteral("Tem Certeza?"));
      h.CDel->click();
      QCOMPARE(h.DBGrid1->model()->rowCount(), porData.size());
      if (vez == 0) {
        h.DBGrid1->setCurrentIndex(h.DBGrid1->model()->index(0, 0));  // ARRUELA, first by supplier
        caixas.Answer(forms::vbYes, QStringLiteral("Tem Certeza?"));
        h.CDel->click();
        QCOMPARE(coluna(h.DBGrid1, 0), (QStringList{"PARAFUSO", "PORCA"}));  // still by supplier
      }
      // the log's report opens its preview (no box is expected)
      h.CRel1->click();
      fechaPrevias();
      h.CSair->click();
      QVERIFY(!h.Loaded());
      forms::Unload<FHistComprasForn>();
    }
  }

  // An empty log: nothing to show, "Deletar Linha" does nothing.
  void historicoVazio() {
    FHistCompras& h = ativa(forms::Instance<FHistCompras>());
    ScriptedDialogs caixas;
    h.CDel->click();
    QCOMPARE(h.DBGrid1->model()->rowCount(), 0);
    QVERIFY(h.Text1->text().isEmpty());
  }

  // The supplier list, then the report of one supplier (a name with an
  // apostrophe) and of all, each for a period whose two ends are included.
  void relatorioPorFornecedor() {
    compra(QStringLiteral("ALFA D'OURO"), QStringLiteral("PARAFUSO"), "5", "2,00", QDate(2026, 3, 1));
    compra(QStringLiteral("ALFA D'OURO"), QStringLiteral("ARRUELA"), "10", "0,25", QDate(2026, 3, 31));
    compra(QStringLiteral("ZETA"), QStringLiteral("PORCA"), "4", "1,50", QDate(2026, 3, 15));
    compra(QStringLiteral("ALFA D'OURO"), QStringLiteral("PORCA"), "3", "9,00", QDate(2026, 4, 1));  // after
    compra(QStringLiteral("ALFA D'OURO"), QStringLiteral("PORCA"), "3", "9,00", QDate(2026, 2, 28));  // before
    for (int vez = 0; vez < 2; ++vez) {
      FHistComprasForn& r = ativa(forms::Instance<FHistComprasForn>());
      QCOMPARE(r.Cal1->selectedDate(), QDate(hoje.year(), hoje.month(), 1));
      QCOMPARE(r.Cal2->selectedDate(), hoje);
      QStringList itens;
      for (int i = 0; i < r.Combo1->count(); ++i) itens << r.Combo1->itemText(i);
      QCOMPARE(itens, (QStringList{"ALFA D'OURO", "ZETA", "TODOS"}));
      QVERIFY(r.Combo1->currentText().isEmpty());

      r.Cal1->setSelectedDate(QDate(2026, 3, 1));
      r.Cal2->setSelectedDate(QDate(2026, 3, 31));
      r.Combo1->setCurrentIndex(0);
      ScriptedDialogs caixas;
      r.CVisualizar->click();
      const QString pdf = texto();
      QVERIFY2(pdf.contains("ARRUELA") && pdf.contains("PARAFUSO") && !pdf.contains("PORCA"), qPrintable(pdf));
      QVERIFY2(pdf.contains("Fornecedor: ALFA D'OURO"), qPrintable(pdf));
      QVERIFY2(pdf.contains("Data Inicial: 01/03/2026") && pdf.contains("Data Final: 31/03/2026"), qPrintable(pdf));
      // totals: purchase prices 2,00 + 0,25 with decimals; quantities 5 + 10 as the rows print them
      QVERIFY2(pdf.contains(QRegularExpression("Total\\s+2,25\\s+15\\n")), qPrintable(pdf));

      // blanks mean all suppliers: "TODOS" on every row
      r.Combo1->setEditText(QStringLiteral("   "));
      r.CVisualizar->click();
      QCOMPARE(r.Combo1->currentText(), QStringLiteral("TODOS"));
      const QString todos = texto();
      QVERIFY2(todos.contains("PORCA") && todos.contains("Fornecedor: TODOS"), qPrintable(todos));
      QVERIFY2(todos.contains(QRegularExpression("Total\\s+3,75\\s+19\\n")), qPrintable(todos));
      QCOMPARE(linhas(QStringLiteral("SELECT count(*) FROM RelHistCompra WHERE Forn = 'TODOS'")), 3);
      // another case is a supplier's name: nothing matches
      r.Combo1->setEditText(QStringLiteral("todos"));
      r.CVisualizar->click();
      QCOMPARE(linhas(QStringLiteral("SELECT count(*) FROM RelHistCompra")), 0);
      fechaPrevias();
      r.CSair->click();
      QVERIFY(!r.Loaded());
    }
  }

  // A failure before the report starts is told, and the last report's rows
  // stay as they were.
  void falhaAntesDoRelatorioEInformada() {
    compra(QStringLiteral("ZETA"), QStringLiteral("PORCA"), "4", "1,50", hoje);
    FHistComprasForn& r = ativa(forms::Instance<FHistComprasForn>());
    ScriptedDialogs caixas;
    r.CVisualizar->click();
    QCOMPARE(linhas(QStringLiteral("SELECT count(*) FROM RelHistCompra")), 1);
    loja->abre(store::Banco::MDBF).Execute(QStringLiteral("DROP TABLE HistCompra"));
    caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível preparar o relatório"));
    r.CVisualizar->click();
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QCOMPARE(linhas(QStringLiteral("SELECT count(*) FROM RelHistCompra")), 1);
  }

  // A station fills its own report table: the shared file's rows, another
  // station's, stay untouched.
  void cadaEstacaoComSuaTabela() {
    compra(QStringLiteral("ZETA"), QStringLiteral("PORCA"), "4", "1,50", hoje);
    loja->abre(store::Banco::Relatorios).Execute(QStringLiteral("INSERT INTO RelHistCompra (Prod) VALUES ('OUTRA ESTAÇÃO')"));
    QTemporaryDir estacao;
    setup::InstalaPastaEstacao(estacao.path());
    store::DefinePastaPrograma(estacao.path());
    store::VerificaVersao();
    FHistComprasForn& r = ativa(forms::Instance<FHistComprasForn>());
    ScriptedDialogs caixas;
    r.CVisualizar->click();
    QVERIFY(sales::CaminhoRelatoriosDaEstacao().startsWith(estacao.path()));
    QCOMPARE(linhas(QStringLiteral("SELECT count(*) FROM RelHistCompra WHERE Prod = 'PORCA'")), 1);
    QCOMPARE(loja->abre(store::Banco::Relatorios).OpenRecordset(QStringLiteral("SELECT Prod FROM RelHistCompra")).value(0).toString(),
             QStringLiteral("OUTRA ESTAÇÃO"));
    fechaPrevias();
    forms::DestroyAll();
    store::DefinePastaPrograma(loja->pasta);
  }

  void naTela() {
    compra(QStringLiteral("ZETA"), QStringLiteral("PORCA"), "4", "1,50", hoje, QStringLiteral("obs"));
    FHistCompras& h = ativa(forms::Instance<FHistCompras>());
    FHistComprasForn& r = ativa(forms::Instance<FHistComprasForn>());
    purchasing::test::confereNaTela({&h, &r});
  }

 private:
  qint64 linhas(const QString& sql) {
    dao::Database rel = sales::AbreRelatoriosDaEstacao();
    return rel.OpenRecordset(sql).value(0).toInt();
  }
  // The report by supplier as printed, through pdftotext.
  QString texto() {
    const print::RenderedReport rr = print::Reports().Render(
        store::CaminhoArquivo(store::PastaDados, QStringLiteral("RptComprasForn.rpt")), sales::CaminhoRelatoriosDaEstacao());
    const QString pdf = loja->pasta + QStringLiteral("/compras.pdf");
    print::PdfBackend::WriteFile(print::ReportRunner::Paginate(rr, print::PrintableTwips(print::DefaultPageLayout())), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

QTEST_MAIN(TstHistorico)
#include "tst_historico.moc"
