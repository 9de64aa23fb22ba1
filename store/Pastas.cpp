/*
 * Resolves the program and data folders and joins them with the delivered database file names to
 * give paths and open databases. PastaPrograma prefers a folder set through DefinePastaPrograma
 * over the executable's folder. PastaDe picks that folder or PastaDados, CaminhoBanco joins a file
 * name through CaminhoArquivo, and AbreBanco opens the result. EstacaoServidor compares the two
 * folders.
 */
#include "Pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/dao/Paths.h"

namespace store {

QString PastaDados;

namespace {
// A function-local static, so the override exists before its first use and starts empty, meaning
// none is set.
QString& pastaProgramaDefinida() {
  static QString pasta;
  return pasta;
}
}  // namespace

QString PastaPrograma() {
  const QString& definida = pastaProgramaDefinida();
  if (!definida.isEmpty()) return definida;
  return QCoreApplication::applicationDirPath();
}

void DefinePastaPrograma(const QString& pasta) { pastaProgramaDefinida() = SemSeparadorFinal(pasta); }

QString SemSeparadorFinal(const QString& caminho) {
  // Only one separator is cut: "C:\Dados\\" gives "C:\Dados\".
  if (caminho.endsWith(QLatin1Char('/')) || caminho.endsWith(QLatin1Char('\\'))) return caminho.chopped(1);
  return caminho;
}

QString CaminhoArquivo(const QString& pasta, const QString& arquivo) {
  return SemSeparadorFinal(dao::NativePath(pasta)) + QLatin1Char('/') + arquivo;
}

QString NomeArquivo(Banco banco) {
  switch (banco) {
    case Banco::MDBAux: return QStringLiteral("MDBAux.mdb");
    case Banco::MDBEstoque: return QStringLiteral("MDBEstoque.mdb");
    case Banco::MDBF: return QStringLiteral("MDBF.mdb");
    case Banco::BD25: return QStringLiteral("BD25.mdb");
    case Banco::BD30: return QStringLiteral("BD30.mdb");
    case Banco::Relatorios: return QStringLiteral("Relatorios.mdb");
    case Banco::MDBBusiness: return QStringLiteral("MDBBusiness.mdb");
    case Banco::MDBVendas: return QStringLiteral("MDBVendas.mdb");
  }
  return {};
}

QString PastaDe(Pasta pasta) { return pasta == Pasta::Programa ? PastaPrograma() : PastaDados; }

QString CaminhoBanco(Pasta pasta, Banco banco) { return CaminhoArquivo(PastaDe(pasta), NomeArquivo(banco)); }

dao::Database AbreBanco(Pasta pasta, Banco banco) { return dao::OpenDatabase(CaminhoBanco(pasta, banco)); }

bool EstacaoServidor() {
  const QString dados = QDir::cleanPath(dao::NativePath(SemSeparadorFinal(PastaDados)));
  const QString programa = QDir::cleanPath(PastaPrograma());
  // Equal text, ignoring case, settles it; otherwise both must resolve to the same real path, and
  // a folder that does not exist gives an empty path and never matches.
  if (dados.compare(programa, Qt::CaseInsensitive) == 0) return true;
  const QString a = QFileInfo(dados).canonicalFilePath();
  return !a.isEmpty() && a == QFileInfo(programa).canonicalFilePath();
}

}  // namespace store
