#include <QLabel>
#include <QtTest>

#include "platform/web/WebBrowser.h"

class TstWebBrowser : public QObject {
  Q_OBJECT

 private slots:
  void addressWithoutSchemeIsAskedByHttp_data() {
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("url");
    QTest::newRow("host and page") << "loja.exemplo.com.br/Vornatex/Cookie1.php"
                                   << "http://loja.exemplo.com.br/Vornatex/Cookie1.php";
    QTest::newRow("encoded query kept") << "h/Vornatex/V.php?Login=A%26B%3DC&Senha=%20X"
                                        << "http://h/Vornatex/V.php?Login=A%26B%3DC&Senha=%20X";
    QTest::newRow("scheme kept") << "https://h/p.php" << "https://h/p.php";
  }
  void addressWithoutSchemeIsAskedByHttp() {
    QFETCH(QString, endereco);
    QFETCH(QString, url);
    QCOMPARE(web::AddressToUrl(endereco).toString(QUrl::FullyEncoded), url);
  }

  // The recorder names the browser by its window and control, in order.
  void recorderKeepsEveryRequest() {
    web::ScopedRecording rec;
    QWidget janela;
    janela.setObjectName("FJanela");
    web::WebBrowser wb(&janela);
    wb.setObjectName("WB1");
    wb.Navigate("h/a.php");
    wb.Navigate("h/b.php?x=1");
    QCOMPARE(rec.addresses(), QStringList({"h/a.php", "h/b.php?x=1"}));
    QCOMPARE(rec.requests().at(0).browser, QStringLiteral("FJanela.WB1"));
    QCOMPARE(wb.LocationURL(), QStringLiteral("h/b.php?x=1"));
  }

  // Without a screen the placeholder draws; it never shows the query, which
  // may hold a password.
  void placeholderHidesTheQuery() {
    web::WebBrowser wb;
    wb.Navigate("h/Vornatex/VerificaSenhaGET.php?Login=ANA&Senha=SEGREDO");
    const QLabel* l = wb.findChild<QLabel*>();
    QVERIFY(l);
    QVERIFY(l->text().contains("h/Vornatex/VerificaSenhaGET.php"));
    QVERIFY(!l->text().contains("SEGREDO"));
  }

  void internetStateCanBeFixed() {
    {
      web::ScopedInternetState off(false);
      QVERIFY(!web::InternetConnected());
      web::ScopedInternetState on(true);
      QVERIFY(web::InternetConnected());
    }
    web::InternetConnected();  // asks the system; whatever it says, it answers
  }

  // Only a system that says it is disconnected counts as offline: one that
  // cannot tell, or sees only a local network (the store's host may stand
  // there, or behind a proxy), lets the page be tried.
  void offlineOnlyWhenTheSystemSaysSo_data() {
    using R = QNetworkInformation::Reachability;
    QTest::addColumn<R>("sistema");
    QTest::addColumn<bool>("conectado");
    QTest::newRow("online") << R::Online << true;
    QTest::newRow("disconnected") << R::Disconnected << false;
    QTest::newRow("cannot tell") << R::Unknown << true;
    QTest::newRow("local network") << R::Local << true;
    QTest::newRow("site network") << R::Site << true;
  }
  void offlineOnlyWhenTheSystemSaysSo() {
    QFETCH(QNetworkInformation::Reachability, sistema);
    QFETCH(bool, conectado);
    web::ScopedInternetState estado(sistema);
    QCOMPARE(web::InternetConnected(), conectado);
  }
};

QTEST_MAIN(TstWebBrowser)
#include "tst_webbrowser.moc"
