#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "store/Pastas.h"

// The daily copy of the program folder's database files: at the first start
// of a day each file is copied into a folder named after the date, and the
// dated folders between 20 and 80 days old are removed.
namespace store {

struct ResultadoCopia {
  bool copiou = false;      // today's copy was made (or completed) by this call
  QStringList falhas;       // one Portuguese line per file that failed, naming it and why
  QStringList danificados;  // the files whose copy showed them damaged
  QString pulada;           // why no copy was tried at all (another copy under way); empty otherwise
};

// "05_03_2011": the date as the shop writes it, separators made "_".
QString TextoDataCopia(QDate dia);

// Copies the *.mdb files of `pastaPrograma` into `pastaCopias`/<date text>
// unless that day's copy is already whole. The files are copied as of one
// moment (other stations may be selling) and each copy is checked; the day
// counts as done only once every file was copied and checked, so a day cut
// short (a full disk, the program ended) is completed at the next start. A
// shop's file missing or emptied where the shop was used (as the start
// names it, ArquivosParaCopiar) leaves every day not whole, told in
// `falhas` at the day's first start, until it is put back; the day's later
// starts copy nothing again (the start names the file at each) unless it
// was put back meanwhile. Old folders are removed only after a whole copy,
// so the copies that still hold a lost file are kept, and that copy removes
// those that aged past 80 days meanwhile too; the newest copy that holds
// data in a file whose copy of today holds none (a file made again) stays
// until a later copy holds data in it. Copies and their folders are
// readable by their owner only.
ResultadoCopia BackupDiarioEm(const QString& pastaCopias, const QString& pastaPrograma, QDate hoje);

// The daily copy of this computer: the program folder into the fixed folder
// of daily copies.
ResultadoCopia BackupDiario();

// The newest daily copy in `pastaCopias` (of a day before `antesDe`, when
// given) of the shop's file `banco` that holds data the shop entered in it;
// empty when none does. It tells that the shop held data in that file,
// whatever the file holds now.
QString UltimaCopiaComDados(const QString& pastaCopias, Banco banco, QDate antesDe = {});

// That folder as the program finds it, whichever program of the
// installation asks (a setup tells where the copies are).
QString PastaDasCopiasDiarias();

}  // namespace store
