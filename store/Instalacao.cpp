#include "store/Instalacao.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "platform/dao/Paths.h"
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

// One line of the file as the technician wrote it: a group, a key with its
// value, or nothing of ours (a blank line or a comment line).
struct Linha {
  QString grupo;  // the group the line stands in
  QString chave;  // empty for a group's own line
  QString valor;
};

// The file read as written: a value is the whole text after the first "=",
// commas, semicolons and "#" included (a password may hold any of them); a
// comment is a whole line starting with ";" or "#". Names are kept exactly.
QList<Linha> LeArquivo() {
  // The file name may come in another case from a copy made on Windows.
  const QString arquivo = dao::ResolvePath(ArquivoInstalacao());
  QList<Linha> linhas;
  if (arquivo.isEmpty()) return linhas;
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return linhas;
  QString texto = QString::fromUtf8(f.readAll());
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
  QString grupo;
  for (QString linha : texto.split(QLatin1Char('\n'))) {
    linha = linha.trimmed();
    if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#'))) continue;
    if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
      grupo = linha.mid(1, linha.size() - 2).trimmed();
      linhas.append({grupo, {}, {}});
      continue;
    }
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual <= 0) continue;
    QString valor = linha.mid(igual + 1).trimmed();
    // A value in double quotes is taken without them, as before.
    if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
      valor = valor.mid(1, valor.size() - 2);
    linhas.append({grupo, linha.left(igual).trimmed(), valor});
  }
  return linhas;
}

// A blank value counts as missing: a blank default password would let
// anyone through the panels. A key given twice: its last value.
QString Le(const QString& chave, const QString& padrao) {
  QString valor;
  for (const Linha& l : LeArquivo())
    if (l.grupo == kGrupo && l.chave == chave) valor = AparaEspacos(l.valor);
  return valor.isEmpty() ? padrao : valor;
}

}  // namespace

QStringList ChavesInstalacao() { return kChaves; }

QString ArquivoInstalacao() { return QDir(PastaPrograma()).filePath(kArquivo); }

QStringList NomesDesconhecidos() {
  QStringList nomes;
  for (const Linha& l : LeArquivo()) {
    QString nome;
    if (l.chave.isEmpty()) {
      if (l.grupo != kGrupo) nome = QLatin1Char('[') + l.grupo + QLatin1Char(']');
    } else if (l.grupo != kGrupo) {
      if (l.grupo.isEmpty()) nome = l.chave;  // a key before any group
    } else if (!kChaves.contains(l.chave)) {
      nome = l.chave;
    }
    if (!nome.isEmpty() && !nomes.contains(nome)) nomes << nome;
  }
  return nomes;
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
