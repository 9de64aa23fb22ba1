#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "platform/dao/Error.h"
#include "platform/dao/Money.h"
#include "store/Relogio.h"

// Small text helpers that every window uses: money text, decimals, zero
// padding, month names, typed dates, age, file test and the error hooks.
//
// Several of them take a text by reference and write a changed form back
// into the caller's variable; the comment of each one says what it writes.
// None of them keeps state, opens a database or shows a window.
namespace store {

// Removes the spaces (only spaces: tabs stay) at both ends of a text.
QString AparaEspacos(const QString& texto);

// A text in capitals: the upper case of every letter, accented letters
// included ("ç" -> "Ç", "à" -> "À", "ÿ" -> "Ÿ", "œ" -> "Œ"), in one Unicode
// form (NFC: an "e" typed with a combining accent is one "É"). One character
// for one: a letter whose capital is two letters (ß) or is another letter's
// capital (ı, whose I is the capital of i; µ, whose Μ is the capital of the
// Greek μ; ſ, whose S is that of s; ς, whose Σ is that of σ) stays as typed,
// and a sign stays a sign (÷). What it gives is the same name to the comparisons of names
// (dao::CompareText, and "=" and LIKE on the text columns), so a name stored
// in capitals is found by the name typed, and by the same name as a grid put
// it in capitals key by key ("PÃO à MODA").
QString Maiusculas(const QString& texto);

// The key typed into a grid column that puts names in capitals key by key:
// a..z and á..û (Windows-1252 codes 225 to 251) become their capitals, and
// so 247, the division sign, becomes 215, the multiplication sign; every
// other key stays as typed (à, ü..ÿ, ß). Only such grids use it: a name
// typed into a box goes through Maiusculas.
int MaiusculaDaTecla(int caractere);

// An amount typed into a box, or nothing when the text is empty or no
// amount. A point or a comma is the decimal separator ("12,5", "12.5");
// points before a comma group thousands ("1.234,56" is 1234,56), and so do
// commas before the last one when each leads three digits ("1,234,56", as
// the counter's boxes show a typed "1.234,56"). Every window reads typed
// amounts through this one function.
// An amount beyond what a currency column takes (922.337.203.685.477 in
// either sign) is refused too: `alemDoLimite`, when given, tells that case
// apart, for the box to say so (MsgValorAlemDoLimite).
std::optional<dao::Money> LeValor(const QString& texto, bool* alemDoLimite = nullptr);
extern const QString MsgValorAlemDoLimite;

// What a total shows when its sum went past what money holds.
extern const QString MsgEstouro;  // "Estouro de capacidade"

// Adds `valor()` to a running total, unless the total already went past what
// money holds; a sum (or an amount worked out) that goes past it marks the
// total `estouro` and leaves it. Each total of a report keeps its own mark:
// one that overflows says so, the others are still summed.
template <class Valor>
void SomaSemEstouro(dao::Money& total, bool& estouro, Valor valor) {
  if (estouro) return;
  try {
    total += valor();
  } catch (const dao::Error& e) {
    if (e.number() != dao::err::Overflow) throw;
    estouro = true;
  }
}

// The shop's money text: a decimal comma and exactly two decimals, further
// decimals cut without rounding ("12,345" -> "12,34", "" -> "0,00").
// Writes back the text trimmed, without thousands points ("1.234,56" ->
// "1234,56", as LeValor reads it) and with every point made a comma.
QString FormataValor(QString& texto);

// The text up to its first comma or point and at most `decimais` characters
// after it, cut without rounding; a text without separator comes back as is.
QString TruncaDecimais(const QString& texto, int decimais);

// Makes the first point of the text a comma (in place); further points stay.
void PontoParaVirgula(QString& texto);

// The number padded on the left with zeros to `largura` characters; a longer
// text is not cut. A minus sign counts as a character (-5, 6 -> "0000-5").
QString CompletaZeros(qint32 numero, int largura);

// "Janeiro" ... "Dezembro" for 1 ... 12, an empty text for anything else.
QString NomeMes(int mes);

// 1 ... 12 for "JANEIRO" ... "DEZEMBRO" (exact, cedilla included), else 0.
// Writes back the name trimmed and in capitals.
int NumeroMes(QString& nome);

// A date typed day first ("1/3/2025", "01-03-2025", " 1/3/25 "), or an
// invalid date when the text holds none. Separators "/", "\", "-" or ".";
// a year of one or two digits is taken in 1930..2029, as the shop's
// computers read short years ("1/3/25" is 1 March 2025). Every window reads
// typed dates through this one function.
QDate LeData(const QString& texto);

// True for an empty text or the shape day/month/four-digit year with "/" or
// "\" separators, day at most 31 and month at most 12. Writes back the text
// trimmed.
bool ValidaData(QString& data);

// Drops the leading zero of the day and of the month of a day/month/four-digit
// year date ("05/03/2004" -> "5/3/2004"). Writes back the repaired text.
QString CorrigeData(QString& data);

// Age in years of a day/month/year birth date as of `hoje`: "0" up to 365
// days, else days / 365 with at most two decimals, cut without rounding
// ("1,2", "2", "10,95"). Writes back the text trimmed. A text that is not a
// date gives "0" and is reported to RegistraErro with "371".
QString CalculaIdade(QString& nascimento, const QDate& hoje = store::Hoje());

// True when a file or folder of that path exists; names match without regard
// to case and "\" separators are accepted.
bool ArquivoExiste(const QString& caminho);

// Hooks the windows call; they have nothing to do on this system.
void ExcluiClienteAuxiliar();
void NotificaAbertura(int janela);
void NotificaRenomeacao(const QString& novoNome, const QString& nomeAntigo);
void RegistraErro(const QString& rotina);
void RegistraErroLinha(const QString& rotina, int passo);

}  // namespace store
