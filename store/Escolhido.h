#pragma once
#include <QString>
#include <optional>

#include "platform/dao/Database.h"
#include "platform/forms/DataControl.h"

// The record the user chose in a list, as every handler that acts on one
// (deletes it, opens it, adds a line under it) gets to it: by the key read
// from the chosen row itself, never by a key remembered from a row chosen
// earlier nor by a name taken from a cell (a namesake, or another record
// renamed to that name, would take its place). A row that cannot be read
// is acted on by nobody: the user is told why and nothing is done.
//
// A row read together with others keeps what was read until the list is
// read again, so its key is read even after another station deleted the
// record: the write made by that key says whether it found the record
// (the count of rows it changed, or the parent looked for in the same
// transaction), and AvisaEscolhidoExcluido tells it when it did not.
//
// `oQue` names the record for the messages as the user knows it: "o
// cliente escolhido", "a cotação escolhida".
namespace store {

// The key `campo` of the row at `posicao` (0-based) of `rs`, the cursor
// moving there. None, after telling the user why, when that row cannot be
// read: another station deleted it after the list was read (or a repair
// could not keep it), it stands on a damaged part of its file (a list marks
// it "(registro danificado)"), or its key is empty.
std::optional<dao::Value> ChaveDaLinha(dao::Recordset& rs, int posicao, const QString& campo, const QString& oQue,
                                       const QString& titulo = {});

// The same for the current row of a data control, the row chosen in the
// grid bound to it; none, told, when no row is current.
std::optional<dao::Value> ChaveEscolhida(forms::DataControl& data, const QString& campo, const QString& oQue,
                                         const QString& titulo = {});

// Deletes from `tabela` (of the data control's file) the record chosen in
// the data control, by its key `campo` read from its row; what was typed
// on that row goes with it. False, having deleted nothing and told the
// user why, when the row cannot be read or the record is gone (its row
// then leaves the list, none current: see DataControl::DropGoneRow).
// Throws dao::Error when the delete fails.
bool ApagaEscolhido(forms::DataControl& data, const QString& tabela, const QString& campo, const QString& oQue,
                    const QString& titulo = {});

// No row is chosen in the list (none is current: the list is empty, or
// the record chosen was found gone and no other was chosen since): the
// user is told to choose one, and nothing was done.
void AvisaNenhumEscolhido(const QString& titulo = {});

// Records are listed in the data control and none is chosen (the one
// chosen was found gone, and no other was picked since): true, having told
// the user to choose one, for a handler to ask and do nothing, acting on
// no record in its place. False when a row is current, or none is listed.
bool NenhumEscolhido(forms::DataControl& data, const QString& titulo = {});

// Tells why a read of the chosen row failed (see ChaveDaLinha), for a
// handler that reads more of the row than its key.
void AvisaEscolhidoIlegivel(const dao::Error& e, const QString& oQue, const QString& titulo = {});

// A write by the chosen record's key found no record: it was deleted after
// the list was read. Nothing was done.
void AvisaEscolhidoExcluido(const QString& oQue, const QString& titulo = {});
QString TextoEscolhidoExcluido(const QString& oQue);

// Runs `escrita` in a transaction of `db` that is committed only when it
// returns true (it found the record it writes by, looked for inside the
// transaction, so no station removes it between the look and the write),
// and rolled back otherwise, or when it throws (thrown on). Returns what
// `escrita` returned.
template <class F>
bool EmTransacao(dao::Database& db, F&& escrita) {
  db.BeginTrans();
  bool feita = false;
  try {
    feita = escrita();
    if (feita) db.CommitTrans();
  } catch (...) {
    db.Rollback();
    throw;
  }
  if (!feita) db.Rollback();
  return feita;
}

}  // namespace store
