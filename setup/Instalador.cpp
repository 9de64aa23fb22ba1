#include "Instalador.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>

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

void Passo(const char* nome) {
  static const char* const kVariavel = "BALCORA_SETUP_PASSOS";
  if (!qEnvironmentVariableIsSet(kVariavel)) return;
  std::fprintf(stderr, "passo %s\n", nome);
  std::fflush(stderr);
  if (!qEnvironmentVariable(kVariavel).split(QLatin1Char(',')).contains(QLatin1String(nome))) return;
  char linha[16];
  (void)std::fgets(linha, sizeof linha, stdin);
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

// Writes the files of `quais` that the folder lacks (names compared without
// regard to case). The folder may already hold `propriosDaEstacao`, which
// are kept as they are; any other database file in it is a shop's data and
// the folder is refused with nothing changed.
QStringList Instala(const QString& pasta, std::initializer_list<store::Banco> quais,
             std::initializer_list<store::Banco> propriosDaEstacao = {}) {
  const QStringList existentes = ArquivosDeBanco(pasta);
  auto existe = [&](store::Banco banco) { return existentes.contains(store::NomeArquivo(banco), Qt::CaseInsensitive); };
  const bool soDaEstacao = std::all_of(existentes.cbegin(), existentes.cend(), [&](const QString& nome) {
    return std::any_of(propriosDaEstacao.begin(), propriosDaEstacao.end(), [&](store::Banco banco) {
      return nome.compare(store::NomeArquivo(banco), Qt::CaseInsensitive) == 0;
    });
  });
  if (!soDaEstacao) throw PastaOcupada(pasta, existentes);
  Passo("olhou");
  QDir().mkpath(pasta);

  QStringList escritos;
  try {
    for (store::Banco banco : quais) {
      if (existe(banco)) continue;
      const QString caminho = store::CaminhoArquivo(pasta, store::NomeArquivo(banco));
      dao::Database db = dao::CreateDatabase(caminho);
      escritos << caminho;
      Passo("criou");
      db.BeginTrans();
      for (const store::Tabela& t : store::Catalogo())
        if (t.entregue && t.banco == banco) db.Execute(CriaTabela(t));
      db.CommitTrans();
    }
  } catch (...) {
    for (const QString& caminho : std::as_const(escritos)) QFile::remove(caminho);
    throw;
  }
  return escritos;
}

// The files a network station keeps for itself: its settings (and the path
// to the server) and its report work tables.
constexpr std::initializer_list<store::Banco> kArquivosDaEstacao = {store::Banco::MDBAux, store::Banco::Relatorios};

// The files of a server's program folder: the shop's data and its own.
constexpr std::initializer_list<store::Banco> kArquivosDaLoja = {
    store::Banco::MDBAux,     store::Banco::MDBEstoque,  store::Banco::MDBF,     store::Banco::BD25,
    store::Banco::BD30,       store::Banco::Relatorios,  store::Banco::MDBBusiness, store::Banco::MDBVendas};

}  // namespace

bool LojaInteira(const QStringList& arquivos) {
  const QList<store::Banco> loja = kArquivosDaLoja;
  return arquivos.size() == loja.size() && std::all_of(loja.cbegin(), loja.cend(), [&](store::Banco banco) {
           return arquivos.contains(store::NomeArquivo(banco), Qt::CaseInsensitive);
         });
}

// A program folder of a server station holds the files of both folders.
// The station's setup may have laid out the same folder first (the first
// computer's two setup programs run side by side): its files are the
// server's program-folder files as delivered, or the station's settings
// once the program has run there, and are kept.
QStringList InstalaPastaPrograma(const QString& pasta) { return Instala(pasta, kArquivosDaLoja, kArquivosDaEstacao); }

// A station reads the shop's files from the server.
QStringList InstalaPastaEstacao(const QString& pasta) { return Instala(pasta, kArquivosDaEstacao); }

}  // namespace setup
