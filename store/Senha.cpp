#include "store/Senha.h"

#include <sodium.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>

#include "platform/dao/Error.h"
#include "store/Funcoes.h"

namespace store {

namespace {

// Constants of the scrambled form. The offset keeps every capital letter,
// digit and the blank within two digits (code + offset <= 99).
constexpr int kDeslocamento = 7;
constexpr char16_t kRuido1[] = u"HqZ7mXc4Rw";
constexpr char16_t kRuido2[] = u"pT9kGv2sLe";
const QString kSenhaVazia = QStringLiteral("NENHUMASENHA");

// Hashed form. The count keeps one check near 18 ms on a current desktop
// (Qt's PBKDF2 is not the fastest), so the panel stays prompt while each
// guess of a stolen field costs the same. The count is stored with the
// hash, so it can be raised later without breaking stored passwords.
const QString kPrefixoHash = QStringLiteral("PBKDF2");
constexpr int kIteracoes = 15000;
constexpr int kTamanhoSal = 16;
constexpr int kTamanhoHash = 32;
// A stored count above this is refused rather than run (a damaged or forged
// field must not hang the password panel).
constexpr int kIteracoesMaximas = 5'000'000;

// The current form: Argon2id as libsodium writes it ("$argon2id$v=19$m=...,
// t=...,p=1$<salt>$<hash>"), at the limits meant for an interactive check
// (about 64 MiB and a tenth of a second), so the panel stays prompt.
const QString kPrefixoArgon2id = QStringLiteral("$argon2id$");
// Stored costs above the heaviest limits the library names are refused
// rather than run, as with the count of the older form.
constexpr qint64 kMemoriaMaximaKiB = qint64(crypto_pwhash_MEMLIMIT_SENSITIVE) / 1024;
constexpr qint64 kPassagensMaximas = crypto_pwhash_OPSLIMIT_SENSITIVE;

// Typed passwords hashed to be compared with a stored form, in this process.
std::atomic<qint64> calculadas{0};

// The library sets itself up once per process, before its first use.
bool SodioPronto() {
  static const bool pronto = sodium_init() >= 0;
  return pronto;
}

// Windows-1252 bytes 0x80-0x9F; the five bytes the code page leaves unused
// stand for the Unicode control character of the same value.
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 code of a character; '?' (63) when the code page lacks it.
int CodigoAnsi(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kCp1252Alto[i] == u) return 0x80 + i;
  return '?';
}

bool TemCodigoAnsi(QChar c) { return c == u'?' || CodigoAnsi(c) != '?'; }

// The character of a Windows-1252 code, or a null QChar outside 0..255.
bool CaractereAnsi(int codigo, QChar* c) {
  if (codigo < 0 || codigo > 255) return false;
  *c = (codigo >= 0x80 && codigo < 0xA0) ? QChar(kCp1252Alto[codigo - 0x80]) : QChar(char16_t(codigo));
  return true;
}

// The whole number two characters spell (blanks around it and a sign
// allowed), as the old reader took it.
bool NumeroDoPar(const QString& par, int* valor) {
  QString t = par.trimmed();
  bool negativo = false;
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    negativo = t.startsWith(u'-');
    t.remove(0, 1);
  }
  if (t.isEmpty()) return false;
  int v = 0;
  for (QChar c : t) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c.unicode() - u'0');
  }
  *valor = negativo ? -v : v;
  return true;
}

QString Normaliza(const QString& senha) { return AparaEspacos(senha).toUpper(); }

QByteArray Deriva(const QString& senhaNormalizada, const QByteArray& sal, int iteracoes) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senhaNormalizada.toUtf8(), sal,
                                            iteracoes, kTamanhoHash);
}

// Compares without stopping at the first difference, so that the time taken
// tells nothing about how much of a guess was right.
bool IguaisTempoConstante(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diferenca = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diferenca == 0;
}

// The costs a stored Argon2id form asks for are within what a check may
// spend.
bool CustoAceitavel(const QString& armazenada) {
  static const QRegularExpression custos(QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=1\\$"));
  const auto m = custos.match(armazenada);
  if (!m.hasMatch()) return false;
  const qint64 memoria = m.captured(1).toLongLong();
  const qint64 passagens = m.captured(2).toLongLong();
  return memoria >= 8 && memoria <= kMemoriaMaximaKiB && passagens >= 1 && passagens <= kPassagensMaximas;
}

bool ConfereArgon2id(const QString& digitada, const QString& armazenada) {
  if (!SodioPronto() || !CustoAceitavel(armazenada)) return false;
  const QByteArray forma = armazenada.toLatin1();
  if (forma.size() >= crypto_pwhash_STRBYTES) return false;
  const QByteArray senha = Normaliza(digitada).toUtf8();
  ++calculadas;
  return crypto_pwhash_str_verify(forma.constData(), senha.constData(), quint64(senha.size())) == 0;
}

bool ConfereHash(const QString& digitada, const QString& armazenada) {
  const QStringList partes = armazenada.split(u'$');
  if (partes.size() != 4 || partes[0] != kPrefixoHash) return false;
  bool ok = false;
  const int iteracoes = partes[1].toInt(&ok);
  if (!ok || iteracoes < 1 || iteracoes > kIteracoesMaximas) return false;
  const auto sal = QByteArray::fromBase64Encoding(partes[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(partes[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!sal || !hash || sal.decoded.isEmpty() || hash.decoded.size() != kTamanhoHash) return false;
  ++calculadas;
  return IguaisTempoConstante(Deriva(Normaliza(digitada), sal.decoded, iteracoes), hash.decoded);
}

}  // namespace

QString GeraRuido() {
  QRandomGenerator* gerador = QRandomGenerator::global();
  QString ruido;
  ruido += QChar(kRuido1[gerador->bounded(10)]);
  ruido += QChar(kRuido2[gerador->bounded(10)]);
  return ruido;
}

QString CodificaSenha(const QString& senha) {
  QString resultado;
  for (QChar c : senha) {
    const QString ruido = GeraRuido();
    QString digitos = QString::number(CodigoAnsi(c) + kDeslocamento);
    if (digitos.size() == 1) digitos.prepend(u'0');
    resultado = AparaEspacos(AparaEspacos(resultado) + digitos + ruido);
  }
  if (AparaEspacos(senha).isEmpty()) return kSenhaVazia;
  return resultado;
}

QString DecodificaSenha(const QString& armazenada) {
  if (armazenada == kSenhaVazia) return {};

  // An unreadable group repeats what the group before it gave: a pair that is
  // not a number keeps the previous code (0, a NUL character, at first), a
  // code with no character keeps the previous character (none at first).
  QString resultado;
  int codigo = 0;
  QString caractere;
  for (qsizetype i = 0; i + 1 < armazenada.size(); i += 4) {
    int valor = 0;
    if (NumeroDoPar(armazenada.mid(i, 2), &valor)) codigo = valor - kDeslocamento;
    QChar c;
    if (CaractereAnsi(codigo, &c)) caractere = QString(c);
    resultado = AparaEspacos(AparaEspacos(resultado) + caractere);
  }
  return resultado;
}

bool SenhaCabeNoFormatoAntigo(const QString& senha) {
  const QString aparada = AparaEspacos(senha);
  for (QChar c : aparada) {
    if (c == u' ') return false;
    if (!TemCodigoAnsi(c) || CodigoAnsi(c) + kDeslocamento >= 100) return false;
  }
  return true;
}

QString HashSenhaPbkdf2(const QString& senha) {
  QByteArray sal(kTamanhoSal, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), kTamanhoSal / 4);
  const QByteArray hash = Deriva(Normaliza(senha), sal, kIteracoes);
  return QStringList{kPrefixoHash, QString::number(kIteracoes), QString::fromLatin1(sal.toBase64()),
                     QString::fromLatin1(hash.toBase64())}
      .join(u'$');
}

QString HashSenha(const QString& senha) {
  const QByteArray texto = Normaliza(senha).toUtf8();
  char forma[crypto_pwhash_STRBYTES];
  if (SodioPronto() && crypto_pwhash_str(forma, texto.constData(), quint64(texto.size()),
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0)
    return QString::fromLatin1(forma);
  // Without the memory Argon2id needs, the password is still stored hashed,
  // never blank or readable; it is brought to Argon2id when next typed.
  return HashSenhaPbkdf2(senha);
}

bool ConfereSenha(const QString& digitada, const QString& armazenada) {
  if (armazenada.startsWith(kPrefixoArgon2id)) return ConfereArgon2id(digitada, armazenada);
  if (armazenada.startsWith(kPrefixoHash + u'$')) return ConfereHash(digitada, armazenada);
  return Normaliza(DecodificaSenha(armazenada)) == Normaliza(digitada);
}

qint64 SenhasCalculadas() { return calculadas; }

bool SenhaPrecisaRefazer(const QString& armazenada) {
  if (AparaEspacos(armazenada).isEmpty()) return false;  // no password: nothing to bring up to date
  if (!armazenada.startsWith(kPrefixoArgon2id)) return true;
  const QByteArray forma = armazenada.toLatin1();
  return SodioPronto() && crypto_pwhash_str_needs_rehash(forma.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                         crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

void RefazSenhaGuardada(dao::Recordset& rs, const QString& campo, const QString& digitada,
                        const QString& armazenada) {
  if (!SenhaPrecisaRefazer(armazenada)) return;
  const QString nova = HashSenha(digitada);
  // Only a form that gives the password back replaces one that does.
  if (!ConfereSenha(digitada, nova)) return;
  try {
    rs.Edit();  // the row as it is now, under the write lock
    const dao::Value agora = rs[campo].value();
    if (agora.isNull() || agora.toString() != armazenada) {
      rs.CancelUpdate();  // changed at another station meanwhile: its password holds
      return;
    }
    rs[campo] = nova;
    rs.Update();
  } catch (const dao::Error&) {
    // The older form stays and still opens; the next correct entry tries again.
    try {
      if (rs.Editing()) rs.CancelUpdate();
    } catch (const dao::Error&) {
    }
  }
}

}  // namespace store
