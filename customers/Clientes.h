#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/dao/Database.h"

// What the two customer windows share: the customer chosen in the list, the
// state of the record window, and the name-initial index that speeds up the
// list's search by name.
namespace customers {

// The current customer: the list sets both from its current row; the record
// window opens it and replaces the code by a new customer's.
extern QString CliNomeAtual;
extern qint32 CliCodAtual;
// True while the record window works on a new customer whose placeholder
// row is stored.
extern bool CliNovo;
// True while the record shown has unsaved changes; only a save clears it.
extern bool CliAlterado;

// The name-initial index, slots 1 to 30 (slot 0 unused): an initial and the
// 0-based position, in name order, of the first customer whose name begins
// with it. Empty slots hold "" and 0. Rebuilt by every save of a customer;
// a position beyond 32767 does not fit and stays 0.
inline constexpr int SlotsDoIndice = 30;
extern QString IndiceLetras[SlotsDoIndice + 1];
extern qint16 IndicePosicoes[SlotsDoIndice + 1];

// Empties every slot.
void LimpaIndice();
// Rebuilds the index from the customers in name order.
void ReconstroiIndice(dao::Database& db);
// The position the index gives for a search text's initial (Inicial): the
// first slot with that letter, 0 when none.
int InicioPeloIndice(const QString& texto);

// The first character of a text in capitals, a blank giving the empty text:
// the initial the index is keyed by.
QString Inicial(const QString& texto);

// The title of the customer windows' message boxes.
QString Titulo();

// A new customer's placeholder row carries this mark in `Usuario` while a
// record window holds it, with the moment it was taken, so that the purge of
// nameless rows spares it. A save stores `Usuario` empty again.
QString MarcaDeReserva();
// True when `usuario` is a reservation mark taken less than a day ago.
bool ReservaEmVigor(const QString& usuario);

// Whether the customer of that code is in the register now.
bool ExisteCliente(dao::Database& db, qint64 cod);

// Removes the customers without a name (Null or empty) that no record window
// holds; names of blanks stay. Returns how many went.
int ApagaSemNome(dao::Database& db);

// A birth date as the record window keeps it: the text read as a date
// (day/month/year with "/" or "\", a two-digit year up to 29 in this
// century) and written day/month/four-digit year without leading zeros, as
// leaving the box leaves it ("05/03/80" gives "5/3/1980"). The empty text
// stays empty; none when the text is no date the calendar has (31/02/1990).
// Leaving the box and saving the record both go through it, so a date the
// box accepts is one the save accepts.
std::optional<QString> DataDeNascimento(const QString& texto);

}  // namespace customers

namespace customers {
// Makes the main window usable again and, when `traz`, brings it forward
// (which activates it); nothing when it is not loaded.
void MostraPrincipal(bool traz);
}  // namespace customers
