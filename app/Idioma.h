#pragma once
#include <QtGlobal>

// The caption language of the main window: a few of its menu and
// status-strip captions in Portuguese (0) or English (1). The choice is kept
// per computer in table Idioma of the program folder's MDBAux.mdb, in one row.
namespace app {

class FPrincipal;

// Sets the ten translated captions of the main window: English when the
// language is not 0, else Portuguese. Reads no table.
void TraduzPrincipal(FPrincipal& principal, quint8 idioma);

// Stores the language in table Idioma: adds the row to an empty table,
// else changes the last row when it holds another language.
void GravaIdioma(quint8 idioma);

}  // namespace app
