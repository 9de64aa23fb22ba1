#pragma once
#include <QString>
#include <QStringList>

#include "platform/dao/Database.h"

namespace stock {

// The group names of table Grupo, in name order, the missing ones left out.
QStringList NomesDosGrupos(dao::Database& aux);
// The subgroup names under the group named `grupo` (linked by name).
QStringList NomesDosSubGrupos(dao::Database& aux, const QString& grupo);

}  // namespace stock
