#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringEncoder>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/shell/FifoRescue.h"

#include "store/FRede.h"
#include "store/Instalacao.h"
#include "store/Pastas.h"

using namespace store;

class TstInstalacao : public QObject {
  Q_OBJECT

 private slots:
  void valores();
  void comoAsPessoasEscrevem_data();
  void comoAsPessoasEscrevem();
  void arquivoQueNaoSeLe_data();
  void arquivoQueNaoSeLe();
  void mensagemCabeNaTela();
  void travaDaConta();
  void travaQueNaoEArquivo_data();
  void travaQueNaoEArquivo();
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

namespace {

QByteArray Utf16(const QString& texto, QStringEncoder::Encoding codificacao, const QByteArray& marca) {
  return marca + QByteArray(QStringEncoder(codificacao, QStringEncoder::Flag::Stateless)(texto));
}

void Grava(const QString& caminho, const QByteArray& conteudo) {
  QFile f(caminho);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(conteudo), conteudo.size());
}

}  // namespace

// The file as editors save it and as people write it: the password holds
// as written, and a line that does not count is named with what holds in
// its place, never with the value written in it.
void TstInstalacao::comoAsPessoasEscrevem_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QString>("senha");
  QTest::addColumn<QStringList>("aviso");  // what the start's message says; empty: no message

  const QString coracao = QString::fromUtf8("[Instalacao]\r\nSenhaPadrao=CORAÇÃO\r\n");
  QTest::newRow("comment after the group") << QByteArray("[Instalacao] ; configuracoes\nSenhaPadrao=CAIXA\n")
                                           << "CAIXA" << QStringList{};
  QTest::newRow("Windows-1252") << QByteArray("[Instalacao]\r\nSenhaPadrao=CORA\xC7\xC3O \x80\x9C\r\n")
                                << QString::fromUtf8("CORAÇÃO €œ") << QStringList{};
  QTest::newRow("UTF-8 without a mark") << coracao.toUtf8() << QString::fromUtf8("CORAÇÃO") << QStringList{};
  QTest::newRow("UTF-16 LE with its mark")
      << Utf16(coracao, QStringEncoder::Utf16LE, "\xFF\xFE") << QString::fromUtf8("CORAÇÃO") << QStringList{};
  QTest::newRow("UTF-16 BE with its mark")
      << Utf16(coracao, QStringEncoder::Utf16BE, "\xFE\xFF") << QString::fromUtf8("CORAÇÃO") << QStringList{};
  QTest::newRow("CR line ends") << QByteArray("[Instalacao]\rCodigoRede=R\rSenhaPadrao=CAIXA\r") << "CAIXA"
                                << QStringList{};
  QTest::newRow("no equals sign")
      << QByteArray("[Instalacao]\nSenhaPadrao CAIXA\n") << "PORTEIRAFECHO"
      << QStringList{"linha 2 (SenhaPadrao): falta o \"=\"", "vale o valor entregue com o sistema"};
  QTest::newRow("colon, then a good line")
      << QByteArray("[Instalacao]\nSenhaPadrao: CAIXA\r\nSenhaPadrao=LOJA\n") << "LOJA"
      << QStringList{"linha 2 (SenhaPadrao): falta o \"=\"", "vale o valor da linha 3"};
  QTest::newRow("empty value")
      << QByteArray("[Instalacao]\nSenhaPadrao=\n") << "PORTEIRAFECHO"
      << QStringList{"linha 2 (SenhaPadrao): o valor está vazio; vale o valor entregue com o sistema"};
  QTest::newRow("a line of nothing we know")
      << QByteArray("[Instalacao]\nSenhaPadrao=LOJA\nCAIXA\n") << "LOJA"
      << QStringList{"linha 3: falta o \"=\" entre o nome e o valor; a linha não vale"};

  // Marked as UTF-8, with bytes of another encoding in it (a line typed in
  // an "ANSI" editor and pasted in): read as UTF-8 all the same; the spoilt
  // line alone does not count, and the others hold.
  const QByteArray marca("\xEF\xBB\xBF");
  const QString foraDoUtf8 = "tem bytes que não são UTF-8, embora o arquivo esteja marcado como UTF-8; ";
  QTest::newRow("UTF-8 mark, a stray byte in a value")
      << marca + "[Instalacao]\r\nSenhaPadrao=CAIXA\r\nCodigoRede=R\xC9\x44\x45\r\n" << "CAIXA"
      << QStringList{"linha 3 (CodigoRede): " + foraDoUtf8 + "vale o valor entregue com o sistema"};
  QTest::newRow("UTF-8 mark, a stray byte, a good line after it")
      << marca + "[Instalacao]\nSenhaPadrao=CORA\xC7\xC3O\nSenhaPadrao=CAIXA\n" << "CAIXA"
      << QStringList{"linha 2 (SenhaPadrao): " + foraDoUtf8 + "vale o valor da linha 3"};
  QTest::newRow("UTF-8 mark, UTF-8 letters beside a stray byte")
      << marca + "[Instalacao]\nSenhaPadrao=CORA\xC3\x87\xC3\x83O\nCodigoRede=R\xC9\x44\x45\n"
      << QString::fromUtf8("CORAÇÃO")
      << QStringList{"linha 3 (CodigoRede): " + foraDoUtf8 + "vale o valor entregue com o sistema"};
  QTest::newRow("UTF-8 mark, a stray byte in a key we do not read")
      << marca + "[Instalacao]\rSenhaPadrao=CAIXA\rObserva\xE7\xE3o=loja nova\rCodigoRede=REDE\r" << "CAIXA"
      << QStringList{"linha 3: " + foraDoUtf8 + "a linha não vale"};
  QTest::newRow("UTF-8 mark, stray bytes in comments")
      << marca + "; configura\xE7\xF5" "es\n[Instalacao] ; s\xF3 da loja\nSenhaPadrao=CAIXA\n" << "CAIXA"
      << QStringList{};

  // A line that ends inside a letter, whatever ends it (a line end of any
  // kind, or the end of the file): a Windows-1252 byte that would begin a
  // UTF-8 letter, or a UTF-8 letter cut short. The line is named and does
  // not count; it is never read as the letters before the cut.
  const struct {
    const char* nome;
    QByteArray fim;
  } fins[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}, {"end of file", ""}};
  const struct {
    const char* nome;
    QByteArray bytes;
  } cortes[] = {{"Windows-1252 byte C9", "JOS\xC9"}, {"UTF-8 cut short", "JOS\xE2\x82"}};
  for (const auto& fim : fins)
    for (const auto& corte : cortes) {
      const QByteArray quebra = fim.fim.isEmpty() ? QByteArray("\r\n") : fim.fim;
      QTest::addRow("UTF-8 mark, a line ending in a letter cut off (%s, %s)", corte.nome, fim.nome)
          << marca + "[Instalacao]" + quebra + "SenhaPadrao=CAIXA" + quebra + "SenhaPadrao=" + corte.bytes + fim.fim
          << "CAIXA" << QStringList{"linha 3 (SenhaPadrao): " + foraDoUtf8 + "vale o valor da linha 2"};
    }
  // Without the mark, a file that ends inside a letter is no UTF-8 at all.
  QTest::newRow("no mark, Windows-1252 letter at the end of the file")
      << QByteArray("[Instalacao]\r\nSenhaPadrao=JOS\xC9") << QString::fromUtf8("JOSÉ") << QStringList{};
}

void TstInstalacao::comoAsPessoasEscrevem() {
  QFETCH(QByteArray, ini);
  QFETCH(QString, senha);
  QFETCH(QStringList, aviso);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  DefinePastaPrograma(dir.path());
  Grava(dir.filePath(QStringLiteral("Balcora.ini")), ini);

  QCOMPARE(SenhaPadrao(), senha);
  QCOMPARE(CodigoConversao(), QStringLiteral("KARPELO"));
  const QString mensagem = AvisoInstalacao();
  if (aviso.isEmpty()) QCOMPARE(mensagem, QString());
  for (const QString& parte : aviso) QVERIFY2(mensagem.contains(parte), qPrintable(mensagem));
  QVERIFY2(!mensagem.contains(QStringLiteral("CAIXA")), qPrintable(mensagem));  // a password is never shown
  QCOMPARE(NomesDesconhecidos(), QStringList());  // every name is read as written
}

// Only a regular file of a settings file's size is read; anything else is
// named with why, at once, and the delivered values hold.
void TstInstalacao::arquivoQueNaoSeLe_data() {
  QTest::addColumn<QString>("tipo");
  QTest::addColumn<QString>("porque");
  QTest::newRow("FIFO") << "fifo" << "não é um arquivo comum: é um FIFO";
  QTest::newRow("link to /dev/zero") << "zero" << "não é um arquivo comum: é um dispositivo";
  QTest::newRow("folder") << "pasta" << "não é um arquivo comum: é uma pasta";
  QTest::newRow("10 MB of keys") << "grande" << "tem 10,0 MB, e um arquivo destes não passa de 64,0 kB";
}

void TstInstalacao::arquivoQueNaoSeLe() {
  QFETCH(QString, tipo);
  QFETCH(QString, porque);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  DefinePastaPrograma(dir.path());
  const QString ini = dir.filePath(QStringLiteral("Balcora.ini"));
  if (tipo == "fifo") {
    QVERIFY(shell::test::MakeFifo(ini));
  } else if (tipo == "zero") {
    if (!QFileInfo(QStringLiteral("/dev/zero")).exists()) QSKIP("no /dev/zero");
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
  } else if (tipo == "pasta") {
    QVERIFY(QDir().mkpath(ini));
  } else {
    QByteArray chaves("[Instalacao]\nSenhaPadrao=CAIXA\n");
    for (int i = 0; chaves.size() < 10 * 1024 * 1024; ++i) chaves += "Chave" + QByteArray::number(i) + "=1\n";
    Grava(ini, chaves.left(10 * 1024 * 1024));
  }
  shell::test::FifoRescue socorro(ini);  // frees a reader that blocks on the FIFO
  QCOMPARE(SenhaPadrao(), QStringLiteral("PORTEIRAFECHO"));
  const QString mensagem = AvisoInstalacao();
  QVERIFY2(!socorro.rescued(), "the start blocked on the FIFO");
  QVERIFY2(mensagem.startsWith(QStringLiteral("O arquivo %1 não foi lido: %2").arg(ini, porque)), qPrintable(mensagem));
  QVERIFY2(mensagem.endsWith(QStringLiteral("Valem os valores entregues com o sistema.")), qPrintable(mensagem));
}

// However much the file holds wrong, the message names what fits on a
// screen, a long name cut, and counts the rest.
void TstInstalacao::mensagemCabeNaTela() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  DefinePastaPrograma(dir.path());
  QByteArray ini = QByteArray(300, 'X') + "=1\n[Instalacao]\n";
  for (int i = 0; i < 5000; ++i) ini += "Chave" + QByteArray::number(i) + "=1\n";
  for (int i = 0; i < 30; ++i) ini += "SenhaPadrao CAIXA\n";
  Grava(dir.filePath(QStringLiteral("Balcora.ini")), ini);

  const QString mensagem = AvisoInstalacao();
  QVERIFY2(mensagem.contains(QStringLiteral(": %1…, Chave0, ").arg(QString(39, QLatin1Char('X')))), qPrintable(mensagem));
  QVERIFY2(mensagem.contains(QStringLiteral(", Chave8, e mais 4991.")), qPrintable(mensagem));
  QVERIFY2(!mensagem.contains(QStringLiteral("Chave9")), qPrintable(mensagem));
  QCOMPARE(mensagem.count(QStringLiteral("(SenhaPadrao): falta o \"=\"")), 5);
  QVERIFY2(mensagem.contains(QStringLiteral(";\r\ne mais 25.")), qPrintable(mensagem));
  QVERIFY2(mensagem.size() < 2000, qPrintable(mensagem));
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

// The one-instance lock that is not a regular file is never opened nor
// waited on: the program counts as the only one and says why it cannot
// tell. One held by a running copy still tells.
void TstInstalacao::travaQueNaoEArquivo_data() {
  QTest::addColumn<QString>("tipo");
  QTest::addColumn<QString>("nome");  // how the warning names it; empty: no warning
  QTest::newRow("FIFO") << "fifo" << "um FIFO (pipe com nome)";
  QTest::newRow("folder") << "pasta" << "uma pasta";
  QTest::newRow("held by a running copy") << "outra" << "";
}

void TstInstalacao::travaQueNaoEArquivo() {
  QFETCH(QString, tipo);
  QFETCH(QString, nome);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray tmpdir = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(dir.path()));
  const QString trava = ArquivoTravaInstancia();
  QCOMPARE(QFileInfo(trava).path(), dir.path());
  QLockFile outra(trava);
  if (tipo == "fifo") QVERIFY(shell::test::MakeFifo(trava));
  if (tipo == "pasta") QVERIFY(QDir().mkpath(trava));
  if (tipo == "outra") QVERIFY(outra.tryLock(0));
  {
    shell::test::FifoRescue socorro(trava);
    MarcaInstancia();
    QVERIFY2(!socorro.rescued(), "the start blocked on the FIFO");
  }
  qputenv("TMPDIR", tmpdir);
  QCOMPARE(OutraInstanciaEmExecucao(), tipo == "outra");
  if (nome.isEmpty()) {
    QCOMPARE(AvisoTravaInstancia(), QString());
  } else {
    QVERIFY2(AvisoTravaInstancia().startsWith(QStringLiteral("A trava %1, que impede abrir o sistema duas vezes neste "
                                                             "computador, não é um arquivo comum: é %2.")
                                                  .arg(trava, nome)),
             qPrintable(AvisoTravaInstancia()));
  }
}

QTEST_GUILESS_MAIN(TstInstalacao)
#include "tst_instalacao.moc"
