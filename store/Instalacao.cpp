#include "store/Instalacao.h"

#include <QDir>
#include <QSettings>

#include "platform/dao/Paths.h"
#include "store/Funcoes.h"
#include "store/Pastas.h"

namespace store {

namespace {

const QString kArquivo = QStringLiteral("Balcora.ini");

// A blank value counts as missing: a blank default password would let
// anyone through the panels.
QString Le(const QString& chave, const QString& padrao) {
  // The file name may come in another case from a copy made on Windows.
  const QString arquivo = dao::ResolvePath(ArquivoInstalacao());
  if (arquivo.isEmpty()) return padrao;
  QSettings ini(arquivo, QSettings::IniFormat);
  const QString valor = AparaEspacos(ini.value(QStringLiteral("Instalacao/") + chave).toString());
  return valor.isEmpty() ? padrao : valor;
}

}  // namespace

QString ArquivoInstalacao() { return QDir(PastaPrograma()).filePath(kArquivo); }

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
