#include "app/CopiaSeguranca.h"

#include <QDir>
#include <QTemporaryDir>

#include "platform/dao/Backup.h"
#include "platform/dao/Error.h"
#include "platform/dao/Paths.h"
#include "platform/shell/Shell.h"

namespace app {

ResultadoBackup FazBackup(const QString& pastaDados, const QString& pastaDestino) {
  ResultadoBackup r;
  r.arquivo = QDir(dao::NativePath(pastaDestino)).filePath(kArquivoBackup);
  const QString origem = dao::ResolvePath(dao::NativePath(pastaDados));
  if (origem.isEmpty() || !QFileInfo(origem).isDir()) {
    r.erro = QStringLiteral("A pasta de dados %1 não foi encontrada.").arg(QDir::toNativeSeparators(pastaDados));
    return r;
  }
  const QStringList bancos =
      QDir(origem).entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  if (bancos.isEmpty()) {
    r.erro = QStringLiteral("Nenhum banco de dados foi encontrado na pasta %1.").arg(QDir::toNativeSeparators(origem));
    return r;
  }
  QTemporaryDir temporaria;
  if (!temporaria.isValid()) {
    r.erro = QStringLiteral("Não foi possível criar uma pasta temporária para as cópias.");
    return r;
  }
  QStringList copias;
  try {
    for (const QString& nome : bancos) {
      const QString copia = temporaria.filePath(nome);
      dao::BackupDatabase(QDir(origem).filePath(nome), copia);
      copias << copia;
    }
  } catch (const dao::Error& e) {
    r.erro = e.description();
    return r;
  }
  const shell::Result zip = shell::ZipFiles(copias, r.arquivo);
  if (!zip) {
    r.erro = zip.error;
    return r;
  }
  r.ok = true;
  r.bancos = bancos;
  return r;
}

}  // namespace app
