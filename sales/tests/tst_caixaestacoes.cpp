// The register a write of this station stores, and the register its counter
// and exchange window check and show when the cashier comes back to them,
// when another station opens or closes registers, or turns their use on,
// after this station last read them: this process is station B, with its
// counter, exchange window and credit-sale register (and its own closing
// window); station A is another process that opens and closes registers
// with its own windows, between B's reading and B's write or B's return.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include "LojaVendas.h"
#include "Troca.h"
#include "finance/FFecharCaixa.h"
#include "finance/tests/Estacao.h"
#include "sales/FTroca2.h"
#include "sales/FTrocaVale.h"
#include "sales/FValeCli.h"
#include "sales/FVendasPrazo.h"
#include "setup/RelogioDeTeste.h"
#include "store/Configuracao.h"
#include "store/Funcoes.h"

using namespace sales;
using namespace sales::test;

namespace {

// What station B writes.
enum Escrita { Vista, Prazo, Vale, Debito, Recebimento };

const qint64 kVendaTrocada = 7;  // the sale whose line is exchanged
const qint64 kVendaAPrazo = 99;  // the sale whose instalment is received
const QString kValeDoCliente = QStringLiteral("000123");  // a voucher worth 10,00 the customer brings

// A shop where each write has something to work on: products, a sold line
// to exchange, an instalment to receive.
struct Loja : LojaVendas {
  explicit Loja(Escrita e) {
    produtos({{QStringLiteral("BERMUDA"), QStringLiteral("111"), M("30"), M("10"), M("10")},
              {QStringLiteral("CALÇA"), QStringLiteral("222"), M("25"), M("10"), M("10")},
              {QStringLiteral("CAMISA"), QStringLiteral("333"), M("35"), M("10"), M("10")}});
    if (e == Vale || e == Debito) {
      dao::Database db = abre(store::Banco::MDBEstoque);
      db.Execute(QStringLiteral("INSERT INTO Vendas (CodVenda, Produto, CodProd, CodBarras, ValUnit, Qtde, Valor, Data) "
                                "VALUES (?, 'BERMUDA', ?, ?, ?, 1, ?, ?)"),
                 {kVendaTrocada, cod(QStringLiteral("BERMUDA")), QString::number(cod(QStringLiteral("BERMUDA"))), M("30"),
                  M("30"), setup::MomentoDoTeste().date()});
    }
    if (e == Recebimento)
      abre(store::Banco::MDBF)
          .Execute(QStringLiteral("INSERT INTO VPrazo (Cliente, CodVenda, NumdaParcela, ValParc, Valor, Pag, Pago) "
                                  "VALUES ('JOSÉ', ?, 1, 40, 40, 'DINHEIRO', 'NÃO')"),
                   {kVendaAPrazo});
  }

  // The switch of the register's use, as the main window of a station
  // stores it.
  void uso(int hab) {
    dao::Database f = abre(store::Banco::MDBF);
    store::GravaConfiguracao(f, QStringLiteral("CxAux"), QStringLiteral("Hab"), hab);
  }

  // Yesterday's register, closed: the next one opened is register 2.
  void caixaDeOntem() {
    abre(store::Banco::MDBF).Execute(QStringLiteral("INSERT INTO Cx (Cod, Nome, Fechou) VALUES (1, 'ZÉ', 1)"));
  }

  // A voucher an earlier exchange handed out, not yet used.
  void valeDoCliente() {
    abre(store::Banco::MDBEstoque)
        .Execute(QStringLiteral("INSERT INTO VCli (CB, Valor, Ut, Cx, CxNome) VALUES (?, ?, 0, 1, 'ZÉ')"),
                 {kValeDoCliente, M("10")});
  }

  // The voucher has been spent.
  bool valeUsado() const {
    dao::Database db = abre(store::Banco::MDBEstoque);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Ut FROM VCli WHERE CB = ?"), {kValeDoCliente});
    return !rs.Eof() && rs["Ut"].toInt() == 1;
  }

  // The registers (and responsible names) on the rows this station wrote;
  // the sold line and the instalment the shop started with carry none.
  QSet<qint64> caixas;
  QSet<QString> nomes;
  int escritas = 0;  // rows this station wrote or changed
  void leEscritas() {
    caixas.clear();
    nomes.clear();
    escritas = 0;
    // `colunas`: 0 the rows are only counted, 1 they carry a register,
    // 2 a register and its responsible person.
    const auto le = [this](store::Banco banco, const QString& sql, int colunas) {
      dao::Database db = abre(banco);
      for (dao::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
        ++escritas;
        if (colunas > 0) caixas << rs["Cx"].toInt();
        if (colunas > 1) nomes << rs["CxNome"].toString();
      }
    };
    le(store::Banco::MDBF, QStringLiteral("SELECT Cx, CxNome FROM CodVenda"), 2);
    le(store::Banco::MDBF, QStringLiteral("SELECT Cx, CxNome FROM VPrazo WHERE CodVenda <> 99"), 2);
    le(store::Banco::MDBF, QStringLiteral("SELECT Cx, CxNome FROM VPrazoProd"), 2);
    le(store::Banco::MDBF, QStringLiteral("SELECT CxReceb AS Cx FROM VPrazo WHERE Pago = 'SIM'"), 1);
    le(store::Banco::MDBEstoque, QStringLiteral("SELECT Cx, CxNome FROM Vendas WHERE CodVenda <> 7"), 2);
    le(store::Banco::MDBEstoque, QStringLiteral("SELECT Cx, CxNome FROM VCli WHERE CB <> '000123'"), 2);
    le(store::Banco::MDBEstoque, QStringLiteral("SELECT Cx, CxNome FROM DCli"), 2);
    le(store::Banco::MDBEstoque, QStringLiteral("SELECT Cod FROM Vendas WHERE CodVenda = 7 AND Troca = 1"), 0);
  }
};

// Station B's window for the write, open and filled, as left before station
// A acts: the counter with a shirt scanned (for cash or on credit in two
// instalments), the exchange of the sold line for a cheaper or a dearer
// product, the credit-sale register on its instalment.
void prepara(Escrita e) {
  switch (e) {
    case Vista:
    case Prazo: {
      FVendas& f = forms::Show<FVendas>();
      bipa(f, QStringLiteral("111"));
      if (e == Prazo) {
        f.MPagar->trigger();
        f.Check2->click();
        const int i = f.Combo3->findText(QStringLiteral("2"));
        f.Combo3->setCurrentIndex(i);
        emit f.Combo3->activated(i);
      }
      break;
    }
    case Vale:
    case Debito:
      escolheTroca(forms::Show<FTroca2>(), kVendaTrocada, e == Vale ? QStringLiteral("CAL") : QStringLiteral("CAMI"));
      break;
    case Recebimento:
      forms::Show<FVendasPrazo>();
      break;
  }
}

// Station B concludes the write; `recusa` is the start of the refusal
// expected, empty when the write goes through.
void escreve(Escrita e, const QString& recusa) {
  forms::ScriptedDialogs caixas;
  switch (e) {
    case Vista:
    case Prazo:
      if (recusa.isEmpty())
        caixas.Answer(forms::vbNo, QStringLiteral("Deseja imprimir recibo?"));
      else
        caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível gravar a venda!!! ") + recusa);
      if (e == Vista)
        forms::Instance<FVendas>().MConcluir->trigger();
      else
        forms::Instance<FVendas>().CFinalizarPrazo->click();
      break;
    case Vale:
    case Debito:
      if (!recusa.isEmpty()) caixas.Answer(forms::vbOK, QStringLiteral("Não foi possível gravar a troca!!! ") + recusa);
      forms::Instance<FTroca2>().CFinalizar->click();
      break;
    case Recebimento:
      caixas.Answer(forms::vbOK, QStringLiteral("Efetuado com Sucesso!!!"));
      forms::Instance<FVendasPrazo>().CReceb->click();
      break;
  }
}

const QString kEstacaoCaixa = QStringLiteral(CAIXA_ESTACAO);

// Station A opens a register with its window; the boxes it showed.
QStringList abreEmOutraEstacao(const Loja& loja, const QString& nome) {
  Estacao a({QStringLiteral("abrir"), loja.pasta, QStringLiteral("50"), nome}, kEstacaoCaixa);
  if (a.espera(QStringLiteral("PRONTO")).isEmpty()) return {QStringLiteral("a janela não abriu")};
  a.sinal();
  if (!a.termina()) return {QStringLiteral("a estação não terminou")};
  return a.caixas();
}

// Station A closes the register with its window; the total it showed
// before closing, and the boxes.
QStringList fechaEmOutraEstacao(const Loja& loja) {
  Estacao a({QStringLiteral("fechar"), loja.pasta}, kEstacaoCaixa);
  const QString pronto = a.espera(QStringLiteral("PRONTO"));
  if (pronto.isEmpty()) return {QStringLiteral("a janela não abriu")};
  a.sinal();
  if (!a.termina()) return {QStringLiteral("a estação não terminou")};
  return QStringList{pronto} + a.caixas();
}

const QStringList kAberto{QStringLiteral("Efetuado com Sucesso!!!")};

// The counter's strip, as this station shows it now: the counter's own
// after its write, else the counter opened next.
QPair<QString, QString> faixaDoCaixa(Escrita e) {
  FVendas& f = (e == Vista || e == Prazo) ? forms::Instance<FVendas>() : forms::Show<FVendas>();
  return {f.Label41->text(), f.Label40->text()};
}

// The window station B's cashier comes back to, and what it holds.
enum Janela {
  Balcao,          // the counter, an item listed
  BalcaoComVale,   // the counter, an item listed, paid with a voucher once back
  BalcaoRetido,    // the counter, a sale refused for its register and kept
  TrocaComVale,    // the exchange, a line chosen for a cheaper product
  TrocaComDebito,  // the exchange, a line chosen for a dearer product
};

// Where station B's register is closed.
enum Onde {
  Aqui,     // at station B, with its own closing window, while the window waits
  NaOutra,  // at station A
};

bool noBalcao(Janela j) { return j == Balcao || j == BalcaoComVale || j == BalcaoRetido; }

Escrita escritaDa(Janela j) {
  if (noBalcao(j)) return Vista;
  return j == TrocaComVale ? Vale : Debito;
}

// Station B closes its register with its own closing window, from its main
// window, while the counter or the exchange stays open behind.
void fechaAqui() {
  forms::ScriptedDialogs caixas;
  caixas.Answer(forms::vbOK, QStringLiteral("Caixa Fechado com Sucesso!!!"));
  forms::Show<finance::FFecharCaixa>().CFechar->click();
}

// The cashier clicks back into the window, having been elsewhere: at the
// closing window, or at the voucher list.
forms::Form& volta(Janela j, Onde onde) {
  if (onde == NaOutra) forms::Show<FTrocaVale>();
  if (noBalcao(j)) return forms::Show<FVendas>();
  return forms::Show<FTroca2>();
}

bool carregada(Janela j) { return noBalcao(j) ? forms::IsLoaded<FVendas>() : forms::IsLoaded<FTroca2>(); }

// Station B with its register 2 open (station A opened it; B's main window
// read it), the window ready as `prepara` leaves it; B's register then
// closed where `onde` says. The writes are checked by their registers.
void abreEFecha(Loja& loja, Janela j, Onde onde) {
  loja.uso(1);
  loja.caixaDeOntem();
  if (j == BalcaoComVale) loja.valeDoCliente();
  QCOMPARE(abreEmOutraEstacao(loja, QStringLiteral("ANA")), kAberto);
  store::CaixaHabilitado = 1;
  store::CodCaixa = 2;
  store::NomeCaixa = QStringLiteral("ANA");
  prepara(escritaDa(j));
  if (noBalcao(j)) QCOMPARE(forms::Instance<FVendas>().Label41->text(), QStringLiteral("00002"));
  if (onde == Aqui) {
    fechaAqui();
    QCOMPARE(store::CodCaixa, 0);
  } else {
    QCOMPARE(fechaEmOutraEstacao(loja).mid(1), QStringList{QStringLiteral("Caixa Fechado com Sucesso!!!")});
  }
}

}  // namespace

class TstCaixaEstacoes : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setup::ParaORelogio(); }  // here and in the other station
  void cleanup() { forms::DestroyAll(); }

  // B read the register (none, or register 1 open) and readied a write;
  // meanwhile A turned the use on and opened register 1, or closed register
  // 1 and opened register 2. B's write stores the register open at it, on
  // every row that carries one, and the counter's strip shows it.
  void aWriteTakesTheRegisterOpenAtIt_data() {
    QTest::addColumn<int>("escrita");
    QTest::addColumn<bool>("fechaAntes");  // A closes register 1, else A turns the use on first
    QTest::addColumn<int>("uso");          // the switch when B read the register
    const QList<QPair<const char*, int>> tipos{
        {"venda à vista", Vista}, {"venda a prazo", Prazo}, {"troca com vale", Vale},
        {"troca com débito", Debito}, {"recebimento de parcela", Recebimento}};
    for (const auto& [nome, e] : tipos) {
      QTest::addRow("%s, uso ligado e caixa aberto depois", nome) << e << false << 0;
      QTest::addRow("%s, caixa fechado e outro aberto", nome) << e << true << 0;
    }
    // With the use on the exchange refused what the counter took.
    QTest::addRow("troca com vale, caixa fechado e outro aberto, uso ligado") << int(Vale) << true << 1;
    QTest::addRow("troca com débito, caixa fechado e outro aberto, uso ligado") << int(Debito) << true << 1;
  }
  void aWriteTakesTheRegisterOpenAtIt() {
    QFETCH(int, escrita);
    QFETCH(bool, fechaAntes);
    QFETCH(int, uso);
    const Escrita e = Escrita(escrita);
    Loja loja(e);
    loja.uso(uso);
    store::CaixaHabilitado = quint8(uso);
    if (fechaAntes) {
      QCOMPARE(abreEmOutraEstacao(loja, QStringLiteral("ANA")), kAberto);
      store::CodCaixa = 1;
      store::NomeCaixa = QStringLiteral("ANA");
    }
    prepara(e);

    const qint32 novo = fechaAntes ? 2 : 1;
    if (fechaAntes)
      QCOMPARE(fechaEmOutraEstacao(loja).mid(1), QStringList{QStringLiteral("Caixa Fechado com Sucesso!!!")});
    else
      loja.uso(1);
    QCOMPARE(abreEmOutraEstacao(loja, QStringLiteral("BIA")), kAberto);
    escreve(e, {});

    loja.leEscritas();
    QVERIFY(loja.escritas > 0);
    QCOMPARE(loja.caixas, QSet<qint64>{novo});
    if (e != Recebimento) QCOMPARE(loja.nomes, QSet<QString>{QStringLiteral("BIA")});
    const bool ligado = fechaAntes ? uso == 1 : true;
    const QPair<QString, QString> faixa = ligado ? qMakePair(store::CompletaZeros(novo, 5), QStringLiteral("BIA"))
                                                 : qMakePair(QStringLiteral("------"), QStringLiteral("Caixa Desabilitado"));
    QCOMPARE(faixaDoCaixa(e), faixa);
  }

  // B read no register with the use off and readied a write; meanwhile A
  // turned the use on and opened none. B's write is refused and stores
  // nothing; the counter's strip says no register is open.
  void aWriteWithTheUseTurnedOnAndNoRegisterIsRefused_data() {
    QTest::addColumn<int>("escrita");
    QTest::addRow("venda à vista") << int(Vista);
    QTest::addRow("venda a prazo") << int(Prazo);
    QTest::addRow("troca com vale") << int(Vale);
    QTest::addRow("troca com débito") << int(Debito);
  }
  void aWriteWithTheUseTurnedOnAndNoRegisterIsRefused() {
    QFETCH(int, escrita);
    const Escrita e = Escrita(escrita);
    Loja loja(e);
    loja.uso(0);
    prepara(e);
    loja.uso(1);
    const bool venda = e == Vista || e == Prazo;
    escreve(e, venda ? QStringLiteral("Não há caixa aberto.") : QStringLiteral("Caixa não Aberto!!!"));

    loja.leEscritas();
    QCOMPARE(loja.escritas, 0);
    for (const char* p : {"BERMUDA", "CALÇA", "CAMISA"}) QCOMPARE(loja.estoque(QString::fromUtf8(p)).toMoney(), M("10"));
    if (venda) {
      FVendas& f = forms::Instance<FVendas>();
      QCOMPARE(f.Label41->text(), QStringLiteral("Não há caixa aberto"));
      QVERIFY(f.List1->count() > 0);  // the items stay for another try
    }
  }

  // B's register was closed (by B's own closing window or at station A)
  // while B's counter or exchange stood open, and A opened register 3 (the
  // shop's registers run 1, 2, 3). Back at the window, B's cashier sells on:
  // no box, the strip shows register 3 and its responsible person, the
  // voucher is taken, and what is concluded is stored under register 3. A
  // sale refused meanwhile keeps its items; any other list starts anew, as
  // at every activation.
  void aWindowComesBackToTheRegisterOpenNow_data() {
    QTest::addColumn<int>("janela");
    QTest::addColumn<int>("onde");
    QTest::addRow("balcão, caixa fechado nesta estação") << int(Balcao) << int(Aqui);
    QTest::addRow("balcão, caixa fechado na outra") << int(Balcao) << int(NaOutra);
    QTest::addRow("balcão com vale, caixa fechado nesta estação") << int(BalcaoComVale) << int(Aqui);
    QTest::addRow("balcão com vale, caixa fechado na outra") << int(BalcaoComVale) << int(NaOutra);
    QTest::addRow("venda retida, caixa fechado na outra") << int(BalcaoRetido) << int(NaOutra);
    QTest::addRow("troca com vale, caixa fechado nesta estação") << int(TrocaComVale) << int(Aqui);
    QTest::addRow("troca com vale, caixa fechado na outra") << int(TrocaComVale) << int(NaOutra);
    QTest::addRow("troca com débito, caixa fechado nesta estação") << int(TrocaComDebito) << int(Aqui);
  }
  void aWindowComesBackToTheRegisterOpenNow() {
    QFETCH(int, janela);
    QFETCH(int, onde);
    const Janela j = Janela(janela);
    const Escrita e = escritaDa(j);
    Loja loja(e);
    abreEFecha(loja, j, Onde(onde));
    int itens = 0;
    if (j == BalcaoRetido) {
      // Concluded with no register open: refused, the items kept.
      escreve(Vista, QStringLiteral("O caixa 00002 foi fechado em outra estação."));
      itens = forms::Instance<FVendas>().List1->count();
      QVERIFY(itens > 0);
    }
    QCOMPARE(abreEmOutraEstacao(loja, QStringLiteral("BIA")), kAberto);

    {
      forms::ScriptedDialogs caixas;  // not one box
      volta(j, Onde(onde));
    }
    QVERIFY(carregada(j));
    if (noBalcao(j)) {
      FVendas& f = forms::Instance<FVendas>();
      QVERIFY(f.isVisible());
      QCOMPARE(f.Label41->text(), QStringLiteral("00003"));
      QCOMPARE(f.Label40->text(), QStringLiteral("BIA"));
      QCOMPARE(f.List1->count(), itens);
      QVERIFY(f.CValeCli->isVisibleTo(f.Frame4));
    } else {
      QVERIFY(forms::Instance<FTroca2>().isVisible());
    }

    // The cashier concludes what is at the window.
    switch (j) {
      case Balcao:
        prepara(Vista);
        break;
      case BalcaoComVale: {
        prepara(Vista);  // a BERMUDA at 30,00
        FVendas& f = forms::Instance<FVendas>();
        forms::ScriptedDialogs caixas;  // the voucher is taken without a word
        f.MPagar->trigger();
        QTest::mouseClick(f.CValeCli, Qt::LeftButton);
        forms::test::TypeText(f.Text21, kValeDoCliente + QLatin1Char('\r'));
        forms::test::TypeText(f.Text22, QStringLiteral("10\r"));
        QCOMPARE(f.ValeAceito, quint8(1));
        QCOMPARE(f.Label8->text(), QStringLiteral("20,00"));
        break;
      }
      case BalcaoRetido:
        break;
      case TrocaComVale:
      case TrocaComDebito:
        prepara(e);
        break;
    }
    escreve(e, {});

    loja.leEscritas();
    QVERIFY(loja.escritas > 0);
    QCOMPARE(loja.caixas, QSet<qint64>{3});
    QCOMPARE(loja.nomes, QSet<QString>{QStringLiteral("BIA")});
    QCOMPARE(store::CodCaixa, 3);
    if (j == BalcaoComVale) QVERIFY(loja.valeUsado());
    if (j == TrocaComVale) {
      // The voucher handed out is the one stored under register 3.
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      dao::Recordset vale = db.OpenRecordset(QStringLiteral("SELECT CB, Cx FROM VCli"));
      QCOMPARE(vale.RecordCount(), 1);
      QCOMPARE(vale["Cx"].toInt(), 3);
      QCOMPARE(forms::Instance<FValeCli>().LBarCode->text(), vale["CB"].toString());
    }
    QCOMPARE(faixaDoCaixa(e), qMakePair(QStringLiteral("00003"), QStringLiteral("BIA")));
  }

  // B's register was closed, here or at station A, and none is open: back
  // at the counter or the exchange, the cashier is told and the window
  // closes, with nothing stored.
  void aWindowComesBackToNoRegisterAndCloses_data() {
    QTest::addColumn<int>("janela");
    QTest::addColumn<int>("onde");
    QTest::addColumn<QString>("aviso");
    const QString venda = QStringLiteral("Caixa não Aberto!!! Favor abrir um caixa para efetuar as vendas!!!");
    const QString troca = QStringLiteral("Caixa não Aberto!!! Favor abrir um caixa para efetuar troca!!!");
    QTest::addRow("balcão, caixa fechado nesta estação") << int(Balcao) << int(Aqui) << venda;
    QTest::addRow("balcão, caixa fechado na outra") << int(Balcao) << int(NaOutra) << venda;
    QTest::addRow("troca, caixa fechado nesta estação") << int(TrocaComVale) << int(Aqui) << troca;
    QTest::addRow("troca, caixa fechado na outra") << int(TrocaComVale) << int(NaOutra) << troca;
  }
  void aWindowComesBackToNoRegisterAndCloses() {
    QFETCH(int, janela);
    QFETCH(int, onde);
    QFETCH(QString, aviso);
    const Janela j = Janela(janela);
    Loja loja(escritaDa(j));
    abreEFecha(loja, j, Onde(onde));
    {
      forms::ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, aviso);
      volta(j, Onde(onde));
      QCOMPARE(caixas.Boxes().size(), 1);
      QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    }
    QVERIFY(!carregada(j));
    QCOMPARE(store::CodCaixa, 0);
    loja.leEscritas();
    QCOMPARE(loja.escritas, 0);
  }
};

QTEST_MAIN(TstCaixaEstacoes)
#include "tst_caixaestacoes.moc"
