#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>

// Every test program runs in a home of its own, new for each run (see
// setup/CasaDoTeste.cpp): what one run leaves in Qt's settings, as a file
// dialog put in list view leaves its view there, is not met by the next
// run, and nothing is written in the home of the user who runs them.
class TstCasa : public QObject {
  Q_OBJECT

  // This program run as a shell would run it, in `casa` as the user's
  // home, with `modo`; what it printed.
  static QString roda(const QString& casa, const char* modo) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"BALCORA_CASA_DO_TESTE", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
      env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("HOME"), casa);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(modo)});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QStringLiteral("falhou");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }

 private slots:
  void aRunMeetsNothingAnEarlierRunLeft() {
    QTemporaryDir usuario;
    QCOMPARE(roda(usuario.path(), "--vista"), QStringLiteral("Detail"));  // Qt's own
    QCOMPARE(roda(usuario.path(), "--deixa-lista"), QString());
    QCOMPARE(roda(usuario.path(), "--vista"), QStringLiteral("Detail"));
    QCOMPARE(QDir(usuario.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--vista") == 0) {  // the view a new file dialog opens in
    QFileDialog d;
    d.setOption(QFileDialog::DontUseNativeDialog);
    std::printf("%s\n", d.viewMode() == QFileDialog::List ? "List" : "Detail");
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--deixa-lista") == 0) {  // a file dialog left in list view
    QFileDialog d;
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setViewMode(QFileDialog::List);
    return 0;  // its settings are written as it goes
  }
  TstCasa t;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&t, argc, argv);
}

#include "tst_casa.moc"
