#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtTest>

#include "Bancada.h"
#include "app/FIdioma.h"
#include "app/FMoeda.h"
#include "app/Interacao.h"
#include "platform/forms/TestSupport.h"
#include "store/Instalacao.h"
#include "store/Modulo.h"
#include "store/Versao.h"

using bancada::Reativa;
using forms::ScriptedDialogs;

namespace {

// The rows of table Idioma of the program folder, as their ID1.
QList<int> Idiomas(setup::LojaDeTeste& loja) {
  dao::Database db = loja.abre(store::Banco::MDBAux);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Idioma"));
  QList<int> l;
  for (; !rs.Eof(); rs.MoveNext()) l << int(rs["ID1"].toInt());
  return l;
}

void GuardaIdioma(setup::LojaDeTeste& loja, int idioma) {
  dao::Database db = loja.abre(store::Banco::MDBAux);
  dao::Recordset rs = db.OpenRecordset(QStringLiteral("Idioma"));
  rs.AddNew();
  rs["ID1"] = idioma;
  rs.Update();
}

// The ten captions, in the order of the translation table.
QStringList Legendas(app::FPrincipal& p) {
  QStringList l{p.MArq->title(), p.MCadCli->text(), p.MEstoque->text(), p.MVendas->text(), p.CodBarras->text()};
  for (const char* nome : {"Label20", "Label23", "Label13", "Label12", "Label5"})
    l << p.findChild<QLabel*>(QLatin1String(nome))->text();
  return l;
}

const QStringList kIngles{"&Supply", "&Cadastre of Customers", "&Supply Control", "S&ales", "&BarCode",
                          "VERSION", "Station: Server", "Date", "Time", "Balcora System"};
const QStringList kPortugues{"&Estoque", "&Cadastro de Clientes", "Controle de Estoque", "&Vendas",
                             "Código de &Barras", "VERSÃO", "Estação: Servidor", "Data", "Hora", "Balcora"};

// Notes the addresses handed to the desktop's browser.
class Navegador : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> abertos;
 public slots:
  void open(const QUrl& url) { abertos << url; }
};

void Instalacao(const QByteArray& linhas) {
  QFile ini(store::ArquivoInstalacao());
  QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
  ini.write("[Instalacao]\n" + linhas);
}

}  // namespace

class TstIdioma : public QObject {
  Q_OBJECT
  std::unique_ptr<bancada::Loja> loja;
  int encerrado = 0;

 private slots:
  void init() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    loja = std::make_unique<bancada::Loja>();
    store::IdiomaAtual = 0;
    encerrado = 0;
    app::EncerraPrograma() = [this] { ++encerrado; };
  }
  void cleanup() {
    forms::DestroyAll();
    loja.reset();
  }

  // English on an empty table adds the one row; Portuguese changes it back
  // without adding another. The marks follow at the next activation only.
  void englishThenPortuguese() {
    auto& p = bancada::Inicia();
    QVERIFY(p.MPortug->isChecked() && !p.MEnglish->isChecked());
    QVERIFY(!p.MIdioma->menuAction()->isVisible());
    const QStringList desenhadas = Legendas(p);
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "OK, Finished!!!");
      p.MEnglish->trigger();
      QCOMPARE(caixas.Boxes().at(0).icon, 0);
      QCOMPARE(caixas.Boxes().at(0).buttons, int(forms::vbOKOnly));
    }
    QCOMPARE(Idiomas(loja->loja), QList<int>{1});
    QCOMPARE(int(store::IdiomaAtual), 1);
    QCOMPARE(Legendas(p), kIngles);
    QVERIFY(p.MPortug->isChecked() && !p.MEnglish->isChecked());
    Reativa();
    QVERIFY(!p.MPortug->isChecked() && p.MEnglish->isChecked());

    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "Modificado com Sucesso!!!");
      p.MPortug->trigger();
    }
    QCOMPARE(Idiomas(loja->loja), QList<int>{0});
    QCOMPARE(int(store::IdiomaAtual), 0);
    QCOMPARE(Legendas(p), kPortugues);
    QVERIFY(Legendas(p) != desenhadas);  // "Controle de Estoque", not the designed item
    QVERIFY(!p.MPortug->isChecked() && p.MEnglish->isChecked());
    Reativa();
    QVERIFY(p.MPortug->isChecked() && !p.MEnglish->isChecked());
  }

  void portugueseTwiceKeepsOneRow() {
    auto& p = bancada::Inicia();
    for (int i = 0; i < 2; ++i) {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "Modificado com Sucesso!!!");
      p.MPortug->trigger();
      QCOMPARE(Idiomas(loja->loja), QList<int>{0});
    }
  }

  // With a stored language the chooser hands over to the main window at
  // once; the language shows only in the marks, never in the captions.
  void chooserWithAStoredLanguageHandsOverAtOnce() {
    store::VerificaVersao();  // the upgrade makes the table
    GuardaIdioma(loja->loja, 1);
    store::IdiomaAtual = 0;
    forms::Show<app::FIdioma>();
    QVERIFY(!forms::IsLoaded<app::FIdioma>());
    QVERIFY(!forms::Instance<app::FIdioma>().isVisible());
    auto& p = forms::Instance<app::FPrincipal>();
    QVERIFY(p.isVisible());
    QCOMPARE(int(store::IdiomaAtual), 1);
    QVERIFY(!p.MPortug->isChecked() && p.MEnglish->isChecked());
    QCOMPARE(p.MEstoque->text(), QStringLiteral("Controle de Estoque - Modelo 2 (Antigo)"));
    QCOMPARE(Idiomas(loja->loja), QList<int>{1});
  }

  // With an empty table it waits; OK stores the chosen language, and a
  // second OK with the same one adds nothing.
  void chooserWaitsAndStoresTheChoice() {
    auto& f = forms::Show<app::FIdioma>();
    QVERIFY(f.isVisible());
    QCOMPARE(f.Caption(), QStringLiteral("Escolha seu Idioma / Select your Language"));
    QVERIFY(f.Op[0]->isChecked());
    f.Op[1]->click();
    QCOMPARE(int(store::IdiomaAtual), 1);
    f.CEntrar->click();
    QVERIFY(!forms::IsLoaded<app::FIdioma>());
    QCOMPARE(Idiomas(loja->loja), QList<int>{1});
    auto& p = forms::Instance<app::FPrincipal>();
    QVERIFY(p.isVisible());
    QVERIFY(p.MEnglish->isChecked());
    QCOMPARE(p.MArq->title(), QStringLiteral("Estoque"));

    // Next start: the row is found, the chooser does not wait.
    store::IdiomaAtual = 0;
    forms::Show<app::FIdioma>();
    QVERIFY(!forms::IsLoaded<app::FIdioma>());
    QCOMPARE(int(store::IdiomaAtual), 1);
  }

  void chooserSairEndsTheProgram() {
    auto& f = forms::Show<app::FIdioma>();
    f.Op[1]->click();
    f.CSair->click();
    QCOMPARE(encerrado, 1);
    QCOMPARE(Idiomas(loja->loja), QList<int>{});
  }

  // The hidden Internet items open the maker's pages in the desktop's
  // browser; the update link asks first and then ends the program.
  void hiddenInternetLinks() {
    Navegador navegador;
    QDesktopServices::setUrlHandler("http", &navegador, "open");
    auto& p = bancada::Inicia();
    QVERIFY(!p.MInternet->menuAction()->isVisible());
    {
      ScriptedDialogs caixas;  // the site is not set yet: said, nothing opened
      caixas.Answer(forms::vbOK, "SiteFabricante");
      p.MSuporte->trigger();
      caixas.Answer(forms::vbOK, "SiteFabricante");
      p.MAtualiza->trigger();
    }
    QVERIFY(navegador.abertos.isEmpty());
    QCOMPARE(encerrado, 0);

    Instalacao("SiteFabricante=www.fabricante.com.br\n");
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "a página de suporte é: www.fabricante.com.br/Balcora/Suporte.htm");
      p.MSuporte->trigger();
      QCOMPARE(caixas.Boxes().at(0).icon, int(forms::vbInformation));
      QVERIFY(caixas.Boxes().at(0).prompt.startsWith("Você está sendo direcionado para nossa página de suporte on line!!!"));
      caixas.Answer(forms::vbNo, " Verifique se seu computador está conectado na internet!!! Sua versão atual é a (");
      p.MAtualiza->trigger();
      QCOMPARE(encerrado, 0);
      caixas.Answer(forms::vbYes, "Esta operação irá fechar o sistema!!! Deseja continuar?");
      p.MAtualiza->trigger();
      QCOMPARE(caixas.Boxes().at(2).buttons, int(forms::vbYesNo));
    }
    QCOMPARE(encerrado, 1);
    QCOMPARE(navegador.abertos, QList<QUrl>({QUrl("http://www.fabricante.com.br/Balcora/Suporte.htm"),
                                             QUrl("http://www.fabricante.com.br/Balcora/Atualiza.htm")}));
    QDesktopServices::unsetUrlHandler("http");
  }

  void chooserCaptionsFit() {
    auto& f = forms::Show<app::FIdioma>();
    for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
      QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    f.grab().save(QDir::temp().filePath(QStringLiteral("FIdioma.png")));
  }
};

QTEST_MAIN(TstIdioma)
#include "tst_idioma.moc"
