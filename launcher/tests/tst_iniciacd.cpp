#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include "launcher/FIniciaCD.h"
#include "platform/forms/TestSupport.h"
#include "platform/shell/Shell.h"

using forms::ScriptedDialogs;

namespace {

// A setup program that notes, in the disc's setup folder, that it ran.
void StandIn(const QString& pasta, const QString& nome) {
  QDir().mkpath(pasta);
  const QString caminho = QDir(pasta).filePath(nome);
  QFile f(caminho);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral("#!/bin/sh\necho rodou > %1.rodou\n").arg(nome).toUtf8());
  f.close();
  QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void Clica(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

class TstIniciaCD : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> disco;
  std::unique_ptr<shell::ScopedFixedFolders> fixas;
  int encerrado = 0;
  QStringList iniciados;  // the programs the launcher started, in order

  QString setup() const { return disco->filePath(QStringLiteral("SETUP")); }
  bool rodou(const QString& nome) const { return QFile::exists(QDir(setup()).filePath(nome + QStringLiteral(".rodou"))); }
  launcher::FIniciaCD& janela() { return forms::Show<launcher::FIniciaCD>(); }

 private slots:
  void init() {
    disco = std::make_unique<QTemporaryDir>();
    fixas = std::make_unique<shell::ScopedFixedFolders>(disco->path());
    encerrado = 0;
    launcher::Encerra() = [this] { ++encerrado; };
    iniciados.clear();
    launcher::IniciaPrograma() = [this](const QString& programa) {
      const shell::Result r = shell::StartProgram(programa);
      if (r) iniciados << programa;
      return r;
    };
  }
  void cleanup() {
    forms::DestroyAll();
    fixas.reset();
    disco.reset();
  }

  // The setup folder is the disc's SETUP folder, wherever the launcher runs from.
  void setupProgramsLieInTheDiscsSetupFolder() {
    QCOMPARE(launcher::ProgramaServidor(), QDir::cleanPath(disco->path()) + "/SETUP/Servidor.EXE");
    QCOMPARE(launcher::ProgramaEstacao(), QDir::cleanPath(disco->path()) + "/SETUP/SETUP.EXE");
  }

  // The first installation starts both programs, the server's first, one
  // right after the other; the station installation only the station's.
  // The launcher ends.
  void installationStartsItsSetupPrograms_data() {
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("servidor");
    QTest::newRow("Instalar o Software") << "CInstalar" << true;
    QTest::newRow("first: description") << "Label8" << true;
    QTest::newRow("first: hidden twin") << "Label1" << true;
    QTest::newRow("Instalar Ponto de Rede") << "CRede" << false;
    QTest::newRow("station: description") << "Label9" << false;
    QTest::newRow("station: hidden twin") << "Label4" << false;
  }
  void installationStartsItsSetupPrograms() {
    QFETCH(QString, controle);
    QFETCH(bool, servidor);
    StandIn(setup(), "Servidor");
    StandIn(setup(), "SETUP");
    auto& f = janela();
    ScriptedDialogs nada;
    Clica(f.findChild<QWidget*>(controle));
    QCOMPARE(encerrado, 1);
    // "AGUARDE, CARREGANDO..." is shown by the first installation only.
    QCOMPARE(f.Label5->isVisibleTo(&f), servidor);
    const QStringList esperados = servidor ? QStringList{launcher::ProgramaServidor(), launcher::ProgramaEstacao()}
                                           : QStringList{launcher::ProgramaEstacao()};
    QCOMPARE(iniciados, esperados);
    QTRY_VERIFY_WITH_TIMEOUT(rodou("SETUP"), 60000);
    if (servidor) QTRY_VERIFY_WITH_TIMEOUT(rodou("Servidor"), 60000);
  }

  // A missing server setup is told, the station setup is not started after
  // it, and the launcher stays open for another try.
  void missingServerSetupStopsTheFirstInstallation() {
    StandIn(setup(), "SETUP");
    auto& f = janela();
    {
      ScriptedDialogs caixas;
      caixas.Answer(forms::vbOK, "Servidor.EXE");
      f.CInstalar->click();
      QCOMPARE(caixas.Boxes().at(0).icon, int(forms::vbCritical));
      QVERIFY(caixas.Boxes().at(0).prompt.contains("não foi encontrado"));
    }
    QCOMPARE(encerrado, 0);
    QVERIFY(!f.Label5->isVisibleTo(&f));
    QCOMPARE(iniciados, QStringList());

    // Once the disc is complete the same window installs.
    StandIn(setup(), "Servidor");
    f.CInstalar->click();
    QCOMPARE(encerrado, 1);
    QCOMPARE(iniciados, (QStringList{launcher::ProgramaServidor(), launcher::ProgramaEstacao()}));
    QTRY_VERIFY_WITH_TIMEOUT(rodou("Servidor") && rodou("SETUP"), 60000);
  }

  void missingStationSetupIsTold() {
    StandIn(setup(), "Servidor");
    auto& f = janela();
    ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "SETUP.EXE");
    f.CRede->click();
    QCOMPARE(encerrado, 0);
    QCOMPARE(iniciados, QStringList());
  }

  void exitAndTitleLeaveWithoutStartingAnything_data() {
    QTest::addColumn<QString>("controle");
    QTest::newRow("Sair") << "CSair";
    QTest::newRow("title") << "Label2";
  }
  void exitAndTitleLeaveWithoutStartingAnything() {
    QFETCH(QString, controle);
    StandIn(setup(), "Servidor");
    StandIn(setup(), "SETUP");
    auto& f = janela();
    ScriptedDialogs nada;
    Clica(f.findChild<QWidget*>(controle));
    QCOMPARE(encerrado, 1);
    QCOMPARE(iniciados, QStringList());
  }

  // The picture covers the window and the panel is centred, on screen,
  // below the title, at the usual screen sizes; captions are not cut.
  void layoutFitsTheScreen_data() {
    QTest::addColumn<QSize>("tela");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1024x768") << QSize(1024, 768);
  }
  void layoutFitsTheScreen() {
    QFETCH(QSize, tela);
    auto& f = janela();
    f.setWindowState(Qt::WindowNoState);
    f.resize(tela);
    QCoreApplication::processEvents();
    QCOMPARE(f.I1->geometry(), QRect(QPoint(0, 0), tela));
    const QRect painel = f.Frame1->geometry();
    QVERIFY2(QRect(QPoint(0, 0), tela).contains(painel), qPrintable(QString("%1,%2 %3x%4").arg(painel.x()).arg(painel.y()).arg(painel.width()).arg(painel.height())));
    QVERIFY(painel.top() > f.Label2->geometry().bottom());
    QVERIFY(qAbs(painel.center().x() - tela.width() / 2) < 40);
    for (QPushButton* b : {f.CInstalar, f.CRede, f.CSair})
      QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    const QString png = QDir::temp().filePath(QStringLiteral("FIniciaCD-%1x%2.png").arg(tela.width()).arg(tela.height()));
    f.grab().save(png);
  }
};

QTEST_MAIN(TstIniciaCD)
#include "tst_iniciacd.moc"
