// The two setup programs of "Instalar o Software", started together as the
// launcher starts them, on a real display with a window manager
// (tools/sob_x.sh): their two folder dialogs come up at once, and both are
// seen, side by side or one above the other, each whole on the screen,
// with the word that tells them apart at the head of its title, which a
// small screen shows only in part.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "app/tests/TelaX.h"
#include "setup/Programa.h"

class TstDialogosX : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;
  QString disco;

  // The dialog of the program `pid`, once the window manager has put it on
  // the screen; 0 before.
  static WId DialogoNaTela(qint64 pid) {
    for (WId janela : telax::JanelasDaRaiz("_NET_CLIENT_LIST")) {
      if (telax::Propriedade(xcb_window_t(janela), "_NET_WM_PID").value(0) != quint32(pid)) continue;
      xcb_connection_t* c = telax::Conexao();
      xcb_get_window_attributes_reply_t* a =
          xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(janela)), nullptr);
      const bool vista = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
      if (vista && telax::Propriedade(xcb_window_t(janela), "_NET_FRAME_EXTENTS").size() == 4) return janela;
    }
    return 0;
  }

  // A window's title as its program set it.
  static QString Titulo(WId janela) {
    xcb_connection_t* c = telax::Conexao();
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(janela), telax::Atomo("_NET_WM_NAME"), telax::Atomo("UTF8_STRING"), 0, 1024),
        nullptr);
    QString titulo;
    if (r && r->format == 8)
      titulo = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return titulo;
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs a real display (tools/sob_x.sh)");
    disco = tmp.filePath("disco/SETUP");
    QVERIFY(QDir().mkpath(disco));
    for (const auto& [de, para] : {std::pair{QStringLiteral(BALCORA_SERVIDOR), QStringLiteral("Servidor")},
                                   std::pair{QStringLiteral(BALCORA_SETUP), QStringLiteral("SETUP")}})
      QVERIFY(QFile::copy(de, QDir(disco).filePath(para)));
    QFile programa(QDir(disco).filePath("Balcora"));
    QVERIFY(programa.open(QIODevice::WriteOnly));
    programa.write("o programa " + setup::MarcaDoPrograma());
  }

  void bothFolderDialogsAreSeen() {
    QTemporaryDir casa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("HOME", casa.path());
    QProcess servidor, estacao;
    for (QProcess* p : {&servidor, &estacao}) {
      p->setProcessEnvironment(ambiente);
      p->setProcessChannelMode(QProcess::ForwardedChannels);
    }
    // As the launcher starts them: one after the other, without waiting.
    servidor.start(QDir(disco).filePath("Servidor"), {});
    estacao.start(QDir(disco).filePath("SETUP"), {});
    auto fim = qScopeGuard([&] {
      for (QProcess* p : {&servidor, &estacao}) {
        p->kill();
        p->waitForFinished(60000);
      }
    });
    QVERIFY(servidor.waitForStarted(60000) && estacao.waitForStarted(60000));
    QTRY_VERIFY_WITH_TIMEOUT(DialogoNaTela(servidor.processId()) && DialogoNaTela(estacao.processId()), 120000);
    QVERIFY(telax::GerenciadorResponde());

    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    const QRect doServidor = telax::MolduraNaTela(DialogoNaTela(servidor.processId()));
    const QRect daEstacao = telax::MolduraNaTela(DialogoNaTela(estacao.processId()));
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir::temp().filePath(QStringLiteral("balcora-instalacao-%1x%2.png").arg(tela.width()).arg(tela.height())));
    auto texto = [](const QRect& r) {
      return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QString onde = QStringLiteral("Servidor %1, SETUP %2, tela %3").arg(texto(doServidor), texto(daEstacao), texto(tela));
    QVERIFY2(!doServidor.intersects(daEstacao), qPrintable(onde));
    QVERIFY2(tela.contains(doServidor) && tela.contains(daEstacao), qPrintable(onde));
    // The server's first: on the left, or above.
    QVERIFY2(doServidor.right() < daEstacao.left() || doServidor.bottom() < daEstacao.top(), qPrintable(onde));
    const QString tituloDoServidor = Titulo(DialogoNaTela(servidor.processId()));
    const QString tituloDaEstacao = Titulo(DialogoNaTela(estacao.processId()));
    QCOMPARE(tituloDoServidor, QStringLiteral("Servidor - Instalação do Balcora: escolha a pasta do programa"));
    QCOMPARE(tituloDaEstacao, QStringLiteral("Ponto de Rede - Instalação do Balcora: escolha a pasta do programa"));
  }
};

QTEST_MAIN(TstDialogosX)
#include "tst_dialogos_x.moc"
