#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// The daily copy of the program folder's database files: at the first start
// of a day each file is copied into a folder named after the date, and the
// dated folders between 20 and 80 days old are removed.
namespace store {

struct ResultadoCopia {
  bool copiou = false;      // today's copy was made by this call
  QStringList falhas;       // one Portuguese line per file that failed
};

// "05_03_2011": the date as the shop writes it, separators made "_".
QString TextoDataCopia(QDate dia);

// Copies the *.mdb files of `pastaPrograma` into `pastaCopias`/<date text>
// unless that folder already holds a file. A file that may be open is
// copied as a consistent snapshot and checked; old folders are removed only
// when every copy of the day is good.
ResultadoCopia BackupDiarioEm(const QString& pastaCopias, const QString& pastaPrograma, QDate hoje);

// The daily copy of this computer: the program folder into the fixed folder
// of daily copies.
ResultadoCopia BackupDiario();

}  // namespace store
