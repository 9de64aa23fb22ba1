#include "store/Extenso.h"

#include <QStringList>

#include "store/Funcoes.h"

namespace store {

namespace {

const char16_t* const kUnidades[10] = {u"",      u"Um",   u"Dois", u"Três", u"Quatro",
                                       u"Cinco", u"Seis", u"Sete", u"Oito", u"Nove"};

const char16_t* const kDez[10] = {u"Dez",    u"Onze",      u"Doze",      u"Treze",   u"Quatorze",
                                  u"Quinze", u"Dezesseis", u"Dezessete", u"Dezoito", u"Dezenove"};

const char16_t* const kDezenas[10] = {u"",          u"",         u"Vinte",   u"Trinta",  u"Quarenta",
                                      u"Cinquenta", u"Sessenta", u"Setenta", u"Oitenta", u"Noventa"};

const char16_t* const kCentenas[10] = {u"",           u"Cento",      u"Duzentos",  u"Trezentos",
                                       u"Quatrocentos", u"Quinhentos", u"Seiscentos", u"Setecentos",
                                       u"Oitocentos",   u"Novecentos"};

// Scale words of the groups of three digits above the thousands: singular
// and plural. Group 2 is the thousands ("Mil", never "Um Mil").
struct Escala {
  const char16_t* singular;
  const char16_t* plural;
};
const Escala kEscalas[] = {
    {u"Milhão", u"Milhões"},         {u"Bilhão", u"Bilhões"},       {u"Trilhão", u"Trilhões"},
    {u"Quatrilhão", u"Quatrilhões"}, {u"Quintilhão", u"Quintilhões"}, {u"Sextilhão", u"Sextilhões"},
    {u"Septilhão", u"Septilhões"},   {u"Octilhão", u"Octilhões"},   {u"Nonilhão", u"Nonilhões"},
    {u"Decilhão", u"Decilhões"},
};
constexpr int kGruposMaximos = 2 + int(sizeof(kEscalas) / sizeof(kEscalas[0]));

// The value of a digit character, or -1.
int Digito(QChar c) { return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1; }

// The value of a text of digits (up to three), or -1 when one is not a digit.
int ValorDigitos(const QString& texto) {
  int valor = 0;
  for (QChar c : texto) {
    const int d = Digito(c);
    if (d < 0) return -1;
    valor = valor * 10 + d;
  }
  return valor;
}

QString Palavra(const char16_t* p) { return QString::fromUtf16(p); }

// The words of a whole number of up to three digits (0 gives "").
QString Grupo(int n) {
  if (n <= 0 || n > 999) return {};
  if (n == 100) return QStringLiteral("Cem");
  const int centena = n / 100;
  const int resto = n % 100;
  QString palavras = Palavra(kCentenas[centena]);
  if (resto == 0) return palavras;
  QString dezena;
  if (resto < 10) dezena = Palavra(kUnidades[resto]);
  else if (resto < 20) dezena = Palavra(kDez[resto - 10]);
  else {
    dezena = Palavra(kDezenas[resto / 10]);
    if (resto % 10) dezena += u' ' + UnidadeComE(QString(QChar(u'0' + resto % 10)));
  }
  return palavras.isEmpty() ? dezena : palavras + QStringLiteral(" e ") + dezena;
}

// The words of the whole reais of a text of digits (no leading zeros),
// without the unit word. `deReais` tells whether "de" goes before "Reais"
// (a round amount of millions or more: "Um Milhão de Reais").
QString Inteiro(const QString& digitos, bool* deReais) {
  // Groups of three from the right: grupos[0] is the units.
  QList<int> grupos;
  for (qsizetype fim = digitos.size(); fim > 0; fim -= 3) {
    const qsizetype inicio = qMax<qsizetype>(0, fim - 3);
    grupos.append(ValorDigitos(digitos.mid(inicio, fim - inicio)));
  }

  int ultimoNaoZero = -1;  // lowest non-zero group
  for (int g = 0; g < grupos.size(); ++g)
    if (grupos[g] != 0) {
      ultimoNaoZero = g;
      break;
    }
  *deReais = ultimoNaoZero >= 2;

  QString palavras;
  for (int g = int(grupos.size()) - 1; g >= 0; --g) {
    const int n = grupos[g];
    if (n == 0) continue;
    QString grupo;
    if (g == 0) grupo = Grupo(n);
    else if (g == 1) grupo = n == 1 ? QStringLiteral("Mil") : Grupo(n) + QStringLiteral(" Mil");
    else {
      const Escala& e = kEscalas[g - 2];
      grupo = n == 1 ? QStringLiteral("Um ") + Palavra(e.singular) : Grupo(n) + u' ' + Palavra(e.plural);
    }
    if (palavras.isEmpty()) palavras = grupo;
    else if (g == ultimoNaoZero && (n < 100 || n % 100 == 0))
      palavras += QStringLiteral(" e ") + grupo;
    else
      palavras += u' ' + grupo;
  }
  return palavras;
}

}  // namespace

QString UnidadeExtenso(const QString& digito) {
  if (digito.size() != 1) return {};
  const int d = Digito(digito.at(0));
  return d > 0 ? Palavra(kUnidades[d]) : QString();
}

QString UnidadeComE(const QString& digito) {
  const QString unidade = UnidadeExtenso(digito);
  return unidade.isEmpty() ? unidade : QStringLiteral("e ") + unidade;
}

QString DezenaExtenso(const QString& par) {
  const int n = ValorDigitos(par.left(2));
  if (n <= 0 || par.size() > 2) return {};
  return Grupo(n);
}

QString CentenaExtenso(const QString& grupo) {
  if (grupo.size() > 3) return {};
  return Grupo(ValorDigitos(grupo));
}

QString ValorExtenso(const QString& valor) {
  QString texto = AparaEspacos(valor);
  if (texto.isEmpty()) return QStringLiteral("Zero");

  QString centavosDigitos;
  qsizetype separador = -1;
  for (qsizetype i = 0; i < texto.size(); ++i)
    if (texto.at(i) == u',' || texto.at(i) == u'.') {
      separador = i;
      break;
    }
  if (separador >= 0) {
    // The first two decimals, cut without rounding; a single one is tens
    // ("5" is 50 centavos), and the decimals end at anything not a digit.
    for (qsizetype i = separador + 1; i < texto.size() && centavosDigitos.size() < 2; ++i) {
      if (Digito(texto.at(i)) < 0) break;
      centavosDigitos += texto.at(i);
    }
    centavosDigitos = centavosDigitos.leftJustified(2, u'0');
    texto = texto.left(separador);
  }

  // Only the digits are worded: a sign (or a stray blank) is not.
  QString digitos;
  for (QChar c : texto)
    if (Digito(c) >= 0) digitos += c;
  while (digitos.startsWith(u'0')) digitos.remove(0, 1);
  if (digitos.size() > 3 * kGruposMaximos) return {};

  QString reais;
  bool deReais = false;
  if (!digitos.isEmpty()) {
    if (digitos == QLatin1String("1")) reais = QStringLiteral("Um Real");
    else {
      reais = Inteiro(digitos, &deReais);
      reais += deReais ? QStringLiteral(" de Reais") : QStringLiteral(" Reais");
    }
  }

  QString centavos;
  const int valorCentavos = ValorDigitos(centavosDigitos);
  if (valorCentavos == 1) centavos = QStringLiteral("Um centavo");
  else if (valorCentavos > 1) centavos = Grupo(valorCentavos) + QStringLiteral(" Centavos");

  if (!reais.isEmpty() && !centavos.isEmpty()) return reais + QStringLiteral(" e ") + centavos;
  return reais.isEmpty() ? centavos : reais;
}

QString ValorExtenso(dao::Money valor) { return ValorExtenso(valor.toPlainText()); }

}  // namespace store
