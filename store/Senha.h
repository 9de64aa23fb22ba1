#pragma once
#include <QString>

#include "platform/dao/Recordset.h"

// The shop's access passwords (tables SF and SF2).
//
// Three stored forms share the password field:
// - the Argon2id form written by HashSenha ("$argon2id$v=19$m=...,t=...,p=1$
//   <salt>$<hash>"), which is what a new password is stored as;
// - the former hashed form ("PBKDF2$<iterations>$<salt>$<hash>");
// - the older scrambled form of CodificaSenha: per character two digits (its
//   Windows-1252 code plus a fixed offset) and two random filler characters,
//   or a marker word for an empty password. It holds no secret (the scheme
//   has no key), so it is kept only so that fields written that way still
//   open. ConfereSenha accepts all three, and a password typed correctly
//   against one of the two older forms is stored again as Argon2id
//   (RefazSenhaGuardada).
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
// Argon2id over its UTF-8 at libsodium's interactive limits, with a random
// salt (the PBKDF2 form when the memory for Argon2id cannot be had).
QString HashSenha(const QString& senha);

// The former hashed form: PBKDF2-HMAC-SHA256 over the trimmed capitals'
// UTF-8, with a random salt.
QString HashSenhaPbkdf2(const QString& senha);

// True when the typed password, trimmed of blanks and without regard to
// case, is the one of the stored field (any of the three forms).
bool ConfereSenha(const QString& digitada, const QString& armazenada);

// How many typed passwords this process has handed to a hash to compare
// them with a stored hashed form (either form). A stored cost beyond what
// a check may spend, or a field that cannot be a hash, is refused before
// that: the count is how it can be seen that such a field ran nothing.
qint64 SenhasCalculadas();

// True when a stored password is in an older form (or at weaker limits)
// than HashSenha writes now; a blank field (no password) is left alone.
bool SenhaPrecisaRefazer(const QString& armazenada);

// After `digitada` was accepted against `armazenada`, the field `campo` of
// the current row of `rs`: stores the current form in its place when the
// stored one is older. The row is left alone when another station changed
// it meanwhile, and a failed write keeps the older form, which still opens.
void RefazSenhaGuardada(dao::Recordset& rs, const QString& campo, const QString& digitada,
                        const QString& armazenada);

}  // namespace store
