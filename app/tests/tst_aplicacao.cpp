#include <QFontInfo>
#include <QtTest>

#include "app/Aplicacao.h"
#include "platform/dao/Error.h"
#include "platform/forms/TestSupport.h"

// An object whose handling of an event fails, as a window's handler may.
class Falha : public QObject {
 public:
  int numero = 0;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw dao::Error(numero, QStringLiteral("A tabela 'Estoque' não foi encontrada."));
    return QObject::event(e);
  }
};

class TstAplicacao : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { app::Prepara(*qApp); }

  void anUnhandledFailureIsShownAndTheProgramGoesOn() {
    forms::ScriptedDialogs caixas;
    caixas.Answer(forms::vbOK, "Ocorreu um erro no banco de dados (3078): A tabela 'Estoque' não foi encontrada.");
    Falha f;
    f.numero = 3078;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&f, &e);
    QCOMPARE(caixas.Boxes().first().icon, int(forms::vbCritical));
    // and the next event is handled as usual
    QEvent outro(QEvent::User);
    caixas.Answer(forms::vbOK, "3078");
    QCoreApplication::sendEvent(&f, &outro);
  }

  // The fonts the windows name, and the one they take by default, are the
  // faces the program brings, whatever else the computer has installed.
  void theWindowsFontsAreTheProgramsOwn_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("familia");
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New" << "Liberation Mono";
    QTest::newRow("Verdana") << "Verdana" << "DejaVu Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "DejaVu Sans";
    QTest::newRow("MS Shell Dlg 2") << "MS Shell Dlg 2" << "DejaVu Sans";
    QTest::newRow("the windows' own") << QString() << "DejaVu Sans";
  }
  void theWindowsFontsAreTheProgramsOwn() {
    QFETCH(QString, nome);
    QFETCH(QString, familia);
    QFont fonte = QApplication::font();
    if (!nome.isEmpty()) fonte = QFont(nome);
    QCOMPARE(QFontInfo(fonte).family(), familia);
    fonte.setBold(true);
    QCOMPARE(QFontInfo(fonte).family(), familia);
  }
};

int main(int argc, char** argv) {
  app::Aplicacao aplicacao(argc, argv);
  TstAplicacao t;
  return QTest::qExec(&t, argc, argv);
}
#include "tst_aplicacao.moc"
