#include "store/Instalacao.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include "platform/dao/Paths.h"
#include "platform/shell/Files.h"
#include "store/Modulo.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"

namespace store {

namespace {

const QString kArquivo = QStringLiteral("Balcora.ini");
const QString kGrupo = QStringLiteral("Instalacao");
const QStringList kChaves{QStringLiteral("SenhaPadrao"),       QStringLiteral("CodigoRede"),
                          QStringLiteral("CodigoConversao"),   QStringLiteral("TelefoneContato"),
                          QStringLiteral("EmailContato"),      QStringLiteral("SiteFabricante"),
                          QStringLiteral("HostLojaWeb"),       QStringLiteral("LoginConvidadoWeb"),
                          QStringLiteral("SenhaConvidadoWeb")};

// A settings file is a few lines long; anything much larger is not one
// (a copied log, random bytes) and is not read.
constexpr qint64 kTamanhoMaximo = 64 * 1024;
// How much of what the file holds wrong the start's message names: what
// fits on a screen, then "e mais N".
constexpr int kNomesNaMensagem = 10;
constexpr int kLinhasNaMensagem = 5;
constexpr int kLarguraNome = 40;

// One line of the file as the technician wrote it: a group, a key with its
// value, or a line that is neither and so does not count. Blank lines and
// comment lines are not kept.
struct Linha {
  int numero = 0;     // in the file, from 1
  QString grupo;      // the group the line stands in
  QString chave;      // empty for a group's own line and for a line not understood
  QString valor;
  bool entendida = true;  // false: no "=" (or text after a group's "]" that is no comment)
  QString nome;       // for a line not understood: the name it starts with
  bool foraDoUtf8 = false;  // its name or value holds bytes that are not UTF-8, in a file marked as UTF-8
};

struct Arquivo {
  QList<Linha> linhas;
  QString erro;  // why the file was not read at all
};

// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F); the five
// bytes it leaves undefined are kept as the control characters they are in
// Latin-1.
QString DeWindows1252(const QByteArray& bytes) {
  static const char16_t k80a9F[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString texto(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    texto[i] = QChar(b >= 0x80 && b <= 0x9F ? k80a9F[b - 0x80] : char16_t(b));
  }
  return texto;
}

// The file's text in lines, any line end counting (CR LF, LF, or CR
// alone); and, in a file marked as UTF-8, the lines that hold bytes that
// are not UTF-8.
struct Texto {
  QStringList linhas;
  QSet<int> foraDoUtf8;  // line numbers, from 1
};

// The encodings editors save a settings file in: UTF-16 ("Unicode") and
// UTF-8 marked by their byte-order mark, UTF-8 without it, and what is not
// valid UTF-8 is taken as Windows-1252 (the "ANSI" of a Brazilian Windows,
// Latin-1 included), so "CORAÇÃO" is read as written either way. A file
// marked as UTF-8 is UTF-8 however it goes on: a stray byte spoils its own
// line only (line ends are single bytes that no UTF-8 letter holds, so the
// lines can be told apart before they are decoded). Each piece is decoded
// whole: a letter cut off by the end of its line or of the file is a byte
// that is not UTF-8, not one the decoder waits to see completed.
Texto Decodifica(const QByteArray& bytes) {
  Texto t;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    QByteArray resto = bytes.mid(3);
    resto.replace("\r\n", "\n");
    resto.replace('\r', '\n');
    for (const QByteArray& linha : resto.split('\n')) {
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      t.linhas << utf8(linha);
      if (utf8.hasError()) t.foraDoUtf8.insert(int(t.linhas.size()));
    }
    return t;
  }
  QString texto;
  if (bytes.startsWith("\xFF\xFE")) {
    texto = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
  } else if (bytes.startsWith("\xFE\xFF")) {
    texto = QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
  } else {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    texto = utf8(bytes);
    if (utf8.hasError()) texto = DeWindows1252(bytes);
  }
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  t.linhas = texto.split(QLatin1Char('\n'));
  return t;
}

bool ComecaComentario(QStringView texto) {
  return texto.startsWith(QLatin1Char(';')) || texto.startsWith(QLatin1Char('#'));
}

// The name a line not understood starts with ("SenhaPadrao CAIXA",
// "SenhaPadrao: CAIXA").
QString NomeDoInicio(QStringView linha) {
  qsizetype fim = 0;
  while (fim < linha.size() && (linha[fim].isLetterOrNumber() || linha[fim] == QLatin1Char('_'))) ++fim;
  return linha.left(fim).toString();
}

// The file read as written: a value is the whole text after the first "=",
// commas, semicolons and "#" included (a password may hold any of them); a
// comment is a whole line starting with ";" or "#", or what follows a
// group's "]". Names are kept exactly. Any line end counts (CR LF, LF, or
// CR alone). Only a regular file of a settings file's size is read.
Arquivo LeArquivo() {
  Arquivo arquivo;
  // The file name may come in another case from a copy made on Windows.
  const QString caminho = dao::ResolvePath(ArquivoInstalacao());
  if (caminho.isEmpty()) return arquivo;
  const shell::SmallFile lido = shell::ReadSmallFile(caminho, kTamanhoMaximo);
  if (!lido.error.isEmpty()) arquivo.erro = lido.error;
  if (lido.missing || !lido.error.isEmpty()) return arquivo;
  const Texto texto = Decodifica(lido.content);
  // A byte that is not UTF-8 in a file marked as UTF-8 counts where it
  // spoils a name or a value (it reads as U+FFFD there), not in a comment.
  auto estraga = [&](int numero, QStringView parte) {
    return texto.foraDoUtf8.contains(numero) && parte.contains(QChar(QChar::ReplacementCharacter));
  };
  QString grupo;
  int numero = 0;
  for (QStringView linha : texto.linhas) {
    ++numero;
    linha = linha.trimmed();
    if (linha.isEmpty() || ComecaComentario(linha)) continue;
    if (linha.startsWith(QLatin1Char('['))) {
      const qsizetype fecha = linha.indexOf(QLatin1Char(']'));
      const QStringView resto = fecha < 0 ? QStringView() : linha.mid(fecha + 1).trimmed();
      if (fecha > 0 && (resto.isEmpty() || ComecaComentario(resto))) {
        grupo = linha.mid(1, fecha - 1).trimmed().toString();
        Linha l{numero, grupo, {}, {}};
        l.foraDoUtf8 = estraga(numero, grupo);
        arquivo.linhas.append(l);
        continue;
      }
    }
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual <= 0) {
      Linha l{numero, grupo, {}, {}};
      l.entendida = false;
      l.nome = NomeDoInicio(linha);
      arquivo.linhas.append(l);
      continue;
    }
    QString valor = linha.mid(igual + 1).trimmed().toString();
    // A value in double quotes is taken without them, as before.
    if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
      valor = valor.mid(1, valor.size() - 2);
    Linha l{numero, grupo, linha.left(igual).trimmed().toString(), valor};
    l.foraDoUtf8 = estraga(numero, l.chave) || estraga(numero, l.valor);
    arquivo.linhas.append(l);
  }
  return arquivo;
}

bool Valida(const Linha& l, const QString& chave) {
  return l.entendida && !l.foraDoUtf8 && l.grupo == kGrupo && l.chave == chave && !AparaEspacos(l.valor).isEmpty();
}

// A blank value counts as missing: a blank default password would let
// anyone through the panels. A key given twice: its last value.
QString Le(const QString& chave, const QString& padrao) {
  QString valor;
  for (const Linha& l : LeArquivo().linhas)
    if (Valida(l, chave)) valor = AparaEspacos(l.valor);
  return valor.isEmpty() ? padrao : valor;
}

// A name as the message shows it: a long one (random bytes, a line
// without its end) is cut, and control characters are not shown.
QString NomeCurto(QString nome) {
  for (QChar& c : nome)
    if (c.category() == QChar::Other_Control) c = QChar(0xFFFD);
  return nome.size() > kLarguraNome ? nome.left(kLarguraNome - 1) + QChar(0x2026) : nome;
}

// The first `limite` items, then how many more there are.
QString Lista(const QStringList& itens, int limite, const QString& separador) {
  if (itens.size() <= limite) return itens.join(separador);
  return itens.mid(0, limite).join(separador) + separador + QStringLiteral("e mais %1").arg(itens.size() - limite);
}

// Names as NomesDesconhecidos gives them, from a file already read.
QStringList Desconhecidos(const Arquivo& arquivo) {
  QStringList nomes;
  QSet<QString> vistos;
  for (const Linha& l : arquivo.linhas) {
    if (!l.entendida || l.foraDoUtf8) continue;  // named among the lines that do not count
    QString nome;
    if (l.chave.isEmpty()) {
      if (l.grupo != kGrupo) nome = QLatin1Char('[') + l.grupo + QLatin1Char(']');
    } else if (l.grupo != kGrupo) {
      if (l.grupo.isEmpty()) nome = l.chave;  // a key before any group
    } else if (!kChaves.contains(l.chave)) {
      nome = l.chave;
    }
    if (!nome.isEmpty() && !vistos.contains(nome)) {
      vistos.insert(nome);
      nomes << nome;
    }
  }
  return nomes;
}

// The lines of the file that do not count although they may be meant to:
// one without "=", and a key of ours with an empty value; each with what
// holds in its place. Values are never shown: most of them are passwords.
QStringList LinhasQueNaoValem(const Arquivo& arquivo) {
  QHash<QString, int> ultima;  // key -> the line whose value holds
  for (const Linha& l : arquivo.linhas)
    if (Valida(l, l.chave)) ultima[l.chave] = l.numero;
  auto emVez = [&](const QString& chave) {
    return ultima.contains(chave) ? QStringLiteral("vale o valor da linha %1").arg(ultima[chave])
                                  : QStringLiteral("vale o valor entregue com o sistema");
  };
  QStringList linhas;
  for (const Linha& l : arquivo.linhas) {
    const bool nossa = l.grupo == kGrupo;
    if (!l.entendida) {
      const bool chaveNossa = nossa && kChaves.contains(l.nome);
      linhas << (chaveNossa ? QStringLiteral("linha %1 (%2): falta o \"=\" entre o nome e o valor; %3")
                                  .arg(l.numero)
                                  .arg(l.nome, emVez(l.nome))
                            : QStringLiteral("linha %1: falta o \"=\" entre o nome e o valor; a linha não vale")
                                  .arg(l.numero));
    } else if (l.foraDoUtf8) {
      const QString porque = QStringLiteral("tem bytes que não são UTF-8, embora o arquivo esteja marcado como UTF-8");
      linhas << (nossa && kChaves.contains(l.chave)
                     ? QStringLiteral("linha %1 (%2): %3; %4").arg(l.numero).arg(l.chave, porque, emVez(l.chave))
                     : QStringLiteral("linha %1: %2; a linha não vale").arg(l.numero).arg(porque));
    } else if (nossa && kChaves.contains(l.chave) && AparaEspacos(l.valor).isEmpty()) {
      linhas << QStringLiteral("linha %1 (%2): o valor está vazio; %3").arg(l.numero).arg(l.chave, emVez(l.chave));
    }
  }
  return linhas;
}

}  // namespace

QStringList ChavesInstalacao() { return kChaves; }

QString ArquivoInstalacao() { return QDir(PastaPrograma()).filePath(kArquivo); }

QStringList NomesDesconhecidos() { return Desconhecidos(LeArquivo()); }

QString AvisoInstalacao() {
  const Arquivo arquivo = LeArquivo();
  const QString nome = QDir::toNativeSeparators(ArquivoInstalacao());
  if (!arquivo.erro.isEmpty())
    return QStringLiteral("O arquivo %1 não foi lido: %2. Valem os valores entregues com o sistema.")
        .arg(nome, arquivo.erro);
  QStringList partes;
  const QStringList desconhecidos = Desconhecidos(arquivo);
  if (!desconhecidos.isEmpty()) {
    QStringList curtos;
    for (const QString& n : desconhecidos) curtos << NomeCurto(n);
    partes << QStringLiteral("O arquivo %1 tem nomes que o sistema não conhece, e por isso não valem: %2.")
                      .arg(nome, Lista(curtos, kNomesNaMensagem, QStringLiteral(", ")));
    partes << QStringLiteral("As configurações ficam no grupo [Instalacao], com as chaves escritas exatamente assim: "
                             "%1. Enquanto o nome não confere, vale o valor entregue com o sistema.")
                  .arg(kChaves.join(QStringLiteral(", ")));
  }
  const QStringList linhas = LinhasQueNaoValem(arquivo);
  if (!linhas.isEmpty())
    partes << QStringLiteral("Linhas do arquivo %1 que não valem:").arg(nome) + QuebraLinha +
                  Lista(linhas, kLinhasNaMensagem, QStringLiteral(";") + QuebraLinha) + QLatin1Char('.');
  return partes.join(QuebraLinha);
}

QString SenhaPadrao() { return Le(QStringLiteral("SenhaPadrao"), QStringLiteral("PORTEIRAFECHO")); }

QString CodigoRede() { return Le(QStringLiteral("CodigoRede"), QStringLiteral("KIBU")); }

QString CodigoConversao() { return Le(QStringLiteral("CodigoConversao"), QStringLiteral("KARPELO")); }

QString TelefoneContato() { return Le(QStringLiteral("TelefoneContato"), QStringLiteral("(não informado)")); }

QString EmailContato() { return Le(QStringLiteral("EmailContato"), QStringLiteral("(não informado)")); }

QString SiteFabricante() { return Le(QStringLiteral("SiteFabricante"), QString()); }

QString HostLojaWeb() { return Le(QStringLiteral("HostLojaWeb"), QString()); }

QString LoginConvidadoWeb() { return Le(QStringLiteral("LoginConvidadoWeb"), QStringLiteral("CONVIDADO@BALCORA.COM.BR")); }

QString SenhaConvidadoWeb() { return Le(QStringLiteral("SenhaConvidadoWeb"), QStringLiteral("PLOMB")); }

}  // namespace store
