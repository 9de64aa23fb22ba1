/*
 * Pins the Portuguese words that ValorExtenso gives for amounts, typed as text or passed as
 * dao::Money, and the words of the digit-group helpers it is built from. Each data function fills
 * a table whose rows QtTest feeds, one at a time, to the slot of the same name. The slot fetches
 * the columns by name, so the names in addColumn and QFETCH must match. Every text row also checks
 * the spacing of the joined words.
 */
#include <QtTest>

#include "store/Extenso.h"

using namespace store;

class TstExtenso : public QObject {
  Q_OBJECT

 private slots:
  void valorExtenso_data();
  void valorExtenso();
  void moeda_data();
  void moeda();
  void pecas();
};

void TstExtenso::valorExtenso_data() {
  QTest::addColumn<QString>("valor");
  QTest::addColumn<QString>("palavras");
  // Blank text and a typed zero are pinned to different results: "Zero" for blank input, empty
  // text for 0 and for 0,00.
  QTest::newRow("vazio") << "" << "Zero";
  QTest::newRow("brancos") << "   " << "Zero";
  QTest::newRow("zero") << "0" << "";
  QTest::newRow("zero com decimais") << "0,00" << "";
  // A single cent is written with a lower-case "centavo", unlike the plural "Centavos". One
  // decimal digit counts as tens of cents, so 0,5 reads as fifty.
  QTest::newRow("um centavo") << "0,01" << "Um centavo";
  QTest::newRow("uma decimal") << "0,5" << "Cinquenta Centavos";
  QTest::newRow("duas decimais") << "0,50" << "Cinquenta Centavos";
  QTest::newRow("um real") << "1" << "Um Real";
  QTest::newRow("um e um") << "1,01" << "Um Real e Um centavo";
  // A third decimal is cut, not rounded: 1,999 keeps 99 cents.
  QTest::newRow("terceira decimal cortada") << "1,999" << "Um Real e Noventa e Nove Centavos";
  QTest::newRow("cinco") << "5" << "Cinco Reais";
  QTest::newRow("dez") << "10" << "Dez Reais";
  QTest::newRow("virgula") << "12,50" << "Doze Reais e Cinquenta Centavos";
  // Either a comma or a point is taken as the decimal separator.
  QTest::newRow("ponto") << "12.50" << "Doze Reais e Cinquenta Centavos";
  QTest::newRow("dezessete") << "17" << "Dezessete Reais";
  QTest::newRow("vinte e um") << "21" << "Vinte e Um Reais";
  QTest::newRow("cem") << "100" << "Cem Reais";
  QTest::newRow("cem e centavos") << "100,50" << "Cem Reais e Cinquenta Centavos";
  QTest::newRow("cento e um") << "101" << "Cento e Um Reais";
  QTest::newRow("cento e quinze") << "115" << "Cento e Quinze Reais";
  QTest::newRow("cento e vinte") << "120" << "Cento e Vinte Reais";
  QTest::newRow("duzentos") << "200" << "Duzentos Reais";
  QTest::newRow("duzentos e um") << "201" << "Duzentos e Um Reais";
  QTest::newRow("duzentos e cinquenta") << "250" << "Duzentos e Cinquenta Reais";
  QTest::newRow("novecentos e noventa e nove") << "999" << "Novecentos e Noventa e Nove Reais";
  // "e" joins the thousand to the rest when the rest is below a hundred or a round hundred. So
  // 1001 and 1100 take it, but 1101 reads "Mil Cento e Um".
  QTest::newRow("mil") << "1000" << "Mil Reais";
  QTest::newRow("mil e um") << "1001" << "Mil e Um Reais";
  QTest::newRow("mil e cem") << "1100" << "Mil e Cem Reais";
  QTest::newRow("mil cento e um") << "1101" << "Mil Cento e Um Reais";
  QTest::newRow("grupos completos") << "1234,56"
                                    << "Mil Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos";
  QTest::newRow("dois mil") << "2000" << "Dois Mil Reais";
  QTest::newRow("cem mil") << "100000" << "Cem Mil Reais";
  QTest::newRow("cento e um mil") << "101000" << "Cento e Um Mil Reais";
  // "de Reais" follows a million only when every lower group is zero. 1000001 shows that any lower
  // group drops the "de".
  QTest::newRow("um milhao") << "1000000" << "Um Milhão de Reais";
  QTest::newRow("um milhao e um") << "1000001" << "Um Milhão e Um Reais";
  QTest::newRow("um milhao e mil") << "1001000" << "Um Milhão e Mil Reais";
  QTest::newRow("milhao e quinhentos mil") << "1500000" << "Um Milhão e Quinhentos Mil Reais";
  QTest::newRow("milhao sem e") << "1234567"
                                << "Um Milhão Duzentos e Trinta e Quatro Mil Quinhentos e Sessenta e Sete Reais";
  QTest::newRow("dois milhoes") << "2000000" << "Dois Milhões de Reais";
  QTest::newRow("milhoes com centavos") << "2000000,10" << "Dois Milhões de Reais e Dez Centavos";
  QTest::newRow("um bilhao") << "1000000000" << "Um Bilhão de Reais";
  QTest::newRow("bilhoes e milhao") << "2001000000" << "Dois Bilhões e Um Milhão de Reais";
  QTest::newRow("um trilhao") << "1000000000000" << "Um Trilhão de Reais";
  // Fifteen integer digits fill every group up to the trillions.
  QTest::newRow("quinze digitos") << "999999999999999,99"
                                  << "Novecentos e Noventa e Nove Trilhões Novecentos e Noventa e Nove Bilhões "
                                     "Novecentos e Noventa e Nove Milhões Novecentos e Noventa e Nove Mil "
                                     "Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos";
  // A sixteenth digit reaches the quadrillion word.
  QTest::newRow("dezesseis digitos") << "1000000000000000" << "Um Quatrilhão de Reais";
  // The sign is dropped, so a negative amount reads like its absolute value.
  QTest::newRow("menos") << "-5" << "Cinco Reais";
  QTest::newRow("menos com mil") << "-1234" << "Mil Duzentos e Trinta e Quatro Reais";
  QTest::newRow("brancos em volta") << " 12,5 " << "Doze Reais e Cinquenta Centavos";
  QTest::newRow("zeros a esquerda") << "0012" << "Doze Reais";
  // Only the first separator splits reais from cents. Whatever follows a second one is dropped, so
  // 3,5.7 reads as three reais and fifty cents.
  QTest::newRow("primeiro separador") << "3,5.7" << "Três Reais e Cinquenta Centavos";
  // Thirty-seven digits are beyond what is written, and the result is empty text.
  QTest::newRow("demais digitos") << QString(37, u'9') << "";
}

void TstExtenso::valorExtenso() {
  QFETCH(QString, valor);
  QFETCH(QString, palavras);
  const QString resultado = ValorExtenso(valor);
  QCOMPARE(resultado, palavras);
  // Empty pieces, such as a zero group, must not leave a double space where the words are joined.
  QVERIFY(!resultado.contains(QStringLiteral("  ")));
}

void TstExtenso::moeda_data() {
  // The units of dao::Money::fromUnits: 125000 gives 12,50, so one real is 10000 units and one
  // cent is 100.
  QTest::addColumn<qint64>("decimosMilesimos");
  QTest::addColumn<QString>("palavras");
  QTest::newRow("doze e meio") << qint64(125000) << "Doze Reais e Cinquenta Centavos";
  QTest::newRow("inteiro") << qint64(120000) << "Doze Reais";
  QTest::newRow("um real") << qint64(10000) << "Um Real";
  QTest::newRow("decimais cortadas") << qint64(19999) << "Um Real e Noventa e Nove Centavos";
  QTest::newRow("um centavo") << qint64(100) << "Um centavo";
  // 99 units is below one cent and, like zero, gives empty text.
  QTest::newRow("abaixo do centavo") << qint64(99) << "";
  QTest::newRow("zero") << qint64(0) << "";
  QTest::newRow("negativo") << qint64(-50000) << "Cinco Reais";
  // 9223372036854775807 units is 922337203685477 reais plus 5807 units. That makes 58 cents, with
  // the last two digits cut.
  QTest::newRow("maximo")
      << std::numeric_limits<qint64>::max()
      << "Novecentos e Vinte e Dois Trilhões Trezentos e Trinta e Sete Bilhões Duzentos e Três Milhões "
         "Seiscentos e Oitenta e Cinco Mil Quatrocentos e Setenta e Sete Reais e Cinquenta e Oito Centavos";
  // The minimum has a magnitude one unit larger than the maximum, which ends in 5808. That extra
  // unit falls in the cut digits and the sign is dropped, so the words match the maximum.
  QTest::newRow("minimo")
      << std::numeric_limits<qint64>::min()
      << "Novecentos e Vinte e Dois Trilhões Trezentos e Trinta e Sete Bilhões Duzentos e Três Milhões "
         "Seiscentos e Oitenta e Cinco Mil Quatrocentos e Setenta e Sete Reais e Cinquenta e Oito Centavos";
}

void TstExtenso::moeda() {
  QFETCH(qint64, decimosMilesimos);
  QFETCH(QString, palavras);
  QCOMPARE(ValorExtenso(dao::Money::fromUnits(decimosMilesimos)), palavras);
}

void TstExtenso::pecas() {
  // The helpers take digit strings. A zero or a non-digit gives empty text rather than a word.
  QCOMPARE(UnidadeExtenso(QStringLiteral("3")), QStringLiteral("Três"));
  QCOMPARE(UnidadeExtenso(QStringLiteral("0")), QString());
  QCOMPARE(UnidadeExtenso(QStringLiteral("x")), QString());
  // UnidadeComE puts "e " before the unit word and gives nothing for zero, so a zero unit adds no
  // dangling "e".
  QCOMPARE(UnidadeComE(QStringLiteral("9")), QStringLiteral("e Nove"));
  QCOMPARE(UnidadeComE(QStringLiteral("0")), QString());
  QCOMPARE(DezenaExtenso(QStringLiteral("10")), QStringLiteral("Dez"));
  QCOMPARE(DezenaExtenso(QStringLiteral("14")), QStringLiteral("Quatorze"));
  QCOMPARE(DezenaExtenso(QStringLiteral("17")), QStringLiteral("Dezessete"));
  QCOMPARE(DezenaExtenso(QStringLiteral("30")), QStringLiteral("Trinta"));
  QCOMPARE(DezenaExtenso(QStringLiteral("45")), QStringLiteral("Quarenta e Cinco"));
  // A leading zero falls through to the unit word, and "00" is empty.
  QCOMPARE(DezenaExtenso(QStringLiteral("07")), QStringLiteral("Sete"));
  QCOMPARE(DezenaExtenso(QStringLiteral("00")), QString());
  // Exactly 100 is "Cem"; any other hundred with a remainder uses "Cento e".
  QCOMPARE(CentenaExtenso(QStringLiteral("100")), QStringLiteral("Cem"));
  QCOMPARE(CentenaExtenso(QStringLiteral("110")), QStringLiteral("Cento e Dez"));
  QCOMPARE(CentenaExtenso(QStringLiteral("300")), QStringLiteral("Trezentos"));
  QCOMPARE(CentenaExtenso(QStringLiteral("708")), QStringLiteral("Setecentos e Oito"));
  // A string shorter than three digits is read as the plain number.
  QCOMPARE(CentenaExtenso(QStringLiteral("5")), QStringLiteral("Cinco"));
  QCOMPARE(CentenaExtenso(QStringLiteral("000")), QString());
}

// A test main without a GUI application. The moc include is needed because the Q_OBJECT class
// lives in this .cpp.
QTEST_GUILESS_MAIN(TstExtenso)
#include "tst_extenso.moc"
