#pragma once
#include <QStringList>

#include "store/Pastas.h"

namespace store {

// Gives each database file of the folder that holds no table at all (no
// byte, as a setup cut short, or an earlier one that made a file before
// writing it, leaves; or only the header the engine writes when it opens
// such a file beside another) the tables it is delivered with; a file
// holding any table, or that is not a database, is never touched. Only where the program has not yet run: there an empty
// file has held no data, while a file of a shop at work found emptied is
// named for its copy to be put back (see AbreBancoEntregue). Gives the
// paths of the files rebuilt. Throws dao::Error when one cannot be.
QStringList RefazArquivosVazios(Pasta pasta);

}  // namespace store
