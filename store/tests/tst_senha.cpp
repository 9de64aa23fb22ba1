/*
 * Tests the three stored forms of a password: the old digit encoding (CodificaSenha and
 * DecodificaSenha), Argon2id and PBKDF2 hashes, and a fixed marker that stands for an empty
 * password. ConfereSenha is checked against each form and is expected to ignore case and
 * surrounding blanks. SenhasCalculadas counts hash runs, so the damaged-field cases can show that
 * a malformed or costly field is refused before any hashing. SenhaPrecisaRefazer is checked for
 * which stored forms should be replaced. The offset of the old encoding is never written into the
 * tests; it is read back from a fresh encoding of "A".
 */
#include <QRegularExpression>
#include <QtTest>

#include "store/Senha.h"

using namespace store;

namespace {
// Stored form of an empty or blank password; decoding it gives an empty string, and only empty or
// blank typed text matches it.
const QString kMarcador = QStringLiteral("NENHUMASENHA");
}

class TstSenha : public QObject {
  Q_OBJECT

 private slots:
  void ruido();
  void formaGuardada();
  void vazia_data();
  void vazia();
  void idaEVolta_data();
  void idaEVolta();
  void formasDiferentesMesmaSenha();
  void decodifica_data();
  void decodifica();
  void cabeNoFormatoAntigo_data();
  void cabeNoFormatoAntigo();
  void hashForma();
  void confere_data();
  void confere();
  void hashDanificado_data();
  void hashDanificado();
  void refazer_data();
  void refazer();
};

void TstSenha::ruido() {
  // Always two printable, non-blank characters; over many draws more than
  // one filler shows up in each position.
  QSet<QChar> primeiros, segundos;
  // The two sets gather what appears in each filler position, so a generator stuck on one
  // character fails the checks after the loop.
  for (int i = 0; i < 500; ++i) {
    const QString r = GeraRuido();
    QCOMPARE(r.size(), 2);
    for (QChar c : r) QVERIFY(c.isPrint() && !c.isSpace());
    primeiros.insert(r[0]);
    segundos.insert(r[1]);
  }
  QVERIFY(primeiros.size() > 1);
  QVERIFY(segundos.size() > 1);
}

void TstSenha::formaGuardada() {
  // "A" is code 65: its group begins with 65 + offset as two digits.
  const QString a = CodificaSenha(QStringLiteral("A"));
  QCOMPARE(a.size(), 4);
  QVERIFY(a[0].isDigit() && a[1].isDigit());
  // The offset comes from the first two digits: a stored form starting "70" gives 70 - 65 = 5,
  // which must lie between 1 and 9.
  const int deslocamento = a.left(2).toInt() - 65;
  QVERIFY(deslocamento >= 1 && deslocamento <= 9);

  const QString original = QStringLiteral("PORTEIRAFECHO");
  QString copia = original;
  // Encoding a copy lets the next check show that the argument is left as it was.
  const QString guardada = CodificaSenha(copia);
  QCOMPARE(copia, original);  // the caller's text is not changed
  QCOMPARE(guardada.size(), 4 * original.size());
  // Each four-character group begins with the code plus the offset; with offset 5, "P" (80) is
  // stored as "85".
  for (int i = 0; i < original.size(); ++i)
    QCOMPARE(guardada.mid(4 * i, 2).toInt(), original[i].unicode() + deslocamento);

  // A code below 10 - offset still takes two digits (leading "0").
  const QString controle = CodificaSenha(QString(QChar(1)) + QStringLiteral("X"));
  // Code 1 with offset 5 gives 6, stored as "06", and decoding must return the control character
  // unchanged.
  QCOMPARE(controle.left(2), QString::number(1 + deslocamento).rightJustified(2, u'0'));
  QCOMPARE(DecodificaSenha(controle), QString(QChar(1)) + QStringLiteral("X"));

  // Windows-1252 code, not Unicode: the euro sign is 128, "?" stands for
  // what the code page lacks. Neither fits in two digits.
  QCOMPARE(CodificaSenha(QStringLiteral("€")).left(3), QString::number(128 + deslocamento));
  QCOMPARE(CodificaSenha(QStringLiteral("Ж")).left(2), QString::number(63 + deslocamento));
}

void TstSenha::vazia_data() {
  QTest::addColumn<QString>("senha");
  QTest::newRow("vazia") << "";
  QTest::newRow("brancos") << "    ";
}

void TstSenha::vazia() {
  QFETCH(QString, senha);
  const QString guardada = CodificaSenha(senha);
  // Blank-only input is treated like empty input: both store the twelve-character marker, not four
  // characters per blank.
  QCOMPARE(guardada, kMarcador);
  QCOMPARE(guardada.size(), 12);
  QCOMPARE(DecodificaSenha(guardada), QString());
  // Typed text is trimmed before it is compared, so "  " matches the marker just as an empty
  // string does.
  QVERIFY(ConfereSenha(QString(), guardada));
  QVERIFY(ConfereSenha(QStringLiteral("  "), guardada));
  QVERIFY(!ConfereSenha(QStringLiteral("X"), guardada));
}

void TstSenha::idaEVolta_data() {
  QTest::addColumn<QString>("senha");
  QTest::newRow("padrao") << "PORTEIRAFECHO";
  QTest::newRow("letras e digitos") << "ABC123XYZ0";
  QTest::newRow("um caractere") << "Z";
  QTest::newRow("trinta") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  QTest::newRow("sinais que cabem") << "A-B.C@#!=\\";
}

void TstSenha::idaEVolta() {
  QFETCH(QString, senha);
  const QString guardada = CodificaSenha(senha);
  QCOMPARE(guardada.size(), 4 * senha.size());
  QCOMPARE(DecodificaSenha(guardada), senha);
  // Every row here is expected to fit the old format, so a round trip must return it exactly.
  QVERIFY(SenhaCabeNoFormatoAntigo(senha));
}

void TstSenha::formasDiferentesMesmaSenha() {
  const QString senha = QStringLiteral("SEGREDO2024");
  QSet<QString> formas;
  // The stored form is expected to vary between calls, yet each one decodes back to the same
  // password.
  for (int i = 0; i < 20; ++i) {
    const QString guardada = CodificaSenha(senha);
    QCOMPARE(DecodificaSenha(guardada), senha);
    formas.insert(guardada);
  }
  QVERIFY(formas.size() > 1);
}

void TstSenha::decodifica_data() {
  // Groups built with the offset read from a real stored form.
  const int d = CodificaSenha(QStringLiteral("A")).left(2).toInt() - 65;
  // A group is the code plus the offset padded to two digits, followed by "zz" in the filler's
  // place, which decoding skips.
  auto grupo = [d](char c) { return QString::number(c + d).rightJustified(2, u'0') + QStringLiteral("zz"); };

  QTest::addColumn<QString>("guardada");
  QTest::addColumn<QString>("senha");
  QTest::newRow("4n da n") << grupo('A') + grupo('B') + grupo('C') << "ABC";
  // A single leftover digit cannot form a code and is dropped, while two or three leftover
  // characters still yield the last letter.
  QTest::newRow("resto de 1 ignorado") << grupo('A') + grupo('B') + QString::number('C' + d).left(1) << "AB";
  QTest::newRow("resto de 2 lido") << grupo('A') + grupo('B') + QString::number('C' + d) << "ABC";
  QTest::newRow("resto de 3 lido") << grupo('A') + grupo('B') + QString::number('C' + d) + u'z' << "ABC";
  // A blank group decodes to nothing, inside the password as well as at its ends, so "A B" comes
  // back as "AB".
  QTest::newRow("branco interno perdido") << grupo('A') + grupo(' ') + grupo('B') << "AB";
  QTest::newRow("brancos nas pontas") << grupo(' ') + grupo('A') + grupo(' ') << "A";
  // A pair that is not a number repeats the previous code; at the start there is no previous code,
  // so it yields character 0.
  QTest::newRow("par sem numero repete codigo") << grupo('A') + QStringLiteral("xxzz") + grupo('B') << "AAB";
  QTest::newRow("par sem numero no inicio")
      << QStringLiteral("xxzz") + grupo('A') << QString(QChar(0)) + QStringLiteral("A");
  // "00" minus the offset is negative, which repeats the previous character; at the start it adds
  // nothing.
  QTest::newRow("codigo negativo repete caractere")
      << grupo('A') + QStringLiteral("00zz") + grupo('B') << "AAB";
  QTest::newRow("codigo negativo no inicio") << QStringLiteral("00zz") + grupo('B') << "B";
  QTest::newRow("vazia") << "" << "";
  // The marker is recognised only exactly as written: a lowercase or altered copy decodes as three
  // groups whose pairs are not numbers, giving three 0 characters.
  QTest::newRow("marcador minusculo") << kMarcador.toLower() << QString(3, QChar(0));
  QTest::newRow("marcador com letra trocada")
      << QStringLiteral("NENHUMASENHB") << QString(3, QChar(0));
}

void TstSenha::decodifica() {
  QFETCH(QString, guardada);
  QFETCH(QString, senha);
  const QString copia = guardada;
  QCOMPARE(DecodificaSenha(guardada), senha);
  // Decoding must not change the stored text it is handed.
  QCOMPARE(guardada, copia);
}

void TstSenha::cabeNoFormatoAntigo_data() {
  // Capitals, digits and signs such as "?" fit the old format, and blanks at the ends are trimmed
  // away; lowercase letters, accents, braces, tilde, inner blanks and characters outside the code
  // page do not fit.
  QTest::addColumn<QString>("senha");
  QTest::addColumn<bool>("cabe");
  QTest::newRow("capitais e digitos") << "ABC123" << true;
  QTest::newRow("vazia") << "" << true;
  QTest::newRow("brancos nas pontas") << "  ABC  " << true;
  QTest::newRow("branco interno") << "AB C" << false;
  QTest::newRow("minusculas") << "abc" << false;
  QTest::newRow("acento") << "AÇÃO" << false;
  QTest::newRow("chave") << "A{" << false;
  QTest::newRow("til") << "A~" << false;
  QTest::newRow("fora do codigo") << "ЖЖ" << false;
  // "?" fits even though it also stands in for a missing character, because a password written
  // with "?" decodes back to "?".
  QTest::newRow("interrogacao") << "A?" << true;
}

void TstSenha::cabeNoFormatoAntigo() {
  QFETCH(QString, senha);
  QFETCH(bool, cabe);
  QCOMPARE(SenhaCabeNoFormatoAntigo(senha), cabe);
  // The answer says exactly whether the old form gives the password back.
  QCOMPARE(DecodificaSenha(CodificaSenha(senha)) == senha.trimmed(), cabe);
}

void TstSenha::hashForma() {
  const QString a = HashSenha(QStringLiteral("SEGREDO"));
  const QString b = HashSenha(QStringLiteral("SEGREDO"));
  QVERIFY(a != b);  // a new salt every time
  QVERIFY(a.size() < 255);
  // The pattern fixes Argon2id version 19 and a single lane, with unpadded Base64 salt and hash.
  QVERIFY(QRegularExpression(QStringLiteral("^\\$argon2id\\$v=19\\$m=\\d+,t=\\d+,p=1\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"))
              .match(a)
              .hasMatch());
  QVERIFY(!a.contains(QStringLiteral("SEGREDO")));
  // A hash must not be taken for the marker or for the old form, whose stored text begins with a
  // digit.
  QVERIFY(a != kMarcador && !a.front().isDigit());
  // The PBKDF2 form is "PBKDF2$iterations$salt$hash" with padded Base64.
  const QString antiga = HashSenhaPbkdf2(QStringLiteral("SEGREDO"));
  QVERIFY(QRegularExpression(QStringLiteral("^PBKDF2\\$\\d+\\$[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+$"))
              .match(antiga)
              .hasMatch());
}

void TstSenha::confere_data() {
  QTest::addColumn<QString>("armazenada");
  QTest::addColumn<QString>("digitada");
  QTest::addColumn<bool>("aceita");
  const QString hash = HashSenha(QStringLiteral("Segredo"));
  QTest::newRow("hash mesma") << hash << "Segredo" << true;
  // Hashes follow the same rule, so "  sEGREDO " matches "Segredo".
  QTest::newRow("hash outra caixa e brancos") << hash << "  sEGREDO " << true;
  QTest::newRow("hash errada") << hash << "Segred0" << false;
  QTest::newRow("hash vazia digitada") << hash << "" << false;
  QTest::newRow("hash prefixo") << hash << "SEGRED" << false;
  const QString acento = HashSenha(QStringLiteral(" ação çé "));
  // Case folding covers accented letters, but the accents themselves still count, so "ACAO CE" is
  // refused.
  QTest::newRow("hash acentos") << acento << "AÇÃO ÇÉ" << true;
  QTest::newRow("hash acentos minusculos") << acento << "ação çé" << true;
  QTest::newRow("hash sem acento") << acento << "ACAO CE" << false;
  QTest::newRow("hash vazia") << HashSenha(QString()) << "  " << true;
  const QString pbkdf2 = HashSenhaPbkdf2(QStringLiteral("Segredo"));
  QTest::newRow("pbkdf2 mesma") << pbkdf2 << " segredo" << true;
  QTest::newRow("pbkdf2 errada") << pbkdf2 << "Segred0" << false;

  // A value stored in the old form is still accepted, with the same case and blank rules.
  const QString antiga = CodificaSenha(QStringLiteral("PORTEIRAFECHO"));
  QTest::newRow("antiga mesma") << antiga << "PORTEIRAFECHO" << true;
  QTest::newRow("antiga minusculas e brancos") << antiga << " porteirafecho  " << true;
  QTest::newRow("antiga errada") << antiga << "PORTEIRAFECH" << false;
  QTest::newRow("antiga vazia digitada") << antiga << "" << false;
  // An empty stored field accepts only an empty typed password.
  QTest::newRow("campo vazio") << "" << "" << true;
  QTest::newRow("campo vazio senha digitada") << "" << "X" << false;
  QTest::newRow("marcador") << kMarcador << "" << true;
}

void TstSenha::confere() {
  QFETCH(QString, armazenada);
  QFETCH(QString, digitada);
  QFETCH(bool, aceita);
  QCOMPARE(ConfereSenha(digitada, armazenada), aceita);
}

void TstSenha::hashDanificado_data() {
  // Splitting on "$" gives prefix, iterations, salt and hash; com replaces one of these parts.
  const QStringList partes = HashSenhaPbkdf2(QStringLiteral("X")).split(u'$');
  QTest::addColumn<QString>("armazenada");
  QTest::addColumn<bool>("calcula");  // the typed password is handed to the hash, which refuses it
  auto com = [&](int i, const QString& valor) {
    QStringList p = partes;
    p[i] = valor;
    return p.join(u'$');
  };
  QTest::newRow("sem hash") << QStringList(partes.mid(0, 3)).join(u'$') << false;
  // Rows marked false must be refused by parsing alone; rows marked true are well formed enough to
  // be hashed, and then fail to match.
  QTest::newRow("iteracoes zero") << com(1, QStringLiteral("0")) << false;
  QTest::newRow("iteracoes demais") << com(1, QStringLiteral("999999999")) << false;
  QTest::newRow("iteracoes texto") << com(1, QStringLiteral("abc")) << false;
  QTest::newRow("outras iteracoes") << com(1, QString::number(partes[1].toInt() + 1)) << true;
  QTest::newRow("sal vazio") << com(2, QString()) << false;
  QTest::newRow("sal trocado") << com(2, QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==")) << true;
  QTest::newRow("hash curto") << com(3, QStringLiteral("AAAA")) << false;
  QTest::newRow("base64 invalido") << com(3, QStringLiteral("!!!!")) << false;
  // The prefix is matched with its case, so "pbkdf2" is not read as a PBKDF2 field at all.
  QTest::newRow("prefixo minusculo") << com(0, QStringLiteral("pbkdf2")) << false;

  // The Argon2id form: "", "argon2id", "v=19", "m=...,t=...,p=1", salt, hash.
  const QStringList a = HashSenha(QStringLiteral("X")).split(u'$');
  auto comA = [&](int i, const QString& valor) {
    QStringList p = a;
    p[i] = valor;
    return p.join(u'$');
  };
  // An Argon2id field without its hash part is still hashed before it is refused, as is a
  // truncated one.
  QTest::newRow("argon2id sem hash") << QStringList(a.mid(0, 5)).join(u'$') << true;
  // a forged cost is refused, never run (4 TiB, or a million passes)
  QTest::newRow("argon2id memoria demais") << comA(3, QStringLiteral("m=4294967295,t=2,p=1")) << false;
  QTest::newRow("argon2id passagens demais") << comA(3, QStringLiteral("m=65536,t=1000000,p=1")) << false;
  // Only one lane is accepted; p=4 is refused before any hashing.
  QTest::newRow("argon2id paralelo") << comA(3, QStringLiteral("m=65536,t=2,p=4")) << false;
  // A different but allowed memory cost is run, and then fails to match.
  QTest::newRow("argon2id outra memoria") << comA(3, QStringLiteral("m=65537,t=2,p=1")) << true;
  QTest::newRow("argon2id sal trocado") << comA(4, QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA")) << true;
  QTest::newRow("argon2id hash trocado") << comA(5, QString(a[5]).replace(0, 1, a[5][0] == u'A' ? u'B' : u'A')) << true;
  QTest::newRow("argon2id truncado") << HashSenha(QStringLiteral("X")).chopped(3) << true;
}

// A damaged field never lets the right password, or any other, through;
// one that cannot be a hash, or asks for a forged cost, is refused without
// hashing the typed password at all (nothing hangs the panel).
void TstSenha::hashDanificado() {
  QFETCH(QString, armazenada);
  QFETCH(bool, calcula);
  // The change in the count shows whether each of the two checks below reached the hash.
  const qint64 antes = SenhasCalculadas();
  QVERIFY(!ConfereSenha(QStringLiteral("X"), armazenada));
  QVERIFY(!ConfereSenha(QString(), armazenada));
  QCOMPARE(SenhasCalculadas() - antes, calcula ? 2 : 0);
}

void TstSenha::refazer_data() {
  QTest::addColumn<QString>("armazenada");
  QTest::addColumn<bool>("refazer");
  // Only a current Argon2id hash and an empty or blank field need no rehashing; PBKDF2, the old
  // form, the marker and a weaker Argon2id cost all do.
  QTest::newRow("argon2id") << HashSenha(QStringLiteral("X")) << false;
  QTest::newRow("pbkdf2") << HashSenhaPbkdf2(QStringLiteral("X")) << true;
  QTest::newRow("embaralhada") << CodificaSenha(QStringLiteral("X")) << true;
  QTest::newRow("marcador") << kMarcador << true;
  // Costs of m=8,t=1 keep the field well formed but below the current cost, so it must be redone.
  QTest::newRow("argon2id mais fraca") << QString(HashSenha(QStringLiteral("X"))).replace(
                                              QRegularExpression(QStringLiteral("m=\\d+,t=\\d+")), QStringLiteral("m=8,t=1"))
                                       << true;
  QTest::newRow("campo vazio") << QString() << false;
  QTest::newRow("brancos") << QStringLiteral("   ") << false;
}

void TstSenha::refazer() {
  QFETCH(QString, armazenada);
  QTEST(SenhaPrecisaRefazer(armazenada), "refazer");
}

QTEST_GUILESS_MAIN(TstSenha)
#include "tst_senha.moc"
