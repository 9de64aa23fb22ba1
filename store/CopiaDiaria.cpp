#include "CopiaDiaria.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <functional>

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

// Written into a dated folder whose copy was made without the shop's files
// the folder lost (each told then): the day is not whole, and is not copied
// again at the day's later starts unless one of them is put back.
const QString kCopiaSemPerdidos = QStringLiteral(".copia_sem_perdidos");

// Written into the folder of the copies at the first day the old copies
// were kept (a day not whole), holding that day: the dated folders that
// aged past the days copies are kept for while none was removed are
// removed at the next whole day.
const QString kLimpezaAdiada = QStringLiteral(".limpeza_adiada");

// A mark file holding the day; empty when written, else why not.
QString Marca(const QString& caminho, QDate dia) {
  // Something else under the mark's name (a FIFO would hold the start
  // until something read it): left alone, the mark not written.
  if (const QFileInfo lugar(caminho); (lugar.exists() || lugar.isSymLink()) && !lugar.isFile())
    return QStringLiteral("%1 não é um arquivo").arg(QDir::toNativeSeparators(caminho));
  QFile marca(caminho);
  if (!marca.open(QIODevice::WriteOnly) || marca.write(dia.toString(Qt::ISODate).toLatin1()) < 0 || !marca.flush()) {
    const QString erro = marca.errorString();
    marca.remove();
    return erro;
  }
  return {};
}

// The day a mark file holds; invalid when none.
QDate DiaDaMarca(const QString& caminho) {
  if (!QFileInfo(caminho).isFile()) return {};
  QFile marca(caminho);
  if (!marca.open(QIODevice::ReadOnly)) return {};
  return QDate::fromString(QString::fromLatin1(marca.read(32).trimmed()), Qt::ISODate);
}

void LimpezaAdiada(const QDir& copias, QDate hoje) {
  const QDate desde = DiaDaMarca(copias.filePath(kLimpezaAdiada));
  if (!desde.isValid() || desde > hoje) Marca(copias.filePath(kLimpezaAdiada), hoje);
}

// A dated folder's day, from its name; invalid when it names none.
QDate DiaDaPasta(const QString& nome) { return QDate::fromString(nome, QStringLiteral("dd_MM_yyyy")); }

// The shop's files whose copy of today holds none of the shop's data (a
// file remade by a setup, or emptied of its rows): for each, the newest
// older copy that still holds data in it is the last one the shop has, and
// stays until a later copy holds data in that file again.
QList<QDate> DiasQueGuardamOsUltimosDados(const QDir& copias, const QDir& deHoje, QDate hoje) {
  QList<QDate> guardam;
  for (const QString& nome : deHoje.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
    const auto banco = BancoDoNome(nome);
    if (!banco || ConteudoDoArquivo(deHoje.filePath(nome), *banco) == Conteudo::Dados) continue;
    const QString copia = UltimaCopiaComDados(copias.path(), *banco, hoje);
    if (const QDate dia = DiaDaPasta(QFileInfo(copia).dir().dirName()); dia.isValid() && !guardam.contains(dia))
      guardam << dia;
  }
  return guardam;
}

// The dated folders between 20 and 80 days old are removed, and those that
// passed through those days while the old copies were kept (a day not
// whole), but the last copy of a file's data.
void RemoveAntigas(const QDir& copias, QDate hoje, const QDir& deHoje) {
  QFile adiada(copias.filePath(kLimpezaAdiada));
  const QDate marcado = DiaDaMarca(adiada.fileName());
  const QDate desde = marcado.isValid() && marcado < hoje ? marcado : hoje;
  const QList<QDate> guardam = DiasQueGuardamOsUltimosDados(copias, deHoje, hoje);
  for (QDate dia = desde.addDays(-80); dia <= hoje.addDays(-20); dia = dia.addDays(1)) {
    if (guardam.contains(dia)) continue;
    QDir antiga(copias.filePath(TextoDataCopia(dia)));
    if (antiga.exists()) antiga.removeRecursively();
  }
  adiada.remove();
  // A copy kept past the days copies are kept for goes at the first whole
  // day after a later copy holds data in that file again.
  if (!guardam.isEmpty()) Marca(adiada.fileName(), std::min_element(guardam.cbegin(), guardam.cend())->addDays(80));
}

// Half-written copies ("<name>.copiando") left by a copy that was cut short.
void RemoveSobras(const QString& pastaCopias) {
  QDirIterator it(pastaCopias, {QStringLiteral("*.copiando")}, QDir::Files | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) QFile::remove(it.next());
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
  // Something else under a database file's name (a folder, a FIFO), a
  // file that cannot be read, one of the shop's files lost (each named at
  // the start): the day's copy is not whole without it, and the older
  // days' copies, which still hold a lost one, stay.
  const ParaCopiar julgados = ArquivosParaCopiar(pastaPrograma);
  // Copied once today without the files the shop lost: the start names
  // them at every start, and the rest is not copied again before one is
  // put back (a big shop's copy takes its time, at every start).
  if (QFileInfo::exists(QDir(pastaHoje).filePath(kCopiaSemPerdidos)) && !julgados.inteira()) return resultado;
  RemoveSobras(pastaCopias);
  if (!shell::CreatePrivateFolder(pastaHoje)) {
    resultado.falhas << QStringLiteral("A pasta da cópia de hoje %1 não pôde ser criada.")
                            .arg(QDir::toNativeSeparators(pastaHoje));
    return resultado;
  }

  QList<dao::CopyOrder> ordens;
  for (const QString& caminho : julgados.arquivos)
    ordens.append({caminho, QDir(pastaHoje).filePath(QFileInfo(caminho).fileName())});
  resultado.copiou = true;
  for (const auto& [caminho, porque] : julgados.ilegiveis)
    resultado.falhas << TextoNaoCopiado(caminho, porque);
  for (const QString& perdido : julgados.perdidos)
    resultado.falhas << perdido + QStringLiteral(" As cópias dos dias anteriores, que ainda o guardam, ficam na pasta "
                                                 "%1 e são mantidas até que ele seja recolocado.")
                                      .arg(QDir::toNativeSeparators(pastaCopias));
  bool copiouTudo = true;
  for (const dao::CopyFailure& f : dao::BackupDatabases(ordens)) {
    copiouTudo = false;
    resultado.falhas << f.error.description();
    if (f.error.number() == dao::err::UnrecognizedFormat) resultado.danificados << f.source;
  }
  if (!resultado.falhas.isEmpty()) {
    // The older copies stay while today's is not whole; what they would
    // have lost meanwhile goes once a day is whole again.
    LimpezaAdiada(copias, hoje);
    if (copiouTudo) Marca(QDir(pastaHoje).filePath(kCopiaSemPerdidos), hoje);
    return resultado;
  }
  if (const QString erro = Marca(QDir(pastaHoje).filePath(kCopiaCompleta), hoje); !erro.isEmpty()) {
    resultado.falhas << QStringLiteral("A cópia de hoje em %1 não pôde ser concluída: %2")
                            .arg(QDir::toNativeSeparators(pastaHoje), erro);
    LimpezaAdiada(copias, hoje);
    return resultado;
  }
  QFile::remove(QDir(pastaHoje).filePath(kCopiaSemPerdidos));
  RemoveAntigas(copias, hoje, QDir(pastaHoje));
  return resultado;
}

QString UltimaCopiaComDados(const QString& pastaCopias, Banco banco, QDate antesDe) {
  QList<QDate> dias;
  const QDir copias(pastaCopias);
  for (const QString& pasta : copias.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (const QDate dia = DiaDaPasta(pasta); dia.isValid() && (!antesDe.isValid() || dia < antesDe)) dias << dia;
  std::sort(dias.begin(), dias.end(), std::greater<>());
  for (const QDate dia : std::as_const(dias)) {
    const QDir doDia(copias.filePath(TextoDataCopia(dia)));
    for (const QString& nome : doDia.entryList({QStringLiteral("*.mdb")}, QDir::Files))
      if (BancoDoNome(nome) == banco && ConteudoDoArquivo(doDia.filePath(nome), banco) == Conteudo::Dados)
        return doDia.filePath(nome);
  }
  return {};
}

QString PastaDasCopiasDiarias() {
  // The program's organisation and application name (app::Aplicacao).
  return shell::FixedFolderOf(shell::Folder::DailyCopies, QStringLiteral("Balcora"), QStringLiteral("Balcora"));
}

ResultadoCopia BackupDiario() {
  return BackupDiarioEm(shell::FixedFolder(shell::Folder::DailyCopies), PastaPrograma(), store::Hoje());
}

}  // namespace store
