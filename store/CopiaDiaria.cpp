#include "CopiaDiaria.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>

#include "platform/dao/Backup.h"
#include "platform/dao/Error.h"
#include "platform/shell/Files.h"
#include "platform/shell/Shell.h"
#include "store/ArquivosVazios.h"
#include "store/Pastas.h"
#include "store/Relogio.h"

namespace store {

namespace {

// Written into a dated folder once every file of the day was copied and
// checked: without it the day is copied again at the next start.
const QString kCopiaCompleta = QStringLiteral(".copia_completa");

// Half-written copies ("<name>.copiando") left by a copy that was cut short.
void RemoveSobras(const QString& pastaCopias) {
  QDirIterator it(pastaCopias, {QStringLiteral("*.copiando")}, QDir::Files | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) QFile::remove(it.next());
}

// Why each of the shop's files the folder lost (named at the start) was
// not copied: the day's copy is not whole without them, and the older
// days' copies, which still hold them, stay.
QStringList TextosDosPerdidos(const Perdas& perdas) {
  const QString mantidas =
      QStringLiteral(" As cópias dos dias anteriores, que ainda o guardam, são mantidas até que ele seja recolocado.");
  QStringList linhas;
  for (const QString& arquivo : perdas.faltam)
    linhas << QStringLiteral("O banco de dados %1 não foi copiado: ele não está na pasta.").arg(QDir::toNativeSeparators(arquivo)) +
                  mantidas;
  for (const QString& arquivo : perdas.vazios)
    linhas << QStringLiteral("O banco de dados %1 não foi copiado: ele está vazio, sem nenhuma tabela da loja.")
                      .arg(QDir::toNativeSeparators(arquivo)) +
                  mantidas;
  return linhas;
}

}  // namespace

QString TextoDataCopia(QDate dia) {
  QString texto = dia.toString(QStringLiteral("dd/MM/yyyy"));
  texto.replace(QLatin1Char('/'), QLatin1Char('_'));
  texto.replace(QLatin1Char('\\'), QLatin1Char('_'));
  return texto;
}

ResultadoCopia BackupDiarioEm(const QString& pastaCopias, const QString& pastaPrograma, QDate hoje) {
  ResultadoCopia resultado;
  QDir copias(pastaCopias);
  // The copies hold the shop's data: nobody else on the computer reads them.
  if (!shell::CreatePrivateFolder(pastaCopias)) {
    resultado.falhas << QStringLiteral("A pasta das cópias diárias %1 não pôde ser criada.")
                            .arg(QDir::toNativeSeparators(pastaCopias));
    return resultado;
  }
  // One copy at a time on this computer; a lock left by a program that
  // ended is taken over. A start killed while it created the lock leaves it
  // empty, with no owner named in it, and an age limit would also take the
  // lock of a long copy still under way: the lock's owner holds it with a
  // lock of the file system as well, so removing it succeeds only when the
  // owner is gone.
  // A lock that is not a regular file is never opened nor waited on (see
  // the backup's lock): the copy is left out and the lock named.
  const QString caminhoTrava = copias.filePath(QStringLiteral("copia_diaria.lock"));
  if (const QString tipo = shell::NotARegularFile(caminhoTrava); !tipo.isEmpty()) {
    resultado.pulada = QStringLiteral("A cópia diária dos bancos de dados não foi feita: a trava %1 não é um arquivo "
                                      "comum, é %2. Apague-a para que a cópia volte a ser feita.")
                           .arg(QDir::toNativeSeparators(caminhoTrava), tipo);
    return resultado;
  }
  QLockFile trava(caminhoTrava);
  trava.setStaleLockTime(0);
  if (!trava.tryLock(0) && !(trava.error() == QLockFile::LockFailedError && trava.removeStaleLockFile() &&
                             trava.tryLock(0))) {
    resultado.pulada =
        trava.error() == QLockFile::LockFailedError
            ? QStringLiteral("A cópia diária dos bancos de dados não foi feita agora: outra cópia está em andamento "
                             "neste computador.")
            : QStringLiteral("A cópia diária dos bancos de dados não foi feita: a trava %1 não pôde ser criada.")
                  .arg(QDir::toNativeSeparators(trava.fileName()));
    return resultado;
  }

  const QString pastaHoje = copias.filePath(TextoDataCopia(hoje));
  if (QFileInfo::exists(QDir(pastaHoje).filePath(kCopiaCompleta))) return resultado;
  RemoveSobras(pastaCopias);
  if (!shell::CreatePrivateFolder(pastaHoje)) {
    resultado.falhas << QStringLiteral("A pasta da cópia de hoje %1 não pôde ser criada.")
                            .arg(QDir::toNativeSeparators(pastaHoje));
    return resultado;
  }

  QList<dao::CopyOrder> ordens;
  QStringList ilegiveis;
  QList<Banco> semTabelas;  // looked at once here, for the judgement of the lost ones too
  for (const QString& nome :
       QDir(pastaPrograma).entryList({QStringLiteral("*.mdb")}, QDir::AllEntries | QDir::System | QDir::Hidden,
                                     QDir::Name | QDir::IgnoreCase)) {
    const QString caminho = QDir(pastaPrograma).filePath(nome);
    // Something else under a database file's name (a folder, a FIFO), or a
    // file that cannot be read (named at the start): the day's copy is not
    // whole without it, and the older days' copies stay.
    if (const QString porque = ArquivoIlegivel(caminho); !porque.isEmpty()) {
      ilegiveis << QStringLiteral("O banco de dados %1 não foi copiado: %2.").arg(QDir::toNativeSeparators(caminho), porque);
      continue;
    }
    if (!QFileInfo(caminho).isFile()) continue;  // a link to nothing: missing, as a file not there (PerdasDaPasta)
    // An emptied file (named at the start, and below) is left out, as a
    // missing one is: the copy to put back in it is an earlier day's, never
    // an empty one.
    if (ArquivoSemTabelas(caminho)) {
      if (const auto banco = BancoDoNome(nome)) semTabelas << *banco;
      continue;
    }
    ordens.append({caminho, QDir(pastaHoje).filePath(nome)});
  }
  resultado.copiou = true;
  resultado.falhas << ilegiveis << TextosDosPerdidos(PerdasDaPasta(pastaPrograma, std::nullopt, semTabelas));
  for (const dao::CopyFailure& f : dao::BackupDatabases(ordens)) {
    resultado.falhas << f.error.description();
    if (f.error.number() == dao::err::UnrecognizedFormat) resultado.danificados << f.source;
  }
  if (!resultado.falhas.isEmpty()) return resultado;  // keep the older copies while today's is not whole

  QFile marca(QDir(pastaHoje).filePath(kCopiaCompleta));
  if (!marca.open(QIODevice::WriteOnly) || marca.write(hoje.toString(Qt::ISODate).toLatin1()) < 0 || !marca.flush()) {
    resultado.falhas << QStringLiteral("A cópia de hoje em %1 não pôde ser concluída: %2")
                            .arg(QDir::toNativeSeparators(pastaHoje), marca.errorString());
    marca.remove();
    return resultado;
  }
  marca.close();

  for (int dias = 80; dias >= 20; --dias) {
    QDir antiga(copias.filePath(TextoDataCopia(hoje.addDays(-dias))));
    if (antiga.exists()) antiga.removeRecursively();
  }
  return resultado;
}

ResultadoCopia BackupDiario() {
  return BackupDiarioEm(shell::FixedFolder(shell::Folder::DailyCopies), PastaPrograma(), store::Hoje());
}

}  // namespace store
