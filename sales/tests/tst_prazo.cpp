#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QtEndian>
#include <QtTest>
#include <thread>

#include "AoMostrar.h"
#include "LojaVendas.h"
#include "app/tests/Dano.h"
#include "finance/Caixa.h"
#include "finance/FFecharCaixa.h"
#include "platform/dao/Hooks.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Later.h"
#include "sales/FRecibo.h"
#include "sales/EsvaziaPlano.h"
#include "sales/FVendasPrazo.h"
#include "sales/Venda.h"
#include "store/FRede.h"
#include "setup/RelogioDeTeste.h"

using namespace sales;
using namespace sales::test;

namespace {

QString dataTexto(QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd/MM/yyyy")); }

void clica(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Released each time this station begins to wait for another one's lock.
QSemaphore* esperandoTrava = nullptr;

void escolhe(QComboBox* c, const QString& texto) {
  const int i = c->findText(texto);
  QVERIFY(i >= 0);
  c->setCurrentIndex(i);
  emit c->activated(i);
}

// The plan being entered at this station.
QList<QList<dao::Value>> plano(LojaVendas& loja) {
  dao::Database aux = loja.abre(store::Banco::MDBAux);
  QList<QList<dao::Value>> linhas;
  dao::Recordset rs = aux.OpenRecordset(QStringLiteral("SELECT * FROM PrazoTemp ORDER BY Parc"));
  for (; !rs.Eof(); rs.MoveNext()) linhas << QList<dao::Value>{rs["Parc"].value(), rs["Data"].value(), rs["Valor"].value(), rs["FormaPag"].value()};
  return linhas;
}

// Three instalments in the plan table, as another connection writes them.
void poePlano(LojaVendas& loja) {
  dao::Database aux = loja.abre(store::Banco::MDBAux);
  for (int i = 1; i <= 3; ++i) aux.Execute(QStringLiteral("INSERT INTO PrazoTemp (Parc, Valor) VALUES (?, 10)"), {i});
}

// A connection to the plan's file that never waits for a lock.
struct Impaciente {
  sqlite3* db = nullptr;
  explicit Impaciente(LojaVendas& loja) {
    sqlite3_open_v2(QFile::encodeName(loja.caminho(store::Banco::MDBAux)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~Impaciente() { sqlite3_close(db); }
  // The plan's rows as this connection reads them; -1 when the file is busy.
  int linhas() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM PrazoTemp", -1, &s, nullptr);  // may read the schema
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    const int n = rc == SQLITE_ROW ? sqlite3_column_int(s, 0) : rc == SQLITE_BUSY ? -1 : -2;
    sqlite3_finalize(s);
    return n;
  }
  bool escreve() { return sqlite3_exec(db, "BEGIN EXCLUSIVE; ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK; }
};

void voucher(LojaVendas& loja, const QString& cb, const char* valor, int ut) {
  dao::Database est = loja.abre(store::Banco::MDBEstoque);
  est.Execute(QStringLiteral("INSERT INTO VCli (CB, Valor, Ut) VALUES (?, ?, ?)"), {cb, M(valor), ut});
}

int usado(LojaVendas& loja, const QString& cb) {
  dao::Database est = loja.abre(store::Banco::MDBEstoque);
  return int(est.OpenRecordset(QStringLiteral("SELECT * FROM VCli WHERE CB = ?"), {cb})["Ut"].toInt());
}

// Two shirts at 12,50: a sale of 25,00, payment panel open.
FVendas& vendaDe25(LojaVendas& loja) {
  tresProdutos(loja);
  loja.caixaAberto(7, QStringLiteral("ANA"));
  FVendas& f = forms::Show<FVendas>();
  bipa(f, QStringLiteral("7891000000011"));
  bipa(f, QStringLiteral("7891000000011"));
  f.MPagar->trigger();
  return f;
}

// One instalment of 30,00 still to be received.
void umaParcela(dao::Database& fdb) {
  fdb.Execute(QStringLiteral("INSERT INTO VPrazo (Cliente, CodVenda, NumdaParcela, ValParc, Valor, Pag, Pago) "
                             "VALUES ('JOSÉ', 1, 1, 30, 30, 'DINHEIRO', 'NÃO')"));
}

// A sale of 11,10 in three instalments of 3,70, the plan just made.
FVendas& planoDe3Em11e10(LojaVendas& loja) {
  loja.produtos({{QStringLiteral("LENÇO"), QStringLiteral("555"), M("11,10"), M("5"), M("10")}});
  FVendas& f = forms::Show<FVendas>();
  bipa(f, QStringLiteral("555"));
  f.MPagar->trigger();
  f.Check2->click();
  escolhe(f.Combo3, QStringLiteral("3"));
  return f;
}

// The amounts of the instalments stored, in order, with two decimals.
QStringList parcelasGravadas(LojaVendas& loja) {
  dao::Database fdb = loja.abre(store::Banco::MDBF);
  QStringList valores;
  for (dao::Recordset p = fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo ORDER BY NumdaParcela")); !p.Eof(); p.MoveNext())
    valores << p["ValParc"].toMoney().toText2();
  return valores;
}

// Concludes by `conclui`, answering No to the receipt.
template <class F>
void semRecibo(F conclui) {
  forms::ScriptedDialogs caixas;
  caixas.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
  conclui();
}

// The plan's cell open for editing now (closed ones linger until deleted).
QLineEdit* celulaAberta(FVendas& f) {
  for (QLineEdit* e : f.DBGrid2->viewport()->findChildren<QLineEdit*>())
    if (!e->isHidden()) return e;
  return nullptr;
}

// Types into a cell of the plan's grid as the cashier does: a double click
// opens it, the text replaces what it showed, and Enter writes it into the
// row (the row itself is stored when it is left). False when no cell opened.
bool digitaNoPlano(FVendas& f, int linha, int coluna, const QString& texto, bool enter) {
  const QModelIndex celula = f.DBGrid2->model()->index(linha, coluna);
  f.DBGrid2->setCurrentIndex(celula);
  f.DBGrid2->edit(celula);
  QLineEdit* editor = celulaAberta(f);
  if (!editor) return false;
  editor->selectAll();
  forms::test::TypeText(editor, enter ? texto + QLatin1Char('\r') : texto);
  QCoreApplication::processEvents();  // the view closes an editor on the next turn
  return true;
}

void aceitaVale(FVendas& f, const QString& codigo, const QString& valor) {
  clica(f.CValeCli);
  forms::test::TypeText(f.Text21, codigo + QLatin1Char('\r'));
  forms::test::TypeText(f.Text22, valor + QLatin1Char('\r'));
}

// The plan's page garbled by a failing disk after the plan was written:
// the file's change counter moves as another station's write moves it, so
// that every connection reads the page afresh.
void perdePaginaDoPlano(LojaVendas& loja) {
  const QString aux = loja.caminho(store::Banco::MDBAux);
  dano::Danifica(aux, QStringLiteral("PrazoTemp"));
  QFile f(aux);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek(24));
  const QByteArray antes = f.read(4);
  QCOMPARE(antes.size(), 4);
  const quint32 contador = qFromBigEndian<quint32>(antes.constData()) + 1;
  QByteArray depois(4, '\0');
  qToBigEndian(contador, depois.data());
  QVERIFY(f.seek(24));
  QCOMPARE(f.write(depois), qint64(4));
}

// The sale of 25,00 in two instalments, the plan just made, the damage
// of the files told as the program tells it.
FVendas& duasParcelasDe12e50(LojaVendas& loja) {
  store::LigaAvisoConserto();
  FVendas& f = vendaDe25(loja);
  f.Check2->click();
  escolhe(f.Combo3, QStringLiteral("2"));
  return f;
}

}  // namespace

class TstPrazo : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { setup::ParaORelogio(); }  // sold on 31/12/2024, in its last second
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() { forms::DestroyAll(); }

  void dueDates_data() {
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QDate>("primeira");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<QDate>>("vencimentos");
    QTest::newRow("31 jan") << D("31/01/2024") << D("01/03/2024") << 0 << QList<QDate>{};
    QTest::newRow("31 mar") << D("31/03/2025") << D("01/05/2025") << 0 << QList<QDate>{};
    QTest::newRow("31 dec") << D("31/12/2025") << D("31/01/2026") << 0 << QList<QDate>{};
    QTest::newRow("15 may") << D("15/05/2025") << D("15/06/2025") << 0 << QList<QDate>{};
    QTest::newRow("from the 15th") << QDate() << D("15/01/2025") << 8
                                   << QList<QDate>{D("15/01/2025"), D("15/02/2025"), D("15/03/2025"), D("15/04/2025"),
                                                   D("15/05/2025"), D("15/06/2025"), D("15/07/2025"), D("15/08/2025")};
    QTest::newRow("from the 31st") << QDate() << D("31/01/2025") << 8
                                   << QList<QDate>{D("31/01/2025"), D("31/03/2025"), D("31/05/2025"), D("31/07/2025"),
                                                   D("31/08/2025"), D("31/10/2025"), D("31/12/2025"), D("31/01/2026")};
    QTest::newRow("from 30 jan") << QDate() << D("30/01/2025") << 3
                                 << QList<QDate>{D("30/01/2025"), D("30/03/2025"), D("30/04/2025")};
    QTest::newRow("29 jan, leap year") << QDate() << D("29/01/2024") << 3
                                       << QList<QDate>{D("29/01/2024"), D("29/02/2024"), D("29/03/2024")};
  }
  void dueDates() {
    QFETCH(QDate, hoje);
    QFETCH(QDate, primeira);
    QFETCH(int, n);
    QFETCH(QList<QDate>, vencimentos);
    if (hoje.isValid()) QCOMPARE(PrimeiroVencimento(hoje), primeira);
    QList<QDate> datas;
    for (const ParcelaVenda& p : PlanoDeParcelas(M("100"), n, primeira, QStringLiteral("DINHEIRO"))) datas << p.data;
    QCOMPARE(datas, vencimentos);
  }

  // Amounts to four decimals that add up to the total exactly.
  void instalmentAmountsAddUp_data() {
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("valores");
    QTest::newRow("100 in 3") << "100" << 3 << QStringList{"33,3333", "33,3333", "33,3334"};
    QTest::newRow("100 in 6") << "100" << 6 << QStringList{"16,6667", "16,6667", "16,6667", "16,6667", "16,6667", "16,6665"};
    QTest::newRow("90 in 3") << "90" << 3 << QStringList{"30", "30", "30"};
  }
  void instalmentAmountsAddUp() {
    QFETCH(QString, total);
    QFETCH(int, n);
    QFETCH(QStringList, valores);
    QStringList got;
    dao::Money soma;
    for (const ParcelaVenda& p : PlanoDeParcelas(*dao::Money::parse(total), n, D("10/01/2025"), {})) {
      got << p.valor.toPlainText();
      soma += p.valor;
    }
    QCOMPARE(got, valores);
    QCOMPARE(soma, *dao::Money::parse(total));
  }

  // The road of one credit sale: three instalments entered at the counter,
  // one edited, the sale concluded; one instalment received in the
  // register window while a later cash register is open, and that
  // register's closing counts it.
  void aCreditSaleFromTheCounterToTheClosing() {
    LojaVendas loja;
    tresProdutos(loja);
    loja.caixaAberto(7, QStringLiteral("ANA"));
    FVendas& f = forms::Show<FVendas>();
    listaDaVenda(f);  // 53,70
    f.MPagar->trigger();
    digita(f.Text11, QStringLiteral("5"));
    QCOMPARE(f.Text12->text(), QStringLiteral("2,68"));
    QCOMPARE(f.Label8->text(), QStringLiteral("51,02"));

    f.Check2->click();
    QVERIFY(f.Frame7->isVisibleTo(&f));
    QCOMPARE(f.Combo4->currentText(), QStringLiteral("DINHEIRO"));
    QCOMPARE(f.Combo3->count(), 50);
    const QDate primeira(2025, 1, 31);  // a month after the sale
    QCOMPARE(f.Text20->text(), dataTexto(primeira));
    escolhe(f.Combo3, QStringLiteral("3"));
    const auto linhas = plano(loja);
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas[0][2].toMoney().toPlainText(), QStringLiteral("17,0067"));
    QCOMPARE(linhas[2][2].toMoney().toPlainText(), QStringLiteral("17,0066"));
    QVERIFY(f.DBGrid2->isEnabled());

    // The second instalment by cheque, after a date that is no date.
    f.Data3->MoveTo(1);
    clica(f.CEditarFinalizar);
    QVERIFY(f.Frame8->isVisibleTo(&f));
    QCOMPARE(f.Label33->text(), QStringLiteral("2"));
    QCOMPARE(f.Text19->text(), QStringLiteral("17,00"));
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Data inválida!!!"));
      digita(f.Text18, QStringLiteral("31/02/2026"));
      clica(f.COkPrazo);
    }
    QVERIFY(f.Frame8->isVisibleTo(&f));
    const QDate segunda = PlanoDeParcelas(M("51,02"), 3, primeira, {})[1].data;
    digita(f.Text18, dataTexto(segunda));
    f.Combo5->setEditText(QStringLiteral("CHEQUE"));
    clica(f.COkPrazo);
    QVERIFY(!f.Frame8->isVisibleTo(&f));

    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("Deseja imprimir recibo?"));
      clica(f.CFinalizarPrazo);
    }
    QCOMPARE(f.Label42->text(), QStringLiteral("Cód. da Venda: 1"));
    const QString detalhes = forms::Get<FRecibo>().Text3->toPlainText();
    QVERIFY2(detalhes.contains(QStringLiteral("Parcela: 2 - Valor: R$ 17,00 Venc.: ") + dataTexto(segunda) + QLatin1Char('\n')),
             qPrintable(detalhes));
    QVERIFY(!f.Check2->isChecked());
    QVERIFY(plano(loja).isEmpty());
    QCOMPARE(f.ProximoItem, qint16(1));
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("8"));
    QCOMPARE(loja.estoque(QStringLiteral("CAFÉ TORRADO 500G")).toMoney(), M("7"));
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      dao::Recordset p = fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo ORDER BY NumdaParcela"));
      QCOMPARE(p.RecordCount(), 3);
      const QList<QDate> datas{primeira, segunda, PlanoDeParcelas(M("51,02"), 3, primeira, {})[2].data};
      const QStringList valores{"17,0067", "17,0067", "17,0066"};
      const QStringList formas{"DINHEIRO", "CHEQUE", "DINHEIRO"};
      for (int i = 0; i < 3; ++i, p.MoveNext()) {
        QCOMPARE(p["Produto"].toString(), QStringLiteral("VENDA A PRAZO - Parcela %1 de 3").arg(i + 1));
        QCOMPARE(p["CodVenda"].toInt(), 1);
        QCOMPARE(p["ValParc"].toMoney().toPlainText(), valores[i]);
        QCOMPARE(p["Valor"].toMoney(), M("51,02"));
        QCOMPARE(p["Total"].toMoney(), M("53,70"));
        QCOMPARE(p["Data"].toDate(), datas[i]);
        QCOMPARE(p["Pag"].toString(), formas[i]);
        QCOMPARE(p["Pago"].toString(), QStringLiteral("NÃO"));
        QCOMPARE(p["Cliente"].toString(), QStringLiteral("BALCÃO"));
        QCOMPARE(p["Cx"].toInt(), 7);
        QCOMPARE(p["ComDesc"].toInt(), 1);
        QCOMPARE(p["Mes"].toInt(), 12);  // the sale's
      }
      dao::Recordset itens = fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazoProd ORDER BY Cod"));
      QCOMPARE(itens.RecordCount(), 3);
      QCOMPARE(itens["Produto"].toString(), QStringLiteral("CAMISETA AZUL"));
      QCOMPARE(itens["Qtde"].toInt(), 2);
      QCOMPARE(itens["ValUnit"].toMoney(), M("12,50"));
      // Register 7 is closed; register 8 is open when the customer pays.
      fdb.Execute(QStringLiteral("UPDATE Cx SET Fechou = 1 WHERE Cod = 7"));
      fdb.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Val1, Fechou) VALUES (8, 'BETO', 0, 0)"));
    }
    forms::DestroyAll();
    store::CodCaixa = 8;
    store::NomeCaixa = QStringLiteral("BETO");

    FVendasPrazo& r = forms::Show<FVendasPrazo>();
    QCOMPARE(r.Label1->text(), QStringLiteral("TOTAL A RECEBER: R$ 51,02"));
    QCOMPARE(r.Label2->text(), QStringLiteral("TOTAL RECEBIDO:   R$ 0,00"));
    QCOMPARE(r.DBGrid1->model()->rowCount(), 3);
    QCOMPARE(r.DBGrid2->model()->rowCount(), 3);  // the sale's items
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      clica(r.CReceb);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbInformation));
    }
    QCOMPARE(r.Label1->text(), QStringLiteral("TOTAL A RECEBER: R$ 34,01"));
    QCOMPARE(r.Label2->text(), QStringLiteral("TOTAL RECEBIDO:   R$ 17,00"));
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      dao::Recordset p = fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo WHERE NumdaParcela = 1"));
      QCOMPARE(p["Pago"].toString(), QStringLiteral("SIM"));
      QCOMPARE(p["DtReceb"].toDate(), setup::MomentoDoTeste().date());
      QCOMPARE(p["CxReceb"].toInt(), 8);
    }
    // Received already: refused, the totals stay.
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Esta parcela já foi paga!!!"));
      r.Data1->MoveTo(0);
      clica(r.CReceb);
    }
    QCOMPARE(r.Label2->text(), QStringLiteral("TOTAL RECEBIDO:   R$ 17,00"));
    forms::DestroyAll();

    // The drawer of register 8 holds the instalment; register 7's does not.
    {
      dao::Database fdb = finance::AbreCaixaComVendas();
      QCOMPARE(finance::SomaEntradas(fdb, 7), dao::Money());
    }
    forms::ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Caixa Fechado com Sucesso!!!"));
    auto& fechar = forms::Show<finance::FFecharCaixa>();
    QCOMPARE(fechar.Label20->text().toInt(), 8);
    QCOMPARE(fechar.Label10->text(), QStringLiteral("17,00"));
    clica(fechar.CFechar);
    dao::Database fdb = loja.abre(store::Banco::MDBF);
    dao::Recordset cx = fdb.OpenRecordset(QStringLiteral("SELECT * FROM Cx WHERE Cod = 8"));
    QCOMPARE(cx["Fechou"].toInt(), 1);
    QCOMPARE(cx["ValAc"].toMoney().toText2(), QStringLiteral("17,00"));
  }

  // Another station got to the instalment first: it received it, and that
  // receipt stands, or it deleted it, and the list lets it go.
  void anInstalmentIsReceivedOnce_data() {
    QTest::addColumn<QString>("outra");     // what the other station did meanwhile
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("linhas");        // instalments listed afterwards
    QTest::newRow("recebida") << "UPDATE VPrazo SET Pago = 'SIM', CxReceb = 2" << "Esta parcela já foi paga!!!" << 1;
    QTest::newRow("excluída") << "DELETE FROM VPrazo" << "Esta parcela foi excluída em outra estação!!!" << 0;
  }
  void anInstalmentIsReceivedOnce() {
    QFETCH(QString, outra);
    QFETCH(QString, mensagem);
    QFETCH(int, linhas);
    LojaVendas loja;
    loja.caixaAberto(3, QStringLiteral("ANA"));
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      umaParcela(fdb);
    }
    FVendasPrazo& r = forms::Show<FVendasPrazo>();
    loja.abre(store::Banco::MDBF).Execute(outra);
    forms::ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, mensagem);
    clica(r.CReceb);
    QCOMPARE(r.DBGrid1->model()->rowCount(), linhas);
    dao::Database fdb = loja.abre(store::Banco::MDBF);
    dao::Recordset rs = fdb.OpenRecordset(QStringLiteral("VPrazo"));
    QCOMPARE(rs.RecordCount(), linhas);
    if (linhas) QCOMPARE(rs["CxReceb"].toInt(), 2);
  }

  // Another station closes the register and opens the next one while this
  // station receives: the instalment goes to the register open when it is
  // written, never to the one just closed.
  void aClosingElsewhereWhileReceiving() {
    LojaVendas loja;
    loja.caixaAberto(3, QStringLiteral("ANA"));
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      umaParcela(fdb);
    }
    FVendasPrazo& r = forms::Show<FVendasPrazo>();
    QSemaphore escrevendo, esperando;
    esperandoTrava = &esperando;
    dao::LockWaitHook = [] { esperandoTrava->release(); };
    const auto semGancho = qScopeGuard([] { dao::LockWaitHook = nullptr; });
    bool esperou = false;
    std::thread outra([&] {
      sqlite3* db = nullptr;
      sqlite3_open(loja.caminho(store::Banco::MDBF).toUtf8().constData(), &db);
      sqlite3_busy_timeout(db, 15000);
      sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE Cx SET Fechou = 1 WHERE Cod = 3; "
                       "INSERT INTO Cx (Cod, Nome, Fechou) VALUES (4, 'BIA', 0)", nullptr, nullptr, nullptr);
      escrevendo.release();
      // The closing is still being written when this station comes to write.
      esperou = esperando.tryAcquire(1, 120000);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
    escrevendo.acquire();
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      clica(r.CReceb);
    }
    outra.join();
    QVERIFY(esperou);
    dao::Database fdb = loja.abre(store::Banco::MDBF);
    QCOMPARE(fdb.OpenRecordset(QStringLiteral("VPrazo"))["CxReceb"].toInt(), 4);
  }

  // Sorting, deleting, and what counts as received.
  void theRegisterSortsDeletesAndCounts() {
    LojaVendas loja;
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      const QString ins = QStringLiteral("INSERT INTO VPrazo (Cliente, CodVenda, NumdaParcela, ValParc, Valor, Data, Pag, Pago, DtReceb) "
                                         "VALUES (?, ?, ?, ?, 100, ?, ?, ?, ?)");
      fdb.Execute(ins, {QStringLiteral("ANA"), 1, 1, M("33,3333"), D("10/01/2025"), QStringLiteral("DINHEIRO"), QStringLiteral("SIM"), D("09/01/2025")});
      fdb.Execute(ins, {QStringLiteral("ANA"), 1, 2, M("33,3333"), D("10/02/2025"), QStringLiteral("DINHEIRO"), QStringLiteral("NÃO"), dao::Value()});
      fdb.Execute(ins, {QStringLiteral("BIA"), 2, 1, M("10"), D("05/01/2025"), dao::Value(), QStringLiteral("NÃO"), dao::Value()});
    }
    FVendasPrazo& r = forms::Show<FVendasPrazo>();
    // A Null payment type counts as received.
    QCOMPARE(r.Label1->text(), QStringLiteral("TOTAL A RECEBER: R$ 33,33"));
    QCOMPARE(r.Label2->text(), QStringLiteral("TOTAL RECEBIDO:   R$ 43,33"));
    auto coluna = [&](int c) {
      QStringList l;
      for (int i = 0; i < r.DBGrid1->model()->rowCount(); ++i) l << r.DBGrid1->model()->index(i, c).data().toString();
      return l;
    };
    clica(r.COrgPag);
    QCOMPARE(coluna(6), (QStringList{"NÃO", "NÃO", "SIM"}));
    clica(r.COrgDtVenc);
    QCOMPARE(coluna(0), (QStringList{"BIA", "ANA", "ANA"}));
    clica(r.COrgDt);
    QCOMPARE(coluna(6).last(), QStringLiteral("SIM"));
    clica(r.COrgCli);
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, QStringLiteral("Tem Certeza?"));
      clica(r.CDel);
    }
    QCOMPARE(r.DBGrid1->model()->rowCount(), 2);
    QCOMPARE(r.Label2->text(), QStringLiteral("TOTAL RECEBIDO:   R$ 43,33"));  // not recomputed
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 2);
  }

  // The register this station knew of was closed at another station and a
  // new one opened: the instalment goes to the register open now.
  void anInstalmentGoesToTheRegisterOpenNow() {
    LojaVendas loja;
    loja.caixaAberto(3, QStringLiteral("ANA"));
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      umaParcela(fdb);
      fdb.Execute(QStringLiteral("UPDATE Cx SET Fechou = 1 WHERE Cod = 3"));
      fdb.Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Fechou) VALUES (4, 'BIA', 0)"));
    }
    FVendasPrazo& r = forms::Show<FVendasPrazo>();
    forms::ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
    clica(r.CReceb);
    dao::Database fdb = loja.abre(store::Banco::MDBF);
    QCOMPARE(fdb.OpenRecordset(QStringLiteral("VPrazo"))["CxReceb"].toInt(), 4);
  }

  // What cannot be done is refused plainly and changes nothing.
  void refusalsOfThePlanAndTheRegister() {
    LojaVendas loja;
    tresProdutos(loja);
    loja.caixaAberto(7, QStringLiteral("ANA"));
    {
      FVendasPrazo& r = forms::Show<FVendasPrazo>();
      forms::ScriptedDialogs nenhuma;  // an empty register: nothing to delete, nothing said
      clica(r.CDel);
      QCOMPARE(r.Label1->text(), QStringLiteral("TOTAL A RECEBER: R$ 0,00"));
      QCOMPARE(r.Label2->text(), QStringLiteral("TOTAL RECEBIDO:   R$ 0,00"));
    }
    forms::DestroyAll();
    FVendas& f = forms::Show<FVendas>();
    listaDaVenda(f);
    f.MPagar->trigger();
    f.Check2->click();
    // keys typed into the number box have no effect
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_3, Qt::Key_End}) QTest::keyClick(f.Combo3, k);
    QCOMPARE(f.Combo3->currentIndex(), -1);
    QVERIFY(plano(loja).isEmpty());
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Não há parcelas computadas!!!"));
      clica(f.CEditarFinalizar);
      QVERIFY(!f.Frame8->isVisibleTo(&f));
      caixas.Answer(forms::vbOK, QStringLiteral("Data inválida!!!"));
      digita(f.Text20, QStringLiteral("amanhã"));
      escolhe(f.Combo3, QStringLiteral("2"));
      QVERIFY(plano(loja).isEmpty());
      // Concluding without a plan takes no sale number and keeps the items.
      caixas.Answer(forms::vbOK, QStringLiteral("Não há parcelas computadas!!!"));
      clica(f.CFinalizarPrazo);
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 0);
    QCOMPARE(f.ProximoItem, qint16(4));
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("10"));
  }

  // A credit sale whose write fails stores nothing and takes no number.
  // A plan whose page is lost is no plan without instalments: concluding
  // says it could not read the instalments (the question the first time
  // only), stores nothing and keeps the sale at the counter, with no
  // receipt; the box "a prazo" ticked again says so too and offers no plan
  // over what it could not read.
  void aPlanThatCannotBeReadIsToldNotTakenForNone() {
    LojaVendas loja;
    FVendas& f = duasParcelasDe12e50(loja);
    QCOMPARE(plano(loja).size(), 2);
    const qint16 itens = f.ProximoItem;
    perdePaginaDoPlano(loja);
    if (QTest::currentTestFailed()) return;
    const QString oQue = QStringLiteral("as parcelas da venda a prazo");
    for (bool pergunta : {true, false}) {
      forms::ScriptedDialogs caixas;
      caixas.Answer(pergunta ? forms::vbNo : forms::vbOK, oQue);
      clica(f.CFinalizarPrazo);
      QCOMPARE(caixas.Boxes().size(), 1);
      QCOMPARE(caixas.Boxes().first().buttons, pergunta ? int(forms::vbYesNo) : int(forms::vbOKOnly));
      for (const char* t : {"CodVenda", "VPrazo", "VPrazoProd"})
        QCOMPARE(loja.linhas(store::Banco::MDBF, QString::fromLatin1(t)), 0);
      QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 0);
      QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("10"));
      QCOMPARE(f.ProximoItem, itens);  // the shirts wait for another try
      QVERIFY(f.Check2->isChecked());
      QVERIFY(forms::Get<FRecibo>().isHidden());
    }
    f.Frame7->grab().save(QDir::temp().filePath("balcora-plano-ilegivel.png"));

    f.Check2->click();  // the sale at sight
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, oQue);
      f.Check2->click();
    }
    QVERIFY(!f.Check2->isChecked());
    QVERIFY(!f.Frame7->isVisibleTo(&f));
  }

  // The plan's page is lost once the sale is stored, while the cashier is
  // asked about the receipt: the receipt lists the instalments the sale was
  // stored with, every one, not the plan's table read again.
  void theReceiptListsTheInstalmentsStored() {
    LojaVendas loja;
    FVendas& f = duasParcelasDe12e50(loja);
    const auto linhas = plano(loja);
    QCOMPARE(linhas.size(), 2);
    {
      forms::ScriptedDialogs caixas(forms::ScriptedDialogs::RecordOnly);
      caixas.Answer(forms::vbYes, QStringLiteral("Deseja imprimir recibo?"));
      AoMostrar disco(QStringLiteral("Deseja imprimir recibo?"), [&] { perdePaginaDoPlano(loja); });
      clica(f.CFinalizarPrazo);
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 2);
    const QString detalhes = forms::Get<FRecibo>().Text3->toPlainText();
    for (int i = 0; i < 2; ++i)
      QVERIFY2(detalhes.contains(QStringLiteral("Parcela: %1 - Valor: R$ 12,50 Venc.: ").arg(i + 1) +
                                 dataTexto(linhas[i][1].toDate()) + QLatin1Char('\n')),
               qPrintable(detalhes));
  }

  void aFailingCreditSaleLeavesNoTrace() {
    LojaVendas loja;
    tresProdutos(loja);
    loja.caixaAberto(7, QStringLiteral("ANA"));
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      QCOMPARE(sqlite3_exec(fdb.handle(),
                            "CREATE TRIGGER Falha BEFORE INSERT ON VPrazoProd WHEN NEW.Produto = 'CAFÉ TORRADO 500G' "
                            "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END",
                            nullptr, nullptr, nullptr),
               SQLITE_OK);
    }
    voucher(loja, QStringLiteral("000123"), "10", 0);
    FVendas& f = forms::Show<FVendas>();
    listaDaVenda(f);
    f.MPagar->trigger();
    aceitaVale(f, QStringLiteral("000123"), QStringLiteral("10"));
    f.Check2->click();
    escolhe(f.Combo3, QStringLiteral("3"));
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível gravar a venda!!!"));
      clica(f.CFinalizarPrazo);
    }
    for (const char* t : {"CodVenda", "VPrazo", "VPrazoProd"})
      QCOMPARE(loja.linhas(store::Banco::MDBF, QString::fromLatin1(t)), 0);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("10"));
    QCOMPARE(usado(loja, QStringLiteral("000123")), 0);
    QCOMPARE(plano(loja).size(), 3);  // the plan stays for another try
  }

  // The sale changes after its plan was made: concluding shows the plan
  // made again for the total the sale is stored with (same number, same due
  // dates and payment types) and stores nothing until the cashier concludes
  // again; then the instalments add up to the sale's total.
  void aPlanFollowsASaleThatChangedAfterIt_data() {
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("parcela");
    QTest::newRow("item scanned after the plan") << "item" << "30" << "15";
    QTest::newRow("percentage typed after the plan") << "percentual" << "22,5" << "11,25";
    QTest::newRow("IPI typed after the plan") << "ipi" << "26,5" << "13,25";
  }
  void aPlanFollowsASaleThatChangedAfterIt() {
    QFETCH(QString, mudanca);
    QFETCH(QString, total);
    QFETCH(QString, parcela);
    LojaVendas loja;
    FVendas& f = vendaDe25(loja);
    f.Check2->click();
    escolhe(f.Combo3, QStringLiteral("2"));
    const auto antes = plano(loja);
    QCOMPARE(antes[0][2].toMoney(), M("12,5"));
    f.Data3->MoveTo(1);
    clica(f.CEditarFinalizar);
    f.Combo5->setEditText(QStringLiteral("CHEQUE"));
    clica(f.COkPrazo);
    if (mudanca == QLatin1String("item")) {
      bipa(f, QStringLiteral("7891000000028"));
    } else if (mudanca == QLatin1String("percentual")) {
      digita(f.Text11, QStringLiteral("10"));
    } else {
      if (!f.Check3->isChecked()) f.Check3->click();
      digita(f.Text23, QStringLiteral("1,50"));
    }
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("As parcelas foram calculadas novamente"));
      clica(f.CFinalizarPrazo);
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 0);
    QVERIFY(f.Frame7->isVisibleTo(&f));
    QVERIFY(f.Check2->isChecked());
    const auto refeito = plano(loja);
    QCOMPARE(refeito.size(), 2);
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(refeito[i][1], antes[i][1]);
      QCOMPARE(refeito[i][2].toMoney(), M(qPrintable(parcela)));
    }
    QCOMPARE(refeito[1][3].toString(), QStringLiteral("CHEQUE"));

    semRecibo([&] { clica(f.CFinalizarPrazo); });
    dao::Database fdb = loja.abre(store::Banco::MDBF);
    dao::Recordset p = fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo ORDER BY NumdaParcela"));
    QCOMPARE(p.RecordCount(), 2);
    dao::Money soma;
    for (; !p.Eof(); p.MoveNext()) {
      QCOMPARE(p["Valor"].toMoney(), M(qPrintable(total)));
      soma += p["ValParc"].toMoney();
    }
    QCOMPARE(soma, M(qPrintable(total)));
  }

  // What the cashier typed into the plan's grid is what the credit sale
  // stores, the cell typed last included, whether Enter wrote it into its
  // row (the row not left) or it is still open: amounts that add up to the
  // total stay as typed, a due date as typed, nothing is asked again, and
  // closing the counter afterwards finds nothing left over to store.
  void thePlanStoresWhatWasTypedInItsGrid_data() {
    QTest::addColumn<int>("coluna");            // 1 "Data", 2 "Valor (R$)"
    QTest::addColumn<QStringList>("digitado");  // row by row; "" leaves the row as planned
    QTest::addColumn<bool>("enter");            // Enter pressed in the last cell typed
    QTest::addColumn<QStringList>("valores");   // stored instalments
    QTest::addColumn<QString>("ultimaData");    // the last instalment's due date; "" as planned
    QTest::addColumn<bool>("f5");               // concluded with F5 rather than the plan's button
    const QStringList digitados{"5", "3", "3,10"};
    const QStringList gravados{"5,00", "3,00", "3,10"};
    QTest::newRow("amounts, Enter pressed") << 2 << digitados << true << gravados << "" << false;
    QTest::newRow("amounts, the last cell open") << 2 << digitados << false << gravados << "" << false;
    QTest::newRow("amounts, the last cell open, F5") << 2 << digitados << false << gravados << "" << true;
    QTest::newRow("a due date in the last row") << 1 << QStringList{"", "", "25/12/2030"} << true
                                                << QStringList{"3,70", "3,70", "3,70"} << "25/12/2030" << false;
  }
  void thePlanStoresWhatWasTypedInItsGrid() {
    QFETCH(int, coluna);
    QFETCH(QStringList, digitado);
    QFETCH(bool, enter);
    QFETCH(QStringList, valores);
    QFETCH(QString, ultimaData);
    QFETCH(bool, f5);
    LojaVendas loja;
    FVendas& f = planoDe3Em11e10(loja);
    const QList<QDate> planejadas{plano(loja)[0][1].toDate(), plano(loja)[1][1].toDate(), plano(loja)[2][1].toDate()};
    for (int i = 0; i < digitado.size(); ++i)
      if (!digitado[i].isEmpty()) QVERIFY(digitaNoPlano(f, i, coluna, digitado[i], i < digitado.size() - 1 || enter));
    QCOMPARE(celulaAberta(f) != nullptr, !enter);
    semRecibo([&] { f5 ? f.MConcluir->trigger() : clica(f.CFinalizarPrazo); });
    QCOMPARE(f.Label42->text(), QStringLiteral("Cód. da Venda: 1"));
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      dao::Recordset p = fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo ORDER BY NumdaParcela"));
      QStringList gravados;
      for (int i = 0; !p.Eof(); p.MoveNext(), ++i) {
        gravados << p["ValParc"].toMoney().toText2();
        QCOMPARE(p["Valor"].toMoney(), M("11,10"));
        QCOMPARE(p["Data"].toDate(), i == 2 && !ultimaData.isEmpty() ? D(qPrintable(ultimaData)) : planejadas[i]);
      }
      QCOMPARE(gravados, valores);
    }
    forms::ScriptedDialogs nada;  // nothing of the plan is left to store
    clica(f.CSair);
  }

  // Amounts typed that do not add up to the total are the cashier's to
  // mend: concluding says so with both sums, keeps them and stores nothing;
  // mended, they are stored as typed.
  void typedAmountsThatDoNotAddUpAreMended() {
    LojaVendas loja;
    FVendas& f = planoDe3Em11e10(loja);
    const QStringList digitados{"5", "3", "3"};
    for (int i = 0; i < 3; ++i) QVERIFY(digitaNoPlano(f, i, 2, digitados[i], true));
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("A soma das parcelas (R$ 11,00) não confere com o total da venda (R$ 11,10)!!!"));
      clica(f.CFinalizarPrazo);
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QVERIFY(f.Frame7->isVisibleTo(&f));
    QVERIFY(f.Check2->isChecked());
    const auto linhas = plano(loja);
    for (int i = 0; i < 3; ++i) QCOMPARE(linhas[i][2].toMoney(), M(qPrintable(digitados[i])));
    QVERIFY(digitaNoPlano(f, 2, 2, QStringLiteral("3,10"), true));
    semRecibo([&] { clica(f.CFinalizarPrazo); });
    QCOMPARE(parcelasGravadas(loja), (QStringList{"5,00", "3,00", "3,10"}));
  }

  // Typed amounts that add up to the total but hold one below zero or a
  // zero are refused at concluding, nothing stored; mended, the sale goes.
  void anInstalmentBelowOrAtZeroIsRefused_data() {
    QTest::addColumn<QStringList>("digitados");
    QTest::newRow("a negative one") << QStringList{"-10", "11,10", "10"};
    QTest::newRow("two zeros") << QStringList{"11,10", "0", "0"};
  }
  void anInstalmentBelowOrAtZeroIsRefused() {
    QFETCH(QStringList, digitados);
    LojaVendas loja;
    FVendas& f = planoDe3Em11e10(loja);
    for (int i = 0; i < 3; ++i) QVERIFY(digitaNoPlano(f, i, 2, digitados[i], true));
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("O valor de cada parcela deve ser maior que zero!!!"));
      clica(f.CFinalizarPrazo);
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 0);
    QVERIFY(f.Frame7->isVisibleTo(&f));
    for (int i = 0; i < 3; ++i) QVERIFY(digitaNoPlano(f, i, 2, QStringLiteral("3,70"), true));
    semRecibo([&] { clica(f.CFinalizarPrazo); });
    QCOMPARE(parcelasGravadas(loja), (QStringList{"3,70", "3,70", "3,70"}));
  }

  // A cell of the plan whose text its row refused holds the credit sale:
  // concluding tells it again and stores nothing, the cell stays open with
  // the text; mended, it is stored as typed.
  void aRefusedCellOfThePlanHoldsTheSale() {
    LojaVendas loja;
    FVendas& f = planoDe3Em11e10(loja);
    QVERIFY(digitaNoPlano(f, 0, 2, QStringLiteral("5"), true));
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("aceita somente números"));
      QVERIFY(digitaNoPlano(f, 1, 2, QStringLiteral("dois e 40"), true));
    }
    {
      forms::ScriptedDialogs caixas;  // told again as the button takes the focus, and only that
      caixas.Answer(forms::vbOK, QStringLiteral("aceita somente números"));
      clica(f.CFinalizarPrazo);
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QVERIFY(f.Frame7->isVisibleTo(&f));
    QLineEdit* celula = celulaAberta(f);
    QVERIFY(celula);
    QCOMPARE(celula->text(), QStringLiteral("dois e 40"));
    celula->setText(QStringLiteral("2,40"));
    semRecibo([&] { clica(f.CFinalizarPrazo); });
    QCOMPARE(parcelasGravadas(loja), (QStringList{"5,00", "2,40", "3,70"}));
  }

  // What was typed into a plan goes with that plan when it is made again
  // or the credit sale is given up: the new plan is the one computed, and
  // nothing typed into the old one turns up later as a box about a row
  // that is gone, neither then nor on closing the counter.
  void whatWasTypedGoesWithItsPlan_data() {
    QTest::addColumn<QString>("como");
    QTest::addColumn<bool>("enter");  // Enter pressed in the cell, or the cell left open
    QTest::newRow("the number chosen again") << "numero" << true;
    QTest::newRow("the number chosen again, the cell open") << "numero" << false;
    QTest::newRow("Cancelar") << "cancelar" << true;
    QTest::newRow("the box unticked") << "desmarca" << true;
  }
  void whatWasTypedGoesWithItsPlan() {
    QFETCH(QString, como);
    QFETCH(bool, enter);
    LojaVendas loja;
    FVendas& f = planoDe3Em11e10(loja);
    QVERIFY(digitaNoPlano(f, 1, 2, QStringLiteral("5"), enter));
    forms::ScriptedDialogs nada;
    if (como == QLatin1String("cancelar")) clica(f.CCancPrazo);
    if (como == QLatin1String("desmarca")) f.Check2->click();
    if (!f.Check2->isChecked()) {
      QVERIFY(plano(loja).isEmpty());
      f.Check2->click();
    }
    escolhe(f.Combo3, QStringLiteral("3"));
    const auto linhas = plano(loja);
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas[1][2].toMoney(), M("3,70"));
    QCOMPARE(f.DBGrid2->CellText(1, 2), QStringLiteral("R$ 3,70"));
    clica(f.CSair);
  }

  // An item scanned while the payment panel is open is in the plan made
  // after it, without a detour through a refusal.
  void aPlanIsMadeFromTheListAsItStands() {
    LojaVendas loja;
    FVendas& f = vendaDe25(loja);
    bipa(f, QStringLiteral("7891000000028"));
    f.Check2->click();
    escolhe(f.Combo3, QStringLiteral("2"));
    const auto linhas = plano(loja);
    QCOMPARE(linhas.size(), 2);
    QCOMPARE(linhas[0][2].toMoney(), M("15"));
    QCOMPARE(f.Label8->text(), QStringLiteral("30,00"));
    semRecibo([&] { clica(f.CFinalizarPrazo); });
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 2);
  }

  // A credit sale refused at concluding keeps its plan panel in sight, the
  // plan kept for another try.
  void aRefusedCreditSaleShowsItsPlanAgain_data() {
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("discount above the total") << "desconto" << "O desconto não pode ser maior que o total da compra!!!";
    QTest::newRow("negative discount") << "negativo" << "O desconto não pode ser negativo!!!";
    QTest::newRow("failed write") << "gravacao" << "Não foi possível gravar a venda!!!";
  }
  void aRefusedCreditSaleShowsItsPlanAgain() {
    QFETCH(QString, recusa);
    QFETCH(QString, mensagem);
    LojaVendas loja;
    FVendas& f = vendaDe25(loja);
    if (recusa == QLatin1String("gravacao")) {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      QCOMPARE(sqlite3_exec(fdb.handle(), "CREATE TRIGGER Falha BEFORE INSERT ON VPrazo BEGIN SELECT RAISE(ABORT, 'disco cheio'); END",
                            nullptr, nullptr, nullptr),
               SQLITE_OK);
    }
    f.Check2->click();
    escolhe(f.Combo3, QStringLiteral("2"));
    if (recusa == QLatin1String("desconto")) digita(f.Text11, QStringLiteral("150"));
    if (recusa == QLatin1String("negativo")) digita(f.Text12, QStringLiteral("-5"));
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, mensagem);
      clica(f.CFinalizarPrazo);
    }
    QVERIFY(f.Check2->isChecked());
    QVERIFY(f.Frame7->isVisibleTo(&f));
    QCOMPARE(plano(loja).size(), 2);
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 0);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("10"));
  }

  void voucherChecks_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("no value") << "000123" << " " << "Preencha o valor!!!";
    QTest::newRow("above the sale") << "000123" << "30" << "O valor do vale não pode ser maior que o valor da venda!!!";
    QTest::newRow("not a number") << "000123" << "dez" << "O valor do vale não é um valor válido!!!";
    QTest::newRow("code without zeros") << "123" << "10" << "Não há vale com este código cadastrado!!!";
    QTest::newRow("crafted code") << "x' OR CB <> 'x" << "10" << "Não há vale com este código cadastrado!!!";
    QTest::newRow("used") << "000777" << "5" << "Este vale já foi utilizado e não tem mais validade de compras!!!";
    QTest::newRow("other value") << "000123" << "9,99" << "O valor digitado não corresponde ao valor do vale!!!";
  }
  void voucherChecks() {
    QFETCH(QString, codigo);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    LojaVendas loja;
    voucher(loja, QStringLiteral("000123"), "10", 0);
    voucher(loja, QStringLiteral("000777"), "5", 1);
    FVendas& f = vendaDe25(loja);
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, mensagem);
      aceitaVale(f, codigo, valor);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QCOMPARE(f.ValeAceito, quint8(0));
    QCOMPARE(f.Label8->text(), QStringLiteral("25,00"));
    QVERIFY(f.Frame10->isVisibleTo(&f));
    QCOMPARE(usado(loja, QStringLiteral("000123")), 0);
  }

  // A voucher pays part of a cash sale and is spent with it.
  void aVoucherPaysPartOfACashSale() {
    LojaVendas loja;
    voucher(loja, QStringLiteral("000123"), "10", 0);
    FVendas& f = vendaDe25(loja);
    aceitaVale(f, QStringLiteral("000123"), QStringLiteral("10"));
    QVERIFY(!f.Frame10->isVisibleTo(&f));
    QCOMPARE(f.ValeAceito, quint8(1));
    QCOMPARE(f.Text12->text(), QStringLiteral("10,00"));
    QCOMPARE(f.Text11->text(), QStringLiteral("40"));
    QCOMPARE(f.Label8->text(), QStringLiteral("15,00"));
    semRecibo([&] { f.MConcluir->trigger(); });
    QCOMPARE(usado(loja, QStringLiteral("000123")), 1);
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("Vendas"));
    QCOMPARE(v.RecordCount(), 1);
    QCOMPARE(v["Valor"].toMoney(), M("15"));
    QCOMPARE(v["ValeObs"].toString(), QStringLiteral("Pago com vale no valor de R$ 10. Código do Vale = 000123"));
    QCOMPARE(f.ValeAceito, quint8(0));
    // Presented again, it is refused as used.
    bipa(f, QStringLiteral("7891000000011"));
    bipa(f, QStringLiteral("7891000000011"));
    f.MPagar->trigger();
    forms::ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, QStringLiteral("Este vale já foi utilizado"));
    aceitaVale(f, QStringLiteral("000123"), QStringLiteral("10"));
  }

  // Cancelling the entry after the voucher was accepted takes it back off
  // the sale: the discount goes, and the sale neither spends nor notes it.
  void cancellingAfterAcceptingWithdrawsTheVoucher() {
    LojaVendas loja;
    voucher(loja, QStringLiteral("000123"), "10", 0);
    FVendas& f = vendaDe25(loja);
    aceitaVale(f, QStringLiteral("000123"), QStringLiteral("10"));
    QCOMPARE(f.Label8->text(), QStringLiteral("15,00"));
    clica(f.CValeCli);
    clica(f.CValeCanc);
    QVERIFY(!f.Frame10->isVisibleTo(&f));
    QCOMPARE(f.ValeAceito, quint8(0));
    QCOMPARE(f.Text12->text(), QString());
    QCOMPARE(f.Label8->text(), QStringLiteral("25,00"));
    semRecibo([&] { f.MConcluir->trigger(); });
    QCOMPARE(usado(loja, QStringLiteral("000123")), 0);
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("Vendas"));
    QCOMPARE(v["Valor"].toMoney(), M("25"));
    QVERIFY(v["ValeObs"].isNull());
  }

  // The list changes after the voucher was accepted: the panel opened
  // again, or F5 straight away, keeps the voucher's value as the discount,
  // so the voucher is never spent on a sale that did not get its value.
  void theVoucherStaysTheDiscountWhenTotalsAreWorkedOutAgain() {
    LojaVendas loja;
    voucher(loja, QStringLiteral("000123"), "10", 0);
    FVendas& f = vendaDe25(loja);
    aceitaVale(f, QStringLiteral("000123"), QStringLiteral("10"));
    f.MPagar->trigger();
    QCOMPARE(f.Text12->text(), QStringLiteral("10,00"));
    QCOMPARE(f.Label8->text(), QStringLiteral("15,00"));
    bipa(f, QStringLiteral("7891000000028"));  // 5,00 more
    semRecibo([&] { f.MConcluir->trigger(); });
    QCOMPARE(usado(loja, QStringLiteral("000123")), 1);
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("SELECT * FROM Vendas ORDER BY Cod"));
    dao::Money soma;
    for (; !v.Eof(); v.MoveNext()) soma += v["Valor"].toMoney();
    QCOMPARE(soma, M("20"));
  }

  // A discount typed over an accepted voucher would spend the voucher on a
  // sale that did not get its value: concluding puts the voucher's value
  // back as the discount and says so, storing nothing; the next try stores
  // the sale with the voucher's whole value off.
  void aVoucherIsSpentOnlyWithItsWholeValue_data() {
    QTest::addColumn<bool>("aPrazo");
    QTest::addColumn<QString>("percentual");
    QTest::addColumn<QString>("valor");
    QTest::newRow("cash sale, 4 %") << false << "4" << "";
    QTest::newRow("cash sale, amount of 3") << false << "" << "3";
    QTest::newRow("credit sale, 4 %") << true << "4" << "";
  }
  void aVoucherIsSpentOnlyWithItsWholeValue() {
    QFETCH(bool, aPrazo);
    QFETCH(QString, percentual);
    QFETCH(QString, valor);
    LojaVendas loja;
    voucher(loja, QStringLiteral("000123"), "10", 0);
    FVendas& f = vendaDe25(loja);
    aceitaVale(f, QStringLiteral("000123"), QStringLiteral("10"));
    if (aPrazo) {
      f.Check2->click();
      escolhe(f.Combo3, QStringLiteral("2"));
    }
    if (!percentual.isEmpty()) digita(f.Text11, percentual);
    if (!valor.isEmpty()) {
      digita(f.Text12, valor);
      forms::SetFocus(f.Text6);
    }
    QVERIFY(f.Label8->text() != QStringLiteral("15,00"));
    auto conclui = [&] { aPrazo ? clica(f.CFinalizarPrazo) : f.MConcluir->trigger(); };
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, QStringLiteral("O valor do vale foi aplicado novamente"));
      conclui();
    }
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("CodVenda")), 0);
    QCOMPARE(usado(loja, QStringLiteral("000123")), 0);
    QCOMPARE(f.ValeAceito, quint8(1));
    QCOMPARE(f.Text12->text(), QStringLiteral("10,00"));
    QCOMPARE(f.Label8->text(), QStringLiteral("15,00"));
    if (aPrazo) QVERIFY(f.Frame7->isVisibleTo(&f));
    semRecibo(conclui);
    QCOMPARE(usado(loja, QStringLiteral("000123")), 1);
    dao::Money soma;
    if (aPrazo) {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      dao::Recordset p = fdb.OpenRecordset(QStringLiteral("VPrazo"));
      QCOMPARE(p["Valor"].toMoney(), M("15"));
      for (; !p.Eof(); p.MoveNext()) soma += p["ValParc"].toMoney();
    } else {
      dao::Database est = loja.abre(store::Banco::MDBEstoque);
      dao::Recordset v = est.OpenRecordset(QStringLiteral("Vendas"));
      QCOMPARE(v["ValDesc"].toMoney(), M("10"));
      for (; !v.Eof(); v.MoveNext()) soma += v["Valor"].toMoney();
    }
    QCOMPARE(soma, M("15"));
  }

  // A credit sale paid partly with a voucher spends it in its own
  // transaction, and the next sale carries nothing of it.
  void aCreditSaleSpendsItsVoucher() {
    LojaVendas loja;
    voucher(loja, QStringLiteral("000123"), "10", 0);
    FVendas& f = vendaDe25(loja);
    aceitaVale(f, QStringLiteral("000123"), QStringLiteral("10"));
    f.Check2->click();
    escolhe(f.Combo3, QStringLiteral("2"));
    semRecibo([&] { clica(f.CFinalizarPrazo); });
    QCOMPARE(usado(loja, QStringLiteral("000123")), 1);
    QCOMPARE(f.ValeAceito, quint8(0));
    {
      dao::Database fdb = loja.abre(store::Banco::MDBF);
      dao::Recordset p = fdb.OpenRecordset(QStringLiteral("VPrazo"));
      QCOMPARE(p.RecordCount(), 2);
      QCOMPARE(p["ValParc"].toMoney(), M("7,5"));
      QCOMPARE(p["Valor"].toMoney(), M("15"));
    }
    bipa(f, QStringLiteral("7891000000028"));
    semRecibo([&] { f.MConcluir->trigger(); });
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    dao::Recordset v = est.OpenRecordset(QStringLiteral("Vendas"));
    QCOMPARE(v.RecordCount(), 1);
    QVERIFY(v["ValeObs"].isNull());
    QCOMPARE(v["Valor"].toMoney(), M("5"));
  }

  // The writer on its own, without a window: a credit sale whose plan row
  // lost its payment type still stores one (the register would count a
  // Null as received), and a cash sale of the same data writes its lines.
  void theWriterTakesTheSaleAsData() {
    LojaVendas loja;
    tresProdutos(loja);
    Venda v;
    v.itens = {{QStringLiteral("CAMISETA AZUL"), 2, M("12,50"), M("6"), QString::number(loja.cod(QStringLiteral("CAMISETA AZUL")))},
               {QStringLiteral("AVULSO"), 1, M("3"), M("1"), QString()}};
    v.bruto = M("28");
    v.liquido = M("28");
    v.cliente = QStringLiteral(" MARIA ");
    v.aPrazo = true;
    v.parcelas = PlanoDeParcelas(v.liquido, 2, D("10/01/2025"), QString());
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    db.Attach(loja.caminho(store::Banco::MDBF));
    QCOMPARE(GravaVenda(db, v), 1);
    v.aPrazo = false;
    QCOMPARE(GravaVenda(db, v), 2);
    dao::Database f = loja.abre(store::Banco::MDBF);
    dao::Recordset p = f.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo ORDER BY Cod"));
    QCOMPARE(p.RecordCount(), 2);
    QCOMPARE(p["Pag"].toString(), QStringLiteral("DINHEIRO"));
    QCOMPARE(p["Cliente"].toString(), QStringLiteral(" MARIA "));
    QCOMPARE(p["ValParc"].toMoney(), M("14"));
    QCOMPARE(f.OpenRecordset(QStringLiteral("VPrazoProd")).RecordCount(), 1);  // the item without a product is left out
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, QStringLiteral("Vendas")), 1);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("6"));
  }

  // The writer on its own refuses instalments that do not add up to the
  // sale's total, before anything is written.
  void theWriterRefusesInstalmentsThatDoNotAddUp() {
    LojaVendas loja;
    tresProdutos(loja);
    Venda v;
    v.itens = {{QStringLiteral("CAMISETA AZUL"), 2, M("12,50"), M("6"), QString::number(loja.cod(QStringLiteral("CAMISETA AZUL")))}};
    v.bruto = M("25");
    v.desconto = M("2,5");
    v.liquido = M("22,5");
    v.aPrazo = true;
    v.parcelas = PlanoDeParcelas(M("25"), 2, D("10/01/2025"), QStringLiteral("DINHEIRO"));
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    db.Attach(loja.caminho(store::Banco::MDBF));
    QVERIFY_THROWS_EXCEPTION(dao::Error, GravaVenda(db, v));
    for (const char* t : {"CodVenda", "VPrazo", "VPrazoProd"})
      QCOMPARE(loja.linhas(store::Banco::MDBF, QString::fromLatin1(t)), 0);
    QCOMPARE(loja.estoque(QStringLiteral("CAMISETA AZUL")).toMoney(), M("10"));
  }

  // The register the sale goes to: this station's while it is open, even
  // with a later one open elsewhere; the one open now when it was closed.
  void theWriterKeepsTheStationsRegisterWhileOpen_data() {
    QTest::addColumn<bool>("fechado");
    QTest::addColumn<qint32>("esperado");
    QTest::newRow("open") << false << 5;
    QTest::newRow("closed elsewhere") << true << 7;
  }
  void theWriterKeepsTheStationsRegisterWhileOpen() {
    QFETCH(bool, fechado);
    QFETCH(qint32, esperado);
    LojaVendas loja;
    tresProdutos(loja);
    loja.caixaAberto(5, QStringLiteral("ANA"));
    loja.caixaAberto(7, QStringLiteral("BIA"));
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    db.Attach(loja.caminho(store::Banco::MDBF));
    if (fechado) db.Execute(QStringLiteral("UPDATE Cx SET Fechou = 1 WHERE Cod = 5"));
    Venda v;
    v.itens = {{QStringLiteral("CAMISETA AZUL"), 1, M("12,50"), M("6"), QString::number(loja.cod(QStringLiteral("CAMISETA AZUL")))}};
    v.bruto = v.liquido = M("12,50");
    v.caixa = 5;
    v.nomeCaixa = QStringLiteral("ANA");
    v.caixaHabilitado = 1;
    v.aPrazo = true;
    v.parcelas = PlanoDeParcelas(v.liquido, 1, D("10/01/2025"), QStringLiteral("DINHEIRO"));
    QCOMPARE(GravaVenda(db, v), 1);
    QCOMPARE(v.caixa, esperado);
    QCOMPARE(db.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo"))["Cx"].toInt(), qint64(esperado));
  }

  // A number that lines of any of the three tables already carry is not
  // handed out again, whatever the counter of sale numbers says; numbers
  // below 1 never count.
  void theWriterSkipsNumbersTheLinesCarry_data() {
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<qint32>("guardado");
    QTest::addColumn<qint32>("esperado");
    for (const char* t : {"Vendas", "VPrazo", "VPrazoProd"}) {
      QTest::newRow(t) << QString::fromLatin1(t) << 41 << 42;
      QTest::newRow(qPrintable(QStringLiteral("%1, below 1").arg(QLatin1String(t)))) << QString::fromLatin1(t) << -5 << 1;
    }
  }
  void theWriterSkipsNumbersTheLinesCarry() {
    QFETCH(QString, tabela);
    QFETCH(qint32, guardado);
    QFETCH(qint32, esperado);
    LojaVendas loja;
    tresProdutos(loja);
    dao::Database db = loja.abre(store::Banco::MDBEstoque);
    db.Attach(loja.caminho(store::Banco::MDBF));
    db.Execute(QStringLiteral("INSERT INTO %1 (CodVenda) VALUES (?)").arg(tabela), {guardado});
    Venda v;
    v.itens = {{QStringLiteral("CAMISETA AZUL"), 1, M("12,50"), M("6"), QString::number(loja.cod(QStringLiteral("CAMISETA AZUL")))}};
    v.bruto = v.liquido = M("12,50");
    v.aPrazo = true;
    v.parcelas = PlanoDeParcelas(v.liquido, 1, D("10/01/2025"), QStringLiteral("DINHEIRO"));
    QCOMPARE(GravaVenda(db, v), esperado);
    QCOMPARE(GravaVenda(db, v), esperado + 1);  // and the counter follows it
  }

  // The plan's emptying holds the file from the start: a reader that comes
  // while its commit is still going on waits for it (one that never waits
  // is told the file is busy) and never reads the old plan; the same file
  // is emptied again and again, and is free once the emptier is gone.
  void anEmptiedPlanIsNeverReadAgain() {
    LojaVendas loja;
    const QString arquivo = loja.caminho(store::Banco::MDBAux);
    Impaciente impaciente(loja);
    {
      EsvaziaPlano esvaziador;
      for (int vez = 0; vez < 3; ++vez) {
        poePlano(loja);
        QCOMPARE(impaciente.linhas(), 3);
        QVERIFY(esvaziador.esvazia(arquivo, true));
        const int vistas = impaciente.linhas();
        QVERIFY2(vistas == -1 || vistas == 0, qPrintable(QString::number(vistas)));
        QVERIFY(plano(loja).isEmpty());
      }
      QVERIFY(esvaziador.espera());
      QCOMPARE(impaciente.linhas(), 0);
      // An empty plan is left untouched: the file's change counter stays.
      const auto contador = [&] {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.read(28).mid(24) : QByteArray();
      };
      const QByteArray antes = contador();
      QVERIFY(esvaziador.esvazia(arquivo, false));
      QVERIFY(esvaziador.esvazia(arquivo, true));
      QVERIFY(esvaziador.espera());
      QCOMPARE(contador(), antes);
      poePlano(loja);
      QVERIFY(contador() != antes);
      QVERIFY(esvaziador.esvazia(arquivo, false));
      QCOMPARE(impaciente.linhas(), 0);
      QVERIFY(impaciente.escreve());
      poePlano(loja);
      QVERIFY(esvaziador.esvazia(arquivo, true));
    }
    QVERIFY(impaciente.escreve());
    QCOMPARE(impaciente.linhas(), 0);
    // A file that is not there: nothing begins.
    EsvaziaPlano esvaziador;
    QVERIFY(!esvaziador.esvazia(loja.pasta + QStringLiteral("/Nenhum.mdb"), true));
    QVERIFY(esvaziador.espera());
    // Rows the file refuses to lose: the emptying fails on its thread, is
    // rolled back and keeps the plan; the next one empties it.
    poePlano(loja);
    dao::Database aux = loja.abre(store::Banco::MDBAux);
    aux.Execute(QStringLiteral("CREATE TRIGGER Guarda BEFORE DELETE ON PrazoTemp BEGIN SELECT RAISE(ABORT, 'não'); END"));
    QVERIFY(esvaziador.esvazia(arquivo, true));
    QVERIFY(!esvaziador.espera());
    QCOMPARE(plano(loja).size(), 3);
    aux.Execute(QStringLiteral("DROP TRIGGER Guarda"));
    QVERIFY(esvaziador.esvazia(arquivo, true));
    QVERIFY(esvaziador.espera());
    QVERIFY(plano(loja).isEmpty());
  }

  // After a credit sale the plan is gone for every reader, the box can be
  // ticked at once for the next sale's plan, which starts empty and with
  // its lists and first due date filled afresh, and leaving the counter
  // leaves the plan's file free.
  void thePlanGoesWithTheCreditSale() {
    LojaVendas loja;
    FVendas& f = vendaDe25(loja);
    f.Check2->click();
    escolhe(f.Combo3, QStringLiteral("3"));
    Impaciente impaciente(loja);
    for (int venda = 1; venda <= 2; ++venda) {
      semRecibo([&] { clica(f.CFinalizarPrazo); });
      QCOMPARE(f.Label42->text(), QStringLiteral("Cód. da Venda: %1").arg(venda));
      QVERIFY(!f.Frame7->isVisibleTo(&f));
      const int vistas = impaciente.linhas();
      QVERIFY2(vistas == -1 || vistas == 0, qPrintable(QString::number(vistas)));
      QVERIFY(plano(loja).isEmpty());
      QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 3 * venda);

      bipa(f, QStringLiteral("7891000000011"));
      f.MPagar->trigger();
      f.Check2->click();
      QVERIFY(f.Frame7->isVisibleTo(&f));
      QCOMPARE(f.DBGrid2->model()->rowCount(), 0);
      QCOMPARE(f.Combo3->count(), 50);
      QCOMPARE(f.Combo3->currentIndex(), -1);
      QCOMPARE(f.Combo4->currentText(), QStringLiteral("DINHEIRO"));
      QCOMPARE(f.Text20->text(), QStringLiteral("31/01/2025"));
      escolhe(f.Combo3, QStringLiteral("2"));
      QCOMPARE(plano(loja).size(), 2);
      if (venda == 1) {  // given up, then made again
        clica(f.CCancPrazo);
        QVERIFY(!f.Check2->isChecked());
        QVERIFY(plano(loja).isEmpty());
        f.Check2->click();
        QCOMPARE(f.DBGrid2->model()->rowCount(), 0);
        escolhe(f.Combo3, QStringLiteral("3"));
      }
    }
    forms::DestroyAll();
    QVERIFY(impaciente.escreve());
    QCOMPARE(impaciente.linhas(), 2);  // the plan of the sale left unconcluded
  }

  // A plan that cannot be emptied does not hold back the sale it was made
  // for: the sale is stored, the plan stays, and once the file takes
  // writes again the plan is emptied as ever.
  void aPlanThatCannotBeEmptiedKeepsTheSale() {
    LojaVendas loja;
    FVendas& f = vendaDe25(loja);
    f.Check2->click();
    escolhe(f.Combo3, QStringLiteral("3"));
    dao::Database aux = loja.abre(store::Banco::MDBAux);
    aux.Execute(QStringLiteral("CREATE TRIGGER Guarda BEFORE DELETE ON PrazoTemp BEGIN SELECT RAISE(ABORT, 'não'); END"));
    semRecibo([&] { clica(f.CFinalizarPrazo); });
    QCOMPARE(f.Label42->text(), QStringLiteral("Cód. da Venda: 1"));
    QCOMPARE(loja.linhas(store::Banco::MDBF, QStringLiteral("VPrazo")), 3);
    QVERIFY(!f.Check2->isChecked());
    QCOMPARE(plano(loja).size(), 3);
    aux.Execute(QStringLiteral("DROP TRIGGER Guarda"));
    bipa(f, QStringLiteral("7891000000011"));
    f.MPagar->trigger();
    f.Check2->click();
    QVERIFY(plano(loja).isEmpty());
    QCOMPARE(f.DBGrid2->model()->rowCount(), 0);
  }

  // Concluding from the plan: a card name left typed in the plan's
  // payment box is learnt as the focus leaves it, the customer goes in as
  // typed, apostrophe and all, and the focus ends in the scanner's box with
  // both panels hidden.
  void concludingFromThePlanLeavesItsBoxes() {
    LojaVendas loja;
    FVendas& f = vendaDe25(loja);
    f.Combo1->setEditText(QStringLiteral("JOANA D'ARC"));
    f.Check2->click();
    escolhe(f.Combo3, QStringLiteral("2"));
    forms::SetFocus(f.Combo4);
    f.Combo4->setEditText(QStringLiteral("elo d'ouro "));
    semRecibo([&] { clica(f.CFinalizarPrazo); });
    QCOMPARE(f.Label42->text(), QStringLiteral("Cód. da Venda: 1"));
    QCOMPARE(f.focusWidget(), f.Text7);
    QVERIFY(!f.Frame4->isVisibleTo(&f));
    QVERIFY(!f.Frame7->isVisibleTo(&f));
    dao::Database aux = loja.abre(store::Banco::MDBAux);
    QCOMPARE(aux.OpenRecordset(QStringLiteral("SELECT * FROM Cartao WHERE Nome = ?"), {QStringLiteral("ELO D'OURO")}).RecordCount(), 1);
    dao::Database fdb = loja.abre(store::Banco::MDBF);
    QCOMPARE(fdb.OpenRecordset(QStringLiteral("SELECT * FROM VPrazo WHERE Cliente = ?"), {QStringLiteral("JOANA D'ARC")}).RecordCount(), 2);
  }

  // A new card name is learnt once, trimmed and in capitals.
  void aNewCardNameIsLearnt() {
    LojaVendas loja;
    FVendas& f = vendaDe25(loja);
    f.Check2->click();
    escolhe(f.Combo4, QStringLiteral("Adicionar Novo..."));
    QCOMPARE(f.Combo4->currentText(), QString());
    for (int vez = 0; vez < 2; ++vez) {
      forms::SetFocus(f.Combo4);
      f.Combo4->setEditText(QStringLiteral("elo d'ouro "));
      forms::SetFocus(f.Text20);
      QCOMPARE(f.Combo4->currentText(), QStringLiteral("ELO D'OURO"));
    }
    QCOMPARE(loja.linhas(store::Banco::MDBAux, QStringLiteral("Cartao")), 1);
    QVERIFY(f.Combo5->findText(QStringLiteral("ELO D'OURO")) >= 0);
    forms::SetFocus(f.Combo4);
    f.Combo4->setEditText(QStringLiteral("cheque"));
    forms::SetFocus(f.Text20);
    QCOMPARE(f.Combo4->currentText(), QStringLiteral("CHEQUE"));
    QCOMPARE(loja.linhas(store::Banco::MDBAux, QStringLiteral("Cartao")), 1);
  }
};

QTEST_MAIN(TstPrazo)
#include "tst_prazo.moc"
