/*
 * Reads name lists from the auxiliary database. nomes walks a recordset to its end, keeping column
 * 0 as text and skipping nulls, for both the group query and the per-group subgroup query.
 */
#include "Grupos.h"

namespace stock {

namespace {
QStringList nomes(dao::Recordset rs) {
  QStringList out;
  for (; !rs.Eof(); rs.MoveNext())
    if (!rs.value(0).isNull()) out << rs.value(0).toString();
  return out;
}
}  // namespace

QStringList NomesDosGrupos(dao::Database& aux) {
  return nomes(aux.OpenRecordset(QStringLiteral("SELECT Nome FROM Grupo ORDER BY Nome")));
}

QStringList NomesDosSubGrupos(dao::Database& aux, const QString& grupo) {
  return nomes(aux.OpenRecordset(QStringLiteral("SELECT Nome FROM SubGrupo WHERE Grupo = ? ORDER BY Nome"), {grupo}));
}

}  // namespace stock
