#pragma once
#include <QString>

#include "platform/dao/Database.h"

namespace store {

// A settings table keeps its value in its last row. Reads `campo` of the
// last row of `tabela`; when the table has no row, adds one with `campo` =
// `padrao` first (the other fields stay empty). Throws dao::Error as the
// store does (a missing table, a file that cannot be written).
dao::Value LeConfiguracao(dao::Database& db, const QString& tabela, const QString& campo, const dao::Value& padrao);

// Writes `campo` of the last row of `tabela`, or of a new row when it has
// none, so that the next reader finds the value.
void GravaConfiguracao(dao::Database& db, const QString& tabela, const QString& campo, const dao::Value& valor);

}  // namespace store
