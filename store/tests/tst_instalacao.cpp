#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>

#include "store/FRede.h"
#include "store/Instalacao.h"
#include "store/Pastas.h"

using namespace store;

class TstInstalacao : public QObject {
  Q_OBJECT

 private slots:
  void valores();
  void travaDaConta();
};

void TstInstalacao::valores() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  DefinePastaPrograma(dir.path());

  // Without the file: the delivered values.
  QCOMPARE(SenhaPadrao(), QStringLiteral("PORTEIRAFECHO"));
  QCOMPARE(CodigoRede(), QStringLiteral("KIBU"));
  QCOMPARE(CodigoConversao(), QStringLiteral("KARPELO"));
  QCOMPARE(LoginConvidadoWeb(), QStringLiteral("CONVIDADO@BALCORA.COM.BR"));
  QCOMPARE(SenhaConvidadoWeb(), QStringLiteral("PLOMB"));
  QCOMPARE(HostLojaWeb(), QString());  // asked for by the web store client until set
  QCOMPARE(SiteFabricante(), QString());

  // A file that sets one key, leaves one blank and lacks the third; its name
  // in another case is still found. Each read sees the file as it is now.
  QFile ini(dir.filePath(QStringLiteral("BALCORA.INI")));
  QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Text));
  ini.write("[Instalacao]\nSenhaPadrao=Ação Nova 1\nCodigoRede=\n");
  ini.close();
  QCOMPARE(SenhaPadrao(), QStringLiteral("Ação Nova 1"));
  QCOMPARE(CodigoRede(), QStringLiteral("KIBU"));
  QCOMPARE(CodigoConversao(), QStringLiteral("KARPELO"));

  QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
  ini.write("[Instalacao]\nCodigoRede=REDE2\nCodigoConversao=CONV3\n[Outro]\nSenhaPadrao=NAO\n");
  ini.close();
  QCOMPARE(SenhaPadrao(), QStringLiteral("PORTEIRAFECHO"));
  QCOMPARE(CodigoRede(), QStringLiteral("REDE2"));
  QCOMPARE(CodigoConversao(), QStringLiteral("CONV3"));
}

// The one-instance lock is the user account's, whatever the environment says.
void TstInstalacao::travaDaConta() {
  const QByteArray usuario = qgetenv("USER");
  qunsetenv("USER");
  const QString semUsuario = ArquivoTravaInstancia();
  qputenv("USER", "outro");
  QCOMPARE(ArquivoTravaInstancia(), semUsuario);
  qputenv("USER", usuario);
  QCOMPARE(QFileInfo(semUsuario).fileName(), QStringLiteral("balcora-%1.lock").arg(::getuid()));
}

QTEST_GUILESS_MAIN(TstInstalacao)
#include "tst_instalacao.moc"
