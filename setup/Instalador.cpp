#include "Instalador.h"

#include <QDir>
#include <QFile>

#include "platform/dao/Database.h"
#include "store/Catalogo.h"
#include "store/Pastas.h"

namespace setup {

PastaOcupada::PastaOcupada(const QString& pasta, const QStringList& arquivos)
    : std::runtime_error(QStringLiteral("A pasta '%1' já contém bancos de dados (%2); nada foi alterado.")
                             .arg(pasta, arquivos.join(QStringLiteral(", ")))
                             .toStdString()),
      arquivos_(arquivos) {}

QStringList ArquivosDeBanco(const QString& pasta) {
  QDir dir(pasta);
  if (!dir.exists()) return {};
  QStringList achados;
  const auto nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& nome : nomes)
    if (nome.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) achados << nome;
  return achados;
}

namespace {

QString CriaTabela(const store::Tabela& t) {
  QStringList colunas;
  for (const store::Coluna& c : t.colunas)
    if (c.origem == store::Origem::Entregue) colunas << c.nome.toString() + QLatin1Char(' ') + c.tipoNaEntrega().toString();
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.nome.toString(), colunas.join(QStringLiteral(", ")));
}

}  // namespace

namespace {

void Instala(const QString& pasta, std::initializer_list<store::Banco> quais) {
  if (const QStringList existentes = ArquivosDeBanco(pasta); !existentes.isEmpty())
    throw PastaOcupada(pasta, existentes);
  QDir().mkpath(pasta);

  QStringList escritos;
  try {
    for (store::Banco banco : quais) {
      const QString caminho = store::CaminhoArquivo(pasta, store::NomeArquivo(banco));
      dao::Database db = dao::CreateDatabase(caminho);
      escritos << caminho;
      db.BeginTrans();
      for (const store::Tabela& t : store::Catalogo())
        if (t.entregue && t.banco == banco) db.Execute(CriaTabela(t));
      db.CommitTrans();
    }
  } catch (...) {
    for (const QString& caminho : std::as_const(escritos)) QFile::remove(caminho);
    throw;
  }
}

}  // namespace

// A program folder of a server station holds the files of both folders.
void InstalaPastaPrograma(const QString& pasta) {
  Instala(pasta, {store::Banco::MDBAux, store::Banco::MDBEstoque, store::Banco::MDBF, store::Banco::BD25,
                  store::Banco::BD30, store::Banco::Relatorios, store::Banco::MDBBusiness, store::Banco::MDBVendas});
}

// A station reads the shop's files from the server; it keeps its own
// settings (and the path to the server) and its report work tables.
void InstalaPastaEstacao(const QString& pasta) { Instala(pasta, {store::Banco::MDBAux, store::Banco::Relatorios}); }

}  // namespace setup
