#include "CopiaDiaria.h"

#include <QDir>
#include <QFileInfo>

#include "platform/dao/Backup.h"
#include "platform/dao/Error.h"
#include "platform/shell/Shell.h"
#include "store/Pastas.h"

namespace store {

QString TextoDataCopia(QDate dia) {
  QString texto = dia.toString(QStringLiteral("dd/MM/yyyy"));
  texto.replace(QLatin1Char('/'), QLatin1Char('_'));
  texto.replace(QLatin1Char('\\'), QLatin1Char('_'));
  return texto;
}

ResultadoCopia BackupDiarioEm(const QString& pastaCopias, const QString& pastaPrograma, QDate hoje) {
  ResultadoCopia resultado;
  QDir copias(pastaCopias);
  if (!copias.exists() && !QDir().mkpath(pastaCopias)) return resultado;

  const QString pastaHoje = copias.filePath(TextoDataCopia(hoje));
  // A day counts as done once its folder holds an ordinary file.
  if (!QDir(pastaHoje).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty()) return resultado;
  QDir().mkpath(pastaHoje);

  const QStringList bancos =
      QDir(pastaPrograma).entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QString& nome : bancos) {
    try {
      dao::BackupDatabase(QDir(pastaPrograma).filePath(nome), QDir(pastaHoje).filePath(nome));
    } catch (const dao::Error& e) {
      resultado.falhas << e.description();
    }
  }
  resultado.copiou = true;
  if (!resultado.falhas.isEmpty()) return resultado;  // keep the older copies while today's is not whole

  for (int dias = 80; dias >= 20; --dias) {
    QDir antiga(copias.filePath(TextoDataCopia(hoje.addDays(-dias))));
    if (antiga.exists()) antiga.removeRecursively();
  }
  return resultado;
}

ResultadoCopia BackupDiario() {
  return BackupDiarioEm(shell::FixedFolder(shell::Folder::DailyCopies), PastaPrograma(), QDate::currentDate());
}

}  // namespace store
