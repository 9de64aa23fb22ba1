#include "setup/Programa.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <cstdio>

#include "platform/dao/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Traducoes.h"
#include "setup/Instalador.h"

namespace setup {

namespace {

QString Titulo(Programa programa) {
  return programa == Programa::Estacao ? QStringLiteral("Instalação do Balcora - Ponto de Rede")
                                       : QStringLiteral("Instalação do Balcora - Servidor");
}

// The program on the disc, copied over an older copy in the folder.
QString CopiaPrograma(const QString& pasta, const QDir& disco) {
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

QString Instala(Programa programa, const QString& pasta, const QString& disco) {
  try {
    if (programa == Programa::Estacao) {
      // On the network's first computer the server's setup may have come to
      // this folder first: the station's own files are among the shop's.
      if (ArquivosDeBanco(pasta).isEmpty()) InstalaPastaEstacao(pasta);
    } else {
      InstalaPastaPrograma(pasta);
    }
  } catch (const PastaOcupada& e) {
    return QString::fromStdString(e.what());
  } catch (const dao::Error& e) {
    return e.description();
  }
  return CopiaPrograma(pasta, QDir(disco));
}

// Asks for the folder in Qt's folder dialog, proposing "Balcora" in the
// home folder. The dialog chooses only a folder that exists, so the
// proposal is made when missing and can be taken as it is; it stays when
// the user cancels or goes elsewhere, as the other setup program, started
// at the same time, may be proposing it in its own dialog.
QString PerguntaPasta(const QString& titulo) {
  const QString proposta = QDir::home().filePath(QStringLiteral("Balcora"));
  QDir().mkpath(proposta);
  return QFileDialog::getExistingDirectory(nullptr, titulo + QStringLiteral(": escolha a pasta do programa"), proposta);
}

}  // namespace

int Executa(Programa programa, const QStringList& argumentos, const QString& disco) {
  forms::UsaTraducoesDoQt();
  const QString titulo = Titulo(programa);
  const bool silencioso = argumentos.size() > 1;
  QString pasta = silencioso ? argumentos[1] : QString();
  if (!silencioso) {
    pasta = PerguntaPasta(titulo);
    if (pasta.isEmpty()) return 1;
  }
  pasta = QDir(pasta).absolutePath();
  const QString erro = Instala(programa, pasta, disco);
  if (silencioso) {
    std::fprintf(erro.isEmpty() ? stdout : stderr, "%s\n",
                 qPrintable(erro.isEmpty() ? QStringLiteral("Instalado em %1").arg(pasta) : erro));
  } else if (erro.isEmpty()) {
    forms::MsgBox(QStringLiteral("Instalação concluída em %1.").arg(QDir::toNativeSeparators(pasta)),
                  forms::vbInformation, titulo);
  } else {
    forms::MsgBox(erro, forms::vbCritical, titulo);
  }
  return erro.isEmpty() ? 0 : 1;
}

}  // namespace setup
