#include "Instalador.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/dao/Error.h"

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

void (*PassoHook)(const char*) = nullptr;

void Passo(const char* nome) {
  if (PassoHook) PassoHook(nome);
}

namespace {

// What a database file of the folder holds, for a setup deciding whether
// the folder is a shop's or what an interrupted setup left.
enum class Forma {
  Vazio,     // no byte at all: made, and cut short before its tables were written
  Entregue,  // exactly as a setup delivers it: the delivered tables and columns, no row, never upgraded
  Outro,     // anything else: a shop's data, a file the program has opened, one that cannot be read
};

Forma FormaDoArquivo(const QString& caminho, store::Banco banco) {
  const QFileInfo info(caminho);
  if (info.isSymLink() || !info.isFile()) return Forma::Outro;
  if (info.size() == 0) return Forma::Vazio;
  sqlite3* db = nullptr;
  const auto fecha = qScopeGuard([&] { sqlite3_close_v2(db); });
  if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return Forma::Outro;
  // One answer of a statement, or none.
  const auto linhas = [&](const QByteArray& sql, QStringList* saida) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
      if (saida) *saida << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
  };
  QStringList versao, outros, tabelas;
  if (!linhas("PRAGMA user_version", &versao) || versao != QStringList{QStringLiteral("0")}) return Forma::Outro;
  if (!linhas("SELECT name FROM sqlite_master WHERE type <> 'table' AND name NOT LIKE 'sqlite_autoindex_%'", &outros) ||
      !outros.isEmpty())
    return Forma::Outro;
  if (!linhas("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", &tabelas))
    return Forma::Outro;
  QStringList entregues;
  for (const store::Tabela& t : store::Catalogo()) {
    if (!t.entregue || t.banco != banco) continue;
    entregues << t.nome.toString();
    QStringList colunas, esperadas;
    for (const store::Coluna& c : t.colunas)
      if (c.origem == store::Origem::Entregue) esperadas << c.nome.toString().toLower();
    const QByteArray nome = t.nome.toUtf8();
    if (!linhas("SELECT lower(name) FROM pragma_table_info('" + nome + "')", &colunas) || colunas != esperadas)
      return Forma::Outro;
    QStringList algumaLinha;
    if (!linhas("SELECT 1 FROM \"" + nome + "\" LIMIT 1", &algumaLinha) || !algumaLinha.isEmpty()) return Forma::Outro;
  }
  const auto ordena = [](QStringList l) {
    for (QString& n : l) n = n.toLower();
    l.sort();
    return l;
  };
  return ordena(tabelas) == ordena(entregues) ? Forma::Entregue : Forma::Outro;
}

// The name a file is written under before it is put in place, this
// process's own: a setup cut short leaves it, never a half-written file
// under the file's own name.
QString NomeTemporario(const QString& caminho) {
  return caminho + QStringLiteral(".instalando-%1").arg(QCoreApplication::applicationPid());
}

}  // namespace

bool Sincroniza(const QString& caminho) {
  const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

namespace {

// A delivered database file made whole under its temporary name, flushed,
// and put in place in one step.
void EscreveArquivo(const QString& caminho, store::Banco banco) {
  const QString temporario = NomeTemporario(caminho);
  for (const char* resto : {"", "-journal"}) QFile::remove(temporario + QLatin1String(resto));
  try {
    {
      dao::Database db = dao::CreateDatabase(temporario);
      Passo("criou");
      db.BeginTrans();
      store::CriaTabelasEntregues(db, banco);
      db.CommitTrans();
    }
    if (!Sincroniza(temporario))
      throw dao::Error(dao::err::CannotOpen,
                       QStringLiteral("Não foi possível gravar '%1' no disco.").arg(QDir::toNativeSeparators(caminho)));
    Passo("gravou");
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporario).toStdString(), QFile::encodeName(caminho).toStdString(), ec);
    if (ec)
      throw dao::Error(dao::err::CannotOpen, QStringLiteral("Não foi possível gravar '%1': %2")
                                                 .arg(QDir::toNativeSeparators(caminho), QString::fromStdString(ec.message())));
    Sincroniza(QFileInfo(caminho).absolutePath());
  } catch (...) {
    for (const char* resto : {"", "-journal"}) QFile::remove(temporario + QLatin1String(resto));
    throw;
  }
}

// The shop's file of a name (case ignored), if it is one.
std::optional<store::Banco> BancoDoNome(const QString& nome) {
  for (int i = 0; i <= int(store::Banco::MDBVendas); ++i)
    if (nome.compare(store::NomeArquivo(store::Banco(i)), Qt::CaseInsensitive) == 0) return store::Banco(i);
  return std::nullopt;
}

bool Contem(std::initializer_list<store::Banco> lista, store::Banco banco) {
  return std::find(lista.begin(), lista.end(), banco) != lista.end();
}

// Writes the files of `quais` that the folder lacks or holds empty (names
// compared without regard to case); every other file there is kept as it
// is. With `recusaLoja`, a folder that holds a shop's data is refused with
// nothing changed: a database file that is none of the shop's, a shop's
// file beyond `propriosDaEstacao` that holds anything but the delivered
// empty tables, or every file of `quais` whole already. What an
// interrupted setup left (files as delivered, empty files, temporary
// copies) is completed.
Instalacao Instala(const QString& pasta, std::initializer_list<store::Banco> quais,
                   std::initializer_list<store::Banco> propriosDaEstacao, bool recusaLoja, bool faltaOPrograma) {
  const QStringList existentes = ArquivosDeBanco(pasta);
  QList<store::Banco> faltam;  // missing or empty
  bool retomada = false;
  bool ocupada = false;
  for (store::Banco banco : quais) {
    const auto achado = std::find_if(existentes.cbegin(), existentes.cend(), [&](const QString& nome) {
      return nome.compare(store::NomeArquivo(banco), Qt::CaseInsensitive) == 0;
    });
    if (achado == existentes.cend()) {
      faltam << banco;
      continue;
    }
    const Forma forma = FormaDoArquivo(QDir(pasta).filePath(*achado), banco);
    if (forma == Forma::Vazio) {
      faltam << banco;
      retomada = true;
    } else if (!Contem(propriosDaEstacao, banco)) {
      retomada = true;  // only a setup writes such a file here: one cut short
      if (forma == Forma::Outro) ocupada = true;
    }
  }
  if (recusaLoja) {
    for (const QString& nome : existentes) {
      const auto banco = BancoDoNome(nome);
      if (!banco || !Contem(quais, *banco)) ocupada = true;
    }
    // Every file whole already: a shop, unless the setup that wrote them
    // was cut short before the program was in place.
    if (ocupada || (faltam.isEmpty() && !faltaOPrograma && Sobras(pasta).isEmpty()))
      throw PastaOcupada(pasta, existentes);
  }
  Passo("olhou");
  QDir().mkpath(pasta);
  if (!RemoveSobras(pasta).isEmpty()) retomada = true;

  Instalacao feita;
  feita.retomada = retomada;
  try {
    for (store::Banco banco : std::as_const(faltam)) {
      const auto vazio = std::find_if(existentes.cbegin(), existentes.cend(), [&](const QString& nome) {
        return nome.compare(store::NomeArquivo(banco), Qt::CaseInsensitive) == 0;
      });
      // An empty file is replaced under the name it has.
      const QString caminho = QDir(pasta).filePath(vazio != existentes.cend() ? *vazio : store::NomeArquivo(banco));
      EscreveArquivo(caminho, banco);
      feita.escritos << caminho;
    }
  } catch (...) {
    for (const QString& caminho : std::as_const(feita.escritos)) QFile::remove(caminho);
    throw;
  }
  return feita;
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
Instalacao InstalaPastaDoServidor(const QString& pasta, bool faltaOPrograma) {
  return Instala(pasta, kArquivosDaLoja, kArquivosDaEstacao, true, faltaOPrograma);
}

QStringList InstalaPastaPrograma(const QString& pasta) { return InstalaPastaDoServidor(pasta).escritos; }

// A station reads the shop's files from the server; what else lies in its
// folder (the shop's files, where it is the server's folder too) is kept.
Instalacao InstalaPastaDaEstacao(const QString& pasta) { return Instala(pasta, kArquivosDaEstacao, {}, false, false); }

QStringList InstalaPastaEstacao(const QString& pasta) {
  const Instalacao feita = InstalaPastaDaEstacao(pasta);
  if (feita.escritos.isEmpty()) throw PastaOcupada(pasta, ArquivosDeBanco(pasta));
  return feita.escritos;
}

QStringList Sobras(const QString& pasta) {
  static const QRegularExpression temporario(QStringLiteral("^(.+)\\.instalando-[0-9]+(-journal)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression trava(QStringLiteral("^\\.Balcora\\.instalacao\\.lock\\.[0-9]+$"));
  QStringList removidas;
  const QDir dir(pasta);
  const auto nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& nome : nomes) {
    const QString caminho = dir.filePath(nome);
    if (QFileInfo(caminho).isSymLink()) continue;
    if (const auto m = temporario.match(nome); m.hasMatch()) {
      const QString de = m.captured(1);
      if (!BancoDoNome(de) && de.compare(QLatin1String("Balcora"), Qt::CaseInsensitive) != 0 &&
          de.compare(QLatin1String("Balcora.exe"), Qt::CaseInsensitive) != 0)
        continue;
    } else if (trava.match(nome).hasMatch()) {
      // a setup's lock not yet in place: its own while it lives
      const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      const bool solta = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (fd >= 0) ::close(fd);
      if (!solta) continue;
    } else {
      continue;
    }
    removidas << nome;
  }
  return removidas;
}

QStringList RemoveSobras(const QString& pasta) {
  QStringList removidas;
  for (const QString& nome : Sobras(pasta))
    if (QFile::remove(QDir(pasta).filePath(nome))) removidas << nome;
  return removidas;
}

}  // namespace setup
