#include "store/Funcoes.h"

#include <QRegularExpression>
#include <QStringList>

#include "platform/dao/Paths.h"
#include "platform/dao/Text.h"

namespace store {

namespace {

bool EhSeparadorDecimal(QChar c) { return c == u',' || c == u'.'; }

bool EhSeparadorData(QChar c) { return c == u'/' || c == u'\\'; }

qsizetype PrimeiroSeparadorDecimal(const QString& texto) {
  for (qsizetype i = 0; i < texto.size(); ++i)
    if (EhSeparadorDecimal(texto.at(i))) return i;
  return -1;
}

bool SoDigitos(const QString& texto) {
  if (texto.isEmpty()) return false;
  for (QChar c : texto)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// "1.234,56" and "1.234.567,8": points before the last comma, each followed
// by three digits, group thousands and go. So do earlier commas ("1,234,56"):
// boxes that turn a typed point into a comma at once show the points so.
// Any other text comes back as is.
QString SemMilhares(const QString& texto) {
  const qsizetype virgula = texto.lastIndexOf(u',');
  if (virgula < 0 || texto.indexOf(u'.', virgula) >= 0) return texto;
  const QString inteiro = texto.left(virgula);
  if (inteiro.contains(u'.') && inteiro.contains(u',')) return texto;
  const QStringList grupos = inteiro.split(inteiro.contains(u'.') ? u'.' : u',');
  if (grupos.size() < 2) return texto;
  for (qsizetype i = 1; i < grupos.size(); ++i)
    if (grupos[i].size() != 3 || !SoDigitos(grupos[i])) return texto;
  return grupos.join(QString()) + texto.mid(virgula);
}

}  // namespace

const QString MsgEstouro = QStringLiteral("Estouro de capacidade");

const QString MsgValorAlemDoLimite = QStringLiteral(
    "O valor digitado passa do maior valor que o sistema pode guardar (922.337.203.685.477,00)!!! Corrija o valor!!!");

std::optional<dao::Money> LeValor(const QString& texto, bool* alemDoLimite) {
  if (alemDoLimite) *alemDoLimite = false;
  const QString t = SemMilhares(texto.trimmed());
  if (t.isEmpty()) return std::nullopt;
  const std::optional<dao::Money> m = dao::Money::parse(t);
  // At the very end of the 64 bits an amount overflows as soon as it is
  // rounded for showing or added to: held to the bound of a currency column.
  const dao::Money limite = dao::Money::fromInt(dao::Money::MaxWhole);
  // A number too long for the 64 bits is past it as well.
  static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+([.,]\\d*)?$"));
  const bool alem = m ? (*m > limite || *m < -limite) : numero.match(t).hasMatch();
  if (alem) {
    if (alemDoLimite) *alemDoLimite = true;
    return std::nullopt;
  }
  return m;
}

int MaiusculaDaTecla(int caractere) {
  if ((caractere >= 97 && caractere <= 122) || (caractere >= 225 && caractere <= 251)) return caractere - 32;
  return caractere;
}

QString Maiusculas(const QString& texto) {
  QList<uint> letras = texto.normalized(QString::NormalizationForm_C).toUcs4();
  for (uint& c : letras) {
    const char32_t maiuscula = QChar::toUpper(char32_t(c));
    // Only a capital whose small letter is this very letter: µ, whose
    // capital is the Greek Μ (the capital of μ), would come back as another
    // letter ("50µG" printed as "50MG"); and only one that the comparisons
    // of names take for the same letter.
    if (maiuscula != c && QChar::toLower(maiuscula) == c &&
        QChar::toCaseFolded(maiuscula) == QChar::toCaseFolded(char32_t(c)) &&
        dao::FoldChar(maiuscula) == dao::FoldChar(c))
      c = maiuscula;
  }
  return QString::fromUcs4(letras.constData(), letras.size()).normalized(QString::NormalizationForm_C);
}

QString AparaEspacos(const QString& texto) {
  qsizetype inicio = 0;
  qsizetype fim = texto.size();
  while (inicio < fim && texto.at(inicio) == u' ') ++inicio;
  while (fim > inicio && texto.at(fim - 1) == u' ') --fim;
  return texto.mid(inicio, fim - inicio);
}

QDate LeData(const QString& texto) {
  QString t = AparaEspacos(texto);
  for (QChar& c : t)
    if (c == u'\\' || c == u'-' || c == u'.') c = u'/';
  const QStringList partes = t.split(u'/');
  if (partes.size() != 3) return {};
  for (const QString& p : partes)
    if (!SoDigitos(p) || p.size() > 4) return {};
  const int dia = partes[0].toInt();
  const int mes = partes[1].toInt();
  int ano = partes[2].toInt();
  if (partes[2].size() <= 2) ano += ano < 30 ? 2000 : 1900;
  else if (partes[2].size() != 4) return {};
  return QDate(ano, mes, dia);
}

QString FormataValor(QString& texto) {
  texto = SemMilhares(AparaEspacos(texto));

  const qsizetype separador = PrimeiroSeparadorDecimal(texto);
  qsizetype decimais = 0;
  if (separador >= 0)
    for (qsizetype i = separador + 1; i < texto.size(); ++i)
      if (!EhSeparadorDecimal(texto.at(i))) ++decimais;

  texto.replace(u'.', u',');

  QString resultado;
  if (separador < 0) resultado = texto + QStringLiteral(",00");
  else if (decimais == 0) resultado = texto + QStringLiteral("00");
  else if (decimais == 1) resultado = texto + QStringLiteral("0");
  else if (decimais == 2) resultado = texto;
  else resultado = texto.left(separador + 3);

  if (resultado.startsWith(u',')) resultado.prepend(u'0');
  return resultado;
}

QString TruncaDecimais(const QString& texto, int decimais) {
  const qsizetype separador = PrimeiroSeparadorDecimal(texto);
  if (separador < 0) return texto;
  return texto.left(separador + 1 + qMax(decimais, 0));
}

void PontoParaVirgula(QString& texto) {
  const qsizetype ponto = texto.indexOf(u'.');
  if (ponto >= 0) texto[ponto] = u',';
}

QString CompletaZeros(qint32 numero, int largura) {
  const QString texto = QString::number(numero);
  if (texto.size() >= largura) return texto;
  return QString(largura - texto.size(), u'0') + texto;
}

static const char16_t* const kMeses[12] = {
    u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
    u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};

QString NomeMes(int mes) {
  if (mes < 1 || mes > 12) return {};
  return QString::fromUtf16(kMeses[mes - 1]);
}

int NumeroMes(QString& nome) {
  nome = Maiusculas(AparaEspacos(nome));
  for (int i = 0; i < 12; ++i)
    if (nome == Maiusculas(QString::fromUtf16(kMeses[i]))) return i + 1;
  return 0;
}

bool ValidaData(QString& data) {
  data = AparaEspacos(data);
  if (data.isEmpty()) return true;
  if (data.size() < 8 || data.size() > 10) return false;

  int separadores = 0;
  int caracteresAno = 0;
  QString parte;
  for (QChar c : data) {
    if (separadores >= 2) {
      if (caracteresAno == 0 && c == u'0') return false;
      ++caracteresAno;
    }
    if (EhSeparadorData(c)) {
      ++separadores;
      // Day and month must be whole numbers; an empty part (a leading
      // separator, two side by side) or a letter makes the date invalid.
      if (separadores <= 2) {
        if (!SoDigitos(parte)) return false;
        const int limite = separadores == 1 ? 31 : 12;
        if (parte.toInt() > limite) return false;
      }
      parte.clear();
    } else {
      parte += c;
    }
  }
  return separadores == 2 && caracteresAno == 4;
}

QString CorrigeData(QString& data) {
  if (data.startsWith(u'0')) data.remove(0, 1);

  // The month's zero is dropped by keeping what precedes it and the last six
  // characters (month's last digit, separator, four-digit year).
  int separadores = 0;
  const qsizetype tamanho = data.size();
  for (qsizetype i = 0; i < tamanho && i < data.size(); ++i) {
    const QChar c = data.at(i);
    if (EhSeparadorData(c)) {
      ++separadores;
      continue;
    }
    if (separadores == 1 && i > 0 && EhSeparadorData(data.at(i - 1))) {
      if (c == u'0') data = data.left(i) + data.right(6);
      break;
    }
  }
  return data;
}

QString CalculaIdade(QString& nascimento, const QDate& hoje) {
  nascimento = AparaEspacos(nascimento);
  const QDate data = LeData(nascimento);
  if (!data.isValid()) {
    RegistraErro(QStringLiteral("371"));
    return QStringLiteral("0");
  }
  const qint64 dias = data.daysTo(hoje);
  if (dias <= 365) return QStringLiteral("0");

  QString idade = QString::number(double(dias) / 365.0, 'g', 15);
  idade.replace(u'.', u',');
  const qsizetype separador = PrimeiroSeparadorDecimal(idade);
  if (separador >= 0 && idade.size() - separador - 1 >= 2) idade.truncate(separador + 3);
  return idade;
}

bool ArquivoExiste(const QString& caminho) {
  if (caminho.isEmpty()) return false;
  return !dao::ResolvePath(caminho).isEmpty();
}

void ExcluiClienteAuxiliar() {}

void NotificaAbertura(int) {}

void NotificaRenomeacao(const QString&, const QString&) {}

void RegistraErro(const QString&) {}

void RegistraErroLinha(const QString&, int) {}

}  // namespace store
