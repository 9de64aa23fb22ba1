#include "app/CopiaSeguranca.h"

#include <QDir>
#include <QDirIterator>
#include <QLockFile>
#include <filesystem>
#include <system_error>

#include "platform/dao/Backup.h"
#include "platform/dao/Error.h"
#include "platform/dao/Paths.h"
#include "platform/shell/Files.h"
#include "platform/shell/Shell.h"
#include "store/ArquivosVazios.h"

namespace app {

namespace {

// Beside the archive, while a backup works: the folder of its copies (the
// archive is built in it too, out of reach of others) and its lock.
const QString kPastaCopias = QStringLiteral("BackUp_Balcora.copiando");
const QString kTrava = QStringLiteral("BackUp_Balcora.zip.lock");

// What a backup that died left in the folder: its copies and half-made
// archives (older versions built them beside the archive).
void RemoveSobras(const QString& destino) {
  QDir(QDir(destino).filePath(kPastaCopias)).removeRecursively();
  QDirIterator it(destino, {kArquivoBackup + QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
  while (it.hasNext()) QFile::remove(it.next());
}

std::filesystem::path CaminhoDoSistema(const QString& caminho) {
#ifdef Q_OS_WIN
  return std::filesystem::path(caminho.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(caminho).toStdString());
#endif
}

// A lock that names no owner was left by a backup killed as it created the
// lock (a live one writes its name at once, and we waited): it is taken over
// at once, unless its owner still holds it with a lock of the file system.
// A lock naming its owner is left to QLockFile, which takes over that of a
// program of this computer that ended, and that of another computer only
// after it has aged.
bool TomaTravaSemDono(QLockFile& trava) {
  qint64 pid = 0;
  QString computador, programa;
  if (trava.error() != QLockFile::LockFailedError || trava.getLockInfo(&pid, &computador, &programa)) return false;
  return trava.removeStaleLockFile() && trava.tryLock(0);
}

// Why the backup was not made over files the shop lost, or that cannot be
// read, with what to do.
QString TextoNaoCopiados(const store::ParaCopiar& julgados) {
  QStringList linhas = julgados.perdidos;
  for (const auto& [caminho, porque] : julgados.ilegiveis) linhas << store::TextoArquivoIlegivel(caminho, porque);
  const bool um = julgados.perdidos.size() + julgados.ilegiveis.size() == 1;
  QString fim = QStringLiteral("Nenhum Back Up foi gravado: sem %1 ele não guardaria a loja inteira, e o Back Up "
                               "anterior desta pasta ficou como estava.")
                    .arg(um ? QStringLiteral("esse banco de dados") : QStringLiteral("esses bancos de dados"));
  if (julgados.perdidos.isEmpty())
    fim += QStringLiteral(" Faça o Back Up novamente depois disso.");
  else
    fim += QStringLiteral(" Recoloque em seu lugar a cópia mais recente %1 (a cópia diária ou o Back Up) e faça o "
                          "Back Up novamente.")
               .arg(julgados.perdidos.size() == 1 ? QStringLiteral("desse banco de dados")
                                                  : QStringLiteral("de cada um desses bancos de dados"));
  linhas << fim;
  return linhas.join(QLatin1Char('\n'));
}

}  // namespace

std::function<void()>& DepoisDasCopias() {
  static std::function<void()> f;
  return f;
}

ResultadoBackup FazBackup(const QString& pastaDados, const QString& pastaDestino) {
  ResultadoBackup r;
  const QString destino = QDir(dao::NativePath(pastaDestino)).absolutePath();
  r.arquivo = QDir(destino).filePath(kArquivoBackup);
  const QString origem = dao::ResolvePath(dao::NativePath(pastaDados));
  if (origem.isEmpty() || !QFileInfo(origem).isDir()) {
    r.erro = QStringLiteral("A pasta de dados %1 não foi encontrada.").arg(QDir::toNativeSeparators(pastaDados));
    return r;
  }
  // The shop's files judged as the daily copy judges them: an archive
  // without one of them is never called whole, nor put in place of the one
  // made before, which may be the only one that still holds it.
  const store::ParaCopiar julgados = store::ArquivosParaCopiar(origem, true);
  if (!julgados.inteira()) {
    r.erro = TextoNaoCopiados(julgados);
    return r;
  }
  QStringList bancos;
  for (const QString& caminho : julgados.arquivos) bancos << QFileInfo(caminho).fileName();
  if (bancos.isEmpty()) {
    r.erro = QStringLiteral("Nenhum banco de dados foi encontrado na pasta %1.").arg(QDir::toNativeSeparators(origem));
    return r;
  }
  if (!QFileInfo(destino).isDir()) {
    r.erro = QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(destino));
    return r;
  }

  // One backup at a time into a folder (another computer may be writing
  // there); whoever holds the lock may clear what a dead backup left.
  // A lock that is not a regular file is never opened (a FIFO would block
  // the backup until someone opens its other end) nor waited on (a folder
  // is never freed): it is named, for the user to remove.
  const QString caminhoTrava = QDir(destino).filePath(kTrava);
  if (const QString tipo = shell::NotARegularFile(caminhoTrava); !tipo.isEmpty()) {
    r.erro = QStringLiteral("A trava %1 não é um arquivo comum: é %2. Nenhum Back Up pode ser gravado nesta pasta "
                            "enquanto ela estiver lá: apague-a e tente novamente.")
                 .arg(QDir::toNativeSeparators(caminhoTrava), tipo);
    return r;
  }
  QLockFile trava(caminhoTrava);
  trava.setStaleLockTime(10 * 60 * 1000);  // a lock of another computer cannot be checked for a live owner
  if (!trava.tryLock(2000) && !TomaTravaSemDono(trava)) {
    r.erro = QStringLiteral("Outro Back Up está sendo gravado na pasta %1. Aguarde o seu término e tente novamente.")
                 .arg(QDir::toNativeSeparators(destino));
    return r;
  }
  RemoveSobras(destino);

  const QString copias = QDir(destino).filePath(kPastaCopias);
  if (!shell::CreatePrivateFolder(copias)) {
    r.erro = QStringLiteral("Não foi possível criar a pasta %1 para as cópias.").arg(QDir::toNativeSeparators(copias));
    return r;
  }
  auto falha = [&](const QString& erro) {
    r.erro = erro;
    QDir(copias).removeRecursively();
    return r;
  };

  // Every file as of one moment: no archive holds a sale's number without
  // its lines.
  QList<dao::CopyOrder> ordens;
  QStringList arquivos;
  for (const QString& nome : bancos) {
    ordens.append({QDir(origem).filePath(nome), QDir(copias).filePath(nome)});
    arquivos << QDir(copias).filePath(nome);
  }
  QStringList erros;
  for (const dao::CopyFailure& f : dao::BackupDatabases(ordens)) erros << f.error.description();
  if (const std::function<void()> passo = DepoisDasCopias()) passo();  // its own copy: a test may reset it meanwhile
  if (!erros.isEmpty()) return falha(erros.join(QLatin1Char('\n')));

  // Each entry keeps its file's own mode, which unzip gives back: a file
  // put back owner-only would shut out the stations reaching the share as
  // another user. The copies lie in a folder that is the owner's alone.
  for (const dao::CopyOrder& o : std::as_const(ordens))
    if (!QFile::setPermissions(o.destination, QFileInfo(o.source).permissions()))
      return falha(QStringLiteral("Não foi possível gravar a cópia %1.").arg(QDir::toNativeSeparators(o.destination)));
  const QString feito = QDir(copias).filePath(kArquivoBackup);
  if (const shell::Result zip = shell::ZipFiles(arquivos, feito); !zip) return falha(zip.error);
  // Owner-only before it takes its place; the rename replaces a previous
  // archive in one step.
  std::error_code ec;
  if (!QFile::setPermissions(feito, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return falha(QStringLiteral("Não foi possível proteger o arquivo %1.").arg(QDir::toNativeSeparators(feito)));
  std::filesystem::rename(CaminhoDoSistema(feito), CaminhoDoSistema(r.arquivo), ec);
  if (ec)
    return falha(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                     .arg(QDir::toNativeSeparators(r.arquivo), QString::fromStdString(ec.message())));
  QDir(copias).removeRecursively();
  r.ok = true;
  r.bancos = bancos;
  return r;
}

}  // namespace app
