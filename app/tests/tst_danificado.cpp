// A damaged database file is never used silently: the user is told which
// file it is and that "Consertar Banco de Dados" rebuilds it.
#include <sqlite3.h>

#include <QMessageBox>
#include <QtEndian>
#include <QtTest>

#include "Dano.h"
#include "app/FPrincipal.h"
#include "customers/FListaClientes.h"
#include "platform/forms/Later.h"
#include "platform/dao/Backup.h"
#include "platform/shell/Shell.h"
#include "sales/Venda.h"
#include "sales/tests/LojaVendas.h"
#include "setup/Instalador.h"
#include "setup/RelogioDeTeste.h"
#include "store/CopiaDiaria.h"
#include "store/FRede.h"

using forms::ScriptedDialogs;
using sales::test::M;

namespace {

// The last box names the file and its repair, and offers to open the
// window of the repair; Enter does not take that offer.
void ConfereAviso(const ScriptedDialogs& caixas, const QString& arquivo) {
  QVERIFY(!caixas.Boxes().isEmpty());
  const QString texto = caixas.Boxes().last().prompt;
  QVERIFY2(texto.contains(QDir::toNativeSeparators(arquivo)) && texto.contains("\"Consertar Banco de Dados\"") &&
               texto.endsWith("Deseja abrir a Configuração de Rede agora?"),
           qPrintable(texto));
  QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
  QCOMPARE(caixas.Boxes().last().buttons, int(forms::vbYesNo));
  QCOMPARE(caixas.Boxes().last().defaultAnswer, int(forms::vbNo));
}

// After a Yes to that offer: the set-up window comes once the code that
// asked has ended, with its "Banco de Dados" menu open on the repair.
void ConfereConsertoAberto() {
  QCoreApplication::processEvents();
  QVERIFY(forms::IsLoaded<store::FRede>());
  auto& rede = forms::Get<store::FRede>();
  QVERIFY(rede.isVisible());
  QVERIFY(rede.MBDs->isVisible());
  QCOMPARE(rede.MBDs->activeAction(), rede.MCons);
}

// The user takes the repair (from the open menu, or from the menu bar); it
// says what it rebuilt and where the damaged original is kept, with a
// warning when a page or rows could not be read.
void Conserta(const QString& arquivo, int icone = forms::vbInformation) {
  auto& rede = forms::Get<store::FRede>();
  ScriptedDialogs caixas;
  caixas.Answer(forms::vbOK, "reconstruído");
  if (rede.MBDs->isVisible()) QTest::keyClick(rede.MBDs, Qt::Key_Return);
  else rede.MCons->trigger();
  QVERIFY(!caixas.Boxes().isEmpty());
  const QString texto = caixas.Boxes().last().prompt;
  QVERIFY2(texto.contains(QStringLiteral("'%1' foi reconstruído").arg(QDir::toNativeSeparators(arquivo))) &&
               texto.contains(QStringLiteral("guardado em '%1'").arg(QDir::toNativeSeparators(arquivo + ".danificado"))),
           qPrintable(texto));
  QCOMPARE(caixas.Boxes().last().icon, icone);
  QVERIFY(QFile::exists(arquivo + ".danificado"));
  QCOMPARE(dao::CheckDatabase(arquivo), QStringLiteral("ok"));
}

// No damage mark stays in the folder (neither the file's nor one of the
// fresh file it was rebuilt in).
void SemMarcas(const QString& pasta) {
  QCOMPARE(QDir(pasta).entryList({"*.consertar"}, QDir::Files | QDir::Hidden), QStringList());
}

// The starts of these computers (their program folders, the first one the
// shop's) have nothing to tell and open nothing.
void NadaADizer(const QStringList& programas) {
  for (const QString& programa : programas) {
    store::DefinePastaPrograma(programa);
    shell::ScopedFixedFolders fixas(QDir(programa).filePath("fixas"));  // each computer its own copies
    ScriptedDialogs caixas;
    forms::Show<app::FPrincipal>();
    QCoreApplication::processEvents();
    QVERIFY(!forms::IsLoaded<store::FRede>());
    forms::DestroyAll();
  }
  store::DefinePastaPrograma(programas.first());
}

// A network station on the shop: a program folder of its own whose stored
// path points at the shop's data folder.
struct Estacao {
  QTemporaryDir dir;
  QString pasta = dir.path();
  explicit Estacao(const QString& dados) {
    const QString programa = store::PastaPrograma();
    setup::InstalaPastaEstacao(pasta);
    store::DefinePastaPrograma(pasta);
    store::PastaDados = pasta;
    store::VerificaVersao();
    store::AbreBanco(store::Pasta::Programa, store::Banco::MDBAux)
        .Execute("INSERT INTO Caminho (Caminho) VALUES (?)", {dados});
    store::DefinePastaPrograma(programa);
    store::PastaDados = dados;
  }
};

}  // namespace

class TstDanificado : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { setup::ParaORelogio(); }
  void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
  void cleanup() { forms::DestroyAll(); }

  // Found by the daily copy at the start, or by a sale of the program at
  // work; the repair rebuilds the stock file too and keeps the damaged one
  // aside.
  void aDamagedFileIsNamedWithItsRepair() {
    sales::test::LojaVendas loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    loja.produtos({{"CANETA", "111", M("2"), M("1"), M("100")}});
    const QString bd30 = loja.caminho(store::Banco::BD30);
    dano::Danifica(bd30, "Debitos");
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, "Falha na cópia!!!");
      forms::Show<app::FPrincipal>();
      ConfereAviso(caixas, bd30);
    }
    ConfereConsertoAberto();
    Conserta(bd30, forms::vbExclamation);  // a page of the table could not be read
    forms::Get<store::FRede>().Unload();

    // the program at work: the stock file goes bad under the counter, whose
    // message leads to the repair
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    dano::Danifica(estoque, "Vendas");
    auto& vendas = forms::Show<sales::FVendas>();
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, "Não foi possível gravar a venda!!!");
      sales::test::bipa(vendas, "111");
      vendas.MConcluir->trigger();
      ConfereAviso(caixas, "MDBEstoque.mdb");
      QVERIFY(!forms::IsLoaded<store::FRede>());  // only once the counter's handler has ended
    }
    ConfereConsertoAberto();
    Conserta(estoque, forms::vbExclamation);  // a page of the table could not be read
    SemMarcas(loja.pasta);
    QCOMPARE(loja.estoque("CANETA").toMoney(), M("100"));  // the products survive the repair
    {
      ScriptedDialogs caixas;  // the repaired file serves again
      caixas.Answer(forms::vbNo, "Deseja imprimir recibo?");
      forms::Show<sales::FVendas>();  // a new activation starts with an empty list
      sales::test::bipa(vendas, "111");
      vendas.MConcluir->trigger();
    }
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 1);
    QCOMPARE(loja.estoque("CANETA").toMoney(), M("99"));
  }

  // A file whose header no longer reads as a database's: the main window
  // names it rather than blaming the path to the server, and the repair
  // rebuilds it from its pages, which are sound.
  void theMainWindowNamesAFileThatNoLongerOpens() {
    sales::test::LojaVendas loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    {
      ScriptedDialogs caixas;
      forms::Show<app::FPrincipal>();
    }
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    loja.produtos({{"CANETA", "111", M("2"), M("1"), M("100")}});
    const int produtos = loja.linhas(store::Banco::MDBEstoque, "Estoque");
    QCOMPARE(produtos, 1);
    QFile f(estoque);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(100, '\x7f'));
    f.close();
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, "MDBEstoque.mdb");
      forms::Show<store::FRede>();
      forms::Show<app::FPrincipal>();
      ConfereAviso(caixas, "MDBEstoque.mdb");
    }
    ConfereConsertoAberto();
    Conserta(estoque);
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Estoque"), produtos);
  }

  // The counter's sale file is attached to the stock file: when it is the
  // one that fails, it is the one named.
  void theFileThatFailsWhileAttachedIsNamed_data() {
    QTest::addColumn<bool>("apagado");
    QTest::newRow("damaged") << false;
    QTest::newRow("missing") << true;
  }
  void theFileThatFailsWhileAttachedIsNamed() {
    QFETCH(bool, apagado);
    sales::test::LojaVendas loja;
    loja.produtos({{"CANETA", "111", M("2"), M("1"), M("100")}});
    const QString f = loja.caminho(store::Banco::MDBF);
    if (apagado) {
      QVERIFY(QFile::remove(f));
    } else {
      QFile arquivo(f);
      QVERIFY(arquivo.open(QIODevice::ReadWrite));
      arquivo.write(QByteArray(100, '\x7f'));
    }
    sales::FVendas* aberta = nullptr;
    {
      // A damaged register's file is told as the counter opens.
      ScriptedDialogs caixas;
      if (!apagado) caixas.Answer(forms::vbNo, "o caixa aberto");
      aberta = &forms::Show<sales::FVendas>();
      if (!apagado) ConfereAviso(caixas, f);
    }
    auto& vendas = *aberta;
    for (int vez = 0; vez < 2; ++vez) {  // and again at the next try
      ScriptedDialogs caixas;
      caixas.Answer(apagado ? forms::vbOK : forms::vbNo, "Não foi possível gravar a venda!!!");
      if (vez == 0) sales::test::bipa(vendas, "111");
      vendas.MConcluir->trigger();
      const QString texto = caixas.Boxes().last().prompt;
      QVERIFY2(texto.contains("MDBF.mdb") && !texto.contains("MDBEstoque.mdb"), qPrintable(texto));
      if (!apagado) QVERIFY2(texto.contains("\"Consertar Banco de Dados\""), qPrintable(texto));
    }
    QCOMPARE(loja.linhas(store::Banco::MDBEstoque, "Vendas"), 0);
  }

  // An emptied stock file is named; the path to the server is not blamed.
  void theMainWindowNamesAnEmptyStockFile() {
    sales::test::LojaVendas loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    {
      ScriptedDialogs caixas;
      forms::Show<app::FPrincipal>();
    }
    QVERIFY(QFile::resize(loja.caminho(store::Banco::MDBEstoque), 0));
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "MDBEstoque.mdb");
    forms::Show<store::FRede>();
    forms::Show<app::FPrincipal>();
    QVERIFY2(caixas.Boxes().last().prompt.contains("está vazio"), qPrintable(caixas.Boxes().last().prompt));
    QCOMPARE(caixas.Boxes().last().icon, int(forms::vbCritical));
    QVERIFY(forms::IsLoaded<store::FRede>());
  }

  // Damage met at work after the day's copy was made is told at every
  // later start, of the server and of a network station alike, until the
  // repair rebuilds the file.
  void aDamagedFileIsToldAtEveryStartUntilRepaired() {
    sales::test::LojaVendas loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    {
      ScriptedDialogs caixas;  // the day's copy, of sound files
      forms::Show<app::FPrincipal>();
    }
    forms::DestroyAll();
    const QString bd30 = loja.caminho(store::Banco::BD30);
    {
      dao::Database db = loja.abre(store::Banco::BD30);
      dao::Recordset rs = db.OpenRecordset("Debitos");
      rs.AddNew();
      rs["NomeCli"] = QStringLiteral("MARIA");
      rs.Update();
    }
    dano::Danifica(bd30, "Debitos");
    try {  // a window at work meets the damage
      dao::Database db = loja.abre(store::Banco::BD30);
      for (dao::Recordset rs = db.OpenRecordset("Debitos"); !rs.Eof(); rs.MoveNext()) rs["NomeCli"].value();
      QFAIL("the damage was not met");
    } catch (const dao::Error& e) {
      QCOMPARE(e.number(), dao::err::UnrecognizedFormat);
    }

    Estacao estacao(loja.pasta);  // a network station on the same shop
    for (const QString& programa : {loja.pasta, loja.pasta, estacao.pasta}) {
      store::DefinePastaPrograma(programa);
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbYes, "BD30.mdb");
      forms::Show<app::FPrincipal>();
      ConfereAviso(caixas, bd30);
      ConfereConsertoAberto();
      forms::DestroyAll();
    }

    store::DefinePastaPrograma(loja.pasta);
    store::PastaDados = loja.pasta;
    forms::Show<store::FRede>();
    Conserta(bd30, forms::vbExclamation);  // a page of the table could not be read
    SemMarcas(loja.pasta);
    forms::DestroyAll();
    NadaADizer({loja.pasta, estacao.pasta});
  }

  // A damaged stock file (its product index, or a page of its products)
  // is told at every start, of the server and of a network station alike,
  // and the server still copies its sound files. Taken up from the
  // station, the offer leads to the repair, which rebuilds the shared file
  // and leaves nothing more to tell.
  void aDamagedStockFileIsToldAtEveryStart_data() {
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<int>("icone");  // rows on the lost page of the products can't come back
    QTest::newRow("root of the product index") << "IEstoqueProduto" << int(forms::vbInformation);
    QTest::newRow("page of the products") << "Estoque" << int(forms::vbExclamation);
  }
  void aDamagedStockFileIsToldAtEveryStart() {
    QFETCH(QString, pagina);
    QFETCH(int, icone);
    sales::test::LojaVendas loja;
    loja.produtos({{"CANETA", "111", M("2"), M("1"), M("100")}});
    Estacao estacao(loja.pasta);
    const QString estoque = loja.caminho(store::Banco::MDBEstoque);
    dano::Danifica(estoque, pagina);
    auto inicia = [&](const QString& programa, int resposta) {
      store::DefinePastaPrograma(programa);
      shell::ScopedFixedFolders fixas(QDir(programa).filePath("fixas"));  // each computer its own copies
      ScriptedDialogs caixas;
      caixas.Answer(resposta, "MDBEstoque.mdb");
      forms::Show<app::FPrincipal>();
      ConfereAviso(caixas, estoque);
      const QDir hoje(QDir(shell::FixedFolder(shell::Folder::DailyCopies))
                          .filePath(store::TextoDataCopia(setup::MomentoDoTeste().date())));
      QVERIFY(hoje.exists("MDBAux.mdb"));  // the sound files are copied all the same
      QVERIFY(!hoje.exists("MDBEstoque.mdb"));
    };
    for (const QString& programa : {loja.pasta, estacao.pasta, loja.pasta, estacao.pasta}) {
      inicia(programa, forms::vbNo);
      QCoreApplication::processEvents();
      QVERIFY(!forms::IsLoaded<store::FRede>());  // not asked for
      forms::DestroyAll();
    }

    inicia(estacao.pasta, forms::vbYes);
    ConfereConsertoAberto();
    Conserta(estoque, icone);
    SemMarcas(loja.pasta);
    SemMarcas(estacao.pasta);
    forms::DestroyAll();
    NadaADizer({loja.pasta, estacao.pasta});
  }

  // An older MDBF.mdb put back under the stock file sets the sale counter
  // back; the numbers the stored sales carry are not handed out again.
  void aSaleNumberAlreadyStoredIsNotHandedOutAgain() {
    sales::test::LojaVendas loja;
    loja.produtos({{"CANETA", "111", M("2"), M("1"), M("100")}});
    sales::Venda v;
    v.itens = {{QStringLiteral("CANETA"), 1, M("2"), M("1"), QString::number(loja.cod("CANETA"))}};
    v.bruto = v.liquido = M("2");
    auto vende = [&] {
      dao::Database db = loja.abre(store::Banco::MDBEstoque);
      db.Attach(loja.caminho(store::Banco::MDBF));
      return sales::GravaVenda(db, v);
    };
    QCOMPARE(vende(), 1);
    const QString f = loja.caminho(store::Banco::MDBF);
    const QString antigo = loja.dir.filePath("MDBF.antigo");
    QVERIFY(QFile::copy(f, antigo));
    QCOMPARE(vende(), 2);
    QCOMPARE(vende(), 3);
    QVERIFY(QFile::remove(f));
    QVERIFY(QFile::copy(antigo, f));

    QCOMPARE(vende(), 4);
    QCOMPARE(vende(), 5);
    dao::Database est = loja.abre(store::Banco::MDBEstoque);
    for (int numero = 1; numero <= 5; ++numero)
      QCOMPARE(est.OpenRecordset("SELECT * FROM Vendas WHERE CodVenda = ?", {numero}).RecordCount(), 1);
  }

  // What commits over several files leave behind when a station is killed
  // half-way goes at the next start; anything else stays.
  void leftoverSuperJournalsAreRemovedAtStart() {
    sales::test::LojaVendas loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    const QDir pasta(loja.pasta);
    const QStringList sobras = {"MDBEstoque.mdb-mj0A1B2C93D", "MDBF.mdb-mjFFFFFF900"};
    const QStringList ficam = {"MDBF.mdb-mj0123459AB",  // named by a journal
                               "Outro.db-mj0A1B2C93D",  // not a file of the shop
                               "MDBF.mdb-mjXYZ"};       // not a name the engine gives
    for (const QString& nome : sobras + ficam) {
      QFile f(pasta.filePath(nome));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QFile::encodeName(pasta.filePath("MDBF.mdb-journal")) + '\0');
    }
    // A journal the engine would copy back (its header and one page that
    // hold), naming the super-journal at its end as the engine names it.
    QFile diario(pasta.filePath("Outro.db-journal"));
    QVERIFY(diario.open(QIODevice::WriteOnly));
    const auto be32 = [](quint32 v) {
      QByteArray b(4, '\0');
      qToBigEndian(v, b.data());
      return b;
    };
    const QByteArray magia("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const QByteArray cabecalho = magia + be32(1) + be32(0) + be32(2) + be32(512) + be32(512);
    const QByteArray nomeada = QFile::encodeName(pasta.filePath("MDBF.mdb-mj0123459AB"));
    quint32 soma = 0;
    for (char c : nomeada) soma += quint32(qint32(static_cast<signed char>(c)));
    diario.write(cabecalho.leftJustified(512, '\0') + be32(2) + QByteArray(512, '\0') + be32(0) + be32(2) + nomeada +
                 be32(quint32(nomeada.size())) + be32(soma) + magia);
    diario.close();
    {
      ScriptedDialogs caixas;
      forms::Show<app::FPrincipal>();
    }
    for (const QString& nome : sobras) QVERIFY2(!pasta.exists(nome), qPrintable(nome));
    for (const QString& nome : ficam) QVERIFY2(pasta.exists(nome), qPrintable(nome));
    QVERIFY(pasta.exists("Outro.db-journal"));
  }

  // Taken to "Configuração de Rede" by the damage question of a window at
  // work, the user closes it and is back in that window, in front of the
  // main window.
  // The repair taken from its menu, first, leaves the user where they were:
  // in the repair window, the window they came from behind it, the main
  // window behind both.
  void closingTheRepairWindowGoesBackToTheWindowAtWork_data() {
    QTest::addColumn<QString>("janela");
    QTest::addColumn<bool>("conserta");
    QTest::newRow("counter") << "FVendas" << false;
    QTest::newRow("customer list") << "FListaClientes" << false;
    QTest::newRow("counter, after the repair") << "FVendas" << true;
  }
  void closingTheRepairWindowGoesBackToTheWindowAtWork() {
    QFETCH(QString, janela);
    QFETCH(bool, conserta);
    sales::test::LojaVendas loja;
    shell::ScopedFixedFolders fixas(loja.dir.filePath("fixas"));
    loja.produtos({{"CANETA", "111", M("2"), M("1"), M("100")}});
    app::FPrincipal* principal = nullptr;
    {
      ScriptedDialogs caixas;
      principal = &forms::Show<app::FPrincipal>();
    }
    forms::Form* trabalho = nullptr;
    {
      ScriptedDialogs caixas;
      if (janela == "FVendas") {
        dano::Danifica(loja.caminho(store::Banco::MDBF), "CodVenda");
        caixas.Answer(forms::vbYes, "Não foi possível gravar a venda!!!");
        auto& vendas = forms::Show<sales::FVendas>();
        sales::test::bipa(vendas, "111");
        vendas.MConcluir->trigger();
        trabalho = &vendas;
      } else {
        // The list is read past a damaged index of names from the table's
        // own rows: with the table's first page lost too, it cannot open.
        dano::Danifica(loja.caminho(store::Banco::MDBBusiness), "ICadPacientesNome");
        dano::Danifica(loja.caminho(store::Banco::MDBBusiness), "CadPacientes");
        caixas.Answer(forms::vbYes, "Não foi possível abrir o cadastro de clientes!!!");
        trabalho = &forms::Show<customers::FListaClientes>();
      }
      ConfereAviso(caixas, janela == "FVendas" ? "MDBF.mdb" : "MDBBusiness.mdb");
    }
    ConfereConsertoAberto();
    auto& rede = forms::Get<store::FRede>();
    QCOMPARE(forms::ActiveForm(), static_cast<forms::Form*>(&rede));
    if (conserta) {
      // The repair's message as the toolkit shows it, answered as it comes:
      // the window it comes over (and lifts with it) is the one the repair
      // was taken in. (Where the window manager passes the focus on later
      // than the toolkit asks, the toolkit may still hold another window for
      // the active one: tst_janelas_x.)
      QPointer<QWidget> sobre;
      QTimer leitor;
      QObject::connect(&leitor, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) return;
        sobre = caixa->parentWidget();
        caixa->buttons().first()->click();
      });
      leitor.start(20);
      forms::DialogSeam* seam = forms::SetDialogSeam(nullptr);
      QTest::keyClick(rede.MBDs, Qt::Key_Return);  // "Consertar Banco de Dados"
      forms::SetDialogSeam(seam);
      leitor.stop();
      QCOMPARE(sobre.data(), static_cast<QWidget*>(&rede));
      QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);
      QVERIFY(rede.isVisible() && trabalho->isVisible());
    } else {
      QTest::keyClick(rede.MBDs, Qt::Key_Escape);  // not the repair: the user leaves its menu
      QTRY_VERIFY(!rede.MBDs->isVisible());
    }

    ScriptedDialogs caixas;  // the way back says nothing
    QTest::mouseClick(rede.CCancelarRede, Qt::LeftButton);
    QVERIFY(!rede.Loaded());
    QVERIFY(principal->isVisible() && principal->isEnabled());
    QVERIFY(trabalho->isVisible());
    QCOMPARE(forms::ActiveForm(), trabalho);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(trabalho));
    QTRY_COMPARE_WITH_TIMEOUT(forms::PendingWindowWork(), 0, 60000);  // the damage notice shown or let go
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(trabalho));
  }
};

QTEST_MAIN(TstDanificado)
#include "tst_danificado.moc"
