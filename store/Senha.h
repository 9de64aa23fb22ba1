#pragma once
#include <QString>

// The shop's access passwords (tables SF and SF2).
//
// Two stored forms share the password field:
// - the hashed form written by HashSenha ("PBKDF2$<iterations>$<salt>$<hash>"),
//   which is what a new password is stored as;
// - the older scrambled form of CodificaSenha: per character two digits (its
//   Windows-1252 code plus a fixed offset) and two random filler characters,
//   or a marker word for an empty password. It holds no secret (the scheme
//   has no key), so it is kept only so that fields written that way still
//   open. ConfereSenha accepts both.
namespace store {

// The scrambled form of a password; "NENHUMASENHA" for an empty or all-blank
// one. Characters whose code plus the offset reaches 100 do not fit the form
// (see SenhaCabeNoFormatoAntigo).
QString CodificaSenha(const QString& senha);

// The password of a scrambled form. Never fails: unreadable groups repeat the
// previous character, blanks are lost, and the marker gives "".
QString DecodificaSenha(const QString& armazenada);

// Two random filler characters for one group of the scrambled form.
QString GeraRuido();

// True when the password comes back unchanged from the scrambled form: every
// character fits and no blank lies between two characters (blanks at the
// ends do not matter, since every comparison trims them).
bool SenhaCabeNoFormatoAntigo(const QString& senha);

// The hashed form of a password, trimmed of blanks and in capitals:
// PBKDF2-HMAC-SHA256 over its UTF-8, with a random salt.
QString HashSenha(const QString& senha);

// True when the typed password, trimmed of blanks and without regard to
// case, is the one of the stored field (hashed or scrambled form).
bool ConfereSenha(const QString& digitada, const QString& armazenada);

}  // namespace store
