#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

#include "platform/dao/Error.h"
#include "setup/Instalador.h"

// The two setup programs of the installation disc, built from this one
// source: "Servidor" lays out the program and data folder of a stand-alone
// computer or of a network's server; "SETUP" lays out a station's program
// folder. Both put the program, which lies beside them on the disc, into
// the folder. The folder is the first argument, or asked for.
namespace {

#ifdef BALCORA_SETUP_ESTACAO
const QString kTitulo = QStringLiteral("Instalação do Balcora - Ponto de Rede");
#else
const QString kTitulo = QStringLiteral("Instalação do Balcora - Servidor");
#endif

// The program on the disc, copied over an older copy in the folder.
QString CopiaPrograma(const QString& pasta) {
  const QDir disco(QCoreApplication::applicationDirPath());
  for (const QString& nome : {QStringLiteral("Balcora"), QStringLiteral("Balcora.exe")}) {
    const QString origem = disco.filePath(nome);
    if (!QFileInfo(origem).isFile()) continue;
    const QString destino = QDir(pasta).filePath(nome);
    if (QFileInfo(origem).canonicalFilePath() == QFileInfo(destino).canonicalFilePath()) return {};
    QFile::remove(destino);
    if (!QFile::copy(origem, destino)) return QStringLiteral("Não foi possível copiar o programa para %1.").arg(pasta);
    QFile::setPermissions(destino, QFile(origem).permissions());
    return {};
  }
  return QStringLiteral("O programa Balcora não está no disco de instalação (%1).")
      .arg(QDir::toNativeSeparators(disco.path()));
}

QString Instala(const QString& pasta) {
  try {
#ifdef BALCORA_SETUP_ESTACAO
    // On the network's first computer the server's setup has laid out the
    // databases already: the station's own files are among them.
    if (setup::ArquivosDeBanco(pasta).isEmpty()) setup::InstalaPastaEstacao(pasta);
#else
    setup::InstalaPastaPrograma(pasta);
#endif
  } catch (const setup::PastaOcupada& e) {
    return QString::fromStdString(e.what());
  } catch (const dao::Error& e) {
    return e.description();
  }
  return CopiaPrograma(pasta);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const bool silencioso = args.size() > 1;
  QString pasta = silencioso ? args[1] : QString();
  if (!silencioso) {
    pasta = QFileDialog::getExistingDirectory(nullptr, kTitulo + QStringLiteral(": escolha a pasta do programa"),
                                              QDir::home().filePath(QStringLiteral("Balcora")));
    if (pasta.isEmpty()) return 1;
  }
  pasta = QDir(pasta).absolutePath();
  const QString erro = Instala(pasta);
  if (silencioso) {
    std::fprintf(erro.isEmpty() ? stdout : stderr, "%s\n",
                 qPrintable(erro.isEmpty() ? QStringLiteral("Instalado em %1").arg(pasta) : erro));
  } else if (erro.isEmpty()) {
    QMessageBox::information(nullptr, kTitulo, QStringLiteral("Instalação concluída em %1.").arg(QDir::toNativeSeparators(pasta)));
  } else {
    QMessageBox::critical(nullptr, kTitulo, erro);
  }
  return erro.isEmpty() ? 0 : 1;
}
