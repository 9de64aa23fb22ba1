/*
 * Reads or writes one field of a settings table's last row, adding a row with the default (read)
 * or the value (write) when the table is empty.
 */
#include "Configuracao.h"

namespace store {

dao::Value LeConfiguracao(dao::Database& db, const QString& tabela, const QString& campo, const dao::Value& padrao) {
  dao::Recordset rs = db.OpenRecordset(tabela);
  if (rs.RecordCount() == 0) {
    rs.AddNew();
    rs[campo] = padrao;
    rs.Update();
  }
  // After AddNew and Update the new row is the only one, so MoveLast lands on it either way.
  rs.MoveLast();
  return rs[campo].value();
}

void GravaConfiguracao(dao::Database& db, const QString& tabela, const QString& campo, const dao::Value& valor) {
  dao::Recordset rs = db.OpenRecordset(tabela);
  if (rs.RecordCount() == 0) {
    rs.AddNew();
  } else {
    rs.MoveLast();
    rs.Edit();
  }
  rs[campo] = valor;
  rs.Update();
}

}  // namespace store
