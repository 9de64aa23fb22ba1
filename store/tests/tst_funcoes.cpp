/*
 * Pins the store helpers for amounts, month names, capitals, dates, ages and file lookup through
 * data-driven QtTest slots, each run once per row of its _data table. Several helpers take their
 * argument by reference and rewrite it, for example trimming it, changing a point to a comma or
 * upper-casing it. So many slots also compare the argument after the call, and that rewritten text
 * is part of what is pinned. Ages are computed against a fixed today passed in, so results do not
 * depend on the clock. The file test builds its own folder inside a temporary directory.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/dao/Text.h"
#include "store/Funcoes.h"

using namespace store;

class TstFuncoes : public QObject {
  Q_OBJECT

 private slots:
  void formataValor_data();
  void formataValor();
  void leValor_data();
  void leValor();
  void truncaDecimais_data();
  void truncaDecimais();
  void pontoParaVirgula_data();
  void pontoParaVirgula();
  void completaZeros_data();
  void completaZeros();
  void meses();
  void numeroMes_data();
  void numeroMes();
  void maiusculas_data();
  void maiusculas();
  void validaData_data();
  void validaData();
  void leData_data();
  void leData();
  void corrigeData_data();
  void corrigeData();
  void calculaIdade_data();
  void calculaIdade();
  void calculaIdadeSemData_data();
  void calculaIdadeSemData();
  void arquivoExiste();
};

void TstFuncoes::formataValor_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("resultado");
  QTest::addColumn<QString>("escrito");
  // Blank input returns 0,00, and the argument itself is left as empty text once trimmed.
  QTest::newRow("vazio") << "" << "0,00" << "";
  QTest::newRow("brancos") << "   " << "0,00" << "";
  QTest::newRow("inteiro") << "12" << "12,00" << "12";
  QTest::newRow("so virgula") << "12," << "12,00" << "12,";
  QTest::newRow("uma decimal") << "12,5" << "12,50" << "12,5";
  QTest::newRow("ponto e brancos") << " 12.5 " << "12,50" << "12,5";
  QTest::newRow("duas decimais") << "12,50" << "12,50" << "12,50";
  // The result is cut to two decimals without rounding, while the rewritten argument keeps all
  // three typed decimals.
  QTest::newRow("corta sem arredondar") << "12,349" << "12,34" << "12,349";
  QTest::newRow("sem inteiro virgula") << ",5" << "0,50" << ",5";
  // The point becomes a comma in the argument even when no integer part was typed.
  QTest::newRow("sem inteiro ponto") << ".5" << "0,50" << ",5";
  // Thousand points are removed from both the result and the argument.
  QTest::newRow("milhar com ponto") << "1.234,56" << "1234,56" << "1234,56";
  QTest::newRow("milhoes") << " 1.234.567,8 " << "1234567,80" << "1234567,8";
  // "1.23" is not a thousand group. The point is taken as the decimal separator instead: the
  // argument becomes 1,23,4 and the result 1,23.
  QTest::newRow("ponto sem milhar") << "1.23,4" << "1,23" << "1,23,4";
  QTest::newRow("segundo separador") << "12,3,4" << "12,3,4" << "12,3,4";
  QTest::newRow("negativo") << "-5" << "-5,00" << "-5";
  // Only spaces are trimmed; a tab stays in both the result and the argument.
  QTest::newRow("tab fica") << "\t5" << "\t5,00" << "\t5";
  QTest::newRow("letras") << "ab" << "ab,00" << "ab";
}

void TstFuncoes::formataValor() {
  QFETCH(QString, texto);
  QFETCH(QString, resultado);
  QFETCH(QString, escrito);
  QCOMPARE(FormataValor(texto), resultado);
  // The argument is rewritten in place, so it is compared too.
  QCOMPARE(texto, escrito);
}

// What a typed amount is read as; "" is no amount.
void TstFuncoes::leValor_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("valor");
  QTest::newRow("virgula") << "12,5" << "12,5";
  QTest::newRow("ponto decimal") << " 12.5 " << "12,5";
  QTest::newRow("milhar") << "1.234,56" << "1234,56";
  QTest::newRow("milhoes") << "1.234.567,89" << "1234567,89";
  // toPlainText leaves out zero decimals, so -1.000,00 reads back as -1000.
  QTest::newRow("negativo com milhar") << "-1.000,00" << "-1000";
  // When more than one comma appears, the commas are taken as thousand separators.
  QTest::newRow("pontos feitos virgulas") << "1,234,56" << "1234,56";
  QTest::newRow("grupo curto") << "1.23,4" << "";
  QTest::newRow("virgulas e grupo curto") << "12,3,4" << "";
  // A comma before a point is refused rather than guessed.
  QTest::newRow("virgula antes do ponto") << "1,234.56" << "";
  // Two points with no comma are refused, although the same digits with a comma and cents are
  // accepted.
  QTest::newRow("dois pontos") << "1.234.567" << "";
  QTest::newRow("letras") << "12a" << "";
  QTest::newRow("vazio") << "  " << "";
  // Fifteen digits beyond the largest value are refused for their size, and this row's tag marks
  // it as one that sets the flag.
  QTest::newRow("maior que a moeda") << "922337203685478" << "";
  // A currency column takes up to 922.337.203.685.477 in either sign; the
  // last cents of the 64 bits are past it.
  QTest::newRow("o maior") << "922.337.203.685.477,00" << "922337203685477";
  QTest::newRow("o maior negativo") << "-922337203685477,00" << "-922337203685477";
  // The integer part is at the limit, but any cents push it past, so the amount is refused.
  QTest::newRow("centavos além do limite") << "922.337.203.685.477,58" << "";
  QTest::newRow("negativo além do limite") << "-922337203685477,01" << "";
  QTest::newRow("longo demais") << "99999999999999999999,5" << "";
}

void TstFuncoes::leValor() {
  QFETCH(QString, texto);
  QFETCH(QString, valor);
  // alem starts true, so a LeValor that left the flag untouched would fail every row expecting
  // false. The expected value comes from substrings of the row tag, so renaming a row can change
  // what it checks. The "o maior" rows lack those substrings and expect false.
  bool alem = true;
  const std::optional<dao::Money> lido = LeValor(texto, &alem);
  // A refused read compares as empty text, which matches the "" rows.
  QCOMPARE(lido ? lido->toPlainText() : QString(), valor);
  // Refused for its size, and only then, so the box can say so.
  QCOMPARE(alem, QByteArray(QTest::currentDataTag()).contains("lim") || QByteArray(QTest::currentDataTag()).contains("longo") ||
                     QByteArray(QTest::currentDataTag()).contains("maior que a moeda"));
}

void TstFuncoes::truncaDecimais_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<int>("decimais");
  QTest::addColumn<QString>("resultado");
  QTest::newRow("corta") << "10,5263" << 2 << "10,52";
  QTest::newRow("curto") << "10,5" << 2 << "10,5";
  QTest::newRow("sem separador") << "10" << 2 << "10";
  // The separator stays as typed; only decimals past the count are cut.
  QTest::newRow("ponto fica ponto") << "7.125" << 2 << "7.12";
  // With zero decimals the separator itself is kept.
  QTest::newRow("zero decimais") << "7,99" << 0 << "7,";
  // The cut is counted from the first separator of either kind.
  QTest::newRow("primeiro separador") << "1.2,345" << 3 << "1.2,3";
}

void TstFuncoes::truncaDecimais() {
  QFETCH(QString, texto);
  QFETCH(int, decimais);
  QFETCH(QString, resultado);
  // A copy is kept to show that TruncaDecimais leaves its argument unchanged.
  const QString antes = texto;
  QCOMPARE(TruncaDecimais(texto, decimais), resultado);
  QCOMPARE(texto, antes);
}

void TstFuncoes::pontoParaVirgula_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("escrito");
  QTest::newRow("um ponto") << "12.5" << "12,5";
  // Only the first point is changed.
  QTest::newRow("so o primeiro") << "1.2.3" << "1,2.3";
  QTest::newRow("sem ponto") << "12,5" << "12,5";
  QTest::newRow("vazio") << "" << "";
}

void TstFuncoes::pontoParaVirgula() {
  QFETCH(QString, texto);
  QFETCH(QString, escrito);
  PontoParaVirgula(texto);
  QCOMPARE(texto, escrito);
}

void TstFuncoes::completaZeros_data() {
  QTest::addColumn<int>("numero");
  QTest::addColumn<int>("largura");
  QTest::addColumn<QString>("resultado");
  QTest::newRow("venda") << 42 << 6 << "000042";
  QTest::newRow("largura exata") << 123456 << 6 << "123456";
  QTest::newRow("maior nao corta") << 1234567 << 6 << "1234567";
  // The number's text is padded on the left, so the zeros come before the minus sign.
  QTest::newRow("negativo") << -5 << 6 << "0000-5";
  QTest::newRow("zero") << 0 << 3 << "000";
  // A number longer than the width is never cut.
  QTest::newRow("largura zero") << 7 << 0 << "7";
}

void TstFuncoes::completaZeros() {
  QFETCH(int, numero);
  QFETCH(int, largura);
  QFETCH(QString, resultado);
  QCOMPARE(CompletaZeros(numero, largura), resultado);
}

void TstFuncoes::meses() {
  QCOMPARE(NomeMes(1), QStringLiteral("Janeiro"));
  QCOMPARE(NomeMes(3), QStringLiteral("Março"));
  QCOMPARE(NomeMes(12), QStringLiteral("Dezembro"));
  // Numbers outside 1 to 12 give empty text.
  QCOMPARE(NomeMes(0), QString());
  QCOMPARE(NomeMes(13), QString());
  // Every name reads back as its number.
  for (int mes = 1; mes <= 12; ++mes) {
    QString nome = NomeMes(mes);
    QCOMPARE(NumeroMes(nome), mes);
  }
}

void TstFuncoes::numeroMes_data() {
  QTest::addColumn<QString>("nome");
  QTest::addColumn<int>("numero");
  QTest::addColumn<QString>("escrito");
  // The name is trimmed and upper-cased in place, and it matches only with its cedilla.
  QTest::newRow("cedilha minuscula") << " março " << 3 << "MARÇO";
  QTest::newRow("capitais") << "DEZEMBRO" << 12 << "DEZEMBRO";
  QTest::newRow("sem cedilha") << "Marco" << 0 << "MARCO";
  // A tab is not trimmed, so the name does not match.
  QTest::newRow("tab nao e aparado") << "\tmaio" << 0 << "\tMAIO";
  QTest::newRow("vazio") << "" << 0 << "";
}

void TstFuncoes::numeroMes() {
  QFETCH(QString, nome);
  QFETCH(int, numero);
  QFETCH(QString, escrito);
  QCOMPARE(NumeroMes(nome), numero);
  QCOMPARE(nome, escrito);
}

void TstFuncoes::maiusculas_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("maiusculas");
  QTest::newRow("acentos e sinais") << "novo à ü ÿ ÷ œ" << "NOVO À Ü Ÿ ÷ Œ";
  QTest::newRow("à e ü") << "pão à moda über" << "PÃO À MODA ÜBER";
  QTest::newRow("divisão fica") << "1÷2 pizza" << "1÷2 PIZZA";
  QTest::newRow("cedilha e til") << "ação e coração" << "AÇÃO E CORAÇÃO";
  QTest::newRow("já em maiúsculas de grade") << "PÃO à MODA üBER" << "PÃO À MODA ÜBER";
  // Letters whose capital is longer, or is another letter's capital, stay as typed. This keeps the
  // count of code points the same.
  QTest::newRow("ß sem maiúscula de uma letra") << "hans straße" << "HANS STRAßE";
  QTest::newRow("ﬁ sem maiúscula de uma letra") << "ﬁltro" << "ﬁLTRO";
  QTest::newRow("ı cuja maiúscula é a do i") << "kılım" << "KıLıM";
  QTest::newRow("µ cuja maiúscula é a do μ grego") << "vitamina d 50µg" << "VITAMINA D 50µG";
  QTest::newRow("ſ cuja maiúscula é a do s") << "ſabão" << "ſABÃO";
  QTest::newRow("ς cuja maiúscula é a do σ") << "σοφός λόγος" << "ΣΟΦΌς ΛΌΓΟς";
  QTest::newRow("á e ç") << "água e maçã" << "ÁGUA E MAÇÃ";
  // A combining accent is composed with its letter into one capital.
  QTest::newRow("acento combinado") << QString::fromUtf8("cafe\u0301 pe\u0301") << "CAFÉ PÉ";
  QTest::newRow("maiúscula com acento combinado") << QString::fromUtf8("CAFE\u0301") << "CAFÉ";
  QTest::newRow("vazio") << "" << "";
}

// Capitals of every letter, one for one, in one Unicode form; what comes out
// is the same name to the comparisons of names as what went in.
void TstFuncoes::maiusculas() {
  QFETCH(QString, texto);
  QFETCH(QString, maiusculas);
  const QString escrito = Maiusculas(texto);
  QCOMPARE(escrito, maiusculas);
  // The output must already be in NFC.
  QCOMPARE(escrito.normalized(QString::NormalizationForm_C), escrito);
  const QString digitado = texto.normalized(QString::NormalizationForm_C);
  // The count is taken against the NFC form of the input: "cafe" plus a combining acute plus " pe"
  // plus an acute composes to 7 code points, and "CAFÉ PÉ" also has 7.
  QCOMPARE(escrito.toUcs4().size(), digitado.toUcs4().size());
  QCOMPARE(dao::CompareText(escrito, digitado), 0);
  QVERIFY(dao::StartsWithText(escrito, digitado));
}

void TstFuncoes::validaData_data() {
  QTest::addColumn<QString>("data");
  QTest::addColumn<bool>("valida");
  QTest::newRow("curta") << "1/1/2004" << true;
  QTest::newRow("com zeros") << "01/01/2004" << true;
  QTest::newRow("barra invertida") << "1\\1\\2004" << true;
  // Only the shape and the ranges are checked, so days that do not exist and zeros pass.
  QTest::newRow("31 de fevereiro passa") << "31/02/2004" << true;
  QTest::newRow("dia e mes zero passam") << "00/00/2004" << true;
  // Empty or blank text counts as valid.
  QTest::newRow("vazia") << "" << true;
  QTest::newRow("brancos") << "   " << true;
  QTest::newRow("ano curto") << "1/1/04" << false;
  QTest::newRow("dia 32") << "32/01/2004" << false;
  QTest::newRow("mes 13") << "1/13/2004" << false;
  // A year that starts with zero fails, while letters in the year pass.
  QTest::newRow("ano com zero") << "1/1/0204" << false;
  // Hyphens are refused here, although LeData accepts them.
  QTest::newRow("hifens") << "1-1-2004" << false;
  QTest::newRow("tres barras") << "1/2/3/2004" << false;
  QTest::newRow("ano de cinco") << "1/1/20045" << false;
  QTest::newRow("longa") << "01/01/20045" << false;
  QTest::newRow("ano nao testado") << "1/1/abcd" << true;
  QTest::newRow("barra no inicio") << "/01/2004" << false;
  QTest::newRow("barras juntas") << "01//2004" << false;
  QTest::newRow("letra no dia") << "a1/01/2004" << false;
  QTest::newRow("aparada") << "  1/1/2004  " << true;
}

void TstFuncoes::validaData() {
  QFETCH(QString, data);
  QFETCH(bool, valida);
  QCOMPARE(ValidaData(data), valida);
  // The argument is trimmed in place.
  QCOMPARE(data, AparaEspacos(data));
}

// A typed date read as the user means it: a short year is the one of this
// century up to 29, of the last from 30.
void TstFuncoes::leData_data() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QDate>("data");
  QTest::newRow("completa") << "01/03/2025" << QDate(2025, 3, 1);
  QTest::newRow("ano de dois") << "1/3/25" << QDate(2025, 3, 1);
  QTest::newRow("ano 29") << "31/12/29" << QDate(2029, 12, 31);
  QTest::newRow("ano 30") << "1/1/30" << QDate(1930, 1, 1);
  // A one-digit year follows the same rule as a two-digit one.
  QTest::newRow("ano de um") << "5/6/7" << QDate(2007, 6, 5);
  QTest::newRow("aparada") << "  1/3/25 " << QDate(2025, 3, 1);
  // LeData accepts hyphens, unlike ValidaData.
  QTest::newRow("hifens") << "1-3-2025" << QDate(2025, 3, 1);
  // A day missing from the calendar gives an invalid QDate.
  QTest::newRow("dia que falta") << "30/2/2024" << QDate();
  // A three-digit year is refused rather than read.
  QTest::newRow("ano de tres") << "1/3/025" << QDate();
  QTest::newRow("texto") << "ontem" << QDate();
  QTest::newRow("vazia") << "" << QDate();
}

void TstFuncoes::leData() {
  QFETCH(QString, texto);
  QFETCH(QDate, data);
  QCOMPARE(LeData(texto), data);
}

void TstFuncoes::corrigeData_data() {
  QTest::addColumn<QString>("data");
  QTest::addColumn<QString>("resultado");
  // One leading zero is removed from the day and from the month, in place.
  QTest::newRow("dia e mes") << "05/03/2004" << "5/3/2004";
  QTest::newRow("sem zeros") << "15/10/2004" << "15/10/2004";
  // Only the first zero of each part is removed, so 00 becomes 0.
  QTest::newRow("so o primeiro zero") << "00/03/2004" << "0/3/2004";
  QTest::newRow("so o dia") << "05/10/2004" << "5/10/2004";
  QTest::newRow("so o mes") << "15/03/2004" << "15/3/2004";
  QTest::newRow("barra invertida") << "05\\03\\2004" << "5\\3\\2004";
  QTest::newRow("ja curta") << "5/3/2004" << "5/3/2004";
  // A part that does not start with a digit is left untouched.
  QTest::newRow("letra depois da barra") << "5/x3/2004" << "5/x3/2004";
  QTest::newRow("vazia") << "" << "";
}

void TstFuncoes::corrigeData() {
  QFETCH(QString, data);
  QFETCH(QString, resultado);
  QCOMPARE(CorrigeData(data), resultado);
  // The argument is rewritten to the same text that is returned.
  QCOMPARE(data, resultado);
}

void TstFuncoes::calculaIdade_data() {
  QTest::addColumn<int>("dias");
  QTest::addColumn<QString>("idade");
  QTest::newRow("365 dias") << 365 << "0";
  // These rows pin the exact text, for example 366 days gives "1,00" while 730 gives "2".
  QTest::newRow("366 dias") << 366 << "1,00";
  QTest::newRow("438 dias") << 438 << "1,2";
  QTest::newRow("730 dias") << 730 << "2";
  // The row name marks the decimals as cut, not rounded.
  QTest::newRow("4000 dias corta") << 4000 << "10,95";
  QTest::newRow("hoje") << 0 << "0";
  // A birth date in the future gives "0".
  QTest::newRow("futuro") << -400 << "0";
}

void TstFuncoes::calculaIdade() {
  QFETCH(int, dias);
  QFETCH(QString, idade);
  // Today is passed in, so ages do not depend on the run date.
  const QDate hoje(2024, 6, 15);
  // Spaces are added around the date so that the trimming of the argument is exercised.
  QString nascimento = QStringLiteral("  ") + hoje.addDays(-dias).toString(QStringLiteral("d/M/yyyy")) + u' ';
  QCOMPARE(CalculaIdade(nascimento, hoje), idade);
  // The birth date argument is trimmed in place, with no space left at either end.
  QCOMPARE(nascimento, AparaEspacos(nascimento));
  QVERIFY(!nascimento.startsWith(u' '));
}

void TstFuncoes::calculaIdadeSemData_data() {
  QTest::addColumn<QString>("texto");
  QTest::newRow("letras") << "abc";
  QTest::newRow("dia que nao existe") << "31/02/2004";
  QTest::newRow("vazio") << "";
}

// A text that holds no date gives age "0" instead of failing.
void TstFuncoes::calculaIdadeSemData() {
  QFETCH(QString, texto);
  QCOMPARE(CalculaIdade(texto, QDate(2024, 6, 15)), QStringLiteral("0"));
}

void TstFuncoes::arquivoExiste() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Creates the folder with mixed case so that lookups in other cases can be checked.
  QDir(dir.path()).mkdir(QStringLiteral("Dados"));
  QFile f(dir.filePath(QStringLiteral("Dados/MDBAux.mdb")));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.close();

  QVERIFY(ArquivoExiste(dir.filePath(QStringLiteral("Dados/MDBAux.mdb"))));
  // Matching ignores the case of both the folders and the file name.
  QVERIFY(ArquivoExiste(dir.filePath(QStringLiteral("DADOS/mdbaux.MDB"))));
  // Backslashes are accepted as separators.
  QVERIFY(ArquivoExiste(dir.path() + QStringLiteral("\\dados\\MDBAux.mdb")));
  QVERIFY(ArquivoExiste(dir.filePath(QStringLiteral("Dados"))));  // a folder counts
  QVERIFY(!ArquivoExiste(dir.filePath(QStringLiteral("Dados/MDBEstoque.mdb"))));
  // A missing folder on the way makes the path not found.
  QVERIFY(!ArquivoExiste(dir.filePath(QStringLiteral("Falta/MDBAux.mdb"))));
  // Empty text is never found.
  QVERIFY(!ArquivoExiste(QString()));
}

// A test main without a GUI application; the moc include is needed for the Q_OBJECT class in this
// .cpp.
QTEST_GUILESS_MAIN(TstFuncoes)
#include "tst_funcoes.moc"
