#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "platform/dao/Database.h"

namespace store {

// Fills a work table of the reports' file from a listing of a data file
// with one INSERT ... SELECT, in one transaction that first empties it.
//
// Each column copied from the listing is converted by a function of the
// caller, which the engine runs on each row: the field reaches it as a
// recordset of the listing would read it (by its declared type), and what
// it returns is checked and stored as a recordset of the work table would
// store it (the column's type and width, the same errors). So the rows are
// those a walk adding them one by one would write, in the listing's order.
class CopiaTrabalho {
 public:
  using Conversao = std::function<dao::Value(const dao::Value&)>;

  // `arquivo`: the work table's file; `dados`: the data file, whose table
  // `origem` the listing reads.
  CopiaTrabalho(const QString& arquivo, const QString& tabela, dao::Database& dados, const QString& origem);
  ~CopiaTrabalho();
  CopiaTrabalho(const CopiaTrabalho&) = delete;
  CopiaTrabalho& operator=(const CopiaTrabalho&) = delete;

  // The column `destino` gets the listing's field `campo` converted by `f`
  // (a Null result leaves it Null).
  void Coluna(const QString& destino, const QString& campo, Conversao f);
  // The column `destino` gets `valor` on every row.
  void Constante(const QString& destino, const dao::Value& valor);

  // Empties the work table and copies the rows of `listagem` ("SELECT *
  // FROM <origem> [WHERE ...] [ORDER BY ...]" with its parameters). Returns
  // the number of rows written; on a failure the table is as it was.
  int Copia(const QString& listagem, const dao::Params& params);

  struct Estado;

 private:
  std::unique_ptr<Estado> e_;
};

// A text as a work table's column `largura` characters wide keeps it: whole
// when it fits, else cut on a whole character and ending in "…", so that
// the printed report shows it was cut (a cut number would read as another).
QString CabeNaColuna(const QString& texto, int largura);
// The conversion of a field to its text so kept; a missing field stays missing.
CopiaTrabalho::Conversao TextoNaColuna(int largura);

}  // namespace store
